#pragma once
// The small dialogs of the sheets' block commands: BLKFILLDLG asks for the text written into
// every cell of the block, BLKMATHDLG for the operand and the operation of Block Math, SORTDLG
// for the direction of a sort (its lParam is the column's heading).

#include "platform/types.h"

constexpr int fill_field_id = 11000;
constexpr int math_field_id = 11005;
constexpr int math_add_button = 11006;      // the four operation buttons, in operation order
constexpr int sort_high_to_low_button = 990;
constexpr int sort_low_to_high_button = 991;

constexpr int math_add = 1;
constexpr int math_subtract = 2;
constexpr int math_multiply = 3;
constexpr int math_divide = 4;

extern char fill_text[191];
extern char math_operand[191];
extern int math_operation; // kept between uses

INT_PTR block_fill_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR block_math_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR sort_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
