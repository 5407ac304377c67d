/*
 * Exercises the platform layer's Win32-style system calls: local time and tick count, screen
 * metrics, help lookups, sounds, single-instance detection and the common file dialogs. Time and
 * screen size come from hooks or overrides that each test sets and then clears, so later tests see
 * real values again. Modal windows are answered by a ModalScript and recorded in modal_log, which
 * the tests inspect after each call. The single-instance tests start this same executable again as
 * a child process. The child runs only SecondCopy.AsksTheRunningCopy and prints one "found=...
 * iconic=..." line, which the parent searches for in the child's output.
 */
#include "platform/system.h"
#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/internal.h"
#include "platform/messages.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <iostream>
#include <sys/file.h>
#include <thread>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(SystemTime, LocalTimeFollowsTheTestClock)
{
    // The hook fills every field, so GetLocalTime returns exactly these values; the initializer
    // follows SYSTEMTIME's order: year, month, day of week, day, hour, minute, second,
    // milliseconds.
    set_local_time_hook([](SYSTEMTIME* t) { *t = SYSTEMTIME{2024, 2, 4, 29, 13, 5, 7, 0}; });
    SYSTEMTIME t{};
    GetLocalTime(&t);
    EXPECT_EQ(t.wYear, 2024);
    EXPECT_EQ(t.wMonth, 2);
    EXPECT_EQ(t.wDay, 29);
    EXPECT_EQ(t.wHour, 13);
    EXPECT_EQ(t.wMinute, 5);
    // Passing nullptr restores the real clock, whose date is unknown, so the fields that follow
    // are only checked against their ranges.
    set_local_time_hook(nullptr);
    GetLocalTime(&t);
    EXPECT_GE(t.wYear, 2024);
    EXPECT_GE(t.wMonth, 1);
    EXPECT_LE(t.wMonth, 12);
    EXPECT_LE(t.wDayOfWeek, 6);
}

TEST(SystemTime, TicksAdvanceAcrossSleep)
{
    // DWORD subtraction is unsigned, so even if the tick counter wraps between the two reads,
    // after - before is still the elapsed count.
    DWORD before = GetTickCount();
    Sleep(30);
    DWORD after = GetTickCount();
    // One millisecond under the 30 slept is allowed for timer granularity; the 5000 bound rejects
    // a nonsensical difference.
    EXPECT_GE(after - before, 29u);
    EXPECT_LT(after - before, 5000u);
}

