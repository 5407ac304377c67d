// Opening, finding, arranging and closing the MDI children; the selection dialogs; the refresh
// broadcast.

#include "tests/shell/shell_fixture.h"

#include "reports/detail_windows.h"
#include "sheets/browser_desc.h"
#include "sheets/grid_desc.h"
#include "shell/solve_dialog.h"
#include "model/sheet_ids.h"
#include "resources/command_ids.h"

#include <algorithm>

namespace shell_test {
namespace {

using Mdi = ProgramTest;

// With no model loaded, each sheet that needs joints or members must refuse to open. The table
// pairs each sheet id with the exact text of the error box the program is expected to show for it.
TEST_F(Mdi, SheetsNeedTheirPrerequisites)
{
    start("");
    pump();
    struct refusal {
        int id;
        const char* text;
    };
    const refusal refusals[] = {
        {sheet_members, "No joints are defined, can't open Members spreadsheet!"},
        {sheet_joint_loads, "No joints are defined, can't open Joint Loads spreadsheet!"},
        {sheet_boundaries, "No joints are defined, can't open Boundary Conditions spreadsheet!"},
        {sheet_point_loads, "No members are defined, can't open Member Point Loads spreadsheet!"},
        {sheet_dist_loads, "No members are defined, can't open a Member Distributed Loads spreadsheet!"},
    };
    for (const refusal& r : refusals) {
        // A new script for each sheet answers that sheet's single error box with OK. The log is
        // expected to hold only this round's box, so its first entry is the one checked.
        ModalScript script;
        script.value("MessageBox", IDOK);
        open_grid_window(r.id, -1, -1, -1, -1);
        ASSERT_EQ(modal_log().size(), 1u) << r.id;
        EXPECT_EQ(modal_log()[0].text, r.text);
        EXPECT_EQ(modal_log()[0].caption, "Error");
        EXPECT_EQ(modal_log()[0].icon, "error");
        EXPECT_TRUE(script.ok()) << script.report();
    }
    // None of the five refusals may leave a window behind. The one child left is the view that
    // start makes for the empty model.
    EXPECT_EQ(mdi_children().size(), 1u) << "only the model view";
}

// Opening the joint sheet a second time must find the Grid Window already open and activate it,
// not make a second one.
TEST_F(Mdi, AnOpenSheetIsBroughtBackNotOpenedTwice)
{
    start("");
    pump();
    open_grid_window(sheet_joints, -1, -1, -1, -1);
    open_grid_window(sheet_joints, -1, -1, -1, -1);
    int sheets = 0;
    // The comparison yields a bool, which adds 0 or 1, so this counts the Grid Window children.
    for (HWND child : mdi_children())
        sheets += class_of(child) == "Grid Window";
    EXPECT_EQ(sheets, 1);
    HWND active = active_mdi_child();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(class_of(active), "Grid Window");
    // The sheet window keeps its sheet id in GWL_USERDATA. This is how the active child is matched
    // to the joint sheet.
    EXPECT_EQ(GetWindowLongPtr(active, GWL_USERDATA), sheet_joints);
}

// The dialog's check boxes use the sheet ids as their control ids. So the box of the joint sheet
// opened just before is checked on entry. The answer swaps the joint sheet for the members sheet
// and presses OK, and afterwards the only Grid Window must be Members.
TEST_F(Mdi, SelectSpreadsheetsClosesUncheckedAndOpensChecked)
{
    start_with_portal();
    ASSERT_GT(joint_count, 0);
    open_grid_window(sheet_joints, -1, -1, -1, -1);
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.caption, "Select Spreadsheets");
        RECT frame{}, dialog{};
        GetWindowRect(frame_hwnd, &frame);
        GetWindowRect(shown.hwnd, &dialog);
        EXPECT_EQ(dialog.top, frame.top + 100);
        // Each midpoint is halved with integer division, and the two widths need not split the
        // same way. So the centres are only required to agree within 2 pixels.
        EXPECT_NEAR((dialog.left + dialog.right) / 2, (frame.left + frame.right) / 2, 2);
        RECT client{};
        GetClientRect(shown.hwnd, &client);
        EXPECT_EQ(client.bottom, 170);
        EXPECT_GE(client.right, 220) << "the boxes are 200 wide at x = 10";
        EXPECT_EQ(IsDlgButtonChecked(shown.hwnd, sheet_joints), BST_CHECKED);
        // IsDlgButtonChecked returns a UINT, hence the unsigned zero.
        EXPECT_EQ(IsDlgButtonChecked(shown.hwnd, sheet_members), 0u);
        CheckDlgButton(shown.hwnd, sheet_joints, 0);
        CheckDlgButton(shown.hwnd, sheet_members, BST_CHECKED);
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    SendMessage(frame_hwnd, WM_COMMAND, cmd_select_sheets, 0);
    EXPECT_TRUE(script.ok()) << script.report();
    std::vector<std::string> titles;
    for (HWND child : mdi_children())
        if (class_of(child) == "Grid Window")
            titles.push_back(text_of(child));
    EXPECT_EQ(titles, std::vector<std::string>{"Members"});
}

// Without results, the four browser boxes of Select Results are all disabled. Pressing OK must
// then open nothing, so the number of children stays as it was.
TEST_F(Mdi, SelectResultsWithoutResultsHasItsBoxesDisabled)
{
    start("");
    pump();
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.caption, "Select Results");
        RECT frame{}, dialog{}, client{};
        GetWindowRect(frame_hwnd, &frame);
        GetWindowRect(shown.hwnd, &dialog);
        GetClientRect(shown.hwnd, &client);
        EXPECT_EQ(dialog.top, frame.top + 100);
        EXPECT_EQ(client.bottom, 130);
        for (int id : {browser_reactions, browser_deflections, browser_member_forces, browser_member_deflections})
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(shown.hwnd, id))) << id;
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    const auto before = mdi_children().size();
    SendMessage(frame_hwnd, WM_COMMAND, cmd_select_results, 0);
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(mdi_children().size(), before);
}

