// The selection strip, the saved selection states, the saved views and Exclude Results through
// the real windows and dialogs of a running program on the portal frame.
#include "tests/shell/shell_fixture.h"

#include "engine/solve.h"
#include "model/file.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/results.h"
#include "platform/testing.h"
#include "resources/command_ids.h"
#include "resources/string_table.h"
#include "sheets/browser_desc.h"
#include "shell/frame.h"
#include "views/plot_params.h"
#include "shell/draw_resources.h"
#include "views/legends.h"
#include "views/selection_dialogs.h"
#include "views/view_dump.h"
#include "views/view_windows.h"

#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

namespace shell_test {
namespace {

// The fixture drives one model view of the running program. Each command is sent to the view
// window, the messages are pumped, and pGP is read back from the view record.
class SelectionWindowTest : public ProgramTest {
protected:
    HWND view = nullptr;

    // The portal file carries a saved state and a saved view; the tests start without them.
    void open_portal()
    {
        path = start_with_portal();
        saved_sel_count = saved_view_count = 0;
        find_view();
    }
    void find_view()
    {
        view = nullptr;
        // If several children have the "Model View" class, the last one found is used.
        for (HWND child : mdi_children())
            if (class_of(child) == "Model View")
                view = child;
        ASSERT_NE(view, nullptr);
        pGP = view_record(view);
    }
    plot_params& record() { return *view_record(view); }
    void command(int id)
    {
        SendMessage(view, WM_COMMAND, WPARAM(id), 0);
        pump();
        // pGP is read from the view again after each command, because the commands act on the
        // record through it.
        pGP = view_record(view);
    }
    static std::string combo_text(HWND dialog, int combo, int item)
    {
        // The buffer starts empty, so the result is empty when the message writes no text.
        char text[256] = "";
        SendDlgItemMessage(dialog, combo, CB_GETLBTEXT, WPARAM(item), LPARAM(text));
        return text;
    }
    static int combo_count(HWND dialog, int combo)
    {
        return int(SendDlgItemMessage(dialog, combo, CB_GETCOUNT, 0, 0));
    }
    // Presses a button of the running dialog, then closes it with Close unless it ended.
    static ModalAnswer press(std::vector<int> buttons, std::string* seen = nullptr)
    {
        // The first item of both combos is taken before the first button. This is the list as the
        // dialog opened. The loop stops once a button has ended the dialog.
        return [buttons, seen](ModalShown& shown) -> INT_PTR {
            for (int id : buttons) {
                if (seen && id == buttons.front())
                    *seen = combo_text(shown.hwnd, saved_sel_combo, 0) +
                            combo_text(shown.hwnd, saved_view_combo, 0);
                SendMessage(shown.hwnd, WM_COMMAND, WPARAM(id), 0);
                if (!IsWindow(shown.hwnd))
                    return MODAL_KEEP_OPEN;
            }
            return MODAL_KEEP_OPEN;
        };
    }
    // A description dialog given the text, then OK.
    static ModalAnswer describe(const char* text, std::string* first = nullptr)
    {
        return [text, first](ModalShown& shown) -> INT_PTR {
            // The description the dialog offered is read before the given text replaces it.
            if (first) {
                char typed[256] = "";
                GetDlgItemText(shown.hwnd, description_field, typed, sizeof typed);
                *first = typed;
            }
            SetDlgItemText(shown.hwnd, description_field, text);
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        };
    }
    std::string path;
};

TEST_F(SelectionWindowTest, TheStripSelectsLocksAndArmsTheActiveView)
{
    open_portal();
    // Joint 1 and member 1 unselected, joint 2 locked.
    record().joint_sel[0] = 0;
    record().member_sel[0] = 0;
    record().joint_sel[1] = 2;
    // 5700 selects joint 1 and member 1 but leaves the locked joint 2 at 2.
    command(5700);
    EXPECT_EQ(record().joint_sel[0], 1);
    EXPECT_EQ(record().member_sel[0], 1);
    EXPECT_EQ(record().joint_sel[1], 2) << "Select All leaves a locked joint alone";
    command(5708);
    EXPECT_EQ(record().joint_sel[0], 0);
    EXPECT_EQ(record().joint_sel[1], 2) << "so does Invert";
    // 5701 unselects joint 1 again, while joint 2 stays locked at 2.
    command(5701);
    record().joint_sel[2] = 1;
    // The first lock turns joint 1 from 0 into 2. The second turns the 2s of joints 1 and 2 back
    // into 0.
    command(5710);
    EXPECT_EQ(record().sel_lock, 1);
    EXPECT_EQ(record().joint_sel[0], 2) << "the first Lock locks the unselected";
    EXPECT_EQ(record().joint_sel[2], 1) << "and leaves the selected";
    command(5710);
    EXPECT_EQ(record().sel_lock, 0);
    EXPECT_EQ(record().joint_sel[0], 0);
    EXPECT_EQ(record().joint_sel[1], 0) << "the second Lock unlocks everything";

    command(5706);
    EXPECT_EQ(record().line_select_mode, 1);
    EXPECT_EQ(record().select_cmd, 5706);
    // Arming the polygon drag clears the armed line drag. Its second press disarms everything and
    // blanks the status bar.
    command(5704);
    EXPECT_EQ(record().line_select_mode, 0);
    EXPECT_EQ(record().poly_select_mode, 1);
    command(5704);
    EXPECT_EQ(record().poly_select_mode, 0);
    EXPECT_EQ(record().select_cmd, 0);
    EXPECT_EQ(status_text(0), " ");

    // With a sheet in front the strip leaves the view alone.
    command(5700);
    // Opening the joints sheet brings it in front of the view. The strip's 5701 then does not
    // unselect the view, which 5700 had just selected.
    SendMessage(frame_hwnd, WM_COMMAND, sheet_joints, 0);
    pump();
    ASSERT_NE(active_mdi_child(), view);
    SendMessage(view_select_hwnd, WM_COMMAND, 5701, 0);
    pump();
    EXPECT_EQ(view_record(view)->joint_sel[0], 1);
    EXPECT_EQ(view_record(view)->member_sel[0], 1);
}

// Each selection command tells in the status bar what it does or what the user is to do next;
// these commands are reached through the view's popup menu and keys, with no toolbar tip.
TEST_F(SelectionWindowTest, EachSelectionCommandShowsItsTextInTheStatusBar)
{
    open_portal();
    for (int id : {5700, 5701, 5702, 5703, 5704, 5705, 5706, 5707, 5708, 5710, 5712}) {
        SCOPED_TRACE(id);
        const char* text = string_text(id);
        ASSERT_NE(text, nullptr);
        // A DialogBox that 5712 opens is answered with Cancel, so each command returns to the
        // loop.
        ModalScript script;
        script.value("DialogBox", IDCANCEL);
        command(id);
        EXPECT_EQ(status_text(0), text);
        // Disarming here means each later command starts with nothing armed.
        command(5701); // disarms whatever the command armed
    }
}

TEST_F(SelectionWindowTest, SelectionStatesAreSavedRetrievedAndDeletedThroughTheDialog)
{
    open_portal();
    record().joint_sel[3] = 0;
    std::string first_text, placeholder;
    {
        ModalScript script;
        // The save dialog is pressed Save, then Cancel. Its empty list shows the placeholder item,
        // which is recorded here.
        push_modal_answer("DialogBox", press({saved_sel_save, IDCANCEL}, &placeholder), "SAVESELDLG");
        push_modal_answer("DialogBox",
                          [&](ModalShown& shown) -> INT_PTR {
                              char typed[64] = "";
                              GetDlgItemText(shown.hwnd, description_field, typed, sizeof typed);
                              first_text = typed;
                              // Three spaces count as blank. The description dialog shows an error
                              // box and stays open.
                              SetDlgItemText(shown.hwnd, description_field, "   ");
                              SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
                              EXPECT_TRUE(IsWindow(shown.hwnd)) << "a blank text is refused";
                              SetDlgItemText(shown.hwnd, description_field, "Top joint off");
                              SendMessage(shown.hwnd, WM_COMMAND, IDCANCEL, 0);
                              return MODAL_KEEP_OPEN;
                          },
                          "SELECTDESCDLG");
        push_modal_value("MessageBox", IDOK);
        command(5712);
        EXPECT_TRUE(script.ok()) << script.report();
        const std::vector<ModalShown>& log = modal_log();
        // The log order is the save dialog, the description dialog, then the error box.
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[2].text, "Can't have an all blank description!");
        EXPECT_EQ(log[2].caption, "Error");
        EXPECT_EQ(log[0].result, 0) << "Close";
    }
    EXPECT_EQ(placeholder, "No Saved Selection States...");
    // The description dialog offers "Select State 1" for the first state.
    EXPECT_EQ(first_text, "Select State 1");
    ASSERT_EQ(saved_sel_count, 1);
    EXPECT_EQ(std::string(saved_sel_desc[0]).substr(0, 14), "Top joint off ");
    EXPECT_EQ(model_saved, 0);

