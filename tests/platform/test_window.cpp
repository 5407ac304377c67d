// Windows, procedures, destruction order, the queue and loop, timers, keys and mouse.

#include "platform/win.h"
#include "platform/testing.h"
#include "platform/internal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QThread>

#include <string>
#include <vector>

namespace {

// One message seen by logging_proc: the window it went to, the message and both parameters, kept
// in arrival order so a test can compare whole sequences.
struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by every window whose class uses logging_proc. SetUp empties it, and tests empty it again
// before the step they check, so creation and focus messages from the setup don't count.
std::vector<Logged> g_log;

// Linear scan over the whole log. It is true if any window received msg, whichever window that
// was.
bool logged(UINT msg)
{
    for (const Logged& l : g_log)
        if (l.msg == msg)
            return true;
    return false;
}

// Copies the matching entries in arrival order. The result is empty when there are none, so tests
// check the size before they index into it.
std::vector<Logged> logged_of(UINT msg)
{
    std::vector<Logged> out;
    for (const Logged& l : g_log)
        if (l.msg == msg)
            out.push_back(l);
    return out;
}

// Records a fixed set of messages plus every message at or above WM_APP. Every message, logged or
// not, still goes on to DefWindowProc, so default behaviour such as destroying on WM_CLOSE or
// passing the wheel to the parent keeps working.
LRESULT logging_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_KILLFOCUS:
    case WM_SETFOCUS:
    case WM_TIMER:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_COMMAND:
        g_log.push_back({hwnd, msg, wParam, lParam});
        break;
    default:
        // Messages from WM_APP up are the tests' own posted messages; logging them lets a test
        // check their order and whether they were delivered.
        if (msg >= WM_APP)
            g_log.push_back({hwnd, msg, wParam, lParam});
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The result of RegisterClass is ignored, so the helpers below can call this each time they make a
// window, even with a class name used before.
void register_test_class(const char* name, UINT style = 0, WNDPROC proc = logging_proc)
{
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

// Top-level windows a test made; the fixture destroys those still open when the test ends.
std::vector<HWND> g_tops;

// Every handle is recorded in g_tops, including one whose creation failed, so TearDown can destroy
// whatever the test left open.
HWND make_top(const char* cls = "Test Top")
{
    register_test_class(cls);
    HWND top = CreateWindowEx(0, cls, "Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300,
                              nullptr, nullptr, nullptr, nullptr);
    g_tops.push_back(top);
    return top;
}

// The control id travels in the hMenu argument, as Win32 does for child windows. Children are not
// recorded in g_tops because they are destroyed together with their parent.
HWND make_child(HWND parent, int id, const char* cls = "Test Child", UINT style = 0)
{
    register_test_class(cls, style);
    return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 80, parent,
                          reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
}

// SetUp starts each test with an empty log. TearDown destroys the top-level windows still alive
// and then calls reset_after_test, which clears what the test left queued, as the reset tests
// below check.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override
    {
        // The IsWindow check skips handles the test already destroyed itself, because a
        // DestroyWindow call on a dead handle returns false.
        for (HWND top : g_tops)
            if (IsWindow(top))
                DestroyWindow(top);
        g_tops.clear();
        reset_after_test();
    }
    // Each test gets a fresh ModalScript for scripting answers to modal loops.
    ModalScript script;
};

} // namespace

// WM_CREATE is already in the log when CreateWindowEx returns, so creation runs the procedure
// synchronously.
TEST_F(WindowTest, CreationRunsWmCreateAndKeepsIdsTextAndUserData)
{
    HWND top = make_top();
    ASSERT_TRUE(IsWindow(top));
    ASSERT_TRUE(logged(WM_CREATE));
    auto* cs = reinterpret_cast<CREATESTRUCT*>(logged_of(WM_CREATE)[0].lParam);
    (void)cs;    // only valid during the call
    // Id 42 goes in through hMenu; GetDlgCtrlID reads it back, and GetDlgItem finds the child from
    // the parent by that id.
    HWND child = make_child(top, 42);
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    EXPECT_EQ(GetDlgItem(top, 42), child);
    EXPECT_EQ(GetParent(child), top);

    char name[64];
    GetClassName(child, name, sizeof name);
    EXPECT_STREQ(name, "Test Child");

    // Static, so the address stored as user data stays valid after the test returns; the check
    // compares pointers and never reads the value.
    static int record = 7;
    SetWindowLongPtr(child, GWL_USERDATA, LONG_PTR(&record));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtr(child, GWL_USERDATA)), &record);

    // Worked example: the 15-character title returns 15, which excludes the terminator. With a
    // 5-byte buffer, 4 characters plus the terminator fit, so the call returns 4 and the text is
    // "VELM".
    SetWindowText(top, "VELM - [Joints]");
    char text[64];
    EXPECT_EQ(GetWindowText(top, text, sizeof text), 15);
    EXPECT_STREQ(text, "VELM - [Joints]");
    EXPECT_EQ(GetWindowText(top, text, 5), 4);
    EXPECT_STREQ(text, "VELM");
}