TEST(SystemMetrics, ScreenSizeFollowsTheOverride)
{
    set_screen_size_override(1024, 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    // A size of 0, 0 drops the override; the real screen's dimensions are only checked to be
    // positive.
    set_screen_size_override(0, 0);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
}

TEST(Help, WithoutAHelpFileTheUserIsTold)
{
    // The temporary folder is empty, so no help file of any kind exists beside this path.
    velm_test::TempFolder folder;
    std::string path = folder.file("velm2de.hlp");
    clear_help_calls();
    ModalScript script;
    // The missing help file is reported through a MessageBox, which the script answers with IDOK;
    // the message text is then read from the last log entry.
    script.value("MessageBox", IDOK);
    EXPECT_FALSE(WinHelp(nullptr, path.c_str(), HELP_CONTEXT, 101));
    EXPECT_TRUE(script.ok()) << script.report();
    ASSERT_FALSE(modal_log().empty());
    EXPECT_NE(modal_log().back().text.find("No help file"), std::string::npos);
    // Every WinHelp call is recorded, including one that opened nothing, with the context it was
    // given.
    ASSERT_EQ(help_calls().size(), 1u);
    EXPECT_EQ(help_calls()[0].context, 101u);
    EXPECT_FALSE(help_calls()[0].opened);
    // HELP_QUIT returns TRUE without a message and is still recorded, so the count rises to 2.
    EXPECT_TRUE(WinHelp(nullptr, path.c_str(), HELP_QUIT, 0)); // nothing to tell
    EXPECT_EQ(help_calls().size(), 2u);
}

TEST(Help, AnInstalledHelpFileIsOpenedAtItsWindowAndTopic)
{
    velm_test::TempFolder folder;
    // Only an .html file is written beside the .hlp name, and that is enough for the call to open.
    velm_test::write_file_bytes(folder.file("velm2de.html"), "<html></html>");
    // The ">errormg" suffix names the help window: the recorded path comes back without it and
    // window holds "errormg".
    std::string path = folder.file("velm2de.hlp") + ">errormg";
    clear_help_calls();
    // Nothing is scripted, so any message box appearing here would go unanswered.
    ModalScript script;
    EXPECT_TRUE(WinHelp(nullptr, path.c_str(), HELP_CONTEXT, 2016));
    EXPECT_TRUE(script.ok()) << script.report();
    ASSERT_EQ(help_calls().size(), 1u);
    EXPECT_TRUE(help_calls()[0].opened);
    EXPECT_EQ(help_calls()[0].window, "errormg");
    EXPECT_EQ(help_calls()[0].path, folder.file("velm2de.hlp"));
    EXPECT_EQ(help_calls()[0].command, HELP_CONTEXT);
}

TEST(Help, ControlHelpLooksTheControlUp)
{
    velm_test::TempFolder folder;
    velm_test::write_file_bytes(folder.file("velm2de.hlp"), "help");
    HWND dialog = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    // A child window's HMENU argument carries its control id, 905 here.
    HWND field = CreateWindowEx(0, "Edit", "", WS_CHILD, 0, 0, 50, 20, dialog, HMENU(intptr_t(905)), nullptr, nullptr);
    ASSERT_NE(field, nullptr);
    // Zero-terminated (control id, help context) pairs: the field's id 905 maps to 3005, which is
    // what is recorded rather than 3001 for id 901.
    static const DWORD pairs[] = {901, 3001, 905, 3005, 0, 0};
    clear_help_calls();
    EXPECT_TRUE(WinHelp(field, folder.file("velm2de.hlp").c_str(), HELP_WM_HELP, DWORD_PTR(pairs)));
    ASSERT_EQ(help_calls().size(), 1u);
    EXPECT_EQ(help_calls()[0].context, 3005u);
    DestroyWindow(dialog);
}

TEST(Sound, CallsAreRecordedAndNeverFail)
{
    clear_sound_calls();
    // A resource that is not found makes PlaySound return FALSE, yet the call is still recorded
    // with found false.
    EXPECT_FALSE(PlaySound("NOSUCHWAV", nullptr, SND_RESOURCE | SND_ASYNC));
    PlaySound("STARTWAV", nullptr, SND_RESOURCE | SND_ASYNC);
    ASSERT_EQ(sound_calls().size(), 2u);
    EXPECT_EQ(sound_calls()[0].name, "NOSUCHWAV");
    EXPECT_FALSE(sound_calls()[0].found);
    EXPECT_EQ(sound_calls()[1].flags, SND_RESOURCE | SND_ASYNC);
    EXPECT_FALSE(sound_calls()[1].played); // nothing is heard under test
    // A null name with SND_PURGE returns TRUE.
    EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_PURGE));
}

std::string unique_instance_name(const char* what)
{
    // The process id keeps the names of concurrent runs apart, so one run's lock file never meets
    // another's.
    return "velm2de-test-" + std::string(what) + "-" + std::to_string(getpid());
}

LRESULT frame_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Runs this test program again as the second copy; the first copy keeps its loop running.
std::string run_second_copy(const std::string& name)
{
    // The child keeps the whole environment and adds the instance name, which the SecondCopy test
    // reads; the offscreen platform lets it run without a display.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELM_SECOND_COPY_NAME", QString::fromStdString(name));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    // The gtest filter limits the child to the single SecondCopy test.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SecondCopy.AsksTheRunningCopy"});
    QElapsedTimer clock;
    clock.start();
    // The loop pumps this process's events while it waits, because the first copy has to answer
    // the child's questions (is the frame iconic, restore it) from its own event loop; the wait is
    // capped at 60 seconds.
    while (child.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        child.waitForFinished(10);
    }
    // On timeout the child is killed and a marker is returned that matches none of the expected
    // outputs, so the caller's EXPECT fails and shows it.
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished(1000);
        return "(the second copy did not finish)";
    }
    // Standard output holds gtest's own lines as well as the "found=" line, which is why callers
    // search for a substring.
    return child.readAllStandardOutput().toStdString();
}