    command(5700);
    ASSERT_EQ(record().joint_sel[3], 1);
    {
        ModalScript script;
        std::string listed;
        push_modal_answer("DialogBox", press({saved_sel_retrieve}, &listed), "SAVESELDLG");
        command(5712);
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(listed.substr(0, 13), "Top joint off");
        // Retrieve ends the save dialog with result 1. Joint 4 gets back its saved 0, undoing the
        // 5700 just before it.
        EXPECT_EQ(modal_log().at(0).result, 1);
    }
    EXPECT_EQ(record().joint_sel[3], 0) << "the state came back";
    EXPECT_EQ(record().joint_sel[2], 1);

    // The seventeenth state is refused; Delete asks first and No keeps the state.
    saved_sel_count = 16;
    {
        ModalScript script;
        // With 16 states a save is refused with an error box. Delete then asks for confirmation,
        // and No keeps the count at 16.
        push_modal_answer("DialogBox", press({saved_sel_save, saved_sel_delete, IDCANCEL}), "SAVESELDLG");
        push_modal_value("MessageBox", IDOK);
        push_modal_value("MessageBox", IDNO);
        command(5712);
        EXPECT_TRUE(script.ok()) << script.report();
        const std::vector<ModalShown>& log = modal_log();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[1].text, "There is a maximum of 16 saved selection states.\nYou need to "
                               "first delete one or more of the current\nsaved selection "
                               "states before adding a new one.");
        EXPECT_EQ(log[1].icon, "error");
        EXPECT_EQ(log[2].caption, "Delete Saved Selection");
        EXPECT_EQ(log[2].text, "You've requested that this saved selection state be "
                               "deleted:\n\n Top joint off \n\n" +
                                   std::string(45, ' ') + "Are You Sure?");
    }
    EXPECT_EQ(saved_sel_count, 16);
    saved_sel_count = 1;
    {
        ModalScript script;
        std::vector<int> after(2, -1);
        push_modal_answer("DialogBox",
                          [&](ModalShown& shown) -> INT_PTR {
                              SendMessage(shown.hwnd, WM_COMMAND, saved_sel_delete, 0);
                              // After the only state is deleted, the combo holds just the
                              // placeholder item.
                              after[0] = combo_count(shown.hwnd, saved_sel_combo);
                              EXPECT_EQ(combo_text(shown.hwnd, saved_sel_combo, 0),
                                        "No Saved Selection States...");
                              // With nothing saved, Retrieve leaves the dialog open.
                              SendMessage(shown.hwnd, WM_COMMAND, saved_sel_retrieve, 0);
                              after[1] = IsWindow(shown.hwnd) ? 1 : 0;
                              SendMessage(shown.hwnd, WM_COMMAND, IDCANCEL, 0);
                              return MODAL_KEEP_OPEN;
                          },
                          "SAVESELDLG");
        push_modal_value("MessageBox", IDYES);
        command(5712);
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(after[0], 1);
        EXPECT_EQ(after[1], 1) << "Retrieve with no state saved does nothing";
    }
    EXPECT_EQ(saved_sel_count, 0);
}

