/*
 * Two floating button panels, Data Entry and Results, run through one dialog procedure, driven by
 * a panel_kind record. The record names the panel's buttons, its menu and toolbar option, the
 * global slot for its window handle, its saved screen position and the function that opens what a
 * button names. create_panel makes the modeless dialog, owned by the frame, only when the slot
 * holds no live window. WM_INITDIALOG lays out the buttons and sizes the panel, and WM_DESTROY
 * writes the position back, so a reopened panel returns to the same place. panel_option_command
 * toggles either panel from the frame's commands.
 */
#include "shell/panels.h"

#include "platform/win.h"

#include "model/records.h"
#include "model/sheet_ids.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/mdi.h"
#include "shell/startup.h"

#include <iterator>

int data_panel_x, data_panel_y;
int results_panel_x, results_panel_y;
HWND data_entry_panel_hwnd = nullptr;
HWND results_panel_hwnd = nullptr;
// Set to 1 when the Results panel is closed by the user, and read by panel_option_command to
// decide whether the command switches it on or off.
int results_panel_off = 0;

namespace {

constexpr int data_entry_option = 4204;
constexpr int results_option = 4205;
// Four pixels narrower than the 136 that place_panels_from_frame subtracts from the frame's right
// edge.
constexpr int panel_width = 132;

struct panel_button {
    int id;
    const char* text;
};

const panel_button data_entry_buttons[] = {
    {sheet_joints, "Joint Coordinates"}, {sheet_boundaries, "Boundary Conditions"}, {sheet_members, "Members"},
    {sheet_joint_loads, "Joint Loads"},       {sheet_point_loads, "Point Loads"},         {sheet_dist_loads, "Distributed Loads"}};
const panel_button results_buttons[] = {
    {browser_reactions, "Joint Reactions"}, {browser_deflections, "Joint Deflections"}, {browser_member_forces, "Member Forces"},
    {browser_member_deflections, "Member Deflections"}};

// What the two panels differ in.
struct panel_kind {
    const panel_button* buttons;
    int button_count;
    int option;   // menu item and toolbar button
    HWND* hwnd;
    int* x;
    int* y;
    // Called with the clicked button's id and -1 for its place and size.
    void (*open)(int id, int x, int y, int width, int height);
};

const panel_kind data_entry_panel = {data_entry_buttons, int(std::size(data_entry_buttons)),
                                     data_entry_option, &data_entry_panel_hwnd, &data_panel_x,
                                     &data_panel_y, open_grid_window};
const panel_kind results_panel = {results_buttons, int(std::size(results_buttons)), results_option,
                                  &results_panel_hwnd, &results_panel_x, &results_panel_y,
                                  open_browser_window};

// The procedure each button had before subclassing, which panel_button_subclass_proc passes every
// message on to.
WNDPROC button_class_proc = nullptr;

void check_option(int option, bool on)
{
    // Sets or clears the check mark on the frame's menu item whose command id equals the option.
    CheckMenuItem(GetMenu(frame_hwnd), UINT(option), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// The toolbar button is pressed while its panel is open.
void press_option_button(int option, bool pressed)
{
    SendMessage(main_toolbar_hwnd, TB_CHECKBUTTON, WPARAM(option), MAKELONG(pressed ? TRUE : FALSE, 0));
}

// The buttons 20 pixels apart from the top, then the panel at its place, its client area as
// high as the buttons and 2 pixels more.
void panel_init(HWND panel, const panel_kind& kind)
{
    for (int i = 0; i < kind.button_count; ++i) {
        HWND button = create_panel_button(panel, kind.buttons[i].text, kind.buttons[i].id, 1,
                                          2 + 20 * i, 124, 20);
        // Result buttons stay disabled while there are no results to browse.
        if (kind.option == results_option && !results_present)
            EnableWindow(button, FALSE);
    }
    RECT outer{}, inner{};
    GetWindowRect(panel, &outer);
    GetClientRect(panel, &inner);
    // The window's outer height minus its client height is the caption and border height. For
    // example, an outer height of 170 with a client bottom of 150 gives 20, and six buttons then
    // give 20 + 6 * 20 + 2 = 142.
    const int frame_height = (outer.bottom - outer.top) - inner.bottom;
    MoveWindow(panel, *kind.x, *kind.y, panel_width, frame_height + 20 * kind.button_count + 2, TRUE);
    press_option_button(kind.option, true);
}

void panel_close(HWND panel, const panel_kind& kind)
{
    // DestroyWindow sends WM_DESTROY first, which saves the place and clears the slot. The
    // explicit clear below covers the slot either way.
    check_option(kind.option, false);
    DestroyWindow(panel);
    *kind.hwnd = nullptr;
    press_option_button(kind.option, false);
    // Closing the Results panel by its own Cancel counts as switching it off, so it will not
    // reappear on its own.
    if (kind.option == results_option)
        results_panel_off = 1;
}

INT_PTR panel_dlg_proc(HWND panel, UINT message, WPARAM wParam, const panel_kind& kind)
{
    switch (message) {
    case WM_INITDIALOG:
        panel_init(panel, kind);
        // FALSE because focus is not set here.
        return FALSE;
    case WM_COMMAND: {
        close_splash_window();
        const int id = LOWORD(wParam);
        // IDCANCEL comes from the panel's close button or Escape, and also from
        // panel_option_command when it toggles a panel off.
        if (id == IDCANCEL) {
            panel_close(panel, kind);
            return TRUE;
        }
        // Only ids listed for this panel are opened. Any other command is still reported as
        // handled.
        for (int i = 0; i < kind.button_count; ++i)
            if (kind.buttons[i].id == id)
                kind.open(id, -1, -1, -1, -1);
        return TRUE;
    }
    case WM_DESTROY: {
        RECT r{};
        GetWindowRect(panel, &r);
        *kind.x = r.left;
        *kind.y = r.top;
        // Also when the frame takes its owned panels with it.
        if (*kind.hwnd == panel)
            *kind.hwnd = nullptr;
        return FALSE;
    }
    case WM_CTLCOLORDLG:
        // WM_CTLCOLORDLG paints the panel's background. Every other control-colour message gets
        // the lighter brush.
        return answer_ctlcolor(wParam, 0x000000, 0x808080, grey_brush);
    default:
        if (is_ctlcolor_message(message))
            return answer_ctlcolor(wParam, 0x000000, 0xC0C0C0, light_grey_brush);
        return FALSE;
    }
}

HWND create_panel(const panel_kind& kind, const char* template_name, DLGPROC proc)
{
    // A stale handle to a destroyed window fails IsWindow and is replaced by a new dialog.
    if (*kind.hwnd && IsWindow(*kind.hwnd))
        return *kind.hwnd;
    *kind.hwnd = CreateDialogParam(app_instance, template_name, frame_hwnd, proc, 0);
    return *kind.hwnd;
}

} // namespace

void place_panels_from_frame(int frame_right, int frame_top)
{
    // 136 is panel_width plus 4, so each panel's right edge sits 4 pixels inside the frame's
    // right. The Results panel is placed 150 pixels below the Data Entry panel.
    data_panel_x = frame_right - 136;
    data_panel_y = frame_top + 100;
    results_panel_x = frame_right - 136;
    results_panel_y = frame_top + 250;
}

HWND create_panel_button(HWND panel, const char* text, int id, int x, int y, int width, int height)
{
    HWND button = CreateWindowEx(0, "Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, width,
                                 height, panel, reinterpret_cast<HMENU>(intptr_t(id)), app_instance,
                                 nullptr);
    SendMessage(button, WM_SETFONT, WPARAM(font_dialog), 0);
    // SetWindowLongPtr returns the procedure it replaces, and that value is kept for forwarding.
    button_class_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(button, GWL_WNDPROC, LONG_PTR(panel_button_subclass_proc)));
    return button;
}

LRESULT panel_button_subclass_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A negative GetKeyState means the key is held down. The key is still passed on to the button
    // after the shortcut runs.
    if (message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) < 0)
        ctrl_alt_shortcut(int(wParam));
    return CallWindowProc(button_class_proc, hwnd, message, wParam, lParam);
}

