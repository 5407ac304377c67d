// The program's queue inside the toolkit's own loops: while a popup menu is open, timer ticks
// and posted messages are delivered as they come.

#include "platform/win.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QElapsedTimer>
#include <QTimer>

namespace {

int g_ticks_while_open = 0;
int g_posted_while_open = 0;

bool menu_open()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
}

LRESULT ticking_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == 875 && menu_open())
        ++g_ticks_while_open;
    if (msg == WM_APP + 7 && menu_open())
        ++g_posted_while_open;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

TEST(ToolkitLoops, TimersAndPostedMessagesGoOnWhileAPopupMenuIsOpen)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = ticking_proc;
    wc.lpszClassName = "Ticking";
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, "Ticking", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                            nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 5014, "&Delete");
    ModalScript script;
    // The menu runs for real; a toolkit timer closes it once three ticks have arrived, or after
    // ten seconds at most (a loaded machine may be slow, a stopped timer never ticks).
    script.answer("PopupMenu", [](ModalShown&) -> INT_PTR {
        auto* watch = new QTimer;
        auto* since = new QElapsedTimer;
        since->start();
        QObject::connect(watch, &QTimer::timeout, [watch, since] {
            if (g_ticks_while_open < 3 && since->elapsed() < 10000)
                return;
            if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                m->close();
            watch->stop();
            watch->deleteLater();
            delete since;
        });
        watch->start(50);
        return MODAL_KEEP_OPEN;
    });
    g_ticks_while_open = g_posted_while_open = 0;
    SetTimer(w, 875, 30, nullptr);
    PostMessage(w, WM_APP + 7, 0, 0);
    int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 20, 20, 0, w, nullptr);
    KillTimer(w, 875);
    EXPECT_EQ(chosen, 0);
    EXPECT_GE(g_ticks_while_open, 3);
    EXPECT_EQ(g_posted_while_open, 1);
    EXPECT_TRUE(script.ok()) << script.report();
    DestroyMenu(menu);
    DestroyWindow(w);
    reset_after_test();
}
