// The error dialog: message N and hint N + 1, the code line, the entry line, the Help call,
// the sound; and the run-time field protocol.

#include "tests/shell/shell_fixture.h"

#include "resources/command_ids.h"
#include "resources/string_table.h"
#include "shell/error_dialog.h"
#include "model/edit.h"
#include "model/entry_rules.h"
#include "model/preferences.h"
#include "model/sheet_ids.h"
#include "engine/errors.h"

#include <cstring>

namespace shell_test {
namespace {

using ErrorDialog = ProgramTest;

// What show_and_read takes from the dialog while it is up: the caption, the four text controls
// 14101 to 14104, and whether pressing Help reached the help-call log.
struct shown_error {
    std::string caption, entry, message, hint, code;
    bool help_called = false;
};

std::string item_text(HWND dialog, int id)
{
    // Up to 2099 characters of the control's text, enough for a message built with a 199-character
    // argument.
    char text[2100] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// Shows the pending error and reads the dialog while it is up; presses Help, then Ok.
shown_error show_and_read()
{
    shown_error seen;
    ModalScript script;
    // This runs while the dialog is up. It reads the controls, sends 3052 (Help) and then IDOK,
    // and returns MODAL_KEEP_OPEN rather than a result, so the IDOK just sent is what ends the
    // dialog.
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        seen.caption = shown.caption;
        seen.entry = item_text(shown.hwnd, 14101);
        seen.message = item_text(shown.hwnd, 14102);
        seen.hint = item_text(shown.hwnd, 14103);
        seen.code = item_text(shown.hwnd, 14104);
        // Cleared right before the Help press, so help_called reflects only this press.
        clear_help_calls();
        SendMessage(shown.hwnd, WM_COMMAND, 3052, 0);
        seen.help_called = !help_calls().empty();
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    // Without a help file the Help button says so.
    script.value("MessageBox", IDOK);
    // This shows whatever pending_error holds. The script's report explains any answer that went
    // wrong.
    show_error_dialog();
    EXPECT_TRUE(script.ok()) << script.report();
    return seen;
}

// For error code 1003 the message takes no arguments and the entry line holds one space. Showing
// the error resets pending_error to 0 and plays the ERRORWAV sound.
TEST_F(ErrorDialog, ShowsMessageHintAndCodeBelow2000)
{
    start("");
    pump();
    pending_error = error_table_full;
    clear_sound_calls();
    const shown_error seen = show_and_read();
    EXPECT_EQ(seen.caption, "Error");
    EXPECT_EQ(seen.message, "Can't add any more, will exceed limit for this data.");
    EXPECT_EQ(seen.hint, "See the Error Messages or Program Limits sections in the Help.");
    EXPECT_EQ(seen.code, "Error code = 1003 ");
    EXPECT_EQ(seen.entry, " ");
    EXPECT_EQ(pending_error, 0);
    ASSERT_TRUE(seen.help_called);
    bool sound = false;
    for (const SoundCall& call : sound_calls())
        sound = sound || call.name == "ERRORWAV";
    EXPECT_TRUE(sound);
}

TEST_F(ErrorDialog, ANoteIsOneMoreLineBelowTheHintWithTheCodeAndButtonsMovedDown)
{
    start("");
    pump();
    struct seen_layout {
        std::string message, hint, note;
        int code_top = 0, ok_top = 0, height = 0;
    };
    // Shows error 1082 with a path argument, with or without a note, and records the note and the
    // positions of the code line, the Ok button and the dialog. A missing note control reads as
    // "(none)".
    auto show = [](const char* note) {
        seen_layout seen;
        ModalScript script;
        script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            seen.message = item_text(shown.hwnd, 14102);
            seen.hint = item_text(shown.hwnd, 14103);
            seen.note = GetDlgItem(shown.hwnd, error_note_id) ? item_text(shown.hwnd, error_note_id)
                                                               : "(none)";
            RECT r{};
            GetWindowRect(GetDlgItem(shown.hwnd, 14104), &r);
            seen.code_top = r.top;
            GetWindowRect(GetDlgItem(shown.hwnd, IDOK), &r);
            seen.ok_top = r.top;
            GetWindowRect(shown.hwnd, &r);
            seen.height = r.bottom - r.top;
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        });
        pending_error = 1082;
        // The message text of 1082 takes error_arg1, as the expected "Possible error writing
        // /full/model.v2e!" shows.
        std::strcpy(error_arg1, "/full/model.v2e");
        show_error_dialog_noting(note);
        EXPECT_TRUE(script.ok()) << script.report();
        return seen;
    };
    const seen_layout plain = show(nullptr);
    const seen_layout noted = show("The file on disk was not changed.");
    EXPECT_EQ(plain.note, "(none)");
    EXPECT_EQ(noted.message, "Possible error writing /full/model.v2e! ");
    EXPECT_EQ(noted.hint, "Not enough disk space? Check the file, it MAY be OK. ");
    EXPECT_EQ(noted.note, "The file on disk was not changed.");
    // GetWindowRect gives screen coordinates, so each difference is the shift caused by the note:
    // the code line, the Ok button and the dialog's height each grow by 20.
    EXPECT_EQ(noted.code_top - plain.code_top, 20) << "one line lower";
    EXPECT_EQ(noted.ok_top - plain.ok_top, 20);
    EXPECT_EQ(noted.height - plain.height, 20);
    EXPECT_EQ(pending_error, 0);
}

// Help opens help_path in the "errormg" window with HELP_CONTEXT and context 2062 for
// error_solve_cancelled. The MessageBox answer covers the box Help shows when there is no help
// file.
TEST_F(ErrorDialog, HelpOpensTheErrorWindowAtTheMessage)
{
    start("");
    pump();
    pending_error = error_solve_cancelled;
    ModalScript script;
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        SendMessage(shown.hwnd, WM_COMMAND, 3052, 0);
        return 0;
    });
    script.value("MessageBox", IDOK);
    clear_help_calls();
    show_error_dialog();
    ASSERT_FALSE(help_calls().empty());
    const HelpCall& call = help_calls().front();
    EXPECT_EQ(call.path, std::string(help_path));
    EXPECT_EQ(call.window, "errormg");
    EXPECT_EQ(call.command, HELP_CONTEXT);
    EXPECT_EQ(call.context, 2062u);
}

