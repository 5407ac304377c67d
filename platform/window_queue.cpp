// The program's message queue and its loops: posting, taking, translating and dispatching
// messages, the loops nested in the toolkit's own, and timers.

#include "platform/window.h"

#include "platform/internal.h"
#include "platform/testing.h"
#include "platform/window_internal.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <deque>

namespace {

// ---- Queue --------------------------------------------------------------------------------
struct NativeInput {
    std::unique_ptr<QEvent> event;
    QPointer<QObject> receiver;
    Qt::KeyboardModifiers modifiers;
    int vk = 0;
};

std::deque<MSG> g_queue;
std::map<uint64_t, NativeInput> g_native;
uint64_t g_next_native = 1;
bool g_quit_pending = false;
int g_quit_code = 0;

struct Dispatching {
    HWND hwnd;
    UINT message;
    uint64_t native;
};
std::vector<Dispatching> g_dispatch;

DWORD tick_now()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return DWORD(clock.elapsed());
}

void forget_native(uint64_t id)
{
    if (id)
        g_native.erase(id);
}

// Old entries whose messages were eaten by an accelerator or dropped never come back.
void trim_native()
{
    while (g_native.size() > 256)
        g_native.erase(g_native.begin());
}

// The loops running now, innermost last: the program's own (GetMessage, PeekMessage) and the
// toolkit's (a popup menu's, a file or print dialog's exec).
enum class Loop { program, toolkit };
std::vector<Loop> g_loops;

struct ProgramLoop {
    ProgramLoop() { g_loops.push_back(Loop::program); }
    ~ProgramLoop() { g_loops.pop_back(); }
};

void dispatch_queue_inside_toolkit_loop();

class Waker : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Inside the toolkit's own loop nobody takes the program's messages: they are
        // dispatched here, as Win32's modal loops do.
        if (!g_loops.empty() && g_loops.back() == Loop::toolkit)
            dispatch_queue_inside_toolkit_loop();
        return true;
    }
};
Waker* waker()
{
    static Waker* w = new Waker;
    return w;
}

void wake_loop()
{
    QCoreApplication::postEvent(waker(), new QEvent(QEvent::User));
}

// ---- Timers -------------------------------------------------------------------------------
struct TimerRec {
    HWND hwnd;
    UINT_PTR id;
    TIMERPROC proc;
    QTimer* timer;
};
std::vector<TimerRec> g_timers;
UINT_PTR g_next_timer_id = 0x7000;

bool timer_waiting(HWND hwnd, UINT_PTR id)
{
    return std::any_of(g_queue.begin(), g_queue.end(), [&](const MSG& m) {
        return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id;
    });
}

} // namespace

uint64_t keep_native(QEvent* clone, QObject* receiver, Qt::KeyboardModifiers mods, int vk)
{
    uint64_t id = g_next_native++;
    NativeInput& in = g_native[id];
    in.event.reset(clone);
    in.receiver = receiver;
    in.modifiers = mods;
    in.vk = vk;
    trim_native();
    return id;
}

void push_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, uint64_t native,
                  bool front)
{
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = tick_now();
    QPoint p = QCursor::pos();
    m.pt = POINT{p.x(), p.y()};
    m.native = native;
    bool was_empty = g_queue.empty();
    if (front)
        g_queue.push_front(m);
    else
        g_queue.push_back(m);
    if (was_empty)
        wake_loop();
}

void kill_timers_of(HWND hwnd)
{
    for (auto it = g_timers.begin(); it != g_timers.end();) {
        if (it->hwnd == hwnd) {
            it->timer->stop();
            it->timer->deleteLater();
            it = g_timers.erase(it);
        } else {
            ++it;
        }
    }
}

QEvent* native_input_event(HWND hwnd, UINT msg)
{
    if (g_dispatch.empty())
        return nullptr;
    const Dispatching& d = g_dispatch.back();
    if (d.hwnd != hwnd || d.message != msg || !d.native)
        return nullptr;
    auto it = g_native.find(d.native);
    return it == g_native.end() ? nullptr : it->second.event.get();
}

QObject* native_receiver(HWND hwnd, UINT msg)
{
    if (g_dispatch.empty())
        return nullptr;
    const Dispatching& d = g_dispatch.back();
    if (d.hwnd != hwnd || d.message != msg)
        return nullptr;
    auto it = g_native.find(d.native);
    return it == g_native.end() ? nullptr : it->second.receiver.data();
}

