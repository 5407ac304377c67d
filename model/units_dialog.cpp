#include "model/units_dialog.h"

// The dialog has no template yet, so DialogBoxParam never runs this.
INT_PTR units_dlg_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}
