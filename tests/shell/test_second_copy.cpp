// A second copy of the program finds the first one and ends at once, with one of three
// reactions. The second copy is this test program run again, in the role of the child below.

#include "tests/shell/shell_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace shell_test {
namespace {

// The environment variable named child_role carries the child's role. child_name passes this
// copy's single-instance name, so the child finds this test's running copy.
constexpr const char child_role[] = "VELM_SECOND_COPY";
constexpr const char child_name[] = "VELM_SECOND_COPY_NAME";

// Turns each newline into the two characters \n, so that every SHOWN record stays on one output
// line.
std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// The second copy: starts with the command line given by its role, answers its message box and
// prints what it showed.
TEST(SecondCopyChild, Run)
{
    const char* role = std::getenv(child_role);
    if (role == nullptr)
        GTEST_SKIP() << "only run as the second copy";
    set_single_instance_name(std::getenv(child_name));
    set_modal_test_mode(true);
    // Queues IDOK so that the child's message box is answered without a person present.
    push_modal_value("MessageBox", IDOK);
    // The role "file" starts the child with a data file on its command line, and any other role
    // starts it without one.
    const int result = start_program(nullptr, role[0] == 'f' ? "/data/frame.v2e" : "");
    std::printf("RESULT|%d\n", result);
    for (const ModalShown& shown : modal_log())
        std::printf("SHOWN|%s|%s|%s|%d\n", shown.kind.c_str(), shown.caption.c_str(),
                    escaped(shown.text).c_str(), int(shown.owner != nullptr));
    // Flushing makes sure that the parent reads every line before the child process ends.
    std::fflush(stdout);
}

struct child_run {
    std::vector<std::string> lines;
};

class SecondCopy : public ProgramTest {
protected:
    // Runs the second copy while this copy's loop keeps answering it.
    child_run run_second_copy(const char* role)
    {
        // The child is this same test executable, filtered to SecondCopyChild.Run and run with the
        // offscreen Qt platform.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(child_role, role);
        env.insert(child_name, QString::fromStdString(instance_name()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=SecondCopyChild.Run"});
        QElapsedTimer clock;
        clock.start();
        // This copy's messages are run 20 ms at a time while waiting, so the first copy can answer
        // the child. The child gets at most 60 seconds and is killed if it has not ended by then.
        while (child.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
            run_messages_for(20, frame_hwnd, frame_accel);
            child.waitForFinished(5);
        }
        if (child.state() != QProcess::NotRunning)
            child.kill();
        child.waitForFinished(2000);
        child_run run;
        // Only RESULT and SHOWN lines are kept, which drops the test framework's own output.
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("RESULT|") || line.startsWith("SHOWN|"))
                run.lines.push_back(line.toStdString());
        return run;
    }
};

TEST_F(SecondCopy, WithAFileRestoresTheFirstAndSaysToOpenItThere)
{
    start("");
    pump();
    ShowWindow(frame_hwnd, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(frame_hwnd));
    const child_run run = run_second_copy("file");
    const std::vector<std::string> expected = {
        "RESULT|0",
        "SHOWN|MessageBox|File Open Error| Since VELM-2D is already running, please open this "
        "V2E data file\\n from within the VELM-2D program by clicking FILE and then OPEN.|0"};
    EXPECT_EQ(run.lines, expected);
    EXPECT_FALSE(IsIconic(frame_hwnd)) << "the running copy was restored";
}

TEST_F(SecondCopy, WithoutAFileRestoresAMinimisedFirstSilently)
{
    start("");
    pump();
    ShowWindow(frame_hwnd, SW_MINIMIZE);
    const child_run run = run_second_copy("none");
    // A minimised first copy is restored, and the child shows nothing.
    EXPECT_EQ(run.lines, std::vector<std::string>{"RESULT|0"});
    EXPECT_FALSE(IsIconic(frame_hwnd));
}

TEST_F(SecondCopy, WithoutAFileSaysItIsAlreadyRunning)
{
    start("");
    pump();
    const child_run run = run_second_copy("none");
    const std::vector<std::string> expected = {
        "RESULT|0", "SHOWN|MessageBox|| VELM-2D is already running on this system!|0"};
    EXPECT_EQ(run.lines, expected);
    EXPECT_FALSE(IsIconic(frame_hwnd));
}

} // namespace
} // namespace shell_test
