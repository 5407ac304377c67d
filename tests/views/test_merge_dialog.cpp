// MERGE_DLG through its real window: the options, the merge of a model with coincident joints
// and a crossing, the counts shown and the single undo step that takes it all back.
#include "tests/views/portal_view_fixture.h"

#include "model/merge.h"
#include "model/preferences.h"
#include "model/undo.h"
#include "platform/testing.h"
#include "views/merge_dialog.h"
#include "views/plot_params.h"
#include "views/view_windows.h"
#include "resources/command_ids.h"

#include <cstdio>
#include <string>
#include <vector>

namespace shell_test {
namespace {

// Control IDs in the MERGE_DLG resource, named by the roles the tests give them.
constexpr int id_crossing = 7756, id_selected_only = 7757, id_inactive = 7758,
              id_crossing_label = 8596, id_keep_open = 4190;

class MergeDialogTest : public PortalViewTest {
protected:
    void SetUp() override
    {
        // The merge options are globals that the dialog shows and sets. They are zeroed around
        // each test so no test inherits another's choices.
        merge_crossing = merge_selected_only = merge_inactive = 0;
        PortalViewTest::SetUp();
    }
    void TearDown() override
    {
        // The dialog is modeless, so a test that leaves it open would otherwise keep it past the
        // fixture.
        if (edit_dialog_hwnd && IsWindow(edit_dialog_hwnd))
            DestroyWindow(edit_dialog_hwnd);
        merge_crossing = merge_selected_only = merge_inactive = 0;
        PortalViewTest::TearDown();
    }
    static void add_joint(const char* label, double x, double y)
    {
        joint_data[joint_count] = joint_rec{x, y, 0, 0, new_sel_bits};
        // Labels are stored blank-padded to 20 characters, as %-20s writes them.
        std::snprintf(node_label[joint_count].text, sizeof node_label[joint_count].text, "%-20s",
                      label);
        ++joint_count;
    }
    static void add_member(const char* label, int i, int j)
    {
        bm_rec& b = bm_data[member_count];
        // Copying member 0 gives the new member the first member's properties; only its ends are
        // changed.
        b = bm_data[0];
        b.i_joint = i;
        b.j_joint = j;
        std::snprintf(beam_label[member_count].text, sizeof beam_label[member_count].text,
                      "%-20s", label);
        ++member_count;
    }
    // The portal (N1 0,0; N2 0,12; N3 20,12; N4 20,0; M1 1-2, M2 2-3, M3 3-4) with a joint on
    // top of N3, a member on it that repeats M2, and two braces crossing at (10, 6).
    static void braced_portal()
    {
        ASSERT_EQ(joint_count, 4);
        ASSERT_EQ(member_count, 3);
        add_joint("N5", 20, 12);
        add_member("M4", 2, 5);
        add_member("B1", 1, 3);
        add_member("B2", 2, 4);
    }
    // Joint j (1-based) gets its own entry with a spring in X.
    static void spring_at(int j, int code, double value)
    {
        // Reuses joint j's boundary entry if it has one, otherwise appends one. The whole record
        // is reset, so direction 0 (X) is the only one set.
        int k = 0;
        while (k < boundary_count && boundary_codes[k].joint != j)
            ++k;
        if (k == boundary_count)
            ++boundary_count;
        boundary_codes[k] = boundary_rec{};
        boundary_codes[k].joint = j;
        boundary_codes[k].code[0] = code;
        boundary_codes[k].value[0] = value;
    }
    static std::vector<std::string> model_lines()
    {
        std::vector<std::string> out;
        char line[160];
        // One text line per joint and per member, so the whole model can be compared before and
        // after as a single value.
        for (int k = 0; k < joint_count; ++k) {
            std::snprintf(line, sizeof line, "J %.20s %g %g", node_label[k].text,
                          joint_data[k].x, joint_data[k].y);
            out.push_back(line);
        }
        for (int m = 0; m < member_count; ++m) {
            std::snprintf(line, sizeof line, "M %.20s %d %d", beam_label[m].text,
                          int(bm_data[m].i_joint), int(bm_data[m].j_joint));
            out.push_back(line);
        }
        return out;
    }
    HWND open_merge_dialog()
    {
        pGP = view_record(view);
        // The modeless dialog's handle is kept in edit_dialog_hwnd, which the tests expect to be
        // cleared when the dialog closes.
        edit_dialog_hwnd = CreateDialogParam(app_instance, "MERGE_DLG", view, merge_dlg_proc, 0);
        return edit_dialog_hwnd;
    }
};

TEST_F(MergeDialogTest, TheMergeShowsItsCountsAndOneUndoTakesItBack)
{
    braced_portal();
    const std::vector<std::string> before = model_lines();
    HWND dialog = open_merge_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(IsDlgButtonChecked(dialog, id_crossing), BST_UNCHECKED);
    // The label toggles its option as the box itself would.
    send_mouse(GetDlgItem(dialog, id_crossing_label), WM_LBUTTONDOWN, 3, 3);
    send_mouse(GetDlgItem(dialog, id_crossing_label), WM_LBUTTONUP, 3, 3);
    pump();
    ASSERT_EQ(IsDlgButtonChecked(dialog, id_crossing), BST_CHECKED);

    ModalScript script;
    // The results message box is answered with OK.
    script.value("MessageBox", IDOK);
    const int undo_before = undo_count;
    press_dialog_button(dialog, IDOK);
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    const ModalShown& box = modal_log()[0];
    EXPECT_EQ(box.caption, "Model Merge Results");
    EXPECT_EQ(box.owner, mdi_client_hwnd);
    EXPECT_EQ(box.text, "Duplicate Joints Found and Merged                      1\n\n"
                        "Member Intermediate Joints Found and Merged    2\n\n"
                        "Duplicate Members Found and Merged                1\n\n");
    EXPECT_EQ(merge_crossing, 1);
    EXPECT_FALSE(IsWindow(dialog)) << "closed after Apply unless kept open";
    EXPECT_EQ(edit_dialog_hwnd, nullptr);
    EXPECT_EQ(undo_count, undo_before + 1);

    // N5 went into N3, the braces meet at a new joint and are split there, M4 went into M2.
    EXPECT_EQ(joint_count, 5);
    EXPECT_EQ(member_count, 7);
    EXPECT_EQ(joint_data[4].x, 10);
    EXPECT_EQ(joint_data[4].y, 6);
    int at_new_joint = 0;
    for (int m = 0; m < member_count; ++m) {
        at_new_joint += bm_data[m].i_joint == 5 || bm_data[m].j_joint == 5;
        EXPECT_NE(+bm_data[m].i_joint, +bm_data[m].j_joint) << m;
    }
    EXPECT_EQ(at_new_joint, 4);
    EXPECT_EQ(model_saved, 0);

    // The undo command sent to the view must restore every joint and member line.
    SendMessage(view, WM_COMMAND, cmd_undo, 0);
    pump();
    EXPECT_EQ(model_lines(), before) << "one undo step takes the whole merge back";
}

TEST_F(MergeDialogTest, NothingToMergeShowsThreeZerosAndKeepOpenKeepsTheDialog)
{
    const std::vector<std::string> before = model_lines();
    // A preset option must show checked when the dialog opens. It is then unchecked, and after the
    // run the global holds 0, so the option is read from the dialog when the merge runs.
    merge_inactive = 1;
    HWND dialog = open_merge_dialog();
    EXPECT_EQ(IsDlgButtonChecked(dialog, id_inactive), BST_CHECKED) << "options kept for the run";
    EXPECT_EQ(IsDlgButtonChecked(dialog, id_selected_only), BST_UNCHECKED);
    CheckDlgButton(dialog, id_keep_open, BST_CHECKED);
    CheckDlgButton(dialog, id_inactive, BST_UNCHECKED);
    ModalScript script;
    script.value("MessageBox", IDOK);
    press_dialog_button(dialog, IDOK);
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(modal_log()[0].text, "Duplicate Joints Found and Merged                      0\n\n"
                                   "Member Intermediate Joints Found and Merged    0\n\n"
                                   "Duplicate Members Found and Merged                0\n\n");
    EXPECT_EQ(merge_inactive, 0);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(edit_dialog_hwnd, dialog);
    EXPECT_EQ(model_lines(), before);
    press_dialog_button(dialog, IDCANCEL);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(edit_dialog_hwnd, nullptr);
}

TEST_F(MergeDialogTest, AMergeErrorIsShownAndTheCountsAreNot)
{
    // Two coincident joints with springs of different stiffness in one direction cannot merge.
    add_joint("N5", 20, 0);
    // Joint 5 sits on joint 4 at (20, 0), but the two carry different kinds of X spring.
    spring_at(4, bc_spring, 5);
    spring_at(5, bc_tens_spring, 3);
    HWND dialog = open_merge_dialog();
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.name, "ERRORDLG");
        return IDOK;
    });
    press_dialog_button(dialog, IDOK);
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    // The error is shown over the merge dialog, and the pending error is cleared once it is
    // reported.
    EXPECT_EQ(modal_log()[0].owner, dialog);
    EXPECT_EQ(pending_error, 0);
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays after an error";
}

