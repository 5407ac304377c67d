// Windows, classes and procedures; the message queue and loop; timers, focus and capture.
//
// Every input event Qt delivers to a window's widget is taken out of Qt's hands and put into
// the program's own queue as a message, so that GetMessage, the accelerators, the dialog keys
// and the window procedures (subclasses first) see it as the program expects. When the message
// reaches the control's own class procedure, the original Qt event is handed back to the widget.

#include "platform/window.h"
#include "platform/system.h"

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/internal.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/testing.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <new>
#include <sys/mman.h>
#include <cstring>
#include <deque>
#include <set>
#include <unordered_set>

namespace {

// ---- Handles ------------------------------------------------------------------------------
// A window's record lives at an address that no later record is given, so that a handle kept
// after its window died never names another window: only the set of live records decides what
// a handle still does, and a dead handle is never followed. Records are freed once no procedure
// of theirs runs any more; their memory goes back to the system a page at a time.
class RecordArena {
public:
    Window* make()
    {
        // A record never straddles two pages, so that a page whose records all died holds
        // nothing else.
        if (next_ % kPage + kSlot > kPage)
            next_ += kPage - next_ % kPage;
        if (!reserve() || next_ + kSlot > reserved_)
            return new Window;    // the range is used up: the heap, never reused while held
        char* at = base_ + next_;
        next_ += kSlot;
        size_t page = size_t(at - base_) / kPage;
        if (page >= live_per_page_.size())
            live_per_page_.resize(page + 1, 0);
        ++live_per_page_[page];
        return new (at) Window;
    }
    void free(Window* w)
    {
        char* at = reinterpret_cast<char*>(w);
        if (!base_ || at < base_ || at >= base_ + reserved_) {
            delete w;
            return;
        }
        w->~Window();
        size_t page = size_t(at - base_) / kPage;
        if (--live_per_page_[page] == 0 && (page + 1) * kPage <= next_)
            madvise(base_ + page * kPage, kPage, MADV_DONTNEED);
    }

private:
    static constexpr size_t kPage = 4096;
    static constexpr size_t kSlot = (sizeof(Window) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t)
                                    * alignof(std::max_align_t);
    static_assert(kSlot <= kPage);
    static constexpr size_t kReserved = size_t(1) << 36;     // address space only
    // Where the system allows less (valgrind does), a smaller range, down to this; the heap
    // would hand a freed record's address to a new window, and a stale handle would name it.
    static constexpr size_t kLeast = size_t(1) << 30;
    bool reserve()
    {
        if (base_ || failed_)
            return base_ != nullptr;
        for (size_t size = kReserved; size >= kLeast && !base_; size /= 2) {
            void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (p != MAP_FAILED) {
                base_ = static_cast<char*>(p);
                reserved_ = size;
            }
        }
        failed_ = base_ == nullptr;
        return !failed_;
    }
    char* base_ = nullptr;
    size_t reserved_ = 0;
    bool failed_ = false;
    size_t next_ = 0;
    std::vector<uint16_t> live_per_page_;
};

RecordArena& record_arena()
{
    static RecordArena arena;
    return arena;
}
std::unordered_set<Window*>& live_set()
{
    static std::unordered_set<Window*> live;
    return live;
}
// Top-level windows in the order they were made.
std::vector<HWND>& top_levels()
{
    static std::vector<HWND> tops;
    return tops;
}
// Dead records waiting until no procedure of theirs runs.
std::vector<Window*>& dead_records()
{
    static std::vector<Window*> dead;
    return dead;
}
size_t g_records = 0;      // records made and not yet freed

void free_dead_records()
{
    auto& dead = dead_records();
    size_t kept = 0;
    for (size_t i = 0; i < dead.size(); ++i) {
        Window* w = dead[i];
        if (w->busy > 0) {
            dead[kept++] = w;
            continue;
        }
        record_arena().free(w);
        --g_records;
    }
    dead.resize(kept);
}
std::map<std::string, std::unique_ptr<WindowClass>>& class_table()
{
    static std::map<std::string, std::unique_ptr<WindowClass>> table;
    return table;
}

std::string lower(const char* s)
{
    std::string out = s ? s : "";
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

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
QEvent* g_replaying = nullptr;
int g_pump_depth = 0;

Qt::KeyboardModifiers g_modifiers;
std::set<int> g_keys_down;
HWND g_focus = nullptr;
HWND g_capture = nullptr;
HWND g_mouse_window = nullptr;     // the window the mouse was last seen over
bool g_setting_focus = false;
int g_wheel_rest = 0;

struct PaintState {
    HWND hwnd;
    QPaintEvent* event;
};
std::vector<PaintState> g_painting;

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

void push_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, uint64_t native,
                  bool front = false)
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

// ---- Keys ---------------------------------------------------------------------------------
struct KeyMap {
    int qt;
    int vk;
};
const KeyMap kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU}, {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE}, {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT}, {Qt::Key_Slash, VK_DIVIDE}, {Qt::Key_Clear, VK_CLEAR},
};

int key_vk(const QKeyEvent* e)
{
    int k = e->key();
    bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9)
        return VK_NUMPAD0 + (k - Qt::Key_0);
    if (keypad && k == Qt::Key_Period)
        return VK_DECIMAL;
    if (!keypad && (k == Qt::Key_Plus || k == Qt::Key_Minus || k == Qt::Key_Asterisk || k == Qt::Key_Slash))
        return int(k);   // the main keyboard's characters
    if (int vk = qt_key_to_vk(k))
        return vk;
    // Every other character key ('%', '.', ',' ...) is its ASCII code, as these four are, so
    // that it travels the loop and gives its WM_CHAR to whichever window has the focus.
    return k > 0x20 && k < 0x7F ? int(k) : 0;
}

bool is_alt_only(Qt::KeyboardModifiers m)
{
    return (m & Qt::AltModifier) && !(m & Qt::ControlModifier);
}

LPARAM key_lparam(const QKeyEvent* e, bool up)
{
    LPARAM lp = 1;    // repeat count
    if (e->modifiers() & Qt::AltModifier)
        lp |= LPARAM(1) << 29;
    if (up)
        lp |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
    return lp;
}


// ---- Mouse --------------------------------------------------------------------------------
WPARAM mouse_flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    WPARAM w = 0;
    if (buttons & Qt::LeftButton)
        w |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        w |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        w |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        w |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        w |= MK_CONTROL;
    return w;
}

LPARAM point_lparam(int x, int y)
{
    return MAKELPARAM(WORD(int16_t(x)), WORD(int16_t(y)));
}

UINT button_message(QEvent::Type type, Qt::MouseButton button, bool dblclks)
{
    bool dbl = type == QEvent::MouseButtonDblClick;
    bool up = type == QEvent::MouseButtonRelease;
    switch (button) {
    case Qt::LeftButton:
        return up ? WM_LBUTTONUP : (dbl && dblclks) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    case Qt::RightButton:
        return up ? WM_RBUTTONUP : (dbl && dblclks) ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
    case Qt::MiddleButton:
        return up ? WM_MBUTTONUP : WM_MBUTTONDOWN;
    default:
        return 0;
    }
}

bool class_has_dblclks(Window* w)
{
    return w->cls && (w->cls->system || (w->cls->wc.style & CS_DBLCLKS));
}

// ---- Activation of top-level windows ------------------------------------------------------
// On Win32, SetFocus activates the top-level window of the new focus before it returns. A
// window manager activates a window when it comes to it: it may drop the request (X11 ignores a
// focus request stamped before its own last focus change), or activate, before or after it has
// answered the program's request, the window it was about to activate anyway (a panel just
// clicked, the window under a dialog that closed). So for a while after the request the layer
// asks again whenever the top-level window that holds the focus is not the active one, and
// takes an activation of another of the program's windows that no key or button of the user
// led to for such a late one.

// How often and for how long: long enough for a window manager working through a burst of
// requests (a start under valgrind), short enough that a window the user activates by its
// title bar meanwhile is not taken away from him for long.
constexpr int activation_retry_ms = 50;
constexpr int activation_retries = 20;

QPointer<QWidget> g_wanted_top;   // asked to be active, and watched while retries are left
int g_retries_left = 0;
bool g_input_elsewhere = false;   // a key or button pressed in another window since the request

QWidget* focus_top()
{
    QWidget* w = live_window(g_focus) ? g_focus->widget.data() : nullptr;
    return w ? w->window() : nullptr;
}

void ask_window_system(QWidget* top)
{
    if (!emulated_activation_dropped())
        top->activateWindow();
}

QTimer* retry_timer();

void retry_activation()
{
    QWidget* top = g_wanted_top;
    if (!top || !top->isVisible() || focus_top() != top || g_input_elsewhere || --g_retries_left < 0) {
        g_wanted_top = nullptr;
        return;
    }
    if (!top->isActiveWindow())
        ask_window_system(top);
    retry_timer()->start();
}

QTimer* retry_timer()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(qApp);
        timer->setSingleShot(true);
        timer->setInterval(activation_retry_ms);
        QObject::connect(timer, &QTimer::timeout, retry_activation);
    }
    return timer;
}

// The user chose a window himself: a late activation of it is his.
void note_user_input(QObject* obj, QEvent::Type type)
{
    if (!g_wanted_top || (type != QEvent::KeyPress && type != QEvent::MouseButtonPress &&
                          type != QEvent::MouseButtonDblClick))
        return;
    if (auto* widget = qobject_cast<QWidget*>(obj); widget && widget->window() != g_wanted_top)
        g_input_elsewhere = true;
}

// An activation of another window while the one holding the focus is still being asked for,
// with no input of the user to it: asked over instead of followed.
bool late_activation(QWidget* now)
{
    QWidget* top = g_wanted_top;
    if (!top || now->window() == top || g_input_elsewhere || g_retries_left <= 0 ||
        focus_top() != top || !top->isVisible())
        return false;
    ask_window_system(top);
    retry_timer()->start();
    return true;
}

void activate_mdi_child_of(QWidget* widget)
{
    for (QWidget* p = widget; p; p = p->parentWidget()) {
        auto* sub = qobject_cast<QMdiSubWindow*>(p);
        if (!sub)
            continue;
        if (QMdiArea* area = sub->mdiArea(); area && area->currentSubWindow() != sub)
            area->setActiveSubWindow(sub);
        return;
    }
}

