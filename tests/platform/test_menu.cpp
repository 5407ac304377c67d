// Menus from tables, their changes at run time, popup menus answered by script, and
// accelerators (also while an edit control has the focus).

#include "platform/win.h"
#include "platform/testing.h"
#include "platform/internal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// MF_POPUP opens a submenu holding the items that follow, and MF_END marks the last item of the
// innermost open menu; on a popup it marks the popup as the bar's last entry, and its own items
// still follow. So the bar has 2 entries, File has 5 (New, Save, separator, Recent, Exit) and
// Recent has 1, as the first test checks.
const MenuItemTemplate kMain[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, 101, "&New"},
    {MF_STRING | MF_GRAYED, 102, "&Save\tCtrl+S"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_POPUP, 0, "&Recent"},
    {MF_STRING | MF_END, 110, "a.v2e"},
    {MF_STRING | MF_END, 199, "E&xit"},
    {MF_POPUP | MF_END, 0, "&Edit"},
    {MF_STRING | MF_CHECKED, 130, "&Copy\tCtrl+C"},
    {MF_STRING | MF_END, 5018, "&Paste\tCtrl+V"},
};
// Registered under this name, which the window class gives as its menu name.
const MenuTemplate kMainMenu{"TEST_MENU", 0, kMain, int(std::size(kMain))};

// FVIRTKEY entries match a virtual key with exactly the modifiers listed; the rest match a
// character code, here the control characters that Ctrl+C, Ctrl+V and Ctrl+S produce. Command 130
// can be reached two ways.
const ACCEL kAccel[] = {
    {FVIRTKEY, WORD(VK_F7), 196},
    {FVIRTKEY | FCONTROL, WORD(VK_F7), 197},
    {FVIRTKEY | FCONTROL, WORD(VK_INSERT), 130},
    {0, 3, 130},      // ^C
    {0, 22, 5018},    // ^V
    {0, 19, 102},     // ^S, whose menu item is greyed
};
const AcceleratorTemplate kAccelTable{"TEST_ACCEL", 0, kAccel, int(std::size(kAccel))};

// Every WM_COMMAND, WM_INITMENUPOPUP and WM_MENUSELECT the frame receives, with its wParam, in
// order; commands() compares the whole wParam, so the high word (1 from an accelerator, 0 from a
// menu) must match as well.
std::vector<std::pair<UINT, WPARAM>> g_seen;
// Kept beside g_seen so a test can match an item with the menu that holds it and read the last
// notice sent.
std::vector<std::pair<WPARAM, HMENU>> g_selected;    // WM_MENUSELECT: item and flags, and the menu
HWND g_frame = nullptr;

LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND || msg == WM_INITMENUPOPUP || msg == WM_MENUSELECT)
        g_seen.emplace_back(msg, wParam);
    if (msg == WM_MENUSELECT)
        g_selected.emplace_back(wParam, HMENU(lParam));
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The edit's own procedure, returned by SetWindowLongPtr when edit_watch is put in its place;
// every message is handed on to it so the edit behaves as usual.
WNDPROC g_edit_base = nullptr;
std::vector<UINT> g_edit_seen;
LRESULT edit_watch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Only these two are logged: they let the accelerator test check that the edit did not copy or
    // paste when the frame took the keys.
    if (msg == WM_COPY || msg == WM_PASTE)
        g_edit_seen.push_back(msg);
    return CallWindowProc(g_edit_base, hwnd, msg, wParam, lParam);
}

class MenuTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The frame and its menus are destroyed before the shared state is reset.
        DestroyWindow(frame);
        reset_after_test();
    }
    void SetUp() override
    {
        g_seen.clear();
        g_selected.clear();
        g_edit_seen.clear();
        // Both tables are registered before the class and window exist, so the class's menu can be
        // found by name when the frame is created and the accelerator test can load its table by
        // name.
        register_menu_template(&kMainMenu);
        register_accelerator_template(&kAccelTable);
        WNDCLASS wc{};
        wc.lpfnWndProc = frame_proc;
        wc.lpszClassName = "Menu Frame";
        wc.lpszMenuName = "TEST_MENU";
        RegisterClass(&wc);
        frame = CreateWindowEx(0, "Menu Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 300,
                               nullptr, nullptr, nullptr, nullptr);
        g_frame = frame;
    }
    // Counts WM_COMMANDs whose wParam equals the given one exactly, including the high word.
    int commands(WPARAM wParam)
    {
        int n = 0;
        for (auto& [m, w] : g_seen)
            n += m == WM_COMMAND && w == wParam;
        return n;
    }
    ModalScript script;
    HWND frame = nullptr;
};

} // namespace

