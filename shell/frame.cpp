/*
 * Builds and runs the MDI frame window. On WM_CREATE it makes the two toolbars, the View Select
 * strip, the status areas and the subclassed MDI client, and on WM_SIZE it lays them out again
 * from toolbar_height and status_bar_height. Commands go through frame_wm_command, which refuses
 * all of them during a solve or a print and otherwise routes each one by frame_command_route to
 * frame_command, the active child or DefFrameProc. A timer drives autosave and the closing of the
 * splash window. WM_CLOSE cancels a running solve or print, or asks the save question, before the
 * frame is destroyed.
 */
#include "shell/frame.h"

#include "platform/win.h"

#include "model/autosave.h"
#include "model/defaults.h"
#include "model/file.h"
#include "model/records.h"
#include "model/text_copy.h"
#include "model/undo.h"
#include "reports/report_dialog.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "resources/string_table.h"
#include "sheets/grid_desc.h"
#include "shell/about.h"
#include "shell/command_line.h"
#include "shell/command_routing.h"
#include "shell/draw_resources.h"
#include "shell/error_dialog.h"
#include "shell/file_commands.h"
#include "shell/global_dialog.h"
#include "shell/mdi.h"
#include "shell/panels.h"
#include "shell/print_progress.h"
#include "shell/recent_menu.h"
#include "shell/relabel_dialogs.h"
#include "shell/solve_dialog.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "shell/toolbars.h"
#include "shell/units_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

HWND main_toolbar_hwnd = nullptr;
HWND context_toolbar_hwnd = nullptr;
HWND view_select_hwnd = nullptr;
HWND status_area_hwnd = nullptr;
HWND status_bar_hwnd = nullptr;
HWND status_picture_area_hwnd = nullptr;
HWND status_picture = nullptr;
// The main toolbar's height as created; the context toolbar, the View Select width and the status
// strips are all placed from it.
int toolbar_height = 0;
// Two toolbar rows, main above and context below; the MDI client and View Select start under both.
int toolbars_height = 0;
// Measured after the status bar has its font; layout_frame_children uses it for the bottom strip.
int status_bar_height = 0;
// Set once WM_CLOSE has got past the save question, and again on WM_DESTROY.
int program_closing = 0;

namespace {

// The MDI client's own procedure; mdi_client_subclass_proc passes it every message it does not
// consume.
WNDPROC mdi_client_proc = nullptr;

// CreateWindowEx takes a child's control id in its HMENU argument, so the int is cast to that
// type.
HMENU child_id(int id)
{
    return reinterpret_cast<HMENU>(intptr_t(id));
}

int window_height(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r.bottom - r.top;
}

// status_part_edges computes the right edges of the parts, and SB_SETPARTS applies them; this runs
// on creation and on every resize.
void set_status_parts(int client_width)
{
    int edges[status_parts_count];
    status_part_edges(client_width, edges);
    SendMessage(status_bar_hwnd, SB_SETPARTS, status_parts_count, LPARAM(edges));
}

void create_status_areas(HWND frame)
{
    RECT client{};
    GetClientRect(frame, &client);
    // The status bar's height is not known yet, so the strip is first placed one toolbar height
    // above the bottom; layout_frame_children later places it by status_bar_height.
    const int y = client.bottom - toolbar_height;
    status_area_hwnd = CreateWindowEx(0, "Status Area", nullptr, WS_CHILD | WS_VISIBLE,
                                      toolbar_height - 1 + status_picture_width, y, screen_width,
                                      toolbar_height, frame, nullptr, app_instance, nullptr);
    // Created with zero size because a status bar sizes and places itself inside its parent; its
    // height can therefore be read once the dialog font is set.
    status_bar_hwnd = CreateWindowEx(0, STATUSCLASSNAME, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                     status_area_hwnd, nullptr, app_instance, nullptr);
    SendMessage(status_bar_hwnd, WM_SETFONT, WPARAM(font_dialog), 0);
    status_bar_height = window_height(status_bar_hwnd);
    set_status_parts(client.right);
    set_status_text(0, "Press Ctrl-N to start a New File");

    status_picture_area_hwnd = CreateWindowEx(0, "Status Area", nullptr, WS_CHILD | WS_VISIBLE,
                                              toolbar_height - 1, y, status_picture_width,
                                              toolbar_height, frame, nullptr, app_instance, nullptr);
    // Sized to its picture, as a bitmap static sizes itself.
    BITMAP picture{};
    GetObject(bitmap_static_no, sizeof picture, &picture);
    status_picture = CreateWindowEx(0, "Static", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, 10, 1,
                                    picture.bmWidth, picture.bmHeight, status_picture_area_hwnd,
                                    child_id(871), app_instance, nullptr);
    set_status_picture(0);
}

// The Window submenu at menu_pos_window receives the list of MDI children, numbered from
// mdi_first_child_id. The client starts at zero size because layout_frame_children gives it its
// area.
void create_mdi_client(HWND frame)
{
    CLIENTCREATESTRUCT ccs{};
    ccs.hWindowMenu = GetSubMenu(GetMenu(frame), menu_pos_window);
    ccs.idFirstChild = mdi_first_child_id;
    mdi_client_hwnd = CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                     WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, frame,
                                     child_id(1), app_instance, &ccs);
    // SetWindowLongPtr returns the previous procedure, which is kept so the subclass can chain to
    // it.
    mdi_client_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(mdi_client_hwnd, GWL_WNDPROC, LONG_PTR(mdi_client_subclass_proc)));
}

