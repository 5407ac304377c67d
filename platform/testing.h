#pragma once
// Test support: answer every modal window from a script and read what it showed, set the screen
// size and the clock, send input through the real loop, render a window to an image.
//
// No modal window may wait for a person under test: on the offscreen platform (or once
// set_modal_test_mode(true) is called) a modal window without a scripted answer is recorded as
// unanswered and closed at once with its cancel value.

#include "platform/window.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

// What a modal window showed. Filled by the facility that runs it.
struct ModalShown {
    std::string kind;          // "MessageBox", "DialogBox", "PopupMenu", "GetOpenFileName",
                               // "GetSaveFileName", "PrintDlg", "PageSetupDlg", ...
    std::string name;          // the template or resource name, when there is one
    std::string caption;
    std::string text;          // a message box's text
    std::string icon;          // "error", "warning", "question", "information" or ""
    std::vector<std::string> buttons;              // "OK", "Cancel", "Yes", "No" ...
    std::vector<std::pair<int, std::string>> controls;   // (id, text) of a dialog's controls
    std::vector<std::pair<int, std::string>> items;      // (command id, text) of a popup menu
    UINT flags = 0;
    HWND hwnd = nullptr;       // the live dialog, while its answer runs
    HWND owner = nullptr;
    INT_PTR cancel_value = 0;  // what an unanswered window is closed with
    std::string reply;         // set by an answer: e.g. the chosen file's path
    INT_PTR result = 0;        // what the window returned
    bool answered = false;
    int log_index = -1;        // which entry of the log is its own (counted from the first window)
    // What the program adds about the window (see set_modal_observer), as (name, value).
    std::vector<std::pair<std::string, std::string>> details;
};

// An answer. For a message box: the button id; for a popup menu: the command id (0 = none);
// for a common dialog: TRUE/FALSE (with shown.reply). For a dialog the answer runs inside the
// dialog's own loop after WM_INITDIALOG and may drive its controls; unless it answers
// MODAL_KEEP_OPEN the dialog is ended with the value.
using ModalAnswer = std::function<INT_PTR(ModalShown& shown)>;
constexpr INT_PTR MODAL_KEEP_OPEN = INT_PTR(-0x7fffffff) - 1;

// Answers are used first in, first out, each by the next modal window of its kind ("" = any)
// and, when name is given, of that template or resource name.
void push_modal_answer(const std::string& kind, ModalAnswer answer, const std::string& name = "");
void push_modal_value(const std::string& kind, INT_PTR value, const std::string& name = "");
// Every modal window shown since the last clear or forget_modal_log, in order.
const std::vector<ModalShown>& modal_log();
// Empties modal_log() and leaves the answers: for a caller that has read what it needs of it.
// A window still running then updates no entry.
void forget_modal_log();
// Those that found no answer (and were closed with their cancel value).
const std::vector<ModalShown>& unanswered_modals();
size_t pending_modal_answers();
void clear_modal_script();
void set_modal_test_mode(bool on);
bool modal_test_mode();
// A dialog that is answered but not ended within this many milliseconds is ended with its
// cancel value and recorded as unanswered (default 5000 in test mode).
void set_modal_watchdog_ms(int ms);
// Called with every modal window as it is logged, before its answer is looked for: a caller
// may add details from the program's state at that moment. nullptr: none.
using ModalObserver = std::function<void(ModalShown& shown)>;
void set_modal_observer(ModalObserver observer);
// Unanswered windows for which this answers true run as they would for a person instead of
// closing at once (windows that end by themselves, such as a progress dialog); the watchdog
// still ends a dialog that does not. nullptr: none.
using ModalRunsItself = std::function<bool(const ModalShown& shown)>;
void set_modal_runs_itself(ModalRunsItself test);
// What a modal dialog returned, into the last log entry of that window (also when its answer
// kept it open or it ran by itself).
void note_modal_end(HWND hwnd, INT_PTR result);

// A test's script: clears the log and the answers when made and when gone. A test asserts
// ok() (with report() as the message) to fail on any unanswered window or unused answer.
class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    ModalScript& answer(const std::string& kind, ModalAnswer a);
    ModalScript& value(const std::string& kind, INT_PTR v);
    // No unanswered window and every answer used.
    bool ok() const;
    std::string report() const;
};

// For the facilities that run a modal window (message box, dialogs, popup menus, the common
// dialogs): call when what the window shows is complete (for a live window: once it runs).
// Answers true with *result set when the script answered it, or when it was unanswered under
// test (then the window must close with cancel_value without waiting); false: run it for real.
bool take_modal_answer(ModalShown& shown, INT_PTR* result);
// Records what a window returned in its log entry.
void note_modal_result(const ModalShown& shown);
// A modal window that had to be closed because nothing ended it (the watchdog).
void record_unanswered_modal(const ModalShown& shown);

// ---- Between tests ------------------------------------------------------------------------
// For a test's teardown, so that the next test in the same process starts clean: Qt's pending
// events are run, then every queued message, a pending quit (PostQuitMessage) and the keys
// held are dropped without being delivered, the capture is released, and the modal script is
// cleared. Windows the test left alive stay; their timers go on ticking.
void reset_after_test();
// Drops every queued message and a pending quit without delivering them, and forgets the keys
// held (part of reset_after_test).
void discard_pending_messages();

// ---- Driving a dialog as a user does ----------------------------------------------------
// Sets control id of a dialog: an edit takes the text, a check box or radio button is clicked
// when its state differs from "1" or "0", a list or combo box selects the item with that text
// and tells the dialog as a choice by the user does. False when there is no such control, the
// value does not fit it or no item has that text.
bool set_dialog_control(HWND dialog, int id, const std::string& value);
// Presses a dialog's button as a click does (nothing when it is greyed); an id without a
// control (IDOK, IDCANCEL) goes to the dialog as the keys would send it.
void press_dialog_button(HWND dialog, int id);

