/*
 * Turns the records of the input sheets into cell text, and typed text back into records.
 * get_cell_text sends each sheet id to its own reader. set_cell_value parses the entry once (its
 * number and its first non-blank character) and sends it to the sheet's store function. A store
 * either writes the record, usually clearing matrix_current, or calls refuse, which leaves an
 * error id in pending_error and a copy of the entry in error_entry_text. cell_prompt_texts and
 * show_cell_prompt fill the status parts from prompt_table. block_math_cell reads a stored number,
 * applies an operation and writes the result back through set_cell_value, so it passes the same
 * checks as typing.
 */
#include "sheets/cell_text.h"

#include "model/codes.h"
#include "model/format.h"
#include "model/records.h"
#include "model/sheet_ids.h"
#include "model/text_copy.h"
#include "model/units.h"
#include "shell/error_dialog.h"
#include "shell/mdi.h"
#include "model/preferences.h"
#include "shell/solve_dialog.h"
#include "shell/status_area.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The boundary code slots of the three direction columns of the boundary sheet.
constexpr int boundary_slot[4] = {-1, 0, 1, 5};

void trim_trailing_blanks(char* text)
{
    // Blanks are removed from the end only; leading blanks stay.
    for (std::size_t n = std::strlen(text); n > 0 && text[n - 1] == ' '; --n)
        text[n - 1] = '\0';
}

void label_text(const label_rec& label, char* out)
{
    copy_text(out, cell_text_size, label.text);
}

void joint_label_text(int joint, char* out)
{
    // Joint and member numbers are 1-based. A number outside 1..count leaves out as it was, which
    // get_cell_text has emptied.
    if (joint >= 1 && joint <= joint_count)
        label_text(node_label[joint - 1], out);
}

void member_label_text(int member, char* out)
{
    if (member >= 1 && member <= member_count)
        label_text(beam_label[member - 1], out);
}

void number_text(double x, char* out)
{
    copy_text(out, cell_text_size, format_input_value(x));
}

// A coordinate that the short format cannot show exactly is shown with six decimals, its
// trailing zeros dropped.
void coordinate_text(double x, char* out)
{
    number_text(x, out);
    // When the formatted text reads back to exactly x, the short form is kept.
    if (std::strtod(out, nullptr) == x)
        return;
    format_c_number(out, cell_text_size, x, 'f', 6);
    // Trailing zeros are stripped but at least one character is kept: "2.500000" becomes "2.5" and
    // "3.000000" becomes "3.".
    for (std::size_t n = std::strlen(out); n > 1 && out[n - 1] == '0'; --n)
        out[n - 1] = '\0';
}

// A negative location is a percentage of the member length.
void location_text(double location, char* out)
{
    if (location < 0) {
        // "%%" writes a literal percent sign, so a stored -25 shows as '%' followed by the
        // formatted 25.
        std::snprintf(out, cell_text_size, "%%%.198s", format_input_value(-location));
    } else {
        number_text(location, out);
    }
}

void direction_text(int dir, int shown_as_moment_from, char* out)
{
    // A direction at or above the threshold shows as "M". For joint loads, with threshold 'x', a
    // stored 'z' reads "M" while 'X' and 'Y' show themselves. For distributed loads the threshold
    // 256 lies above the characters store_dist_load writes.
    if (dir >= shown_as_moment_from)
        copy_text(out, cell_text_size, "M");
    else
        std::snprintf(out, cell_text_size, "%c", char(dir));
}

bool row_in(int row, int count)
{
    return row >= 0 && row < count;
}

void joint_cell_text(int row, int col, char* out)
{
    if (!row_in(row, joint_count))
        return;
    switch (col) {
    case 0: label_text(node_label[row], out); return;
    case 1: coordinate_text(joint_data[row].x, out); return;
    case 2: coordinate_text(joint_data[row].y, out); return;
    // Columns past the known ones read "No Val", while rows out of range leave the text empty.
    default: copy_text(out, cell_text_size, "No Val"); return;
    }
}

void boundary_cell_text(int row, int col, char* out)
{
    if (!row_in(row, boundary_count))
        return;
    const boundary_rec& b = boundary_codes[row];
    if (col == 0) {
        // The boundary row that applies to every joint carries all_joints_entry and reads "ALL".
        if (b.joint == all_joints_entry)
            copy_text(out, cell_text_size, "ALL");
        else
            joint_label_text(b.joint, out);
    } else if (col >= 1 && col <= 3) {
        boundary_text(b.code[boundary_slot[col]], b.value[boundary_slot[col]], out, cell_text_size);
    } else {
        copy_text(out, cell_text_size, "No Val");
    }
}

