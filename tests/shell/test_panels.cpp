// The Data Entry and Results panels: made at start-up and after a solve, their places, the
// menu items and toolbar buttons that switch them, their buttons and keys.

#include "tests/shell/portal_fixture.h"

#include "engine/solve.h"
#include "model/preferences.h"
#include "model/sheet_ids.h"
#include "shell/solve_dialog.h"
#include "resources/command_ids.h"

#include <filesystem>
#include <map>
#include <vector>

namespace shell_test {
namespace {

// Adds small helpers that read the panels, menu and toolbar, on top of the portal fixture.
class Panels : public PortalTest {
protected:
    // The results of a solve, as the solve dialog leaves them.
    static void solve()
    {
        // solve_model leaves its outcome in globals. pending_error must be 0 before the results
        // are marked present and the results commands enabled.
        solve_model();
        ASSERT_EQ(pending_error, 0);
        results_present = 1;
        set_results_commands(1);
    }

    static bool menu_checked(int id)
    {
        // The item is found by command id, wherever it sits in the menus.
        return (GetMenuState(GetMenu(frame_hwnd), UINT(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
    }

    static bool toolbar_pressed(int id)
    {
        // TB_ISBUTTONCHECKED reports whether the toolbar button is shown pressed, which is how the
        // toolbar mirrors each panel's state.
        return SendMessage(main_toolbar_hwnd, TB_ISBUTTONCHECKED, WPARAM(id), 0) != 0;
    }

    static RECT window_rect(HWND hwnd)
    {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }

    static int client_height(HWND hwnd)
    {
        RECT r{};
        GetClientRect(hwnd, &r);
        // The top of a client rectangle is always 0, so bottom is its height.
        return r.bottom;
    }

    // A solved portal under a window manager with the given frame, both panels open.
    void start_with_both_panels_framed(int left, int top, int right, int bottom)
    {
        // The emulated frame is set before start, so the frame and both panels are created under
        // it.
        emulate_window_manager_frame(left, top, right, bottom);
        start_with_portal();
        solve();
        // Solving alone makes no Results panel. Switching the option off and on again with results
        // present makes the panel at once.
        SendMessage(frame_hwnd, WM_COMMAND, cmd_results_panel, 0); // off
        SendMessage(frame_hwnd, WM_COMMAND, cmd_results_panel, 0); // and on: the panel opens at once
        pump();
    }

    // The title of the MDI child whose id (GWL_USERDATA) is given, or "".
    static std::string child_with_id(const char* window_class, int id)
    {
        // Returns the title of the first child that matches both the class and the id.
        for (HWND child : mdi_children())
            if (class_of(child) == window_class && GetWindowLongPtr(child, GWL_USERDATA) == id)
                return text_of(child);
        return "";
    }

    // The frame hands its focus on to the MDI client.
    static bool focus_in_frame()
    {
        HWND focus = GetFocus();
        // IsChild accepts any descendant, so focus in the MDI client or one of its children counts
        // as in the frame.
        return focus == frame_hwnd || IsChild(frame_hwnd, focus);
    }

    static void click(HWND panel, int id)
    {
        // BM_CLICK goes through the button's own click handling. The panel therefore receives the
        // same command as from a mouse click.
        SendMessage(GetDlgItem(panel, id), BM_CLICK, 0, 0);
    }
};

TEST_F(Panels, DataEntryPanelIsMadeAtStartUpAtItsFirstPlace)
{
    start("");
    pump();
    HWND panel = data_entry_panel_hwnd;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text_of(panel), "Data Entry");
    EXPECT_TRUE(IsWindowVisible(panel));
    const RECT frame = window_rect(frame_hwnd);
    const RECT r = window_rect(panel);
    // Its first place hangs off the frame's right edge: with the frame's right at 1000, the panel
    // spans 864 to 996, 100 pixels below the frame's top.
    EXPECT_EQ(r.left, frame.right - 136);
    EXPECT_EQ(r.top, frame.top + 100);
    EXPECT_EQ(r.right - r.left, 132);
    EXPECT_EQ(client_height(panel), 122);
    const std::map<int, std::string> buttons = {
        {sheet_joints, "Joint Coordinates"}, {sheet_boundaries, "Boundary Conditions"}, {sheet_members, "Members"},
        {sheet_joint_loads, "Joint Loads"},       {sheet_point_loads, "Point Loads"},         {sheet_dist_loads, "Distributed Loads"}};
    for (const auto& [id, text] : buttons) {
        HWND button = GetDlgItem(panel, id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(text_of(button), text);
    }
    EXPECT_TRUE(menu_checked(cmd_data_entry_panel));
    EXPECT_TRUE(toolbar_pressed(cmd_data_entry_panel));
    // The option is on, shown by the checked menu item, but the panel itself is made only once
    // results exist.
    EXPECT_EQ(results_panel_hwnd, nullptr) << "the Results panel waits for results";
    EXPECT_TRUE(menu_checked(cmd_results_panel));
}

// However late the window manager maximises the frame, the Data Entry panel starts at its place
// beside the maximised frame, and a model named on the command line opens in a view that fills
// the maximised frame's MDI client.
TEST_F(Panels, UnderAWindowManagerThatMaximisesLateThePanelAndTheFirstViewFitTheMaximisedFrame)
{
    const struct {
        const char* name;
        bool model;
    } rows[] = {{"File New", false}, {"a model on the command line", true}};
    // Each row starts and stops the program on its own. The emulation is switched off and the
    // portal file removed, so the next row starts from the same folder and settings.
    for (const auto& r : rows) {
        emulate_window_manager_maximising_late(true);
        if (r.model)
            start_with_portal();
        else
            start("");
        pump();
        const RECT frame = window_rect(frame_hwnd);
        // A left edge of 0 is taken here as the sign that the frame ended up maximised.
        EXPECT_EQ(frame.left, 0) << r.name << ": the frame is maximised";
        ASSERT_NE(data_entry_panel_hwnd, nullptr) << r.name;
        const RECT panel = window_rect(data_entry_panel_hwnd);
        // The panel's place is measured against the maximised frame's rectangle, not against the
        // frame's size before the late maximise.
        EXPECT_EQ(panel.left, frame.right - 136) << r.name;
        EXPECT_EQ(panel.top, frame.top + 100) << r.name;
        HWND view = nullptr;
        for (HWND child : mdi_children())
            if (class_of(child) == "Model View")
                view = child;
        ASSERT_NE(view, nullptr) << r.name;
        RECT area{}, outer{};
        GetClientRect(mdi_client_hwnd, &area);
        GetWindowRect(view, &outer);
        EXPECT_EQ(outer.right - outer.left, area.right) << r.name << ": the view fills the client";
        EXPECT_EQ(outer.bottom - outer.top, area.bottom) << r.name;
        stop();
        emulate_window_manager_maximising_late(false);
        std::filesystem::remove(folder.path() + "portal.v2e");
    }
}

TEST_F(Panels, DataEntryButtonsOpenTheirSheets)
{
    start_with_portal();
    HWND panel = data_entry_panel_hwnd;
    ASSERT_NE(panel, nullptr);
    // Two sheets open under titles longer than their button labels, Member Point Loads and Member
    // Distributed Loads. The title is therefore looked up by the sheet id, not by the label.
    const std::map<int, std::string> sheets = {
        {sheet_joints, "Joint Coordinates"}, {sheet_boundaries, "Boundary Conditions"}, {sheet_members, "Members"},
        {sheet_joint_loads, "Joint Loads"},       {sheet_point_loads, "Member Point Loads"},  {sheet_dist_loads, "Member Distributed Loads"}};
    for (const auto& entry : sheets) {
        click(panel, entry.first);
        EXPECT_NE(child_with_id("Grid Window", entry.first), "") << entry.first;
    }
}

TEST_F(Panels, ClosedByItsCloseBoxAndBroughtBackWhereItWas)
{
    start("");
    pump();
    HWND panel = data_entry_panel_hwnd;
    ASSERT_NE(panel, nullptr);
    // Only the position changes; width 132 and the current height are kept. This is the place the
    // panel must come back to.
    MoveWindow(panel, 300, 200, 132, window_rect(panel).bottom - window_rect(panel).top, TRUE);
    // The close box destroys the panel, clears its global and releases both the menu check and the
    // toolbar button.
    SendMessage(panel, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(panel));
    EXPECT_EQ(data_entry_panel_hwnd, nullptr);
    EXPECT_FALSE(menu_checked(cmd_data_entry_panel));
    EXPECT_FALSE(toolbar_pressed(cmd_data_entry_panel));

    SendMessage(frame_hwnd, WM_COMMAND, cmd_data_entry_panel, 0);
    ASSERT_NE(data_entry_panel_hwnd, nullptr);
    const RECT r = window_rect(data_entry_panel_hwnd);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 200);
    EXPECT_TRUE(menu_checked(cmd_data_entry_panel));
    EXPECT_TRUE(toolbar_pressed(cmd_data_entry_panel));
    // After the panel is shown again, focus goes back to the frame, not to the panel.
    EXPECT_TRUE(focus_in_frame());

    SendMessage(frame_hwnd, WM_COMMAND, cmd_data_entry_panel, 0);
    EXPECT_EQ(data_entry_panel_hwnd, nullptr) << "the command switches it off again";
    EXPECT_FALSE(menu_checked(cmd_data_entry_panel));
}

// Under a window manager that frames a window only once it is up, each panel comes back where
// the user left it, however often it is hidden and shown again.
TEST_F(Panels, BothPanelsKeepTheirPlaceThroughHideAndShowUnderAWindowManager)
{
    start_with_both_panels_framed(1, 20, 1, 1);
    struct row { const char* name; HWND* hwnd; int command; };
    const row rows[] = {{"Data Entry", &data_entry_panel_hwnd, 4204}, {"Results", &results_panel_hwnd, 4205}};
    for (const row& r : rows) {
        ASSERT_NE(*r.hwnd, nullptr) << r.name;
        const RECT first = window_rect(*r.hwnd);
        const int first_client = client_height(*r.hwnd);
        // Each cycle switches the panel off and then on, pumping after each step so the emulated
        // window manager has framed the window before it is measured. The place and client height
        // must equal the first ones on every cycle.
        for (int cycle = 1; cycle <= 3; ++cycle) {
            SendMessage(frame_hwnd, WM_COMMAND, WPARAM(r.command), 0);
            pump();
            ASSERT_EQ(*r.hwnd, nullptr) << r.name;
            SendMessage(frame_hwnd, WM_COMMAND, WPARAM(r.command), 0);
            pump();
            ASSERT_NE(*r.hwnd, nullptr) << r.name;
            const RECT now = window_rect(*r.hwnd);
            EXPECT_EQ(now.left, first.left) << r.name << " cycle " << cycle;
            EXPECT_EQ(now.top, first.top) << r.name << " cycle " << cycle;
            EXPECT_EQ(client_height(*r.hwnd), first_client) << r.name << " cycle " << cycle;
        }
    }
}

// The window manager hides the panels with the frame when the frame is minimised and shows them
// again when it is restored: each comes back where it was, as large as it was.
TEST_F(Panels, BothPanelsKeepTheirRectanglesWhenTheFrameIsMinimisedAndRestored)
{
    start_with_both_panels_framed(1, 20, 1, 5);
    struct row { const char* name; HWND hwnd; RECT rect; int client; };
    // The window handles are copied now: minimising and restoring must keep the same panel
    // windows, not make new ones.
    std::vector<row> rows = {{"Data Entry", data_entry_panel_hwnd, {}, 0}, {"Results", results_panel_hwnd, {}, 0}};
    for (row& r : rows) {
        ASSERT_NE(r.hwnd, nullptr) << r.name;
        r.rect = window_rect(r.hwnd);
        r.client = client_height(r.hwnd);
    }
    for (int cycle = 1; cycle <= 2; ++cycle) {
        // The panels are minimised and restored along with the frame, as the window manager does.
        ShowWindow(frame_hwnd, SW_MINIMIZE);
        for (row& r : rows)
            ShowWindow(r.hwnd, SW_MINIMIZE);
        pump();
        ShowWindow(frame_hwnd, SW_RESTORE);
        for (row& r : rows)
            ShowWindow(r.hwnd, SW_RESTORE);
        pump();
        pump();
        for (const row& r : rows) {
            const RECT now = window_rect(r.hwnd);
            EXPECT_EQ(now.left, r.rect.left) << r.name << " cycle " << cycle;
            EXPECT_EQ(now.top, r.rect.top) << r.name << " cycle " << cycle;
            EXPECT_EQ(now.bottom - now.top, r.rect.bottom - r.rect.top) << r.name << " cycle " << cycle;
            EXPECT_EQ(client_height(r.hwnd), r.client) << r.name << " cycle " << cycle;
        }
    }
}

TEST_F(Panels, EscapeClosesAPanelThroughTheMessageLoop)
{
    start("");
    pump();
    HWND panel = data_entry_panel_hwnd;
    ASSERT_NE(panel, nullptr);
    SetFocus(GetDlgItem(panel, sheet_joints));
    // The key is only posted. It has to pass through the loop below to have an effect.
    send_key(GetDlgItem(panel, sheet_joints), VK_ESCAPE);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            break;
        // IsDialogMessage turns Escape into the panel's IDCANCEL command, as the program's own
        // loop would. Every other message is translated and dispatched as usual.
        if (!IsDialogMessage(panel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    EXPECT_EQ(data_entry_panel_hwnd, nullptr);
    EXPECT_FALSE(menu_checked(cmd_data_entry_panel));
}

TEST_F(Panels, ResultsPanelButtonsAreDisabledWithoutResults)
{
    start("");
    pump();
    // The panel is made directly here, since without results nothing else would make it.
    create_results_panel();
    HWND panel = results_panel_hwnd;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text_of(panel), "Results");
    EXPECT_EQ(client_height(panel), 82);
    for (int id : {browser_reactions, browser_deflections, browser_member_forces, browser_member_deflections}) {
        ASSERT_NE(GetDlgItem(panel, id), nullptr) << id;
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel, id))) << id;
    }
    const RECT frame = window_rect(frame_hwnd);
    EXPECT_EQ(window_rect(panel).left, frame.right - 136);
    // The Results panel sits 250 below the frame's top, in the same column as the Data Entry
    // panel, whose first place is 100 below.
    EXPECT_EQ(window_rect(panel).top, frame.top + 250);
}

TEST_F(Panels, ResultsButtonsOpenTheirBrowsers)
{
    start_with_portal();
    solve();
    create_results_panel();
    HWND panel = results_panel_hwnd;
    ASSERT_NE(panel, nullptr);
    // With results present and the panel made, the toolbar button shows it as open.
    EXPECT_TRUE(toolbar_pressed(cmd_results_panel));
    const std::map<int, std::string> buttons = {{browser_reactions, "Joint Reactions"}, {browser_deflections, "Joint Deflections"},
                                                {browser_member_forces, "Member Forces"}, {browser_member_deflections, "Member Deflections"}};
    for (const auto& [id, text] : buttons) {
        EXPECT_EQ(text_of(GetDlgItem(panel, id)), text);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(panel, id))) << id;
        click(panel, id);
        EXPECT_NE(child_with_id("Browser Window", id), "") << id;
    }
}