// ---- The input filter ----------------------------------------------------------------------
class InputFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e == g_replaying)
            return false;
        note_user_input(obj, e->type());
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return take_key(obj, static_cast<QKeyEvent*>(e));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return take_mouse(obj, static_cast<QMouseEvent*>(e));
        case QEvent::Wheel:
            return take_wheel(obj, static_cast<QWheelEvent*>(e));
        case QEvent::ContextMenu:
            return take_context_menu(obj, static_cast<QContextMenuEvent*>(e));
        case QEvent::Paint:
            ask_colors(obj);
            return false;
        default:
            return false;
        }
    }

private:
    // A control asks its parent for its colours each time it paints, as the parent may change
    // them at any time.
    static void ask_colors(QObject* obj)
    {
        auto* widget = qobject_cast<QWidget*>(obj);
        HWND hwnd = widget ? widget_window(widget) : nullptr;
        Window* w = live_window(hwnd);
        if (w && w->widget == widget && w->child && w->cls && w->cls->system && w->created)
            refresh_control_colors(hwnd);
    }

    static bool take_key(QObject* obj, QKeyEvent* e)
    {
        auto* widget = qobject_cast<QWidget*>(obj);
        HWND hwnd = widget ? widget_owner_window(widget) : nullptr;
        if (!hwnd)
            return false;
        int vk = key_vk(e);
        if (!vk)
            return false;
        bool up = e->type() == QEvent::KeyRelease;
        UINT msg = is_alt_only(e->modifiers()) || vk == VK_F10 ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN)
                                                               : (up ? WM_KEYUP : WM_KEYDOWN);
        auto* clone = new QKeyEvent(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                                    e->nativeVirtualKey(), e->nativeModifiers(), e->text(),
                                    e->isAutoRepeat(), ushort(e->count()));
        uint64_t id = keep_native(clone, obj, e->modifiers(), vk);
        push_message(hwnd, msg, WPARAM(vk), key_lparam(e, up), id);
        return true;
    }

    static bool take_mouse(QObject* obj, QMouseEvent* e)
    {
        auto* widget = qobject_cast<QWidget*>(obj);
        HWND hwnd = widget ? widget_window(widget) : nullptr;
        // A move over a part of a control (a list's viewport) with no button held is the
        // control's; the toolkit would drop it.
        const bool part = !hwnd && widget && e->type() == QEvent::MouseMove && e->buttons() == Qt::NoButton;
        if (part)
            hwnd = widget_owner_window(widget);
        if (!hwnd)
            return false;
        Window* w = live_window(hwnd);
        if (!w || w->mdi_client || (part && (!w->cls || !w->cls->system)))
            return false;
        // The frame around the client (an MDI child's title bar and borders) is the toolkit's.
        if (!part && widget != w->widget)
            return false;
        if (g_capture && g_capture != hwnd && live_window(g_capture))
            hwnd = g_capture;
        g_mouse_window = hwnd;
        UINT msg = e->type() == QEvent::MouseMove
                       ? WM_MOUSEMOVE
                       : button_message(e->type(), e->button(), class_has_dblclks(w));
        if (!msg)
            return false;
        QWidget* target = window_widget(hwnd);
        QPoint p = target ? target->mapFromGlobal(e->globalPosition().toPoint()) : e->position().toPoint();
        auto* clone = new QMouseEvent(e->type(), e->position(), e->scenePosition(),
                                      e->globalPosition(), e->button(), e->buttons(),
                                      e->modifiers());
        uint64_t id = keep_native(clone, obj, e->modifiers(), 0);
        push_message(hwnd, msg, mouse_flags(e->buttons(), e->modifiers()), point_lparam(p.x(), p.y()), id);
        return true;
    }

    static bool take_wheel(QObject* obj, QWheelEvent* e)
    {
        auto* widget = qobject_cast<QWidget*>(obj);
        HWND hwnd = widget ? widget_owner_window(widget) : nullptr;
        if (!hwnd)
            return false;
        if (live_window(g_focus))
            hwnd = g_focus;
        g_wheel_rest += e->angleDelta().y();
        QPoint g = e->globalPosition().toPoint();
        // Small deltas (touchpads) are gathered into whole notches.
        while (std::abs(g_wheel_rest) >= WHEEL_DELTA) {
            int step = g_wheel_rest > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
            g_wheel_rest -= step;
            WPARAM wp = MAKEWPARAM(WORD(mouse_flags(e->buttons(), e->modifiers())), WORD(int16_t(step)));
            push_message(hwnd, WM_MOUSEWHEEL, wp, point_lparam(g.x(), g.y()), 0);
        }
        return true;
    }

    static bool take_context_menu(QObject* obj, QContextMenuEvent* e)
    {
        auto* widget = qobject_cast<QWidget*>(obj);
        HWND hwnd = widget ? widget_window(widget) : nullptr;
        Window* w = live_window(hwnd);
        if (!w)
            return false;
        // Own windows get WM_CONTEXTMENU from the right button's release, as the default
        // procedure sends it.
        if (!w->cls || !w->cls->system)
            return true;
        QPoint g = e->globalPos();
        SendMessage(hwnd, WM_CONTEXTMENU, WPARAM(hwnd), point_lparam(g.x(), g.y()));
        return true;
    }
};

void install_input_filter()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    auto* filter = new InputFilter;
    filter->setParent(qApp); // goes with the application
    qApp->installEventFilter(filter);
    QObject::connect(qApp, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
        if (g_setting_focus || !now)
            return;
        HWND hwnd = widget_owner_window(now);
        if (hwnd && hwnd != g_focus && !late_activation(now))
            SetFocus(hwnd);
    });
}

} // namespace
void layout_window_bars(HWND hwnd);
QSize client_size(HWND hwnd);

// ---- Outer rectangles of top-level windows ------------------------------------------------
// A top-level window's rectangle takes in the frame the window system draws around it, while
// Qt's geometry is the inside. Qt measures the frame only once the native window exists, and
// until then move() gives the frame's place. A window is therefore made native when it is
// first measured or placed, with its inside put where its frame's place says; from then on
// its children's places on the screen are right too, before it is shown. At creation the
// frame a window of the same kind gets stands in, so that making it stays cheap.
namespace {

std::map<int, QMargins>& expected_margins()
{
    static std::map<int, QMargins> table;
    return table;
}

QMargins expected_frame_margins(QWidget* o)
{
    const int flags = int(o->windowFlags());
    auto it = expected_margins().find(flags);
    if (it != expected_margins().end())
        return it->second;
    QWidget probe(nullptr, o->windowFlags());
    probe.winId();
    QMargins m = probe.windowHandle() ? probe.windowHandle()->frameMargins() : QMargins();
    expected_margins()[flags] = m;
    return m;
}

bool native_made(QWidget* o)
{
    return o->testAttribute(Qt::WA_WState_Created) && o->windowHandle();
}

// The frame the window system reports. A window manager decorates a window only once it is
// mapped, so until then it reports none; a test may stand in for such a window manager.
QMargins reported_frame_margins(QWidget* o)
{
    if (const QMargins* emulated = emulated_window_manager_frame())
        return emulated_frame_decorated(o) ? *emulated : QMargins();
    return o->windowHandle()->frameMargins();
}

// The frame of a native window: the reported one once the window is up; before, the one a
// window of its kind got, so that a window is placed and measured by the same frame before
// and after the window manager decorates it.
QMargins native_window_margins(QWidget* o)
{
    QMargins m = reported_frame_margins(o);
    if (o->isVisible() && !m.isNull()) {
        // What the window system tells once a window is up is the better guess for the next.
        expected_margins()[int(o->windowFlags())] = m;
        return m;
    }
    if (m.isNull())
        if (auto it = expected_margins().find(int(o->windowFlags())); it != expected_margins().end())
            return it->second;
    return m;
}

QMargins native_frame_margins(QWidget* o)
{
    if (!native_made(o)) {
        const QPoint frame_place = o->pos();
        const bool placed = o->testAttribute(Qt::WA_Moved);
        o->winId();
        if (!o->windowHandle())
            return QMargins();
        QMargins m = native_window_margins(o);
        if (placed)
            o->setGeometry(QRect(frame_place + QPoint(m.left(), m.top()), o->size()));
        return m;
    }
    return native_window_margins(o);
}

} // namespace

static QRect outer_rect(QWidget* o)
{
    return o->geometry().marginsAdded(native_frame_margins(o));
}

// A child's place on the screen is known once its top-level window is native.
static void settle_top_level(QWidget* widget)
{
    QWidget* top = widget ? widget->window() : nullptr;
    if (top && top != widget && top->property("velm_hwnd").isValid() && qobject_cast<QDialog*>(top))
        native_frame_margins(top);
}

// Remembered so that the window can be fitted again when the window system measures a frame
// other than the one used (a window manager decorates a window only once it is mapped).
static void note_outer_rect(QWidget* o, const QRect& r, const QMargins& m)
{
    o->setProperty("velm_outer", r);
    o->setProperty("velm_outer_margins", QVariant::fromValue(m));
}

static QSize inside_size(const QRect& r, const QMargins& m)
{
    return QSize(std::max(r.width() - m.left() - m.right(), 1),
                 std::max(r.height() - m.top() - m.bottom(), 1));
}

// A top-level window without a sizing border keeps the size the program gives it: the window
// manager is told that its least and its largest size are that size, so it offers the user
// neither resizing nor maximising.
static bool keeps_its_size(QWidget* o)
{
    Window* w = widget_window(o);
    return w && o->isWindow() && !w->mdi_child && !(w->style & WS_THICKFRAME);
}

