// Keyboard and mouse input: the filter that turns Qt's input events into queued messages,
// the key codes, the key state, and the default input handling of controls.
//
// Every input event Qt delivers to a window's widget is taken out of Qt's hands and put into
// the program's own queue as a message, so that GetMessage, the accelerators, the dialog keys
// and the window procedures (subclasses first) see it as the program expects. When the message
// reaches the control's own class procedure, the original Qt event is handed back to the widget.

#include "platform/window.h"

#include "platform/internal.h"
#include "platform/window_internal.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <set>

namespace {

// The event deliver_native is handing back right now; the filter lets exactly this event through,
// so a replayed event is not queued a second time. deliver_native saves and restores it, so a
// replay started inside another replay still works.
QEvent* g_replaying = nullptr;
HWND g_mouse_window = nullptr;     // the window the mouse was last seen over

// ---- Keys ---------------------------------------------------------------------------------
struct KeyMap {
    int qt;
    int vk;
};
// Searched one entry at a time in both directions. Several Qt keys share one code (Tab and
// Backtab, Return and Enter, Alt and AltGr), so vk_to_qt_key gives back the first one listed. The
// Asterisk, Plus, Minus and Slash entries are the keypad codes; key_vk catches the main-keyboard
// ones before the table is read.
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

// The order of the checks decides the code. For example, keypad 7 gives VK_NUMPAD0 + 7, and the
// main keyboard's '+' gives 0x2B before the table could turn it into VK_ADD. It returns 0 for a
// key it cannot name, and take_key then leaves that event to Qt.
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

// Alt held with Control does not count, so such a chord goes out as WM_KEYDOWN and not as
// WM_SYSKEYDOWN.
bool is_alt_only(Qt::KeyboardModifiers m)
{
    return (m & Qt::AltModifier) && !(m & Qt::ControlModifier);
}

// Bit 29 is set while Alt is held. Bits 30 and 31 are both set on a release, and the scan-code
// bits stay zero. For example, releasing a key with Alt held gives 1 | 1<<29 | 1<<30 | 1<<31.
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
    // Only the three buttons, Shift and Control have MK flags; Alt is not passed on here.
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

// A double click becomes a DBLCLK message only when the class asks for it; otherwise it arrives as
// a second DOWN. A middle-button double click is always a DOWN. Any other button gives 0, and
// take_mouse then leaves the event to Qt.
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

// The built-in control classes always get double clicks; the program's own classes get them only
// with CS_DBLCLKS.
bool class_has_dblclks(Window* w)
{
    return w->cls && (w->cls->system || (w->cls->wc.style & CS_DBLCLKS));
}

// ---- The input filter ----------------------------------------------------------------------
class InputFilter : public QObject {
public:
    // Returning true takes the event away from Qt. The replayed event is let through before the
    // refusal check and note_user_input, so neither sees it twice.
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e == g_replaying)
            return false;
        if (input_refused(obj, e->type()))
            return true;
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
        // Painting goes on (false) once the colours have been asked for.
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
        // This holds only for a built-in child control's own widget, after its creation has
        // finished.
        if (w && w->widget == widget && w->child && w->cls && w->cls->system && w->created)
            refresh_control_colors(hwnd);
    }

    // The owner window is used, so a key on an inner part of a control goes to that control. F10
    // is a system key even without Alt. A copy of the event is kept under the id and pushed with
    // the message; the control's class procedure later hands it back to the widget through
    // replay_control_input.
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

    // Only the window's own widget produces button messages. MDI clients and the frame around an
    // MDI child are left to Qt.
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
        // Capture redirects the message only while the capturing window still exists.
        if (g_capture && g_capture != hwnd && live_window(g_capture))
            hwnd = g_capture;
        // This is recorded before the button is checked, so even a button with no message updates
        // the window the mouse was seen over.
        g_mouse_window = hwnd;
        UINT msg = e->type() == QEvent::MouseMove
                       ? WM_MOUSEMOVE
                       : button_message(e->type(), e->button(), class_has_dblclks(w));
        if (!msg)
            return false;
        QWidget* target = window_widget(hwnd);
        // The point is mapped from the global position into the target's widget. A captured window
        // therefore gets coordinates in its own client area, not in the widget under the pointer.
        QPoint p = target ? target->mapFromGlobal(e->globalPosition().toPoint()) : e->position().toPoint();
        auto* clone = new QMouseEvent(e->type(), e->position(), e->scenePosition(),
                                      e->globalPosition(), e->button(), e->buttons(),
                                      e->modifiers());
        uint64_t id = keep_native(clone, obj, e->modifiers(), 0);
        push_message(hwnd, msg, mouse_flags(e->buttons(), e->modifiers()), point_lparam(p.x(), p.y()), id);
        return true;
    }

    // The wheel goes to the focused window if it is alive, not to the window under the pointer. It
    // returns true even when no whole notch is reached yet, so Qt never scrolls on its own.
    static bool take_wheel(QObject* obj, QWheelEvent* e)
    {
        auto* widget = qobject_cast<QWidget*>(obj);
        HWND hwnd = widget ? widget_owner_window(widget) : nullptr;
        if (!hwnd)
            return false;
        if (live_window(g_focus))
            hwnd = g_focus;
        // The remainder carries over between events. Two touchpad events of 60 send nothing and
        // then one message, leaving 0. One event of 240 sends two messages. The horizontal delta
        // is ignored.
        g_wheel_rest += e->angleDelta().y();
        QPoint g = e->globalPosition().toPoint();
        // Small deltas (touchpads) are gathered into whole notches.
        while (std::abs(g_wheel_rest) >= WHEEL_DELTA) {
            int step = g_wheel_rest > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
            g_wheel_rest -= step;
            WPARAM wp = MAKEWPARAM(WORD(mouse_flags(e->buttons(), e->modifiers())), WORD(int16_t(step)));
            // WM_MOUSEWHEEL carries the pointer in screen coordinates, so no mapping is done.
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

} // namespace

// Read by GetKeyState and current_modifiers; nothing in this code updates it.
Qt::KeyboardModifiers g_modifiers;
std::set<int> g_keys_down;
// The signed part of the wheel delta not yet sent, always smaller than one notch after take_wheel.
int g_wheel_rest = 0;

LPARAM point_lparam(int x, int y)
{
    // Each coordinate is cut to a signed 16 bits, so a negative value survives. For example, -5 is
    // stored as 0xFFFB.
    return MAKELPARAM(WORD(int16_t(x)), WORD(int16_t(y)));
}

void install_input_filter()
{
    static bool installed = false;
    // Without an application object nothing is marked as installed, so a later call can still
    // install the filter.
    if (installed || !qApp)
        return;
    installed = true;
    auto* filter = new InputFilter;
    filter->setParent(qApp); // goes with the application
    qApp->installEventFilter(filter);
    install_modal_key_handler();
    QObject::connect(qApp, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
        // A change that SetFocus itself caused is skipped; mirroring it back would call SetFocus
        // again.
        if (g_setting_focus || !now)
            return;
        // What the toolkit focuses in a disabled top-level window is not the program's focus.
        if (in_disabled_top_level(now))
            return;
        HWND hwnd = widget_owner_window(now);
        if (hwnd && hwnd != g_focus && !late_activation(now))
            SetFocus(hwnd);
    });
}

