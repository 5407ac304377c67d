#pragma once
// Command ids of the menus, accelerators and toolbars. The sheet and browser ids are also the
// ids of those windows, their help contexts and the keys of their saved column widths.

#include "model/sheet_ids.h"

// File.
constexpr int cmd_file_new = 100;
constexpr int cmd_file_open = 101;
constexpr int cmd_file_close = 102;
constexpr int cmd_file_save = 103;
constexpr int cmd_file_save_as = 104;
constexpr int cmd_file_print = 105;
constexpr int cmd_page_setup = 106;
constexpr int cmd_exit = 108;
constexpr int cmd_recent_separator = 109;
constexpr int cmd_recent_first = 110;
constexpr int cmd_recent_last = 114;

// Edit.
constexpr int cmd_copy = 130;
constexpr int cmd_undo = 5006;
constexpr int cmd_redo = 5005;
constexpr int cmd_paste = 5018;
constexpr int cmd_insert_line = 5000;
constexpr int cmd_delete_line = 5001;
constexpr int cmd_repeat_line = 5002;

// Help.
constexpr int cmd_help_topics = 140;
constexpr int cmd_about = 142;

// The bar itself.
constexpr int cmd_global = 160;
constexpr int cmd_units = 170;
constexpr int cmd_solve = 196;

// View and Window.
constexpr int cmd_new_view = 180;
constexpr int cmd_select_sheets = 181;
constexpr int cmd_select_results = 182;
constexpr int cmd_refresh = 190;
constexpr int cmd_clear_results = 200;
constexpr int cmd_detail_report = 202;
constexpr int cmd_member_detail = 203;
constexpr int cmd_relabel_joints = 210;
constexpr int cmd_relabel_members = 211;
constexpr int cmd_round_off = 214;
constexpr int cmd_clone_view = 220;
constexpr int cmd_arrange_icons = 230;
constexpr int cmd_cascade = 231;
constexpr int cmd_tile_vertical = 232;
constexpr int cmd_tile_horizontal = 233;
constexpr int cmd_original_tiling = 234;
constexpr int cmd_close_all = 237;
constexpr int cmd_single_view = 253;

// Panels.
constexpr int cmd_data_entry_panel = 4204;
constexpr int cmd_results_panel = 4205;

// Results.
constexpr int cmd_exclude_results = 5033;
constexpr int cmd_print_data = 5501;

// Sheets: sheet_joints ... sheet_dist_loads, shared with the model.

// Commands of the sheets and browsers.
constexpr int cmd_code_dialog = 321;
constexpr int cmd_sort = 5004;
constexpr int cmd_fill_block = 5008;
constexpr int cmd_block_math = 5010;
constexpr int cmd_delete_marked_lines = 5012;
constexpr int cmd_unmark_lines = 5014;
constexpr int cmd_unmark_block = 5015;
constexpr int cmd_table_help = 5020;
constexpr int cmd_mark_all_lines = 5021;
constexpr int cmd_store_entry = 5022;
constexpr int cmd_find = 5024;
constexpr int cmd_exclude_after = 5025;
constexpr int cmd_unexclude = 5031;
// Browsers: browser_deflections ... browser_member_deflections, shared with the model.

// The first id the MDI client gives to the Window menu's list of children.
constexpr int mdi_first_child_id = 20000;