// Two ways creation fails with a null handle: an unregistered class name, and a procedure whose
// WM_CREATE handler returns -1.
TEST_F(WindowTest, CreateFailsForUnknownClassAndForCreateAnsweringMinusOne)
{
    EXPECT_EQ(CreateWindowEx(0, "No Such Class", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    // A lambda with no captures converts to a WNDPROC, so it can serve as the class procedure.
    register_test_class("Refusing", 0, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CREATE)
            return -1;
        return DefWindowProc(h, m, w, l);
    });
    EXPECT_EQ(CreateWindowEx(0, "Refusing", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// Expected order: the focused grandchild a1 loses focus first. WM_DESTROY then reaches the parent
// before its children, depth first in creation order: top, a, a1, b.
TEST_F(WindowTest, DestroyGoesKillFocusThenParentThenChildrenAndLeavesDeadHandlesSafe)
{
    HWND top = make_top();
    HWND a = make_child(top, 1);
    HWND a1 = make_child(a, 11);
    HWND b = make_child(top, 2);
    SetFocus(a1);
    // Clears the creation messages and the WM_SETFOCUS sent by SetFocus, so only what
    // DestroyWindow sends is compared.
    g_log.clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> seen;
    for (const Logged& l : g_log)
        seen.emplace_back(l.hwnd, l.msg);
    std::vector<std::pair<HWND, UINT>> want = {
        {a1, WM_KILLFOCUS}, {top, WM_DESTROY}, {a, WM_DESTROY}, {a1, WM_DESTROY}, {b, WM_DESTROY}};
    EXPECT_EQ(seen, want);
    for (HWND h : {top, a, a1, b})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetFocus(), nullptr);
    // After destruction the handles are stale. Sending returns 0, posting and destroying return
    // false, and CallWindowProc on a dead handle returns 0 without reaching logging_proc, which
    // the next check confirms.
    EXPECT_EQ(SendMessage(a, WM_APP + 1, 0, 0), 0);
    EXPECT_FALSE(PostMessage(a, WM_APP + 1, 0, 0));
    EXPECT_FALSE(DestroyWindow(a));
    EXPECT_EQ(CallWindowProc(logging_proc, a, WM_APP + 2, 0, 0), 0);
    EXPECT_FALSE(logged(WM_APP + 2));
    EXPECT_EQ(GetWindowLongPtr(a, GWL_USERDATA), 0);
    char text[8] = "x";
    EXPECT_EQ(GetWindowText(a, text, sizeof text), 0);
}

// a is destroyed during the walk, and a1 dies with it. The expected visits are a and b only: a1 is
// skipped rather than visited after its death, while b is still reached.
TEST_F(WindowTest, EnumChildWindowsReachesDescendantsFromASnapshot)
{
    HWND top = make_top();
    HWND a = make_child(top, 1);
    HWND a1 = make_child(a, 11);
    HWND b = make_child(top, 2);
    struct Ctx {
        std::vector<HWND> seen;
        HWND kill;
    } ctx{{}, a};
    EnumChildWindows(top, [](HWND h, LPARAM lp) -> BOOL {
        auto* c = reinterpret_cast<Ctx*>(lp);
        c->seen.push_back(h);
        if (h == c->kill)
            DestroyWindow(h);    // its child must be skipped, not visited dead
        return TRUE;
    }, LPARAM(&ctx));
    EXPECT_EQ(ctx.seen, (std::vector<HWND>{a, b}));
    EXPECT_FALSE(IsWindow(a1));

    int calls = 0;
    // Returning FALSE ends the walk. The first call raises calls to 1, and 1 < 1 is false, so
    // exactly one child is visited.
    EnumChildWindows(top, [](HWND, LPARAM lp) -> BOOL { return ++*reinterpret_cast<int*>(lp) < 1; }, LPARAM(&calls));
    EXPECT_EQ(calls, 1);
}

// Posted messages are delivered in posting order. The one posted to c is dropped because c is
// destroyed before the queue runs, so only WM_APP+1 and WM_APP+3 arrive.
TEST_F(WindowTest, PostedMessagesArriveInOrderAndThoseOfDeadWindowsAreDropped)
{
    HWND top = make_top();
    HWND c = make_child(top, 1);
    PostMessage(top, WM_APP + 1, 1, 0);
    PostMessage(c, WM_APP + 2, 2, 0);
    PostMessage(top, WM_APP + 3, 3, 0);
    DestroyWindow(c);
    run_pending_messages();
    std::vector<UINT> order;
    for (const Logged& l : g_log)
        if (l.msg >= WM_APP)
            order.push_back(l.msg);
    EXPECT_EQ(order, (std::vector<UINT>{WM_APP + 1, WM_APP + 3}));
}

// The quit comes after messages posted before it. GetMessage returns nonzero for WM_APP+1 and then
// zero for WM_QUIT, whose wParam carries the code 3 given to PostQuitMessage.
TEST_F(WindowTest, GetMessageReturnsZeroOnQuitWithTheExitCode)
{
    HWND top = make_top();
    PostMessage(top, WM_APP + 1, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_APP + 1);
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

// The two tests run one after the other in one process: what the first leaves behind (a
// message, a quit, an answer nobody took) must not reach the second.
TEST_F(WindowTest, ATestMayEndWithAQuitAndMessagesPending)
{
    // Leaves behind a message to a window, a thread message with a null handle, a quit and an
    // unused modal answer. PM_NOREMOVE confirms the queue is not empty when the test ends.
    HWND top = make_top();
    PostMessage(top, WM_APP + 5, 0, 0);
    PostMessage(nullptr, WM_APP + 6, 0, 0);
    PostQuitMessage(4);
    push_modal_value("MessageBox", IDOK);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowTest, TheNextTestFindsNothingTheTestBeforeLeftPending)
{
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "message " << msg.message;
    EXPECT_EQ(pending_modal_answers(), 0u);
    HWND top = make_top();
    PostMessage(top, WM_APP + 7, 0, 0);
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_APP + 7);
}

// reset_after_test drops the posted message without dispatching it, since the log never shows it,
// and also clears the quit, the unused answer and the modal log. Windows survive it.
TEST_F(WindowTest, ResetAfterTestDropsTheQueueTheQuitAndTheScriptWithoutDelivering)
{
    HWND top = make_top();
    PostMessage(top, WM_APP + 8, 0, 0);
    PostQuitMessage(5);
    push_modal_value("", IDOK);
    reset_after_test();
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(logged(WM_APP + 8));
    EXPECT_EQ(pending_modal_answers(), 0u);
    EXPECT_TRUE(modal_log().empty());
    EXPECT_TRUE(IsWindow(top));
    // The loop goes on as before for what comes next.
    PostMessage(top, WM_APP + 9, 0, 0);
    run_pending_messages();
    EXPECT_TRUE(logged(WM_APP + 9));
}

TEST_F(WindowTest, TimerTicksAndNeverQueuesMoreThanOneTick)
{
    HWND top = make_top();
    // With a window handle, SetTimer returns the id it was given.
    ASSERT_EQ(SetTimer(top, 875, 20, nullptr), 875u);
    // Two ticks come within a few periods; a loaded machine is given up to five seconds.
    for (int waited = 0; logged_of(WM_TIMER).size() < 2 && waited < 5000; waited += 50)
        run_messages_for(50);
    // The wait loop ends as soon as two ticks are logged, so a fast machine spends only a few 50
    // ms slices there.
    auto ticks = logged_of(WM_TIMER);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].wParam, 875u);

    // A long block without pumping leaves a single tick waiting.
    g_log.clear();
    // 150 ms is about seven 20 ms periods. processEvents lets the toolkit timer fire during that
    // time, yet only one WM_TIMER may be waiting afterwards.
    QThread::msleep(150);
    QCoreApplication::processEvents();
    MSG msg;
    int waiting = 0;
    // The message range is limited to WM_TIMER, and each tick is removed as it is counted, so
    // other queued messages don't affect the count.
    while (PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE))
        ++waiting;
    EXPECT_EQ(waiting, 1);

    KillTimer(top, 875);
    g_log.clear();
    // 80 ms covers four periods; after KillTimer none of them may produce a tick.
    run_messages_for(80);
    EXPECT_FALSE(logged(WM_TIMER));
}

