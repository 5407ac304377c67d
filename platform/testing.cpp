// Test support: the modal-answer script, the screen and clock overrides, input through the
// program's loop, and rendering.

#include "platform/testing.h"

#include "platform/dialog.h"
#include "platform/internal.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/controls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <deque>

namespace {

// One scripted answer for a modal window; an empty kind or name matches any window, as
// take_modal_answer checks each in turn.
struct PendingAnswer {
    std::string kind;
    std::string name;
    ModalAnswer answer;
};

// Answers in the order they were pushed; take_modal_answer takes the first one that matches, which
// need not be the front one.
std::deque<PendingAnswer> g_answers;
// Every modal window passed to take_modal_answer, oldest first; note_modal_end and
// note_modal_result fill in the results later.
std::vector<ModalShown> g_log;
// The number of windows logged before the first entry of g_log (forgotten or cleared): a
// window's log_index stays its own after the entries before it are gone.
int g_log_first = 0;

// The entry of a window still in the log, or nullptr.
ModalShown* log_entry(int log_index)
{
    // Converts a window's log_index into a position in g_log. With g_log_first 3 and two entries,
    // index 4 gives k 1, the second entry; index 2 gives k -1, which is already forgotten, so
    // nullptr.
    const int k = log_index - g_log_first;
    return log_index >= 0 && k >= 0 && size_t(k) < g_log.size() ? &g_log[size_t(k)] : nullptr;
}

// Windows that got their cancel value in test mode because no answer matched; ModalScript::ok and
// report read this list.
std::vector<ModalShown> g_unanswered;
int g_test_mode = -1;    // -1: decided by the platform (offscreen = test)
int g_screen_w = 0;
int g_screen_h = 0;
ModalObserver g_observer;
ModalRunsItself g_runs_itself;
// Run by run_idle_hook when the loop goes idle; g_in_idle_hook keeps it from being entered again.
IdleHook g_idle_hook;
bool g_in_idle_hook = false;
// Set by set_print_destination; take_print_destination counts jobs in g_print_jobs to give each
// later job its own name.
std::string g_print_destination;
int g_print_jobs = 0;

LocalTimeHook& time_hook()
{
    // A function-local static, so it is built on first use rather than at static initialisation.
    static LocalTimeHook hook;
    return hook;
}

} // namespace

void push_modal_answer(const std::string& kind, ModalAnswer answer, const std::string& name)
{
    // Appended at the back, so answers for the same kind and name are used in push order.
    g_answers.push_back({kind, name, std::move(answer)});
}

void push_modal_value(const std::string& kind, INT_PTR value, const std::string& name)
{
    // The value is captured by copy; the answer ignores the window and just returns it.
    push_modal_answer(kind, [value](ModalShown&) { return value; }, name);
}

void set_modal_observer(ModalObserver observer)
{
    g_observer = std::move(observer);
}

void set_modal_runs_itself(ModalRunsItself test)
{
    g_runs_itself = std::move(test);
}

void note_modal_end(HWND hwnd, INT_PTR result)
{
    // Searches newest first, so if a handle appears more than once, only its latest entry gets the
    // result; an unknown handle changes nothing.
    for (auto it = g_log.rbegin(); it != g_log.rend(); ++it)
        if (it->hwnd == hwnd) {
            it->result = result;
            return;
        }
}

const std::vector<ModalShown>& modal_log()
{
    return g_log;
}

void forget_modal_log()
{
    // Adds the cleared count to g_log_first so indices keep growing: after forgetting 5 windows,
    // the next one logged gets log_index 5, and log_entry answers nullptr for the forgotten ones.
    g_log_first += int(g_log.size());
    g_log.clear();
}

const std::vector<ModalShown>& unanswered_modals()
{
    return g_unanswered;
}

size_t pending_modal_answers()
{
    return g_answers.size();
}

