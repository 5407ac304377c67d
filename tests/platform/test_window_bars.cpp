// A window's own scroll bars: they hide when the range no longer needs them (unless
// SIF_DISABLENOSCROLL keeps them greyed), and every show or hide tells the window its new
// client size with WM_SIZE.

#include "platform/win.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<LPARAM> g_sizes;

LRESULT sized_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE)
        g_sizes.push_back(lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class WindowBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = sized_proc;
        wc.lpszClassName = "Barred";
        RegisterClass(&wc);
        top = CreateWindowEx(0, "Barred", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
        surface = CreateWindowEx(0, "Barred", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 150,
                                 top, reinterpret_cast<HMENU>(intptr_t(3)), nullptr, nullptr);
        ASSERT_TRUE(surface);
        set(SB_VERT, 99, 10, 0);
        set(SB_HORZ, 99, 10, 0);
        g_sizes.clear();
    }
    void TearDown() override
    {
        DestroyWindow(top);
        reset_after_test();
    }
    void set(int bar, int max, UINT page, UINT extra)
    {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | extra, 0, max, page, 0, 0};
        SetScrollInfo(surface, bar, &si, TRUE);
    }
    SIZE client()
    {
        RECT r;
        GetClientRect(surface, &r);
        return SIZE{r.right, r.bottom};
    }
    ModalScript script;
    HWND top = nullptr;
    HWND surface = nullptr;
};

} // namespace

TEST_F(WindowBarTest, ABarHidesWhenTheRangeFitsAPageAndEachChangeSendsTheNewClientSize)
{
    const SIZE both = client();
    ASSERT_LT(both.cx, 200);
    set(SB_VERT, 9, 10, 0);
    ASSERT_EQ(g_sizes.size(), 1u);
    EXPECT_EQ(LOWORD(g_sizes.back()), 200) << "the client widened to the window";
    EXPECT_EQ(client().cx, 200);
    EXPECT_EQ(HIWORD(g_sizes.back()), both.cy);

    set(SB_VERT, 9, 10, 0);
    EXPECT_EQ(g_sizes.size(), 1u) << "nothing changed, nothing said";

    set(SB_VERT, 99, 10, 0);
    ASSERT_EQ(g_sizes.size(), 2u);
    EXPECT_EQ(LOWORD(g_sizes.back()), both.cx);

    // SIF_DISABLENOSCROLL keeps the bar, greyed, and the client as it is.
    set(SB_VERT, 9, 10, SIF_DISABLENOSCROLL);
    EXPECT_EQ(g_sizes.size(), 2u);
    EXPECT_EQ(client().cx, both.cx);
}

TEST_F(WindowBarTest, ShowScrollBarSendsTheNewClientSize)
{
    const SIZE both = client();
    ShowScrollBar(surface, SB_HORZ, FALSE);
    ASSERT_EQ(g_sizes.size(), 1u);
    EXPECT_EQ(HIWORD(g_sizes.back()), 150);
    EXPECT_EQ(client().cy, 150);
    ShowScrollBar(surface, SB_BOTH, FALSE);
    ASSERT_EQ(g_sizes.size(), 2u);
    EXPECT_EQ(LOWORD(g_sizes.back()), 200);
    ShowScrollBar(surface, SB_BOTH, TRUE);
    EXPECT_EQ(g_sizes.size(), 4u) << "one WM_SIZE per bar shown";
    EXPECT_EQ(LOWORD(g_sizes.back()), both.cx);
    EXPECT_EQ(HIWORD(g_sizes.back()), both.cy);
}