void member_cell_text(int row, int col, char* out)
{
    if (!row_in(row, member_count))
        return;
    const bm_rec& m = bm_data[row];
    switch (col) {
    case 0: label_text(beam_label[row], out); return;
    case 1: joint_label_text(m.i_joint, out); return;
    case 2: joint_label_text(m.j_joint, out); return;
    case 3: number_text(m.area, out); return;
    case 4: number_text(m.inertia, out); return;
    case 5: number_text(m.modulus, out); return;
    case 6:
    case 7: {
        char ends[2][release_text_size] = {};
        release_end_texts(m.releases, ends[0], ends[1]);
        copy_text(out, cell_text_size, ends[col - 6]);
        return;
    }
    // The length is computed from the joints each time rather than read from the stored length
    // field.
    case 8: number_text(member_length(row, nullptr), out); return;
    default: copy_text(out, cell_text_size, "No Val"); return;
    }
}

void joint_load_cell_text(int row, int col, char* out)
{
    if (!row_in(row, node_load_count))
        return;
    const node_load_rec& l = all_node_loads[row];
    switch (col) {
    case 0: joint_label_text(l.joint, out); return;
    // Any kind other than displacement shows as "L".
    case 1: copy_text(out, cell_text_size, l.kind == load_kind_displacement ? "D" : "L"); return;
    case 2: direction_text(l.dir, 'x', out); return;
    case 3: number_text(l.value, out); return;
    default: copy_text(out, cell_text_size, "No Val"); return;
    }
}

void point_load_cell_text(int row, int col, char* out)
{
    if (!row_in(row, point_load_count))
        return;
    const point_load_rec& l = all_point_loads[row];
    switch (col) {
    case 0: member_label_text(l.member, out); return;
    case 1: direction_text(l.dir, '}', out); return;
    case 2: number_text(l.value, out); return;
    case 3: location_text(l.location, out); return;
    default: copy_text(out, cell_text_size, "No Val"); return;
    }
}

void dist_load_cell_text(int row, int col, char* out)
{
    if (!row_in(row, dist_load_count))
        return;
    const dist_load_rec& l = all_direct_dist_loads[row];
    switch (col) {
    case 0: member_label_text(l.member, out); return;
    case 1: direction_text(l.dir, 256, out); return;
    case 2: number_text(l.w_start, out); return;
    case 3: number_text(l.w_end, out); return;
    case 4: location_text(l.x_start, out); return;
    case 5: location_text(l.x_end, out); return;
    default: copy_text(out, cell_text_size, "No Val"); return;
    }
}

// ---- Storing ----------------------------------------------------------------------------

// What one store needs: the typed text, its first non-blank character, its number.
struct entry {
    const char* text;
    char first;
    double value;
};

void refuse(int id, const char* text, bool copy_entry = true)
{
    // pending_error is what callers test after a store. With copy_entry false, error_entry_text
    // keeps its earlier contents.
    pending_error = id;
    if (copy_entry)
        copy_text(error_entry_text, error_entry_size, text);
}

// Index of the label among count labels of table, row excepted; -1 when none. error_label_blank is left in
// pending_error for an all-blank text; key holds the normalised label.
int find_label_except(const char* text, const label_rec* table, int count, int row,
                      char key[label_width + 1])
{
    label_key_from_text(text, key);
    int index = -1;
    // With a count of 0 the call only sets the blank-label error. The search proper follows,
    // skipping row so a label can be stored again on its own row unchanged.
    find_label(key, table, 0, 0, &index);
    if (pending_error != 0)
        return -1;
    for (int i = 0; i < count; ++i)
        if (i != row && std::memcmp(table[i].text, key, label_width) == 0)
            return i;
    return -1;
}

int find_joint_or_member(const char* text, const label_rec* table, int count)
{
    char key[label_width + 1];
    label_key_from_text(text, key);
    int index = -1;
    // Returns the 0-based index, or -1 when no label matches.
    find_label(key, table, count, 0, &index);
    return index;
}

