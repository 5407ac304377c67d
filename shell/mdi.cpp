/*
 * Opens, lists and refreshes the MDI children: spreadsheet "Grid Window"s, results "Browser
 * Window"s and "Model View"s, each found by its window class among the MDI client's children.
 * GRIDOPEN and BROWSEROPEN share select_dialog. It fills select_list_ids with the checked ids and
 * destroys the unchecked windows on Ok, and the two commands then open each listed id. pGP is a
 * shared pointer to a view's plot parameters, and functions that walk the views or send
 * WM_MODEL_CHANGED save it first and put it back afterwards. Everything returns early when there
 * is no MDI client.
 */
#include "shell/mdi.h"

#include "platform/win.h"

#include "model/codes.h"
#include "model/records.h"
#include "model/sheet_ids.h"
#include "model/text_copy.h"
#include "reports/detail_windows.h"
#include "sheets/browser_desc.h"
#include "sheets/grid_desc.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/solve_dialog.h"
#include "shell/startup.h"
#include "shell/toolbars.h"
#include "views/projection.h"
#include "views/view_windows.h"

#include <cstdio>
#include <cstring>
#include <vector>

// At the start of a selection dialog this holds the ids of the open windows, capped at
// select_list_slots. After Ok it holds the ids whose boxes are checked.
int select_list_ids[select_list_slots];
int select_list_count = 0;
// Set to 1 only while refresh_all_windows rebuilds and sends.
int windows_refreshing = 0;

