// Control colours are asked of the parent each time a control paints, so a parent that
// changes its answer at run time is seen at the next paint; buttons and check boxes included.

#include "platform/win.h"
#include "platform/internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

COLORREF g_text = RGB(0, 0, 255);
HBRUSH g_brush = nullptr;
int g_asked = 0;

LRESULT colouring_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN) {
        ++g_asked;
        SetTextColor(HDC(wParam), g_text);
        SetBkColor(HDC(wParam), 0xC0C0C0);
        return LRESULT(g_brush);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A top-level window on a grey face whose procedure answers the colours above, in black text.
HWND grey_face_window(const char* class_name, DWORD style, int height)
{
    g_brush = CreateSolidBrush(0xC0C0C0);
    g_text = RGB(0, 0, 0);
    WNDCLASS wc{};
    wc.lpfnWndProc = colouring_proc;
    wc.lpszClassName = class_name;
    wc.hbrBackground = g_brush;
    RegisterClass(&wc);
    return CreateWindowEx(0, class_name, "", style, 0, 0, 300, height, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

TEST(ControlColours, AreAskedAtEveryPaintAndTheNewAnswerHolds)
{
    g_brush = CreateSolidBrush(0xC0C0C0);
    WNDCLASS wc{};
    wc.lpfnWndProc = colouring_proc;
    wc.lpszClassName = "Colouring";
    RegisterClass(&wc);
    HWND top = CreateWindowEx(0, "Colouring", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
    struct Case {
        const char* cls;
        DWORD style;
        QPalette::ColorRole role;
    };
    const Case cases[] = {{"Static", SS_LEFT, QPalette::WindowText},
                          {"Button", BS_AUTOCHECKBOX, QPalette::WindowText},
                          {"Button", BS_PUSHBUTTON, QPalette::ButtonText}};
    int id = 10;
    for (const Case& c : cases) {
        g_text = RGB(0, 0, 255);
        HWND control = CreateWindowEx(0, c.cls, "Text", WS_CHILD | WS_VISIBLE | c.style, 10, 10, 120, 24, top,
                                      reinterpret_cast<HMENU>(intptr_t(id++)), nullptr, nullptr);
        QWidget* widget = window_widget(control);
        widget->grab();
        EXPECT_EQ(widget->palette().color(c.role), QColor(0, 0, 255)) << c.cls << c.style;
        g_text = RGB(255, 0, 0);
        g_asked = 0;
        InvalidateRect(control, nullptr, TRUE);
        widget->grab();
        EXPECT_GE(g_asked, 1) << c.cls << c.style;
        EXPECT_EQ(widget->palette().color(c.role), QColor(255, 0, 0)) << c.cls << c.style;
        DestroyWindow(control);
    }
    DestroyWindow(top);
    DeleteObject(g_brush);
    reset_after_test();
}

// A check box or radio button whose parent answers with a brush stands on that brush over its
// whole rectangle, as on a grey dialog: no patch of the toolkit's own button colour around it.
TEST(ControlColours, ACheckBoxOrRadioButtonIsFilledWithTheAnsweredBrush)
{
    HWND top = grey_face_window("Grey Face", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200);
    const DWORD styles[] = {BS_AUTOCHECKBOX, BS_CHECKBOX, BS_AUTORADIOBUTTON, BS_RADIOBUTTON, BS_AUTO3STATE};
    int id = 20;
    for (DWORD style : styles) {
        HWND control = CreateWindowEx(0, "Button", "Text", WS_CHILD | WS_VISIBLE | style, 10, 10, 150, 24, top,
                                      reinterpret_cast<HMENU>(intptr_t(id++)), nullptr, nullptr);
        const QImage shot = window_widget(control)->grab().toImage();
        // Right of the short text and at the corners there is only the background.
        const QPoint samples[] = {{149, 0}, {149, 23}, {120, 12}, {100, 2}, {0, 0}, {0, 23}};
        for (QPoint s : samples)
            EXPECT_EQ(QColor(shot.pixel(s)).name().toStdString(), "#c0c0c0")
                << "style " << style << " at " << s.x() << "," << s.y();
        DestroyWindow(control);
    }
    DestroyWindow(top);
    DeleteObject(g_brush);
    reset_after_test();
}

namespace {

// Counts the paint events that reach any widget while it lives.
class AnyPaintCounter : public QObject {
public:
    AnyPaintCounter() { qApp->installEventFilter(this); }
    ~AnyPaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// A window whose controls are coloured by their parent, left alone, paints once and then waits:
// asking the colours again at a paint must not itself bring on the next paint.
TEST(ControlColours, AWindowLeftAloneStopsPainting)
{
    HWND top = grey_face_window("Waiting Face", WS_OVERLAPPEDWINDOW, 260);
    struct Control {
        const char* cls;
        DWORD style;
    };
    const Control controls[] = {{"Button", BS_AUTOCHECKBOX}, {"Button", BS_AUTORADIOBUTTON},
                                {"Button", BS_GROUPBOX},     {"Button", BS_PUSHBUTTON},
                                {"Static", SS_LEFT},         {"Edit", ES_LEFT}};
    int id = 40;
    int y = 5;
    for (const Control& c : controls) {
        CreateWindowEx(0, c.cls, "Text", WS_CHILD | WS_VISIBLE | c.style, 10, y, 150, 24, top,
                       reinterpret_cast<HMENU>(intptr_t(id++)), nullptr, nullptr);
        y += 30;
    }
    ShowWindow(top, SW_SHOW);
    // Time enough to show and paint the window for the first time.
    constexpr int settle_ms = 200;
    // A wait long enough for a repaint loop to go round many times.
    constexpr int wait_ms = 300;
    run_messages_for(settle_ms);
    AnyPaintCounter counter;
    run_messages_for(wait_ms);
    EXPECT_EQ(counter.paints, 0);
    DestroyWindow(top);
    DeleteObject(g_brush);
    reset_after_test();
}
