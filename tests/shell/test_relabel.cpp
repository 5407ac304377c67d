// Relabelling joints and members, rounding off the joint coordinates, and the views'
// selections kept by label across an undo.

#include "tests/shell/portal_fixture.h"

#include "engine/solve.h"
#include "model/edit.h"
#include "model/undo.h"
#include "model/preferences.h"
#include "shell/relabel.h"
#include "resources/command_ids.h"

#include <cstring>
#include <functional>

namespace shell_test {
namespace {

class Relabel : public PortalTest {
protected:
    // Sends a frame command whose dialog body answers; body ends the dialog.
    void command_with_dialog(int id, const std::function<void(HWND)>& body)
    {
        ModalScript script;
        // Capturing by reference is enough here, because SendMessage runs the whole modal dialog
        // before this function returns.
        script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            body(shown.hwnd);
            return MODAL_KEEP_OPEN;
        });
        SendMessage(frame_hwnd, WM_COMMAND, id, 0);
        EXPECT_TRUE(script.ok()) << script.report();
    }

    static void answer_prefix(HWND dialog, const char* prefix)
    {
        SetDlgItemText(dialog, 390, prefix);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    }

    static std::string label(const label_rec& l) { return l.text; }
    // Labels are stored padded with blanks to 20 characters. The text must be at most 20
    // characters long.
    static std::string padded(const std::string& text) { return text + std::string(20 - text.size(), ' '); }
};

TEST(RelabelPrefix, IsCutToTwelveThenCleanedAndUpperCase)
{
    struct row {
        const char* typed;
        const char* prefix;
    };
    // For example, " n 12345678901" is first cut to its first 12 characters, " n 123456789". Its
    // blanks are then removed and it becomes upper case: "N123456789". Tabs and control characters
    // such as \x01 and \x7f are dropped as well.
    const row rows[] = {
        {" n 12345678901", "N123456789"}, {"", ""},          {"j", "J"},
        {"a\tb\x01" "c", "ABC"},           {"x\x7fy", "XY"},  {"all", "ALL"},
        {"abcdefghijklmnop", "ABCDEFGHIJKL"},
    };
    for (const row& r : rows)
        EXPECT_EQ(relabel_prefix(r.typed), r.prefix) << '"' << r.typed << '"';
}

TEST_F(Relabel, JointsTakeThePrefixAndKeepTheResults)
{
    start_with_portal();
    solve_model();
    // Solves first so that the relabel runs with results present and can be shown to keep them.
    ASSERT_EQ(pending_error, 0);
    results_present = 1;
    model_saved = 1;
    const int undo_before = undo_count;
    command_with_dialog(cmd_relabel_joints, [](HWND dialog) {
        char shown[40] = "";
        GetDlgItemText(dialog, 390, shown, sizeof shown);
        EXPECT_STREQ(shown, jointprefix);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 390));
        answer_prefix(dialog, " n 12345678901");
    });
    // Each joint gets the cleaned prefix followed by its number from one: "N123456789" and joint 1
    // give "N1234567891".
    EXPECT_EQ(label(node_label[0]), padded("N1234567891"));
    EXPECT_EQ(label(node_label[1]), padded("N1234567892"));
    EXPECT_EQ(label(node_label[3]), padded("N1234567894"));
    EXPECT_EQ(label(beam_label[0]), padded("M1")) << "members keep theirs";
    EXPECT_EQ(results_present, 1) << "labels take no part in the analysis";
    // Relabelling marks the model unsaved and records one undo step, and undoing that step brings
    // back the old labels.
    EXPECT_EQ(model_saved, 0);
    EXPECT_EQ(undo_count, undo_before + 1);

    undo_command();
    EXPECT_EQ(label(node_label[0]), padded("N1"));
    EXPECT_EQ(label(node_label[3]), padded("N4"));
}

TEST_F(Relabel, MembersWithAnEmptyPrefixAreNumbers)
{
    start_with_portal();
    command_with_dialog(cmd_relabel_members, [](HWND dialog) {
        char shown[40] = "";
        GetDlgItemText(dialog, 390, shown, sizeof shown);
        EXPECT_STREQ(shown, memberprefix);
        answer_prefix(dialog, "");
    });
    // With an empty prefix, a member's label is just its number.
    EXPECT_EQ(label(beam_label[0]), padded("1"));
    EXPECT_EQ(label(beam_label[2]), padded("3"));
    EXPECT_EQ(label(node_label[0]), padded("N1"));
}

