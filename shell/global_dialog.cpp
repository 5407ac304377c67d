#include "shell/global_dialog.h"

// The dialog has no template yet, so it never runs and has no fields to store.
INT_PTR global_dlg_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

void store_global_field(HWND)
{
}
