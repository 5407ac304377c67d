// The cursor over a window: its class's cursor, one set on the class at run time, or one its
// procedure sets; a parent's class cursor is its own client area's, never its children's.

#include "platform/win.h"
#include "platform/internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

// Null until the MDI client is created; until then frame_proc hands DefFrameProc a null client.
HWND g_client = nullptr;

// Frame messages go through DefFrameProc with the MDI client so the frame behaves as an MDI frame.
LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProc(hwnd, g_client, msg, wParam, lParam);
}

LRESULT sheet_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

// A window whose class has no cursor sets one as the mouse moves, as a drawing surface does.
LRESULT surface_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MOUSEMOVE)
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A null cursor leaves the class's hCursor empty, so only the window procedure decides what the
// cursor is. The result of RegisterClass is not checked.
void register_class(const char* name, WNDPROC proc, LPCSTR cursor)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hCursor = cursor ? LoadCursor(nullptr, cursor) : nullptr;
    RegisterClass(&wc);
}

} // namespace

TEST(Cursors, EachWindowShowsItsOwnCursorUnderTheFramesArrow)
{
    register_class("Cursor Frame", frame_proc, IDC_ARROW);
    register_class("Cursor Sheet", sheet_proc, IDC_CROSS);
    register_class("Cursor Pane", DefWindowProc, IDC_SIZEALL);
    register_class("Cursor Surface", surface_proc, nullptr);
    HWND frame = CreateWindowEx(0, "Cursor Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500,
                                nullptr, nullptr, nullptr, nullptr);
    HWND toolbar = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN, 0, 0, 700,
                                  28, frame, reinterpret_cast<HMENU>(intptr_t(815)), nullptr, nullptr);
    // Changes the cursor of the whole toolbar class, not just this window. It is cleared at the
    // end so the hand does not outlast the test.
    SetClassLong(toolbar, GCL_HCURSOR, LONG_PTR(LoadCursor(nullptr, IDC_HAND)));
    HWND pane = CreateWindowEx(0, "Cursor Pane", "", WS_CHILD | WS_VISIBLE, 0, 30, 100, 100, frame, nullptr,
                               nullptr, nullptr);
    HWND surface = CreateWindowEx(0, "Cursor Surface", "", WS_CHILD | WS_VISIBLE, 0, 140, 100, 100, frame, nullptr,
                                  nullptr, nullptr);
    // No window menu is given, and MDI children take command ids from 20000 up.
    CLIENTCREATESTRUCT ccs{nullptr, 20000};
    // Assigned before any MDI child exists, so frame_proc already passes the real client when
    // CreateMDIWindow runs.
    g_client = CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 110,
                              30, 580, 440, frame, reinterpret_cast<HMENU>(intptr_t(1)), nullptr, &ccs);
    HWND sheet = CreateMDIWindow("Cursor Sheet", "Sheet", 0, 0, 0, 300, 200, g_client, nullptr, 0);
    ASSERT_TRUE(sheet);
    // Lets creation, show and layout messages finish before any mouse is sent.
    run_pending_messages();

    struct Case {
        const char* name;
        HWND window;
        Qt::CursorShape shape;
    };
    const Case cases[] = {{"the frame itself", frame, Qt::ArrowCursor},
                          {"a toolbar whose class was given the hand", toolbar, Qt::PointingHandCursor},
                          {"a child of the frame with a class cursor", pane, Qt::SizeAllCursor},
                          {"an MDI child with a class cursor", sheet, Qt::CrossCursor},
                          {"a window that sets its cursor as the mouse moves", surface, Qt::SizeHorCursor}};
    for (const Case& c : cases) {
        // send_mouse targets each window itself, so (5, 5) is in that window's own client
        // coordinates.
        send_mouse(c.window, WM_MOUSEMOVE, 5, 5);
        // Pumps the moves through; the surface's SetCursor runs only while WM_MOUSEMOVE is
        // dispatched.
        run_pending_messages(frame);
        // Each system cursor must map to its Qt shape: IDC_SIZEWE becomes SizeHorCursor and
        // IDC_HAND becomes PointingHandCursor.
        EXPECT_EQ(window_widget(c.window)->cursor().shape(), c.shape) << c.name;
    }
    SetClassLong(toolbar, GCL_HCURSOR, 0);
    DestroyWindow(frame);
    reset_after_test();
}