namespace {
// Counts WM_APP+11 and WM_TIMER deliveries that happen while the WM_APP+10 handler is still
// running, which g_depth above zero marks.
int g_nested_seen = 0;
int g_depth = 0;
LRESULT pumping_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_APP + 10) {
        // A long computation that keeps the program alive by pumping.
        ++g_depth;
        // The posted message and the timer are created before the inner loop starts, so that loop
        // has both kinds of message to deliver.
        PostMessage(hwnd, WM_APP + 11, 0, 0);
        SetTimer(hwnd, 5, 10, nullptr);
        MSG m;
        QElapsedTimer clock;
        clock.start();
        // Pumps until two nested deliveries are seen or 2 s pass. The loop stops at two, and once
        // g_depth is back to zero later deliveries are no longer counted, so the expected count is
        // exactly 2.
        while (clock.elapsed() < 2000 && g_nested_seen < 2) {
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
        // The timer is stopped before the depth drops, so no tick outlives the handler.
        KillTimer(hwnd, 5);
        --g_depth;
        return 0;
    }
    if ((msg == WM_APP + 11 || msg == WM_TIMER) && g_depth > 0)
        ++g_nested_seen;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
} // namespace

TEST_F(WindowTest, PeekMessageFromInsideALongHandlerDeliversPostedMessagesAndTimers)
{
    register_test_class("Pumping", 0, pumping_proc);
    HWND w = CreateWindowEx(0, "Pumping", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    // SendMessage runs the handler synchronously, so the whole nested pumping is finished when it
    // returns. This window is not in g_tops and is destroyed here.
    SendMessage(w, WM_APP + 10, 0, 0);
    EXPECT_EQ(g_nested_seen, 2);
    DestroyWindow(w);
}

// Expected translation: plain 'A' gives WM_KEYDOWN plus WM_CHAR 'a'; Ctrl+C gives the control
// character 3 ('C' is 67, minus 64); Ctrl+Alt+D gives only WM_KEYDOWN; Alt+E gives WM_SYSKEYDOWN
// with no character; F7 gives WM_KEYDOWN alone.
TEST_F(WindowTest, KeysTravelTheLoopAsKeyDownCharAndKeepTheirModifiers)
{
    HWND top = make_top();
    HWND c = make_child(top, 1);
    SetFocus(c);
    g_log.clear();
    send_key(c, 'A');
    send_key(c, 'C', MK_CONTROL);
    send_key(c, 'D', MK_CONTROL | KEY_ALT);
    send_key(c, 'E', KEY_ALT);
    send_key(c, VK_F7);
    run_pending_messages();
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const Logged& l : g_log)
        if (l.hwnd == c && (l.msg == WM_KEYDOWN || l.msg == WM_SYSKEYDOWN || l.msg == WM_CHAR))
            seen.emplace_back(l.msg, l.wParam);
    std::vector<std::pair<UINT, WPARAM>> want = {
        {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYDOWN, 'C'}, {WM_CHAR, 3},
        {WM_KEYDOWN, 'D'}, {WM_SYSKEYDOWN, 'E'}, {WM_KEYDOWN, VK_F7}};
    EXPECT_EQ(seen, want);
}

