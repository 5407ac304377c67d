/*
 * Runs the "Model View" MDI child windows. Each view owns a plot_params record that is kept in its
 * window user data. model_view_wnd_proc points the global pGP at that record while a message is
 * handled, and view_message then routes the message to creation, sizing, activation, keys, the
 * popup menu or commands. A command either changes display options in pGP and redraws through
 * command_redraw, or is forwarded to the view's edit tools window or to the selection window, or
 * is run by its own handler. Most helpers read pGP rather than taking a record, so pGP must be set
 * before they are called.
 */
#include "views/view_windows.h"

#include "platform/win.h"

#include "model/edit.h"
#include "model/records.h"
#include "model/results.h"
#include "model/undo.h"
#include "shell/frame.h"
#include "shell/mdi.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "shell/toolbars.h"
#include "views/legends.h"
#include "views/projection.h"
#include "views/selection_dialogs.h"
#include "views/view_client.h"
#include "views/view_paint.h"
#include "views/view_print.h"

#include <new>

// Set to 1 only while clone_command's open_model_view call runs; for that call clone_source points
// at the record of the view being cloned.
int clone_request = 0;
plot_params* clone_source = nullptr;

namespace {

// Commands of the view.
constexpr int cmd_print = 105, cmd_print_view = 5501, cmd_copy = 130, cmd_clone = 220;
constexpr int cmd_recall_dialog = 950, cmd_help = 5020, cmd_undo = 5006, cmd_redo = 5005;
constexpr int cmd_axial = 3431, cmd_shear = 3432, cmd_moment = 3433, cmd_deflected = 3434;
constexpr int cmd_section_values = 3435, cmd_react_x = 3436, cmd_react_y = 3437,
              cmd_react_moment = 3438;
constexpr int cmd_zoom_in = 5612, cmd_zoom_out = 5613, cmd_zoom_box = 5614, cmd_zoom_full = 5617;
constexpr int cmd_edit_toolbar = 5618, cmd_axes = 5619, cmd_joint_labels = 5620,
              cmd_boundaries = 5621, cmd_loads = 5623, cmd_saved_views = 5624,
              cmd_member_labels = 5626, cmd_end_marks = 5629;
constexpr int cmd_exclude = 5033, cmd_draw_members = 3602;
constexpr int view_help_context = 300;

bool is_tool_command(int id)
{
    // These ids are forwarded to the View Edit Tools window; cmd_draw_members (3602) is one of
    // them.
    return (id >= 3600 && id <= 3603) || id == 3605 || id == 3606 || (id >= 3613 && id <= 3622);
}

bool is_selection_command(int id)
{
    return id == cmd_exclude || (id >= 5700 && id <= 5712);
}

// Escape uses this to choose between cancelling the armed modes and closing the view.
bool any_mode()
{
    const plot_params& p = *pGP;
    return p.edit_mode || p.zoom_box || p.box_select_mode || p.line_select_mode ||
           p.poly_select_mode || p.detail_mode || p.draw_mode;
}

// --- creation and the edit tools ------------------------------------------------------------

LRESULT view_create(HWND view)
{
    // The view's own scroll bars are hidden because the surface child is created with its own.
    ShowScrollBar(view, SB_BOTH, FALSE);
    auto* record = new (std::nothrow) plot_params{};
    if (!record)
        alloc_failure("plot parameters");
    RECT client{};
    GetClientRect(view, &client);
    // pGP must point at the new record before init_pGP, which takes no record argument. A 600 x
    // 400 client, for example, gives init_pGP(0, 0, 576, 376).
    pGP = record;
    init_pGP(0, 0, client.right - 24, client.bottom - 24);
    // From here on, view_record finds the record, so model_view_wnd_proc passes every later
    // message to view_message.
    SetWindowLongPtr(view, GWL_USERDATA, LONG_PTR(record));
    register_view_selection(record->joint_sel, record->member_sel);
    // The surface is inset 2 pixels on each side, the same placement that place_surface uses
    // without the edit toolbar.
    CreateWindowEx(WS_EX_CLIENTEDGE, "View Client", nullptr,
                   WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 2, 2, client.right - 4,
                   client.bottom - 4, view, reinterpret_cast<HMENU>(view_surface_id),
                   app_instance, nullptr);
    return 0;
}

void view_destroy(HWND view)
{
    plot_params* record = view_record(view);
    // The record is null when creation stopped before it was stored.
    if (!record)
        return;
    unregister_view_selection(record->joint_sel);
    if (record->mem_dc)
        DeleteDC(record->mem_dc);
    if (record->bitmap)
        DeleteObject(record->bitmap);
    // The user data is cleared before the delete, so any later message finds no record and
    // view_message is skipped for it.
    SetWindowLongPtr(view, GWL_USERDATA, 0);
    delete record;
    // pGP pointed at this record for the message; model_view_wnd_proc leaves it null unless
    // another view's record was current before.
    pGP = nullptr;
}

void place_surface(HWND view)
{
    HWND surface = view_surface(view);
    if (!surface)
        return;
    RECT client{};
    GetClientRect(view, &client);
    // With the edit toolbar, the surface starts below it and keeps a 2-pixel bottom margin. A
    // 400-high client with toolbar_height 28 gives top 28 and height 370.
    if (pGP->edit_toolbar_on)
        MoveWindow(surface, 2, toolbar_height, client.right - 4,
                   client.bottom - toolbar_height - 2, TRUE);
    else
        MoveWindow(surface, 2, 2, client.right - 4, client.bottom - 4, TRUE);
}

void view_size(HWND view, WPARAM kind)
{
    // Nothing is done while the view is minimized or when no record is current.
    if (kind == SIZE_MINIMIZED || !pGP)
        return;
    place_surface(view);
    if (HWND surface = view_surface(view))
        InvalidateRect(surface, nullptr, TRUE);
    if (pGP->edit_toolbar_on && pGP->edit_toolbar_hwnd)
        SendMessage(pGP->edit_toolbar_hwnd, TB_AUTOSIZE, 0, 0);
}

// --- redraws ----------------------------------------------------------------------------------

void show_member_legend(HWND surface)
{
    HWND legend = GetDlgItem(surface, view_member_legend_id);
    if (!legend)
        return;
    if (!member_legend_wanted(view_member_legend_id)) {
        ShowWindow(legend, SW_HIDE);
        return;
    }
    // The legend height is measured with a screen DC of the surface. The legend is then placed at
    // the top right, 2 pixels from the right edge.
    HDC dc = GetDC(surface);
    int height = 0;
    member_legend_height(dc, surface, &height);
    ReleaseDC(surface, dc);
    RECT client{};
    GetClientRect(surface, &client);
    MoveWindow(legend, client.right - member_legend_width - 2, 1, member_legend_width, height,
               TRUE);
    ShowWindow(legend, SW_SHOW);
    InvalidateRect(legend, nullptr, TRUE);
}

// "Redraw" of the command table: legend, placement at the same scale, scroll bars, picture.
void command_redraw(HWND view)
{
    HWND surface = view_surface(view);
    if (!surface)
        return;
    show_member_legend(surface);
    // fit_view_extents runs before the scroll bars because set_view_scrollbars reads the extents
    // from pGP; the picture is drawn last.
    fit_view_extents(0, 1.0);
    set_view_scrollbars(surface);
    full_redraw(surface);
}

void view_model_changed(HWND view)
{
    HWND surface = view_surface(view);
    if (!surface)
        return;
    // Unlike command_redraw, this does not refit the extents or reset the scroll bars, so the
    // scale and scroll position are kept.
    if (HWND legend = GetDlgItem(surface, view_member_legend_id)) {
        if (member_legend_wanted(view_member_legend_id))
            show_member_legend(surface);
        else
            ShowWindow(legend, SW_HIDE);
    }
    place_view_overlays(surface);
    full_redraw(surface);
}

// --- activation -------------------------------------------------------------------------------

void clear_read_outs()
{
    set_status_text(1, "");
    set_status_text(2, "");
}

void view_losing_activation(HWND gaining, plot_params& record)
{
    // The edit modes are cleared on the view losing activation, so they do not stay armed while
    // another window is active.
    record.edit_mode = 0;
    record.edit_box = 0;
    if (edit_dialog_hwnd) {
        DestroyWindow(edit_dialog_hwnd);
        edit_dialog_hwnd = nullptr;
        // Destroying the edit dialog can move focus, so the window gaining activation is restored
        // and given focus again.
        if (gaining) {
            ShowWindow(gaining, SW_RESTORE);
            SetFocus(gaining);
        }
    }
    clear_read_outs();
    // With no window gaining activation, no view is active and the child toolbar is removed.
    if (!gaining)
        set_child_toolbar(toolbar_none);
}

void view_gaining_activation(HWND view, plot_params& record)
{
    // pGP is set here so that the redraw and every later call use this view's record.
    pGP = &record;
    if (HWND surface = view_surface(view))
        full_redraw(surface);
    SendMessage(main_toolbar_hwnd, TB_SETSTATE, cmd_copy, MAKELONG(TBSTATE_ENABLED, 0));
    set_child_toolbar(toolbar_view);
    clear_read_outs();
    // The zoom box survives activation, so its pressed button and cursor are put back. Otherwise
    // the prompt of any other armed mode is shown.
    if (record.zoom_box == 1) {
        SendMessage(context_toolbar_hwnd, TB_PRESSBUTTON, cmd_zoom_box, MAKELONG(TRUE, 0));
        SetCursor(LoadCursor(app_instance, "ZOOMCURSOR"));
        show_status_help(cmd_zoom_box);
    } else if (const int prompt = armed_mode_prompt(record)) {
        show_status_help(prompt);
    }
}

// The view's own record, not whatever the current one is after the calls made meanwhile: the
// toolbar change and the redraw may let other windows' messages through (a paint that waits
// for the screen), and an activation can come while the view has no record yet or any more.
void view_activate(HWND view, HWND losing, HWND gaining)
{
    plot_params* record = view_record(view);
    if (!record)
        return;
    if (losing == view)
        view_losing_activation(gaining, *record);
    if (gaining == view)
        view_gaining_activation(view, *record);
}

// --- commands ---------------------------------------------------------------------------------

void toggle_value(int& value, int on)
{
    // A different value replaces the current one, and the same value clears it. With on = 6, 2
    // becomes 6 and 6 becomes 0.
    value = value == on ? 0 : on;
}

void zoom_box_command()
{
    // The button state, the cursor and the status prompt follow the zoom_box flag. Turning it off
    // clears status pane 0.
    if (pGP->zoom_box == 0) {
        pGP->zoom_box = 1;
        SendMessage(context_toolbar_hwnd, TB_PRESSBUTTON, cmd_zoom_box, MAKELONG(TRUE, 0));
        SetCursor(LoadCursor(app_instance, "ZOOMCURSOR"));
        show_status_help(cmd_zoom_box);
        return;
    }
    pGP->zoom_box = 0;
    SendMessage(context_toolbar_hwnd, TB_PRESSBUTTON, cmd_zoom_box, MAKELONG(FALSE, 0));
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    set_status_text(0, "");
}

void axes_command(HWND view)
{
    HWND surface = view_surface(view);
    if (!surface)
        return;
    // Any value other than 1 turns the icon on.
    opt(show_axes_icon) = opt(show_axes_icon) == 1 ? 0 : 1;
    HWND axes = GetDlgItem(surface, view_axes_id);
    if (opt(show_axes_icon) == 0) {
        ShowWindow(axes, SW_HIDE);
    } else {
        // The icon is always placed at (1,1), while the area invalidated below follows
        // axes_corner.
        MoveWindow(axes, 1, 1, axes_icon_size, axes_icon_size, TRUE);
        ShowWindow(axes, SW_SHOW);
    }
    RECT client{};
    GetClientRect(surface, &client);
    RECT corner{0, 0, axes_icon_size, axes_icon_size};
    // Cases 2, 3 and 4 are the bottom-left, bottom-right and top-right corners; any other value is
    // the top-left. On a 500 x 300 surface, case 3 gives {420, 220, 500, 300}.
    const int right = client.right - axes_icon_size, bottom = client.bottom - axes_icon_size;
    switch (pGP->axes_corner) {
    case 2: corner = RECT{0, bottom, axes_icon_size, client.bottom}; break;
    case 3: corner = RECT{right, bottom, client.right, client.bottom}; break;
    case 4: corner = RECT{right, 0, client.right, axes_icon_size}; break;
    default: break;
    }
    InvalidateRect(surface, &corner, TRUE);
}

void joint_labels_command()
{
    // When joints are hidden, the command shows them with labels set to 2. Otherwise it only
    // switches the labels between 0 and 2.
    if (opt(show_joints) == 0) {
        opt(show_joints) = 1;
        opt(joint_labels) = 2;
    } else {
        opt(joint_labels) = opt(joint_labels) != 0 ? 0 : 2;
    }
}

void member_labels_command()
{
    // Mode 1 toggles member_text and mode 2 toggles member_text2 with the value 6. Mode 3 changes
    // to mode 1 with text 6, and other modes are left alone.
    if (opt(member_mode) == 1)
        toggle_value(opt(member_text), 6);
    else if (opt(member_mode) == 2)
        toggle_value(opt(member_text2), 6);
    else if (opt(member_mode) == 3) {
        opt(member_mode) = 1;
        opt(member_text) = 6;
    }
    if (opt(member_display_opt) == 1) {
        // Here 2 becomes 6 and any other value becomes 2.
        opt(member_label_opt) = opt(member_label_opt) == 2 ? 6 : 2;
    } else if (opt(member_display_opt) == 2 || opt(member_display_opt) == 3) {
        opt(member_display_opt) = 1;
        opt(member_label_opt) = 2;
    }
}

void end_marks_command()
{
    if (opt(member_mode) == 1) {
        // In mode 1 the value 2 becomes 1 and any other value becomes 2. Any other mode changes to
        // mode 1 with end marks 2.
        opt(end_marks) = opt(end_marks) == 2 ? 1 : 2;
        return;
    }
    opt(member_mode) = 1;
    opt(end_marks) = 2;
}

void loads_command()
{
    if (opt(show_loads) != 0) {
        // The nonzero setting is remembered so that the next call restores it; turning loads on
        // gives whatever loads_restore holds.
        pGP->loads_restore = opt(show_loads);
        opt(show_loads) = 0;
    } else {
        opt(show_loads) = pGP->loads_restore;
    }
}

void clone_command(HWND view)
{
    RECT r{};
    GetWindowRect(view, &r);
    clone_request = 1;
    clone_source = pGP;
    HWND clone = nullptr;
    // The new view opens at the default position with the source window's outer size plus one
    // pixel in each direction.
    open_model_view(&clone, CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left + 1,
                    r.bottom - r.top + 1);
    clone_request = 0;
}

void edit_toolbar_command(HWND view)
{
    // The toolbar is flipped from the record's flag. The redraw refits the picture because the
    // surface size has changed.
    const bool shown = pGP->edit_toolbar_on != 0;
    show_view_edit_tools(view, !shown);
    SendMessage(context_toolbar_hwnd, TB_CHECKBUTTON, cmd_edit_toolbar, MAKELONG(!shown, 0));
    command_redraw(view);
}

void tool_command(HWND view, int id)
{
    // The toolbar is opened first so that the tools window exists to receive the command.
    if (!pGP->edit_toolbar_on)
        edit_toolbar_command(view);
    if (HWND tools = GetDlgItem(view, view_edit_tools_id))
        SendMessage(tools, WM_COMMAND, WPARAM(id), 0);
}

bool needs_results(int id)
{
    // These are the diagrams, the deflected shape and the three reactions; cmd_section_values
    // (3435) does not need results.
    return (id >= cmd_axial && id <= cmd_deflected) || (id >= cmd_react_x && id <= cmd_react_moment);
}

// Commands that change a display option and then redraw.
bool option_command(int id)
{
    switch (id) {
    case cmd_axial: toggle_value(opt(diagram), 1); return true;
    case cmd_shear: toggle_value(opt(diagram), 2); return true;
    case cmd_moment: toggle_value(opt(diagram), 6); return true;
    case cmd_deflected:
        opt(show_deflected) = opt(show_deflected) == 1 ? 0 : 1;
        // The deflection magnification is reset from defl_scale each time the deflected shape is
        // toggled either way.
        pGP->defl_mag = defl_scale;
        return true;
    case cmd_section_values: toggle_value(opt(member_text), 1); return true;
    // The reaction flags are bits, 0x01 for x, 0x02 for y and 0x20 for moment, and XOR toggles
    // each one on its own.
    case cmd_react_x: opt(reactions) ^= 0x01; return true;
    case cmd_react_y: opt(reactions) ^= 0x02; return true;
    case cmd_react_moment: opt(reactions) ^= 0x20; return true;
    case cmd_zoom_in: zoom_scale(pGP->zoom_step); return true;
    // Zoom out divides the scale directly, while zoom in goes through zoom_scale.
    case cmd_zoom_out: pGP->scale /= pGP->zoom_step; return true;
    case cmd_joint_labels: joint_labels_command(); return true;
    case cmd_boundaries: opt(show_boundaries) = opt(show_boundaries) != 0 ? 0 : 1; return true;
    case cmd_loads: loads_command(); return true;
    case cmd_member_labels: member_labels_command(); return true;
    case cmd_end_marks: end_marks_command(); return true;
    default: return false;
    }
}

// Save or Recall Views: a retrieved view gets its toolbar, its overlays and a redraw.
void saved_views_command(HWND view)
{
    // Nothing changes unless the dialog ends with 1.
    if (DialogBox(app_instance, "SAVEVIEWDLG", view, save_view_dlg_proc) != 1)
        return;
    set_child_toolbar(toolbar_view);
    if (HWND surface = view_surface(view)) {
        if (HWND axes = GetDlgItem(surface, view_axes_id)) {
            if (opt(show_axes_icon) == 1) {
                MoveWindow(axes, 1, 1, axes_icon_size, axes_icon_size, TRUE);
                ShowWindow(axes, SW_SHOW);
            } else {
                ShowWindow(axes, SW_HIDE);
            }
        }
        if (opt(show_plot_info) == 0)
            if (HWND info = GetDlgItem(surface, view_plot_info_id))
                ShowWindow(info, SW_HIDE);
        place_view_overlays(surface);
    }
    command_redraw(view);
}

void zoom_full_command(HWND view)
{
    // Pan and eye distance are reset and parallel projection is chosen before fitting with mode 1.
    // command_redraw then fits again with mode 0 and redraws.
    pGP->pan_x = pGP->pan_y = 0;
    pGP->eye_dist = pGP->eye_dist_fit;
    pGP->parallel = 1;
    fit_view_extents(1, 1.0);
    if (HWND surface = view_surface(view))
        set_view_scrollbars(surface);
    command_redraw(view);
}

LRESULT view_command(HWND view, int id)
{
    // The commands that need results do nothing without them. The order below decides which
    // handler runs for an id.
    if (needs_results(id) && !results_present)
        return 0;
    if (option_command(id)) {
        command_redraw(view);
        return 0;
    }
    if (is_tool_command(id)) {
        tool_command(view, id);
        return 0;
    }
    if (is_selection_command(id)) {
        SendMessage(view_select_hwnd, WM_COMMAND, WPARAM(id), 0);
        return 0;
    }
    switch (id) {
    case cmd_print:
    case cmd_print_view: print_view_command(view); break;
    case cmd_copy: copy_view_to_clipboard(view); break;
    case cmd_clone: clone_command(view); break;
    case cmd_recall_dialog:
        // The last edit dialog is opened again through the tools window, which is opened first if
        // hidden; a last_dialog of 0 or less does nothing.
        if (pGP->last_dialog > 0) {
            const int last = pGP->last_dialog;
            if (!pGP->edit_toolbar_on)
                edit_toolbar_command(view);
            if (HWND tools = GetDlgItem(view, view_edit_tools_id))
                SendMessage(tools, WM_COMMAND, WPARAM(last), 0);
        }
        break;
    case cmd_redo: redo_command(); break;
    case cmd_undo: undo_command(); break;
    case cmd_help: WinHelp(view, help_path, HELP_CONTEXT, view_help_context); break;
    case cmd_zoom_box: zoom_box_command(); break;
    case cmd_zoom_full: zoom_full_command(view); break;
    case cmd_edit_toolbar: edit_toolbar_command(view); break;
    case cmd_axes: axes_command(view); break;
    case cmd_saved_views: saved_views_command(view); break;
    default: break;
    }
    return 0;
}

// --- keys, popup menu, border ----------------------------------------------------------------

bool control_down()
{
    // GetKeyState is negative while the key is held down.
    return GetKeyState(VK_CONTROL) < 0;
}

bool alt_down()
{
    return GetKeyState(VK_MENU) < 0;
}

void view_key(HWND view, WPARAM key, LPARAM lParam)
{
    // Ctrl+Alt+letter takes priority over the plain Ctrl shortcuts below.
    if (control_down() && alt_down() && key >= 'A' && key <= 'Z') {
        ctrl_alt_shortcut(int(key));
        return;
    }
    if (control_down()) {
        const std::pair<WPARAM, int> keys[] = {{'D', cmd_recall_dialog}, {'G', cmd_edit_toolbar},
                                               {'A', 5700}, {'U', 5701}, {'I', 5708},
                                               {'L', 5710}};
        for (const auto& [letter, command] : keys)
            if (key == letter) {
                view_command(view, command);
                return;
            }
    }
    HWND surface = view_surface(view);
    switch (key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        // The scroll keys go to the surface, which owns the scroll bars.
        if (surface)
            SendMessage(surface, WM_KEYDOWN, key, lParam);
        return;
    case VK_ESCAPE:
        // When no mode is armed, Escape asks the MDI client to close the view. Otherwise it only
        // cancels the modes.
        if (!any_mode())
            SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(view), 0);
        else if (surface)
            cancel_view_modes(surface);
        return;
    case VK_ADD: view_command(view, cmd_zoom_in); return;
    case VK_SUBTRACT: view_command(view, cmd_zoom_out); return;
    case VK_F1: view_command(view, cmd_help); return;
    default: return;
    }
}