TEST_F(MenuTest, AClassMenuIsLoadedFromItsTable)
{
    HMENU bar = GetMenu(frame);
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_TRUE(file);
    EXPECT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(GetMenuItemID(file, 0), 101u);
    EXPECT_EQ(GetMenuItemID(file, 3), UINT(-1));    // a popup
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(file, 3)), 1);
    EXPECT_EQ(GetMenuItemID(file, 4), 199u);
    EXPECT_TRUE(GetMenuState(bar, 102, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(bar, 130, MF_BYCOMMAND) & MF_CHECKED);
    char text[32];
    GetMenuString(bar, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Edit");
    // An unknown name gives no menu.
    EXPECT_EQ(LoadMenu(nullptr, "NOSUCH"), nullptr);
}

TEST_F(MenuTest, ItemsChangeAtRunTime)
{
    HMENU bar = GetMenu(frame);
    HMENU file = GetSubMenu(bar, 0);
    // CheckMenuItem returns the state before the change, so unchecking 130 answers MF_CHECKED and
    // checking it again answers MF_UNCHECKED; an id not in the menu answers -1.
    EXPECT_EQ(CheckMenuItem(bar, 130, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 130, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(bar, 9999, MF_BYCOMMAND), DWORD(-1));
    EnableMenuItem(bar, 102, MF_BYCOMMAND | MF_ENABLED);
    EXPECT_FALSE(GetMenuState(bar, 102, MF_BYCOMMAND) & MF_GRAYED);

    // Inserted at position 4, in front of Exit; it is then renumbered and renamed, and once it is
    // deleted File is back to 5 items.
    InsertMenu(file, 4, MF_BYPOSITION | MF_STRING, 120, "1 frame.v2e");
    EXPECT_EQ(GetMenuItemID(file, 4), 120u);
    ModifyMenu(file, 120, MF_BYCOMMAND | MF_STRING, 121, "1 beam.v2e");
    char text[32];
    GetMenuString(file, 121, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "1 beam.v2e");
    EXPECT_TRUE(DeleteMenu(file, 121, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(file), 5);
    HMENU recent = GetSubMenu(file, 3);
    EXPECT_TRUE(RemoveMenu(file, 3, MF_BYPOSITION));
    EXPECT_EQ(GetMenuItemCount(recent), 1);    // removed, not destroyed
    // Deleting an id the menu does not hold fails.
    EXPECT_FALSE(DeleteMenu(file, 4242, MF_BYCOMMAND));
    EXPECT_TRUE(DrawMenuBar(frame));
}

TEST_F(MenuTest, PopupMenuIsAnsweredByScriptAndAsksItsOwnerFirst)
{
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 5012, "Delete lines");
    AppendMenu(popup, MF_STRING | MF_GRAYED, 5014, "Insert lines");
    // The first TrackPopupMenu takes the callback's answer and the second the queued value 5014;
    // because 5014 is greyed, the second call returns 0.
    script.answer("PopupMenu", [](ModalShown& s) {
        EXPECT_EQ(s.items.size(), 2u);
        EXPECT_EQ(s.items[0], (std::pair<int, std::string>{5012, "Delete lines"}));
        return 5012;
    });
    script.value("PopupMenu", 5014);
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, 10, 10, 0, frame, nullptr), 5012);
    ASSERT_FALSE(g_seen.empty());
    // The owner is told with WM_INITMENUPOPUP before any answer is given.
    EXPECT_EQ(g_seen[0].first, UINT(WM_INITMENUPOPUP));
    EXPECT_EQ(commands(5012), 0);    // TPM_RETURNCMD sends nothing
    EXPECT_EQ(TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, frame, nullptr), 0);    // greyed: no command
    EXPECT_TRUE(script.ok()) << script.report();

    script.value("PopupMenu", 5012);
    // Without TPM_RETURNCMD the choice is posted, so it arrives only once pending messages are
    // run.
    TrackPopupMenu(popup, 0, 10, 10, 0, frame, nullptr);
    run_pending_messages();
    EXPECT_EQ(commands(5012), 1);
    DestroyMenu(popup);
}

