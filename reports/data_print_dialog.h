#pragma once
// The data printing dialog PRINTDATA_DIALOG ("Data Printing") that the sheets, the browsers
// and the global parameters dialog open for their Print command: the marked lines, the whole
// table, or the report dialog.
#include "platform/types.h"

// The table that asks for the print (160 the global parameters, a sheet's or a browser's id),
// set by the caller before it opens the dialog; 0 once the dialog has printed.
extern int print_table_id;
// The first and last marked rows of that table, 0-based, in either order; -1 when nothing is
// marked.
extern int print_first_row;
extern int print_last_row;
// The last choice: 0 selected lines, 1 the current table, 2 the report options.
extern int data_print_mode;

// Modal, owned by the table's window. Ends with IDOK after printing or after the report
// dialog, with 0 on Cancel. The printer dialog starts in portrait; the orientation confirmed
// there becomes print_landscape, which otherwise keeps its value.
INT_PTR print_data_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
