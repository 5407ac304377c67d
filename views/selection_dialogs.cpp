/*
 * Runs the saved-selection-state and saved-view list dialogs, their description prompts, and the
 * Exclude Results confirmation. Both list dialogs share one procedure driven by a saved_list_kind
 * table, and both description prompts share one driven by a description_kind table, so each pair
 * differs only in data. Saving opens the description prompt modally from the list dialog. The
 * prompt leaves its text in taken_description, which save_entry then hands to the table's save
 * function. The combo box keeps the same order as the saved entries, with a placeholder line while
 * none exist.
 */
#include "views/selection_dialogs.h"

#include "platform/win.h"

#include "model/preferences.h"
#include "model/records.h"
#include "model/text_copy.h"
#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "shell/toolbars.h"
#include "views/saved_views.h"
#include "views/selection_states.h"

#include <cstdio>
#include <string>

namespace {

// What the two description dialogs differ in.
struct description_kind {
    const char* first_text; // formatted with the number of the new entry
    // Points at the live count of saved entries, so the first text numbers the next entry.
    const int* count;
    // Most characters read from the field; the read buffer holds one more for the terminating
    // zero.
    int max_chars;
};

const description_kind state_description = {"Select State %d", &saved_sel_count, 189};
const description_kind view_description = {"View %d", &saved_view_count, 199};

// The text the last description dialog took.
std::string taken_description;

// What the two saved-list dialogs differ in.
struct saved_list_kind {
    // Control ids of the combo box and of the Retrieve, Save and Delete buttons, matched against
    // the command id in saved_list_command.
    int combo, retrieve_id, save_id, remove_id;
    const char* placeholder;
    int help_context;
    const int* count;
    int max_count;
    // Description text of saved entry k; it is only called with k below *count.
    const char* (*description)(int k);
    const char* full_message;   // formatted with max_count
    const char* delete_message; // formatted with the description
    const char* delete_caption;
    const char* description_dialog;
    DLGPROC description_proc;
    int (*save)(const char* description);
    int (*retrieve)(int k); // 1 when the dialog ends with the retrieved entry
    void (*remove)(int k);
};

// Answers 1 for any saved k, so the list dialog closes after a retrieval. The toolbar is switched
// only when retrieve_selection_state reports that sel_lock changed.
int retrieve_state(int k)
{
    if (k < 0 || k >= saved_sel_count)
        return 0;
    if (retrieve_selection_state(k))
        set_child_toolbar(toolbar_view);
    return 1;
}

// Table for the selection-state dialog; retrieve is wrapped by retrieve_state so that the toolbar
// can follow a lock change.
const saved_list_kind selection_states = {
    saved_sel_combo,
    saved_sel_retrieve,
    saved_sel_save,
    saved_sel_delete,
    "No Saved Selection States...",
    275,
    &saved_sel_count,
    max_saved_sel,
    [](int k) -> const char* { return saved_sel_desc[k]; },
    "There is a maximum of %d saved selection states.\nYou need to first delete one or more of "
    "the current\nsaved selection states before adding a new one.",
    "You've requested that this saved selection state be deleted:\n\n %s \n\n"
    "                                             Are You Sure?",
    "Delete Saved Selection",
    "SELECTDESCDLG",
    select_desc_dlg_proc,
    save_selection_state,
    retrieve_state,
    delete_selection_state,
};

// The saved-view table differs from the selection-state one only in data and in the functions it
// points at.
const saved_list_kind saved_view_list = {
    saved_view_combo,
    saved_view_retrieve,
    saved_view_save,
    saved_view_delete,
    "No Saved Views...",
    274,
    &saved_view_count,
    max_saved_views,
    [](int k) -> const char* { return saved_view_desc[k]; },
    "There is a maximum of %d saved views.\nYou need to first delete one or more of the\n"
    "current saved views before adding a new one.",
    "You've requested that this saved view be deleted:\n\n %s \n\n"
    "                                  Are You Sure?",
    "Delete Saved View",
    "VIEWDESCDLG",
    view_desc_dlg_proc,
    save_current_view,
    retrieve_saved_view,
    delete_saved_view,
};

// Puts the dialog 40, 40 pixels from the window's top-left corner, keeping its size.
void place_beside(HWND dialog, HWND window)
{
    // A null window leaves the dialog where the system put it.
    if (!window)
        return;
    RECT r{};
    GetWindowRect(window, &r);
    SetWindowPos(dialog, nullptr, r.left + 40, r.top + 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// While nothing is saved the combo shows only the placeholder line, so index 0 is not a real entry
// then. The first line is always made current.
void fill_saved_list(HWND dialog, const saved_list_kind& kind)
{
    HWND combo = GetDlgItem(dialog, kind.combo);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    if (*kind.count == 0)
        SendMessage(combo, CB_ADDSTRING, 0, LPARAM(kind.placeholder));
    for (int k = 0; k < *kind.count; ++k)
        SendMessage(combo, CB_ADDSTRING, 0, LPARAM(kind.description(k)));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
}

int current_entry(HWND dialog, const saved_list_kind& kind)
{
    // CB_ERR (-1), when no line is current, is mapped to 0, so callers must still check the index
    // against the count.
    const LRESULT k = SendDlgItemMessage(dialog, kind.combo, CB_GETCURSEL, 0, 0);
    return k < 0 ? 0 : int(k);
}

void save_entry(HWND dialog, const saved_list_kind& kind)
{
    // Refuses with a message box once the count reaches max_count, before the prompt opens.
    if (*kind.count >= kind.max_count) {
        char text[300];
        std::snprintf(text, sizeof text, kind.full_message, kind.max_count);
        MessageBox(dialog, text, "", MB_OK | MB_ICONERROR);
        return;
    }
    taken_description.clear();
    // The result is 1 only when the prompt ended through description_taken. taken_description was
    // cleared just before, so text from an earlier prompt is not reused.
    if (DialogBox(app_instance, kind.description_dialog, dialog, kind.description_proc) != 1)
        return;
    // Read before saving, because a successful save raises the count, and the placeholder line
    // must then go.
    const bool first = *kind.count == 0;
    if (!kind.save(taken_description.c_str()))
        return;
    HWND combo = GetDlgItem(dialog, kind.combo);
    if (first)
        SendMessage(combo, CB_RESETCONTENT, 0, 0);
    // The new entry is stored at the old count, so after the save it is the last one, and it is
    // appended to the combo in the same place. The current line is reset to the first one, not to
    // the new one.
    SendMessage(combo, CB_ADDSTRING, 0, LPARAM(kind.description(*kind.count - 1)));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
}

void delete_entry(HWND dialog, const saved_list_kind& kind)
{
    if (*kind.count < 1)
        return;
    // With the placeholder shown, the count check above has already returned, so k names a real
    // entry unless it lies past the end.
    const int k = current_entry(dialog, kind);
    if (k >= *kind.count)
        return;
    char text[400];
    std::snprintf(text, sizeof text, kind.delete_message,
                  without_trailing_blanks(kind.description(k)).c_str());
    if (MessageBox(dialog, text, kind.delete_caption, MB_YESNO) != IDYES)
        return;
    // Removal moves later entries down by one, so deleting combo line k keeps the combo aligned
    // with the saved list.
    kind.remove(k);
    HWND combo = GetDlgItem(dialog, kind.combo);
    SendMessage(combo, CB_DELETESTRING, WPARAM(k), 0);
    if (*kind.count == 0)
        SendMessage(combo, CB_ADDSTRING, 0, LPARAM(kind.placeholder));
    SendMessage(combo, CB_SETCURSEL, 0, 0);
}

// Answers FALSE for any other id, so the dialog manager handles it.
INT_PTR saved_list_command(HWND dialog, int id, const saved_list_kind& kind)
{
    if (id == kind.retrieve_id) {
        if (kind.retrieve(current_entry(dialog, kind)))
            EndDialog(dialog, 1);
    } else if (id == kind.save_id) {
        save_entry(dialog, kind);
    } else if (id == kind.remove_id) {
        delete_entry(dialog, kind);
    } else if (id == saved_list_help) {
        WinHelp(dialog, help_path, HELP_CONTEXT, DWORD_PTR(kind.help_context));
    } else if (id == IDCANCEL) {
        EndDialog(dialog, 0);
    } else {
        return FALSE;
    }
    return TRUE;
}

INT_PTR edit_and_grey_colours(UINT message, WPARAM dc)
{
    // Edit controls get their own text and background colours with the white brush; every other
    // control gets the grey dialog colours with black text.
    if (message == WM_CTLCOLOREDIT)
        return answer_ctlcolor(dc, 0x800000, 0xFFFFFF, white_brush);
    return grey_dialog_colours(dc, 0x000000);
}

INT_PTR saved_list_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                        const saved_list_kind& kind)
{
    switch (message) {
    case WM_INITDIALOG:
        place_beside(dialog, active_mdi_child());
        fill_saved_list(dialog, kind);
        SetFocus(GetDlgItem(dialog, kind.retrieve_id));
        // FALSE because focus was set to the Retrieve button here; TRUE would let the system move
        // it to the first control.
        return FALSE;
    case WM_COMMAND: return saved_list_command(dialog, LOWORD(wParam), kind);
    case WM_HELP: show_control_help(lParam); return TRUE;
    default:
        if (is_ctlcolor_message(message))
            return edit_and_grey_colours(message, wParam);
        return FALSE;
    }
}

void description_init(HWND dialog, const description_kind& kind)
{
    // The prompt is owned by the list dialog, so it opens offset from that dialog.
    place_beside(dialog, GetWindow(dialog, GW_OWNER));
    char first[40];
    // Numbers the proposed text after the existing entries: with two saved views the field starts
    // as "View 3".
    std::snprintf(first, sizeof first, kind.first_text, *kind.count + 1);
    SetDlgItemText(dialog, description_field, first);
    SetFocus(GetDlgItem(dialog, description_field));
}

void description_taken(HWND dialog, const description_kind& kind)
{
    // The buffer holds max_chars + 1 zeros, so GetDlgItemText can copy up to max_chars characters
    // and its terminator; the resize then cuts at the first zero. For a state description that is
    // 189 characters in a 190-byte buffer.
    std::string typed(std::size_t(kind.max_chars) + 1, '\0');
    GetDlgItemText(dialog, description_field, typed.data(), kind.max_chars + 1);
    typed.resize(std::char_traits<char>::length(typed.c_str()));
    // Empty or all-space text shows the message and keeps the prompt open.
    if (typed.find_first_not_of(' ') == std::string::npos) {
        MessageBox(dialog, "Can't have an all blank description!", "Error", MB_OK | MB_ICONERROR);
        return;
    }
    taken_description = typed;
    EndDialog(dialog, 1);
}

INT_PTR description_proc(HWND dialog, UINT message, WPARAM wParam, const description_kind& kind)
{
    switch (message) {
    case WM_INITDIALOG: description_init(dialog, kind); return FALSE;
    case WM_COMMAND:
        // Only OK and Cancel are handled, both through description_taken; other commands fall to
        // default processing.
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)
            return FALSE;
        description_taken(dialog, kind);
        return TRUE;
    default:
        if (is_ctlcolor_message(message))
            return edit_and_grey_colours(message, wParam);
        return FALSE;
    }
}

void exclude_init(HWND dialog)
{
    // The box is checked only when confirm_exclude is exactly 1.
    CheckDlgButton(dialog, exclude_confirm_check, confirm_exclude == 1 ? BST_CHECKED : BST_UNCHECKED);
    SetFocus(GetDlgItem(dialog, IDOK));
}

INT_PTR exclude_command(HWND dialog, int id)
{
    if (id != IDOK && id != IDCANCEL)
        return FALSE;
    // The box state is stored on Cancel as well as on OK; only the dialog result differs, 1 for
    // OK.
    confirm_exclude = IsDlgButtonChecked(dialog, exclude_confirm_check) == BST_CHECKED ? 1 : 0;
    EndDialog(dialog, id == IDOK ? 1 : 0);
    return TRUE;
}

INT_PTR exclude_colours(WPARAM dc, LPARAM control)
{
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(control));
    // Controls 450 through 452 get a text colour different from the rest.
    return grey_dialog_colours(dc, id >= 450 && id <= 452 ? 0xFF0000 : 0x000000);
}

} // namespace

// Each public procedure forwards to the shared procedure with its own table.
INT_PTR save_sel_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return saved_list_proc(dialog, message, wParam, lParam, selection_states);
}

INT_PTR save_view_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return saved_list_proc(dialog, message, wParam, lParam, saved_view_list);
}

INT_PTR select_desc_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    return description_proc(dialog, message, wParam, state_description);
}

INT_PTR view_desc_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    return description_proc(dialog, message, wParam, view_description);
}

INT_PTR exclude_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: exclude_init(dialog); return FALSE;
    case WM_COMMAND: return exclude_command(dialog, LOWORD(wParam));
    case WM_HELP: show_control_help(lParam); return TRUE;
    default:
        if (is_ctlcolor_message(message))
            return exclude_colours(wParam, lParam);
        return FALSE;
    }
}