namespace {
SHORT g_ctrl_state = 0;
SHORT g_alt_state = 0;
// Reads the modifier state while WM_KEYDOWN is being handled. A negative SHORT means the high bit
// is set, that is, the key is down.
LRESULT keystate_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_KEYDOWN) {
        g_ctrl_state = GetKeyState(VK_CONTROL);
        g_alt_state = GetKeyState(VK_MENU);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
} // namespace

// The state belongs to the message being handled. After a key sent with Ctrl+Alt, the next plain
// 'G' must read Ctrl as 0, not as still held.
TEST_F(WindowTest, GetKeyStateGivesTheStateOfTheMessageBeingHandled)
{
    HWND top = make_top();
    register_test_class("Key State", 0, keystate_proc);
    HWND c = CreateWindowEx(0, "Key State", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    SetFocus(c);
    send_key(c, 'G', MK_CONTROL | KEY_ALT);
    run_pending_messages();
    EXPECT_LT(g_ctrl_state, 0);
    EXPECT_LT(g_alt_state, 0);
    send_key(c, 'G');
    run_pending_messages();
    EXPECT_EQ(g_ctrl_state, 0);
}

// Both windows get the same four messages. Only the CS_DBLCLKS class keeps WM_LBUTTONDBLCLK; the
// other sees it as a second WM_LBUTTONDOWN.
TEST_F(WindowTest, DoubleClicksOnlyForClassesThatAskForThem)
{
    HWND top = make_top();
    HWND plain = make_child(top, 1, "Plain Clicks");
    HWND dbl = make_child(top, 2, "Double Clicks", CS_DBLCLKS);
    for (HWND h : {plain, dbl}) {
        send_mouse(h, WM_LBUTTONDOWN, 5, 6);
        send_mouse(h, WM_LBUTTONUP, 5, 6);
        send_mouse(h, WM_LBUTTONDBLCLK, 5, 6);
        send_mouse(h, WM_LBUTTONUP, 5, 6);
    }
    run_pending_messages();
    // The range from WM_LBUTTONDOWN to WM_LBUTTONDBLCLK includes WM_LBUTTONUP, so the whole click
    // sequence of one window is collected.
    auto of = [](HWND h) {
        std::vector<UINT> v;
        for (const Logged& l : g_log)
            if (l.hwnd == h && l.msg >= WM_LBUTTONDOWN && l.msg <= WM_LBUTTONDBLCLK)
                v.push_back(l.msg);
        return v;
    };
    EXPECT_EQ(of(plain), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(of(dbl), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
    auto downs = logged_of(WM_LBUTTONDOWN);
    ASSERT_FALSE(downs.empty());
    // The point is packed into lParam: x in the low word, y in the high word.
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 6);
}

// Sent to a, the wheel goes to the focus window b. The two halves of 60 add up to one whole notch
// of 120, and -120 is a notch by itself, so b sees two messages.
TEST_F(WindowTest, WheelGoesToTheFocusWindowInWholeNotches)
{
    HWND top = make_top();
    HWND a = make_child(top, 1);
    HWND b = make_child(top, 2);
    SetFocus(b);
    send_wheel(a, 60, 1, 1);
    send_wheel(a, 60, 1, 1);
    send_wheel(a, -120, 1, 1);
    run_pending_messages();
    std::vector<Logged> wheels;
    for (const Logged& l : logged_of(WM_MOUSEWHEEL))
        if (l.hwnd == b)
            wheels.push_back(l);
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(logged_of(WM_MOUSEWHEEL).size(), 4u);    // and passed on to the parent
    EXPECT_EQ(wheels[0].hwnd, b);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), 120);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[1].wParam), -120);
}