bool begins_with_all(const char* p)
{
    while (*p == ' ')
        ++p;
    // Only the first three characters after leading blanks are checked, ignoring case, so "all"
    // and "Alloy" both pass.
    return std::toupper(static_cast<unsigned char>(p[0])) == 'A' &&
           std::toupper(static_cast<unsigned char>(p[1])) == 'L' &&
           std::toupper(static_cast<unsigned char>(p[2])) == 'L';
}

void store_label(label_rec* table, int count, int row, const entry& e, bool all_refused)
{
    // Checks run in order: allowed characters, blank or lookup error, the reserved "ALL" (for
    // joints only), then a duplicate on another row. The first failure stops the store.
    if (!label_text_allowed(e.text)) {
        refuse(error_label_invalid, e.text);
        return;
    }
    char key[label_width + 1];
    const int used = find_label_except(e.text, table, count, row, key);
    if (pending_error != 0) {
        // The lookup's error is replaced, so a blank label is reported as error_label_used.
        pending_error = 0;
        refuse(error_label_used, e.text);
        return;
    }
    // Joint labels may not begin with "ALL", because the boundary sheet reads such text as the
    // entry for all joints.
    if (all_refused && std::strncmp(key, "ALL", 3) == 0) {
        refuse(error_label_invalid, e.text);
        return;
    }
    if (used >= 0) {
        refuse(error_label_used, e.text);
        return;
    }
    // The key is copied with its terminator, label_width + 1 bytes.
    std::memcpy(table[row].text, key, label_width + 1);
}

void update_lengths_of_joint(int joint)
{
    // Members store 1-based joint numbers, so the caller passes row + 1. The stored length is
    // refreshed for every member that touches the moved joint.
    for (int m = 0; m < member_count; ++m)
        if (bm_data[m].i_joint == joint || bm_data[m].j_joint == joint)
            bm_data[m].length = member_length(m, nullptr);
}

void store_joint(int row, int col, const entry& e)
{
    if (col == 0) {
        store_label(node_label, joint_count, row, e, true);
        return;
    }
    if (col != 1 && col != 2)
        return;
    (col == 1 ? joint_data[row].x : joint_data[row].y) = e.value;
    matrix_current = 0;
    update_lengths_of_joint(row + 1);
}

void store_boundary_joint(int row, const entry& e)
{
    char key[label_width + 1];
    label_key_from_text(e.text, key);
    int index = -1;
    find_label(key, node_label, joint_count, 0, &index);
    if (pending_error != 0)
        return; // the blank label's error_label_blank, without the entry
    // A found joint is refused when another boundary row already names it; this refusal keeps
    // error_entry_text unchanged.
    if (index >= 0) {
        for (int i = 0; i < boundary_count; ++i)
            if (i != row && boundary_codes[i].joint == index + 1) {
                refuse(error_joint_has_boundary, e.text, false);
                return;
            }
        boundary_codes[row].joint = index + 1;
        matrix_current = 0;
        return;
    }
    // Text that names no joint is accepted only as "ALL", and only when no other row already holds
    // it.
    if (!begins_with_all(e.text)) {
        refuse(error_label_invalid, e.text);
        return;
    }
    for (int i = 0; i < boundary_count; ++i)
        if (i != row && boundary_codes[i].joint == all_joints_entry) {
            refuse(error_second_all, e.text);
            return;
        }
    boundary_codes[row].joint = all_joints_entry;
    matrix_current = 0;
}

void store_boundary(int row, int col, const entry& e)
{
    if (col == 0) {
        store_boundary_joint(row, e);
        return;
    }
    if (col < 1 || col > 3)
        return;
    double value = 0;
    int code = 0;
    // parse_boundary reports errors through pending_error; refuse keeps that id and adds the entry
    // text.
    parse_boundary(&value, &code, e.text);
    if (pending_error != 0) {
        refuse(pending_error, e.text);
        return;
    }
    boundary_codes[row].code[boundary_slot[col]] = code;
    boundary_codes[row].value[boundary_slot[col]] = value;
    matrix_current = 0;
}

void store_member_end(int row, int col, const entry& e, int* row_changed)
{
    const int index = find_joint_or_member(e.text, node_label, joint_count);
    // The lookup's blank-label error is dropped here, so a blank or unknown joint both end as
    // error_label_invalid.
    pending_error = 0;
    if (index < 0) {
        refuse(error_label_invalid, e.text);
        return;
    }
    (col == 1 ? bm_data[row].i_joint : bm_data[row].j_joint) = index + 1;
    const double length = member_length(row, nullptr);
    // row_changed reports a change of the computed length column; the other columns of the row are
    // not affected.
    if (length != bm_data[row].length) {
        bm_data[row].length = length;
        *row_changed = 1;
    }
    matrix_current = 0;
}

