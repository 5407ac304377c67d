// The progress bar control, which repaints only what a new position changes, at most once a
// frame.

#include "platform/controls_internal.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QStyleOptionProgressBar>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>

namespace {

// A position change repaints only the part of the bar that changed, when the loop next paints,
// as the system's bar does, and at most once a frame: QProgressBar repaints the whole bar at
// once, and a long operation that steps and polls the bar often spends more time painting it
// than working.
class ProgressBar : public QProgressBar {
public:
    explicit ProgressBar(QWidget* parent) : QProgressBar(parent)
    {
        frame_.setSingleShot(true);
        QObject::connect(&frame_, &QTimer::timeout, this, [this] { paint_later(); });
    }
    int position() const { return pos_; }
    // Clamps to the range and marks what the new position changes; answers the old position.
    int move_to(int pos)
    {
        const int old = pos_;
        pos_ = std::clamp(pos, minimum(), maximum());
        if (pos_ != old)
            invalidate(changed_between(old, pos_));
        return old;
    }
    void set_bounds(int low, int high)
    {
        setRange(low, high);
        pos_ = std::clamp(pos_, minimum(), maximum());
        invalidate(rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        since_paint_.start();
        QStylePainter painter(this);
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        option.progress = pos_;
        painter.drawControl(QStyle::CE_ProgressBar, option);
    }

private:
    // The style draws the filled part's end (its rounded corners and outline) within a few
    // pixels of where the fill stops; every column further in looks the same at any position.
    static constexpr int end_reach = 6;
    // A screen shows a new picture about this often; changes within one frame share a paint.
    static constexpr int frame_ms = 16;

    QRect changed_between(int a, int b)
    {
        const int low = minimum(), high = maximum();
        // A bar that starts or ends full or empty is drawn differently as a whole.
        if (high <= low || a == low || a == high || b == low || b == high || orientation() != Qt::Horizontal)
            return rect();
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        const QRect inside = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
        auto end_of = [&](int v) {
            return inside.left() + int((qint64(v) - low) * inside.width() / (qint64(high) - low));
        };
        const int x0 = std::min(end_of(a), end_of(b)) - end_reach;
        const int x1 = std::max(end_of(a), end_of(b)) + end_reach;
        return QRect(x0, 0, x1 - x0 + 1, height());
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
