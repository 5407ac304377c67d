// Window classes and the making of windows: the class table, the widgets of registered
// classes and the top-level shell around them, and CreateWindowEx.

#include "platform/window.h"

#include "platform/controls.h"
#include "platform/internal.h"
#include "platform/menu.h"
#include "platform/window_internal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

std::map<std::string, std::unique_ptr<WindowClass>>& class_table()
{
    static std::map<std::string, std::unique_ptr<WindowClass>> table;
    return table;
}

} // namespace

std::string lower(const char* s)
{
    std::string out = s ? s : "";
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// ---- Widgets of registered classes ---------------------------------------------------------
class WndWidget : public QWidget {
public:
    WndWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd)
    {
        setFocusPolicy(Qt::NoFocus);
        setContextMenuPolicy(Qt::PreventContextMenu);
        setMouseTracking(true);
    }

protected:
    // The surface is shown as it stands; WM_PAINT comes first only for an update region, or
    // for parts the surface has never held (a first show, a window grown).
    void paintEvent(QPaintEvent* e) override
    {
        Window* w = live_window(hwnd_);
        if (!w || !w->created)
            return;
        QImage* surface = window_surface_image(hwnd_);
        if (!surface)
            return;
        QRegion lost = e->region() - w->drawn;
        if (!lost.isEmpty()) {
            w->invalid += lost;
            w->erase = true;
        }
        if (!w->invalid.isEmpty() && !current_paint_event(hwnd_)) {
            push_paint_event(hwnd_, e);
            call_window_proc(hwnd_, WM_PAINT, 0, 0);
            pop_paint_event();
            w = live_window(hwnd_);
            surface = window_surface_image(hwnd_);
            if (!w || !surface)
                return;
        }
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(e->rect(), *surface, e->rect());
    }
    void resizeEvent(QResizeEvent* e) override
    {
        Window* w = live_window(hwnd_);
        if (!w || !w->created)
            return;
        WPARAM type = SIZE_RESTORED;
        if (w->outer && w->outer->isMaximized())
            type = SIZE_MAXIMIZED;
        if (w->outer && w->outer->isMinimized())
            type = SIZE_MINIMIZED;
        layout_window_bars(hwnd_);
        QSize c = client_size(hwnd_);
        call_window_proc(hwnd_, WM_SIZE, type, MAKELPARAM(WORD(c.width()), WORD(c.height())));
        UINT cs = w->cls ? w->cls->wc.style : 0;
        const bool wider = e->size().width() != e->oldSize().width();
        const bool taller = e->size().height() != e->oldSize().height();
        if (((cs & CS_HREDRAW) && wider) || ((cs & CS_VREDRAW) && taller))
            InvalidateRect(hwnd_, nullptr, TRUE);
    }
    void moveEvent(QMoveEvent*) override
    {
        // An MDI child's frame reports the moves of the child.
        Window* w = live_window(hwnd_);
        if (w && w->created && !w->mdi_child)
            call_window_proc(hwnd_, WM_MOVE, 0, MAKELPARAM(WORD(x()), WORD(y())));
    }
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (live_window(hwnd_))
            SendMessage(hwnd_, WM_CLOSE, 0, 0);
    }

private:
    HWND hwnd_;
};

// The top-level window around a client widget. Its close box becomes WM_CLOSE; Qt's own
// dialog keys and accept/reject never close it.
class TopShell : public QDialog {
public:
    TopShell(HWND hwnd, QWidget* owner, bool dialog)
        : QDialog(owner, dialog ? Qt::Dialog : Qt::Window), hwnd_(hwnd)
    {
        setSizeGripEnabled(false);
    }
    void done(int) override {}
    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (live_window(hwnd_))
            SendMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // A window the window manager shows again after a minimise keeps its rectangle: only
        // a window the program shows is fitted to the frame it came out with.
        if (!e->spontaneous())
            QTimer::singleShot(0, this, [this]() { refit_outer_rect(this); });
    }

private:
    HWND hwnd_;
};

} // namespace

QWidget* make_window_widget(HWND hwnd, QWidget* parent)
{
    return new WndWidget(hwnd, parent);
}

QWidget* make_top_level_shell(HWND hwnd, QWidget* owner, bool dialog)
{
    return new TopShell(hwnd, owner, dialog);
}

