/*
 * Runs the modal find dialog: it opens at find_dlg_pos, moved up where needed to stay on the
 * screen, and optionally asks for a joint label. On OK it copies the typed text into find_text and
 * ends with 1; Cancel ends with 0 and leaves find_text as it was.
 */
#include "sheets/find_dialog.h"

#include "platform/win.h"

#include "sheets/dialog_answers.h"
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
    // Example: screen 768, height 200, stored top 600: 800 > 763, so top = 768 − 200 − 6 = 562 and
    // the bottom edge lands at 762.
    if (top + height > screen - 5)
        top = screen - height - 6;
    MoveWindow(dialog, find_dlg_pos.x, top, self.right - self.left, height, TRUE);
}

INT_PTR find_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        place_at_find_position(dialog);
        // A creation parameter of 1 swaps the prompt for the joint-label one.
        if (lParam == 1)
            SetDlgItemText(dialog, find_prompt_id, "Joint Label to be Found:");
        SetFocus(GetDlgItem(dialog, find_field_id));
        return FALSE;
    case WM_COMMAND:
        return ok_or_cancel(dialog, wParam, [dialog] {
            GetDlgItemText(dialog, find_field_id, find_text, sizeof find_text);
        });
    default: return grey_colours_answer(message, wParam, navy);
    }
}
