// Each window's picture: drawing outside WM_PAINT shows at once and a raster operation drawn
// twice undoes itself; the update region (invalidate, validate, UpdateWindow, the erase flag);
// scrolling moves the pixels and invalidates only what it uncovers.

#include "platform/win.h"
#include "platform/internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <vector>

namespace {

struct Paint {
    RECT rc;
    BOOL erase;
    HWND hwnd;
};
std::vector<Paint> g_paints;
int g_erases = 0;

// Paints a red band over rows 0..9 of whatever it is asked to paint.
LRESULT band_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ERASEBKGND)
        ++g_erases;
    if (msg != WM_PAINT)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    g_paints.push_back({ps.rcPaint, ps.fErase, hwnd});
    RECT band{0, 0, 400, 10};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &band, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
}

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = band_proc;
        wc.lpszClassName = "Surface Test";
        wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
        RegisterClass(&wc);
        top = CreateWindowEx(0, "Surface Test", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 120, nullptr,
                             nullptr, nullptr, nullptr);
        ASSERT_TRUE(top);
        shot();    // the first show paints
        run_pending_messages();
        g_paints.clear();
        g_erases = 0;
    }
    void TearDown() override
    {
        DestroyWindow(top);
        reset_after_test();
    }
    QImage shot() { return window_widget(top)->grab().toImage(); }
    QColor at(int x, int y) { return QColor(shot().pixel(x, y)); }

    ModalScript script;
    HWND top = nullptr;
};

} // namespace

TEST_F(SurfaceTest, DrawingOutsidePaintShowsAtOnceAndTheSameRasterOpTwiceUndoesIt)
{
    struct Case {
        int rop;
        COLORREF pen;
        QColor once;    // over white
    };
    const Case cases[] = {{R2_NOT, RGB(0, 0, 0), QColor(0, 0, 0)},
                          {R2_XORPEN, RGB(255, 0, 0), QColor(0, 255, 255)},
                          {R2_NOTXORPEN, RGB(255, 0, 0), QColor(255, 0, 0)}};
    for (const Case& c : cases) {
        HDC dc = GetDC(top);
        HPEN pen = CreatePen(PS_SOLID, 1, c.pen);
        HGDIOBJ old = SelectObject(dc, pen);
        SetROP2(dc, c.rop);
        MoveToEx(dc, 10, 50, nullptr);
        LineTo(dc, 100, 50);
        EXPECT_EQ(at(50, 50), c.once) << "rop " << c.rop;
        EXPECT_EQ(at(50, 5), QColor(255, 0, 0)) << "the painted picture stays under the line";
        MoveToEx(dc, 10, 50, nullptr);
        LineTo(dc, 100, 50);
        EXPECT_EQ(at(50, 50), QColor(255, 255, 255)) << "rop " << c.rop;
        SelectObject(dc, old);
        DeleteObject(pen);
        ReleaseDC(top, dc);
    }
    // A rectangle inverted through a second DC while the first is held.
    HDC a = GetDC(top);
    HDC b = GetDC(top);
    RECT box{20, 20, 60, 40};
    InvertRect(a, &box);
    EXPECT_EQ(at(30, 30), QColor(0, 0, 0));
    InvertRect(b, &box);
    EXPECT_EQ(at(30, 30), QColor(255, 255, 255));
    ReleaseDC(top, b);
    ReleaseDC(top, a);
    run_pending_messages();
    EXPECT_TRUE(g_paints.empty()) << "drawing outside WM_PAINT sends no WM_PAINT";
}

TEST_F(SurfaceTest, ValidatingCancelsThePaintOfWhatItCovers)
{
    InvalidateRect(top, nullptr, TRUE);
    ValidateRect(top, nullptr);
    run_pending_messages();
    shot();
    EXPECT_TRUE(g_paints.empty());

    RECT left{0, 0, 50, 50}, right{100, 0, 150, 50};
    InvalidateRect(top, &left, FALSE);
    InvalidateRect(top, &right, FALSE);
    ValidateRect(top, &left);
    UpdateWindow(top);
    ASSERT_EQ(g_paints.size(), 1u);
    EXPECT_EQ(g_paints[0].rc.left, 100);
    EXPECT_EQ(g_paints[0].rc.right, 150);

    g_paints.clear();
    HRGN region = CreateRectRgn(0, 0, 200, 120);
    InvalidateRgn(top, region, FALSE);
    ValidateRgn(top, region);
    DeleteObject(region);
    UpdateWindow(top);
    EXPECT_TRUE(g_paints.empty());
}

