// Control colours are asked of the parent each time a control paints, so a parent that
// changes its answer at run time is seen at the next paint; buttons and check boxes included.

#include "platform/win.h"
#include "platform/internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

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
    g_brush = CreateSolidBrush(0xC0C0C0);
    g_text = RGB(0, 0, 0);
    WNDCLASS wc{};
    wc.lpfnWndProc = colouring_proc;
    wc.lpszClassName = "Grey Face";
    wc.hbrBackground = g_brush;
    RegisterClass(&wc);
    HWND top = CreateWindowEx(0, "Grey Face", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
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
