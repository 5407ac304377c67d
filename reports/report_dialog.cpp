#include "reports/report_dialog.h"

// The report dialog has no template yet, so DialogBoxParam never runs this.
INT_PTR report_dlg_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}
