// The system controls: their messages, notifications and the input they act on.

#include "platform/win.h"
#include "platform/internal.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One record for each message the parent procedure keeps. For WM_NOTIFY, notify_code copies the
// header's code at the time the message arrives, because the kept lParam is a pointer whose target
// is never read afterwards; for the other messages it is 0.
struct Note {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    int notify_code;
};
// Shared by the parent procedure and every test. SetUp clears it, and tests clear it again just
// before the action they check, so count and count_notify only see what that action brought on.
std::vector<Note> g_notes;
// The answer parent_proc gives for TTN_NEEDTEXT. A test may set it to nullptr to stand for a
// parent that gives no text, so SetUp puts the default back for the next test.
const char* g_tip_text = "Solve the model";
// Filled only by parent_proc, in the order the requests arrive, so a test can check both the id
// asked for and how many times it was asked.
std::vector<UINT_PTR> g_tip_ids;    // idFrom of every TTN_NEEDTEXT

// Keeps WM_COMMAND, both scroll messages and WM_NOTIFY, returning 0 for them without
// DefWindowProc. Only two notifications get a real answer: TTN_NEEDTEXT receives g_tip_text, and
// HDN_BEGINTRACK is refused for header item 1.
LRESULT parent_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
    case WM_VSCROLL:
    case WM_HSCROLL:
        g_notes.push_back({msg, wParam, lParam, 0});
        return 0;
    case WM_NOTIFY: {
        // Every WM_NOTIFY lParam begins with an NMHDR, so reading code and idFrom through it is
        // valid whatever the code is. The tooltip and header structures cast to below start with
        // that same header.
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // The note is pushed before any answer is given, so a refused drag or an empty tip is
        // still counted.
        g_notes.push_back({msg, wParam, lParam, hdr->code});
        if (hdr->code == TTN_NEEDTEXT) {
            g_tip_ids.push_back(hdr->idFrom);
            // Every text assigned here is a string literal, so the pointer handed back outlives
            // the message.
            reinterpret_cast<TOOLTIPTEXT*>(lParam)->lpszText = const_cast<char*>(g_tip_text);
        }
        if (hdr->code == HDN_BEGINTRACK)
            return reinterpret_cast<NMHEADER*>(lParam)->iItem == 1;    // column 1 may not be resized
        return 0;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Each test gets a fresh visible 600 x 400 top-level window of the "Control Parent" class, whose
// procedure is parent_proc. Controls built with make hang off that window.
class ControlTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Destroying the parent takes the children made by make with it, so tests only destroy
        // controls they build on other windows or replace inside a loop.
        DestroyWindow(parent);
        reset_after_test();
    }
    void SetUp() override
    {
        // The globals are cleared before the parent is created, so messages from one test never
        // reach the next test's counts.
        g_notes.clear();
        g_tip_ids.clear();
        g_tip_text = "Solve the model";
        WNDCLASS wc{};
        wc.lpfnWndProc = parent_proc;
        wc.lpszClassName = "Control Parent";
        RegisterClass(&wc);
        parent = CreateWindowEx(0, "Control Parent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400,
                                nullptr, nullptr, nullptr, nullptr);
    }
    // Adds WS_CHILD and WS_VISIBLE and places every control at (10, 10). For a child window the
    // hMenu slot carries the control id, and that id comes back as the LOWORD of WM_COMMAND's
    // wParam and as NMHDR idFrom.
    HWND make(const char* cls, DWORD style, int id, const char* text = "", int w = 120, int h = 24)
    {
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, parent,
                              reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }
    std::string text_of(HWND h)
    {
        // Text longer than 511 characters would be cut to fit this buffer. Every text in these
        // tests is far shorter.
        char buf[512];
        GetWindowText(h, buf, sizeof buf);
        return buf;
    }
    // Matches the whole wParam, so passing MAKEWPARAM(202, EN_CHANGE) picks out both the control
    // id and the notification code at once.
    int count(UINT msg, WPARAM wParam)
    {
        int n = 0;
        for (const Note& note : g_notes)
            n += note.msg == msg && note.wParam == wParam;
        return n;
    }
    // Does not look at which control sent the notification, only its code, so a test must clear
    // g_notes to isolate one control.
    int count_notify(int code)
    {
        int n = 0;
        for (const Note& note : g_notes)
            n += note.msg == WM_NOTIFY && note.notify_code == code;
        return n;
    }
    ModalScript script;
    HWND parent = nullptr;
};

} // namespace

// Each way text can enter a single-line edit keeps only what comes before the first line break.
// "first\r\nsecond" becomes "first", a paste of "pasted\nmore lines" becomes "pasted", and " x\ry"
// inserted at 6 adds only " x".
TEST_F(ControlTest, SingleLineEditNeverHoldsALineBreak)
{
    HWND e = make("Edit", WS_BORDER | ES_AUTOHSCROLL, 200);
    SetWindowText(e, "first\r\nsecond");
    EXPECT_EQ(text_of(e), "first");
    // Selecting from 0 to -1 selects everything, so the paste replaces the old text instead of
    // inserting into it.
    SendMessage(e, EM_SETSEL, 0, -1);
    QGuiApplication::clipboard()->setText("pasted\nmore lines");
    SendMessage(e, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(e), "pasted");
    // An empty selection at 6, the end of "pasted", makes EM_REPLACESEL a plain insertion.
    SendMessage(e, EM_SETSEL, 6, 6);
    SendMessage(e, EM_REPLACESEL, 0, LPARAM(" x\ry"));
    EXPECT_EQ(text_of(e), "pasted x");
    // Ctrl+V from the keyboard takes the same road.
    SetFocus(e);
    // The clipboard text starts with the break, so nothing is left to insert and the selected text
    // is replaced by the empty string.
    QGuiApplication::clipboard()->setText("\r\nz");
    SendMessage(e, EM_SETSEL, 0, -1);
    send_key(e, 'V', MK_CONTROL);
    run_pending_messages();
    EXPECT_EQ(text_of(e), "");
}

// The edit's clipboard and undo keys reach it as the messages, which a subclass may take over:
// one that swallows them leaves the text as it was.
std::vector<UINT> g_edit_key_messages;
// Holds the edit's own procedure, as returned by SetWindowLongPtr. It is overwritten on each pass
// of the loop, after the previous edit has been destroyed, so it always belongs to the live edit.
WNDPROC g_edit_key_base = nullptr;

// Swallows the four clipboard and undo messages by returning 0 without passing them on, so the
// edit never acts on them. Everything else goes to the edit's own procedure, so the control keeps
// working normally.
LRESULT edit_key_messages_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COPY || msg == WM_PASTE || msg == WM_CUT || msg == WM_UNDO) {
        g_edit_key_messages.push_back(msg);
        return 0;
    }
    return CallWindowProc(g_edit_key_base, hwnd, msg, wParam, lParam);
}

