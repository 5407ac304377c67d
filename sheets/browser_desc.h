#pragma once
// The descriptor and view state of one results browser, one static record per browser, and
// the row model: which results records are listed rows and how a row maps to its record.

#include "sheets/grid_desc.h"
#include "model/sheet_ids.h"

constexpr int browser_ids[4] = {browser_deflections, browser_reactions, browser_member_forces, browser_member_deflections};

struct browser_desc : table_desc {
    int paint_mode; // 1 paints the current cell, 2 does not (inactive, or moving the cursor)
    int row_count;  // listed rows, set by count_browser_rows
};

// Kinds of browser columns (column_type).
constexpr int browser_text_column = 99;
constexpr int browser_value_column = 95;

// Start-up, once per browser: 710, 720, 760, 780, after the saved column widths were read.
void init_browser(int id, browser_desc* desc);
// Recounts the listed rows into the descriptor's row_count.
void count_browser_rows(int id);
// The stored row_count; any other id leaves count unchanged.
void get_browser_row_count(int id, int* count);
// Formats the unit-labelled headings and puts them on the header of the browser's open window.
void format_browser_headers(int id, browser_desc* desc);
// The heading texts of the visible columns into the header control (id 300) of window.
void set_browser_header_items(HWND window, const browser_desc* desc);
// Status-bar parts 0 and 1 for the browser's current column; empty for id and column 0.
void browser_status_text(int id, int column);
// The record of a browser id; nullptr for any other id.
browser_desc* browser_desc_for_id(int id);

// Row lookups, defined for 0 <= row < row_count.
// 710 and 720: the index of the listed deflect_rec or react_rec of the row; -1 beyond them.
int browser_joint_record(int id, int row);
// 760 and 780: the record index of the row (block start + section x (section_step + 1)), the
// block's first record in block_out and the reported section (0-based) in section_out; -1
// beyond the listed blocks.
int browser_member_record(int id, int row, int* block_out, int* section_out);
// The listed flag of the record at index of the browser's results array; nullptr for any
// other id or without results.
int* browser_listed_flag(int id, int index);
// Number of records of the browser's results array that can carry a row or a block start.
int browser_record_count(int id);

// Exclusion: clears the listed flag of every record (710, 720) or member block (760, 780)
// after the one of the listed row; only the browser's own results array is touched.
void exclude_after(int id, int row);
// Lists every joint record (710, 720) again, or the block of every member that is active and
// has results (760, 780).
void unexclude(int id);