namespace {

HMENU child_id(int id)
{
    return reinterpret_cast<HMENU>(intptr_t(id));
}

void error_box(const char* text)
{
    MessageBox(mdi_client_hwnd, text, "Error", MB_ICONERROR);
}

bool class_is(HWND window, const char* name)
{
    // A class name longer than 63 characters is cut before the comparison.
    char class_name[64];
    GetClassName(window, class_name, sizeof class_name);
    return std::strcmp(class_name, name) == 0;
}

std::vector<HWND> mdi_children_of_class(const char* name)
{
    std::vector<HWND> found;
    // Only direct children of the MDI client are visited, from the top of the z-order down.
    for (HWND child = GetWindow(mdi_client_hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (class_is(child, name))
            found.push_back(child);
    return found;
}

// Returns the refusal text for a sheet whose rows need joints or members, or nullptr. The Members,
// Joint Loads and Boundary Conditions sheets need joints, and the two member load sheets need
// members. The Joint Coordinates sheet is never refused.
const char* missing_prerequisite(int id)
{
    if (joint_count == 0) {
        if (id == sheet_members)
            return "No joints are defined, can't open Members spreadsheet!";
        if (id == sheet_joint_loads)
            return "No joints are defined, can't open Joint Loads spreadsheet!";
        if (id == sheet_boundaries)
            return "No joints are defined, can't open Boundary Conditions spreadsheet!";
    }
    if (member_count == 0) {
        if (id == sheet_point_loads)
            return "No members are defined, can't open Member Point Loads spreadsheet!";
        if (id == sheet_dist_loads)
            return "No members are defined, can't open a Member Distributed Loads spreadsheet!";
    }
    return nullptr;
}

HWND create_mdi_child(const char* class_name, const char* title, const grid_rect& saved, int x,
                      int y, int width, int height)
{
    // x == -1 asks for the saved rectangle. The other three numbers are then ignored.
    if (x == -1)
        return CreateMDIWindow(class_name, title, 0, saved.x, saved.y, saved.cx, saved.cy,
                               mdi_client_hwnd, app_instance, 0);
    return CreateMDIWindow(class_name, title, 0, x, y, width, height, mdi_client_hwnd,
                           app_instance, 0);
}

// Centred over the frame, 100 below its top; width and height are the window's, which for a
// top-level window take in its frame.
void place_below_frame_top(HWND dialog, int width, int height)
{
    RECT frame{};
    GetWindowRect(frame_hwnd, &frame);
    const int x = frame.left + ((frame.right - frame.left) - width) / 2;
    MoveWindow(dialog, x, frame.top + 100, width, height, TRUE);
}

// The selection dialogs are measured by their client area: the window grows by its frame.
void place_client_below_frame_top(HWND dialog, int client_width, int client_height)
{
    RECT outer{}, inner{};
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &inner);
    // The window's frame is the outer size less the client size. For example, a client 220 wide in
    // a window 228 wide whose client reports 220 gives a window width of 228.
    place_below_frame_top(dialog, client_width + (outer.right - outer.left) - inner.right,
                          client_height + (outer.bottom - outer.top) - inner.bottom);
}

struct select_box {
    int id;
    const char* text;
};

// Each box id is a sheet id, the same number the sheet window keeps in GWL_USERDATA, so
// CheckDlgButton can check an open window's box by that id.
const select_box sheet_boxes[] = {
    {sheet_joints, "Joint Coordinates"}, {sheet_boundaries, "Boundary Conditions"}, {sheet_members, "Members"},
    {sheet_joint_loads, "Joint Loads"},       {sheet_point_loads, "Member Point Loads"},  {sheet_dist_loads, "Distributed Loads"},
};
const select_box browser_boxes[] = {
    {browser_reactions, "Joint Reactions  "},
    {browser_deflections, "Joint Deflections "},
    {browser_member_forces, "Member Forces     "},
    {browser_member_deflections, "Member Deflections "},
};

HWND add_control(HWND dialog, const char* class_name, const char* text, DWORD style, int x, int y,
                 int width, int height, int id)
{
    HWND control = CreateWindowEx(0, class_name, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x,
                                  y, width, height, dialog, child_id(id), app_instance, nullptr);
    SendMessage(control, WM_SETFONT, WPARAM(font_dialog), 0);
    return control;
}

// The common part of GRIDOPEN and BROWSEROPEN: boxes of the open windows checked, Ok closes
// the windows whose box is cleared.
template <int N>
INT_PTR select_dialog(HWND dialog, UINT message, WPARAM wParam, const select_box (&boxes)[N],
                      const char* window_class, int buttons_y, int client_height, bool enabled)
{
    switch (message) {
    case WM_INITDIALOG: {
        for (int i = 0; i < N; ++i) {
            // The boxes are stacked 20 pixels apart from y = 10. When enabled is false they are
            // all greyed, but they are still checked for the open windows.
            HWND box = add_control(dialog, "Button", boxes[i].text, BS_AUTOCHECKBOX, 10, 10 + 20 * i,
                                   200, 20, boxes[i].id);
            EnableWindow(box, enabled);
        }
        add_control(dialog, "Button", "&Ok", BS_DEFPUSHBUTTON, 15, buttons_y, 80, 20, IDOK);
        add_control(dialog, "Button", "&Cancel", BS_PUSHBUTTON, 105, buttons_y, 80, 20, IDCANCEL);
        select_list_count = 0;
        for (HWND window : mdi_children_of_class(window_class)) {
            const int id = int(GetWindowLongPtr(window, GWL_USERDATA));
            if (select_list_count < select_list_slots)
                select_list_ids[select_list_count++] = id;
            CheckDlgButton(dialog, id, BST_CHECKED);
        }
        // Every selection dialog is 220 wide in its client area.
        place_client_below_frame_top(dialog, 220, client_height);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            select_list_count = 0;
            // On Ok the list is rebuilt from the checked boxes, in table order.
            for (const select_box& box : boxes)
                if (IsDlgButtonChecked(dialog, box.id) == BST_CHECKED)
                    select_list_ids[select_list_count++] = box.id;
            for (HWND window : mdi_children_of_class(window_class)) {
                const int id = int(GetWindowLongPtr(window, GWL_USERDATA));
                bool listed = false;
                for (int i = 0; i < select_list_count; ++i)
                    listed = listed || select_list_ids[i] == id;
                if (!listed)
                    SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(window), 0);
            }
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            // Cancel returns 0, and the callers open nothing.
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        if (is_ctlcolor_message(message))
            return answer_ctlcolor(wParam, 0x000000, 0xC0C0C0, light_grey_brush);
        return FALSE;
    }
}

// The callback for EnumChildWindows, which also visits the children's own descendants, so they
// receive the message as well. It skips the window passed as skip and always returns TRUE, so the
// enumeration runs to the end.
BOOL send_model_changed(HWND window, LPARAM skip)
{
    if (window != reinterpret_cast<HWND>(skip))
        SendMessage(window, WM_MODEL_CHANGED, 0, 0);
    return TRUE;
}

void fill_mdi_client_with_view()
{
    // Without a frame (the tools) there is no window to arrange.
    if (mdi_client_hwnd == nullptr)
        return;
    destroy_all_mdi_children();
    // The client repaints after its children are gone, before the new view fills it from (0, 0).
    UpdateWindow(mdi_client_hwnd);
    RECT client{};
    GetClientRect(mdi_client_hwnd, &client);
    HWND view = nullptr;
    open_model_view(&view, 0, 0, client.right, client.bottom);
}

// The View Client and the graphic-editing strip of a new model's view.
void set_up_new_view(HWND view)
{
    if (pGP) {
        pGP->edit_toolbar_on = 1;
        pGP->grid_on = 1;
    }
    SendMessage(context_toolbar_hwnd, TB_CHECKBUTTON, 5618, MAKELONG(TRUE, 0));
    RECT client{};
    GetClientRect(view, &client);
    // The view surface goes below the toolbar strip, with a 2-pixel border. For example, a client
    // of 600 by 400 with toolbar_height 28 puts it at (2, 28), 596 by 370.
    if (HWND view_client = GetDlgItem(view, view_surface_id)) {
        MoveWindow(view_client, 2, toolbar_height, client.right - 4,
                   client.bottom - toolbar_height - 2, TRUE);
        // The strip is as wide as the screen, so it spans any width the view takes.
        HWND tools = CreateWindowEx(0, "View Edit Tools", nullptr, WS_CHILD | WS_VISIBLE, 0, 0,
                                    screen_width, toolbar_height, view, child_id(353),
                                    app_instance, nullptr);
        if (pGP)
            pGP->edit_toolbar_hwnd = GetDlgItem(tools, 843);
        if (pGP) {
            view_xy(pGP);
            fit_view_extents(1, 1.0);
            set_view_scrollbars(view_client);
            full_redraw(view_client);
        }
    }
    InvalidateRect(view, nullptr, TRUE);
    SendMessage(mdi_client_hwnd, WM_MDIACTIVATE, WPARAM(view), 0);
}

} // namespace

void open_grid_window(int id, int x, int y, int width, int height)
{
    grid_desc* desc = grid_desc_for_id(id);
    if (desc == nullptr || mdi_client_hwnd == nullptr)
        return;
    if (const char* refusal = missing_prerequisite(id)) {
        error_box(refusal);
        return;
    }
    HWND window = FindWindowEx(mdi_client_hwnd, nullptr, "Grid Window", desc->window_title);
    // An open window with that title is restored and focused instead of a second one being made.
    if (window)
        ShowWindow(window, SW_RESTORE);
    else
        window = create_mdi_child("Grid Window", desc->title, desc->window_rect, x, y, width,
                                  height);
    if (window)
        SetFocus(window);
}

void open_browser_window(int id, int x, int y, int width, int height)
{
    browser_desc* desc = browser_desc_for_id(id);
    if (desc == nullptr || !results_present || mdi_client_hwnd == nullptr)
        return;
    if ((id == browser_member_forces || id == browser_member_deflections) && member_count == 0) {
        error_box("No active members are defined, can't open Member Results browser!");
        return;
    }
    // The width the columns need: the right edge of the last column, plus a scroll bar, plus 10.
    const int preferred = desc->column_edge[desc->column_count] + scroll_bar_width + 10;
    copy_text(desc->window_title, sizeof desc->window_title, desc->title);
    // Trailing spaces are cut for the window title. For example, "Member Forces     " becomes
    // "Member Forces", which is also the title FindWindowEx looks for.
    for (std::size_t n = std::strlen(desc->window_title); n > 0 && desc->window_title[n - 1] == ' '; --n)
        desc->window_title[n - 1] = '\0';
    HWND window = FindWindowEx(mdi_client_hwnd, nullptr, "Browser Window", desc->window_title);
    if (window) {
        ShowWindow(window, SW_RESTORE);
    } else {
        window = create_mdi_child("Browser Window", desc->window_title, desc->window_rect, x, y,
                                  width, height);
        RECT r{};
        // Only a new window at its saved rectangle is narrowed to the preferred width; it is never
        // widened. The screen position is turned into MDI client coordinates for MoveWindow.
        if (window && x == -1 && GetWindowRect(window, &r) && r.right - r.left > preferred) {
            POINT top_left{r.left, r.top};
            ScreenToClient(mdi_client_hwnd, &top_left);
            MoveWindow(window, top_left.x, top_left.y, preferred, r.bottom - r.top, TRUE);
        }
    }
    if (window)
        SetFocus(window);
}

void open_model_view(HWND* out, int x, int y, int width, int height)
{
    *out = nullptr;
    if (mdi_client_hwnd == nullptr)
        return;
    *out = CreateMDIWindow("Model View", "Model View", 0, x, y, width, height, mdi_client_hwnd,
                           app_instance, 0);
    if (*out) {
        SetFocus(*out);
        return;
    }
    MessageBox(mdi_client_hwnd, "Could not open a Model View !", "Warning", MB_OK);
}

INT_PTR grid_open_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // The six sheet boxes end at y = 130, with the buttons at 140 and a client 170 high.
    return select_dialog(dialog, message, wParam, sheet_boxes, "Grid Window", 140, 170, true);
}

