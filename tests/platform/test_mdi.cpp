// The MDI client: children, activation order and WM_MDIACTIVATE pairs, the active child while a
// panel has the focus, destruction, cascade and tile, and the Window menu.

#include "platform/win.h"
#include "platform/testing.h"
#include "platform/internal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Activation {
    HWND to;
    HWND losing;
    HWND gaining;
    HWND active_seen = nullptr;    // what WM_MDIGETACTIVE answered while it was handled
};
std::vector<Activation> g_acts;
HWND g_client = nullptr;

LRESULT child_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_MDIACTIVATE)
        g_acts.push_back({hwnd, HWND(wParam), HWND(lParam), HWND(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0))});
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProc(hwnd, g_client, msg, wParam, lParam);
}

INT_PTR panel_proc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

class MdiTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        DestroyWindow(frame);
        reset_after_test();
    }
    void SetUp() override
    {
        g_acts.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = frame_proc;
        wc.lpszClassName = "Test Frame";
        RegisterClass(&wc);
        wc.lpfnWndProc = child_proc;
        wc.lpszClassName = "Test Sheet";
        RegisterClass(&wc);
        frame = CreateWindowEx(0, "Test Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500,
                               nullptr, nullptr, nullptr, nullptr);
        window_menu = CreatePopupMenu();
        AppendMenu(window_menu, MF_STRING, 230, "&Cascade");
        CLIENTCREATESTRUCT ccs{window_menu, 20000};
        g_client = CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE,
                                  0, 0, 700, 500, frame, reinterpret_cast<HMENU>(intptr_t(1)), nullptr, &ccs);
        client = g_client;
    }
    HWND open(const char* title)
    {
        return CreateMDIWindow("Test Sheet", title, 0, CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, client, nullptr, 0);
    }
    HWND active() { return HWND(SendMessage(client, WM_MDIGETACTIVE, 0, 0)); }
    // A modeless box of the frame with one button, 2.
    HWND open_panel()
    {
        static const DialogItem items[] = {{"Button", "Close", 2, WS_TABSTOP, 0, 5, 5, 40, 14}};
        static const DialogTemplate panel{"PANEL", 0, "Results", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0,
                                          10, 10, 80, 40, nullptr, 0, items, 1};
        return CreateDialogIndirectParam(nullptr, &panel, frame, panel_proc, 0);
    }

    ModalScript script;
    HWND frame = nullptr;
    HWND client = nullptr;
    HMENU window_menu = nullptr;
};

} // namespace

TEST_F(MdiTest, EachNewChildBecomesActiveAndActivationsComeInLosingGainingPairs)
{
    ASSERT_TRUE(client);
    HWND a = open("Joints");
    HWND b = open("Members");
    HWND c = open("Loads");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(active(), c);
    EXPECT_EQ(GetParent(a), client);

    g_acts.clear();
    SendMessage(client, WM_MDIACTIVATE, WPARAM(a), 0);
    EXPECT_EQ(active(), a);
    ASSERT_EQ(g_acts.size(), 2u);
    EXPECT_EQ(g_acts[0].to, c);    // the one losing hears first
    EXPECT_EQ(g_acts[0].losing, c);
    EXPECT_EQ(g_acts[0].gaining, a);
    EXPECT_EQ(g_acts[1].to, a);
    EXPECT_EQ(g_acts[1].losing, c);
    EXPECT_EQ(g_acts[1].gaining, a);

    g_acts.clear();
    SendMessage(client, WM_MDIACTIVATE, WPARAM(a), 0);
    EXPECT_TRUE(g_acts.empty());    // no change, no news
}

TEST_F(MdiTest, TheActiveChildStaysKnownWhileAModelessPanelHasTheFocus)
{
    HWND a = open("Joints");
    HWND b = open("Members");
    HWND p = open_panel();
    ASSERT_TRUE(p);
    SetFocus(GetDlgItem(p, 2));
    run_pending_messages();
    EXPECT_EQ(GetFocus(), GetDlgItem(p, 2));
    EXPECT_EQ(active(), b);
    (void)a;
}