void store_release(int row, int col, const entry& e)
{
    int packed = bm_data[row].releases;
    int flags[release_flag_count] = {};
    release_codes(1, &packed, flags, nullptr, nullptr);
    const int first = col == 6 ? 0 : 6;
    for (int k = first; k < first + 6; ++k)
        flags[k] = 0;
    // An entry starting with P or p sets the end's flags 4 and 5. Any other entry leaves all six
    // flags of that end cleared.
    if (e.first == 'P' || e.first == 'p')
        flags[first + 4] = flags[first + 5] = 1;
    release_codes(0, &packed, flags, nullptr, nullptr);
    bm_data[row].releases = packed;
    matrix_current = 0;
}

void store_member(int row, int col, const entry& e, int* row_changed)
{
    bm_rec& m = bm_data[row];
    switch (col) {
    case 0: store_label(beam_label, member_count, row, e, false); return;
    case 1:
    case 2: store_member_end(row, col, e, row_changed); return;
    case 3:
    case 4:
    case 5:
        // Zero and negative values are refused for area, inertia and modulus.
        if (e.value <= 0) {
            refuse(error_not_positive, e.text);
            return;
        }
        (col == 3 ? m.area : col == 4 ? m.inertia : m.modulus) = e.value;
        matrix_current = 0;
        return;
    case 6:
    case 7: store_release(row, col, e); return;
    default: return; // the length is computed
    }
}

// The referred joint or member of a load row: 1-based, 0 with 1010 pending when not found.
int load_reference(const entry& e, const label_rec* table, int count)
{
    const int index = find_joint_or_member(e.text, table, count);
    pending_error = 0;
    if (index < 0) {
        refuse(error_label_invalid, e.text);
        return 0;
    }
    return index + 1;
}

void store_joint_load(int row, int col, const entry& e)
{
    node_load_rec& l = all_node_loads[row];
    switch (col) {
    case 0:
        // A result of 0 means not found, and the old joint is kept.
        if (const int joint = load_reference(e, node_label, joint_count))
            l.joint = joint;
        break;
    case 1:
        // Any entry not starting with D or d becomes a load.
        l.kind = e.first == 'd' || e.first == 'D' ? load_kind_displacement : load_kind_load;
        matrix_current = 0;
        break;
    case 2: {
        // M or m is stored as 'z'. Only upper-case X and Y are accepted otherwise, so "x" is
        // refused here although point loads accept it.
        const char c = e.first == 'M' || e.first == 'm' ? 'z' : e.first;
        if (c != 'X' && c != 'Y' && c != 'z') {
            refuse(error_direction, e.text);
            return;
        }
        l.dir = c;
        break;
    }
    case 3: l.value = e.value; break;
    default: return;
    }
    // A displacement row clears matrix_current whichever column changed; a refused entry leaves it
    // alone.
    if (pending_error == 0 && l.kind == load_kind_displacement)
        matrix_current = 0;
}

// A location typed as %n is -n; a number is kept as typed, unless it is beyond the length.
bool typed_percentage(const entry& e, double* location)
{
    // Called only when the entry starts with '%', so strchr finds it. Values from 0 to 100 are
    // allowed and stored negated: "%25" is stored as -25.
    const char* p = std::strchr(e.text, '%');
    double n = 0;
    read_c_number(p + 1, &n);
    if (n > 100 || n < 0) {
        refuse(error_percentage, e.text);
        return false;
    }
    *location = -n;
    return true;
}

double load_member_length(int member)
{
    // A load without a valid member gets length 0, so any positive plain location is then refused.
    return member >= 1 && member <= member_count ? member_length(member - 1, nullptr) : 0;
}

