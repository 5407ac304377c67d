#pragma once
// A modal box with one OK button, the default one, which ends it: for tests that put a modal
// window between two steps.

#include "platform/win.h"

inline const DialogItem ok_box_items[] = {{"Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 5, 5, 40, 14}};
inline const DialogTemplate ok_box{"OKBOX", 0, "Box", WS_POPUP | WS_CAPTION, 0, 40, 40, 60, 30, nullptr, 0,
                                   ok_box_items, 1};

inline INT_PTR ok_box_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK)
        EndDialog(dlg, IDOK);
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}
