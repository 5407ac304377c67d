// Painting: the window's surface and update region, invalidating and validating, the default
// WM_PAINT, what a child gives back to its parent, and scrolling.

#include "platform/window.h"

#include "platform/gdi.h"
#include "platform/internal.h"
#include "platform/window_internal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPaintEvent>
#include <QWindow>

namespace {

struct PaintState {
    HWND hwnd;
    QPaintEvent* event;
};
std::vector<PaintState> g_painting;

} // namespace

// ---- The surface and the update region ------------------------------------------------------
void push_paint_event(HWND hwnd, QPaintEvent* event)
{
    g_painting.push_back({hwnd, event});
}

void pop_paint_event()
{
    if (!g_painting.empty())
        g_painting.pop_back();
}

QPaintEvent* current_paint_event(HWND hwnd)
{
    for (auto it = g_painting.rbegin(); it != g_painting.rend(); ++it)
        if (it->hwnd == hwnd)
            return it->event;
    return nullptr;
}

bool window_update_rect(HWND hwnd, RECT* rect)
{
    Window* w = live_window(hwnd);
    if (!w || w->invalid.isEmpty())
        return false;
    QRect b = w->invalid.boundingRect();
    if (rect)
        *rect = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return true;
}

bool take_window_update(HWND hwnd, QRegion* region, bool* erase)
{
    Window* w = live_window(hwnd);
    if (!w)
        return false;
    QRegion r = w->invalid;
    // A control drawn by its owner paints what Qt asks of it.
    if (QPaintEvent* e = current_paint_event(hwnd); e && w->cls && w->cls->system)
        r += e->region();
    *region = r;
    *erase = w->erase;
    w->drawn += w->invalid;
    w->invalid = QRegion();
    w->erase = false;
    return true;
}

QBrush window_erase_brush(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w)
        return QBrush(Qt::NoBrush);
    QBrush b = w->cls ? brush_to_qbrush(w->cls->wc.hbrBackground) : QBrush(Qt::NoBrush);
    // A window coloured by its palette (a dialog's WM_CTLCOLORDLG answer) erases with it.
    if (b.style() == Qt::NoBrush && w->widget && w->widget->autoFillBackground())
        b = w->widget->palette().brush(w->widget->backgroundRole());
    return b;
}

static QColor surface_fill(Window* w)
{
    QBrush b = window_erase_brush(w);
    return b.style() == Qt::SolidPattern ? b.color() : QColor(Qt::white);
}

QImage* window_surface_image(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || !w->widget)
        return nullptr;
    const QSize size = w->widget->size().expandedTo(QSize(1, 1));
    if (w->surface.size() == size)
        return &w->surface;
    // A new size keeps what the old surface held in the top-left corner.
    QPainter* p = w->surface_painter.get();
    const bool painting = p && p->isActive();
    if (painting)
        p->end();
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(surface_fill(w));
    if (!w->surface.isNull()) {
        QPainter copy(&grown);
        copy.drawImage(0, 0, w->surface);
    }
    w->surface = grown;
    w->drawn &= QRegion(QRect(QPoint(0, 0), size));
    if (painting)
        p->begin(&w->surface);
    return &w->surface;
}

QPainter* acquire_surface_painter(HWND hwnd)
{
    Window* w = live_window(hwnd);
    QImage* surface = window_surface_image(hwnd);
    if (!w || !surface)
        return nullptr;
    if (!w->surface_painter)
        w->surface_painter = std::make_unique<QPainter>();
    if (!w->surface_painter->isActive())
        w->surface_painter->begin(surface);
    ++w->surface_users;
    return w->surface_painter.get();
}

void release_surface_painter(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || w->surface_users <= 0)
        return;
    if (--w->surface_users == 0 && w->surface_painter && w->surface_painter->isActive())
        w->surface_painter->end();
}

void show_window_surface(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (w && w->widget && !current_paint_event(hwnd))
        w->widget->update();
}

// ---- What a child gives back to its parent --------------------------------------------------
static void invalidate_region(Window* w, const QRegion& r, BOOL erase);

// Where a shown child sits in its parent's client area; empty for a hidden one, an MDI child
// (the MDI client paints its own background) or a top-level window.
QRect place_in_parent(Window* w)
{
    if (!w->child || w->mdi_child || !w->outer || w->outer->isWindow() || !w->outer->isVisible())
        return QRect();
    return w->outer->geometry();
}

// What a child no longer covers of the place it had (destroyed, hidden, moved or made smaller)
// goes into its parent's update region with its background to erase: the parent's picture under
// it is what the parent drew before the child came, and may show what is no longer so.
void give_back_to_parent(Window* w, const QRect& old)
{
    Window* p = w->child ? live_window(w->parent) : nullptr;
    if (old.isEmpty() || !p || p->destroying || p->mdi_client || !p->widget || !w->outer
        || w->outer->parentWidget() != p->widget)
        return;
    const QRegion left = QRegion(old) - QRegion(place_in_parent(w));
    invalidate_region(p, left & QRegion(QRect(QPoint(0, 0), p->widget->size())), TRUE);
}

// ---- Painting -------------------------------------------------------------------------------
static QRect to_qrect(const RECT& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)).normalized();
}

static QRect client_qrect(HWND hwnd)
{
    return QRect(QPoint(0, 0), client_size(hwnd));
}

static void invalidate_region(Window* w, const QRegion& r, BOOL erase)
{
    if (r.isEmpty())
        return;
    w->invalid += r;
    if (erase)
        w->erase = true;
    w->widget->update(r);
}