TEST_F(Panels, SwitchedOffResultsPanelComesBackAtOnceAfterASolve)
{
    start_with_portal();
    SendMessage(frame_hwnd, WM_COMMAND, cmd_results_panel, 0);
    // The off switch is the global results_panel_off. The menu item and the toolbar button both
    // follow it.
    EXPECT_EQ(results_panel_off, 1);
    EXPECT_FALSE(menu_checked(cmd_results_panel));
    EXPECT_FALSE(toolbar_pressed(cmd_results_panel));

    solve();
    // While the option is off, a solve does not make the panel.
    EXPECT_EQ(results_panel_hwnd, nullptr);
    SendMessage(frame_hwnd, WM_COMMAND, cmd_results_panel, 0);
    // Switching the option back on with results present opens the panel at once, with its buttons
    // enabled, and hands focus back to the frame.
    EXPECT_EQ(results_panel_off, 0);
    ASSERT_NE(results_panel_hwnd, nullptr);
    EXPECT_TRUE(menu_checked(cmd_results_panel));
    EXPECT_TRUE(toolbar_pressed(cmd_results_panel));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(results_panel_hwnd, browser_reactions)));
    EXPECT_TRUE(focus_in_frame());
}

TEST_F(Panels, SwitchingResultsOnWithoutResultsWaitsForTheNextSolve)
{
    start("");
    pump();
    SendMessage(frame_hwnd, WM_COMMAND, cmd_results_panel, 0);
    // Two switches leave the option on. Without results, however, no panel is made, so the toolbar
    // button stays up while the menu item is checked.
    SendMessage(frame_hwnd, WM_COMMAND, cmd_results_panel, 0);
    EXPECT_EQ(results_panel_off, 0);
    EXPECT_EQ(results_panel_hwnd, nullptr);
    EXPECT_TRUE(menu_checked(cmd_results_panel));
    EXPECT_FALSE(toolbar_pressed(cmd_results_panel)) << "pressed only while the panel is open";
}

