// Dialogs from templates, their loop and keys, the dialog-item calls, and message boxes.

#include "platform/win.h"
#include "platform/testing.h"
#include "platform/internal.h"
#include "tests/support/picture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int ID_NAME = 101;
constexpr int ID_COUNT = 102;
constexpr int ID_CHECK = 103;

// The static has id -1. The last four numbers are position and size in dialog units.
const DialogItem kItems[] = {
    {"Static", "Name:", -1, SS_LEFT, 0, 5, 5, 40, 10},
    {"Edit", "", ID_NAME, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 50, 5, 80, 12},
    {"Edit", "", ID_COUNT, WS_TABSTOP | WS_BORDER, 0, 50, 20, 80, 12},
    {"Button", "&Lock", ID_CHECK, WS_TABSTOP | BS_AUTOCHECKBOX, 0, 5, 35, 60, 12},
    {"Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 20, 55, 40, 14},
    {"Button", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 0, 70, 55, 40, 14},
};
// Registered by name in SetUp so DialogBoxParam can find "TESTDLG". It has no face and a size of
// 0, so it uses the default dialog font.
const DialogTemplate kTemplate{"TESTDLG", 0, "Test Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                               0, 0, 0, 140, 75, nullptr, 0, kItems, int(std::size(kItems))};

// Records what test_dialog_proc saw. It is a global, so SetUp resets it for each test.
struct DialogLog {
    LPARAM init = 0;
    std::vector<int> commands;
    int posted_inside = 0;
    int timer_inside = 0;
    bool end_in_init = false;
};
DialogLog g_d;

INT_PTR test_dialog_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        // The lParam is the last argument of DialogBoxParam, for example 77.
        g_d.init = lParam;
        SetDlgItemText(dlg, ID_NAME, "Frame 1");
        if (g_d.end_in_init)
            EndDialog(dlg, 0);
        // TRUE asks for focus on the first tab stop, the name edit. The tab test relies on this.
        return TRUE;
    case WM_COMMAND:
        // BN_CLICKED is 0, so commands with a zero notification code are recorded too. This
        // includes the IDCANCEL from Esc, the close box and Alt+F4. Edit notifications carry other
        // codes and are skipped.
        if (HIWORD(wParam) == BN_CLICKED)
            g_d.commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dlg, LOWORD(wParam));
        return TRUE;
    case WM_APP + 5:
        ++g_d.posted_inside;
        return TRUE;
    case WM_TIMER:
        ++g_d.timer_inside;
        // The timer is killed at its first tick, so timer_inside can reach only 1.
        KillTimer(dlg, wParam);
        return TRUE;
    default:
        // FALSE hands the message to the default dialog handling.
        return FALSE;
    }
}

class DialogTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        DestroyWindow(owner);
        reset_after_test();
    }
    void SetUp() override
    {
        // Clears whatever the previous test left in the global log.
        g_d = DialogLog{};
        register_dialog_template(&kTemplate);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Dialog Owner";
        RegisterClass(&wc);
        owner = CreateWindowEx(0, "Dialog Owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400,
                               nullptr, nullptr, nullptr, nullptr);
    }
    // The answers the modal calls of the test consume. Each answer callback runs while the dialog
    // is shown.
    ModalScript script;
    HWND owner = nullptr;
};

std::string control_text(const ModalShown& s, int id)
{
    for (auto& [cid, text] : s.controls)
        if (cid == id)
            return text;
    return "<none>";
}

} // namespace

