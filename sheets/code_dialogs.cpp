/*
 * Runs the member end-release dialog and the boundary-code dialog. Each reads its starting state
 * from the dlg_ globals at WM_INITDIALOG and writes the user's choice back to them only on OK, so
 * a caller sets the globals before opening the dialog and reads them after it ends with 1. Both
 * dialogs sit over the active MDI child and pass Cancel, the help button, F1 help and colour
 * messages to common_message. The release dialog's mapping between a packed code and its radio
 * buttons lives in release_buttons_for and release_code_from, apart from the window.
 */
#include "sheets/code_dialogs.h"

#include "platform/win.h"

#include "model/format.h"
#include "model/records.h"
#include "model/units.h"
#include "sheets/dialog_answers.h"
#include "shell/dialog_place.h"
#include "shell/frame.h"
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>

int dlg_release_code = 0;
int dlg_boundary_code = 0;
int dlg_boundary_all = 0;
double dlg_boundary_value = 0;

namespace {

constexpr int release_help_context = 109;
constexpr int boundary_help_context = 108;
constexpr int help_button = 5020;

// 40 pixels right of and below the active MDI child's top-left corner, the size kept.
void place_over_active_child(HWND dialog)
{
    // With no active MDI child the dialog keeps the position it was created at.
    HWND child = active_mdi_child();
    if (child == nullptr)
        return;
    RECT owner{}, self{};
    GetWindowRect(child, &owner);
    GetWindowRect(dialog, &self);
    MoveWindow(dialog, owner.left + 40, owner.top + 40, self.right - self.left,
               self.bottom - self.top, TRUE);
}

// Cancel ends the dialog with 0, the help button opens the help file at help_context, WM_HELP goes
// to show_control_help, and colour messages get the grey colours; everything else returns FALSE so
// the dialog manager handles it.
INT_PTR common_message(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, int help_context)
{
    switch (message) {
    case WM_HELP: show_control_help(lParam); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (LOWORD(wParam) == help_button) {
            WinHelp(dialog, help_path, HELP_CONTEXT, DWORD(help_context));
            return TRUE;
        }
        return FALSE;
    default: return grey_colours_answer(message, wParam, 0x000000);
    }
}

// True when the bits of code under the end_releases mask equal expected exactly.
bool end_is(int code, int end_releases, int expected)
{
    return (code & end_releases) == expected;
}

} // namespace

void release_buttons_for(int code, int* i_button, int* j_button)
{
    *i_button = *j_button = 0;
    // An end whose masked bits are neither 0 nor its pinned value leaves its button at 0, so the
    // dialog opens with neither radio button of that end checked.
    if (end_is(code, release_end_i, 0))
        *i_button = release_i_fixed;
    else if (end_is(code, release_end_i, release_pinned_i))
        *i_button = release_i_pinned;
    if (end_is(code, release_end_j, 0))
        *j_button = release_j_fixed;
    else if (end_is(code, release_end_j, release_pinned_j))
        *j_button = release_j_pinned;
}

// Only the two pinned bits are produced: both pinned gives release_pinned_i | release_pinned_j,
// neither gives 0, so any other bits of the old code are dropped on OK.
int release_code_from(bool i_pinned, bool j_pinned)
{
    return (i_pinned ? release_pinned_i : 0) | (j_pinned ? release_pinned_j : 0);
}

INT_PTR release_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        place_over_active_child(dialog);
        int i_button = 0, j_button = 0;
        release_buttons_for(dlg_release_code, &i_button, &j_button);
        if (i_button)
            CheckDlgButton(dialog, i_button, BST_CHECKED);
        if (j_button)
            CheckDlgButton(dialog, j_button, BST_CHECKED);
        SetFocus(GetDlgItem(dialog, IDOK));
        // FALSE keeps the focus on OK; returning TRUE would let the dialog manager move it to the
        // first tab stop.
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // Only the pinned buttons are read; an end whose pinned button is unchecked becomes
            // fixed.
            dlg_release_code = release_code_from(IsDlgButtonChecked(dialog, release_i_pinned) == BST_CHECKED,
                                                 IsDlgButtonChecked(dialog, release_j_pinned) == BST_CHECKED);
            EndDialog(dialog, 1);
            return TRUE;
        }
        return common_message(dialog, message, wParam, lParam, release_help_context);
    default:
        return common_message(dialog, message, wParam, lParam, release_help_context);
    }
}

INT_PTR boundary_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        place_over_active_child(dialog);
        // Any code other than 0, 4 or 2 opens with no button checked.
        const int button = dlg_boundary_code == 0   ? boundary_free_button
                           : dlg_boundary_code == 4 ? boundary_fixed_button
                           : dlg_boundary_code == 2 ? boundary_spring_button
                                                    : 0;
        if (button)
            CheckDlgButton(dialog, button, BST_CHECKED);
        char units[64];
        std::snprintf(units, sizeof units, "%s or %s", units_labels[ul_trans_spring],
                      units_labels[ul_rot_spring]);
        SetDlgItemText(dialog, boundary_units_static, units);
        // The field is filled only for a spring with a positive value, so a zero or negative
        // spring value shows an empty field.
        if (dlg_boundary_value > 0 && dlg_boundary_code == 2)
            SetDlgItemText(dialog, boundary_spring_field, format_input_value(dlg_boundary_value));
        SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // The values are reset before reading, so with neither fixed nor spring checked the
            // code stays 0 (free) and the value stays 0.
            dlg_boundary_code = dlg_boundary_all = 0;
            dlg_boundary_value = 0;
            if (IsDlgButtonChecked(dialog, boundary_fixed_button) == BST_CHECKED)
                dlg_boundary_code = 4;
            if (IsDlgButtonChecked(dialog, boundary_spring_button) == BST_CHECKED) {
                dlg_boundary_code = 2;
                char text[191] = "";
                GetDlgItemText(dialog, boundary_spring_field, text, sizeof text);
                read_c_number(text, &dlg_boundary_value);
            }
            if (IsDlgButtonChecked(dialog, boundary_all_box) == BST_CHECKED)
                dlg_boundary_all = 1;
            EndDialog(dialog, 1);
            return TRUE;
        }
        return common_message(dialog, message, wParam, lParam, boundary_help_context);
    default:
        return common_message(dialog, message, wParam, lParam, boundary_help_context);
    }
}