TEST_F(Relabel, CancelChangesNothing)
{
    start_with_portal();
    model_saved = 1;
    const int undo_before = undo_count;
    command_with_dialog(cmd_relabel_joints, [](HWND dialog) {
        // The typed text is discarded on Cancel: labels, the undo count and the saved flag stay as
        // they were.
        SetDlgItemText(dialog, 390, "Q");
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(label(node_label[0]), padded("N1"));
    EXPECT_EQ(undo_count, undo_before);
    EXPECT_EQ(model_saved, 1);
}

TEST_F(Relabel, RoundOffToThreeTwoAndOneDecimals)
{
    start_with_portal();
    struct row {
        int button;
        double x, y;
    };
    // Button 0 keeps the default of three decimals. For example, 1.23456 becomes 1.235 with three
    // decimals, 1.23 with two (5043) and 1.2 with one (5044). 12.349 stays as it is with three
    // decimals.
    const row rows[] = {{0, 1.235, 12.349}, {5043, 1.23, 12.35}, {5044, 1.2, 12.3}};
    for (const row& r : rows) {
        // The coordinates are reset on every pass, because the previous pass rounded them.
        joint_data[1].x = 1.23456;
        joint_data[1].y = 12.349;
        joint_data[2].x = 0.05;
        matrix_current = 1;
        model_saved = 1;
        const int undo_before = undo_count;
        command_with_dialog(cmd_round_off, [&](HWND dialog) {
            EXPECT_EQ(IsDlgButtonChecked(dialog, 5042), BST_CHECKED) << "three decimals first";
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
            if (r.button)
                CheckRadioButton(dialog, 5042, 5044, r.button);
            SendMessage(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_DOUBLE_EQ(joint_data[1].x, r.x) << r.button;
        EXPECT_DOUBLE_EQ(joint_data[1].y, r.y) << r.button;
        EXPECT_EQ(joint_data[1].z, 0.0);
        if (r.button == 5044)
            EXPECT_DOUBLE_EQ(joint_data[2].x, 0.1);
        EXPECT_EQ(matrix_current, 0) << "a later solve builds a new matrix";
        EXPECT_EQ(model_saved, 0);
        // Rounding off marks the model unsaved and clears matrix_current, but adds no undo step.
        EXPECT_EQ(undo_count, undo_before) << "no undo step";
    }
}

TEST_F(Relabel, RoundOffCancelAndHelp)
{
    start_with_portal();
    joint_data[1].x = 1.23456;
    command_with_dialog(cmd_round_off, [](HWND dialog) {
        clear_help_calls();
        // Queues an IDOK answer for a message box before the help button (5020) is pressed.
        push_modal_value("MessageBox", IDOK);
        SendMessage(dialog, WM_COMMAND, 5020, 0);
        ASSERT_FALSE(help_calls().empty());
        EXPECT_EQ(help_calls()[0].command, HELP_CONTEXT);
        EXPECT_EQ(help_calls()[0].context, 113u);
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    // Cancel after Help leaves the coordinate unrounded.
    EXPECT_EQ(joint_data[1].x, 1.23456);
}

TEST_F(Relabel, RoundOffClearsTheResultsFirst)
{
    start_with_portal();
    solve_model();
    results_present = 1;
    command_with_dialog(cmd_round_off, [](HWND dialog) {
        // The results are already gone while the dialog is still open, before any choice is made.
        EXPECT_EQ(results_present, 0);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
}

TEST_F(Relabel, RoundOffWithoutJointsSaysSo)
{
    start("");
    pump();
    ASSERT_EQ(joint_count, 0);
    ModalScript script;
    script.value("MessageBox", IDOK);
    SendMessage(frame_hwnd, WM_COMMAND, cmd_round_off, 0);
    EXPECT_TRUE(script.ok()) << script.report();
    // With no joints, only the error message box is shown, and it has an empty caption.
    ASSERT_EQ(modal_log().size(), 1u) << "the dialog ends before it shows";
    EXPECT_EQ(modal_log()[0].text, "No Joints Are Defined!");
    EXPECT_EQ(modal_log()[0].caption, "");
    EXPECT_EQ(modal_log()[0].icon, "error");
}

TEST(RoundOff, HugeCoordinatesRoundWithoutOverflow)
{
    joint_rec joints[1] = {};
    joint_rec* kept = joint_data;
    const int kept_count = joint_count;
    // Swaps in a one-joint array and puts the real globals back afterwards, so the rest of the
    // program's state is untouched.
    joint_data = joints;
    joint_count = 1;
    joints[0].x = 1e300;
    joints[0].y = -2.5e40;
    round_joint_coordinates(1);
    // Values this large have no decimal places to round, so they must come back exactly as they
    // were.
    EXPECT_EQ(joints[0].x, 1e300);
    EXPECT_EQ(joints[0].y, -2.5e40);
    joint_data = kept;
    joint_count = kept_count;
}

TEST_F(Relabel, ViewSelectionsFollowTheirLabelsAcrossAnUndo)
{
    start_with_portal();
    // Each byte holds one joint's or member's selection state. The arrays are registered so that
    // edits and undo keep them in step with the model.
    unsigned char joint_sel[max_joints];
    unsigned char member_sel[max_members];
    std::memset(joint_sel, sel_selected, sizeof joint_sel);
    std::memset(member_sel, sel_selected, sizeof member_sel);
    register_view_selection(joint_sel, member_sel);
    member_sel[1] = 0;          // M2 unselected
    joint_sel[2] = sel_locked;  // N3 locked and unselected
    // Pushes the undo state before deleting, which is what lets undo_command restore both the
    // model and the selections.
    push_undo_state();
    // The argument counts from one, as the following checks show: M1 is deleted and M2 moves down
    // into position 0 together with its unselected byte.
    delete_member(1);
    ASSERT_EQ(member_count, 2);
    ASSERT_EQ(label(beam_label[0]), padded("M2"));
    ASSERT_EQ(member_sel[0], 0) << "the delete moved M2's byte";

    undo_command();
    ASSERT_EQ(member_count, 3);
    // After the undo each byte is back under its old number, matched by label: M1 selected, M2
    // unselected, N3 still locked.
    EXPECT_EQ(member_sel[0], sel_selected) << "M1 is back, selected";
    EXPECT_EQ(member_sel[1], 0) << "M2 keeps its byte under its old number";
    EXPECT_EQ(member_sel[2], sel_selected);
    EXPECT_EQ(joint_sel[2], sel_locked);
    EXPECT_EQ(joint_sel[0], sel_selected);
    unregister_view_selection(joint_sel);
}

} // namespace
} // namespace shell_test
