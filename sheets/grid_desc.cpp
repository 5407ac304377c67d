/*
 * Holds the six static sheet descriptors and fills each one at start-up from a constant table of
 * titles, popup menus, toolbar kinds and columns. init_sheet_desc sets the layout defaults and
 * copies the saved widths, then takes the column kinds and formats, builds the headings and
 * derives the column edges and a preferred window width. build_sheet_headings formats each heading
 * with units_labels and pushes the result to the sheet's window when one is open.
 * store_table_column_widths writes the widths of the sheets and browsers back into the saved
 * table.
 */
#include "sheets/grid_desc.h"

#include "platform/win.h"

#include "model/defaults.h"
#include "model/edit.h"
#include "model/records.h"
#include "model/sheet_ids.h"
#include "model/text_copy.h"
#include "model/units.h"
#include "sheets/browser_desc.h"
#include "sheets/grid_view.h"
#include "shell/startup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Indexed only through grid_desc_for_id, whose slot order differs from sheet_table's, so
// sheet_table is always searched by id.
grid_desc sheet_records[6];

// A label slot holding no_label formats as an empty string, which fills a %s argument the format
// does not need.
constexpr int no_label = -1;

// One column: its heading format, the units_labels slots of its %s arguments, and its kind.
struct column_row {
    const char* format;
    // Up to three units_labels slots, passed in order to the %s of format; unused slots are
    // no_label.
    int labels[3];
    int kind;
};

// columns has room for nine, the member sheet's count; column_count says how many are used.
struct sheet_row {
    int id;
    const char* title;
    const char* popup_menu;
    int toolbar_kind;
    int column_count;
    column_row columns[9];
};

const sheet_row sheet_table[] = {
    {sheet_joints, "Joint Coordinates", "NODE_GRID_POPUP_MENU", 850, 3,
     {{"Label", {no_label, no_label, no_label}, column_label},
      {"X [%s]", {ul_length, no_label, no_label}, column_real},
      {"Y [%s]", {ul_length, no_label, no_label}, column_real}}},
    {sheet_boundaries, "Boundary Conditions", "GRID_POPUP_MENU", 850, 4,
     {{"Joint Label", {no_label, no_label, no_label}, column_label},
      {"X [%s]", {ul_trans_spring, no_label, no_label}, column_code},
      {"Y [%s]", {ul_trans_spring, no_label, no_label}, column_code},
      {"Rotation[%s]", {ul_rot_spring, no_label, no_label}, column_code}}},
    {sheet_members, "Members", "BEAM_GRID_POPUP_MENU", 850, 9,
     {{"Label", {no_label, no_label, no_label}, column_label},
      {"I Joint", {no_label, no_label, no_label}, column_label},
      {"J Joint", {no_label, no_label, no_label}, column_label},
      {"Area[%s^2]", {ul_section, no_label, no_label}, column_real},
      {"Inertia[%s^4]", {ul_section, no_label, no_label}, column_real},
      {"Young's[%s]", {ul_modulus, no_label, no_label}, column_real},
      {"I Release", {no_label, no_label, no_label}, column_code},
      {"J Release", {no_label, no_label, no_label}, column_code},
      {"Length[%s]", {ul_length, no_label, no_label}, column_computed}}},
    {sheet_joint_loads, "Joint Loads and Enforced Displacements", "LOADGRID_POPUP_MENU", 852, 4,
     {{"Joint Label", {no_label, no_label, no_label}, column_label},
      {"L,D", {no_label, no_label, no_label}, column_choice},
      {"Direction", {no_label, no_label, no_label}, column_choice},
      {"Magnitude[%s,%s %s,rad]", {ul_force, ul_moment, ul_deflection}, column_real}}},
    {sheet_point_loads, "Member Point Loads", "LOADGRID_POPUP_MENU", 852, 4,
     {{"Member Label", {no_label, no_label, no_label}, column_label},
      {"Direction", {no_label, no_label, no_label}, column_choice},
      {"Magnitude[%s,%s]", {ul_force, ul_moment, no_label}, column_real},
      {"Location[%s]", {ul_length, no_label, no_label}, column_real}}},
    {sheet_dist_loads, "Member Distributed Loads", "LOADGRID_POPUP_MENU", 852, 6,
     {{"Member Label", {no_label, no_label, no_label}, column_label},
      {"Direction", {no_label, no_label, no_label}, column_choice},
      {"Start Magnitude[%s]", {ul_linear_force, no_label, no_label}, column_real},
      {"End Magnitude[%s]", {ul_linear_force, no_label, no_label}, column_real},
      {"Start Location[%s]", {ul_length, no_label, no_label}, column_real},
      {"End Location[%s]", {ul_length, no_label, no_label}, column_real}}},
};

// Linear search by id; nullptr for an id the table lacks, in which case the callers stop after the
// generic layout.
const sheet_row* sheet_row_for(int id)
{
    for (const sheet_row& row : sheet_table)
        if (row.id == id)
            return &row;
    return nullptr;
}

const char* label_or_empty(int slot)
{
    return slot == no_label ? "" : units_labels[slot];
}

