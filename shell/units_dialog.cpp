/*
 * Runs the Units Selection dialog. Each listed unit category k has a combo with id first_list + k
 * and a picture control with id 3130 + k. Start-up fills the combos from units_chosen and greys
 * every choice while consistent units are on. Changing any list, or picking the imperial or metric
 * preset, enables and checks the convert box. OK records an undo state, collects the choices and
 * hands them to accept_units_selection.
 */
#include "shell/units_dialog.h"

#include "platform/win.h"

#include "model/defaults.h"
#include "model/undo.h"
#include "model/units.h"
#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "shell/startup.h"

namespace {

constexpr int first_list = 3100;
constexpr int convert_box = 3163;
constexpr int save_defaults_box = 3054;
constexpr int consistent_box = 3165;
constexpr int imperial_button = 3160;
constexpr int metric_button = 3161;

// The picture of each listed category, by category (-1: no list), as an index into the shared
// unit pictures (LEN, DIM, MATL, DENS, FORC, LFOR, MOMT, PRES, TSPR, RSPR, TEMP, DEFL, STRS).
constexpr int category_picture[unit_categories] = {0, 1, 2, -1, 8, 9, -1, 4, 5, 6, -1, 11, -1};

// The notification code is not read, so every WM_COMMAND from a unit list counts as a change.
bool is_unit_list(int id)
{
    const int k = id - first_list;
    return k >= 0 && k < unit_categories && unit_category_listed(k);
}

void enable_choices(HWND dialog, bool enable)
{
    for (int k = 0; k < unit_categories; ++k)
        if (unit_category_listed(k))
            EnableWindow(GetDlgItem(dialog, first_list + k), enable);
    EnableWindow(GetDlgItem(dialog, imperial_button), enable);
    EnableWindow(GetDlgItem(dialog, metric_button), enable);
}

// The convert box starts disabled and becomes usable only after some unit has been changed.
void mark_for_conversion(HWND dialog)
{
    EnableWindow(GetDlgItem(dialog, convert_box), TRUE);
    CheckDlgButton(dialog, convert_box, BST_CHECKED);
}

// metric is 0 for the imperial preset and 1 for metric. The preset gives an index for every
// category, but only listed categories have a combo to set.
void select_preset(HWND dialog, int metric)
{
    int indexes[unit_categories];
    standard_units_preset(metric, indexes);
    for (int k = 0; k < unit_categories; ++k)
        if (unit_category_listed(k))
            SendDlgItemMessage(dialog, first_list + k, CB_SETCURSEL, WPARAM(indexes[k]), 0);
    mark_for_conversion(dialog);
}

void units_dialog_init(HWND dialog)
{
    centre_dialog_over_frame(dialog, 10);
    fill_unit_combos(dialog);
    // Until a unit changes there is nothing to convert, so the box stays unavailable.
    EnableWindow(GetDlgItem(dialog, convert_box), FALSE);
    CheckDlgButton(dialog, save_defaults_box, BST_UNCHECKED);
    for (int k = 0; k < unit_categories; ++k)
        if (category_picture[k] >= 0)
            SendDlgItemMessage(dialog, 3130 + k, STM_SETIMAGE, IMAGE_BITMAP,
                               LPARAM(unit_picture_show[category_picture[k]]));
    CheckDlgButton(dialog, consistent_box, consistent_units == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (consistent_units == 1)
        enable_choices(dialog, false);
    // Because focus is set here, WM_INITDIALOG returns FALSE so the dialog manager does not move
    // the focus elsewhere.
    SetFocus(GetDlgItem(dialog, IDOK));
}

void units_dialog_ok(HWND dialog)
{
    // The undo state is pushed before accept_units_selection changes anything, so the whole unit
    // change can be undone.
    push_undo_state();
    int selections[unit_categories] = {};
    for (int k = 0; k < unit_categories; ++k) {
        if (!unit_category_listed(k))
            continue;
        const auto chosen = int(SendDlgItemMessage(dialog, first_list + k, CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL answers -1 when a combo has no selection; that category keeps its current
        // unit. Unlisted categories stay 0.
        selections[k] = chosen >= 0 ? chosen : units_chosen[k];
    }
    const int consistent = IsDlgButtonChecked(dialog, consistent_box) == BST_CHECKED ? 1 : 0;
    const int convert = IsDlgButtonChecked(dialog, convert_box) == BST_CHECKED ? 1 : 0;
    accept_units_selection(selections, consistent, convert);
    if (IsDlgButtonChecked(dialog, save_defaults_box) == BST_CHECKED)
        write_unit_defaults();
    // The dialog result is 1 after OK and 0 after Cancel.
    EndDialog(dialog, 1);
}

BOOL units_dialog_command(HWND dialog, int id)
{
    if (is_unit_list(id)) {
        mark_for_conversion(dialog);
        return TRUE;
    }
    switch (id) {
    case imperial_button: select_preset(dialog, 0); return TRUE;
    case metric_button: select_preset(dialog, 1); return TRUE;
    case consistent_box:
        // When the consistent box is checked, all lists and both preset buttons are greyed; when
        // it is unchecked, they are enabled again.
        enable_choices(dialog, IsDlgButtonChecked(dialog, consistent_box) != BST_CHECKED);
        return TRUE;
    case IDOK: units_dialog_ok(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case 3052: WinHelp(dialog, help_path, HELP_CONTEXT, 101); return TRUE;
    // FALSE leaves the command to the dialog manager's default handling.
    default: return FALSE;
    }
}

} // namespace

void fill_unit_combos(HWND dialog)
{
    for (int k = 0; k < unit_categories; ++k) {
        if (!unit_category_listed(k))
            continue;
        HWND list = GetDlgItem(dialog, first_list + k);
        // The list is cleared first so that a second fill does not append its choices twice.
        SendMessage(list, CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < unit_choice_count(k); ++i)
            SendMessage(list, CB_ADDSTRING, 0, LPARAM(unit_list_text(k, i)));
        SendMessage(list, CB_SETCURSEL, WPARAM(units_chosen[k]), 0);
    }
}

INT_PTR units_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        units_dialog_init(dialog);
        return FALSE;
    case WM_COMMAND:
        return units_dialog_command(dialog, LOWORD(wParam));
    case WM_HELP:
        show_control_help(lParam);
        return TRUE;
    // The list and edit parts of the combos are matched before the general ctlcolor test, so they
    // get their own colours instead of the grey dialog ones.
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
        return answer_ctlcolor(wParam, 0x800000, 0xFFFFFF, white_brush);
    default:
        if (is_ctlcolor_message(message))
            return grey_dialog_colours(wParam, 0x000000);
        return FALSE;
    }
}
