// Places and sizes of windows: the outer rectangles of top-level windows, client areas and
// a window's own scroll bars, moving, showing and maximising; and RECT arithmetic.

#include "platform/window.h"
#include "platform/system.h"

#include "platform/internal.h"
#include "platform/window_internal.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <map>

// ---- Outer rectangles of top-level windows ------------------------------------------------
// A top-level window's rectangle takes in the frame the window system draws around it, while
// Qt's geometry is the inside. Qt measures the frame only once the native window exists, and
// until then move() gives the frame's place. A window is therefore made native when it is
// first measured or placed, with its inside put where its frame's place says; from then on
// its children's places on the screen are right too, before it is shown. At creation the
// frame a window of the same kind gets stands in, so that making it stays cheap.
namespace {

std::map<int, QMargins>& expected_margins()
{
    static std::map<int, QMargins> table;
    return table;
}

QMargins expected_frame_margins(QWidget* o)
{
    const int flags = int(o->windowFlags());
    auto it = expected_margins().find(flags);
    if (it != expected_margins().end())
        return it->second;
    QWidget probe(nullptr, o->windowFlags());
    probe.winId();
    QMargins m = probe.windowHandle() ? probe.windowHandle()->frameMargins() : QMargins();
    expected_margins()[flags] = m;
    return m;
}

bool native_made(QWidget* o)
{
    return o->testAttribute(Qt::WA_WState_Created) && o->windowHandle();
}

// The frame the window system reports. A window manager decorates a window only once it is
// mapped, so until then it reports none; a test may stand in for such a window manager.
QMargins reported_frame_margins(QWidget* o)
{
    if (const QMargins* emulated = emulated_window_manager_frame())
        return emulated_frame_decorated(o) ? *emulated : QMargins();
    return o->windowHandle()->frameMargins();
}

// The frame of a native window: the reported one once the window is up; before, the one a
// window of its kind got, so that a window is placed and measured by the same frame before
// and after the window manager decorates it.
QMargins native_window_margins(QWidget* o)
{
    QMargins m = reported_frame_margins(o);
    if (o->isVisible() && !m.isNull()) {
        // What the window system tells once a window is up is the better guess for the next.
        expected_margins()[int(o->windowFlags())] = m;
        return m;
    }
    if (m.isNull())
        if (auto it = expected_margins().find(int(o->windowFlags())); it != expected_margins().end())
            return it->second;
    return m;
}

QMargins native_frame_margins(QWidget* o)
{
    if (!native_made(o)) {
        const QPoint frame_place = o->pos();
        const bool placed = o->testAttribute(Qt::WA_Moved);
        o->winId();
        if (!o->windowHandle())
            return QMargins();
        QMargins m = native_window_margins(o);
        if (placed)
            o->setGeometry(QRect(frame_place + QPoint(m.left(), m.top()), o->size()));
        return m;
    }
    return native_window_margins(o);
}

} // namespace

static QRect outer_rect(QWidget* o)
{
    return o->geometry().marginsAdded(native_frame_margins(o));
}

// A child's place on the screen is known once its top-level window is native.
static void settle_top_level(QWidget* widget)
{
    QWidget* top = widget ? widget->window() : nullptr;
    if (top && top != widget && top->property("velm_hwnd").isValid() && qobject_cast<QDialog*>(top))
        native_frame_margins(top);
}

// Remembered so that the window can be fitted again when the window system measures a frame
// other than the one used (a window manager decorates a window only once it is mapped).
static void note_outer_rect(QWidget* o, const QRect& r, const QMargins& m)
{
    o->setProperty("velm_outer", r);
    o->setProperty("velm_outer_margins", QVariant::fromValue(m));
}

static QSize inside_size(const QRect& r, const QMargins& m)
{
    return QSize(std::max(r.width() - m.left() - m.right(), 1),
                 std::max(r.height() - m.top() - m.bottom(), 1));
}

// A top-level window without a sizing border keeps the size the program gives it: the window
// manager is told that its least and its largest size are that size, so it offers the user
// neither resizing nor maximising.
static bool keeps_its_size(QWidget* o)
{
    Window* w = widget_window(o);
    return w && o->isWindow() && !w->mdi_child && !(w->style & WS_THICKFRAME);
}

