/*
 * Runs the progress side of a print job. open_printing_dialog shows the modeless Cancel window and
 * disables the program's other enabled windows, recording them in windows_held. While the job
 * runs, the printer calls print_abort_proc, which pumps messages so Cancel can set print_abort.
 * finish_printed_document ends or abandons the document, closes the window, re-enables the
 * recorded windows and the owner, and deletes the DC.
 */
#include "shell/print_progress.h"

#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "shell/panels.h"
#include "model/preferences.h"
#include "shell/startup.h"

#include <vector>

HWND print_monitor_hwnd = nullptr;
int print_abort = 0;
int print_error = 0;

namespace {

// The windows disabled for the print under way, given back their input afterwards.
std::vector<HWND> windows_held;

void hold_window(HWND window)
{
    // Windows that were already disabled are not recorded, so release_print_input never enables a
    // window that was off before the print began.
    if (window == nullptr || !IsWindow(window) || !IsWindowEnabled(window))
        return;
    EnableWindow(window, FALSE);
    windows_held.push_back(window);
}

} // namespace

INT_PTR printing_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        SendDlgItemMessage(dialog, 14003, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap_printer));
        // Each new progress window starts a job that has not been cancelled.
        print_abort = 0;
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            print_abort = 1;
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        print_abort = 1;
        return TRUE;
    default:
        if (is_ctlcolor_message(message))
            return grey_dialog_colours(wParam, 0x800000);
        return FALSE;
    }
}

BOOL print_abort_proc(HDC, int)
{
    MSG msg;
    // Drains every queued message, not just one, so the window stays responsive between the
    // printer's calls.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The main loop must still see the quit request.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // Keyboard input for the progress window goes through IsDialogMessage, so Enter or Escape
        // reaches its Cancel button.
        if (print_monitor_hwnd && IsDialogMessage(print_monitor_hwnd, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // A FALSE return makes the printer abandon the job.
    return print_abort ? FALSE : TRUE;
}

HWND open_printing_dialog(HWND owner)
{
    print_monitor_hwnd = CreateDialogParam(app_instance, "PRINTDLG", owner, printing_dlg_proc, 0);
    if (print_monitor_hwnd == nullptr)
        return nullptr;
    centre_dialog_over_frame(print_monitor_hwnd, 100);
    hold_print_input();
    return print_monitor_hwnd;
}

void hold_print_input()
{
    for (HWND window : {frame_hwnd, data_entry_panel_hwnd, results_panel_hwnd, edit_dialog_hwnd})
        hold_window(window);
}

void release_print_input()
{
    for (HWND window : windows_held)
        if (IsWindow(window))
            EnableWindow(window, TRUE);
    windows_held.clear();
}

void close_printing_dialog()
{
    release_print_input();
    if (print_monitor_hwnd && IsWindow(print_monitor_hwnd))
        DestroyWindow(print_monitor_hwnd);
    print_monitor_hwnd = nullptr;
}

void finish_printed_document(HWND owner, HDC dc, bool started)
{
    if (started) {
        // A failed page is reported only when the user has not cancelled. Both cases abandon the
        // document instead of ending it.
        if (print_error && !print_abort) {
            MessageBox(owner, " Printer Error ", "", MB_OK);
            AbortDoc(dc);
        } else if (print_abort) {
            AbortDoc(dc);
        } else {
            EndDoc(dc);
        }
    }
    close_printing_dialog();
    // The owner is enabled here directly, because hold_print_input records only the windows it
    // lists.
    EnableWindow(owner, TRUE);
    DeleteDC(dc);
}

RECT print_margin_pixels(HDC dc)
{
    const int dpi_x = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
    // Adding 0.4999 before truncation rounds to nearest, with exact halves going down. For
    // example, 333 thousandths at 300 dpi gives 99.9 + 0.4999, which becomes 100.
    auto pixels = [](int thousandths, int dpi) { return int(thousandths / 1000.0 * dpi + 0.4999); };
    return RECT{pixels(print_margins[0], dpi_x), pixels(print_margins[1], dpi_y),
                pixels(print_margins[2], dpi_x), pixels(print_margins[3], dpi_y)};
}
