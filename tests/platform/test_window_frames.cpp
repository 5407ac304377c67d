// Window rectangles of top-level windows and MDI children, frame included, both ways; and the
// icons their title bars show.

#include "platform/win.h"
#include "platform/internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <string>

namespace {

// The MDI client that frame_proc passes to DefFrameProc; mdi_frame sets it each time it makes a
// client, so frame_proc always serves the client made last.
HWND g_client = nullptr;

LRESULT plain_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProc(hwnd, g_client, msg, wParam, lParam);
}

LRESULT sheet_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

// UnregisterClass runs first so that each registration here, with this procedure and icon,
// replaces whatever an earlier test or SetUp left under the same name.
void register_class(const char* name, WNDPROC proc, HICON icon = nullptr)
{
    UnregisterClass(name, nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hIcon = icon;
    RegisterClass(&wc);
}

// The last WM_SIZE a size_proc window received. The width and height of -1 mean none was seen; the
// type of 0 is SIZE_RESTORED, so a check against SIZE_MAXIMIZED fails unless a maximised WM_SIZE
// arrived.
struct SizeSeen {
    WPARAM type = 0;
    int width = -1;
    int height = -1;
};
SizeSeen g_last_size;

// Each WM_SIZE overwrites g_last_size, so after a burst of messages only the last one is kept.
LRESULT size_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE)
        g_last_size = {wParam, LOWORD(lParam), HIWORD(lParam)};
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

RECT window_rect(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// The client area lies inside the window rectangle, on the screen too.
void expect_client_inside(HWND hwnd, const RECT& outer, const char* when)
{
    // The client's two corners are converted to screen coordinates and compared with the window
    // rectangle; the last two checks also fail a client area that the frame has shrunk to nothing.
    RECT c{};
    GetClientRect(hwnd, &c);
    POINT tl{0, 0};
    POINT br{c.right, c.bottom};
    ClientToScreen(hwnd, &tl);
    ClientToScreen(hwnd, &br);
    EXPECT_GE(tl.x, outer.left) << when;
    EXPECT_GE(tl.y, outer.top) << when;
    EXPECT_LE(br.x, outer.right) << when;
    EXPECT_LE(br.y, outer.bottom) << when;
    EXPECT_GT(c.right, 0) << when;
    EXPECT_GT(c.bottom, 0) << when;
}

void expect_rect(const RECT& r, int left, int top, int right, int bottom, const std::string& when)
{
    EXPECT_EQ(r.left, left) << when;
    EXPECT_EQ(r.top, top) << when;
    EXPECT_EQ(r.right, right) << when;
    EXPECT_EQ(r.bottom, bottom) << when;
}

// Both icons are rendered at 16 x 16 and converted to one format, so two icons compare equal
// exactly when they draw the same pixels, whatever their source.
QImage icon_image(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A single-colour icon, so any pixel of that colour in a title bar can only come from it.
QIcon solid_icon(QColor colour)
{
    QPixmap p(32, 32);
    p.fill(colour);
    return QIcon(p);
}

// How many pixels of the colour the title bar's icon place of an MDI child shows.
int title_icon_pixels(HWND child, QColor colour)
{
    // Returns -1 when the child's outer widget is not a QMdiSubWindow, which keeps that case apart
    // from an icon with no matching pixels (0).
    auto* sub = qobject_cast<QMdiSubWindow*>(child->outer.data());
    if (!sub)
        return -1;
    // The option describes the title bar as the style paints it, with PM_TitleBarHeight as its
    // height, so that subControlRect reports where the system-menu icon is drawn.
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub));
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    QRect place = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarSysMenu, sub);
    // The grab is converted to RGB32 so each pixel is opaque and can be compared with the opaque
    // test colour.
    QImage shot = sub->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    // Both loops also stop at the image's edge, so a place rectangle that extends past the grab
    // never reads outside it.
    for (int y = place.top(); y <= place.bottom() && y < shot.height(); ++y)
        for (int x = place.left(); x <= place.right() && x < shot.width(); ++x)
            if (QColor(shot.pixel(x, y)) == colour)
                ++n;
    return n;
}

