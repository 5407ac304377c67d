// The "View Edit Tools" strip of a model view: toolbar 843 and the tool commands.
#include "views/edit_tool_dialogs.h"

#include "platform/win.h"

#include "model/records.h"
#include "model/preferences.h"
#include "model/ui_calls.h"
#include "resources/string_table.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "shell/toolbars.h"
#include "views/plot_params.h"
#include "views/grid_dialogs.h"
#include "views/merge_dialog.h"
#include "views/projection.h"
#include "views/view_paint.h"
#include "views/view_windows.h"


namespace {

// The toolbar's control id, its bitmap resource and the number of images that CreateToolbarEx
// takes from that bitmap.
constexpr int edit_toolbar_id = 843;
constexpr int edit_toolbar_bitmap = 836;
constexpr int edit_toolbar_images = 24;
constexpr int cmd_grid_dialog = 3600, cmd_grid_toggle = 3601, cmd_draw = 3602;
constexpr int cmd_merge = 3621, cmd_draw_dialog = 951;
constexpr UINT no_members_box = MB_ICONWARNING;

// The tool window's record is its parent view's.
plot_params* tools_view_record(HWND tools)
{
    HWND view = GetParent(tools);
    // The view keeps its record in its user data; a tools window without a parent has none.
    return view ? reinterpret_cast<plot_params*>(GetWindowLongPtr(view, GWL_USERDATA)) : nullptr;
}

void tools_create(HWND tools)
{
    // Buttons and bitmap images are both 18 by 17 pixels. TBSTYLE_TOOLTIPS makes the bar ask for
    // tip text through TTN_NEEDTEXT.
    HWND bar = CreateToolbarEx(tools, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | TBSTYLE_WRAPABLE,
                               edit_toolbar_id, edit_toolbar_images, app_instance,
                               edit_toolbar_bitmap, edit_toolbar_buttons, edit_toolbar_count, 18,
                               17, 18, 17, sizeof(TBBUTTON));
    if (bar && hand_cursor)
        SetClassLong(bar, GCL_HCURSOR, LONG_PTR(hand_cursor));
}

void tools_tooltip(TOOLTIPTEXT* tip)
{
    tip->hinst = app_instance;
    // The tip text is the string resource whose id is the button's command id.
    load_string(int(tip->hdr.idFrom), tip->szText, sizeof tip->szText);
    tip->lpszText = tip->szText;
}

void destroy_tool_dialog()
{
    if (edit_dialog_hwnd) {
        // The handle is cleared before DestroyWindow, so the WM_DESTROY handler in tool_dlg_proc
        // finds nothing to clear.
        HWND dialog = edit_dialog_hwnd;
        edit_dialog_hwnd = nullptr;
        DestroyWindow(dialog);
    }
}

void status_of_command(int id)
{
    // The status is blanked first, so a command with no string leaves it empty instead of showing
    // the previous text.
    set_status_text(0, " ");
    char text[201];
    if (load_string(id, text, sizeof text) > 0)
        set_status_text(0, text);
}

// The redraw that follows the grid commands.
void refresh_grid()
{
    refresh_after_edit();
}

void start_drawing(HWND tools)
{
    // Drawing starts only after the member-properties dialog returns IDOK.
    if (run_draw_member_dialog(tools) != IDOK)
        return;
    SetCursor(LoadCursor(app_instance, "DRAWBEAMCURSOR"));
    pGP->draw_mode = 1;
    if (opt(member_mode) == 0)
        opt(member_mode) = 1;
    if (pGP->edit_toolbar_hwnd)
        SendMessage(pGP->edit_toolbar_hwnd, TB_PRESSBUTTON, cmd_draw, MAKELONG(TRUE, 0));
}

void draw_command(HWND tools)
{
    // The draw button toggles. If clear_results refuses, nothing happens. Otherwise any open tool
    // closes and armed modes reset, then drawing either ends or its dialog opens.
    if (!clear_results(0))
        return;
    matrix_current = 0;
    pGP->last_dialog = cmd_draw;
    destroy_tool_dialog();
    pGP->edit_mode = pGP->edit_box = 0;
    if (pGP->draw_mode) {
        end_draw_members();
        return;
    }
    pGP->last_dialog = cmd_draw_dialog;
    start_drawing(tools);
}

void grid_toggle_command()
{
    if (pGP->grid_on == 1) {
        pGP->grid_on = 0;
        refresh_grid();
        return;
    }
    pGP->grid_on = 1;
    // With fewer than two joints, the extents are fitted again with first argument 1 before the
    // redraw. Otherwise the active view gets WM_MODEL_CHANGED.
    if (joint_count < 2) {
        fit_view_extents(1, 1.0);
        refresh_grid();
    } else if (HWND active = active_mdi_child()) {
        SendMessage(active, WM_MODEL_CHANGED, 0, 0);
    }
}

void grid_dialog_command(HWND tools)
{
    pGP->last_dialog = cmd_grid_dialog;
    if (DialogBoxParam(app_instance, "DRAWGRIDDLG2D", tools, draw_grid_dlg_proc, 0) != IDOK)
        return;
    pGP->grid_on = 1;
    fit_view_extents(1, 1.0);
    refresh_grid();
}

bool opens_a_tool(int id)
{
    // These commands open a modeless tool or the merge dialog. Before one opens, results are
    // cleared and every armed mode is reset.
    return id == 3603 || id == 3605 || id == 3606 || id == 3613 || id == 3614 || id == cmd_merge ||
           id == 3622;
}

void warn(const char* text)
{
    MessageBox(mdi_client_hwnd, text, "", no_members_box);
}

// The tools that need members or joints say so instead of opening.
bool tool_has_items(int id)
{
    // 3613 and 3622 open even with no members or joints.
    if (member_count == 0) {
        switch (id) {
        case 3603: warn("No members defined, can't modify member parameters!"); return false;
        case 3605: warn("No members defined, can't do Member Distributed Loads yet!"); return false;
        case 3606: warn("No members defined, can't do Member Point Loads yet!"); return false;
        default: break;
        }
    }
    if (id == 3614 && joint_count == 0) {
        warn("No joints defined, can't do Joint Loads yet!");
        return false;
    }
    return true;
}

void open_merge_dialog(HWND tools)
{
    edit_dialog_hwnd = CreateDialogParam(app_instance, "MERGE_DLG", tools, merge_dlg_proc, 0);
}

void run_tool_command(HWND tools, int id)
{
    // This command skips the status text and the reset below and opens the member-properties
    // dialog directly.
    if (id == cmd_draw_dialog) {
        start_drawing(tools);
        return;
    }
    status_of_command(id);
    if (opens_a_tool(id)) {
        pGP->last_dialog = id;
        // If clear_results refuses, nothing opens, though last_dialog is already set.
        if (!clear_results(0))
            return;
        destroy_tool_dialog();
        pGP->edit_mode = pGP->edit_box = 0;
        model_saved = 0;
        end_draw_members();
    }
    switch (id) {
    case cmd_grid_dialog: grid_dialog_command(tools); return;
    case cmd_grid_toggle: grid_toggle_command(); return;
    case cmd_draw: draw_command(tools); return;
    case cmd_merge: open_merge_dialog(tools); return;
    default: break;
    }
    if (opens_a_tool(id)) {
        if (tool_has_items(id))
            open_tool_dialog(tools, id);
        return;
    }
    // Any other command goes to the parent view as WM_COMMAND.
    if (HWND view = GetParent(tools))
        SendMessage(view, WM_COMMAND, WPARAM(id), 0);
}

// While a zoom box or a selection drag is armed, the next click in the view serves it whatever
// tool was chosen meanwhile (member drawing among them): the status bar keeps telling so.
void tool_command(HWND tools, int id)
{
    run_tool_command(tools, id);
    // A modal dialog of the command may have let another view's messages set pGP meanwhile,
    // and the command may have closed the tools.
    const plot_params* record = tools_view_record(tools);
    if (!record)
        return;
    const int prompt = armed_mode_prompt(*record);
    // No prompt is shown for cmd_draw.
    if (prompt != 0 && prompt != cmd_draw)
        show_status_help(prompt);
}

} // namespace

