// Opening, finding, arranging and closing the MDI children; the selection dialogs; the refresh
// broadcast.

#include "tests/shell/shell_fixture.h"

#include "sheets/grid_desc.h"

namespace shell_test {
namespace {

using Mdi = ProgramTest;

TEST_F(Mdi, SheetsNeedTheirPrerequisites)
{
    start("");
    pump();
    struct refusal {
        int id;
        const char* text;
    };
    const refusal refusals[] = {
        {580, "No joints are defined, can't open Members spreadsheet!"},
        {610, "No joints are defined, can't open Joint Loads spreadsheet!"},
        {570, "No joints are defined, can't open Boundary Conditions spreadsheet!"},
        {620, "No members are defined, can't open Member Point Loads spreadsheet!"},
        {635, "No members are defined, can't open a Member Distributed Loads spreadsheet!"},
    };
    for (const refusal& r : refusals) {
        ModalScript script;
        script.value("MessageBox", IDOK);
        open_grid_window(r.id, -1, -1, -1, -1);
        ASSERT_EQ(modal_log().size(), 1u) << r.id;
        EXPECT_EQ(modal_log()[0].text, r.text);
        EXPECT_EQ(modal_log()[0].caption, "Error");
        EXPECT_EQ(modal_log()[0].icon, "error");
        EXPECT_TRUE(script.ok()) << script.report();
    }
    EXPECT_EQ(mdi_children().size(), 1u) << "only the model view";
}

TEST_F(Mdi, AnOpenSheetIsBroughtBackNotOpenedTwice)
{
    start("");
    pump();
    open_grid_window(550, -1, -1, -1, -1);
    open_grid_window(550, -1, -1, -1, -1);
    int sheets = 0;
    for (HWND child : mdi_children())
        sheets += class_of(child) == "Grid Window";
    EXPECT_EQ(sheets, 1);
    HWND active = active_mdi_child();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(class_of(active), "Grid Window");
    EXPECT_EQ(GetWindowLongPtr(active, GWL_USERDATA), 550);
}

TEST_F(Mdi, SelectSpreadsheetsClosesUncheckedAndOpensChecked)
{
    const std::string path = folder.path() + "portal.v2e";
    std::filesystem::copy_file(velm_test::fixture_path("portal.v2e"), path);
    start(path.c_str());
    pump();
    ASSERT_GT(joint_count, 0);
    open_grid_window(550, -1, -1, -1, -1);
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.caption, "Select Spreadsheets");
        EXPECT_EQ(IsDlgButtonChecked(shown.hwnd, 550), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(shown.hwnd, 580), 0u);
        CheckDlgButton(shown.hwnd, 550, 0);
        CheckDlgButton(shown.hwnd, 580, BST_CHECKED);
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    SendMessage(frame_hwnd, WM_COMMAND, 181, 0);
    EXPECT_TRUE(script.ok()) << script.report();
    std::vector<std::string> titles;
    for (HWND child : mdi_children())
        if (class_of(child) == "Grid Window")
            titles.push_back(text_of(child));
    EXPECT_EQ(titles, std::vector<std::string>{"Members"});
}

TEST_F(Mdi, SelectResultsWithoutResultsHasItsBoxesDisabled)
{
    start("");
    pump();
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.caption, "Select Results");
        for (int id : {720, 710, 760, 780})
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(shown.hwnd, id))) << id;
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    const auto before = mdi_children().size();
    SendMessage(frame_hwnd, WM_COMMAND, 182, 0);
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(mdi_children().size(), before);
}

TEST_F(Mdi, OriginalTilingAndSingleViewLeaveOneViewFillingTheClient)
{
    start("");
    pump();
    for (int command : {234, 253}) {
        open_grid_window(550, -1, -1, -1, -1);
        SendMessage(frame_hwnd, WM_COMMAND, 180, 0);
        SendMessage(frame_hwnd, WM_COMMAND, WPARAM(command), 0);
        const auto children = mdi_children();
        ASSERT_EQ(children.size(), 1u) << command;
        EXPECT_EQ(class_of(children[0]), "Model View");
        RECT client{}, view{};
        GetClientRect(mdi_client_hwnd, &client);
        GetWindowRect(children[0], &view);
        EXPECT_EQ(view.right - view.left, client.right) << command;
        EXPECT_EQ(view.bottom - view.top, client.bottom) << command;
    }
}

TEST_F(Mdi, CloseAllAndTheArrangements)
{
    start("");
    pump();
    open_grid_window(550, -1, -1, -1, -1);
    SendMessage(frame_hwnd, WM_COMMAND, 180, 0);
    for (int command : {231, 232, 233, 230})
        SendMessage(frame_hwnd, WM_COMMAND, WPARAM(command), 0);
    EXPECT_EQ(mdi_children().size(), 3u);
    SendMessage(frame_hwnd, WM_COMMAND, 237, 0);
    EXPECT_TRUE(mdi_children().empty());
    EXPECT_EQ(active_mdi_child(), nullptr);
}

// Counts WM_MODEL_CHANGED at the children.
struct refresh_spy {
    static inline std::vector<HWND> seen;
    static inline WNDPROC original[8];
    static inline HWND windows[8];
    static inline int count = 0;
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_MODEL_CHANGED)
            seen.push_back(hwnd);
        for (int i = 0; i < count; ++i)
            if (windows[i] == hwnd)
                return CallWindowProc(original[i], hwnd, message, wParam, lParam);
        return 0;
    }
    static void attach(HWND hwnd)
    {
        windows[count] = hwnd;
        original[count++] = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWL_WNDPROC, LONG_PTR(proc)));
    }
};

TEST_F(Mdi, RefreshReachesEveryChildOrAllButTheActiveOne)
{
    start("");
    pump();
    open_grid_window(550, -1, -1, -1, -1);
    for (HWND child : mdi_children())
        refresh_spy::attach(child);
    refresh_all_windows(0);
    EXPECT_EQ(refresh_spy::seen.size(), 2u);
    refresh_spy::seen.clear();
    refresh_other_windows();
    ASSERT_EQ(refresh_spy::seen.size(), 1u);
    EXPECT_NE(refresh_spy::seen[0], active_mdi_child());
    EXPECT_EQ(windows_refreshing, 0);
}

} // namespace
} // namespace shell_test
