#include "reports/report_job.h"

#include "model/preferences.h"
#include "platform/win.h"
#include "reports/report_options.h"
#include "reports/report_sections.h"
#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "shell/page_setup.h"
#include "shell/print_progress.h"
#include "shell/startup.h"

#include <algorithm>
#include <cstdio>

namespace {

// The report page of the printer DC: the isotropic 650-unit page over the area between the
// margins; the logical left and top margin into *left and *top.
void set_report_page(HDC dc, int* left, int* top)
{
    const int hr = GetDeviceCaps(dc, HORZRES);
    const int vr = GetDeviceCaps(dc, VERTRES);
    const int pw = GetDeviceCaps(dc, PHYSICALWIDTH);
    const int ph = GetDeviceCaps(dc, PHYSICALHEIGHT);
    const int ox = GetDeviceCaps(dc, PHYSICALOFFSETX);
    const int oy = GetDeviceCaps(dc, PHYSICALOFFSETY);
    const int unprintable_right = pw - hr - ox;
    const int unprintable_bottom = ph - vr - oy;
    const RECT margin = print_margin_pixels(dc);
    const int ml = margin.left, mt = margin.top, mr = margin.right, mb = margin.bottom;
    report_viewport_width = hr - (ml - ox) - (mr - unprintable_right);
    report_viewport_height = vr - (mt - oy) - (mb - unprintable_bottom);
    report_page_units = 650;
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, report_page_units, report_page_units, nullptr);
    SetViewportExtEx(dc, report_viewport_width, report_viewport_height, nullptr);
    double s = std::min(report_viewport_width, report_viewport_height) / double(report_page_units);
    if (s <= 0)
        s = 1;
    *left = int((ml - ox) / s + 0.4999);
    *top = int((mt - oy) / s + 0.4999);
}

void open_monitor(HWND owner, HDC dc)
{
    print_monitor_hwnd =
        CreateDialogParam(app_instance, "PRINTMONITORDLG", owner, printmonitor_dlg_proc, 0);
    hold_print_input();
    if (!print_monitor_hwnd)
        return;
    centre_dialog_over_frame(print_monitor_hwnd, 100);
    SetDlgItemText(print_monitor_hwnd, 14000, saved_devmode.dmDeviceName);
    char dpi[64];
    std::snprintf(dpi, sizeof dpi, "%d DPI x %d DPI  ", GetDeviceCaps(dc, LOGPIXELSX),
                  GetDeviceCaps(dc, LOGPIXELSY));
    SetDlgItemText(print_monitor_hwnd, 14001, dpi);
}

// Prints the report into the started document; false when the printer failed (a page that
// did not start or end) without Cancel.
void print_document(HDC dc, int left, int top, int row_mode)
{
    if (print_abort)
        return;
    if (print_monitor_hwnd)
        SetDlgItemText(print_monitor_hwnd, 14002, "Page 1");
    report_page_open = StartPage(dc) >= 1;
    if (!report_page_open) {
        print_error = 1;
        return;
    }
    int y_end = top;
    print_report_sections(dc, left + 2, top + 2, left + 650, &y_end, row_mode);
    if (report_page_open) {
        report_page_open = 0;
        if (EndPage(dc) <= 0)
            print_error = 1;
    }
}

} // namespace

report_job_outcome print_report_job(HWND owner, int row_mode)
{
    HDC dc = nullptr;
    // The orientation chosen is the report's alone: Page Setup and the graphic prints keep
    // theirs.
    int landscape = print_landscape;
    if (!choose_printer_keeping_orientation(owner, &dc, &landscape))
        return report_job_outcome{false, print_landscape};
    const report_job_outcome outcome{true, landscape};
    int left = 0, top = 0;
    set_report_page(dc, &left, &top);
    SetAbortProc(dc, print_abort_proc);
    print_abort = 0;
    open_monitor(owner, dc);
    const bool owner_was_enabled = owner && IsWindowEnabled(owner);
    if (owner_was_enabled)
        EnableWindow(owner, FALSE);

    char name[app_title_size + 20];
    std::snprintf(name, sizeof name, "%s Report Data", app_title);
    DOCINFO doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = name;
    print_error = 0;
    const char* message = nullptr;
    if (StartDoc(dc, &doc) < 1) {
        message = " StartDoc Error ";
    } else {
        print_document(dc, left, top, row_mode);
        // Cancel abandons the document without a word, also when it made a page call fail.
        if (print_abort)
            AbortDoc(dc);
        else if (print_error)
            AbortDoc(dc);
        else if (EndDoc(dc) < 1)
            print_error = 1;
        if (print_error && !print_abort)
            message = " Printer Error ";
    }
    report_page_open = 0;
    close_printing_dialog();
    if (owner_was_enabled)
        EnableWindow(owner, TRUE);
    DeleteDC(dc);
    if (message)
        MessageBox(owner, message, "", MB_OK);
    return outcome;
}

INT_PTR printmonitor_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The report's monitor writes black where the other print roads' monitor writes navy.
    if (is_ctlcolor_message(message))
        return grey_dialog_colours(wParam, 0x000000);
    return printing_dlg_proc(dialog, message, wParam, lParam);
}
