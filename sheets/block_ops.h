#pragma once
// The sheet commands that act on the marked lines and the marked block: Mark All Lines,
// Unmark All Lines and Delete Marked Lines (line_marks.cpp); Fill Block, Block Math, Copy,
// Paste and Sort (block_commands.cpp).

#include "platform/types.h"
#include "sheets/grid_desc.h"

void mark_all_lines_command(HWND window, grid_desc* desc);     // 5021
void unmark_lines_command(HWND window, grid_desc* desc);       // 5014
void delete_marked_lines_command(HWND window, grid_desc* desc); // 5012

void fill_block_command(HWND window, grid_desc* desc);  // 5008, BLKFILLDLG
void block_math_command(HWND window, grid_desc* desc);  // 5010, BLKMATHDLG
void copy_cells_command(HWND window, grid_desc* desc);  // 130
void paste_cells_command(HWND window, grid_desc* desc); // 5018
void sort_sheet_command(HWND window, grid_desc* desc);  // 5004, SORTDLG
