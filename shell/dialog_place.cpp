/*
 * Places the program's dialogs over the frame and answers their help and colour messages, using
 * the shared help table, grey brush and number formatting.
 */
#include "shell/dialog_place.h"

#include "platform/win.h"

#include "model/format.h"
#include "shell/draw_resources.h"
#include "shell/error_dialog.h"
#include "shell/startup.h"

void centre_dialog_over_frame(HWND dialog, int dy)
{
    if (frame_hwnd == nullptr || !IsWindow(frame_hwnd))
        return;
    RECT frame{}, box{};
    GetWindowRect(frame_hwnd, &frame);
    GetWindowRect(dialog, &box);
    const int width = box.right - box.left;
    // A frame from x 100 to 900 and a 300-pixel dialog give x = 100 + (800 - 300) / 2 = 350.
    const int x = frame.left + (frame.right - frame.left - width) / 2;
    SetWindowPos(dialog, nullptr, x, frame.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void show_control_help(LPARAM help_info)
{
    const auto* info = reinterpret_cast<const HELPINFO*>(help_info);
    if (info == nullptr)
        return;
    // control_help_ids is the zero-ended list of control-id and help-context-id pairs that
    // HELP_WM_HELP reads.
    WinHelp(info->hItemHandle, help_path, HELP_WM_HELP, DWORD_PTR(control_help_ids));
}

INT_PTR grey_dialog_colours(WPARAM dc, COLORREF text)
{
    return answer_ctlcolor(dc, text, 0xC0C0C0, light_grey_brush);
}

void set_dialog_number(HWND dialog, int id, double value)
{
    char text[64];
    format_c_number(text, sizeof text, value, 'g', 6);
    SetDlgItemText(dialog, id, text);
}