TEST_F(ControlTest, EditClipboardKeysSendTheClipboardMessages)
{
    struct key_case {
        int vk;
        UINT modifiers;
        UINT message;
    };
    const key_case keys[] = {
        {'C', MK_CONTROL, WM_COPY},       {'V', MK_CONTROL, WM_PASTE},    {'X', MK_CONTROL, WM_CUT},
        {'Z', MK_CONTROL, WM_UNDO},       {VK_INSERT, MK_CONTROL, WM_COPY}, {VK_INSERT, MK_SHIFT, WM_PASTE},
        {VK_DELETE, MK_SHIFT, WM_CUT},
    };
    // Runs the same keys through a single-line edit (ES_AUTOHSCROLL) and a multi-line edit
    // (ES_MULTILINE).
    for (DWORD kind : {DWORD(ES_AUTOHSCROLL), DWORD(ES_MULTILINE)}) {
        HWND e = make("Edit", WS_BORDER | kind, 202, "kept");
        // The subclass is installed before any key is sent, so the messages the keys produce pass
        // through edit_key_messages_proc.
        g_edit_key_base = reinterpret_cast<WNDPROC>(SetWindowLongPtr(e, GWL_WNDPROC, LONG_PTR(edit_key_messages_proc)));
        SetFocus(e);
        QGuiApplication::clipboard()->setText("pasted");
        for (const key_case& k : keys) {
            g_edit_key_messages.clear();
            SendMessage(e, EM_SETSEL, 0, -1);
            send_key(e, k.vk, k.modifiers);
            run_pending_messages();
            // Comparing whole vectors demands exactly one message per key: none missing, no
            // duplicate and no other message. Ctrl+Insert and Shift+Insert are expected to map to
            // the same messages as Ctrl+C and Ctrl+V.
            EXPECT_EQ(g_edit_key_messages, std::vector<UINT>{k.message})
                << (kind & ES_MULTILINE ? "multi-line" : "single line") << ", key " << k.vk << " with " << k.modifiers;
            EXPECT_EQ(text_of(e), "kept") << "the swallowed message leaves the text, key " << k.vk;
        }
        DestroyWindow(e);
    }
}

TEST_F(ControlTest, MultiLineEditGivesCrLfLineBreaks)
{
    HWND e = make("Edit", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, 201, "", 200, 80);
    SetWindowText(e, "one\r\ntwo\nthree");
    // The bare "\n" before "three" is widened to "\r\n". The length 15 is 3 + 2 + 3 + 2 + 5.
    EXPECT_EQ(text_of(e), "one\r\ntwo\r\nthree");
    EXPECT_EQ(GetWindowTextLength(e), 15);
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
}

TEST_F(ControlTest, EditSelectionLimitAndChangeNotification)
{
    HWND e = make("Edit", WS_BORDER, 202, "abcdef");
    g_notes.clear();
    SendMessage(e, EM_SETSEL, 1, 4);
    DWORD s = 0, t = 0;
    // With both pointers given, EM_GETSEL writes the start and end of the selection into them.
    SendMessage(e, EM_GETSEL, WPARAM(&s), LPARAM(&t));
    EXPECT_EQ(s, 1u);
    EXPECT_EQ(t, 4u);
    SendMessage(e, EM_SETSEL, 0, -1);
    // With null pointers, EM_GETSEL packs the start into the LOWORD and the end into the HIWORD of
    // its result. An end of -1 is reported as 6, the length of "abcdef".
    EXPECT_EQ(HIWORD(uintptr_t(SendMessage(e, EM_GETSEL, 0, 0))), 6);
    // The limit of 3 applies to what is typed. Selecting all first makes "wxyz" replace the text,
    // and the fourth character is refused.
    SendMessage(e, EM_LIMITTEXT, 3, 0);
    SetFocus(e);
    SendMessage(e, EM_SETSEL, 0, -1);
    send_text(e, "wxyz");
    run_pending_messages();
    EXPECT_EQ(text_of(e), "wxy");
    // At least one: typing four characters may report a change for each character that gets in.
    EXPECT_GE(count(WM_COMMAND, MAKEWPARAM(202, EN_CHANGE)), 1);
    g_notes.clear();
    SetWindowText(e, "12");    // a change made by the program is reported too
    // A single SetWindowText is expected to bring exactly one EN_CHANGE, not one per character.
    EXPECT_EQ(count(WM_COMMAND, MAKEWPARAM(202, EN_CHANGE)), 1);
}