void view_popup_menu(HWND view, LPARAM lParam)
{
    // A right click on an inactive view only activates it, and no menu is shown.
    if (active_mdi_child() != view) {
        SendMessage(mdi_client_hwnd, WM_MDIACTIVATE, WPARAM(view), 0);
        return;
    }
    // A set menu_suppress uses up exactly one popup request.
    if (menu_suppress) {
        menu_suppress = 0;
        return;
    }
    HMENU menu = LoadMenu(app_instance, "VIEW_POPUP_MENU");
    if (!menu)
        return;
    HMENU popup = GetSubMenu(menu, 0);
    // TPM_RETURNCMD makes TrackPopupMenu return the chosen id instead of posting WM_COMMAND; it
    // returns 0 when the menu is dismissed.
    const int chosen = int(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                          GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0, view,
                                          nullptr));
    DestroyMenu(menu);
    set_status_text(0, "");
    if (chosen > 0)
        view_command(view, chosen);
}

void view_border_mouse(HWND view, WPARAM keys, LPARAM lParam)
{
    show_cursor_coords(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Capture is held while the left button is down, so moves outside the view still arrive; it is
    // released when the button is up.
    if (keys & MK_LBUTTON)
        SetCapture(view);
    else if (GetCapture() == view)
        ReleaseCapture();
}

// Handles one message; true when it must not reach the default procedure (the forwarded
// commands, and the popup menu, which the default would pass on to the MDI client).
bool view_message(HWND view, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: view_create(view); return false;
    case WM_DESTROY: view_destroy(view); return false;
    case WM_SIZE: view_size(view, wParam); return false;
    case WM_MDIACTIVATE:
        view_activate(view, reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam));
        return false;
    case WM_KEYDOWN: view_key(view, wParam, lParam); return false;
    case WM_MOUSEWHEEL:
        // The wheel comes to the focus window, the view; the surface scrolls, as for the keys.
        if (HWND surface = view_surface(view))
            SendMessage(surface, message, wParam, lParam);
        return true;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        view_command(view, id);
        return is_tool_command(id) || is_selection_command(id);
    }
    case WM_MODEL_CHANGED: view_model_changed(view); return true;
    case WM_CONTEXTMENU: view_popup_menu(view, lParam); return true;
    case WM_MENUSELECT: show_status_help(LOWORD(wParam)); return false;
    case WM_MOUSEMOVE: view_border_mouse(view, wParam, lParam); return false;
    case WM_LBUTTONUP:
        if (GetCapture() == view)
            ReleaseCapture();
        return false;
    default: return false;
    }
}

} // namespace