void resize_top_level(QWidget* o, const QSize& size, const QPoint* place)
{
    const bool fixed = keeps_its_size(o);
    if (fixed) {
        o->setMinimumSize(0, 0);
        o->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (place)
        o->setGeometry(QRect(*place, size));
    else
        o->resize(size);
    if (fixed)
        o->setFixedSize(o->size());
}

static void set_outer_rect(QWidget* o, const QRect& r)
{
    QMargins m = native_frame_margins(o);
    const QPoint inside_place = r.topLeft() + QPoint(m.left(), m.top());
    resize_top_level(o, inside_size(r, m), &inside_place);
    note_outer_rect(o, r, m);
}

// A new window: placed as its frame, and sized with the frame its kind gets.
void set_first_outer_rect(QWidget* o, const QRect& r, bool placed)
{
    QMargins m = expected_frame_margins(o);
    if (placed)
        o->move(r.topLeft());
    resize_top_level(o, inside_size(r, m));
    note_outer_rect(o, r, m);
}

// After the window is shown: if its frame came out other than the one used and nothing has
// sized it since, its rectangle is made the one asked for.
void refit_outer_rect(QWidget* o)
{
    QVariant wanted = o->property("velm_outer");
    QVariant used = o->property("velm_outer_margins");
    if (!wanted.isValid() || !used.isValid() || !native_made(o) || o->isMaximized() || o->isMinimized())
        return;
    const QMargins old = used.value<QMargins>();
    const QRect r = wanted.toRect();
    if (reported_frame_margins(o) == old || o->size() != inside_size(r, old))
        return;
    set_outer_rect(o, r);
}

// ---- Client area and the window's own scroll bars -------------------------------------------
void layout_window_bars(HWND hwnd)
{
    QWidget* widget = window_widget(hwnd);
    if (!widget)
        return;
    auto* v = widget->findChild<QWidget*>(QStringLiteral("velm_vbar"), Qt::FindDirectChildrenOnly);
    auto* h = widget->findChild<QWidget*>(QStringLiteral("velm_hbar"), Qt::FindDirectChildrenOnly);
    int vw = v && v->isVisibleTo(widget) ? v->sizeHint().width() : 0;
    int hh = h && h->isVisibleTo(widget) ? h->sizeHint().height() : 0;
    if (v)
        v->setGeometry(widget->width() - vw, 0, vw, widget->height() - hh);
    if (h)
        h->setGeometry(0, widget->height() - hh, widget->width() - vw, hh);
}

// A window that sets its bars from its size may show or hide one inside WM_SIZE, and so change
// the size it is handling. Telling it the new size at once, inside, never ends once the answer
// at the one size undoes the answer at the other (a surface of no height whose range fits the
// page only while the bar is hidden). The change is told after the handler returns instead,
// and a window is never told again a size it was told since its size last changed from outside.
namespace {

struct SizeTelling {
    std::vector<QSize> told;
    bool bars_changed = false;
};
std::map<HWND, SizeTelling>& sizes_being_told()
{
    static std::map<HWND, SizeTelling> telling;
    return telling;
}

WPARAM size_type(Window* w)
{
    if (w->outer && w->outer->isMinimized())
        return SIZE_MINIMIZED;
    return w->outer && w->outer->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

LPARAM size_param(const QSize& c)
{
    return MAKELPARAM(WORD(c.width()), WORD(c.height()));
}

} // namespace

LRESULT tell_client_size(HWND hwnd, WPARAM type, LPARAM size, WNDPROC proc)
{
    auto& telling = sizes_being_told();
    const bool outermost = telling.find(hwnd) == telling.end();
    telling[hwnd].told.push_back(QSize(LOWORD(size), HIWORD(size)));
    LRESULT result = proc(hwnd, WM_SIZE, type, size);
    if (!outermost)
        return result;
    for (;;) {
        SizeTelling& t = telling[hwnd];
        Window* w = live_window(hwnd);
        if (!t.bars_changed || !w)
            break;
        t.bars_changed = false;
        const QSize c = client_size(hwnd);
        if (std::find(t.told.begin(), t.told.end(), c) != t.told.end())
            break;
        t.told.push_back(c);
        proc(hwnd, WM_SIZE, size_type(w), size_param(c));
    }
    telling.erase(hwnd);
    return result;
}

void window_bars_changed(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || !w->created)
        return;
    layout_window_bars(hwnd);
    if (auto it = sizes_being_told().find(hwnd); it != sizes_being_told().end()) {
        it->second.bars_changed = true;
        return;
    }
    SendMessage(hwnd, WM_SIZE, size_type(w), size_param(client_size(hwnd)));
}

QSize client_size(HWND hwnd)
{
    QWidget* widget = window_widget(hwnd);
    if (!widget)
        return {};
    if (auto* mdi = qobject_cast<QMdiArea*>(widget))
        return mdi->viewport()->size();
    // A top-level window or an MDI child not shown yet has not laid its client out: a dialog
    // measures itself in WM_INITDIALOG, an MDI child in WM_CREATE.
    if (QWidget* shell = widget->parentWidget();
        shell && (shell->isWindow() || qobject_cast<QMdiSubWindow*>(shell)) && !shell->isVisible())
        if (QLayout* layout = shell->layout())
            layout->setGeometry(shell->contentsRect());
    auto* v = widget->findChild<QWidget*>(QStringLiteral("velm_vbar"), Qt::FindDirectChildrenOnly);
    auto* h = widget->findChild<QWidget*>(QStringLiteral("velm_hbar"), Qt::FindDirectChildrenOnly);
    int vw = v && v->isVisibleTo(widget) ? v->width() : 0;
    int hh = h && h->isVisibleTo(widget) ? h->height() : 0;
    return QSize(std::max(0, widget->width() - vw), std::max(0, widget->height() - hh));
}

// ---- Geometry -------------------------------------------------------------------------------
static RECT to_rect(const QRect& r)
{
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    Window* w = live_window(hwnd);
    if (!w || !rect || !w->widget)
        return FALSE;
    QSize size = client_size(hwnd);
    *rect = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    Window* w = live_window(hwnd);
    if (!w || !rect || !w->outer)
        return FALSE;
    QWidget* o = w->outer;
    if (o->isWindow()) {
        *rect = to_rect(outer_rect(o));
        return TRUE;
    }
    settle_top_level(o);
    QPoint tl = o->mapToGlobal(QPoint(0, 0));
    *rect = RECT{tl.x(), tl.y(), tl.x() + o->width(), tl.y() + o->height()};
    return TRUE;
}

// The place of a top-level window is that of its frame; a child's is in its parent's client.
static QRect current_place(QWidget* o)
{
    return o->isWindow() ? outer_rect(o) : o->geometry();
}

static void set_place(QWidget* o, const QRect& r)
{
    QRect sized(r.topLeft(), QSize(std::max(r.width(), 0), std::max(r.height(), 0)));
    if (o->isWindow())
        set_outer_rect(o, sized);
    else if (!keep_for_restore(o, sized))
        o->setGeometry(sized);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    Window* w = live_window(hwnd);
    if (!w || !w->outer)
        return FALSE;
    QWidget* o = w->outer;
    const QRect before = place_in_parent(w);
    set_place(o, QRect(x, y, width, height));
    if (repaint) {
        o->update();
        give_back_to_parent(w, before);
    }
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = live_window(hwnd);
    if (!w || !w->outer)
        return FALSE;
    QWidget* o = w->outer;
    const QRect before = place_in_parent(w);
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
        QRect r = current_place(o);
        if (!(flags & SWP_NOMOVE))
            r.moveTo(x, y);
        if (!(flags & SWP_NOSIZE))
            r.setSize(QSize(cx, cy));
        set_place(o, r);
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insert_after == HWND_BOTTOM)
            o->lower();
        else if (insert_after == HWND_TOP || insert_after == HWND_TOPMOST)
            o->raise();
    }
    if (flags & SWP_SHOWWINDOW)
        o->show();
    if (flags & SWP_HIDEWINDOW)
        o->hide();
    if (!(flags & SWP_NOREDRAW))
        give_back_to_parent(w, before);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    QWidget* widget = window_widget(hwnd);
    if (!widget || !point)
        return FALSE;
    if (auto* mdi = qobject_cast<QMdiArea*>(widget))
        widget = mdi->viewport();
    settle_top_level(widget);
    QPoint g = widget->mapToGlobal(QPoint(point->x, point->y));
    *point = POINT{g.x(), g.y()};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    QWidget* widget = window_widget(hwnd);
    if (!widget || !point)
        return FALSE;
    if (auto* mdi = qobject_cast<QMdiArea*>(widget))
        widget = mdi->viewport();
    settle_top_level(widget);
    QPoint c = widget->mapFromGlobal(QPoint(point->x, point->y));
    *point = POINT{c.x(), c.y()};
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    int dx = 0, dy = 0;
    POINT origin{0, 0};
    if (from && ClientToScreen(from, &origin)) {
        dx += origin.x;
        dy += origin.y;
    }
    origin = POINT{0, 0};
    if (to && ClientToScreen(to, &origin)) {
        dx -= origin.x;
        dy -= origin.y;
    }
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(WORD(int16_t(dx)), WORD(int16_t(dy)));
}