// The dump's numbers, each within a millionth (the model file keeps six decimals).
void expect_same_dump(const std::string& a, const std::string& b, const char* when)
{
    // The dumps are compared token by token. A token that strtod reads in full is compared as a
    // number, allowing a millionth of its size, or of 1 below 1. So "3.25" matches "3.250000". Any
    // other token must match exactly, and both dumps must have the same number of tokens.
    std::istringstream la(a), lb(b);
    std::string x, y;
    while (la >> x) {
        ASSERT_TRUE(bool(lb >> y)) << when;
        char* end_x = nullptr;
        char* end_y = nullptr;
        const double vx = std::strtod(x.c_str(), &end_x), vy = std::strtod(y.c_str(), &end_y);
        if (*end_x == '\0' && *end_y == '\0' && end_x != x.c_str())
            EXPECT_NEAR(vx, vy, 1e-6 * std::max(1.0, std::fabs(vx))) << when << ": " << x;
        else
            EXPECT_EQ(x, y) << when;
    }
    EXPECT_FALSE(bool(lb >> y)) << when;
}

TEST_F(SelectionWindowTest, ASavedViewIsRecalledExactlyAlsoAfterTheModelIsReadBack)
{
    open_portal();
    // Commands 5612 and 5629 and a pan of 3.25 make the view that is saved and dumped.
    command(5612);
    record().pan_x = 3.25;
    command(5629);
    const std::string before = dump_view_text();
    std::string first_text;
    {
        ModalScript script;
        push_modal_answer("DialogBox", press({saved_view_save, IDCANCEL}), "SAVEVIEWDLG");
        push_modal_answer("DialogBox", describe("Zoomed with end marks", &first_text), "VIEWDESCDLG");
        command(5624);
        EXPECT_TRUE(script.ok()) << script.report();
    }
    EXPECT_EQ(first_text, "View 1");
    ASSERT_EQ(saved_view_count, 1);
    // The three commands change the view, and the assertion below checks that the dump differs
    // before the recall.
    command(5617);
    command(5629);
    command(5619);
    ASSERT_NE(dump_view_text(), before);
    // Recall goes through the save dialog's Retrieve. It also checks that the listed first item is
    // the saved description.
    auto recall = [&] {
        ModalScript script;
        std::string listed;
        push_modal_answer("DialogBox", press({saved_view_retrieve}, &listed), "SAVEVIEWDLG");
        command(5624);
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(listed.substr(0, 21), "Zoomed with end marks");
    };
    recall();
    EXPECT_EQ(dump_view_text(), before);
    HWND legend = GetDlgItem(view_surface(view), view_member_legend_id);
    EXPECT_TRUE(IsWindowVisible(legend)) << "the member legend comes back with the end marks";

    // Reading the file back replaces the view windows, so the view and its record are looked up
    // again.
    ASSERT_EQ(write_model_file(path.c_str(), 0), 1);
    ASSERT_EQ(read_model_file(path.c_str(), 0), 1);
    pump();
    find_view();
    ASSERT_EQ(saved_view_count, 1);
    recall();
    // The file keeps six decimals, so after the read the dump is compared within a millionth
    // rather than exactly.
    expect_same_dump(before, dump_view_text(), "after the model was read back");

    // The hundred-and-first view is refused with the maximum.
    saved_view_count = 100;
    ModalScript script;
    push_modal_answer("DialogBox", press({saved_view_save, IDCANCEL}), "SAVEVIEWDLG");
    push_modal_value("MessageBox", IDOK);
    command(5624);
    EXPECT_TRUE(script.ok()) << script.report();
    ASSERT_EQ(modal_log().size(), 2u);
    EXPECT_EQ(modal_log()[1].text, "There is a maximum of 100 saved views.\nYou need to first "
                                   "delete one or more of the\ncurrent saved views before "
                                   "adding a new one.");
    // The count is set back to the one view actually saved.
    saved_view_count = 1;
}

