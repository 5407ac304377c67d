// Scripts run by the built v2e-drive on the whole program, their output compared line by line
// with the expected JSON lines beside them (tests/drive/scripts/NAME.drive and NAME.expected).
// An expected line may end in $SOLVE(PATH)}: the rest of the line is then v2e-solve's output
// for that file.

#include "tests/drive/drive_runner.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace drive_test {
namespace {

std::vector<std::string> expected_lines(const std::string& name)
{
    std::istringstream text(read_text(source_folder() + "/tests/drive/scripts/" + name + ".expected"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        const size_t solve = line.find("$SOLVE(");
        if (solve != std::string::npos) {
            const size_t close = line.find(')', solve);
            const std::string model = line.substr(solve + 7, close - solve - 7);
            const std::string out = solve_output(source_folder() + "/" + model);
            line = line.substr(0, solve) + (out.empty() ? "(v2e-solve failed)" : out.substr(1));
        }
        lines.push_back(line);
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

struct script_case {
    const char* name;
    int status;
};

class Scripts : public ::testing::TestWithParam<script_case> {};

TEST_P(Scripts, PrintWhatTheProgramShowed)
{
    const script_case& c = GetParam();
    velm_test::TempFolder folder;
    const std::string script = read_text(source_folder() + "/tests/drive/scripts/" + c.name + ".drive");
    ASSERT_FALSE(script.empty()) << c.name;
    const drive_run run = run_drive(script, folder);
    EXPECT_EQ(run.status, c.status) << joined(run.lines);
    const std::vector<std::string> expected = expected_lines(c.name);
    ASSERT_EQ(run.lines.size(), expected.size()) << joined(run.lines);
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(run.lines[k], expected[k]) << c.name << " output line " << k + 1;
}

const script_case script_cases[] = {
    {"solve_example", 0}, {"solve_answered", 0}, {"menus_results", 0}, {"refused_file", 0},
    {"units", 0},         {"save_as", 0},        {"undo", 0},          {"unanswered", 0},
    {"mouse", 0},         {"solve_error", 0},     {"page_setup", 0},   {"detail", 0},
    {"joint_sheet", 0},   {"view_solved", 0},     {"saved_view", 0},
    {"report_dialog", 0}, {"ctrl_alt_keys", 0},   {"view_modes", 0},
    {"command_line_view", 0}, {"resolve_after_load_edit", 0}, {"command_line_focus", 0},
};

INSTANTIATE_TEST_SUITE_P(Drive, Scripts, ::testing::ValuesIn(script_cases),
                         [](const ::testing::TestParamInfo<script_case>& info) {
                             return std::string(info.param.name);
                         });

TEST(SaveAs, WritesTheFileTheSaveDialogNamed)
{
    velm_test::TempFolder folder;
    const drive_run run = run_drive(read_text(source_folder() + "/tests/drive/scripts/save_as.drive"), folder);
    ASSERT_EQ(run.status, 0) << joined(run.lines);
    const std::string written = read_text(folder.file("saved.v2e"));
    EXPECT_EQ(written, read_text(source_folder() + "/examples/portal-frame.v2e"))
        << "an unchanged model is written as it was read";
}

// Lines that cannot be carried out: the error and its line, exit status 2, nothing after it.
struct failing_case {
    const char* script;
    const char* error_line;
};

TEST(Drive, ALineThatCannotBeCarriedOutEndsTheToolWithStatusTwo)
{
    const failing_case cases[] = {
        {"frobnicate\ndump shown\n", R"({"error": "unknown word: frobnicate", "line": 1})"},
        {"\n# c\nkeys {Ctrl+Foo}\n", R"({"error": "malformed key name: {Ctrl+Foo}", "line": 3})"},
        {"keys {F13}\n", R"({"error": "malformed key name: {F13}", "line": 1})"},
        {"keys {Tab\n", R"({"error": "malformed key name: no } after {", "line": 1})"},
        {"click \"Beam Detail\" 5 5\n", R"({"error": "no visible window of class Beam Detail", "line": 1})"},
        {"click VELMMainWin#2 5 5\n", R"({"error": "no visible window of class VELMMainWin #2", "line": 1})"},
        {"click focus 5 five\n", R"({"error": "y is not a number: five", "line": 1})"},
        {"click focus 5 5 sideways\n", R"({"error": "unknown mouse option: sideways", "line": 1})"},
        {"dump nothing\n", R"x({"error": "unknown dump nothing (windows, shown, model, results, clipboard, status, menus, table, view, detail)", "line": 1})x"},
        {"command\n", R"({"error": "wrong number of words after command", "line": 1})"},
        {"command 70000\n", R"({"error": "command id out of range: 70000", "line": 1})"},
        {"keys \"ab\n", R"({"error": "a quoted word is not closed", "line": 1})"},
        {"dump shown\nstart\n", R"({"error": "start must come first", "line": 2})"},
        {"answer message Maybe\n", R"({"error": "no message box button Maybe", "line": 1})"},
        {"answer dialog * 3100=feet\n", R"({"error": "a dialog answer ends with a button to press", "line": 1})"},
        {"answer print Later\n", R"({"error": "answer OK or Cancel, not Later", "line": 1})"},
        {"answer fax OK\n", R"({"error": "unknown answer kind: fax", "line": 1})"},
        {"wait -5\n", R"({"error": "a wait is never negative", "line": 1})"},
        {"answer dialog UNITS_DIALOG_2D 3100=furlongs OK\ncommand 170\ndump shown\n",
         R"({"error": "the dialog UNITS_DIALOG_2D has no control 3100 that takes \"furlongs\"", "line": 1})"},
        {"quit\ncommand 100\n", R"({"error": "the program has ended", "line": 2})"},
        {"start $SRC/tests/fixtures/portal.v2e\nanswer dialog JOINTRELABELDLG 390=J OK\ncommand 210\n"
         "answer message OK\ncommand 100\n",
         R"({"error": "the message box \"Check for Save\" has no button OK", "line": 4})"},
    };
    for (const failing_case& c : cases) {
        velm_test::TempFolder folder;
        const drive_run run = run_drive(c.script, folder);
        EXPECT_EQ(run.status, 2) << c.script;
        ASSERT_FALSE(run.lines.empty()) << c.script;
        EXPECT_EQ(run.lines.back(), c.error_line) << c.script;
    }
}

TEST(Drive, AfterTheEndOnlyWhatOutlivesTheProgramCanBeDumped)
{
    velm_test::TempFolder folder;
    const drive_run run = run_drive("quit\ndump shown\ndump clipboard\nanswer message OK\n", folder);
    EXPECT_EQ(run.status, 0) << joined(run.lines);
    ASSERT_EQ(run.lines.size(), 2u) << joined(run.lines);
    EXPECT_EQ(run.lines[0], R"({"dump": "shown", "line": 2, "shown": []})");
    EXPECT_EQ(run.lines[1], R"({"dump": "clipboard", "line": 3, "text": null, "picture": null})");
}

TEST(Drive, ASnapshotIsTheWindowAsItIsOnTheScreen)
{
    velm_test::TempFolder folder;
    const drive_run run = run_drive("start $SRC/tests/fixtures/portal.v2e\n"
                                    "snapshot VELMMainWin $TMP/frame.png\n"
                                    "snapshot \"Model View\" $TMP/view.png\n"
                                    "snapshot VELMMainWin $TMP/no/such/folder/x.png\n",
                                    folder);
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0], R"({"error": "the snapshot could not be written to $TMP/no/such/folder/x.png", "line": 4})");
    const QImage frame(QString::fromStdString(folder.file("frame.png")));
    const QImage view(QString::fromStdString(folder.file("view.png")));
    ASSERT_FALSE(frame.isNull());
    ASSERT_FALSE(view.isNull());
    EXPECT_GT(frame.width(), view.width()) << "the view is inside the frame";
    EXPECT_GT(frame.height(), view.height());
    EXPECT_NE(frame.pixel(2, 2), frame.pixel(frame.width() / 2, frame.height() / 2))
        << "the menu bar and the MDI client differ";
}

// The integer after "key": in line, or -1.
int field_after(const std::string& line, const std::string& key, size_t from = 0)
{
    const size_t at = line.find("\"" + key + "\": ", from);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 4);
}

