#pragma once
// The descriptor and view state of one data-entry sheet, one static record per sheet: its
// columns and their kinds, the unit-labelled headings, the saved widths and window place, and
// the view state of its window (current cell, scroll position, marked block and lines).

#include "platform/types.h"
#include "model/sheet_ids.h"

constexpr int grid_max_columns = 40;
constexpr int heading_slot = 50;

// Kinds of sheet columns (column_type). Kinds from results_column_kind up are results cells of
// the browsers.
constexpr int column_real = 1;
constexpr int column_label = 3;
constexpr int column_choice = 4;
constexpr int column_code = 5;
constexpr int column_computed = -1;
constexpr int results_column_kind = 91;

constexpr int sheet_row_head_width = 50;
constexpr int default_column_width = 60;
constexpr int scroll_bar_width = 15;

struct grid_rect {
    int x, y, cx, cy;
};

// The descriptor fields and view state that sheets and browsers both have.
struct table_desc {
    int sheet_id;
    int toolbar_kind;
    char popup_menu[100];
    grid_rect window_rect;
    int column_count;
    int column_edge[grid_max_columns];
    int column_width[grid_max_columns];
    int column_type[grid_max_columns];
    const char* heading_format[grid_max_columns];
    int heading_stride;
    char heading_text[grid_max_columns][heading_slot];
    char title[200];
    char window_title[400];
    int cells_top;
    int header_top;
    int row_head_width;
    int cur_col;
    int cur_row;     // screen row: the absolute row is top_row + cur_row
    int top_row;
    int page_rows;
    int block_start_row, block_start_col; // -1 when no block is marked
    int block_end_row, block_end_col;     // either corner may be the smaller
    int marked_start, marked_end;         // absolute rows in either order; -1 when none
    int editor_open;
    int first_col;
    int drag_row, drag_col;
    int vscroll_on;
    int vscroll_x;
    SCROLLINFO scroll_info;
};

struct grid_desc : table_desc {};

// The six sheet ids in the order of start-up.
constexpr int sheet_ids_in_start_order[6] = {sheet_joints,      sheet_members,     sheet_boundaries,
                                             sheet_joint_loads, sheet_point_loads, sheet_dist_loads};

// Start-up, once per sheet in the order 550, 580, 570, 610, 620, 635, after the saved column
// widths were read: identity, widths, columns, headings, edges and the preferred width.
void init_sheet_desc(int sheet_id, grid_desc* record);
// Formats the unit-labelled headings from units_labels, and puts them on the header of the
// sheet's open window.
void build_sheet_headings(int sheet_id, grid_desc* record);
// The heading texts of the visible columns into the header control (id 300) of window.
void set_header_texts(HWND window, const grid_desc* record);
// The texts of columns first_col .. column_count - 1 into header items 0.. of window's header.
void put_header_texts(HWND window, const char (*texts)[heading_slot], int first_col, int column_count);
// The number of rows of the sheet: the count of the model table it shows; 0 for another id.
int get_grid_row_count(const grid_desc* record);
// The record of a sheet id; nullptr for any other id.
grid_desc* grid_desc_for_id(int sheet_id);
// At shutdown, before the width table is written: the widths of the sheets and of the
// browsers that have columns go back into the saved width table.
void store_table_column_widths();
