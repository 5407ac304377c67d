// Window records: a destroyed window's record and control data are freed once no procedure of
// it runs, and its handle stays safe: it never names a later window.

#include "platform/win.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <set>
#include <vector>

namespace {

size_t g_records_inside = 0;

LRESULT self_destroying_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_APP) {
        DestroyWindow(hwnd);
        // The record is still there while this procedure runs; calls on the handle do nothing.
        g_records_inside = window_records_in_use();
        EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_USERDATA), 0);
        EXPECT_EQ(SendMessage(hwnd, WM_APP + 1, 0, 0), 0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = self_destroying_proc;
        wc.lpszClassName = "Record Test";
        RegisterClass(&wc);
        top = CreateWindowEx(0, "Record Test", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                             nullptr, nullptr);
        ASSERT_TRUE(top);
    }
    void TearDown() override
    {
        DestroyWindow(top);
        reset_after_test();
    }
    HWND make(const char* cls)
    {
        return CreateWindowEx(0, cls, "x", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, top,
                              reinterpret_cast<HMENU>(intptr_t(5)), nullptr, nullptr);
    }
    ModalScript script;
    HWND top = nullptr;
};

} // namespace

TEST_F(RecordTest, DestroyedWindowsGiveTheirRecordsBackAndTheirHandlesAreNeverReused)
{
    const size_t before = window_records_in_use();
    std::set<HWND> dead;
    for (const char* cls : {"Record Test", "Edit", "Button", "ComboBox", "Static"}) {
        for (int i = 0; i < 200; ++i) {
            HWND h = make(cls);
            ASSERT_TRUE(h) << cls;
            EXPECT_EQ(dead.count(h), 0u) << "a dead handle named a new window";
            ASSERT_TRUE(DestroyWindow(h));
            dead.insert(h);
        }
    }
    run_pending_messages();
    EXPECT_EQ(window_records_in_use(), before);
    for (HWND h : dead) {
        EXPECT_FALSE(IsWindow(h));
        EXPECT_FALSE(DestroyWindow(h));
        EXPECT_EQ(SendMessage(h, WM_SETTEXT, 0, LPARAM("y")), 0);
        EXPECT_EQ(GetParent(h), nullptr);
        EXPECT_FALSE(PostMessage(h, WM_APP, 0, 0) && IsWindow(h));
    }
    EXPECT_EQ(GetDlgItem(top, 5), nullptr);
}

TEST_F(RecordTest, AWindowDestroyedInsideItsOwnProcedureKeepsItsRecordUntilItReturns)
{
    HWND h = make("Record Test");
    const size_t with = window_records_in_use();
    SendMessage(h, WM_APP, 0, 0);
    EXPECT_EQ(g_records_inside, with);
    EXPECT_FALSE(IsWindow(h));
    run_pending_messages();
    EXPECT_EQ(window_records_in_use(), with - 1);
}
