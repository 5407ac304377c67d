// Solving from the frame: the solution dialog's steps and progress, Cancel, the results state
// in the menu, toolbar and panel, the clear-results warning and the locked-instability offer.

#include "tests/shell/shell_fixture.h"

#include "engine/matrix.h"
#include "model/autosave.h"
#include "model/results.h"
#include "shell/draw_resources.h"
#include "model/preferences.h"
#include "model/sheet_ids.h"
#include "shell/solve_dialog.h"
#include "tests/engine/model_builder.h"
#include "tests/support/picture.h"
#include "views/view_windows.h"
#include "resources/command_ids.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace shell_test {
namespace {

// Watches the solution dialog's step text and progress bar through their window procedures;
// it is attached by the dialog's scripted answer, which runs at the first Cancel poll.
struct progress_recorder {
    // Every text the step label received, in order, starting with the one already shown when
    // attach ran.
    static inline std::vector<std::string> texts;
    // Each progress range as (low, high): the first is read back in attach and the rest are caught
    // from PBM_SETRANGE32.
    static inline std::vector<std::pair<int, int>> ranges;
    static inline std::string cancel_at; // the step during which Cancel is pressed
    // Set once the click is posted, so later PBM_SETPOS calls in the same step do not post it
    // again.
    static inline bool cancel_pressed = false;
    // These hold the procedures that attach replaced; each hook passes every message on to them so
    // the controls keep working.
    static inline WNDPROC text_proc = nullptr;
    static inline WNDPROC bar_proc = nullptr;

    static LRESULT on_text(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // For WM_SETTEXT, lParam is the new text, and it is copied here before the real control
        // sees it.
        if (message == WM_SETTEXT)
            texts.emplace_back(reinterpret_cast<const char*>(lParam));
        return CallWindowProc(text_proc, hwnd, message, wParam, lParam);
    }
    static LRESULT on_bar(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == PBM_SETRANGE32)
            ranges.emplace_back(int(wParam), int(lParam));
        // Cancel is pressed at the first position update after the chosen step's text appears,
        // which puts the click inside that step rather than before it starts.
        if (message == PBM_SETPOS && !cancel_pressed && !cancel_at.empty() && !texts.empty() &&
            texts.back() == cancel_at) {
            cancel_pressed = true;
            // The click is posted rather than sent, so it is handled when the dialog next reads
            // its queue, after the current progress update has finished.
            PostMessage(GetDlgItem(solve_dialog, IDCANCEL), BM_CLICK, 0, 0);
        }
        return CallWindowProc(bar_proc, hwnd, message, wParam, lParam);
    }
    static INT_PTR attach(ModalShown& shown)
    {
        texts.clear();
        ranges.clear();
        cancel_pressed = false;
        // Control 370 of the shown dialog holds the step text. Its current value is recorded first
        // because the opening step was set before the hook existed.
        HWND text = GetDlgItem(shown.hwnd, 370);
        char now[100] = "";
        GetWindowText(text, now, sizeof now);
        texts.emplace_back(now);
        // PBM_GETRANGE with TRUE returns the low bound and with FALSE the high one, which together
        // give the range already in place.
        ranges.emplace_back(int(SendMessage(solve_progress_bar, PBM_GETRANGE, TRUE, 0)),
                            int(SendMessage(solve_progress_bar, PBM_GETRANGE, FALSE, 0)));
        text_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(text, GWL_WNDPROC, LONG_PTR(on_text)));
        bar_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(solve_progress_bar, GWL_WNDPROC, LONG_PTR(on_bar)));
        // Keeping the dialog open lets the solve run on under the hooks.
        return MODAL_KEEP_OPEN;
    }
};

class Solving : public ProgramTest {
protected:
    void TearDown() override
    {
        // A modal that no script answered means the test let a dialog pass unchecked; this is
        // checked before the base teardown.
        EXPECT_TRUE(unanswered_modals().empty()) << "a modal window went unanswered";
        ProgramTest::TearDown();
    }
    void SetUp() override
    {
        ProgramTest::SetUp();
        // cancel_at is static and outlives each test, so a value left by a cancelling test is
        // cleared here.
        progress_recorder::cancel_at.clear();
    }
    void solve_with_f7()
    {
        send_key(frame_hwnd, VK_F7);
        // The pump lets the solution dialog, its hooks and any dialogs after it run before the
        // test reads any state.
        pump();
    }
    static std::vector<std::string> browser_titles()
    {
        std::vector<std::string> titles;
        for (HWND child : mdi_children())
            if (class_of(child) == "Browser Window")
                titles.push_back(text_of(child));
        return titles;
    }
    static bool results_menu_greyed()
    {
        // The Results menu is found by position and counts as grey when MF_GRAYED is set.
        return GetMenuState(GetMenu(frame_hwnd), menu_pos_results, MF_BYPOSITION) & MF_GRAYED;
    }
};

