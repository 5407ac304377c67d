#pragma once
// What the two halves of the window layer share: the widgets behind handles, the paint hook,
// text conversion, and the GDI conversions the window half needs. Not for the program.

#include "platform/types.h"

#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <string>
#include <vector>

class QWidget;
class QPaintEvent;

// The Qt widget of a window (nullptr when dead), and the reverse (nullptr when the widget is
// no window's; a widget inside a control maps to nothing, its control's widget to the control).
QWidget* window_widget(HWND hwnd);
HWND widget_window(QWidget* widget);
// The window owning the widget or its nearest ancestor that is a window.
HWND widget_owner_window(QWidget* widget);

// While WM_PAINT is dispatched from a paintEvent of hwnd's widget, that event; nullptr otherwise.
QPaintEvent* current_paint_event(HWND hwnd);
// The bounding rectangle of the window's update region (client coordinates); false when empty.
bool window_update_rect(HWND hwnd, RECT* rect);
// BeginPaint's share: the update region is handed over (and validated) and whether the
// background is to be erased first; false for a dead window.
bool take_window_update(HWND hwnd, QRegion* region, bool* erase);
// The window's surface (nullptr for a dead window or one without a widget), sized to its client
// widget; and the painter on it that every DC of the window shares, counted per user.
QImage* window_surface_image(HWND hwnd);
QPainter* acquire_surface_painter(HWND hwnd);
void release_surface_painter(HWND hwnd);
// The window the mouse was last seen over (nullptr: none, or it died).
HWND mouse_window();
// What was drawn on the surface outside a paint goes to the screen (no WM_PAINT is sent).
void show_window_surface(HWND hwnd);
// A region object's area (device units), and setting it.
QRegion region_to_qregion(HRGN region);
void set_region_from_qregion(HRGN region, const QRegion& area);
// What erases the window's background: the class brush, else the palette of a window Qt fills.
QBrush window_erase_brush(HWND hwnd);
// DefWindowProc's WM_ERASEBKGND: the erase brush over the DC's clip box; false without one.
bool erase_window_background(HWND hwnd, HDC dc);

// The file system's bytes of a path that the file dialog showed: a path of known that shows
// as it; else its parts as they encode where the file system holds them, and where it does not,
// the one name of that folder that shows as the part (a name not valid in the locale's
// encoding shows changed).
std::string file_system_path(const QString& shown, const std::vector<std::string>& known);