void clear_modal_script()
{
    // Drops unused answers, the log and the unanswered list together, leaving no script state for
    // the next test.
    g_answers.clear();
    forget_modal_log();
    g_unanswered.clear();
}

void set_modal_test_mode(bool on)
{
    g_test_mode = on ? 1 : 0;
}

bool modal_test_mode()
{
    // An explicit set_modal_test_mode wins; until one is made, only the offscreen platform counts
    // as test mode.
    if (g_test_mode >= 0)
        return g_test_mode == 1;
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

void record_unanswered_modal(const ModalShown& shown)
{
    g_unanswered.push_back(shown);
    std::fprintf(stderr, "unanswered modal window: %s \"%s\" %s \"%s\"\n", shown.kind.c_str(),
                 shown.name.c_str(), shown.caption.c_str(), shown.text.c_str());
}

bool take_modal_answer(ModalShown& shown, INT_PTR* result)
{
    // The observer sees the window before its log_index is set and before it is logged or
    // answered.
    if (g_observer)
        g_observer(shown);
    shown.log_index = g_log_first + int(g_log.size());
    g_log.push_back(shown);
    // The first matching answer wins. An answer with empty kind and name therefore catches every
    // window that reaches it before any more specific answer queued behind it.
    for (auto it = g_answers.begin(); it != g_answers.end(); ++it) {
        if (!it->kind.empty() && it->kind != shown.kind)
            continue;
        if (!it->name.empty() && it->name != shown.name)
            continue;
        // The answer is moved out and erased before it is called. If it shows another modal
        // window, which re-enters this function, it cannot match itself again, and the loop is not
        // left running on an iterator into a changed queue.
        ModalAnswer answer = std::move(it->answer);
        g_answers.erase(it);
        shown.answered = true;
        INT_PTR r = answer(shown);
        shown.result = r;
        if (result)
            *result = r;
        // The answer gets `shown` by reference and may change it, so the logged copy is
        // overwritten with the window as the answer left it.
        if (ModalShown* entry = log_entry(shown.log_index))
            *entry = shown;
        return true;
    }
    // Outside test mode an unscripted window runs for real; false tells the caller to show it.
    if (!modal_test_mode())
        return false;
    // The runs-itself test lets chosen windows run their own loop even under test, without an
    // answer.
    if (g_runs_itself && g_runs_itself(shown))
        return false;
    // Under test every other unanswered window is closed at once with its cancel value and
    // recorded, so a test never blocks on it.
    shown.result = shown.cancel_value;
    if (result)
        *result = shown.cancel_value;
    if (ModalShown* entry = log_entry(shown.log_index))
        *entry = shown;
    record_unanswered_modal(shown);
    return true;
}

void note_modal_result(const ModalShown& shown)
{
    // Only the result is copied; a forgotten or never-logged index (negative or below g_log_first)
    // is ignored.
    if (ModalShown* entry = log_entry(shown.log_index))
        entry->result = shown.result;
}

ModalScript::ModalScript()
{
    // A script clears on construction and on destruction, so answers and logs from one test do not
    // leak into the next.
    clear_modal_script();
}

ModalScript::~ModalScript()
{
    clear_modal_script();
}

ModalScript& ModalScript::answer(const std::string& kind, ModalAnswer a)
{
    push_modal_answer(kind, std::move(a));
    return *this;
}

ModalScript& ModalScript::value(const std::string& kind, INT_PTR v)
{
    push_modal_value(kind, v);
    return *this;
}

bool ModalScript::ok() const
{
    // True only when every window got a scripted answer and every answer was used.
    return g_unanswered.empty() && g_answers.empty();
}

std::string ModalScript::report() const
{
    // One line per problem, e.g. `unanswered MessageBox "Save" Save changes?` or `unused answer
    // for any`; the kind strings are whatever callers pass.
    std::string out;
    for (const ModalShown& s : g_unanswered)
        out += "unanswered " + s.kind + " \"" + s.caption + "\" " + s.text + "\n";
    for (const PendingAnswer& a : g_answers)
        out += "unused answer for " + (a.kind.empty() ? std::string("any") : a.kind) +
               (a.name.empty() ? "" : " " + a.name) + "\n";
    return out;
}

// ---- Between tests -------------------------------------------------------------------------
std::vector<std::string> open_top_level_windows()
{
    std::vector<std::string> out;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        HWND hwnd = widget_window(widget);
        // Skips widgets with no window handle and windows that have a parent, so only true
        // top-level windows are listed.
        if (!hwnd || GetParent(hwnd))
            continue;
        char name[64] = "", caption[256] = "";
        GetClassName(hwnd, name, sizeof name);
        GetWindowText(hwnd, caption, sizeof caption);
        out.push_back(std::string(name) + " \"" + caption + "\"");
    }
    return out;
}

