/*
 * Runs the modal Print Reports dialog. On opening it copies the stored report options into its
 * radio buttons, check boxes and start page edit, and greys the result sections when no results
 * are present. Print writes the controls back into the shared report globals, builds
 * report_sections from the checked boxes and runs print_report_job with the dialog as owner,
 * leaving the dialog open. Close and Cancel store only the colour, shading, start page and date
 * options before ending it. Page Setup changes only print_margins.
 */
#include "reports/report_dialog.h"

#include "platform/win.h"

#include "model/preferences.h"
#include "model/records.h"
#include "reports/report_job.h"
#include "reports/report_options.h"
#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/print_progress.h"
#include "shell/startup.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr int black_button = 7521;
constexpr int colour_button = 7522;
constexpr int shade_box = 7525;
constexpr int datetime_box = 7530;
constexpr int start_page_edit = 7526;
constexpr int header_3_button = 7580;
constexpr int header_1_button = 7581;
constexpr int no_header_button = 7515;
constexpr int sections_group = 450;
constexpr int print_button = 7519;
constexpr int page_setup_button = 7520;
constexpr int close_button = 8000;
constexpr int help_button = 5020;
constexpr int report_help_context = 201;
// The dialog sits this far right of and below the active window's corner.
constexpr int offset_from_child = 40;
// How much of the start page text Print and Close read (with the end of the text).
constexpr int print_text_size = 190;
// GetDlgItemText keeps at most size - 1 characters, so Close parses at most 19 and Print at most
// 189. Both fit the buffer in take_common_options.
constexpr int close_text_size = 20;

// The section check boxes in the order their sections print; each box's id is its section's.
constexpr int section_boxes[] = {report_global,        report_joints,     report_boundaries,
                                 report_members,       report_joint_loads, report_point_loads,
                                 report_dist_loads,    report_displacements, report_reactions,
                                 report_member_forces, report_member_deflections};
// The sections that need analysis results; report_dialog_init greys these boxes when
// results_present is false.
constexpr int result_boxes[] = {report_displacements, report_reactions, report_member_forces,
                                report_member_deflections};

// An indeterminate box counts as unchecked, since only BST_CHECKED compares equal.
bool checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// After Print this shows the value actually used, so a typed 0 or "x" comes back as 1.
void show_start_page(HWND dialog)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", start_page);
    SetDlgItemText(dialog, start_page_edit, text);
}