TEST_F(ControlTest, ButtonsClickCheckAndGroupTheirRadios)
{
    HWND push = make("Button", BS_PUSHBUTTON, 1);
    SendMessage(push, BM_CLICK, 0, 0);
    EXPECT_EQ(count(WM_COMMAND, MAKEWPARAM(1, BN_CLICKED)), 1);
    // The lParam of a control's WM_COMMAND is the control's own handle. back() is the note from
    // the click just made.
    EXPECT_EQ(HWND(g_notes.back().lParam), push);

    HWND check = make("Button", BS_AUTOCHECKBOX, 2);
    SendMessage(check, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
    HWND manual = make("Button", BS_CHECKBOX, 3);
    SendMessage(manual, BM_CLICK, 0, 0);
    // BS_CHECKBOX is not automatic: the click is reported, but the check state is left for the
    // program to change.
    EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));    // the program sets it
    EXPECT_EQ(count(WM_COMMAND, MAKEWPARAM(3, BN_CLICKED)), 1);

    // WS_GROUP on r1 starts a group of r1 and r2, and on r3 starts the next group. Trace: r3 is
    // checked; clicking r1 checks r1; clicking r2 checks r2 and clears r1; r3 is left alone.
    HWND r1 = make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 11);
    HWND r2 = make("Button", BS_AUTORADIOBUTTON, 12);
    HWND r3 = make("Button", BS_AUTORADIOBUTTON | WS_GROUP, 13);    // the next group
    SendMessage(r3, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(r1, BM_CLICK, 0, 0);
    SendMessage(r2, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
    EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
    EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
    // Works by id through the parent: it checks 11 and clears every other id from 11 to 12.
    CheckRadioButton(parent, 11, 12, 11);
    EXPECT_EQ(IsDlgButtonChecked(parent, 11), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(parent, 12), BST_UNCHECKED);
}

TEST_F(ControlTest, ClickingAButtonWithTheMouseReachesItsParent)
{
    HWND push = make("Button", BS_PUSHBUTTON, 4);
    send_mouse(push, WM_LBUTTONDOWN, 5, 5);
    send_mouse(push, WM_LBUTTONUP, 5, 5);
    run_pending_messages();
    EXPECT_EQ(count(WM_COMMAND, MAKEWPARAM(4, BN_CLICKED)), 1);
}

TEST_F(ControlTest, ComboBoxListAndSelectionNotifications)
{
    HWND c = make("ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, 320, "", 120, 150);
    // Without CBS_SORT the items keep their order of adding: X at 0, x at 1, Y at 2 and Moment at
    // 3.
    for (const char* s : {"X", "x", "Y", "Moment"})
        SendMessage(c, CB_ADDSTRING, 0, LPARAM(s));
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 4);
    g_notes.clear();
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 3, 0), 3);
    // CB_SETCURSEL returns the index it selected but sends no CBN_SELCHANGE to the parent.
    EXPECT_EQ(count(WM_COMMAND, MAKEWPARAM(320, CBN_SELCHANGE)), 0);    // not for the program's own change
    EXPECT_EQ(text_of(c), "Moment");
    char item[16];
    // CB_GETLBTEXT returns the length copied, 1 here. The 16-byte buffer holds every item this
    // test adds.
    EXPECT_EQ(SendMessage(c, CB_GETLBTEXT, 1, LPARAM(item)), 1);
    EXPECT_STREQ(item, "x");
    // Index -1 searches from the start. "y" is expected to find "Y" at 2 rather than fail, so
    // exact matching ignores case.
    EXPECT_EQ(SendMessage(c, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("y")), 2);
    // CB_FINDSTRING matches a prefix, again ignoring case: "mom" finds "Moment" at 3.
    EXPECT_EQ(SendMessage(c, CB_FINDSTRING, WPARAM(-1), LPARAM("mom")), 3);
    EXPECT_EQ(SendMessage(c, CB_SETCURSEL, 9, 0), CB_ERR);
    // An index out of range returns CB_ERR and also leaves the combo box with no selection.
    EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), -1);
    // Setting the index on the QComboBox behind the control counts as the user's choice, and
    // unlike CB_SETCURSEL it is reported to the parent.
    qobject_cast<QComboBox*>(window_widget(c))->setCurrentIndex(1);    // as the user picks it
    EXPECT_EQ(count(WM_COMMAND, MAKEWPARAM(320, CBN_SELCHANGE)), 1);
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);

    // "b", "C", "a" are expected to sort as a, b, C, which is order ignoring case. A plain byte
    // order would have put "C" first.
    HWND sorted = make("ComboBox", CBS_DROPDOWNLIST | CBS_SORT, 321);
    for (const char* s : {"b", "C", "a"})
        SendMessage(sorted, CB_ADDSTRING, 0, LPARAM(s));
    SendMessage(sorted, CB_GETLBTEXT, 0, LPARAM(item));
    EXPECT_STREQ(item, "a");
    SendMessage(sorted, CB_GETLBTEXT, 2, LPARAM(item));
    EXPECT_STREQ(item, "C");
}

TEST_F(ControlTest, ListBoxItemsAndSelection)
{
    HWND l = make("ListBox", LBS_NOTIFY | WS_VSCROLL, 330, "", 120, 100);
    for (const char* s : {"one", "two", "three"})
        SendMessage(l, LB_ADDSTRING, 0, LPARAM(s));
    // Inserting "zero" at 0 pushes the rest down, giving zero, one, two, three, so index 2 holds
    // "two".
    SendMessage(l, LB_INSERTSTRING, 0, LPARAM("zero"));
    EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 4);
    SendMessage(l, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    char buf[16];
    SendMessage(l, LB_GETTEXT, 2, LPARAM(buf));
    EXPECT_STREQ(buf, "two");
    SendMessage(l, LB_SETITEMDATA, 2, 77);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 2, 0), 77);
    // LB_DELETESTRING returns the number of items left: 3.
    EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, 7, LPARAM(buf)), LB_ERR);
}

TEST_F(ControlTest, ProgressBarStepsAndWraps)
{
    HWND p = make("msctls_progress32", 0, 400);
    // PBM_SETRANGE returns the range it replaces, packed as low and high words. A new bar's range
    // is expected to be 0..100.
    EXPECT_EQ(SendMessage(p, PBM_SETRANGE, 0, MAKELPARAM(0, 50)), MAKELONG(0, 100));
    SendMessage(p, PBM_SETSTEP, 20, 0);
    SendMessage(p, PBM_SETPOS, 30, 0);
    // PBM_STEPIT returns the position before the step: 30. The step of 20 then brings it to 50,
    // the top.
    EXPECT_EQ(SendMessage(p, PBM_STEPIT, 0, 0), 30);
    EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 50);
    SendMessage(p, PBM_STEPIT, 0, 0);
    // The next step would reach 70, which is past the top of 50; it comes back as 20, that is 70 −
    // 50.
    EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 20);    // past the end it starts over
    // PBM_SETPOS returns the old position, 20, and holds 500 at the top of the range, 50.
    EXPECT_EQ(SendMessage(p, PBM_SETPOS, 500, 0), 20);
    EXPECT_EQ(SendMessage(p, PBM_GETPOS, 0, 0), 50);
}

// Counts the paints a widget gets and keeps the region of each.
struct PaintCounter : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

// What the screen shows of a widget: its part of the window's painted surface.
QImage on_screen(QWidget* w)
{
    QWidget* top = w->window();
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(top->winId()).toImage();
    return shown.copy(QRect(w->mapTo(top, QPoint(0, 0)), w->size())).convertToFormat(QImage::Format_RGB32);
}

// Runs the loop until the counter has seen a paint, for at most a second.
void run_until_painted(const PaintCounter& paints)
{
    QElapsedTimer clock;
    clock.start();
    while (paints.regions.empty() && clock.elapsed() < 1000)
        run_messages_for(2);
}