namespace {

std::vector<QToolButton*> shown_bar_buttons(HWND hwnd)
{
    std::vector<QToolButton*> out;
    Window* w = live_window(hwnd);
    // The menu bar sits in the layout of the window's outer widget; any missing link gives no
    // buttons.
    QMenuBar* bar = w && w->outer && w->outer->layout() ? qobject_cast<QMenuBar*>(w->outer->layout()->menuBar())
                                                       : nullptr;
    if (!bar)
        return out;
    // Only visible tool buttons carrying a velm_syscommand property count; they are sorted left to
    // right by their global x.
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        if (b->isVisible() && b->property("velm_syscommand").isValid())
            out.push_back(b);
    std::sort(out.begin(), out.end(), [](QToolButton* a, QToolButton* b) {
        return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
    });
    return out;
}

} // namespace

std::vector<MenuBarButton> menu_bar_buttons(HWND hwnd)
{
    std::vector<MenuBarButton> out;
    for (QToolButton* b : shown_bar_buttons(hwnd)) {
        const QPoint at = b->mapToGlobal(QPoint(0, 0));
        // The property holds the system command the button sends; its rectangle is in global
        // coordinates, right and bottom exclusive.
        out.push_back({WPARAM(b->property("velm_syscommand").toULongLong()),
                       RECT{at.x(), at.y(), at.x() + b->width(), at.y() + b->height()}});
    }
    return out;
}

void click_menu_bar_button(HWND hwnd, WPARAM command)
{
    for (QToolButton* b : shown_bar_buttons(hwnd)) {
        if (WPARAM(b->property("velm_syscommand").toULongLong()) != command)
            continue;
        // Clicks the button's centre with a press then a release, both sent synchronously; with no
        // shown button for the command nothing happens.
        const QPointF at(b->width() / 2.0, b->height() / 2.0);
        const QPointF global = b->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(b, &release);
        return;
    }
}

int destroy_leftover_windows()
{
    // Handles are collected before any is destroyed, since destroying changes the top-level list;
    // IsWindow skips one already gone with an earlier one.
    std::vector<HWND> left;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (HWND hwnd = widget_window(widget); hwnd && !GetParent(hwnd))
            left.push_back(hwnd);
    for (HWND hwnd : left)
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    // Deferred deletes and queued messages are flushed so nothing from the destroyed windows
    // reaches the next test. The count is of windows found, not destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    discard_pending_messages();
    return int(left.size());
}

void reset_after_test()
{
    // Order: flush deletes and events, drop queued messages, release the mouse, clear the script,
    // then turn every window-manager emulation off.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    discard_pending_messages();
    ReleaseCapture();
    clear_modal_script();
    emulate_window_manager_frame(0, 0, 0, 0);
    emulate_window_manager_dropping_activations(0);
    emulate_window_manager_maximising_late(false);
}