// With no active MDI child the rectangle stays zeroed and the dialog goes to (40, 40) on the
// screen. SWP_NOSIZE keeps the template's size.
void place_report_dialog(HWND dialog)
{
    RECT corner{};
    if (HWND child = active_mdi_child())
        GetWindowRect(child, &corner);
    SetWindowPos(dialog, nullptr, corner.left + offset_from_child, corner.top + offset_from_child,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void report_dialog_init(HWND dialog)
{
    place_report_dialog(dialog);
    CheckDlgButton(dialog, report_color != 0 ? colour_button : black_button, BST_CHECKED);
    CheckDlgButton(dialog, shade_box, report_shade ? BST_CHECKED : BST_UNCHECKED);
    show_start_page(dialog);
    // Any header_lines value other than 1 or 0, such as 2 or 3, selects the three-line button.
    const int header = report_header_lines == 1   ? header_1_button
                       : report_header_lines == 0 ? no_header_button
                                                  : header_3_button;
    CheckDlgButton(dialog, header, BST_CHECKED);
    CheckDlgButton(dialog, datetime_box, report_datetime ? BST_CHECKED : BST_UNCHECKED);
    if (!results_present)
        for (int id : result_boxes)
            EnableWindow(GetDlgItem(dialog, id), FALSE);
    SetFocus(GetDlgItem(dialog, close_button));
}

// The options Print and Close both take; the start page from at most text_size - 1 characters.
void take_common_options(HWND dialog, int text_size)
{
    // Only the Black radio is read, so report_color becomes 1 whenever Black is not checked.
    report_color = checked(dialog, black_button) ? 0 : 1;
    report_shade = checked(dialog, shade_box) ? 1 : 0;
    // The buffer is sized for the larger of the two read lengths.
    char text[print_text_size] = "";
    GetDlgItemText(dialog, start_page_edit, text, text_size);
    start_page = start_page_from_text(text);
    report_datetime = checked(dialog, datetime_box) ? 1 : 0;
}

void take_section_list(HWND dialog)
{
    // Restarting at 0 drops the previous list. With all 11 boxes checked the list uses 12 of the
    // 16 slots. With none checked it holds only the end entry and the count is 1.
    report_section_count = 0;
    for (int id : section_boxes)
        if (checked(dialog, id))
            report_sections[report_section_count++] = id;
    report_sections[report_section_count++] = report_end_entry;
}

void report_print(HWND dialog)
{
    take_common_options(dialog, print_text_size);
    // The header lines and the section list are read only here, so Close keeps the choice of the
    // last Print.
    report_header_lines = checked(dialog, header_1_button) ? 1 : checked(dialog, no_header_button) ? 0 : 3;
    take_section_list(dialog);
    // Row mode 0 prints every row of each chosen section.
    print_report_job(dialog, 0);
    show_start_page(dialog);
}

void report_close(HWND dialog)
{
    take_common_options(dialog, close_text_size);
    // Destroys any monitor still open and clears the shared handle, which the printing code tests
    // for null before writing to the monitor.
    if (print_monitor_hwnd) {
        DestroyWindow(print_monitor_hwnd);
        print_monitor_hwnd = nullptr;
    }
    EndDialog(dialog, IDOK);
}

// The default printer is fetched and set to portrait, then only the margins are offered.
void report_page_setup(HWND dialog)
{
    PAGESETUPDLG psd{};
    psd.lStructSize = sizeof psd;
    psd.hwndOwner = dialog;
    // This first call shows nothing. PSD_RETURNDEFAULT fills hDevMode and hDevNames for the
    // default printer, whose orientation is then forced to portrait before the visible call.
    psd.Flags = PSD_RETURNDEFAULT;
    if (PageSetupDlg(&psd) && psd.hDevMode)
        if (auto* setup = static_cast<DEVMODE*>(GlobalLock(psd.hDevMode))) {
            setup->dmOrientation = DMORIENT_PORTRAIT;
            setup->dmFields |= DM_ORIENTATION;
            GlobalUnlock(psd.hDevMode);
        }
    // The second call reuses those handles and offers only the margins, in thousandths of an inch,
    // starting from print_margins in left, top, right, bottom order.
    psd.Flags = PSD_DISABLEPAPER | PSD_DISABLEORIENTATION | PSD_DISABLEPRINTER |
                PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS;
    psd.rtMargin = RECT{print_margins[0], print_margins[1], print_margins[2], print_margins[3]};
    // Cancel leaves print_margins as they were.
    if (PageSetupDlg(&psd)) {
        print_margins[0] = int(psd.rtMargin.left);
        print_margins[1] = int(psd.rtMargin.top);
        print_margins[2] = int(psd.rtMargin.right);
        print_margins[3] = int(psd.rtMargin.bottom);
    }
    // Both handles are freed whether the user pressed OK or Cancel.
    GlobalFree(psd.hDevMode);
    GlobalFree(psd.hDevNames);
}

INT_PTR report_dialog_command(HWND dialog, int id)
{
    switch (id) {
    case print_button: report_print(dialog); return TRUE;
    case close_button:
    case IDCANCEL: report_close(dialog); return TRUE;
    case page_setup_button: report_page_setup(dialog); return TRUE;
    case help_button: WinHelp(dialog, help_path, HELP_CONTEXT, report_help_context); return TRUE;
    default: return FALSE;
    }
}

} // namespace

INT_PTR report_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // FALSE keeps the focus that report_dialog_init put on Close; TRUE would let the dialog
    // manager set it instead.
    case WM_INITDIALOG: report_dialog_init(dialog); return FALSE;
    case WM_COMMAND: return report_dialog_command(dialog, LOWORD(wParam));
    case WM_HELP: show_control_help(lParam); return TRUE;
    default:
        // COLORREF is 0x00BBGGRR, so the sections group box gets blue and every other control
        // black.
        if (message == WM_CTLCOLORBTN || message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC)
            return grey_dialog_colours(wParam, GetDlgCtrlID(HWND(lParam)) == sections_group ? 0xFF0000 : 0x000000);
        return FALSE;
    }
}
