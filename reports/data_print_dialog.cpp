/*
 * Runs the Data Printing dialog, whose buttons are built at run time from the controls table and
 * which is placed against its owner. On OK it either prints one table section alone or opens the
 * report dialog. The caller's request arrives in print_table_id and the marked-row globals.
 * data_print_mode carries the choice from one opening to the next by preselecting its radio
 * button.
 */
#include "reports/data_print_dialog.h"

#include "platform/win.h"

#include "model/preferences.h"
#include "reports/report_dialog.h"
#include "reports/report_job.h"
#include "reports/report_options.h"
#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "shell/startup.h"

#include <cstdint>
#include <utility>

int print_table_id = 0;
int print_first_row = -1;
int print_last_row = -1;
// Starts at 2, so the first opening preselects the report options.
int data_print_mode = 2;

namespace {

constexpr int options_group = 8490;
constexpr int selected_button = 8491;
constexpr int table_button = 8492;
constexpr int report_button = 8493;
constexpr int help_button = 3052;
constexpr int data_print_help_context = 263;
// The dialog's size and place in pixels: centred on a 355-pixel width of the owner, 80 below
// its top.
constexpr int dialog_width = 235;
constexpr int dialog_height = 180;
constexpr int centring_width = 355;
constexpr int below_owner_top = 80;

struct created_control {
    int id;
    DWORD style;
    const char* text;
    int x, y, width, height;
};
// WS_GROUP on the first radio button starts the group, so the three auto radio buttons uncheck one
// another.
constexpr created_control controls[] = {
    {options_group, BS_GROUPBOX, "Data Printing Options", 10, 20, 210, 90},
    {selected_button, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, " Print Selected Lines Only", 20, 40, 180, 20},
    {table_button, BS_AUTORADIOBUTTON | WS_TABSTOP, " Print Current Spreadsheet", 20, 60, 180, 20},
    {report_button, BS_AUTORADIOBUTTON | WS_TABSTOP, " Use Report Printing Options", 20, 80, 180, 20},
    {IDOK, BS_PUSHBUTTON | WS_TABSTOP, "OK", 10, 125, 60, 20},
    {IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, "Cancel", 85, 125, 60, 20},
    {help_button, BS_PUSHBUTTON | WS_TABSTOP, "Help", 160, 125, 60, 20},
};

// An owner spanning x 100..700 gives x = 100 + (600 - 355) / 2 = 222 and y = its top + 80. With no
// parent the owner rectangle stays zero, giving x = -355 / 2 = -177 and y = 80.
void place_data_print_dialog(HWND dialog)
{
    RECT owner{};
    if (HWND parent = GetParent(dialog))
        GetWindowRect(parent, &owner);
    const int x = owner.left + (owner.right - owner.left - centring_width) / 2;
    SetWindowPos(dialog, nullptr, x, owner.top + below_owner_top, dialog_width, dialog_height,
                 SWP_NOZORDER);
}

void data_print_init(HWND dialog)
{
    place_data_print_dialog(dialog);
    for (const created_control& c : controls) {
        HWND control = CreateWindowEx(0, "Button", c.text, WS_CHILD | WS_VISIBLE | c.style, c.x,
                                      c.y, c.width, c.height, dialog, reinterpret_cast<HMENU>(intptr_t(c.id)),
                                      app_instance, nullptr);
        SendMessage(control, WM_SETFONT, WPARAM(font_dialog), 0);
    }
    // Any mode other than 0 or 1 selects the report options.
    const int choice = data_print_mode == 0   ? selected_button
                       : data_print_mode == 1 ? table_button
                                              : report_button;
    CheckDlgButton(dialog, choice, BST_CHECKED);
    // WM_INITDIALOG returns FALSE because the focus is set here, on OK.
    SetFocus(GetDlgItem(dialog, IDOK));
}

// The one section of the table, alone on its pages; the printer dialog starts in portrait
// and what was confirmed there stays the orientation of the next print.
void print_table_section(HWND dialog, int section)
{
    int row_mode = 0;
    if (IsDlgButtonChecked(dialog, table_button) == BST_CHECKED) {
        data_print_mode = 1;
    } else {
        data_print_mode = 0;
        row_mode = 1;
        // Rows marked from 7 back to 3 are swapped to 3..7 so the job receives them in order.
        if (print_first_row > print_last_row)
            std::swap(print_first_row, print_last_row);
    }
    // Three entries: the header lines, the table's section and the end marker.
    report_sections[0] = header_lines_entry;
    report_sections[1] = section;
    report_sections[2] = report_end_entry;
    report_section_count = 3;
    print_table_id = 0;
    // Portrait is forced for the job, and the previous orientation comes back unless the printer
    // dialog was confirmed.
    int remembered = print_landscape;
    print_landscape = 0;
    const report_job_outcome outcome = print_report_job(dialog, row_mode);
    if (outcome.confirmed)
        remembered = outcome.landscape;
    print_landscape = remembered;
}

void data_print_ok(HWND dialog)
{
    const int section = report_section_of_table(print_table_id);
    // A table with no report section falls back to the report dialog even when selected lines or
    // the spreadsheet were chosen, and the saved mode becomes 2.
    if (IsDlgButtonChecked(dialog, report_button) != BST_CHECKED && section != 0) {
        print_table_section(dialog, section);
    } else {
        data_print_mode = 2;
        DialogBoxParam(app_instance, "REPORT_DIALOG", dialog, report_dlg_proc, 0);
    }
    // Both branches end the dialog with IDOK.
    EndDialog(dialog, IDOK);
}

INT_PTR data_print_command(HWND dialog, int id)
{
    switch (id) {
    case IDOK: data_print_ok(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case help_button: WinHelp(dialog, help_path, HELP_CONTEXT, data_print_help_context); return TRUE;
    default: return FALSE;
    }
}

} // namespace

INT_PTR print_data_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: data_print_init(dialog); return FALSE;
    case WM_COMMAND: return data_print_command(dialog, LOWORD(wParam));
    case WM_HELP: show_control_help(lParam); return TRUE;
    default:
        if (is_ctlcolor_message(message))
            return grey_dialog_colours(wParam, GetDlgCtrlID(HWND(lParam)) == options_group ? 0xFF0000 : 0x000000);
        return FALSE;
    }
}