TEST(SingleInstance, ASecondCopyFindsTheFrameAndRestoresIt)
{
    std::string name = unique_instance_name("restore");
    // The name must be set before registering, and the child is given the same name through its
    // environment.
    set_single_instance_name(name);
    WNDCLASS wc{};
    wc.lpfnWndProc = frame_proc;
    wc.lpszClassName = "VELMMainWin";
    RegisterClass(&wc);
    HWND frame = CreateWindowEx(0, "VELMMainWin", "VELM-2D", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    // The frame is minimized so that the child sees iconic=1 and restores it.
    ShowWindow(frame, SW_SHOWMINIMIZED);
    ASSERT_TRUE(IsIconic(frame));
    ASSERT_TRUE(register_single_instance(frame));

    // FindWindow of any other class finds nothing in the child, hence other=0.
    std::string out = run_second_copy(name);
    EXPECT_NE(out.find("found=1 iconic=1 restored=1 other=0"), std::string::npos) << out;
    // The restore asked for by the child happens in this process, during processEvents inside
    // run_second_copy.
    EXPECT_FALSE(IsIconic(frame));

    // On the second run the frame is no longer iconic, so the child does not restore it.
    out = run_second_copy(name);
    EXPECT_NE(out.find("found=1 iconic=0"), std::string::npos) << out;

    // Once unregistered and destroyed, the next child finds nothing.
    unregister_single_instance();
    DestroyWindow(frame);
    out = run_second_copy(name);
    EXPECT_NE(out.find("found=0"), std::string::npos) << out;
}

// The first copy has looked for a running one and is still starting (its frame and the
// socket come later, after however long a slow machine takes): a second copy finds it all the
// same, and finds no window of any other class.
TEST(SingleInstance, ACopyThatIsStillStartingCountsAsRunning)
{
    const std::string name = unique_instance_name("starting");
    set_single_instance_name(name);
    // This lookup is the first copy's own search: it finds nothing, yet the child still reports
    // found=1, with iconic and restored 0 because no frame exists.
    ASSERT_EQ(FindWindow("VELMMainWin", nullptr), nullptr) << "this copy is the first";
    const std::string out = run_second_copy(name);
    EXPECT_NE(out.find("found=1 iconic=0 restored=0 other=0"), std::string::npos) << out;
    // Unregistering drops that claim, after which a child finds nothing.
    unregister_single_instance();
    EXPECT_NE(run_second_copy(name).find("found=0"), std::string::npos) << "gone, nothing is found";
}

// A copy that has taken the lock but not yet written what it looks for is running all the same:
// the copy that meets it in that moment waits for the claim instead of starting beside it.
TEST(SingleInstance, ALockHolderWhoseClaimComesAMomentLaterCountsAsRunning)
{
    const std::string name = unique_instance_name("claiming");
    set_single_instance_name(name);
    // The test takes the lock file in the temp folder itself, named after the instance, to play a
    // copy that holds it.
    const QByteArray lock = QFile::encodeName(QDir::tempPath() + "/" + QString::fromStdString(name) + ".lock");
    const int fd = open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes the assertion fail at once instead of blocking if the lock is already held.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    // The claim file name.lock.class starts out empty, which is the moment between taking the lock
    // and writing the claim.
    QFile claim(QString::fromLocal8Bit(lock) + ".class");
    ASSERT_TRUE(claim.open(QIODevice::WriteOnly | QIODevice::Truncate));
    claim.close();
    // The thread writes the class name 100 ms later, while the main thread is already inside
    // FindWindow, so a non-null result shows that FindWindow waited for the claim.
    std::thread holder([&claim] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (claim.open(QIODevice::WriteOnly | QIODevice::Truncate))
            claim.write("VELMMainWin");
        claim.close();
    });
    HWND running = FindWindow("VELMMainWin", nullptr);
    // Joining before cleanup ensures the claim file is no longer being written when it is removed.
    holder.join();
    EXPECT_NE(running, nullptr);
    close(fd);
    claim.remove();
    QFile::remove(QString::fromLocal8Bit(lock));
    unregister_single_instance();
}

