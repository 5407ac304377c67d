// The Model View through its real windows and messages: the picture, sizing, zoom and scroll,
// Esc, Copy, cloning and printing, the overlays and what a recalled saved view draws.
#include "tests/shell/shell_fixture.h"
#include "tests/platform/slider_thumb.h"

#include "engine/solve.h"
#include "model/defaults.h"
#include "model/edit.h"
#include "model/file.h"
#include "model/results.h"
#include "platform/testing.h"
#include "shell/draw_resources.h"
#include "shell/status_area.h"
#include "views/legends.h"
#include "views/loads.h"
#include "views/plot_params.h"
#include "views/projection.h"
#include "views/results_drawing.h"
#include "views/saved_views.h"
#include "views/selection_dialogs.h"
#include "views/view_client.h"
#include "views/view_colours.h"
#include "views/view_dump.h"
#include "views/view_windows.h"
#include "resources/command_ids.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace shell_test {
namespace {

// Drives one Model View through its window messages. It keeps the handles of the view and its
// drawing surface, and after each command it sets pGP from the view so the current record is this
// view's.
class ModelViewTest : public ProgramTest {
protected:
    // The MDI child of class "Model View"; surface is the child window from view_surface, whose
    // children hold the overlays and whose bars scroll the picture.
    HWND view = nullptr;
    HWND surface = nullptr;

