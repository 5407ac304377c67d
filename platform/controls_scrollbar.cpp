// The scroll bar control, and the calls on scroll bars: the control's own (SB_CTL) or the bars
// of a window.

#include "platform/controls_internal.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// The bar keeps the program's nMin, nMax and nPage; Qt's range is the positions a thumb can take.
struct ScrollData : ControlData {
    SCROLLINFO info{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
    bool vertical = false;
};

// Maps the program's range onto Qt's: Qt's maximum is the last place a thumb of one page can
// start. With nMin 0, nMax 99 and nPage 10, top is 99 - 9 = 90, so Qt gets 0..90 with a page step
// of 10. A page of 0 gives top = nMax and a step of 1. Taking the larger of nMin and top keeps the
// range from turning round when the page is wider than the span.
void apply_scroll_info(QScrollBar* bar, ScrollData* d)
{
    // Setting the thumb would otherwise emit sliderMoved while the mouse holds it, which would
    // report a position the program set as an SB_THUMBTRACK.
    QSignalBlocker block(bar);
    int page = int(d->info.nPage);
    int top = d->info.nMax - std::max(page - 1, 0);
    bar->setRange(d->info.nMin, std::max(d->info.nMin, top));
    bar->setPageStep(std::max(page, 1));
    // Both are set because with tracking off the value and the thumb's place can differ; setting
    // both puts the thumb at nPos.
    bar->setValue(d->info.nPos);
    bar->setSliderPosition(d->info.nPos);
}

// Uses the same top as apply_scroll_info, so the stored position is always one the bar can show.
// With nMin 0, nMax 99, nPage 10 and nPos 95, nPos becomes 90.
void clamp_pos(ScrollData* d)
{
    int page = int(d->info.nPage);
    int top = std::max(d->info.nMin, d->info.nMax - std::max(page - 1, 0));
    d->info.nPos = std::clamp(d->info.nPos, d->info.nMin, top);
}

// Copies only the parts fMask names, then clamps the position against the new range and page. The
// clamped position is the result, so a request for 500 on a 0..99 bar with no page returns 99.
int set_scroll(QScrollBar* bar, ScrollData* d, const SCROLLINFO* si)
{
    if (si->fMask & SIF_RANGE) {
        d->info.nMin = si->nMin;
        d->info.nMax = si->nMax;
    }
    if (si->fMask & SIF_PAGE)
        d->info.nPage = si->nPage;
    if (si->fMask & SIF_POS)
        d->info.nPos = si->nPos;
    clamp_pos(d);
    apply_scroll_info(bar, d);
    return d->info.nPos;
}

// Fields the mask leaves out are not touched. nTrackPos is the thumb's place, which during a drag
// is where the mouse has it, because the bar does not track.
void get_scroll(QScrollBar* bar, ScrollData* d, SCROLLINFO* si)
{
    if (si->fMask & SIF_RANGE) {
        si->nMin = d->info.nMin;
        si->nMax = d->info.nMax;
    }
    if (si->fMask & SIF_PAGE)
        si->nPage = d->info.nPage;
    if (si->fMask & SIF_POS)
        si->nPos = d->info.nPos;
    if (si->fMask & SIF_TRACKPOS)
        si->nTrackPos = bar->sliderPosition();
}

} // namespace

LRESULT scrollbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* bar = widget_as<QScrollBar>(hwnd);
    auto* d = data_of<ScrollData>(hwnd);
    // Without a bar or its data, as before make_scrollbar has stored the data, the message gets
    // the default handling.
    if (!bar || !d)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    // Returns the position held before; the new one is clamped first, so a later SBM_GETPOS may
    // differ from wParam.
    case SBM_SETPOS: {
        int old = d->info.nPos;
        d->info.nPos = int(wParam);
        clamp_pos(d);
        apply_scroll_info(bar, d);
        return old;
    }
    case SBM_GETPOS:
        return d->info.nPos;
    // Both messages do the same here, and each returns the position after clamping to the new
    // range.
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        d->info.nMin = int(wParam);
        d->info.nMax = int(lParam);
        clamp_pos(d);
        apply_scroll_info(bar, d);
        return d->info.nPos;
    // wParam and lParam point to the caller's ints for the minimum and maximum; either may be null
    // and is then skipped.
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = d->info.nMin;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = d->info.nMax;
        return 0;
    case SBM_SETSCROLLINFO:
        return set_scroll(bar, d, reinterpret_cast<const SCROLLINFO*>(lParam));
    case SBM_GETSCROLLINFO:
        get_scroll(bar, d, reinterpret_cast<SCROLLINFO*>(lParam));
        return TRUE;
    // The arrows are not handled apart: ESB_DISABLE_BOTH disables the whole bar and any other
    // value enables it.
    case SBM_ENABLE_ARROWS:
        bar->setEnabled(wParam != ESB_DISABLE_BOTH);
        return TRUE;
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