TEST_F(Solving, PortalFromTheCommandLineSolvesThroughEveryStep)
{
    start_with_portal();
    ModalScript script;
    script.answer("DialogBox", progress_recorder::attach);
    solve_with_f7();
    ASSERT_TRUE(script.ok()) << script.report();
    // Exactly one modal appears, the solution dialog, with no warning before it and no error after
    // it.
    ASSERT_EQ(modal_log().size(), 1u);
    EXPECT_EQ(modal_log()[0].name, "SOLVEDLG");
    EXPECT_EQ(modal_log()[0].caption, "Solution");

    const std::vector<std::string> steps = {"Minimize the Bandwidth...", "Form the Stiffness Matrix...",
                                            "Decomposing the Matrix...", "Back Substitute...",
                                            "Calculate Member Results..."};
    EXPECT_EQ(progress_recorder::texts, steps);
    // joint_count / 3 for the ordering, member_count / 3 for the assembly and the member results.
    ASSERT_EQ(progress_recorder::ranges.size(), 5u);
    EXPECT_EQ(progress_recorder::ranges[0], std::make_pair(0, 4 / 3));
    EXPECT_EQ(progress_recorder::ranges[1], std::make_pair(0, 3 / 3));
    EXPECT_EQ(progress_recorder::ranges[4], std::make_pair(0, 3 / 3));

    EXPECT_EQ(results_present, 1);
    EXPECT_EQ(solve_running, 0);
    EXPECT_EQ(autosave_suspended, 0);
    ASSERT_NE(react_results, nullptr);
    ASSERT_NE(deflect_results, nullptr);
    ASSERT_NE(force_results, nullptr);
    // The last reaction row is the totals row, marked by totals_row_joint in place of a real joint
    // number.
    EXPECT_EQ(react_results[react_count - 1].joint, totals_row_joint);
    double base_fy = 0;
    for (int r = 0; r + 1 < react_count; ++r)
        base_fy += react_results[r].fy;
    // The totals row must match the sum of the real rows' fy, within a tolerance that grows with
    // the size of that sum.
    EXPECT_NEAR(base_fy, react_results[react_count - 1].fy, 1e-9 + 1e-9 * std::fabs(base_fy));
    EXPECT_FALSE(results_menu_greyed());
    for (int id : {browser_reactions, browser_deflections, browser_member_forces, browser_member_deflections, 203})
        EXPECT_FALSE(GetMenuState(GetMenu(frame_hwnd), UINT(id), MF_BYCOMMAND) & MF_GRAYED) << id;
    EXPECT_TRUE(SendMessage(main_toolbar_hwnd, TB_ISBUTTONENABLED, cmd_select_results, 0));
    EXPECT_EQ(SendMessage(status_picture, STM_GETIMAGE, IMAGE_BITMAP, 0), LRESULT(bitmap_static_yes));
    EXPECT_NE(results_panel_hwnd, nullptr) << "the Results panel comes with the results";
    EXPECT_EQ(browser_titles(), std::vector<std::string>{"Joint Reactions"})
        << "a file read leaves the reactions browser to reopen";
}