TEST_F(MdiTest, DestroyingTheActiveChildActivatesThePreviousOneAtOnce)
{
    HWND a = open("Joints");
    HWND b = open("Members");
    HWND c = open("Loads");
    SendMessage(client, WM_MDIACTIVATE, WPARAM(b), 0);
    SendMessage(client, WM_MDIACTIVATE, WPARAM(c), 0);
    g_acts.clear();
    SendMessage(client, WM_MDIDESTROY, WPARAM(c), 0);
    EXPECT_FALSE(IsWindow(c));
    EXPECT_EQ(active(), b);    // the one active before it
    ASSERT_GE(g_acts.size(), 1u);
    EXPECT_EQ(g_acts[0].to, c);
    EXPECT_EQ(g_acts[0].gaining, b);

    SendMessage(client, WM_MDIDESTROY, WPARAM(b), 0);
    EXPECT_EQ(active(), a);
    g_acts.clear();
    SendMessage(client, WM_MDIDESTROY, WPARAM(a), 0);
    EXPECT_EQ(active(), nullptr);
    ASSERT_EQ(g_acts.size(), 1u);    // the last one hears that nobody gains
    EXPECT_EQ(g_acts[0].to, a);
    EXPECT_EQ(g_acts[0].gaining, nullptr);
}