// SetFocus returns the previous focus. WM_KILLFOCUS carries the window gaining focus in wParam,
// and WM_SETFOCUS carries the one losing it.
TEST_F(WindowTest, FocusChangesSendKillThenSetWithTheOtherWindow)
{
    HWND top = make_top();
    HWND a = make_child(top, 1);
    HWND b = make_child(top, 2);
    SetFocus(a);
    g_log.clear();
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0].hwnd, a);
    EXPECT_EQ(g_log[0].msg, WM_KILLFOCUS);
    EXPECT_EQ(HWND(g_log[0].wParam), b);
    EXPECT_EQ(g_log[1].hwnd, b);
    EXPECT_EQ(g_log[1].msg, WM_SETFOCUS);
    EXPECT_EQ(HWND(g_log[1].wParam), a);
    EXPECT_EQ(GetFocus(), b);
}

TEST_F(WindowTest, GeometryVisibilityAndEnabling)
{
    HWND top = make_top();
    HWND c = make_child(top, 1);
    // Child coordinates are relative to the parent's client area. The client rectangle starts at
    // 0,0, so its right and bottom equal the width 30 and height 40.
    MoveWindow(c, 10, 20, 30, 40, TRUE);
    RECT r;
    GetClientRect(c, &r);
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(r.bottom, 40);
    RECT wr, pr;
    GetWindowRect(c, &wr);
    GetWindowRect(top, &pr);
    POINT origin{0, 0};
    // The child's screen position minus the parent's client origin gives back the 10,20 passed to
    // MoveWindow.
    ClientToScreen(top, &origin);
    EXPECT_EQ(wr.left - origin.x, 10);
    EXPECT_EQ(wr.top - origin.y, 20);
    POINT p{wr.left, wr.top};
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 10);

    EXPECT_TRUE(IsWindowVisible(c));
    ShowWindow(c, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(c));
    // Hiding clears WS_VISIBLE in the stored style as well as the visible state.
    EXPECT_FALSE(GetWindowLongPtr(c, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(EnableWindow(c, FALSE));    // it was enabled
    EXPECT_FALSE(IsWindowEnabled(c));
    EXPECT_TRUE(EnableWindow(c, TRUE));      // it was disabled
    EXPECT_TRUE(IsWindowEnabled(c));
}

namespace {

// Counts the paints the widgets of a window get.
struct Paints : QObject {
    // Each paint event adds one, since the bool converts to 0 or 1. Returning false lets the
    // widget paint as usual, so counting changes nothing on screen.
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        count += e->type() == QEvent::Paint;
        return false;
    }
};

QImage on_screen(QWidget* top)
{
    // Grabs the real screen pixels of the native window and converts them to RGB32, so two grabs
    // compare pixel by pixel in one format.
    return QGuiApplication::primaryScreen()->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// A disabled top-level window (the frame under a modal dialog, or while a job prints) takes no
// mouse input, and neither greys nor repaints the windows in it: each of them keeps its own
// enabled state, and the window looks the same disabled and enabled again.
TEST_F(WindowTest, ADisabledTopLevelWindowTakesNoClicksAndItsWindowsLookAsTheyDid)
{
    HWND top = make_top();
    HWND own = make_child(top, 1);
    auto control = [top](const char* cls, const char* text, DWORD style, int x, int w, int h, int id) {
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, 10, w, h, top,
                              reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    };
    HWND button = control("Button", "Press", BS_PUSHBUTTON, 120, 80, 24, 2);
    HWND bar = control("Scrollbar", "", SBS_VERT, 210, 16, 120, 3);
    HWND edit = control("Edit", "some text", WS_BORDER, 240, 100, 22, 4);
    HWND label = control("Static", "A label", SS_LEFT, 240, 100, 20, 5);
    // In field order: size, SIF_ALL, range 0 to 99, page 10, position 40, track 0.
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 10, 40, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    // Lets the first paints settle before the reference image is taken.
    run_messages_for(50);
    QWidget* shell = window_widget(top)->window();
    const QImage before = on_screen(shell);
    Paints paints;
    shell->installEventFilter(&paints);
    // The filter goes on the shell and on every descendant, so a repaint of any widget in the
    // window is counted.
    for (QWidget* w : shell->findChildren<QWidget*>())
        w->installEventFilter(&paints);
    // Clicks the test's own child and the button. Only the child's WM_LBUTTONDOWN and the
    // WM_COMMAND that the button sends to top pass through logging_proc, so an enabled window
    // yields exactly those two.
    auto clicked = [&] {
        g_log.clear();
        for (HWND h : {own, button}) {
            send_mouse(h, WM_LBUTTONDOWN, 5, 5);
            send_mouse(h, WM_LBUTTONUP, 5, 5);
        }
        run_pending_messages();
        std::vector<UINT> got;
        for (const Logged& l : g_log)
            if (l.msg == WM_LBUTTONDOWN || l.msg == WM_COMMAND)
                got.push_back(l.msg);
        return got;
    };

    EXPECT_FALSE(EnableWindow(top, FALSE));
    run_messages_for(50);
    EXPECT_EQ(paints.count, 0) << "disabling repaints nothing";
    EXPECT_EQ(on_screen(shell), before) << "and changes no pixel";
    EXPECT_FALSE(IsWindowEnabled(top));
    EXPECT_TRUE(GetWindowLongPtr(top, GWL_STYLE) & WS_DISABLED);
    for (HWND h : {own, button, bar, edit, label})
        EXPECT_TRUE(IsWindowEnabled(h)) << "a child keeps its own state";
    EXPECT_EQ(clicked(), std::vector<UINT>{}) << "no click reaches the windows in it";
    // Activating the shell while it is disabled must not move the focus into any window inside it.
    shell->activateWindow();
    QCoreApplication::processEvents();
    for (HWND h : {own, button, bar, edit}) {
        EXPECT_NE(GetFocus(), h) << "activated while disabled, it gives no window in it the focus";
        QWidget* focused = QApplication::focusWidget();
        EXPECT_FALSE(focused && (focused == window_widget(h) || window_widget(h)->isAncestorOf(focused)));
    }
    EXPECT_EQ(on_screen(shell), before);

    // Only paints caused by enabling again are counted.
    paints.count = 0;
    EXPECT_TRUE(EnableWindow(top, TRUE));
    run_messages_for(50);
    EXPECT_EQ(paints.count, 0) << "enabling again repaints nothing";
    EXPECT_EQ(on_screen(shell), before);
    EXPECT_TRUE(IsWindowEnabled(top));
    EXPECT_EQ(clicked(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_COMMAND})) << "enabled, it takes clicks";
    // paints lives on the stack and dies at the end of the test, so the filters are removed before
    // any widget could call it afterwards.
    shell->removeEventFilter(&paints);
    for (QWidget* w : shell->findChildren<QWidget*>())
        w->removeEventFilter(&paints);
}

namespace {
// Holds the Edit class procedure returned by SetWindowLongPtr; tab_swallowing_proc passes every
// message it does not keep to it.
WNDPROC g_edit_proc = nullptr;
std::vector<UINT> g_sub_seen;
LRESULT tab_swallowing_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_KILLFOCUS || msg == WM_DESTROY)
        g_sub_seen.push_back(msg);
    // Tab is answered with 0 before the edit sees it, both as a key and as a character, so the
    // edit neither types it nor moves the focus.
    if ((msg == WM_KEYDOWN && wParam == VK_TAB) || (msg == WM_CHAR && wParam == '\t')) {
        g_sub_seen.push_back(msg);
        return 0;
    }
    return CallWindowProc(g_edit_proc, hwnd, msg, wParam, lParam);
}
} // namespace