// The first slot of the saved width table whose id is the sheet's gives all 40 widths.
void take_saved_widths(int sheet_id, grid_desc* record)
{
    // Defaults come first, so a sheet without a saved row, or a missing width table, keeps
    // default_column_width everywhere.
    for (int& w : record->column_width)
        w = default_column_width;
    if (!grid_col_widths)
        return;
    // Each saved row holds the sheet id in element 0 and the 40 widths in elements 1..40; the
    // first row with a matching id wins.
    for (int g = 0; g < col_width_groups; ++g) {
        if (grid_col_widths[g][0] != sheet_id)
            continue;
        for (int k = 0; k < grid_max_columns; ++k)
            record->column_width[k] = grid_col_widths[g][k + 1];
        return;
    }
}

} // namespace

grid_desc* grid_desc_for_id(int sheet_id)
{
    switch (sheet_id) {
    case sheet_joints: return &sheet_records[0];
    case sheet_boundaries: return &sheet_records[1];
    case sheet_members: return &sheet_records[2];
    case sheet_joint_loads: return &sheet_records[3];
    case sheet_point_loads: return &sheet_records[4];
    case sheet_dist_loads: return &sheet_records[5];
    default: return nullptr;
    }
}

void init_sheet_desc(int sheet_id, grid_desc* record)
{
    if (record == nullptr)
        return;
    record->sheet_id = sheet_id;
    record->row_head_width = sheet_row_head_width;
    record->header_top = 0;
    record->heading_stride = heading_slot;
    // CW_USEDEFAULT lets Windows choose the place and size; only cx may be replaced below.
    record->window_rect = {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    // Widths must be in place before the edges are summed further down.
    take_saved_widths(sheet_id, record);
    const sheet_row* row = sheet_row_for(sheet_id);
    if (row == nullptr)
        return;
    copy_text(record->title, sizeof record->title, row->title);
    copy_text(record->popup_menu, sizeof record->popup_menu, row->popup_menu);
    record->toolbar_kind = row->toolbar_kind;
    record->column_count = row->column_count;
    for (int i = 0; i < row->column_count; ++i) {
        record->column_type[i] = row->columns[i].kind;
        record->heading_format[i] = row->columns[i].format;
    }
    build_sheet_headings(sheet_id, record);
    copy_text(record->window_title, sizeof record->window_title, record->title);
    // The edges are running sums from the row-number column: with a head width of 50 and three
    // widths of 60 they are 50, 110, 170 and 230.
    record->column_edge[0] = record->row_head_width;
    for (int i = 1; i <= record->column_count; ++i)
        record->column_edge[i] = record->column_edge[i - 1] + record->column_width[i - 1];
    // With those edges the preferred width is 230 + 15 + 10 = 255, used only when it is below the
    // screen width less 200; otherwise cx keeps CW_USEDEFAULT.
    const int preferred = record->column_edge[record->column_count] + scroll_bar_width + 10;
    if (preferred < GetSystemMetrics(SM_CXSCREEN) - 200)
        record->window_rect.cx = preferred;
}

void build_sheet_headings(int sheet_id, grid_desc* record)
{
    const sheet_row* row = sheet_row_for(sheet_id);
    if (row == nullptr || record == nullptr)
        return;
    for (int i = 0; i < row->column_count; ++i) {
        const column_row& c = row->columns[i];
        // All three labels are always passed, and printf ignores the ones the format leaves
        // unused. Output is cut at heading_slot characters, so "Magnitude[%s,%s %s,rad]" takes the
        // force, moment and deflection labels in that order.
        std::snprintf(record->heading_text[i], heading_slot, c.format, label_or_empty(c.labels[0]),
                      label_or_empty(c.labels[1]), label_or_empty(c.labels[2]));
    }
    // The open window is found by its class and its window_title, so a window whose title differs
    // from window_title keeps its old headings.
    if (HWND client = mdi_client_hwnd)
        if (HWND window = FindWindowEx(client, nullptr, "Grid Window", record->window_title))
            set_header_texts(window, record);
}

void set_header_texts(HWND window, const grid_desc* record)
{
    put_header_texts(window, record->heading_text, record->first_col, record->column_count);
}

void put_header_texts(HWND window, const char (*texts)[heading_slot], int first_col, int column_count)
{
    HWND header = GetDlgItem(window, grid_header_id);
    if (header == nullptr)
        return;
    // Header items count from the first visible column: with first_col 2, column 2 goes into item
    // 0.
    for (int i = first_col; i < column_count; ++i) {
        HDITEM item{};
        item.mask = HDI_TEXT | HDI_FORMAT;
        item.pszText = const_cast<char*>(texts[i]);
        item.fmt = HDF_STRING | HDF_CENTER;
        SendMessage(header, HDM_SETITEM, WPARAM(i - first_col), LPARAM(&item));
    }
}

int get_grid_row_count(const grid_desc* record)
{
    if (record == nullptr)
        return 0;
    // A negative count from the model is read as an empty sheet.
    return std::max(sheet_record_count(record->sheet_id), 0);
}

void store_table_column_widths()
{
    // Only records that have columns are written back; a sheet or browser that was never set up
    // keeps the widths already stored for it.
    for (int id : sheet_ids_in_start_order) {
        const grid_desc* record = grid_desc_for_id(id);
        if (record->column_count > 0)
            set_saved_column_widths(id, record->column_width, grid_max_columns);
    }
    for (int id : {browser_deflections, browser_reactions, browser_member_forces, browser_member_deflections}) {
        const browser_desc* record = browser_desc_for_id(id);
        if (record->column_count > 0)
            set_saved_column_widths(id, record->column_width, grid_max_columns);
    }
}
