/*
 * Runs the modal Graphic Print Options dialog. It opens at graphic_print_dialog_at and fills its
 * controls from the print globals (orientation, title block and both scales), with the comment
 * field left empty. OK writes the controls back into those globals and ends with IDOK. Cancel ends
 * with 0, and so does running a report from the dialog. graphic_print_scale is the single rule
 * that turns typed scale text into a value.
 */
#include "views/print_options.h"

#include "platform/win.h"

#include "model/defaults.h"
#include "model/format.h"
#include "reports/report_dialog.h"
#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "shell/error_dialog.h"
#include "shell/page_setup.h"
#include "model/preferences.h"
#include "shell/startup.h"
#include "views/view_print.h"


namespace {

constexpr int id_portrait = 3400, id_landscape = 3401, id_title_block = 3402, id_comment = 3403,
              id_symbol_scale = 3404, id_page_setup = 3405, id_report = 3406,
              id_text_scale = 3407, id_help = 5020;
constexpr int graphic_print_help_context = 9320;

void show_orientation(HWND dialog)
{
    // The two boxes are set opposite to each other, so exactly one shows as ticked.
    CheckDlgButton(dialog, id_portrait, print_landscape ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(dialog, id_landscape, print_landscape ? BST_CHECKED : BST_UNCHECKED);
}

void init_dialog(HWND dialog)
{
    RECT r{};
    GetWindowRect(dialog, &r);
    MoveWindow(dialog, graphic_print_dialog_at.x, graphic_print_dialog_at.y, r.right - r.left,
               r.bottom - r.top, TRUE);
    show_orientation(dialog);
    CheckDlgButton(dialog, id_title_block, print_title_block ? BST_CHECKED : BST_UNCHECKED);
    set_dialog_number(dialog, id_symbol_scale, symbol_scale);
    set_dialog_number(dialog, id_text_scale, text_scale);
    // The comment field always starts empty; the comment from the last print is not shown.
    SetDlgItemText(dialog, id_comment, "");
    SetFocus(GetDlgItem(dialog, IDOK));
}

double read_scale(HWND dialog, int id)
{
    char text[100] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return graphic_print_scale(text);
}

// The globals change here only on OK, except for the orientation, which the page setup button also
// writes.
void continue_print(HWND dialog)
{
    print_landscape = IsDlgButtonChecked(dialog, id_landscape) == BST_CHECKED ? 1 : 0;
    symbol_scale = read_scale(dialog, id_symbol_scale);
    text_scale = read_scale(dialog, id_text_scale);
    print_title_block = IsDlgButtonChecked(dialog, id_title_block) == BST_CHECKED ? 1 : 0;
    GetDlgItemText(dialog, id_comment, print_comment, sizeof print_comment);
    EndDialog(dialog, IDOK);
}

INT_PTR command(HWND dialog, int id)
{
    switch (id) {
    case IDOK: continue_print(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case id_page_setup:
        // The ticked orientation is saved before page setup runs, and afterwards the boxes are
        // re-ticked from print_landscape as page setup leaves it. That write stays even if the
        // dialog is then cancelled.
        print_landscape = IsDlgButtonChecked(dialog, id_landscape) == BST_CHECKED ? 1 : 0;
        page_setup_command();
        show_orientation(dialog);
        return TRUE;
    case id_report:
        DialogBoxParam(app_instance, "REPORT_DIALOG", dialog, report_dlg_proc, 0);
        // After a report the print dialog ends with 0, so no graphic print follows.
        EndDialog(dialog, 0);
        return TRUE;
    case id_help: WinHelp(dialog, help_path, HELP_CONTEXT, graphic_print_help_context); return TRUE;
    default: return FALSE;
    }
}

} // namespace

double graphic_print_scale(const char* text)
{
    double v = 0;
    read_c_number(text, &v);
    // Traces: "" reads as 0 and becomes 1.0; "0.05" becomes 0.1; "-3" becomes 0.1; "25" becomes
    // 10. Because the test is written as !(v >= 0.1), it also pulls a NaN up to 0.1.
    if (v == 0)
        v = 1.0;
    if (!(v >= 0.1))
        v = 0.1;
    if (v > 10.0)
        v = 10.0;
    return v;
}

INT_PTR graphic_print_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Returning FALSE keeps the focus that init_dialog put on OK.
    case WM_INITDIALOG: init_dialog(dialog); return FALSE;
    case WM_COMMAND: return command(dialog, LOWORD(wParam));
    case WM_HELP: show_control_help(lParam); return TRUE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: return grey_dialog_colours(wParam, 0x000000);
    default: return FALSE;
    }
}
