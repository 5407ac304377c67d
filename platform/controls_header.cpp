// The header control: column headings drawn here, with dividers the owner may refuse to let
// move.

#include "platform/controls_internal.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Drawn and driven here rather than by QHeaderView, which resizes live and cannot refuse a drag:
// the owner hears HDN_BEGINTRACK (and may refuse), HDN_TRACK while the divider moves, and
// HDN_ENDTRACK and HDN_ITEMCHANGED once, after the release.
struct HeaderItem {
    // The heading as shown; header_take stores an empty string when the caller's text pointer is
    // null.
    std::string text;
    // Width in pixels, never negative once set through header_take; an item inserted without
    // HDI_WIDTH keeps 50.
    int width = 50;
    // Only the HDF_JUSTIFYMASK bits affect drawing: HDF_CENTER and HDF_RIGHT change the alignment,
    // and any other value draws at the left.
    int fmt = HDF_STRING | HDF_LEFT;
    // The owner's own value, stored and handed back but never read here.
    LPARAM lParam = 0;
};

// Per-window state of the header, owned by the Window record and reached through data_of. Items
// run left to right with no gaps, so each item's position is the sum of the widths before it.
struct HeaderData : ControlData {
    std::vector<HeaderItem> items;
    // -1 outside a drag; while it is set, mouse moves report widths instead of updating the
    // cursor.
    int tracking = -1;        // the item whose divider is dragged
    // The width last reported with HDN_TRACK; it is applied to the item only on release, so the
    // item keeps its old width during the drag.
    int track_width = 0;
    // The item under the last press outside any divider, or -1; a click is reported only when the
    // release lands on this same item.
    int pressed = -1;
    int press_x = 0;
};

// Sums the widths before index; with widths 50 and 80, index 2 gives 130. index must not exceed
// the item count.
int header_item_left(HeaderData* d, int index)
{
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += d->items[size_t(i)].width;
    return x;
}

class HeaderWidget : public QWidget {
public:
    HeaderWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) { setFocusPolicy(Qt::NoFocus); }

protected:
    // Paints the items in turn from x 0, with a divider at each cell's right edge and one line
    // along the bottom of the whole widget; returns early while the data record is not yet
    // attached.
    void paintEvent(QPaintEvent*) override
    {
        auto* d = data_of<HeaderData>(hwnd_);
        if (!d)
            return;
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        int x = 0;
        for (size_t i = 0; i < d->items.size(); ++i) {
            const HeaderItem& it = d->items[i];
            QRect r(x, 0, it.width, height());
            p.setPen(palette().buttonText().color());
            // The text keeps 3 pixels clear of each side of its cell.
            const QRect room = r.adjusted(3, 0, -3, 0);
            const QString text = to_qstring(it.text.c_str());
            int align = (it.fmt & HDF_JUSTIFYMASK) == HDF_CENTER  ? Qt::AlignHCenter
                        : (it.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
            // A heading that does not fit shows its beginning, cut at the right.
            if (p.fontMetrics().horizontalAdvance(text) > room.width())
                align = Qt::AlignLeft;
            p.drawText(room, align | Qt::AlignVCenter, text);
            p.setPen(palette().dark().color());
            // r.right() is x + width - 1, so the divider falls on the cell's last column.
            p.drawLine(r.right(), 0, r.right(), height());
            x += it.width;
        }
        p.drawLine(0, height() - 1, width(), height() - 1);
    }

private:
    HWND hwnd_;
};

// Packs the item, button and HDITEM into an NMHEADER and returns the owner's answer; a nonzero
// answer to HDN_BEGINTRACK or HDN_ITEMCHANGING refuses the change.
LRESULT header_notify(HWND hwnd, int code, int item, int button, HDITEM* pitem)
{
    NMHEADER nm{};
    nm.hdr.code = code;
    nm.iItem = item;
    nm.iButton = button;
    nm.pitem = pitem;
    return notify_parent_nmhdr(hwnd, &nm.hdr);
}