TEST_F(DialogTest, ModalDialogFromATemplateShowsItsControlsAndEscGivesIdcancel)
{
    // MODAL_KEEP_OPEN leaves the dialog running, so only the Esc key can end it. Returning an id
    // instead, as the focus test does with IDOK, ends it with that value.
    script.answer("DialogBox", [](ModalShown& s) {
        EXPECT_EQ(s.caption, "Test Dialog");
        EXPECT_EQ(control_text(s, ID_NAME), "Frame 1");
        EXPECT_EQ(control_text(s, ID_CHECK), "&Lock");
        // Checks that the owner is disabled while the dialog is shown.
        EXPECT_FALSE(IsWindowEnabled(s.owner));    // the owner waits
        send_key(GetFocus(), VK_ESCAPE);
        return MODAL_KEEP_OPEN;
    });
    INT_PTR r = DialogBoxParam(nullptr, "TESTDLG", owner, test_dialog_proc, 77);
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(g_d.init, 77);
    EXPECT_EQ(g_d.commands, (std::vector<int>{IDCANCEL}));
    EXPECT_TRUE(script.ok()) << script.report();
    // The owner is enabled again once the dialog ends.
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, TheFocusComesBackToWhereItWasBeforeTheDialog)
{
    HWND field = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, owner, nullptr, nullptr, nullptr);
    SetFocus(field);
    // While the dialog is shown, the focus has moved away from the owner's edit. It returns to
    // that edit after the dialog.
    script.answer("DialogBox", [field](ModalShown&) {
        EXPECT_NE(GetFocus(), field);
        return IDOK;
    });
    EXPECT_EQ(DialogBoxParam(nullptr, "TESTDLG", owner, test_dialog_proc, 0), IDOK);
    EXPECT_EQ(GetFocus(), field);
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndTabWalksTheTabStops)
{
    script.answer("DialogBox", [](ModalShown& s) {
        HWND name = GetDlgItem(s.hwnd, ID_NAME);
        EXPECT_EQ(GetFocus(), name);    // WM_INITDIALOG answered TRUE
        send_key(name, VK_TAB);
        run_pending_messages();
        EXPECT_EQ(GetFocus(), GetDlgItem(s.hwnd, ID_COUNT));
        // Typing digits in the count field must not end the dialog or record a command.
        send_text(GetFocus(), "12");
        send_key(GetFocus(), VK_TAB, MK_SHIFT);
        run_pending_messages();
        EXPECT_EQ(GetFocus(), name);
        // Enter in an edit presses the BS_DEFPUSHBUTTON, OK. IDOK is therefore the only recorded
        // command, because the tabs produced none.
        send_key(GetFocus(), VK_RETURN);
        return MODAL_KEEP_OPEN;
    });
    INT_PTR r = DialogBoxParam(nullptr, "TESTDLG", owner, test_dialog_proc, 0);
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(g_d.commands, (std::vector<int>{IDOK}));
}

TEST_F(DialogTest, TheCloseBoxAndAltF4BecomeIdcancelForTheProcedure)
{
    script.answer("DialogBox", [](ModalShown& s) {
        // WM_CLOSE must reach the procedure as WM_COMMAND IDCANCEL, not destroy the dialog
        // directly.
        SendMessage(s.hwnd, WM_CLOSE, 0, 0);
        return MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(DialogBoxParam(nullptr, "TESTDLG", owner, test_dialog_proc, 0), IDCANCEL);
    EXPECT_EQ(g_d.commands, (std::vector<int>{IDCANCEL}));

    // Empties the log so the Alt+F4 half is judged on its own commands.
    g_d.commands.clear();
    script.answer("DialogBox", [](ModalShown&) {
        send_key(GetFocus(), VK_F4, KEY_ALT);
        return MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(DialogBoxParam(nullptr, "TESTDLG", owner, test_dialog_proc, 0), IDCANCEL);
    EXPECT_EQ(g_d.commands, (std::vector<int>{IDCANCEL}));
    // Alt+F4 closes only the dialog, not its owner.
    EXPECT_TRUE(IsWindow(owner));
}

TEST_F(DialogTest, PostedMessagesAndTimersAreDeliveredInsideTheModalLoop)
{
    script.answer("DialogBox", [](ModalShown& s) {
        PostMessage(s.hwnd, WM_APP + 5, 0, 0);
        SetTimer(s.hwnd, 9, 10, nullptr);
        return MODAL_KEEP_OPEN;
    });
    // Ends the dialog once both have arrived, from the loop itself.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, []() {
        // The timer fires every 5 ms and the dialog timer every 10 ms. The dialog is ended only
        // after both handlers ran and the dialog appears in modal_log, which supplies its hwnd.
        if (g_d.posted_inside && g_d.timer_inside && modal_log().size() == 1)
            EndDialog(modal_log()[0].hwnd, 5);
    });
    poll.start(5);
    // 5 is the value EndDialog was given in the poll.
    EXPECT_EQ(DialogBoxParam(nullptr, "TESTDLG", owner, test_dialog_proc, 0), 5);
    EXPECT_EQ(g_d.posted_inside, 1);
    EXPECT_EQ(g_d.timer_inside, 1);
}

TEST_F(DialogTest, EndDialogInsideInitDialogNeverShowsIt)
{
    g_d.end_in_init = true;
    // The dialog ends with EndDialog's 0 before it is shown. Nothing is logged, and no answer was
    // consumed, so the script stays ok.
    EXPECT_EQ(DialogBoxParam(nullptr, "TESTDLG", owner, test_dialog_proc, 0), 0);
    EXPECT_TRUE(modal_log().empty());
    EXPECT_TRUE(script.ok());
}

TEST_F(DialogTest, AnUnansweredDialogUnderTestIsCancelledAndReported)
{
    // With no answer, the dialog is cancelled and listed as unanswered. The script is then cleared
    // so the report does not reach later tests.
    EXPECT_EQ(DialogBoxParam(nullptr, "TESTDLG", owner, test_dialog_proc, 0), IDCANCEL);
    ASSERT_EQ(unanswered_modals().size(), 1u);
    EXPECT_EQ(unanswered_modals()[0].name, "TESTDLG");
    EXPECT_FALSE(script.ok());
    clear_modal_script();
}

namespace {
int g_help_ctrl = 0;
INT_PTR help_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_HELP) {
        // iCtrlId names the control that had focus when F1 was pressed. The test expects ID_COUNT.
        g_help_ctrl = reinterpret_cast<HELPINFO*>(lParam)->iCtrlId;
        return TRUE;
    }
    // Every other message reaches test_dialog_proc, so the scripted IDOK still ends the dialog.
    return test_dialog_proc(dlg, msg, wParam, lParam);
}
} // namespace