// Only a child window reports. A window's own bar, marked by the velm_window_bar property, sends
// lParam 0, and a scroll bar control sends its own handle, so the parent can tell them apart. Only
// the low 16 bits of pos fit into the message.
void send_scroll(HWND bar_hwnd, bool vertical, WORD code, int pos)
{
    Window* w = live_window(bar_hwnd);
    if (!w || !w->child)
        return;
    bool own_bar = w->widget && w->widget->property("velm_window_bar").toBool();
    SendMessage(w->parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(pos)),
                own_bar ? 0 : LPARAM(bar_hwnd));
}

// Turns Qt's slider action into the scroll code. SliderMove maps to SB_THUMBTRACK; any other
// action, such as SliderNoAction, maps to SB_ENDSCROLL.
WORD slider_action_code(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return SB_ENDSCROLL;
    }
}

QWidget* make_scrollbar(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto data = std::make_unique<ScrollData>();
    data->vertical = (cs.style & SBS_VERT) != 0;
    bool vertical = data->vertical;
    auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    // With tracking off, the value does not follow a drag, and the thumb's place is reported by
    // the connections below instead.
    bar->setTracking(false);
    bar->setFocusPolicy(Qt::NoFocus);
    // The bar does not move by itself: every action is reported and the program sets the
    // position. Only the dragged thumb follows the mouse, reported at each move (the bar does
    // not track, so its actions leave the drag out) and at the release.
    QObject::connect(bar, &QAbstractSlider::sliderMoved, [hwnd, vertical](int pos) {
        send_scroll(hwnd, vertical, SB_THUMBTRACK, pos);
    });
    // Qt moves the thumb by the action before emitting this signal and takes the thumb's place as
    // the value afterwards. Putting the thumb back at the stored nPos first keeps Qt's own step
    // out, and the program's reply to the code sets the real position.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, [hwnd, bar, vertical](int action) {
        WORD code = slider_action_code(action);
        if (code == SB_THUMBTRACK)
            return;
        auto* d = data_of<ScrollData>(hwnd);
        if (d)
            bar->setSliderPosition(d->info.nPos);
        // Each click is reported as its code followed by SB_ENDSCROLL, both with position 0.
        send_scroll(hwnd, vertical, code, 0);
        send_scroll(hwnd, vertical, SB_ENDSCROLL, 0);
    });
    // A release reports the final thumb place as SB_THUMBPOSITION, then SB_ENDSCROLL. The stored
    // info is applied afterwards, so if the program did not take the new position, the thumb goes
    // back to where it was.
    QObject::connect(bar, &QAbstractSlider::sliderReleased, [hwnd, bar, vertical]() {
        int pos = bar->sliderPosition();
        send_scroll(hwnd, vertical, SB_THUMBPOSITION, pos);
        send_scroll(hwnd, vertical, SB_ENDSCROLL, 0);
        if (auto* d = data_of<ScrollData>(hwnd))
            apply_scroll_info(bar, d);
    });
    // The window must be attached before live_window can hold the data. The lambdas look the data
    // up at each call rather than keeping a pointer to it.
    attach_widget(hwnd, bar, nullptr);
    // Applies the defaults (range 0..100, no page), giving Qt 0..100 with a page step of 1.
    apply_scroll_info(bar, data.get());
    live_window(hwnd)->data = std::move(data);
    if (cs.style & WS_VISIBLE)
        bar->show();
    return bar;
}

// A window's own bar shown or hidden: the client changes size, and the window hears it.
static void set_window_bar_shown(HWND hwnd, QScrollBar* bar, bool show)
{
    if (bar->isVisibleTo(bar->parentWidget()) == show)
        return;
    bar->setVisible(show);
    window_bars_changed(hwnd);
}

