#pragma once
// The parameter record of one model view: its surface, drawing rectangle, fit, modes, drawing
// grid copy, properties of drawn members, orientation, scale and pan, plot options and the
// selection bytes. The record of the view being handled is pGP.

#include "platform/types.h"

#include <cstdint>

constexpr int bitmap_side = 2000;          // side of a view's off-screen surface in pixels
constexpr int view_plot_opt_count = 105;   // plot options kept per view
constexpr int grid_incr_slots = 510;       // increments of one grid list (509 used)
constexpr int grid_incr_limit = 509;

// A joint or member that was unselected or locked before a reload of the model.
struct unselect_entry {
    char label[21];
    unsigned char sel;
};

// What a click on a view's picture does while an edit tool is armed (plot_params::edit_mode).
enum edit_mode_kind : int {
    edit_none = 0,           // no tool: a click selects
    edit_member_props = 1,   // the member tool's properties to the clicked member
    edit_boundary = 7,       // the boundary tool at the clicked joints or grid points
    edit_joint_load = 8,     // the joint load tool at the clicked joints
    edit_dist_load = 9,      // the distributed load tool on the clicked member
    edit_point_load = 10,    // the point load tool on the clicked member
    edit_delete = 12,        // the delete tool: the clicked item
    edit_delete_loads = 120, // the delete tool: the displayed loads of the clicked item
};

struct plot_params {
    HDC mem_dc;           // memory device context that holds bitmap
    HBITMAP bitmap;       // the 2000 x 2000 surface
    HWND edit_toolbar_hwnd; // toolbar 843 of the View Edit Tools window
    int plot_right;       // drawing rectangle in window pixels (the page while printing)
    int plot_bottom;
    int plot_left;
    int plot_top;
    int parallel;         // 1 parallel projection, 0 perspective
    int screen_x0;        // surface x at which ext_xmin lands
    int screen_y0;        // surface y at which ext_ymin lands
    int origin_px;        // surface position of the world origin
    int origin_py;
    int axes_corner;      // 1 top left, 2 bottom left, 3 bottom right, 4 top right
    int edit_toolbar_on;
    int bitmap_off_x;     // surface pixel shown at the window's left edge
    int bitmap_off_y;
    int sel_lock;
    int detail_mode;
    int zoom_box;         // 0 off, 1 armed, 2 dragging
    int box_select_mode;
    int line_select_mode;
    int poly_select_mode; // vertices placed + 1
    int select_cmd;       // 5702 to 5707, 0 none
    int loads_restore;
    int reserved_int1;
    int reserved_int2;
    int edit_mode;        // an edit_mode_kind
    int edit_box;
    int grid_plane;
    int grid_style;       // 1 points, 2 lines
    int grid_radial;
    int grid_nx;
    int grid_ny;
    int grid_nang;
    int grid_nrad;
    int grid_on;
    int draw_mode;        // 0 off, 1 armed, 2 rubber band
    int reserved_int3;
    int reserved_int4;
    int reserved_int5;
    int diagram_px;
    int reaction_px;
    int reaction_decimals;
    int reserved_int6;
    double grid_dx[grid_incr_slots];
    double grid_dy[grid_incr_slots];
    char grid_ang_text[400];
    char grid_rad_text[400];
    double grid_dang[grid_incr_slots]; // degrees
    double grid_drad[grid_incr_slots];
    double grid_origin_x;
    double grid_origin_y;
    double grid_origin_z;
    char grid_x_text[5][200];
    char grid_y_text[5][200];
    int last_dialog;
    double new_area;
    double new_inertia;
    double new_modulus;
    int new_releases;
    char member_prefix[100];
    char joint_prefix[100];
    double view_dir[3];
    double view_angles[3];
    double elev_cos, elev_sin;
    double azim_cos, azim_sin;
    double rot_cos, rot_sin, rot_angle;
    double tilt_cos, tilt_sin, tilt_angle;
    double rotate_step;
    double zoom_step;
    double eye_dist;
    double eye_dist_fit;
    double depth_margin;
    double pan_x, pan_y;  // view units, added before the fit offset
    double scale;         // surface pixels per world length unit
    double fit_scale;
    double ext_xmax, ext_xmin;
    double ext_ymax, ext_ymin;
    double ext_zmax, ext_zmin;
    double defl_mag;
    double reserved_real1;
    double reserved_real2;
    double scroll_frac_x, scroll_frac_y;
    double view_len_factor;
    int plot_opt[view_plot_opt_count];
    int joint_unsel_count;
    unselect_entry* joint_unselect_list;
    int member_unsel_count;
    unselect_entry* member_unselect_list;
    // By joint and member index: bit 0 selected, bit 1 locked.
    uint8_t joint_sel[50];
    uint8_t member_sel[50];
};

// The record of the view window being handled.
extern plot_params* pGP;

// Indexes of the named plot options.
enum plot_option {
    show_joints = 1,
    joint_labels = 2,
    member_mode = 3,
    show_plot_info = 4,
    member_text = 5,
    show_release_marks = 6,
    end_marks = 7,
    member_legend_mode = 8,
    show_boundaries = 9,
    show_spring_values = 10,
    black_background = 11,
    show_loads = 12,
    member_text2 = 13,
    show_load_values = 14,
    show_deflected = 17,
    ghost_undeflected = 18,
    diagram = 20,
    diagram_values = 21,
    show_all_restraints = 22,
    reactions = 23,
    member_display_opt = 28,
    member_label_opt = 29,
    show_axes_icon = 38,
    diagram_fill = 39,
    show_joint_loads = 43,
    show_point_loads = 44,
    show_dist_loads = 45,
};

// The plot option of the current view.
inline int& opt(plot_option index)
{
    return pGP->plot_opt[index];
}