TEST_F(DialogTest, F1InAControlAsksTheDialogForHelpOnThatControl)
{
    script.answer("DialogBox", [](ModalShown& s) {
        SetFocus(GetDlgItem(s.hwnd, ID_COUNT));
        send_key(GetFocus(), VK_F1);
        run_pending_messages();
        return IDOK;
    });
    DialogBoxParam(nullptr, "TESTDLG", owner, help_proc, 0);
    EXPECT_EQ(g_help_ctrl, ID_COUNT);
}

TEST_F(DialogTest, AnUnknownTemplateGivesMinusOne)
{
    // A template name that was never registered gives -1, and no dialog is created.
    EXPECT_EQ(DialogBoxParam(nullptr, "NOSUCH", owner, test_dialog_proc, 0), -1);
}

TEST_F(DialogTest, DialogItemCalls)
{
    HWND dlg = CreateDialogIndirectParam(nullptr, &kTemplate, owner, test_dialog_proc, 0);
    ASSERT_TRUE(dlg);
    struct Case {
        const char* text;
        BOOL is_signed;
        BOOL ok;
        int value;
    };
    // Signed parsing accepts surrounding spaces and a minus. Unsigned parsing rejects "-7".
    // Trailing letters, empty text and values above 4294967295 fail with a value of 0.
    const Case cases[] = {{"42", FALSE, TRUE, 42}, {" -7 ", TRUE, TRUE, -7}, {"-7", FALSE, FALSE, 0},
                          {"12x", TRUE, FALSE, 0}, {"", TRUE, FALSE, 0},     {"99999999999", FALSE, FALSE, 0}};
    for (const Case& c : cases) {
        SetDlgItemText(dlg, ID_COUNT, c.text);
        // Preset to -1 so the test proves GetDlgItemInt always writes the flag.
        BOOL ok = -1;
        int v = int(GetDlgItemInt(dlg, ID_COUNT, &ok, c.is_signed));
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // UINT(-3) with signed TRUE is written as "-3".
    SetDlgItemInt(dlg, ID_COUNT, UINT(-3), TRUE);
    char buf[8];
    // A buffer size of 3 fits "-3" plus its terminator, so 2 characters are reported.
    EXPECT_EQ(GetDlgItemText(dlg, ID_COUNT, buf, 3), 2u);
    EXPECT_STREQ(buf, "-3");
    EXPECT_EQ(IsDlgButtonChecked(dlg, ID_CHECK), BST_UNCHECKED);
    CheckDlgButton(dlg, ID_CHECK, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, ID_CHECK), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessage(dlg, ID_CHECK, BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
    EXPECT_EQ(GetDlgItem(dlg, 999), nullptr);
    // 4 x 8 dialog units is one unit of base width by one of base height. MapDialogRect turns them
    // into pixels.
    RECT r{0, 0, 4, 8};
    MapDialogRect(dlg, &r);
    EXPECT_GT(r.right, 0);
    EXPECT_GT(r.bottom, 0);
    DestroyWindow(dlg);
}

TEST_F(DialogTest, ModelessDialogKeysGoThroughIsDialogMessage)
{
    HWND dlg = CreateDialogIndirectParam(nullptr, &kTemplate, owner, test_dialog_proc, 0);
    ShowWindow(dlg, SW_SHOW);
    SetFocus(GetDlgItem(dlg, ID_NAME));
    send_key(GetFocus(), VK_TAB);
    // After the tab, focus is on the count field. Alt+L must still check the box and move focus to
    // it.
    send_key(GetFocus(), 'L', KEY_ALT);    // the check box's mnemonic
    MSG msg;
    // Drains the queue the way a modeless loop does. IsDialogMessage takes the tab and the
    // mnemonic, and only the rest is dispatched.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    EXPECT_EQ(IsDlgButtonChecked(dlg, ID_CHECK), BST_CHECKED);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, ID_CHECK));
    DestroyWindow(dlg);
}

TEST_F(DialogTest, MessageBoxAnsweredByScriptShowsItsTextCaptionIconAndButtons)
{
    // Answers the next MessageBox with IDNO directly, without a callback.
    script.value("MessageBox", IDNO);
    int r = MessageBox(owner, "Clear the results?\n  They cannot be kept.", "VELM-2D", MB_YESNO | MB_ICONWARNING);
    EXPECT_EQ(r, IDNO);
    ASSERT_EQ(modal_log().size(), 1u);
    const ModalShown& s = modal_log()[0];
    EXPECT_EQ(s.text, "Clear the results?\n  They cannot be kept.");
    EXPECT_EQ(s.caption, "VELM-2D");
    EXPECT_EQ(s.icon, "warning");
    EXPECT_EQ(s.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_TRUE(script.ok());
}

TEST_F(DialogTest, UnansweredMessageBoxesCloseWithTheirCancelValue)
{
    struct Case {
        UINT type;
        int expected;
    };
    // An unanswered box returns IDOK for OK only, IDCANCEL when it has Cancel, and IDNO for
    // Yes/No.
    const Case cases[] = {{MB_OK | MB_ICONERROR, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, IDNO}};
    for (const Case& c : cases)
        EXPECT_EQ(MessageBox(nullptr, "text", "", c.type), c.expected);
    EXPECT_EQ(unanswered_modals().size(), std::size(cases));
    // An empty caption stays empty. A null caption becomes "Error".
    EXPECT_EQ(modal_log()[0].caption, "");
    EXPECT_EQ(MessageBox(nullptr, "x", nullptr, MB_OK), IDOK);
    EXPECT_EQ(modal_log().back().caption, "Error");
    clear_modal_script();
}

namespace {
HBRUSH g_white = nullptr;
HBRUSH g_grey = nullptr;
INT_PTR colour_proc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CTLCOLOREDIT:
        SetTextColor(HDC(wParam), 0x800000);    // navy: COLORREF is 0x00BBGGRR
        return INT_PTR(g_white);
    case WM_CTLCOLORSTATIC:
        if (GetDlgCtrlID(HWND(lParam)) == ID_CHECK)
            SetTextColor(HDC(wParam), 0xFF0000);
        // 0xC0C0C0 is grey 192 in every channel, matching g_grey.
        SetBkColor(HDC(wParam), 0xC0C0C0);
        return INT_PTR(g_grey);
    case WM_CTLCOLORDLG:
        return INT_PTR(g_grey);
    default:
        return FALSE;
    }
}
} // namespace

TEST_F(DialogTest, CtlColorAnswersBecomeTheControlsColours)
{
    g_white = CreateSolidBrush(RGB(255, 255, 255));
    g_grey = CreateSolidBrush(0xC0C0C0);
    HWND dlg = CreateDialogIndirectParam(nullptr, &kTemplate, owner, colour_proc, 0);
    ASSERT_TRUE(dlg);
    QWidget* edit = window_widget(GetDlgItem(dlg, ID_NAME));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 0, 128));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 255));
    QWidget* check = window_widget(GetDlgItem(dlg, ID_CHECK));
    EXPECT_EQ(check->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(check->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(window_widget(dlg)->palette().color(QPalette::Window), QColor(192, 192, 192));
    QImage shot = render_window(dlg);
    ASSERT_FALSE(shot.isNull());
    // A pixel near the bottom-left edge shows the brush returned for WM_CTLCOLORDLG.
    EXPECT_EQ(QColor(shot.pixel(1, shot.height() - 2)), QColor(192, 192, 192));
    DestroyWindow(dlg);
    // The brushes are deleted only after the dialog using them is gone.
    DeleteObject(g_white);
    DeleteObject(g_grey);
}

namespace {

// Statics on the dialog grey, black text, each 60 x 10 dialog units.
const DialogItem kStaticItems[] = {
    {"Static", "&Left:", 201, SS_LEFT, 0, 5, 5, 60, 10},
    {"Static", "Left:", 202, SS_LEFT, 0, 5, 20, 60, 10},
    {"Static", "A&&B", 203, SS_LEFT, 0, 5, 35, 60, 10},
    {"Static", "A&B", 204, SS_LEFT | SS_NOPREFIX, 0, 5, 50, 60, 10},
    {"Static", "Grey when disabled", 205, SS_LEFT, 0, 5, 65, 80, 10},
    {"Button", "Grey when disabled", 206, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 5, 80, 90, 12},
    {"Static", "one two three four five six seven eight nine ten", 207, SS_LEFT, 0, 5, 95, 40, 10},
    {"Static", "&Left:", 208, SS_LEFT | SS_NOPREFIX, 0, 60, 5, 60, 10},
};
const DialogTemplate kStaticTemplate{"STATICDLG", 0, "Statics", WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                                     0, 0, 0, 120, 110, nullptr, 0, kStaticItems, int(std::size(kStaticItems))};

// Answers every WM_CTLCOLORSTATIC, including the check box's, with black text on grey.
INT_PTR black_on_grey_proc(HWND, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CTLCOLORSTATIC:
        SetTextColor(HDC(wParam), 0x000000);
        SetBkColor(HDC(wParam), 0xC0C0C0);
        return INT_PTR(g_grey);
    case WM_CTLCOLORDLG:
        return INT_PTR(g_grey);
    default:
        return FALSE;
    }
}

// Converting to RGB32 makes pixel reads and image equality independent of the render format.
QImage shot_of(HWND control)
{
    return render_window(control).convertToFormat(QImage::Format_RGB32);
}

// The columns that hold ink (anything darker than the grey).
int ink_columns(const QImage& image)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height(); ++y)
            ink = ink || qGray(image.pixel(x, y)) < 0x80;
        n += ink;
    }
    return n;
}

} // namespace

