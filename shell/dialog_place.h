#pragma once
// Small services of the program's own dialogs: their place over the frame, the control help
// of F1, and the colours of the dialog convention.

#include "platform/types.h"

// Centres the dialog horizontally over the frame window and puts its top dy pixels below the
// frame's top; a dialog opened before the frame stays where it is.
void centre_dialog_over_frame(HWND dialog, int dy);
// WM_HELP: the control's help through the program's control-help table.
void show_control_help(LPARAM help_info);
// Shows value in control id as "%g" shows it (with the program's three-digit exponents).
void set_dialog_number(HWND dialog, int id, double value);
// The answer to a WM_CTLCOLOR* message of a dialog in grey with the given text colour.
INT_PTR grey_dialog_colours(WPARAM dc, COLORREF text);
