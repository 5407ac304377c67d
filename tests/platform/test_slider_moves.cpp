// What the user's moves of a trackbar and of a scroll bar tell their owner: the thumb dragged,
// the groove clicked and the keys, each as WM_HSCROLL or WM_VSCROLL with its code, the position
// read in the handler, and the end of the move.

#include "platform/win.h"
#include "platform/internal.h"
#include "platform/testing.h"
#include "tests/platform/slider_thumb.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include <string>
#include <vector>

namespace {

// Records what a trackbar or scroll bar tells its owner while a test drives it with mouse and key
// input. The owner procedure passes every WM_HSCROLL and WM_VSCROLL to note_scroll, which appends
// a Move holding the code, the HIWORD position and the position a handler reads at that moment.
// Each test then compares the recorded sequence with the expected one. g_moves and g_follow are
// shared by the procedure and the tests, and SetUp resets both before each test. With g_follow
// set, the recorder also moves the bar on each SB_THUMBTRACK, so a test can compare a bar whose
// owner follows the thumb with one whose owner does not.
struct Move {
    UINT msg;
    int code;
    int pos;        // HIWORD of wParam
    int now;        // the position the handler reads: TBM_GETPOS, or SIF_TRACKPOS while tracking
};
// Filled in the order the owner receives the messages; a test clears it just before a move so that
// only that move's messages are checked.
std::vector<Move> g_moves;
bool g_follow = true;    // the owner sets the bar's position as the thumb is dragged, as a view does

// The bar that sent a scroll message: a control (lParam), or the window's own vertical bar.
void note_scroll(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // lParam holds the control that sent the message, or null when the window's own WS_VSCROLL bar
    // sent it.
    const auto from = HWND(lParam);
    const int code = LOWORD(wParam), pos = int(HIWORD(wParam));
    // The name starts empty, so a null sender never matches the trackbar class below.
    char cls[64] = "";
    if (from)
        GetClassName(from, cls, sizeof cls);
    // A trackbar's position is read with TBM_GETPOS, and the function returns here, so g_follow
    // never sets a trackbar's position.
    if (std::string(cls) == "msctls_trackbar32") {
        g_moves.push_back({msg, code, pos, int(SendMessage(from, TBM_GETPOS, 0, 0))});
        return;
    }
    // A scroll-bar control is queried through its own handle with SB_CTL, and a window's own bar
    // through the owner with SB_VERT.
    HWND bar_window = from ? from : hwnd;
    const int bar = from ? SB_CTL : SB_VERT;
    // Only SIF_TRACKPOS is requested, so nTrackPos is the only field that is read back.
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(bar_window, bar, &si);
    g_moves.push_back({msg, code, pos, si.nTrackPos});
    // Without this step the bar keeps the position the test gave it (0); the final checks in the
    // scroll-bar test depend on this difference.
    if (g_follow && code == SB_THUMBTRACK)
        SetScrollPos(bar_window, bar, pos, TRUE);
}

LRESULT owner_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
        note_scroll(hwnd, msg, wParam, lParam);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class SliderMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals outlive each test, so they are reset here before a new owner is created.
        g_moves.clear();
        g_follow = true;
        WNDCLASS wc{};
        wc.lpfnWndProc = owner_proc;
        wc.lpszClassName = "Slider Owner";
        RegisterClass(&wc);
        top = CreateWindowEx(0, "Slider Owner", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
        ASSERT_TRUE(top);
    }
    void TearDown() override
    {
        DestroyWindow(top);
        reset_after_test();
    }
    HWND make_trackbar()
    {
        HWND t = CreateWindowEx(0, "msctls_trackbar32", "", WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS | TBS_TOP, 10, 10,
                                300, 30, top, reinterpret_cast<HMENU>(intptr_t(151)), nullptr, nullptr);
        // A range of 0..10 with the thumb at 0; the other trackbar tests depend on these numbers.
        SendMessage(t, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
        SendMessage(t, TBM_SETPOS, TRUE, 0);
        return t;
    }
    // The notification codes in the order they were recorded, so a whole sequence can be compared
    // in one assertion.
    std::vector<int> codes() const
    {
        std::vector<int> c;
        for (const Move& m : g_moves)
            c.push_back(m.code);
        return c;
    }
    ModalScript script;
    HWND top = nullptr;
};

} // namespace