    // Starts the program with the portal model; if several Model Views are listed, the last one
    // wins because the loop overwrites view.
    void open_portal()
    {
        start_with_portal();
        for (HWND child : mdi_children())
            if (class_of(child) == "Model View")
                view = child;
        ASSERT_NE(view, nullptr);
        surface = view_surface(view);
        ASSERT_NE(surface, nullptr);
        // pGP is set to this view's record, so code that reads the current record sees this view
        // before any command runs.
        pGP = view_record(view);
        ASSERT_NE(pGP, nullptr);
    }
    // Looks the record up from the window on every call rather than keeping a pointer.
    plot_params& record() { return *view_record(view); }
    // Sends id as a WM_COMMAND with lParam 0, as a menu pick does. It then pumps so messages the
    // command posts are handled before the caller checks, and points pGP back at this view's
    // record.
    void command(int id)
    {
        SendMessage(view, WM_COMMAND, WPARAM(id), 0);
        pump();
        pGP = view_record(view);
    }
    // Sizes the surface so that its client area is width by height, placing it at (2, 2).
    void client_size(int width, int height)
    {
        RECT outer{}, inner{};
        GetWindowRect(surface, &outer);
        GetClientRect(surface, &inner);
        // The window size less the client size covers the frame and any scroll bars, e.g. a
        // 420-wide window with a 404-wide client gets 416 for width 400; inner.right is the client
        // width because GetClientRect starts at 0.
        MoveWindow(surface, 2, 2, width + (outer.right - outer.left) - inner.right,
                   height + (outer.bottom - outer.top) - inner.bottom, TRUE);
        pump();
    }
    // The portal solved, its view drawn again with the results.
    void solve_portal()
    {
        // Cleared first so that only an error from this solve fails the check.
        pending_error = 0;
        solve_model();
        ASSERT_EQ(pending_error, 0);
        // Marks results as present so the display commands that need results act on them.
        results_present = 1;
        // WM_MODEL_CHANGED makes the view draw again, now with the results.
        SendMessage(view, WM_MODEL_CHANGED, 0, 0);
        pump();
        pGP = view_record(view);
    }
    // Retrieves saved view k through Save or Recall Views.
    void recall_view(int k)
    {
        // The script answers the next DialogBox by choosing entry k in the saved-view combo and
        // sending Retrieve to the dialog; command 5624 opens that dialog.
        ModalScript script;
        script.answer("DialogBox", [k](ModalShown& shown) -> INT_PTR {
            SendDlgItemMessage(shown.hwnd, saved_view_combo, CB_SETCURSEL, WPARAM(k), 0);
            SendMessage(shown.hwnd, WM_COMMAND, saved_view_retrieve, 0);
            return MODAL_KEEP_OPEN;
        });
        command(5624);
        EXPECT_TRUE(script.ok()) << script.report();
    }
    // Reads the metrics of font as selected into the surface's DC, putting the old font back
    // before releasing the DC so the DC is left as it was.
    TEXTMETRIC metrics_of(HFONT font) const
    {
        HDC dc = GetDC(surface);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(surface, dc);
        return tm;
    }
    // A window shows what it paints: its pixels stay the same when it is painted afresh.
    ::testing::AssertionResult painted_afresh(HWND window, QImage* fresh = nullptr)
    {
        const QImage shown = render_window(window);
        InvalidateRect(window, nullptr, TRUE);
        pump();
        const QImage painted = render_window(window);
        if (fresh)
            *fresh = painted;
        if (shown == painted)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "it shows other pixels than it paints";
    }
    // COLORREF keeps red in the low byte, then green, then blue, e.g. 0x0000FF becomes qRgb(255,
    // 0, 0).
    static QRgb rgb(COLORREF c) { return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }
    // True when any pixel in the square of side 2 x reach + 1 around (x, y) matches colour in its
    // low 24 bits, so alpha is ignored; reach 1 looks at 3 by 3 pixels, reach 2 at 5 by 5.
    static bool near_colour(const QImage& image, int x, int y, QRgb colour, int reach = 1)
    {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if ((image.pixel(x + dx, y + dy) & 0xffffff) == (colour & 0xffffff))
                    return true;
        return false;
    }
};

TEST_F(ModelViewTest, APortalFrameIsDrawnWhereItsJointsProject)
{
    open_portal();
    // The record's joint selection must be registered for the view.
    EXPECT_TRUE(view_selection_registered(record().joint_sel));
    // plot_right is the last client column, one less than the width GetClientRect gives.
    EXPECT_EQ(record().plot_right, [&] {
        RECT r{};
        GetClientRect(surface, &r);
        return int(r.right - 1);
    }());
    const QImage picture = render_window(surface).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    // The members are drawn over the joint circles, so the green shows around each centre.
    for (int j = 0; j < joint_count; ++j) {
        const POINT q = joint_client_point(j);
        // Within 5 by 5 pixels of each projected joint there must be the joints' green, qRgb(0,
        // 128, 0).
        EXPECT_TRUE(near_colour(picture, q.x, q.y, qRgb(0, 128, 0), 2))
            << "joint " << j + 1 << " at " << q.x << "," << q.y;
        // Eight pixels out on the diagonal, checked over 3 by 3, there must be no green, so each
        // joint dot stays small.
        EXPECT_FALSE(near_colour(picture, q.x + 8, q.y - 8, qRgb(0, 128, 0), 1))
            << "a dot five pixels across";
    }
    for (int m = 0; m < member_count; ++m) {
        // Joint numbers in bm_data start at 1, while joint_client_point takes an index from 0.
        const POINT a = joint_client_point(bm_data[m].i_joint - 1);
        const POINT b = joint_client_point(bm_data[m].j_joint - 1);
        EXPECT_TRUE(near_colour(picture, (a.x + b.x) / 2, (a.y + b.y) / 2, qRgb(0, 0, 0)))
            << "member " << m + 1;
    }
    // Row 5 at mid width lies above the portal, so it shows the background.
    EXPECT_EQ(picture.pixel(picture.width() / 2, 5) & 0xffffff, 0xffffffu) << "white background";
}

TEST_F(ModelViewTest, TheSnapshotShowsTheJointsAtThePixelsTheDumpGives)
{
    open_portal();
    // The dump gives the surface's offsets into the picture bitmap, and joint lines with number,
    // world X and Y and bitmap pixel X and Y; subtracting the offsets gives client pixels.
    const std::string dump = dump_view_text();
    const QImage picture = render_window(surface).convertToFormat(QImage::Format_RGB32);
    int off_x = 0, off_y = 0, joints = 0;
    std::istringstream lines(dump);
    // Each line is tried against every pattern. A failed sscanf leaves off_x and off_y as they
    // were, so the offset lines must come before the joint lines for the joints to use them.
    for (std::string line; std::getline(lines, line);) {
        std::sscanf(line.c_str(), "bitmap_off_x %d", &off_x);
        std::sscanf(line.c_str(), "bitmap_off_y %d", &off_y);
        int n = 0, x = 0, y = 0;
        double sx = 0, sy = 0;
        if (std::sscanf(line.c_str(), "joint %d %lf %lf %d %d", &n, &sx, &sy, &x, &y) != 5)
            continue;
        ++joints;
        EXPECT_TRUE(near_colour(picture, x - off_x, y - off_y, qRgb(0, 128, 0), 2)) << line;
    }
    // The portal has four joints, each listed once.
    EXPECT_EQ(joints, 4) << dump;
}

TEST_F(ModelViewTest, UnselectedItemsAreGhostsAndLockedOnesVanish)
{
    open_portal();
    record().member_sel[0] = 0;               // a ghost
    record().member_sel[2] = 2;               // locked, unselected: not drawn
    record().joint_sel[3] = 0;                // a hollow ghost circle
    // WM_MODEL_CHANGED redraws the picture from the changed selections.
    SendMessage(view, WM_MODEL_CHANGED, 0, 0);
    pump();
    const QImage picture = render_window(surface).convertToFormat(QImage::Format_RGB32);
    auto middle = [&](int m) {
        const POINT a = joint_client_point(bm_data[m].i_joint - 1);
        const POINT b = joint_client_point(bm_data[m].j_joint - 1);
        return POINT{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    const POINT ghost = middle(0), gone = middle(2);
    // A ghost member is drawn light grey, qRgb(192, 192, 192), rather than black.
    EXPECT_TRUE(near_colour(picture, ghost.x, ghost.y, qRgb(192, 192, 192)));
    // The locked member shows neither grey nor black at its middle.
    EXPECT_FALSE(near_colour(picture, gone.x, gone.y, qRgb(192, 192, 192)));
    EXPECT_FALSE(near_colour(picture, gone.x, gone.y, qRgb(0, 0, 0)));
    const POINT j4 = joint_client_point(3);
    // The centre of joint 4 stays white because the ghost joint is only an outline.
    EXPECT_EQ(picture.pixel(j4.x, j4.y) & 0xffffff, 0xffffffu) << "a hollow circle";
}

TEST_F(ModelViewTest, TwoResizesByThreePixelsMoveThePictureByThree)
{
    open_portal();
    RECT r{};
    GetWindowRect(view, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(mdi_client_hwnd, &corner);
    // The view is restored from any maximised state so that MoveWindow gives it the sizes asked
    // for.
    SendMessage(mdi_client_hwnd, WM_MDIRESTORE, WPARAM(view), 0);
    pump();
    MoveWindow(view, 0, 0, 500, 400, TRUE);
    pump();
    record().scroll_frac_x = 0;    // from whole pixels, whatever sizes the view had before
    const int before = record().bitmap_off_x;
    const int joint_x = joint_client_point(0).x;
    // Three pixels wider moves the centre by 1.5: bitmap_off_x drops by 1 and the half pixel is
    // kept in scroll_frac_x.
    MoveWindow(view, 0, 0, 503, 400, TRUE);
    pump();
    EXPECT_EQ(record().bitmap_off_x, before - 1);
    EXPECT_DOUBLE_EQ(record().scroll_frac_x, 0.5);
    // Another three pixels add 1.5 to the kept 0.5, two whole pixels, so the offset is down 3 in
    // all and nothing is carried.
    MoveWindow(view, 0, 0, 506, 400, TRUE);
    pump();
    EXPECT_EQ(record().bitmap_off_x, before - 3) << "the two half pixels make one";
    EXPECT_EQ(record().scroll_frac_x, 0);
    // The client is 6 pixels wider in all, so its centre, and the joint with it, moves 3 to the
    // right.
    EXPECT_EQ(joint_client_point(0).x, joint_x + 3) << "the picture stays centred";
}

TEST_F(ModelViewTest, ZoomCommandsChangeTheScaleAndFullFitsAgain)
{
    open_portal();
    // Zoom Full gives a known fit. Each Zoom In multiplies the scale by 1.25 and each Zoom Out
    // divides it, so one In and two Outs leave fitted / 1.25.
    command(5617);
    const double fitted = record().scale;
    command(5612);
    EXPECT_DOUBLE_EQ(record().scale, fitted * 1.25);
    command(5613);
    command(5613);
    EXPECT_DOUBLE_EQ(record().scale, fitted / 1.25);
    // A pan set by hand shows that Zoom Full clears the pan as well as the scale, and that
    // fit_scale keeps the fitted scale.
    record().pan_x = 3;
    command(5617);
    EXPECT_DOUBLE_EQ(record().scale, fitted);
    EXPECT_EQ(record().pan_x, 0);
    EXPECT_EQ(record().fit_scale, fitted);
}

TEST_F(ModelViewTest, ZoomInStopsWhereTheJointsStillLandWhereTheScalePutsThem)
{
    open_portal();
    command(5617); // Zoom Full
    // 1.25 to the 120th is far above 1e5, so by then the zoom has reached its deepest; the next
    // click shows it stays there.
    for (int click = 0; click < 120; ++click)
        command(5612); // Zoom In
    const double deepest = record().scale;
    command(5612);
    EXPECT_EQ(record().scale, deepest) << "a further Zoom In leaves the scale";
    EXPECT_GT(deepest / record().fit_scale, 1e5) << "the zoom still goes deep";
    // Every joint stands apart from joint 1 by its world offset times the scale (Y upward),
    // within the rounding of both pixels.
    const POINT first = joint_client_point(0);
    // The screen Y difference is negated because client Y grows downward while world Y grows up;
    // one pixel of tolerance covers rounding both points.
    for (int j = 1; j < joint_count; ++j) {
        const POINT q = joint_client_point(j);
        EXPECT_NEAR(q.x - first.x, (joint_data[j].x - joint_data[0].x) * deepest, 1.0) << "joint " << j;
        EXPECT_NEAR(q.y - first.y, -(joint_data[j].y - joint_data[0].y) * deepest, 1.0) << "joint " << j;
    }
}

TEST_F(ModelViewTest, AZoomBoxCentresAndFillsTheView)
{
    open_portal();
    // A 400 by 300 client puts the centre at (199, 149), halfway to the last pixels 399 and 299.
    client_size(400, 300);
    const double scale = record().scale;
    // The first 5614 arms the box (zoom_box 1) and shows a prompt; the press starts the box (2);
    // the release zooms and disarms (0).
    command(5614);
    EXPECT_EQ(record().zoom_box, 1);
    EXPECT_EQ(status_text(0), "Draw a box around the part of the model to be zoomed");
    SendMessage(surface, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    EXPECT_EQ(record().zoom_box, 2);
    SendMessage(surface, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 150));
    SendMessage(surface, WM_LBUTTONUP, 0, MAKELPARAM(200, 150));
    pump();
    EXPECT_EQ(record().zoom_box, 0);
    // Box 100 x 50 from (100, 100); centre of (0, 0, 399, 299) is (199, 149).
    EXPECT_NEAR(record().pan_x, (199 - 100 - 50.0) / scale, 1e-9);
    EXPECT_NEAR(record().pan_y, (149 - 100 - 25.0) / scale, 1e-9);
    // The scale grows by the smaller ratio, here min(3.99, 5.98) = 3.99, so the box fits by its
    // width and stays whole in view.
    EXPECT_NEAR(record().scale, scale * std::min(399 / 100.0, 299 / 50.0), 1e-9);
    // Pressed twice, the zoom box is armed and then disarmed, and the prompt goes with it.
    command(5614);
    command(5614);
    EXPECT_EQ(record().zoom_box, 0) << "twice leaves no mode armed";
    EXPECT_EQ(status_text(0), "");
}

TEST_F(ModelViewTest, TheWheelScrollsATenthOfThePageWithinHalfTheExtent)
{
    open_portal();
    client_size(400, 300);
    const plot_params& p = record();
    // page is the plot's height in world units; half is half the model's Y extent after rounding
    // to whole pixels, both at the current scale.
    const double page = (p.plot_bottom - p.plot_top) / p.scale;
    const double half = round_px((p.ext_ymax - p.ext_ymin) * p.scale) / p.scale / 2;
    // One notch of 120 sent to the view pans Y by a tenth of a page, unless half the extent is
    // smaller.
    SendMessage(view, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(10, 10));
    EXPECT_NEAR(p.pan_y, std::min(page / 10, half), 1e-9) << "the view hands the wheel on";
    // Thirty more notches sent to the surface reach the limit.
    for (int i = 0; i < 30; ++i)
        SendMessage(surface, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(10, 10));
    EXPECT_NEAR(p.pan_y, half, 1e-9) << "never past half the model extent";
    // A notch the other way moves back a tenth of a page from the limit.
    SendMessage(surface, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(10, 10));
    EXPECT_NEAR(p.pan_y, half - page / 10, 1e-9);
}

TEST_F(ModelViewTest, ScrollingMovesTheWindowOverThePictureUntilItRecentres)
{
    open_portal();
    client_size(400, 300);
    // Twelve Zoom Ins make the picture larger than the 400-pixel client, so the bar can move.
    for (int i = 0; i < 12; ++i)
        command(5612);
    const plot_params& p = record();
    // The window into the square bitmap starts centred: bitmap_side less the client width, halved.
    const int centre = (bitmap_side - 400) / 2;
    ASSERT_EQ(p.bitmap_off_x, centre);
    const POINT before = joint_client_point(0);
    // One line left pans by a tenth of the plot width. The window over the picture moves left by
    // that pan in whole pixels, d, and the joint moves d to the right in the client.
    SendMessage(surface, WM_HSCROLL, SB_LINELEFT, 0);
    const int d = round_px(p.pan_x * p.scale);
    EXPECT_NEAR(p.pan_x, (p.plot_right - p.plot_left) / p.scale / 10, 1e-9);
    EXPECT_EQ(p.bitmap_off_x, centre - d) << "the window moves over the picture";
    EXPECT_EQ(joint_client_point(0).x, before.x + d) << "and the model moves with it";
    int steps = 1;
    // Further lines move the window on until it comes near the bitmap's edge and is put back at
    // the centre, which takes more than ten steps; the cap of 100 keeps the loop finite.
    while (p.bitmap_off_x != centre && steps < 100) {
        SendMessage(surface, WM_HSCROLL, SB_LINELEFT, 0);
        ++steps;
    }
    EXPECT_EQ(p.bitmap_off_x, centre) << "recentred near the surface's edge";
    EXPECT_GT(steps, 10);
    // The bar's position is half the range in pixels less the pan in pixels, truncated.
    EXPECT_EQ(GetScrollPos(surface, SB_HORZ),
              int(round_px((p.ext_xmax - p.ext_xmin) * p.scale) / 2 - p.pan_x * p.scale));
}

// The scroll messages the surface's bars gave the view, with the thumb's place as the bar tells
// it (SIF_TRACKPOS) when the message came.
struct bar_move {
    // The SB_ code from the low word of wParam.
    int code;
    // SCROLLINFO's 32-bit track position, which holds values above 65535 that the 16-bit high word
    // of wParam cannot carry.
    int track;
};
// Filled by note_bar_moves and cleared before each drag.
std::vector<bar_move> g_bar_moves;
// The surface's own window procedure, saved when note_bar_moves is put in and put back after the
// drags.
WNDPROC g_surface_proc = nullptr;

// Notes each scroll message before passing it on, so the track read is where the bar stood when
// the message came, before the view handles it.
LRESULT note_bar_moves(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd, message == WM_HSCROLL ? SB_HORZ : SB_VERT, &si);
        g_bar_moves.push_back({LOWORD(wParam), si.nTrackPos});
    }
    return CallWindowProc(g_surface_proc, hwnd, message, wParam, lParam);
}

// For each bar and direction, moves the thumb three times and checks that pan, offset and bar
// position follow its 32-bit track position; then checks that the release and a Copy agree with
// the drag.
TEST_F(ModelViewTest, DraggingAScrollThumbMovesThePictureWithItAndTheReleaseKeepsIt)
{
    struct Case {
        const char* name;
        int bar;
        int zoom_ins;
        int step;    // mouse pixels along the bar at each move
    };
    // Past 28 Zoom Ins the horizontal range is more than twice 65535: the thumb stands beyond
    // what a 16-bit position can tell from the start.
    const Case cases[] = {{"horizontal, to the right", SB_HORZ, 5, 12},
                          {"horizontal, to the left", SB_HORZ, 5, -12},
                          {"vertical, down", SB_VERT, 5, 9},
                          {"vertical, up", SB_VERT, 5, -9},
                          {"horizontal, deep zoom", SB_HORZ, 29, 3}};
    open_portal();
    client_size(400, 300);
    // Subclassing the surface lets every scroll message be noted together with its track position.
    g_surface_proc = WNDPROC(SetWindowLongPtr(surface, GWL_WNDPROC, LONG_PTR(note_bar_moves)));
    for (const Case& c : cases) {
        // Zoom Full before each case, so each case starts from the fit with its own number of Zoom
        // Ins.
        command(5617);
        for (int i = 0; i < c.zoom_ins; ++i)
            command(5612);
        const plot_params& p = record();
        const bool horizontal = c.bar == SB_HORZ;
        // References into the record, so each read gives the value after the latest message.
        const double& pan = horizontal ? p.pan_x : p.pan_y;
        const int& offset = horizontal ? p.bitmap_off_x : p.bitmap_off_y;
        const int extent = horizontal ? 400 : 300;
        // The scroll range in pixels: the model's extent along the bar at the current scale,
        // rounded.
        auto range = [&] {
            return round_px((horizontal ? p.ext_xmax - p.ext_xmin : p.ext_ymax - p.ext_ymin) * p.scale);
        };
        ASSERT_GT(range(), 400) << c.name << ": the zoomed picture is larger than the surface";
        HWND bar = window_scroll_bar(surface, c.bar);
        ASSERT_NE(bar, nullptr) << c.name;
        // The drag starts at the thumb's centre and moves along the bar only.
        const QPoint grip = slider_thumb(bar).center();
        auto along = [&](int k) {
            return horizontal ? QPoint(grip.x() + k, grip.y()) : QPoint(grip.x(), grip.y() + k);
        };
        g_bar_moves.clear();
        send_mouse(bar, WM_LBUTTONDOWN, grip.x(), grip.y());
        pump();
        const double pan_before = pan;
        for (int move = 1; move <= 3; ++move) {
            const int r = range();
            const double rw = r / p.scale;
            // The pan in pixels before this move, used to find how far the move shifts the
            // picture.
            const double old = pan * p.scale;
            int want_offset = offset;
            const QPoint at = along(move * c.step);
            send_mouse(bar, WM_MOUSEMOVE, at.x(), at.y(), MK_LBUTTON);
            pump();
            ASSERT_FALSE(g_bar_moves.empty()) << c.name << ", move " << move;
            const bar_move m = g_bar_moves.back();
            ASSERT_EQ(m.code, SB_THUMBTRACK) << c.name << ", move " << move;
            // The thumb at t of the positions 0 .. r stands for the pan from half the range one
            // way to half the range the other way.
            const double want_pan = rw / 2 - rw * m.track / r;
            // E.g. r = 1000 and t = 250 give rw / 2 - rw / 4, a pan of a quarter of rw.
            EXPECT_NEAR(pan, want_pan, 1e-9 * rw) << c.name << ", move " << move << " to " << m.track;
            // The window moves over the picture by the pixels the pan moved, and goes back to
            // the middle of the picture when that comes within 50 pixels of its edge.
            want_offset -= round_px(want_pan * p.scale - old);
            if (want_offset < 50 || want_offset + extent > bitmap_side - 50)
                want_offset = (bitmap_side - extent) / 2;
            EXPECT_EQ(offset, want_offset) << c.name << ", move " << move;
            // The bar position is half the range less the pan in pixels: with t = 250 of 1000 it
            // is 500 - 250 = 250, the track position again.
            EXPECT_EQ(GetScrollPos(surface, c.bar), int(r / 2 - want_pan * p.scale))
                << c.name << ", move " << move;
        }
        EXPECT_NE(pan, pan_before) << c.name << ": the drag moved the picture";
        const double pan_dragged = pan;
        const int offset_dragged = offset;
        const QPoint end = along(3 * c.step);
        send_mouse(bar, WM_LBUTTONUP, end.x(), end.y());
        pump();
        // The release brings an SB_THUMBPOSITION as the next-to-last scroll message noted.
        ASSERT_GE(g_bar_moves.size(), 2u) << c.name;
        EXPECT_EQ(g_bar_moves[g_bar_moves.size() - 2].code, SB_THUMBPOSITION) << c.name;
        // Exact equality: handling SB_THUMBPOSITION may not move the pan or the offset.
        EXPECT_EQ(pan, pan_dragged) << c.name << ": the release leaves the picture where the drag put it";
        EXPECT_EQ(offset, offset_dragged) << c.name;

        // What the surface shows is the picture at its offsets, as Copy takes it (the axes
        // overlay, a window of its own, left out).
        command(cmd_copy);
        const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        const QImage shown = render_window(surface).convertToFormat(QImage::Format_RGB32);
        int differ = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                differ += (x > 82 || y > 82) && copied.pixel(x, y) != shown.pixel(x, y);
        EXPECT_EQ(differ, 0) << c.name << ": the picture on the screen after the drag";
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(surface, view_axes_id)))
            << c.name << ": the overlays are back";
    }
    // The surface gets its own procedure back after the last case.
    SetWindowLongPtr(surface, GWL_WNDPROC, LONG_PTR(g_surface_proc));
}

