// The progress bar control, drawn as the system draws its bar: a sunken edge round a face with
// the filled part in the highlight colour. A new position repaints only the columns it changes
// on the screen, at most once a frame.

#include "platform/controls_internal.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOptionProgressBar>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>

namespace {

// A position change repaints only the columns of the bar that changed, when the loop next
// paints, as the system's bar does, and at most once a frame: QProgressBar repaints the whole
// bar at once, and a long operation that steps and polls the bar often spends more time
// painting it than working. The bar is drawn with plain fills; the toolkit's style draws only
// the busy bar.
class ProgressBar : public QProgressBar {
public:
    explicit ProgressBar(QWidget* parent) : QProgressBar(parent)
    {
        frame_.setSingleShot(true);
        QObject::connect(&frame_, &QTimer::timeout, this, [this] { paint_later(); });
    }
    int position() const { return pos_; }
    // Clamps to the range and marks what the new position changes; answers the old position.
    // A step too small to move the fill's end by a pixel changes nothing on the screen.
    int move_to(int pos)
    {
        const int old = pos_;
        pos_ = std::clamp(pos, minimum(), maximum());
        if (drawn_as(minimum(), maximum(), pos_) != drawn_as(minimum(), maximum(), old))
            invalidate(changed_between(old, pos_));
        return old;
    }
    // A new range repaints the bar only when the fill it shows differs, as a fresh range with
    // the bar still empty does not.
    void set_bounds(int low, int high)
    {
        const fill before = drawn_as(low_, high_, pos_);
        low_ = low;
        high_ = std::max(low, high);
        pos_ = std::clamp(pos_, low_, high_);
        const fill after = drawn_as(low_, high_, pos_);
        // The toolkit's own range, which repaints at every change, only starts and stops the
        // busy bar's movement.
        if (after.busy != before.busy)
            QProgressBar::setRange(low_, high_);
        else if (after != before)
            invalidate(rect());
    }
    // The range as the program set it.
    int minimum() const { return low_; }
    int maximum() const { return high_; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        since_paint_.start();
        if (high_ <= low_) {
            // A bar without a range is the toolkit's busy bar, which moves by itself.
            QStylePainter painter(this);
            QStyleOptionProgressBar option;
            initStyleOption(&option);
            painter.drawControl(QStyle::CE_ProgressBar, option);
            return;
        }
        QPainter painter(this);
        painter.setClipRegion(event->region());
        const QPalette& colours = palette();
        const QRect all = rect();
        // The sunken edge: dark above and to the left, light below and to the right.
        painter.fillRect(QRect(all.left(), all.top(), all.width(), 1), colours.color(QPalette::Dark));
        painter.fillRect(QRect(all.left(), all.top(), 1, all.height()), colours.color(QPalette::Dark));
        painter.fillRect(QRect(all.left(), all.bottom(), all.width(), 1), colours.color(QPalette::Light));
        painter.fillRect(QRect(all.right(), all.top() + 1, 1, all.height() - 1), colours.color(QPalette::Light));
        const QRect face = inside();
        const int reach = drawn_as(low_, high_, pos_).reach;
        painter.fillRect(QRect(face.left(), face.top(), reach, face.height()), colours.color(QPalette::Highlight));
        painter.fillRect(QRect(face.left() + reach, face.top(), face.width() - reach, face.height()),
                         colours.color(QPalette::Button));
    }

private:
    // A screen shows a new picture about this often; changes within one frame share a paint.
    static constexpr int frame_ms = 16;

    // What the bar shows of a position: how far the fill reaches into the face. A bar without
    // a range is busy and moves by itself.
    struct fill {
        int reach;
        bool busy;
        bool operator==(const fill&) const = default;
    };
    fill drawn_as(int low, int high, int pos) const
    {
        if (high <= low)
            return {0, true};
        return {int((qint64(pos) - low) * inside().width() / (qint64(high) - low)), false};
    }
    // The face within the one-pixel edge.
    QRect inside() const { return rect().adjusted(1, 1, -1, -1); }

    // The columns between the ends of two fills.
    QRect changed_between(int a, int b) const
    {
        const int x0 = inside().left() + drawn_as(low_, high_, std::min(a, b)).reach;
        const int x1 = inside().left() + drawn_as(low_, high_, std::max(a, b)).reach;
        return QRect(x0, 0, x1 - x0, height());
    }
    void invalidate(const QRect& r)
    {
        pending_ |= r;
        if (frame_.isActive())
            return;
        const qint64 wait = since_paint_.isValid() ? frame_ms - since_paint_.elapsed() : 0;
        if (wait > 0)
            frame_.start(int(wait));
        else
            paint_later();
    }
    void paint_later()
    {
        update(pending_);
        pending_ = QRect();
    }
    int low_ = 0;
    int high_ = 100;
    int pos_ = 0;
    QRect pending_;
    QElapsedTimer since_paint_;
    QTimer frame_;
};

struct ProgressData : ControlData {
    int step = 10;
};

} // namespace

LRESULT progress_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* p = dynamic_cast<ProgressBar*>(window_widget(hwnd));
    auto* d = data_of<ProgressData>(hwnd);
    if (!p || !d)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    const int old = p->position();
    switch (msg) {
    case PBM_SETRANGE: {
        LRESULT before = MAKELONG(WORD(p->minimum()), WORD(p->maximum()));
        p->set_bounds(int(LOWORD(uintptr_t(lParam))), int(HIWORD(uintptr_t(lParam))));
        return before;
    }
    case PBM_SETRANGE32: {
        LRESULT before = MAKELONG(WORD(p->minimum()), WORD(p->maximum()));
        p->set_bounds(int(intptr_t(wParam)), int(lParam));
        return before;
    }
    case PBM_GETRANGE:
        return wParam ? p->minimum() : p->maximum();
    case PBM_SETPOS:
        return p->move_to(int(intptr_t(wParam)));
    case PBM_DELTAPOS:
        return p->move_to(old + int(intptr_t(wParam)));
    case PBM_SETSTEP: {
        int before = d->step;
        d->step = int(intptr_t(wParam));
        return before;
    }
    case PBM_STEPIT: {
        int next = old + d->step;
        // Past the end the bar starts over from the beginning.
        if (next > p->maximum())
            next = p->minimum() + (next - p->maximum());
        if (next < p->minimum())
            next = p->maximum() - (p->minimum() - next);
        return p->move_to(next);
    }
    case PBM_GETPOS:
        return old;
    case PBM_SETBARCOLOR: {
        QPalette pal = p->palette();
        pal.setColor(QPalette::Highlight, colorref_to_qcolor(COLORREF(lParam)));
        p->setPalette(pal);
        return 0;
    }
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_progress(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* p = new ProgressBar(parent);
    p->set_bounds(0, 100);
    p->setTextVisible(false);
    p->setFocusPolicy(Qt::NoFocus);
    attach_widget(hwnd, p, nullptr);
    live_window(hwnd)->data = std::make_unique<ProgressData>();
    if (cs.style & WS_VISIBLE)
        p->show();
    return p;
}