// ---- Driving a dialog -----------------------------------------------------------------------
namespace {

std::string class_of(HWND hwnd)
{
    char name[64] = "";
    GetClassName(hwnd, name, sizeof name);
    // Lower-cased so comparisons do not depend on how the class was registered, e.g. "ComboBox"
    // becomes "combobox".
    return QString::fromLatin1(name).toLower().toStdString();
}

void notify_dialog(HWND dialog, HWND control, WORD code)
{
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(control)), code), LPARAM(control));
}

bool choose_item(HWND dialog, HWND control, bool combo, const std::string& value)
{
    const UINT find = combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
    // A start index of -1 searches the whole list; an exact match that is missing answers false
    // and leaves the selection unchanged.
    const LRESULT index = SendMessage(control, find, WPARAM(-1), LPARAM(value.c_str()));
    if (index < 0)
        return false;
    SendMessage(control, combo ? CB_SETCURSEL : LB_SETCURSEL, WPARAM(index), 0);
    // Setting the selection by message does not notify the dialog, so the change notification is
    // sent as a user's choice would send it.
    notify_dialog(dialog, control, combo ? CBN_SELCHANGE : LBN_SELCHANGE);
    return true;
}

} // namespace

bool set_dialog_control(HWND dialog, int id, const std::string& value)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return false;
    const std::string kind = class_of(control);
    if (kind == "combobox")
        return choose_item(dialog, control, true, value);
    if (kind == "listbox")
        return choose_item(dialog, control, false, value);
    if (kind == "button") {
        const DWORD type = DWORD(GetWindowLongPtr(control, GWL_STYLE)) & BS_TYPEMASK;
        const bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                           type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
        // Only check and radio styles take a value, and only "1" or "0"; any other value or
        // push-button style answers false.
        if (!check || (value != "1" && value != "0"))
            return false;
        const bool on = SendMessage(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        // BM_CLICK is sent only when the state differs, so the control's own click handling runs
        // and repeating the same value is a no-op.
        if (on != (value == "1"))
            SendMessage(control, BM_CLICK, 0, 0);
        return true;
    }
    // Any other class (edit, static and so on) takes the value as its text.
    return SetWindowText(control, value.c_str()) != FALSE;
}

void press_dialog_button(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    // A button is clicked, so disabled buttons behave as the control decides.
    if (control && class_of(control) == "button") {
        SendMessage(control, BM_CLICK, 0, 0);
        return;
    }
    // Without a button control, WM_COMMAND with BN_CLICKED is sent directly, unless the control
    // exists and is disabled; a missing control still sends it, with a null control handle.
    if (!control || IsWindowEnabled(control))
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), LPARAM(control));
}

// ---- The loop going idle ------------------------------------------------------------------
void set_idle_hook(IdleHook hook)
{
    g_idle_hook = std::move(hook);
}

bool run_idle_hook()
{
    // The hook itself may run loops (a pump inside a command); it is never re-entered.
    if (!g_idle_hook || g_in_idle_hook)
        return false;
    MSG pending;
    // A queued message means the loop is not idle yet; true lets the caller keep pumping without
    // running the hook.
    if (PeekMessage(&pending, nullptr, 0, 0, PM_NOREMOVE))
        return true;
    g_in_idle_hook = true;
    // A copy is run, so the hook may replace or clear itself through set_idle_hook while it runs.
    IdleHook hook = g_idle_hook;
    const bool did = hook();
    g_in_idle_hook = false;
    return did;
}

// ---- Print destination --------------------------------------------------------------------
void set_print_destination(const std::string& path)
{
    g_print_destination = path;
    g_print_jobs = 0;
}

std::string take_print_destination()
{
    if (g_print_destination.empty())
        return "";
    // The first job after set_print_destination gets the path unchanged; later jobs get "-N"
    // before the extension.
    const int job = ++g_print_jobs;
    if (job == 1)
        return g_print_destination;
    const std::string& path = g_print_destination;
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory name, so the suffix goes at the end.
    // "/tmp/out.pdf" gives "/tmp/out-2.pdf"; "/tmp/v.1/out" gives "/tmp/v.1/out-2".
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(job) + path.substr(dot);
}

