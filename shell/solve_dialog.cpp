/*
 * Runs the Solve command and clears old results. clear_results may ask first, then drops the
 * results and closes or redraws the MDI children that show them. solve_command then shows the
 * modal SOLVEDLG, whose procedure posts WM_SOLVE_START to itself so the analysis starts only once
 * the dialog is up. solve_start drives solve_model through a progress sink that writes to the
 * dialog and polls check_solve_cancel, which pumps messages so Cancel can reach the dialog.
 * solve_running, solve_cancel, solve_dialog and solve_progress_bar are shared with pump_messages
 * in startup. After the dialog closes, solve_command reopens the result windows or, on failure,
 * redraws the views.
 */
#include "shell/solve_dialog.h"

#include "platform/win.h"

#include "engine/errors.h"
#include "engine/matrix.h"
#include "engine/progress.h"
#include "engine/solve.h"
#include "model/autosave.h"
#include "model/records.h"
#include "model/results.h"
#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "shell/error_dialog.h"
#include "shell/frame.h"
#include "shell/mdi.h"
#include "shell/panels.h"
#include "model/preferences.h"
#include "model/sheet_ids.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "shell/toolbars.h"
#include "views/view_windows.h"

#include <cstring>

// Browser ids recorded by clear_results_enum_proc as it closes browser windows; it starts with
// just the reactions browser, hence a count of 1.
int reopen_browser_list[reopen_browser_slots] = {browser_reactions};
int reopen_browser_count = 1;
// solve_running is a re-entry guard and is also read by pump_messages to hold back accelerators;
// solve_cancel is set by the dialog's Cancel and polled by the analysis.
int solve_running = 0;
int solve_cancel = 0;
// Set in solve_dialog_init and reset on WM_DESTROY, so the progress sink and pump_messages never
// see a closed dialog's handles.
HWND solve_dialog = nullptr;
HWND solve_progress_bar = nullptr;

namespace {

// The Results menu's place on the bar moves one on while a maximised child puts its system
// menu in front.
int results_menu_position()
{
    // Example with menu_count_maximised 12 and menu_pos_results 9: a bar of 13 items gives
    // position 10, a bar of 12 or fewer gives 9.
    HMENU bar = GetMenu(frame_hwnd);
    return GetMenuItemCount(bar) > menu_count_maximised ? menu_pos_results + 1 : menu_pos_results;
}

// The enum procedure overwrites pGP for each Model View it redraws, so the caller's pGP is saved
// and put back afterwards; without an MDI client nothing runs.
void run_on_mdi_children(WNDENUMPROC proc, LPARAM lParam)
{
    if (mdi_client_hwnd == nullptr)
        return;
    plot_params* kept = pGP;
    EnumChildWindows(mdi_client_hwnd, proc, lParam);
    pGP = kept;
}

// GetClassName truncates to the 64-byte buffer, so a class name longer than that never compares
// equal.
bool class_is(HWND window, const char* name)
{
    char class_name[64];
    GetClassName(window, class_name, sizeof class_name);
    return std::strcmp(class_name, name) == 0;
}

} // namespace

// Menu items are greyed by command id and the Results popup by position; the toolbar button goes
// indeterminate rather than disabled when turned off. Nothing happens before the frame exists.
void set_results_commands(int enabled)
{
    if (frame_hwnd == nullptr)
        return;
    HMENU bar = GetMenu(frame_hwnd);
    const UINT state = enabled ? MF_ENABLED : MF_GRAYED;
    // The four result browsers and command 203.
    for (int id : {browser_reactions, browser_deflections, browser_member_forces, browser_member_deflections, 203})
        EnableMenuItem(bar, UINT(id), MF_BYCOMMAND | state);
    SendMessage(main_toolbar_hwnd, TB_SETSTATE, 182,
                MAKELONG(enabled ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE, 0));
    // The Results popup itself has no command id, so it is found by position, which moves when a
    // maximised child adds its system menu.
    EnableMenuItem(bar, UINT(results_menu_position()), MF_BYPOSITION | state);
    // Changes to top-level menu items are not repainted until the bar is redrawn.
    DrawMenuBar(frame_hwnd);
}