TEST_F(ModelViewTest, EscCancelsAnArmedZoomBoxAndOtherwiseClosesTheView)
{
    open_portal();
    // 5614 arms the zoom box; the first Esc only disarms it and leaves the view open.
    command(5614);
    SendMessage(view, WM_KEYDOWN, VK_ESCAPE, 0);
    pump();
    ASSERT_TRUE(IsWindow(view));
    EXPECT_EQ(record().zoom_box, 0);
    // With nothing armed, Esc closes the view, and its record is unregistered with it.
    SendMessage(view, WM_KEYDOWN, VK_ESCAPE, 0);
    pump();
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(registered_view_count(), 0) << "the record went with the view";
}

// A view gaining activation keeps to its own record while other windows' handlers run in
// between: here the old context toolbar's, which the toolbar change destroys and which leaves no
// current record behind, as a view's destruction does.
WNDPROC g_toolbar_proc = nullptr;
// Clearing pGP on WM_DESTROY, before the toolbar's own handling, puts the activation through a
// moment with no current record.
LRESULT toolbar_clearing_record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        pGP = nullptr;
    return CallWindowProc(g_toolbar_proc, hwnd, message, wParam, lParam);
}

TEST_F(ModelViewTest, AViewGainingActivationKeepsToItsOwnRecordWhateverRunsMeanwhile)
{
    open_portal();
    command(5614);    // the zoom box armed: what the activation shows comes from the record
    HWND first = view;
    HWND second = nullptr;
    // A second view opened 300 by 200 becomes the active child, so activating the first is a real
    // switch.
    open_model_view(&second, CW_USEDEFAULT, CW_USEDEFAULT, 300, 200);
    pump();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(active_mdi_child(), second);
    // The status is cleared so that only the first view's activation can put the prompt back.
    set_status_text(0, "");
    // The context toolbar gets the clearing procedure; the toolbar change during activation
    // destroys that window.
    g_toolbar_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(context_toolbar_hwnd, GWL_WNDPROC, LONG_PTR(toolbar_clearing_record)));
    SendMessage(mdi_client_hwnd, WM_MDIACTIVATE, WPARAM(first), 0);
    pump();
    EXPECT_EQ(active_mdi_child(), first);
    // The prompt comes back from the first view's record even though pGP was cleared midway.
    EXPECT_EQ(status_text(0), "Draw a box around the part of the model to be zoomed");
}

