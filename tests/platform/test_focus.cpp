// The focus against a window manager that activates windows late or not at all: the window that
// SetFocus names is the one the keyboard reaches once the loop has run, in the top-level window
// the window system has activated.

#include "platform/win.h"
#include "platform/testing.h"
#include "tests/platform/ok_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

constexpr int ID_OPEN = 100;
// Longer than the layer goes on watching an activation it has asked for (a second).
constexpr int long_after_a_request_ms = 1500;
constexpr int ID_FIELD = 101;

HWND g_client = nullptr;
// What the panel's button does when it is clicked.
std::function<void()> g_on_open;

LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProc(hwnd, g_client, msg, wParam, lParam);
}

INT_PTR panel_proc(HWND, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_COMMAND && LOWORD(wParam) == ID_OPEN && g_on_open)
        g_on_open();
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

const DialogItem kPanelItems[] = {
    {"Button", "Open", ID_OPEN, WS_TABSTOP, 0, 2, 2, 60, 12},
    {"Edit", "", ID_FIELD, WS_TABSTOP | WS_BORDER, 0, 2, 16, 60, 12},
};
const DialogTemplate kPanel{"FOCUSPANEL", 0, "Panel", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 300, 10, 70, 32,
                            nullptr, 0, kPanelItems, 2};

QWidget* top_level_titled(const char* title)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String(title))
            return w;
    return nullptr;
}

// What a window manager does on its own, late: it activates the panel as it would for the
// click that reached it, after the program has already asked for another window.
void activate_panel_late()
{
    QTimer::singleShot(0, [] {
        if (QWidget* panel = top_level_titled("Panel"))
            panel->activateWindow();
    });
}

class FocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_dialog_template(&kPanel);
        register_dialog_template(&ok_box);
        WNDCLASS wc{};
        wc.lpfnWndProc = frame_proc;
        wc.lpszClassName = "Focus Frame";
        RegisterClass(&wc);
        wc.lpfnWndProc = DefMDIChildProc;
        wc.lpszClassName = "Focus Sheet";
        RegisterClass(&wc);
        frame = CreateWindowEx(0, "Focus Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                               nullptr, nullptr, nullptr, nullptr);
        CLIENTCREATESTRUCT ccs{nullptr, 20000};
        g_client = CreateWindowEx(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                  600, 400, frame, reinterpret_cast<HMENU>(intptr_t(1)), nullptr, &ccs);
        sheet = CreateMDIWindow("Focus Sheet", "Sheet", 0, 0, 0, 300, 200, g_client, nullptr, 0);
        panel = CreateDialogIndirectParam(nullptr, &kPanel, frame, panel_proc, 0);
        // The panel is the active window and its button has the focus, as after a click on it.
        SetFocus(GetDlgItem(panel, ID_OPEN));
        settle([&] { return GetActiveWindow() == panel; });
    }
    void TearDown() override
    {
        g_on_open = nullptr;
        DestroyWindow(frame);
        reset_after_test();
    }
    // Runs the loop until the condition holds or a second has gone (a window manager that
    // never gives in); answers the condition.
    static bool settle(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 1000)
            run_messages_for(10);
        return done();
    }
    void click_open()
    {
        HWND button = GetDlgItem(panel, ID_OPEN);
        send_mouse(button, WM_LBUTTONDOWN, 5, 5);
        send_mouse(button, WM_LBUTTONUP, 5, 5);
        run_pending_messages();
    }

    ModalScript script;
    HWND frame = nullptr;
    HWND sheet = nullptr;
    HWND panel = nullptr;
};

} // namespace