TEST_F(Solving, CancelDuringAssemblyLeavesNoResultsAndAStaleMatrix)
{
    start_with_portal();
    // Cancel is pressed inside the assembly step, the second of the five.
    progress_recorder::cancel_at = "Form the Stiffness Matrix...";
    ModalScript script;
    script.answer("DialogBox", progress_recorder::attach);
    // The second DialogBox is the error dialog raised by the cancel, and answering 0 closes it.
    script.value("DialogBox", 0); // the error dialog
    solve_with_f7();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(progress_recorder::cancel_pressed);
    EXPECT_EQ(progress_recorder::texts.back(), "Form the Stiffness Matrix...");
    ASSERT_EQ(modal_log().size(), 2u);
    EXPECT_EQ(modal_log()[1].name, "ERRORDLG");
    bool code_shown = false;
    // Any control of the error dialog may carry the code text, so all of them are searched.
    for (const auto& [id, text] : modal_log()[1].controls)
        code_shown = code_shown || text == "Error code = 2032 ";
    EXPECT_TRUE(code_shown);
    EXPECT_EQ(pending_error, 0);
    EXPECT_EQ(results_present, 0);
    // The assembly was cut short, so the matrix is marked not current and must be formed again by
    // the next solve.
    EXPECT_EQ(matrix_current, 0);
    EXPECT_EQ(react_results, nullptr);
    EXPECT_EQ(solve_running, 0);
    EXPECT_EQ(autosave_suspended, 0);
    EXPECT_TRUE(results_menu_greyed());
    EXPECT_FALSE(SendMessage(main_toolbar_hwnd, TB_ISBUTTONENABLED, cmd_select_results, 0));
    EXPECT_EQ(results_panel_hwnd, nullptr);
    EXPECT_TRUE(browser_titles().empty());
}

// The Results entry of the menu bar as the user sees it (every other entry must be usable).
bool results_entry_usable()
{
    bool usable = false;
    // Every entry other than Results is expected to be enabled at each call, so a dialog that
    // leaves the whole bar grey also fails here.
    for (const auto& [text, enabled] : menu_bar_entries(frame_hwnd)) {
        if (text == "&Results")
            usable = enabled;
        else
            EXPECT_TRUE(enabled) << text;
    }
    return usable;
}

// Every dialog that greys the frame while it is open, and the solve roads that fail.
struct greying_case {
    const char* name;
    const char* model; // fixture, started from the command line
    // Sent to the frame as a raw WM_COMMAND id.
    int command;
    bool cancel;       // Cancel during the assembly
};

class ResultsEntry : public Solving, public ::testing::WithParamInterface<greying_case> {};

TEST_P(ResultsEntry, StaysGreyAfterTheDialogCloses)
{
    const greying_case& c = GetParam();
    const std::string path = folder.path() + c.model;
    // Each case works on its own copy, so the fixture file is never changed.
    std::filesystem::copy_file(velm_test::fixture_path(c.model), path);
    start(path.c_str());
    pump();
    // A freshly loaded model has no results, so the entry starts grey.
    ASSERT_FALSE(results_entry_usable());
    if (c.cancel)
        progress_recorder::cancel_at = "Form the Stiffness Matrix...";
    ModalScript script;
    // Solve cases run through the progress hooks and cancel if asked; every other dialog is
    // checked while it is open and then cancelled.
    if (c.command == cmd_solve)
        script.answer("DialogBox", progress_recorder::attach);
    else
        script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
            // While the dialog is up, the frame, the MDI client or both must be disabled.
            EXPECT_FALSE(IsWindowEnabled(frame_hwnd) && IsWindowEnabled(mdi_client_hwnd)) << shown.name;
            return IDCANCEL;
        });
    if (c.command == cmd_solve)
        script.value("DialogBox", 0); // the error dialog
    SendMessage(frame_hwnd, WM_COMMAND, WPARAM(c.command), 0);
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(results_present, 0);
    EXPECT_FALSE(results_entry_usable());
}

