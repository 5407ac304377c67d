/*
 * Builds the error box at run time from the pending error globals, and gives the program's input
 * fields a common keyboard and focus behaviour. show_error_dialog_noting runs the modal box when a
 * frame exists, or else writes the message to stderr, and clears pending_error either way.
 * error_dlg_proc creates the box's controls on WM_INITDIALOG and opens the help topic of the shown
 * message. save_control_wndprocs must run once before any field is made: it records the class
 * procedures that field_subclass_proc hands messages on to, choosing among them by class name and
 * control id.
 */
#include "shell/error_dialog.h"

#include "platform/win.h"

#include "model/format.h"
#include "model/records.h"
#include "model/sheet_ids.h"
#include "model/text_copy.h"
#include "resources/command_ids.h"
#include "resources/string_table.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/global_dialog.h"
#include "model/preferences.h"
#include "shell/startup.h"
#include "shell/status_area.h"

#include <cstdio>
#include <cstring>

// The id of the field that last got focus, set by field_subclass_proc.
int focused_field_id = 0;
// Class procedures captured by save_control_wndprocs; each stays null until that runs, and a field
// whose chained procedure is null gets 0 for every message.
WNDPROC edit_class_proc = nullptr;
WNDPROC combobox_class_proc = nullptr;
WNDPROC push_button_proc = nullptr;
WNDPROC check_box_proc = nullptr;
WNDPROC radio_button_proc = nullptr;
WNDPROC owner_draw_button_proc = nullptr;
WNDPROC notes_field_proc = nullptr;

// The rows for the global parameters dialog, then those of the selection and member detail
// dialogs; the help file's topics answer the context ids.
const DWORD control_help_ids[] = {
    900, 3200, 909, 3204, 3054, 3211,
    sheet_joints, 3550, sheet_boundaries, 3570, sheet_members, 3580, sheet_joint_loads, 3610, sheet_point_loads, 3620, sheet_dist_loads, 3635,
    browser_deflections, 3710, browser_reactions, 3720, browser_member_forces, 3760, browser_member_deflections, 3780,
    203, 3203,
    3054, 3015,
    0, 0};