TEST(SingleInstance, WithoutARunningCopyNothingIsFoundAndThisCopyMayRegister)
{
    set_single_instance_name(unique_instance_name("alone"));
    // Timing the lookup makes sure that waiting for a late claim does not slow down the case where
    // no copy holds the lock.
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(FindWindow("VELMMainWin", nullptr), nullptr);
    EXPECT_LT(clock.elapsed(), 3000);
    // A plain Static window is accepted as the frame for registration.
    HWND frame = CreateWindowEx(0, "Static", "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(register_single_instance(frame));
    unregister_single_instance();
    DestroyWindow(frame);
}

// The second copy: only runs when the first one starts it.
TEST(SecondCopy, AsksTheRunningCopy)
{
    QByteArray name = qgetenv("VELM_SECOND_COPY_NAME");
    // Only run_second_copy sets this variable, so in an ordinary run the test is skipped and
    // passes.
    if (name.isEmpty())
        GTEST_SKIP() << "started by SingleInstance tests only";
    set_single_instance_name(name.toStdString());
    HWND running = FindWindow("VELMMainWin", nullptr);
    BOOL iconic = FALSE, restored = FALSE;
    if (running) {
        // remote_window_iconic and remote_window_show ask the first process about its window; the
        // restore is asked for only when the frame is iconic.
        EXPECT_TRUE(remote_window_iconic(running, &iconic));
        if (iconic)
            EXPECT_TRUE(remote_window_show(running, SW_RESTORE, &restored));
    }
    HWND other = FindWindow("SomeOtherClass", nullptr);
    // BOOL and bool values print as 0 or 1, giving exactly the strings the parent searches for.
    std::cout << "found=" << (running != nullptr) << " iconic=" << iconic << " restored=" << restored
              << " other=" << (other != nullptr) << std::endl;
}

// ---- File dialogs

class FileDialog : public ::testing::Test {
protected:
    // reset_after_test runs after each dialog test.
    void TearDown() override { reset_after_test(); }
    void SetUp() override
    {
        // nMaxFile is the 999-byte file buffer, and lpstrInitialDir points into the fixture's
        // folder path, which lives as long as ofn.
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = filter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrInitialDir = folder.path().c_str();
        ofn.lpstrDefExt = "v2e";
        ofn.lpstrTitle = "Save Model As";
    }
    // The reply is the name the dialog hands back; TRUE is the value that answers the dialog.
    static INT_PTR pick(ModalShown& shown, const std::string& name)
    {
        shown.reply = name;
        return TRUE;
    }
    ModalScript& reply(ModalScript& script, const char* kind, const std::string& name)
    {
        // The name is captured by value so the queued answer outlives the argument.
        return script.answer(kind, [name](ModalShown& shown) { return pick(shown, name); });
    }
    velm_test::TempFolder folder;
    // A filter is made of pairs of strings separated by NUL: the description, then the pattern;
    // the literal's implicit NUL ends the list.
    static constexpr char filter[] = "VELM-2D Educational Data Files\0*.v2e\0";
    // "frame" is the initial name that the dialog's name field shows.
    char file[999] = "frame";
    OPENFILENAME ofn{};
};

TEST_F(FileDialog, SaveAddsTheDefaultExtensionAndTellsAboutAnother)
{
    ModalScript script;
    reply(script, "GetSaveFileName", "bridge");
    // "bridge" has no extension, so lpstrDefExt is appended and the name is placed in the initial
    // folder.
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(std::string(file), folder.file("bridge.v2e"));
    // nFileOffset indexes the file name inside file, and nFileExtension indexes the text after the
    // dot.
    EXPECT_EQ(std::string(file + ofn.nFileOffset), "bridge.v2e");
    EXPECT_EQ(std::string(file + ofn.nFileExtension), "v2e");
    EXPECT_FALSE(ofn.Flags & OFN_EXTENSIONDIFFERENT);
    ASSERT_FALSE(modal_log().empty());
    const ModalShown& shown = modal_log().front();
    EXPECT_EQ(shown.caption, "Save Model As");
    EXPECT_EQ(shown.controls.at(0).second, "frame");
    // The filter's description is shown with its pattern appended in parentheses.
    EXPECT_EQ(shown.items.at(0).second, "VELM-2D Educational Data Files (*.v2e)");

    // Because ofn is reused, the flag has to be set and cleared again on each call: ".TXT" differs
    // from v2e, while ".V2E" counts as the same.
    reply(script, "GetSaveFileName", "bridge.TXT");
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_TRUE(ofn.Flags & OFN_EXTENSIONDIFFERENT);
    reply(script, "GetSaveFileName", "bridge.V2E");
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_FALSE(ofn.Flags & OFN_EXTENSIONDIFFERENT);
    EXPECT_TRUE(script.ok()) << script.report();
}

TEST_F(FileDialog, OverwriteQuestionSendsNoBackToTheDialog)
{
    velm_test::write_file_bytes(folder.file("old.v2e"), "x");
    ofn.Flags = OFN_OVERWRITEPROMPT;
    ModalScript script;
    reply(script, "GetSaveFileName", "old.v2e");
    // IDNO to the overwrite question sends control back to the dialog, which then takes the next
    // scripted name, "new".
    script.value("MessageBox", IDNO);
    reply(script, "GetSaveFileName", "new");
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(std::string(file), folder.file("new.v2e"));
    EXPECT_TRUE(script.ok()) << script.report();

    reply(script, "GetSaveFileName", "old.v2e");
    script.value("MessageBox", IDYES);
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(std::string(file), folder.file("old.v2e"));
    EXPECT_TRUE(script.ok()) << script.report();
}

TEST_F(FileDialog, CreateQuestionForANewNameAndCancel)
{
    ofn.Flags = OFN_CREATEPROMPT | OFN_HIDEREADONLY;
    ModalScript script;
    reply(script, "GetOpenFileName", "fresh.v2e");
    script.value("MessageBox", IDYES);
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(file), folder.file("fresh.v2e"));
    // FALSE plays Cancel; a CommDlgExtendedError of 0 tells a cancel apart from a failure.
    script.value("GetOpenFileName", FALSE);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_TRUE(script.ok()) << script.report();
}