TEST_F(MergeDialogTest, RefusingToClearTheResultsMergesNothing)
{
    braced_portal();
    const std::vector<std::string> before = model_lines();
    const int undo_before = undo_count;
    results_present = 1;
    warn_clear_results = 1;
    HWND dialog = open_merge_dialog();
    CheckDlgButton(dialog, id_crossing, BST_CHECKED);
    ModalScript script;
    // Answering the results warning with 0 refuses to clear the results. The merge is abandoned
    // before the options are read, so the checked crossing box never reaches merge_crossing.
    push_modal_value("DialogBox", 0, "RESULTSWARNDLG");
    press_dialog_button(dialog, IDOK);
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(modal_log().size(), 1u) << "no counts shown";
    EXPECT_EQ(model_lines(), before);
    EXPECT_EQ(undo_count, undo_before);
    EXPECT_EQ(merge_crossing, 0) << "the options are taken only when the merge runs";
    EXPECT_TRUE(IsWindow(dialog));
    results_present = 0;
    warn_clear_results = 0;
}

TEST_F(MergeDialogTest, HelpOpensItsTopic)
{
    HWND dialog = open_merge_dialog();
    clear_help_calls();
    // Pressing the help button must make one HELP_CONTEXT call with context 216.
    press_dialog_button(dialog, 3052);
    ASSERT_EQ(help_calls().size(), 1u);
    EXPECT_EQ(help_calls()[0].command, UINT(HELP_CONTEXT));
    EXPECT_EQ(help_calls()[0].context, 216u);
}

} // namespace
} // namespace shell_test