namespace {

// The notes field is the only edit whose Enter key goes to the control, and it may have its own
// chained procedure.
constexpr int notes_field_id = 904;

// The message of the error on show, kept for its Help button after pending_error is cleared.
int shown_message_id = 0;

// A child window takes its control id through the menu-handle parameter of CreateWindowEx.
HMENU child_id(int id)
{
    return reinterpret_cast<HMENU>(intptr_t(id));
}

HWND add_error_control(HWND dialog, const char* class_name, const char* text, DWORD style, int x,
                       int y, int width, int height, int id, HFONT font)
{
    HWND control = CreateWindowEx(0, class_name, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                  height, dialog, child_id(id), app_instance, nullptr);
    if (font)
        SendMessage(control, WM_SETFONT, WPARAM(font), 0);
    return control;
}

// A note below the hint takes one more line; the code line and the buttons move down by it.
constexpr int note_line_height = 20;

// Sizes the box to 550 by 200 plus extra_height, then moves it to 250 pixels down, centred on
// frame_create_width and one pixel larger each way. With a frame width of 1000 and a 550-pixel
// box, x = 500 - 551 / 2 = 500 - 275 = 225.
void place_error_dialog(HWND dialog, int extra_height)
{
    SetWindowPos(dialog, nullptr, 0, 0, 550, 200 + extra_height, SWP_NOMOVE | SWP_NOZORDER);
    RECT r{};
    GetWindowRect(dialog, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    MoveWindow(dialog, frame_create_width / 2 - (width + 1) / 2, 250, width + 1, height + 1, TRUE);
}

void error_dialog_init(HWND dialog, const char* note)
{
    shown_message_id = pending_error;
    const int below = note ? note_line_height : 0;
    place_error_dialog(dialog, below);
    // The sad-face icon appears at both ends of the box; both icon controls have id 14100.
    for (int x : {5, 508}) {
        HWND icon = add_error_control(dialog, "Static", nullptr, SS_ICON, x, 5, 32, 32, 14100, nullptr);
        SendMessage(icon, STM_SETIMAGE, IMAGE_ICON, LPARAM(icon_sad_face));
    }
    // Room for the entry text, the 26-character prefix and the NUL.
    char line[error_entry_size + 40];
    std::strcpy(line, " ");
    if (error_entry_text[0] != '\0')
        std::snprintf(line, sizeof line, "The entry in question is: %s", error_entry_text);
    add_error_control(dialog, "Static", line, SS_CENTER, 55, 15, 440, 20, 14101, font_error);
    std::string message = error_message_text(shown_message_id, error_arg1, error_arg2);
    add_error_control(dialog, "Static", message.empty() ? " " : message.c_str(), SS_CENTER, 55, 50,
                      440, 19, 14102, font_error);
    // The hint is the string that follows the message's id in the string table; a missing hint
    // shows as a space.
    const char* hint = string_text(shown_message_id + 1);
    add_error_control(dialog, "Static", hint ? hint : " ", SS_CENTER, 55, 70, 440, 19, 14103,
                      font_error);
    if (note)
        add_error_control(dialog, "Static", note, SS_CENTER, 55, 70 + note_line_height, 440, 19,
                          error_note_id, font_error);
    // The code shown is derived from the message id through error_code_for_message.
    std::snprintf(line, sizeof line, "Error code = %d ", error_code_for_message(shown_message_id));
    add_error_control(dialog, "Static", line, SS_CENTER, 175, 105 + below, 200, 20, 14104,
                      font_error);
    HWND ok = add_error_control(dialog, "Button", "&Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 195,
                                140 + below, 60, 20, IDOK, font_dialog);
    add_error_control(dialog, "Button", "&Help", BS_PUSHBUTTON | WS_TABSTOP, 295, 140 + below, 60,
                      20, 3052, font_dialog);
    // Cleared here so that a later error without an entry of its own shows no stale entry text.
    error_entry_text[0] = '\0';
    if (errorsound)
        PlaySound("ERRORWAV", app_instance, SND_RESOURCE | SND_ASYNC);
    SetFocus(ok);
}

bool ctrl_and_alt_down()
{
    // GetKeyState is negative while the key is held down.
    return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) < 0;
}

bool parent_is_mdi_child(HWND parent)
{
    // True when parent is itself an MDI child window, that is, a direct child of the MDI client.
    return GetParent(parent) == mdi_client_hwnd && mdi_client_hwnd != nullptr;
}

bool inside_mdi_area(HWND window)
{
    // Climbs the whole parent chain, so a field deep inside a child's tool window still counts as
    // inside the MDI area.
    if (mdi_client_hwnd == nullptr)
        return false;
    for (HWND up = GetParent(window); up; up = GetParent(up))
        if (up == mdi_client_hwnd)
            return true;
    return false;
}

// The class procedure a field's messages go on to.
WNDPROC chained_proc(HWND hwnd)
{
    // The notes field's own procedure, when one was recorded, takes priority over its class
    // procedure.
    const int id = GetDlgCtrlID(hwnd);
    if (id == notes_field_id && notes_field_proc)
        return notes_field_proc;
    char class_name[32] = "";
    GetClassName(hwnd, class_name, sizeof class_name);
    // Picks by the first letter of the class name (Edit, Button or ComboBox); any other class gets
    // null, and pass_on then answers 0.
    switch (class_name[0]) {
    case 'E':
        return edit_class_proc;
    case 'B':
        // Buttons 907, 908, 910 and 926 chain to the check-box procedure and 913 to 915 to the
        // radio-button one; any other button is treated as a push button.
        if (id == 907 || id == 908 || id == 910 || id == 926)
            return check_box_proc;
        if (id >= 913 && id <= 915)
            return radio_button_proc;
        return push_button_proc;
    case 'C':
        return combobox_class_proc;
    default:
        return nullptr;
    }
}

LRESULT pass_on(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = chained_proc(hwnd);
    return proc ? CallWindowProc(proc, hwnd, message, wParam, lParam) : 0;
}

// Answers true when the key is not to go on to the control.
bool field_key_down(HWND hwnd, WPARAM key)
{
    // Ctrl+Alt combinations run the program's shortcut and still reach the control.
    if (ctrl_and_alt_down()) {
        ctrl_alt_shortcut(int(key));
        return false;
    }
    HWND parent = GetParent(hwnd);
    // A modal dialog translates none of the frame's keys: Print comes to it from here. In the
    // MDI area the frame's Ctrl+P already reaches the active child.
    if (key == WPARAM('P') && GetKeyState(VK_CONTROL) < 0 && !inside_mdi_area(hwnd)) {
        SendMessage(parent, WM_COMMAND, cmd_file_print, 0);
        return true;
    }
    switch (key) {
    case VK_RETURN:
        // Enter in the notes field goes to the control unchanged; in any other field it moves
        // focus on, like Tab.
        if (GetDlgCtrlID(hwnd) == notes_field_id)
            return false;
        [[fallthrough]];
    case VK_TAB:
        // The backward flag is set only for Shift+Tab, so Shift+Enter still moves forward.
        SetFocus(GetNextDlgTabItem(parent, hwnd, GetKeyState(VK_SHIFT) < 0 && key == VK_TAB));
        return true;
    case VK_ESCAPE:
        // A field of a modal dialog cancels the dialog; one of an MDI child closes the child.
        if (parent_is_mdi_child(parent))
            SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(parent), 0);
        else
            SendMessage(parent, WM_COMMAND, IDCANCEL, 0);
        // Esc and F1 are still handed on to the control after their command is sent.
        return false;
    case VK_F1:
        SendMessage(parent, WM_COMMAND, 3052, 0);
        return false;
    default:
        return false;
    }
}

} // namespace

