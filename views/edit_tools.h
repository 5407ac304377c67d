#pragma once
// The remembered settings of the graphic-editing tools, shared by all views, and the edits that
// the tools and the drawing surface's clicks make with them.

// The member tool: properties given to modified and drawn members.
struct member_tool_rec {
    double area;
    double inertia;
    double modulus;
    int releases;    // 12-bit end-release mask
    int use_area, use_inertia, use_modulus, use_releases;
    int apply_all;   // 1 all selected, 0 by clicking
    int keep_open;
};

// The boundary tool, for X, Y and rotation about Z.
struct boundary_tool_rec {
    int choice[3];   // 0 Free, 1 Fixed, 3 Spring
    double spring[3];
    int use[3];
    int apply_all;
    int keep_open;
};

struct joint_load_tool_rec {
    int kind;        // 'L' load, 'D' enforced displacement
    int dir;         // 'X', 'Y', 'z'
    double value;
    int apply_all;
    int keep_open;
};

struct point_load_tool_rec {
    int dir;
    double value;
    double location; // negative: percent of the member length
    int apply_all;
    int keep_open;
};

struct dist_load_tool_rec {
    int dir;
    double w_start, w_end;
    double x_start, x_end;
    int apply_all;
    int keep_open;
};

extern member_tool_rec member_tool;
extern boundary_tool_rec boundary_tool;
extern joint_load_tool_rec joint_load_tool;
extern point_load_tool_rec point_load_tool;
extern dist_load_tool_rec dist_load_tool;

// Resets the remembered settings of the graphic-editing tools to their initial state (the
// Apply choices are kept).
void reset_tool_settings();
// Multiplies the spring values that the boundary tool remembers: translational ones by
// translational, rotational ones by rotational (a change of units).
void scale_boundary_tool_springs(double translational, double rotational);

// Member m (1-based) takes the member tool's values whose Use? flags are set.
void apply_props_to_member(int m);
// Joint j (1-based) takes the boundary tool's choices, getting an entry of its own first.
// Returns 0 when the joint has no entry and the table is full (nothing changes), else 1.
int apply_boundary_to_joint(int j);
// Deletes the loads shown on the selected items of pGP's view: kind 0 all, 1 joint loads,
// 2 member loads; item -1 every item, else one 0-based joint or member.
void delete_displayed_loads(int kind, int item);

struct snap_point {
    int index;        // 0-based joint; joint_count for a grid point; -1 nothing within reach
    int kind;         // 1 joint, 2 grid point, -1 nothing
    int sx, sy;       // client position of the drawing surface
    double x, y, z;   // model coordinates
};
// The selected joint, else the drawing-grid point, within reach of a click on pGP's view.
snap_point snap_draw_point(int click_x, int click_y);
