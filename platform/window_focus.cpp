// Where input goes: the focus, the mouse capture, the activation of top-level windows, and
// enabling and disabling windows.

#include "platform/window.h"

#include "platform/internal.h"
#include "platform/window_internal.h"

#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <vector>

HWND g_focus = nullptr;
HWND g_capture = nullptr;
bool g_setting_focus = false;

namespace {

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

// A modal window shown since the request is the one to be active now (a message box of the
// toolkit's takes no focus of the program's, so the focus alone does not tell).
bool modal_elsewhere(QWidget* top)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != top;
}

void retry_activation()
{
    QWidget* top = g_wanted_top;
    if (!top || !top->isVisible() || focus_top() != top || g_input_elsewhere || modal_elsewhere(top)
        || --g_retries_left < 0) {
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

} // namespace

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
        focus_top() != top || !top->isVisible() || modal_elsewhere(top))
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

void request_activation(QWidget* top)
{
    if (!top || !top->isVisible()) {
        // Nothing to ask for: a window not shown yet is activated when the system shows it.
        if (top != g_wanted_top)
            g_wanted_top = nullptr;
        return;
    }
    if (g_wanted_top != top) {
        g_wanted_top = top;
        g_retries_left = activation_retries;
        g_input_elsewhere = false;
    }
    // A window already active is watched all the same: the system may still be about to
    // activate another one it was asked for before (a panel shown just before).
    if (!top->isActiveWindow())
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

// ---- Focus and capture ----------------------------------------------------------------------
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

// ---- Enabling -------------------------------------------------------------------------------
// A disabled top-level window keeps its owned windows (dialogs, panels) usable, so only what
// is inside it is disabled; a child disables its own descendants, as Qt does.
QWidget* enable_target(Window* w)
{
    return w->outer->isWindow() ? w->outer->layout() ? static_cast<QWidget*>(w->widget) : w->outer.data()
                                : w->outer.data();
}

// A disabled top-level window (the frame under a modal dialog or while a job prints) takes no
// mouse input, and the windows in it look as they did: the system neither repaints nor greys
// the children of a disabled window, while the toolkit would draw every widget in it disabled,
// and draw them all again when the window is enabled. So a top-level window is disabled by the
// layer, which drops the mouse input that reaches it; keys go, as ever, to the window that has
// the focus, which a disabled window gives up. A child is disabled through the toolkit.
namespace {

std::vector<QPointer<QWidget>> g_disabled_tops;

bool mouse_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

} // namespace

bool own_enabled(Window* w)
{
    if (w->outer->isWindow())
        return !w->input_off;
    return !enable_target(w)->testAttribute(Qt::WA_ForceDisabled);
}

void set_own_enabled(Window* w, bool enable)
{
    if (!w->outer->isWindow()) {
        enable_target(w)->setEnabled(enable);
        return;
    }
    w->input_off = !enable;
    QWidget* top = w->outer;
    std::erase_if(g_disabled_tops, [top](const QPointer<QWidget>& t) { return !t || t == top; });
    if (!enable)
        g_disabled_tops.emplace_back(top);
    // Activated while disabled (by the window manager, or by a request made before), the
    // window would give the focus to the first widget of its tab order, and an MDI area
    // activates the child that gets it; the system activates no child of a disabled window.
    // So the window holds the toolkit's focus itself while disabled, and gives it up when
    // enabled; the program's focus is not moved.
    const bool saved = g_setting_focus;
    g_setting_focus = true;
    if (!enable)
        top->setFocus(Qt::OtherFocusReason);
    else if (top->focusWidget() == top)
        top->clearFocus();
    g_setting_focus = saved;
}

bool in_disabled_top_level(QWidget* widget)
{
    QWidget* top = widget->window();
    return std::any_of(g_disabled_tops.begin(), g_disabled_tops.end(),
                       [top](const QPointer<QWidget>& t) { return t == top; });
}

bool input_refused(QObject* receiver, QEvent::Type type)
{
    if (g_disabled_tops.empty() || !mouse_input(type))
        return false;
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return in_disabled_top_level(widget);
    auto* window = qobject_cast<QWindow*>(receiver);
    return window && std::any_of(g_disabled_tops.begin(), g_disabled_tops.end(), [window](const QPointer<QWidget>& t) {
               return t && t->windowHandle() == window;
           });
}

// Disabling a window takes the focus away from it, and Qt forgets it as the focus its top-level
// window gives back when next activated. On Win32 a top-level window, active again, takes the
// focus itself, and an MDI frame hands it to its active child, so a child disabled and enabled
// again (while a progress box or a dialog was up) stays the active one. Qt instead gives a window
// it activates without a focus widget the first one of its tab order, which may lie in another
// MDI child and activate that one. So a window enabled again while its top-level window is not
// active, when that window has no focus to give back, is given the active MDI child's.
namespace {

HWND active_mdi_child_in(QWidget* top)
{
    auto* area = top->findChild<QMdiArea*>();
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    return sub ? widget_window(sub->widget()) : nullptr;
}

void keep_focus_for_next_activation(Window* w)
{
    QWidget* top = enable_target(w)->window();
    if (!top || top->isActiveWindow() || top->focusWidget())
        return;
    HWND child = active_mdi_child_in(top);
    QWidget* widget = window_widget(child);
    if (!widget || !widget->isEnabled())
        return;
    const bool saved = g_setting_focus;
    g_setting_focus = true;
    (widget->focusProxy() ? widget->focusProxy() : widget)->setFocus(Qt::OtherFocusReason);
    g_setting_focus = saved;
}

} // namespace

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = live_window(hwnd);
    if (!w || !w->outer)
        return FALSE;
    BOOL was_disabled = own_enabled(w) ? FALSE : TRUE;
    if (bool(enable) != own_enabled(w)) {
        set_own_enabled(w, enable != FALSE);
        if (w->outer->isWindow() && w->outer->layout() && w->outer->layout()->menuBar())
            enable_menu_bar(hwnd, enable != FALSE);
        if (enable)
            keep_focus_for_next_activation(w);
        else if (g_focus && is_descendant_or_self(w, g_focus))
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

// ---- Raising and activating -----------------------------------------------------------------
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