void store_point_load(int row, int col, const entry& e)
{
    point_load_rec& l = all_point_loads[row];
    switch (col) {
    case 0:
        if (const int member = load_reference(e, beam_label, member_count))
            l.member = member;
        return;
    case 1: {
        // M or m becomes point_moment_dir. Here lower-case x and y are accepted as well.
        const int c = e.first == 'M' || e.first == 'm' ? point_moment_dir : e.first;
        if (c != 'X' && c != 'Y' && c != 'x' && c != 'y' && c != point_moment_dir) {
            refuse(error_direction, e.text);
            return;
        }
        l.dir = c;
        return;
    }
    case 2: l.value = e.value; return;
    case 3: {
        double location = e.value;
        if (e.first == '%') {
            if (!typed_percentage(e, &location))
                return;
        } else if (e.value > load_member_length(l.member)) {
            refuse(error_location_length, e.text);
            return;
        }
        l.location = location;
        return;
    }
    default: return;
    }
}

void store_dist_load(int row, int col, const entry& e)
{
    dist_load_rec& l = all_direct_dist_loads[row];
    switch (col) {
    case 0:
        if (const int member = load_reference(e, beam_label, member_count))
            l.member = member;
        return;
    case 1:
        if (e.first != 'X' && e.first != 'Y' && e.first != 'x' && e.first != 'y') {
            refuse(error_direction, e.text);
            return;
        }
        // Only the first character is stored as the direction.
        l.dir = e.first;
        return;
    case 2: l.w_start = e.value; return;
    case 3: l.w_end = e.value; return;
    case 4:
    case 5: {
        double location = e.value;
        // Distributed load locations are not compared with the member length, unlike point loads.
        if (e.first == '%' && !typed_percentage(e, &location))
            return;
        (col == 4 ? l.x_start : l.x_end) = location;
        return;
    }
    default: return;
    }
}

// ---- Prompts ----------------------------------------------------------------------------

struct prompt_row {
    int sheet, col;
    const char* description;
    const char* unit_format;
    int labels[3];
};

// nl marks an unused unit slot, which unit_label turns into an empty string.
constexpr int nl = -1;

// Looked up by sheet and column. Each unit_format receives three unit labels, and the ones it does
// not use are ignored by snprintf. "%%" prints a literal percent sign after the length unit.
const prompt_row prompt_table[] = {
    {sheet_joints, 0, "Joint Label", nullptr, {nl, nl, nl}},
    {sheet_joints, 1, "Joint X Coordinate", "\t%s", {ul_length, nl, nl}},
    {sheet_joints, 2, "Joint Y Coordinate", "\t%s", {ul_length, nl, nl}},
    {sheet_boundaries, 0, "Label of the Joint the Boundary Conditions Apply To ", nullptr, {nl, nl, nl}},
    {sheet_boundaries, 1, "Joint Boundary Condition for Global X Translation ", "\t%s", {ul_trans_spring, nl, nl}},
    {sheet_boundaries, 2, "Joint Boundary Condition for Global Y Translation ", "\t%s", {ul_trans_spring, nl, nl}},
    {sheet_boundaries, 3, "Joint Boundary Condition for Rotation ", "\t%s", {ul_rot_spring, nl, nl}},
    {sheet_members, 0, "Member Label", nullptr, {nl, nl, nl}},
    {sheet_members, 1, "I Joint Label (the \"Start\" of the Member) ", nullptr, {nl, nl, nl}},
    {sheet_members, 2, "J Joint Label (the \"End\" of the Member)  ", nullptr, {nl, nl, nl}},
    {sheet_members, 3, "Member Cross Section Area", "\t%s^2", {ul_section, nl, nl}},
    {sheet_members, 4, "Member Moment of Inertia", "\t%s^4", {ul_section, nl, nl}},
    {sheet_members, 5, "Member Elastic Modulus", "\t%s", {ul_modulus, nl, nl}},
    {sheet_members, 6, "I End Force Releases", nullptr, {nl, nl, nl}},
    {sheet_members, 7, "J End Force Releases", nullptr, {nl, nl, nl}},
    {sheet_members, 8, "Member Length (calculated automatically)  ", "\t%s", {ul_length, nl, nl}},
    {sheet_joint_loads, 0, "Label of Joint to be Loaded", nullptr, {nl, nl, nl}},
    {sheet_joint_loads, 1, "Enter 'L' for Load or 'D' for Enforced Displacement", nullptr, {nl, nl, nl}},
    {sheet_joint_loads, 2, "Direction for Load or Displacement", nullptr, {nl, nl, nl}},
    {sheet_joint_loads, 3, "Load or Displacement Magnitude", "\tL:%s,%s  D:%s,rad ",
     {ul_force, ul_moment, ul_deflection}},
    {sheet_point_loads, 0, "Label of Member to be Loaded", nullptr, {nl, nl, nl}},
    {sheet_point_loads, 1, "Direction for the Concentrated Load or Moment", nullptr, {nl, nl, nl}},
    {sheet_point_loads, 2, "Load or Moment Magnitude", "\t%s,%s", {ul_force, ul_moment, nl}},
    {sheet_point_loads, 3, "Load Location, or use '%n' for a Percentage (n) of Length", "\t%s,%%",
     {ul_length, nl, nl}},
    {sheet_dist_loads, 0, "Label of Member to be Loaded", nullptr, {nl, nl, nl}},
    {sheet_dist_loads, 1, "Distributed Load Direction", nullptr, {nl, nl, nl}},
    {sheet_dist_loads, 2, "Distributed Load Start Magnitude", "\t%s or %s", {ul_linear_force, ul_temperature, nl}},
    {sheet_dist_loads, 3, "Distributed Load End Magnitude", "\t%s or %s", {ul_linear_force, ul_temperature, nl}},
    {sheet_dist_loads, 4, "Distributed Load Start Location or Percentage", "\t%s", {ul_length, nl, nl}},
    {sheet_dist_loads, 5, "Distributed Load End Location or Percentage (0. = full length)", "\t%s",
     {ul_length, nl, nl}},
};