TEST_F(WindowTest, SubclassedEditSwallowsTabAndSeesKillFocusBeforeItDies)
{
    HWND top = make_top();
    HWND edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 100, 20, top,
                               reinterpret_cast<HMENU>(intptr_t(130)), nullptr, nullptr);
    HWND other = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 30, 100, 20, top,
                                reinterpret_cast<HMENU>(intptr_t(131)), nullptr, nullptr);
    // SetWindowLongPtr returns the previous procedure, which becomes the target of CallWindowProc.
    g_edit_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(edit, GWL_WNDPROC, LONG_PTR(tab_swallowing_proc)));
    ASSERT_NE(g_edit_proc, nullptr);
    // The window is activated first so that SetFocus can give the edit real focus.
    window_widget(top)->window()->activateWindow();
    QCoreApplication::processEvents();
    SetFocus(edit);
    send_text(edit, "ab");
    send_key(edit, VK_TAB);
    send_text(edit, "c");
    run_pending_messages();
    char text[32];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "abc");    // the Tab reached neither the text nor the focus chain
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(g_sub_seen, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    (void)other;

    g_sub_seen.clear();
    // Destroying the parent sends the focused edit WM_KILLFOCUS and then WM_DESTROY, both through
    // the subclass.
    DestroyWindow(top);
    EXPECT_EQ(g_sub_seen, (std::vector<UINT>{WM_KILLFOCUS, WM_DESTROY}));
}

