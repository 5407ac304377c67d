// The test hooks that drive a program from a script: dialog controls set and buttons pressed
// as a user does, answers for one template, the observer, windows that run by themselves and
// what they returned, the idle hook of the outermost loop, the print destination and the MDI
// children's stacking order.

#include "platform/win.h"
#include "platform/testing.h"

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Control ids of the template's items, which the dialog procedure and the hooks use to address
// them.
constexpr int ID_NAME = 201;
constexpr int ID_LOCK = 202;
constexpr int ID_LEFT = 203;
constexpr int ID_RIGHT = 204;
constexpr int ID_UNITS = 205;
constexpr int ID_LIST = 206;
constexpr int ID_GREY = 207;

const DialogItem kItems[] = {
    {"Edit", "", ID_NAME, WS_TABSTOP | WS_BORDER, 0, 5, 5, 80, 12},
    {"Button", "Lock", ID_LOCK, WS_TABSTOP | BS_AUTOCHECKBOX, 0, 5, 20, 60, 12},
    {"Button", "Left", ID_LEFT, WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 0, 5, 35, 40, 12},
    {"Button", "Right", ID_RIGHT, BS_AUTORADIOBUTTON, 0, 50, 35, 40, 12},
    {"ComboBox", "", ID_UNITS, WS_TABSTOP | CBS_DROPDOWNLIST, 0, 5, 50, 80, 60},
    {"ListBox", "", ID_LIST, WS_TABSTOP | LBS_NOTIFY | WS_BORDER, 0, 90, 5, 60, 40},
    {"Button", "Grey", ID_GREY, WS_TABSTOP | WS_DISABLED, 0, 90, 50, 40, 14},
    {"Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 20, 70, 40, 14},
    {"Button", "Cancel", IDCANCEL, WS_TABSTOP, 0, 70, 70, 40, 14},
};
// Both templates share the same items and differ only in name, which lets answers be bound to one
// name.
const DialogTemplate kFirst{"HOOKDLG", 0, "Hooks", WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                            0, 0, 0, 160, 90, nullptr, 0, kItems, int(std::size(kItems))};
const DialogTemplate kSecond{"OTHERDLG", 0, "Other", WS_POPUP | WS_CAPTION | DS_MODALFRAME,
                             0, 0, 0, 160, 90, nullptr, 0, kItems, int(std::size(kItems))};

// The notifications the dialog's procedure heard, as (id, code).
std::vector<std::pair<int, int>> g_heard;
constexpr UINT_PTR end_timer = 9;

// The dialog procedure fills the combo and the list at init and records each WM_COMMAND. It ends
// with 11 for OK and 12 for Cancel, values distinct from IDOK and IDCANCEL, so tests can tell
// which path ended it; its own timer ends it with 7.
INT_PTR hook_dialog_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        for (const char* unit : {"feet", "meters"})
            SendDlgItemMessage(dlg, ID_UNITS, CB_ADDSTRING, 0, LPARAM(unit));
        for (const char* item : {"alpha", "beta", "gamma"})
            SendDlgItemMessage(dlg, ID_LIST, LB_ADDSTRING, 0, LPARAM(item));
        // A dialog made with a nonzero parameter ends by itself after that many milliseconds.
        if (lParam)
            SetTimer(dlg, end_timer, UINT(lParam), nullptr);
        return TRUE;
    case WM_TIMER:
        // The timer is killed first so that it cannot fire a second time after EndDialog.
        KillTimer(dlg, wParam);
        EndDialog(dlg, 7);
        return TRUE;
    case WM_COMMAND:
        g_heard.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dlg, LOWORD(wParam) == IDOK ? 11 : 12);
        return TRUE;
    default:
        return FALSE;
    }
}

bool heard(int id, int code)
{
    // Reports whether the pair was heard at least once since g_heard was last cleared.
    for (const auto& [i, c] : g_heard)
        if (i == id && c == code)
            return true;
    return false;
}

int times_heard(int id, int code)
{
    // Counts repeats, to show that setting a checkbox that is already on sends no second click.
    int n = 0;
    for (const auto& [i, c] : g_heard)
        n += i == id && c == code;
    return n;
}

class TestHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The notification record and the script are emptied, and both templates registered, so
        // DialogBoxParam can find them by name.
        g_heard.clear();
        clear_modal_script();
        register_dialog_template(&kFirst);
        register_dialog_template(&kSecond);
    }
    void TearDown() override
    {
        // Each hook a test may set is cleared so that none carries over into the next test.
        set_modal_observer(nullptr);
        set_modal_runs_itself(nullptr);
        set_idle_hook(nullptr);
        set_print_destination("");
        reset_after_test();
    }
    static INT_PTR run(const char* name, LPARAM end_after_ms = 0)
    {
        // end_after_ms reaches WM_INITDIALOG as lParam; zero sets no timer.
        return DialogBoxParam(nullptr, name, nullptr, hook_dialog_proc, end_after_ms);
    }
};