TEST_F(Panels, ClosingTheResultsPanelSwitchesItOffAndKeepsItsPlace)
{
    start_with_portal();
    solve();
    create_results_panel();
    HWND panel = results_panel_hwnd;
    ASSERT_NE(panel, nullptr);
    // The panel is moved to 40, 60 before closing. This is the place it must reopen at.
    MoveWindow(panel, 40, 60, 132, window_rect(panel).bottom - window_rect(panel).top, TRUE);
    // The close box both destroys the panel and switches the option off, unlike clearing the
    // results.
    SendMessage(panel, WM_CLOSE, 0, 0);
    EXPECT_EQ(results_panel_hwnd, nullptr);
    EXPECT_EQ(results_panel_off, 1);
    EXPECT_FALSE(menu_checked(cmd_results_panel));
    EXPECT_FALSE(toolbar_pressed(cmd_results_panel));

    SendMessage(frame_hwnd, WM_COMMAND, cmd_results_panel, 0);
    ASSERT_NE(results_panel_hwnd, nullptr);
    EXPECT_EQ(window_rect(results_panel_hwnd).left, 40);
    EXPECT_EQ(window_rect(results_panel_hwnd).top, 60);
}

TEST_F(Panels, ClearingTheResultsClosesThePanelButKeepsTheOption)
{
    start_with_portal();
    solve();
    create_results_panel();
    ASSERT_NE(results_panel_hwnd, nullptr);
    // Clearing the results closes the panel but leaves results_panel_off at 0. The panel can
    // therefore come back after the next solve.
    SendMessage(frame_hwnd, WM_COMMAND, cmd_clear_results, 0);
    EXPECT_EQ(results_present, 0);
    EXPECT_EQ(results_panel_hwnd, nullptr);
    EXPECT_EQ(results_panel_off, 0);
    EXPECT_TRUE(menu_checked(cmd_results_panel));
}

TEST_F(Panels, CtrlAltLetterOnAPanelButtonOpensTheSheet)
{
    start("");
    pump();
    // With every child closed first, the only sheet afterwards is the one opened by the key.
    SendMessage(frame_hwnd, WM_COMMAND, cmd_close_all, 0);
    HWND button = GetDlgItem(data_entry_panel_hwnd, sheet_members);
    ASSERT_NE(button, nullptr);
    SetFocus(button);
    // The key is sent to the focused Members button, yet the sheet opened is the one for the
    // letter, the joint coordinates.
    send_key(button, 'C', MK_CONTROL | KEY_ALT);
    pump();
    EXPECT_EQ(child_with_id("Grid Window", sheet_joints), "Joint Coordinates");
}

} // namespace
} // namespace shell_test