// A popup run for real tells its owner which item the user is on, in the popup and in its
// submenus (the status bar shows that item's help), and gives the item chosen exactly once:
// returned with TPM_RETURNCMD, else posted as one WM_COMMAND.
TEST_F(MenuTest, APopupRunForRealTellsWhatIsHighlightedAndGivesTheChoiceOnce)
{
    HMENU popup = CreatePopupMenu();
    HMENU modes = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 5700, "Select &All");
    AppendMenu(popup, MF_POPUP, UINT_PTR(modes), "&Mode");
    AppendMenu(modes, MF_STRING, 5705, "&Joints");
    AppendMenu(modes, MF_STRING, 5706, "&Members");
    struct Case {
        const char* what;
        UINT flags;
        std::vector<int> keys;    // typed into the popup shown on top
        UINT chosen;
        HMENU holder;             // the menu of the item chosen
        // With TPM_RETURNCMD the command id is expected back; otherwise TRUE.
        BOOL returned;
    };
    // Down highlights Select All and Return chooses it; two Downs reach Mode, Right opens its
    // submenu on Joints, and Return chooses 5705.
    const Case cases[] = {
        {"first item, posted", TPM_RIGHTBUTTON, {Qt::Key_Down, Qt::Key_Return}, 5700, popup, TRUE},
        {"first item, returned", TPM_RETURNCMD, {Qt::Key_Down, Qt::Key_Return}, 5700, popup, 5700},
        {"submenu item, posted", 0, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return}, 5705, modes, TRUE},
        {"submenu item, returned", TPM_RETURNCMD, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Return},
         5705, modes, 5705},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_seen.clear();
        g_selected.clear();
        // The keys are queued on a zero timer, so they are typed only once the popup's own loop is
        // running; each goes to whichever popup is active at that moment, so after Right the rest
        // reach the submenu. c is captured by reference, which holds because the popup finishes
        // within this iteration.
        script.answer("PopupMenu", [&c](ModalShown&) -> INT_PTR {
            QTimer::singleShot(0, [&c] {
                for (int key : c.keys)
                    if (QWidget* shown = QApplication::activePopupWidget())
                        QTest::keyClick(shown, Qt::Key(key));
            });
            return MODAL_KEEP_OPEN;
        });
        EXPECT_EQ(TrackPopupMenu(popup, c.flags, 10, 10, 0, frame, nullptr), c.returned);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the popup is closed";
        run_pending_messages();
        EXPECT_TRUE(script.ok()) << script.report();
        // The highlight notice carries the item id in the low word and 0 as the flags, together
        // with the menu that holds the item.
        const std::pair<WPARAM, HMENU> highlighted{MAKEWPARAM(WORD(c.chosen), 0), c.holder};
        EXPECT_NE(std::find(g_selected.begin(), g_selected.end(), highlighted), g_selected.end())
            << "WM_MENUSELECT for the item the user is on, with its menu";
        ASSERT_FALSE(g_selected.empty());
        // The notice with 0xFFFF as flags is the one that means the menu closed, and it must come
        // after every highlight.
        EXPECT_EQ(g_selected.back().first, MAKEWPARAM(0, 0xFFFF)) << "and the closing form last";
        // Exactly once either way: returned with no WM_COMMAND, or posted as one.
        EXPECT_EQ(commands(c.chosen), (c.flags & TPM_RETURNCMD) ? 0 : 1);
    }
    DestroyMenu(popup);
}