// Every test re-registers its classes in SetUp, and TearDown destroys each window the test made
// and clears the program icon so that it does not carry over into the next test.
class WindowFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_class("Frames Frame", frame_proc);
        register_class("Frames Sheet", sheet_proc);
        register_class("Frames Plain", plain_proc);
        register_class("Frames Sized", size_proc);
        g_last_size = {};
    }
    void TearDown() override
    {
        // IsWindow skips windows that are already gone, such as those a test destroyed itself or
        // those destroyed together with their owner.
        for (HWND h : made)
            if (IsWindow(h))
                DestroyWindow(h);
        QApplication::setWindowIcon(QIcon());
        reset_after_test();
    }

    // Every window made through this helper is recorded in made so that TearDown destroys it.
    HWND top_level(const char* cls, DWORD style, int x, int y, int w, int h, HWND owner = nullptr)
    {
        HWND hwnd = CreateWindowEx(0, cls, "Window", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
        made.push_back(hwnd);
        return hwnd;
    }

    // A visible 700 x 500 frame holding an MDICLIENT with id 1. The CLIENTCREATESTRUCT gives no
    // window menu and 20000 as the first child id. g_client is set here and only after the frame
    // exists.
    HWND mdi_frame(const char* frame_class = "Frames Frame")
    {
        HWND frame = top_level(frame_class, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500);
        CLIENTCREATESTRUCT ccs{nullptr, 20000};
        g_client = CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                  WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 680, 440, frame,
                                  reinterpret_cast<HMENU>(intptr_t(1)), nullptr, &ccs);
        return frame;
    }

    ModalScript script;
    std::vector<HWND> made;
};

// One kind of top-level window: its style, and whether it is owned by a visible 600 x 400 window.
struct RectCase {
    const char* name;
    DWORD style;
    bool owned;
};

class TopLevelRects : public WindowFrames, public ::testing::WithParamInterface<RectCase> {};


