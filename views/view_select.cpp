// The frame's selection strip "View Select": the selection commands of the active model view,
// its two result buttons (member-detail clicks and Exclude Results) and their tool tips.
#include "views/view_windows.h"

#include "platform/win.h"

#include "model/preferences.h"
#include "model/records.h"
#include "model/ui_calls.h"
#include "resources/string_table.h"
#include "shell/frame.h"
#include "shell/mdi.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "views/projection.h"
#include "views/selection_dialogs.h"
#include "views/selection_states.h"

#include <cstring>

namespace {

// arm_selection_command receives the ids 5702 to 5707 that lie between select-all and invert.
constexpr int cmd_detail = 202, cmd_exclude = 5033, cmd_select_all = 5700,
              cmd_unselect_all = 5701, cmd_invert = 5708, cmd_lock = 5710,
              cmd_saved_states = 5712;

// Class names longer than 63 characters are truncated, so they never match.
bool is_class(HWND window, const char* name)
{
    char class_name[64] = "";
    GetClassName(window, class_name, sizeof class_name);
    return std::strcmp(class_name, name) == 0;
}

void strip_redraw(HWND view)
{
    fit_view_extents(0, 1.0);
    if (HWND surface = view_surface(view)) {
        set_view_scrollbars(surface);
        full_redraw(surface);
    }
}

// The dialog is asked only when confirm_exclude is 1, and exclusion goes ahead only when it ends
// with 1. Each browser is reopened afterwards so it shows the reduced results.
void exclude_results_command(HWND strip)
{
    if (confirm_exclude == 1 && DialogBox(app_instance, "EXCLUDEDLG", strip, exclude_dlg_proc) != 1)
        return;
    show_wait_cursor();
    exclude_unselected_results();
    EnumChildWindows(mdi_client_hwnd, reopen_browsers_enum_proc, 0);
    restore_cursor();
}

// Answers true when the view is to be drawn again.
bool strip_command(HWND strip, int id)
{
    switch (id) {
    case cmd_detail:
        // Turns detail mode off, or on only when results are present.
        pGP->detail_mode = pGP->detail_mode ? 0 : (results_present ? 1 : 0);
        return false;
    case cmd_exclude: exclude_results_command(strip); return false;
    case cmd_select_all: select_all_items(); return true;
    case cmd_unselect_all: unselect_all_items(); return true;
    case cmd_invert: invert_selection(); return true;
    case cmd_lock: toggle_selection_lock(); return true;
    case cmd_saved_states:
        return DialogBox(app_instance, "SAVESELDLG", strip, save_sel_dlg_proc) == 1;
    default:
        if (arm_selection_command(id))
            set_status_text(0, " ");
        return false;
    }
}

LRESULT strip_wm_command(HWND strip, WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // Commands the strip does not handle are passed to the frame.
    if (id != cmd_detail && id != cmd_exclude && (id < 5700 || id > 5708) && id != cmd_lock &&
        id != cmd_saved_states)
        return SendMessage(frame_hwnd, WM_COMMAND, wParam, lParam);
    HWND view = active_mdi_child();
    // Acts only on an active "Model View" with a record. pGP is pointed at it, so the commands
    // change that view.
    plot_params* record = view && is_class(view, "Model View") ? view_record(view) : nullptr;
    if (!record)
        return 0;
    pGP = record;
    set_status_text(0, " ");
    char text[256];
    // The status text is taken from the string table entry with the command's id.
    if (load_string(id, text, sizeof text) > 0)
        set_status_text(0, text);
    if (strip_command(strip, id))
        strip_redraw(view);
    return 0;
}

} // namespace

// EnumChildWindows also visits grandchildren, so only direct MDI children of the browser class are
// taken. Each is destroyed and reopened with the id kept in its user data. Returning TRUE
// continues the enumeration.
BOOL reopen_browsers_enum_proc(HWND window, LPARAM)
{
    if (GetParent(window) != mdi_client_hwnd || !is_class(window, "Browser Window"))
        return TRUE;
    const int id = int(GetWindowLongPtr(window, GWL_USERDATA));
    SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(window), 0);
    open_browser_window(id, -1, -1, -1, -1);
    return TRUE;
}

LRESULT view_select_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: return strip_wm_command(hwnd, wParam, lParam);
    case WM_NOTIFY: {
        auto* tip = reinterpret_cast<TOOLTIPTEXT*>(lParam);
        if (tip && tip->hdr.code == TTN_NEEDTEXT) {
            tip->hinst = app_instance;
            // The tip text is the string-table entry with the control's id.
            load_string(int(tip->hdr.idFrom), tip->szText, sizeof tip->szText);
            tip->lpszText = tip->szText;
        }
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