// Returns 1 at once when no results exist. Otherwise, after an optional question, it clears the
// flag and the status picture before the children are redrawn, closes the results panel, and
// resets the reopen list so the enumeration records only the browsers it closes now. Only then are
// the results freed and the commands greyed. A 0 from the question leaves everything as it was.
int clear_results(int mode)
{
    if (!results_present)
        return 1;
    if (warn_clear_results) {
        // The question takes the focus, and a field that stores itself when it loses the focus
        // would ask again from inside it: that second change waits for the first answer.
        static bool asking = false;
        // A nested call refuses its change rather than opening a second question.
        if (asking)
            return 0;
        asking = true;
        const INT_PTR answer =
            DialogBoxParam(app_instance, "RESULTSWARNDLG", mdi_client_hwnd, results_warn_dlg_proc, 0);
        asking = false;
        // results_warn_dlg_proc ends with 0 on Cancel and 1 on OK.
        if (answer == 0)
            return 0;
    }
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

// EnumChildWindows visits every descendant, so only direct MDI children are handled. Model Views
// are redrawn with pGP pointing at their own plot_params, and the active one gets toolbar 841.
// Browsers record their id (kept in user data) while slots remain and are destroyed. Beam Detail
// and Detail Expand windows are destroyed. TRUE is always returned so the enumeration goes on.
BOOL clear_results_enum_proc(HWND window, LPARAM)
{
    if (GetParent(window) != mdi_client_hwnd)
        return TRUE;
    if (class_is(window, "Model View")) {
        pGP = reinterpret_cast<plot_params*>(GetWindowLongPtr(window, GWL_USERDATA));
        redraw_view_window(window);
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

// Does nothing when the user keeps the old results or an analysis is already running. The modal
// dialog's return is not used: results_present tells success. On success the results panel is
// created unless the user turned it off, the result windows are reopened, and any locked
// instabilities are reported once. On failure the children are redrawn and the focus goes back to
// the active child.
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

namespace {

// What the analysis shows goes to the dialog's step text and progress bar.
struct dialog_progress final : solve_progress {
    // Control 370 holds the step text; the analysis may replace the initial range through
    // set_range.
    void set_text(const char* text) override { SetDlgItemText(solve_dialog, 370, text); }
    void set_range(int low, int high) override
    {
        SendMessage(solve_progress_bar, PBM_SETRANGE32, WPARAM(low), LPARAM(high));
    }
    void set_pos(int pos) override { SendMessage(solve_progress_bar, PBM_SETPOS, WPARAM(pos), 0); }
    // Each poll also pumps the message queue, so the dialog stays responsive during long steps.
    bool cancel_requested() override { return check_solve_cancel() != 0; }
};

// Handed to the engine as solve_headline_sink; writes to control 371.
void show_solve_headline(const char* text)
{
    SetDlgItemText(solve_dialog, 371, text);
}

// The handle is stored first so the sinks can reach the dialog. The bar sits 10 pixels in from
// each side and is 20 high, centred vertically: a 300 x 120 client area puts it at (10, 50) with
// width 280. Focus goes to Cancel, and the posted WM_SOLVE_START lets the dialog paint before the
// blocking analysis begins.
void solve_dialog_init(HWND dialog)
{
    solve_dialog = dialog;
    centre_dialog_over_frame(dialog, 100);
    RECT client{};
    GetClientRect(dialog, &client);
    solve_progress_bar = CreateWindowEx(0, PROGRESS_CLASS, nullptr, WS_CHILD | WS_VISIBLE, 10,
                                        client.bottom / 2 - 10, client.right - 20, 20, dialog,
                                        nullptr, app_instance, nullptr);
    SendMessage(solve_progress_bar, PBM_SETRANGE, 0, MAKELPARAM(0, 10));
    SendMessage(solve_progress_bar, PBM_SETSTEP, 1, 0);
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    solve_cancel = 0;
    PostMessage(dialog, WM_SOLVE_START, 0, 0);
}

// The progress object lives on this stack frame, so both sinks are cleared after solve_model and
// nothing points at it once the call returns.
void run_analysis()
{
    dialog_progress progress;
    solve_progress_sink = &progress;
    solve_headline_sink = show_solve_headline;
    solve_model();
    solve_progress_sink = nullptr;
    solve_headline_sink = nullptr;
}

// The analysis pumps messages inside this call, so the guard stops a second start while one runs.
// Old results are freed and the flags cleared before the analysis, so a failed run leaves no
// results behind.
void solve_start(HWND dialog)
{
    if (solve_running)
        return;
    solve_running = 1;
    // A backup before every solve once the program has run longer than the backup interval.
    autosave_last_second = 0;
    // Backup suspension is set only after this tick and lifted once the analysis returns.
    autosave_tick();
    autosave_suspended = 1;
    free_results();
    results_present = 0;
    locks_logged = 0;
    set_status_picture(0);
    run_analysis();
    solve_running = 0;
    autosave_suspended = 0;
    // A Cancel pressed after the last poll still ends as a cancellation, through the same error
    // path as any engine error.
    if (solve_cancel)
        pending_error = error_solve_cancelled;
    if (pending_error) {
        show_error_dialog();
        pending_error = 0;
        // matrix_current is cleared along with the results on every failure.
        matrix_current = 0;
        results_present = 0;
        set_status_picture(0);
        free_results();
    } else {
        results_present = 1;
        set_status_picture(1);
        set_results_commands(1);
    }
    // The dialog always ends with 0; solve_command reads results_present instead.
    EndDialog(dialog, 0);
}

} // namespace

// Pumps the queue first so a pending Cancel click is handled, then answers 1 and sets
// pending_error on every call once solve_cancel is set.
int check_solve_cancel()
{
    pump_messages();
    if (!solve_cancel)
        return 0;
    pending_error = error_solve_cancelled;
    return 1;
}

// WM_INITDIALOG returns FALSE because solve_dialog_init already set the focus to Cancel. IDOK,
// which Enter produces, is treated like Cancel. The dialog is closed only by solve_start's
// EndDialog.
INT_PTR solve_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        solve_dialog_init(dialog);
        return FALSE;
    case WM_SOLVE_START:
        solve_start(dialog);
        return TRUE;
    case WM_COMMAND:
        // Cancel, Esc and the close box only ask: the analysis stops at its next check.
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) {
            solve_cancel = 1;
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        solve_dialog = nullptr;
        solve_progress_bar = nullptr;
        return FALSE;
    default:
        if (is_ctlcolor_message(message))
            return grey_dialog_colours(wParam, 0x800000);
        return FALSE;
    }
}

// The check box 4517 mirrors warn_clear_results. Both OK and Cancel store its state, so unticking
// it and cancelling still turns the warning off for later changes. The dialog ends with 1 on OK
// and 0 on Cancel, which is what clear_results tests.
INT_PTR results_warn_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        centre_dialog_over_frame(dialog, 100);
        CheckDlgButton(dialog, 4517, warn_clear_results ? BST_CHECKED : BST_UNCHECKED);
        SetFocus(GetDlgItem(dialog, IDOK));
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)
            return FALSE;
        warn_clear_results = IsDlgButtonChecked(dialog, 4517) == BST_CHECKED ? 1 : 0;
        EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
        return TRUE;
    case WM_HELP:
        show_control_help(lParam);
        return TRUE;
    // Static controls are handled before the general control-colour case so that 14010 and 14011
    // get text colour 0x0000FF.
    case WM_CTLCOLORSTATIC: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        return grey_dialog_colours(wParam, id == 14010 || id == 14011 ? 0x0000FF : 0x000000);
    }
    default:
        if (is_ctlcolor_message(message))
            return grey_dialog_colours(wParam, 0x000000);
        return FALSE;
    }
}