// Scroll bars: the control itself (SB_CTL), or a window whose widget has its own bars.
static QScrollBar* window_bar(HWND hwnd, int bar)
{
    if (bar == SB_VERT || bar == SB_HORZ) {
        QWidget* w = window_widget(hwnd);
        auto* b = w ? w->findChild<QScrollBar*>(bar == SB_VERT ? QStringLiteral("velm_vbar") : QStringLiteral("velm_hbar"),
                                                Qt::FindDirectChildrenOnly)
                    : nullptr;
        return b;
    }
    QWidget* w = window_widget(hwnd);
    if (!w)
        return nullptr;
    if (bar == SB_CTL)
        return qobject_cast<QScrollBar*>(w);
    return w->findChild<QScrollBar*>(bar == SB_VERT ? QStringLiteral("velm_vbar") : QStringLiteral("velm_hbar"),
                                     Qt::FindDirectChildrenOnly);
}

// redraw is not used. A window's bar is a scroll bar window of its own, found through its widget,
// so it takes the same SBM messages as the control.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL)
{
    if (!info)
        return 0;
    if (bar == SB_CTL)
        return int(SendMessage(hwnd, SBM_SETSCROLLINFO, 0, LPARAM(info)));
    QScrollBar* b = window_bar(hwnd, bar);
    if (!b)
        return 0;
    HWND bar_hwnd = widget_window(b);
    int pos = int(SendMessage(bar_hwnd, SBM_SETSCROLLINFO, 0, LPARAM(info)));
    // Only a change of range or page can change whether the bar is needed; a position alone
    // returns here.
    if (!(info->fMask & (SIF_RANGE | SIF_PAGE)))
        return pos;
    // A window's bar shows only while its range is more than a page, unless it is to stay
    // (greyed) with SIF_DISABLENOSCROLL.
    SCROLLINFO now{sizeof now, SIF_ALL, 0, 0, 0, 0, 0};
    SendMessage(bar_hwnd, SBM_GETSCROLLINFO, 0, LPARAM(&now));
    // With a page, the bar is needed when the page is no wider than nMax - nMin. With nMin 0 and
    // nMax 99, a page of 100 hides the bar and a page of 50 shows it. Without a page, any span
    // above zero needs it.
    const bool needed = now.nPage ? int(now.nPage) <= now.nMax - now.nMin : now.nMax > now.nMin;
    const bool keep = info->fMask & SIF_DISABLENOSCROLL;
    // A bar kept only by SIF_DISABLENOSCROLL stays shown but is disabled.
    b->setEnabled(needed);
    set_window_bar_shown(hwnd, b, needed || keep);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    if (!info)
        return FALSE;
    // With no bar found, target is null and the call fails.
    HWND target = bar == SB_CTL ? hwnd : widget_window(window_bar(hwnd, bar));
    if (!target)
        return FALSE;
    return BOOL(SendMessage(target, SBM_GETSCROLLINFO, 0, LPARAM(info)));
}

// Reads the old position before setting the new one. When no bar is found, old.nPos keeps its 0.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
    SCROLLINFO old{sizeof old, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &old);
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old.nPos;
}

// Returns 0 when no bar is found, because si starts zeroed.
int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &si);
    return si.nPos;
}

// Returns TRUE even when no bar is found.
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
    SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

// When no bar is found, min and max get the zeroes si started with.
BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max)
{
    SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
    BOOL ok = GetScrollInfo(hwnd, bar, &si);
    if (min)
        *min = si.nMin;
    if (max)
        *max = si.nMax;
    return ok;
}

// SB_BOTH covers the horizontal and vertical bars but not SB_CTL; any other value matches only
// itself. The result is TRUE when at least one bar was found.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    bool any = false;
    for (int b : {SB_HORZ, SB_VERT, SB_CTL}) {
        if (bar != b && !(bar == SB_BOTH && b != SB_CTL))
            continue;
        if (QScrollBar* sb = window_bar(hwnd, b)) {
            // A control's own visibility does not change any client area, so the window is not
            // told.
            if (b == SB_CTL)
                sb->setVisible(show != FALSE);
            else
                set_window_bar_shown(hwnd, sb, show != FALSE);
            any = true;
        }
    }
    return any ? TRUE : FALSE;
}

// Follows the same rule as SBM_ENABLE_ARROWS: only ESB_DISABLE_BOTH disables.
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    QScrollBar* sb = window_bar(hwnd, int(bar));
    if (!sb)
        return FALSE;
    sb->setEnabled(arrows != ESB_DISABLE_BOTH);
    return TRUE;
}