// ---- The loop going idle ------------------------------------------------------------------
// Called by the program's outermost GetMessage (no window procedure running, no modal window)
// whenever its queue and Qt's pending events are empty; it answers true when it did something
// (the loop then looks again), false to let the loop wait for the next event. nullptr: none.
using IdleHook = std::function<bool()>;
void set_idle_hook(IdleHook hook);
// For GetMessage: runs the hook when one is set and nothing is pending.
bool run_idle_hook();

// ---- Print destination --------------------------------------------------------------------
// While set, every print job writes a PDF file: the first to path, the next to path with -2
// before its extension, then -3 ... ("" = the printer the job was set up for).
void set_print_destination(const std::string& path);
// The file the next print job goes to ("" when no destination is set); advances the count.
std::string take_print_destination();

// ---- Screen and clock --------------------------------------------------------------------
// GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN) answer these while set; 0, 0 = the real screen.
void set_screen_size_override(int width, int height);
bool screen_size_override(int* width, int* height);

struct SYSTEMTIME;     // defined with GetLocalTime
// GetLocalTime answers this clock while it is set (nullptr = the real clock).
using LocalTimeHook = std::function<void(SYSTEMTIME* out)>;
void set_local_time_hook(LocalTimeHook hook);
const LocalTimeHook& local_time_hook();

// ---- A window manager's frames -------------------------------------------------------------
// Makes the layer see every top-level window framed as a window manager frames it: without a
// frame until it has been shown and the program's loop has run once more (as a window manager
// decorates a window only after it is mapped), then with these margins. Width 0 everywhere
// turns the emulation off.
void emulate_window_manager_frame(int left, int top, int right, int bottom);
// Makes the layer's next count requests to activate a top-level window go unanswered, as a
// window manager drops a request it takes for an old one; 0 answers every request again.
void emulate_window_manager_dropping_activations(int count);
// Makes the emulated window manager maximise a top-level window a while after the program
// asked (after more than one turn of the loop), as a window manager answers when it comes to it.
void emulate_window_manager_maximising_late(bool on);

// ---- Input through the real loop ---------------------------------------------------------
// Qt key and mouse events to the window's widget (to the focus widget inside it for keys), as
// the keyboard and the mouse would give them, so they travel the program's message loop.
// modifiers: MK_SHIFT | MK_CONTROL, plus KEY_ALT.
constexpr UINT KEY_ALT = 0x1000;
void send_key(HWND hwnd, int virtual_key, UINT modifiers = 0);
void send_text(HWND hwnd, const std::string& text);
// Keys typed ahead: posted as the window system gives its key events, so that they wait behind
// what is pending and each reaches the toolkit's focus widget of hwnd's top-level window when
// it is delivered, all of them before the program reads the first.
void post_key(HWND hwnd, int virtual_key, UINT modifiers = 0);
void post_text(HWND hwnd, const std::string& text);
void send_mouse(HWND hwnd, UINT message, int x, int y, UINT modifiers = 0);
void send_wheel(HWND hwnd, int delta, int x, int y);
// Runs the program's message loop (GetMessage/TranslateMessage/DispatchMessage, with the MDI
// keys and accelerators when given; inside a modal dialog, that dialog's loop) until the queue
// and Qt's pending events are empty.
void run_pending_messages(HWND frame = nullptr, HACCEL accel = nullptr, HWND mdi_client = nullptr);
// Runs the loop for about ms milliseconds (timers fire).
void run_messages_for(int ms, HWND frame = nullptr, HACCEL accel = nullptr);

// The MDI client's children from the top of the stack to the bottom.
std::vector<HWND> mdi_children_front_to_back(HWND mdi_client);

// Window records made and not yet freed (a destroyed window's record is freed once no procedure
// of it runs).
size_t window_records_in_use();
// Pages of memory kept for window records that hold none and never will: given back to the
// system, there are none.
size_t empty_window_record_pages();
// Menu records made and not yet destroyed, and the toolkit's menus and menu bars alive (what a
// menu bar or popup shows is made of these).
size_t menu_records_in_use();
size_t toolkit_menus_in_use();

// ---- Rendering -----------------------------------------------------------------------------
QImage render_window(HWND hwnd);
// The rectangle (client coordinates) that a text static's text needs in the static's width,
// however high; it runs outside the static when it is wider or higher than the client area.
RECT static_text_extent(HWND hwnd);
// What the user sees of a window's menu bar: the entries (separators left out) and whether
// each can be opened or chosen.
std::vector<std::pair<std::string, bool>> menu_bar_entries(HWND hwnd);
// The buttons shown beside the entries of a window's menu bar (a maximised MDI child's), each
// as the system command it gives and its rectangle on the screen, left to right; and a click on
// the one of a command, as the mouse gives it.
struct MenuBarButton {
    WPARAM command;
    RECT rect;
};
std::vector<MenuBarButton> menu_bar_buttons(HWND hwnd);
void click_menu_bar_button(HWND hwnd, WPARAM command);

// ---- Resources -----------------------------------------------------------------------------
// The GDI objects (pens, brushes, fonts, bitmaps, regions, palettes, stock ones included)
// that exist now: made and not yet deleted.
int live_gdi_object_count();
// The top-level windows still open, as "class \"caption\"", in the order they were made.
std::vector<std::string> open_top_level_windows();
// Destroys every window still open, as the end of a process does, and deletes what Qt
// deferred; returns how many top-level windows were left. A test program calls it before
// its QApplication goes, so that nothing a test left open outlives it.
int destroy_leftover_windows();