TEST_F(ErrorDialog, ArgumentsAndTheEntryLineAbove2000)
{
    start("");
    pump();
    // Code 2007 fills its message from error_arg1, giving the two spaces in "Joint  N7". The text
    // in error_entry_text becomes the entry line and is emptied once it has been shown.
    pending_error = error_boundary_twice;
    std::strcpy(error_arg1, "N7");
    std::strcpy(error_entry_text, "N7x");
    const shown_error seen = show_and_read();
    EXPECT_EQ(seen.message, "Joint  N7 appears more than once in the boundary conditions list.");
    EXPECT_EQ(seen.hint, "Each joint (as well as the ALL entry) may only appear once.");
    EXPECT_EQ(seen.code, "Error code = 2007 ");
    EXPECT_EQ(seen.entry, "The entry in question is: N7x");
    EXPECT_EQ(error_entry_text[0], '\0') << "the entry is shown once";

    pending_error = error_label_invalid;
    // The next error has no entry text left, so its entry line is a single space.
    const shown_error next = show_and_read();
    EXPECT_EQ(next.entry, " ");
    EXPECT_EQ(next.code, "Error code = 1006 ");
}

// With pending_error at 0 nothing is shown; the empty script's modal log must stay empty.
TEST_F(ErrorDialog, NothingPendingShowsNothing)
{
    start("");
    pump();
    pending_error = 0;
    ModalScript script;
    show_error_dialog();
    EXPECT_TRUE(modal_log().empty());
}

// An argument of 500 characters appears as only 199 in message 2016. An unknown number, 1, gives
// an empty text.
TEST(ErrorText, ArgumentsAreCutTo199Characters)
{
    const std::string long_arg(500, 'a');
    const std::string text = error_message_text(2016, long_arg.c_str(), "");
    EXPECT_EQ(text, "Distributed or point load error for member " + std::string(199, 'a') + ".");
    EXPECT_EQ(error_message_text(1, "x", "y"), "");
}

TEST(ControlHelp, TableEndsWithZeroPairAndHoldsTheShellRows)
{
    int rows = 0;
    bool global_rows[3] = {};
    // The table is made of (control id, help context) pairs ending in {0, 0}, walked two entries
    // at a time. Three shell pairs must be present, and ids 902 and 904 must never be listed.
    for (const DWORD* p = control_help_ids; p[0] != 0 || p[1] != 0; p += 2, ++rows) {
        global_rows[0] = global_rows[0] || (p[0] == 900 && p[1] == 3200);
        global_rows[1] = global_rows[1] || (p[0] == 909 && p[1] == 3204);
        global_rows[2] = global_rows[2] || (p[0] == 3054 && p[1] == 3211);
        EXPECT_NE(p[0], 902u);
        EXPECT_NE(p[0], 904u);
    }
    EXPECT_GT(rows, 3);
    EXPECT_TRUE(global_rows[0] && global_rows[1] && global_rows[2]);
}

// A small dialog of run-time fields, for the field protocol.
int fields_help_requests = 0;

// Command 3052 counts help requests, and IDCANCEL ends the dialog with 7, which the test reads
// back as DialogBoxParam's result. On WM_INITDIALOG it makes three labeled fields: text, a number
// with the unit label 906, and an integer.
INT_PTR fields_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == 3052) {
        ++fields_help_requests;
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 7);
        return TRUE;
    }
    if (message != WM_INITDIALOG)
        return FALSE;
    const double x = 2.5;
    const int sections = 5;
    create_labeled_edit(dialog, 900, 0, 5, 80, 5, 100, 20, 0, "Title", nullptr, field_text, "Frame");
    create_labeled_edit(dialog, 905, 906, 5, 80, 30, 100, 20, 40, "Span", "ft", field_number, &x);
    create_labeled_edit(dialog, 909, 0, 5, 80, 55, 100, 20, 0, "Sections", nullptr, field_integer,
                        &sections);
    return TRUE;
}

