#pragma once
// What the files of the window core (window*.cpp) share among themselves and nobody else: the
// focus, capture and key state, and the steps one topic takes of another. The rest of the layer
// goes through platform/internal.h.

#include "platform/internal.h"

#include <QEvent>

#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>

class QKeyEvent;

// ---- Records (window.cpp) ------------------------------------------------------------------
// Every live record; a handle not in it is dead, and never followed.
std::unordered_set<Window*>& live_set();
// Frees the dead records no procedure of theirs runs in any more.
void free_dead_records();
// A new record of the class, linked to its parent (a child) or among the top-level windows.
HWND new_window_record(WindowClass* cls, DWORD ex_style, DWORD style, HWND parent, HMENU menu,
                       HINSTANCE instance, LPCSTR name);
bool is_descendant_or_self(HWND ancestor, HWND hwnd);
void unlink_from_parent(Window* w);

// ---- Classes and creation (window_create.cpp) ----------------------------------------------
// Class names compare without case: the key of a name.
std::string lower(const char* s);
// The widget a child of the parent goes into (an MDI client's viewport; nullptr: dead parent).
QWidget* parent_client_widget(HWND parent);

// ---- The queue (window_queue.cpp) ----------------------------------------------------------
// Keeps the Qt input event behind a message until the message has been dispatched; the key.
uint64_t keep_native(QEvent* clone, QObject* receiver, Qt::KeyboardModifiers mods, int vk);
// Queues a message (at the front: next to be taken), with the key of its Qt event (0: none).
void push_message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, uint64_t native,
                  bool front = false);
void kill_timers_of(HWND hwnd);

// ---- Input (window_input.cpp) --------------------------------------------------------------
// The modifiers and keys down as of the input message last taken from the queue.
extern Qt::KeyboardModifiers g_modifiers;
extern std::set<int> g_keys_down;
// What the mouse wheel has turned short of a whole notch.
extern int g_wheel_rest;
LPARAM point_lparam(int x, int y);
void install_input_filter();
// Keys the window system still addresses to a window a modal window blocks go to the modal
// window (window_modal_keys.cpp).
void install_modal_key_handler();
// The native window a key the window system addressed to `addressed` is handed to: `addressed`
// while it is one of the program's windows (the toolkit routes keys of hidden and blocked ones),
// else the top-level window holding the program's focus, `focus_top` (0: none, left as it is).
uintptr_t key_window_for(uintptr_t addressed, bool addressed_alive, uintptr_t focus_top);
// The character a key-down gives (0: none).
int control_char(const QKeyEvent* e, int vk);
// The widget that takes the toolkit's key events for the window (nullptr: a dead window).
QWidget* key_widget(HWND hwnd);

// ---- Focus and activation (window_focus.cpp) -----------------------------------------------
extern HWND g_focus;
extern HWND g_capture;
// While the layer itself moves Qt's focus (a focus change Qt reports then is not the user's).
extern bool g_setting_focus;
void note_user_input(QObject* obj, QEvent::Type type);
bool late_activation(QWidget* now);
void activate_mdi_child_of(QWidget* widget);
// The widget that EnableWindow disables, and whether the window itself is enabled.
QWidget* enable_target(Window* w);
bool own_enabled(Window* w);
// Enables or disables the window itself, as EnableWindow and WS_DISABLED do.
void set_own_enabled(Window* w, bool enable);
// Whether an input event the toolkit brings to `receiver` (a widget or a top-level window's
// native window) is dropped because it lies in a disabled top-level window.
bool input_refused(QObject* receiver, QEvent::Type type);
bool in_disabled_top_level(QWidget* widget);

// ---- Geometry (window_geometry.cpp) --------------------------------------------------------
// The client area's size: the client widget less the window's own scroll bars.
QSize client_size(HWND hwnd);
void set_first_outer_rect(QWidget* o, const QRect& r, bool placed);
void refit_outer_rect(QWidget* o);

// ---- Painting (window_paint.cpp) -----------------------------------------------------------
QRect place_in_parent(Window* w);
void give_back_to_parent(Window* w, const QRect& old);
void default_paint(HWND hwnd);
