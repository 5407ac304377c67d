#pragma once
// The remembered settings of the graphic-editing tools, shared by all views, and the edits that
// the tools and the drawing surface's clicks make with them. The Apply choice of each tool (1
// all selected items, 0 by clicking) is tool_apply_all of model/defaults.h, kept between runs.

// The member tool: properties given to modified and drawn members.
struct member_tool_rec {
    double area;
    double inertia;
    double modulus;
    int releases;    // 12-bit end-release mask
    int use_area, use_inertia, use_modulus, use_releases;
    int keep_open;
};

// The boundary tool, for X, Y and rotation about Z.
struct boundary_tool_rec {
    int choice[3];   // 0 Free, 1 Fixed, 3 Spring
    double spring[3];
    int use[3];
    int keep_open;
};

struct joint_load_tool_rec {
    int kind;        // 'L' load, 'D' enforced displacement
    int dir;         // 'X', 'Y', 'z'
    double value;
    int keep_open;
};

struct point_load_tool_rec {
    int dir;
    double value;
    double location; // negative: percent of the member length
    int keep_open;
};

struct dist_load_tool_rec {
    int dir;
    double w_start, w_end;
    double x_start, x_end;
    int keep_open;
};

// The delete tool: the criteria, and whether its clicks delete the loads of an item.
enum delete_criterion { del_selected_joints, del_unattached_joints, del_selected_members,
                        del_zero_length_members, del_displayed_loads, delete_criteria };
struct delete_tool_rec {
    int criteria[delete_criteria];
    int loads_by_click; // the criteria mode itself is delete_by_criteria of model/defaults.h
    int keep_open;
};

extern member_tool_rec member_tool;
extern boundary_tool_rec boundary_tool;
extern joint_load_tool_rec joint_load_tool;
extern point_load_tool_rec point_load_tool;
extern dist_load_tool_rec dist_load_tool;
extern delete_tool_rec delete_tool;

// Resets the remembered settings of the graphic-editing tools to their initial state (File New
// and every file read): the member and boundary tools' Apply choices become "by clicking", the
// other Apply choices and the delete tool's criteria choice are kept.
void reset_tool_settings();
// The same values at start-up, keeping every Apply choice read from the defaults file.
void init_tool_settings();
// Multiplies the spring values that the boundary tool remembers: translational ones by
// translational, rotational ones by rotational (a change of units).
void scale_boundary_tool_springs(double translational, double rotational);

// Member m (1-based) takes the member tool's values whose Use? flags are set.
void apply_props_to_member(int m);
// Joint j (1-based) takes the boundary tool's choices, getting an entry of its own first.
// Returns 0 when the joint has no entry and the table is full (nothing changes), else 1.
int apply_boundary_to_joint(int j);

// The Apply of the tools to every selected, unlocked item of pGP's view ("active" members
// only, where the member's flags say so), in item order. Loads are appended only while the
// three load counts together stay below load_capacity. Each returns how many items changed.
int apply_member_tool_to_selected();
// *table_full := 1 when a joint was skipped for want of a boundary entry.
int apply_boundary_tool_to_selected(int* table_full);
int apply_joint_load_to_selected();
int apply_dist_load_to_selected();
// Members whose length is below the tool's location are skipped and handed to skipped (0-based
// member), when given.
int apply_point_load_to_selected(void (*skipped)(int member, void* arg), void* arg);
// The delete tool's criteria, in their order: selected joints, selected members, selected
// zero-length members, selected unattached joints (not when selected joints are deleted too),
// all displayed loads.
void delete_by_tool_criteria();

// A load location as typed: a blank text is 0; "%p" (blanks allowed around the sign) is p
// percent, stored as -p, refused (false) unless 0 <= p <= 100; anything else is a length.
bool parse_load_location(const char* text, double* location);
// A location for its edit field: "%p" for a negative value, "" for 0, else "%g".
void format_load_location(double location, char* out, int size);
// A size or a modulus typed into the member tools: 0 or less (or no number) gives 1.0.
double positive_property(const char* text);
// Deletes the loads shown on the selected items of pGP's view: kind (a pick_kind) picked_joint
// joint loads, picked_member member loads, picked_nothing both; item -1 every item, else one
// 0-based joint or member.
void delete_displayed_loads(int kind, int item);

// What a drawing click snapped to.
enum snap_kind : int { snapped_nothing = -1, snapped_joint = 1, snapped_grid_point = 2 };
struct snap_point {
    int index;        // 0-based joint; joint_count for a grid point; -1 nothing within reach
    int kind;         // a snap_kind
    int sx, sy;       // client position of the drawing surface
    double x, y, z;   // model coordinates
};
// The selected joint, else the drawing-grid point, within reach of a click on pGP's view.
snap_point snap_draw_point(int click_x, int click_y);