TEST_F(ErrorDialog, RunTimeFieldsMoveOnEnterAndShiftTab)
{
    start("");
    pump();
    // The template has no items; fields_dlg_proc makes all of its controls at run time.
    static const DialogTemplate fields = {"SHELLTESTFIELDS", 0, "Fields",
                                          WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 200, 100,
                                          nullptr, 0, nullptr, 0};
    register_dialog_template(&fields);
    ModalScript script;
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        HWND dialog = shown.hwnd;
        EXPECT_EQ(item_text(dialog, 900), "Frame");
        EXPECT_EQ(item_text(dialog, 909), "5");
        EXPECT_EQ(item_text(dialog, 906), "ft");
        SetFocus(GetDlgItem(dialog, 900));
        EXPECT_EQ(focused_field_id, 900);
        SendMessage(GetDlgItem(dialog, 900), WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 905)) << "Enter acts as Tab";
        EXPECT_EQ(focused_field_id, 905);
        // A send_key keystroke is acted on only after run_pending_messages, unlike the WM_KEYDOWN
        // sent directly above.
        send_key(GetDlgItem(dialog, 905), VK_TAB, MK_SHIFT);
        run_pending_messages();
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 900)) << "Shift+Tab goes back";
        HWND title = GetDlgItem(dialog, 900);
        HWND span = GetDlgItem(dialog, 905);
        SendMessage(title, WM_KEYDOWN, VK_F1, 0);
        EXPECT_EQ(fields_help_requests, 1) << "F1 asks the dialog for its help";
        // A Tab character returns 0 and leaves the field's text unchanged.
        EXPECT_EQ(SendMessage(title, WM_CHAR, VK_TAB, 0), 0);
        EXPECT_EQ(item_text(dialog, 900), "Frame") << "a Tab character never enters a field";
        SendMessage(title, EM_SETSEL, 0, -1);
        SendMessage(title, WM_COMMAND, cmd_copy, 0);
        SendMessage(span, EM_SETSEL, 0, -1);
        SendMessage(span, WM_COMMAND, cmd_paste, 0);
        EXPECT_EQ(item_text(dialog, 905), "Frame") << "Copy and Paste reach the fields";
        SendMessage(GetDlgItem(dialog, 900), WM_KEYDOWN, VK_ESCAPE, 0);
        return MODAL_KEEP_OPEN;
    });
    const INT_PTR result = DialogBoxParam(nullptr, "SHELLTESTFIELDS", frame_hwnd, fields_dlg_proc, 0);
    EXPECT_EQ(result, 7) << "Esc in a field of a modal dialog cancels it";
    EXPECT_TRUE(script.ok()) << script.report();
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// A run-time field on the joint sheet, an MDI child; answers the field and the sheet.
class FieldInMdiChild : public ProgramTest {
protected:
    HWND sheet = nullptr;
    HWND field = nullptr;

    // Opens the joint sheet as the active MDI child, puts integer field 391 holding 3 on it, and
    // gives that field the focus.
    void open_field()
    {
        start("");
        pump();
        open_grid_window(sheet_joints, -1, -1, -1, -1);
        sheet = active_mdi_child();
        ASSERT_NE(sheet, nullptr);
        const int value = 3;
        field = create_labeled_edit(sheet, 391, 0, 5, 60, 5, 80, 20, 0, "Member", nullptr,
                                    field_integer, &value);
        SetFocus(field);
    }
};

TEST_F(FieldInMdiChild, EscClosesTheChildAndCtrlAltIsHandedOn)
{
    ASSERT_NO_FATAL_FAILURE(open_field());
    // The spy swallows the frame's commands, so cmd_global is only recorded, not run, before Esc
    // is tested.
    command_spy::attach(frame_hwnd, true);
    send_key(field, 'G', MK_CONTROL | KEY_ALT);
    pump();
    EXPECT_EQ(command_spy::commands, std::vector<int>{cmd_global}) << "Ctrl+Alt+G asks for the global parameters";
    send_key(field, VK_ESCAPE, 0);
    pump();
    // Esc in a field of an MDI child closes the whole sheet window.
    EXPECT_FALSE(IsWindow(sheet));
}

// The frame's accelerator already gives Print to the active child.
TEST_F(FieldInMdiChild, CtrlPPrintsOnce)
{
    ASSERT_NO_FATAL_FAILURE(open_field());
    // Exactly one cmd_file_print must reach the sheet, so the field adds no second Print to the
    // accelerator's.
    command_spy::attach(sheet, true);
    send_key(field, 'P', MK_CONTROL);
    pump();
    EXPECT_EQ(command_spy::commands, std::vector<int>{cmd_file_print});
}

} // namespace
} // namespace shell_test