TEST_F(SurfaceTest, UpdateWindowPaintsOnlyAnInvalidWindow)
{
    UpdateWindow(top);
    EXPECT_TRUE(g_paints.empty());
    RECT r{0, 0, 20, 20};
    InvalidateRect(top, &r, FALSE);
    UpdateWindow(top);
    ASSERT_EQ(g_paints.size(), 1u) << "the paint comes at once";
    UpdateWindow(top);
    EXPECT_EQ(g_paints.size(), 1u);
    RECT u;
    EXPECT_FALSE(GetUpdateRect(top, &u, FALSE));
}

// UpdateWindow paints the one window it is given, now; what other windows have to paint waits
// for the message loop, and the window's new picture is on the screen once the loop has run.
TEST_F(SurfaceTest, UpdateWindowPaintsItsOwnWindowAndNoOther)
{
    HWND left = CreateWindowEx(0, "Surface Test", "", WS_CHILD | WS_VISIBLE, 0, 20, 80, 60, top, nullptr,
                               nullptr, nullptr);
    HWND right = CreateWindowEx(0, "Surface Test", "", WS_CHILD | WS_VISIBLE, 100, 20, 80, 60, top, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(left && right);
    shot();
    run_pending_messages();
    HDC dc = GetDC(left);
    RECT all{0, 0, 80, 60};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(left, dc);
    g_paints.clear();
    InvalidateRect(right, nullptr, FALSE);
    InvalidateRect(top, nullptr, FALSE);
    InvalidateRect(left, nullptr, FALSE);
    UpdateWindow(left);
    ASSERT_EQ(g_paints.size(), 1u);
    EXPECT_EQ(g_paints[0].hwnd, left);
    RECT u;
    EXPECT_FALSE(GetUpdateRect(left, &u, FALSE));
    EXPECT_TRUE(GetUpdateRect(right, &u, FALSE)) << "the other child still waits";
    EXPECT_TRUE(GetUpdateRect(top, &u, FALSE)) << "the parent still waits";
    run_pending_messages();
    EXPECT_EQ(g_paints.size(), 3u);
    EXPECT_EQ(at(5, 25), QColor(255, 0, 0)) << "the band painted in the child is shown";
    DestroyWindow(left);
    DestroyWindow(right);
}

// A program that paints and then sleeps (a drag that scrolls a step and waits) has its new
// picture on the screen during the wait, not after it.
TEST_F(SurfaceTest, WhatUpdateWindowPaintedIsShownBeforeTheProgramSleeps)
{
    HWND child = CreateWindowEx(0, "Surface Test", "", WS_CHILD | WS_VISIBLE, 0, 20, 80, 60, top, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(child);
    shot();
    run_pending_messages();
    struct ShownCount : QObject {
        int shown = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++shown;
            return false;
        }
    } count;
    window_widget(child)->installEventFilter(&count);
    InvalidateRect(child, nullptr, FALSE);
    UpdateWindow(child);
    EXPECT_EQ(count.shown, 0) << "painted on the window's surface, not yet shown";
    Sleep(0);
    EXPECT_EQ(count.shown, 1) << "shown before the sleep";
    window_widget(child)->removeEventFilter(&count);
    DestroyWindow(child);
}

TEST_F(SurfaceTest, TheEraseFlagDecidesWmEraseBackground)
{
    struct Case {
        BOOL erase;
        int erases;
    };
    for (const Case& c : {Case{FALSE, 0}, Case{TRUE, 1}}) {
        g_paints.clear();
        g_erases = 0;
        InvalidateRect(top, nullptr, c.erase);
        UpdateWindow(top);
        ASSERT_EQ(g_paints.size(), 1u);
        EXPECT_EQ(g_erases, c.erases) << "erase " << c.erase;
        EXPECT_FALSE(g_paints[0].erase) << "the default procedure erased it";
    }
    // An erase asked for once is not lost by a later invalidation without it.
    g_erases = 0;
    RECT r{0, 0, 10, 10};
    InvalidateRect(top, &r, TRUE);
    InvalidateRect(top, &r, FALSE);
    UpdateWindow(top);
    EXPECT_EQ(g_erases, 1);
}

TEST_F(SurfaceTest, ScrollingMovesThePixelsAndInvalidatesOnlyTheUncoveredPart)
{
    ScrollWindow(top, 0, 20, nullptr, nullptr);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
    EXPECT_EQ(u.top, 0);
    EXPECT_EQ(u.bottom, 20);
    UpdateWindow(top);
    ASSERT_EQ(g_paints.size(), 1u);
    EXPECT_EQ(g_paints[0].rc.bottom, 20);
    EXPECT_EQ(at(5, 25), QColor(255, 0, 0)) << "the band moved down";
    EXPECT_EQ(at(5, 15), QColor(255, 255, 255));
    EXPECT_EQ(at(5, 5), QColor(255, 0, 0)) << "and was painted again above";

    // A scroll rectangle: only its pixels move, and without SW_INVALIDATE nothing is invalid.
    g_paints.clear();
    RECT area{0, 0, 100, 40};
    RECT uncovered;
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ScrollWindowEx(top, 0, -20, &area, &area, update, &uncovered, 0), SIMPLEREGION);
    EXPECT_EQ(uncovered.top, 20);
    EXPECT_EQ(uncovered.bottom, 40);
    EXPECT_EQ(uncovered.right, 100);
    EXPECT_FALSE(GetUpdateRect(top, &u, FALSE));
    EXPECT_EQ(at(5, 5), QColor(255, 0, 0)) << "the band at 20..29 came up";
    EXPECT_EQ(at(150, 25), QColor(255, 0, 0)) << "outside the rectangle nothing moved";
    ScrollWindowEx(top, 0, -5, &area, nullptr, update, &uncovered, SW_INVALIDATE | SW_ERASE);
    ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
    EXPECT_EQ(u.top, 35);
    EXPECT_EQ(u.right, 100);
    DeleteObject(update);
}