// MoveWindow, SetWindowPos and CreateWindow give the window rectangle, frame included, before
// the window is shown and after; the client area is what is left inside.
TEST_P(TopLevelRects, AreWhatTheyWereSetToBeforeAndAfterShowing)
{
    const RectCase& c = GetParam();
    HWND owner = c.owned ? top_level("Frames Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400)
                         : nullptr;
    HWND hwnd = top_level("Frames Plain", c.style, 40, 50, 200, 150, owner);
    ASSERT_NE(hwnd, nullptr);
    // The window is created at 40,50 and is 200 x 150, so its rectangle, frame included, runs to
    // 240,200.
    expect_rect(window_rect(hwnd), 40, 50, 240, 200, "created");

    MoveWindow(hwnd, 30, 40, 132, 126, TRUE);
    // 30,40 plus 132 x 126 gives 162,166. The window is still hidden, since none of the styles
    // include WS_VISIBLE.
    expect_rect(window_rect(hwnd), 30, 40, 162, 166, "moved, hidden");
    expect_client_inside(hwnd, window_rect(hwnd), "moved, hidden");
    // The client's screen origin is taken while the window is hidden, so the comparison after
    // showing catches a frame that is laid out differently once the window is shown.
    POINT hidden_origin{0, 0};
    ClientToScreen(hwnd, &hidden_origin);

    ShowWindow(hwnd, SW_SHOW);
    run_pending_messages();
    expect_rect(window_rect(hwnd), 30, 40, 162, 166, "shown");
    expect_client_inside(hwnd, window_rect(hwnd), "shown");
    POINT shown_origin{0, 0};
    ClientToScreen(hwnd, &shown_origin);
    EXPECT_EQ(shown_origin.x, hidden_origin.x) << "the client stays where it was measured";
    EXPECT_EQ(shown_origin.y, hidden_origin.y);

    MoveWindow(hwnd, 0, 0, 300, 200, TRUE);
    run_pending_messages();
    expect_rect(window_rect(hwnd), 0, 0, 300, 200, "moved to the corner");

    // SWP_NOMOVE keeps the corner at 0,0, so 550 x 210 ends at 550,210. Then SWP_NOSIZE keeps 550
    // x 210, so 25,35 ends at 575,245.
    SetWindowPos(hwnd, nullptr, 0, 0, 550, 210, SWP_NOMOVE | SWP_NOZORDER);
    run_pending_messages();
    expect_rect(window_rect(hwnd), 0, 0, 550, 210, "sized only");
    SetWindowPos(hwnd, nullptr, 25, 35, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    run_pending_messages();
    expect_rect(window_rect(hwnd), 25, 35, 575, 245, "moved only");
    expect_client_inside(hwnd, window_rect(hwnd), "moved only");
}

// Each instance is named after its case, for example TopLevelRects/bare_popup.
INSTANTIATE_TEST_SUITE_P(Kinds, TopLevelRects,
                         ::testing::Values(RectCase{"frame", WS_OVERLAPPEDWINDOW, false},
                                           RectCase{"panel", WS_POPUP | WS_CAPTION | WS_SYSMENU, true},
                                           RectCase{"bordered_popup", WS_POPUP | WS_BORDER, true},
                                           RectCase{"bare_popup", WS_POPUP, false}),
                         [](const ::testing::TestParamInfo<RectCase>& info) {
                             return std::string(info.param.name);
                         });

// The client height a procedure measures before the window is shown holds once it is: the
// border it measured is the border it gets.
TEST_F(WindowFrames, AFrameMeasuredBeforeShowingKeepsItsClientSize)
{
    HWND owner = top_level("Frames Plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400);
    // No WS_VISIBLE, so this panel is measured while hidden. For example, a 50-high window with a
    // 30-high client gives a border of 20; moving it to 142 high must then leave a client of
    // exactly 122 once shown.
    HWND panel = top_level("Frames Plain", WS_POPUP | WS_CAPTION, 10, 10, 50, 50, owner);
    RECT outer = window_rect(panel);
    RECT inner{};
    GetClientRect(panel, &inner);
    const int border = (outer.bottom - outer.top) - inner.bottom;
    MoveWindow(panel, 300, 100, 132, border + 122, TRUE);
    ShowWindow(panel, SW_SHOW);
    run_pending_messages();
    GetClientRect(panel, &inner);
    EXPECT_EQ(inner.bottom, 122);
    RECT r = window_rect(panel);
    EXPECT_EQ(r.right - r.left, 132);
    EXPECT_EQ(r.bottom - r.top, border + 122);
}

TEST_F(WindowFrames, MdiChildRectanglesAreWhatTheyWereSetTo)
{
    mdi_frame();
    run_pending_messages();
    // CreateMDIWindow takes its position relative to the MDI client, while GetWindowRect reports
    // screen coordinates. So 10,20 and 300 x 200 are expected at the client's screen origin plus
    // 10,20 through plus 310,220.
    HWND child = CreateMDIWindow("Frames Sheet", "Sheet", 0, 10, 20, 300, 200, g_client, nullptr, 0);
    ASSERT_NE(child, nullptr);
    POINT origin{0, 0};
    ClientToScreen(g_client, &origin);
    expect_rect(window_rect(child), origin.x + 10, origin.y + 20, origin.x + 310, origin.y + 220, "created");
    MoveWindow(child, 5, 6, 250, 180, TRUE);
    run_pending_messages();
    expect_rect(window_rect(child), origin.x + 5, origin.y + 6, origin.x + 255, origin.y + 186, "moved");
    expect_client_inside(child, window_rect(child), "moved");
    RECT c{};
    GetClientRect(child, &c);
    // The child is 180 high; its client must be shorter because the title bar is counted in the
    // window rectangle and not in the client area.
    EXPECT_LT(c.bottom, 180) << "the title bar is outside the client area";
}

TEST_F(WindowFrames, TitleBarsShowTheClassIcon)
{
    HICON error_icon = LoadIcon(nullptr, IDI_ERROR);
    HICON warning_icon = LoadIcon(nullptr, IDI_WARNING);
    ASSERT_NE(error_icon, nullptr);
    register_class("Frames Iconed Frame", frame_proc, error_icon);
    register_class("Frames Iconed Sheet", sheet_proc, warning_icon);
    HWND frame = mdi_frame("Frames Iconed Frame");
    HWND child = CreateMDIWindow("Frames Iconed Sheet", "Sheet", 0, 0, 0, 300, 200, g_client, nullptr, 0);
    ASSERT_NE(child, nullptr);
    // Each title-bar icon is compared by rendered pixels with the class icon converted through
    // icon_to_pixmap.
    EXPECT_EQ(icon_image(frame->outer->windowIcon()), icon_image(QIcon(icon_to_pixmap(error_icon))));
    EXPECT_EQ(icon_image(child->outer->windowIcon()), icon_image(QIcon(icon_to_pixmap(warning_icon))));

    // The class icon is changed after the child exists, so the check shows that the change reaches
    // windows already made.
    SetClassLongPtr(child, GCL_HICON, LONG_PTR(error_icon));
    EXPECT_EQ(icon_image(child->outer->windowIcon()), icon_image(QIcon(icon_to_pixmap(error_icon))))
        << "a new class icon reaches the windows of the class";
}

// Without a class icon: the program's icon, never the toolkit's.
TEST_F(WindowFrames, WindowsWithoutAClassIconShowTheProgramsIcon)
{
    // A magenta program icon; the MDI child, the frame and an owned panel registered without class
    // icons must all show it.
    const QColor program(255, 0, 255);
    QApplication::setWindowIcon(solid_icon(program));
    HWND frame = mdi_frame();
    HWND child = CreateMDIWindow("Frames Sheet", "Sheet", 0, 0, 0, 300, 200, g_client, nullptr, 0);
    ASSERT_NE(child, nullptr);
    run_pending_messages();
    EXPECT_GT(title_icon_pixels(child, program), 0);
    EXPECT_EQ(icon_image(frame->outer->windowIcon()), icon_image(solid_icon(program)));
    HWND panel = top_level("Frames Plain", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 100, frame);
    EXPECT_EQ(icon_image(panel->outer->windowIcon()), icon_image(solid_icon(program)));
}

// A frame with a class icon gives it to its MDI children that have none.
TEST_F(WindowFrames, MdiChildrenWithoutAClassIconShowTheFramesIcon)
{
    const QColor frame_colour(0, 255, 0);
    HWND frame = mdi_frame();
    // The icon is set directly on the frame's outer widget, and the child's title bar must then
    // show that colour.
    frame->outer->setWindowIcon(solid_icon(frame_colour));
    HWND child = CreateMDIWindow("Frames Sheet", "Sheet", 0, 0, 0, 300, 200, g_client, nullptr, 0);
    ASSERT_NE(child, nullptr);
    run_pending_messages();
    EXPECT_GT(title_icon_pixels(child, frame_colour), 0);
}

// However the window manager frames and sizes a main window shown maximised, the last WM_SIZE
// its procedure gets carries its final client size: what it lays out follows the window.
TEST_F(WindowFrames, TheLastSizeMessageCarriesTheFinalClientSize)
{
    const struct {
        const char* name;
        bool framed_late;
        bool minimise_and_restore;
        bool shown_first;
    } cases[] = {{"maximised at once", false, false, false},
                 {"maximised at once, framed late", true, false, false},
                 {"shown, then maximised, framed late", true, false, true},
                 {"maximised, minimised and restored, framed late", true, true, false}};
    for (const auto& c : cases) {
        // framed_late turns on the emulated window-manager frame, with the sizes given here;
        // passing all zeros turns it off again.
        emulate_window_manager_frame(c.framed_late ? 1 : 0, c.framed_late ? 20 : 0, c.framed_late ? 1 : 0,
                                     c.framed_late ? 5 : 0);
        HWND frame = top_level("Frames Sized", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400);
        if (c.shown_first) {
            ShowWindow(frame, SW_SHOW);
            run_pending_messages();
        }
        ShowWindow(frame, SW_SHOWMAXIMIZED);
        run_pending_messages();
        if (c.minimise_and_restore) {
            ShowWindow(frame, SW_MINIMIZE);
            run_pending_messages();
            ShowWindow(frame, SW_RESTORE);
        }
        // Three more turns let any late frame or resize answers arrive before the last WM_SIZE is
        // read.
        for (int turn = 0; turn < 3; ++turn)
            run_pending_messages();
        RECT client{};
        GetClientRect(frame, &client);
        // A client wider than the 500 the window was created with shows that it was really
        // maximised.
        EXPECT_GT(client.right, 500) << c.name;
        EXPECT_EQ(g_last_size.type, WPARAM(SIZE_MAXIMIZED)) << c.name;
        EXPECT_EQ(g_last_size.width, client.right) << c.name;
        EXPECT_EQ(g_last_size.height, client.bottom) << c.name;
        DestroyWindow(frame);
        // The emulation is reset after each case so the next case, and later tests, start without
        // it.
        emulate_window_manager_frame(0, 0, 0, 0);
    }
}

// A main window shown maximised is maximised when ShowWindow returns, however late the window
// manager answers: its rectangle and client area read right after are the maximised ones, and
// its procedure has had the maximised WM_SIZE.
TEST_F(WindowFrames, AWindowShownMaximisedIsMaximisedWhenShowWindowReturns)
{
    const struct {
        const char* name;
        bool late;
        bool framed_late;
    } cases[] = {{"maximised at once", false, false},
                 {"maximised late", true, false},
                 {"maximised late, framed late", true, true}};
    for (const auto& c : cases) {
        emulate_window_manager_maximising_late(c.late);
        emulate_window_manager_frame(c.framed_late ? 1 : 0, c.framed_late ? 20 : 0, c.framed_late ? 1 : 0,
                                     c.framed_late ? 5 : 0);
        HWND frame = top_level("Frames Sized", WS_OVERLAPPEDWINDOW, 150, 100, 500, 400);
        // g_last_size is cleared after creation so that only WM_SIZE messages sent during
        // ShowWindow can satisfy the checks.
        g_last_size = {};
        ShowWindow(frame, SW_SHOWMAXIMIZED);
        // The rectangle and client area are read straight after ShowWindow, with no pending
        // messages run, so a maximise that arrives later would fail here.
        const RECT outer = window_rect(frame);
        RECT client{};
        GetClientRect(frame, &client);
        const int screen_width = GetSystemMetrics(SM_CXSCREEN);
        // A maximised window starts at the screen's left edge and is exactly as wide as the
        // screen, frame included.
        EXPECT_EQ(outer.left, 0) << c.name;
        EXPECT_EQ(outer.right - outer.left, screen_width) << c.name;
        EXPECT_GT(client.right, 500) << c.name;
        EXPECT_EQ(g_last_size.type, WPARAM(SIZE_MAXIMIZED)) << c.name;
        EXPECT_EQ(g_last_size.width, client.right) << c.name;
        DestroyWindow(frame);
        // Both emulations are turned off before the next case, which sets its own.
        emulate_window_manager_maximising_late(false);
        emulate_window_manager_frame(0, 0, 0, 0);
    }
}

} // namespace
