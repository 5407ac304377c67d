// The mouse as the program sees it: WM_SETCURSOR before each mouse message and the cursor it
// sets, presses that reach the program before the focus moves or an MDI child activates, and
// the MDI keys taken by the program alone.

#include "platform/win.h"
#include "platform/internal.h"
#include "platform/testing.h"
#include "platform/window_internal.h"
#include "tests/platform/ok_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <vector>

namespace {

struct Seen {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> g_seen;
HCURSOR g_parent_cursor = nullptr;    // the cursor the parent picks for its children

LRESULT watching_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SETCURSOR || msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN)
        g_seen.push_back({hwnd, msg, wParam, lParam});
    if (msg == WM_SETCURSOR && g_parent_cursor && HWND(wParam) != hwnd) {
        SetCursor(g_parent_cursor);
        return TRUE;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND make_window(const char* cls, HCURSOR cursor, HWND parent)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = watching_proc;
    wc.lpszClassName = cls;
    wc.hCursor = cursor;
    RegisterClass(&wc);
    DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    return CreateWindowEx(0, cls, "", style, parent ? 20 : 0, parent ? 20 : 0, parent ? 100 : 300,
                          parent ? 60 : 200, parent, parent ? reinterpret_cast<HMENU>(intptr_t(7)) : nullptr,
                          nullptr, nullptr);
}

class InputOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        g_parent_cursor = nullptr;
    }
    void TearDown() override { reset_after_test(); }
    ModalScript script;
};

Qt::CursorShape shape(HWND hwnd)
{
    return window_widget(hwnd)->cursor().shape();
}

} // namespace

TEST_F(InputOrderTest, EachMouseMessageIsPrecededByWmSetCursorWithItsHitTestAndMessage)
{
    HWND top = make_window("Cursor Top", nullptr, nullptr);
    HWND child = make_window("Cursor Child", LoadCursor(nullptr, IDC_CROSS), top);
    g_seen.clear();
    send_mouse(child, WM_MOUSEMOVE, 5, 5);
    send_mouse(child, WM_LBUTTONDOWN, 5, 5);
    run_pending_messages();
    std::vector<UINT> order;
    for (const Seen& s : g_seen)
        if (s.hwnd == child)
            order.push_back(s.msg);
    EXPECT_EQ(order, (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR, WM_LBUTTONDOWN}));
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(HWND(g_seen[0].wParam), child);
    EXPECT_EQ(short(LOWORD(g_seen[0].lParam)), HTCLIENT);
    EXPECT_EQ(HIWORD(g_seen[0].lParam), WM_MOUSEMOVE);
    // The default procedure offered it to the parent first.
    bool parent_asked = false;
    for (const Seen& s : g_seen)
        parent_asked |= s.hwnd == top && s.msg == WM_SETCURSOR && HWND(s.wParam) == child;
    EXPECT_TRUE(parent_asked);
    DestroyWindow(top);
}

TEST_F(InputOrderTest, TheClassCursorShowsUnlessTheParentOrTheWindowChoosesAnother)
{
    HWND top = make_window("Cursor Top", nullptr, nullptr);
    HWND child = make_window("Cursor Child", LoadCursor(nullptr, IDC_CROSS), top);
    window_widget(child)->setCursor(Qt::ArrowCursor);
    send_mouse(child, WM_MOUSEMOVE, 5, 5);
    run_pending_messages();
    EXPECT_EQ(shape(child), Qt::CrossCursor) << "the class cursor";

    g_parent_cursor = LoadCursor(nullptr, IDC_HAND);
    send_mouse(child, WM_MOUSEMOVE, 6, 6);
    run_pending_messages();
    EXPECT_EQ(shape(child), Qt::PointingHandCursor) << "SetCursor reaches the window under the mouse";

    // Without a class cursor, what SetCursor gave stays.
    g_parent_cursor = nullptr;
    HWND bare = make_window("Cursor Bare", nullptr, top);
    send_mouse(bare, WM_MOUSEMOVE, 5, 5);
    run_pending_messages();
    SetCursor(LoadCursor(nullptr, IDC_SIZEALL));
    send_mouse(bare, WM_MOUSEMOVE, 6, 6);
    run_pending_messages();
    EXPECT_EQ(shape(bare), Qt::SizeAllCursor);
    DestroyWindow(top);
}