namespace {

// True when any of the six reaction components is a locked value.
bool reaction_locked(const react_rec& r)
{
    for (double v : {r.fx, r.fy, r.fz, r.mx, r.my, r.mz})
        if (is_locked(v))
            return true;
    return false;
}

// Shows joints with label option 2, clears every joint and member selection, then selects each
// joint with a locked reaction. Joint numbers are 1-based: joint 5 sets joint_sel[4]. Numbers
// outside 1 to sizeof joint_sel are skipped, and nothing is selected when react_results is null.
void select_locked_joints(plot_params* view)
{
    view->plot_opt[show_joints] = 1;
    view->plot_opt[joint_labels] = 2;
    std::memset(view->joint_sel, 0, sizeof view->joint_sel);
    std::memset(view->member_sel, 0, sizeof view->member_sel);
    // The last record holds the totals.
    for (int i = 0; react_results && i + 1 < react_count; ++i) {
        const react_rec r = react_results[i];
        if (reaction_locked(r) && r.joint >= 1 && r.joint <= int(sizeof view->joint_sel))
            view->joint_sel[r.joint - 1] = 1;
    }
}

} // namespace

void report_locked_instabilities()
{
    // Any answer other than Yes ends here.
    if (MessageBox(mdi_client_hwnd,
                   "Instabilities were detected and locked for this model!\n\nFor a list of the "
                   "instabilities, review the Reactions results. All\nlocked joints will display "
                   "the message \"LOCKED\" for the reaction\ncorresponding to the direction the "
                   "joint was locked.\n\nWould you like to create a new model view with only the "
                   "locked joints selected?",
                   "Unstable Model", MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    HWND view = nullptr;
    // A failed open leaves view null and ends the report silently.
    open_model_view(&view, CW_USEDEFAULT, CW_USEDEFAULT, 600, 400);
    if (view == nullptr)
        return;
    auto* record = reinterpret_cast<plot_params*>(GetWindowLongPtr(view, GWL_USERDATA));
    if (record == nullptr) {
        MessageBox(mdi_client_hwnd, "Could not get View Pointer !", "Tiling Error", MB_OK);
        return;
    }
    // The new view's plot_params becomes current before its selection is edited, and
    // WM_MODEL_CHANGED makes the view redraw with it.
    pGP = record;
    select_locked_joints(record);
    SendMessage(view, WM_MODEL_CHANGED, 0, 0);
}