void resize_top_level(QWidget* o, const QSize& size, const QPoint* place)
{
    const bool fixed = keeps_its_size(o);
    if (fixed) {
        o->setMinimumSize(0, 0);
        o->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (place)
        o->setGeometry(QRect(*place, size));
    else
        o->resize(size);
    if (fixed)
        o->setFixedSize(o->size());
}

static void set_outer_rect(QWidget* o, const QRect& r)
{
    QMargins m = native_frame_margins(o);
    const QPoint inside_place = r.topLeft() + QPoint(m.left(), m.top());
    resize_top_level(o, inside_size(r, m), &inside_place);
    note_outer_rect(o, r, m);
}

// A new window: placed as its frame, and sized with the frame its kind gets.
static void set_first_outer_rect(QWidget* o, const QRect& r, bool placed)
{
    QMargins m = expected_frame_margins(o);
    if (placed)
        o->move(r.topLeft());
    resize_top_level(o, inside_size(r, m));
    note_outer_rect(o, r, m);
}

// After the window is shown: if its frame came out other than the one used and nothing has
// sized it since, its rectangle is made the one asked for.
static void refit_outer_rect(QWidget* o)
{
    QVariant wanted = o->property("velm_outer");
    QVariant used = o->property("velm_outer_margins");
    if (!wanted.isValid() || !used.isValid() || !native_made(o) || o->isMaximized() || o->isMinimized())
        return;
    const QMargins old = used.value<QMargins>();
    const QRect r = wanted.toRect();
    if (reported_frame_margins(o) == old || o->size() != inside_size(r, old))
        return;
    set_outer_rect(o, r);
}

namespace {

// ---- Widgets of registered classes ---------------------------------------------------------
class WndWidget : public QWidget {
public:
    WndWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd)
    {
        setFocusPolicy(Qt::NoFocus);
        setContextMenuPolicy(Qt::PreventContextMenu);
        setMouseTracking(true);
    }

protected:
    // The surface is shown as it stands; WM_PAINT comes first only for an update region, or
    // for parts the surface has never held (a first show, a window grown).
    void paintEvent(QPaintEvent* e) override
    {
        Window* w = live_window(hwnd_);
        if (!w || !w->created)
            return;
        QImage* surface = window_surface_image(hwnd_);
        if (!surface)
            return;
        QRegion lost = e->region() - w->drawn;
        if (!lost.isEmpty()) {
            w->invalid += lost;
            w->erase = true;
        }
        if (!w->invalid.isEmpty() && !current_paint_event(hwnd_)) {
            g_painting.push_back({hwnd_, e});
            call_window_proc(hwnd_, WM_PAINT, 0, 0);
            g_painting.pop_back();
            w = live_window(hwnd_);
            surface = window_surface_image(hwnd_);
            if (!w || !surface)
                return;
        }
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(e->rect(), *surface, e->rect());
    }
    void resizeEvent(QResizeEvent* e) override
    {
        Window* w = live_window(hwnd_);
        if (!w || !w->created)
            return;
        WPARAM type = SIZE_RESTORED;
        if (w->outer && w->outer->isMaximized())
            type = SIZE_MAXIMIZED;
        if (w->outer && w->outer->isMinimized())
            type = SIZE_MINIMIZED;
        layout_window_bars(hwnd_);
        QSize c = client_size(hwnd_);
        call_window_proc(hwnd_, WM_SIZE, type, MAKELPARAM(WORD(c.width()), WORD(c.height())));
        UINT cs = w->cls ? w->cls->wc.style : 0;
        const bool wider = e->size().width() != e->oldSize().width();
        const bool taller = e->size().height() != e->oldSize().height();
        if (((cs & CS_HREDRAW) && wider) || ((cs & CS_VREDRAW) && taller))
            InvalidateRect(hwnd_, nullptr, TRUE);
    }
    void moveEvent(QMoveEvent*) override
    {
        // An MDI child's frame reports the moves of the child.
        Window* w = live_window(hwnd_);
        if (w && w->created && !w->mdi_child)
            call_window_proc(hwnd_, WM_MOVE, 0, MAKELPARAM(WORD(x()), WORD(y())));
    }
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (live_window(hwnd_))
            SendMessage(hwnd_, WM_CLOSE, 0, 0);
    }

private:
    HWND hwnd_;
};

// The top-level window around a client widget. Its close box becomes WM_CLOSE; Qt's own
// dialog keys and accept/reject never close it.
class TopShell : public QDialog {
public:
    TopShell(HWND hwnd, QWidget* owner, bool dialog)
        : QDialog(owner, dialog ? Qt::Dialog : Qt::Window), hwnd_(hwnd)
    {
        setSizeGripEnabled(false);
    }
    void done(int) override {}
    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (live_window(hwnd_))
            SendMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // A window the window manager shows again after a minimise keeps its rectangle: only
        // a window the program shows is fitted to the frame it came out with.
        if (!e->spontaneous())
            QTimer::singleShot(0, this, [this]() { refit_outer_rect(this); });
    }

private:
    HWND hwnd_;
};

// ---- Destruction ---------------------------------------------------------------------------
void collect_descendants(HWND hwnd, std::vector<HWND>& out)
{
    Window* w = live_window(hwnd);
    if (!w)
        return;
    for (HWND c : w->children) {
        out.push_back(c);
        collect_descendants(c, out);
    }
}

// A window's own scroll bars (WS_VSCROLL, WS_HSCROLL) are records of their own that are not
// among its children; they belong to the window and die with it.
void collect_window_bars(HWND hwnd, std::vector<HWND>& out)
{
    QWidget* widget = window_widget(hwnd);
    if (!widget)
        return;
    for (const char* name : {"velm_vbar", "velm_hbar"})
        if (auto* bar = widget->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            if (HWND b = widget_window(bar); live_window(b))
                out.push_back(b);
}

bool is_descendant_or_self(HWND ancestor, HWND hwnd)
{
    for (Window* w = live_window(hwnd); w; w = w->child ? live_window(w->parent) : nullptr)
        if (w == ancestor)
            return true;
    return false;
}

void unlink_from_parent(Window* w)
{
    Window* p = w->child ? live_window(w->parent) : nullptr;
    if (!p)
        return;
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w), c.end());
}

void mark_dead(HWND hwnd)
{
    Window* w = hwnd;
    if (!w->alive)
        return;
    w->alive = false;
    live_set().erase(w);
    if (!w->child) {
        auto& t = top_levels();
        t.erase(std::remove(t.begin(), t.end(), hwnd), t.end());
    }
    dead_records().push_back(w);
    kill_timers_of(hwnd);
    if (g_focus == hwnd)
        g_focus = nullptr;
    if (g_capture == hwnd)
        g_capture = nullptr;
}

} // namespace

// ---- Internal contract ---------------------------------------------------------------------
Window* live_window(HWND hwnd)
{
    if (!hwnd || !live_set().count(hwnd))
        return nullptr;
    return hwnd->alive ? hwnd : nullptr;
}

QWidget* window_widget(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w ? w->widget.data() : nullptr;
}

HWND widget_window(QWidget* widget)
{
    if (!widget)
        return nullptr;
    QVariant v = widget->property("velm_hwnd");
    if (!v.isValid())
        return nullptr;
    return live_window(reinterpret_cast<HWND>(v.value<quintptr>()));
}

HWND widget_owner_window(QWidget* widget)
{
    // A Qt window of its own (a message box, a file dialog, a drop-down list) parented to one
    // of ours is not ours: its input stays with Qt.
    for (QWidget* p = widget; p; p = p->parentWidget()) {
        if (HWND h = widget_window(p))
            return h;
        if (p->isWindow())
            return nullptr;
    }
    return nullptr;
}

void push_paint_event(HWND hwnd, QPaintEvent* event)
{
    g_painting.push_back({hwnd, event});
}

void pop_paint_event()
{
    if (!g_painting.empty())
        g_painting.pop_back();
}

QPaintEvent* current_paint_event(HWND hwnd)
{
    for (auto it = g_painting.rbegin(); it != g_painting.rend(); ++it)
        if (it->hwnd == hwnd)
            return it->event;
    return nullptr;
}

bool window_update_rect(HWND hwnd, RECT* rect)
{
    Window* w = live_window(hwnd);
    if (!w || w->invalid.isEmpty())
        return false;
    QRect b = w->invalid.boundingRect();
    if (rect)
        *rect = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return true;
}

bool take_window_update(HWND hwnd, QRegion* region, bool* erase)
{
    Window* w = live_window(hwnd);
    if (!w)
        return false;
    QRegion r = w->invalid;
    // A control drawn by its owner paints what Qt asks of it.
    if (QPaintEvent* e = current_paint_event(hwnd); e && w->cls && w->cls->system)
        r += e->region();
    *region = r;
    *erase = w->erase;
    w->drawn += w->invalid;
    w->invalid = QRegion();
    w->erase = false;
    return true;
}

QBrush window_erase_brush(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w)
        return QBrush(Qt::NoBrush);
    QBrush b = w->cls ? brush_to_qbrush(w->cls->wc.hbrBackground) : QBrush(Qt::NoBrush);
    // A window coloured by its palette (a dialog's WM_CTLCOLORDLG answer) erases with it.
    if (b.style() == Qt::NoBrush && w->widget && w->widget->autoFillBackground())
        b = w->widget->palette().brush(w->widget->backgroundRole());
    return b;
}

static QColor surface_fill(Window* w)
{
    QBrush b = window_erase_brush(w);
    return b.style() == Qt::SolidPattern ? b.color() : QColor(Qt::white);
}

QImage* window_surface_image(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || !w->widget)
        return nullptr;
    const QSize size = w->widget->size().expandedTo(QSize(1, 1));
    if (w->surface.size() == size)
        return &w->surface;
    // A new size keeps what the old surface held in the top-left corner.
    QPainter* p = w->surface_painter.get();
    const bool painting = p && p->isActive();
    if (painting)
        p->end();
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(surface_fill(w));
    if (!w->surface.isNull()) {
        QPainter copy(&grown);
        copy.drawImage(0, 0, w->surface);
    }
    w->surface = grown;
    w->drawn &= QRegion(QRect(QPoint(0, 0), size));
    if (painting)
        p->begin(&w->surface);
    return &w->surface;
}

QPainter* acquire_surface_painter(HWND hwnd)
{
    Window* w = live_window(hwnd);
    QImage* surface = window_surface_image(hwnd);
    if (!w || !surface)
        return nullptr;
    if (!w->surface_painter)
        w->surface_painter = std::make_unique<QPainter>();
    if (!w->surface_painter->isActive())
        w->surface_painter->begin(surface);
    ++w->surface_users;
    return w->surface_painter.get();
}

void release_surface_painter(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || w->surface_users <= 0)
        return;
    if (--w->surface_users == 0 && w->surface_painter && w->surface_painter->isActive())
        w->surface_painter->end();
}

