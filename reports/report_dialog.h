#pragma once
// The report dialog REPORT_DIALOG ("Print Reports"): the report options, the sections to print,
// Print (the dialog stays open), Page Setup (margins only) and Close.
#include "platform/types.h"

// Modal; the owner is the MDI client when the frame opens it, else the dialog it came from.
// Ends with IDOK on Close or Cancel.
INT_PTR report_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