const char* unit_label(int slot)
{
    return slot == nl ? "" : units_labels[slot];
}

// The stored number behind a real-number cell; false for a cell that has none.
bool stored_number(const grid_desc* desc, int row, int col, double* x)
{
    // Only columns typed column_real hold a plain number.
    if (col < 0 || col >= desc->column_count || desc->column_type[col] != column_real)
        return false;
    switch (desc->sheet_id) {
    case sheet_joints: *x = col == 1 ? joint_data[row].x : joint_data[row].y; return true;
    case sheet_members: {
        const bm_rec& m = bm_data[row];
        *x = col == 3 ? m.area : col == 4 ? m.inertia : m.modulus;
        return true;
    }
    case sheet_joint_loads: *x = all_node_loads[row].value; return true;
    // Point and distributed loads break rather than return, so their locations go through the
    // percentage test below.
    case sheet_point_loads: *x = col == 2 ? all_point_loads[row].value : all_point_loads[row].location; break;
    case sheet_dist_loads: {
        const dist_load_rec& l = all_direct_dist_loads[row];
        // Indexed by column; columns 0 and 1 are never real columns, so their zeros are not read.
        const double v[6] = {0, 0, l.w_start, l.w_end, l.x_start, l.x_end};
        *x = v[col];
        break;
    }
    default: return false;
    }
    // A negative location stands for a percentage, which is no plain number.
    const bool location = (desc->sheet_id == sheet_point_loads && col == 3) || (desc->sheet_id == sheet_dist_loads && col >= 4);
    // A negative location stands for a percentage, so block math skips it.
    return !(location && *x < 0);
}

double apply_operation(double x, double operand, int operation)
{
    switch (operation) {
    case 1: return x + operand;
    case 2: return x - operand;
    case 3: return x * operand;
    // Division by zero gives an infinity, which block_math_cell treats as not applicable.
    case 4: return x / operand;
    default: return x;
    }
}

} // namespace

void label_key_from_text(const char* text, char key[label_width + 1])
{
    // The key holds at most label_width characters and is always terminated.
    std::snprintf(key, label_width + 1, "%.*s", label_width, text);
}

void get_cell_text(const grid_desc* desc, int row, int col, char text[cell_text_size])
{
    // Starts empty, so a row a reader rejects stays empty.
    text[0] = '\0';
    switch (desc ? desc->sheet_id : 0) {
    case sheet_joints: joint_cell_text(row, col, text); break;
    case sheet_boundaries: boundary_cell_text(row, col, text); break;
    case sheet_members: member_cell_text(row, col, text); break;
    case sheet_joint_loads: joint_load_cell_text(row, col, text); break;
    case sheet_point_loads: point_load_cell_text(row, col, text); break;
    case sheet_dist_loads: dist_load_cell_text(row, col, text); break;
    default: copy_text(text, cell_text_size, "No Val"); break;
    }
    trim_trailing_blanks(text);
}

