/*
 * Inserts, adds and deletes records of the model's tables (joints, boundary entries, members and
 * three load tables) for the sheets and the editing tools, keeping every reference by 1-based
 * number in step. Joint and member changes also shift each view's selection table registered here,
 * which is walked through a copy of the registry. An insert opens a slot with memmove and raises
 * numbers at and above the new record; a delete closes the slot, removes records that depended on
 * it, and lowers the numbers above. Every change clears model_saved, and joint, boundary and
 * member changes also matrix_current.
 */
#include "model/edit.h"

#include "model/codes.h"
#include "model/entry_rules.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The joint and member selection arrays of one view; joint_sel is the key by which a view is found
// and removed.
struct view_sel_tables {
    unsigned char* joint_sel;
    unsigned char* member_sel;
};

std::vector<view_sel_tables>& view_tables()
{
    // Created on first use, so registration works from any point in the program.
    static std::vector<view_sel_tables> tables;
    return tables;
}

void run_on_joint_tables(void (*proc)(unsigned char*, int), int k)
{
    // A copy: a procedure never changes the list, but a walk must not depend on that.
    const std::vector<view_sel_tables> snapshot = view_tables();
    for (const view_sel_tables& v : snapshot)
        proc(v.joint_sel, k);
}

void run_on_member_tables(void (*proc)(unsigned char*, int), int k)
{
    const std::vector<view_sel_tables> snapshot = view_tables();
    for (const view_sel_tables& v : snapshot)
        proc(v.member_sel, k);
}

// Selection tables hold 50 entries; indexes at or past that are ignored by the procedures below.
constexpr int sel_table_size = 50;

// The directions of a boundary entry that the plane program uses.
constexpr int plane_slots[3] = {0, 1, 5};

// Clears model_saved on every change; with matrix_too also clears matrix_current.
void set_model_changed(int matrix_too)
{
    model_saved = 0;
    if (matrix_too)
        matrix_current = 0;
}

// --- renumbering of references ---------------------------------------------------------

// Every reference to joint numbers n and above grows by one.
void renumber_joints_after_insert(int n)
{
    // A negative code -k makes the direction follow joint k, so decrementing raises the joint
    // named. Example: with n = 3, code -5 becomes -6 and names joint 6, while -2 stays. The
    // all-joints entry keeps its marker in place of a joint number.
    for (int e = 0; e < boundary_count; ++e) {
        boundary_rec& b = boundary_codes[e];
        if (b.joint != all_joints_entry && b.joint >= n)
            ++b.joint;
        for (int slot : plane_slots)
            if (b.code[slot] < 0 && -b.code[slot] >= n)
                --b.code[slot];
    }
    for (int l = 0; l < node_load_count; ++l)
        if (all_node_loads[l].joint >= n)
            ++all_node_loads[l].joint;
    for (int m = 0; m < member_count; ++m) {
        if (bm_data[m].i_joint >= n)
            ++bm_data[m].i_joint;
        if (bm_data[m].j_joint >= n)
            ++bm_data[m].j_joint;
    }
}

void renumber_members_after_insert(int n)
{
    for (int l = 0; l < point_load_count; ++l)
        if (all_point_loads[l].member >= n)
            ++all_point_loads[l].member;
    for (int l = 0; l < dist_load_count; ++l)
        if (all_direct_dist_loads[l].member >= n)
            ++all_direct_dist_loads[l].member;
}

// Removes the records for which drop() holds and renumbers the rest with fix(); returns the
// new count.
template <typename Rec, typename Drop, typename Fix>
int remove_and_renumber(Rec* table, int count, Drop drop, Fix fix)
{
    int kept = 0;
    for (int r = 0; r < count; ++r) {
        if (drop(table[r]))
            continue;
        table[kept] = table[r];
        fix(table[kept]);
        ++kept;
    }
    return kept;
}

// --- record moves ------------------------------------------------------------------------

template <typename Rec>
void open_slot(Rec* table, int count, int p)
{
    std::memmove(&table[p + 1], &table[p], sizeof(Rec) * std::size_t(count - p));
}

template <typename Rec>
void close_slot(Rec* table, int count, int p)
{
    std::memmove(&table[p], &table[p + 1], sizeof(Rec) * std::size_t(count - p - 1));
}

void blank_label(label_rec& label)
{
    // The label is label_width blanks followed by the NUL.
    std::memset(label.text, ' ', label_width);
    label.text[label_width] = '\0';
}

