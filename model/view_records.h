#pragma once
// The records of the views that the model file and the defaults files carry: a saved view
// (the orientation, zoom, pan and display options of a model view) and a saved drawing grid,
// with the grid given to every new view.

constexpr int plot_opt_count = 105;

struct saved_view_rec {
    // parallel, screen_x0, screen_y0, origin_px, origin_py, axes_corner, bitmap_off_x,
    // bitmap_off_y, loads_restore, reserved_int1, reserved_int2, reserved_int5, diagram_px,
    // reaction_px, reaction_decimals, unused
    int ints[16];
    // view_dir (3), view_angles (3), elev_cos, elev_sin, azim_cos, azim_sin, rot_cos,
    // rot_sin, rot_angle, tilt_cos, tilt_sin, tilt_angle, rotate_step, eye_dist,
    // eye_dist_fit, depth_margin, pan_x, pan_y, scale, fit_scale, ext_xmax, ext_xmin,
    // ext_ymax, ext_ymin, ext_zmax, ext_zmin, defl_mag, reserved_real1, reserved_real2
    double reals[33];
    double view_len_factor;
    int plot_opt[plot_opt_count];
};

struct draw_grid_rec {
    char name[200];
    int plane; // always 1
    int shown_as; // 1 points, 2 lines
    int radial;   // 1 radial, 0 rectangular
    double origin_x, origin_y, origin_3;
    char incr_text[10][100]; // five X texts, then five Y texts
    char angle_text[300];
    char radial_text[300];
};

// The grid given to every new view: the built-in values, then "%s_dg2ded.def" over them.
struct draw_grid_default_rec {
    double origin_x, origin_y, origin_3;
    int plane;
    int shown_as;
    int nx, ny; // numbers of X and Y increments
    int radial;
    int nang, nrad; // numbers of angular and radial increments
    char incr_text[10][200]; // five X texts, then five Y texts
    char angle_text[400];
    char radial_text[400];
};

extern draw_grid_default_rec draw_grid_defaults;