// The statics dialog on the dialog grey, made for each test.
class StaticsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The base SetUp creates no brushes, so the grey brush is made here for
        // black_on_grey_proc.
        g_grey = CreateSolidBrush(0xC0C0C0);
        dlg = CreateDialogIndirectParam(nullptr, &kStaticTemplate, owner, black_on_grey_proc, 0);
        ASSERT_TRUE(dlg);
    }
    void TearDown() override
    {
        // The dialog goes first, then its brush, then the base TearDown destroys the owner.
        DestroyWindow(dlg);
        DeleteObject(g_grey);
        DialogTest::TearDown();
    }
    HWND dlg = nullptr;
};

TEST_F(StaticsTest, AStaticMarksItsMnemonicAndShowsADoubledAmpersandOnce)
{
    const QImage marked = shot_of(GetDlgItem(dlg, 201));
    const QImage plain = shot_of(GetDlgItem(dlg, 202));
    // "&Left:" must be within 3 ink columns of "Left:", so no "&" is drawn. The same text with
    // SS_NOPREFIX must be more than 3 columns wider.
    EXPECT_LE(std::abs(ink_columns(marked) - ink_columns(plain)), 3) << "no \"&\" is drawn";
    EXPECT_GT(ink_columns(shot_of(GetDlgItem(dlg, 208))), ink_columns(plain) + 3) << "SS_NOPREFIX draws it";
    EXPECT_NE(marked, plain) << "the L is underlined";
    // "A&&B" with prefixes must look exactly like "A&B" without them, because both show A&B.
    EXPECT_EQ(shot_of(GetDlgItem(dlg, 203)), shot_of(GetDlgItem(dlg, 204)));
}

