/*
 * Runs the global parameters dialog. WM_INITDIALOG builds the run-time fields, sizes and places
 * the dialog, saves the pre-undo state and copies the four model values so that Cancel can put
 * them back. A field stores its text into the model through store_global_field. Ok, Print and Save
 * as Defaults first store the focused field, whose own store may not have run yet. Ok commits the
 * undo state with global_changed and refreshes every window, Cancel restores the copies and
 * commits nothing, and global_closing then keeps any later focus loss from storing the fields
 * again.
 */
#include "shell/global_dialog.h"

#include "platform/win.h"

#include "model/defaults.h"
#include "model/entry_rules.h"
#include "model/records.h"
#include "model/text_copy.h"
#include "model/undo.h"
#include "reports/data_print_dialog.h"
#include "shell/draw_resources.h"
#include "shell/error_dialog.h"
#include "shell/mdi.h"
#include "shell/solve_dialog.h"
#include "shell/startup.h"
#include "resources/command_ids.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Reset to 0 when the dialog opens and after Ok. Only store_sections sets it, and only when the
// number really changes and clear_results agrees. Ok hands it to commit_pre_undo_state.
int global_changed = 0;

namespace {

// The four field ids here are the only ones store_field_by_id stores, and the only ones
// global_closing blocks.
constexpr int title_field = 900;
constexpr int designer_field = 902;
constexpr int notes_field = 904;
constexpr int sections_field = 909;
constexpr int sections_spin = 115;
constexpr int print_command = 105;
constexpr int save_defaults_button = 3054;
constexpr int help_button = 3052;

// The values as the dialog found them, for Cancel.
struct global_copies {
    char title[title_size];
    char designer[title_size];
    char notes[notes_size];
    int sections;
    int saved;
};
global_copies copies;

// Set by Cancel and OK once their work is done, until the dialog opens again: its fields' loss
// of focus while the dialog is hidden and destroyed must not store their texts again.
int global_closing = 0;

// A child window's control id travels in the HMENU parameter of CreateWindowEx.
HMENU child_id(int id)
{
    return reinterpret_cast<HMENU>(intptr_t(id));
}

// Every control is made a visible child and given the dialog font. The labels pass -1 as their id.
HWND make_control(HWND dialog, DWORD ex_style, const char* class_name, const char* text,
                  DWORD style, int x, int y, int width, int height, int id)
{
    HWND control = CreateWindowEx(ex_style, class_name, text, WS_CHILD | WS_VISIBLE | style, x, y,
                                  width, height, dialog, child_id(id), app_instance, nullptr);
    SendMessage(control, WM_SETFONT, WPARAM(font_dialog), 0);
    return control;
}

// All buttons sit on the row y = 182 and are 20 high. Save as Defaults is 120 wide, the others 60.
void make_button(HWND dialog, const char* text, int id, int x)
{
    HWND button = make_control(dialog, 0, "Button", text, BS_PUSHBUTTON | WS_TABSTOP, x, 182,
                               id == save_defaults_button ? 120 : 60, 20, id);
    SetWindowLongPtr(button, GWL_WNDPROC, LONG_PTR(field_subclass_proc));
}

// The up-down control sits inside the right end of its buddy, which gives up that width.
void make_sections_spin(HWND dialog)
{
    HWND buddy = GetDlgItem(dialog, sections_field);
    RECT r{};
    GetWindowRect(buddy, &r);
    POINT top_left{r.left, r.top};
    ScreenToClient(dialog, &top_left);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const int spin_width = 16;
    // The buddy gives up 16 pixels on its right, and the spin takes that strip. For example, a
    // field 50 wide becomes 34, with the spin at its left edge plus 34.
    MoveWindow(buddy, top_left.x, top_left.y, width - spin_width, height, TRUE);
    HWND spin = CreateWindowEx(0, UPDOWN_CLASS, nullptr,
                               WS_CHILD | WS_VISIBLE | WS_BORDER | UDS_ALIGNRIGHT | UDS_SETBUDDYINT,
                               top_left.x + width - spin_width, top_left.y, spin_width, height,
                               dialog, child_id(sections_spin), app_instance, nullptr);
    // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word, so the
    // range is 2 to 10, the same as sections_from_text.
    SendMessage(spin, UDM_SETRANGE, 0, MAKELPARAM(10, 2));
    SendMessage(spin, UDM_SETBUDDY, WPARAM(buddy), 0);
    // With UDS_SETBUDDYINT the spin writes each new position into the buddy as text.
    SendMessage(spin, UDM_SETPOS, 0, MAKELPARAM(num_sections, 0));
}

void make_notes_field(HWND dialog)
{
    HWND notes = make_control(dialog, WS_EX_CLIENTEDGE, "Edit", model_notes,
                              WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                                  ES_WANTRETURN,
                              120, 100, 300, 68, notes_field);
    // notes_field_proc keeps the window procedure the notes edit had before it was subclassed.
    notes_field_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(notes, GWL_WNDPROC, LONG_PTR(field_subclass_proc)));
    // ES_WANTRETURN above makes Enter put a new line into the notes instead of pressing a button.
    make_control(dialog, 0, "Static", "Notes", SS_RIGHT, 6, 102, 112, 20, -1);
}

