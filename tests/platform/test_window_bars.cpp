// A window's own scroll bars: they hide when the range no longer needs them (unless
// SIF_DISABLENOSCROLL keeps them greyed), and every show or hide tells the window its new
// client size with WM_SIZE.

#include "platform/win.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace {

std::vector<LPARAM> g_sizes;

LRESULT sized_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE)
        g_sizes.push_back(lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A 300 x 200 top-level window of class_name holding a 200 x 150 surface of the same class
// with both bars, each with a range of 100 and a page of 10.
void open_barred(const char* class_name, WNDPROC proc, HWND* top, HWND* surface)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = class_name;
    RegisterClass(&wc);
    *top = CreateWindowEx(0, class_name, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                          nullptr, nullptr);
    *surface = CreateWindowEx(0, class_name, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 150,
                              *top, reinterpret_cast<HMENU>(intptr_t(3)), nullptr, nullptr);
    for (int bar : {SB_VERT, SB_HORZ}) {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
        SetScrollInfo(*surface, bar, &si, TRUE);
    }
}

class WindowBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        open_barred("Barred", sized_proc, &top, &surface);
        ASSERT_TRUE(surface);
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

// A window that sets its bars from its size inside WM_SIZE, as a picture with scroll bars
// does. Where its answer at one size undoes its answer at the other, telling it each new size
// inside the handler would never end: it is told after the handler returns, and never a size
// it was told already.
namespace {

enum class size_answer {
    hide_then_show,     // the range fits no page at all, then the bar is shown anyway
    bar_only_when_wide, // shown only while the client is wider than the window less the bar
    hide_once,          // hidden the first time, left alone after
};

struct sizing_record {
    size_answer answer = size_answer::hide_once;
    int threshold = 0;
    int depth = 0;
    int deepest = 0;
    std::vector<SIZE> told;
};
sizing_record g_sizing;

// Past this the window stops touching its bars, so that a cycle the layer does not end shows
// as a deep nesting instead of a stack overflow.
constexpr int nesting_guard = 40;

void answer_size(HWND hwnd, int cx)
{
    switch (g_sizing.answer) {
    case size_answer::hide_then_show: {
        SCROLLINFO fits{sizeof fits, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
        SetScrollInfo(hwnd, SB_VERT, &fits, TRUE);
        ShowScrollBar(hwnd, SB_VERT, TRUE);
        break;
    }
    case size_answer::bar_only_when_wide: ShowScrollBar(hwnd, SB_VERT, cx > g_sizing.threshold); break;
    case size_answer::hide_once:
        if (g_sizing.told.size() == 1)
            ShowScrollBar(hwnd, SB_VERT, FALSE);
        break;
    }
}

LRESULT sizing_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_SIZE || g_sizing.depth < 0)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    g_sizing.told.push_back(SIZE{LOWORD(lParam), HIWORD(lParam)});
    g_sizing.deepest = std::max(g_sizing.deepest, ++g_sizing.depth);
    if (g_sizing.depth < nesting_guard)
        answer_size(hwnd, LOWORD(lParam));
    --g_sizing.depth;
    return 0;
}

struct sizing_case {
    const char* name;
    size_answer answer;
    bool threshold_at_bar; // bar_only_when_wide: shown only while wider than the window less the bar
    int widths_told;       // 1: the resized client only; 2: then the client the handler's change left
    bool bar_after;
};

const sizing_case sizing_cases[] = {
    {"hidden and shown again in one handler: nothing changed, nothing more said",
     size_answer::hide_then_show, false, 1, true},
    {"each answer undoes the other: the cycle ends when a size comes back", size_answer::bar_only_when_wide,
     true, 2, true},
    {"hidden once: the wider client is told after the handler returns", size_answer::hide_once, false, 2,
     false},
};

void PrintTo(const sizing_case& c, std::ostream* out)
{
    *out << c.name;
}

class SizingBarTest : public ::testing::TestWithParam<sizing_case> {
protected:
    void SetUp() override
    {
        g_sizing = sizing_record{};
        g_sizing.depth = -1; // creation is not under test
        open_barred("Sizing", sizing_proc, &top, &surface);
        ASSERT_TRUE(surface);
        RECT r{};
        GetClientRect(surface, &r);
        bar_width = 200 - r.right;
        g_sizing.depth = 0;
    }
    void TearDown() override
    {
        g_sizing.depth = -1;
        DestroyWindow(top);
        reset_after_test();
    }
    ModalScript script;
    HWND top = nullptr;
    HWND surface = nullptr;
    int bar_width = 0;
};

} // namespace

TEST_P(SizingBarTest, ABarChangedInsideWmSizeIsToldAfterItOnceForEachNewSize)
{
    const sizing_case& c = GetParam();
    ASSERT_GT(bar_width, 0);
    // The window is made 180 wide; with the bar its client is 180 - bar_width, without 180.
    const int width = 180;
    g_sizing.answer = c.answer;
    g_sizing.threshold = c.threshold_at_bar ? width - bar_width : 0;
    MoveWindow(surface, 0, 0, width, 150, TRUE);
    EXPECT_EQ(g_sizing.deepest, 1) << c.name << ": no WM_SIZE inside another";
    std::vector<LONG> widths;
    for (const SIZE& s : g_sizing.told)
        widths.push_back(s.cx);
    const std::vector<LONG> expected = c.widths_told == 1 ? std::vector<LONG>{width - bar_width}
                                                          : std::vector<LONG>{width - bar_width, width};
    EXPECT_EQ(widths, expected) << c.name;
    RECT r{};
    GetClientRect(surface, &r);
    EXPECT_EQ(r.right, c.bar_after ? width - bar_width : width) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Answers, SizingBarTest, ::testing::ValuesIn(sizing_cases));