TEST_F(ModelViewTest, CopyPutsThePictureWithATwoPixelMarginOnTheClipboard)
{
    open_portal();
    // A 300 by 200 client gives a 302 by 202 bitmap on the clipboard.
    client_size(300, 200);
    command(5617);
    command(cmd_copy);
    ASSERT_TRUE(OpenClipboard(view));
    // The bitmap is read as CF_BITMAP through the Win32 clipboard, then through Qt's, so both ways
    // of pasting are checked.
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    CloseClipboard();
    EXPECT_EQ(info.bmWidth, 302);
    EXPECT_EQ(info.bmHeight, 202);
    const QImage pasted = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(pasted.size(), QSize(302, 202)) << "other programs can paste it";
    const QImage shown = render_window(surface).convertToFormat(QImage::Format_RGB32);
    // The axes overlay is a window of its own over the picture, not part of it.
    int differ = 0;
    // Pixels are compared at the same coordinates, so the picture sits at the copy's top left and
    // the two extra columns and rows lie at the right and bottom.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            differ += (x > 82 || y > 82) && pasted.pixel(x, y) != shown.pixel(x, y);
    EXPECT_EQ(differ, 0) << "the picture as the window shows it";
    const POINT j = joint_client_point(0);
    ASSERT_TRUE(j.x >= 0 && j.x < 300 && j.y >= 0 && j.y < 200);
    EXPECT_NE(pasted.pixel(j.x, j.y) & 0xffffff, 0xffffffu) << "the joint is in the copy";
    // The bottom-right margin pixel is black, palette entry 0, while (150, 2) lies in the picture
    // and shows the white background.
    EXPECT_EQ(pasted.pixel(301, 201) & 0xffffff, 0u) << "the margin keeps palette entry 0";
    EXPECT_EQ(pasted.pixel(150, 2) & 0xffffff, 0xffffffu);
}