TEST_F(InputOrderTest, ControlsHearTheMouseMoveWithNoButtonHeld)
{
    HWND top = make_window("Cursor Top", nullptr, nullptr);
    // Away from the windows other tests leave open.
    MoveWindow(top, 470, 360, 300, 200, TRUE);
    QWidget* shell = window_widget(top)->window();
    shell->show();
    shell->raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell));
    static WNDPROC base = nullptr;
    static int moves = 0;
    for (const char* cls : {"Button", "Edit", "Static", "ListBox", "msctls_trackbar32"}) {
        HWND control = CreateWindowEx(0, cls, "Go", WS_CHILD | WS_VISIBLE, 10, 10, 120, 40, top,
                                      reinterpret_cast<HMENU>(intptr_t(202)), nullptr, nullptr);
        ASSERT_TRUE(control) << cls;
        moves = 0;
        base = reinterpret_cast<WNDPROC>(SetWindowLongPtr(control, GWL_WNDPROC, LONG_PTR(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == WM_MOUSEMOVE && !(w & MK_LBUTTON))
                ++moves;
            return CallWindowProc(base, h, m, w, l);
        })));
        // Through the window system, which leaves out moves without a button for widgets that
        // do not track the mouse.
        const QPoint in_shell = window_widget(control)->mapTo(shell, QPoint(5, 5));
        QTest::mouseMove(shell->windowHandle(), in_shell);
        QTest::mouseMove(shell->windowHandle(), in_shell + QPoint(15, 3));
        run_pending_messages();
        EXPECT_GE(moves, 1) << cls;
        DestroyWindow(control);
        QTest::mouseMove(shell->windowHandle(), QPoint(250, 150));
    }
    DestroyWindow(top);
}

TEST_F(InputOrderTest, ASwallowedPressKeepsTheFocusAndAPassedOneMovesItFromTheProgramsMessage)
{
    HWND top = make_window("Cursor Top", nullptr, nullptr);
    window_widget(top)->window()->activateWindow();
    QApplication::processEvents();
    HWND a = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 100, 20, top,
                            reinterpret_cast<HMENU>(intptr_t(1)), nullptr, nullptr);
    HWND b = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 30, 100, 20, top,
                            reinterpret_cast<HMENU>(intptr_t(2)), nullptr, nullptr);
    static WNDPROC base = nullptr;
    static bool swallow = false;
    static bool in_press = false;
    static std::vector<bool> kill_inside_press;
    auto proc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_KILLFOCUS)
            kill_inside_press.push_back(in_press);
        if (m == WM_LBUTTONDOWN) {
            if (swallow)
                return 0;
            in_press = true;
            LRESULT r = CallWindowProc(base, h, m, w, l);
            in_press = false;
            return r;
        }
        return CallWindowProc(base, h, m, w, l);
    };
    base = reinterpret_cast<WNDPROC>(SetWindowLongPtr(a, GWL_WNDPROC, LONG_PTR(+proc)));
    SetWindowLongPtr(b, GWL_WNDPROC, LONG_PTR(+proc));
    SetFocus(a);
    QApplication::processEvents();
    kill_inside_press.clear();

    swallow = true;
    send_mouse(b, WM_LBUTTONDOWN, 5, 5);
    send_mouse(b, WM_LBUTTONUP, 5, 5);
    run_pending_messages();
    EXPECT_EQ(GetFocus(), a);
    EXPECT_TRUE(kill_inside_press.empty());
    EXPECT_FALSE(window_widget(b)->hasFocus());

    swallow = false;
    send_mouse(b, WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(GetFocus(), a) << "nothing moves while the toolkit delivers the press";
    send_mouse(b, WM_LBUTTONUP, 5, 5);
    run_pending_messages();
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(kill_inside_press, std::vector<bool>{true});
    DestroyWindow(top);
}

namespace {
HWND g_client = nullptr;
LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProc(hwnd, g_client, msg, wParam, lParam);
}
LRESULT child_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LBUTTONDOWN)
        g_seen.push_back({hwnd, msg, wParam, HWND(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)) == hwnd});
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}
} // namespace