INT_PTR browser_open_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // The four browser boxes end at y = 90, with the buttons at 100 and a client 130 high. Without
    // results the boxes are greyed.
    return select_dialog(dialog, message, wParam, browser_boxes, "Browser Window", 100, 130,
                         results_present != 0);
}

void select_sheets_command()
{
    if (DialogBoxParam(app_instance, "GRIDOPEN", frame_hwnd, grid_open_dlg_proc, 0) != 1)
        return;
    // Each id is opened at its saved rectangle, and a window already open is only restored.
    const std::vector<int> ids(select_list_ids, select_list_ids + select_list_count);
    for (int id : ids)
        open_grid_window(id, -1, -1, -1, -1);
}

void select_results_command()
{
    if (DialogBoxParam(app_instance, "BROWSEROPEN", frame_hwnd, browser_open_dlg_proc, 0) != 1)
        return;
    const std::vector<int> ids(select_list_ids, select_list_ids + select_list_count);
    for (int id : ids)
        open_browser_window(id, -1, -1, -1, -1);
}

// The member label field of the Member Detail Report dialog.
constexpr int detail_label_field_id = 203;

INT_PTR detail_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        RECT outer{};
        GetWindowRect(dialog, &outer);
        place_below_frame_top(dialog, outer.right - outer.left, outer.bottom - outer.top);
        // A member index left out of range by a smaller model falls back to the first member.
        if (detail_member >= member_count)
            detail_member = 0;
        char label[label_width + 1] = "";
        if (member_count > 0) {
            copy_text(label, sizeof label, beam_label[detail_member].text);
            // The stored label is padded with spaces, which are cut for the field.
            for (std::size_t n = std::strlen(label); n > 0 && label[n - 1] == ' '; --n)
                label[n - 1] = '\0';
        }
        SetDlgItemText(dialog, detail_label_field_id, label);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            char text[191];
            GetDlgItemText(dialog, detail_label_field_id, text, sizeof text);
            char key[191];
            // The typed text is cut to label_width characters before the lookup.
            std::snprintf(key, sizeof key, "%.*s", label_width, text);
            int index = -1;
            find_label(key, beam_label, member_count, 0, &index);
            pending_error = 0;
            // An unknown label shows an error and keeps the dialog open.
            if (index < 0) {
                MessageBox(dialog, "Invalid Label!", "Error", MB_ICONERROR);
                return TRUE;
            }
            detail_member = index;
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        if (is_ctlcolor_message(message))
            return answer_ctlcolor(wParam, 0x800000, 0xC0C0C0, light_grey_brush);
        return FALSE;
    }
}