TEST_F(ModelViewTest, ACloneCopiesTheRecordAndThenGoesItsOwnWay)
{
    open_portal();
    // A Zoom In and joint labels make the record differ from the defaults, so the clone's copies
    // can be seen.
    command(5612);
    record().plot_opt[joint_labels] = 1;
    command(cmd_clone_view);
    std::vector<HWND> views;
    for (HWND child : mdi_children())
        if (class_of(child) == "Model View")
            views.push_back(child);
    ASSERT_EQ(views.size(), 2u);
    // The clone is whichever of the two Model Views is not the original.
    HWND clone = views[0] == view ? views[1] : views[0];
    const plot_params& copy = *view_record(clone);
    EXPECT_DOUBLE_EQ(copy.scale, record().scale);
    EXPECT_EQ(copy.plot_opt[joint_labels], 1);
    // The copy keeps the zoom and options but not the edit toolbar, and it gets a memory DC of its
    // own.
    EXPECT_EQ(copy.edit_toolbar_on, 0);
    EXPECT_NE(copy.mem_dc, record().mem_dc);
    // clone_request is cleared once the clone exists.
    EXPECT_EQ(clone_request, 0);
    EXPECT_EQ(registered_view_count(), 2);
    RECT a{}, b{};
    GetWindowRect(view, &a);
    GetWindowRect(clone, &b);
    // The clone's window comes out one pixel wider than the original's.
    EXPECT_EQ(b.right - b.left, a.right - a.left + 1);
}

TEST_F(ModelViewTest, AViewPrintedToPdfShowsItsMembers)
{
    open_portal();
    const std::string pdf = folder.path() + "view.pdf";
    ModalScript script;
    // The print options dialog PRNDLG must open with 3400 checked; 3402 is unchecked so no title
    // block prints, and OK is pressed.
    script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.name, "PRNDLG");
        EXPECT_EQ(IsDlgButtonChecked(shown.hwnd, 3400), BST_CHECKED);
        CheckDlgButton(shown.hwnd, 3402, BST_UNCHECKED);
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    // The print dialog is answered with the PDF path as its reply, so the page goes to that file.
    script.answer("PrintDlg", [pdf](ModalShown& shown) -> INT_PTR {
        shown.reply = pdf;
        return TRUE;
    });
    // Scale and font heights are kept so the checks after printing can see that they were put
    // back.
    const double scale = record().scale;
    const LONG label_height = logfont_view_label.lfHeight, axes_height = logfont_axes.lfHeight;
    const QImage before = render_window(surface);
    command(cmd_file_print);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(record().scale, scale) << "the record is put back";
    EXPECT_EQ(logfont_view_label.lfHeight, label_height) << "the fonts are put back";
    EXPECT_EQ(logfont_axes.lfHeight, axes_height);
    EXPECT_EQ(render_window(surface), before) << "the same picture as before";
    // printing and size_factor are back at their screen values.
    EXPECT_EQ(printing, 0);
    EXPECT_EQ(size_factor, 1.0);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string png = folder.path() + "page";
    // pdftoppm renders the page at 30 dots per inch as one PNG named page.png.
    const std::string line = "pdftoppm -r 30 -png -singlefile '" + pdf + "' '" + png + "'";
    ASSERT_EQ(std::system(line.c_str()), 0);
    QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    page = page.convertToFormat(QImage::Format_RGB32);
    // The portal's two columns are the longest dark vertical runs inside the page frame.
    int dark_columns = 0;
    // Only the middle three quarters of the page are searched, which leaves out the frame. A
    // column counts as dark when it holds a run of pixels with gray below 100 longer than an
    // eighth of the page height.
    for (int x = page.width() / 8; x < page.width() * 7 / 8; ++x) {
        int run = 0, best = 0;
        for (int y = page.height() / 8; y < page.height() * 7 / 8; ++y) {
            run = qGray(page.pixel(x, y)) < 100 ? run + 1 : 0;
            best = std::max(best, run);
        }
        dark_columns += best > page.height() / 8;
    }
    EXPECT_GE(dark_columns, 2) << "both columns of the portal";
}