// The name lambda gives each instance the case's name instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, ResultsEntry,
    ::testing::Values(greying_case{"About", "portal.v2e", 142, false},
                      greying_case{"Global", "portal.v2e", 160, false},
                      greying_case{"Units", "portal.v2e", 170, false},
                      greying_case{"FailedSolve", "solve_no_members.v2e", 196, false},
                      greying_case{"CancelledSolve", "portal.v2e", 196, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Solving, TheResultsEntryOpensAfterASolveAndStaysOpenAfterADialog)
{
    start_with_portal();
    {
        ModalScript script;
        // MODAL_KEEP_OPEN lets the solution dialog run to the end untouched.
        script.value("DialogBox", MODAL_KEEP_OPEN);
        solve_with_f7();
        ASSERT_TRUE(script.ok()) << script.report();
    }
    ASSERT_EQ(results_present, 1);
    EXPECT_TRUE(results_entry_usable());
    ModalScript script;
    // A dialog opened and closed after a solve must not grey the entry that the solve enabled.
    script.value("DialogBox", IDOK);
    SendMessage(frame_hwnd, WM_COMMAND, cmd_about, 0);
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(results_entry_usable());
}

TEST_F(Solving, ABackupIsWrittenBeforeTheSolveAndNoneDuringIt)
{
    start_with_portal();
    // Any backup from start-up is removed, so only files written by this test are seen.
    const std::string backup = autosave_path();
    std::filesystem::remove(backup);
    // Shortly after start-up the backup interval has not passed: no backup.
    timer_ticks = 20;
    {
        ModalScript script;
        script.answer("DialogBox", progress_recorder::attach);
        solve_with_f7();
        ASSERT_TRUE(script.ok()) << script.report();
    }
    EXPECT_FALSE(std::filesystem::exists(backup));

    // Setting the ticks well past the interval makes a backup due by the time of the next solve.
    timer_ticks = 2 * uint32_t(autosave_interval) + 10;
    // With the warning off, the second solve clears the first results without asking, so the first
    // DialogBox is the solution dialog.
    warn_clear_results = 0;
    // Statics need no capture, so the lambda writes them directly and the test reads them after
    // the solve.
    static int suspended_during = -1;
    static bool written_before = false;
    ModalScript script;
    script.answer("DialogBox", [backup](ModalShown& shown) {
        // This is read at the first Cancel poll, while the solve is running.
        suspended_during = autosave_suspended;
        // The backup must already exist here, written before the dialog opened.
        written_before = std::filesystem::exists(backup);
        std::filesystem::remove(backup);
        // The frame's timer keeps running meanwhile and must not write one.
        autosave_tick();
        return progress_recorder::attach(shown);
    });
    solve_with_f7();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(written_before);
    EXPECT_EQ(suspended_during, 1);
    // Since the earlier backup was removed, a backup found now could only have been written during
    // the solve.
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_EQ(autosave_suspended, 0);
    // Turns the warning back on so later tests start with it.
    warn_clear_results = 1;
}

TEST_F(Solving, EscDuringTheAnalysisIsItsCancel)
{
    start_with_portal();
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) {
        // Escape is sent to the Cancel button at the first poll, and it must stop the solve just
        // as Cancel does.
        send_key(GetDlgItem(shown.hwnd, IDCANCEL), VK_ESCAPE);
        return progress_recorder::attach(shown);
    });
    script.value("DialogBox", 0); // the error dialog
    solve_with_f7();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(modal_log().back().name, "ERRORDLG");
    EXPECT_EQ(results_present, 0);
    // Escape must not reach the frame as a close.
    EXPECT_TRUE(IsWindow(frame_hwnd));
}

TEST_F(Solving, AnAnalysisErrorIsShownAndLeavesNoResults)
{
    const std::string path = folder.path() + "no_members.v2e";
    std::filesystem::copy_file(velm_test::fixture_path("solve_no_members.v2e"), path);
    start(path.c_str());
    pump();
    // The fixture has no members, a case the analysis reports as an error.
    ASSERT_EQ(member_count, 0);
    ModalScript script;
    // The solution dialog is left to run, and the analysis fails on its own.
    script.value("DialogBox", MODAL_KEEP_OPEN);
    script.value("DialogBox", 0); // the error dialog
    solve_with_f7();
    ASSERT_TRUE(script.ok()) << script.report();
    ASSERT_EQ(modal_log().size(), 2u);
    EXPECT_EQ(modal_log()[1].name, "ERRORDLG");
    EXPECT_EQ(pending_error, 0);
    EXPECT_EQ(results_present, 0);
    EXPECT_EQ(react_results, nullptr);
    EXPECT_TRUE(results_menu_greyed());
    // The status picture shows the "no" bitmap once no results exist.
    EXPECT_EQ(SendMessage(status_picture, STM_GETIMAGE, IMAGE_BITMAP, 0), LRESULT(bitmap_static_no));
}