TEST_F(ControlTest, ProgressBarPaintsWhatChangedWhenTheLoopNextPaints)
{
    // With the range 0..150 on a 300-pixel bar, one unit of position moves the fill about 2
    // pixels.
    HWND p = make("msctls_progress32", 0, 400, "", 300, 20);
    SendMessage(p, PBM_SETRANGE32, 0, 150);
    run_pending_messages();
    QWidget* bar = window_widget(p);
    PaintCounter paints;
    bar->installEventFilter(&paints);
    int before = 0;
    for (int pos : {1, 40, 41, 90, 91, 149}) {
        SCOPED_TRACE(pos);
        paints.regions.clear();
        SendMessage(p, PBM_SETPOS, pos, 0);
        // PBM_SETPOS alone paints nothing; the paint only comes when the loop runs.
        EXPECT_TRUE(paints.regions.empty());    // not at once
        run_until_painted(paints);
        ASSERT_EQ(paints.regions.size(), 1u);    // when the loop paints
        // One step on paints a strip round the end of the fill, not the bar.
        if (pos == before + 1 && before > 0) {
            EXPECT_LT(paints.regions[0].boundingRect().width(), bar->width() / 10);
        }
        before = pos;
    }
    // Many steps in a row, as a long operation makes them between its polls, share few paints.
    paints.regions.clear();
    // Fifty positions are set, each followed by a run of pending messages. The check below then
    // expects fewer than 10 paints for all of them together.
    for (int pos = 50; pos < 100; ++pos) {
        SendMessage(p, PBM_SETPOS, pos, 0);
        run_pending_messages();
    }
    EXPECT_LT(paints.regions.size(), 10u);
    // The regions are cleared only after the last position is set, and run_until_painted then
    // waits for its paint. This way the grab below shows position 149.
    SendMessage(p, PBM_SETPOS, 149, 0);
    paints.regions.clear();
    run_until_painted(paints);
    bar->removeEventFilter(&paints);
    // What the steps left on the screen is what a bar painted at once at the end shows.
    HWND fresh = make("msctls_progress32", 0, 401, "", 300, 20);
    MoveWindow(fresh, 10, 60, 300, 20, TRUE);
    SendMessage(fresh, PBM_SETRANGE32, 0, 150);
    SendMessage(fresh, PBM_SETPOS, 149, 0);
    run_pending_messages();
    EXPECT_EQ(on_screen(bar), on_screen(window_widget(fresh)));
    // Moving the fresh bar to 100 must make the two grabs differ; otherwise an equality above
    // could come from a comparison that ignores the fill. The paint is waited for before grabbing.
    SendMessage(fresh, PBM_SETPOS, 100, 0);    // and the comparison sees the fill
    paints.regions.clear();
    window_widget(fresh)->installEventFilter(&paints);
    run_until_painted(paints);
    window_widget(fresh)->removeEventFilter(&paints);
    EXPECT_NE(on_screen(bar), on_screen(window_widget(fresh)));
}

// A change the screen cannot show paints nothing: steps within one pixel of the fill, and a new
// range of a bar that stays empty, as each step of a long operation starts with.
TEST_F(ControlTest, ProgressBarPaintsOnlyWhenWhatItShowsChanges)
{
    HWND p = make("msctls_progress32", 0, 400, "", 300, 20);
    // 30000 units over the 298 pixels inside the edge come to about 100 units per pixel, so moves
    // of 1 to 10 units stay well under one pixel.
    SendMessage(p, PBM_SETRANGE32, 0, 30000);    // about a hundred steps a pixel
    SendMessage(p, PBM_SETPOS, 10000, 0);
    run_pending_messages();
    QWidget* bar = window_widget(p);
    PaintCounter paints;
    bar->installEventFilter(&paints);
    // Counts the paints that follow one message, after 50 ms of the loop have run.
    auto paints_after = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        paints.regions.clear();
        SendMessage(p, message, wParam, lParam);
        run_messages_for(50);
        return paints.regions.size();
    };
    for (int pos : {10001, 10005, 10010})
        EXPECT_EQ(paints_after(PBM_SETPOS, WPARAM(pos), 0), 0u) << pos;
    EXPECT_EQ(paints_after(PBM_SETPOS, 20000, 0), 1u) << "the fill moves on";
    EXPECT_EQ(paints_after(PBM_SETPOS, 0, 0), 1u) << "the bar empties";
    // The position is 0, so the fill stays empty under any range and nothing is painted.
    EXPECT_EQ(paints_after(PBM_SETRANGE32, 0, 60000), 0u) << "still empty";
    // A range of 0..0 has no span to fill by, and the bar is expected to repaint as busy.
    EXPECT_GE(paints_after(PBM_SETRANGE32, 0, 0), 1u) << "a bar without a range is busy";
    EXPECT_GE(paints_after(PBM_SETRANGE32, 0, 10), 1u);
    SendMessage(p, PBM_SETPOS, 5, 0);
    // Position 5 over 0..10 fills about half of the face (149 columns). Over 0..20 it fills a
    // quarter (74 columns), so the bar must repaint.
    EXPECT_GE(paints_after(PBM_SETRANGE32, 0, 20), 1u) << "the same position fills half as far";
    bar->removeEventFilter(&paints);
}

// The bar shows its position as the system's bar does: a one-pixel sunken edge round the face,
// and the part of the face the position has reached filled in the bar colour, reached whether
// the bar is painted at once or step by step.
TEST_F(ControlTest, ProgressBarFillsTheFaceAsFarAsThePositionReaches)
{
    struct bar_case {
        int low, high;
        std::vector<int> steps;    // positions set one after another; the last is looked at
    };
    // The cases cover the empty bar, one unit, stepping up, a move back down (10, then 4), a range
    // below zero, a sub-pixel step in a large range, and stepping to a full bar over an uneven
    // range.
    const bar_case cases[] = {
        {0, 10, {0}},          {0, 10, {1}},          {0, 10, {0, 1, 2, 3, 4, 5}},
        {0, 10, {3, 7, 10}},   {0, 10, {10, 4}},      {0, 150, {40, 41, 90, 91, 149}},
        {-50, 50, {-50, 0}},   {0, 30000, {10001}},   {0, 7, {1, 2, 3, 4, 5, 6, 7}},
    };
    const int width = 300, height = 20;
    int id = 410;
    for (const bar_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " at " << c.steps.back());
        HWND p = make("msctls_progress32", 0, id++, "", width, height);
        SendMessage(p, PBM_SETRANGE32, WPARAM(c.low), LPARAM(c.high));
        QWidget* bar = window_widget(p);
        PaintCounter paints;
        bar->installEventFilter(&paints);
        for (int pos : c.steps) {
            paints.regions.clear();
            SendMessage(p, PBM_SETPOS, WPARAM(pos), 0);
            // The loop runs after each position, so the final picture comes from paints made step
            // by step rather than from one paint at the end.
            run_messages_for(40);
        }
        bar->removeEventFilter(&paints);
        const QImage shown = on_screen(bar);
        const QPalette& colours = bar->palette();
        // The expected sunken edge is dark on the top and left and light on the bottom and right.
        // The fill colour is the highlight colour and the empty face is the button colour.
        const QRgb dark = colours.color(QPalette::Dark).rgb(), light = colours.color(QPalette::Light).rgb();
        const QRgb fill = colours.color(QPalette::Highlight).rgb(), face = colours.color(QPalette::Button).rgb();
        // If the palette gave equal colours, the pixel checks below could not tell the parts
        // apart, so the case stops here.
        ASSERT_NE(fill, face);
        ASSERT_NE(dark, light);
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(shown.pixel(x, 0), dark) << "top edge at " << x;
            EXPECT_EQ(shown.pixel(x, height - 1), light) << "bottom edge at " << x;
        }
        for (int y = 1; y < height - 1; ++y) {
            EXPECT_EQ(shown.pixel(0, y), dark) << "left edge at " << y;
            EXPECT_EQ(shown.pixel(width - 1, y), light) << "right edge at " << y;
        }
        // The number of face columns the fill reaches, out of the 298 inside the edge, rounded
        // down. Examples: 0..150 at 149 gives 149 × 298 / 150 = 296; −50..50 at 0 gives 50 × 298 /
        // 100 = 149. The product is taken in 64 bits so large ranges cannot overflow it.
        const int reach = int((qint64(c.steps.back()) - c.low) * (width - 2) / (c.high - c.low));
        int wrong = 0;
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x)
                wrong += shown.pixel(x, y) != (x - 1 < reach ? fill : face);
        // All mismatching face pixels are summed into one count, so a wrong case gives one failure
        // instead of thousands.
        EXPECT_EQ(wrong, 0) << "the fill should reach " << reach << " columns";
        DestroyWindow(p);
    }
}

