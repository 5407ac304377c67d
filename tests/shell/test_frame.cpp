// The frame: its menu bar, accelerators, command routing, status-bar help, tool tips, the
// context toolbar that follows the active child, and closing with unsaved changes.

#include "tests/shell/shell_fixture.h"

#include "platform/internal.h"
#include "resources/command_ids.h"
#include "resources/string_table.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/solve_dialog.h"
#include "shell/status_area.h"
#include "shell/toolbars.h"
#include "tests/support/picture.h"
#include "views/view_windows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace shell_test {
namespace {

using Frame = ProgramTest;

// Reads an item's text by position into a 200-byte buffer. A longer text comes back cut short, and
// the buffer starts as an empty string.
std::string menu_text(HMENU menu, int position)
{
    char text[200] = "";
    GetMenuString(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// Checks the twelve top entries by position. Global, Units and Solve are commands on the bar
// itself, not popups. At the start Results is greyed, the data-entry panel is checked, and browser
// commands are greyed, including one that MF_BYCOMMAND finds inside a submenu.
TEST_F(Frame, MenuBarHoldsTheTwelveEntries)
{
    start("");
    pump();
    HMENU bar = GetMenu(frame_hwnd);
    ASSERT_EQ(GetMenuItemCount(bar), 12);
    const char* const entries[] = {"&File", "&Edit", "&Global", "&Units", "&View", "&Insert",
                                   "&Modify", "&Spreadsheets", "So&lve", "&Results", "&Window",
                                   "&Help"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(menu_text(bar, i), entries[i]) << i;
    EXPECT_EQ(GetMenuItemID(bar, 2), UINT(cmd_global));
    EXPECT_EQ(GetMenuItemID(bar, 3), UINT(cmd_units));
    EXPECT_EQ(GetMenuItemID(bar, 8), UINT(cmd_solve));
    EXPECT_TRUE(GetMenuState(bar, menu_pos_results, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(bar, cmd_data_entry_panel, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(bar, browser_reactions, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(bar, browser_member_deflections, MF_BYCOMMAND) & MF_GRAYED) << "inside the Members submenu";
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(menu_text(file, 0), "&New\tCtrl-N");
    // Exit is the last item of the File menu.
    EXPECT_EQ(GetMenuItemID(file, GetMenuItemCount(file) - 1), UINT(cmd_exit));
    HMENU window = GetSubMenu(bar, menu_pos_window);
    // The Window menu is found by menu_pos_window, and New View is its first item.
    EXPECT_EQ(menu_text(window, 0), "&New View\tCtrl-F2");
}

// One accelerator: a key, the modifier flags send_key is given, and the command id expected at the
// frame.
struct key_case {
    int key;
    UINT modifiers;
    int command;
};

// Each key goes to the frame while a child view has focus, and exactly one command must come out.
// F7 with or without Ctrl both give 196, and Ctrl+C and Ctrl+Insert both give 130, so two keys can
// share one command.
TEST_F(Frame, AcceleratorsReachTheirCommands)
{
    start("");
    pump();
    const key_case keys[] = {
        {VK_F7, 0, 196},          {VK_F7, MK_CONTROL, 196},    {VK_F1, MK_CONTROL, 140},
        {VK_F2, MK_CONTROL, 180}, {VK_INSERT, MK_CONTROL, 130}, {VK_INSERT, MK_SHIFT, 5018},
        {'C', MK_CONTROL, 130},   {'V', MK_CONTROL, 5018},     {'N', MK_CONTROL, 100},
        {'O', MK_CONTROL, 101},   {'S', MK_CONTROL, 103},      {'P', MK_CONTROL, 105},
        {'Z', MK_CONTROL, 5006},  {'Y', MK_CONTROL, 5005},
    };
    // From here command_spy::commands records each WM_COMMAND id that reaches the frame.
    command_spy::attach(frame_hwnd, true);
    for (const key_case& k : keys) {
        command_spy::commands.clear();
        // Focus is put back on the first child before each key, so an earlier command cannot leave
        // the focus somewhere else.
        SetFocus(mdi_children().front());
        send_key(frame_hwnd, k.key, k.modifiers);
        pump();
        ASSERT_EQ(command_spy::commands.size(), 1u) << "key " << k.key << " modifiers " << k.modifiers;
        EXPECT_EQ(command_spy::commands[0], k.command) << "key " << k.key;
    }
    command_spy::commands.clear();
    // Shift+F7 must produce no command at all, while F7 and Ctrl+F7 do.
    send_key(frame_hwnd, VK_F7, MK_SHIFT);
    pump();
    EXPECT_TRUE(command_spy::commands.empty()) << "Shift+F7 is no accelerator";
}

// Sends each id to the frame and expects the active child to see all of them in the same order.
// cmd_refresh and sheet_joints must not reach the child.
TEST_F(Frame, ChildCommandsAreForwardedToTheActiveChild)
{
    start("");
    pump();
    HWND view = mdi_children().front();
    command_spy::attach(view, true);
    for (int id : {130, 5000, 5018, 5033, 3431, 3600, 5612, 5700, 105, 5005, 5006})
        SendMessage(frame_hwnd, WM_COMMAND, WPARAM(id), 0);
    const std::vector<int> expected = {130, 5000, 5018, 5033, 3431, 3600, 5612, 5700, 105, 5005, 5006};
    EXPECT_EQ(command_spy::commands, expected);

    command_spy::commands.clear();
    SendMessage(frame_hwnd, WM_COMMAND, cmd_refresh, 0);
    SendMessage(frame_hwnd, WM_COMMAND, sheet_joints, 0);
    EXPECT_TRUE(command_spy::commands.empty()) << "frame commands stay at the frame";
}

// After Close All no child exists. Each forwarded id must return 0, and the script holds no
// answers for any window.
TEST_F(Frame, ForwardedCommandsWithoutAChildAreDropped)
{
    start("");
    pump();
    SendMessage(frame_hwnd, WM_COMMAND, cmd_close_all, 0);
    ASSERT_TRUE(mdi_children().empty());
    ModalScript script;
    for (int id : {130, 5000, 5033, 3431, 5612})
        EXPECT_EQ(SendMessage(frame_hwnd, WM_COMMAND, WPARAM(id), 0), 0);
    EXPECT_TRUE(script.ok()) << script.report();
}

// With a model view and a joint sheet open, File Close removes only the active sheet and leaves
// the view and the frame.
TEST_F(Frame, CloseDestroysOnlyTheActiveWindow)
{
    start("");
    pump();
    SendMessage(frame_hwnd, WM_COMMAND, sheet_joints, 0);
    ASSERT_EQ(mdi_children().size(), 2u);
    SendMessage(frame_hwnd, WM_COMMAND, cmd_file_close, 0);
    const auto left = mdi_children();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(class_of(left[0]), "Model View");
    EXPECT_TRUE(IsWindow(frame_hwnd));
}

// With no child, Ctrl+Alt+C on the MDI client opens the Joint Coordinates sheet. Ctrl+Alt+D needs
// members, so on an empty model it only shows an error. Ctrl+Alt+R opens nothing while there are
// no results.
TEST_F(Frame, CtrlAltLettersOpenSheetsWithoutResults)
{
    start("");
    pump();
    SendMessage(frame_hwnd, WM_COMMAND, cmd_close_all, 0);
    SetFocus(mdi_client_hwnd);
    send_key(mdi_client_hwnd, 'C', MK_CONTROL | KEY_ALT);
    pump();
    auto children = mdi_children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(text_of(children[0]), "Joint Coordinates");

    ModalScript script;
    script.value("MessageBox", IDOK);
    ctrl_alt_shortcut('D');
    ASSERT_EQ(modal_log().size(), 1u);
    EXPECT_EQ(modal_log()[0].text,
              "No members are defined, can't open a Member Distributed Loads spreadsheet!");
    EXPECT_EQ(modal_log()[0].caption, "Error");
    ctrl_alt_shortcut('R');
    EXPECT_EQ(mdi_children().size(), 1u) << "browser letters do nothing without results";
}

// The status bar's first part shows the string-table text whose id equals the menu item's id. An
// id with no string, 20000 here, and a popup both empty the part instead of keeping the old text.
TEST_F(Frame, MenuSelectShowsTheHelpTextOfTheItem)
{
    start("");
    pump();
    const char* help = string_text(100);
    ASSERT_NE(help, nullptr) << "the string table holds the help of File New";
    SendMessage(frame_hwnd, WM_MENUSELECT, MAKEWPARAM(cmd_file_new, MF_STRING), 0);
    EXPECT_EQ(status_text(0), help);
    SendMessage(frame_hwnd, WM_MENUSELECT, MAKEWPARAM(20000, MF_STRING), 0);
    EXPECT_EQ(status_text(0), "") << "an item without a text empties the part";
    SendMessage(frame_hwnd, WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), 0);
    EXPECT_EQ(status_text(0), "");
}

// For each button id, TTN_NEEDTEXT must return the string-table text of that id, or an empty
// string when the table has none.
TEST_F(Frame, ToolTipIsTheTextOfTheButtonsCommand)
{
    start("");
    pump();
    for (int id : {196, 100, 182}) {
        TOOLTIPTEXT tip{};
        tip.hdr.hwndFrom = main_toolbar_hwnd;
        tip.hdr.idFrom = UINT_PTR(id);
        tip.hdr.code = TTN_NEEDTEXT;
        SendMessage(frame_hwnd, WM_NOTIFY, 815, LPARAM(&tip));
        const char* expected = string_text(id);
        EXPECT_STREQ(tip.lpszText, expected ? expected : "") << id;
    }
}

// Every button of every toolbar tells what it does, as a tip and in the status bar; the
// selection-mode buttons are the View Select strip's.
TEST_F(Frame, EveryToolbarButtonHasATipAndAStatusText)
{
    start("");
    pump();
    struct bar {
        const char* name;
        // Zero also marks the edit tools, whose buttons are queried through the main toolbar
        // window, as the main toolbar's are.
        int kind; // the context toolbar shown for it, 0 for the main toolbar
        const TBBUTTON* buttons;
        int count;
    };
    const bar bars[] = {
        {"main", 0, main_toolbar_buttons, main_toolbar_count},
        {"view", toolbar_view, view_toolbar_buttons, view_toolbar_count},
        {"sheet", toolbar_sheet, sheet_toolbar_buttons, sheet_toolbar_count},
        {"browser", toolbar_member_browser, browser_toolbar_buttons, browser_toolbar_count},
        {"edit tools", 0, edit_toolbar_buttons, edit_toolbar_count},
    };
    for (const bar& b : bars) {
        // Context kinds are shown first, so their buttons are queried on the context toolbar that
        // now holds them.
        if (b.kind)
            set_child_toolbar(b.kind);
        HWND toolbar = b.kind ? context_toolbar_hwnd : main_toolbar_hwnd;
        for (int i = 0; i < b.count; ++i) {
            const int id = b.buttons[i].idCommand;
            // Separators have no command, so they get no tip or status text.
            if (b.buttons[i].fsStyle & TBSTYLE_SEP)
                continue;
            TOOLTIPTEXT tip{};
            tip.hdr.hwndFrom = toolbar;
            tip.hdr.idFrom = UINT_PTR(id);
            tip.hdr.code = TTN_NEEDTEXT;
            SendMessage(frame_hwnd, WM_NOTIFY, WPARAM(GetDlgCtrlID(toolbar)), LPARAM(&tip));
            EXPECT_NE(tip.lpszText ? std::string(tip.lpszText) : "", "") << b.name << " button " << id;
            SendMessage(frame_hwnd, WM_MENUSELECT, MAKEWPARAM(id, MF_STRING), 0);
            EXPECT_NE(status_text(0), "") << b.name << " button " << id;
        }
    }
    // The Detail Report button of the member browsers' toolbar and of the View Select strip.
    EXPECT_NE(string_text(cmd_detail_report), nullptr);
}

// status_part_edges gives the right edge of each part. For a width of 1124 the edges are 563, 767
// and 1023, so the parts are 563, 204 and 256 pixels wide. The bar's real parts are then compared
// with the function at the frame's client width.
TEST_F(Frame, StatusBarStartsWithThePromptAndKeepsItsProportions)
{
    start("");
    EXPECT_EQ(status_text(0), "Press Ctrl-N to start a New File");
    int edges[3];
    // Fixed width, so the three edges can be checked as numbers independent of the window size.
    status_part_edges(1124, edges);
    EXPECT_EQ(edges[0], 512 + 51);
    EXPECT_EQ(edges[1], 563 + 204);
    EXPECT_EQ(edges[2], 767 + 256);
    int shown[3] = {};
    RECT client{};
    GetClientRect(frame_hwnd, &client);
    SendMessage(status_bar_hwnd, SB_GETPARTS, 3, LPARAM(shown));
    status_part_edges(client.right, edges);
    EXPECT_EQ(shown[0], edges[0]);
    EXPECT_EQ(shown[2], edges[2]);
}

TEST_F(Frame, ContextToolbarFollowsTheActiveChild)
{
    start("");
    pump();
    EXPECT_EQ(context_toolbar_kind, toolbar_view);
    EXPECT_EQ(GetDlgCtrlID(context_toolbar_hwnd), toolbar_view);
    // 3431 is a result button and stays disabled before a solve, while 3435 is enabled from the
    // start.
    EXPECT_FALSE(SendMessage(context_toolbar_hwnd, TB_ISBUTTONENABLED, 3431, 0))
        << "result buttons wait for a solve";
    EXPECT_TRUE(SendMessage(context_toolbar_hwnd, TB_ISBUTTONENABLED, 3435, 0));
    EXPECT_TRUE(SendMessage(context_toolbar_hwnd, TB_ISBUTTONCHECKED, 5618, 0) ||
                pGP == nullptr);

    // Opening the joint sheet makes it active and swaps in the sheet toolbar with its full button
    // count.
    SendMessage(frame_hwnd, WM_COMMAND, sheet_joints, 0);
    EXPECT_EQ(context_toolbar_kind, toolbar_sheet);
    EXPECT_EQ(SendMessage(context_toolbar_hwnd, TB_BUTTONCOUNT, 0, 0), sheet_toolbar_count);

    // Activating the last child must show the toolbar of that child's kind: the view kind for a
    // Model View, otherwise the sheet kind.
    SendMessage(mdi_client_hwnd, WM_MDIACTIVATE, WPARAM(mdi_children().back()), 0);
    HWND active = active_mdi_child();
    EXPECT_EQ(context_toolbar_kind, class_of(active) == "Model View" ? toolbar_view : toolbar_sheet);

    // With no child left there is no context toolbar, and the main toolbar's select-results button
    // is disabled.
    SendMessage(frame_hwnd, WM_COMMAND, cmd_close_all, 0);
    EXPECT_EQ(context_toolbar_kind, toolbar_none);
    EXPECT_FALSE(SendMessage(main_toolbar_hwnd, TB_ISBUTTONENABLED, cmd_select_results, 0));
}

// Every kind in turn after every other: the bar is the one toolbar that was there, changed to
// show the kind's buttons, images, states and extras, as a bar made new for the kind would.
TEST_F(Frame, ContextToolbarSwapKeepsTheBarAndShowsExactlyTheNewKind)
{
    start("");
    pump();
    struct kind_look {
        int kind;
        const TBBUTTON* buttons;
        int count;
    };
    const kind_look kinds[] = {
        {toolbar_view, view_toolbar_buttons, view_toolbar_count},
        {toolbar_none, nullptr, 0},
        {toolbar_joint_browser, browser_toolbar_buttons, browser_toolbar_count},
        {toolbar_member_browser, browser_toolbar_buttons, browser_toolbar_count},
        {toolbar_sheet, sheet_toolbar_buttons, sheet_toolbar_count},
        {toolbar_load_sheet, sheet_toolbar_buttons, sheet_toolbar_count},
    };
    // Starts from no kind and keeps the bar's handle; every swap below must keep this same window.
    set_child_toolbar(toolbar_none);
    const HWND bar = context_toolbar_hwnd;
    // Every pair of kinds is tried, without and with results, since result buttons and the strip's
    // extras depend on results_present.
    for (int with_results : {0, 1}) {
        results_present = with_results;
        for (const kind_look& from : kinds) {
            for (const kind_look& to : kinds) {
                SCOPED_TRACE(std::to_string(from.kind) + " to " + std::to_string(to.kind) +
                             (with_results ? " with results" : ""));
                set_child_toolbar(from.kind);
                // Presses 5614 before the swap; no button may still be pressed after the change to
                // the new kind.
                SendMessage(context_toolbar_hwnd, TB_PRESSBUTTON, 5614, MAKELONG(TRUE, 0));
                set_child_toolbar(to.kind);
                EXPECT_EQ(context_toolbar_hwnd, bar) << "the bar stays";
                EXPECT_EQ(GetDlgCtrlID(bar), to.kind);
                ASSERT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), to.count);
                for (int i = 0; i < to.count; ++i) {
                    TBBUTTON shown{};
                    ASSERT_TRUE(SendMessage(bar, TB_GETBUTTON, WPARAM(i), LPARAM(&shown)));
                    EXPECT_EQ(shown.idCommand, to.buttons[i].idCommand) << i;
                    EXPECT_EQ(shown.iBitmap, to.buttons[i].iBitmap) << i;
                    if (to.buttons[i].fsStyle & TBSTYLE_SEP)
                        continue;
                    const int id = to.buttons[i].idCommand;
                    // Only the view kind's ids 3431 to 3438, except 3435, wait for results. Every
                    // other button must be enabled either way.
                    const bool result_button = to.kind == toolbar_view && id >= 3431 && id <= 3438 && id != 3435;
                    EXPECT_EQ(SendMessage(bar, TB_ISBUTTONENABLED, WPARAM(id), 0) != 0,
                              !result_button || with_results) << id;
                    EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONPRESSED, WPARAM(id), 0)) << id;
                }
                // The detail button exists only on the member browser's bar. The View Select
                // strip's two buttons exist only for the view kind with results.
                const HWND report = GetDlgItem(bar, cmd_member_detail);
                EXPECT_EQ(report != nullptr, to.kind == toolbar_member_browser);
                EXPECT_EQ(GetDlgItem(view_select_hwnd, cmd_detail_report) != nullptr,
                          to.kind == toolbar_view && with_results);
                EXPECT_EQ(GetDlgItem(view_select_hwnd, cmd_exclude_results) != nullptr,
                          to.kind == toolbar_view && with_results);
            }
        }
    }
    // Restores the global, since other tests expect to start without results.
    results_present = 0;
}

// With unsaved changes, closing asks the three-button save question. Cancel keeps the frame alive
// with program_closing still 0, while No closes the frame and sets program_closing to 1.
TEST_F(Frame, ClosingWithUnsavedChangesAsksAndCancelKeepsRunning)
{
    start("");
    pump();
    model_saved = 0;
    {
        ModalScript script;
        script.value("MessageBox", IDCANCEL);
        SendMessage(frame_hwnd, WM_CLOSE, 0, 0);
        ASSERT_EQ(modal_log().size(), 1u);
        const ModalShown& question = modal_log()[0];
        EXPECT_EQ(question.text, "Save changes to [" + std::string(model_path) + "] ?");
        EXPECT_EQ(question.caption, "Check for Save");
        EXPECT_EQ(question.icon, "question");
        EXPECT_EQ(question.buttons, (std::vector<std::string>{"Yes", "No", "Cancel"}));
        EXPECT_TRUE(script.ok()) << script.report();
    }
    EXPECT_TRUE(IsWindow(frame_hwnd));
    EXPECT_EQ(program_closing, 0);

    ModalScript script;
    script.value("MessageBox", IDNO);
    SendMessage(frame_hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(frame_hwnd));
    EXPECT_EQ(program_closing, 1);
}

// No help file is in the test folder. The call is still made to help_path with HELP_FINDER, is
// recorded as not opened, and a message tells the user.
TEST_F(Frame, HelpTopicsCallsTheHelpFile)
{
    start("");
    pump();
    ModalScript script;
    script.value("MessageBox", IDOK);
    SendMessage(frame_hwnd, WM_COMMAND, cmd_help_topics, 0);
    ASSERT_EQ(help_calls().size(), 1u);
    ASSERT_EQ(modal_log().size(), 1u);
    EXPECT_NE(modal_log()[0].text.find("No help file is installed"), std::string::npos);
    EXPECT_EQ(help_calls()[0].path, std::string(help_path));
    EXPECT_EQ(help_calls()[0].command, HELP_FINDER);
    EXPECT_FALSE(help_calls()[0].opened) << "no help file is installed in the test folder";
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// The failure ends the process, so it runs in a death-test child; the child prints what its
// message box showed.
TEST_F(Frame, AllocationFailureReportsAndShutsDownInOrder)
{
    // The threadsafe style runs the child as a fresh run of the test binary, which is why the
    // child must find the parent's folder through the environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this test again from its start: it inherits the parent's folder through
    // the environment and drops the folder of its own set-up.
    if (std::getenv("VELM_DEATH_FOLDER") == nullptr)
        setenv("VELM_DEATH_FOLDER", folder.path().c_str(), 1);
    // In the parent this is its own folder; in the child it is the folder inherited from the
    // parent.
    const std::string shared = std::getenv("VELM_DEATH_FOLDER");
    const std::string recent_list = shared + "filesed.def";
    // The child ends with exit code 1. Its stderr must match the pattern, which has two spaces
    // after the bracket: one from the fprintf format and one that the message text itself begins
    // with.
    EXPECT_EXIT(
        {
            if (shared != folder.path()) {
                std::filesystem::current_path(shared);
                std::filesystem::remove_all(folder.path());
            }
            start("");
            pump();
            push_modal_answer("MessageBox", [](ModalShown& shown) -> INT_PTR {
                std::fprintf(stderr, "[%s] %s\n", shown.caption.c_str(), shown.text.c_str());
                return IDOK;
            });
            open_grid_window(sheet_joints, -1, -1, -1, -1);
            model_saved = 0;
            alloc_failure("joint_data");
        },
        ::testing::ExitedWithCode(1),
        "\\[Memory Error\\]  Problem allocating joint_data \\(Out of memory\\?\\)");
    // Checked in the parent after the child has exited, in the shared folder where the child wrote
    // its shutdown files.
    EXPECT_TRUE(std::filesystem::exists(recent_list)) << "the shutdown clean-up wrote its files";
    // Removes the variable, so a later test's set-up in this process does not find a stale folder.
    unsetenv("VELM_DEATH_FOLDER");
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// The status picture control has id 871 and starts with the unsolved bitmap. set_status_picture
// switches between the two bitmaps in both directions.
TEST_F(Frame, StatusPictureShowsTheSolvedState)
{
    start("");
    pump();
    EXPECT_EQ(GetDlgCtrlID(status_picture), 871);
    EXPECT_EQ(SendMessage(status_picture, STM_GETIMAGE, IMAGE_BITMAP, 0), LRESULT(bitmap_static_no));
    set_status_picture(1);
    EXPECT_EQ(SendMessage(status_picture, STM_GETIMAGE, IMAGE_BITMAP, 0), LRESULT(bitmap_static_yes));
    set_status_picture(0);
    EXPECT_EQ(SendMessage(status_picture, STM_GETIMAGE, IMAGE_BITMAP, 0), LRESULT(bitmap_static_no));
}

// The frame's layout: the MDI client between the two toolbars, the strip and the status areas.
TEST_F(Frame, MdiClientFillsTheSpaceTheBarsLeave)
{
    start("");
    pump();
    ASSERT_GT(toolbar_height, 0);
    ASSERT_GT(status_bar_height, 0);
    // There are two horizontal toolbars, each toolbar_height high.
    EXPECT_EQ(toolbars_height, 2 * toolbar_height);
    RECT client{}, mdi{};
    GetClientRect(frame_hwnd, &client);
    GetWindowRect(mdi_client_hwnd, &mdi);
    POINT top_left{mdi.left, mdi.top};
    ScreenToClient(frame_hwnd, &top_left);
    // The client starts toolbar_height from the left and below both bars, and fills the rest down
    // to the status bar. With 28-pixel toolbars it starts at (28, 56).
    EXPECT_EQ(top_left.x, toolbar_height);
    EXPECT_EQ(top_left.y, toolbars_height);
    EXPECT_EQ(mdi.bottom - mdi.top, client.bottom - status_bar_height - toolbars_height);
    EXPECT_EQ(mdi.right - mdi.left, client.right - toolbar_height);
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// With no child and nothing to undo, Undo and Redo show no window and leave the model marked
// saved.
TEST_F(Frame, UndoWithoutAChildOrASnapshotDoesNothing)
{
    start("");
    pump();
    SendMessage(frame_hwnd, WM_COMMAND, cmd_close_all, 0);
    ModalScript script;
    SendMessage(frame_hwnd, WM_COMMAND, cmd_undo, 0);
    SendMessage(frame_hwnd, WM_COMMAND, cmd_redo, 0);
    EXPECT_TRUE(modal_log().empty()) << script.report();
    EXPECT_EQ(model_saved, 1);
}

// A posted command and a key sent while a child has focus both reach the frame's command handler
// in order, F7 arriving as Solve. pump_messages returns 0 here.
TEST_F(Frame, PumpMessagesDispatchesWhatWaitsWithTheFramesKeys)
{
    start("");
    pump();
    command_spy::attach(frame_hwnd, true);
    PostMessage(frame_hwnd, WM_COMMAND, cmd_refresh, 0);
    SetFocus(mdi_children().front());
    send_key(frame_hwnd, VK_F7, 0);
    EXPECT_EQ(pump_messages(), 0);
    EXPECT_EQ(command_spy::commands, (std::vector<int>{cmd_refresh, cmd_solve}));
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

TEST_F(Frame, WhileTheAnalysisRunsKeysStartNothingAndClosingCancelsIt)
{
    start("");
    pump();
    command_spy::attach(frame_hwnd, true);
    // Sets the running and cancel flags by hand, without starting a solve.
    solve_running = 1;
    solve_cancel = 0;
    SetFocus(mdi_children().front());
    // Ctrl+N while the analysis runs must produce no command.
    send_key(frame_hwnd, 'N', MK_CONTROL);
    pump_messages();
    EXPECT_TRUE(command_spy::commands.empty());
    command_spy::swallow = false;
    SendMessage(frame_hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(frame_hwnd));
    // Closing during the analysis keeps the frame open and sets the cancel flag instead.
    EXPECT_EQ(solve_cancel, 1);
    // Restores both globals for the tests that follow.
    solve_running = 0;
    solve_cancel = 0;
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// With no child, F1 on the MDI client opens Help Topics: one HELP_FINDER call to help_path.
TEST_F(Frame, F1OnTheMdiClientOpensHelpTopics)
{
    start("");
    pump();
    SendMessage(frame_hwnd, WM_COMMAND, cmd_close_all, 0);
    SetFocus(mdi_client_hwnd);
    ModalScript script;
    script.value("MessageBox", IDOK);
    // Clears the calls made so far, so exactly one call is counted.
    clear_help_calls();
    send_key(mdi_client_hwnd, VK_F1, 0);
    pump();
    ASSERT_EQ(help_calls().size(), 1u);
    EXPECT_EQ(help_calls()[0].command, HELP_FINDER);
    EXPECT_EQ(help_calls()[0].path, std::string(help_path));
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// The joint browser's bar has no detail button. The member browser's bar has one with the detail
// bitmap, and clicking it sends cmd_detail_report to the browser.
TEST_F(Frame, BrowserToolbarsAndTheDetailReportButton)
{
    start_with_portal();
    results_present = 1;
    open_browser_window(browser_reactions, -1, -1, -1, -1);
    EXPECT_EQ(context_toolbar_kind, toolbar_joint_browser);
    EXPECT_EQ(GetDlgItem(context_toolbar_hwnd, cmd_member_detail), nullptr);
    open_browser_window(browser_member_forces, -1, -1, -1, -1);
    ASSERT_EQ(context_toolbar_kind, toolbar_member_browser);
    HWND detail_button = GetDlgItem(context_toolbar_hwnd, cmd_member_detail);
    ASSERT_NE(detail_button, nullptr);
    EXPECT_EQ(SendMessage(detail_button, BM_GETIMAGE, IMAGE_BITMAP, 0), LRESULT(bitmap_detail_report));
    HWND browser = active_mdi_child();
    ASSERT_EQ(text_of(browser), "Member Section Forces");
    command_spy::attach(browser, true);
    // The button's WM_COMMAND goes to the toolbar and must arrive at the active browser as
    // cmd_detail_report.
    SendMessage(context_toolbar_hwnd, WM_COMMAND, cmd_member_detail, LPARAM(detail_button));
    EXPECT_EQ(command_spy::commands, std::vector<int>{cmd_detail_report});

    // A model view with results shows the strip's two buttons.
    HWND view = nullptr;
    // A new model view with results brings the view kind, its enabled result buttons and the
    // strip's two buttons.
    open_model_view(&view, CW_USEDEFAULT, CW_USEDEFAULT, 600, 400);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(context_toolbar_kind, toolbar_view);
    EXPECT_NE(GetDlgItem(view_select_hwnd, cmd_detail_report), nullptr);
    EXPECT_NE(GetDlgItem(view_select_hwnd, cmd_exclude_results), nullptr);
    EXPECT_TRUE(SendMessage(context_toolbar_hwnd, TB_ISBUTTONENABLED, 3431, 0));
    results_present = 0;
    // Reactivating the browser, now without results, must take the strip's buttons away again.
    SendMessage(mdi_client_hwnd, WM_MDIACTIVATE, WPARAM(browser), 0);
    EXPECT_EQ(GetDlgItem(view_select_hwnd, cmd_detail_report), nullptr) << "the strip's buttons go with the view's toolbar";
}

// Hovering a bitmap button shows the hand cursor, while a plain button put on the same strip keeps
// the arrow.
TEST_F(Frame, TheHandCursorBelongsToTheBitmapButtonsAlone)
{
    start_with_portal();
    results_present = 1;
    const Qt::CursorShape hand = cursor_to_qcursor(hand_cursor).shape();
    ASSERT_NE(hand, Qt::ArrowCursor);
    // Resets the shape to the arrow before the mouse move, so a hand can only come from the move
    // itself. If the button was destroyed in the meantime, BlankCursor is returned.
    auto shape_under_mouse = [this](HWND button) {
        window_widget(button)->setCursor(Qt::ArrowCursor);
        send_mouse(button, WM_MOUSEMOVE, 5, 5);
        pump();
        return IsWindow(button) ? window_widget(button)->cursor().shape() : Qt::BlankCursor;
    };
    open_browser_window(browser_member_forces, -1, -1, -1, -1);
    HWND report = GetDlgItem(context_toolbar_hwnd, cmd_member_detail);
    ASSERT_TRUE(report);
    EXPECT_EQ(shape_under_mouse(report), hand);

    HWND view = nullptr;
    open_model_view(&view, CW_USEDEFAULT, CW_USEDEFAULT, 600, 400);
    // A plain button with control id 9999, created on the View Select strip next to its bitmap
    // buttons.
    HWND plain = CreateWindowEx(0, "Button", "Plain", WS_CHILD | WS_VISIBLE, 3, 200, 22, 22, view_select_hwnd,
                                reinterpret_cast<HMENU>(intptr_t(9999)), nullptr, nullptr);
    // 202 and 5033 are bitmap buttons on the strip, and both must show the hand.
    for (int id : {202, 5033}) {
        HWND button = GetDlgItem(view_select_hwnd, id);
        ASSERT_TRUE(button) << id;
        EXPECT_EQ(shape_under_mouse(button), hand) << id;
    }
    EXPECT_EQ(shape_under_mouse(plain), Qt::ArrowCursor) << "other buttons keep the arrow";
    DestroyWindow(plain);
    results_present = 0;
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// The File menu ends with the recent entries, a separator and Exit, in that order. Reopening the
// portal from its entry reloads it, marks it saved and adds no menu item.
TEST_F(Frame, RecentFilesAppearBeforeExitAndReopen)
{
    const std::string path = start_with_portal();
    HMENU file = GetSubMenu(GetMenu(frame_hwnd), 0);
    const int count = GetMenuItemCount(file);
    ASSERT_GE(count, 3);
    EXPECT_EQ(GetMenuItemID(file, count - 1), UINT(cmd_exit));
    EXPECT_TRUE(GetMenuState(file, UINT(count - 2), MF_BYPOSITION) & MF_SEPARATOR)
        << "the separator before Exit";
    EXPECT_EQ(GetMenuItemID(file, count - 3), UINT(cmd_recent_first));
    EXPECT_EQ(menu_text(file, count - 3), "&1 " + path);

    SendMessage(frame_hwnd, WM_COMMAND, cmd_file_new, 0);
    ASSERT_EQ(joint_count, 0);
    SendMessage(frame_hwnd, WM_COMMAND, cmd_recent_first, 0);
    EXPECT_EQ(std::string(model_path), path);
    EXPECT_EQ(joint_count, 4);
    EXPECT_EQ(model_saved, 1);
    EXPECT_EQ(GetMenuItemCount(file), count) << "reopening the same file adds no item";
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

TEST_F(Frame, SavingAnUntitledModelOnCloseAsksForANameAndCancelKeepsRunning)
{
    start("");
    pump();
    // Marks the untitled model unsaved so that closing asks the save question.
    model_saved = 0;
    {
        ModalScript script;
        script.value("MessageBox", IDYES);
        // Yes leads to Save As because the model has no name. Cancelling that dialog must keep the
        // frame and leave the model unsaved.
        script.value("GetSaveFileName", FALSE);
        SendMessage(frame_hwnd, WM_CLOSE, 0, 0);
        EXPECT_TRUE(script.ok()) << script.report();
    }
    EXPECT_TRUE(IsWindow(frame_hwnd)) << "a cancelled Save As keeps the changes and the program";
    EXPECT_EQ(model_saved, 0);

    const std::string target = folder.path() + "saved.v2e";
    // The second close answers Yes, names a file and confirms creating it; the file is written and
    // the frame closes.
    ModalScript script;
    script.value("MessageBox", IDYES);
    script.answer("GetSaveFileName", [&](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.caption, "Save VELM-2D Educational Data File");
        shown.reply = target;
        return TRUE;
    });
    script.value("MessageBox", IDYES); // create the new file
    SendMessage(frame_hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_FALSE(IsWindow(frame_hwnd));
}

// The name UNTITLED.V2E is refused with a File Error after the create question, and the dialog
// comes back. The second name is saved, becomes the model path and appears in the caption.
TEST_F(Frame, SaveAsRefusesTheUntitledNameAndAsksAgain)
{
    start("");
    pump();
    const std::string target = folder.path() + "frame.v2e";
    ModalScript script;
    script.answer("GetSaveFileName", [&](ModalShown& shown) -> INT_PTR {
        shown.reply = folder.path() + "UNTITLED.V2E";
        return TRUE;
    });
    script.value("MessageBox", IDYES); // create the new file
    script.value("MessageBox", IDOK);
    script.answer("GetSaveFileName", [&](ModalShown& shown) -> INT_PTR {
        shown.reply = target;
        return TRUE;
    });
    script.value("MessageBox", IDYES);
    SendMessage(frame_hwnd, WM_COMMAND, cmd_file_save_as, 0);
    EXPECT_TRUE(script.ok()) << script.report();
    bool refused = false;
    for (const ModalShown& shown : modal_log())
        refused = refused || (shown.text == "Can't use a file name of \" untitled.v2e \" !" &&
                              shown.caption == "File Error");
    EXPECT_TRUE(refused);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(std::string(model_path), target);
    EXPECT_EQ(text_of(frame_hwnd), "VELM-2D Educational - [" + target + "]");
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// With results, the view kind enables every result button and adds the strip's two buttons, the
// exclude button 22 by 60 pixels. Switching to the sheet kind removes both buttons.
TEST_F(Frame, AViewWithResultsEnablesItsResultButtonsAndShowsTheStripButtons)
{
    start("");
    pump();
    EXPECT_EQ(GetDlgItem(view_select_hwnd, cmd_detail_report), nullptr);
    results_present = 1;
    set_child_toolbar(toolbar_view);
    for (int id : {3431, 3432, 3433, 3434, 3436, 3437, 3438})
        EXPECT_TRUE(SendMessage(context_toolbar_hwnd, TB_ISBUTTONENABLED, WPARAM(id), 0)) << id;
    HWND detail = GetDlgItem(view_select_hwnd, cmd_detail_report);
    HWND exclude = GetDlgItem(view_select_hwnd, cmd_exclude_results);
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(exclude, nullptr);
    RECT r{};
    GetWindowRect(exclude, &r);
    EXPECT_EQ(r.right - r.left, 22);
    EXPECT_EQ(r.bottom - r.top, 60);
    set_child_toolbar(toolbar_sheet);
    EXPECT_EQ(GetDlgItem(view_select_hwnd, cmd_detail_report), nullptr) << "another kind takes the buttons away";
    EXPECT_EQ(GetDlgItem(view_select_hwnd, cmd_exclude_results), nullptr);
    results_present = 0;
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

// While a dialog greys the frame the status bar's field help stays black on grey.
TEST_F(Frame, TheStatusBarStaysReadableWhileTheFrameIsGreyed)
{
    // Counts pixels nearest to black among black and three greys and whites. The greyed bar must
    // keep more than three quarters of the enabled count: with 100 black pixels enabled, more than
    // 75 while greyed.
    start("");
    pump();
    SendMessage(status_bar_hwnd, SB_SETTEXT, 0, LPARAM("Enter the number of member sections"));
    auto black_pixels = [] {
        return velm_test::pixels_nearest(render_window(status_bar_hwnd), qRgb(0, 0, 0),
                                         {qRgb(0xC0, 0xC0, 0xC0), qRgb(0x80, 0x80, 0x80),
                                          qRgb(0xFF, 0xFF, 0xFF)});
    };
    const int enabled = black_pixels();
    EXPECT_GT(enabled, 30);
    EnableWindow(frame_hwnd, FALSE);
    EXPECT_GT(black_pixels(), enabled * 3 / 4);
    // Enables the frame again, so the rest of the test run does not start from a disabled frame.
    EnableWindow(frame_hwnd, TRUE);
}

} // namespace
} // namespace shell_test
