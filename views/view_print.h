#pragma once
// A model view printed through the graphic print road, and copied to the clipboard.

#include "platform/types.h"

// The comment printed in the title block (set by the graphic print options).
extern char print_comment[200];
// Where the graphic print options dialog places itself (screen coordinates).
extern POINT graphic_print_dialog_at;

// Commands 105 and 5501 of a view: the options, the printer, one page with the picture.
void print_view_command(HWND view);
// Command 130: the visible picture onto the clipboard as a bitmap two pixels wider and higher.
void copy_view_to_clipboard(HWND view);