void frame_create(HWND frame)
{
    frame_hwnd = frame;
    set_frame_caption();
    save_control_wndprocs(frame);
    frame_accel = LoadAccelerators(app_instance, main_menu_name);
    create_main_toolbar(frame);
    // Must be read before the context toolbar, View Select, the status areas and the MDI client
    // are made, since each is placed from toolbar_height.
    toolbar_height = window_height(main_toolbar_hwnd);
    toolbars_height = 2 * toolbar_height;
    context_toolbar_hwnd = CreateToolbarEx(frame, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS |
                                                      CCS_NOPARENTALIGN,
                                           1, 29, app_instance, 817, nullptr, 0, 18, 17, 18, 17,
                                           sizeof(TBBUTTON));
    // SetClassLong changes the cursor of the whole toolbar class, not only this window.
    SetClassLong(context_toolbar_hwnd, GCL_HCURSOR, LONG_PTR(hand_cursor));
    // Overlaps the main toolbar by 4 pixels and spans the full screen width; layout_frame_children
    // repeats this move after every TB_AUTOSIZE.
    MoveWindow(context_toolbar_hwnd, 0, toolbar_height - 4, screen_width, toolbar_height, TRUE);
    view_select_hwnd = CreateWindowEx(0, "View Select", nullptr, WS_CHILD | WS_VISIBLE, 0,
                                      toolbars_height, toolbar_height - 1, screen_height, frame,
                                      child_id(351), app_instance, nullptr);
    create_status_areas(frame);
    create_mdi_client(frame);
    // The tick count and the autosave clock are zeroed here because frame_timer_tick advances both
    // from this point.
    SetTimer(frame, frame_timer, frame_timer_ms, nullptr);
    timer_ticks = 0;
    autosave_last_second = 0;
}

void frame_timer_tick()
{
    timer_ticks += 1;
    autosave_tick();
    // Integer halving: with splash_seconds 3, ticks 6 and 7 both give 3, so the splash closes on
    // tick 8, where 8 / 2 = 4 > 3.
    if (timer_ticks / 2 > splash_seconds && splash_hwnd)
        close_splash_window();
}

void tooltip_text(TOOLTIPTEXT* tip)
{
    tip->hinst = app_instance;
    // The tooltip is the string-table entry numbered by the button's command id, loaded into the
    // record's own buffer.
    load_string(int(tip->hdr.idFrom), tip->szText, sizeof tip->szText);
    tip->lpszText = tip->szText;
}

void menu_select(WPARAM wParam)
{
    const UINT flags = HIWORD(wParam);
    // A popup entry carries its position, not a command: it shows nothing.
    if (flags == 0xFFFF || (flags & MF_POPUP)) {
        set_status_text(0, "");
        return;
    }
    char text[201];
    // The status line shows the string numbered like the command id; an id with no string clears
    // the line.
    if (load_string(LOWORD(wParam), text, sizeof text) == 0)
        text[0] = '\0';
    set_status_text(0, text);
}