TEST_F(TestHooks, ControlsAreSetAsAUserSetsThemAndTheDialogHearsOfIt)
{
    struct seen {
        std::string name, units, list;
        bool lock_once = false, right = false, left_off = false;
        std::vector<bool> refused;
    } s;
    push_modal_answer("DialogBox", [&s](ModalShown& shown) -> INT_PTR {
        HWND d = shown.hwnd;
        EXPECT_TRUE(set_dialog_control(d, ID_NAME, "Frame 2"));
        EXPECT_TRUE(set_dialog_control(d, ID_LOCK, "1"));
        EXPECT_TRUE(set_dialog_control(d, ID_LOCK, "1")) << "already on: no second click";
        EXPECT_TRUE(set_dialog_control(d, ID_LEFT, "1"));
        EXPECT_TRUE(set_dialog_control(d, ID_RIGHT, "1"));
        EXPECT_TRUE(set_dialog_control(d, ID_UNITS, "meters"));
        EXPECT_TRUE(set_dialog_control(d, ID_LIST, "gamma"));
        // Each of these is refused: a unit not in the combo, an item not in the list, a checkbox
        // value other than "1", and an id that does not exist.
        s.refused = {set_dialog_control(d, ID_UNITS, "furlongs"), set_dialog_control(d, ID_LIST, "delta"),
                     set_dialog_control(d, ID_LOCK, "yes"), set_dialog_control(d, 999, "x")};
        char text[64] = "";
        GetDlgItemText(d, ID_NAME, text, sizeof text);
        s.name = text;
        s.lock_once = IsDlgButtonChecked(d, ID_LOCK) == BST_CHECKED && times_heard(ID_LOCK, BN_CLICKED) == 1;
        s.right = IsDlgButtonChecked(d, ID_RIGHT) == BST_CHECKED;
        s.left_off = IsDlgButtonChecked(d, ID_LEFT) != BST_CHECKED;
        // Index 1 is "meters" and index 2 is "gamma", following the order in which WM_INITDIALOG
        // added the strings.
        const auto unit = SendDlgItemMessage(d, ID_UNITS, CB_GETCURSEL, 0, 0);
        const auto item = SendDlgItemMessage(d, ID_LIST, LB_GETCURSEL, 0, 0);
        s.units = unit == 1 ? "meters" : std::to_string(unit);
        s.list = item == 2 ? "gamma" : std::to_string(item);
        press_dialog_button(d, ID_GREY);
        press_dialog_button(d, IDOK);
        // MODAL_KEEP_OPEN leaves the dialog running, so the pressed OK ends it with 11 instead of
        // the answer ending it.
        return MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(run("HOOKDLG"), 11) << "the pressed OK ended the dialog";
    EXPECT_EQ(s.name, "Frame 2");
    EXPECT_TRUE(s.lock_once);
    EXPECT_TRUE(s.right);
    EXPECT_TRUE(s.left_off) << "radio buttons of a group exclude each other";
    EXPECT_EQ(s.units, "meters");
    EXPECT_EQ(s.list, "gamma");
    EXPECT_EQ(s.refused, std::vector<bool>(4, false));
    EXPECT_TRUE(heard(ID_NAME, EN_CHANGE));
    EXPECT_TRUE(heard(ID_UNITS, CBN_SELCHANGE));
    EXPECT_TRUE(heard(ID_LIST, LBN_SELCHANGE));
    EXPECT_FALSE(heard(ID_GREY, BN_CLICKED)) << "a greyed button cannot be pressed";
    ASSERT_EQ(modal_log().size(), 1u);
    EXPECT_EQ(modal_log()[0].result, 11) << "the log holds what the dialog returned";
}

// A driver forgets the log between the steps of its script while a window may still run: what
// that window then returns must not land in the entry of a window logged after it.
TEST_F(TestHooks, AWindowLoggedAfterTheLogIsForgottenKeepsItsOwnEntry)
{
    push_modal_answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        // Forgetting the log while the dialog is still open means the box logged next becomes the
        // only entry.
        forget_modal_log();
        MessageBox(shown.hwnd, "Inside", "Box", MB_OK);   // unanswered: closed at once
        press_dialog_button(shown.hwnd, IDOK);
        return MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(run("HOOKDLG"), 11);
    ASSERT_EQ(modal_log().size(), 1u);
    // The dialog's result of 11 must not overwrite the box's entry.
    EXPECT_EQ(modal_log()[0].kind, "MessageBox") << "the dialog's answer was written over the box's entry";
    EXPECT_EQ(modal_log()[0].text, "Inside");
    EXPECT_EQ(modal_log()[0].result, IDOK);
    clear_modal_script();
}

TEST_F(TestHooks, AButtonWithoutAControlReachesTheDialogAsItsKeyWould)
{
    // This template has no Cancel control, yet pressing IDCANCEL still reaches the procedure as
    // WM_COMMAND, which ends the dialog with 12.
    static const DialogItem items[] = {{"Edit", "", ID_NAME, WS_TABSTOP, 0, 5, 5, 80, 12}};
    static const DialogTemplate bare{"BAREDLG", 0, "Bare", WS_POPUP | WS_CAPTION, 0, 0, 0, 100, 40,
                                     nullptr, 0, items, 1};
    register_dialog_template(&bare);
    push_modal_answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        press_dialog_button(shown.hwnd, IDCANCEL);
        return MODAL_KEEP_OPEN;
    });
    EXPECT_EQ(run("BAREDLG"), 12);
}

