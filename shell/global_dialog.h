#pragma once
// The global parameters dialog GLOBALDLG: the model's title, designer, notes and sections.
#include "platform/types.h"

INT_PTR global_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Stores the text of one run-time field of the dialog into the model.
void store_global_field(HWND field);