TEST_F(SurfaceTest, ScrollWindowMovesTheChildrenOnlyWithoutARectangle)
{
    HWND kid = CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 10, 30, 20, top, nullptr, nullptr, nullptr);
    ScrollWindow(top, 5, 7, nullptr, nullptr);
    RECT r;
    GetWindowRect(kid, &r);
    POINT p{r.left, r.top};
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 15);
    EXPECT_EQ(p.y, 17);
    RECT area{0, 0, 200, 120};
    ScrollWindow(top, 5, 7, &area, nullptr);
    GetWindowRect(kid, &r);
    p = POINT{r.left, r.top};
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 15);
}

namespace {

COLORREF g_face = RGB(255, 0, 0);

// Paints whatever it is asked to paint in the colour of the moment, as a window paints the data
// it shows: a part of it that is not painted again keeps the colour it had.
LRESULT face_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH face = CreateSolidBrush(g_face);
    FillRect(dc, &ps.rcPaint, face);
    DeleteObject(face);
    EndPaint(hwnd, &ps);
    return 0;
}

} // namespace

// A child that goes away from a place (destroyed, hidden, moved) leaves that place to its parent,
// which paints it again, as a sheet's cell shows its new value once the cell editor over it
// closes; the rest of the parent is not painted again, and a move without redrawing paints
// nothing.
TEST(ChildExposure, TheParentPaintsWhatAChildNoLongerCovers)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = face_proc;
    wc.lpszClassName = "Exposed";
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    RegisterClass(&wc);
    struct Case {
        const char* name;
        void (*act)(HWND child);
        bool repainted;
    };
    const Case cases[] = {
        {"DestroyWindow", [](HWND c) { DestroyWindow(c); }, true},
        {"ShowWindow SW_HIDE", [](HWND c) { ShowWindow(c, SW_HIDE); }, true},
        {"SetWindowPos SWP_HIDEWINDOW",
         [](HWND c) { SetWindowPos(c, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW); },
         true},
        {"MoveWindow", [](HWND c) { MoveWindow(c, 100, 60, 60, 20, TRUE); }, true},
        {"SetWindowPos move", [](HWND c) { SetWindowPos(c, nullptr, 100, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, true},
        {"SetWindowPos smaller", [](HWND c) { SetWindowPos(c, nullptr, 0, 0, 5, 20, SWP_NOMOVE | SWP_NOZORDER); }, true},
        {"MoveWindow without repaint", [](HWND c) { MoveWindow(c, 100, 60, 60, 20, FALSE); }, false},
        {"SetWindowPos SWP_NOREDRAW",
         [](HWND c) { SetWindowPos(c, nullptr, 100, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW); }, false},
    };
    for (const Case& c : cases) {
        g_face = RGB(255, 0, 0);
        HWND top = CreateWindowEx(0, "Exposed", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 120, nullptr,
                                  nullptr, nullptr, nullptr);
        HWND editor = CreateWindowEx(0, "Edit", "10", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 60, 20, top,
                                     reinterpret_cast<HMENU>(intptr_t(320)), nullptr, nullptr);
        auto at = [top](int x, int y) {
            return QColor(window_widget(top)->grab().toImage().pixel(x, y)).name().toStdString();
        };
        ASSERT_EQ(at(5, 5), "#ff0000") << c.name;
        run_pending_messages();
        g_face = RGB(0, 0, 255);    // what the parent shows has changed, and nobody said so
        c.act(editor);
        run_pending_messages();
        EXPECT_EQ(at(30, 30), c.repainted ? "#0000ff" : "#ff0000") << c.name << ": the place the child left";
        EXPECT_EQ(at(5, 5), "#ff0000") << c.name << ": the rest of the parent is not painted again";
        DestroyWindow(top);
        reset_after_test();
    }
}