void open_file_from_command_line(const char* command_line)
{
    // Open from WM_OPEN_FILE: results must be cleared first, then the save question is asked. Only
    // after both succeed are the windows destroyed and the path taken from the command line is
    // read.
    if (results_present && !clear_results(0))
        return;
    if (!check_for_save(frame_hwnd))
        return;
    destroy_all_mdi_children();
    UpdateWindow(frame_hwnd);
    close_splash_window();
    char path[command_line_buffer];
    command_line_path(command_line, path);
    read_model_with_wait_cursor(path);
}

INT_PTR run_dialog(const char* name, HWND owner, DLGPROC proc)
{
    // Passes no init parameter; the return value is the dialog's EndDialog result, which the
    // relabel and round-off commands test for > 0.
    return DialogBoxParam(app_instance, name, owner, proc, 0);
}

void frame_command(HWND frame, int id)
{
    switch (id) {
    case cmd_file_new: file_new_command(); return;
    case cmd_file_open: file_open_command(); return;
    case cmd_file_close:
        if (HWND active = active_mdi_child())
            SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(active), 0);
        return;
    case cmd_file_save: file_save_command(); return;
    case cmd_file_save_as: file_save_as_command(); return;
    case cmd_page_setup: page_setup_command(); return;
    case cmd_exit: SendMessage(frame, WM_CLOSE, 0, 0); return;
    case cmd_help_topics: WinHelp(frame, help_path, HELP_FINDER, 0); return;
    case cmd_about: run_dialog("ABOUTDLG", frame, about_dlg_proc); return;
    case cmd_global: run_dialog("GLOBALDLG", mdi_client_hwnd, global_dlg_proc); return;
    case cmd_units: run_dialog("UNITS_DIALOG_2D", frame, units_dlg_proc); return;
    case cmd_new_view: {
        HWND view = nullptr;
        // view is only an out parameter; the new window's handle is not kept.
        open_model_view(&view, CW_USEDEFAULT, CW_USEDEFAULT, 600, 400);
        return;
    }
    case cmd_select_sheets: select_sheets_command(); return;
    case cmd_select_results: select_results_command(); return;
    case cmd_refresh: refresh_all_windows(0); return;
    case cmd_solve: solve_command(); return;
    case cmd_clear_results: clear_results(0); return;
    case cmd_member_detail: member_detail_command(); return;
    case cmd_relabel_joints:
        // Only a positive dialog result refreshes all windows.
        if (run_dialog("JOINTRELABELDLG", frame, relabel_joints_dlg_proc) > 0)
            refresh_all_windows(0);
        return;
    case cmd_relabel_members:
        if (run_dialog("MEMBERRELABELDLG", frame, relabel_members_dlg_proc) > 0)
            refresh_all_windows(0);
        return;
    case cmd_round_off:
        // Round Off opens only when clear_results(0) succeeds; the relabel dialogs do not call it.
        if (clear_results(0) && run_dialog("ROUNDCOORDDLG", frame, roundcoord_dlg_proc) > 0)
            refresh_all_windows(0);
        return;
    case cmd_arrange_icons: ArrangeIconicWindows(mdi_client_hwnd); return;
    case cmd_cascade: CascadeWindows(mdi_client_hwnd, MDITILE_SKIPDISABLED, nullptr, 0, nullptr); return;
    case cmd_tile_vertical: TileWindows(mdi_client_hwnd, MDITILE_VERTICAL, nullptr, 0, nullptr); return;
    case cmd_tile_horizontal: TileWindows(mdi_client_hwnd, MDITILE_HORIZONTAL, nullptr, 0, nullptr); return;
    case cmd_original_tiling: reopen_default_view(); return;
    case cmd_close_all: destroy_all_mdi_children(); return;
    case cmd_single_view: show_single_view(); return;
    case sheet_joints: case sheet_boundaries: case sheet_members: case sheet_joint_loads: case sheet_point_loads: case sheet_dist_loads:
        open_grid_window(id, -1, -1, -1, -1);
        return;
    case browser_deflections: case browser_reactions: case browser_member_forces: case browser_member_deflections:
        open_browser_window(id, -1, -1, -1, -1);
        return;
    case cmd_data_entry_panel: case cmd_results_panel: panel_option_command(id); return;
    default:
        // Recent entries use a contiguous id range: cmd_recent_first + 2 opens index 2.
        if (id >= cmd_recent_first && id <= cmd_recent_last)
            open_recent_file(id - cmd_recent_first);
        return;
    }
}