void register_system_class(const char* name, WNDPROC proc, UINT style, WidgetFactory factory)
{
    auto c = std::make_unique<WindowClass>();
    c->name = name;
    c->wc.style = style;
    c->wc.lpfnWndProc = proc;
    c->system = true;
    c->factory = std::move(factory);
    class_table()[lower(name)] = std::move(c);
}

WindowClass* find_window_class(const char* name)
{
    ensure_system_classes();
    auto it = class_table().find(lower(name));
    return it == class_table().end() ? nullptr : it->second.get();
}

void ensure_system_classes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    install_input_filter();
    install_control_style();
    register_control_classes();
    register_mdi_class();
    register_dialog_class();
}

// ---- Classes --------------------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* wc)
{
    ensure_system_classes();
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
        return 0;
    std::string key = lower(wc->lpszClassName);
    if (class_table().count(key))
        return 0;
    auto c = std::make_unique<WindowClass>();
    c->name = wc->lpszClassName;
    c->wc = *wc;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName))
        c->menu_name = wc->lpszMenuName;
    c->wc.lpszClassName = c->name.c_str();
    c->wc.lpszMenuName = c->menu_name.empty() ? wc->lpszMenuName : c->menu_name.c_str();
    class_table()[key] = std::move(c);
    static ATOM next = 0xC000;
    return next++;
}

BOOL UnregisterClass(LPCSTR class_name, HINSTANCE)
{
    auto it = class_table().find(lower(class_name));
    if (it == class_table().end() || it->second->system)
        return FALSE;
    for (Window* w : live_set())
        if (w->cls == it->second.get())
            return FALSE;
    class_table().erase(it);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR class_name, WNDCLASS* wc)
{
    WindowClass* c = find_window_class(class_name);
    if (!c)
        return FALSE;
    if (wc) {
        *wc = c->wc;
        wc->lpszClassName = c->name.c_str();
    }
    return TRUE;
}

LONG_PTR GetClassLongPtr(HWND hwnd, int index)
{
    Window* w = live_window(hwnd);
    if (!w || !w->cls)
        return 0;
    const WNDCLASS& wc = w->cls->wc;
    switch (index) {
    case GCL_HBRBACKGROUND: return LONG_PTR(wc.hbrBackground);
    case GCL_HCURSOR: return LONG_PTR(wc.hCursor);
    case GCL_HICON: return LONG_PTR(wc.hIcon);
    case GCL_WNDPROC: return LONG_PTR(wc.lpfnWndProc);
    case GCL_STYLE: return LONG_PTR(wc.style);
    case GCL_MENUNAME: return LONG_PTR(wc.lpszMenuName);
    default: return 0;
    }
}

// A class cursor reaches the windows of the class that exist, and those made later.
static void apply_class_cursor(WindowClass* cls)
{
    for (Window* w : live_set())
        if (w->cls == cls && w->widget && cls->wc.hCursor)
            w->widget->setCursor(cursor_to_qcursor(cls->wc.hCursor));
}

static void apply_class_icon(Window* w);

static void apply_class_icons(WindowClass* cls)
{
    for (Window* w : live_set())
        if (w->cls == cls)
            apply_class_icon(w);
}

LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = live_window(hwnd);
    if (!w || !w->cls)
        return 0;
    WNDCLASS& wc = w->cls->wc;
    LONG_PTR old = GetClassLongPtr(hwnd, index);
    switch (index) {
    case GCL_HBRBACKGROUND: wc.hbrBackground = HBRUSH(value); break;
    case GCL_HCURSOR: wc.hCursor = HCURSOR(value); apply_class_cursor(w->cls); break;
    case GCL_HICON: wc.hIcon = HICON(value); apply_class_icons(w->cls); break;
    case GCL_STYLE: wc.style = UINT(value); break;
    default: return 0;
    }
    return old;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    Window* w = live_window(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    int n = std::min<int>(int(w->class_name.size()), size - 1);
    std::memcpy(buffer, w->class_name.data(), size_t(n));
    buffer[n] = '\0';
    return n;
}

// ---- Creation -------------------------------------------------------------------------------
QWidget* parent_client_widget(HWND parent)
{
    Window* p = live_window(parent);
    if (!p)
        return nullptr;
    if (auto* area = qobject_cast<QMdiArea*>(p->widget.data()))
        return area->viewport();
    return p->widget;
}

