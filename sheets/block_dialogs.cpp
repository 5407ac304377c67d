/*
 * Dialog procedures for Fill Block, Block Math and Sort, plus the globals that carry their answers
 * to the block commands. Each procedure sets focus on WM_INITDIALOG. It passes WM_COMMAND to
 * ok_or_cancel with a lambda that copies the controls into the globals. It leaves other messages
 * to grey_colours_answer with a colour. The globals keep their values between uses.
 */
#include "sheets/block_dialogs.h"

#include "platform/win.h"

#include "model/sort.h"
#include "sheets/dialog_answers.h"
#include "sheets/find_dialog.h"
#include "shell/dialog_place.h"

#include <cstdio>

// GetDlgItemText with sizeof keeps at most 190 characters plus the NUL.
char fill_text[191];
char math_operand[191];
int math_operation = math_add;

namespace {

// COLORREF is 0x00BBGGRR, so 0x800000 is blue at half intensity.
constexpr COLORREF navy = 0x800000;
constexpr COLORREF black = 0x000000;

} // namespace

INT_PTR block_fill_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        SetFocus(GetDlgItem(dialog, fill_field_id));
        // FALSE tells Windows focus was already set, so it does not move focus to the first tab
        // stop.
        return FALSE;
    case WM_COMMAND:
        return ok_or_cancel(dialog, wParam, [dialog] {
            GetDlgItemText(dialog, fill_field_id, fill_text, sizeof fill_text);
        });
    default:
        return grey_colours_answer(message, wParam, navy);
    }
}

INT_PTR block_math_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        // Operation n maps to button 11005 + n, e.g. multiply (3) to 11008, divide (4) to 11009.
        CheckRadioButton(dialog, math_add_button, math_add_button + 3,
                         math_add_button + math_operation - 1);
        SetFocus(GetDlgItem(dialog, math_field_id));
        return FALSE;
    case WM_COMMAND:
        return ok_or_cancel(dialog, wParam, [dialog] {
            GetDlgItemText(dialog, math_field_id, math_operand, sizeof math_operand);
            // When none of subtract to divide is checked, add stays chosen.
            math_operation = math_add;
            for (int op = math_subtract; op <= math_divide; ++op)
                if (IsDlgButtonChecked(dialog, math_add_button + op - 1) == BST_CHECKED)
                    math_operation = op;
        });
    default:
        return grey_colours_answer(message, wParam, navy);
    }
}

INT_PTR sort_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        char caption[80];
        std::snprintf(caption, sizeof caption, "Sort %s",
                      lParam ? reinterpret_cast<const char*>(lParam) : "");
        SetWindowText(dialog, caption);
        place_at_find_position(dialog);
        // Any direction other than high-to-low checks the low-to-high button.
        CheckRadioButton(dialog, sort_high_to_low_button, sort_low_to_high_button,
                         sort_direction == sort_high_to_low ? sort_high_to_low_button
                                                            : sort_low_to_high_button);
        SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;
    }
    case WM_COMMAND:
        return ok_or_cancel(dialog, wParam, [dialog] {
            sort_direction = IsDlgButtonChecked(dialog, sort_low_to_high_button) == BST_CHECKED
                                 ? sort_low_to_high
                                 : sort_high_to_low;
        });
    default:
        return grey_colours_answer(message, wParam, black);
    }
}