TEST_F(InputOrderTest, APressActivatesItsMdiChildFromTheLoopAndTheMdiKeysAreTheProgramsAlone)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = frame_proc;
    wc.lpszClassName = "Order Frame";
    RegisterClass(&wc);
    wc.lpfnWndProc = child_proc;
    wc.lpszClassName = "Order Child";
    RegisterClass(&wc);
    HWND frame = CreateWindowEx(0, "Order Frame", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500, nullptr,
                                nullptr, nullptr, nullptr);
    CLIENTCREATESTRUCT ccs{nullptr, 20000};
    g_client = CreateWindowEx(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 700, 500, frame,
                              reinterpret_cast<HMENU>(intptr_t(1)), nullptr, &ccs);
    HWND a = CreateMDIWindow("Order Child", "A", 0, 0, 0, 200, 150, g_client, nullptr, 0);
    HWND b = CreateMDIWindow("Order Child", "B", 0, 250, 0, 200, 150, g_client, nullptr, 0);
    HWND c = CreateMDIWindow("Order Child", "C", 0, 0, 200, 200, 150, g_client, nullptr, 0);
    auto active = [] { return HWND(SendMessage(g_client, WM_MDIGETACTIVE, 0, 0)); };
    ASSERT_EQ(active(), c);
    g_seen.clear();
    send_mouse(a, WM_LBUTTONDOWN, 10, 10);
    EXPECT_EQ(active(), c) << "the toolkit's press activates nothing";
    send_mouse(a, WM_LBUTTONUP, 10, 10);
    run_pending_messages(frame, nullptr, g_client);
    EXPECT_EQ(active(), a);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_TRUE(g_seen[0].lParam) << "active by the time the program hears of the press";

    // Ctrl+Tab and Ctrl+F6 step once each through the client's own order (creation order).
    struct Step {
        int vk;
        UINT mods;
        HWND then;
    };
    const Step steps[] = {{VK_TAB, MK_CONTROL, b}, {VK_F6, MK_CONTROL, c}, {VK_TAB, MK_CONTROL, a},
                          {VK_TAB, MK_CONTROL | MK_SHIFT, c}, {VK_F6, MK_CONTROL | MK_SHIFT, b}};
    for (const Step& s : steps) {
        send_key(active(), s.vk, s.mods);
        run_pending_messages(frame, nullptr, g_client);
        EXPECT_EQ(active(), s.then) << "key " << s.vk << " mods " << s.mods;
    }
    DestroyWindow(frame);
}

// ---- Keys typed ahead ------------------------------------------------------------------------
// A window that takes typing as a sheet does: a character gives the focus to its editor and
// makes the character the editor's text, Down stores the editor's text and makes a new
// editor, F2 asks a question in a modal box and F3 in a message box. Every key of a burst typed faster than the program
// reads them must reach the window that has the focus when the key is read.
namespace {

constexpr int typing_editor_id = 320;
std::vector<std::string> g_stored;
WNDPROC g_edit_base = nullptr;

LRESULT typing_editor_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_KEYDOWN && (wParam == VK_DOWN || wParam == VK_F2)) {
        SendMessage(GetParent(hwnd), msg, wParam, lParam);
        return 0;
    }
    return CallWindowProc(g_edit_base, hwnd, msg, wParam, lParam);
}

void make_typing_editor(HWND sheet)
{
    HWND editor = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 120, 20, sheet,
                                 reinterpret_cast<HMENU>(intptr_t(typing_editor_id)), nullptr, nullptr);
    g_edit_base = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(editor, GWL_WNDPROC, LONG_PTR(typing_editor_proc)));
}

void store_and_move_down(HWND sheet)
{
    HWND editor = GetDlgItem(sheet, typing_editor_id);
    char text[64] = "";
    GetWindowText(editor, text, sizeof text);
    g_stored.push_back(text);
    SetFocus(sheet);
    DestroyWindow(editor);
    make_typing_editor(sheet);
}

LRESULT typing_sheet_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CHAR: {
        HWND editor = GetDlgItem(hwnd, typing_editor_id);
        const char typed[2] = {char(wParam), '\0'};
        SetFocus(editor);
        SetWindowText(editor, typed);
        SendMessage(editor, EM_SETSEL, 1, 1);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_DOWN)
            store_and_move_down(hwnd);
        if (wParam == VK_F2)
            DialogBoxIndirectParam(nullptr, &ok_box, hwnd, ok_box_proc, 0);
        if (wParam == VK_F3)
            MessageBox(hwnd, "Refused", "Error", MB_OK | MB_ICONERROR);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The typing sheet with its editor in a top-level window, and the box its F2 opens.
