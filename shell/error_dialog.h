#pragma once
// The red error dialog that shows the pending error (message N with its hint N + 1 from the
// string table), and the run-time field protocol of the dialogs and windows whose fields are
// created in code.

#include "model/records.h"
#include "platform/types.h"
#include "resources/error_messages.h"

#include <string>

// Shows the pending error (message pending_error, hint pending_error + 1, with error_arg1
// and error_arg2) in ERRORDLG, owner the MDI client, and clears pending_error; nothing when no
// error is pending.
void show_error_dialog();
// The same with note as one more line below the hint; show_error_dialog when note is null.
void show_error_dialog_noting(const char* note);
// The line of the note that show_error_dialog_noting adds below the hint.
constexpr int error_note_id = 14105;
// lParam: the note, or 0 for none.
INT_PTR error_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The (control id, help context id) pairs every dialog hands to WinHelp with HELP_WM_HELP,
// ended by 0, 0.
extern const DWORD control_help_ids[];

// The control id of the run-time field that last received the focus.
extern int focused_field_id;
// The class procedures the field subclass chains to, recorded when the frame is made.
extern WNDPROC edit_class_proc, combobox_class_proc, push_button_proc, check_box_proc,
    radio_button_proc, owner_draw_button_proc;
// The procedure of the multi-line Notes field 904, recorded when that field is made.
extern WNDPROC notes_field_proc;

void save_control_wndprocs(HWND frame);
LRESULT field_subclass_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// kind of create_labeled_edit: how value is shown in the field.
constexpr int field_number = 1;  // value points to a double, shown by format_input_value
constexpr int field_integer = 2; // value points to an int, shown with "%d"
constexpr int field_text = 3;    // value points to a text
// A right-aligned label, the subclassed edit and, when unit_text is given, its unit label;
// answers the edit.
HWND create_labeled_edit(HWND parent, int id, int unit_id, int label_x, int x, int y, int width,
                         int height, int unit_width, const char* label_text,
                         const char* unit_text, int kind, const void* value);