// Win32 maximises a window before ShowWindow returns; a window manager maximises a top-level
// window when it comes to it. ShowWindow therefore waits, running the window system's events
// (not the program's messages), until the window has been given its maximised place, so that
// what the program reads next (the frame's rectangle, its client area, the place of what it
// opens inside) is the maximised one.
// A window manager answers within a few frames; past this the program goes on with the place
// the window has, and the window's WM_SIZE lays it out again once the answer comes.
constexpr int maximise_wait_ms = 2000;
// How often the place is looked at meanwhile.
constexpr int maximise_look_ms = 10;

static void show_top_level_maximised(QWidget* o)
{
    if (o->isVisible() && o->isMaximized()) {
        o->showMaximized();
        return;
    }
    const QRect before = o->geometry();
    if (!emulated_maximise_taken(o))
        o->showMaximized();
    if (o->size() != before.size())
        return;
    QEventLoop wait;
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &wait, [&] {
        if (o->size() != before.size() || waited.elapsed() >= maximise_wait_ms)
            wait.quit();
    });
    look.start(maximise_look_ms);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

BOOL ShowWindow(HWND hwnd, int command)
{
    BOOL remote = FALSE;
    if (remote_window_show(hwnd, command, &remote))
        return remote;
    Window* w = live_window(hwnd);
    if (!w || !w->outer)
        return FALSE;
    QWidget* o = w->outer;
    BOOL was = o->isVisible() ? TRUE : FALSE;
    const QRect before = place_in_parent(w);
    const HWND kept_focus = focus_inside(hwnd);
    switch (command) {
    case SW_HIDE: o->hide(); give_back_to_parent(w, before); break;
    case SW_SHOWMAXIMIZED:
        if (o->isWindow())
            show_top_level_maximised(o);
        else
            o->showMaximized();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: o->showMinimized(); break;
    case SW_RESTORE:
        // A window minimised from maximised comes back maximised.
        if (o->isMinimized() && (o->windowState() & Qt::WindowMaximized))
            o->setWindowState((o->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        else
            o->showNormal();
        if (!o->isVisible())
            o->show();
        break;
    case SW_SHOWNORMAL: o->showNormal(); break;
    default: o->show(); break;
    }
    if (command != SW_HIDE && w->mdi_child) {
        activate_mdi_child_of(w->widget);
        keep_focus(kept_focus);
    }
    return was;
}

BOOL IsWindowVisible(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w && w->outer && w->outer->isVisible() ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    BOOL remote = FALSE;
    if (remote_window_iconic(hwnd, &remote))
        return remote;
    Window* w = live_window(hwnd);
    return w && w->outer && w->outer->isMinimized() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w && w->outer && w->outer->isMaximized() ? TRUE : FALSE;
}

// ---- Rectangles -----------------------------------------------------------------------------
BOOL SetRect(RECT* r, int left, int top, int right, int bottom)
{
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* r)
{
    return SetRect(r, 0, 0, 0, 0);
}

BOOL IsRectEmpty(const RECT* r)
{
    return !r || r->right <= r->left || r->bottom <= r->top;
}

BOOL PtInRect(const RECT* r, POINT p)
{
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL OffsetRect(RECT* r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

BOOL InflateRect(RECT* r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b)
{
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(out);
        return FALSE;
    }
    *out = r;
    return TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b)
{
    if (IsRectEmpty(a)) {
        *out = *b;
    } else if (IsRectEmpty(b)) {
        *out = *a;
    } else {
        *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                    std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(out);
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL CopyRect(RECT* out, const RECT* in)
{
    if (!out || !in)
        return FALSE;
    *out = *in;
    return TRUE;
}

