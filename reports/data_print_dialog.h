#pragma once
// The data printing dialog PRINTDATA_DIALOG ("Data Printing") that the sheets, the browsers
// and the global parameters dialog open for their Print command.
#include "platform/types.h"

// The table that asks for the print (160 the global parameters, a sheet's or a browser's id),
// set by the caller before it opens the dialog; 0 once the dialog has printed.
extern int print_table_id;
// The first and last marked rows of that table, 0-based; -1 when nothing is marked.
extern int print_first_row;
extern int print_last_row;
// The last choice: 0 selected lines, 1 the current table, 2 the report options.
extern int data_print_mode;

INT_PTR print_data_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