HWND mouse_window()
{
    return live_window(g_mouse_window);
}

// The accept flag is set again before each delivery, so an ignore from an earlier delivery of the
// same event does not carry over.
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

int qt_key_to_vk(int k)
{
    // Qt's codes for A–Z and 0–9 equal their upper-case ASCII, which are also the key codes. Only
    // F1–F12 are mapped; F13 and above give 0.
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
    // Keypad digits come back as plain digit keys without the keypad modifier. VK_DECIMAL has no
    // entry and gives 0.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    for (const KeyMap& m : kKeys)
        if (m.vk == vk)
            return m.qt;
    return 0;
}

// Control with a letter gives 1 to 26, so Control+C gives 3. Control with Alt gives nothing.
// Otherwise only text in the 0x20–0xFF range counts, and anything else gives 0.
int control_char(const QKeyEvent* e, int vk)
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

// ---- Key and mouse state --------------------------------------------------------------------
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
    // Only the high "down" bit is ever set; the low toggle bit never is.
    return down ? SHORT(-32768) : SHORT(0);
}

SHORT GetAsyncKeyState(int vk)
{
    // Shift, Control and Alt are read from the keyboard at this moment. Every other key falls back
    // to the state GetKeyState keeps.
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

// ---- Default input handling of controls ------------------------------------------------------
QWidget* key_widget(HWND hwnd)
{
    QWidget* w = window_widget(hwnd);
    if (!w)
        return nullptr;
    // The focus proxy is used so that made-up keys reach the inner part that edits, when the
    // widget has one.
    return w->focusProxy() ? w->focusProxy() : w;
}

static Qt::KeyboardModifiers current_modifiers()
{
    return g_modifiers;
}

// Returns true when the message is handled, or deliberately dropped, and false for messages that
// are not input. The stored native event is used when there is one; otherwise an event is made
// from the message where possible.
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
        // A made-up press of these four is dropped, because their WM_CHAR makes the key press.
        if (wParam == VK_RETURN || wParam == VK_TAB || wParam == VK_ESCAPE || wParam == VK_BACK)
            return true;
        int key = vk_to_qt_key(int(wParam));
        if (!key)
            return true;
        QKeyEvent made(QEvent::KeyPress, key, current_modifiers());
        deliver_native(key_widget(hwnd), &made);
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
        // Only backspace, tab, return and 0x20–0xFF become key presses. For example, 'a' (0x61)
        // gives Qt::Key_A through toUpper, with the text "a".
        if ((wParam < 0x20 && wParam != '\b' && wParam != '\t' && wParam != '\r') || wParam > 0xFF)
            return true;
        QString text = QString(QChar(ushort(wParam)));
        int key = wParam == '\b' ? int(Qt::Key_Backspace) : wParam == '\t' ? int(Qt::Key_Tab)
                : wParam == '\r' ? int(Qt::Key_Return) : int(text[0].toUpper().unicode());
        QKeyEvent made(QEvent::KeyPress, key, Qt::NoModifier, text);
        deliver_native(key_widget(hwnd), &made);
        return true;
    }
    // System characters are not handed to controls at all.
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
            // SetFocus runs the program's focus handlers, which may destroy the window, so its
            // life is checked before going on.
            if (widget && widget->property("velm_click_focus").toBool() && widget->isEnabled() && GetFocus() != hwnd) {
                SetFocus(hwnd);
                if (!live_window(hwnd))
                    return true;
            }
        }
        // Mouse messages without a stored native event, such as ones the program sends itself,
        // give the control nothing.
        if (e)
            deliver_native(receiver, e);
        (void)lParam;
        return true;
    default:
        return false;
    }
}