LRESULT frame_wm_command(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every command closes the splash window, even one that the guard below then refuses.
    close_splash_window();
    // Nothing may change or free the model while a solve or a print uses it.
    if (solve_running || print_monitor_hwnd)
        return 0;
    const int id = LOWORD(wParam);
    HWND active = active_mdi_child();
    switch (frame_command_route(id)) {
    case command_route::frame:
        frame_command(frame, id);
        return 0;
    case command_route::print:
        // With no active child, the print command opens the report dialog instead.
        if (active)
            SendMessage(active, WM_COMMAND, wParam, lParam);
        else
            run_dialog("REPORT_DIALOG", mdi_client_hwnd, report_dlg_proc);
        return 0;
    case command_route::undo_redo:
        // The model-wide undo and redo run only when no child is active to take the command.
        if (active)
            SendMessage(active, WM_COMMAND, wParam, lParam);
        else if (id == cmd_undo)
            undo_command();
        else
            redo_command();
        return 0;
    case command_route::forward:
        if (active)
            SendMessage(active, WM_COMMAND, wParam, lParam);
        return 0;
    // Breaks out so DefFrameProc handles the id; this is how the Window menu's child entries
    // activate their windows.
    case command_route::default_proc:
        break;
    }
    return DefFrameProc(frame, mdi_client_hwnd, message, wParam, lParam);
}

} // namespace

void status_part_edges(int client_width, int edges[status_parts_count])
{
    // Only the width to the right of the picture is split: with w = 1000 the three edges are 500 +
    // 50 = 550, 750 and 1000.
    const int w = client_width - status_picture_width;
    edges[0] = w / 2 + w / 20;
    edges[1] = edges[0] + w / 5;
    edges[2] = edges[1] + w / 4;
}

void layout_frame_children(HWND frame)
{
    RECT client{};
    GetClientRect(frame, &client);
    // The status strip sits on the bottom edge, and the MDI client fills the area between the
    // toolbars, the View Select column of width toolbar_height and that strip.
    const int y = client.bottom - status_bar_height;
    MoveWindow(status_area_hwnd, toolbar_height - 1 + status_picture_width, y, screen_width,
               status_bar_height, TRUE);
    MoveWindow(status_picture_area_hwnd, toolbar_height - 1, y, status_picture_width,
               status_bar_height, TRUE);
    MoveWindow(mdi_client_hwnd, toolbar_height, toolbars_height, client.right - toolbar_height,
               client.bottom - status_bar_height - toolbars_height, TRUE);
    // The whole frame is invalidated so that gaps uncovered by the moves are repainted.
    InvalidateRect(frame, nullptr, TRUE);
    UpdateWindow(mdi_client_hwnd);
    SendMessage(main_toolbar_hwnd, TB_AUTOSIZE, 0, 0);
    SendMessage(context_toolbar_hwnd, TB_AUTOSIZE, 0, 0);
    MoveWindow(context_toolbar_hwnd, 0, toolbar_height - 4, screen_width, toolbar_height, TRUE);
    // The status bar gets a WM_SIZE with the frame's client size so it fits itself again, and its
    // parts are then recomputed for the new width.
    SendMessage(status_bar_hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(WORD(client.right), WORD(client.bottom)));
    set_status_parts(client.right);
    UpdateWindow(mdi_client_hwnd);
}

void set_frame_caption()
{
    // With model_path "a.v2e" the caption reads app_title + " - [a.v2e]"; copy_text bounds it to
    // frame_caption.
    const std::string caption = std::string(app_title) + " - [" + model_path + "]";
    copy_text(frame_caption, sizeof frame_caption, caption.c_str());
    update_frame_caption();
}

