/*
 * Holds the dialog procedures for relabelling joints, relabelling members and rounding joint
 * coordinates. The two relabel dialogs share relabel_dlg_proc through a relabel_kind record that
 * points to the label array, the item count and the default prefix. On OK they push an undo state,
 * then relabel with the cleaned prefix and mark the model unsaved. The round dialog refuses to
 * open with no joints, and otherwise applies the chosen precision to every joint.
 */
#include "shell/relabel_dialogs.h"

#include "platform/win.h"

#include "model/records.h"
#include "model/undo.h"
#include "shell/draw_resources.h"
#include "shell/error_dialog.h"
#include "model/preferences.h"
#include "shell/relabel.h"
#include "shell/startup.h"

namespace {

constexpr int prefix_field = 390;
constexpr int round_three = 5042;
constexpr int round_two = 5043;
constexpr int round_one = 5044;
constexpr int round_help = 5020;

void centre_over_frame(HWND dialog)
{
    RECT frame{}, outer{};
    GetWindowRect(frame_hwnd, &frame);
    GetWindowRect(dialog, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // Centres the dialog on the frame. For example, an 800-wide frame at 0 and a 300-wide dialog
    // give a left edge of 250.
    MoveWindow(dialog, frame.left + ((frame.right - frame.left) - width) / 2,
               frame.top + ((frame.bottom - frame.top) - height) / 2, width, height, TRUE);
}

// What the two relabel dialogs differ in.
struct relabel_kind {
    // Both pointers are dereferenced only at OK, so the array and count current at that moment are
    // used.
    label_rec** labels;
    const int* count;
    const char* prefix;
};

INT_PTR relabel_dlg_proc(HWND dialog, UINT message, WPARAM wParam, const relabel_kind& kind)
{
    switch (message) {
    case WM_INITDIALOG:
        centre_over_frame(dialog);
        SetDlgItemText(dialog, prefix_field, kind.prefix);
        SetFocus(GetDlgItem(dialog, prefix_field));
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // The undo state is taken before the labels change, so undo returns the old labels.
            push_undo_state();
            // The field may hold more than this, but relabel_prefix uses only its first 12
            // characters.
            char typed[191] = "";
            GetDlgItemText(dialog, prefix_field, typed, sizeof typed);
            relabel_items(*kind.labels, *kind.count, relabel_prefix(typed));
            model_saved = 0;
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        if (is_ctlcolor_message(message))
            return answer_ctlcolor(wParam, 0x800000, 0xC0C0C0, light_grey_brush);
        return FALSE;
    }
}

int checked_decimals(HWND dialog)
{
    // If neither 1 nor 2 decimals is checked, 3 is used.
    if (IsDlgButtonChecked(dialog, round_one) == BST_CHECKED)
        return 1;
    if (IsDlgButtonChecked(dialog, round_two) == BST_CHECKED)
        return 2;
    return 3;
}

void round_init(HWND dialog)
{
    // With no joints, the dialog ends from WM_INITDIALOG after the message, and nothing is
    // rounded.
    if (joint_count == 0) {
        MessageBox(mdi_client_hwnd, "No Joints Are Defined!", "", MB_OK | MB_ICONERROR);
        EndDialog(dialog, 0);
        return;
    }
    centre_over_frame(dialog);
    // Checks 3 decimals within the group of three radio buttons.
    CheckRadioButton(dialog, round_three, round_one, round_three);
    SetFocus(GetDlgItem(dialog, IDOK));
}

} // namespace

INT_PTR relabel_joints_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    static const relabel_kind joints = {&node_label, &joint_count, jointprefix};
    return relabel_dlg_proc(dialog, message, wParam, joints);
}

INT_PTR relabel_members_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    static const relabel_kind members = {&beam_label, &member_count, memberprefix};
    return relabel_dlg_proc(dialog, message, wParam, members);
}

INT_PTR roundcoord_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        round_init(dialog);
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            round_joint_coordinates(checked_decimals(dialog));
            model_saved = 0;
            // The factorized stiffness matrix belongs to the old coordinates.
            matrix_current = 0;
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case round_help:
            WinHelp(dialog, help_path, HELP_CONTEXT, 113);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_HELP: {
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        // The help topic follows the control under F1 when Windows supplies one, looked up through
        // control_help_ids.
        WinHelp(info ? info->hItemHandle : dialog, help_path, HELP_WM_HELP,
                DWORD_PTR(control_help_ids));
        return TRUE;
    }
    default:
        if (is_ctlcolor_message(message))
            return answer_ctlcolor(wParam, 0x000000, 0xC0C0C0, light_grey_brush);
        return FALSE;
    }
}