TEST_F(StaticsTest, ADisabledControlIsDrawnGreyAndAnEnabledOneBlack)
{
    // Id 205 is a static and id 206 is a check box, so both control classes are checked.
    for (int id : {205, 206}) {
        HWND control = GetDlgItem(dlg, id);
        const QRgb black = qRgb(0, 0, 0), dark = qRgb(0x80, 0x80, 0x80), grey = qRgb(0xC0, 0xC0, 0xC0),
                   white = qRgb(0xFF, 0xFF, 0xFF);
        const QImage on = shot_of(control);
        // Enabled text must show more than 10 near-black pixels. Disabled text must show more than
        // 10 dark-grey pixels and under a quarter of the enabled black count.
        EXPECT_GT(velm_test::pixels_nearest(on, black, {dark, grey, white}), 10) << id;
        EnableWindow(control, FALSE);
        const QImage off = shot_of(control);
        EXPECT_GT(velm_test::pixels_nearest(off, dark, {black, grey, white}), 10) << id;
        EXPECT_LT(velm_test::pixels_nearest(off, black, {dark, grey, white}),
                  velm_test::pixels_nearest(on, black, {dark, grey, white}) / 4) << id;
    }
}

TEST_F(StaticsTest, AStaticBreaksItsTextAtWordsAndCutsItAtItsRectangle)
{
    HWND wrapped = GetDlgItem(dlg, 207);
    RECT room{};
    GetClientRect(wrapped, &room);
    // Ten words in 40 units must wrap. The needed width fits the client rectangle, but the height
    // does not.
    const RECT needed = static_text_extent(wrapped);
    EXPECT_LE(needed.right, room.right) << "broken at words";
    EXPECT_GT(needed.bottom, room.bottom) << "more lines than the static holds";
    RECT one_room{};
    GetClientRect(GetDlgItem(dlg, 202), &one_room);
    const RECT one = static_text_extent(GetDlgItem(dlg, 202));
    EXPECT_LE(one.bottom, one_room.bottom) << "one line fits";
    EXPECT_LT(one.right, one_room.right);
}