INT_PTR data_entry_panel_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    return panel_dlg_proc(dialog, message, wParam, data_entry_panel);
}

INT_PTR results_panel_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    return panel_dlg_proc(dialog, message, wParam, results_panel);
}

void create_data_entry_panel()
{
    create_panel(data_entry_panel, "SPREADSHEETDLG", data_entry_panel_dlg_proc);
}

void create_results_panel()
{
    create_panel(results_panel, "BROWSERDLG", results_panel_dlg_proc);
}

void panel_option_command(int id)
{
    // The Data Entry option simply toggles: an open panel is closed through its Cancel path, which
    // also unchecks the menu item and releases the toolbar button.
    if (id == data_entry_option) {
        if (data_entry_panel_hwnd) {
            SendMessage(data_entry_panel_hwnd, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        create_data_entry_panel();
        SetFocus(frame_hwnd);
        check_option(data_entry_option, true);
        return;
    }
    // Switching Results on checks the menu item even without results. In that case no panel is
    // made, and the toolbar button shows the panel's real state.
    if (results_panel_off == 1) {
        results_panel_off = 0;
        if (results_present) {
            create_results_panel();
            SetFocus(frame_hwnd);
        }
        press_option_button(results_option, results_panel_hwnd != nullptr);
        check_option(results_option, true);
        return;
    }
    // Closing through IDCANCEL already sets results_panel_off and unchecks the option. The lines
    // after it repeat that for the case where no panel was open.
    if (results_panel_hwnd)
        SendMessage(results_panel_hwnd, WM_COMMAND, IDCANCEL, 0);
    press_option_button(results_option, false);
    check_option(results_option, false);
    results_panel_off = 1;
}