int window_right(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r.right;
}

int window_bottom(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r.bottom;
}

// Centred over the frame by the template's height less 36, then sized to end 20 pixels right
// of the title field and 20 below the Help button.
void place_global_dialog(HWND dialog)
{
    RECT frame{}, outer{};
    GetWindowRect(frame_hwnd, &frame);
    GetWindowRect(dialog, &outer);
    const int template_height = outer.bottom - outer.top - 36;
    const int width = window_right(GetDlgItem(dialog, title_field)) + 20 - outer.left;
    const int height = window_bottom(GetDlgItem(dialog, help_button)) + 20 - outer.top;
    // For example, a frame 800 wide and a dialog 440 wide put the dialog at frame.left + 180.
    const int x = frame.left + ((frame.right - frame.left) - width) / 2;
    const int y = frame.top + ((frame.bottom - frame.top) - template_height) / 2;
    MoveWindow(dialog, x, y, width, height, TRUE);
}

void take_copies()
{
    copy_text(copies.title, sizeof copies.title, model_title);
    copy_text(copies.designer, sizeof copies.designer, model_designer);
    copy_text(copies.notes, sizeof copies.notes, model_notes);
    copies.sections = num_sections;
    copies.saved = model_saved;
}

void put_copies_back()
{
    copy_text(model_title, sizeof model_title, copies.title);
    copy_text(model_designer, sizeof model_designer, copies.designer);
    copy_text(model_notes, sizeof model_notes, copies.notes);
    num_sections = copies.sections;
    // The model is as it was, so it is as saved as it was.
    model_saved = copies.saved;
    // num_sections may have gone back to its old value, so the result points are set again.
    set_result_points();
}

void global_init(HWND dialog)
{
    // Reset first, so that this opening of the dialog stores its fields again.
    global_closing = 0;
    create_global_dlg_controls(dialog);
    // The controls must exist before the dialog is placed, because placing measures the title
    // field and the Help button.
    place_global_dialog(dialog);
    global_changed = 0;
    save_pre_undo_state();
    take_copies();
    // The focus is set here, which is why WM_INITDIALOG returns FALSE.
    SetFocus(GetDlgItem(dialog, title_field));
}

// The focused field keeps what was typed in it before a command of the dialog acts.
HWND focused_control(HWND dialog)
{
    HWND focus = GetFocus();
    // Only a focused control inside the dialog counts. A focus elsewhere gives nullptr, and
    // nothing is stored.
    return focus && IsChild(dialog, focus) ? focus : nullptr;
}

void store_focused_field(HWND dialog)
{
    if (HWND focus = focused_control(dialog))
        store_global_field(focus);
}

void global_ok(HWND dialog)
{
    // This store must come before global_closing is set, since after that store_global_field
    // ignores the four fields.
    store_focused_field(dialog);
    global_closing = 1;
    commit_pre_undo_state(global_changed);
    global_changed = 0;
    refresh_all_windows(0);
    EndDialog(dialog, 1);
}

void global_cancel(HWND dialog)
{
    global_closing = 1;
    // global_closing is already set, so the fields losing the focus as the dialog ends cannot
    // overwrite the restored values.
    put_copies_back();
    commit_pre_undo_state(0);
    EndDialog(dialog, 0);
}

void global_print(HWND dialog)
{
    store_focused_field(dialog);
    print_table_id = 160;
    print_first_row = -1;
    print_last_row = -1;
    DialogBoxParam(app_instance, "PRINTDATA_DIALOG", dialog, print_data_dlg_proc, 0);
}