TEST_F(MdiTest, CloseOfAChildGoesThroughMdiDestroy)
{
    HWND a = open("Joints");
    SendMessage(a, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(active(), nullptr);
}

TEST_F(MdiTest, CascadeStepsAndTileSharesTheClient)
{
    HWND kids[3] = {open("A"), open("B"), open("C")};
    SendMessage(client, WM_MDICASCADE, 0, 0);
    RECT r0, r1;
    GetWindowRect(kids[0], &r0);
    GetWindowRect(kids[1], &r1);
    EXPECT_NE(r0.left, r1.left);
    EXPECT_EQ(r1.left - r0.left, r1.top - r0.top);

    RECT area;
    GetClientRect(client, &area);
    SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0);
    int total = 0;
    for (HWND k : kids) {
        RECT r;
        GetWindowRect(k, &r);
        EXPECT_EQ(r.bottom - r.top, area.bottom);    // side by side: full height
        total += r.right - r.left;
    }
    EXPECT_LE(area.right - total, 3);
    SendMessage(client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    for (HWND k : kids) {
        RECT r;
        GetWindowRect(k, &r);
        EXPECT_EQ(r.right - r.left, area.right);     // stacked: full width
    }
}

TEST_F(MdiTest, NextChildAndCtrlF4ThroughTheSystemAccelerators)
{
    HWND a = open("A");
    HWND b = open("B");
    SetFocus(b);
    send_key(b, VK_F6, MK_CONTROL);
    run_pending_messages(frame, nullptr, client);
    EXPECT_EQ(active(), a);
    send_key(a, VK_F4, MK_CONTROL);
    run_pending_messages(frame, nullptr, client);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(active(), b);
}

TEST_F(MdiTest, TheWindowMenuListsTheChildrenAndItsIdsActivateThem)
{
    HWND a = open("Joints");
    HWND b = open("Members");
    ASSERT_EQ(GetMenuItemCount(window_menu), 4);    // Cascade, separator, two children
    char text[64];
    GetMenuString(window_menu, 20000, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&1 Joints");
    EXPECT_EQ(GetMenuState(window_menu, 20001, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    SendMessage(frame, WM_COMMAND, 20000, 0);
    EXPECT_EQ(active(), a);
    DestroyWindow(a);
    EXPECT_EQ(GetMenuItemCount(window_menu), 3);
    (void)b;
}

namespace {

// What a child's procedure does to its own place while it is being made, and what it saw.
struct placing_plan {
    UINT message = 0;          // WM_CREATE or WM_SIZE (the first one only); 0: nothing
    bool move = false;         // MoveWindow to `to`; otherwise SetWindowPos with SWP_NOMOVE
    RECT to{};                 // x, y, width, height
    RECT outer_seen{};         // GetWindowRect in WM_CREATE (screen)
    RECT client_seen{};        // GetClientRect in WM_CREATE
    int sizes_seen = 0;
};
placing_plan g_plan;

LRESULT placing_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE) {
        GetWindowRect(hwnd, &g_plan.outer_seen);
        GetClientRect(hwnd, &g_plan.client_seen);
    }
    const bool first_size = msg == WM_SIZE && g_plan.sizes_seen++ == 0;
    if (g_plan.message != 0 && (msg == WM_CREATE ? g_plan.message == WM_CREATE : first_size && g_plan.message == WM_SIZE)) {
        const RECT& r = g_plan.to;
        if (g_plan.move)
            MoveWindow(hwnd, r.left, r.top, r.right, r.bottom, TRUE);
        else
            SetWindowPos(hwnd, nullptr, 0, 0, r.right, r.bottom, SWP_NOMOVE | SWP_NOZORDER);
    }
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

} // namespace

// A child has the place and size it was made with from WM_CREATE on, and what its procedure sets
// while it is made (in WM_CREATE or its first WM_SIZE) holds once it is shown.
TEST_F(MdiTest, TheSizeGivenAtCreationAndOneSetWhileCreatingHold)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = placing_proc;
    wc.lpszClassName = "Placing Sheet";
    RegisterClass(&wc);
    const struct {
        const char* what;
        UINT message;
        bool move;
        RECT to;
        RECT want;          // x, y (in the client), width, height
    } rows[] = {
        {"as made", 0, false, {}, {30, 20, 300, 200}},
        {"moved in WM_CREATE", WM_CREATE, true, {40, 25, 260, 120}, {40, 25, 260, 120}},
        {"shortened in WM_CREATE", WM_CREATE, false, {0, 0, 300, 90}, {30, 20, 300, 90}},
        {"shortened in the first WM_SIZE", WM_SIZE, false, {0, 0, 300, 110}, {30, 20, 300, 110}},
        {"moved in the first WM_SIZE", WM_SIZE, true, {5, 6, 200, 100}, {5, 6, 200, 100}},
    };
    for (const auto& r : rows) {
        g_plan = placing_plan{};
        g_plan.message = r.message;
        g_plan.move = r.move;
        g_plan.to = r.to;
        HWND child = CreateMDIWindow("Placing Sheet", r.what, 0, 30, 20, 300, 200, client, nullptr, 0);
        ASSERT_TRUE(child) << r.what;
        run_pending_messages();
        EXPECT_EQ(g_plan.outer_seen.right - g_plan.outer_seen.left, 300) << r.what;
        EXPECT_EQ(g_plan.outer_seen.bottom - g_plan.outer_seen.top, 200) << r.what;
        EXPECT_GE(g_plan.sizes_seen, 1) << r.what;
        RECT outer{}, inner{};
        GetWindowRect(child, &outer);
        GetClientRect(child, &inner);
        POINT corner{outer.left, outer.top};
        ScreenToClient(client, &corner);
        EXPECT_EQ(corner.x, r.want.left) << r.what;
        EXPECT_EQ(corner.y, r.want.top) << r.what;
        EXPECT_EQ(outer.right - outer.left, r.want.right) << r.what;
        EXPECT_EQ(outer.bottom - outer.top, r.want.bottom) << r.what;
        if (r.message == 0) {
            // The frame measured in WM_CREATE is the frame the shown child has.
            EXPECT_EQ(g_plan.client_seen.right, inner.right) << r.what;
            EXPECT_EQ(g_plan.client_seen.bottom, inner.bottom) << r.what;
            POINT seen{g_plan.outer_seen.left, g_plan.outer_seen.top};
            ScreenToClient(client, &seen);
            EXPECT_EQ(seen.x, 30) << r.what;
            EXPECT_EQ(seen.y, 20) << r.what;
        }
        SendMessage(client, WM_MDIDESTROY, WPARAM(child), 0);
    }
}

// Children made without a place still cascade, and one made maximised fills the client.
TEST_F(MdiTest, ChildrenWithoutAPlaceCascadeAndAMaximisedOneFillsTheClient)
{
    HWND a = open("A");
    HWND b = open("B");
    RECT ra{}, rb{};
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_GT(rb.left, ra.left);
    EXPECT_EQ(rb.left - ra.left, rb.top - ra.top);
    EXPECT_EQ(ra.right - ra.left, 300);
    EXPECT_EQ(ra.bottom - ra.top, 200);
    HWND c = CreateMDIWindow("Test Sheet", "C", WS_MAXIMIZE, CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, client,
                             nullptr, 0);
    run_pending_messages();
    ASSERT_TRUE(c);
    EXPECT_TRUE(IsZoomed(c));
    RECT area{}, rc{};
    GetClientRect(client, &area);
    GetWindowRect(c, &rc);
    EXPECT_EQ(rc.right - rc.left, area.right);
    EXPECT_EQ(rc.bottom - rc.top, area.bottom);
}

// Whichever way a child is activated, and with the children maximised too, it hears of it once,
// when the client already answers it as the active child, and then has the focus.
TEST_F(MdiTest, AnActivatedChildHearsOfItOnceWhenItIsActiveAndGetsTheFocus)
{
    const struct {
        const char* what;
        bool maximised;
        std::function<void(HWND frame, HWND client, HWND to)> activate;
    } rows[] = {
        {"the Window menu", false, [](HWND f, HWND, HWND) { SendMessage(f, WM_COMMAND, 20000, 0); }},
        {"the Window menu, maximised", true, [](HWND f, HWND, HWND) { SendMessage(f, WM_COMMAND, 20000, 0); }},
        {"WM_MDIACTIVATE, maximised", true,
         [](HWND, HWND c, HWND to) { SendMessage(c, WM_MDIACTIVATE, WPARAM(to), 0); }},
        {"Ctrl+F6, maximised", true,
         [](HWND f, HWND c, HWND) {
             send_key(GetFocus(), VK_F6, MK_CONTROL);
             run_pending_messages(f, nullptr, c);
         }},
    };
    for (const auto& r : rows) {
        HWND a = open("A");
        HWND b = open("B");
        if (r.maximised)
            SendMessage(client, WM_MDIMAXIMIZE, WPARAM(b), 0);
        SetFocus(b);
        run_pending_messages();
        ASSERT_EQ(active(), b) << r.what;
        g_acts.clear();
        r.activate(frame, client, a);
        run_pending_messages();
        EXPECT_EQ(active(), a) << r.what;
        int gained = 0;
        for (const Activation& act : g_acts)
            if (act.to == a) {
                ++gained;
                EXPECT_EQ(act.gaining, a) << r.what;
                EXPECT_EQ(act.active_seen, a) << r.what << ": the client names it while it hears";
            }
        EXPECT_EQ(gained, 1) << r.what;
        EXPECT_EQ(GetFocus(), a) << r.what;
        SendMessage(client, WM_MDIDESTROY, WPARAM(a), 0);
        SendMessage(client, WM_MDIDESTROY, WPARAM(b), 0);
    }
}

namespace {

// A child that, while it is being made, takes the focus or asks to be activated, and lets the
// window system's pending events through (as a paint that waits for the screen does when the
// program runs slowly); what it saw, in order.
struct eager_plan {
    std::function<void(HWND self)> in_create;
    std::vector<std::string> seen;
    HWND active_in_create = nullptr;
};
eager_plan g_eager;

LRESULT eager_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        g_eager.seen.push_back("create");
        g_eager.active_in_create = HWND(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0));
        if (g_eager.in_create)
            g_eager.in_create(hwnd);
        QCoreApplication::processEvents();
        g_eager.seen.push_back("created");
        break;
    case WM_MDIACTIVATE:
        g_eager.seen.push_back(HWND(lParam) == hwnd ? "gained" : "lost");
        break;
    default:
        break;
    }
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

} // namespace