void set_cell_value(const grid_desc* desc, int row, int col, int* row_changed, const char* text)
{
    int changed = 0;
    if (row_changed)
        *row_changed = 0;
    // When clear_results(0) fails, nothing is stored and row_changed stays 0.
    if (!clear_results(0))
        return;
    entry e{text, '\0', 0};
    // The number is read from the whole entry even for text columns; the stores ignore it where it
    // has no use.
    read_c_number(text, &e.value);
    const char* p = text;
    while (*p == ' ')
        ++p;
    e.first = *p;
    // pending_error is reset before the store, so any value it holds afterwards comes from this
    // entry.
    pending_error = 0;
    model_saved = 0;
    const int id = desc ? desc->sheet_id : 0;
    if (row < 0 || row >= get_grid_row_count(desc))
        return;
    switch (id) {
    case sheet_joints: store_joint(row, col, e); break;
    case sheet_boundaries: store_boundary(row, col, e); break;
    case sheet_members: store_member(row, col, e, &changed); break;
    case sheet_joint_loads: store_joint_load(row, col, e); break;
    case sheet_point_loads: store_point_load(row, col, e); break;
    case sheet_dist_loads: store_dist_load(row, col, e); break;
    default: return;
    }
    if (row_changed)
        *row_changed = pending_error == 0 ? changed : 0;
    // Other windows are refreshed only when refresh is set and the store was accepted.
    if (refresh && pending_error == 0)
        refresh_other_windows();
}

bool cell_prompt_texts(int sheet_id, int col, char part0[200], char part1[200])
{
    for (const prompt_row& r : prompt_table) {
        // The first matching row wins. With no match the parts are left as they were and false is
        // returned.
        if (r.sheet != sheet_id || r.col != col)
            continue;
        copy_text(part0, 200, r.description);
        part1[0] = '\0';
        if (r.unit_format)
            std::snprintf(part1, 200, r.unit_format, unit_label(r.labels[0]),
                          unit_label(r.labels[1]), unit_label(r.labels[2]));
        return true;
    }
    return false;
}

void show_cell_prompt(int sheet_id, int col, int has_rows)
{
    for (int part = 0; part < 3; ++part)
        set_status_text(part, "");
    // Sheet 0 with column 0 only clears the status parts; browser_activate calls it that way when
    // a browser loses activation.
    if (sheet_id == 0 && col == 0)
        return;
    if (grid_desc_for_id(sheet_id) == nullptr)
        return;
    // An empty sheet shows the prompt to begin data entry rather than a column description.
    if (!has_rows) {
        set_status_text(0, "Press a key or click the mouse to begin data entry...");
        return;
    }
    char part0[200], part1[200];
    if (!cell_prompt_texts(sheet_id, col, part0, part1))
        return;
    set_status_text(0, part0);
    set_status_text(1, part1);
}

void block_math_cell(const grid_desc* desc, int row, int col, const char* operand, int operation,
                     int* not_applicable)
{
    if (row < 0 || row >= get_grid_row_count(desc)) {
        *not_applicable = 1;
        return;
    }
    double k = 0;
    // The operand is read from text; operations 1 to 4 add, subtract, multiply and divide, and any
    // other value keeps x unchanged.
    read_c_number(operand, &k);
    double x = 0;
    char result[cell_text_size];
    if (stored_number(desc, row, col, &x)) {
        x = apply_operation(x, k, operation);
        if (!std::isfinite(x)) {
            *not_applicable = 1;
            return;
        }
        // Seventeen significant digits let the written number read back as the same double.
        format_c_number(result, sizeof result, x, 'g', 17);
    } else if (desc->sheet_id == sheet_boundaries && col >= 1 && col <= 3 &&
               boundary_codes[row].code[boundary_slot[col]] == bc_spring) {
        // Only a spring: slave and story codes read "S..." too but hold no spring value.
        x = apply_operation(boundary_codes[row].value[boundary_slot[col]], k, operation);
        if (!std::isfinite(x)) {
            *not_applicable = 1;
            return;
        }
        // The spring value is written back with a leading 'S', as a spring entry is typed.
        result[0] = 'S';
        format_c_number(result + 1, sizeof result - 1, x, 'g', 17);
    } else {
        *not_applicable = 1;
        return;
    }
    int row_changed = 0;
    // The result goes through set_cell_value, so it passes the same checks as a typed entry (for
    // example, positive area) and clears results the same way; the row change it reports is not
    // used.
    set_cell_value(desc, row, col, &row_changed, result);
}