INT_PTR global_command(HWND dialog, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        global_ok(dialog);
        return TRUE;
    case IDCANCEL:
        global_cancel(dialog);
        return TRUE;
    case print_command:
        global_print(dialog);
        return TRUE;
    case help_button:
        WinHelp(dialog, help_path, HELP_CONTEXT, 100);
        return TRUE;
    case save_defaults_button:
        // Only a click saves the defaults. Any other notification from this button is still
        // reported as handled.
        if (HIWORD(wParam) == BN_CLICKED) {
            store_focused_field(dialog);
            write_global_defaults();
        }
        return TRUE;
    case cmd_copy:
    case cmd_paste:
        // Copy and Paste go to the focused control of the dialog. With no such control they do
        // nothing but are still handled.
        if (HWND focus = focused_control(dialog))
            SendMessage(focus, WM_COMMAND, wParam, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Stores a text field, as the model file can hold it; a change is a change of the model file.
void store_text(HWND field, char* value, int size)
{
    char text[notes_size];
    // At most min(size, notes_size) characters are read. The notes are fitted by fit_notes_text,
    // and the other texts lose their control bytes.
    GetWindowText(field, text, size < notes_size ? size : notes_size);
    if (GetDlgCtrlID(field) == notes_field)
        fit_notes_text(text, std::size_t(size));
    else
        drop_control_bytes(text);
    if (std::strcmp(text, value) == 0)
        return;
    copy_text(value, std::size_t(size), text);
    // A changed text clears model_saved but leaves global_changed alone: only the sections count
    // as a change for the undo commit.
    model_saved = 0;
}

void store_sections(HWND field)
{
    char text[81];
    GetWindowText(field, text, sizeof text);
    const int n = sections_from_text(text);
    // For example, typing "15" gives 10. If num_sections was 4 and clear_results agrees, it
    // becomes 10 and the field is rewritten as "10". If clear_results refuses, the field shows 4
    // again.
    if (n != num_sections && clear_results(0)) {
        num_sections = n;
        global_changed = 1;
        model_saved = 0;
    }
    // A refusal puts the old number back; a text out of range shows the number stored.
    char stored[20];
    std::snprintf(stored, sizeof stored, "%d", num_sections);
    GetWindowText(field, text, sizeof text);
    if (std::strcmp(text, stored) != 0) {
        SetWindowText(field, stored);
        SendDlgItemMessage(GetParent(field), sections_spin, UDM_SETPOS, 0, MAKELPARAM(num_sections, 0));
    }
    set_result_points();
}

void store_field_by_id(HWND field, int id)
{
    switch (id) {
    case title_field:
        // The title and the designer share title_size, the size of their model arrays.
        store_text(field, model_title, title_size);
        return;
    case designer_field:
        store_text(field, model_designer, title_size);
        return;
    case notes_field:
        store_text(field, model_notes, notes_size);
        return;
    case sections_field:
        store_sections(field);
        return;
    default:
        return;
    }
}

} // namespace

int sections_from_text(const char* text)
{
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // "7x" gives 7. An empty text or "abc" gives 2 here, and "-3" gives 2 below. A value too large
    // for strtol saturates and comes out as 10.
    if (end == text)
        return 2;
    if (n < 2)
        return 2;
    if (n > 10)
        return 10;
    return int(n);
}

void create_global_dlg_controls(HWND dialog)
{
    create_labeled_edit(dialog, title_field, -1, 4, 120, 12, 300, 20, 0, "Model Title", nullptr,
                        field_text, model_title);
    create_labeled_edit(dialog, designer_field, -1, 4, 120, 36, 300, 20, 0, "Designer", nullptr,
                        field_text, model_designer);
    // The number field is given a double copy of num_sections, the form field_number is passed
    // here.
    const double sections = num_sections;
    create_labeled_edit(dialog, sections_field, -1, 4, 120, 68, 50, 22, 250, "Number of Sections: ",
                        "(Number of Locations for Member Results) ", field_number, &sections);
    // Dialog tab order follows creation order: title, designer, sections, spin, notes, then the
    // buttons from left to right.
    make_sections_spin(dialog);
    make_notes_field(dialog);
    make_button(dialog, "Save as Defaults", save_defaults_button, 20);
    make_button(dialog, "Ok", IDOK, 210);
    make_button(dialog, "Cancel", IDCANCEL, 290);
    make_button(dialog, "Help", help_button, 370);
}

void store_global_field(HWND field)
{
    const int id = GetDlgCtrlID(field);
    const bool dialog_field =
        id == title_field || id == designer_field || id == notes_field || id == sections_field;
    // Other ids are not blocked here, but store_field_by_id stores nothing for them.
    if (dialog_field && global_closing)
        return;
    // The store of the sections can ask a question, which takes the focus from the field; that
    // loss of focus must not store the field a second time.
    static bool storing = false;
    if (storing)
        return;
    storing = true;
    store_field_by_id(field, id);
    storing = false;
}

INT_PTR global_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        global_init(dialog);
        return FALSE;
    case WM_COMMAND:
        return global_command(dialog, wParam);
    case WM_HELP: {
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        // A control's help comes from control_help_ids through the item handle of the HELPINFO;
        // without one, the dialog is used.
        WinHelp(info ? info->hItemHandle : dialog, help_path, HELP_WM_HELP,
                DWORD_PTR(control_help_ids));
        return TRUE;
    }
    case WM_CTLCOLOREDIT:
        // Edit fields get their own colours, while every other control-colour message gets the
        // grey answer below.
        return answer_ctlcolor(wParam, 0x800000, 0xFFFFFF, white_brush);
    default:
        if (is_ctlcolor_message(message))
            return answer_ctlcolor(wParam, 0x000000, 0xC0C0C0, light_grey_brush);
        return FALSE;
    }
}