class ExcludeResultsTest : public SelectionWindowTest {
protected:
    // The fixture solves the portal and opens the deflection, reaction and member force browsers.
    // It then brings the view back in front, because Exclude Results acts on the selection of the
    // view in front.
    void SetUp() override
    {
        SelectionWindowTest::SetUp();
        open_portal();
        pending_error = 0;
        solve_model();
        ASSERT_EQ(pending_error, 0);
        results_present = 1;
        for (int id : {browser_deflections, browser_reactions, browser_member_forces})
            SendMessage(frame_hwnd, WM_COMMAND, WPARAM(id), 0);
        pump();
        find_view();
        activate_view();
    }
    // The browsers opened again come in front; the strip works on the view in front.
    void activate_view()
    {
        SendMessage(mdi_client_hwnd, WM_MDIACTIVATE, WPARAM(view), 0);
        pump();
        pGP = view_record(view);
    }
    static int rows(int id)
    {
        int n = -1;
        // n stays -1 when the call writes no count.
        get_browser_row_count(id, &n);
        return n;
    }
    static HWND browser(int id)
    {
        // A browser is found by the window title its description gives.
        return FindWindowEx(mdi_client_hwnd, nullptr, "Browser Window",
                            browser_desc_for_id(id)->window_title);
    }
    // Exclude Results with the confirmation answered.
    void exclude(INT_PTR answer, bool keep_asking, bool* was_checked = nullptr)
    {
        activate_view();
        ModalScript script;
        // The answer reports whether the confirmation check box was ticked, sets it as asked, and
        // then presses the given button.
        push_modal_answer(
            "DialogBox",
            [=](ModalShown& shown) -> INT_PTR {
                if (was_checked)
                    *was_checked = IsDlgButtonChecked(shown.hwnd, exclude_confirm_check) == BST_CHECKED;
                CheckDlgButton(shown.hwnd, exclude_confirm_check, keep_asking ? BST_CHECKED : BST_UNCHECKED);
                SendMessage(shown.hwnd, WM_COMMAND, WPARAM(answer), 0);
                return MODAL_KEEP_OPEN;
            },
            "EXCLUDEDLG");
        command(cmd_exclude_results);
        EXPECT_TRUE(script.ok()) << script.report();
    }
};

