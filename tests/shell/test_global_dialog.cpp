// The global parameters dialog: its run-time fields, OK with its undo step, Cancel, Save as
// Defaults read back by File New, the number of sections and its limits, help and print.

#include "tests/shell/shell_fixture.h"

#include "model/defaults.h"
#include "model/undo.h"
#include "reports/data_print_dialog.h"
#include "shell/error_dialog.h"
#include "shell/global_dialog.h"
#include "model/preferences.h"
#include "resources/command_ids.h"

#include <cstring>
#include <functional>

namespace shell_test {
namespace {

// Fixture for the dialog tests: each test starts the program, then fills the model with known
// values that the tests compare against after OK, Cancel or a refusal.
class GlobalDialog : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start("");
        pump();
        // The model values are set only after start and pump return, so whatever startup left in
        // them is replaced by these known values.
        std::strcpy(model_title, "Portal");
        std::strcpy(model_designer, "Ann");
        std::strcpy(model_notes, "First line\r\nSecond line");
        num_sections = 5;
        // Derives result_points from five sections; the Cancel test expects 97 here, that is 4 *
        // ((100 - 5) / 4) + 5 = 4 * 23 + 5.
        set_result_points();
        // Starting as saved lets tests see OK clear model_saved, and see Cancel or a refused
        // change leave it at 1.
        model_saved = 1;
    }

    // Runs the dialog as the frame does and body while it is up; body ends it.
    INT_PTR run_global(const std::function<void(HWND)>& body)
    {
        ModalScript script;
        // The scripted answer calls body while the dialog is live; returning MODAL_KEEP_OPEN
        // leaves the dialog up until body's own IDOK or IDCANCEL ends it.
        script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            EXPECT_EQ(shown.name, "GLOBALDLG");
            body(shown.hwnd);
            return MODAL_KEEP_OPEN;
        });
        // Without a help file every help call says so.
        for (int i = 0; i < 4; ++i)
            script.value("MessageBox", IDOK);
        // The result is the dialog's end code: the tests expect 1 after OK and 0 after Cancel.
        const INT_PTR result =
            DialogBoxParam(app_instance, "GLOBALDLG", mdi_client_hwnd, global_dlg_proc, 0);
        // Fails the test if any modal came up without a scripted answer, with the script's report
        // as the message.
        EXPECT_EQ(unanswered_modals().size(), 0u) << script.report();
        return result;
    }

    static std::string field(HWND dialog, int id)
    {
        // GetDlgItemText cuts the text to fit this buffer, so a longer field would compare cut
        // short.
        char text[2100] = "";
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }

    // Types into a field and moves the focus on, which stores it.
    static void type_into(HWND dialog, int id, const char* text)
    {
        SetFocus(GetDlgItem(dialog, id));
        SetDlgItemText(dialog, id, text);
        // 3052 is the Help button, which every run of the dialog has, so the focus always leaves
        // the field and its kill-focus handler stores the value.
        SetFocus(GetDlgItem(dialog, 3052));
    }
};

TEST_F(GlobalDialog, TheFramesCommandOpensIt)
{
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.caption, "Global Parameters");
        // Cancelling right away is enough; the test checks only that the frame's command shows
        // GLOBALDLG once.
        SendMessage(shown.hwnd, WM_COMMAND, IDCANCEL, 0);
        return MODAL_KEEP_OPEN;
    });
    SendMessage(frame_hwnd, WM_COMMAND, cmd_global, 0);
    ASSERT_EQ(modal_log().size(), 1u);
    EXPECT_EQ(modal_log()[0].name, "GLOBALDLG");
}