HWND mouse_window()
{
    return live_window(g_mouse_window);
}

void show_window_surface(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (w && w->widget && !current_paint_event(hwnd))
        w->widget->update();
}

HBRUSH window_background(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w && w->cls ? w->cls->wc.hbrBackground : nullptr;
}

QString to_qstring(const char* text)
{
    return text ? QString::fromLatin1(text) : QString();
}

QString to_qstring(const char* text, int length)
{
    return text ? QString::fromLatin1(text, length) : QString();
}

std::string from_qstring(const QString& text)
{
    QByteArray b = text.toLatin1();
    return std::string(b.constData(), size_t(b.size()));
}

void attach_widget(HWND hwnd, QWidget* widget, QWidget* outer)
{
    Window* w = hwnd;
    w->widget = widget;
    w->outer = outer ? outer : widget;
    widget->setProperty("velm_hwnd", QVariant::fromValue(quintptr(hwnd)));
    if (w->outer != widget)
        w->outer->setProperty("velm_hwnd", QVariant::fromValue(quintptr(hwnd)));
    // A widget Qt deletes behind the layer's back leaves a dead window, without messages.
    QObject::connect(widget, &QObject::destroyed, [hwnd]() {
        if (live_window(hwnd)) {
            unlink_from_parent(hwnd);
            mark_dead(hwnd);
        }
    });
}

QWidget* make_window_widget(HWND hwnd, QWidget* parent)
{
    return new WndWidget(hwnd, parent);
}

QWidget* make_top_level_shell(HWND hwnd, QWidget* owner, bool dialog)
{
    return new TopShell(hwnd, owner, dialog);
}

void register_system_class(const char* name, WNDPROC proc, UINT style, WidgetFactory factory)
{
    auto c = std::make_unique<WindowClass>();
    c->name = name;
    c->wc.style = style;
    c->wc.lpfnWndProc = proc;
    c->system = true;
    c->factory = std::move(factory);
    class_table()[lower(name)] = std::move(c);
}

WindowClass* find_window_class(const char* name)
{
    ensure_system_classes();
    auto it = class_table().find(lower(name));
    return it == class_table().end() ? nullptr : it->second.get();
}

void ensure_system_classes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    install_input_filter();
    register_control_classes();
    register_mdi_class();
    register_dialog_class();
}

LRESULT call_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = live_window(hwnd);
    if (!w || !w->proc)
        return 0;
    ++w->busy;
    LRESULT r = w->proc(hwnd, msg, wParam, lParam);
    --w->busy;
    return r;
}

void notify_parent(HWND control, WORD code)
{
    Window* w = live_window(control);
    if (!w || !w->child)
        return;
    SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(WORD(w->id), code), LPARAM(control));
}

LRESULT notify_parent_nmhdr(HWND control, NMHDR* hdr)
{
    Window* w = live_window(control);
    if (!w || !w->child)
        return 0;
    hdr->hwndFrom = control;
    hdr->idFrom = UINT_PTR(w->id);
    return SendMessage(w->parent, WM_NOTIFY, WPARAM(w->id), LPARAM(hdr));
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

void deliver_native(QObject* receiver, QEvent* event)
{
    if (!receiver || !event)
        return;
    QEvent* saved = g_replaying;
    g_replaying = event;
    event->setAccepted(true);
    QCoreApplication::sendEvent(receiver, event);
    g_replaying = saved;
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

int qt_key_to_vk(int k)
{
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;    // the letters' and digits' codes are their upper-case characters
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return VK_F1 + (k - Qt::Key_F1);
    for (const KeyMap& m : kKeys)
        if (m.qt == k)
            return m.vk;
    return 0;
}

int vk_to_qt_key(int vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + (vk - VK_F1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    for (const KeyMap& m : kKeys)
        if (m.vk == vk)
            return m.qt;
    return 0;
}

void request_activation(QWidget* top)
{
    if (!top || !top->isVisible() || top->isActiveWindow()) {
        // Nothing to ask for: a window not shown yet is activated when the system shows it, and
        // one already active keeps what is being watched for it.
        if (top != g_wanted_top)
            g_wanted_top = nullptr;
        return;
    }
    if (g_wanted_top != top) {
        g_wanted_top = top;
        g_retries_left = activation_retries;
        g_input_elsewhere = false;
    }
    ask_window_system(top);
    retry_timer()->start();
}

void set_qt_focus(HWND hwnd)
{
    QWidget* widget = window_widget(hwnd);
    if (!widget)
        return;
    bool saved = g_setting_focus;
    g_setting_focus = true;
    activate_mdi_child_of(widget);
    request_activation(widget->window());
    QWidget* target = widget->focusProxy() ? widget->focusProxy() : widget;
    target->setFocus(Qt::OtherFocusReason);
    g_setting_focus = saved;
}

bool in_pump()
{
    return g_pump_depth > 0;
}

// ---- Classes --------------------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* wc)
{
    ensure_system_classes();
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
        return 0;
    std::string key = lower(wc->lpszClassName);
    if (class_table().count(key))
        return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->wc = *wc;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName))
        c->menu_name = wc->lpszMenuName;
    c->wc.lpszClassName = c->name.c_str();
    c->wc.lpszMenuName = c->menu_name.empty() ? wc->lpszMenuName : c->menu_name.c_str();
    class_table()[key] = std::move(c);
    static ATOM next = 0xC000;
    return next++;
}

BOOL UnregisterClass(LPCSTR class_name, HINSTANCE)
{
    auto it = class_table().find(lower(class_name));
    if (it == class_table().end() || it->second->system)
        return FALSE;
    for (Window* w : live_set())
        if (w->cls == it->second.get())
            return FALSE;
    class_table().erase(it);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR class_name, WNDCLASS* wc)
{
    WindowClass* c = find_window_class(class_name);
    if (!c)
        return FALSE;
    if (wc) {
        *wc = c->wc;
        wc->lpszClassName = c->name.c_str();
    }
    return TRUE;
}

LONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    Window* w = live_window(hwnd);
    if (!w || !w->cls)
        return 0;
    const WNDCLASS& wc = w->cls->wc;
    switch (index) {
    case GCL_HBRBACKGROUND: return LONG_PTR(wc.hbrBackground);
    case GCL_HCURSOR: return LONG_PTR(wc.hCursor);
    case GCL_HICON: return LONG_PTR(wc.hIcon);
    case GCL_WNDPROC: return LONG_PTR(wc.lpfnWndProc);
    case GCL_STYLE: return LONG_PTR(wc.style);
    case GCL_MENUNAME: return LONG_PTR(wc.lpszMenuName);
    default: return 0;
    }
}

// A class cursor reaches the windows of the class that exist, and those made later.
static void apply_class_cursor(WindowClass* cls)
{
    for (Window* w : live_set())
        if (w->cls == cls && w->widget && cls->wc.hCursor)
            w->widget->setCursor(cursor_to_qcursor(cls->wc.hCursor));
}

static void apply_class_icon(Window* w);

static void apply_class_icons(WindowClass* cls)
{
    for (Window* w : live_set())
        if (w->cls == cls)
            apply_class_icon(w);
}

LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = live_window(hwnd);
    if (!w || !w->cls)
        return 0;
    WNDCLASS& wc = w->cls->wc;
    LONG_PTR old = GetClassLongPtr(hwnd, index);
    switch (index) {
    case GCL_HBRBACKGROUND: wc.hbrBackground = HBRUSH(value); break;
    case GCL_HCURSOR: wc.hCursor = HCURSOR(value); apply_class_cursor(w->cls); break;
    case GCL_HICON: wc.hIcon = HICON(value); apply_class_icons(w->cls); break;
    case GCL_STYLE: wc.style = UINT(value); break;
    default: return 0;
    }
    return old;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    Window* w = live_window(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    int n = std::min<int>(int(w->class_name.size()), size - 1);
    std::memcpy(buffer, w->class_name.data(), size_t(n));
    buffer[n] = '\0';
    return n;
}

// ---- Creation -------------------------------------------------------------------------------
static QWidget* parent_client_widget(HWND parent)
{
    Window* p = live_window(parent);
    if (!p)
        return nullptr;
    if (auto* area = qobject_cast<QMdiArea*>(p->widget.data()))
        return area->viewport();
    return p->widget;
}

// The window manager's title bar has only what the style asks for: a caption, and the close
// box, minimise and maximise buttons of WS_SYSMENU, WS_MINIMIZEBOX and WS_MAXIMIZEBOX.
Qt::WindowFlags title_bar_flags(DWORD style)
{
    Qt::WindowFlags f = Qt::CustomizeWindowHint;
    if ((style & WS_CAPTION) == WS_CAPTION)
        f |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        f |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        f |= Qt::WindowMaximizeButtonHint;
    return f;
}

// An empty caption stays empty: Qt would show the program's name in its place.
QString caption_text(const std::string& text)
{
    return text.empty() ? QStringLiteral(" ") : to_qstring(text.c_str());
}

static void apply_top_level_flags(QWidget* outer, DWORD style, DWORD ex_style)
{
    Qt::WindowFlags f = (outer->windowFlags() & Qt::WindowType_Mask) | title_bar_flags(style);
    if (ex_style & WS_EX_TOOLWINDOW)
        f = (f & ~Qt::WindowType_Mask) | Qt::Tool;
    if (ex_style & WS_EX_TOPMOST)
        f |= Qt::WindowStaysOnTopHint;
    if ((style & WS_POPUP) && !(style & WS_DLGFRAME) && !(style & WS_BORDER))
        f |= Qt::FramelessWindowHint;
    outer->setWindowFlags(f);
}

static HWND new_window_record(WindowClass* cls, DWORD ex_style, DWORD style, HWND parent,
                              HMENU menu, HINSTANCE instance, LPCSTR name)
{
    Window* w = record_arena().make();
    ++g_records;
    live_set().insert(w);
    w->cls = cls;
    w->class_name = cls->name;
    w->proc = cls->wc.lpfnWndProc;
    w->style = style;
    w->ex_style = ex_style;
    w->child = (style & WS_CHILD) != 0;
    w->parent = parent;
    w->instance = instance;
    w->text = name ? name : "";
    if (w->child)
        w->id = int(reinterpret_cast<intptr_t>(menu));
    else
        w->menu = menu;
    if (w->child) {
        if (Window* p = live_window(parent))
            p->children.push_back(w);
    } else {
        top_levels().push_back(w);
    }
    return w;
}