void show_error_dialog()
{
    show_error_dialog_noting(nullptr);
}

void show_error_dialog_noting(const char* note)
{
    // With nothing pending, neither a box nor any output is produced.
    if (pending_error == 0)
        return;
    if (frame_hwnd == nullptr) {
        // The tools run without windows: the error goes to the standard error stream.
        print_error_message(stderr, pending_error, error_arg1, error_arg2);
        if (note)
            std::fprintf(stderr, "%s\n", note);
        error_entry_text[0] = '\0';
        pending_error = 0;
        return;
    }
    // Modal and owned by the MDI client; the note reaches error_dialog_init as the WM_INITDIALOG
    // parameter.
    DialogBoxParam(app_instance, "ERRORDLG", mdi_client_hwnd, error_dlg_proc, LPARAM(note));
    pending_error = 0;
}

INT_PTR error_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        error_dialog_init(dialog, reinterpret_cast<const char*>(lParam));
        // FALSE because error_dialog_init already put the focus on Ok; TRUE would let the system
        // move it to the first tab stop.
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case 3052: {
            char path[1100];
            // WinHelp reads the text after > as the name of a window in the help file, here
            // errormg; the topic is chosen by the shown message's id.
            std::snprintf(path, sizeof path, "%s>errormg", help_path);
            WinHelp(dialog, path, HELP_CONTEXT, DWORD_PTR(shown_message_id));
            return TRUE;
        }
        default:
            return FALSE;
        }
    case WM_DESTROY:
        EndDialog(dialog, 0);
        return FALSE;
    case WM_CTLCOLORBTN:
        // Buttons are black on grey; every other control, and the box itself, is white text on
        // red, matching red_brush.
        return answer_ctlcolor(wParam, 0x000000, 0xC0C0C0, light_grey_brush);
    default:
        if (is_ctlcolor_message(message))
            return answer_ctlcolor(wParam, 0xFFFFFF, 0x0000FF, red_brush);
        return FALSE;
    }
}

void save_control_wndprocs(HWND frame)
{
    struct sample {
        const char* class_name;
        DWORD ex_style;
        DWORD style;
        WNDPROC* proc;
    };
    // Each sample control is created hidden, its window procedure read, and the control destroyed;
    // both Edit rows write the same variable, so the second one's procedure is kept.
    const sample samples[] = {
        {"Edit", WS_EX_CLIENTEDGE, ES_AUTOHSCROLL, &edit_class_proc},
        {"Edit", 0, WS_BORDER, &edit_class_proc},
        {"ComboBox", 0, CBS_DROPDOWNLIST, &combobox_class_proc},
        {"Button", 0, BS_PUSHBUTTON, &push_button_proc},
        {"Button", 0, BS_AUTOCHECKBOX, &check_box_proc},
        {"Button", 0, BS_OWNERDRAW, &owner_draw_button_proc},
        {"Button", 0, BS_AUTORADIOBUTTON, &radio_button_proc},
    };
    for (const sample& s : samples) {
        HWND control = CreateWindowEx(s.ex_style, s.class_name, "", WS_CHILD | s.style, 0, 0, 10, 10,
                                      frame, nullptr, app_instance, nullptr);
        *s.proc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(control, GWL_WNDPROC));
        DestroyWindow(control);
    }
}