TEST_F(Solving, CommandsAndClosingWaitWhileTheAnalysisRuns)
{
    const std::string path = start_with_portal();
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) {
        // File New, a file to open and Exit arrive while the analysis is under way.
        static const char other[] = "other.v2e";
        PostMessage(frame_hwnd, WM_COMMAND, cmd_file_new, 0);
        PostMessage(frame_hwnd, WM_OPEN_FILE, 0, LPARAM(other));
        // All three messages are posted, so they wait in the queue while the solve runs.
        PostMessage(frame_hwnd, WM_CLOSE, 0, 0);
        return progress_recorder::attach(shown);
    });
    script.value("DialogBox", 0); // the error dialog of the Cancel that the close became
    solve_with_f7();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(IsWindow(frame_hwnd));
    // The portal's model path and joint count show that neither File New nor the posted open
    // replaced the model.
    EXPECT_EQ(std::string(model_path), path) << "File New did not run";
    EXPECT_EQ(joint_count, 4);
    EXPECT_EQ(results_present, 0) << "the close request cancelled the solve";
}

TEST_F(Solving, TheNextSolveReopensTheBrowsersThatClearingClosed)
{
    start_with_portal();
    {
        ModalScript script;
        script.answer("DialogBox", progress_recorder::attach);
        solve_with_f7();
        ASSERT_EQ(results_present, 1);
    }
    // Closing every window leaves only the windows the test opens next.
    destroy_all_mdi_children();
    SendMessage(frame_hwnd, WM_COMMAND, browser_deflections, 0);
    SendMessage(frame_hwnd, WM_COMMAND, browser_member_forces, 0);
    // The Beam Detail window is made directly, not from a command, to show that clearing closes it
    // too.
    HWND detail = CreateMDIWindow("Beam Detail", "Beam Detail", 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                  330, 450, mdi_client_hwnd, app_instance, 0);
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(mdi_children().size(), 3u);
    ModalScript script;
    // The first DialogBox is the clear-results warning, and answering 1 lets the solve go on.
    script.value("DialogBox", 1); // Yes to the clear-results warning
    script.answer("DialogBox", progress_recorder::attach);
    solve_with_f7();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(modal_log()[0].name, "RESULTSWARNDLG");
    EXPECT_EQ(results_present, 1);
    EXPECT_FALSE(IsWindow(detail)) << "clearing closed the detail window";
    std::vector<std::string> titles = browser_titles();
    std::sort(titles.begin(), titles.end());
    // Only the browsers open before clearing come back; the detail window does not.
    EXPECT_EQ(titles, (std::vector<std::string>{"Joint Deflections", "Member Section Forces"}));
    EXPECT_EQ(mdi_children().size(), 2u);
}

TEST_F(Solving, ClearResultsWarningNoKeepsTheResultsAndOpensNoDialog)
{
    start_with_portal();
    {
        ModalScript script;
        script.answer("DialogBox", progress_recorder::attach);
        solve_with_f7();
        ASSERT_EQ(results_present, 1);
    }
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) {
        EXPECT_EQ(shown.name, "RESULTSWARNDLG");
        // The warning's check box, 4517, starts checked.
        EXPECT_EQ(IsDlgButtonChecked(shown.hwnd, 4517), BST_CHECKED);
        // The Cancel click ends the dialog from inside, so the answer returns MODAL_KEEP_OPEN
        // instead of a result.
        SendDlgItemMessage(shown.hwnd, IDCANCEL, BM_CLICK, 0, 0);
        return MODAL_KEEP_OPEN;
    });
    solve_with_f7();
    ASSERT_TRUE(script.ok()) << script.report();
    // After No the solve stops, so no solution dialog follows.
    EXPECT_EQ(modal_log().size(), 1u) << "no solution dialog after No";
    EXPECT_EQ(results_present, 1);
    EXPECT_NE(react_results, nullptr);
    EXPECT_EQ(warn_clear_results, 1);
}