// A WS_POPUP window created with a parent handle is owned. GetParent returns the owner, and the
// owned window is destroyed before its owner, unlike a child, whose parent gets WM_DESTROY first.
TEST_F(WindowTest, OwnedTopLevelWindowsAreDestroyedWithTheirOwner)
{
    HWND top = make_top();
    register_test_class("Owned Panel");
    HWND panel = CreateWindowEx(0, "Owned Panel", "Panel", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 100,
                                top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(panel);
    EXPECT_EQ(GetParent(panel), top);
    g_log.clear();
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(panel));
    auto destroys = logged_of(WM_DESTROY);
    ASSERT_EQ(destroys.size(), 2u);
    EXPECT_EQ(destroys[0].hwnd, panel);
    EXPECT_EQ(destroys[1].hwnd, top);
}

TEST_F(WindowTest, AClickIntoAnEditMovesTheFocusWithKillAndSetFocus)
{
    HWND top = make_top();
    window_widget(top)->window()->activateWindow();
    QCoreApplication::processEvents();
    HWND a = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 100, 20, top,
                            reinterpret_cast<HMENU>(intptr_t(1)), nullptr, nullptr);
    HWND b = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 30, 100, 20, top,
                            reinterpret_cast<HMENU>(intptr_t(2)), nullptr, nullptr);
    // Statics, because a lambda used as a WNDPROC can't capture.
    static std::vector<std::pair<HWND, UINT>> seen;
    static WNDPROC base = nullptr;
    auto watch = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_SETFOCUS || m == WM_KILLFOCUS)
            seen.emplace_back(h, m);
        return CallWindowProc(base, h, m, w, l);
    };
    // Unary + turns the lambda into a plain function pointer. Both windows are of the Edit class,
    // so the procedure saved from a also serves b.
    base = reinterpret_cast<WNDPROC>(SetWindowLongPtr(a, GWL_WNDPROC, LONG_PTR(+watch)));
    SetWindowLongPtr(b, GWL_WNDPROC, LONG_PTR(+watch));
    SetFocus(a);
    // Lets the focus change settle before the log is cleared.
    QCoreApplication::processEvents();
    seen.clear();
    send_mouse(b, WM_LBUTTONDOWN, 5, 5);
    send_mouse(b, WM_LBUTTONUP, 5, 5);
    run_pending_messages();
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}));
}

TEST_F(WindowTest, TheCloseBoxSendsWmCloseWhoseDefaultDestroysTheWindow)
{
    HWND top = make_top();
    g_log.clear();
    // Closing the toolkit window goes through WM_CLOSE. logging_proc hands it to DefWindowProc,
    // which destroys the window.
    window_widget(top)->window()->close();
    EXPECT_FALSE(IsWindow(top));
    EXPECT_TRUE(logged(WM_DESTROY));

    // A procedure that keeps WM_CLOSE for itself keeps the window.
    register_test_class("Keeps Open", 0, [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // Answering WM_CLOSE with 0, without calling DefWindowProc, keeps the window alive and
        // visible.
        return m == WM_CLOSE ? 0 : DefWindowProc(h, m, w, l);
    });
    HWND kept = CreateWindowEx(0, "Keeps Open", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
    window_widget(kept)->window()->close();
    EXPECT_TRUE(IsWindow(kept));
    EXPECT_TRUE(IsWindowVisible(kept));
    DestroyWindow(kept);
}

namespace {
int g_paints = 0;
// Set inside WM_PAINT from whether current_paint_event finds an event for the window at that
// moment.
bool g_had_paint_event = false;
LRESULT painting_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT) {
        ++g_paints;
        g_had_paint_event = current_paint_event(hwnd) != nullptr;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // A red 10 by 10 square at the top left; everything else is left to the class background.
        RECT r{0, 0, 10, 10};
        HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &r, b);
        DeleteObject(b);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
} // namespace

TEST_F(WindowTest, UpdateWindowPaintsAtOnceOverTheClassBackground)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = painting_proc;
    wc.lpszClassName = "Painting";
    // In the COLORREF 0xC0C0C0 each channel is 0xC0, which is 192, as checked below.
    wc.hbrBackground = CreateSolidBrush(0xC0C0C0);
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, "Painting", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr,
                            nullptr, nullptr);
    g_paints = 0;
    // With erase TRUE the background is drawn, and UpdateWindow paints before it returns, so
    // g_paints is already counted.
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    EXPECT_GE(g_paints, 1);
    EXPECT_TRUE(g_had_paint_event);
    QImage shot = render_window(w);
    // (2,2) lies inside the red square; (40,30) lies outside it and shows the class background.
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(40, 30)), QColor(192, 192, 192));
    DestroyWindow(w);
    // The class uses this brush, so it is deleted only after the window is gone.
    DeleteObject(wc.hbrBackground);
}