// ---- Screen and clock ---------------------------------------------------------------------
void set_screen_size_override(int width, int height)
{
    g_screen_w = width;
    g_screen_h = height;
}

bool screen_size_override(int* width, int* height)
{
    // The override holds only while both sides are positive; set_screen_size_override(0, 0) turns
    // it off.
    if (g_screen_w <= 0 || g_screen_h <= 0)
        return false;
    if (width)
        *width = g_screen_w;
    if (height)
        *height = g_screen_h;
    return true;
}

void set_local_time_hook(LocalTimeHook hook)
{
    time_hook() = std::move(hook);
}

const LocalTimeHook& local_time_hook()
{
    return time_hook();
}

// ---- Input --------------------------------------------------------------------------------
namespace {

Qt::KeyboardModifiers qt_modifiers(UINT m)
{
    Qt::KeyboardModifiers q;
    if (m & MK_SHIFT)
        q |= Qt::ShiftModifier;
    if (m & MK_CONTROL)
        q |= Qt::ControlModifier;
    if (m & KEY_ALT)
        q |= Qt::AltModifier;
    return q;
}

QString key_text(int vk, UINT m)
{
    bool shift = m & MK_SHIFT;
    if (m & MK_CONTROL) {
        // Control with a letter gives its control character: Ctrl+C is 'C' - 'A' + 1 = 3. Control
        // with anything else gives no text.
        if (vk >= 'A' && vk <= 'Z')
            return QString(QChar(ushort(vk - 'A' + 1)));
        return {};
    }
    // Letters are lowercase unless shifted ('A' 65 + 32 = 'a' 97). Shifted digits and any key not
    // listed get no text.
    if (vk >= 'A' && vk <= 'Z')
        return QString(QChar(ushort(shift ? vk : vk + 32)));
    if (vk >= '0' && vk <= '9' && !shift)
        return QString(QChar(ushort(vk)));
    switch (vk) {
    case VK_SPACE: return QStringLiteral(" ");
    case VK_RETURN: return QStringLiteral("\r");
    case VK_TAB: return QStringLiteral("\t");
    case VK_ESCAPE: return QString(QChar(0x1b));
    case VK_BACK: return QString(QChar(0x08));
    default: return {};
    }
}

QWidget* input_widget(HWND hwnd)
{
    // Input goes where the widget would take focus: its focus proxy if set, else an MDI area's
    // viewport, else the widget itself.
    QWidget* w = window_widget(hwnd);
    if (!w)
        return nullptr;
    if (w->focusProxy())
        return w->focusProxy();
    if (auto* area = qobject_cast<QMdiArea*>(w))
        return area->viewport();
    return w;
}

// Where a key goes: handed to the widget at once, or posted to its top-level window, which
// gives it to its focus widget when the toolkit delivers it.
enum class KeyRoad { send, post };

void one_key(QObject* to, KeyRoad road, int qt_key, Qt::KeyboardModifiers mods, const QString& text)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        if (road == KeyRoad::post) {
            QCoreApplication::postEvent(to, new QKeyEvent(type, qt_key, mods, text));
            continue;
        }
        QKeyEvent e(type, qt_key, mods, text);
        QCoreApplication::sendEvent(to, &e);
    }
}

QObject* key_receiver(HWND hwnd, KeyRoad road)
{
    QWidget* w = input_widget(hwnd);
    // Sent keys go straight to the input widget. Posted keys go to the top-level QWindow (or the
    // top-level widget without one), so the toolkit routes them to its focus widget.
    if (!w || road == KeyRoad::send)
        return w;
    QWindow* top = w->window()->windowHandle();
    return top ? static_cast<QObject*>(top) : w->window();
}

