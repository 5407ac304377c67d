#pragma once
// The report dialog REPORT_DIALOG ("Print Reports").
#include "platform/types.h"

INT_PTR report_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