TEST_F(FileDialog, OpeningAnExistingFileWithoutExtensionTakesItAsItIs)
{
    // The existing file "notes" is returned as it is, with no default extension, but it is flagged
    // OFN_EXTENSIONDIFFERENT; "bridge" does not exist and gets .v2e.
    velm_test::write_file_bytes(folder.file("notes"), "x");
    ModalScript script;
    reply(script, "GetOpenFileName", "notes");
    reply(script, "GetOpenFileName", "bridge");
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(file), folder.file("notes"));
    EXPECT_TRUE(ofn.Flags & OFN_EXTENSIONDIFFERENT);
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(file), folder.file("bridge.v2e"));
    EXPECT_TRUE(script.ok()) << script.report();
}

// Names are the file system's bytes, whatever the locale makes of them.
TEST_F(FileDialog, ANameThatIsNotUtf8ComesBackByteForByte)
{
    // A lone byte above 0x7F is not valid UTF-8, so the name cannot pass through a UTF-8
    // conversion intact.
    const std::string latin = "caf\xe9.v2e";
    velm_test::write_file_bytes(folder.file(latin), "x");
    ModalScript script;
    reply(script, "GetOpenFileName", latin);
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(file), folder.file(latin));
    EXPECT_FALSE(ofn.Flags & OFN_EXTENSIONDIFFERENT);

    // Assigning the flags replaces those from the open call, and the existing file now triggers
    // the overwrite question.
    ofn.Flags = OFN_OVERWRITEPROMPT;
    reply(script, "GetSaveFileName", latin);
    script.value("MessageBox", IDYES); // it exists: replace it?
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(std::string(file), folder.file(latin));
    EXPECT_TRUE(script.ok()) << script.report();
}

// The dialog itself shows such a name changed (decoded as the locale decodes it) and gives it
// back so: the folder's one name that shows that way is the file meant.
TEST_F(FileDialog, TheDialogsShownNameFindsTheFilesBytes)
{
    const std::string latin = folder.file("caf\xe9.v2e");
    velm_test::write_file_bytes(latin, "x");
    velm_test::write_file_bytes(folder.file("plain.v2e"), "x");
    const std::string two_a = folder.file("a\xe8.v2e"), two_b = folder.file("a\xe9.v2e");
    velm_test::write_file_bytes(two_a, "x");
    velm_test::write_file_bytes(two_b, "x");
    const std::string fresh = folder.file("neu\xfc.v2e");
    struct row {
        const char* name;
        std::string path;                // the bytes the dialog was shown or lists
        std::vector<std::string> known;  // what the program proposed
        std::string expected;
    };
    // In the last row the two files decode to the same shown name, so that name matches neither
    // file and comes back as the plain re-encoding of what is shown.
    const row rows[] = {
        {"a listed name", latin, {}, latin},
        {"a valid name", folder.file("plain.v2e"), {}, folder.file("plain.v2e")},
        {"the proposed name of a new file", fresh, {fresh}, fresh},
        {"two names that show alike", two_a, {}, QFile::encodeName(QFile::decodeName(two_a.c_str())).toStdString()},
    };
    // If the round trip gave back the original bytes, the rows would prove nothing.
    ASSERT_NE(QFile::encodeName(QFile::decodeName(latin.c_str())).toStdString(), latin)
        << "the name shows changed";
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // decodeName gives the string the dialog shows; file_system_path must turn it back into
        // the bytes on disk, using the proposed names where the file does not exist yet.
        EXPECT_EQ(file_system_path(QFile::decodeName(r.path.c_str()), r.known), r.expected);
    }
}