TEST_F(ModelViewTest, ThePrintedTitleBlockNamesTheModelAndCancelPrintsNothing)
{
    open_portal();
    const std::string pdf = folder.path() + "titled.pdf";
    {
        ModalScript script;
        script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
            // 3402 is checked for the title block, 3403 is given the text "Second try", and 3404
            // and 3407 are given 0 and 25.
            CheckDlgButton(shown.hwnd, 3402, BST_CHECKED);
            SetDlgItemText(shown.hwnd, 3403, "Second try");
            SetDlgItemText(shown.hwnd, 3404, "0");
            SetDlgItemText(shown.hwnd, 3407, "25");
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        });
        script.answer("PrintDlg", [pdf](ModalShown& shown) -> INT_PTR {
            shown.reply = pdf;
            return TRUE;
        });
        command(cmd_file_print);
        ASSERT_TRUE(script.ok()) << script.report();
    }
    EXPECT_EQ(print_title_block, 1);
    // A symbol scale of 0 is taken as 1, and a text scale of 25 is cut to 10.
    EXPECT_EQ(symbol_scale, 1.0) << "0 becomes 1";
    EXPECT_EQ(text_scale, 10.0) << "at most 10";
    const std::string txt = folder.path() + "titled.txt";
    // pdftotext pulls out the page's text so the title block's names can be searched.
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* expected : {"Portal frame", "A. Student", "Second try", "portal.v2e"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
    // These globals outlive the print, so they are put back to their defaults before the next
    // print.
    print_title_block = 0;
    symbol_scale = text_scale = 1.0;

    ModalScript script;
    // DialogBox is answered with 0, Cancel Print, and no PrintDlg may follow.
    script.value("DialogBox", 0);
    command(cmd_file_print);
    EXPECT_TRUE(script.ok()) << script.report();
    for (const ModalShown& shown : modal_log())
        EXPECT_NE(shown.kind, "PrintDlg") << "Cancel Print ends the command";
}

TEST_F(ModelViewTest, TheOverlaysFollowTheAxesAndEndMarkCommands)
{
    open_portal();
    // The overlays are children of the surface, found by their control ids.
    HWND axes = GetDlgItem(surface, view_axes_id);
    HWND legend = GetDlgItem(surface, view_member_legend_id);
    HWND info = GetDlgItem(surface, view_plot_info_id);
    ASSERT_TRUE(axes && legend && info);
    EXPECT_TRUE(IsWindowVisible(axes));
    // The legend shows only with end marks, and the plot information only with results.
    EXPECT_FALSE(IsWindowVisible(legend)) << "no end marks yet";
    EXPECT_FALSE(IsWindowVisible(info)) << "nothing to tell without results";
    // 5619 toggles the axes icon: off, then on again.
    command(5619);
    EXPECT_FALSE(IsWindowVisible(axes));
    EXPECT_EQ(record().plot_opt[show_axes_icon], 0);
    command(5619);
    EXPECT_TRUE(IsWindowVisible(axes));
    // 5629 sets end marks to 2 and shows the 80-pixel legend 2 pixels in from the client's right
    // edge and 1 down.
    command(5629);
    EXPECT_EQ(record().plot_opt[end_marks], 2);
    EXPECT_TRUE(IsWindowVisible(legend));
    RECT r{}, client{};
    GetWindowRect(legend, &r);
    GetClientRect(surface, &client);
    EXPECT_EQ(r.right - r.left, 80);
    POINT top_left{r.left, r.top};
    ScreenToClient(surface, &top_left);
    EXPECT_EQ(top_left.x, client.right - 80 - 2) << "at the top right";
    EXPECT_EQ(top_left.y, 1);
    const QImage picture = render_window(surface).convertToFormat(QImage::Format_RGB32);
    const POINT i_end = joint_client_point(bm_data[0].i_joint - 1);
    const POINT j_end = joint_client_point(bm_data[0].j_joint - 1);
    const POINT quarter{i_end.x + (j_end.x - i_end.x) / 8, i_end.y + (j_end.y - i_end.y) / 8};
    EXPECT_TRUE(near_colour(picture, quarter.x, quarter.y, qRgb(255, 0, 0), 2))
        << "the I end is marked red";
    // A second 5629 turns the end marks off and hides the legend.
    command(5629);
    EXPECT_FALSE(IsWindowVisible(legend));
}

TEST_F(ModelViewTest, JointLabelsToggleAndTheDisplayCommandsNeedResults)
{
    open_portal();
    // 5620 toggles joint labels between 2 and 0.
    command(5620);
    EXPECT_EQ(record().plot_opt[joint_labels], 2);
    command(5620);
    EXPECT_EQ(record().plot_opt[joint_labels], 0);
    // With joints hidden, turning labels on also shows the joints.
    record().plot_opt[show_joints] = 0;
    command(5620);
    EXPECT_EQ(record().plot_opt[show_joints], 1);
    EXPECT_EQ(record().plot_opt[joint_labels], 2);
    // Without results, these display commands leave the diagram and deflected shape off and
    // reactions at 0x40.
    for (int id : {3431, 3432, 3433, 3434, 3436, 3437, 3438})
        command(id);
    EXPECT_EQ(record().plot_opt[diagram], 0) << "nothing without results";
    EXPECT_EQ(record().plot_opt[show_deflected], 0);
    EXPECT_EQ(record().plot_opt[reactions], 0x40);
    // 3435 works without results and sets member_text to 1.
    command(3435);
    EXPECT_EQ(record().plot_opt[member_text], 1) << "section values need no results";
    // 5623 toggles loads; once they are switched off, show_loads goes to 0 and loads_restore keeps
    // the 1 it had.
    command(5623);
    EXPECT_EQ(record().plot_opt[show_loads], 1) << "loads come back with their restore value";
    command(5623);
    EXPECT_EQ(record().plot_opt[show_loads], 0);
    EXPECT_EQ(record().loads_restore, 1);
}