// At most label_width bytes of text are copied over the blanks, and the NUL at the end is kept.
void store_label(label_rec& label, const char* text)
{
    blank_label(label);
    const std::size_t n = std::min<std::size_t>(std::strlen(text), label_width);
    std::memcpy(label.text, text, n);
}

// The record is packed, so its length is never written through a pointer.
double member_length_of(int m)
{
    double length = 0;
    // member_length writes into a local double; 0 comes back for an index outside the members.
    member_length(m, &length);
    return length;
}

// A factor of zero or below is taken as 1, so the divisions in insert_member_line never divide by
// zero.
double section_factor()
{
    return units_factors[uf_section] > 0 ? units_factors[uf_section] : 1.0;
}

double modulus_factor()
{
    return units_factors[uf_modulus] > 0 ? units_factors[uf_modulus] : 1.0;
}

// Capacity of the table behind a sheet for one more record.
bool sheet_has_room(int sheet)
{
    switch (sheet) {
    case sheet_joints:
        return joint_count + 1 <= max_joints;
    case sheet_boundaries:
        return boundary_count + 1 <= max_boundaries;
    case sheet_members:
        return member_count + 1 <= max_members;
    default:
        // The three load sheets share one capacity, counted over all load tables.
        return total_load_count() + 1 <= load_capacity;
    }
}


// The first joint number, from 1, that no boundary entry uses; the search stops at
// joint_count, so a model whose every joint has an entry gets the last joint again.
int free_boundary_joint()
{
    // Example: with joint_count 4 and entries at joints 1 and 2 the result is 3; with entries at
    // 1, 2 and 3 it is 4 without checking joint 4.
    int number = 1;
    for (;;) {
        if (number >= joint_count)
            return number;
        bool used = false;
        for (int e = 0; e < boundary_count && !used; ++e)
            used = boundary_codes[e].joint == number;
        if (!used)
            return number;
        ++number;
    }
}

// --- insert, per sheet ---------------------------------------------------------------------

void insert_joint_line(int mode, int p)
{
    // p is the 0-based slot, n the new joint's 1-based number.
    const int n = p + 1;
    open_slot(joint_data, joint_count, p);
    open_slot(node_label, joint_count, p);
    blank_label(node_label[p]);
    joint_rec& j = joint_data[p];
    j = joint_rec{0, 0, 0, 0, new_sel_bits};
    // Mode 1 copies the coordinates of the joint above; otherwise the joint sits at the origin.
    if (mode == 1 && p > 0) {
        j.x = joint_data[p - 1].x;
        j.y = joint_data[p - 1].y;
        j.z = joint_data[p - 1].z;
    }
    // Runs before joint_count grows: the references are raised first, and shift_up reads
    // joint_count as the count before the insert.
    renumber_joints_after_insert(n);
    run_on_joint_tables(insert_joint_enum_proc, p);
    ++joint_count;
    // Made after the count has grown, so that the search sees the record that moved up.
    char label[label_width + 1];
    make_label(1, jointprefix, n, label);
    store_label(node_label[p], label);
}

void insert_boundary_line(int mode, int p)
{
    // Chosen before the slot opens, while boundary_codes still holds only existing entries.
    const int number = free_boundary_joint();
    open_slot(boundary_codes, boundary_count, p);
    boundary_rec& b = boundary_codes[p];
    if (mode == 1 && p > 0) {
        b = boundary_codes[p - 1];
    } else {
        b = boundary_rec{};
        // A fresh entry is value-initialised, then codes 2, 3 and 4 are set Fixed.
        b.code[2] = b.code[3] = b.code[4] = bc_fixed;
    }
    b.joint = number;
    // A copied slave code may now name the entry's own joint; a joint cannot follow itself.
    for (int& code : b.code)
        if (code == -number)
            code = bc_free;
    ++boundary_count;
}

