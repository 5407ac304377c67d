#pragma once
// PRNDLG "Graphic Print Options": orientation, text and symbol scales, the title block and its
// comment, the margins, or a report instead.

#include "platform/types.h"

// Ends with IDOK when the print goes on, 0 when it is cancelled (also after a report).
INT_PTR graphic_print_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A scale typed into the dialog: no number (also inf, nan or an overflow) reads as 0, 0
// becomes 1.0, then the value is pulled into 0.1 .. 10.
double graphic_print_scale(const char* text);