TEST_F(SliderMoveTest, DraggingATrackbarsThumbTracksItAndEndsWithItsPosition)
{
    HWND t = make_trackbar();
    const QRect thumb = slider_thumb(t);
    const QPoint grip = thumb.center();
    send_mouse(t, WM_LBUTTONDOWN, grip.x(), grip.y());
    for (int dx : {40, 80, 140})
        send_mouse(t, WM_MOUSEMOVE, grip.x() + dx, grip.y(), MK_LBUTTON);
    send_mouse(t, WM_LBUTTONUP, grip.x() + 140, grip.y());
    run_pending_messages();

    ASSERT_GE(g_moves.size(), 3u);
    const int end = int(SendMessage(t, TBM_GETPOS, 0, 0));
    EXPECT_GT(end, 2) << "the thumb went a good part of the way along";
    int last = 0;
    size_t i = 0;
    // Walks the leading TB_THUMBTRACK entries; i stops at the first entry with another code.
    for (; i < g_moves.size() && g_moves[i].code == TB_THUMBTRACK; ++i) {
        EXPECT_EQ(g_moves[i].msg, UINT(WM_HSCROLL));
        EXPECT_GE(g_moves[i].pos, last) << "the thumb moves one way";
        EXPECT_EQ(g_moves[i].now, g_moves[i].pos) << "TBM_GETPOS reads the tracked place";
        last = g_moves[i].pos;
    }
    ASSERT_GT(i, 0u) << "the drag is tracked";
    // Exactly two entries follow the track entries: the final position, then the end of the move.
    ASSERT_EQ(g_moves.size(), i + 2) << "then the release";
    EXPECT_EQ(g_moves[i].code, TB_THUMBPOSITION);
    EXPECT_EQ(g_moves[i].pos, end);
    EXPECT_EQ(g_moves[i + 1].code, TB_ENDTRACK);
}

TEST_F(SliderMoveTest, AClickOnATrackbarsGroovePagesTowardTheClickAndEndsTheMove)
{
    HWND t = make_trackbar();
    const QRect thumb = slider_thumb(t);
    // A point 100 pixels right of the thumb, on the groove, so the click pages toward the maximum.
    const QPoint beyond(thumb.right() + 100, thumb.center().y());
    send_mouse(t, WM_LBUTTONDOWN, beyond.x(), beyond.y());
    send_mouse(t, WM_LBUTTONUP, beyond.x(), beyond.y());
    run_pending_messages();
    ASSERT_EQ(codes(), (std::vector<int>{TB_PAGEDOWN, TB_ENDTRACK}));
    // A page is 2 here: one page down from 0 gives 2, and the handler already reads it through
    // TBM_GETPOS.
    EXPECT_EQ(g_moves[0].now, 2) << "one page, a fifth of the range";
    EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 2);
}

TEST_F(SliderMoveTest, ATrackbarsKeysMoveItAsTheirCodesSay)
{
    HWND t = make_trackbar();
    struct Case {
        int vk;
        int code;
        int to;    // from 5, with a page of 2 in the range 0..10
    };
    // For example, VK_NEXT from 5 adds a page of 2 to reach 7, and VK_HOME goes to the minimum, 0.
    const Case cases[] = {{VK_RIGHT, TB_LINEDOWN, 6}, {VK_DOWN, TB_LINEDOWN, 6}, {VK_LEFT, TB_LINEUP, 4},
                          {VK_UP, TB_LINEUP, 4},      {VK_NEXT, TB_PAGEDOWN, 7}, {VK_PRIOR, TB_PAGEUP, 3},
                          {VK_HOME, TB_TOP, 0},       {VK_END, TB_BOTTOM, 10}};
    for (const Case& c : cases) {
        // Each case starts again from 5 with a cleared record, so the cases do not affect one
        // another.
        SendMessage(t, TBM_SETPOS, TRUE, 5);
        g_moves.clear();
        send_key(t, c.vk);
        run_pending_messages();
        ASSERT_EQ(codes(), (std::vector<int>{c.code, TB_ENDTRACK})) << "key " << c.vk;
        EXPECT_EQ(g_moves[0].now, c.to) << "key " << c.vk << ": TBM_GETPOS in the handler";
        EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), c.to) << "key " << c.vk;
    }
}

