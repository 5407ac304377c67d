// The trackbar control on a slider: what the user's keys and mouse do to it, and what its owner
// hears of them.

#include "platform/controls_internal.h"

#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cstdint>

namespace {

// The owner hears of every move the user makes: the dragged thumb as TB_THUMBTRACK and, at the
// release, TB_THUMBPOSITION; a click in the groove and the keys by their codes; each move ends
// with TB_ENDTRACK. The program's own TBM_SETPOS is not reported.
struct TrackbarData : ControlData {
    bool pressed = false;    // the left button went down on the trackbar and is still down
};

// The keys move the thumb as their codes say: left and up toward the start, right and down
// toward the end, a page at a time with Page Up and Page Down, to the ends with Home and End.
struct TrackbarKey {
    int vk;
    WORD code;
};
constexpr TrackbarKey trackbar_keys[] = {
    {VK_LEFT, TB_LINEUP},   {VK_UP, TB_LINEUP},   {VK_RIGHT, TB_LINEDOWN}, {VK_DOWN, TB_LINEDOWN},
    {VK_PRIOR, TB_PAGEUP},  {VK_NEXT, TB_PAGEDOWN}, {VK_HOME, TB_TOP},     {VK_END, TB_BOTTOM},
};

const TrackbarKey* trackbar_key(WPARAM vk)
{
    for (const TrackbarKey& k : trackbar_keys)
        if (WPARAM(k.vk) == vk)
            return &k;
    return nullptr;
}

int trackbar_key_target(const QSlider* s, WORD code)
{
    switch (code) {
    case TB_LINEUP: return s->value() - s->singleStep();
    case TB_LINEDOWN: return s->value() + s->singleStep();
    case TB_PAGEUP: return s->value() - s->pageStep();
    case TB_PAGEDOWN: return s->value() + s->pageStep();
    case TB_TOP: return s->minimum();
    default: return s->maximum();
    }
}

// The position travels with the thumb codes only; for the others the owner reads TBM_GETPOS.
void send_track(HWND hwnd, bool vertical, WORD code, int pos)
{
    const bool thumb = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    send_scroll(hwnd, vertical, code, thumb ? pos : 0);
}

// The keys are the trackbar's own, so that they move it as their codes say; TB_ENDTRACK comes
// when the key is let go.
LRESULT trackbar_keys_proc(HWND hwnd, QSlider* s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const TrackbarKey* key = trackbar_key(wParam);
    if (!key)
        return control_default(hwnd, msg, wParam, lParam);
    const bool vertical = s->orientation() == Qt::Vertical;
    if (msg == WM_KEYUP) {
        send_track(hwnd, vertical, TB_ENDTRACK, 0);
        return 0;
    }
    s->setValue(std::clamp(trackbar_key_target(s, key->code), s->minimum(), s->maximum()));
    send_track(hwnd, vertical, key->code, s->value());
    return 0;
}

// The mouse acts through the slider itself; a press that pages in the groove gives no release
// of the thumb, so the end of that move is told here.
LRESULT trackbar_mouse(HWND hwnd, QSlider* s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* d = data_of<TrackbarData>(hwnd);
    const bool thumb_was_down = s->isSliderDown();
    LRESULT r = control_default(hwnd, msg, wParam, lParam);
    if (!d || !live_window(hwnd))
        return r;
    if (msg != WM_LBUTTONUP) {
        d->pressed = true;
        return r;
    }
    if (d->pressed && !thumb_was_down)
        send_track(hwnd, s->orientation() == Qt::Vertical, TB_ENDTRACK, 0);
    d->pressed = false;
    return r;
}

} // namespace

// The slider reports only actionTriggered and sliderReleased, which the program's own settings
// (TBM_SETPOS, TBM_SETRANGE ...) never give: those are not reported.
LRESULT trackbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = widget_as<QSlider>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP: return trackbar_keys_proc(hwnd, s, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: return trackbar_mouse(hwnd, s, msg, wParam, lParam);
    case TBM_GETPOS: return s->value();
    case TBM_GETRANGEMIN: return s->minimum();
    case TBM_GETRANGEMAX: return s->maximum();
    case TBM_SETPOS: s->setValue(int(lParam)); return 0;
    case TBM_SETRANGE:
        s->setRange(int(int16_t(LOWORD(uintptr_t(lParam)))), int(int16_t(HIWORD(uintptr_t(lParam)))));
        s->setPageStep(std::max(1, (s->maximum() - s->minimum()) / 5));
        return 0;
    case TBM_SETRANGEMIN: s->setMinimum(int(lParam)); return 0;
    case TBM_SETRANGEMAX: s->setMaximum(int(lParam)); return 0;
    case TBM_SETPAGESIZE: { int o = s->pageStep(); s->setPageStep(int(lParam)); return o; }
    case TBM_GETPAGESIZE: return s->pageStep();
    case TBM_SETLINESIZE: { int o = s->singleStep(); s->setSingleStep(int(lParam)); return o; }
    case TBM_SETTICFREQ: s->setTickInterval(int(wParam)); return 0;
    case TBM_SETTHUMBLENGTH:
    case TBM_SETTIC: return TRUE;
    default: return control_default(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_trackbar(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    bool vertical = cs.style & TBS_VERT;
    auto* s = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    s->setRange(0, 100);
    s->setPageStep(20);
    s->setSingleStep(1);
    if (cs.style & TBS_AUTOTICKS) {
        s->setTickInterval(1);
        s->setTickPosition((cs.style & TBS_BOTH) ? QSlider::TicksBothSides
                           : (cs.style & TBS_TOP) ? QSlider::TicksAbove : QSlider::TicksBelow);
    }
    s->setFocusPolicy((cs.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(s, &QAbstractSlider::actionTriggered, [hwnd, s, vertical](int action) {
        WORD code = slider_action_code(action);
        if (code == SB_ENDSCROLL)
            return;
        // The slider has its new position already; the value follows before the parent hears
        // of it, so TBM_GETPOS in the handler reads the new place.
        {
            QSignalBlocker block(s);
            s->setValue(s->sliderPosition());
        }
        send_track(hwnd, vertical, code == SB_THUMBTRACK ? TB_THUMBTRACK : code, s->sliderPosition());
    });
    QObject::connect(s, &QAbstractSlider::sliderReleased, [hwnd, s, vertical]() {
        send_track(hwnd, vertical, TB_THUMBPOSITION, s->sliderPosition());
        send_track(hwnd, vertical, TB_ENDTRACK, 0);
    });
    attach_widget(hwnd, s, nullptr);
    live_window(hwnd)->data = std::make_unique<TrackbarData>();
    if (cs.style & WS_VISIBLE)
        s->show();
    return s;
}
