#pragma once
// The About box's author line, 14 characters, built at start-up.
extern char about_author[15];
void build_about_author();

#include "platform/types.h"
// The About box ABOUTDLG.
INT_PTR about_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