TEST_F(ExcludeResultsTest, TheBrowsersListOnlyTheSelectedItemsAndUnexcludeBringsThemBack)
{
    // The member force rows are taken as three equal blocks, one per member.
    const int joints = rows(browser_deflections), reactions = rows(browser_reactions), forces = rows(browser_member_forces);
    ASSERT_EQ(joints, 4);
    ASSERT_GE(reactions, 3) << "two supports and the totals";
    ASSERT_EQ(forces % 3, 0);
    const int per_member = forces / 3;
    confirm_exclude = 1;

    // Every joint selected: the totals row stays.
    bool checked = false;
    // With all joints selected and member 2 unselected, only member 2's force block leaves. The
    // reaction list, totals included, keeps every row.
    record().member_sel[1] = 0;
    exclude(IDOK, true, &checked);
    EXPECT_TRUE(checked);
    EXPECT_EQ(rows(browser_deflections), 4);
    EXPECT_EQ(rows(browser_reactions), reactions);
    EXPECT_EQ(rows(browser_member_forces), 2 * per_member) << "the unselected member's block is left out";

    // A supported joint unselected and another locked: their rows and the totals go.
    int supported = -1;
    // The last react_results entry is the totals row, so the loop stops before it. supported ends
    // as the 0-based index of the last supported joint.
    for (int i = 0; i + 1 < react_count; ++i)
        supported = react_results[i].joint - 1;
    ASSERT_GE(supported, 0);
    pGP = view_record(view);
    record().joint_sel[supported] = 0;
    const int other = supported == 0 ? 1 : 0;
    // Byte 3 is locked selected, and a locked joint is left out as well. That is why two
    // deflection rows go.
    record().joint_sel[other] = 3;
    exclude(IDCANCEL, true);
    EXPECT_EQ(rows(browser_deflections), 4) << "No excludes nothing";
    // OK with the check box cleared turns confirm_exclude off.
    exclude(IDOK, false);
    EXPECT_EQ(confirm_exclude, 0);
    EXPECT_EQ(rows(browser_deflections), 2);
    const bool other_supported = [&] {
        for (int i = 0; i + 1 < react_count; ++i)
            if (react_results[i].joint - 1 == other)
                return true;
        return false;
    }();
    // The unselected supported joint's row and the totals row go, along with the locked joint's
    // row if it is supported too.
    EXPECT_EQ(rows(browser_reactions), reactions - 2 - (other_supported ? 1 : 0)) << "no totals row";

    // Without the confirmation the next Exclude runs at once.
    pGP = view_record(view);
    record().joint_sel[supported] = 1;
    {
        activate_view();
        ModalScript script;
        // confirm_exclude is now 0, so no dialog opens, as the empty modal log shows. Only the
        // locked joint's row stays out.
        command(cmd_exclude_results);
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_TRUE(modal_log().empty());
    }
    EXPECT_EQ(rows(browser_deflections), 3);

    // Unexclude is sent to each browser on its own and restores its full row count.
    SendMessage(browser(browser_deflections), WM_COMMAND, cmd_unexclude, 0);
    pump();
    EXPECT_EQ(rows(browser_deflections), 4);
    SendMessage(browser(browser_member_forces), WM_COMMAND, cmd_unexclude, 0);
    pump();
    EXPECT_EQ(rows(browser_member_forces), forces);
}

