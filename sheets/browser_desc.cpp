/*
 * Describes the four result browsers and maps their rows to result records. A constant table gives
 * each browser's title, popup menu, toolbar kind and columns. init_browser copies one table row
 * into the matching browser_desc, formats the headings with the current unit labels and sizes the
 * window. Every result record carries a listed flag. The counting and lookup functions walk these
 * flags to turn visible rows into record indexes, and exclude_after and unexclude clear or set
 * them. In member browsers, result_points consecutive records form one member block, and only its
 * first flag is read or written.
 */
#include "sheets/browser_desc.h"

#include "model/sheet_ids.h"
#include "model/text_copy.h"
#include "platform/win.h"

#include "model/records.h"
#include "model/results.h"
#include "model/units.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "shell/status_area.h"

#include <cstdio>
#include <cstring>

namespace {

// Index i belongs to browser_table[i]; browser_desc_for_id depends on the two arrays sharing that
// order.
browser_desc browser_records[4];

// With no_unit, the heading's %s gets "" and status part 1 uses status_fixed instead.
constexpr int no_unit = -1;

struct browser_column {
    int kind;
    const char* format;
    int unit;              // units_labels slot of the heading's %s
    const char* status;    // status-bar part 0
    int status_unit;       // units_labels slot of part 1, or no_unit
    const char* status_fixed; // part 1 when it is a fixed text
};

struct browser_row {
    int id;
    const char* title;
    const char* popup_menu;
    int toolbar_kind;
    int column_count;
    browser_column columns[5];
};

// Joint browsers use 4 columns and member browsers 5. A heading such as "X [%s]" with
// ul_deflection gets the current deflection label put between the brackets.
const browser_row browser_table[] = {
    {browser_deflections, "Joint Deflections", "BROWSER_POPUP_MENU", 858, 4,
     {{browser_text_column, "Joint Label", no_unit, "Joint Label", no_unit, ""},
      {browser_value_column, "X [%s]", ul_deflection, "Joint deflection in the global X direction",
       ul_deflection, nullptr},
      {browser_value_column, "Y [%s]", ul_deflection, "Joint deflection in the global Y direction",
       ul_deflection, nullptr},
      {browser_value_column, "Rotation [rad]", no_unit, "Joint rotation", no_unit, "\tradians"}}},
    {browser_reactions, "Joint Reactions", "BROWSER_POPUP_MENU", 858, 4,
     {{browser_text_column, "Joint Label", no_unit, "Joint Label", no_unit, ""},
      {browser_value_column, "X [%s]", ul_force, "Reaction Force in the global X direction",
       ul_force, nullptr},
      {browser_value_column, "Y [%s]", ul_force, "Reaction Force in the global Y direction",
       ul_force, nullptr},
      {browser_value_column, "MZ [%s]", ul_moment, "Moment Reaction", ul_moment, nullptr}}},
    {browser_member_forces, "Member Section Forces", "MEMBER_BROWSER_POPUP_MENU", 856, 5,
     {{browser_text_column, "Member Label", no_unit, "Member Label", no_unit, ""},
      {browser_text_column, "Sec", no_unit,
       "Location number, along member, of reported forces. (See Help)", no_unit, ""},
      {browser_value_column, "Axial[%s]", ul_force, "Axial force", ul_force, nullptr},
      {browser_value_column, "Shear[%s]", ul_force, "Shear force", ul_force, nullptr},
      {browser_value_column, "Moment[%s]", ul_moment, "Moment", ul_moment, nullptr}}},
    {browser_member_deflections, "Member Section Deflections", "MEMBER_BROWSER_POPUP_MENU", 856, 5,
     {{browser_text_column, "Member Label", no_unit, "Member Label", no_unit, ""},
      {browser_text_column, "Sec", no_unit,
       "Location number, along member, of deflections.(See Help)", no_unit, ""},
      {browser_value_column, "x [%s]", ul_deflection, "Axial deflection", ul_deflection, nullptr},
      {browser_value_column, "y [%s]", ul_deflection,
       "Deflection in the member local y-axis direction", ul_deflection, nullptr},
      {browser_value_column, "(n) L/y Ratio", no_unit,
       "Local y-axis deflection ratio to the member length", no_unit, ""}}},
};

// A linear search; an unknown id gives nullptr, and callers then do nothing.
const browser_row* browser_row_for(int id)
{
    for (const browser_row& row : browser_table)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Every slot of the saved width table with the browser's id copies its widths: the last wins.
void take_saved_widths(int id, browser_desc* desc)
{
    // Defaults come first, so a missing table or an id that matches no group keeps them.
    for (int& w : desc->column_width)
        w = default_column_width;
    if (!grid_col_widths)
        return;
    // Each group is [id, width 0 .. width grid_max_columns-1]; there is no break.
    for (int g = 0; g < col_width_groups; ++g)
        if (grid_col_widths[g][0] == id)
            for (int k = 0; k < grid_max_columns; ++k)
                desc->column_width[k] = grid_col_widths[g][k + 1];
}

bool is_member_browser(int id) { return id == browser_member_forces || id == browser_member_deflections; }

} // namespace

browser_desc* browser_desc_for_id(int id)
{
    // The literal 4 equals the size of both arrays.
    for (int i = 0; i < 4; ++i)
        if (browser_table[i].id == id)
            return &browser_records[i];
    return nullptr;
}

void init_browser(int id, browser_desc* desc)
{
    const browser_row* row = browser_row_for(id);
    if (desc == nullptr || row == nullptr)
        return;
    desc->sheet_id = id;
    desc->paint_mode = 1;
    desc->row_count = 0;
    desc->row_head_width = sheet_row_head_width;
    desc->header_top = 0;
    desc->heading_stride = heading_slot;
    // CW_USEDEFAULT leaves position and size to Windows unless cx is set below.
    desc->window_rect = {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    take_saved_widths(id, desc);
    copy_text(desc->title, sizeof desc->title, row->title);
    copy_text(desc->popup_menu, sizeof desc->popup_menu, row->popup_menu);
    desc->toolbar_kind = row->toolbar_kind;
    desc->column_count = row->column_count;
    for (int i = 0; i < row->column_count; ++i) {
        desc->column_type[i] = row->columns[i].kind;
        desc->heading_format[i] = row->columns[i].format;
    }
    format_browser_headers(id, desc);
    copy_text(desc->window_title, sizeof desc->window_title, desc->title);
    // column_edge[i] is column i's left x. E.g. a row head of 40 with widths 80 and 60 gives 40,
    // 120, 180. column_edge[column_count] is the right edge.
    desc->column_edge[0] = desc->row_head_width;
    for (int i = 1; i <= desc->column_count; ++i)
        desc->column_edge[i] = desc->column_edge[i - 1] + desc->column_width[i - 1];
    // A width not below screen_width - 100 leaves cx at CW_USEDEFAULT.
    const int preferred = desc->column_edge[desc->column_count] + scroll_bar_width + 10;
    if (preferred < screen_width - 100)
        desc->window_rect.cx = preferred;
}

void format_browser_headers(int id, browser_desc* desc)
{
    const browser_row* row = browser_row_for(id);
    if (desc == nullptr || row == nullptr)
        return;
    for (int i = 0; i < row->column_count; ++i) {
        const browser_column& c = row->columns[i];
        // snprintf truncates to heading_slot - 1 characters; formats without %s ignore the label.
        std::snprintf(desc->heading_text[i], heading_slot, c.format,
                      c.unit == no_unit ? "" : units_labels[c.unit]);
    }
    if (HWND client = mdi_client_hwnd)
        if (HWND window = FindWindowEx(client, nullptr, "Browser Window", desc->window_title))
            set_browser_header_items(window, desc);
}

void set_browser_header_items(HWND window, const browser_desc* desc)
{
    if (desc != nullptr)
        put_header_texts(window, desc->heading_text, desc->first_col, desc->column_count);
}

void browser_status_text(int id, int column)
{
    set_status_text(0, "");
    set_status_text(1, "");
    // Id 0 with column 0 just leaves both parts cleared.
    if (id == 0 && column == 0)
        return;
    const browser_row* row = browser_row_for(id);
    if (row == nullptr || column < 0 || column >= row->column_count)
        return;
    const browser_column& c = row->columns[column];
    set_status_text(0, c.status);
    char unit[unit_label_size + 2];
    // Part 1 is a tab plus the unit label, centring it in the status-bar part, or the fixed text
    // ("\tradians", or "" for label columns).
    if (c.status_unit != no_unit)
        std::snprintf(unit, sizeof unit, "\t%s", units_labels[c.status_unit]);
    else
        copy_text(unit, sizeof unit, c.status_fixed);
    set_status_text(1, unit);
}

int browser_record_count(int id)
{
    switch (id) {
    case browser_deflections: return deflect_results ? joint_count : 0;
    case browser_reactions: return react_results ? react_count : 0;
    // Member browsers hold member_count * result_points records; with no result array the count is
    // 0.
    case browser_member_forces: return force_results ? member_count * result_points : 0;
    case browser_member_deflections: return disp_results ? member_count * result_points : 0;
    default: return 0;
    }
}

int* browser_listed_flag(int id, int index)
{
    // The range check keeps every index inside the counted records.
    if (index < 0 || index >= browser_record_count(id))
        return nullptr;
    switch (id) {
    case browser_deflections: return &deflect_results[index].listed;
    case browser_reactions: return &react_results[index].listed;
    case browser_member_forces: return &force_results[index].listed;
    case browser_member_deflections: return &disp_results[index].listed;
    default: return nullptr;
    }
}

void count_browser_rows(int id)
{
    browser_desc* desc = browser_desc_for_id(id);
    if (desc == nullptr)
        return;
    int rows = 0;
    if (is_member_browser(id)) {
        // A listed member adds num_sections rows, not result_points. E.g. 2 of 3 members listed,
        // with num_sections 5, gives 10 rows.
        for (int b = 0; b < member_count && result_points > 0; ++b) {
            const int* listed = browser_listed_flag(id, b * result_points);
            if (listed && *listed)
                rows += num_sections;
        }
    } else {
        const int n = browser_record_count(id);
        for (int i = 0; i < n; ++i)
            if (*browser_listed_flag(id, i))
                ++rows;
    }
    desc->row_count = rows;
}

void get_browser_row_count(int id, int* count)
{
    // An unknown id leaves *count unchanged.
    if (const browser_desc* desc = browser_desc_for_id(id))
        *count = desc->row_count;
}

int browser_joint_record(int id, int row)
{
    if (id != browser_deflections && id != browser_reactions)
        return -1;
    const int n = browser_record_count(id);
    for (int i = 0, seen = 0; i < n; ++i)
        if (*browser_listed_flag(id, i) && seen++ == row)
            return i;
    return -1;
}

int browser_member_record(int id, int row, int* block_out, int* section_out)
{
    if (!is_member_browser(id) || result_points <= 0 || row < 0)
        return -1;
    int total = 0;
    for (int b = 0; b < member_count; ++b) {
        const int start = b * result_points;
        const int* listed = browser_listed_flag(id, start);
        if (!listed || !*listed)
            continue;
        // total is the rows of the listed members so far; the first member that takes it past row
        // holds the row. E.g. listed members 0 and 2, result_points 10, num_sections 5,
        // section_step 1 and row 7: member 2 gives total 10, so k = 2 and the record is 20 + 2*2 =
        // 24.
        total += num_sections;
        if (total > row) {
            const int k = num_sections - (total - row);
            if (block_out)
                *block_out = start;
            if (section_out)
                *section_out = k;
            return start + k * (section_step + 1);
        }
    }
    return -1;
}

void exclude_after(int id, int row)
{
    if (is_member_browser(id)) {
        int block = -1;
        // The member that holds row stays listed, and every later member block loses its listed
        // flag.
        if (browser_member_record(id, row, &block, nullptr) < 0)
            return;
        for (int start = block + result_points; start < member_count * result_points; start += result_points)
            *browser_listed_flag(id, start) = 0;
        return;
    }
    // The record shown at row stays listed, and all later records are cleared.
    const int from = browser_joint_record(id, row);
    if (from < 0)
        return;
    const int n = browser_record_count(id);
    for (int i = from + 1; i < n; ++i)
        *browser_listed_flag(id, i) = 0;
}

void unexclude(int id)
{
    if (is_member_browser(id)) {
        // Only members in range with both bmf_active and bmf_results are listed again; the rest
        // keep their flag.
        for (int start = 0; start < browser_record_count(id); start += result_points) {
            const int member = id == browser_member_forces ? force_results[start].member : disp_results[start].member;
            const bool shown = member >= 0 && member < member_count &&
                               (bm_data[member].flags & bmf_active) && (bm_data[member].flags & bmf_results);
            if (shown)
                *browser_listed_flag(id, start) = 1;
        }
        return;
    }
    const int n = browser_record_count(id);
    for (int i = 0; i < n; ++i)
        *browser_listed_flag(id, i) = 1;
}