TEST_F(Mdi, OriginalTilingAndSingleViewLeaveOneViewFillingTheClient)
{
    start("");
    pump();
    // The commands are tried in turn. Before each one, a sheet and a second view are opened, so
    // three children exist, and the command must leave only one Model View.
    for (int command : {cmd_original_tiling, cmd_single_view}) {
        open_grid_window(sheet_joints, -1, -1, -1, -1);
        SendMessage(frame_hwnd, WM_COMMAND, cmd_new_view, 0);
        SendMessage(frame_hwnd, WM_COMMAND, WPARAM(command), 0);
        const auto children = mdi_children();
        ASSERT_EQ(children.size(), 1u) << command;
        EXPECT_EQ(class_of(children[0]), "Model View");
        RECT client{}, view{};
        GetClientRect(mdi_client_hwnd, &client);
        GetWindowRect(children[0], &view);
        // GetClientRect always reports left and top as 0, so right and bottom are the client's
        // width and height. The view's outer size must equal them exactly.
        EXPECT_EQ(view.right - view.left, client.right) << command;
        EXPECT_EQ(view.bottom - view.top, client.bottom) << command;
    }
}

TEST_F(Mdi, CloseAllAndTheArrangements)
{
    start("");
    pump();
    open_grid_window(sheet_joints, -1, -1, -1, -1);
    SendMessage(frame_hwnd, WM_COMMAND, cmd_new_view, 0);
    // None of the four arrangements may open or close a child. The model view, the joint sheet and
    // the new view are still there afterwards.
    for (int command : {cmd_cascade, cmd_tile_vertical, cmd_tile_horizontal, cmd_arrange_icons})
        SendMessage(frame_hwnd, WM_COMMAND, WPARAM(command), 0);
    EXPECT_EQ(mdi_children().size(), 3u);
    // Close All must remove every child. With none left, there is no active child either.
    SendMessage(frame_hwnd, WM_COMMAND, cmd_close_all, 0);
    EXPECT_TRUE(mdi_children().empty());
    EXPECT_EQ(active_mdi_child(), nullptr);
}

// Counts WM_MODEL_CHANGED at the children.
struct refresh_spy {
    // Windows are recorded in the order they were attached. Whoever reads the list must clear it
    // between checks, as the refresh test does.
    static inline std::vector<HWND> seen;
    static inline WNDPROC original[8];
    static inline HWND windows[8];
    static inline int count = 0;
    // Every message to an attached window passes through here. WM_MODEL_CHANGED is recorded and
    // then forwarded like any other message, so the children still do their own refresh.
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_MODEL_CHANGED)
            seen.push_back(hwnd);
        // The window's index in windows gives its saved procedure at the same index in original.
        for (int i = 0; i < count; ++i)
            if (windows[i] == hwnd)
                return CallWindowProc(original[i], hwnd, message, wParam, lParam);
        // A window missing from the table has no saved procedure, so the message stops here with
        // 0.
        return 0;
    }
    // The tables hold eight windows. The refresh test attaches only the current MDI children, here
    // two.
    static void attach(HWND hwnd)
    {
        windows[count] = hwnd;
        // SetWindowLongPtr returns the procedure it replaced. That procedure is stored before
        // count advances, so windows[i] and original[i] always describe the same window.
        original[count++] = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWL_WNDPROC, LONG_PTR(proc)));
    }
};