// WM_PAINT that no procedure answers: the update region is validated, the background erased.
void default_paint(HWND hwnd)
{
    Window* w = live_window(hwnd);
    QRegion region;
    bool erase = false;
    if (!w || !take_window_update(hwnd, &region, &erase) || !erase)
        return;
    QBrush brush = window_erase_brush(hwnd);
    if (brush.style() == Qt::NoBrush)
        return;
    if (QPainter* p = acquire_surface_painter(hwnd)) {
        p->save();
        p->resetTransform();
        p->setClipRegion(region);
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->fillRect(region.boundingRect(), brush);
        p->restore();
        release_surface_painter(hwnd);
    }
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    Window* w = live_window(hwnd);
    if (!w || !w->widget)
        return FALSE;
    QRect r = rect ? to_qrect(*rect) : QRect(QPoint(0, 0), w->widget->size());
    invalidate_region(w, QRegion(r & QRect(QPoint(0, 0), w->widget->size())), erase);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    Window* w = live_window(hwnd);
    if (!w || !w->widget)
        return FALSE;
    if (!region)
        return InvalidateRect(hwnd, nullptr, erase);
    invalidate_region(w, region_to_qregion(region) & QRegion(QRect(QPoint(0, 0), w->widget->size())), erase);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    Window* w = live_window(hwnd);
    if (!w)
        return FALSE;
    QRegion r = rect ? QRegion(to_qrect(*rect)) : w->invalid;
    w->drawn += w->invalid & r;
    w->invalid -= r;
    if (w->invalid.isEmpty())
        w->erase = false;
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region)
{
    Window* w = live_window(hwnd);
    if (!w)
        return FALSE;
    if (!region)
        return ValidateRect(hwnd, nullptr);
    QRegion r = region_to_qregion(region);
    w->drawn += w->invalid & r;
    w->invalid -= r;
    if (w->invalid.isEmpty())
        w->erase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase)
{
    Window* w = live_window(hwnd);
    if (!w)
        return FALSE;
    if (!window_update_rect(hwnd, rect)) {
        if (rect)
            *rect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (erase)
        w->erase = true;
    return TRUE;
}

// Paints now, and only when the window has an update region: the window's procedure paints its
// surface, which the toolkit shows at its next paint (or when the program sleeps). Asking the
// toolkit to repaint at once would paint and flush everything else waiting in the whole
// top-level window as well (a child just shown, every frame and control that changed), most of
// it to be painted again later. A window just shown is not on the screen yet: it is put there
// and painted at once, so that a window shown before a long job (the start-up picture) is seen.
BOOL UpdateWindow(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || !w->widget)
        return FALSE;
    if (!w->widget->isVisible() || w->invalid.isEmpty() || current_paint_event(hwnd))
        return TRUE;
    if (QWindow* win = w->widget->window()->windowHandle(); win && !win->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (Window* again = live_window(hwnd); again && again->widget && !again->invalid.isEmpty())
            again->widget->repaint(again->invalid);
        return TRUE;
    }
    const QRegion painted = w->invalid;
    // The paint asked for; while it runs the surface is not shown piecemeal.
    QPaintEvent now(painted);
    push_paint_event(hwnd, &now);
    call_window_proc(hwnd, WM_PAINT, 0, 0);
    pop_paint_event();
    if (Window* again = live_window(hwnd); again && again->widget)
        again->widget->update(painted);
    return TRUE;
}

// Moves the pixels of the scrolled rectangle on the surface; the update region and what WM_PAINT
// drew move with them; the part left uncovered is given back (and made invalid when asked).
static int scroll_window(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip,
                         bool move_children, bool invalidate, bool erase, QRegion* uncovered_out)
{
    Window* w = live_window(hwnd);
    if (!w || !w->widget)
        return ERROR;
    const QRect client = client_qrect(hwnd);
    const QRect area = scroll ? to_qrect(*scroll) & client : client;
    const QRect limit = clip ? to_qrect(*clip) & client : client;
    const QRect source = area & limit;
    const QRect target = area.translated(dx, dy) & limit;
    if (QPainter* p = acquire_surface_painter(hwnd)) {
        QImage pixels = w->surface.copy(area);
        p->save();
        p->resetTransform();
        p->setClipRect(limit);
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->drawImage(area.topLeft() + QPoint(dx, dy), pixels);
        p->restore();
        release_surface_painter(hwnd);
    }
    const QRegion uncovered = QRegion(source) - QRegion(target);
    auto shift = [&](const QRegion& r) {
        return (r - QRegion(source)) + ((r & QRegion(area)).translated(dx, dy) & QRegion(limit));
    };
    w->drawn = shift(w->drawn) - uncovered;
    w->invalid = shift(w->invalid);
    if (invalidate) {
        w->invalid += uncovered;
        if (erase)
            w->erase = true;
    }
    if (move_children) {
        std::vector<HWND> kids = w->children;
        for (HWND c : kids)
            if (Window* cw = live_window(c); cw && cw->outer && !cw->outer->isWindow())
                cw->outer->move(cw->outer->pos() + QPoint(dx, dy));
    }
    if (uncovered_out)
        *uncovered_out = uncovered;
    if (Window* again = live_window(hwnd); again && again->widget)
        again->widget->update();
    return uncovered.isEmpty() ? NULLREGION : uncovered.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    // Without a rectangle the whole client scrolls, the child windows with it.
    return scroll_window(hwnd, dx, dy, scroll, clip, scroll == nullptr, true, true, nullptr) != ERROR;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   RECT* update_rect, UINT flags)
{
    QRegion uncovered;
    int kind = scroll_window(hwnd, dx, dy, scroll, clip, flags & SW_SCROLLCHILDREN,
                             flags & SW_INVALIDATE, flags & SW_ERASE, &uncovered);
    if (kind == ERROR)
        return ERROR;
    if (update)
        set_region_from_qregion(update, uncovered);
    if (update_rect) {
        QRect b = uncovered.boundingRect();
        *update_rect = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    }
    return kind;
}