// No activation reaches a child before its WM_CREATE is over, however early the child or the
// window system asks for it; until then the client names the child active before it.
TEST_F(MdiTest, NoActivationReachesAChildBeforeItsCreationIsOver)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = eager_proc;
    wc.lpszClassName = "Eager Sheet";
    RegisterClass(&wc);
    const struct {
        const char* what;
        std::function<void(HWND self)> in_create;
    } rows[] = {
        {"nothing asked for", nullptr},
        {"the focus taken in WM_CREATE", [](HWND self) { SetFocus(self); }},
        {"activation asked for in WM_CREATE",
         [](HWND self) { SendMessage(g_client, WM_MDIACTIVATE, WPARAM(self), 0); }},
        {"shown in WM_CREATE", [](HWND self) { ShowWindow(self, SW_SHOW); }},
    };
    for (const auto& r : rows) {
        HWND before = open("Before");
        SetFocus(before);
        run_pending_messages();
        g_eager = eager_plan{};
        g_eager.in_create = r.in_create;
        HWND eager = CreateMDIWindow("Eager Sheet", r.what, 0, 10, 10, 200, 150, client, nullptr, 0);
        run_pending_messages();
        ASSERT_TRUE(eager) << r.what;
        const std::vector<std::string> want{"create", "created", "gained"};
        EXPECT_EQ(g_eager.seen, want) << r.what;
        EXPECT_EQ(g_eager.active_in_create, before) << r.what;
        EXPECT_EQ(active(), eager) << r.what;
        SendMessage(client, WM_MDIDESTROY, WPARAM(eager), 0);
        SendMessage(client, WM_MDIDESTROY, WPARAM(before), 0);
    }
}