// The machine's own default face never reaches a dialog: every dialog, its controls and the
// message boxes are drawn in the one dialog face, with the same base units everywhere.
TEST_F(DialogTest, TheDialogFontIsTheSameWhateverTheMachinesDefaultFace)
{
    // The machine font is saved here and restored at the end so later tests keep it.
    const QFont machine_font = QApplication::font();
    // Asks for "Helv" at 9 points, yet it still must get the one dialog face.
    const DialogTemplate sized{"SIZEDDLG", 0, "Sized", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                               0, 0, 0, 140, 75, "Helv", 9, kItems, int(std::size(kItems))};
    const struct {
        const char* machine_face;
        int machine_points;
    } cases[] = {{"Liberation Mono", 9}, {"Liberation Serif", 12}, {"DejaVu Sans", 9}, {"Courier", 7}};
    for (const auto& c : cases) {
        QApplication::setFont(QFont(QString::fromLatin1(c.machine_face), c.machine_points));
        // The base units stay 7 x 14 for every machine font.
        const LONG units = GetDialogBaseUnits();
        EXPECT_EQ(LOWORD(units), 7) << c.machine_face;
        EXPECT_EQ(HIWORD(units), 14) << c.machine_face;
        for (const DialogTemplate* tpl : {&kTemplate, &sized}) {
            HWND dlg = CreateDialogIndirectParam(nullptr, tpl, owner, test_dialog_proc, 0);
            ASSERT_TRUE(dlg);
            RECT unit{0, 0, 4, 8};
            MapDialogRect(dlg, &unit);
            // 4 x 8 dialog units map to 7 x 14 pixels, the same as the base units.
            EXPECT_EQ(unit.right, 7) << c.machine_face << " " << tpl->name;
            EXPECT_EQ(unit.bottom, 14) << c.machine_face << " " << tpl->name;
            for (HWND h : {dlg, GetDlgItem(dlg, ID_NAME), GetDlgItem(dlg, IDOK)}) {
                const QFontInfo info(window_widget(h)->font());
                EXPECT_EQ(info.family().toStdString(), "DejaVu Sans") << c.machine_face << " " << tpl->name;
                // The dialog, its edit and its OK button all use DejaVu Sans at 12 pixels.
                EXPECT_EQ(info.pixelSize(), 12) << c.machine_face << " " << tpl->name;
            }
            DestroyWindow(dlg);
        }
    }
    QApplication::setFont(machine_font);
}