TEST_F(SliderMoveTest, DraggingAScrollBarsThumbTracksItAndTheThumbStaysWhereTheOwnerPutIt)
{
    struct Case {
        const char* name;
        bool control;    // a scroll-bar control, else the window's own bar
        bool follow;     // the owner sets the position as the thumb moves
    };
    const Case cases[] = {{"window bar, owner follows", false, true},
                          {"window bar, owner does not follow", false, false},
                          {"scroll-bar control, owner follows", true, true}};
    for (const Case& c : cases) {
        g_moves.clear();
        g_follow = c.follow;
        HWND owner = top;
        HWND bar = nullptr;
        int kind = SB_CTL;
        if (c.control) {
            bar = CreateWindowEx(0, "Scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 250, top,
                                 reinterpret_cast<HMENU>(intptr_t(310)), nullptr, nullptr);
        } else {
            owner = CreateWindowEx(0, "Slider Owner", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 200, 250, top,
                                   reinterpret_cast<HMENU>(intptr_t(350)), nullptr, nullptr);
            // Mouse input goes to this bar window, while the position is set and read through the
            // owner with SB_VERT (see target).
            bar = window_scroll_bar(owner, SB_VERT);
            kind = SB_VERT;
        }
        ASSERT_TRUE(bar) << c.name;
        HWND target = c.control ? bar : owner;
        // A range of 0..99, a page of 10 and a start at 0, so a drag can move the thumb well away
        // from 0.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        SetScrollInfo(target, kind, &si, TRUE);
        auto* qbar = qobject_cast<QScrollBar*>(window_widget(bar));
        const QPoint grip = slider_thumb(qbar).center();
        send_mouse(bar, WM_LBUTTONDOWN, grip.x(), grip.y());
        for (int dy : {30, 60, 90})
            send_mouse(bar, WM_MOUSEMOVE, grip.x(), grip.y() + dy, MK_LBUTTON);
        send_mouse(bar, WM_LBUTTONUP, grip.x(), grip.y() + 90);
        run_pending_messages();

        size_t i = 0;
        int last = 0;
        for (; i < g_moves.size() && g_moves[i].code == SB_THUMBTRACK; ++i) {
            EXPECT_EQ(g_moves[i].msg, UINT(WM_VSCROLL)) << c.name;
            // Each of the three moves goes 30 pixels further down, so each tracked position must
            // be strictly greater than the one before.
            EXPECT_GT(g_moves[i].pos, last) << c.name << ": each move goes further down";
            EXPECT_EQ(g_moves[i].now, g_moves[i].pos) << c.name << ": SIF_TRACKPOS reads the tracked place";
            last = g_moves[i].pos;
        }
        EXPECT_EQ(i, 3u) << c.name << ": one SB_THUMBTRACK a move";
        ASSERT_EQ(g_moves.size(), i + 2) << c.name;
        EXPECT_EQ(g_moves[i].code, SB_THUMBPOSITION) << c.name;
        EXPECT_EQ(g_moves[i].pos, last) << c.name;
        EXPECT_EQ(g_moves[i + 1].code, SB_ENDSCROLL) << c.name;
        // When the owner does not follow, both the position and the shown thumb stay at the 0 set
        // above.
        EXPECT_EQ(GetScrollPos(target, kind), c.follow ? last : 0) << c.name;
        EXPECT_EQ(qbar->sliderPosition(), c.follow ? last : 0) << c.name << ": where the thumb is shown";
        // Removes only the window made for this case; top stays for the next case.
        DestroyWindow(c.control ? bar : owner);
    }
}
