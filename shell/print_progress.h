#pragma once
// The printing progress window with its Cancel button, the abort procedure every print road
// installs, and the state of the print under way.

#include "platform/win.h"

// The modeless progress window of the print under way (PRINTDLG, or the report's own), nullptr
// when none.
extern HWND print_monitor_hwnd;
// Set by the progress window's Cancel: every print loop stops at its next check.
extern int print_abort;
// Cleared when a job starts its document, set when a page could not be ended.
extern int print_error;

INT_PTR printing_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Handles every waiting message (the progress window's keys through the dialog, none of the
// frame's accelerators); TRUE while the job may go on, FALSE once Cancel was pressed.
BOOL print_abort_proc(HDC dc, int code);

// Opens PRINTDLG modeless over owner and keeps it in print_monitor_hwnd. While it is open
// every other window of the program takes no input, so nothing can change the model or free
// what the print uses.
HWND open_printing_dialog(HWND owner);
// Destroys the progress window and gives the other windows their input back.
void close_printing_dialog();
// The end of a picture's print road: a document that was started is ended, or abandoned after
// Cancel or a failed page (the failure told by " Printer Error " over owner); then the progress
// window goes, owner takes input again and the printer DC is deleted.
void finish_printed_document(HWND owner, HDC dc, bool started);
// For a print road with a progress window of its own: the frame, its children and the panels
// take no input until release_print_input.
void hold_print_input();
void release_print_input();
// print_margins (thousandths of an inch) in the device pixels of a printer DC, as every print
// road lays its page out: m thousandths are trunc(m / 1000 x dpi + 0.4999) pixels, left and right
// by LOGPIXELSX, top and bottom by LOGPIXELSY.
RECT print_margin_pixels(HDC dc);