HWND make_typing_sheet(HWND top)
{
    register_dialog_template(&ok_box);
    WNDCLASS wc{};
    wc.lpfnWndProc = typing_sheet_proc;
    wc.lpszClassName = "Typing Sheet";
    RegisterClass(&wc);
    HWND sheet = CreateWindowEx(0, "Typing Sheet", "", WS_CHILD | WS_VISIBLE, 0, 0, 280, 180, top,
                                reinterpret_cast<HMENU>(intptr_t(5)), nullptr, nullptr);
    make_typing_editor(sheet);
    return sheet;
}

struct TypedKey {
    int vk;           // 0: the characters of text
    const char* text;
};

} // namespace

TEST_F(InputOrderTest, EveryKeyTypedAheadReachesTheWindowThatHasTheFocusWhenItIsRead)
{
    HWND top = make_window("Cursor Top", nullptr, nullptr);
    HWND sheet = make_typing_sheet(top);
    const struct {
        const char* what;
        std::vector<TypedKey> keys;
        std::vector<std::string> stored;
    } rows[] = {
        {"two characters: the first hands the focus to the editor, the second is read there",
         {{0, "12"}, {VK_DOWN, ""}},
         {"12"}},
        {"rows typed in one burst, each Down giving the focus back to the sheet",
         {{0, "12"}, {VK_DOWN, ""}, {0, "34"}, {VK_DOWN, ""}, {0, "567"}, {VK_DOWN, ""}},
         {"12", "34", "567"}},
        {"a modal box closed by the next key, and the keys after it",
         {{0, "8"}, {VK_F2, ""}, {VK_RETURN, ""}, {0, "9"}, {VK_DOWN, ""}},
         {"89"}},
    };
    for (const auto& r : rows) {
        g_stored.clear();
        SetFocus(sheet);
        run_pending_messages();
        // The box is closed by the typed Enter; an answer keeps it open until then.
        push_modal_answer("DialogBox", [](ModalShown&) { return MODAL_KEEP_OPEN; });
        for (const TypedKey& k : r.keys) {
            if (k.vk)
                post_key(sheet, k.vk);
            else
                post_text(sheet, k.text);
        }
        run_pending_messages();
        EXPECT_EQ(g_stored, r.stored) << r.what;
        clear_modal_script();
    }
    DestroyWindow(top);
}

namespace {
// A key as the window system's plugin queues it for the toolkit, addressed to a window.
void type_into_window_system(QWindow* window, int key, const char* text)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, type, key, Qt::NoModifier, QString::fromLatin1(text));
}
} // namespace

// The keys typed right after the one that opens a modal box come from the window system still
// addressed to the window the box blocks, as long as the window manager has not moved the
// keyboard to the box: they are the box's, and the ones after the key that closes it go to the
// window the focus returns to.
TEST_F(InputOrderTest, KeysTheWindowSystemStillGivesTheBlockedWindowReachTheModalBox)
{
    HWND top = make_window("Cursor Top", nullptr, nullptr);
    HWND sheet = make_typing_sheet(top);
    QWindow* blocked = window_widget(top)->window()->windowHandle();
    ASSERT_TRUE(blocked);
    SetFocus(sheet);
    run_pending_messages();
    g_stored.clear();
    static QWindow* s_blocked = nullptr;
    s_blocked = blocked;
    static int s_answered = 0;
    s_answered = 0;
    // Inside the box's loop: what the window system gives the blocked window, the box not yet
    // active.
    push_modal_answer("DialogBox", [](ModalShown&) {
        ++s_answered;
        type_into_window_system(s_blocked, Qt::Key_Return, "\r");
        type_into_window_system(s_blocked, Qt::Key_9, "9");
        type_into_window_system(s_blocked, Qt::Key_Down, "");
        return MODAL_KEEP_OPEN;
    });
    set_modal_watchdog_ms(1000);
    post_text(sheet, "8");
    post_key(sheet, VK_F2);
    run_pending_messages();
    EXPECT_EQ(s_answered, 1);
    EXPECT_TRUE(unanswered_modals().empty()) << "the typed Enter closed the box";
    EXPECT_EQ(g_stored, (std::vector<std::string>{"89"}));
    clear_modal_script();
    DestroyWindow(top);
}

