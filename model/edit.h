#pragma once
// Adding, inserting, repeating and deleting model items. Every reference to a joint or member
// that moves is renumbered: boundary entries (slave codes included), joint loads, member ends,
// member loads, and the selection bytes of every open model view. The operations neither save
// an undo snapshot nor clear results; callers do both first. Errors go to pending_error.

#include "model/sheet_ids.h"

constexpr int error_table_full = 1004;

// The records behind the sheet, or -1 for another id.
int sheet_record_count(int sheet);

// Bits of a view's selection byte.
constexpr unsigned char sel_selected = 0x01;
constexpr unsigned char sel_locked = 0x02;

// A view keeps one selection byte per joint and per member (joint_sel and member_sel of its
// plot_params, 50 each). A Model View registers its two tables when its record is made and
// withdraws them before the record is freed; the operations here keep every registered view
// in step with the joint and member numbers.
void register_view_selection(unsigned char* joint_sel, unsigned char* member_sel);
void unregister_view_selection(unsigned char* joint_sel);
int registered_view_count();
bool view_selection_registered(const unsigned char* joint_sel);
// Runs fn on the selection tables of every registered view.
void for_each_view_selection(void (*fn)(unsigned char* joint_sel, unsigned char* member_sel,
                                        const void* arg),
                             const void* arg);

// The per-view upkeep, on one view's table.
void mark_joint_enum_proc(unsigned char* joint_sel, int k);
void mark_member_enum_proc(unsigned char* member_sel, int k);
void insert_joint_enum_proc(unsigned char* joint_sel, int k);   // before joint_count grows
void insert_member_enum_proc(unsigned char* member_sel, int k); // before member_count grows
void delete_joint_enum_proc(unsigned char* joint_sel, int k);   // after joint_count shrank
void delete_member_enum_proc(unsigned char* member_sel, int k); // after member_count shrank

// Appends a joint at (x, y, 0) with a generated label; nothing at 50 joints.
void add_joint(double x, double y, double z, const char* prefix);
// Appends a member; nothing when the ends are equal or not joints, or at 50 members.
void add_member(int i_joint, int j_joint, int releases, double area, double inertia,
                double modulus, const char* prefix);

// mode 0 inserts a new line, 1 repeats the current one; the record goes after row (0-based)
// of the sheet whose id is given; row_count is the sheet's line count.
void insert_line(int mode, int sheet, int row, int row_count);
// Deletes the record of the row; last_flag_out := 1 when the sheet had fewer than two lines.
void delete_line(int* last_flag_out, int sheet, int row, int row_count);

void delete_joint(int number);  // 1-based
void delete_member(int number); // 1-based
