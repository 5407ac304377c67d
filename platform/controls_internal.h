#pragma once
// What the files of the system controls (controls*.cpp) share among themselves and nobody else:
// the look-ups every class procedure starts with, the default answer of every control, and each
// family's procedure and widget maker for the registration in controls.cpp.

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/internal.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

// ---- Shared by every control (controls.cpp) ------------------------------------------------
template <class T>
T* widget_as(HWND hwnd)
{
    return qobject_cast<T*>(window_widget(hwnd));
}

template <class D>
D* data_of(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w ? dynamic_cast<D*>(w->data.get()) : nullptr;
}

DWORD style_of(HWND hwnd);
// Copies the text into the caller's buffer of 'size' characters, cut to fit; the count copied.
LRESULT copy_text(const std::string& s, WPARAM size, LPARAM buffer);
// The text a message's lParam points at ("" for none).
const char* lp_text(LPARAM lParam);
// What every control does with the messages it has no own answer for.
LRESULT control_default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Text kept in the Window record and shown by the widget.
void set_window_record_text(HWND hwnd, const char* text);
// Shows the new widget if its style asks, and leaves it out of the Tab order without WS_TABSTOP.
QWidget* place(QWidget* widget, const CREATESTRUCT& cs);

// ---- The families: class procedure and widget maker, one file each ---------------------------
LRESULT static_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QWidget* make_static(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);
LRESULT button_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QWidget* make_button(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);
LRESULT edit_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QWidget* make_edit(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);

// controls_lists.cpp
LRESULT combo_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QWidget* make_combo(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);
// Gives the box its own height, whatever the template gave the box and its list together.
void fit_combo_height(HWND hwnd);
LRESULT listbox_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QWidget* make_listbox(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);

// controls_scrollbar.cpp; the trackbar reports through the scroll bar's steps as well.
LRESULT scrollbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QWidget* make_scrollbar(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);
// WM_VSCROLL or WM_HSCROLL to the parent of the bar (lParam 0 for a window's own bar).
void send_scroll(HWND bar_hwnd, bool vertical, WORD code, int pos);
// The SB_ code of a QAbstractSlider action (SB_ENDSCROLL for none).
WORD slider_action_code(int action);

LRESULT progress_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QWidget* make_progress(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);
LRESULT trackbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QWidget* make_trackbar(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);
LRESULT updown_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QWidget* make_updown(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);
LRESULT header_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QWidget* make_header(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);

// controls_toolbar.cpp, with the tooltip class
LRESULT toolbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QWidget* make_toolbar(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);
// Sizes the bar to its buttons' height (and across its parent, unless CCS_NOPARENTALIGN).
void toolbar_autosize(HWND hwnd);
LRESULT tooltip_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Tips: the text the parent of 'control' gives for its tool 'id' when asked with WM_NOTIFY
// TTN_NEEDTEXT ("" when it gives none); and a widget that shows what 'tip' gives whenever Qt
// asks it for a tip, and no tip for "".
QString tip_from_parent(HWND control, UINT_PTR id);
void show_tips(QWidget* widget, std::function<QString()> tip);
QWidget* make_tooltip(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);

// controls_status.cpp
LRESULT status_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
QWidget* make_status(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs);
// Keeps the bar along the foot of its parent, unless CCS_NOPARENTALIGN.
void status_place(HWND hwnd);