// Texts cross between the program (8-bit, one byte a character) and Qt as Latin-1, so every
// byte survives the round trip.
QString to_qstring(const char* text);
QString to_qstring(const char* text, int length);
std::string from_qstring(const QString& text);
inline QColor colorref_to_qcolor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF qcolor_to_colorref(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Implemented by the drawing half (the window half holds weak stand-ins that give empty
// values, so each half builds and tests alone).
QPixmap bitmap_to_pixmap(HBITMAP bitmap);
QPixmap icon_to_pixmap(HICON icon);
QCursor cursor_to_qcursor(HCURSOR cursor);
QBrush brush_to_qbrush(HBRUSH brush);       // Qt::NoBrush for a null or hollow brush
QFont font_to_qfont(HFONT font);            // QFont() for null
// A DC with no surface, handed to WM_CTLCOLOR* procedures: they set text and background
// colours on it, and the layer reads them back into the control's palette.
HDC create_attribute_dc();
void delete_attribute_dc(HDC dc);
COLORREF dc_text_color(HDC dc);
COLORREF dc_bk_color(HDC dc);
int dc_bk_mode(HDC dc);                     // TRANSPARENT or OPAQUE as the drawing half defines
bool dc_colors_set(HDC dc);                 // whether SetTextColor or SetBkColor was called

// The layer's dialog font and its base units (pixels for 4 horizontal and 8 vertical units).
extern const char* const dialog_font_family;
QFont dialog_font();
// Gives a top-level window's inside a new size (and place); one without a sizing border keeps
// that size against the user (its least and largest sizes follow).
void resize_top_level(QWidget* outer, const QSize& size, const QPoint* place = nullptr);
// The dialog font at a template's own size in points (0: the dialog font's size). A template's
// face name is not looked up: the machine's face of that name, or its stand-in for it, would
// differ from machine to machine.
QFont dialog_face(int points);

// ---- The window half's own records ---------------------------------------------------------
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QEvent;

struct ControlData {
    virtual ~ControlData() = default;
};

// Makes the Qt widget of a system-class window; parent is the parent's client widget.
using WidgetFactory = std::function<QWidget*(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)>;

struct WindowClass {
    std::string name;
    WNDCLASS wc{};
    std::string menu_name;
    bool system = false;
    WidgetFactory factory;     // system classes only
};

struct Window {
    WindowClass* cls = nullptr;
    std::string class_name;
    WNDPROC proc = nullptr;
    LONG_PTR user_data = 0;
    LONG_PTR msg_result = 0;   // DWL_MSGRESULT of a dialog
    int id = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    HWND parent = nullptr;     // for a child; the owner of a top-level
    bool child = false;
    std::vector<HWND> children;
    QPointer<QWidget> widget;  // the client area
    QPointer<QWidget> outer;   // the whole window: widget itself, a top-level shell, a subwindow
    HMENU menu = nullptr;
    std::string text;
    HFONT font = nullptr;
    HINSTANCE instance = nullptr;
    bool alive = true;
    int busy = 0;              // procedures of the window running now (the record must stay)
    bool destroying = false;
    bool created = false;
    bool mdi_child = false;
    bool mdi_client = false;
    bool input_off = false;    // a top-level window EnableWindow has disabled
    // The window's picture: WM_PAINT and GetDC draw into it and the widget shows it, so that
    // what is drawn outside WM_PAINT is on the window at once and stays until drawn over.
    QImage surface;
    QRegion drawn;             // the parts of the surface WM_PAINT has drawn and that still hold
    QRegion invalid;           // the update region: waiting for WM_PAINT (client coordinates)
    bool erase = false;        // WM_ERASEBKGND is due with the next BeginPaint
    std::unique_ptr<QPainter> surface_painter;
    int surface_users = 0;     // DCs drawing on the surface
    std::unique_ptr<ControlData> data;
    // Dialogs.
    DLGPROC dlg_proc = nullptr;
    bool is_dialog = false;
    bool dialog_ended = false;
    INT_PTR dialog_result = 0;
    int default_id = 1;    // the default push button's id (IDOK)
};

Window* live_window(HWND hwnd);                    // nullptr when dead or null
LRESULT call_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void register_system_class(const char* name, WNDPROC proc, UINT style, WidgetFactory factory);
WindowClass* find_window_class(const char* name);
void ensure_system_classes();                      // controls, MDI client, dialogs
// The controls' style (control_style.cpp): the toolkit's own, drawing every control in the
// palette it shares with the controls of its colours.
void install_control_style();
// The style forgets the palettes of the widgets drawn so far, not the shared ones: for
// DestroyWindow of an MDI child, which takes most of those widgets with it.
void forget_drawn_palettes();
void attach_widget(HWND hwnd, QWidget* widget, QWidget* outer);
// Sends WM_COMMAND(MAKEWPARAM(id, code), hwnd) to the parent of a control.
void notify_parent(HWND control, WORD code);
LRESULT notify_parent_nmhdr(HWND control, NMHDR* hdr);

// The Qt input event behind the message being dispatched to hwnd (nullptr: none; the message
// was sent by the program). Base control procedures hand it to the widget.
QEvent* native_input_event(HWND hwnd, UINT msg);
// Hands the event to the widget itself, past the layer's input filter.
void deliver_native(QObject* receiver, QEvent* event);
// Qt::Key → virtual key, and back for the keys a control acts on.
int qt_key_to_vk(int qt_key);
int vk_to_qt_key(int vk);
// The widget that reports Qt focus for a window (a control's inner editor included).
void set_qt_focus(HWND hwnd);
// Asks the window system to activate a top-level window, and asks again until it has (a window
// manager may drop the request or activate another window after it).
void request_activation(QWidget* top);
// Gives the keyboard to the owner's top-level window before a modal window that holds it goes,
// so that no key typed as it goes is lost on the way.
void pass_keyboard_to_owner(QWidget* modal, QWidget* owner);
// Whether the emulated window manager drops this activation request (false when none is
// emulated).
bool emulated_activation_dropped();
// The emulated window manager's answer to a request to show a top-level window maximised: it
// shows the window now and maximises it a while later (false when none is emulated).
bool emulated_maximise_taken(QWidget* top);
// The title-bar flags of a top-level window's style, and the text its caption shows.
Qt::WindowFlags title_bar_flags(DWORD style);
QString caption_text(const std::string& text);
// The emulated window manager's frame margins (nullptr when none is emulated), and whether it
// has decorated a shown window yet.
const QMargins* emulated_window_manager_frame();
bool emulated_frame_decorated(QWidget* outer);
// Menus: a window's menu bar holder.
void attach_menu_bar(HWND hwnd, HMENU menu);
// Enables or disables a window's menu bar as a whole; enabling it again gives every entry
// back its own greyed state.
void enable_menu_bar(HWND hwnd, bool enable);
bool menu_item_greyed(HMENU menu, int command);
// The rectangle (client coordinates) that a text static's text takes when laid out in the
// static's width; an empty one for any other window.
QRect static_text_bounds(HWND hwnd);
// Dialog keys: answers true when the dialog used the message.
bool dialog_control_wants_key(HWND control, int vk);
// Whether a push button shows the default mark: in a dialog the push button with the focus
// does, else the dialog's default one (DM_GETDEFID), as Enter presses it; outside a dialog one
// of style BS_DEFPUSHBUTTON.
bool is_push_button(HWND h);
bool shows_default_mark(HWND button);
// Repaints the push buttons of a dialog, whose default mark has moved.
void update_default_marks(HWND dialog);
// MDI pieces the window core calls. The frame of a new MDI child (before its client is set).
class QMdiSubWindow;
QMdiSubWindow* make_mdi_frame(HWND child);
// A new child is given its place before WM_CREATE, so that what its procedure measures and
// sets while it is made (in WM_CREATE or the first WM_SIZE) holds; mdi_child_created shows it.
void place_new_mdi_child(HWND child, int x, int y, int cx, int cy);
void mdi_child_created(HWND child);
void mdi_child_destroying(HWND child);
// A maximised MDI child that is moved or sized stays maximised, filling the client: the place
// is where it comes back to when it is restored. True when the widget is such a child.
bool keep_for_restore(QWidget* outer, const QRect& place);
// A change of an MDI child's state (maximised, restored) leaves the focus where it was inside
// the child, as the window system does; the toolkit hands it to the child's first control.
// focus_inside answers the window with the focus when it is hwnd or one of its descendants.
HWND focus_inside(HWND hwnd);
void keep_focus(HWND kept);
HWND mdi_active_child(HWND mdi_client);
// The modal depth: DialogBoxParam, MessageBox and TrackPopupMenu loops in progress.
int modal_depth();

// Registration of the system classes, by topic.
void register_control_classes();
void register_mdi_class();
void register_dialog_class();
// The outer widget of a top-level window: answers WM_CLOSE for its close box and keeps Qt's
// dialog keys (Esc, Enter) from closing it.
QWidget* make_top_level_shell(HWND hwnd, QWidget* owner, bool dialog);
// A widget of a registered class: its Qt events become the window's messages.
QWidget* make_window_widget(HWND hwnd, QWidget* parent);

QObject* native_receiver(HWND hwnd, UINT msg);
// The default handling of an input message by a control: the Qt event behind it goes to the
// widget (a key-down that gives a character waits for its WM_CHAR); a message the program sent
// itself becomes a made-up Qt event. Answers false for messages that are no input.
bool replay_control_input(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Resource loading done by the drawing half (weak stand-ins answer nullptr / 0).
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
// Size fix-ups a control needs once it has its place (combo height, bars along the parent).
void fit_control_after_create(HWND hwnd);
// F1: WM_HELP with the window's HELPINFO, passed up to the dialog or parent that answers it.
void send_help(HWND hwnd);
// GetMessage that gives up (answers FALSE, msg untouched) once keep_going() turns false; a
// WM_QUIT is left pending for the outer loop.
bool get_message_while(MSG* msg, const std::function<bool()>& keep_going);
// Held while the toolkit runs a loop of its own (a popup menu's, a file or print dialog's
// exec): the program's queue keeps turning inside it, posted messages and timer ticks are
// dispatched as they come.
struct ToolkitLoop {
    ToolkitLoop();
    ~ToolkitLoop();
    ToolkitLoop(const ToolkitLoop&) = delete;
    ToolkitLoop& operator=(const ToolkitLoop&) = delete;
};
// A toolkit dialog's exec() with the program's queue turning inside it.
class QDialog;
int run_toolkit_dialog(QDialog& dialog);
// Rouses a loop waiting in get_message_while / GetMessage.
void wake_message_loop();
// Control colours: asks the parent with WM_CTLCOLOR* and turns the answer into the palette.
void refresh_control_colors(HWND control);
// A window's own scroll bars along its edges, and the client size they leave.
void layout_window_bars(HWND hwnd);
// One of them was shown or hidden: laid out again, and WM_SIZE with the new client size (after
// the window's WM_SIZE returns, when it changed them while handling one).
void window_bars_changed(HWND hwnd);
// Runs proc for WM_SIZE, and then tells the window the size its bars left when it changed them
// meanwhile, each size at most once.
LRESULT tell_client_size(HWND hwnd, WPARAM type, LPARAM size, WNDPROC proc);
// The innermost modal dialog whose loop runs (nullptr: none).
HWND current_modal_dialog();
// Marks the paint of a widget that the layer paints through a window procedure (owner-drawn
// controls), so that a DC taken meanwhile draws with that paint.
void push_paint_event(HWND hwnd, QPaintEvent* event);
void pop_paint_event();