LRESULT field_subclass_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETFOCUS: {
        // Records the field and shows its status-line help before the class procedure handles the
        // focus.
        focused_field_id = GetDlgCtrlID(hwnd);
        show_status_help(focused_field_id);
        const LRESULT result = pass_on(hwnd, message, wParam, lParam);
        // Selecting all the text after the class procedure has run means typing replaces the whole
        // value on entry.
        SendMessage(hwnd, EM_SETSEL, 0, -1);
        return result;
    }
    case WM_KILLFOCUS:
        // Clears any pending error first, then stores the field's text through store_global_field.
        pending_error = 0;
        store_global_field(hwnd);
        break;
    case WM_KEYDOWN:
        if (field_key_down(hwnd, wParam))
            return 0;
        break;
    case WM_GETDLGCODE:
        // The fields see Enter, Tab and Esc before a dialog does; push buttons keep the
        // dialog's keys.
        if (chained_proc(hwnd) != push_button_proc)
            return DLGC_WANTALLKEYS;
        break;
    case WM_CHAR:
        // The Tab character is swallowed because the key-down has already moved focus.
        if (wParam == WPARAM(VK_TAB))
            return 0;
        break;
    case WM_COMMAND:
        // Copy and Paste commands sent to a field become the edit's own clipboard messages.
        if (LOWORD(wParam) == cmd_copy)
            return SendMessage(hwnd, WM_COPY, 0, 0);
        if (LOWORD(wParam) == cmd_paste)
            return SendMessage(hwnd, WM_PASTE, 0, 0);
        break;
    default:
        break;
    }
    return pass_on(hwnd, message, wParam, lParam);
}

HWND create_labeled_edit(HWND parent, int id, int unit_id, int label_x, int x, int y, int width,
                         int height, int unit_width, const char* label_text,
                         const char* unit_text, int kind, const void* value)
{
    // The label ends 2 pixels before the edit: label_x 10 and x 120 give a right-aligned label at
    // 12, 106 pixels wide.
    HWND label = CreateWindowEx(0, "Static", label_text, WS_CHILD | WS_VISIBLE | SS_RIGHT,
                                label_x + 2, y + 2, x - label_x - 4, height, parent, nullptr,
                                app_instance, nullptr);
    SendMessage(label, WM_SETFONT, WPARAM(font_dialog), 0);
    char text[2000] = "";
    // value is read as a double, an int or a string according to kind; a null value or any other
    // kind leaves the edit empty.
    if (value && kind == field_number)
        copy_text(text, sizeof text, format_input_value(*static_cast<const double*>(value)));
    else if (value && kind == field_integer)
        std::snprintf(text, sizeof text, "%d", *static_cast<const int*>(value));
    else if (value && kind == field_text)
        copy_text(text, sizeof text, static_cast<const char*>(value));
    HWND edit = CreateWindowEx(WS_EX_CLIENTEDGE, "Edit", text,
                               WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, x, y,
                               width, height, parent, child_id(id), app_instance, nullptr);
    // Subclassed only after creation, so creation messages go to the class procedure alone; later
    // ones pass through field_subclass_proc, which needs save_control_wndprocs to have run.
    SetWindowLongPtr(edit, GWL_WNDPROC, LONG_PTR(field_subclass_proc));
    SendMessage(edit, WM_SETFONT, WPARAM(font_dialog), 0);
    if (unit_text) {
        // The unit label sits 2 pixels right of the edit and is 2 pixels narrower than unit_width.
        HWND unit = CreateWindowEx(0, "Static", unit_text, WS_CHILD | WS_VISIBLE, x + width + 2,
                                   y + 2, unit_width - 2, height, parent, child_id(unit_id),
                                   app_instance, nullptr);
        SendMessage(unit, WM_SETFONT, WPARAM(font_label_ctrl), 0);
    }
    return edit;
}