TEST_F(Mdi, RefreshReachesEveryChildOrAllButTheActiveOne)
{
    start("");
    pump();
    // The two children are now the model view and the joint sheet.
    open_grid_window(sheet_joints, -1, -1, -1, -1);
    for (HWND child : mdi_children())
        refresh_spy::attach(child);
    refresh_all_windows(0);
    EXPECT_EQ(refresh_spy::seen.size(), 2u);
    refresh_spy::seen.clear();
    // This call must skip the active child, so exactly one of the two children receives the
    // message.
    refresh_other_windows();
    ASSERT_EQ(refresh_spy::seen.size(), 1u);
    EXPECT_NE(refresh_spy::seen[0], active_mdi_child());
    // windows_refreshing must be back at 0 once both broadcasts return.
    EXPECT_EQ(windows_refreshing, 0);
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

TEST_F(Mdi, MemberDetailAsksForALabelAndOpensTheDetailWindow)
{
    start_with_portal();
    ASSERT_EQ(member_count, 3);
    // Without results, the command opens neither the label dialog nor a detail window.
    SendMessage(frame_hwnd, WM_COMMAND, cmd_member_detail, 0);
    EXPECT_EQ(mdi_children().size(), 1u) << "no detail without results";

    // results_present is a program-wide global, set here by hand instead of solving. It is put
    // back at the end so later tests do not see it.
    results_present = 1;
    // detail_member 7 lies past the three members. The label proposed in the dialog must therefore
    // start again at M1.
    detail_member = 7;
    std::string proposed;
    ModalScript script;
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.caption, "Member Detail Report");
        char text[200] = "";
        GetDlgItemText(shown.hwnd, 203, text, sizeof text);
        proposed = text;
        // m9 names no member. The OK must bring up the "Invalid Label!" box, answered by the
        // MessageBox value below, and leave the dialog open for a second try.
        SetDlgItemText(shown.hwnd, 203, "m9");
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        // The label is accepted despite its spaces and lower case. detail_member then holds 1, the
        // second member counted from zero.
        SetDlgItemText(shown.hwnd, 203, " m2 ");
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    // This answer is for the "Invalid Label!" box, which is why that box's text is the second
    // entry of the log.
    script.value("MessageBox", IDOK);
    SendMessage(frame_hwnd, WM_COMMAND, cmd_member_detail, 0);
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(proposed, "M1") << "a member index past the count starts again at the first";
    ASSERT_GE(modal_log().size(), 2u);
    EXPECT_EQ(modal_log()[1].text, "Invalid Label!");
    EXPECT_EQ(detail_member, 1);
    int details = 0;
    for (HWND child : mdi_children())
        details += class_of(child) == "Beam Detail";
    EXPECT_EQ(details, 1);
    results_present = 0;
}

TEST_F(Mdi, WindowMenuListsTheChildrenAndActivatesThem)
{
    start("");
    pump();
    open_grid_window(sheet_joints, -1, -1, -1, -1);
    // menu_pos_window is the position of the Window menu within the frame's menu bar.
    HMENU window_menu = GetSubMenu(GetMenu(frame_hwnd), menu_pos_window);
    const int count = GetMenuItemCount(window_menu);
    std::vector<UINT> child_ids;
    // Only items whose ids fall in [20000, 21000) are taken as the children's entries. With the
    // model view and the joint sheet open, there must be exactly two.
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(window_menu, i) >= 20000u && GetMenuItemID(window_menu, i) < 21000u)
            child_ids.push_back(GetMenuItemID(window_menu, i));
    ASSERT_EQ(child_ids.size(), 2u);
    std::vector<HWND> activated;
    // Sending an entry's id as a command to the frame must activate that entry's child. The active
    // child after each command is recorded and compared.
    for (UINT id : child_ids) {
        SendMessage(frame_hwnd, WM_COMMAND, id, 0);
        activated.push_back(active_mdi_child());
    }
    EXPECT_NE(activated[0], nullptr);
    EXPECT_NE(activated[1], nullptr);
    EXPECT_NE(activated[0], activated[1]) << "each entry activates its own child";
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