// Finds an item whose right edge lies within 3 pixels of x; with widths 50 and 80, x 52 gives item
// 0 and x 127 gives item 1. Edges are checked left to right, so where two edges are close, as
// around an item 6 pixels wide or less, the left one wins.
int header_divider_at(HeaderData* d, int x)
{
    int edge = 0;
    for (size_t i = 0; i < d->items.size(); ++i) {
        edge += d->items[i].width;
        if (std::abs(x - edge) <= 3)
            return int(i);
    }
    return -1;
}

// Finds the item whose half-open span [left, left + width) holds x; a zero-width item never
// matches, and a negative x or one past the last item gives -1.
int header_item_at(HeaderData* d, int x)
{
    int left = 0;
    for (size_t i = 0; i < d->items.size(); ++i) {
        if (x >= left && x < left + d->items[i].width)
            return int(i);
        left += d->items[i].width;
    }
    return -1;
}

// Fills only the fields the caller's mask asks for; text is copied, cut to fit, only into a buffer
// of at least one character.
void header_fill(const HeaderItem& it, HDITEM* out)
{
    if (out->mask & HDI_WIDTH)
        out->cxy = it.width;
    if (out->mask & HDI_FORMAT)
        out->fmt = it.fmt;
    if (out->mask & HDI_LPARAM)
        out->lParam = it.lParam;
    if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0)
        copy_text(it.text, WPARAM(out->cchTextMax), LPARAM(out->pszText));
}

// Takes only the fields named in the mask and leaves the others as they were; a negative width
// becomes 0.
void header_take(HeaderItem& it, const HDITEM* in)
{
    if (in->mask & HDI_WIDTH)
        it.width = std::max(0, in->cxy);
    if (in->mask & HDI_FORMAT)
        it.fmt = in->fmt;
    if (in->mask & HDI_LPARAM)
        it.lParam = in->lParam;
    if (in->mask & HDI_TEXT)
        it.text = in->pszText ? in->pszText : "";
}

