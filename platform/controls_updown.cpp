// The up-down control: two arrow buttons that step a position, shown in a buddy window.

#include "platform/controls_internal.h"

#include <QEvent>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Calls back when the watched widget changes size (the parts of composite controls follow).
class ResizeHook : public QObject {
public:
    // The hook is a child of the object it is created with, so it is deleted along with that
    // object; it keeps the callback until then.
    ResizeHook(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Show is watched as well as Resize, so the buttons are laid out when the box first
        // appears even if its size never changes. Returning false lets the event go on to the
        // widget.
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            f_();
        return false;
    }

private:
    std::function<void()> f_;
};

// The position, the range and the buddy of one up-down control. The range ends may come in either
// order: each step and each UDM_SETPOS works inside min(lower, upper)..max(lower, upper).
struct UpDownData : ControlData {
    int lower = 100;    // as the control starts: the up arrow moves toward 'upper'
    int upper = 0;
    int pos = 0;
    HWND buddy = nullptr;
};

// The buddy's text is replaced with the decimal position only when there is a buddy and the
// control has UDS_SETBUDDYINT; otherwise the buddy's text is left alone.
void updown_show_pos(HWND hwnd, UpDownData* d)
{
    Window* w = live_window(hwnd);
    if (!d->buddy || !(w->style & UDS_SETBUDDYINT))
        return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", d->pos);
    SetWindowText(d->buddy, buf);
}

// The buddy's text is read back first, as the control does before it steps.
bool updown_read_buddy(UpDownData* d)
{
    // With no buddy there is nothing to read, so this counts as success and the position stays as
    // it was.
    if (!d->buddy)
        return true;
    char buf[64];
    GetWindowText(d->buddy, buf, sizeof buf);
    char* end = nullptr;
    long v = std::strtol(buf, &end, 10);
    // strtol consumed nothing, as with an empty text or "abc": this is a failure and the old
    // position is kept. Leading spaces and a sign are accepted and trailing text is ignored, so
    // "12abc" reads as 12.
    if (end == buf)
        return false;
    d->pos = int(v);
    return true;
}

// One arrow click: read the buddy, ask the parent with UDN_DELTAPOS, apply the delta, then clamp
// or wrap into the range.
void updown_step(HWND hwnd, int direction)
{
    auto* d = data_of<UpDownData>(hwnd);
    Window* w = live_window(hwnd);
    if (!d || !w)
        return;
    if (w->style & UDS_SETBUDDYINT)
        updown_read_buddy(d);
    // The direction is turned round when upper is below lower. With the starting range (lower 100,
    // upper 0), the up arrow (+1) gives a delta of -1.
    int delta = d->upper >= d->lower ? direction : -direction;
    NMUPDOWN nm{};
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = d->pos;
    nm.iDelta = delta;
    // A non-zero answer from the parent cancels the step and leaves the position and the buddy
    // unchanged.
    if (notify_parent_nmhdr(hwnd, &nm.hdr))
        return;
    int lo = std::min(d->lower, d->upper);
    int hi = std::max(d->lower, d->upper);
    // nm.iDelta is read back, so a delta the parent changed in its handler is the one applied.
    // Example: range 0..10, position 10, delta +1 gives 11. That wraps to 0 with UDS_WRAP and
    // otherwise stays at 10.
    int next = d->pos + nm.iDelta;
    if (next > hi)
        next = (w->style & UDS_WRAP) ? lo : hi;
    if (next < lo)
        next = (w->style & UDS_WRAP) ? hi : lo;
    d->pos = next;
    updown_show_pos(hwnd, d);
    // Only a child control reports to its parent. The position goes in the high word, cut to 16
    // bits, and lParam carries this control's handle.
    if (w->child)
        SendMessage(w->parent, (w->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                    MAKEWPARAM(SB_THUMBPOSITION, WORD(int16_t(d->pos))), LPARAM(hwnd));
}

} // namespace