void end_draw_members()
{
    // Does nothing unless member drawing is armed, so run_tool_command can call it on every tool
    // command.
    if (!pGP || !pGP->draw_mode)
        return;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    pGP->draw_mode = 0;
    if (pGP->edit_toolbar_hwnd)
        SendMessage(pGP->edit_toolbar_hwnd, TB_PRESSBUTTON, cmd_draw, MAKELONG(FALSE, 0));
}

void no_use_boxes_msg()
{
    MessageBox(mdi_client_hwnd,
               "No \"Use?\" boxes have been checked! Before any entries on this panel\n"
               "can be Applied, the appropriate \"Use?\" boxes must be checked!\n\n"
               "Click \"Close\" to close this panel without Applying anything.",
               "", MB_ICONWARNING);
}

LRESULT view_edit_tools_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message first points pGP at this strip's view record, so the helpers above act on this
    // view.
    if (plot_params* record = tools_view_record(hwnd))
        pGP = record;
    switch (message) {
    case WM_CREATE: tools_create(hwnd); break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->code == TTN_NEEDTEXT)
            tools_tooltip(reinterpret_cast<TOOLTIPTEXT*>(lParam));
        break;
    }
    case WM_COMMAND:
        if (pGP)
            tool_command(hwnd, LOWORD(wParam));
        break;
    default: break;
    }
    // Every message also reaches DefWindowProc, including the ones handled above.
    return DefWindowProc(hwnd, message, wParam, lParam);
}