void member_detail_command()
{
    if (!results_present)
        return;
    if (DialogBoxParam(app_instance, "DETAILDLG", frame_hwnd, detail_dlg_proc, 0) != 1)
        return;
    // The report opens only after Ok, for the member found from the label.
    open_beam_detail(detail_member);
}

void reopen_default_view()
{
    fill_mdi_client_with_view();
}

void show_single_view()
{
    fill_mdi_client_with_view();
}

void open_new_model_view()
{
    if (mdi_client_hwnd == nullptr)
        return;
    destroy_all_mdi_children();
    UpdateWindow(mdi_client_hwnd);
    RECT client{};
    GetClientRect(mdi_client_hwnd, &client);
    HWND view = nullptr;
    open_model_view(&view, 0, 0, client.right, client.bottom);
    if (view == nullptr)
        return;
    // The new view keeps its plot parameters in GWL_USERDATA, and pGP is pointed at them before
    // the view is set up.
    pGP = reinterpret_cast<plot_params*>(GetWindowLongPtr(view, GWL_USERDATA));
    SendMessage(mdi_client_hwnd, WM_MDIMAXIMIZE, WPARAM(view), 0);
    set_up_new_view(view);
}

void reopen_results_windows()
{
    if (mdi_client_hwnd == nullptr)
        return;
    plot_params* kept = pGP;
    for (HWND view : mdi_children_of_class("Model View")) {
        // Each view is reached through pGP, which is set back to kept after the loop.
        pGP = reinterpret_cast<plot_params*>(GetWindowLongPtr(view, GWL_USERDATA));
        if (pGP == nullptr)
            continue;
        if (pGP->draw_mode && pGP->edit_toolbar_hwnd)
            SendMessage(pGP->edit_toolbar_hwnd, TB_PRESSBUTTON, 3602, MAKELONG(FALSE, 0));
        pGP->draw_mode = 0;
        // An armed click mode would change the model under the new results.
        pGP->edit_mode = 0;
        pGP->edit_box = 0;
    }
    pGP = kept;
    if (edit_dialog_hwnd) {
        DestroyWindow(edit_dialog_hwnd);
        edit_dialog_hwnd = nullptr;
    }
    // The list is opened from its end, so its first window is opened last and keeps the focus. For
    // example, a list of A, B opens B, then A.
    for (int i = reopen_browser_count - 1; i >= 0; --i)
        open_browser_window(reopen_browser_list[i], -1, -1, -1, -1);
    refresh_all_windows(0);
    HWND active = active_mdi_child();
    // The view toolbar is chosen only when the active child is a Model View.
    if (active && class_is(active, "Model View"))
        set_child_toolbar(toolbar_view);
}

void refresh_all_windows(int rebuild_headings)
{
    windows_refreshing = 1;
    if (rebuild_headings) {
        // The headings of all six sheets and four browsers are rebuilt before any window rebuilds
        // itself.
        for (int id : {sheet_joints, sheet_boundaries, sheet_members, sheet_joint_loads, sheet_point_loads, sheet_dist_loads})
            build_sheet_headings(id, grid_desc_for_id(id));
        for (int id : {browser_deflections, browser_reactions, browser_member_forces, browser_member_deflections})
            format_browser_headers(id, browser_desc_for_id(id));
    }
    plot_params* kept = pGP;
    if (mdi_client_hwnd)
        EnumChildWindows(mdi_client_hwnd, send_model_changed, 0);
    pGP = kept;
    windows_refreshing = 0;
}

void refresh_other_windows()
{
    if (mdi_client_hwnd == nullptr)
        return;
    plot_params* kept = pGP;
    // The active child is passed as skip, so every other window receives WM_MODEL_CHANGED.
    EnumChildWindows(mdi_client_hwnd, send_model_changed, LPARAM(active_mdi_child()));
    pGP = kept;
}