namespace {
// A modal window as the keyboard meets it: once it is active, Enter and the keys after it are
// typed to it; as it goes, what the window system has been asked until then is done (it answers
// the program's requests in order) and the focus window noted.
class ModalKeyboardWatch : public QObject {
public:
    ModalKeyboardWatch() { qApp->installEventFilter(this); }
    ~ModalKeyboardWatch() override { qApp->removeEventFilter(this); }
    ModalKeyboardWatch(const ModalKeyboardWatch&) = delete;
    ModalKeyboardWatch& operator=(const ModalKeyboardWatch&) = delete;
    int typed = 0;
    int gone = 0;
    QWindow* focus_then = nullptr;

    bool eventFilter(QObject* obj, QEvent* e) override
    {
        auto* widget = qobject_cast<QWidget*>(obj);
        if (!widget || !widget->isWindow() || !widget->isModal())
            return false;
        if (e->type() == QEvent::WindowActivate && typed++ == 0) {
            QWindow* box = widget->windowHandle();
            type_into_window_system(box, Qt::Key_Return, "\r");
            type_into_window_system(box, Qt::Key_7, "7");
            type_into_window_system(box, Qt::Key_Down, "");
        } else if (e->type() == QEvent::Hide) {
            ++gone;
            QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::ExcludeUserInputEvents);
            focus_then = QGuiApplication::focusWindow();
        }
        return false;
    }
};
} // namespace

// A modal box ended by a key gives the keyboard to its owner before its window goes: a window
// manager moves the keyboard only once it sees the box go, and the keys typed in between would
// go to the window manager. The keys the window system still gives the box go where the focus
// is, whether the box is gone or only hidden.
TEST_F(InputOrderTest, ABoxEndedByAKeyGivesItsOwnerTheKeyboardBeforeItGoesAndTheKeysAfterReachIt)
{
    HWND top = make_window("Cursor Top", nullptr, nullptr);
    HWND sheet = make_typing_sheet(top);
    QWindow* owner = window_widget(top)->window()->windowHandle();
    ASSERT_TRUE(owner);
    set_modal_runs_itself([](const ModalShown& shown) { return shown.kind == "MessageBox"; });
    const struct {
        const char* what;
        int opens;
    } rows[] = {{"a dialog box", VK_F2}, {"a message box", VK_F3}};
    for (const auto& r : rows) {
        g_stored.clear();
        SetFocus(sheet);
        run_pending_messages();
        EXPECT_EQ(QGuiApplication::focusWindow(), owner) << r.what;
        if (r.opens == VK_F2)
            push_modal_answer("DialogBox", [](ModalShown&) { return MODAL_KEEP_OPEN; });
        ModalKeyboardWatch watch;
        post_key(sheet, r.opens);
        run_pending_messages();
        EXPECT_EQ(watch.typed, 1) << r.what << ": the box was active";
        EXPECT_EQ(watch.gone, 1) << r.what;
        EXPECT_EQ(watch.focus_then, owner) << r.what;
        EXPECT_EQ(g_stored, (std::vector<std::string>{"7"})) << r.what;
        EXPECT_TRUE(unanswered_modals().empty()) << r.what << ": the typed Enter closed the box";
        clear_modal_script();
    }
    set_modal_runs_itself(nullptr);
    DestroyWindow(top);
}

// A key the window system addressed to a window that is gone (the error box the Enter before it
// closed) goes to the top-level window holding the focus; a key for a window the program still
// has keeps its window, hidden or blocked ones too, which the toolkit routes itself.
TEST(KeyAddress, AKeyForAGoneWindowGoesToTheFocusTopLevelAndAnyOtherKeepsItsWindow)
{
    constexpr uintptr_t box = 0x400120;
    constexpr uintptr_t frame = 0x400011;
    constexpr uintptr_t no_focus = 0;
    struct Row {
        const char* what;
        bool alive;
        uintptr_t focus_top;
        uintptr_t expected;
    };
    const Row rows[] = {
        {"gone, the frame holds the focus", false, frame, frame},
        {"gone, no window holds the focus", false, no_focus, box},
        {"hidden", true, frame, box},
        {"blocked by a modal box", true, frame, box},
        {"ordinary, holding the focus", true, box, box},
    };
    for (const Row& row : rows)
        EXPECT_EQ(key_window_for(box, row.alive, row.focus_top), row.expected) << row.what;
}