TEST_F(GlobalDialog, ShowsTheModelsValuesInItsFieldsAndSizesItselfToThem)
{
    run_global([](HWND dialog) {
        EXPECT_EQ(field(dialog, 900), "Portal");
        EXPECT_EQ(field(dialog, 902), "Ann");
        EXPECT_EQ(field(dialog, 904), "First line\r\nSecond line");
        EXPECT_EQ(field(dialog, 909), "5");
        // The up-down control 115 must have the sections field 909 as its buddy, so the arrows
        // change that field.
        EXPECT_EQ(SendDlgItemMessage(dialog, 115, UDM_GETBUDDY, 0, 0),
                  LRESULT(GetDlgItem(dialog, 909)));
        for (int id : {3054, IDOK, IDCANCEL, 3052})
            EXPECT_NE(GetDlgItem(dialog, id), nullptr) << id;
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 900));
        RECT outer{}, title{}, help{};
        GetWindowRect(dialog, &outer);
        GetWindowRect(GetDlgItem(dialog, 900), &title);
        GetWindowRect(GetDlgItem(dialog, 3052), &help);
        // The dialog is sized to reach 20 pixels past the title field's right edge and 20 pixels
        // below the Help button.
        EXPECT_EQ(outer.right, title.right + 20);
        EXPECT_EQ(outer.bottom, help.bottom + 20);
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(GlobalDialog, OkKeepsEveryFieldAndMakesOneUndoStepForTheSections)
{
    const int undo_before = undo_count;
    const INT_PTR result = run_global([](HWND dialog) {
        type_into(dialog, 900, "Frame A");
        type_into(dialog, 902, "Bob");
        type_into(dialog, 904, "Notes\r\nmore");
        // Each of these two stores changes the sections on its own, and OK then stores 9, so three
        // changes must still make a single undo step.
        type_into(dialog, 909, "7");
        type_into(dialog, 909, "8");
        // The focused field is stored by OK itself.
        SetFocus(GetDlgItem(dialog, 909));
        SetDlgItemText(dialog, 909, "9");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, 1);
    EXPECT_STREQ(model_title, "Frame A");
    EXPECT_STREQ(model_designer, "Bob");
    EXPECT_STREQ(model_notes, "Notes\r\nmore");
    EXPECT_EQ(num_sections, 9);
    // With 9 sections the step is (100 - 9) / 8 = 91 / 8 = 11 in integer division, so
    // result_points is 8 * 11 + 9 = 97.
    EXPECT_EQ(section_step, (100 - 9) / 8);
    EXPECT_EQ(result_points, 8 * section_step + 9);
    EXPECT_EQ(model_saved, 0);
    EXPECT_EQ(undo_count, undo_before + 1) << "several changes of the sections, one step";
    // OK leaves global_changed at zero once the dialog has ended.
    EXPECT_EQ(global_changed, 0);
}

// Texts typed or pasted into the fields are stored as the model file holds them: no control
// characters in the one-line texts, CR LF line ends and TABs in the notes.
TEST_F(GlobalDialog, ControlCharactersAreLeftOutOfTheStoredTexts)
{
    run_global([](HWND dialog) {
        type_into(dialog, 900, "Frame\tA\x0b\x0c");
        type_into(dialog, 902, "\x1b" "Bob\x7f");
        type_into(dialog, 904, "Notes\x02\tindented\r\nmore\x0c");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    // The TAB, VT and FF are all dropped from the one-line title, so "Frame\tA\x0b\x0c" becomes
    // "FrameA"; ESC and DEL are likewise dropped from the designer.
    EXPECT_STREQ(model_title, "FrameA");
    EXPECT_STREQ(model_designer, "Bob");
    // In the notes the STX and the trailing FF go, while the TAB and the CR LF stay.
    EXPECT_STREQ(model_notes, "Notes\tindented\r\nmore");
    EXPECT_EQ(model_saved, 0);
}

TEST_F(GlobalDialog, ATitleChangeMakesNoUndoStepButIsUnsaved)
{
    const int undo_before = undo_count;
    run_global([](HWND dialog) {
        type_into(dialog, 900, "Other");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_STREQ(model_title, "Other");
    EXPECT_EQ(undo_count, undo_before);
    EXPECT_EQ(model_saved, 0);
}

TEST_F(GlobalDialog, CancelPutsEveryValueBackAndStoresNothingOnTheWayOut)
{
    const int undo_before = undo_count;
    const INT_PTR result = run_global([](HWND dialog) {
        type_into(dialog, 900, "Changed");
        type_into(dialog, 902, "Someone");
        type_into(dialog, 904, "Other notes");
        type_into(dialog, 909, "3");
        // A field's loss of focus stores its value into the model at once, so Cancel has to put
        // back the values the model held when the dialog opened.
        EXPECT_EQ(num_sections, 3);
        // Esc in a field cancels; the field's loss of focus must not store it again.
        SetFocus(GetDlgItem(dialog, 902));
        SetDlgItemText(dialog, 902, "Typed last");
        send_key(GetDlgItem(dialog, 902), VK_ESCAPE);
        // The Esc key's cancel is handled among the pending messages, so they are run before body
        // returns.
        run_pending_messages();
    });
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(model_title, "Portal");
    EXPECT_STREQ(model_designer, "Ann");
    EXPECT_STREQ(model_notes, "First line\r\nSecond line");
    EXPECT_EQ(num_sections, 5);
    // The derived result_points is also back at 97, not the value for three sections.
    EXPECT_EQ(result_points, 97);
    EXPECT_EQ(model_saved, 1);
    EXPECT_EQ(undo_count, undo_before);
}

TEST_F(GlobalDialog, SaveAsDefaultsIsReadBackByFileNew)
{
    run_global([](HWND dialog) {
        type_into(dialog, 900, "Default title");
        type_into(dialog, 902, "Default designer");
        type_into(dialog, 904, "Line one\r\nLine two");
        type_into(dialog, 909, "4");
        // Save as Defaults writes the dialog's current values to the defaults file even though
        // Cancel follows.
        SendMessage(GetDlgItem(dialog, 3054), BM_CLICK, 0, 0);
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(velm_test::file_exists(folder.file("_glob2de.def")));
    EXPECT_STREQ(model_title, "Portal") << "Cancel still puts the model's values back";
    EXPECT_EQ(num_sections, 5);

    ModalScript script;
    // One MessageBox answer, IDNO, is queued for File New.
    script.value("MessageBox", IDNO);
    SendMessage(frame_hwnd, WM_COMMAND, cmd_file_new, 0);
    EXPECT_STREQ(model_title, "Default title");
    EXPECT_STREQ(model_designer, "Default designer");
    EXPECT_STREQ(model_notes, "Line one\r\nLine two");
    EXPECT_EQ(num_sections, 4);
    // Four sections give 3 * (96 / 3) + 4 = 3 * 32 + 4 = 100 result points.
    EXPECT_EQ(result_points, 3 * ((100 - 4) / 3) + 4);
}

TEST(GlobalSections, TextsAreBroughtIntoTwoToTen)
{
    struct row {
        const char* text;
        int sections;
    };
    // The rows show the rule: numbers above 10 become 10, anything below 2, empty, negative or not
    // a number becomes 2, leading spaces and trailing junk are ignored (" 3x" is 3), and an
    // overflowing number becomes 10.
    const row rows[] = {{"12", 10}, {"1", 2},   {"abc", 2}, {"", 2},  {"-7", 2},
                        {"6", 6},   {" 3x", 3}, {"10", 10}, {"2", 2}, {"99999999999999999999999", 10}};
    for (const row& r : rows)
        EXPECT_EQ(sections_from_text(r.text), r.sections) << '"' << r.text << '"';
}

TEST_F(GlobalDialog, AnOutOfRangeSectionCountShowsWhatWasStored)
{
    run_global([](HWND dialog) {
        type_into(dialog, 909, "12");
        EXPECT_EQ(num_sections, 10);
        // On storing, the field is rewritten with the clamped value, so the user sees what the
        // model keeps.
        EXPECT_EQ(field(dialog, 909), "10");
        type_into(dialog, 909, "none");
        EXPECT_EQ(num_sections, 2);
        EXPECT_EQ(field(dialog, 909), "2");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(num_sections, 2);
}

TEST_F(GlobalDialog, TheUpDownControlStopsAtTwoAndTen)
{
    run_global([](HWND dialog) {
        HWND spin = GetDlgItem(dialog, 115);
        // Setting position 20 shows 10 and position 0 shows 2, so the up-down control's range is 2
        // to 10.
        SendMessage(spin, UDM_SETPOS, 0, MAKELPARAM(20, 0));
        EXPECT_EQ(field(dialog, 909), "10");
        SendMessage(spin, UDM_SETPOS, 0, MAKELPARAM(0, 0));
        EXPECT_EQ(field(dialog, 909), "2");
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(GlobalDialog, ChangingTheSectionsClearsTheResults)
{
    results_present = 1;
    // With the warning off, a change of sections clears the results without asking, so no question
    // needs an answer.
    warn_clear_results = 0;
    run_global([](HWND dialog) {
        type_into(dialog, 909, "6");
        EXPECT_EQ(results_present, 0);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(num_sections, 6);
}

TEST_F(GlobalDialog, RefusingToClearTheResultsKeepsTheOldNumber)
{
    // The question is asked from inside the field's loss of focus; a stand-in template runs
    // until the question's own exists.
    static const DialogTemplate question = {"RESULTSWARNDLG", 0, "Clear Results",
                                            WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 100,
                                            50, nullptr, 0, nullptr, 0};
    // The template is registered only when none exists yet, so it is never registered twice.
    if (!find_dialog_template("RESULTSWARNDLG"))
        register_dialog_template(&question);
    results_present = 1;
    warn_clear_results = 1;
    run_global([](HWND dialog) {
        // Answering the clear-results question with 0 refuses it.
        push_modal_value("DialogBox", 0);
        type_into(dialog, 909, "6");
        // After the refusal the old count of 5 is back in both the model and the field, the
        // results stay and global_changed stays zero.
        EXPECT_EQ(num_sections, 5);
        EXPECT_EQ(field(dialog, 909), "5");
        EXPECT_EQ(results_present, 1);
        EXPECT_EQ(global_changed, 0);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(num_sections, 5);
    // A refused change does not mark the model unsaved, even after OK.
    EXPECT_EQ(model_saved, 1);
}

TEST_F(GlobalDialog, EnterMovesOnExceptInTheNotesWhereItStartsALine)
{
    run_global([](HWND dialog) {
        HWND title = GetDlgItem(dialog, 900);
        SetFocus(title);
        send_key(title, VK_RETURN);
        run_pending_messages();
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 902)) << "Enter is Tab in a field";
        EXPECT_TRUE(IsWindow(dialog));

        HWND notes = GetDlgItem(dialog, 904);
        SetFocus(notes);
        // The notes field is cleared first so its text after the keys is exactly "ab\r\ncd".
        SetWindowText(notes, "");
        send_text(notes, "ab");
        send_key(notes, VK_RETURN);
        send_text(notes, "cd");
        run_pending_messages();
        EXPECT_EQ(GetFocus(), notes);
        EXPECT_EQ(field(dialog, 904), "ab\r\ncd");
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_STREQ(model_notes, "ab\r\ncd");
}

TEST_F(GlobalDialog, HelpButtonF1AndControlHelp)
{
    run_global([](HWND dialog) {
        clear_help_calls();
        // The Help button asks for the dialog's context, 100.
        SendMessage(dialog, WM_COMMAND, 3052, 0);
        ASSERT_EQ(help_calls().size(), 1u);
        EXPECT_EQ(help_calls()[0].command, HELP_CONTEXT);
        EXPECT_EQ(help_calls()[0].context, 100u);

        clear_help_calls();
        HELPINFO info{};
        info.cbSize = sizeof info;
        info.iCtrlId = 900;
        info.hItemHandle = GetDlgItem(dialog, 900);
        // WM_HELP for the title field is passed on as HELP_WM_HELP with the control's context
        // 3200.
        SendMessage(dialog, WM_HELP, 0, LPARAM(&info));
        ASSERT_EQ(help_calls().size(), 1u);
        EXPECT_EQ(help_calls()[0].command, HELP_WM_HELP);
        EXPECT_EQ(help_calls()[0].context, 3200u);

        clear_help_calls();
        SendMessage(GetDlgItem(dialog, 902), WM_KEYDOWN, VK_F1, 0);
        bool context_100 = false;
        // Several help calls may be recorded for one F1, so the test only looks for one
        // HELP_CONTEXT call with context 100 among them.
        for (const HelpCall& call : help_calls())
            context_100 = context_100 || (call.command == HELP_CONTEXT && call.context == 100u);
        EXPECT_TRUE(context_100) << "F1 in a field is the dialog's Help";
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
}

TEST_F(GlobalDialog, CtrlPInAFieldPrintsTheGlobalTable)
{
    print_table_id = 0;
    // These are preset to values the print does not leave, so the checks below show that Ctrl+P
    // set them.
    print_first_row = print_last_row = 5;
    run_global([](HWND dialog) {
        HWND title = GetDlgItem(dialog, 900);
        SetFocus(title);
        SetWindowText(title, "Printed title");
        // The data printing dialog, once it exists, is cancelled.
        push_modal_value("DialogBox", IDCANCEL);
        send_key(title, 'P', MK_CONTROL);
        run_pending_messages();
        // The title typed before Ctrl+P reaches the model before printing starts, without moving
        // the focus.
        EXPECT_STREQ(model_title, "Printed title") << "the print shows what was typed";
        EXPECT_TRUE(IsWindow(dialog));
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    // Ctrl+P prints table 160 with both row bounds set to -1.
    EXPECT_EQ(print_table_id, 160);
    EXPECT_EQ(print_first_row, -1);
    EXPECT_EQ(print_last_row, -1);
}

// Ctrl+P with the sections field focused stores the field once: the question's answer is
// what the model and the field keep, through the print and through OK.
TEST_F(GlobalDialog, CtrlPInTheSectionsFieldAsksOnceAndKeepsTheAnswer)
{
    struct row { INT_PTR answer; int sections; const char* shown; int results; };
    // Answer 1 accepts the clear and keeps 7 with the results gone; answer 0 refuses, keeps 5 and
    // keeps the results.
    const row rows[] = {{1, 7, "7", 0}, {0, 5, "5", 1}};
    for (const row& r : rows) {
        num_sections = 5;
        set_result_points();
        results_present = 1;
        warn_clear_results = 1;
        run_global([&](HWND dialog) {
            HWND sections = GetDlgItem(dialog, 909);
            SetFocus(sections);
            SetWindowText(sections, "7");
            // Queued answers are used in order, so the question's answer comes before the print
            // dialog's.
            push_modal_value("DialogBox", r.answer);   // the clear-results question
            push_modal_value("DialogBox", IDCANCEL);   // the data printing dialog
            send_key(sections, 'P', MK_CONTROL);
            run_pending_messages();
            EXPECT_EQ(num_sections, r.sections) << r.answer;
            EXPECT_EQ(field(dialog, 909), r.shown) << r.answer;
            int questions = 0;
            // Counting RESULTSWARNDLG in the log shows that OK's store after the print does not
            // ask a second time.
            for (const ModalShown& shown : modal_log())
                questions += shown.name == "RESULTSWARNDLG";
            EXPECT_EQ(questions, 1) << r.answer;
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(num_sections, r.sections) << r.answer;
        EXPECT_EQ(results_present, r.results) << r.answer;
        // Clearing the script between rows keeps the first row's queued answers from being used by
        // the second.
        clear_modal_script();
    }
}

TEST_F(GlobalDialog, CopyAndPasteReachTheFocusedField)
{
    run_global([](HWND dialog) {
        HWND designer = GetDlgItem(dialog, 902);
        SetFocus(designer);
        SetWindowText(designer, "Copied");
        SendMessage(designer, EM_SETSEL, 0, -1);
        // Copy and Paste sent to the dialog act on whichever field has the focus, so the
        // designer's text ends up in the title.
        SendMessage(dialog, WM_COMMAND, cmd_copy, 0);
        HWND title = GetDlgItem(dialog, 900);
        SetFocus(title);
        SetWindowText(title, "");
        SendMessage(dialog, WM_COMMAND, cmd_paste, 0);
        EXPECT_EQ(field(dialog, 900), "Copied");
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
}

} // namespace
} // namespace shell_test
