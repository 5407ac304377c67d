// The dump of the active table window: a data-entry sheet or a results browser, read from the
// window's descriptor and the cell texts its painter shows.

#include "tools/drive/dumps.h"
#include "tools/drive/json.h"
#include "tools/drive/windows.h"

#include "platform/win.h"

#include "sheets/browser_desc.h"
#include "sheets/browser_text.h"
#include "sheets/cell_text.h"
#include "sheets/grid_desc.h"
#include "sheets/grid_view.h"

#include "shell/frame.h"

#include <cstring>

namespace drive {

namespace {

// The painter leaves a cell's text without its trailing blanks, but never empties it.
std::string painted(char* text)
{
    // Trailing blanks are trimmed in place but one character is always kept: "ab  " becomes "ab"
    // and "   " becomes " ", while "" stays "".
    for (size_t n = std::strlen(text); n > 1 && text[n - 1] == ' '; --n)
        text[n - 1] = '\0';
    return json_text(text);
}

// Each column's text comes from the same cell-text routine the sheet's painter uses, so the dump
// matches what is drawn.
std::string sheet_row(const grid_desc* desc, int row)
{
    std::vector<std::string> cells;
    for (int col = 0; col < desc->column_count; ++col) {
        char text[cell_text_size];
        table_cell_text(desc, row, col, text);
        cells.push_back(painted(text));
    }
    return json_array(cells);
}

// Browser cells are looked up by the sheet id rather than the descriptor.
std::string browser_row(const browser_desc* desc, int row)
{
    std::vector<std::string> cells;
    for (int col = 0; col < desc->column_count; ++col) {
        char text[browser_text_size];
        browser_cell_text(desc->sheet_id, row, col, text);
        cells.push_back(painted(text));
    }
    return json_array(cells);
}

std::string pair(int a, int b)
{
    return json_array({std::to_string(a), std::to_string(b)});
}

// The fields a sheet and a browser share, from their descriptor; rows(k) gives row k's cells.
template <class D>
std::string table_fields(HWND window, const D* desc, int row_count, std::string (*row)(const D*, int))
{
    // Each heading object pairs the column's text with its width.
    std::vector<std::string> headings;
    for (int col = 0; col < desc->column_count; ++col)
        headings.push_back(json_fields()
                               .text("text", desc->heading_text[col])
                               .integer("width", desc->column_width[col])
                               .object());
    std::vector<std::string> rows;
    for (int k = 0; k < row_count; ++k)
        rows.push_back(row(desc, k));
    // A negative block_start_row means no block is marked, which gives null; otherwise start and
    // end are [row, col] pairs.
    const std::string block =
        desc->block_start_row < 0
            ? "null"
            : json_fields()
                  .raw("start", pair(desc->block_start_row, desc->block_start_col))
                  .raw("end", pair(desc->block_end_row, desc->block_end_col))
                  .object();
    // A negative marked_start means no lines are marked, which gives null.
    const std::string lines =
        desc->marked_start < 0 ? "null" : pair(desc->marked_start, desc->marked_end);
    HWND editor = GetDlgItem(window, cell_editor_id);
    // The editor counts as open only when the descriptor says so and the control exists, so
    // editor_text is read only from a live control.
    const bool open = desc->editor_open != 0 && editor != nullptr;
    // cur_row is relative to top_row, so current gives the absolute row: top_row 10 with cur_row 3
    // gives row 13.
    return json_fields()
        .integer("id", desc->sheet_id)
        .text("title", desc->title)
        .raw("headings", json_array(headings))
        .integer("first_col", desc->first_col)
        .integer("row_count", row_count)
        .raw("rows", json_array(rows))
        .raw("current", pair(desc->top_row + desc->cur_row, desc->cur_col))
        .integer("top_row", desc->top_row)
        .integer("page_rows", desc->page_rows)
        .raw("block", block)
        .raw("lines", lines)
        .boolean("editor_open", open)
        .raw("editor_text", open ? json_text(text_of(editor).c_str()) : "null")
        .fields();
}

} // namespace

// The table kind comes from the active child's class and the descriptor from the id in its user
// data.
std::string dump_table()
{
    HWND window = active_mdi_child();
    const std::string kind = window ? class_name_of(window) : std::string();
    const int id = window ? int(GetWindowLongPtr(window, GWL_USERDATA)) : 0;
    json_fields head;
    head.raw("class", window ? json_text(kind.c_str()) : "null");
    if (kind == "Grid Window") {
        if (const grid_desc* desc = grid_desc_for_id(id)) {
            const int rows = get_grid_row_count(desc);
            // Joins two field lists with ", ", so the result stays a bare field list.
            return head.fields() + ", " + table_fields(window, desc, rows, sheet_row);
        }
    } else if (kind == "Browser Window") {
        if (const browser_desc* desc = browser_desc_for_id(id)) {
            int rows = 0;
            get_browser_row_count(id, &rows);
            return head.fields() + ", " + table_fields(window, desc, rows, browser_row);
        }
    }
    // Reached for no active child, a non-table window, or an id without a descriptor. class is
    // null only when there is no window.
    return head.raw("id", "null").fields();
}

} // namespace drive
