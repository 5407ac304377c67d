#include "platform/testing.h"

#include <QApplication>
#include <QtGlobal>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// A test leaves no window behind: one left open would meet the next test (its messages, its
// focus, its records) and outlive the program's own clean-up. A test that leaves one fails the
// run, named with what it left; the windows are closed so that the next test starts clean.
class LeftoverWindowCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        const std::vector<std::string> left = open_top_level_windows();
        if (left.empty())
            return;
        std::string names;
        for (const std::string& name : left)
            names += (names.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "[ LEFTOVER ] %s.%s left %zu window%s open: %s\n", test.test_suite_name(),
                     test.name(), left.size(), left.size() == 1 ? "" : "s", names.c_str());
        ++offending_tests;
        destroy_leftover_windows();
    }
    int offending_tests = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    auto* check = new LeftoverWindowCheck;
    ::testing::UnitTest::GetInstance()->listeners().Append(check);    // gtest owns it
    int result = RUN_ALL_TESTS();
    if (check->offending_tests > 0) {
        std::fprintf(stderr, "[ LEFTOVER ] %d test%s left windows open\n", check->offending_tests,
                     check->offending_tests == 1 ? "" : "s");
        result = 1;
    }
    // Windows a test program left open (none, after the check above) go before the application
    // does, as at a process's end.
    destroy_leftover_windows();
    return result;
}