// The window manager's title bar has only what the style asks for: a caption, and the close
// box, minimise and maximise buttons of WS_SYSMENU, WS_MINIMIZEBOX and WS_MAXIMIZEBOX.
Qt::WindowFlags title_bar_flags(DWORD style)
{
    Qt::WindowFlags f = Qt::CustomizeWindowHint;
    if ((style & WS_CAPTION) == WS_CAPTION)
        f |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        f |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        f |= Qt::WindowMaximizeButtonHint;
    return f;
}

// An empty caption stays empty: Qt would show the program's name in its place.
QString caption_text(const std::string& text)
{
    return text.empty() ? QStringLiteral(" ") : to_qstring(text.c_str());
}

static void apply_top_level_flags(QWidget* outer, DWORD style, DWORD ex_style)
{
    Qt::WindowFlags f = (outer->windowFlags() & Qt::WindowType_Mask) | title_bar_flags(style);
    if (ex_style & WS_EX_TOOLWINDOW)
        f = (f & ~Qt::WindowType_Mask) | Qt::Tool;
    if (ex_style & WS_EX_TOPMOST)
        f |= Qt::WindowStaysOnTopHint;
    if ((style & WS_POPUP) && !(style & WS_DLGFRAME) && !(style & WS_BORDER))
        f |= Qt::FramelessWindowHint;
    outer->setWindowFlags(f);
}

// Builds the widgets of an own-class window: a plain child, an MDI child inside a subwindow,
// or a top-level shell holding the client (and the menu bar).
static void build_own_widgets(HWND hwnd, int x, int y, int cx, int cy)
{
    Window* w = hwnd;
    Window* p = live_window(w->parent);
    bool mdi = p && p->mdi_client && (w->child || (w->ex_style & WS_EX_MDICHILD));
    if (mdi) {
        w->child = true;
        w->mdi_child = true;
        if (std::find(p->children.begin(), p->children.end(), w) == p->children.end())
            p->children.push_back(w);
        QWidget* client = make_window_widget(hwnd, nullptr);
        attach_widget(hwnd, client, nullptr);
        client->setWindowTitle(to_qstring(w->text.c_str()));
        auto* area = qobject_cast<QMdiArea*>(p->widget.data());
        QMdiSubWindow* sub = make_mdi_frame(hwnd);
        sub->setWidget(client);
        area->addSubWindow(sub);
        w->outer = sub;
        sub->setProperty("velm_hwnd", QVariant::fromValue(quintptr(hwnd)));
        place_new_mdi_child(hwnd, x, y, cx, cy);
        return;
    }
    if (w->child) {
        QWidget* widget = make_window_widget(hwnd, parent_client_widget(w->parent));
        attach_widget(hwnd, widget, nullptr);
        widget->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                            cx == CW_USEDEFAULT ? 0 : cx, cy == CW_USEDEFAULT ? 0 : cy);
        return;
    }
    Window* owner = live_window(w->parent);
    QWidget* owner_outer = owner ? owner->outer->window() : nullptr;
    QWidget* shell = make_top_level_shell(hwnd, owner_outer, owner != nullptr);
    auto* layout = new QVBoxLayout(shell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* client = make_window_widget(hwnd, shell);
    layout->addWidget(client, 1);
    attach_widget(hwnd, client, shell);
    apply_top_level_flags(shell, w->style, w->ex_style);
    shell->setWindowTitle(caption_text(w->text));
    int width = cx == CW_USEDEFAULT ? 640 : cx;
    int height = cy == CW_USEDEFAULT ? 480 : cy;
    const bool placed = x != CW_USEDEFAULT;
    const int top = placed && y != CW_USEDEFAULT ? y : 0;
    set_first_outer_rect(shell, QRect(placed ? x : 0, top, width, height), placed);
}