TEST(Drive, AViewSnapshotShowsTheJointsAtThePixelsTheViewDumpGives)
{
    velm_test::TempFolder folder;
    const drive_run run =
        run_drive(read_text(source_folder() + "/tests/drive/scripts/view_solved.drive"), folder);
    ASSERT_EQ(run.status, 0) << joined(run.lines);
    ASSERT_EQ(run.lines.size(), 1u) << joined(run.lines);
    const std::string& dump = run.lines[0];
    const int off_x = field_after(dump, "bitmap_off_x"), off_y = field_after(dump, "bitmap_off_y");
    std::vector<QPoint> joints;
    for (size_t at = dump.find("\"pixel\": ["); at != std::string::npos;
         at = dump.find("\"pixel\": [", at + 1)) {
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(dump.c_str() + at, "\"pixel\": [%d, %d]", &x, &y), 2);
        joints.push_back(QPoint(x - off_x, y - off_y));
    }
    ASSERT_EQ(joints.size(), 4u) << dump;
    const QImage view(QString::fromStdString(folder.file("view.png")));
    ASSERT_FALSE(view.isNull());
    const QRgb background = view.pixel(10, view.height() / 2);
    for (const QPoint& p : joints) {
        ASSERT_TRUE(view.rect().contains(p)) << p.x() << ", " << p.y();
        EXPECT_NE(view.pixel(p), background) << "joint at " << p.x() << ", " << p.y();
    }
    const QPoint beam = (joints[1] + joints[2]) / 2, column = (joints[0] + joints[1]) / 2;
    EXPECT_NE(view.pixel(beam), background) << "the beam between the top joints";
    EXPECT_NE(view.pixel(column), background) << "the left column";
    const QPoint inside = (joints[0] + joints[2]) / 2;
    EXPECT_EQ(view.pixel(inside), background) << "nothing is drawn inside the portal";
}

TEST(Drive, ReadsAScriptFileWithPathsFromTheFolderItWasStartedIn)
{
    velm_test::TempFolder folder;
    velm_test::write_file_bytes(folder.file("portal.v2e"), read_text(velm_test::fixture_path("portal.v2e")));
    velm_test::write_file_bytes(folder.file("s.drive"), "# relative paths\r\n\r\nstart portal.v2e\r\n"
                                                        "answer save again.v2e\r\nanswer message Yes\r\n"
                                                        "command 104\r\nquit\r\n");
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(folder.path()));
    process.start(QString::fromStdString(std::string(VELM_BINARY_DIR) + "/v2e-drive"),
                  {"--work", "kept", "s.drive"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    EXPECT_EQ(read_text(folder.file("again.v2e")), read_text(folder.file("portal.v2e")));
    EXPECT_TRUE(velm_test::file_exists(folder.file("kept/filesed.def")))
        << "the program's folder is the work folder, and it stays";
}

} // namespace
} // namespace drive_test