TEST_F(ModelViewTest, ThreeSmallZoomBoxesOnALoadedMemberDrawNoMoreArrowsThanTheFit)
{
    open_portal();
    // Loads are turned on so the beam's uniform load is drawn.
    command(5623);
    ASSERT_EQ(record().plot_opt[show_loads], 1);
    // The beam (member 2) carries a uniform load over its whole length: at the fit about 450
    // pixels long, an arrow every 10 pixels.
    const int fitted = dist_load_arrows_drawn();
    EXPECT_GT(fitted, 40);
    const int beam_joint = bm_data[1].i_joint - 1;
    // The target is the beam's midpoint in client pixels.
    POINT target{(joint_client_point(beam_joint).x + joint_client_point(bm_data[1].j_joint - 1).x) / 2,
                 joint_client_point(beam_joint).y};
    // Each box 10 pixels across magnifies about 60 times and brings the point of the beam in
    // its middle to the centre, where the next box is drawn on the beam.
    for (int box = 0; box < 3; ++box) {
        // Each box is 10 pixels square around the target; after each zoom the beam's height is
        // read again at the plot's horizontal centre.
        command(5614);
        SendMessage(surface, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(target.x - 5, target.y - 5));
        SendMessage(surface, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(target.x + 5, target.y + 5));
        SendMessage(surface, WM_LBUTTONUP, 0, MAKELPARAM(target.x + 5, target.y + 5));
        pump();
        target = POINT{(record().plot_left + record().plot_right) / 2,
                       joint_client_point(beam_joint).y};
    }
    // Three boxes take the scale beyond 1e5 times the fit.
    ASSERT_GT(record().scale / record().fit_scale, 1e5);
    // At this depth no more arrows may be drawn than at the fit, however far the beam is
    // magnified.
    EXPECT_LE(dist_load_arrows_drawn(), fitted) << "a redraw does no more than at the fit";
    // The beam still runs across the middle, the top edge of its load 40 pixels above it.
    const QImage picture = render_window(surface).convertToFormat(QImage::Format_RGB32);
    // The target must lie inside the plot with 40 pixels above it for the load's edge.
    ASSERT_GT(target.y, 40);
    ASSERT_LT(target.y, record().plot_bottom);
    EXPECT_TRUE(near_colour(picture, target.x, target.y, qRgb(0, 0, 0))) << "the beam";
    // 100 pixels along and 40 up, within 5 by 5, should be the load's colour.
    EXPECT_TRUE(near_colour(picture, target.x + 100, target.y - 40, rgb(col_dist_load), 2))
        << "the load's top edge over the beam";
}

TEST_F(ModelViewTest, ThePlotInformationIsPaintedAgainWhenItsTextChanges)
{
    open_portal();
    // Solved so the diagram and reaction commands have results to show.
    solve_portal();
    HWND info = GetDlgItem(surface, view_plot_info_id);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(IsWindowVisible(info)) << "no diagram and no reaction shown yet";
    struct step {
        const char* name;
        std::vector<int> commands;
        int lines;
    };
    // The commands toggle. 3431 shows axial forces and 3433 bending moments. 3433 again turns
    // moments off and 3436 turns X reactions on. A last 3433 shows moments with the reactions, two
    // lines.
    const step steps[] = {{"axial forces", {3431}, 1},
                          {"bending moments", {3433}, 1},
                          {"moments off, X reactions on", {3433, 3436}, 1},
                          {"moments and reactions", {3433}, 2}};
    const TEXTMETRIC tm = metrics_of(font_view_label);
    // One line of the label font: its height plus its external leading.
    const int line = tm.tmHeight + tm.tmExternalLeading;
    std::vector<QImage> seen;
    for (const step& st : steps) {
        for (int id : st.commands)
            command(id);
        ASSERT_TRUE(IsWindowVisible(info)) << st.name;
        // 2 pixels above the text and 4 below, e.g. a 16-pixel line gives 22 for one line and 38
        // for two.
        const int height = 2 + st.lines * line + 4;
        RECT r{}, client{};
        GetWindowRect(info, &r);
        GetClientRect(surface, &client);
        POINT top_left{r.left, r.top};
        ScreenToClient(surface, &top_left);
        EXPECT_EQ(r.bottom - r.top, height) << st.name;
        // The box sits 2 pixels above the client's bottom edge.
        EXPECT_EQ(top_left.y, client.bottom - height - 2) << st.name << ": at the bottom left";
        QImage fresh;
        // Each step's freshly painted box must match what the window shows and differ from every
        // earlier step's box.
        EXPECT_TRUE(painted_afresh(info, &fresh)) << st.name;
        for (const QImage& before : seen)
            EXPECT_NE(fresh, before) << st.name << ": another text than an earlier step's";
        seen.push_back(fresh);
    }
}

TEST_F(ModelViewTest, AViewRecalledWithABlackBackgroundPaintsItsOverlaysBlack)
{
    open_portal();
    solve_portal();
    // Moments and end marks make all three overlays visible.
    command(3433);
    command(5629);
    // saved_view_count 0 makes "Black" the only saved view, entry 0.
    saved_view_count = 0;
    record().plot_opt[black_background] = 1;
    ASSERT_EQ(save_current_view("Black"), 1);
    // The background is put back to white and Zoom Full redraws, so the axes icon is captured on
    // white.
    record().plot_opt[black_background] = 0;
    command(5617);
    const QImage white_axes = render_window(GetDlgItem(surface, view_axes_id));
    recall_view(0);
    ASSERT_EQ(record().plot_opt[black_background], 1);
    // After the recall, each overlay must be shown and show what it paints.
    for (int id : {view_axes_id, view_member_legend_id, view_plot_info_id}) {
        HWND overlay = GetDlgItem(surface, id);
        ASSERT_TRUE(IsWindowVisible(overlay)) << id;
        EXPECT_TRUE(painted_afresh(overlay)) << id;
    }
    const QImage axes = render_window(GetDlgItem(surface, view_axes_id))
                            .convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(axes, white_axes.convertToFormat(QImage::Format_RGB32));
    // 20 pixels right of and below the icon's centre lies its square, which must be black.
    EXPECT_EQ(axes.pixel(axes_icon_size / 2 + 20, axes_icon_size / 2 + 20) & 0xffffff, 0u)
        << "the icon's square is black";
}