// A window's own scroll bars (WS_HSCROLL, WS_VSCROLL) are scroll-bar controls that sit along
// its right and bottom edges, outside its client area, and that report to it with lParam 0.
static void add_window_bars(HWND hwnd)
{
    Window* w = hwnd;
    for (DWORD bit : {WS_VSCROLL, WS_HSCROLL}) {
        if (!(w->style & bit))
            continue;
        DWORD style = WS_CHILD | WS_VISIBLE | (bit == WS_VSCROLL ? SBS_VERT : SBS_HORZ);
        HWND bar = CreateWindowEx(0, WC_SCROLLBAR, nullptr, style, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
        if (!bar)
            continue;
        unlink_from_parent(bar);    // not one of the window's children
        bar->widget->setObjectName(bit == WS_VSCROLL ? "velm_vbar" : "velm_hbar");
        bar->widget->setProperty("velm_window_bar", true);
    }
    layout_window_bars(hwnd);
}

static void apply_common_style(Window* w)
{
    QWidget* widget = w->widget;
    if (!widget)
        return;
    if (w->cls && !w->cls->system) {
        HBRUSH bg = w->cls->wc.hbrBackground;
        if (bg) {
            QPalette pal = widget->palette();
            pal.setBrush(QPalette::Window, brush_to_qbrush(bg));
            widget->setPalette(pal);
            widget->setAutoFillBackground(brush_to_qbrush(bg).style() != Qt::NoBrush);
        }
    }
    // A class cursor set at run time (SetClassLong) reaches the class's later windows too.
    if (w->cls && w->cls->wc.hCursor)
        widget->setCursor(cursor_to_qcursor(w->cls->wc.hCursor));
    if (w->style & WS_DISABLED)
        set_own_enabled(w, false);
}

// The title bar shows the class icon. A top-level window without one takes its owner's, and
// at last the application's, as Qt gives it; an MDI child without one takes the icon of the
// frame it lives in (the program's main window), never the toolkit's own.
static void apply_class_icon(Window* w)
{
    if (!w->outer || !w->cls || w->cls->system || !(w->outer->isWindow() || w->mdi_child))
        return;
    QIcon icon;
    if (w->cls->wc.hIcon)
        icon = QIcon(icon_to_pixmap(w->cls->wc.hIcon));
    QWidget* above = w->outer->parentWidget() ? w->outer->parentWidget()->window() : nullptr;
    // Qt follows the owner's and the application's icon by itself only while none was set.
    const bool set_before = w->outer->property("velm_icon_set").toBool();
    if (icon.isNull() && (w->mdi_child || set_before))
        icon = above ? above->windowIcon() : QApplication::windowIcon();
    if (icon.isNull() && !set_before)
        return;
    w->outer->setWindowIcon(icon);
    w->outer->setProperty("velm_icon_set", true);
}

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param)
{
    ensure_system_classes();
    if (!class_name)
        return nullptr;
    WindowClass* cls = find_window_class(class_name);
    if (!cls)
        return nullptr;
    if ((style & WS_CHILD) && !live_window(parent))
        return nullptr;
    HWND hwnd = new_window_record(cls, ex_style, style, parent, menu, instance, window_name);
    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = LONG(style);
    cs.lpszName = window_name;
    cs.lpszClass = class_name;
    cs.dwExStyle = ex_style;
    if (cls->system) {
        QWidget* widget = cls->factory(hwnd, parent_client_widget(parent), cs);
        if (!widget->property("velm_hwnd").isValid())
            attach_widget(hwnd, widget, nullptr);
        if (hwnd->child && !hwnd->outer->isWindow())
            hwnd->outer->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                                     width == CW_USEDEFAULT ? 0 : width,
                                     height == CW_USEDEFAULT ? 0 : height);
        fit_control_after_create(hwnd);
        // A control hears the mouse move over it with no button held, as every window does.
        hwnd->widget->setMouseTracking(true);
        // A control takes the focus when its procedure acts on the press, never while the
        // toolkit delivers it: a subclass that swallows the press keeps the focus where it was.
        if (Qt::FocusPolicy policy = hwnd->widget->focusPolicy(); policy & Qt::ClickFocus) {
            hwnd->widget->setProperty("velm_click_focus", true);
            hwnd->widget->setFocusPolicy(Qt::FocusPolicy(policy & ~Qt::ClickFocus));
        }
        if (Window* p = live_window(parent); p && p->created)
            refresh_control_colors(hwnd);
    } else {
        build_own_widgets(hwnd, x, y, width, height);
        add_window_bars(hwnd);
    }
    apply_common_style(hwnd);
    apply_class_icon(hwnd);
    if (!hwnd->child) {
        HMENU bar = menu;
        if (!bar && cls->wc.lpszMenuName)
            bar = LoadMenu(instance, cls->wc.lpszMenuName);
        if (bar)
            attach_menu_bar(hwnd, bar);
    }
    hwnd->created = true;
    if (!cls->system && call_window_proc(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!live_window(hwnd))
        return nullptr;
    if (hwnd->mdi_child) {
        mdi_child_created(hwnd);
        return live_window(hwnd) ? hwnd : nullptr;
    }
    if (style & WS_VISIBLE) {
        if (style & WS_MAXIMIZE)
            hwnd->outer->showMaximized();
        else
            hwnd->outer->show();
    }
    return hwnd;
}

