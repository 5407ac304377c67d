// Keys typed as a modal window comes up and as it goes.
//
// The program's modal loop gives the keyboard to its dialog the moment the dialog shows, so a
// key typed right after the one that opened it belongs to the dialog (the Enter that closes an
// error box). The window system moves its keyboard focus later, when the window manager gets to
// it, and the keys typed meanwhile still come addressed to the window the dialog blocks; the
// toolkit drops those before any event filter sees them. They are handed to the topmost modal
// window instead, whose focus widget gives them to the program's input queue, where each goes
// to the window that has the focus when it is read. The hook sees what the window system
// queues for the toolkit (the X11 and Wayland plugins queue their input), not events a plugin
// or a test has the toolkit process at once.
//
// A key can also come addressed to a window that is gone: the keys typed right behind the Enter
// that closes an error box are sent to the box, and the box is destroyed before the toolkit reads
// them. The X11 plugin drops a key whose window it no longer knows, before the hook above sees
// it, so such a key is re-addressed, as the plugin reads it, to the top-level window that holds
// the program's focus; from there it enters the input queue like any other key. A key for a
// top-level window that is still the program's but hidden (a message box the Enter closed, not
// yet gone) would go to that window's own focus widget: it goes to the top-level window that
// holds the focus as well.
//
// As a modal window ends, its owner is active again. A window manager moves the keyboard only
// once it has seen the ended window go, and until then the keys typed go to the window manager's
// own windows, lost to the program; so the keyboard is given to the owner before the modal
// window goes.

#include "platform/window_internal.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface_p.h>

namespace {

using SystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using SystemKey = QWindowSystemInterfacePrivate::KeyEvent;

// The modal window a key addressed to `window` belongs to, or nullptr when the key may go
// where the window system sent it.
QWindow* modal_owner_of_key(QWindow* window)
{
    QWindow* modal = QGuiApplication::modalWindow();
    auto* app = QGuiApplicationPrivate::instance();
    if (!window || !modal || !app || app->popupActive())
        return nullptr;
    if (!app->isWindowBlocked(window) || app->isWindowBlocked(modal))
        return nullptr;
    return modal;
}

// The top-level window that holds the program's focus (nullptr: none shown).
QWindow* focus_top_window()
{
    QWidget* widget = g_focus ? key_widget(g_focus) : nullptr;
    QWindow* window = widget ? widget->window()->windowHandle() : nullptr;
    return window && window->handle() && window->isVisible() ? window : nullptr;
}

// Where a key addressed to a top-level window that is hidden goes instead (nullptr: nowhere
// else): the toolkit would give it to the hidden window's own focus widget, a button of the box
// the Enter before it closed.
QWindow* window_for_hidden_window_key(QWindow* window)
{
    auto* app = QGuiApplicationPrivate::instance();
    if (!window || !window->isTopLevel() || window->isVisible() || !app || app->popupActive())
        return nullptr;
    QWindow* focus = focus_top_window();
    return focus != window ? focus : nullptr;
}

class ModalKeyHandler : public QWindowSystemEventHandler {
public:
    bool sendEvent(SystemEvent* event) override
    {
        if (event->type == QWindowSystemInterfacePrivate::Key) {
            auto* key = static_cast<SystemKey*>(event);
            if (QWindow* focus = window_for_hidden_window_key(key->window.data()))
                key->window = focus;
            if (QWindow* modal = modal_owner_of_key(key->window.data()))
                key->window = modal;
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }
};

// Whether `id` is the native window of one of the program's toolkit windows.
bool is_program_window(uintptr_t id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    for (QWindow* w : windows) {
        if (w->handle() && w->winId() == id)
            return true;
    }
    return false;
}

// The native top-level window that holds the program's focus (0: none).
uintptr_t focus_top_level()
{
    QWindow* window = focus_top_window();
    return window ? window->winId() : 0;
}

class GoneWindowKeyFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const unsigned kind = event->response_type & ~SENT_EVENT_BIT;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // Press and release share one layout.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        const bool alive = is_program_window(key->event);
        key->event = static_cast<xcb_window_t>(
            key_window_for(key->event, alive, alive ? 0 : focus_top_level()));
        return false;
    }

private:
    static constexpr unsigned SENT_EVENT_BIT = 0x80;
};

} // namespace

uintptr_t key_window_for(uintptr_t addressed, bool addressed_alive, uintptr_t focus_top)
{
    if (addressed_alive || focus_top == 0)
        return addressed;
    return focus_top;
}

void pass_keyboard_to_owner(QWidget* modal, QWidget* owner)
{
    QWidget* top = owner ? owner->window() : nullptr;
    QWindow* window = top ? top->windowHandle() : nullptr;
    if (!modal || !modal->isActiveWindow() || !window || !window->handle() || !top->isVisible() ||
        top->isMinimized())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection() && QGuiApplication::platformName() == QLatin1String("xcb")) {
        // At once, in order with the request that takes the modal window away. The toolkit
        // activates the owner when the window system tells it of the focus.
        xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT,
                            static_cast<xcb_window_t>(window->winId()), XCB_CURRENT_TIME);
        xcb_flush(x11->connection());
        return;
    }
    request_activation(top);
}

void install_modal_key_handler()
{
    static ModalKeyHandler handler;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(&handler);
    static GoneWindowKeyFilter gone_window_keys;
    QCoreApplication::instance()->installNativeEventFilter(&gone_window_keys);
}