// Builds the widgets of an own-class window: a plain child, an MDI child inside a subwindow,
// or a top-level shell holding the client (and the menu bar).
static void build_own_widgets(HWND hwnd, int x, int y, int cx, int cy)
{
    Window* w = hwnd;
    Window* p = live_window(w->parent);
    bool mdi = p && p->mdi_client && (w->child || (w->ex_style & WS_EX_MDICHILD));
    if (mdi) {
        w->child = true;
        w->mdi_child = true;
        if (std::find(p->children.begin(), p->children.end(), w) == p->children.end())
            p->children.push_back(w);
        QWidget* client = make_window_widget(hwnd, nullptr);
        attach_widget(hwnd, client, nullptr);
        client->setWindowTitle(to_qstring(w->text.c_str()));
        auto* area = qobject_cast<QMdiArea*>(p->widget.data());
        QMdiSubWindow* sub = make_mdi_frame(hwnd);
        sub->setWidget(client);
        area->addSubWindow(sub);
        w->outer = sub;
        sub->setProperty("velm_hwnd", QVariant::fromValue(quintptr(hwnd)));
        place_new_mdi_child(hwnd, x, y, cx, cy);
        return;
    }
    if (w->child) {
        QWidget* widget = make_window_widget(hwnd, parent_client_widget(w->parent));
        attach_widget(hwnd, widget, nullptr);
        widget->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                            cx == CW_USEDEFAULT ? 0 : cx, cy == CW_USEDEFAULT ? 0 : cy);
        return;
    }
    Window* owner = live_window(w->parent);
    QWidget* owner_outer = owner ? owner->outer->window() : nullptr;
    QWidget* shell = make_top_level_shell(hwnd, owner_outer, owner != nullptr);
    auto* layout = new QVBoxLayout(shell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* client = make_window_widget(hwnd, shell);
    layout->addWidget(client, 1);
    attach_widget(hwnd, client, shell);
    apply_top_level_flags(shell, w->style, w->ex_style);
    shell->setWindowTitle(caption_text(w->text));
    int width = cx == CW_USEDEFAULT ? 640 : cx;
    int height = cy == CW_USEDEFAULT ? 480 : cy;
    const bool placed = x != CW_USEDEFAULT;
    const int top = placed && y != CW_USEDEFAULT ? y : 0;
    set_first_outer_rect(shell, QRect(placed ? x : 0, top, width, height), placed);
}

// A window's own scroll bars (WS_HSCROLL, WS_VSCROLL) are scroll-bar controls that sit along
// its right and bottom edges, outside its client area, and that report to it with lParam 0.
static void add_window_bars(HWND hwnd)
{
    Window* w = hwnd;
    for (DWORD bit : {WS_VSCROLL, WS_HSCROLL}) {
        if (!(w->style & bit))
            continue;
        DWORD style = WS_CHILD | WS_VISIBLE | (bit == WS_VSCROLL ? SBS_VERT : SBS_HORZ);
        HWND bar = CreateWindowEx(0, WC_SCROLLBAR, nullptr, style, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
        if (!bar)
            continue;
        unlink_from_parent(bar);    // not one of the window's children
        bar->widget->setObjectName(bit == WS_VSCROLL ? "velm_vbar" : "velm_hbar");
        bar->widget->setProperty("velm_window_bar", true);
    }
    layout_window_bars(hwnd);
}

void layout_window_bars(HWND hwnd)
{
    QWidget* widget = window_widget(hwnd);
    if (!widget)
        return;
    auto* v = widget->findChild<QWidget*>(QStringLiteral("velm_vbar"), Qt::FindDirectChildrenOnly);
    auto* h = widget->findChild<QWidget*>(QStringLiteral("velm_hbar"), Qt::FindDirectChildrenOnly);
    int vw = v && v->isVisibleTo(widget) ? v->sizeHint().width() : 0;
    int hh = h && h->isVisibleTo(widget) ? h->sizeHint().height() : 0;
    if (v)
        v->setGeometry(widget->width() - vw, 0, vw, widget->height() - hh);
    if (h)
        h->setGeometry(0, widget->height() - hh, widget->width() - vw, hh);
}

void window_bars_changed(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || !w->created)
        return;
    layout_window_bars(hwnd);
    WPARAM type = w->outer && w->outer->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    QSize c = client_size(hwnd);
    SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(WORD(c.width()), WORD(c.height())));
}

QSize client_size(HWND hwnd)
{
    QWidget* widget = window_widget(hwnd);
    if (!widget)
        return {};
    if (auto* mdi = qobject_cast<QMdiArea*>(widget))
        return mdi->viewport()->size();
    // A top-level window or an MDI child not shown yet has not laid its client out: a dialog
    // measures itself in WM_INITDIALOG, an MDI child in WM_CREATE.
    if (QWidget* shell = widget->parentWidget();
        shell && (shell->isWindow() || qobject_cast<QMdiSubWindow*>(shell)) && !shell->isVisible())
        if (QLayout* layout = shell->layout())
            layout->setGeometry(shell->contentsRect());
    auto* v = widget->findChild<QWidget*>(QStringLiteral("velm_vbar"), Qt::FindDirectChildrenOnly);
    auto* h = widget->findChild<QWidget*>(QStringLiteral("velm_hbar"), Qt::FindDirectChildrenOnly);
    int vw = v && v->isVisibleTo(widget) ? v->width() : 0;
    int hh = h && h->isVisibleTo(widget) ? h->height() : 0;
    return QSize(std::max(0, widget->width() - vw), std::max(0, widget->height() - hh));
}

static QWidget* enable_target(Window* w);
static bool own_enabled(Window* w);

static void apply_common_style(Window* w)
{
    QWidget* widget = w->widget;
    if (!widget)
        return;
    if (w->cls && !w->cls->system) {
        HBRUSH bg = w->cls->wc.hbrBackground;
        if (bg) {
            QPalette pal = widget->palette();
            pal.setBrush(QPalette::Window, brush_to_qbrush(bg));
            widget->setPalette(pal);
            widget->setAutoFillBackground(brush_to_qbrush(bg).style() != Qt::NoBrush);
        }
    }
    // A class cursor set at run time (SetClassLong) reaches the class's later windows too.
    if (w->cls && w->cls->wc.hCursor)
        widget->setCursor(cursor_to_qcursor(w->cls->wc.hCursor));
    if (w->style & WS_DISABLED)
        enable_target(w)->setEnabled(false);
}

// The title bar shows the class icon. A top-level window without one takes its owner's, and
// at last the application's, as Qt gives it; an MDI child without one takes the icon of the
// frame it lives in (the program's main window), never the toolkit's own.
static void apply_class_icon(Window* w)
{
    if (!w->outer || !w->cls || w->cls->system || !(w->outer->isWindow() || w->mdi_child))
        return;
    QIcon icon;
    if (w->cls->wc.hIcon)
        icon = QIcon(icon_to_pixmap(w->cls->wc.hIcon));
    QWidget* above = w->outer->parentWidget() ? w->outer->parentWidget()->window() : nullptr;
    // Qt follows the owner's and the application's icon by itself only while none was set.
    const bool set_before = w->outer->property("velm_icon_set").toBool();
    if (icon.isNull() && (w->mdi_child || set_before))
        icon = above ? above->windowIcon() : QApplication::windowIcon();
    if (icon.isNull() && !set_before)
        return;
    w->outer->setWindowIcon(icon);
    w->outer->setProperty("velm_icon_set", true);
}

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param)
{
    ensure_system_classes();
    if (!class_name)
        return nullptr;
    WindowClass* cls = find_window_class(class_name);
    if (!cls)
        return nullptr;
    if ((style & WS_CHILD) && !live_window(parent))
        return nullptr;
    HWND hwnd = new_window_record(cls, ex_style, style, parent, menu, instance, window_name);
    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = LONG(style);
    cs.lpszName = window_name;
    cs.lpszClass = class_name;
    cs.dwExStyle = ex_style;
    if (cls->system) {
        QWidget* widget = cls->factory(hwnd, parent_client_widget(parent), cs);
        if (!widget->property("velm_hwnd").isValid())
            attach_widget(hwnd, widget, nullptr);
        if (hwnd->child && !hwnd->outer->isWindow())
            hwnd->outer->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                                     width == CW_USEDEFAULT ? 0 : width,
                                     height == CW_USEDEFAULT ? 0 : height);
        fit_control_after_create(hwnd);
        // A control hears the mouse move over it with no button held, as every window does.
        hwnd->widget->setMouseTracking(true);
        // A control takes the focus when its procedure acts on the press, never while the
        // toolkit delivers it: a subclass that swallows the press keeps the focus where it was.
        if (Qt::FocusPolicy policy = hwnd->widget->focusPolicy(); policy & Qt::ClickFocus) {
            hwnd->widget->setProperty("velm_click_focus", true);
            hwnd->widget->setFocusPolicy(Qt::FocusPolicy(policy & ~Qt::ClickFocus));
        }
        if (Window* p = live_window(parent); p && p->created)
            refresh_control_colors(hwnd);
    } else {
        build_own_widgets(hwnd, x, y, width, height);
        add_window_bars(hwnd);
    }
    apply_common_style(hwnd);
    apply_class_icon(hwnd);
    if (!hwnd->child) {
        HMENU bar = menu;
        if (!bar && cls->wc.lpszMenuName)
            bar = LoadMenu(instance, cls->wc.lpszMenuName);
        if (bar)
            attach_menu_bar(hwnd, bar);
    }
    hwnd->created = true;
    if (!cls->system && call_window_proc(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!live_window(hwnd))
        return nullptr;
    if (hwnd->mdi_child) {
        mdi_child_created(hwnd);
        return live_window(hwnd) ? hwnd : nullptr;
    }
    if (style & WS_VISIBLE) {
        if (style & WS_MAXIMIZE)
            hwnd->outer->showMaximized();
        else
            hwnd->outer->show();
    }
    return hwnd;
}

static void invalidate_region(Window* w, const QRegion& r, BOOL erase);

