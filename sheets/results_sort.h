#pragma once
#include "platform/types.h"

// Sorting the results records of a browser by one of its value columns: joints one by one,
// members as whole blocks ranked by an extreme over their reported sections. Equal keys keep
// their previous order; the records move with their listed flags.

// The last choice of the results sort dialog, shared by the four browsers for the run:
// 1 max to min, 2 min to max, 3 abs max to abs min, 4 input order.
extern int results_sort_mode;

// key_kind 0 keeps the maximum, 1 the minimum, 2 the largest absolute value (made positive).
void keep_extreme(int key_kind, double* extreme, double value);
// direction 1 descending, 2 ascending; key_kind as keep_extreme, 3 input order.
void k20_sort(int direction, int column, int key_kind);
void k21_sort(int direction, int column, int key_kind);
void bm_res_sort(int id, int direction, int column, int key_kind);
// The sort of browser id by column in results_sort_mode, under the wait cursor.
void browser_sort(int id, int column);

// The dialog's caption argument (the sorted column's heading) and its place on the screen.
extern char sort_column_heading[50];
extern POINT sort_dlg_pos;
// RESSORTDLG: the choice of results_sort_mode; ends with 1 on OK, 0 on Cancel.
INT_PTR results_sort_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

struct browser_desc;
// The Sort command of a browser window on its current column: the refusal for a text column,
// else the dialog and, on OK, an undo step and the sort; the first row becomes current.
void browser_sort_command(HWND window, browser_desc* desc);