TEST_F(MenuTest, AcceleratorsMatchExactModifiersAndFireWhileAnEditHasTheFocus)
{
    // Found by name because SetUp registered the table.
    HACCEL accel = LoadAccelerators(nullptr, "TEST_ACCEL");
    ASSERT_TRUE(accel);
    HWND edit = CreateWindowEx(0, "Edit", "text", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 100, 20, frame,
                               reinterpret_cast<HMENU>(intptr_t(9)), nullptr, nullptr);
    // The old procedure is kept so edit_watch can hand every message on to it.
    g_edit_base = reinterpret_cast<WNDPROC>(SetWindowLongPtr(edit, GWL_WNDPROC, LONG_PTR(edit_watch)));
    SetFocus(edit);
    send_key(edit, VK_F7);
    send_key(edit, VK_F7, MK_CONTROL);
    send_key(edit, VK_F7, MK_SHIFT);    // no entry: nothing
    send_key(edit, 'C', MK_CONTROL);
    send_key(edit, 'V', MK_CONTROL | MK_SHIFT);    // a character entry ignores Shift
    send_key(edit, VK_INSERT, MK_CONTROL);
    send_key(edit, 'S', MK_CONTROL);               // greyed in the menu: skipped
    // The keys go through the accelerator table only as these queued messages are run with the
    // frame and table given.
    run_pending_messages(frame, accel);
    EXPECT_EQ(commands(MAKEWPARAM(196, 1)), 1);
    EXPECT_EQ(commands(MAKEWPARAM(197, 1)), 1);
    // Two for 130: Ctrl+C by its character and Ctrl+Insert by its virtual key; Shift+F7 has no
    // entry and brings nothing.
    EXPECT_EQ(commands(MAKEWPARAM(130, 1)), 2);
    EXPECT_EQ(commands(MAKEWPARAM(5018, 1)), 1);
    EXPECT_EQ(commands(MAKEWPARAM(102, 1)), 0);
    // The edit never saw the keys the frame took.
    EXPECT_TRUE(g_edit_seen.empty());
    char text[16];
    GetWindowText(edit, text, sizeof text);
    // The text is unchanged, so Ctrl+V pasted nothing into the edit.
    EXPECT_STREQ(text, "text");
    DestroyAcceleratorTable(accel);
}

TEST_F(MenuTest, ATableMadeInCodeWorksLikeALoadedOne)
{
    // Matches N only with both Ctrl and Shift down.
    ACCEL one{FVIRTKEY | FCONTROL | FSHIFT, WORD('N'), 104};
    HACCEL t = CreateAcceleratorTable(&one, 1);
    MSG msg{};
    msg.hwnd = frame;
    msg.message = WM_KEYDOWN;
    msg.wParam = 'N';
    EXPECT_EQ(TranslateAccelerator(frame, t, &msg), 0);    // Ctrl+Shift are up
    DestroyAcceleratorTable(t);
    // A destroyed table matches nothing.
    EXPECT_EQ(TranslateAccelerator(frame, t, &msg), 0);
}

TEST_F(MenuTest, TheMenuBarAsksBeforeAPopupOpensTellsWhatIsHighlightedAndPostsTheCommand)
{
    HMENU bar = GetMenu(frame);
    // The Qt bar under the frame's top-level widget, whose actions stand for the bar's two
    // entries.
    auto* qbar = window_widget(frame)->window()->findChild<QMenuBar*>();
    ASSERT_TRUE(qbar);
    ASSERT_EQ(qbar->actions().size(), 2);
    QMenu* file = qbar->actions()[0]->menu();
    ASSERT_TRUE(file);
    g_seen.clear();
    // Opening the popup sends WM_INITMENUPOPUP at once with the submenu's handle as wParam, before
    // its items are read, so the owner can change them first.
    file->popup(QPoint(0, 0));
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen[0].first, UINT(WM_INITMENUPOPUP));
    EXPECT_EQ(HMENU(g_seen[0].second), GetSubMenu(bar, 0));
    QList<QAction*> items = file->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_FALSE(items[1]->isEnabled());    // Save is greyed
    items[0]->hover();
    // Hovering an item sends WM_MENUSELECT with its id and flags 0.
    EXPECT_EQ(g_seen.back(), (std::pair<UINT, WPARAM>{WM_MENUSELECT, MAKEWPARAM(101, 0)}));
    items[0]->trigger();
    file->hide();
    // Hiding the popup sends the closing form last.
    EXPECT_EQ(g_seen.back(), (std::pair<UINT, WPARAM>{WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF)}));
    run_pending_messages();
    // The chosen command is posted, so it is counted only after pending messages run.
    EXPECT_EQ(commands(MAKEWPARAM(101, 0)), 1);

    // A change made while the bar shows is there the next time the popup opens.
    ModifyMenu(bar, 101, MF_BYCOMMAND | MF_STRING, 101, "&New model");
    file->popup(QPoint(0, 0));
    EXPECT_EQ(file->actions()[0]->text(), QString("&New model"));
    file->hide();
}