// A mode-0 member starts with joints 1 and 1; section values are 10, 100 and 29000 divided by the
// unit factors, or taken from the member above when there is one. Example: with a section factor
// of 2 the area is 10 / 4 = 2.5 and the inertia 100 / 16 = 6.25.
void insert_member_line(int mode, int p)
{
    const int n = p + 1;
    open_slot(bm_data, member_count, p);
    open_slot(beam_label, member_count, p);
    blank_label(beam_label[p]);
    bm_rec& m = bm_data[p];
    if (mode == 1 && p > 0) {
        // A copy keeps the length of the member above, whose joints it shares, so no length is
        // computed for it.
        m = bm_data[p - 1];
    } else {
        const double f = section_factor();
        bm_rec fresh{};
        fresh.flags = new_member_flags;
        fresh.i_joint = 1;
        fresh.j_joint = 1;
        fresh.releases = 0;
        fresh.area = 10.0 / (f * f);
        fresh.inertia = 100.0 / (f * f * f * f);
        fresh.modulus = 29000.0 / modulus_factor();
        fresh.sel_bits = new_sel_bits;
        if (p > 0) {
            const bm_rec& above = bm_data[p - 1];
            fresh.releases = above.releases;
            fresh.area = above.area;
            fresh.inertia = above.inertia;
            fresh.modulus = above.modulus;
        }
        m = fresh;
    }
    // Both run before member_count grows; shift_up reads the count before the insert.
    renumber_members_after_insert(n);
    run_on_member_tables(insert_member_enum_proc, p);
    ++member_count;
    // After the count has grown, because member_length gives 0 for an index outside the members,
    // which p would be when appending.
    if (!(mode == 1 && p > 0))
        bm_data[p].length = member_length_of(p);
    char label[label_width + 1];
    make_label(2, memberprefix, n, label);
    store_label(beam_label[p], label);
}

void insert_joint_load_line(int mode, int p)
{
    open_slot(all_node_loads, node_load_count, p);
    node_load_rec& l = all_node_loads[p];
    const bool above = p > 0;
    if (mode == 1 && above) {
        l = all_node_loads[p - 1];
    } else {
        // Joint 1, a load in Y of 0; in mode 0 the kind and direction still follow the row above.
        l = node_load_rec{1, load_kind_load, 'Y', 0.0};
        if (above) {
            l.kind = all_node_loads[p - 1].kind;
            l.dir = all_node_loads[p - 1].dir;
        }
    }
    ++node_load_count;
}

void insert_point_load_line(int mode, int p)
{
    open_slot(all_point_loads, point_load_count, p);
    point_load_rec& l = all_point_loads[p];
    if (p > 0) {
        l = all_point_loads[p - 1];
        // Any row above is copied; mode 0 only puts the load back on member 1.
        if (mode == 0)
            l.member = 1;
    } else {
        l = point_load_rec{1, 'Y', 0.0, 0.0};
    }
    ++point_load_count;
}

void insert_dist_load_line(int mode, int p)
{
    open_slot(all_direct_dist_loads, dist_load_count, p);
    dist_load_rec& l = all_direct_dist_loads[p];
    if (p > 0) {
        l = all_direct_dist_loads[p - 1];
        if (mode == 0)
            l.member = 1;
    } else {
        l = dist_load_rec{1, 'Y', 0.0, 0.0, 0.0, 0.0};
    }
    ++dist_load_count;
}

// Removes record row of a load or boundary table.
template <typename Rec>
void delete_plain_record(Rec* table, int& count, int row)
{
    close_slot(table, count, row);
    --count;
}

} // namespace

// -1 for any other sheet, which insert_line and delete_line treat as nothing to do.
int sheet_record_count(int sheet)
{
    switch (sheet) {
    case sheet_joints: return joint_count;
    case sheet_boundaries: return boundary_count;
    case sheet_members: return member_count;
    case sheet_joint_loads: return node_load_count;
    case sheet_point_loads: return point_load_count;
    case sheet_dist_loads: return dist_load_count;
    default: return -1;
    }
}

// --- the view tables -------------------------------------------------------------------------

void register_view_selection(unsigned char* joint_sel, unsigned char* member_sel)
{
    // A call missing either table is ignored.
    if (!joint_sel || !member_sel)
        return;
    // Registering a joint table again replaces its entry, so each joint table appears once.
    unregister_view_selection(joint_sel);
    view_tables().push_back({joint_sel, member_sel});
}

// A table that is not registered leaves the list unchanged.
void unregister_view_selection(unsigned char* joint_sel)
{
    auto& tables = view_tables();
    tables.erase(std::remove_if(tables.begin(), tables.end(),
                                [&](const view_sel_tables& v) { return v.joint_sel == joint_sel; }),
                 tables.end());
}

int registered_view_count()
{
    return int(view_tables().size());
}

bool view_selection_registered(const unsigned char* joint_sel)
{
    const auto& tables = view_tables();
    return std::any_of(tables.begin(), tables.end(),
                       [&](const view_sel_tables& v) { return v.joint_sel == joint_sel; });
}

void for_each_view_selection(void (*fn)(unsigned char*, unsigned char*, const void*),
                             const void* arg)
{
    // Walks a copy, so fn may register or unregister views while the walk runs.
    const std::vector<view_sel_tables> snapshot = view_tables();
    for (const view_sel_tables& v : snapshot)
        fn(v.joint_sel, v.member_sel, arg);
}

