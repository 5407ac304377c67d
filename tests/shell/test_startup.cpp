// Start-up: the file of the command line or File New, the splash window and its closing, the
// frame and its caption, the small-screen warning.

#include "tests/shell/shell_fixture.h"

#include "model/preferences.h"
#include "resources/command_ids.h"

#include <QImage>

#include <cstring>
#include <fstream>

namespace shell_test {
namespace {

// A copy of the portal fixture at a path inside the test's folder.
std::string copy_portal(const velm_test::TempFolder& folder, const std::string& relative)
{
    const std::string path = folder.path() + relative;
    // Parent folders are created first, because the relative path may name folders that do not
    // exist yet.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(velm_test::fixture_path("portal.v2e"), path);
    return path;
}

using StartUp = ProgramTest;

TEST_F(StartUp, WithoutAFileRunsFileNew)
{
    start("");
    // The splash exists right after start, before any message has been pumped.
    EXPECT_NE(splash_hwnd, nullptr);
    pump();
    EXPECT_EQ(splash_hwnd, nullptr) << "the first command closes the splash";
    // With no file given, File New names the model untitled.v2e in the data folder.
    EXPECT_EQ(std::string(model_path), std::string(data_folder) + "untitled.v2e");
    EXPECT_EQ(text_of(frame_hwnd), "VELM-2D Educational - [" + std::string(model_path) + "]");
    const auto children = mdi_children();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(class_of(children[0]), "Model View");
    EXPECT_TRUE(IsZoomed(children[0]));
    EXPECT_EQ(model_saved, 1);
    // The program folder is the test folder, which is also where help is looked for.
    EXPECT_EQ(std::string(program_folder), folder.path());
    EXPECT_EQ(std::string(help_path), folder.path() + "velm2de.hlp");
}

TEST_F(StartUp, CommandLineFileIsOpenedThroughTheFrame)
{
    const std::string path = copy_portal(folder, "models/portal.v2e");
    start(path.c_str());
    EXPECT_EQ(joint_count, 0) << "the file is opened from the message loop, not before";
    pump();
    EXPECT_EQ(std::string(model_path), path);
    EXPECT_GT(joint_count, 0);
    // Opening a file makes its folder the data folder.
    EXPECT_EQ(std::string(data_folder), folder.path() + "models/");
    EXPECT_EQ(splash_hwnd, nullptr);
    EXPECT_EQ(model_saved, 1);
}

TEST_F(StartUp, QuotedPathsLoseTheirQuotes)
{
    const std::string path = copy_portal(folder, "my models/frame one.v2e");
    // A path with spaces must come out bare both with a closed quote and with an unclosed one.
    for (const std::string& line : {"\"" + path + "\"", "\"" + path}) {
        start(line.c_str());
        pump();
        EXPECT_EQ(std::string(model_path), path) << line;
        EXPECT_GT(joint_count, 0) << line;
        // stop() runs between passes so that each start begins afresh.
        stop();
    }
}

TEST_F(StartUp, CommandLineOf999CharactersIsOpenedAnd1000StartsFileNew)
{
    // Nested folders keep every name short while the whole path grows to the limit.
    std::string relative;
    // Each round adds 150 characters plus a slash until the path is within 200 of 999. With a
    // 40-character folder the loop stops after six rounds at 906 characters of folders, leaving
    // 999 − 40 − 906 − 4 = 49 characters for the stem.
    while (folder.path().size() + relative.size() < 999 - 200)
        relative += std::string(150, 'd') + "/";
    // The 4 is the length of ".v2e".
    const std::size_t stem = 999 - folder.path().size() - relative.size() - 4;
    relative += std::string(stem, 'f') + ".v2e";
    const std::string path = copy_portal(folder, relative);
    ASSERT_EQ(path.size(), 999u);
    start(path.c_str());
    pump();
    EXPECT_EQ(std::string(model_path), path);
    EXPECT_GT(joint_count, 0);
    stop();

    // One more character passes the 999 limit, so the line is refused and File New runs instead.
    const std::string longer = path + "x";
    start(longer.c_str());
    pump();
    EXPECT_EQ(std::string(model_path), std::string(data_folder) + "untitled.v2e");
    EXPECT_EQ(joint_count, 0);
}

TEST_F(StartUp, SplashClosesAtThe22ndTick)
{
    start("");
    ASSERT_NE(splash_hwnd, nullptr);
    HWND splash = splash_hwnd;
    // The timer messages are sent directly instead of waiting for the real timer, so the tick
    // count is exact.
    for (int tick = 1; tick <= 21; ++tick)
        SendMessage(frame_hwnd, WM_TIMER, frame_timer, 0);
    EXPECT_TRUE(IsWindow(splash)) << "still shown after 21 ticks (10.5 s)";
    SendMessage(frame_hwnd, WM_TIMER, frame_timer, 0);
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_EQ(splash_hwnd, nullptr);
    // Each WM_TIMER adds one to timer_ticks.
    EXPECT_EQ(timer_ticks, 22u);
}

TEST_F(StartUp, SplashClosesOnAClickAndPlaysTheStartSound)
{
    start("");
    ASSERT_NE(splash_hwnd, nullptr);
    bool played = false;
    // The start sound must already have played during start itself.
    for (const SoundCall& call : sound_calls())
        played = played || call.name == "STARTWAV";
    EXPECT_TRUE(played);
    SendMessage(splash_hwnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(splash_hwnd, nullptr);
}

TEST_F(StartUp, SmallScreenWarnsAndPlacesTheFrameAtTheTop)
{
    // A height of 480 is below the 600 the message asks for, while a width of 1024 is enough.
    set_screen_size_override(1024, 480);
    ModalScript script;
    script.value("MessageBox", IDOK);
    start("");
    ASSERT_FALSE(modal_log().empty());
    const ModalShown& warning = modal_log().front();
    EXPECT_EQ(warning.text, "VELM-2D Educational is designed for a MINIMUM screen resolution of "
                            "800x600!\nCurrently your resolution is 1024x480 so certain program\n"
                            "features may not be usable.");
    EXPECT_EQ(warning.caption, "");
    EXPECT_EQ(warning.icon, "warning");
    // The frame is made 800 wide and then maximised; FramePlace puts it at the top of the screen
    // for this size.
    EXPECT_EQ(frame_create_width, 800);
    EXPECT_TRUE(IsZoomed(frame_hwnd));
}

TEST_F(StartUp, BackupRecoveredOnYesStartsNothingElse)
{
    // A backup left by an earlier run: the portal model under the backup's name.
    const std::string backup = folder.path() + "__edauto.tmp";
    std::filesystem::copy_file(velm_test::fixture_path("portal.v2e"), backup);
    const std::string path = copy_portal(folder, "other.v2e");
    ModalScript script;
    script.value("MessageBox", IDYES);
    start(path.c_str());
    pump();
    ASSERT_FALSE(modal_log().empty());
    EXPECT_EQ(modal_log().front().caption, "Recover Autosave Data");
    // Recovering the backup takes the place of the command-line file entirely.
    EXPECT_NE(std::string(model_path), path) << "the command-line file is not opened";
    EXPECT_GT(joint_count, 0);
    EXPECT_EQ(model_saved, 0) << "the recovered work exists nowhere else";
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

TEST_F(StartUp, EveryPictureAndTheIconsAreLoaded)
{
    start("");
    for (HBITMAP bitmap : {bitmap_entry, bitmap_velmpic, bitmap_printer, bitmap_cell_button,
                           bitmap_left_button, bitmap_right_button, bitmap_detail_report,
                           bitmap_detail_graph, bitmap_exclude_graph, bitmap_free_support,
                           bitmap_fix_support, bitmap_pin_support, bitmap_roll_support,
                           bitmap_static_yes, bitmap_static_no})
        EXPECT_NE(bitmap, nullptr);
    for (int i = 0; i < unit_picture_count; ++i) {
        EXPECT_NE(unit_picture_base[i], nullptr) << i;
        EXPECT_NE(unit_picture_show[i], nullptr) << i;
    }
    EXPECT_NE(icon_sad_face, nullptr);
    EXPECT_NE(hand_cursor, nullptr);
    // Each strip is loaded afresh and freed after the check, because the test owns that handle.
    for (const char* strip : {"817", "831", "832", "835", "836"}) {
        HBITMAP picture = LoadBitmap(nullptr, strip);
        ASSERT_NE(picture, nullptr) << strip;
        BITMAP info{};
        GetObject(picture, sizeof info, &info);
        EXPECT_EQ(info.bmHeight, 17) << strip;
        EXPECT_EQ(info.bmWidth % 18, 0) << strip;
        DeleteObject(picture);
    }
    BITMAP splash{};
    GetObject(bitmap_entry, sizeof splash, &splash);
    RECT r{};
    GetWindowRect(splash_hwnd, &r);
    EXPECT_EQ(r.right - r.left, splash.bmWidth);
    // The splash is centred across a 1024-wide screen and placed 40 pixels below the vertical
    // centre; a 500 by 300 picture would sit at 262, 274.
    EXPECT_EQ(r.left, (1024 - splash.bmWidth) / 2);
    EXPECT_EQ(r.top, (768 - splash.bmHeight) / 2 + 40);
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

TEST_F(StartUp, RefusedCommandLineFileShowsTheErrorAndLeavesAnUntitledModel)
{
    const std::string path = folder.path() + "broken.v2e";
    std::filesystem::copy_file(velm_test::fixture_path("refuse_truncated.v2e"), path);
    std::string message;
    ModalScript script;
    // The error dialog's text sits in control 14102, and returning 0 closes the dialog.
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        char text[300] = "";
        GetDlgItemText(shown.hwnd, 14102, text, sizeof text);
        message = text;
        return 0;
    });
    start(path.c_str());
    pump();
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(message, "Problem reading this file !");
    // The refused file leaves no joints behind.
    EXPECT_EQ(joint_count, 0);
    EXPECT_EQ(std::string(model_path), std::string(data_folder) + "untitled.v2e")
        << "the empty model must not be saved over the refused file";
    EXPECT_EQ(text_of(frame_hwnd), "VELM-2D Educational - [" + std::string(model_path) + "]");
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

TEST_F(StartUp, SplashShowsTheEntryPicture)
{
    start("");
    ASSERT_NE(splash_hwnd, nullptr);
    const QImage shown = render_window(splash_hwnd);
    const QImage picture(":/bitmaps/ENTRY.png");
    ASSERT_FALSE(picture.isNull());
    // The sizes must match before the pixels at three fixed points are compared.
    ASSERT_EQ(shown.size(), picture.size());
    for (QPoint p : {QPoint(5, 150), QPoint(240, 200), QPoint(400, 285)})
        EXPECT_EQ(shown.pixelColor(p).rgb(), picture.pixelColor(p).rgb()) << p.x() << "," << p.y();
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

TEST(FramePlace, CentredOrTheWholeScreenWhereItDoesNotFit)
{
    struct place_case {
        int w, h;
        frame_place place;
    };
    // An 800 by 600 frame is centred where it fits: (1024 − 800) / 2 = 112 and (768 − 600) / 2 =
    // 84. A side that does not fit fills the screen on that side from 0, so 1024 by 480 gives 112,
    // 0, 800, 480.
    const place_case cases[] = {
        {1024, 768, {112, 84, 800, 600}},
        {1024, 480, {112, 0, 800, 480}},
        {640, 800, {0, 100, 640, 600}},
        {800, 600, {0, 0, 800, 600}},
        {639, 479, {0, 0, 639, 479}},
    };
    for (const place_case& c : cases) {
        const frame_place p = frame_start_place(c.w, c.h);
        EXPECT_EQ(p.x, c.place.x) << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.place.y) << c.w << "x" << c.h;
        EXPECT_EQ(p.width, c.place.width) << c.w << "x" << c.h;
        EXPECT_EQ(p.height, c.place.height) << c.w << "x" << c.h;
    }
}

TEST_F(StartUp, HelpIsFoundInTheProgramFolderAfterTheCurrentFolderMoved)
{
    velm_test::write_file_bytes(folder.path() + "velm2de.hlp", "help");
    start("");
    pump();
    velm_test::TempFolder elsewhere;
    // Moving the current folder shows that help is looked up from the program folder, not the
    // current one.
    std::filesystem::current_path(elsewhere.path());
    // The script catches any message box, so an empty log shows that none appeared.
    ModalScript script;
    SendMessage(frame_hwnd, WM_COMMAND, cmd_help_topics, 0);
    ASSERT_EQ(help_calls().size(), 1u);
    EXPECT_EQ(help_calls()[0].path, folder.path() + "velm2de.hlp");
    EXPECT_TRUE(help_calls()[0].opened);
    EXPECT_TRUE(modal_log().empty()) << "no message about a missing help file";
    // Returns to the test folder so later code does not run inside the folder about to be removed.
    std::filesystem::current_path(folder.path());
}

} // namespace
} // namespace shell_test
