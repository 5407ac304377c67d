// MDI children's frames under the mouse: the title-bar buttons become WM_SYSCOMMAND to the
// child, dragging the title bar or a border moves or resizes it (WM_MOVE, WM_SIZE), and the
// system menu holds an MDI child's commands.

#include "platform/win.h"
#include "platform/internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <string>
#include <vector>

namespace {

// One message as the child procedure received it; g_seen keeps these in arrival order so a test
// can pick out the system commands or the latest WM_SIZE or WM_MOVE.
struct Seen {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
// Shared by every test: SetUp clears it after the child exists so creation traffic never counts,
// and the tests clear it between steps so each check sees only the messages of its own click.
std::vector<Seen> g_seen;
HWND g_client = nullptr;
// When set, child_proc keeps SC_MINIMIZE for itself instead of passing it to DefMDIChildProc, so a
// test can check that nothing else minimises the child.
bool g_refuse_minimize = false;

LRESULT child_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Recording comes before any handling, so a command the child then refuses is still in the
    // log.
    if (msg == WM_SYSCOMMAND || msg == WM_SIZE || msg == WM_MOVE || msg == WM_CLOSE)
        g_seen.push_back({msg, wParam, lParam});
    // The low four bits of a WM_SYSCOMMAND wParam are not part of the command, so it is compared
    // with them masked off, as commands() also does.
    if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE && g_refuse_minimize)
        return 0;
    return DefMDIChildProc(hwnd, msg, wParam, lParam);
}

LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // DefFrameProc needs the MDI client, so g_client must be set before any child exists; the
    // menu-bar test sets it again when it builds its own frame.
    return DefFrameProc(hwnd, g_client, msg, wParam, lParam);
}

class MdiFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both globals outlive a test, so they are reset before anything is created.
        g_seen.clear();
        g_refuse_minimize = false;
        WNDCLASS wc{};
        wc.lpfnWndProc = frame_proc;
        wc.lpszClassName = "Frame Test Frame";
        RegisterClass(&wc);
        wc.lpfnWndProc = child_proc;
        wc.lpszClassName = "Frame Test Child";
        RegisterClass(&wc);
        frame = CreateWindowEx(0, "Frame Test Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500,
                               nullptr, nullptr, nullptr, nullptr);
        // No window menu, and MDI children are numbered from 20000.
        CLIENTCREATESTRUCT ccs{nullptr, 20000};
        g_client = CreateWindowEx(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 700,
                                  500, frame, reinterpret_cast<HMENU>(intptr_t(1)), nullptr, &ccs);
        // A 300 by 200 child at (40, 30) inside the client, so it has room to be dragged and
        // resized.
        child = CreateMDIWindow("Frame Test Child", "Joints", 0, 40, 30, 300, 200, g_client, nullptr, 0);
        ASSERT_TRUE(child);
        // The mouse events and the title-bar geometry below all go to this Qt sub-window, found
        // through the child's live window record.
        sub = qobject_cast<QMdiSubWindow*>(live_window(child)->outer.data());
        ASSERT_TRUE(sub);
        // Creation's pending events are run first and only then is the log cleared, so every test
        // starts from an empty log.
        QApplication::processEvents();
        g_seen.clear();
    }
    void TearDown() override
    {
        // Guarded because a test may have destroyed the frame before this runs.
        if (IsWindow(frame))
            DestroyWindow(frame);
        reset_after_test();
    }

    // Where the frame's style puts a part of the title bar (the frame's own coordinates).
    QPoint title_part(QStyle::SubControl part) const
    {
        // Filled as the style fills it when painting, so subControlRect puts each button where it
        // is drawn.
        QStyleOptionTitleBar o;
        o.initFrom(sub);
        o.subControls = QStyle::SC_All;
        o.titleBarFlags = sub->windowFlags();
        o.titleBarState = sub->windowState();
        const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, sub);
        // Four pixels of frame border are assumed around a normal sub-window and none when
        // maximised; with width 300 the bar spans x 4 to 295, starting at y 4.
        const int border = sub->isMaximized() ? 0 : 4;
        o.rect = QRect(border, border, sub->width() - 2 * border, height);
        return sub->style()->subControlRect(QStyle::CC_TitleBar, &o, part, sub).center();
    }
    // A mouse event at a point of the screen, given to the frame where it is now.
    void mouse(QEvent::Type type, QPoint global, Qt::MouseButtons held)
    {
        // The local point is worked out from where sub is at the moment of sending, so once a drag
        // has moved it, later events still carry the right local point while the global point
        // follows the mouse's screen path.
        QPointF at = QPointF(sub->mapFromGlobal(global));
        // Presses and releases name LeftButton as the button that changed, moves name none, and
        // held gives the buttons down after the event.
        QMouseEvent e(type, at, at, QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
        QApplication::sendEvent(sub, &e);
    }
    void click(QPoint at)
    {
        // A move comes first so the title bar knows which button the mouse is over, then a press
        // and a release at the same point; running pending messages lets the resulting commands
        // reach the child before the test checks.
        const QPoint g = sub->mapToGlobal(at);
        mouse(QEvent::MouseMove, g, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, g, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, g, Qt::NoButton);
        run_pending_messages();
    }
    void drag(QPoint from, QPoint by)
    {
        const QPoint g = sub->mapToGlobal(from);
        mouse(QEvent::MouseMove, g, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, g, Qt::LeftButton);
        // Four even steps; for a drag by (60, 40) the moves go to +15,+10, +30,+20, +45,+30 and
        // +60,+40, and the release lands at +60,+40.
        for (int step = 1; step <= 4; ++step)
            mouse(QEvent::MouseMove, g + by * step / 4, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, g + by, Qt::NoButton);
        run_pending_messages();
    }
    // Every WM_SYSCOMMAND in the log, in order and with the low bits masked, so a test can compare
    // the list with SC_ constants.
    std::vector<WPARAM> commands() const
    {
        std::vector<WPARAM> out;
        for (const Seen& s : g_seen)
            if (s.msg == WM_SYSCOMMAND)
                out.push_back(s.wParam & 0xFFF0);
        return out;
    }
    // Scans from the end, so the result is the most recent message of that kind, or null if none
    // came; the pointer stays valid only until g_seen next changes.
    const Seen* last(UINT msg) const
    {
        for (auto it = g_seen.rbegin(); it != g_seen.rend(); ++it)
            if (it->msg == msg)
                return &*it;
        return nullptr;
    }

    ModalScript script;
    HWND frame = nullptr;
    HWND child = nullptr;
    QMdiSubWindow* sub = nullptr;
};

} // namespace

