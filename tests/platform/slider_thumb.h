#pragma once
// Where the thumb of a trackbar or of a scroll bar is drawn, and a window's own scroll bar as a
// window, for tests that drag the thumb as the mouse does.

#include "platform/internal.h"
#include "platform/win.h"

#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

// The thumb's rectangle in the slider's own coordinates, as its style draws it.
inline QRect slider_thumb(QAbstractSlider* s)
{
    QStyleOptionSlider o;
    o.initFrom(s);
    o.orientation = s->orientation();
    o.minimum = s->minimum();
    o.maximum = s->maximum();
    o.sliderPosition = s->sliderPosition();
    o.sliderValue = s->value();
    o.singleStep = s->singleStep();
    o.pageStep = s->pageStep();
    o.subControls = QStyle::SC_All;
    if (auto* slider = qobject_cast<QSlider*>(s)) {
        o.tickPosition = slider->tickPosition();
        o.tickInterval = slider->tickInterval();
        return s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s);
    }
    return s->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, s);
}

// The thumb of a trackbar or scroll-bar control, or of a window's own bar (window_scroll_bar).
inline QRect slider_thumb(HWND control)
{
    return slider_thumb(qobject_cast<QAbstractSlider*>(window_widget(control)));
}

// A window's own horizontal (SB_HORZ) or vertical (SB_VERT) scroll bar, which takes the mouse as
// a window of its own; nullptr when the window has none.
inline HWND window_scroll_bar(HWND hwnd, int bar)
{
    QWidget* w = window_widget(hwnd);
    if (!w)
        return nullptr;
    return widget_window(w->findChild<QScrollBar*>(bar == SB_VERT ? QStringLiteral("velm_vbar")
                                                                  : QStringLiteral("velm_hbar")));
}