TEST_F(Solving, UncheckedWarningAndNoStillTurnsTheWarningOff)
{
    start_with_portal();
    {
        ModalScript script;
        script.answer("DialogBox", progress_recorder::attach);
        solve_with_f7();
    }
    ASSERT_EQ(results_present, 1);
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) {
        // Unchecking 4517 and then choosing No must still record that the warning is no longer
        // wanted.
        SendDlgItemMessage(shown.hwnd, 4517, BM_CLICK, 0, 0);
        SendDlgItemMessage(shown.hwnd, IDCANCEL, BM_CLICK, 0, 0);
        return MODAL_KEEP_OPEN;
    });
    // clear_results(0) returns 0 when the results are kept after No.
    EXPECT_EQ(clear_results(0), 0);
    EXPECT_EQ(results_present, 1);
    EXPECT_EQ(warn_clear_results, 0);
    ASSERT_NE(results_panel_hwnd, nullptr);
    // The script holds a single answer, so a second warning here would go unanswered and fail the
    // teardown check.
    EXPECT_EQ(clear_results(0), 1) << "the next change clears without asking";
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(results_present, 0);
    EXPECT_TRUE(results_menu_greyed());
    EXPECT_EQ(results_panel_hwnd, nullptr) << "the Results panel went with the results";
    // Because results_panel_off stays 0 and the menu tick stays on, the panel closed only with the
    // results and not by the user's choice.
    EXPECT_EQ(results_panel_off, 0) << "and comes back with the next ones";
    EXPECT_TRUE(GetMenuState(GetMenu(frame_hwnd), cmd_results_panel, MF_BYCOMMAND) & MF_CHECKED);
    warn_clear_results = 1;
}

// A Model View that counts the refreshes it is sent; with_record lets the real view keep its
// record, else the window keeps none.
struct recorded_view {
    // Counts the WM_MODEL_CHANGED messages seen by every Model View since the last install.
    static inline int model_changed = 0;
    static inline bool with_record = true;
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_MODEL_CHANGED)
            ++model_changed;
        if (with_record)
            return model_view_wnd_proc(hwnd, message, wParam, lParam);
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
    static void install(bool record)
    {
        destroy_all_mdi_children();
        // UnregisterClass fails while windows of the class still exist, which is why every MDI
        // child is destroyed first.
        UnregisterClass("Model View", nullptr);
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.hInstance = app_instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = "Model View";
        // The replacement registers under the same class name, so every view the program creates
        // afterwards uses proc.
        RegisterClass(&wc);
        with_record = record;
        model_changed = 0;
    }
};

class UnstableModel : public Solving {
protected:
    // A portal whose beam is hinged at both ends on pinned bases: the base rotation of joint 1
    // is locked.
    void build_mechanism()
    {
        // Clears the current model so that only the mechanism below exists.
        new_model_reset();
        engine_test::model m;
        m.joint(0, 0);
        m.joint(0, 10);
        m.joint(10, 10);
        m.joint(10, 0);
        m.member(1, 2, 10, 100, 29000);
        // The beam, from joint 2 to joint 3, is the only member given release flags.
        m.member(2, 3, 10, 100, 29000, (1 << 5) | (1 << 11));
        m.member(4, 3, 10, 100, 29000);
        m.support(1, 4, 4, 0);
        m.support(4, 4, 4, 0);
        m.joint_load(2, 'L', 'X', 10);
        // With lockinconsequential set, the tests below expect the solve to lock the instability
        // and still produce results.
        lockinconsequential = 1;
    }
    std::vector<int> locked_joints() const
    {
        std::vector<int> joints;
        // The loop stops one row short, which skips the totals row.
        for (int r = 0; r + 1 < react_count; ++r)
            for (double v : {react_results[r].fx, react_results[r].fy, react_results[r].mz})
                if (v == locked_value) {
                    joints.push_back(react_results[r].joint);
                    break;
                }
        return joints;
    }
};