LRESULT updown_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Until make_updown has attached the data, every message goes to DefWindowProc.
    auto* d = data_of<UpDownData>(hwnd);
    if (!d)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    // The 16-bit form packs upper in the low word and lower in the high word, each sign-extended.
    // The current position is not clamped to the new range.
    case UDM_SETRANGE:
        d->upper = int(int16_t(LOWORD(uintptr_t(lParam))));
        d->lower = int(int16_t(HIWORD(uintptr_t(lParam))));
        return 0;
    // The 32-bit form takes lower from wParam and upper from lParam, which is the other order from
    // UDM_SETRANGE's packing.
    case UDM_SETRANGE32:
        d->lower = int(intptr_t(wParam));
        d->upper = int(lParam);
        return 0;
    case UDM_GETRANGE:
        // This mirrors UDM_SETRANGE's packing, with each end cut to 16 bits.
        return MAKELONG(WORD(d->upper), WORD(d->lower));
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = d->lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = d->upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = d->pos;
        // UDM_SETPOS uses only the sign-extended low word of lParam. Example: range 100..0 clamps
        // to 0..100, so 150 is stored as 100, the buddy shows it, and the old position is
        // returned.
        int v = msg == UDM_SETPOS ? int(int16_t(LOWORD(uintptr_t(lParam)))) : int(lParam);
        d->pos = std::clamp(v, std::min(d->lower, d->upper), std::max(d->lower, d->upper));
        updown_show_pos(hwnd, d);
        return old;
    }
    case UDM_GETPOS: {
        // The buddy's text is read first, so a number the user typed becomes the position. The
        // high word is 1 when that text is not a number, and then the previous position is the one
        // returned.
        bool ok = (style_of(hwnd) & UDS_SETBUDDYINT) ? updown_read_buddy(d) : true;
        return MAKELONG(WORD(int16_t(d->pos)), WORD(ok ? 0 : 1));
    }
    // The buddy is not read here, so this returns the last position that was stored or stepped.
    case UDM_GETPOS32:
        return d->pos;
    case UDM_SETBUDDY: {
        HWND old = d->buddy;
        // The new buddy at once shows the current position, when UDS_SETBUDDYINT is set.
        d->buddy = HWND(wParam);
        updown_show_pos(hwnd, d);
        return LRESULT(old);
    }
    case UDM_GETBUDDY:
        return LRESULT(d->buddy);
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_updown(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* box = new QWidget(parent);
    bool horizontal = cs.style & UDS_HORZ;
    auto* up = new QToolButton(box);
    auto* down = new QToolButton(box);
    up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    up->setObjectName("up");
    down->setObjectName("down");
    // Holding an arrow keeps emitting clicked, and each click is one updown_step, so the position
    // runs on while the arrow is held.
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    QObject::connect(up, &QToolButton::clicked, [hwnd]() { updown_step(hwnd, +1); });
    QObject::connect(down, &QToolButton::clicked, [hwnd]() { updown_step(hwnd, -1); });
    box->setFocusPolicy(Qt::NoFocus);
    attach_widget(hwnd, box, nullptr);
    // The box is split in half. An odd pixel goes to the up arrow on a horizontal control and to
    // the down arrow on a vertical one. Example: a vertical box 15 high gives the up arrow rows
    // 0-6 (height 7) and the down arrow rows 7-14 (height 8).
    auto layout_buttons = [box, up, down, horizontal]() {
        if (horizontal) {
            up->setGeometry(box->width() / 2, 0, box->width() - box->width() / 2, box->height());
            down->setGeometry(0, 0, box->width() / 2, box->height());
        } else {
            up->setGeometry(0, 0, box->width(), box->height() / 2);
            down->setGeometry(0, box->height() / 2, box->width(), box->height() - box->height() / 2);
        }
    };
    box->installEventFilter(new ResizeHook(box, layout_buttons));
    // The data is attached after attach_widget. Any message that arrives before this point sees no
    // data and falls to DefWindowProc.
    live_window(hwnd)->data = std::make_unique<UpDownData>();
    if (cs.style & WS_VISIBLE)
        box->show();
    return box;
}
