#pragma once
// The model merge: joints that lie on top of each other become one (their boundary conditions
// combined), joints are optionally put where members cross, members are split at joints that
// lie on them (their loads divided between the parts), and members that join the same two
// joints become one. Coordinates are compared in inches, so the tolerance does not depend on
// the display units.

extern double merge_tolerance; // inches; defined with the defaults that set it

// Options, 0 or 1, set by the merge dialog.
extern int merge_crossing;
extern int merge_selected_only;
extern int merge_inactive;

// Counts of the last merge, for "Model Merge Results".
extern int merge_dup_joint_count;
extern int merge_split_count;
extern int merge_dup_member_count;

constexpr int error_merge_boundary = 1138;

// Runs the four passes; results in the counts and pending_error. With merge_selected_only the
// selection is that of the current model view, whose joint_sel and member_sel tables are
// given here (they are kept in step while joints and members move); without tables every
// item counts as selected.
void merge_model(unsigned char* joint_sel = nullptr, unsigned char* member_sel = nullptr);

void merge_duplicate_joints();
void intersect_crossing_members();
void member_chk();
void merge_duplicate_members();

// Combines one direction of a joint being merged in (other) into the kept joint's entry.
void merge_boundary_code(int* code, double* value, int other_code, double other_value,
                         int* changed);
// 1 when c lies between min(a, b) - merge_tolerance and max(a, b) + merge_tolerance.
int in_range_tol(double a, double b, double c);