LRESULT header_mouse(HWND hwnd, HeaderData* d, UINT msg, int x)
{
    QWidget* w = window_widget(hwnd);
    switch (msg) {
    // Dividers are tested before items, so a press within 3 pixels of an edge starts a drag rather
    // than a press on the item.
    case WM_LBUTTONDOWN: {
        int div = header_divider_at(d, x);
        if (div >= 0) {
            HDITEM item{};
            item.mask = HDI_WIDTH;
            item.cxy = d->items[size_t(div)].width;
            // A nonzero answer refuses the drag, and nothing is recorded.
            if (header_notify(hwnd, HDN_BEGINTRACK, div, 0, &item))
                return 0;
            d->tracking = div;
            // The drag starts from item.cxy as it stands after the owner has seen it.
            d->track_width = item.cxy;
            d->press_x = x;
            // Capture keeps moves and the release coming to this window after the pointer leaves
            // it.
            SetCapture(hwnd);
            return 0;
        }
        d->pressed = header_item_at(d, x);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (d->tracking >= 0) {
            HDITEM item{};
            item.mask = HDI_WIDTH;
            // The width runs from the tracked item's left edge to the pointer and never drops
            // below 0; with the item's left edge at 50 and x at 120, it is 70.
            item.cxy = std::max(0, x - header_item_left(d, d->tracking));
            d->track_width = item.cxy;
            header_notify(hwnd, HDN_TRACK, d->tracking, 0, &item);
        } else if (w) {
            // With no drag in progress, the split cursor marks where a press would start a drag.
            w->setCursor(header_divider_at(d, x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (d->tracking >= 0) {
            int i = d->tracking;
            // The drag is ended before the capture is released and the owner is told, so anything
            // handled during these calls no longer counts as part of it.
            d->tracking = -1;
            ReleaseCapture();
            HDITEM item{};
            item.mask = HDI_WIDTH;
            item.cxy = d->track_width;
            header_notify(hwnd, HDN_ENDTRACK, i, 0, &item);
            // The width goes through HDM_SETITEM, the same path as a program's change:
            // HDN_ITEMCHANGING may still refuse it, and HDN_ITEMCHANGED follows once it is taken.
            SendMessage(hwnd, HDM_SETITEM, WPARAM(i), LPARAM(&item));
            return 0;
        }
        int hit = header_item_at(d, x);
        // A click counts only when the press and the release are on the same item and the header
        // has HDS_BUTTONS.
        if (hit >= 0 && hit == d->pressed && (style_of(hwnd) & HDS_BUTTONS))
            header_notify(hwnd, HDN_ITEMCLICK, hit, 0, nullptr);
        d->pressed = -1;
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        // Only a double click on a divider is reported; one elsewhere is ignored.
        int div = header_divider_at(d, x);
        if (div >= 0)
            header_notify(hwnd, HDN_DIVIDERDBLCLICK, div, 0, nullptr);
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace

// Answers the header messages from the item list in HeaderData; until both the data and the widget
// are attached, every message goes to DefWindowProc.
LRESULT header_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* d = data_of<HeaderData>(hwnd);
    QWidget* w = window_widget(hwnd);
    if (!d || !w)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    int index = int(intptr_t(wParam));
    int count = int(d->items.size());
    switch (msg) {
    case HDM_GETITEMCOUNT:
        return count;
    case HDM_INSERTITEM: {
        HeaderItem it;
        // Fields missing from the caller's mask keep the HeaderItem defaults.
        header_take(it, reinterpret_cast<const HDITEM*>(lParam));
        // An out-of-range position is clamped, so a negative one inserts first and a large one
        // appends; the answer is the position used.
        int at = std::clamp(index, 0, count);
        d->items.insert(d->items.begin() + at, it);
        w->update();
        return at;
    }
    case HDM_DELETEITEM:
        if (index < 0 || index >= count)
            return FALSE;
        d->items.erase(d->items.begin() + index);
        w->update();
        return TRUE;
    case HDM_GETITEM:
        if (index < 0 || index >= count)
            return FALSE;
        header_fill(d->items[size_t(index)], reinterpret_cast<HDITEM*>(lParam));
        return TRUE;
    case HDM_SETITEM: {
        if (index < 0 || index >= count)
            return FALSE;
        auto* in = reinterpret_cast<HDITEM*>(lParam);
        // The owner is asked before anything changes; a nonzero answer leaves the item as it was
        // and answers FALSE.
        if (header_notify(hwnd, HDN_ITEMCHANGING, index, 0, in))
            return FALSE;
        header_take(d->items[size_t(index)], in);
        w->update();
        // Only a new width is news to the owner; a retitled column is not.
        if (in->mask & HDI_WIDTH)
            header_notify(hwnd, HDN_ITEMCHANGED, index, 0, in);
        return TRUE;
    }
    case HDM_LAYOUT: {
        auto* lay = reinterpret_cast<HDLAYOUT*>(lParam);
        // The header is one text line tall plus 6 pixels; a font 14 pixels high gives 20.
        int h = QFontMetrics(w->font()).height() + 6;
        // Places the header across the top of the caller's rectangle, then moves the rectangle's
        // top down by that height so the caller lays out the rest below it.
        if (lay && lay->prc && lay->pwpos) {
            *lay->pwpos = WINDOWPOS{hwnd, nullptr, lay->prc->left, lay->prc->top,
                                    lay->prc->right - lay->prc->left, h, 0};
            lay->prc->top += h;
        }
        return TRUE;
    }
    case HDM_GETITEMRECT: {
        if (index < 0 || index >= count)
            return FALSE;
        auto* r = reinterpret_cast<RECT*>(lParam);
        int left = header_item_left(d, index);
        *r = RECT{left, 0, left + d->items[size_t(index)].width, w->height()};
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        // Only x is used, since every hit test here is horizontal.
        return header_mouse(hwnd, d, msg, GET_X_LPARAM(lParam));
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_header(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* h = new HeaderWidget(hwnd, parent);
    // Mouse tracking delivers moves with no button held, which the cursor change over dividers
    // needs.
    h->setMouseTracking(true);
    attach_widget(hwnd, h, nullptr);
    // The data record is created after the widget is attached; paintEvent returns early until it
    // exists.
    live_window(hwnd)->data = std::make_unique<HeaderData>();
    if (cs.style & WS_VISIBLE)
        h->show();
    return h;
}
