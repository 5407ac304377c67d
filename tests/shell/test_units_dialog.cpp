// The Units Selection dialog: its lists and pictures, the conversion box that a touched list
// checks, the presets, consistent units, saving as defaults, and a change of units with and
// without conversion of the model and its results.

#include "tests/shell/shell_fixture.h"

#include "model/results.h"
#include "model/units.h"
#include "shell/draw_resources.h"
#include "shell/solve_dialog.h"
#include "resources/command_ids.h"

#include <filesystem>
#include <functional>
#include <string>

namespace shell_test {
namespace {

// No SetUp override: each test starts the program itself. TearDown fails the test if any modal
// went unanswered.
class UnitsDialog : public ProgramTest {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(unanswered_modals().empty()) << "a modal window went unanswered";
        ProgramTest::TearDown();
    }
    // Runs command 170 with the dialog driven by drive; the dialog stays for drive to end it.
    void run_units_dialog(std::function<void(HWND)> drive)
    {
        ModalScript script;
        // The answer checks the dialog's template and caption, then hands the live dialog to
        // drive. MODAL_KEEP_OPEN leaves the dialog open until drive clicks OK or Cancel.
        script.answer("DialogBox", [drive](ModalShown& shown) -> INT_PTR {
            EXPECT_EQ(shown.name, "UNITS_DIALOG_2D");
            EXPECT_EQ(shown.caption, "Units Selection");
            drive(shown.hwnd);
            return MODAL_KEEP_OPEN;
        });
        SendMessage(frame_hwnd, WM_COMMAND, cmd_units, 0);
        pump();
        // The script's check comes after pump, so a dialog that never appeared is reported.
        EXPECT_TRUE(script.ok()) << script.report();
    }
    // BM_CLICK makes the button click itself, so the dialog procedure handles it just as it would
    // a user's click.
    static void click(HWND dialog, int id) { SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0); }
    static bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
    static bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    static int selection(HWND dialog, int category)
    {
        // Lists are numbered 3100 plus the category. For example, category 7 is list 3107, whose
        // third entry the first test expects to read "kN".
        return int(SendDlgItemMessage(dialog, 3100 + category, CB_GETCURSEL, 0, 0));
    }
    void solve()
    {
        ModalScript script;
        script.value("DialogBox", MODAL_KEEP_OPEN);
        SendMessage(frame_hwnd, WM_COMMAND, cmd_solve, 0);
        pump();
        ASSERT_TRUE(script.ok()) << script.report();
        // Every later comparison of results relies on the solve having produced them.
        ASSERT_EQ(results_present, 1);
    }
};

TEST_F(UnitsDialog, OpensWithTheCurrentUnitsAndTouchingAListChecksConversion)
{
    start_with_portal();
    // A non-default force choice, so the dialog must show the current units. After Cancel it must
    // still be 2.
    units_chosen[uc_force] = 2;
    run_units_dialog([](HWND dialog) {
        // These categories have a list and a picture (3130 plus the category). Categories 3, 6, 10
        // and 12 have neither a list nor the check.
        for (int k : {0, 1, 2, 4, 5, 7, 8, 9, 11}) {
            HWND list = GetDlgItem(dialog, 3100 + k);
            ASSERT_NE(list, nullptr) << k;
            EXPECT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), unit_choice_count(k)) << k;
            EXPECT_EQ(selection(dialog, k), units_chosen[k]) << k;
            EXPECT_NE(SendDlgItemMessage(dialog, 3130 + k, STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << k;
        }
        for (int k : {3, 6, 10, 12})
            EXPECT_EQ(GetDlgItem(dialog, 3100 + k), nullptr) << "no list for category " << k;
        EXPECT_EQ(HBITMAP(SendDlgItemMessage(dialog, 3130, STM_GETIMAGE, IMAGE_BITMAP, 0)),
                  unit_picture_show[0]);
        char text[40] = "";
        SendDlgItemMessage(dialog, 3107, CB_GETLBTEXT, 2, LPARAM(text));
        EXPECT_STREQ(text, "kN");
        // The conversion box 3163 starts greyed and unchecked, and so does 3054, the box that
        // later writes the defaults file.
        EXPECT_FALSE(enabled(dialog, 3163));
        EXPECT_FALSE(checked(dialog, 3163));
        EXPECT_FALSE(checked(dialog, 3054));
        EXPECT_FALSE(checked(dialog, 3165));
        SetFocus(GetDlgItem(dialog, 3100));    // the user goes to the list, and the key reaches it
        send_key(GetDlgItem(dialog, 3100), VK_DOWN);
        // Lets the list's change notification reach the dialog procedure before the checks below.
        run_pending_messages();
        // VK_DOWN moves the length list from choice 0 to 1. That touch alone enables and checks
        // the conversion box.
        EXPECT_EQ(selection(dialog, 0), 1);
        EXPECT_TRUE(enabled(dialog, 3163));
        EXPECT_TRUE(checked(dialog, 3163));
        push_modal_value("MessageBox", IDOK); // no help file is installed
        click(dialog, 3052);
        click(dialog, IDCANCEL);
    });
    ASSERT_FALSE(help_calls().empty());
    // Help goes through HELP_CONTEXT with context 101, after the scripted box for the missing help
    // file.
    EXPECT_EQ(help_calls().back().command, UINT(HELP_CONTEXT));
    EXPECT_EQ(help_calls().back().context, 101u);
    // The list showed choice 1 before Cancel, yet the stored unit is still 0.
    EXPECT_EQ(units_chosen[uc_length], 0) << "Cancel changes nothing";
    EXPECT_EQ(units_chosen[uc_force], 2);
}

