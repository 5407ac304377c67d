// The system control classes on Qt widgets: what every control shares, and their registration.
// Each family is a file of its own (controls_*.cpp); a class procedure answers the control's
// messages, sends its notifications to the parent, and hands input to the widget.

#include "platform/controls_internal.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstring>

// A handle that live_window does not resolve reads as style 0, so callers testing style bits see
// none set.
DWORD style_of(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w ? w->style : 0;
}

// Copies at most size - 1 characters, always ends with a zero and returns the count without it:
// "Hello" into a 4-byte buffer becomes "Hel" and returns 3. A null buffer or a size of 0 writes
// nothing and returns 0.
LRESULT copy_text(const std::string& s, WPARAM size, LPARAM buffer)
{
    auto* buf = reinterpret_cast<char*>(buffer);
    if (!buf || int(size) <= 0)
        return 0;
    int n = std::min<int>(int(s.size()), int(size) - 1);
    std::memcpy(buf, s.data(), size_t(n));
    buf[n] = '\0';
    return n;
}

// A null lParam reads as empty text, so callers never dereference a null pointer.
const char* lp_text(LPARAM lParam)
{
    return lParam ? reinterpret_cast<const char*>(lParam) : "";
}

LRESULT control_default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // F1 and Alt+F4 go straight to the default procedure and never reach replay_control_input.
    if ((msg == WM_KEYDOWN && wParam == VK_F1) || (msg == WM_SYSKEYDOWN && wParam == VK_F4))
        return DefWindowProc(hwnd, msg, wParam, lParam);
    // A control that takes the focus takes it on the press, before it acts on it.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
        QWidget* w = window_widget(hwnd);
        // Only an enabled widget that takes focus on click and is not already focused is given the
        // focus.
        if (w && (w->focusPolicy() & Qt::ClickFocus) && w->isEnabled() && GetFocus() != hwnd)
            SetFocus(hwnd);
    }
    // Input the widget takes is answered 0; the rest falls to the default procedure.
    if (replay_control_input(hwnd, msg, wParam, lParam))
        return 0;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void set_window_record_text(HWND hwnd, const char* text)
{
    // A null text is stored as empty.
    if (Window* w = live_window(hwnd))
        w->text = text ? text : "";
}

QWidget* place(QWidget* widget, const CREATESTRUCT& cs)
{
    if (cs.style & WS_VISIBLE)
        widget->show();
    // Without WS_TABSTOP a control is narrowed to click focus; line and plain text edits keep
    // their own focus policy.
    if (!(cs.style & WS_TABSTOP) && !qobject_cast<QLineEdit*>(widget) && !qobject_cast<QPlainTextEdit*>(widget))
        widget->setFocusPolicy(Qt::ClickFocus);
    return widget;
}

void register_control_classes()
{
    register_system_class(WC_STATIC, static_proc, 0, make_static);
    register_system_class(WC_BUTTON, button_proc, 0, make_button);
    register_system_class(WC_EDIT, edit_proc, 0, make_edit);
    register_system_class(WC_COMBOBOX, combo_proc, 0, make_combo);
    register_system_class(WC_LISTBOX, listbox_proc, 0, make_listbox);
    register_system_class(WC_SCROLLBAR, scrollbar_proc, 0, make_scrollbar);
    register_system_class(PROGRESS_CLASS, progress_proc, 0, make_progress);
    register_system_class(TRACKBAR_CLASS, trackbar_proc, 0, make_trackbar);
    register_system_class(UPDOWN_CLASS, updown_proc, 0, make_updown);
    // Only the header is registered with CS_DBLCLKS.
    register_system_class(WC_HEADER, header_proc, CS_DBLCLKS, make_header);
    register_system_class(TOOLBARCLASSNAME, toolbar_proc, 0, make_toolbar);
    register_system_class(STATUSCLASSNAME, status_proc, 0, make_status);
    register_system_class(TOOLTIPS_CLASS, tooltip_proc, 0, make_tooltip);
}

void InitCommonControls() {}

void fit_control_after_create(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w)
        return;
    if (w->class_name == WC_COMBOBOX)
        fit_combo_height(hwnd);
    if (w->class_name == STATUSCLASSNAME)
        status_place(hwnd);
    // Each class gets its own fitting, chosen by name; a toolbar with CCS_NOPARENTALIGN keeps the
    // size it was given.
    if (w->class_name == TOOLBARCLASSNAME && !(w->style & CCS_NOPARENTALIGN))
        toolbar_autosize(hwnd);
}