TEST_F(TestHooks, AnAnswerForOneTemplateWaitsForThatTemplate)
{
    // The value 5 is bound to OTHERDLG, so HOOKDLG is left unanswered, closes with Cancel and is
    // listed in unanswered_modals, while the answer stays pending.
    push_modal_value("DialogBox", 5, "OTHERDLG");
    EXPECT_EQ(run("HOOKDLG"), 12) << "unanswered: closed with Cancel";
    EXPECT_EQ(pending_modal_answers(), 1u);
    EXPECT_EQ(run("OTHERDLG"), 5);
    EXPECT_EQ(pending_modal_answers(), 0u);
    ASSERT_EQ(unanswered_modals().size(), 1u);
    EXPECT_EQ(unanswered_modals()[0].name, "HOOKDLG");
    push_modal_value("MessageBox", IDNO, "OTHERDLG");
    EXPECT_EQ(MessageBox(nullptr, "Go on?", "Question", MB_YESNO), IDNO)
        << "a message box has no name: only a nameless answer fits it";
    clear_modal_script();
}

TEST_F(TestHooks, TheObserverAddsDetailsAndAWindowThatEndsItselfRunsToItsEnd)
{
    set_modal_observer([](ModalShown& shown) { shown.details.emplace_back("seen", shown.name); });
    // Only OTHERDLG runs by itself: its 30 ms timer ends it with 7, while HOOKDLG is closed at
    // once with 12.
    set_modal_runs_itself([](const ModalShown& shown) { return shown.name == "OTHERDLG"; });
    EXPECT_EQ(run("OTHERDLG", 30), 7) << "ended by its own timer";
    EXPECT_EQ(run("HOOKDLG", 30), 12) << "not one that runs itself: closed at once";
    const std::vector<ModalShown>& log = modal_log();
    ASSERT_EQ(log.size(), 2u);
    // No script answered it, yet its result is still logged.
    EXPECT_FALSE(log[0].answered);
    EXPECT_EQ(log[0].result, 7);
    ASSERT_EQ(log[0].details.size(), 1u);
    EXPECT_EQ(log[0].details[0], std::make_pair(std::string("seen"), std::string("OTHERDLG")));
    ASSERT_EQ(unanswered_modals().size(), 1u);
    EXPECT_EQ(unanswered_modals()[0].name, "HOOKDLG");
}

TEST_F(TestHooks, TheIdleHookRunsOnlyWhenTheOutermostLoopHasNothingToDo)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Idle Target";
    RegisterClass(&wc);
    HWND target = CreateWindowEx(0, "Idle Target", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    std::vector<std::string> events;
    int calls = 0;
    // The hook runs only when the queue is empty: each call posts two messages, which are drained
    // before the next call, and the fourth call posts quit with 3.
    set_idle_hook([&]() {
        events.push_back("idle");
        if (++calls == 4) {
            PostQuitMessage(3);
            return true;
        }
        PostMessage(target, WM_APP + 1, WPARAM(calls), 0);
        PostMessage(target, WM_APP + 2, WPARAM(calls), 0);
        return true;
    });
    // Without the hook the loop would wait: this ends it instead.
    QTimer::singleShot(5000, [] { PostQuitMessage(99); });
    MSG msg;
    // GetMessage returns 0 on WM_QUIT, which ends the loop; if the hook failed, the timer's quit
    // would leave wParam at 99 rather than 3.
    while (GetMessage(&msg, nullptr, 0, 0) == 1)
        events.push_back(std::to_string(msg.message - WM_APP) + ":" + std::to_string(msg.wParam));
    set_idle_hook(nullptr);
    EXPECT_EQ(msg.wParam, 3u);
    const std::vector<std::string> expected = {"idle", "1:1", "2:1", "idle", "1:2", "2:2",
                                               "idle", "1:3", "2:3", "idle"};
    EXPECT_EQ(events, expected);
    DestroyWindow(target);
}

