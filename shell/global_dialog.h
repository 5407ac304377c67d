#pragma once
// The global parameters dialog GLOBALDLG: the model's title, designer, notes and number of
// member sections, edited in run-time fields that store themselves when they lose the focus.
#include "platform/types.h"

// 1 when the number of sections was changed in the open dialog.
extern int global_changed;

INT_PTR global_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void create_global_dlg_controls(HWND dialog);
// Stores the text of one run-time field into the model (900 title, 902 designer, 904 notes,
// 909 sections); any other field stores nothing.
void store_global_field(HWND field);
// The number of sections a field text asks for: the leading integer, saturated, brought into
// 2 to 10; a text without a number gives 2.
int sections_from_text(const char* text);