TEST_F(WindowTest, QtWindowsParentedToOursKeepTheirInput)
{
    HWND top = make_top();
    QDialog box(window_widget(top)->window());
    auto* line = new QLineEdit(&box);
    box.show();
    // The key event goes straight to the toolkit line edit. It must change the text there and put
    // no WM_KEYDOWN in the program's queue.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    QCoreApplication::sendEvent(line, &press);
    EXPECT_EQ(line->text(), QString("q"));    // not taken into the program's queue
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    // A plain toolkit widget has no owning window; the widget of top maps back to top.
    EXPECT_EQ(widget_owner_window(line), nullptr);
    EXPECT_EQ(widget_owner_window(window_widget(top)), top);
}

// What a top-level window's style asks of the window manager's title bar, and no more: a
// dialog or a tool window gets a caption and a close box, never minimise or maximise buttons.
TEST_F(WindowTest, TheTitleBarHasOnlyWhatTheStyleAsksFor)
{
    // One case per row: the style to create with, whether an owner is given, and the title-bar
    // flags and fixed size expected.
    struct row {
        const char* name;
        DWORD style;
        DWORD ex_style;
        bool owned;
        bool close, minimise, maximise, tool, fixed;
    };
    const row rows[] = {
        {"frame", WS_OVERLAPPEDWINDOW, 0, false, true, true, true, false, false},
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, true, true, false, false, false, true},
        {"tool window", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, true, true, false, false, true, true},
        {"sizable tool window", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW, true, true,
         false, false, true, false},
        {"caption only", WS_POPUP | WS_CAPTION, 0, true, false, false, false, false, true},
    };
    HWND owner = make_top("Title Owner");
    register_test_class("Title Bar");
    for (const row& r : rows) {
        // Owned rows get an owner, so the popup styles are created as owned top-level windows.
        HWND hwnd = CreateWindowEx(r.ex_style, "Title Bar", "", r.style, 0, 0, 200, 100,
                                   r.owned ? owner : nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(hwnd) << r.name;
        QWidget* outer = window_widget(hwnd)->window();
        const Qt::WindowFlags f = outer->windowFlags();
        EXPECT_TRUE(f & Qt::CustomizeWindowHint) << r.name;
        EXPECT_TRUE(f & Qt::WindowTitleHint) << r.name;
        EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), r.close) << r.name;
        EXPECT_EQ(bool(f & Qt::WindowMinimizeButtonHint), r.minimise) << r.name;
        EXPECT_EQ(bool(f & Qt::WindowMaximizeButtonHint), r.maximise) << r.name;
        EXPECT_EQ((f & Qt::WindowType_Mask) == Qt::Tool, r.tool) << r.name;
        // The window is created with empty text, so the toolkit title holds only whitespace at
        // most.
        EXPECT_FALSE(outer->windowTitle().trimmed().size()) << r.name;
        // Without a sizing border the window manager is given one size only, and the program
        // still sizes the window as it likes.
        for (const SIZE asked : {SIZE{200, 100}, SIZE{260, 140}, SIZE{150, 90}}) {
            MoveWindow(hwnd, 10, 10, asked.cx, asked.cy, TRUE);
            RECT rect{};
            GetWindowRect(hwnd, &rect);
            EXPECT_EQ(rect.right - rect.left, asked.cx) << r.name;
            EXPECT_EQ(rect.bottom - rect.top, asked.cy) << r.name;
            EXPECT_EQ(outer->minimumSize() == outer->size() && outer->maximumSize() == outer->size(), r.fixed)
                << r.name << " at " << asked.cx << " x " << asked.cy;
        }
        DestroyWindow(hwnd);
    }
    DestroyWindow(owner);
}

// SW_RESTORE brings a minimised window back as it was before: maximised when it was.
TEST_F(WindowTest, RestoreBringsAMinimisedWindowBackAsItWas)
{
    struct row { const char* name; int before; bool maximised_after; };
    const row rows[] = {{"from maximised", SW_SHOWMAXIMIZED, true}, {"from normal", SW_SHOWNORMAL, false}};
    for (const row& r : rows) {
        // A new window for each row; make_top registers the class again and records the window for
        // TearDown.
        HWND top = make_top("Restore Top");
        ShowWindow(top, r.before);
        ShowWindow(top, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(top)) << r.name;
        ShowWindow(top, SW_RESTORE);
        EXPECT_FALSE(IsIconic(top)) << r.name;
        EXPECT_EQ(bool(IsZoomed(top)), r.maximised_after) << r.name;
        // After the first restore has brought a maximised window back to maximised, a second
        // restore returns it to normal size.
        ShowWindow(top, SW_RESTORE);
        EXPECT_FALSE(IsZoomed(top)) << r.name << ": a second restore un-maximises";
        DestroyWindow(top);
    }
}