TEST_F(TestHooks, PrintJobsGoToTheDestinationNumberedFromTheSecond)
{
    struct row {
        const char* destination;
        std::vector<std::string> files;
    };
    // The first take returns the destination as it is, and later takes insert "-N" before the
    // extension; "/out.d/report" has its dot in the folder name, so the number goes at the end,
    // and an empty destination stays empty.
    const row rows[] = {
        {"/out/report.pdf", {"/out/report.pdf", "/out/report-2.pdf", "/out/report-3.pdf"}},
        {"/out.d/report", {"/out.d/report", "/out.d/report-2", "/out.d/report-3"}},
        {"", {"", "", ""}},
    };
    for (const row& r : rows) {
        set_print_destination(r.destination);
        std::vector<std::string> files;
        for (int k = 0; k < 3; ++k)
            files.push_back(take_print_destination());
        EXPECT_EQ(files, r.files) << r.destination;
    }

    velm_test::TempFolder folder;
    set_print_destination(folder.file("job.pdf"));
    DEVMODE dm{};
    std::strcpy(dm.dmDeviceName, PDF_PRINTER_NAME);
    dm.dmSize = sizeof dm;
    for (int job = 0; job < 2; ++job) {
        // The destination overrides both the path given here and DOCINFO's output name, so the two
        // jobs write job.pdf and job-2.pdf and nothing else.
        HDC dc = CreatePrinterDC(&dm, folder.file("asked.pdf").c_str());
        ASSERT_NE(dc, nullptr);
        DOCINFO di{sizeof di, "Job", folder.file("named.pdf").c_str(), nullptr, 0};
        ASSERT_GT(StartDoc(dc, &di), 0);
        ASSERT_GT(StartPage(dc), 0);
        TextOut(dc, 100, 100, "page", 4);
        ASSERT_GT(EndPage(dc), 0);
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
    }
    EXPECT_TRUE(velm_test::file_exists(folder.file("job.pdf")));
    EXPECT_TRUE(velm_test::file_exists(folder.file("job-2.pdf")));
    EXPECT_FALSE(velm_test::file_exists(folder.file("asked.pdf")));
    EXPECT_FALSE(velm_test::file_exists(folder.file("named.pdf")));
}

LRESULT hook_frame_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefFrameProc(hwnd, nullptr, msg, wParam, lParam);
}

TEST_F(TestHooks, MdiChildrenAreListedFromTheTopOfTheStack)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = hook_frame_proc;
    wc.lpszClassName = "Hook Frame";
    RegisterClass(&wc);
    wc.lpfnWndProc = DefMDIChildProc;
    wc.lpszClassName = "Hook Child";
    RegisterClass(&wc);
    HWND frame = CreateWindowEx(0, "Hook Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600,
                                400, nullptr, nullptr, nullptr, nullptr);
    // Window menu null, with child ids starting at 20000.
    CLIENTCREATESTRUCT ccs{nullptr, 20000};
    HWND client = CreateWindowEx(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, frame,
                                 reinterpret_cast<HMENU>(intptr_t(1)), nullptr, &ccs);
    std::vector<HWND> made;
    for (const char* title : {"one", "two", "three"})
        made.push_back(CreateMDIWindow("Hook Child", title, 0, CW_USEDEFAULT, CW_USEDEFAULT, 200, 150,
                                       client, nullptr, 0));
    // The newest child is at the top of the stack.
    EXPECT_EQ(mdi_children_front_to_back(client), (std::vector<HWND>{made[2], made[1], made[0]}));
    SendMessage(client, WM_MDIACTIVATE, WPARAM(made[0]), 0);
    // Activating made[0] moves it to the front, and the others keep their order.
    EXPECT_EQ(mdi_children_front_to_back(client), (std::vector<HWND>{made[0], made[2], made[1]}));
    EXPECT_TRUE(mdi_children_front_to_back(frame).empty()) << "not an MDI client";
    DestroyWindow(frame);
}

} // namespace
