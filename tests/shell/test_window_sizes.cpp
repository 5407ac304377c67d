// Every kind of window survives every size down to nothing: an MDI child made smaller one pixel
// at a time, as a user drags its corner up onto its caption or left past its icon, and the
// frame made tiny around a maximised view. A model view of a beam has nothing to scroll
// vertically, so its vertical bar's range fits a page of no height only while the bar is hidden,
// which the view shows again at once: that is where a surface of no height kept sizing itself.

#include "tests/shell/shell_fixture.h"

#include "model/preferences.h"
#include "model/sheet_ids.h"
#include "reports/detail_windows.h"
#include "resources/command_ids.h"
#include "views/view_windows.h"

#include <functional>
#include <string>
#include <vector>

namespace shell_test {
namespace {

// The sizes a window is taken through: every height from this down to 0 at a few widths, and
// every width down to 0 at a few heights.
constexpr int tallest = 120;
constexpr int widest = 260;
const int fixed_sides[] = {widest, 30, 0};

class WindowSizes : public ProgramTest {
protected:
    // A cantilever of the fixtures (a beam: nothing to scroll vertically) in its view.
    void start_with_beam()
    {
        const std::string path = folder.path() + "beam.v2e";
        std::filesystem::copy_file(velm_test::fixture_path("short_member.v2e"), path);
        start(path.c_str());
        pump();
    }

    // Solved, so that the result windows can open too.
    void start_with_solved_beam()
    {
        start_with_beam();
        warn_clear_results = 0;
        ModalScript solve;
        solve.value("DialogBox", MODAL_KEEP_OPEN);
        SendMessage(frame_hwnd, WM_COMMAND, cmd_solve, 0);
        pump();
        ASSERT_TRUE(solve.ok()) << solve.report();
        ASSERT_EQ(results_present, 1);
    }

    // What must hold of a window at any size: it is there, and a model view's drawing rectangle
    // is its surface's client area (the picture is placed and scrolled by it).
    static void expect_whole(HWND window, const std::string& what)
    {
        ASSERT_TRUE(IsWindow(window)) << what;
        if (class_of(window) != "Model View")
            return;
        const auto* record = reinterpret_cast<const plot_params*>(GetWindowLongPtr(window, GWLP_USERDATA));
        ASSERT_NE(record, nullptr) << what;
        RECT client{};
        GetClientRect(GetDlgItem(window, view_surface_id), &client);
        EXPECT_EQ(record->plot_right - record->plot_left, client.right - 1) << what;
        EXPECT_EQ(record->plot_bottom - record->plot_top, client.bottom - 1) << what;
    }

    void take_through_sizes(HWND window, const std::string& kind)
    {
        auto size_to = [&](int width, int height) {
            MoveWindow(window, 0, 0, width, height, TRUE);
            pump();
            expect_whole(window, kind + " at " + std::to_string(width) + " x " + std::to_string(height));
        };
        for (int width : fixed_sides)
            for (int height = tallest; height >= 0 && !HasFatalFailure(); --height)
                size_to(width, height);
        for (int height : {tallest, 30, 0})
            for (int width = widest; width >= 0 && !HasFatalFailure(); --width)
                size_to(width, height);
    }
};

struct window_kind {
    const char* name;
    std::function<void()> open;
};

const window_kind window_kinds[] = {
    {"model view", [] { SendMessage(frame_hwnd, WM_COMMAND, cmd_new_view, 0); }},
    {"joint sheet", [] { open_grid_window(sheet_joints, -1, -1, -1, -1); }},
    {"boundary sheet", [] { open_grid_window(sheet_boundaries, -1, -1, -1, -1); }},
    {"member sheet", [] { open_grid_window(sheet_members, -1, -1, -1, -1); }},
    {"joint load sheet", [] { open_grid_window(sheet_joint_loads, -1, -1, -1, -1); }},
    {"point load sheet", [] { open_grid_window(sheet_point_loads, -1, -1, -1, -1); }},
    {"distributed load sheet", [] { open_grid_window(sheet_dist_loads, -1, -1, -1, -1); }},
    {"deflection browser", [] { open_browser_window(browser_deflections, -1, -1, -1, -1); }},
    {"reaction browser", [] { open_browser_window(browser_reactions, -1, -1, -1, -1); }},
    {"member force browser", [] { open_browser_window(browser_member_forces, -1, -1, -1, -1); }},
    {"member deflection browser", [] { open_browser_window(browser_member_deflections, -1, -1, -1, -1); }},
    {"member detail", [] { open_beam_detail(1); }},
    {"expanded detail",
     [] {
         detail_member = 1;
         detail_kind = detail_moment;
         CreateWindowEx(WS_EX_MDICHILD, "Detail Expand", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CW_USEDEFAULT,
                        CW_USEDEFAULT, expand_size_cx, expand_size_cy, mdi_client_hwnd, nullptr, app_instance,
                        nullptr);
     }},
};

} // namespace

TEST_F(WindowSizes, EveryMdiChildSurvivesEverySizeDownToNothing)
{
    start_with_solved_beam();
    SendMessage(frame_hwnd, WM_COMMAND, cmd_cascade, 0);
    for (const window_kind& kind : window_kinds) {
        kind.open();
        pump();
        HWND window = active_mdi_child();
        ASSERT_NE(window, nullptr) << kind.name;
        take_through_sizes(window, kind.name);
        if (HasFatalFailure())
            return;
    }
}

TEST_F(WindowSizes, AFrameMadeTinyAroundAMaximisedViewSurvives)
{
    start_with_beam();
    HWND view = active_mdi_child();
    ASSERT_EQ(class_of(view), "Model View");
    SendMessage(mdi_client_hwnd, WM_MDIMAXIMIZE, WPARAM(view), 0);
    pump();
    ASSERT_TRUE(IsZoomed(view));
    // 100 x 100 first, as a user drags the frame's corner, then on down to nothing.
    for (int side = 100; side >= 0; --side) {
        MoveWindow(frame_hwnd, 0, 0, side, side, TRUE);
        pump();
        expect_whole(view, "frame of " + std::to_string(side));
        if (HasFatalFailure())
            return;
    }
}

} // namespace shell_test