int armed_mode_prompt(const plot_params& p)
{
    // The zoom box comes first, then a selection drag, which gives its own select_cmd, then member
    // drawing.
    if (p.zoom_box)
        return cmd_zoom_box;
    if (p.box_select_mode || p.line_select_mode || p.poly_select_mode)
        return p.select_cmd;
    return p.draw_mode ? cmd_draw_members : 0;
}

HWND view_surface(HWND view)
{
    // A null view gives nullptr without calling GetDlgItem.
    return view ? GetDlgItem(view, view_surface_id) : nullptr;
}

plot_params* view_record(HWND view)
{
    return view ? reinterpret_cast<plot_params*>(GetWindowLongPtr(view, GWL_USERDATA)) : nullptr;
}

void redraw_view_window(HWND view)
{
    plot_params* record = view_record(view);
    HWND surface = view_surface(view);
    if (!record || !surface)
        return;
    // full_redraw draws from pGP, so the global is switched to this view's record for the call and
    // then put back.
    plot_params* kept = pGP;
    pGP = record;
    full_redraw(surface);
    pGP = kept;
}

void show_view_edit_tools(HWND view, bool shown)
{
    if (!shown) {
        // Hiding also ends drawing and editing, since these modes need the toolbar.
        if (edit_dialog_hwnd) {
            DestroyWindow(edit_dialog_hwnd);
            edit_dialog_hwnd = nullptr;
        }
        pGP->edit_toolbar_on = pGP->draw_mode = pGP->edit_mode = pGP->edit_box = 0;
        if (HWND tools = GetDlgItem(view, view_edit_tools_id))
            DestroyWindow(tools);
        pGP->edit_toolbar_hwnd = nullptr;
        // place_surface runs after the flag is cleared, so the surface gets the whole client area
        // again.
        place_surface(view);
        return;
    }
    pGP->edit_toolbar_on = 1;
    // The flag is set before place_surface so that the surface moves below the toolbar.
    place_surface(view);
    HWND tools = CreateWindowEx(0, "View Edit Tools", nullptr, WS_CHILD | WS_VISIBLE, 0, 0,
                                screen_width, toolbar_height, view,
                                reinterpret_cast<HMENU>(view_edit_tools_id), app_instance,
                                nullptr);
    // edit_toolbar_hwnd is a child of the tools window found by id, and is nullptr when creation
    // fails.
    pGP->edit_toolbar_hwnd = tools ? GetDlgItem(tools, 843) : nullptr;
}

LRESULT model_view_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // pGP is switched to this window's record for the message, and the previous value is kept to
    // put back.
    plot_params* kept = pGP;
    plot_params* record = view_record(hwnd);
    if (record)
        pGP = record;
    bool swallowed = false;
    // WM_CREATE is handled without a record because view_create is what makes it.
    if (record || message == WM_CREATE)
        swallowed = view_message(hwnd, message, wParam, lParam);
    // On destroy, pGP is put back only when it held another view's record. If the destroyed view's
    // record was current, pGP stays null from view_destroy.
    if (message == WM_DESTROY) {
        if (kept != record)
            pGP = kept;
    } else if (hwnd != active_mdi_child()) {
        pGP = kept;
    }
    if (swallowed)
        return 0;
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