// Where a shown child sits in its parent's client area; empty for a hidden one, an MDI child
// (the MDI client paints its own background) or a top-level window.
static QRect place_in_parent(Window* w)
{
    if (!w->child || w->mdi_child || !w->outer || w->outer->isWindow() || !w->outer->isVisible())
        return QRect();
    return w->outer->geometry();
}

// What a child no longer covers of the place it had (destroyed, hidden, moved or made smaller)
// goes into its parent's update region with its background to erase: the parent's picture under
// it is what the parent drew before the child came, and may show what is no longer so.
static void give_back_to_parent(Window* w, const QRect& old)
{
    Window* p = w->child ? live_window(w->parent) : nullptr;
    if (old.isEmpty() || !p || p->destroying || p->mdi_client || !p->widget || !w->outer
        || w->outer->parentWidget() != p->widget)
        return;
    const QRegion left = QRegion(old) - QRegion(place_in_parent(w));
    invalidate_region(p, left & QRegion(QRect(QPoint(0, 0), p->widget->size())), TRUE);
}

BOOL DestroyWindow(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || w->destroying)
        return FALSE;
    w->destroying = true;
    // Windows it owns (dialogs, panels) go first, as they cannot outlive it.
    std::vector<HWND> owned;
    for (HWND other : top_levels())
        if (other->parent == hwnd && other != w)
            owned.push_back(other);
    for (HWND o : owned)
        DestroyWindow(o);
    if (g_focus && is_descendant_or_self(w, g_focus)) {
        HWND f = g_focus;
        g_focus = nullptr;
        call_window_proc(f, WM_KILLFOCUS, 0, 0);
    }
    if (g_capture && is_descendant_or_self(w, g_capture))
        ReleaseCapture();
    if (w->mdi_child)
        mdi_child_destroying(hwnd);
    call_window_proc(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> kids;
    collect_descendants(hwnd, kids);
    for (HWND c : kids) {
        if (Window* cw = live_window(c)) {
            cw->destroying = true;
            call_window_proc(c, WM_DESTROY, 0, 0);
        }
    }
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        call_window_proc(*it, WM_NCDESTROY, 0, 0);
    call_window_proc(hwnd, WM_NCDESTROY, 0, 0);
    std::vector<HWND> bars;
    collect_window_bars(hwnd, bars);
    for (HWND c : kids)
        collect_window_bars(c, bars);
    for (HWND c : kids)
        mark_dead(c);
    for (HWND b : bars)
        mark_dead(b);
    unlink_from_parent(w);
    mark_dead(hwnd);
    QWidget* outer = w->outer;
    const QRect place = place_in_parent(w);
    if (outer) {
        outer->hide();
        give_back_to_parent(w, place);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(outer); sub && sub->mdiArea())
            sub->mdiArea()->removeSubWindow(sub);
        outer->deleteLater();
    }
    free_dead_records();
    return TRUE;
}

size_t window_records_in_use()
{
    return g_records;
}

BOOL IsWindow(HWND hwnd)
{
    return live_window(hwnd) ? TRUE : FALSE;
}

// ---- Procedures ----------------------------------------------------------------------------
static LRESULT default_text(Window* w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTEXT: {
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        QString t = to_qstring(w->text.c_str());
        if (w->mdi_child && w->widget)
            w->widget->setWindowTitle(t);
        else if (!w->child && w->outer)
            w->outer->setWindowTitle(caption_text(w->text));
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char*>(lParam);
        int size = int(wParam);
        if (!buf || size <= 0)
            return 0;
        int n = std::min<int>(int(w->text.size()), size - 1);
        std::memcpy(buf, w->text.data(), size_t(n));
        buf[n] = '\0';
        return n;
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    default:
        return 0;
    }
}

void send_help(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w)
        return;
    HELPINFO hi{};
    hi.cbSize = sizeof hi;
    hi.iContextType = HELPINFO_WINDOW;
    hi.iCtrlId = w->child ? w->id : 0;
    hi.hItemHandle = hwnd;
    QPoint p = QCursor::pos();
    hi.MousePos = POINT{p.x(), p.y()};
    SendMessage(hwnd, WM_HELP, 0, LPARAM(&hi));
}

static void default_paint(HWND hwnd);

// The parent may choose the cursor first; then the class's cursor shows over the client area.
// A window whose class has none keeps the cursor SetCursor gave it. A parent asked on behalf of
// a child (wParam names the window under the mouse) leaves it to the child's own class.
static LRESULT default_set_cursor(Window* w, HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (w->child && live_window(w->parent) && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    w = live_window(hwnd);
    if (!w || HWND(wParam) != hwnd || short(LOWORD(lParam)) != HTCLIENT || !w->cls || !w->cls->wc.hCursor)
        return FALSE;
    SetCursor(w->cls->wc.hCursor);
    return TRUE;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = live_window(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return default_text(w, msg, wParam, lParam);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        default: return 0;
        }
    case WM_SETFONT:
        w->font = HFONT(wParam);
        if (w->widget && w->font)
            w->widget->setFont(font_to_qfont(w->font));
        return 0;
    case WM_GETFONT:
        return LRESULT(w->font);
    case WM_KEYDOWN:
        if (wParam == VK_F1)
            send_help(hwnd);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window the key was typed in.
        if (wParam == VK_F4 && GetKeyState(VK_CONTROL) >= 0)
            SendMessage(GetAncestorTopLevel(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_ERASEBKGND:
        return erase_window_background(hwnd, HDC(wParam)) ? 1 : 0;
    case WM_PAINT:
        default_paint(hwnd);
        return 0;
    case WM_SETCURSOR:
        return default_set_cursor(w, hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, WPARAM(hwnd), point_lparam(p.x, p.y));
        return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
    case WM_HELP:
        if (w->child && !w->mdi_child)
            return SendMessage(w->parent, msg, wParam, lParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return 0;
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc || !live_window(hwnd))
        return 0;
    return proc(hwnd, msg, wParam, lParam);
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    Window* w = live_window(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC: return LONG_PTR(w->proc);
    case GWL_USERDATA: return w->user_data;
    case GWL_ID: return w->id;
    case GWL_HINSTANCE: return LONG_PTR(w->instance);
    case GWL_HWNDPARENT: return LONG_PTR(w->parent);
    case GWL_EXSTYLE: return LONG_PTR(w->ex_style);
    case GWL_STYLE: {
        DWORD s = w->style & ~(WS_VISIBLE | WS_DISABLED);
        if (w->outer && w->outer->isVisible())
            s |= WS_VISIBLE;
        if (w->outer && !own_enabled(w))
            s |= WS_DISABLED;
        return LONG_PTR(s);
    }
    case DWL_MSGRESULT: return w->is_dialog ? w->msg_result : 0;
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = live_window(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_USERDATA: w->user_data = value; break;
    case GWL_ID: w->id = int(value); break;
    case GWL_STYLE: w->style = DWORD(value); break;
    case GWL_EXSTYLE: w->ex_style = DWORD(value); break;
    case DWL_MSGRESULT:
        if (w->is_dialog)
            w->msg_result = value;
        break;
    default: return 0;
    }
    return old;
}

// ---- Text -----------------------------------------------------------------------------------
int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    return BOOL(SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : "")));
}

// ---- Tree -----------------------------------------------------------------------------------
HWND GetParent(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w)
        return nullptr;
    if (w->child || (w->style & WS_POPUP) || w->is_dialog)
        return live_window(w->parent);
    return nullptr;
}

HWND SetParent(HWND child, HWND new_parent)
{
    Window* w = live_window(child);
    Window* p = live_window(new_parent);
    if (!w || !p || !w->child || w->mdi_child)
        return nullptr;
    HWND old = w->parent;
    unlink_from_parent(w);
    w->parent = p;
    p->children.push_back(w);
    QRect g = w->outer->geometry();
    w->outer->setParent(parent_client_widget(p));
    w->outer->setGeometry(g);
    if (w->style & WS_VISIBLE)
        w->outer->show();
    return old;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* p = live_window(parent);
    Window* w = live_window(hwnd);
    if (!p || !w || p == w)
        return FALSE;
    return is_descendant_or_self(p, w) ? TRUE : FALSE;
}

HWND GetDlgItem(HWND parent, int id)
{
    Window* p = live_window(parent);
    if (!p)
        return nullptr;
    for (HWND c : p->children)
        if (live_window(c) && c->id == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w && w->child ? w->id : 0;
}

HWND GetAncestorTopLevel(HWND hwnd)
{
    Window* w = live_window(hwnd);
    while (w && w->child)
        w = live_window(w->parent);
    return w;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    Window* w = live_window(hwnd);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return w->child ? nullptr : live_window(w->parent);
    Window* p = w->child ? live_window(w->parent) : nullptr;
    if (!p)
        return nullptr;
    auto& c = p->children;
    auto it = std::find(c.begin(), c.end(), w);
    switch (relation) {
    case GW_HWNDFIRST: return c.front();
    case GW_HWNDLAST: return c.back();
    case GW_HWNDNEXT: return it + 1 < c.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it > c.begin() ? *(it - 1) : nullptr;
    default: return nullptr;
    }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc || !live_window(parent))
        return FALSE;
    std::vector<HWND> snapshot;
    collect_descendants(parent, snapshot);
    for (HWND c : snapshot) {
        if (!live_window(c))
            continue;
        if (!proc(c, lParam))
            return FALSE;
    }
    return TRUE;
}

HWND FindWindowEx(HWND parent, HWND child_after, LPCSTR class_name, LPCSTR window_name)
{
    std::vector<HWND> candidates;
    if (Window* p = live_window(parent)) {
        candidates = p->children;
    } else {
        candidates = top_levels();
    }
    bool started = child_after == nullptr;
    for (HWND c : candidates) {
        if (!started) {
            started = c == child_after;
            continue;
        }
        Window* w = live_window(c);
        if (!w)
            continue;
        if (class_name && lower(class_name) != lower(w->class_name.c_str()))
            continue;
        if (window_name) {
            char buf[1024];
            GetWindowText(c, buf, sizeof buf);
            if (std::strcmp(buf, window_name) != 0)
                continue;
        }
        return c;
    }
    return nullptr;
}

