/*
 * Runs the modeless Model Merge dialog. On opening it moves to 40 pixels in from the active MDI
 * child's corner and ticks the three check boxes from their flags. OK copies the boxes back into
 * those flags, merges the model (limited to pGP's selection when a view record exists) and reports
 * the three counts from merge_results_text. The options table ties each box, its clickable label
 * and its flag together, so opening, applying and label clicks all walk the same three entries.
 */
#include "views/merge_dialog.h"

#include "platform/win.h"

#include "model/merge.h"
#include "model/records.h"
#include "model/ui_calls.h"
#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "shell/error_dialog.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "views/edit_refresh.h"
#include "views/plot_params.h"

#include <cstdio>

namespace {

constexpr int id_crossing = 7756, id_selected_only = 7757, id_inactive = 7758,
              id_crossing_label = 8596, id_selected_label = 8597, id_inactive_label = 8598,
              id_options_group = 8595, id_keep_open = 4190, id_help = 3052;
constexpr int merge_help_context = 216;

// Each option: its check box, its label, and the flag it sets.
struct merge_option {
    int box;
    int label;
    int* flag;
};
// The flags are globals that merge_model reads; the dialog only shows and sets them.
const merge_option options[] = {{id_crossing, id_crossing_label, &merge_crossing},
                                {id_selected_only, id_selected_label, &merge_selected_only},
                                {id_inactive, id_inactive_label, &merge_inactive}};

void init_dialog(HWND dialog)
{
    // With no active MDI child the dialog keeps its template position. Only the position changes,
    // because the width and height come from the dialog's own rectangle.
    if (HWND child = active_mdi_child()) {
        RECT c{}, r{};
        GetWindowRect(child, &c);
        GetWindowRect(dialog, &r);
        MoveWindow(dialog, c.left + 40, c.top + 40, r.right - r.left, r.bottom - r.top, TRUE);
    }
    for (const merge_option& o : options)
        CheckDlgButton(dialog, o.box, *o.flag ? BST_CHECKED : BST_UNCHECKED);
    SetFocus(GetDlgItem(dialog, IDCANCEL));
}

void apply_merge(HWND dialog)
{
    // When clear_results refuses, nothing happens: the flags keep their old values and the dialog
    // stays open.
    if (!clear_results(0))
        return;
    matrix_current = 0;
    show_wait_cursor();
    // The flags are written before merge_model runs, so the merge uses the boxes as they are
    // ticked now.
    for (const merge_option& o : options)
        *o.flag = IsDlgButtonChecked(dialog, o.box) == BST_CHECKED ? 1 : 0;
    // With a view record the merge gets that view's joint and member selection bytes; without one,
    // it is called with no arguments.
    if (pGP)
        merge_model(pGP->joint_sel, pGP->member_sel);
    else
        merge_model();
    restore_cursor();
    // After an error the error dialog is shown and the flag is cleared. The function then returns
    // before the results box and the refresh, so the dialog stays open whatever the keep-open box
    // says.
    if (pending_error) {
        DialogBoxParam(app_instance, "ERRORDLG", dialog, error_dlg_proc, 0);
        pending_error = 0;
        return;
    }
    MessageBox(mdi_client_hwnd, merge_results_text(), "Model Merge Results", MB_OK);
    refresh_after_edit();
    restore_cursor();
    // An unticked keep-open box closes the dialog after a successful merge; a ticked one leaves it
    // open for another merge.
    if (IsDlgButtonChecked(dialog, id_keep_open) != BST_CHECKED)
        DestroyWindow(dialog);
}

INT_PTR command(HWND dialog, int id, int code)
{
    // A click on an option's label is passed to its box as BM_CLICK, so the label toggles the box
    // just as a direct click would.
    for (const merge_option& o : options)
        if (id == o.label && code == STN_CLICKED) {
            SendDlgItemMessage(dialog, o.box, BM_CLICK, 0, 0);
            return TRUE;
        }
    switch (id) {
    case IDOK: apply_merge(dialog); return TRUE;
    // Cancel destroys the window instead of calling EndDialog, because the dialog is modeless.
    case IDCANCEL: DestroyWindow(dialog); return TRUE;
    case id_help: WinHelp(dialog, help_path, HELP_CONTEXT, merge_help_context); return TRUE;
    default: return FALSE;
    }
}

} // namespace

const char* merge_results_text()
{
    // The buffer is static, so each call overwrites the text from the previous call.
    static char text[400];
    std::snprintf(text, sizeof text,
                  "Duplicate Joints Found and Merged                      %d\n\n"
                  "Member Intermediate Joints Found and Merged    %d\n\n"
                  "Duplicate Members Found and Merged                %d\n\n",
                  merge_dup_joint_count, merge_split_count, merge_dup_member_count);
    return text;
}

INT_PTR merge_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Returning FALSE keeps the focus that init_dialog put on Cancel.
    case WM_INITDIALOG: init_dialog(dialog); return FALSE;
    case WM_COMMAND: return command(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_DESTROY:
        if (edit_dialog_hwnd == dialog)
            edit_dialog_hwnd = nullptr;
        return FALSE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return answer_ctlcolor(wParam, 0x000000, 0xFFFFFF, white_brush);
    default:
        // Every other control-colour message gets the grey background. The options group box is
        // the one control with a different text colour.
        if (is_ctlcolor_message(message)) {
            const bool group = GetDlgCtrlID(HWND(lParam)) == id_options_group;
            return answer_ctlcolor(wParam, group ? 0xFF0000 : 0x000000, 0xC0C0C0,
                                   light_grey_brush);
        }
        return FALSE;
    }
}