struct conversion_case {
    const char* name;
    // When convert is false, the test unchecks the conversion box before OK, so the units change
    // but the numbers do not.
    bool convert;
};

class ImperialToMetric : public UnitsDialog, public ::testing::WithParamInterface<conversion_case> {};

TEST_P(ImperialToMetric, KeepsTheResultsConvertedOrAsTheyWere)
{
    const bool convert = GetParam().convert;
    start_with_portal();
    for (int k = 0; k < unit_categories; ++k)
        ASSERT_EQ(units_chosen[k], 0) << "the portal is in Standard Imperial";
    solve();
    // Values are copied before the change so that each can be compared with its converted or
    // unchanged self.
    const double x = joint_data[2].x;
    const double area = bm_data[0].area;
    const react_rec base = react_results[0];
    const deflect_rec top = deflect_results[1];
    const force_rec end = force_results[0];
    run_units_dialog([convert](HWND dialog) {
        // Button 3161 sets length and force to choice 2 and checks the conversion box.
        click(dialog, 3161);
        EXPECT_TRUE(checked(dialog, 3163));
        EXPECT_EQ(selection(dialog, uc_length), 2);
        EXPECT_EQ(selection(dialog, uc_force), 2);
        // Clicking the checked box unchecks it. Every factor below is then 1.0, so each value must
        // come back exactly as it was.
        if (!convert)
            click(dialog, 3163);
        click(dialog, IDOK);
    });
    // The choice expected in every category after button 3161. Categories without a list (3, 6,
    // 10, 12) stay at 0.
    const int metric[unit_categories] = {2, 2, 2, 0, 3, 2, 0, 2, 4, 4, 0, 2, 0};
    for (int k = 0; k < unit_categories; ++k)
        EXPECT_EQ(units_chosen[k], metric[k]) << k;
    EXPECT_STREQ(units_labels[ul_length], "m");
    EXPECT_STREQ(units_labels[ul_force], "kN");
    EXPECT_EQ(results_present, 1) << "a change of units keeps the results";
    // A change of units leaves the model unsaved.
    EXPECT_EQ(model_saved, 0);
    const double length = convert ? 12.0 / 39.37007874015748 : 1.0;
    const double section = convert ? 1.0 / 0.03937007874015748 : 1.0;
    const double force = convert ? 1.0 / 0.2248099 : 1.0;
    const double moment = convert ? 12.0 / 8.85078346457 : 1.0;
    const double deflection = convert ? 1.0 / 0.03937007874015748 : 1.0;
    // A relative tolerance of 1e-9 plus a small absolute floor, so a value of zero still compares.
    EXPECT_NEAR(joint_data[2].x, x * length, 1e-9 * std::fabs(x) + 1e-12);
    EXPECT_NEAR(bm_data[0].area, area * section * section, 1e-9 * area * section * section);
    EXPECT_NEAR(react_results[0].fx, base.fx * force, 1e-9 * std::fabs(base.fx * force) + 1e-12);
    EXPECT_NEAR(react_results[0].mz, base.mz * moment, 1e-9 * std::fabs(base.mz * moment) + 1e-12);
    EXPECT_NEAR(deflect_results[1].dx, top.dx * deflection,
                1e-9 * std::fabs(top.dx * deflection) + 1e-15);
    EXPECT_NEAR(force_results[0].axial, end.axial * force, 1e-9 * std::fabs(end.axial * force) + 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Conversion, ImperialToMetric,
                         ::testing::Values(conversion_case{"Converted", true},
                                           conversion_case{"Relabelled", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitsDialog, ConsistentUnitsGreyTheChoicesAndCancelKeepsTheFlag)
{
    start_with_portal();
    run_units_dialog([](HWND dialog) {
        // Checking 3165 greys the lists and both presets. A second click enables them again, and
        // the third click is thrown away by Cancel.
        click(dialog, 3165);
        EXPECT_FALSE(enabled(dialog, 3100));
        EXPECT_FALSE(enabled(dialog, 3160));
        EXPECT_FALSE(enabled(dialog, 3161));
        click(dialog, 3165);
        EXPECT_TRUE(enabled(dialog, 3111));
        EXPECT_TRUE(enabled(dialog, 3161));
        click(dialog, 3165);
        click(dialog, IDCANCEL);
    });
    EXPECT_EQ(consistent_units, 0);

    // With conversion every category becomes kips and inches.
    const double x = joint_data[2].x;
    // A non-zero x gives the x * 12 check below something to see.
    ASSERT_NE(x, 0.0);
    run_units_dialog([](HWND dialog) {
        click(dialog, 3160);
        click(dialog, 3165);
        // Button 3160, then consistent units, leaves conversion checked, so OK converts every
        // category.
        EXPECT_TRUE(checked(dialog, 3163));
        click(dialog, IDOK);
    });
    EXPECT_EQ(consistent_units, 1);
    EXPECT_STREQ(units_labels[ul_moment], "con");
    EXPECT_DOUBLE_EQ(joint_data[2].x, x * 12) << "feet became inches";
    // Leaving consistent units without touching a list converts nothing.
    run_units_dialog([](HWND dialog) {
        // When reopened, the dialog shows consistent units checked, with the lists and the
        // conversion box greyed.
        EXPECT_TRUE(checked(dialog, 3165));
        EXPECT_FALSE(enabled(dialog, 3104));
        EXPECT_FALSE(enabled(dialog, 3163));
        // Unchecking without touching a list leaves conversion off. The labels go back to feet,
        // but x stays at x * 12.
        click(dialog, 3165);
        click(dialog, IDOK);
    });
    EXPECT_EQ(consistent_units, 0);
    EXPECT_STREQ(units_labels[ul_length], "ft");
    EXPECT_DOUBLE_EQ(joint_data[2].x, x * 12);
}

// The second line of the units defaults file: the length unit.
std::string length_line(const std::string& path)
{
    const std::string bytes = velm_test::read_file_bytes(path);
    const std::size_t first = bytes.find("\r\n");
    // A file with no CRLF at all gives an empty line.
    if (first == std::string::npos)
        return "";
    // Takes the text between the first and second CRLF. For "v\r\n2\r\n", first is 1 and the next
    // CRLF is at 4, so the length is 4-1-2 = 1, giving "2". With no second CRLF, npos makes the
    // length huge and substr takes the rest of the file.
    return bytes.substr(first + 2, bytes.find("\r\n", first + 2) - first - 2);
}

TEST_F(UnitsDialog, SavedAsDefaultsWritesTheUnitsFile)
{
    start_with_portal();
    const std::string defaults = folder.path() + "_un2ded.def";
    // Removed first, so the file's existence afterwards proves this run wrote it.
    std::filesystem::remove(defaults);
    run_units_dialog([](HWND dialog) {
        click(dialog, 3161);
        // Checking 3054 before OK writes the defaults file.
        click(dialog, 3054);
        click(dialog, IDOK);
    });
    ASSERT_TRUE(std::filesystem::exists(defaults));
    EXPECT_EQ(length_line(defaults), "2") << "length in meters after the version";
    run_units_dialog([](HWND dialog) {
        // Without 3054, choosing 3160 changes the units but leaves the file's length at "2".
        click(dialog, 3160);
        click(dialog, IDOK);
    });
    EXPECT_EQ(units_chosen[uc_length], 0);
    EXPECT_EQ(length_line(defaults), "2") << "not saved this time";
}

} // namespace
} // namespace shell_test
