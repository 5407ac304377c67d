// Window records: a destroyed window's record and control data are freed once no procedure of
// it runs, and its handle stays safe: it never names a later window.

#include "platform/win.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdint>
#include <cstdio>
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

// The size of the process's mapping that holds an address, from the system's own list; 0 when
// no mapping holds it or the mapping cannot be read.
size_t readable_mapping_around(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return 0;
    size_t size = 0;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long long from = 0, to = 0;
        char perms[8] = {};
        if (std::sscanf(line, "%llx-%llx %7s", &from, &to, perms) == 3 && from <= at && at < to) {
            size = perms[0] == 'r' ? size_t(to - from) : 0;
            break;
        }
    }
    std::fclose(maps);
    return size;
}

} // namespace

// The window records' reserved address space is readable only where records have been: a
// program that reads a process whole (a core dump, a leak checker's scan at exit) meets the
// pages in use, not the gigabytes kept for unique addresses.
TEST_F(RecordTest, OnlyThePagesRecordsHaveUsedAreReadable)
{
    std::vector<HWND> made;
    for (int i = 0; i < 300; ++i)
        made.push_back(make("Static"));
    const size_t readable = readable_mapping_around(made.back());
    EXPECT_GT(readable, 0u) << "a live record is readable";
    EXPECT_LT(readable, size_t(256) << 20) << "the readable part is what the records use";
    for (HWND h : made)
        DestroyWindow(h);
    run_pending_messages();
}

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
