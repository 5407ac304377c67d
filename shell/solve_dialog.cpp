#include "shell/solve_dialog.h"

#include "platform/win.h"

#include "model/records.h"
#include "model/results.h"
#include "shell/frame.h"
#include "shell/mdi.h"
#include "shell/panels.h"
#include "shell/preferences.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "shell/toolbars.h"
#include "views/view_windows.h"

#include <cstring>

int reopen_browser_list[reopen_browser_slots] = {720};
int reopen_browser_count = 1;
int solve_running = 0;
int autosave_suspended = 0;
int solve_cancel = 0;

namespace {

// The Results menu's place on the bar moves one on while a maximised child puts its system
// menu in front.
int results_menu_position()
{
    HMENU bar = GetMenu(frame_hwnd);
    return GetMenuItemCount(bar) > menu_count_maximised ? menu_pos_results + 1 : menu_pos_results;
}

void run_on_mdi_children(WNDENUMPROC proc, LPARAM lParam)
{
    if (mdi_client_hwnd == nullptr)
        return;
    plot_params* kept = pGP;
    EnumChildWindows(mdi_client_hwnd, proc, lParam);
    pGP = kept;
}

bool class_is(HWND window, const char* name)
{
    char class_name[64];
    GetClassName(window, class_name, sizeof class_name);
    return std::strcmp(class_name, name) == 0;
}

} // namespace

void set_results_commands(int enabled)
{
    if (frame_hwnd == nullptr)
        return;
    HMENU bar = GetMenu(frame_hwnd);
    const UINT state = enabled ? MF_ENABLED : MF_GRAYED;
    for (int id : {720, 710, 760, 780, 203})
        EnableMenuItem(bar, UINT(id), MF_BYCOMMAND | state);
    SendMessage(main_toolbar_hwnd, TB_SETSTATE, 182,
                MAKELONG(enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE, 0));
    EnableMenuItem(bar, UINT(results_menu_position()), MF_BYPOSITION | state);
    DrawMenuBar(frame_hwnd);
}

int clear_results(int mode)
{
    if (!results_present)
        return 1;
    if (warn_clear_results &&
        DialogBoxParam(app_instance, "RESULTSWARNDLG", mdi_client_hwnd, results_warn_dlg_proc, 0) == 0)
        return 0;
    results_present = 0;
    set_status_picture(0);
    if (results_panel_hwnd) {
        SendMessage(results_panel_hwnd, WM_COMMAND, IDCANCEL, 0);
        CheckMenuItem(GetMenu(frame_hwnd), 4205, MF_BYCOMMAND | MF_CHECKED);
    }
    results_panel_off = 0;
    reopen_browser_count = 0;
    run_on_mdi_children(clear_results_enum_proc, mode);
    free_results();
    set_results_commands(0);
    return 1;
}

BOOL clear_results_enum_proc(HWND window, LPARAM)
{
    if (GetParent(window) != mdi_client_hwnd)
        return TRUE;
    if (class_is(window, "Model View")) {
        pGP = reinterpret_cast<plot_params*>(GetWindowLongPtr(window, GWL_USERDATA));
        InvalidateRect(window, nullptr, TRUE);
        if (window == active_mdi_child())
            set_child_toolbar(841);
        return TRUE;
    }
    if (class_is(window, "Browser Window")) {
        if (reopen_browser_count < reopen_browser_slots)
            reopen_browser_list[reopen_browser_count++] = int(GetWindowLongPtr(window, GWL_USERDATA));
        SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(window), 0);
        return TRUE;
    }
    if (class_is(window, "Beam Detail") || class_is(window, "Detail Expand"))
        SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(window), 0);
    return TRUE;
}

void solve_command()
{
    if (!clear_results(0) || solve_running)
        return;
    DialogBoxParam(app_instance, "SOLVEDLG", mdi_client_hwnd, solve_dlg_proc, 0);
    if (results_present == 1) {
        if (results_panel_off == 0)
            create_results_panel();
        reopen_results_windows();
        if (locks_logged) {
            report_locked_instabilities();
            locks_logged = 0;
        }
        return;
    }
    run_on_mdi_children(clear_results_enum_proc, 0);
    if (HWND active = active_mdi_child())
        SetFocus(active);
}

// The solution dialog and the clear-results question have no templates yet, so they never
// run: a Solve finds no results, and clearing goes ahead without asking.
INT_PTR solve_dlg_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

INT_PTR results_warn_dlg_proc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

void report_locked_instabilities()
{
}
