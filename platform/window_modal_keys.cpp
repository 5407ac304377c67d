// Keys typed as a modal window comes up.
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

#include "platform/window_internal.h"

#include <QGuiApplication>
#include <QWindow>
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

class ModalKeyHandler : public QWindowSystemEventHandler {
public:
    bool sendEvent(SystemEvent* event) override
    {
        if (event->type == QWindowSystemInterfacePrivate::Key) {
            auto* key = static_cast<SystemKey*>(event);
            if (QWindow* modal = modal_owner_of_key(key->window.data()))
                key->window = modal;
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }
};

} // namespace

void install_modal_key_handler()
{
    static ModalKeyHandler handler;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(&handler);
}