// The toolkit's listing leaves out a name that is not valid UTF-8: the dialog run for real
// says how many such names the folder shown holds (folders and files that pass the filter),
// and nothing in a folder without them.
TEST_F(FileDialog, TheDialogSaysHowManyNamesOfTheFolderItCannotList)
{
    velm_test::write_file_bytes(folder.file("Portalr\xe4hmen.v2e"), "x");
    velm_test::write_file_bytes(folder.file("plain.v2e"), "x");
    velm_test::write_file_bytes(folder.file("Skizze\xe4.txt"), "x"); // not *.v2e: not shown anyway
    // The subfolder contains only a valid name, so no notice should appear there.
    ASSERT_EQ(::mkdir(folder.file("clean").c_str(), 0700), 0);
    velm_test::write_file_bytes(folder.file("clean/plain.v2e"), "x");
    const QString clean = QFile::decodeName(folder.file("clean").c_str());
    // Kinds starting with "Get" run the real QFileDialog instead of being closed at once.
    set_modal_runs_itself([](const ModalShown& shown) { return shown.kind.rfind("Get", 0) == 0; });
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save As" : "Open");
        ModalScript script;
        std::vector<std::string> notices; // in the first folder, then in the clean one
        bool seen = false;
        // The timer fires inside the dialog's modal loop; seen makes it act only once.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || seen)
                return;
            seen = true;
            auto read = [dialog, &notices] {
                auto* notice = dialog->findChild<QLabel*>("unlisted names");
                // The notice is found by object name: "(no notice)" when there is no such label,
                // an empty string when it is hidden.
                notices.push_back(!notice ? "(no notice)" : notice->isVisible() ? notice->text().toStdString() : "");
            };
            read();
            dialog->setDirectory(clean);
            read();
            // Rejecting makes the call return FALSE, which is checked right after.
            dialog->reject();
        });
        poll.start(10);
        EXPECT_FALSE(save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn));
        EXPECT_TRUE(seen) << "the dialog ran";
        // The count is 1: the .txt name is filtered out, and the other entries are valid.
        EXPECT_EQ(notices, (std::vector<std::string>{"1 name in this folder is not valid UTF-8 and cannot be listed "
                                                     "here. To open it, name it on the command line, or rename it.",
                                                     ""}));
    }
    set_modal_runs_itself(nullptr);
}

TEST_F(FileDialog, APathThatDoesNotFitIsRefusedBeforeAnyQuestion)
{
    ofn.Flags = OFN_CREATEPROMPT;
    ModalScript script;
    // 999 characters plus the folder path cannot fit in the buffer, so the call fails before the
    // "create it?" question.
    reply(script, "GetSaveFileName", std::string(sizeof file, 'n'));
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_TRUE(script.ok()) << script.report();
    for (const ModalShown& shown : modal_log())
        EXPECT_NE(shown.kind, "MessageBox") << "no \"create it?\" whose Yes would do nothing";
}

TEST_F(FileDialog, APathLongerThanTheBufferFails)
{
    // The 8-byte buffer cannot hold the chosen path, so the call fails with FNERR_BUFFERTOOSMALL.
    char small[8] = "";
    ofn.lpstrFile = small;
    ofn.nMaxFile = sizeof small;
    ModalScript script;
    reply(script, "GetOpenFileName", "a-rather-long-name.v2e");
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_TRUE(script.ok()) << script.report();
}

} // namespace
