// The program's side of the calls the model makes to the windows: the model's messages and
// questions as message boxes, the sort's warning, the wait cursor and the memory error.

#include "tests/shell/shell_fixture.h"

#include "model/edit.h"
#include "model/file_prompts.h"
#include "model/sort.h"
#include "model/ui_calls.h"

#include <functional>
#include <string>
#include <vector>

namespace shell_test {
namespace {

// Each test starts with the program already running. A test fails at its end if any modal window
// was left without a scripted answer.
class UiCalls : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // pump runs the messages that start queued, before a test sends anything of its own.
        start();
        pump();
    }
    void TearDown() override
    {
        // Checked before the base TearDown runs. A model call that opened a MessageBox nobody
        // scripted shows up here, not as a hang or a silent pass.
        EXPECT_TRUE(unanswered_modals().empty()) << "a modal window went unanswered";
        ProgramTest::TearDown();
    }
};

// One row of the table: the model call, the button the scripted MessageBox returns, what the box
// must show, and what the call must return.
struct prompt_case {
    const char* name;
    std::function<int()> call;
    INT_PTR button;
    const char* text;
    const char* caption;
    const char* icon;
    std::vector<std::string> buttons;
    // For the tell_ calls, the wrapping lambda returns 1 itself, so this field only tests the two
    // calls that return a value. For example, IDNO makes ask_recover_autosave return 0.
    int result;
};

TEST_F(UiCalls, TheModelsMessagesAreMessageBoxesOfTheMdiClient)
{
    // Wraps a void model call in a lambda that returns 1, so that void calls fit prompt_case's
    // int() slot next to the calls that answer questions.
    const auto told = [](void (*fn)()) { return [fn] { fn(); return 1; }; };
    const prompt_case cases[] = {
        {"untitled", [] { tell_untitled_name_refused("untitled.v2e"); return 1; }, IDOK,
         "Can't use a file name of \" untitled.v2e \" !", "File Error", "error", {"OK"}, 1},
        {"cannot_open", [] { tell_cannot_open_file("/x/y.v2e"); return 1; }, IDOK,
         "Unable to open /x/y.v2e !", "File Error", "error", {"OK"}, 1},
        {"backup_write", told(tell_autosave_write_failed), IDOK,
         "Unable to write Automatic Save file!\nAutomatic Save has now been disabled!",
         "Autosave File Error", "error", {"OK"}, 1},
        {"backup_read", told(tell_autosave_read_failed), IDOK,
         "Unable to read Automatic Save file!", "Autosave File Error", "error", {"OK"}, 1},
        {"no_undo", told(tell_no_more_undo), IDOK, "No More UNDO Information!", "", "information",
         {"OK"}, 1},
        {"recover_yes", ask_recover_autosave, IDYES,
         "An automatic save file for VELM-2D has been detected.\n"
         "Would you like to recover the data in this file?",
         "Recover Autosave Data", "warning", {"Yes", "No"}, 1},
        {"recover_no", ask_recover_autosave, IDNO,
         "An automatic save file for VELM-2D has been detected.\n"
         "Would you like to recover the data in this file?",
         "Recover Autosave Data", "warning", {"Yes", "No"}, 0},
        {"warning", [] { return show_file_prompt("Careful", "Note", prompt_warning); }, IDOK,
         "Careful", "Note", "warning", {"OK"}, 1},
    };
    for (const prompt_case& c : cases) {
        // Each pass scripts its own answer, so one case's button never answers another case's box.
        ModalScript script;
        script.value("MessageBox", c.button);
        EXPECT_EQ(c.call(), c.result) << c.name;
        EXPECT_TRUE(script.ok()) << c.name << ": " << script.report();
        // Exactly one box per call. A call that showed two boxes, or none, stops the loop here.
        ASSERT_EQ(modal_log().size(), 1u) << c.name;
        const ModalShown& shown = modal_log()[0];
        EXPECT_EQ(shown.text, c.text) << c.name;
        EXPECT_EQ(shown.caption, c.caption) << c.name;
        EXPECT_EQ(shown.icon, c.icon) << c.name;
        EXPECT_EQ(shown.buttons, c.buttons) << c.name;
        // Every message in the table is owned by the MDI client. The memory error at the end of
        // this file is owned by the frame instead.
        EXPECT_EQ(shown.owner, mdi_client_hwnd) << c.name;
    }
}

TEST_F(UiCalls, SortingAnEmptySheetWarnsWithAnEmptyCaption)
{
    // The sheet is known to be empty, so the warning can only come from the lack of joints.
    ASSERT_EQ(joint_count, 0);
    ModalScript script;
    script.value("MessageBox", IDOK);
    EXPECT_EQ(input_sort(sheet_joints, 0), 0);
    EXPECT_TRUE(script.ok()) << script.report();
    ASSERT_EQ(modal_log().size(), 1u);
    EXPECT_EQ(modal_log()[0].text, "Sorry, sorting is not available here!");
    EXPECT_EQ(modal_log()[0].caption, "");
    EXPECT_EQ(modal_log()[0].icon, "warning");
}

TEST_F(UiCalls, ASortShowsTheWaitCursorAndRestoresTheCursorBeforeIt)
{
    // The fixture is copied into the test folder so that reading it works on a copy, never on the
    // fixture itself.
    const std::string path = folder.path() + "portal.v2e";
    std::filesystem::copy_file(velm_test::fixture_path("portal.v2e"), path);
    ASSERT_EQ(read_model_file(path.c_str(), 0), 1);
    // This script has no answers, and the empty modal_log afterwards proves the sort shows no
    // modal.
    ModalScript script;
    // The cursor from before the sort must come back once the sort has shown its wait cursor.
    const HCURSOR before = GetCursor();
    ASSERT_EQ(input_sort(sheet_joints, 1), 1);
    EXPECT_TRUE(modal_log().empty());
    EXPECT_EQ(GetCursor(), before);

    // Nested waits restore the first cursor only when the outer one ends.
    show_wait_cursor();
    const HCURSOR wait = GetCursor();
    EXPECT_NE(wait, before);
    show_wait_cursor();
    restore_cursor();
    EXPECT_EQ(GetCursor(), wait);
    restore_cursor();
    EXPECT_EQ(GetCursor(), before);
    restore_cursor(); // one restore too many changes nothing
    EXPECT_EQ(GetCursor(), before);
}

TEST_F(UiCalls, TheMemoryErrorIsShownOverTheFrameWhichThenCloses)
{
    ModalScript script;
    script.value("MessageBox", IDOK);
    show_memory_error("Problem allocating x");
    EXPECT_TRUE(script.ok()) << script.report();
    ASSERT_EQ(modal_log().size(), 1u);
    EXPECT_EQ(modal_log()[0].caption, "Memory Error");
    EXPECT_EQ(modal_log()[0].icon, "error");
    EXPECT_EQ(modal_log()[0].owner, frame_hwnd);

    // Marked as saved so that closing asks nothing. The script's only answer has already been
    // used.
    model_saved = 1;
    // The handle is kept in a local so IsWindow can test the frame that was closed.
    HWND frame = frame_hwnd;
    EXPECT_EQ(close_frame_window(), 1);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(close_frame_window(), 0) << "no frame is left to close";
}

} // namespace
} // namespace shell_test