// A bar colour set by the program fills the reached part.
TEST_F(ControlTest, ProgressBarFillsInTheColourTheProgramGives)
{
    HWND p = make("msctls_progress32", 0, 420, "", 200, 16);
    // Range 0..4 at position 2 fills half of the 198 face columns, 99 of them. x = 50 then falls
    // in the fill and x = 150 in the empty face.
    SendMessage(p, PBM_SETRANGE32, 0, 4);
    SendMessage(p, PBM_SETPOS, 2, 0);
    SendMessage(p, PBM_SETBARCOLOR, 0, LPARAM(RGB(0, 128, 0)));
    run_messages_for(40);
    const QImage shown = on_screen(window_widget(p));
    EXPECT_EQ(shown.pixel(50, 8), qRgb(0, 128, 0));
    EXPECT_EQ(shown.pixel(150, 8), window_widget(p)->palette().color(QPalette::Button).rgb());
}

TEST_F(ControlTest, ScrollBarKeepsTheProgramsRangeAndReportsWithoutMoving)
{
    HWND sb = make("Scrollbar", SBS_VERT, 310, "", 16, 200);
    // The fields in order are size, mask, min 0, max 99, page 10, position 95 and track 0. The
    // highest position a page of 10 allows is 99 − 10 + 1 = 90, so 95 is cut back to 90, which is
    // also the value returned.
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 10, 95, 0};
    EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &si, TRUE), 90);    // the last page starts at 90
    SCROLLINFO out{sizeof out, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(sb, SB_CTL, &out);
    EXPECT_EQ(out.nMax, 99);
    EXPECT_EQ(out.nPage, 10u);
    EXPECT_EQ(out.nPos, 90);
    SetScrollPos(sb, SB_CTL, 40, TRUE);
    g_notes.clear();
    // A page step triggered on the QScrollBar counts as the user's click.
    qobject_cast<QScrollBar*>(window_widget(sb))->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_GE(g_notes.size(), 1u);
    EXPECT_EQ(g_notes[0].msg, UINT(WM_VSCROLL));
    EXPECT_EQ(LOWORD(g_notes[0].wParam), SB_PAGEDOWN);
    EXPECT_EQ(HWND(g_notes[0].lParam), sb);
    // The bar stays at 40 after the click: it only moves when the program sets a new position.
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 40);    // the program moves it, not the click
}

TEST_F(ControlTest, AWindowsOwnScrollBarsSitOutsideItsClientArea)
{
    // Uses the parent's own class, so anything this window sends also ends up in g_notes through
    // parent_proc.
    HWND view = CreateWindowEx(0, "Control Parent", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 200,
                               150, parent, nullptr, nullptr, nullptr);
    RECT r;
    GetClientRect(view, &r);
    // Both client sizes come out smaller than the 200 x 150 window, because the bars take their
    // space from the client area.
    EXPECT_LT(r.right, 200);
    EXPECT_LT(r.bottom, 150);
    // 300 lies inside the allowed positions (0 to 1000 − 100 + 1 = 901), so it is kept as given.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 1000, 100, 300, 0};
    SetScrollInfo(view, SB_VERT, &si, TRUE);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 300);
    int kids = 0;
    // A lambda with no captures converts to the enumeration callback. It counts every child window
    // into the int that lp points to.
    EnumChildWindows(view, [](HWND, LPARAM lp) -> BOOL { ++*reinterpret_cast<int*>(lp); return TRUE; }, LPARAM(&kids));
    EXPECT_EQ(kids, 0);    // the bars are no children of the window
}

TEST_F(ControlTest, ToolbarButtonsCommandsStatesAndTips)
{
    // The fields in order are image index, command, state, style, padding, data and string. The
    // separator sits in the middle, so command 4204 is at index 2.
    TBBUTTON buttons[] = {
        {0, 196, TBSTATE_ENABLED, BYTE(TBSTYLE_BUTTON), {}, 0, 0},
        {0, 0, 0, BYTE(TBSTYLE_SEP), {}, 0, 0},
        {1, 4204, TBSTATE_ENABLED, BYTE(TBSTYLE_BUTTON), {}, 0, 0},
    };
    // The arguments give the bar id 856, 2 images, no module, bitmap 0, 3 buttons, buttons of 25 x
    // 24 and images of 18 x 17. Id 856 comes back later as the wParam of the tip request.
    HWND bar = CreateToolbarEx(parent, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN, 856, 2,
                               nullptr, 0, buttons, 3, 25, 24, 18, 17, sizeof(TBBUTTON));
    ASSERT_TRUE(bar);
    EXPECT_EQ(SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(bar, TB_COMMANDTOINDEX, 4204, 0), 2);
    SendMessage(bar, TB_CHECKBUTTON, 4204, MAKELONG(TRUE, 0));
    EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONCHECKED, 4204, 0));
    SendMessage(bar, TB_ENABLEBUTTON, 196, MAKELONG(FALSE, 0));
    EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONENABLED, 196, 0));
    // TB_SETSTATE replaces the whole state, not single bits, so after it TB_GETSTATE reports
    // exactly TBSTATE_ENABLED.
    SendMessage(bar, TB_SETSTATE, 196, MAKELONG(TBSTATE_ENABLED, 0));
    EXPECT_EQ(SendMessage(bar, TB_GETSTATE, 196, 0), TBSTATE_ENABLED);

    auto* qbar = qobject_cast<QToolBar*>(window_widget(bar));
    QToolButton* first = nullptr;
    // The Qt button for each toolbar command is found by its "velm_command" property, which holds
    // the command id.
    for (QToolButton* b : qbar->findChildren<QToolButton*>())
        if (b->property("velm_command").toInt() == 196)
            first = b;
    ASSERT_TRUE(first);
    g_notes.clear();
    first->click();
    // The click is posted, as a menu choice is, and runs from the program's loop.
    EXPECT_EQ(count(WM_COMMAND, MAKEWPARAM(196, 0)), 0);
    run_pending_messages();
    EXPECT_EQ(count(WM_COMMAND, MAKEWPARAM(196, 0)), 1);
    EXPECT_EQ(HWND(g_notes.back().lParam), bar);

    // A tooltip event sent straight to the button must bring exactly one TTN_NEEDTEXT. Its wParam
    // carries the toolbar's id, 856.
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), first->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(first, &tip);
    EXPECT_EQ(count_notify(TTN_NEEDTEXT), 1);
    EXPECT_EQ(g_notes.back().wParam, 856u);
}