void mark_joint_enum_proc(unsigned char* joint_sel, int k)
{
    if (k >= 0 && k < sel_table_size)
        joint_sel[k] = sel_selected;
}

void mark_member_enum_proc(unsigned char* member_sel, int k)
{
    mark_joint_enum_proc(member_sel, k);
}

namespace {

// count is the number of records before the insert. Entries k..count-1 move up one, the entry past
// index 49 is lost, and slot k is marked selected. Example: count 3, k 1: sel[3] = sel[2], sel[2]
// = sel[1], sel[1] = selected.
void shift_up(unsigned char* sel, int count, int k)
{
    if (k < 0 || k >= sel_table_size)
        return;
    for (int i = std::min(count, sel_table_size - 1); i >= k + 1; --i)
        sel[i] = sel[i - 1];
    sel[k] = sel_selected;
}

// count is the number of records after the delete. Entries k+1..count move down one and sel[count]
// is set selected; a count of 50 or more changes nothing. Example: count 3, k 1: sel[1] = sel[2],
// sel[2] = sel[3], sel[3] = selected.
void shift_down(unsigned char* sel, int count, int k)
{
    if (k < 0 || count < 0 || count >= sel_table_size)
        return;
    for (int i = k; i <= count - 1; ++i)
        sel[i] = sel[i + 1];
    sel[count] = sel_selected;
}

} // namespace

// These four read the global counts, so an insert procedure must run before the count grows and a
// delete procedure after it falls.
void insert_joint_enum_proc(unsigned char* joint_sel, int k)
{
    shift_up(joint_sel, joint_count, k);
}

void insert_member_enum_proc(unsigned char* member_sel, int k)
{
    shift_up(member_sel, member_count, k);
}

void delete_joint_enum_proc(unsigned char* joint_sel, int k)
{
    shift_down(joint_sel, joint_count, k);
}

void delete_member_enum_proc(unsigned char* member_sel, int k)
{
    shift_down(member_sel, member_count, k);
}

// --- adding ------------------------------------------------------------------------------

void add_joint(double x, double y, double z, const char* prefix)
{
    if (joint_count >= max_joints)
        return;
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    set_model_changed(1);
    joint_data[joint_count] = joint_rec{x, y, 0, 0, new_sel_bits};
    char label[label_width + 1];
    // The label is numbered joint_count + 1, the joint's number once the count grows below.
    make_label(1, prefix ? prefix : "", joint_count + 1, label);
    store_label(node_label[joint_count], label);
    ++joint_count;
    // The new joint is marked selected in every registered view.
    run_on_joint_tables(mark_joint_enum_proc, joint_count - 1);
}

void add_member(int i_joint, int j_joint, int releases, double area, double inertia,
                double modulus, const char* prefix)
{
    // Equal joints, a joint number outside 1..joint_count or a full table are refused without
    // error.
    if (i_joint == j_joint || member_count >= max_members)
        return;
    if (i_joint < 1 || i_joint > joint_count || j_joint < 1 || j_joint > joint_count)
        return;
    set_model_changed(1);
    // Raised before the length is taken, because member_length gives 0 for an index outside the
    // members.
    ++member_count;
    const int k = member_count - 1;
    char label[label_width + 1];
    make_label(2, prefix ? prefix : "", member_count, label);
    store_label(beam_label[k], label);
    bm_rec& m = bm_data[k];
    m = bm_rec{};
    m.flags = new_member_flags;
    m.i_joint = i_joint;
    m.j_joint = j_joint;
    m.releases = releases;
    m.area = area;
    m.inertia = inertia;
    m.modulus = modulus;
    m.sel_bits = new_sel_bits;
    m.length = member_length_of(k);
    run_on_member_tables(mark_member_enum_proc, k);
}

// --- lines of the sheets -----------------------------------------------------------------------

void insert_line(int mode, int sheet, int row, int row_count)
{
    // pending_error is cleared first, so after the call it holds 0 or the code of the refusal.
    pending_error = 0;
    const int count = sheet_record_count(sheet);
    if (count < 0)
        return;
    if (!sheet_has_room(sheet)) {
        pending_error = error_table_full;
        return;
    }
    // Both checks run before any change, so a refused insert leaves the model untouched.
    if (!new_line_can_name(sheet)) {
        pending_error = error_label_invalid;
        return;
    }
    const bool structural =
        sheet == sheet_joints || sheet == sheet_boundaries || sheet == sheet_members;
    set_model_changed(structural);

    // With rows shown the record goes after the current row, on an empty sheet at 0; the clamp
    // keeps it within 0..count. Example: row 4 with count 3 gives p 3, an append.
    const int p = std::clamp(row_count > 0 ? row + 1 : 0, 0, count);
    switch (sheet) {
    case sheet_joints: insert_joint_line(mode, p); break;
    case sheet_boundaries: insert_boundary_line(mode, p); break;
    case sheet_members: insert_member_line(mode, p); break;
    case sheet_joint_loads: insert_joint_load_line(mode, p); break;
    case sheet_point_loads: insert_point_load_line(mode, p); break;
    case sheet_dist_loads: insert_dist_load_line(mode, p); break;
    }
}