// A solve after Exclude Results into the member tables it edited writes every record as a
// solve into new tables does.
TEST_F(ExcludeResultsTest, ASolveAfterItWritesTheMemberTablesAsNewOnes)
{
    confirm_exclude = 0;
    record().member_sel[1] = 0;
    activate_view();
    command(cmd_exclude_results);
    // Member 2's block starts at record result_points, and Exclude Results cleared its listed
    // flag.
    ASSERT_EQ(force_results[result_points].listed, 0) << "the unselected member's block";
    const std::size_t records = std::size_t(member_count) * result_points;
    auto bytes = [records](const void* table, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(table);
        return std::vector<unsigned char>(p, p + records * size);
    };
    // The tables are solved once over the edited ones and once into new ones after free_results.
    // The bytes of both member tables must then be the same.
    solve_model();
    ASSERT_EQ(pending_error, 0);
    const std::vector<unsigned char> forces = bytes(force_results, sizeof(force_rec)),
                                     disps = bytes(disp_results, sizeof(disp_rec));
    free_results();
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_TRUE(forces == bytes(force_results, sizeof(force_rec)));
    EXPECT_TRUE(disps == bytes(disp_results, sizeof(disp_rec)));
    // results_present is set back to 1 for the fixture's other tests.
    results_present = 1;
}

TEST_F(ExcludeResultsTest, ThePlotInformationLegendHasALinePerShownResult)
{
    HDC dc = GetDC(view_surface(view));
    HGDIOBJ old = SelectObject(dc, font_view_label);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    // One legend line is the font's height plus its external leading.
    const int line = tm.tmHeight + tm.tmExternalLeading;
    struct row {
        int results, diagram, reactions, lines;
    };
    const row rows[] = {{1, 6, 0x01, 2}, {1, 1, 0x40, 1}, {1, 0, 0x20, 1},
                        {1, 3, 0x40, 0}, {0, 6, 0x01, 0}};
    for (const row& r : rows) {
        results_present = r.results;
        record().plot_opt[diagram] = r.diagram;
        record().plot_opt[reactions] = r.reactions;
        int height = -1;
        plot_info_height(dc, &height);
        // The height is 2 pixels, plus one line per shown result, plus 4. With no line it is 0,
        // and without results it is always 0.
        EXPECT_EQ(height, r.lines ? 2 + r.lines * line + 4 : 0)
            << r.results << " " << r.diagram << " " << r.reactions;
    }
    results_present = 1;
    ReleaseDC(view_surface(view), dc);
    record().plot_opt[show_plot_info] = 1;
    record().plot_opt[diagram] = 6;
    // The legend is shown, with diagram 6, after two passes of command 3433. Its width is
    // plot_info_width.
    command(3433);
    command(3433);
    HWND info = GetDlgItem(view_surface(view), view_plot_info_id);
    EXPECT_TRUE(IsWindowVisible(info)) << "the moment diagram is named";
    RECT r{};
    GetWindowRect(info, &r);
    EXPECT_EQ(r.right - r.left, plot_info_width);
}

} // namespace
} // namespace shell_test