// A picture button has the tip its parent gives for its id when asked with TTN_NEEDTEXT, and no
// tip when the parent gives none; a button on a toolbar is answered by the bar's owner.
TEST_F(ControlTest, APushButtonShowsTheTipItsParentGivesForItsId)
{
    // An empty toolbar with id 857, built only to hold the button in the third case. The bar's
    // owner is the fixture's parent, so parent_proc answers for it too.
    HWND bar = CreateToolbarEx(parent, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN, 857, 0,
                               nullptr, 0, nullptr, 0, 25, 24, 18, 17, sizeof(TBBUTTON));
    ASSERT_TRUE(bar);
    struct Case {
        const char* what;
        HWND on;
        int id;
        const char* answer;    // what the parent gives (nullptr: nothing)
    };
    const Case cases[] = {
        {"the parent gives nothing", parent, 5033, nullptr},
        {"on a window", parent, 202, "Show the detail report of a member"},
        {"on a toolbar", bar, 203, "Show the diagrams of one member"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A picture button 22 x 60 is made on whichever window the case names, with the case's id.
        HWND button = CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_BITMAP, 3, 3, 22, 60, c.on,
                                     reinterpret_cast<HMENU>(intptr_t(c.id)), nullptr, nullptr);
        QWidget* widget = window_widget(button);
        ASSERT_TRUE(widget);
        QToolTip::hideText();
        // Any tip left from the previous case is hidden and waited out, for up to 3 seconds.
        // Otherwise the visibility check would see the old tip.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
        g_tip_ids.clear();
        // In the first case this is nullptr, so parent_proc hands back no text.
        g_tip_text = c.answer;
        QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(widget, &tip);
        // Requires exactly one request carrying the button's own id, even on the toolbar and even
        // when no text comes back.
        EXPECT_EQ(g_tip_ids, std::vector<UINT_PTR>{UINT_PTR(c.id)}) << "the parent is asked once, for the id";
        if (c.answer) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), QString(c.answer));
        } else {
            EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
        }
        DestroyWindow(button);
    }
    QToolTip::hideText();
}

TEST_F(ControlTest, StatusBarPartsAndTexts)
{
    HWND sb = CreateStatusWindow(WS_CHILD | WS_VISIBLE, "Ready", parent, 870);
    ASSERT_TRUE(sb);
    // Each number is a part's right edge: 200, then 400, and -1, which runs to the bar's right
    // end.
    int parts[] = {200, 400, -1};
    SendMessage(sb, SB_SETPARTS, 3, LPARAM(parts));
    SendMessage(sb, SB_SETTEXT, 1, LPARAM("\tJoint 3"));
    char buf[64];
    // SB_GETTEXT returns the length in its LOWORD. "\tJoint 3" counts as 8 characters, and the
    // leading tab is kept in the text read back.
    EXPECT_EQ(LOWORD(uintptr_t(SendMessage(sb, SB_GETTEXT, 1, LPARAM(buf)))), 8);
    EXPECT_STREQ(buf, "\tJoint 3");
    // Only parts 0 to 2 exist, so setting text in part 5 fails.
    EXPECT_FALSE(SendMessage(sb, SB_SETTEXT, 5, LPARAM("x")));
    RECT r, pr;
    GetWindowRect(sb, &r);
    GetClientRect(parent, &pr);
    // The bottom of the parent's client area in screen coordinates. The status bar's outer bottom
    // edge must lie on it.
    POINT bottom{0, pr.bottom};
    ClientToScreen(parent, &bottom);
    EXPECT_EQ(r.bottom, bottom.y);    // along the parent's bottom edge
}

TEST_F(ControlTest, HeaderItemsAndDividerDrag)
{
    // Three items of 100 pixels each put the dividers at 100, 200 and 300.
    HWND h = make("SysHeader32", HDS_BUTTONS | HDS_HORZ, 300, "", 400, 20);
    for (int i = 0; i < 3; ++i) {
        HDITEM item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.pszText = const_cast<char*>("Col");
        item.cxy = 100;
        item.fmt = HDF_STRING | HDF_CENTER;
        SendMessage(h, HDM_INSERTITEM, WPARAM(i), LPARAM(&item));
    }
    EXPECT_EQ(SendMessage(h, HDM_GETITEMCOUNT, 0, 0), 3);
    g_notes.clear();
    HDITEM rename{};
    rename.mask = HDI_TEXT;
    rename.pszText = const_cast<char*>("X (m)");
    SendMessage(h, HDM_SETITEM, 0, LPARAM(&rename));
    EXPECT_EQ(count_notify(HDN_ITEMCHANGED), 0);    // a new title is not a new width

    // Drag the first divider from 100 to 140: tracking, then one change after the release.
    send_mouse(h, WM_LBUTTONDOWN, 100, 5);
    // Each move with the button held gives one HDN_TRACK: 2 in all, then one ENDTRACK and one
    // ITEMCHANGED after the release.
    send_mouse(h, WM_MOUSEMOVE, 120, 5, MK_LBUTTON);
    send_mouse(h, WM_MOUSEMOVE, 140, 5, MK_LBUTTON);
    send_mouse(h, WM_LBUTTONUP, 140, 5);
    run_pending_messages();
    EXPECT_EQ(count_notify(HDN_BEGINTRACK), 1);
    EXPECT_EQ(count_notify(HDN_TRACK), 2);
    EXPECT_EQ(count_notify(HDN_ENDTRACK), 1);
    EXPECT_EQ(count_notify(HDN_ITEMCHANGED), 1);
    HDITEM got{};
    got.mask = HDI_WIDTH;
    SendMessage(h, HDM_GETITEM, 0, LPARAM(&got));
    EXPECT_EQ(got.cxy, 140);

    // The owner refuses the drag of the second divider.
    send_mouse(h, WM_LBUTTONDOWN, 240, 5);
    send_mouse(h, WM_MOUSEMOVE, 260, 5, MK_LBUTTON);
    send_mouse(h, WM_LBUTTONUP, 260, 5);
    run_pending_messages();
    got.mask = HDI_WIDTH;
    SendMessage(h, HDM_GETITEM, 1, LPARAM(&got));
    EXPECT_EQ(got.cxy, 100);

    g_notes.clear();
    // Item 2 now spans 240 to 340, so a press at 300 lands inside it rather than on a divider, and
    // the click is reported as HDN_ITEMCLICK.
    send_mouse(h, WM_LBUTTONDOWN, 300, 5);
    send_mouse(h, WM_LBUTTONUP, 300, 5);
    run_pending_messages();
    EXPECT_EQ(count_notify(HDN_ITEMCLICK), 1);
}