// ---- Messages -------------------------------------------------------------------------------
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return call_window_proc(hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !live_window(hwnd))
        return FALSE;
    push_message(hwnd, msg, wParam, lParam, 0);
    return TRUE;
}

void PostQuitMessage(int exit_code)
{
    g_quit_pending = true;
    g_quit_code = exit_code;
    wake_loop();
}

int quit_exit_code()
{
    return g_quit_code;
}

void discard_pending_messages()
{
    for (const MSG& m : g_queue)
        forget_native(m.native);
    g_queue.clear();
    g_quit_pending = false;
    g_quit_code = 0;
    g_keys_down.clear();
    g_modifiers = Qt::NoModifier;
    g_wheel_rest = 0;
}

static bool message_matches(const MSG& m, HWND hwnd, UINT lo, UINT hi)
{
    if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd))
        return false;
    if (lo == 0 && hi == 0)
        return true;
    return m.message >= lo && m.message <= hi;
}

// The key and button state follows the input messages as they are taken from the queue.
static void note_input_state(const MSG& m)
{
    auto it = g_native.find(m.native);
    if (it == g_native.end())
        return;
    g_modifiers = it->second.modifiers;
    int vk = it->second.vk;
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
        g_keys_down.insert(vk);
    if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP)
        g_keys_down.erase(vk);
}

// What the system does as a mouse message is taken from the queue, before the program sees it:
// the window under the mouse picks the cursor, and a press activates the MDI child it lands in
// (unless the window answers WM_MOUSEACTIVATE with MA_NOACTIVATE).
static void before_mouse_message(const MSG& m)
{
    if (!live_window(g_capture))
        SendMessage(m.hwnd, WM_SETCURSOR, WPARAM(m.hwnd), MAKELPARAM(WORD(HTCLIENT), WORD(m.message)));
    const bool press = m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONDBLCLK || m.message == WM_RBUTTONDOWN
                       || m.message == WM_RBUTTONDBLCLK || m.message == WM_MBUTTONDOWN;
    if (!press || !live_window(m.hwnd))
        return;
    LRESULT answer = SendMessage(m.hwnd, WM_MOUSEACTIVATE, WPARAM(GetAncestorTopLevel(m.hwnd)),
                                 MAKELPARAM(WORD(HTCLIENT), WORD(m.message)));
    if (answer != MA_NOACTIVATE)
        if (QWidget* widget = window_widget(m.hwnd))
            activate_mdi_child_of(widget);
}

// A key typed belongs to no window until it is read: it goes to the window that has the focus
// then, so that a key typed ahead of a focus change (a character that hands the focus to an
// editor, a key that closes a dialog) reaches the window the change gave the focus to. The
// characters TranslateMessage gives are the key's window's, like any posted message.
static bool is_typed_key(const MSG& m)
{
    return m.native && (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_SYSKEYDOWN
                        || m.message == WM_SYSKEYUP);
}

static HWND reader_of(const MSG& m)
{
    if (is_typed_key(m))
        if (HWND focus = GetFocus())
            return focus;
    return m.hwnd;
}

// The toolkit event behind a key read for another window than the one it was typed into is
// handed back to that window's widget.
static void retarget_native(uint64_t id, HWND hwnd)
{
    auto it = g_native.find(id);
    if (it == g_native.end())
        return;
    auto* receiver = qobject_cast<QWidget*>(it->second.receiver.data());
    if (!receiver || widget_owner_window(receiver) != hwnd)
        it->second.receiver = key_widget(hwnd);
}

// Takes the first matching message whose window still lives; messages for dead windows are
// dropped on the way.
static bool take_message(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove)
{
    for (auto it = g_queue.begin(); it != g_queue.end();) {
        MSG m = *it;
        m.hwnd = reader_of(m);
        if (m.hwnd && !live_window(m.hwnd)) {
            forget_native(it->native);
            it = g_queue.erase(it);
            continue;
        }
        if (!message_matches(m, hwnd, lo, hi)) {
            ++it;
            continue;
        }
        *out = m;
        if (remove) {
            if (m.hwnd != it->hwnd)
                retarget_native(m.native, m.hwnd);
            g_queue.erase(it);
            note_input_state(*out);
            if (out->native && out->message >= WM_MOUSEMOVE && out->message <= WM_MBUTTONUP)
                before_mouse_message(*out);
        }
        return true;
    }
    return false;
}

