#pragma once
// The descriptor and view state of one data-entry sheet, one static record per sheet.

#include "platform/types.h"

constexpr int grid_max_columns = 40;
constexpr int heading_slot = 50;

struct grid_rect {
    int x, y, cx, cy;
};

struct grid_desc {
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
    int cur_row;
    int top_row;
    int page_rows;
    int block_start_row, block_start_col;
    int block_end_row, block_end_col;
    int marked_start, marked_end;
    int editor_open;
    int first_col;
    int drag_row, drag_col;
    int vscroll_on;
    int vscroll_x;
    SCROLLINFO scroll_info;
};

// Start-up, once per sheet in the order 550, 580, 570, 610, 620, 635.
void init_sheet_desc(int sheet_id, grid_desc* record);
// Formats the unit-labelled headings of a sheet.
void build_sheet_headings(int sheet_id, grid_desc* record);
// The record of a sheet id; nullptr for any other id.
grid_desc* grid_desc_for_id(int sheet_id);