TEST_F(Mdi, ClearingResultsClosesTheBrowsersThatTheNextSolveReopens)
{
    start_with_portal();
    // Reading the portal file leaves exactly one browser queued to reopen, the reactions browser.
    EXPECT_EQ(reopen_browser_count, 1);
    EXPECT_EQ(reopen_browser_list[0], browser_reactions) << "a file read leaves the reactions browser to reopen";
    results_present = 1;
    set_results_commands(1);
    open_browser_window(browser_reactions, -1, -1, -1, -1);
    open_browser_window(browser_member_deflections, -1, -1, -1, -1);
    // The three children are the model view and the two browsers just opened.
    ASSERT_EQ(mdi_children().size(), 3u);
    ModalScript script;
    // 1 is IDOK, the Yes of the warning.
    script.value("DialogBox", 1); // Yes to the clear-results warning
    EXPECT_EQ(clear_results(0), 1);
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(results_present, 0);
    // Clearing must close both browsers, and the count of browsers queued to reopen rises to 2.
    ASSERT_EQ(mdi_children().size(), 1u);
    ASSERT_EQ(reopen_browser_count, 2);
    // menu_pos_results is the Results menu's position in the menu bar. It is checked by position,
    // while the member forces item is checked by its command id.
    EXPECT_TRUE(GetMenuState(GetMenu(frame_hwnd), menu_pos_results, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(GetMenu(frame_hwnd), browser_member_forces, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(SendMessage(main_toolbar_hwnd, TB_ISBUTTONENABLED, cmd_select_results, 0));

    results_present = 1;
    // With results marked present again, the browsers queued to reopen are opened again. The
    // titles are sorted so that the order in which they open does not matter.
    reopen_results_windows();
    std::vector<std::string> titles;
    for (HWND child : mdi_children())
        if (class_of(child) == "Browser Window")
            titles.push_back(text_of(child));
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Joint Reactions", "Member Section Deflections"}));
    results_present = 0;
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

TEST_F(Mdi, CtrlAltLettersOpenBrowsersWithResultsAndGlobalOnlyWithout)
{
    start_with_portal();
    results_present = 1;
    // With every child closed first, each child counted afterwards was opened by one of the keys.
    SendMessage(frame_hwnd, WM_COMMAND, cmd_close_all, 0);
    command_spy::attach(frame_hwnd, false);
    SetFocus(mdi_client_hwnd);
    for (int key : {'D', 'E', 'G', 'C'})
        send_key(mdi_client_hwnd, key, MK_CONTROL | KEY_ALT);
    pump();
    std::vector<LONG_PTR> ids;
    for (HWND child : mdi_children())
        ids.push_back(GetWindowLongPtr(child, GWL_USERDATA));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<LONG_PTR>{browser_deflections, browser_member_deflections}));
    EXPECT_TRUE(command_spy::commands.empty()) << "no Global while results exist";
    results_present = 0;
}

TEST_F(Mdi, ABrowserWiderThanItsColumnsOpensNarrowed)
{
    start_with_portal();
    results_present = 1;
    // The browser's description is changed in place before opening. This gives it a saved
    // rectangle 1990 pixels wide, far wider than its columns.
    browser_desc* desc = browser_desc_for_id(browser_reactions);
    ASSERT_NE(desc, nullptr);
    desc->window_rect = {10, 20, 2000, 300};
    open_browser_window(browser_reactions, -1, -1, -1, -1);
    HWND browser = active_mdi_child();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(class_of(browser), "Browser Window");
    RECT r{};
    GetWindowRect(browser, &r);
    // column_edge holds column_count + 1 edges, the last being the right side of the last column.
    // If that edge were 400 and the scroll bar 16 wide, the window would open 400 + 16 + 10 = 426
    // wide.
    EXPECT_EQ(r.right - r.left, desc->column_edge[desc->column_count] + scroll_bar_width + 10);
    EXPECT_LT(r.bottom - r.top, 300) << "no taller than its rows need";
    POINT top_left{r.left, r.top};
    // Converted to MDI client coordinates, the window's top-left must be the saved 10, 20: it is
    // narrowed, not moved.
    ScreenToClient(mdi_client_hwnd, &top_left);
    EXPECT_EQ(top_left.x, 10) << "fitted in its place";
    EXPECT_EQ(top_left.y, 20);
    // Closed and opened again in the same run, it comes back where it was.
    SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(browser), 0);
    pump();
    open_browser_window(browser_reactions, -1, -1, -1, -1);
    browser = active_mdi_child();
    ASSERT_NE(browser, nullptr);
    RECT again{};
    GetWindowRect(browser, &again);
    // Reopened in the same run, it comes back with the place and height it was narrowed to, not
    // the saved 2000-wide rectangle.
    EXPECT_EQ(again.left, r.left);
    EXPECT_EQ(again.top, r.top);
    EXPECT_EQ(again.bottom - again.top, r.bottom - r.top);
    results_present = 0;
}

} // namespace
} // namespace shell_test