// The Window menu lists nine children at most, the active one always among them, and then
// "More Windows...", whose list holds them all and activates the one chosen.
TEST_F(MdiTest, TheWindowMenuListsNineChildrenThenMoreWindows)
{
    std::vector<HWND> kids;
    for (int n = 1; n <= 11; ++n)
        kids.push_back(open(("C" + std::to_string(n)).c_str()));
    auto entries = [&] {
        std::vector<std::string> out;
        for (int i = 2; i < GetMenuItemCount(window_menu); ++i) {    // after Cascade and the separator
            char text[64] = "";
            GetMenuString(window_menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            const bool checked = GetMenuState(window_menu, UINT(i), MF_BYPOSITION) & MF_CHECKED;
            out.push_back(std::string(text) + (checked ? " *" : ""));
        }
        return out;
    };
    const std::vector<std::string> last_active{"&1 C1", "&2 C2", "&3 C3", "&4 C4", "&5 C5", "&6 C6",
                                               "&7 C7", "&8 C8", "&9 C11 *", "&More Windows..."};
    EXPECT_EQ(entries(), last_active) << "the active eleventh child takes the ninth place";

    int listed = 0;
    script.answer("DialogBox", [&](ModalShown& shown) {
        EXPECT_EQ(shown.caption, "Select Window");
        listed = int(SendMessage(GetDlgItem(shown.hwnd, 100), LB_GETCOUNT, 0, 0));
        EXPECT_TRUE(set_dialog_control(shown.hwnd, 100, "C10"));
        press_dialog_button(shown.hwnd, IDOK);
        return MODAL_KEEP_OPEN;
    });
    SendMessage(frame, WM_COMMAND, 20009, 0);
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(listed, 11);
    EXPECT_EQ(active(), kids[9]);
    EXPECT_EQ(entries().at(8), "&9 C10 *");

    SendMessage(frame, WM_COMMAND, 20002, 0);
    EXPECT_EQ(active(), kids[2]);
    const std::vector<std::string> third_active{"&1 C1", "&2 C2", "&3 C3 *", "&4 C4", "&5 C5", "&6 C6",
                                                "&7 C7", "&8 C8", "&9 C9", "&More Windows..."};
    EXPECT_EQ(entries(), third_active);
}

// A maximised child that is moved or sized stays maximised and fills the client; the place given
// is where it comes back to when it is restored.
TEST_F(MdiTest, MovingAMaximisedChildSetsWhereItIsRestoredTo)
{
    HWND a = open("A");
    SendMessage(client, WM_MDIMAXIMIZE, WPARAM(a), 0);
    run_pending_messages();
    ASSERT_TRUE(IsZoomed(a));
    MoveWindow(a, 10, 20, 150, 100, TRUE);
    run_pending_messages();
    RECT area{}, outer{};
    GetClientRect(client, &area);
    GetWindowRect(a, &outer);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_EQ(outer.right - outer.left, area.right) << "still as wide as the client";
    EXPECT_EQ(outer.bottom - outer.top, area.bottom);
    SendMessage(client, WM_MDIRESTORE, WPARAM(a), 0);
    run_pending_messages();
    EXPECT_FALSE(IsZoomed(a));
    GetWindowRect(a, &outer);
    POINT corner{outer.left, outer.top};
    ScreenToClient(client, &corner);
    EXPECT_EQ(corner.x, 10);
    EXPECT_EQ(corner.y, 20);
    EXPECT_EQ(outer.right - outer.left, 150);
    EXPECT_EQ(outer.bottom - outer.top, 100);
}

// A minimised child chosen in the Window menu is activated and restored: to its own place, or
// as the maximised one when the child active before it was maximised.
TEST_F(MdiTest, AMinimisedChildChosenInTheWindowMenuIsRestored)
{
    auto entry_for = [&](const std::string& title) {
        for (int i = 0; i < GetMenuItemCount(window_menu); ++i) {
            char text[64] = "";
            GetMenuString(window_menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            if (std::string(text).size() > title.size() &&
                std::string(text).compare(std::string(text).size() - title.size() - 1, std::string::npos,
                                          " " + title) == 0)
                return GetMenuItemID(window_menu, i);
        }
        return UINT(-1);
    };
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "the active child maximised" : "no child maximised");
        HWND a = open("A");
        HWND b = open("B");
        SendMessage(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        SendMessage(client, WM_MDIACTIVATE, WPARAM(b), 0);
        if (maximised)
            SendMessage(client, WM_MDIMAXIMIZE, WPARAM(b), 0);
        run_pending_messages();
        ASSERT_TRUE(IsIconic(a));
        ASSERT_EQ(active(), b);
        ASSERT_EQ(bool(IsZoomed(b)), maximised);
        g_acts.clear();

        const UINT command = entry_for("A");
        ASSERT_NE(command, UINT(-1));
        SendMessage(frame, WM_COMMAND, command, 0);
        run_pending_messages();
        EXPECT_EQ(active(), a);
        EXPECT_FALSE(IsIconic(a)) << "restored";
        EXPECT_EQ(bool(IsZoomed(a)), maximised) << "the maximised state is kept";
        EXPECT_FALSE(IsZoomed(b));
        ASSERT_FALSE(g_acts.empty());
        EXPECT_EQ(g_acts.back().gaining, a);
        SendMessage(client, WM_MDIDESTROY, WPARAM(a), 0);
        SendMessage(client, WM_MDIDESTROY, WPARAM(b), 0);
        run_pending_messages();
    }
}

// A program disables the active child while it works with another window (a progress box) and
// enables it again. Disabling takes the focus away; the frame, active again once the other
// window has gone, gives it back to the active child, whatever child comes first in the
// frame's tab order.
TEST_F(MdiTest, DisablingTheActiveChildAndEnablingItAgainLeavesItActive)
{
    HWND fields[2] = {};
    HWND children[2] = {open("Joints"), open("Members")};
    for (int i = 0; i < 2; ++i)
        fields[i] = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 80, 20, children[i],
                                   reinterpret_cast<HMENU>(intptr_t(7)), nullptr, nullptr);
    HWND printed = children[1];
    SetFocus(fields[1]);
    run_pending_messages();
    ASSERT_EQ(active(), printed);
    ASSERT_TRUE(window_widget(frame)->window()->isActiveWindow());
    g_acts.clear();

    HWND box = open_panel();
    ASSERT_TRUE(box);
    SetFocus(GetDlgItem(box, 2));
    EnableWindow(printed, FALSE);
    run_pending_messages();
    EXPECT_EQ(active(), printed) << "while disabled";
    DestroyWindow(box);
    EnableWindow(printed, TRUE);
    // The window manager activates the frame again, the window under the box that went.
    window_widget(frame)->window()->activateWindow();
    QCoreApplication::processEvents();
    run_pending_messages();
    EXPECT_EQ(active(), printed);
    EXPECT_TRUE(g_acts.empty()) << g_acts.size() << " activations";
    EXPECT_TRUE(GetFocus() == printed || IsChild(printed, GetFocus())) << "the focus is back in the child";
}