void key_by(HWND hwnd, KeyRoad road, int virtual_key, UINT modifiers)
{
    QObject* to = key_receiver(hwnd, road);
    int key = vk_to_qt_key(virtual_key);
    if (!to || !key)
        return;
    // Shift+Tab becomes Qt's Backtab key, as a real keyboard delivers it.
    if (virtual_key == VK_TAB && (modifiers & MK_SHIFT))
        key = Qt::Key_Backtab;
    one_key(to, road, key, qt_modifiers(modifiers), key_text(virtual_key, modifiers));
}

void text_by(HWND hwnd, KeyRoad road, const std::string& text)
{
    QObject* to = key_receiver(hwnd, road);
    if (!to)
        return;
    for (char c : text) {
        // Each byte is taken as a Latin-1 character. The key code is its uppercase form, with
        // Shift only for uppercase letters: 'a' gives key 'A', no modifier, text "a".
        QString t = QString(QChar(ushort(static_cast<unsigned char>(c))));
        int key = t[0].toUpper().unicode();
        Qt::KeyboardModifiers mods = t[0].isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        one_key(to, road, key, mods, t);
    }
}

} // namespace

void send_key(HWND hwnd, int virtual_key, UINT modifiers)
{
    key_by(hwnd, KeyRoad::send, virtual_key, modifiers);
}

void send_text(HWND hwnd, const std::string& text)
{
    text_by(hwnd, KeyRoad::send, text);
}

void post_key(HWND hwnd, int virtual_key, UINT modifiers)
{
    key_by(hwnd, KeyRoad::post, virtual_key, modifiers);
}

void post_text(HWND hwnd, const std::string& text)
{
    text_by(hwnd, KeyRoad::post, text);
}

void send_mouse(HWND hwnd, UINT message, int x, int y, UINT modifiers)
{
    QWidget* w = input_widget(hwnd);
    if (!w)
        return;
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    // Messages other than the five listed become mouse moves with no button.
    switch (message) {
    case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::LeftButton; break;
    case WM_LBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
    case WM_LBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; break;
    case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::RightButton; break;
    case WM_RBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
    default: break;
    }
    // Held buttons come from the MK_ flags: a press or double click adds its button and a release
    // removes it. WM_LBUTTONUP with MK_LBUTTON therefore reports no button held.
    Qt::MouseButtons held;
    if (modifiers & MK_LBUTTON)
        held |= Qt::LeftButton;
    if (modifiers & MK_RBUTTON)
        held |= Qt::RightButton;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held |= button;
    if (type == QEvent::MouseButtonRelease)
        held &= ~Qt::MouseButtons(button);
    QPointF local(x, y);
    QPointF global = w->mapToGlobal(local.toPoint());
    QMouseEvent e(type, local, local, global, button, held, qt_modifiers(modifiers));
    QCoreApplication::sendEvent(w, &e);
}

