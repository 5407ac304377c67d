#pragma once
// How the small modal dialogs of the tables answer their buttons and their colour messages.

#include "platform/win.h"

#include "shell/dialog_place.h"

// The colour messages of a grey dialog: its face, its static texts and its buttons.
inline bool is_grey_colour_message(UINT message)
{
    return message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN;
}

// The colours of a grey dialog with text in the colour given; FALSE for other messages.
inline INT_PTR grey_colours_answer(UINT message, WPARAM wParam, COLORREF text)
{
    return is_grey_colour_message(message) ? grey_dialog_colours(wParam, text) : FALSE;
}

// OK (after taking the dialog's values) ends with 1, Cancel with 0; other commands are left
// to the dialog (FALSE).
template <typename TakeValues>
INT_PTR ok_or_cancel(HWND dialog, WPARAM wParam, TakeValues take)
{
    if (LOWORD(wParam) == IDOK) {
        take();
        EndDialog(dialog, 1);
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}