// ---- Geometry -------------------------------------------------------------------------------
static RECT to_rect(const QRect& r)
{
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    Window* w = live_window(hwnd);
    if (!w || !rect || !w->widget)
        return FALSE;
    QSize size = client_size(hwnd);
    *rect = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    Window* w = live_window(hwnd);
    if (!w || !rect || !w->outer)
        return FALSE;
    QWidget* o = w->outer;
    if (o->isWindow()) {
        *rect = to_rect(outer_rect(o));
        return TRUE;
    }
    settle_top_level(o);
    QPoint tl = o->mapToGlobal(QPoint(0, 0));
    *rect = RECT{tl.x(), tl.y(), tl.x() + o->width(), tl.y() + o->height()};
    return TRUE;
}

// The place of a top-level window is that of its frame; a child's is in its parent's client.
static QRect current_place(QWidget* o)
{
    return o->isWindow() ? outer_rect(o) : o->geometry();
}

static void set_place(QWidget* o, const QRect& r)
{
    QRect sized(r.topLeft(), QSize(std::max(r.width(), 0), std::max(r.height(), 0)));
    if (o->isWindow())
        set_outer_rect(o, sized);
    else if (!keep_for_restore(o, sized))
        o->setGeometry(sized);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    Window* w = live_window(hwnd);
    if (!w || !w->outer)
        return FALSE;
    QWidget* o = w->outer;
    const QRect before = place_in_parent(w);
    set_place(o, QRect(x, y, width, height));
    if (repaint) {
        o->update();
        give_back_to_parent(w, before);
    }
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = live_window(hwnd);
    if (!w || !w->outer)
        return FALSE;
    QWidget* o = w->outer;
    const QRect before = place_in_parent(w);
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
        QRect r = current_place(o);
        if (!(flags & SWP_NOMOVE))
            r.moveTo(x, y);
        if (!(flags & SWP_NOSIZE))
            r.setSize(QSize(cx, cy));
        set_place(o, r);
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insert_after == HWND_BOTTOM)
            o->lower();
        else if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST)
            o->raise();
    }
    if (flags & SWP_SHOWWINDOW)
        o->show();
    if (flags & SWP_HIDEWINDOW)
        o->hide();
    if (!(flags & SWP_NOREDRAW))
        give_back_to_parent(w, before);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    QWidget* widget = window_widget(hwnd);
    if (!widget || !point)
        return FALSE;
    if (auto* mdi = qobject_cast<QMdiArea*>(widget))
        widget = mdi->viewport();
    settle_top_level(widget);
    QPoint g = widget->mapToGlobal(QPoint(point->x, point->y));
    *point = POINT{g.x(), g.y()};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    QWidget* widget = window_widget(hwnd);
    if (!widget || !point)
        return FALSE;
    if (auto* mdi = qobject_cast<QMdiArea*>(widget))
        widget = mdi->viewport();
    settle_top_level(widget);
    QPoint c = widget->mapFromGlobal(QPoint(point->x, point->y));
    *point = POINT{c.x(), c.y()};
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    int dx = 0, dy = 0;
    POINT origin{0, 0};
    if (from && ClientToScreen(from, &origin)) {
        dx += origin.x;
        dy += origin.y;
    }
    origin = POINT{0, 0};
    if (to && ClientToScreen(to, &origin)) {
        dx -= origin.x;
        dy -= origin.y;
    }
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(WORD(int16_t(dx)), WORD(int16_t(dy)));
}

// Win32 maximises a window before ShowWindow returns; a window manager maximises a top-level
// window when it comes to it. ShowWindow therefore waits, running the window system's events
// (not the program's messages), until the window has been given its maximised place, so that
// what the program reads next (the frame's rectangle, its client area, the place of what it
// opens inside) is the maximised one.
// A window manager answers within a few frames; past this the program goes on with the place
// the window has, and the window's WM_SIZE lays it out again once the answer comes.
constexpr int maximise_wait_ms = 2000;
// How often the place is looked at meanwhile.
constexpr int maximise_look_ms = 10;

static void show_top_level_maximised(QWidget* o)
{
    if (o->isVisible() && o->isMaximized()) {
        o->showMaximized();
        return;
    }
    const QRect before = o->geometry();
    if (!emulated_maximise_taken(o))
        o->showMaximized();
    if (o->size() != before.size())
        return;
    QEventLoop wait;
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &wait, [&] {
        if (o->size() != before.size() || waited.elapsed() >= maximise_wait_ms)
            wait.quit();
    });
    look.start(maximise_look_ms);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

BOOL ShowWindow(HWND hwnd, int command)
{
    BOOL remote = FALSE;
    if (remote_window_show(hwnd, command, &remote))
        return remote;
    Window* w = live_window(hwnd);
    if (!w || !w->outer)
        return FALSE;
    QWidget* o = w->outer;
    BOOL was = o->isVisible() ? TRUE : FALSE;
    const QRect before = place_in_parent(w);
    const HWND kept_focus = focus_inside(hwnd);
    switch (command) {
    case SW_HIDE: o->hide(); give_back_to_parent(w, before); break;
    case SW_SHOWMAXIMIZED:
        if (o->isWindow())
            show_top_level_maximised(o);
        else
            o->showMaximized();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: o->showMinimized(); break;
    case SW_RESTORE:
        // A window minimised from maximised comes back maximised.
        if (o->isMinimized() && (o->windowState() & Qt::WindowMaximized))
            o->setWindowState((o->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        else
            o->showNormal();
        if (!o->isVisible())
            o->show();
        break;
    case SW_SHOWNORMAL: o->showNormal(); break;
    default: o->show(); break;
    }
    if (command != SW_HIDE && w->mdi_child) {
        activate_mdi_child_of(w->widget);
        keep_focus(kept_focus);
    }
    return was;
}

BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w && w->outer && w->outer->isVisible() ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    BOOL remote = FALSE;
    if (remote_window_iconic(hwnd, &remote))
        return remote;
    Window* w = live_window(hwnd);
    return w && w->outer && w->outer->isMinimized() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w && w->outer && w->outer->isMaximized() ? TRUE : FALSE;
}

// A disabled top-level window keeps its owned windows (dialogs, panels) usable, so only what
// is inside it is disabled; a child disables its own descendants, as Qt does.
static QWidget* enable_target(Window* w)
{
    return w->outer->isWindow() ? w->outer->layout() ? static_cast<QWidget*>(w->widget) : w->outer.data()
                                : w->outer.data();
}

static bool own_enabled(Window* w)
{
    return !enable_target(w)->testAttribute(Qt::WA_ForceDisabled);
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = live_window(hwnd);
    if (!w || !w->outer)
        return FALSE;
    BOOL was_disabled = own_enabled(w) ? FALSE : TRUE;
    if (bool(enable) != own_enabled(w)) {
        enable_target(w)->setEnabled(enable != FALSE);
        if (w->outer->isWindow() && w->outer->layout() && w->outer->layout()->menuBar())
            enable_menu_bar(hwnd, enable != FALSE);
        if (!enable && g_focus && is_descendant_or_self(w, g_focus))
            SetFocus(nullptr);
        SendMessage(hwnd, WM_ENABLE, WPARAM(enable), 0);
    }
    return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w && w->outer && own_enabled(w) ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || !w->outer)
        return FALSE;
    w->outer->raise();
    return TRUE;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || !w->outer)
        return FALSE;
    w->outer->window()->raise();
    request_activation(w->outer->window());
    return TRUE;
}

HWND GetActiveWindow()
{
    QWidget* a = QApplication::activeWindow();
    return a ? widget_owner_window(a) : nullptr;
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = GetActiveWindow();
    SetForegroundWindow(hwnd);
    return old;
}

// ---- Painting -------------------------------------------------------------------------------
static QRect to_qrect(const RECT& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)).normalized();
}

static QRect client_qrect(HWND hwnd)
{
    return QRect(QPoint(0, 0), client_size(hwnd));
}

static void invalidate_region(Window* w, const QRegion& r, BOOL erase)
{
    if (r.isEmpty())
        return;
    w->invalid += r;
    if (erase)
        w->erase = true;
    w->widget->update(r);
}

// WM_PAINT that no procedure answers: the update region is validated, the background erased.
static void default_paint(HWND hwnd)
{
    Window* w = live_window(hwnd);
    QRegion region;
    bool erase = false;
    if (!w || !take_window_update(hwnd, &region, &erase) || !erase)
        return;
    QBrush brush = window_erase_brush(hwnd);
    if (brush.style() == Qt::NoBrush)
        return;
    if (QPainter* p = acquire_surface_painter(hwnd)) {
        p->save();
        p->resetTransform();
        p->setClipRegion(region);
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->fillRect(region.boundingRect(), brush);
        p->restore();
        release_surface_painter(hwnd);
    }
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    Window* w = live_window(hwnd);
    if (!w || !w->widget)
        return FALSE;
    QRect r = rect ? to_qrect(*rect) : QRect(QPoint(0, 0), w->widget->size());
    invalidate_region(w, QRegion(r & QRect(QPoint(0, 0), w->widget->size())), erase);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    Window* w = live_window(hwnd);
    if (!w || !w->widget)
        return FALSE;
    if (!region)
        return InvalidateRect(hwnd, nullptr, erase);
    invalidate_region(w, region_to_qregion(region) & QRegion(QRect(QPoint(0, 0), w->widget->size())), erase);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    Window* w = live_window(hwnd);
    if (!w)
        return FALSE;
    QRegion r = rect ? QRegion(to_qrect(*rect)) : w->invalid;
    w->drawn += w->invalid & r;
    w->invalid -= r;
    if (w->invalid.isEmpty())
        w->erase = false;
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region)
{
    Window* w = live_window(hwnd);
    if (!w)
        return FALSE;
    if (!region)
        return ValidateRect(hwnd, nullptr);
    QRegion r = region_to_qregion(region);
    w->drawn += w->invalid & r;
    w->invalid -= r;
    if (w->invalid.isEmpty())
        w->erase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase)
{
    Window* w = live_window(hwnd);
    if (!w)
        return FALSE;
    if (!window_update_rect(hwnd, rect)) {
        if (rect)
            *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (erase)
        w->erase = true;
    return TRUE;
}

// Paints now, and only when the window has an update region.
BOOL UpdateWindow(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || !w->widget)
        return FALSE;
    if (!w->widget->isVisible() || w->invalid.isEmpty() || current_paint_event(hwnd))
        return TRUE;
    // A window just shown may not be on the screen yet; it must be, to paint now.
    if (QWindow* win = w->widget->window()->windowHandle(); win && !win->isExposed())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (Window* again = live_window(hwnd); again && again->widget && !again->invalid.isEmpty())
        again->widget->repaint(again->invalid);
    return TRUE;
}