TEST_F(UnstableModel, YesOpensAViewOfTheLockedJoints)
{
    start("");
    pump();
    // The class is installed after start-up, so the File New view is gone and the one view counted
    // later is the one opened by Yes.
    recorded_view::install(true);
    build_mechanism();
    ModalScript script;
    script.answer("DialogBox", progress_recorder::attach);
    script.answer("MessageBox", [](ModalShown& shown) {
        EXPECT_EQ(shown.caption, "Unstable Model");
        EXPECT_EQ(shown.icon, "warning");
        EXPECT_EQ(shown.text,
                  "Instabilities were detected and locked for this model!\n\nFor a list of the "
                  "instabilities, review the Reactions results. All\nlocked joints will display "
                  "the message \"LOCKED\" for the reaction\ncorresponding to the direction the "
                  "joint was locked.\n\nWould you like to create a new model view with only the "
                  "locked joints selected?");
        EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Yes", "No"}));
        // The notice must be owned by the MDI client.
        EXPECT_EQ(shown.owner, mdi_client_hwnd);
        return INT_PTR(IDYES);
    });
    solve_with_f7();
    ASSERT_TRUE(script.ok()) << script.report();
    ASSERT_EQ(results_present, 1);
    // locks_logged back at 0 shows the locks were reported and then reset.
    EXPECT_EQ(locks_logged, 0) << "cleared after the notice";
    EXPECT_EQ(locked_joints(), std::vector<int>{1});
    std::vector<HWND> views;
    for (HWND child : mdi_children())
        if (class_of(child) == "Model View")
            views.push_back(child);
    ASSERT_EQ(views.size(), 1u);
    RECT r{};
    GetWindowRect(views[0], &r);
    EXPECT_EQ(r.right - r.left, 600);
    EXPECT_EQ(r.bottom - r.top, 400);
    const plot_params& view = *view_record(views[0]);
    EXPECT_EQ(view.plot_opt[show_joints], 1);
    EXPECT_EQ(view.plot_opt[joint_labels], 2);
    // Joint 1 sits in slot 0, so only that slot is set; the first 50 joint and member slots are
    // checked.
    EXPECT_EQ(view.joint_sel[0], 1);
    for (int j = 1; j < 50; ++j)
        EXPECT_EQ(view.joint_sel[j], 0) << j;
    for (int m = 0; m < 50; ++m)
        EXPECT_EQ(view.member_sel[m], 0) << m;
    // The new view must have been told at least once that the model changed.
    EXPECT_GE(recorded_view::model_changed, 1);
}

TEST_F(UnstableModel, AViewWithoutRecordIsReportedAndNoAnswerOpensNothing)
{
    start("");
    pump();
    // These views keep no record, so the view opened by Yes cannot be found and the tiling error
    // appears.
    recorded_view::install(false);
    build_mechanism();
    {
        ModalScript script;
        script.answer("DialogBox", progress_recorder::attach);
        // Yes answers the unstable-model notice, and the next answer handles the error that
        // follows it.
        script.value("MessageBox", IDYES);
        script.answer("MessageBox", [](ModalShown& shown) {
            EXPECT_EQ(shown.text, "Could not get View Pointer !");
            EXPECT_EQ(shown.caption, "Tiling Error");
            return INT_PTR(IDOK);
        });
        solve_with_f7();
        ASSERT_TRUE(script.ok()) << script.report();
    }
    // The warning is off so the second solve clears without asking, and the windows are closed so
    // that any new one stands out.
    warn_clear_results = 0;
    destroy_all_mdi_children();
    ModalScript script;
    script.answer("DialogBox", progress_recorder::attach);
    script.value("MessageBox", IDNO);
    solve_with_f7();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(results_present, 1);
    EXPECT_TRUE(mdi_children().empty()) << "no browser was open and no view was asked for";
    warn_clear_results = 1;
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// The pixels of one ink in a dialog drawn in black, white and that ink on the dialog grey.
int pixels_of(HWND window, QRgb colour)
{
    return velm_test::pixels_nearest(render_window(window), colour,
                                     {qRgb(0xC0, 0xC0, 0xC0), qRgb(0, 0, 0), qRgb(0xFF, 0xFF, 0xFF),
                                      qRgb(0x80, 0x80, 0x80)});
}

TEST_F(Solving, TheWarningIsRedAndTheProgressNavyOnGrey)
{
    start_with_portal();
    // Statics let the capture-less lambdas hand their counts back to the test.
    static int navy = 0, red = 0, grey = 0;
    {
        ModalScript script;
        script.answer("DialogBox", [](ModalShown& shown) {
            // The navy is counted at the first poll, while the solution dialog shows its texts.
            navy = pixels_of(shown.hwnd, qRgb(0, 0, 0x80));
            return progress_recorder::attach(shown);
        });
        solve_with_f7();
        ASSERT_TRUE(script.ok()) << script.report();
    }
    EXPECT_GT(navy, 20) << "navy texts";
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        red = pixels_of(shown.hwnd, qRgb(0xFF, 0, 0));
        grey = pixels_of(shown.hwnd, qRgb(0xC0, 0xC0, 0xC0));
        // Returning 0 closes the warning, so clear_results keeps the results and returns 0.
        return 0;
    });
    EXPECT_EQ(clear_results(0), 0);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_GT(red, 20) << "the two warning lines";
    EXPECT_GT(grey, 1000) << "the grey background";
}

} // namespace
} // namespace shell_test
