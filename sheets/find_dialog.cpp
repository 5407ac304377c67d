#include "sheets/find_dialog.h"

#include "platform/win.h"

#include "sheets/grid_view.h"
#include "shell/dialog_place.h"

#include <cstdio>

namespace {

constexpr COLORREF navy = 0x800000;

} // namespace

void place_at_find_position(HWND dialog)
{
    RECT self{};
    GetWindowRect(dialog, &self);
    const int height = self.bottom - self.top;
    int top = find_dlg_pos.y;
    const int screen = GetSystemMetrics(SM_CYSCREEN);
    if (top + height > screen - 5)
        top = screen - height - 6;
    MoveWindow(dialog, find_dlg_pos.x, top, self.right - self.left, height, TRUE);
}

INT_PTR find_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        place_at_find_position(dialog);
        if (lParam == 1)
            SetDlgItemText(dialog, find_prompt_id, "Joint Label to be Found:");
        SetFocus(GetDlgItem(dialog, find_field_id));
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            GetDlgItemText(dialog, find_field_id, find_text, sizeof find_text);
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        if (message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN)
            return grey_dialog_colours(wParam, navy);
        return FALSE;
    }
}