// Moves the pixels of the scrolled rectangle on the surface; the update region and what WM_PAINT
// drew move with them; the part left uncovered is given back (and made invalid when asked).
static int scroll_window(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip,
                         bool move_children, bool invalidate, bool erase, QRegion* uncovered_out)
{
    Window* w = live_window(hwnd);
    if (!w || !w->widget)
        return ERROR;
    const QRect client = client_qrect(hwnd);
    const QRect area = scroll ? to_qrect(*scroll) & client : client;
    const QRect limit = clip ? to_qrect(*clip) & client : client;
    const QRect source = area & limit;
    const QRect target = area.translated(dx, dy) & limit;
    if (QPainter* p = acquire_surface_painter(hwnd)) {
        QImage pixels = w->surface.copy(area);
        p->save();
        p->resetTransform();
        p->setClipRect(limit);
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(area.topLeft() + QPoint(dx, dy), pixels);
        p->restore();
        release_surface_painter(hwnd);
    }
    const QRegion uncovered = QRegion(source) - QRegion(target);
    auto shift = [&](const QRegion& r) {
        return (r - QRegion(source)) + ((r & QRegion(area)).translated(dx, dy) & QRegion(limit));
    };
    w->drawn = shift(w->drawn) - uncovered;
    w->invalid = shift(w->invalid);
    if (invalidate) {
        w->invalid += uncovered;
        if (erase)
            w->erase = true;
    }
    if (move_children) {
        std::vector<HWND> kids = w->children;
        for (HWND c : kids)
            if (Window* cw = live_window(c); cw && cw->outer && !cw->outer->isWindow())
                cw->outer->move(cw->outer->pos() + QPoint(dx, dy));
    }
    if (uncovered_out)
        *uncovered_out = uncovered;
    if (Window* again = live_window(hwnd); again && again->widget)
        again->widget->update();
    return uncovered.isEmpty() ? NULLREGION : uncovered.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    // Without a rectangle the whole client scrolls, the child windows with it.
    return scroll_window(hwnd, dx, dy, scroll, clip, scroll == nullptr, true, true, nullptr) != ERROR;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   RECT* update_rect, UINT flags)
{
    QRegion uncovered;
    int kind = scroll_window(hwnd, dx, dy, scroll, clip, flags & SW_SCROLLCHILDREN,
                             flags & SW_INVALIDATE, flags & SW_ERASE, &uncovered);
    if (kind == ERROR)
        return ERROR;
    if (update)
        set_region_from_qregion(update, uncovered);
    if (update_rect) {
        QRect b = uncovered.boundingRect();
        *update_rect = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    }
    return kind;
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

// Takes the first matching message whose window still lives; messages for dead windows are
// dropped on the way.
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

static bool take_message(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove)
{
    for (auto it = g_queue.begin(); it != g_queue.end();) {
        if (it->hwnd && !live_window(it->hwnd)) {
            forget_native(it->native);
            it = g_queue.erase(it);
            continue;
        }
        if (!message_matches(*it, hwnd, lo, hi)) {
            ++it;
            continue;
        }
        *out = *it;
        if (remove) {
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
    ++g_pump_depth;
    {
        ProgramLoop loop;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    --g_pump_depth;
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

static int control_char(const QKeyEvent* e, int vk)
{
    bool ctrl = e->modifiers() & Qt::ControlModifier;
    bool alt = e->modifiers() & Qt::AltModifier;
    if (ctrl && alt)
        return 0;
    if (ctrl && vk >= 'A' && vk <= 'Z')
        return vk - 'A' + 1;
    switch (vk) {
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return '\b';
    default: break;
    }
    QString t = e->text();
    if (t.isEmpty() || (e->modifiers() & Qt::ControlModifier))
        return 0;
    ushort u = t[0].unicode();
    return u >= 0x20 && u <= 0xFF ? int(u) : 0;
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

// ---- Focus, capture, keys -------------------------------------------------------------------
HWND SetFocus(HWND hwnd)
{
    ensure_system_classes();
    HWND old = live_window(g_focus) ? g_focus : nullptr;
    if (hwnd && !live_window(hwnd))
        return old;
    if (hwnd == old) {
        set_qt_focus(hwnd);
        return old;
    }
    g_focus = hwnd;
    if (old)
        call_window_proc(old, WM_KILLFOCUS, WPARAM(hwnd), 0);
    if (hwnd && g_focus == hwnd) {
        set_qt_focus(hwnd);
        call_window_proc(hwnd, WM_SETFOCUS, WPARAM(old), 0);
    }
    return old;
}

HWND GetFocus()
{
    return live_window(g_focus) ? g_focus : nullptr;
}

HWND focus_inside(HWND hwnd)
{
    HWND focus = GetFocus();
    return focus && (focus == hwnd || IsChild(hwnd, focus)) ? focus : nullptr;
}

void keep_focus(HWND kept)
{
    if (kept && live_window(kept) && GetFocus() != kept)
        SetFocus(kept);
}

HWND SetCapture(HWND hwnd)
{
    HWND old = GetCapture();
    QWidget* widget = window_widget(hwnd);
    if (!widget)
        return old;
    g_capture = hwnd;
    if (widget->isVisible())
        widget->grabMouse();
    return old;
}

BOOL ReleaseCapture()
{
    if (QWidget* widget = window_widget(g_capture))
        widget->releaseMouse();
    g_capture = nullptr;
    return TRUE;
}

HWND GetCapture()
{
    return live_window(g_capture) ? g_capture : nullptr;
}

SHORT GetKeyState(int vk)
{
    bool down = false;
    switch (vk) {
    case VK_SHIFT: down = g_modifiers & Qt::ShiftModifier; break;
    case VK_CONTROL: down = g_modifiers & Qt::ControlModifier; break;
    case VK_MENU: down = g_modifiers & Qt::AltModifier; break;
    case VK_LBUTTON: down = QGuiApplication::mouseButtons() & Qt::LeftButton; break;
    case VK_RBUTTON: down = QGuiApplication::mouseButtons() & Qt::RightButton; break;
    default: down = g_keys_down.count(vk) > 0; break;
    }
    return down ? SHORT(-32768) : SHORT(0);
}

SHORT GetAsyncKeyState(int vk)
{
    Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    switch (vk) {
    case VK_SHIFT: return (m & Qt::ShiftModifier) ? SHORT(-32768) : SHORT(0);
    case VK_CONTROL: return (m & Qt::ControlModifier) ? SHORT(-32768) : SHORT(0);
    case VK_MENU: return (m & Qt::AltModifier) ? SHORT(-32768) : SHORT(0);
    default: return GetKeyState(vk);
    }
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    QPoint p = QCursor::pos();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

// ---- Rectangles -----------------------------------------------------------------------------
BOOL SetRect(RECT* r, int left, int top, int right, int bottom)
{
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* r)
{
    return SetRect(r, 0, 0, 0, 0);
}

BOOL IsRectEmpty(const RECT* r)
{
    return !r || r->right <= r->left || r->bottom <= r->top;
}

BOOL PtInRect(const RECT* r, POINT p)
{
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL OffsetRect(RECT* r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

BOOL InflateRect(RECT* r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b)
{
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(out);
        return FALSE;
    }
    *out = r;
    return TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b)
{
    if (IsRectEmpty(a)) {
        *out = *b;
    } else if (IsRectEmpty(b)) {
        *out = *a;
    } else {
        *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                    std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(out);
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL CopyRect(RECT* out, const RECT* in)
{
    if (!out || !in)
        return FALSE;
    *out = *in;
    return TRUE;
}

// ---- Default input handling of controls ------------------------------------------------------
static QWidget* focus_target(HWND hwnd)
{
    QWidget* w = window_widget(hwnd);
    if (!w)
        return nullptr;
    return w->focusProxy() ? w->focusProxy() : w;
}

static Qt::KeyboardModifiers current_modifiers()
{
    return g_modifiers;
}

bool replay_control_input(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    QEvent* e = native_input_event(hwnd, msg);
    QObject* receiver = native_receiver(hwnd, msg);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        if (e) {
            // A key that gives a character acts with its WM_CHAR, as controls do.
            if (!control_char(static_cast<QKeyEvent*>(e), int(wParam)))
                deliver_native(receiver, e);
            return true;
        }
        if (wParam == VK_RETURN || wParam == VK_TAB || wParam == VK_ESCAPE || wParam == VK_BACK)
            return true;
        int key = vk_to_qt_key(int(wParam));
        if (!key)
            return true;
        QKeyEvent made(QEvent::KeyPress, key, current_modifiers());
        deliver_native(focus_target(hwnd), &made);
        return true;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (e)
            deliver_native(receiver, e);
        return true;
    case WM_CHAR: {
        if (e) {
            deliver_native(receiver, e);
            return true;
        }
        if ((wParam < 0x20 && wParam != '\b' && wParam != '\t' && wParam != '\r') || wParam > 0xFF)
            return true;
        QString text = QString(QChar(ushort(wParam)));
        int key = wParam == '\b' ? int(Qt::Key_Backspace) : wParam == '\t' ? int(Qt::Key_Tab)
                : wParam == '\r' ? int(Qt::Key_Return) : int(text[0].toUpper().unicode());
        QKeyEvent made(QEvent::KeyPress, key, Qt::NoModifier, text);
        deliver_native(focus_target(hwnd), &made);
        return true;
    }
    case WM_SYSCHAR:
        return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
            QWidget* widget = window_widget(hwnd);
            if (widget && widget->property("velm_click_focus").toBool() && widget->isEnabled() && GetFocus() != hwnd) {
                SetFocus(hwnd);
                if (!live_window(hwnd))
                    return true;
            }
        }
        if (e)
            deliver_native(receiver, e);
        (void)lParam;
        return true;
    default:
        return false;
    }
}