void send_wheel(HWND hwnd, int delta, int x, int y)
{
    QWidget* w = input_widget(hwnd);
    if (!w)
        return;
    QPointF local(x, y);
    QPointF global = w->mapToGlobal(local.toPoint());
    // The delta goes in the vertical angle delta, with no pixel delta, buttons or modifiers.
    QWheelEvent e(local, global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

namespace {

// Frame margins of the emulated window manager; g_emulating_frame is true while any margin is
// non-zero.
QMargins g_emulated_frame;
bool g_emulating_frame = false;

// The shown windows that the emulated window manager has decorated.
void decorate_shown_windows()
{
    if (!g_emulating_frame)
        return;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            top->setProperty("velm_decorated", true);
}

} // namespace

void emulate_window_manager_frame(int left, int top, int right, int bottom)
{
    g_emulated_frame = QMargins(left, top, right, bottom);
    // All-zero margins turn emulation off; reset_after_test passes zeros.
    g_emulating_frame = !g_emulated_frame.isNull();
}

const QMargins* emulated_window_manager_frame()
{
    return g_emulating_frame ? &g_emulated_frame : nullptr;
}

bool emulated_frame_decorated(QWidget* outer)
{
    // Counts only while the window is shown and decorate_shown_windows has marked it after a
    // message run.
    return outer->isVisible() && outer->property("velm_decorated").toBool();
}

namespace {
int g_activations_to_drop = 0;
bool g_maximise_late = false;
} // namespace

void emulate_window_manager_maximising_late(bool on)
{
    g_maximise_late = on;
}

bool emulated_maximise_taken(QWidget* top)
{
    // Longer than one turn of the loop, as a window manager busy with the window's mapping.
    constexpr int answer_ms = 50;
    if (!g_maximise_late)
        return false;
    // The window is shown normally and maximised 50 ms later by a timer owned by the window, so
    // the timer dies with it. True tells the caller the maximise has been taken over.
    top->show();
    QTimer::singleShot(answer_ms, top, [top] { top->showMaximized(); });
    return true;
}

void emulate_window_manager_dropping_activations(int count)
{
    g_activations_to_drop = count;
}

bool emulated_activation_dropped()
{
    // Each call drops one activation until the count set by
    // emulate_window_manager_dropping_activations runs out.
    if (g_activations_to_drop <= 0)
        return false;
    --g_activations_to_drop;
    return true;
}

void run_pending_messages(HWND frame, HACCEL accel, HWND mdi_client)
{
    struct decorate_at_end {
        ~decorate_at_end() { decorate_shown_windows(); }
    } at_end;
    MSG msg;
    // Stops after two empty peeks in a row; any message resets the count.
    for (int idle = 0; idle < 2;) {
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ++idle;
            continue;
        }
        idle = 0;
        if (msg.message == WM_QUIT) {
            // WM_QUIT is posted again so the caller's own loop still sees it and ends.
            PostQuitMessage(int(msg.wParam));
            return;
        }
        // Inside a modal dialog its own loop runs: dialog keys, no accelerators.
        if (HWND modal = current_modal_dialog()) {
            if (!IsDialogMessage(modal, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            continue;
        }
        // Outside a modal dialog, MDI system keys come before the frame's accelerators, and either
        // one consumes the message.
        if (mdi_client && TranslateMDISysAccel(mdi_client, &msg))
            continue;
        if (accel && frame && TranslateAccelerator(frame, accel, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void run_messages_for(int ms, HWND frame, HACCEL accel)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        run_pending_messages(frame, accel, nullptr);
        // Between drains, toolkit events are processed with waits of at most 5 ms, so timers and
        // posted events run. A last drain follows the time limit.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    run_pending_messages(frame, accel, nullptr);
}

std::vector<HWND> mdi_children_front_to_back(HWND mdi_client)
{
    std::vector<HWND> out;
    auto* area = qobject_cast<QMdiArea*>(window_widget(mdi_client));
    if (!area)
        return out;
    // Stacking order lists the topmost window last, so walking it backwards gives front to back;
    // subwindows without a mapped widget are skipped.
    const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (HWND child = widget_window((*it)->widget()))
            out.push_back(child);
    return out;
}

QImage render_window(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || !w->outer)
        return QImage();
    // Grabs the outer widget as painted; an unknown handle gives a null image.
    return w->outer->grab().toImage();
}

RECT static_text_extent(HWND hwnd)
{
    const QRect r = static_text_bounds(hwnd);
    // Right and bottom are left plus width and top plus height, one past the last pixel.
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

std::vector<std::pair<std::string, bool>> menu_bar_entries(HWND hwnd)
{
    std::vector<std::pair<std::string, bool>> out;
    Window* w = live_window(hwnd);
    QMenuBar* bar = w && w->outer && w->outer->layout() ? qobject_cast<QMenuBar*>(w->outer->layout()->menuBar())
                                                       : nullptr;
    if (!bar)
        return out;
    for (QAction* a : bar->actions())
        if (!a->isSeparator())
            out.emplace_back(a->text().toStdString(), a->isEnabled() && bar->isEnabled());
    return out;
}
