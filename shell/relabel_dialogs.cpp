#include "shell/relabel_dialogs.h"

// These dialogs have no templates yet, so DialogBoxParam never runs them.
INT_PTR relabel_joints_dlg_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

INT_PTR relabel_members_dlg_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

INT_PTR roundcoord_dlg_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}