// last_flag_out becomes 1 when the sheet showed fewer than two rows before the delete.
void delete_line(int* last_flag_out, int sheet, int row, int row_count)
{
    pending_error = 0;
    *last_flag_out = 0;
    const int count = sheet_record_count(sheet);
    // A Delete on an empty sheet, or a stale row, must not drive a count below zero.
    if (count < 0 || row < 0 || row >= row_count || row >= count)
        return;
    const bool structural =
        sheet == sheet_joints || sheet == sheet_boundaries || sheet == sheet_members;
    set_model_changed(structural);

    switch (sheet) {
    // Joints and members pass their 1-based numbers, and their deletes also remove the records
    // that depend on them.
    case sheet_joints: delete_joint(row + 1); break;
    case sheet_members: delete_member(row + 1); break;
    case sheet_boundaries: delete_plain_record(boundary_codes, boundary_count, row); break;
    case sheet_joint_loads: delete_plain_record(all_node_loads, node_load_count, row); break;
    case sheet_point_loads: delete_plain_record(all_point_loads, point_load_count, row); break;
    case sheet_dist_loads:
        delete_plain_record(all_direct_dist_loads, dist_load_count, row);
        break;
    }
    if (row_count < 2)
        *last_flag_out = 1;
}

// --- deleting ------------------------------------------------------------------------------

void delete_joint(int a)
{
    if (a < 1 || a > joint_count)
        return;
    close_slot(joint_data, joint_count, a - 1);
    close_slot(node_label, joint_count, a - 1);
    --joint_count;
    // After the count has fallen, as shift_down reads joint_count as the count after the delete.
    run_on_joint_tables(delete_joint_enum_proc, a - 1);

    // The joint's own boundary entry is removed; other entries drop their joint number by one
    // above a, a slave code naming a becomes Free, and a slave code naming a higher joint moves
    // down by one. Example: with a = 5, code -7 becomes -6.
    boundary_count = remove_and_renumber(
        boundary_codes, boundary_count, [a](const boundary_rec& b) { return b.joint == a; },
        [a](boundary_rec& b) {
            if (b.joint != all_joints_entry && b.joint > a)
                --b.joint;
            for (int& code : b.code) {
                if (code == -a)
                    code = bc_free;
                else if (code < 0 && -code > a)
                    ++code;
            }
        });
    node_load_count = remove_and_renumber(
        all_node_loads, node_load_count, [a](const node_load_rec& l) { return l.joint == a; },
        [a](node_load_rec& l) {
            if (l.joint > a)
                --l.joint;
        });
    // m is not advanced after a delete, because the next member has moved into slot m.
    for (int m = 0; m < member_count;) {
        if (bm_data[m].i_joint == a || bm_data[m].j_joint == a)
            delete_member(m + 1);
        else
            ++m;
    }
    // Runs after the members at a are gone, so no remaining member still names joint a.
    for (int m = 0; m < member_count; ++m) {
        if (bm_data[m].i_joint > a)
            --bm_data[m].i_joint;
        if (bm_data[m].j_joint > a)
            --bm_data[m].j_joint;
    }
}

void delete_member(int a)
{
    if (a < 1 || a > member_count)
        return;
    close_slot(bm_data, member_count, a - 1);
    close_slot(beam_label, member_count, a - 1);
    --member_count;
    run_on_member_tables(delete_member_enum_proc, a - 1);

    // Loads on the deleted member are removed and loads on higher members move down by one;
    // delete_joint relies on this when it deletes members.
    point_load_count = remove_and_renumber(
        all_point_loads, point_load_count, [a](const point_load_rec& l) { return l.member == a; },
        [a](point_load_rec& l) {
            if (l.member > a)
                --l.member;
        });
    dist_load_count = remove_and_renumber(
        all_direct_dist_loads, dist_load_count,
        [a](const dist_load_rec& l) { return l.member == a; },
        [a](dist_load_rec& l) {
            if (l.member > a)
                --l.member;
        });
}