// Counts the entry changes a menu bar is told of, each of which lays the bar out again.
struct EntryChanges : QObject {
    int changes = 0;
    // Only counts; returning false lets every event go on to the bar.
    bool eventFilter(QObject*, QEvent* e) override
    {
        changes += e->type() == QEvent::ActionChanged;
        return false;
    }
};

// A disabled window (one under a modal dialog) shows its bar grey as a whole and gives it back
// with each entry as it was, without changing the entries one by one; and its menus go with it.
TEST_F(MenuTest, DisablingTheWindowGreysTheBarAsAWholeAndLeavesItsEntries)
{
    auto qt_menus = [] {
        // Menus waiting for deferred deletion are deleted before counting, so only live menus are
        // counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += qobject_cast<QMenu*>(w) != nullptr;
        return n;
    };
    const int before = qt_menus();
    HWND second = CreateWindowEx(0, "Menu Frame", "Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500,
                                 300, nullptr, nullptr, nullptr, nullptr);
    // A second window of the same class builds Qt menus of its own from the class menu.
    EXPECT_GT(qt_menus(), before);
    DestroyWindow(second);
    EXPECT_EQ(qt_menus(), before) << "the menus go with their window";

    HMENU bar = GetMenu(frame);
    // Position 1 is Edit, greyed as a bar entry; it must stay greyed through the enable rounds
    // below.
    EnableMenuItem(bar, 1, MF_BYPOSITION | MF_GRAYED);
    DrawMenuBar(frame);
    using entries = std::vector<std::pair<std::string, bool>>;
    const entries shown = {{"&File", true}, {"&Edit", false}};
    ASSERT_EQ(menu_bar_entries(frame), shown);
    auto* qbar = window_widget(frame)->window()->findChild<QMenuBar*>();
    ASSERT_TRUE(qbar);
    EntryChanges told;
    qbar->installEventFilter(&told);
    // Three rounds: each disable greys both entries, and each enable brings back exactly File on
    // and Edit greyed, with nothing drifting between rounds.
    for (int k = 0; k < 3; ++k) {
        EnableWindow(frame, FALSE);
        EXPECT_EQ(menu_bar_entries(frame), (entries{{"&File", false}, {"&Edit", false}}));
        EnableWindow(frame, TRUE);
        EXPECT_EQ(menu_bar_entries(frame), shown);
    }
    qbar->removeEventFilter(&told);
    // No ActionChanged events means the bar's entries were never changed one by one.
    EXPECT_EQ(told.changes, 0);
}

// A menu bar is built again from its items at every change; the Qt menus of the builds before
// must go, or a long session piles them up (and every modal window then walks them all).
TEST_F(MenuTest, RebuildingTheBarLeavesNoMenusOfEarlierBuildsBehind)
{
    // Unlike the one above it does no deferred deletion itself; the test runs that before each
    // count.
    auto qt_menus = [] {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += qobject_cast<QMenu*>(w) != nullptr;
        return n;
    };
    HMENU bar = GetMenu(frame);
    HMENU file = GetSubMenu(bar, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int built = qt_menus();
    // Each round makes four changes, and each one rebuilds the bar; if the menus of earlier builds
    // stayed, the count would grow with every round instead of matching the first build's.
    for (int k = 0; k < 40; ++k) {
        // Save alternates: greyed on even rounds, enabled on odd ones.
        EnableMenuItem(bar, 102, MF_BYCOMMAND | (k % 2 ? MF_ENABLED : MF_GRAYED));
        InsertMenu(file, 4, MF_BYPOSITION | MF_STRING, 120, "1 frame.v2e");
        DeleteMenu(file, 120, MF_BYCOMMAND);
        DrawMenuBar(frame);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(qt_menus(), built);
}
