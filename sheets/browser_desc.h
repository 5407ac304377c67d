#pragma once
// The descriptor and view state of one results browser, one static record per browser.

#include "sheets/grid_desc.h"

struct browser_desc {
    int sheet_id;
    int toolbar_kind;
    char popup_menu[100];
    int paint_mode;
    int row_count;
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

// Start-up, once per browser: 710, 720, 760, 780.
void init_browser(int id, browser_desc* desc);
// Formats the unit-labelled headings of a browser.
void format_browser_headers(int id, browser_desc* desc);
// The record of a browser id; nullptr for any other id.
browser_desc* browser_desc_for_id(int id);