TEST_F(MdiFrameTest, TitleBarButtonsBecomeSystemCommandsThatTheChildCarriesOut)
{
    click(title_part(QStyle::SC_TitleBarMinButton));
    EXPECT_EQ(commands(), std::vector<WPARAM>{SC_MINIMIZE});
    // The minimise is carried out by DefMDIChildProc, which is what makes the child iconic and
    // gives it a SIZE_MINIMIZED WM_SIZE.
    EXPECT_TRUE(IsIconic(child));
    ASSERT_TRUE(last(WM_SIZE));
    EXPECT_EQ(last(WM_SIZE)->wParam, WPARAM(SIZE_MINIMIZED));

    g_seen.clear();
    // title_part reads the current window state, so for the minimised child this finds the restore
    // button wherever the style now places it.
    click(title_part(QStyle::SC_TitleBarNormalButton));
    EXPECT_EQ(commands(), std::vector<WPARAM>{SC_RESTORE});
    EXPECT_FALSE(IsIconic(child));

    g_seen.clear();
    click(title_part(QStyle::SC_TitleBarMaxButton));
    EXPECT_EQ(commands(), std::vector<WPARAM>{SC_MAXIMIZE});
    EXPECT_TRUE(IsZoomed(child));
    ASSERT_TRUE(last(WM_SIZE));
    EXPECT_EQ(last(WM_SIZE)->wParam, WPARAM(SIZE_MAXIMIZED));

    g_seen.clear();
    click(title_part(QStyle::SC_TitleBarNormalButton));
    EXPECT_EQ(commands(), std::vector<WPARAM>{SC_RESTORE});
    EXPECT_FALSE(IsZoomed(child));

    g_seen.clear();
    click(title_part(QStyle::SC_TitleBarCloseButton));
    EXPECT_EQ(commands(), std::vector<WPARAM>{SC_CLOSE});
    // Close goes through WM_CLOSE and ends with the child destroyed.
    EXPECT_TRUE(last(WM_CLOSE));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(MdiFrameTest, AChildThatKeepsTheCommandForItselfStaysAsItIs)
{
    g_refuse_minimize = true;
    click(title_part(QStyle::SC_TitleBarMinButton));
    EXPECT_EQ(commands(), std::vector<WPARAM>{SC_MINIMIZE});
    // The command was seen, but since the child never passed it on, the child is still not iconic.
    EXPECT_FALSE(IsIconic(child));
}

TEST_F(MdiFrameTest, DraggingTheTitleBarMovesAndABorderResizes)
{
    RECT before;
    // Client size before either drag: the move must leave it alone, and the resize is measured
    // from it.
    GetClientRect(child, &before);
    const QPoint was = sub->pos();
    drag(title_part(QStyle::SC_TitleBarLabel), QPoint(60, 40));
    EXPECT_EQ(sub->pos(), was + QPoint(60, 40));
    ASSERT_TRUE(last(WM_MOVE));
    // WM_MOVE carries the top-left of the client area, found here as sub's position plus the child
    // widget's offset inside sub.
    QPoint client = live_window(child)->widget->mapTo(sub, QPoint(0, 0)) + sub->pos();
    EXPECT_EQ(GET_X_LPARAM(last(WM_MOVE)->lParam), client.x());
    EXPECT_EQ(GET_Y_LPARAM(last(WM_MOVE)->lParam), client.y());

    g_seen.clear();
    // Starting 2 pixels inside the bottom-right corner grabs the corner of the border, so width
    // grows by 50 and height by 30.
    drag(QPoint(sub->width() - 2, sub->height() - 2), QPoint(50, 30));
    RECT after;
    GetClientRect(child, &after);
    EXPECT_EQ(after.right - before.right, 50);
    EXPECT_EQ(after.bottom - before.bottom, 30);
    ASSERT_TRUE(last(WM_SIZE));
    // WM_SIZE packs the new client width in the low word and the height in the high word;
    // GetClientRect's left and top are 0, so right and bottom are those sizes.
    EXPECT_EQ(LOWORD(last(WM_SIZE)->lParam), after.right);
    EXPECT_EQ(HIWORD(last(WM_SIZE)->lParam), after.bottom);
    // Neither drag reached the child as a system command; only WM_MOVE and WM_SIZE were logged.
    EXPECT_TRUE(commands().empty());
}

TEST_F(MdiFrameTest, TheSystemMenuHoldsAnMdiChildsCommands)
{
    std::vector<std::string> texts;
    for (QAction* a : sub->systemMenu()->actions())
        if (!a->isSeparator())
            texts.push_back(a->text().toStdString());
    EXPECT_EQ(texts, (std::vector<std::string>{"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize",
                                               "&Close\tCtrl+F4", "Nex&t\tCtrl+F6"}));
    for (QAction* a : sub->systemMenu()->actions())
        if (a->text() == QLatin1String("Ma&ximize"))
            a->trigger();
    EXPECT_EQ(commands(), std::vector<WPARAM>{SC_MAXIMIZE});
    EXPECT_TRUE(IsZoomed(child));
}

// In a frame with a menu bar a maximised child has no title bar: its minimise, restore and close
// buttons sit at the right end of the menu bar, above the frame's client area, and go through the
// child's procedure; the bar's entries stay as they were.
TEST_F(MdiFrameTest, AMaximisedChildsButtonsSitAtTheRightEndOfTheFramesMenuBar)
{
    // The SetUp frame has no menu bar, so it is replaced; g_client and child are set again so
    // frame_proc, TearDown and the checks all use the new windows.
    DestroyWindow(frame);
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "&File");
    AppendMenu(bar, MF_STRING, 2, "&Window");
    frame = CreateWindowEx(0, "Frame Test Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500,
                           nullptr, bar, nullptr, nullptr);
    CLIENTCREATESTRUCT ccs{nullptr, 20000};
    g_client = CreateWindowEx(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 700, 400,
                              frame, reinterpret_cast<HMENU>(intptr_t(1)), nullptr, &ccs);
    child = CreateMDIWindow("Frame Test Child", "Joints", 0, 40, 30, 300, 200, g_client, nullptr, 0);
    run_pending_messages();
    // Before any maximise, a bar with two entries and no buttons.
    EXPECT_TRUE(menu_bar_buttons(frame).empty()) << "no buttons while no child is maximised";

    // Maximised through the client rather than a click; pending messages are run so the bar is
    // rebuilt before it is read.
    SendMessage(g_client, WM_MDIMAXIMIZE, WPARAM(child), 0);
    run_pending_messages();
    const std::vector<MenuBarButton> buttons = menu_bar_buttons(frame);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0].command, WPARAM(SC_MINIMIZE));
    EXPECT_EQ(buttons[1].command, WPARAM(SC_RESTORE));
    EXPECT_EQ(buttons[2].command, WPARAM(SC_CLOSE));
    RECT frame_client{};
    GetClientRect(frame, &frame_client);
    // The screen point of the frame client area's top-right corner: every button must lie above
    // its y, and the close button near its x.
    POINT client_corner{frame_client.right, 0};
    ClientToScreen(frame, &client_corner);
    for (const MenuBarButton& b : buttons)
        EXPECT_LE(b.rect.bottom, client_corner.y) << "in the menu bar, above the client area";
    // Eight pixels of slack let the close button end a little short of the client edge.
    EXPECT_GE(buttons[2].rect.right, client_corner.x - 8) << "at the right end";
    // The buttons are not counted as entries: the bar still has exactly File and Window.
    EXPECT_EQ(menu_bar_entries(frame).size(), 2u);
    RECT area{}, inner{};
    GetClientRect(g_client, &area);
    GetClientRect(child, &inner);
    // A maximised child fills the MDI client, so their client heights match; a title bar would
    // make the child shorter.
    EXPECT_EQ(inner.bottom, area.bottom) << "no title bar over the maximised child";

    g_seen.clear();
    click_menu_bar_button(frame, SC_RESTORE);
    run_pending_messages();
    EXPECT_EQ(commands(), std::vector<WPARAM>{SC_RESTORE});
    EXPECT_FALSE(IsZoomed(child));
    // With no child maximised any more, the buttons leave the bar.
    EXPECT_TRUE(menu_bar_buttons(frame).empty());

    // Maximised again so the close button is there to click; closing destroys the child and the
    // buttons go with it.
    SendMessage(g_client, WM_MDIMAXIMIZE, WPARAM(child), 0);
    run_pending_messages();
    click_menu_bar_button(frame, SC_CLOSE);
    run_pending_messages();
    EXPECT_FALSE(IsWindow(child));
    EXPECT_TRUE(menu_bar_buttons(frame).empty());
}