// A heading wider than its item shows its beginning, cut at the right, whatever its alignment:
// the item's first pixels are those of the same heading left-aligned in a wide item.
TEST_F(ControlTest, AHeadingWiderThanItsItemIsCutAtTheRight)
{
    const char* text = "Inertia[in^4]";
    for (int fmt : {HDF_CENTER, HDF_RIGHT}) {
        HWND h = make("SysHeader32", HDS_BUTTONS | HDS_HORZ, 300, "", 400, 20);
        struct Item {
            int width;
            int fmt;
        };
        // The first item is 60 pixels wide and uses the format under test. The second holds the
        // same text left-aligned and starts at x = 60, with room for the whole text.
        const Item items[] = {{60, fmt}, {300, HDF_LEFT}};
        for (int i = 0; i < 2; ++i) {
            HDITEM item{};
            item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
            item.pszText = const_cast<char*>(text);
            item.cxy = items[i].width;
            item.fmt = HDF_STRING | items[i].fmt;
            SendMessage(h, HDM_INSERTITEM, WPARAM(i), LPARAM(&item));
        }
        const QImage shot = render_window(h);
        // Needs at least 360 columns so that the wide item's region from 60 to 113 lies inside the
        // image.
        ASSERT_GE(shot.width(), 360);
        int differing = 0, inked = 0;
        // Compares the first 54 columns of the narrow item with columns 60 to 113 of the wide one,
        // stopping short of the narrow item's right end at 60. The last row is left out. The inked
        // count, pixels with lightness below 128, ensures two blank items cannot pass.
        for (int x = 0; x < 54; ++x)
            for (int y = 0; y < shot.height() - 1; ++y) {
                differing += shot.pixel(x, y) != shot.pixel(60 + x, y);
                inked += QColor(shot.pixel(x, y)).lightness() < 128;
            }
        EXPECT_GT(inked, 20) << "format " << fmt << ": the cut heading shows";
        EXPECT_EQ(differing, 0) << "format " << fmt << ": it begins as the left-aligned one does";
        DestroyWindow(h);
    }
}

TEST_F(ControlTest, TrackbarAndUpDown)
{
    HWND t = make("msctls_trackbar32", TBS_AUTOTICKS | TBS_TOP, 500, "", 200, 30);
    SendMessage(t, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    g_notes.clear();
    // The true wParam asks for a redraw. Even so, moving the trackbar from the program sends
    // nothing to the parent.
    SendMessage(t, TBM_SETPOS, TRUE, 4);
    EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 4);
    EXPECT_TRUE(g_notes.empty());    // the program's own move is not reported

    HWND buddy = make("Edit", WS_BORDER, 501, "5");
    HWND ud = make("msctls_updown32", UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 502, "", 16, 24);
    SendMessage(ud, UDM_SETBUDDY, WPARAM(buddy), 0);
    // UDM_SETRANGE takes the maximum in the low word and the minimum in the high word, so this
    // sets 1..9. Setting the position to 8 writes "8" into the buddy, as UDS_SETBUDDYINT asks.
    SendMessage(ud, UDM_SETRANGE, 0, MAKELPARAM(9, 1));
    SendMessage(ud, UDM_SETPOS, 0, MAKELPARAM(8, 0));
    EXPECT_EQ(text_of(buddy), "8");
    auto buttons = window_widget(ud)->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // The up button is found by the object name "up". Two clicks go 8 to 9, then hold at 9, yet
    // both are reported as UDN_DELTAPOS.
    for (QAbstractButton* b : buttons)
        if (b->objectName() == "up") {
            b->click();
            b->click();
        }
    EXPECT_EQ(text_of(buddy), "9");    // held at the top of the range
    EXPECT_EQ(count_notify(UDN_DELTAPOS), 2);
    SetWindowText(buddy, "abc");
    // With text that is not a number in the buddy, the up-down is expected to report an error by a
    // nonzero HIWORD from UDM_GETPOS.
    EXPECT_NE(HIWORD(uintptr_t(SendMessage(ud, UDM_GETPOS, 0, 0))), 0);
}

TEST_F(ControlTest, StaticTextAndF1AsksTheParentForHelp)
{
    HWND s = make("Static", SS_RIGHT, 14100, "a blank");
    EXPECT_EQ(text_of(s), "a blank");
    SetWindowText(s, "Joint");
    EXPECT_EQ(text_of(s), "Joint");

    // Static, so that the lambda, which captures nothing and so converts to a window procedure,
    // can still write to it.
    static int help_id = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_HELP)
            help_id = reinterpret_cast<HELPINFO*>(lParam)->iCtrlId;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    };
    wc.lpszClassName = "Help Parent";
    RegisterClass(&wc);
    HWND hp = CreateWindowEx(0, "Help Parent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                             nullptr, nullptr, nullptr);
    // The edit lives on a window of its own, outside the fixture's parent, so it is destroyed by
    // hand at the end. F1 on it must bring WM_HELP to that window with the edit's id, 5042.
    HWND e = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, hp,
                            reinterpret_cast<HMENU>(intptr_t(5042)), nullptr, nullptr);
    SetFocus(e);
    send_key(e, VK_F1);
    run_pending_messages();
    EXPECT_EQ(help_id, 5042);
    DestroyWindow(hp);
}