// A panel's button gives the focus to an MDI child: once the loop has run, the frame is the
// active window and the child has the focus, however the window manager took the request.
TEST_F(FocusTest, TheFocusGivenFromAPanelEndsInTheFrameHoweverTheWindowManagerAnswers)
{
    ASSERT_TRUE(frame && g_client && sheet && panel);
    ASSERT_EQ(GetActiveWindow(), panel) << "the panel is active before the click";
    const struct {
        const char* what;
        std::function<void()> after_set_focus;
        int dropped;    // activation requests the window manager drops
    } rows[] = {
        {"the window manager drops the first request", [] {}, 1},
        {"the window manager drops three requests in a row", [] {}, 3},
        {"the window manager activates the clicked panel after the request", activate_panel_late, 0},
        {"the window manager drops the request and then activates the panel", activate_panel_late, 1},
        {"a modal box in between, and the panel activated when it ends",
         [] {
             push_modal_answer("DialogBox", [](ModalShown&) {
                 activate_panel_late();
                 return INT_PTR(IDOK);
             });
             DialogBoxIndirectParam(nullptr, &ok_box, GetFocus(), ok_box_proc, 0);
         },
         0},
    };
    for (const auto& r : rows) {
        SetFocus(GetDlgItem(panel, ID_OPEN));
        ASSERT_TRUE(settle([&] { return GetActiveWindow() == panel; })) << r.what;
        emulate_window_manager_dropping_activations(r.dropped);
        g_on_open = [&] {
            SetFocus(sheet);
            r.after_set_focus();
        };
        click_open();
        EXPECT_TRUE(settle([&] { return GetActiveWindow() == frame && GetFocus() == sheet; })) << r.what;
        EXPECT_EQ(GetActiveWindow(), frame) << r.what;
        EXPECT_EQ(GetFocus(), sheet) << r.what;
        g_on_open = nullptr;
        emulate_window_manager_dropping_activations(0);
    }
}

// As at start-up: a panel shown, the focus given to the frame and then to a child of it. The
// frame is already the active window when the child gets the focus, and the window manager
// activates the panel only then, for its showing: the focus stays in the child.
TEST_F(FocusTest, AFocusGivenInTheActiveFrameStaysWhenThePanelIsActivatedLate)
{
    SetFocus(frame);
    ASSERT_TRUE(settle([&] { return GetActiveWindow() == frame && GetFocus() == g_client; }));
    // Long after that request, as when the frame was shown at start-up.
    run_messages_for(long_after_a_request_ms);
    activate_panel_late();
    SetFocus(sheet);
    run_messages_for(100);
    EXPECT_TRUE(settle([&] { return GetActiveWindow() == frame && GetFocus() == sheet; }));
    EXPECT_EQ(GetFocus(), sheet);
    EXPECT_EQ(GetActiveWindow(), frame);
}

// The user's own choice of the panel while the frame is still being asked for is his: a click
// into the panel's field takes the focus there.
TEST_F(FocusTest, AClickIntoThePanelAfterTheRequestKeepsThePanel)
{
    emulate_window_manager_dropping_activations(1);
    g_on_open = [&] { SetFocus(sheet); };
    click_open();
    HWND field = GetDlgItem(panel, ID_FIELD);
    send_mouse(field, WM_LBUTTONDOWN, 5, 5);
    send_mouse(field, WM_LBUTTONUP, 5, 5);
    activate_panel_late();
    EXPECT_TRUE(settle([&] { return GetFocus() == field; }));
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(GetActiveWindow(), panel);
}

// Restoring or maximising an MDI child leaves the focus where it was inside the child: the
// toolkit would hand it to the child's first button.
TEST_F(FocusTest, RestoringOrMaximisingAChildKeepsItsFocus)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Focus Page";
    RegisterClass(&wc);
    HWND button = CreateWindowEx(0, "Button", "Close", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 2, 2, 60, 20,
                                 sheet, reinterpret_cast<HMENU>(intptr_t(7)), nullptr, nullptr);
    HWND page = CreateWindowEx(0, "Focus Page", nullptr, WS_CHILD | WS_VISIBLE, 2, 30, 200, 100, sheet,
                               reinterpret_cast<HMENU>(intptr_t(8)), nullptr, nullptr);
    ASSERT_TRUE(button && page);
    const struct {
        const char* what;
        std::function<void()> change;
    } rows[] = {
        {"maximised", [&] { ShowWindow(sheet, SW_SHOWMAXIMIZED); }},
        {"restored", [&] { ShowWindow(sheet, SW_RESTORE); }},
        {"maximised again", [&] { ShowWindow(sheet, SW_MAXIMIZE); }},
        {"shown normal", [&] { ShowWindow(sheet, SW_SHOWNORMAL); }},
        {"maximised by the client", [&] { SendMessage(g_client, WM_MDIMAXIMIZE, WPARAM(sheet), 0); }},
        {"restored by the client", [&] { SendMessage(g_client, WM_MDIRESTORE, WPARAM(sheet), 0); }},
    };
    for (const auto& r : rows) {
        SetFocus(page);
        ASSERT_TRUE(settle([&] { return GetFocus() == page && GetActiveWindow() == frame; })) << r.what;
        r.change();
        run_messages_for(50);
        EXPECT_EQ(GetFocus(), page) << r.what;
    }
}