TEST_F(ModelViewTest, LocalAxesRecalledFromAFileAreTwentyPixelsLong)
{
    // start_with_portal gives the model's file path, used for writing and reading.
    const std::string path = start_with_portal();
    for (HWND child : mdi_children())
        if (class_of(child) == "Model View")
            view = child;
    surface = view_surface(view);
    pGP = view_record(view);
    saved_view_count = 0;
    // member_text 5 is saved into the view and then cleared in the record, so only the recalled
    // view can bring it back.
    record().plot_opt[member_text] = 5;
    ASSERT_EQ(save_current_view("Local axes"), 1);
    record().plot_opt[member_text] = 0;
    // Written and read again, so the saved view goes through the file.
    ASSERT_EQ(write_model_file(path.c_str(), 0), 1);
    ASSERT_EQ(read_model_file(path.c_str(), 0), 1);
    pump();
    // The view, surface and record are looked up again after the read.
    for (HWND child : mdi_children())
        if (class_of(child) == "Model View")
            view = child;
    surface = view_surface(view);
    pGP = view_record(view);
    // The one saved view came back from the file.
    ASSERT_EQ(saved_view_count, 1);
    recall_view(0);
    ASSERT_EQ(record().plot_opt[member_text], 5);
    ASSERT_GT(record().scale, 5) << "20 length units would be far longer than 20 pixels";
    // The beam (member 2) runs to the right: local x to the right, local y up the screen.
    const POINT a = joint_client_point(bm_data[1].i_joint - 1);
    const POINT b = joint_client_point(bm_data[1].j_joint - 1);
    const int mx = (a.x + b.x) / 2, my = a.y;
    const QImage picture = render_window(surface).convertToFormat(QImage::Format_RGB32);
    const QRgb green = rgb(col_local_axes);
    // Arrows 20 pixels long reach 10 pixels up and 10 along from the middle; nothing green may lie
    // 35 or more pixels above the beam.
    EXPECT_TRUE(near_colour(picture, mx, my - 10, green)) << "the y arrow from the middle";
    EXPECT_TRUE(near_colour(picture, mx + 10, my - 1, green)) << "the x arrow along the beam";
    for (int up : {35, 60, 200})
        EXPECT_FALSE(near_colour(picture, mx, my - up, green)) << up << " pixels above the beam";
}

TEST_F(ModelViewTest, TheDiagramExtremesAreLabelledFromTheTruncatedOrdinates)
{
    open_portal();
    solve_portal();
    // 3433 shows the bending moment diagram.
    command(3433);
    // Extremes of every member, in member order, each where the diagram puts its ordinate:
    // at station i, i x L / (n - 1) along the member, moved by v x sD along local y.
    auto expected_labels = [&] {
        const plot_params& p = record();
        // n result stations per member, held in consecutive blocks of force_results.
        const int n = result_points;
        double largest = 0;
        for (int k = 0; k < member_count * n; ++k)
            largest = std::max(largest, std::fabs(force_results[k].moment_z));
        // sd turns a moment into a world length, so that the largest ordinate is diagram_px pixels
        // long.
        const double sd = p.diagram_px / (largest * p.scale);
        const int h = metrics_of(font_value).tmHeight;
        std::vector<std::pair<POINT, bool>> out;   // label corner, whether round differs
        for (int m = 0; m < member_count; ++m) {
            const force_rec* block = nullptr;
            // The block whose first record names member m; the blocks need not be in member order.
            for (int b = 0; b < member_count; ++b)
                if (force_results[b * n].member == m)
                    block = force_results + b * n;
            const joint_rec& i = joint_data[bm_data[m].i_joint - 1];
            const joint_rec& j = joint_data[bm_data[m].j_joint - 1];
            const double length = std::hypot(j.x - i.x, j.y - i.y);
            const double ux = (j.x - i.x) / length, uy = (j.y - i.y) / length;
            // top is the station of the largest positive moment and bottom of the most negative;
            // strict comparisons keep the first of equal values, and -1 means none.
            int top = -1, bottom = -1;
            for (int k = 0; k < n; ++k) {
                const double v = block[k].moment_z;
                if (v > 0 && (top < 0 || v > block[top].moment_z))
                    top = k;
                if (v < 0 && (bottom < 0 || v < block[bottom].moment_z))
                    bottom = k;
            }
            for (int k : {top, bottom}) {
                if (k < 0)
                    continue;
                // s is the station's distance along the member, e.g. station 5 of 11 is at half
                // the length; t is the ordinate as a world length.
                const double s = k * length / (n - 1), t = block[k].moment_z * sd;
                // X to the right, Y up; local y is local x turned a quarter counterclockwise.
                const double x = i.x + s * ux - t * uy, y = i.y + s * uy + t * ux;
                const double sx = p.screen_x0 + (x - p.ext_xmin) * p.scale;
                const double sy = p.screen_y0 + (-y - p.ext_ymin) * p.scale;
                // The expected label position comes from the truncated screen point.
                const POINT at{long(std::trunc(sx)), long(std::trunc(sy))};
                // Labels are written only for ordinates inside the picture, clear of its edges.
                if (at.x < 0 || at.x > bitmap_side - 1 - 24 || at.y < 8 || at.y > bitmap_side - 1)
                    continue;
                // differs records whether rounding would have put the point on another pixel.
                const bool differs = round_px(sx) != at.x || round_px(sy) != at.y;
                // The label corner is half a text height to the right, and h + h/4 above for the
                // top or h/4 below for the bottom; e.g. h 16 gives x + 8 and y - 20 or y + 4.
                out.push_back({POINT{at.x + h / 2, k == top ? at.y - (h + h / 4) : at.y + h / 4},
                               differs});
            }
        }
        return out;
    };
    // Zoom In until some ordinate's rounding and truncation part, so that the case tells them
    // apart.
    auto labels = expected_labels();
    // At most 8 Zoom Ins, stopping once some label's truncated and rounded points differ.
    for (int zoom = 0; zoom < 8 && std::none_of(labels.begin(), labels.end(),
                                                [](const auto& l) { return l.second; });
         ++zoom) {
        command(5612);
        labels = expected_labels();
    }
    ASSERT_TRUE(std::any_of(labels.begin(), labels.end(), [](const auto& l) { return l.second; }));
    // The labels drawn are compared one for one, in member order, top before bottom.
    const std::vector<diagram_label_mark>& drawn = diagram_labels_drawn();
    ASSERT_EQ(drawn.size(), labels.size());
    for (size_t k = 0; k < labels.size(); ++k) {
        EXPECT_EQ(drawn[k].x, labels[k].first.x) << "label " << k << " " << drawn[k].text;
        EXPECT_EQ(drawn[k].y, labels[k].first.y) << "label " << k << " " << drawn[k].text;
    }
}

} // namespace
} // namespace shell_test
