#include "shell/panels.h"

#include "platform/win.h"

#include "shell/startup.h"

int data_panel_x, data_panel_y;
int results_panel_x, results_panel_y;
HWND data_entry_panel_hwnd = nullptr;
HWND results_panel_hwnd = nullptr;
int results_panel_off = 0;

void place_panels_from_frame(int frame_right, int frame_top)
{
    data_panel_x = frame_right - 136;
    data_panel_y = frame_top + 100;
    results_panel_x = frame_right - 136;
    results_panel_y = frame_top + 250;
}

// The panels have no templates yet: CreateDialogParam finds none and no panel opens.
INT_PTR data_entry_panel_dlg_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

INT_PTR results_panel_dlg_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

void create_data_entry_panel()
{
    data_entry_panel_hwnd =
        CreateDialogParam(app_instance, "SPREADSHEETDLG", frame_hwnd, data_entry_panel_dlg_proc, 0);
}

void create_results_panel()
{
    results_panel_hwnd =
        CreateDialogParam(app_instance, "BROWSERDLG", frame_hwnd, results_panel_dlg_proc, 0);
}

void panel_option_command(int)
{
}