HWND active_mdi_child()
{
    // Answers null before the client exists and after it is destroyed, so it can be called during
    // start-up and shut-down.
    if (mdi_client_hwnd == nullptr || !IsWindow(mdi_client_hwnd))
        return nullptr;
    return reinterpret_cast<HWND>(SendMessage(mdi_client_hwnd, WM_MDIGETACTIVE, 0, 0));
}

void destroy_all_mdi_children()
{
    if (mdi_client_hwnd == nullptr)
        return;
    // The children are collected first because WM_MDIDESTROY unlinks each one from the sibling
    // chain that GetWindow walks; IsWindow skips any that vanished while an earlier one was
    // destroyed.
    std::vector<HWND> children;
    for (HWND child = GetWindow(mdi_client_hwnd, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children)
        if (IsWindow(child))
            SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(child), 0);
}

void ctrl_alt_shortcut(int key)
{
    struct shortcut {
        int key;
        int id;
    };
    // Ctrl+Alt+letter opens a browser when results exist and a data sheet otherwise. 'E' and 'D'
    // therefore mean different windows in the two states, and 'G' works only without results.
    static const shortcut with_results[] = {{'D', browser_deflections}, {'E', browser_member_deflections},
                                            {'F', browser_member_forces}, {'R', browser_reactions}};
    static const shortcut without_results[] = {{'C', sheet_joints}, {'O', sheet_boundaries}, {'E', sheet_members},
                                               {'N', sheet_joint_loads}, {'P', sheet_point_loads}, {'D', sheet_dist_loads}};
    if (results_present) {
        for (const shortcut& s : with_results)
            if (s.key == key)
                open_browser_window(s.id, -1, -1, -1, -1);
        return;
    }
    for (const shortcut& s : without_results)
        if (s.key == key)
            open_grid_window(s.id, -1, -1, -1, -1);
    if (key == 'G')
        SendMessage(frame_hwnd, WM_COMMAND, cmd_global, 0);
}

LRESULT mdi_client_subclass_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN) {
        // GetKeyState is negative while the key is down; a Ctrl+Alt key is consumed and never
        // reaches the client procedure.
        if (GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) < 0) {
            ctrl_alt_shortcut(int(wParam));
            return 0;
        }
        // F1 opens the help contents, and the key still goes on to the client procedure.
        if (wParam == WPARAM(VK_F1))
            WinHelp(hwnd, help_path, HELP_FINDER, 0);
    }
    return CallWindowProc(mdi_client_proc, hwnd, message, wParam, lParam);
}

LRESULT frame_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        frame_create(hwnd);
        return 0;
    case WM_SIZE:
        layout_frame_children(hwnd);
        return 0;
    case WM_TIMER:
        if (wParam == frame_timer)
            frame_timer_tick();
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->code == TTN_NEEDTEXT)
            tooltip_text(reinterpret_cast<TOOLTIPTEXT*>(lParam));
        return 0;
    }
    case WM_MENUSELECT:
        menu_select(wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        close_splash_window();
        return 0;
    case WM_COMMAND:
        return frame_wm_command(hwnd, message, wParam, lParam);
    // lParam carries the command-line text. Like any command, it is ignored while a solve or a
    // print runs.
    case WM_OPEN_FILE:
        if (solve_running || print_monitor_hwnd)
            return 0;
        open_file_from_command_line(reinterpret_cast<const char*>(lParam));
        return 0;
    case WM_CLOSE:
        // A close request during the analysis is its Cancel.
        if (solve_running) {
            solve_cancel = 1;
            return 0;
        }
        if (print_monitor_hwnd) {
            print_abort = 1;
            return 0;
        }
        // If the save question is refused the frame stays open; otherwise the timer stops, and the
        // break lets DefFrameProc destroy the window.
        if (!check_for_save(hwnd))
            return 0;
        program_closing = 1;
        KillTimer(hwnd, frame_timer);
        break;
    case WM_DESTROY:
        // Column widths are stored before shutdown_cleanup. program_closing is set again because a
        // window can be destroyed without first receiving WM_CLOSE.
        store_table_column_widths();
        shutdown_cleanup();
        program_closing = 1;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefFrameProc(hwnd, mdi_client_hwnd, message, wParam, lParam);
}