TEST_F(ControlTest, CharactersAndKeysSentByTheProgramActOnTheEdit)
{
    HWND e = make("Edit", WS_BORDER, 203, "ac");
    SendMessage(e, EM_SETSEL, 1, 1);
    // With the caret at 1, between "a" and "c", the character is inserted there, giving "abc".
    SendMessage(e, WM_CHAR, 'b', 0);    // typing over, as a sheet does
    EXPECT_EQ(text_of(e), "abc");
    SendMessage(e, WM_KEYDOWN, VK_HOME, 0);
    DWORD s = 0;
    SendMessage(e, EM_GETSEL, WPARAM(&s), 0);
    EXPECT_EQ(s, 0u);
    SendMessage(e, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(e, EM_GETSEL, WPARAM(&s), 0);
    EXPECT_EQ(s, 1u);
    // The caret is at 1 after Home and Right, so backspace removes the "a" before it, leaving
    // "bc".
    SendMessage(e, WM_CHAR, '\b', 0);
    EXPECT_EQ(text_of(e), "bc");
}

TEST_F(ControlTest, ToolbarImagesAreCutFromTheStrip)
{
    // A strip of three 18 x 17 images: red, green, blue.
    HDC screen = GetDC(parent);
    // A strip 54 x 17 pixels, made compatible with the window's screen DC, holds three 18-pixel
    // images side by side.
    HBITMAP strip = CreateCompatibleBitmap(screen, 54, 17);
    ReleaseDC(parent, screen);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, strip);
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        RECT r{i * 18, 0, i * 18 + 18, 17};
        HBRUSH b = CreateSolidBrush(colours[i]);
        FillRect(mem, &r, b);
        DeleteObject(b);
    }
    // The strip is taken out of the memory DC before the DC is deleted, so the toolbar receives a
    // bitmap that no DC holds.
    SelectObject(mem, old);
    DeleteDC(mem);
    // Image index 2 is the third image, the blue one, even though the count given to
    // CreateToolbarEx is 2. Pixel (9, 8) is near the middle of the 18 x 17 icon.
    TBBUTTON buttons[] = {{2, 301, TBSTATE_ENABLED, BYTE(TBSTYLE_BUTTON), {}, 0, 0}};
    // A null module with the bitmap handle in the id slot hands the strip itself to the toolbar.
    HWND bar = CreateToolbarEx(parent, WS_CHILD | WS_VISIBLE, 857, 2, nullptr, UINT_PTR(strip), buttons, 1, 25, 24,
                               18, 17, sizeof(TBBUTTON));
    QToolButton* button = nullptr;
    for (QToolButton* b : window_widget(bar)->findChildren<QToolButton*>())
        if (b->property("velm_command").toInt() == 301)
            button = b;
    ASSERT_TRUE(button);
    QImage icon = button->icon().pixmap(QSize(18, 17)).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(QColor(icon.pixel(9, 8)), QColor(0, 0, 255));    // image 2, past the count of 2 given
    DeleteObject(strip);
}

// The picture of a toolbar button, as the toolbar's icon holds it.
QPixmap button_picture(HWND bar, int command)
{
    for (QToolButton* b : window_widget(bar)->findChildren<QToolButton*>())
        if (b->property("velm_command").toInt() == command)
            return b->icon().pixmap(QSize(18, 17));
    return QPixmap();
}

TEST_F(ControlTest, ToolbarsMadeAgainFromAResourceStripShareItsPictures)
{
    // The toolkit keeps what it makes of an icon's picture (scaled, greyed) by picture: a bar
    // made again from copies would add to that store every time the active child changes.
    static char module_tag;
    // The address of a local static serves as the module handle. Both bars name the same module
    // and resource 817, with 29 images.
    const HINSTANCE module = reinterpret_cast<HINSTANCE>(&module_tag);
    TBBUTTON buttons[] = {{1, 101, TBSTATE_ENABLED, BYTE(TBSTYLE_BUTTON), {}, 0, 0}};
    HWND first = CreateToolbarEx(parent, WS_CHILD | WS_VISIBLE, 815, 29, module, 817, buttons, 1, 25, 24, 18, 17,
                                 sizeof(TBBUTTON));
    const QPixmap shown = button_picture(first, 101);
    ASSERT_FALSE(shown.isNull());
    DestroyWindow(first);
    HWND again = CreateToolbarEx(parent, WS_CHILD | WS_VISIBLE, 815, 29, module, 817, buttons, 1, 25, 24, 18, 17,
                                 sizeof(TBBUTTON));
    // Equal cache keys mean the second bar holds the very same picture data as the first, not a
    // copy of it.
    EXPECT_EQ(button_picture(again, 101).cacheKey(), shown.cacheKey());
}

namespace {
int g_draws = 0;
UINT g_draw_id = 0;
// Answers WM_DRAWITEM by filling the item's rectangle in green. It keeps the number of draws and
// the id of the control last drawn.
LRESULT drawing_parent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        ++g_draws;
        g_draw_id = dis->CtlID;
        HBRUSH b = CreateSolidBrush(RGB(0, 128, 0));
        FillRect(dis->hDC, &dis->rcItem, b);
        DeleteObject(b);
        return TRUE;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
} // namespace

TEST_F(ControlTest, AnOwnerDrawnButtonIsDrawnByItsParent)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = drawing_parent;
    wc.lpszClassName = "Drawing Parent";
    RegisterClass(&wc);
    HWND p = CreateWindowEx(0, "Drawing Parent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                            nullptr, nullptr, nullptr);
    // The owner-drawn button with id 77 sits on its own parent window, so it is destroyed with
    // that window at the end. Pixel (20, 10) is the middle of its 40 x 20 rectangle.
    HWND b = CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 40, 20, p,
                            reinterpret_cast<HMENU>(intptr_t(77)), nullptr, nullptr);
    QImage shot = render_window(b);
    EXPECT_GE(g_draws, 1);
    EXPECT_EQ(g_draw_id, 77u);
    EXPECT_EQ(QColor(shot.pixel(20, 10)), QColor(0, 128, 0));
    DestroyWindow(p);
}

TEST_F(ControlTest, AClassCursorReachesTheClassesWindowsOldAndNew)
{
    HWND before = make("Button", BS_PUSHBUTTON, 601);
    // The cursor is set on the class through an existing button. Both that button and a button
    // made afterwards are expected to show the hand.
    SetClassLongPtr(before, GCL_HCURSOR, LONG_PTR(LoadCursor(nullptr, IDC_HAND)));
    HWND after = make("Button", BS_PUSHBUTTON, 602);
    EXPECT_EQ(window_widget(before)->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(window_widget(after)->cursor().shape(), Qt::PointingHandCursor);
    // The class cursor is cleared again, so buttons in later tests do not inherit the hand.
    SetClassLongPtr(before, GCL_HCURSOR, 0);
}