namespace {
void dispatch_queue_inside_toolkit_loop()
{
    MSG m;
    while (!g_loops.empty() && g_loops.back() == Loop::toolkit && take_message(&m, nullptr, 0, 0, true)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}
} // namespace

ToolkitLoop::ToolkitLoop()
{
    g_loops.push_back(Loop::toolkit);
    if (!g_queue.empty())
        wake_loop();
}

ToolkitLoop::~ToolkitLoop()
{
    g_loops.pop_back();
}

int run_toolkit_dialog(QDialog& dialog)
{
    ToolkitLoop loop;
    return dialog.exec();
}

static bool take_quit(MSG* msg, bool remove)
{
    if (!g_quit_pending)
        return false;
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = WPARAM(g_quit_code);
    if (remove)
        g_quit_pending = false;
    return true;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max)
{
    ensure_system_classes();
    for (;;) {
        if (take_message(msg, hwnd, filter_min, filter_max, true))
            return TRUE;
        // The program's outermost loop is where destroyed windows' widgets are finally freed;
        // never from a loop nested inside a handler, whose widget may still be on the stack.
        // The loop's last turn frees them too: nothing after it would.
        const bool outermost = g_dispatch.empty() && modal_depth() == 0;
        const bool quit = take_quit(msg, true);
        if (outermost)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        free_dead_records();
        if (quit)
            return FALSE;
        if (outermost && run_idle_hook())
            continue;
        {
            ProgramLoop loop;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove)
{
    ensure_system_classes();
    {
        ProgramLoop loop;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    free_dead_records();
    bool rm = (remove & PM_REMOVE) != 0;
    if (take_message(msg, hwnd, filter_min, filter_max, rm))
        return TRUE;
    return take_quit(msg, rm) ? TRUE : FALSE;
}

bool get_message_while(MSG* msg, const std::function<bool()>& keep_going)
{
    for (;;) {
        if (!keep_going())
            return false;
        if (take_message(msg, nullptr, 0, 0, true))
            return true;
        if (g_quit_pending)
            return false;
        {
            ProgramLoop loop;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
}

void wake_message_loop()
{
    wake_loop();
}

BOOL WaitMessage()
{
    if (g_queue.empty() && !g_quit_pending)
        {
            ProgramLoop loop;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    auto it = g_native.find(msg->native);
    if (it == g_native.end())
        return FALSE;
    auto* key = static_cast<QKeyEvent*>(it->second.event.get());
    int ch = control_char(key, int(msg->wParam));
    if (!ch)
        return FALSE;
    UINT char_msg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    push_message(msg->hwnd, char_msg, WPARAM(ch), msg->lParam, msg->native, true);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg || !live_window(msg->hwnd))
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, UINT_PTR(msg->wParam), tick_now());
        return 0;
    }
    g_dispatch.push_back({msg->hwnd, msg->message, msg->native});
    LRESULT r = call_window_proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    g_dispatch.pop_back();
    bool key_down = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    if (!key_down)    // a key-down's event is still wanted by the WM_CHAR it gave
        forget_native(msg->native);
    return r;
}

// ---- Timers ---------------------------------------------------------------------------------
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc)
{
    ensure_system_classes();
    if (hwnd && !live_window(hwnd))
        return 0;
    if (!hwnd)
        id = g_next_timer_id++;
    KillTimer(hwnd, id);
    auto* t = new QTimer(waker());
    t->setInterval(int(std::max<UINT>(elapse_ms, USER_TIMER_MINIMUM)));
    t->setTimerType(Qt::PreciseTimer);
    QObject::connect(t, &QTimer::timeout, [hwnd, id, proc]() {
        if (hwnd && !live_window(hwnd))
            return;
        if (!timer_waiting(hwnd, id))
            push_message(hwnd, WM_TIMER, WPARAM(id), LPARAM(proc), 0);
    });
    t->start();
    g_timers.push_back({hwnd, id, proc, t});
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    for (auto it = g_timers.begin(); it != g_timers.end(); ++it) {
        if (it->hwnd == hwnd && it->id == id) {
            it->timer->stop();
            it->timer->deleteLater();
            g_timers.erase(it);
            auto& q = g_queue;
            q.erase(std::remove_if(q.begin(), q.end(), [&](const MSG& m) {
                        return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id;
                    }),
                    q.end());
            return TRUE;
        }
    }
    return FALSE;
}

