// Entries a saved file could not hold, through the real sheets: a line that would name a joint
// or member that no longer exists is not made, and a label holding a control character is
// refused with the label's message, whichever road it comes by.

#include "tests/sheets/sheet_window_fixture.h"

#include "model/edit.h"
#include "model/entry_rules.h"
#include "resources/command_ids.h"
#include "resources/string_table.h"
#include "sheets/block_dialogs.h"

#include <filesystem>

namespace sheet_test {
namespace {

using EntrySafety = SheetWindowTest;

bool shows(const ModalShown& shown, const std::string& text)
{
    for (const auto& c : shown.controls)
        if (c.second.find(text) != std::string::npos)
            return true;
    return false;
}

// Deletes every line of a sheet as the user does: Mark All Lines, then Delete Marked Lines.
void delete_every_line(HWND sheet)
{
    SendMessage(sheet, WM_COMMAND, cmd_mark_all_lines, 0);
    SendMessage(sheet, WM_COMMAND, cmd_delete_marked_lines, 0);
}

TEST_F(EntrySafety, ASheetWhoseJointsOrMembersAreAllDeletedMakesNoLineThatNamesThem)
{
    struct row {
        int dependent; // the sheet left open, then typed into
        int emptied;   // the sheet whose lines are all deleted
    };
    const row rows[] = {
        {sheet_joint_loads, sheet_joints}, {sheet_boundaries, sheet_joints},
        {sheet_members, sheet_joints},     {sheet_point_loads, sheet_members},
        {sheet_dist_loads, sheet_members},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "sheet " << r.dependent << " after " << r.emptied);
        const std::string path = start_with_portal();
        HWND dependent = open_sheet(r.dependent);
        HWND emptied = open_sheet(r.emptied);
        delete_every_line(emptied);
        pump();
        ASSERT_EQ(sheet_record_count(r.emptied), 0);
        ASSERT_EQ(sheet_record_count(r.dependent), 0) << "the deletion took its lines too";
        // Back to the sheet left open (a sheet of what does not exist cannot be opened anew).
        SendMessage(mdi_client_hwnd, WM_MDIACTIVATE, WPARAM(dependent), 0);
        pump();
        SetFocus(dependent);
        pump();
        {
            ModalScript script;
            script.value("DialogBox", 0);
            type("1");
            ASSERT_TRUE(script.ok()) << script.report();
            EXPECT_EQ(modal_log().back().name, "ERRORDLG");
            EXPECT_TRUE(shows(modal_log().back(), string_text(error_label_invalid)));
        }
        EXPECT_EQ(sheet_record_count(r.dependent), 0);
        const std::string saved = folder.path() + "saved.v2e";
        ASSERT_EQ(write_model_file(saved.c_str(), 0), 1);
        EXPECT_EQ(read_model_file(saved.c_str(), 0), 1) << "the saved model opens again";
        stop();
        std::filesystem::remove(path);
        std::filesystem::remove(saved);
    }
}

TEST_F(EntrySafety, ALabelHoldingAControlCharacterIsRefusedByEveryRoad)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    grid_desc* d = grid_desc_for_id(sheet_joints);
    const std::string before = cell(sheet_joints, 0, 0);

    // Typed (or pasted by the editor's own menu) into the cell editor, then left with Tab.
    for (const char* typed : {"N9\t", "N\f9", "N\x1b" "9"}) {
        SCOPED_TRACE(typed);
        d->top_row = d->cur_row = d->cur_col = 0;
        key(VK_F2); // the focus into the editor
        ASSERT_EQ(GetFocus(), GetDlgItem(sheet, cell_editor_id));
        SetWindowText(GetDlgItem(sheet, cell_editor_id), typed);
        ModalScript script;
        script.value("DialogBox", 0);
        key(VK_TAB);
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_TRUE(shows(modal_log().back(), string_text(error_label_invalid)));
        EXPECT_EQ(cell(sheet_joints, 0, 0), before);
        SetFocus(sheet);
        key(VK_HOME); // the editor made again over the first cell
    }

    // A TAB in the Block Fill field, over the label column.
    d->top_row = d->cur_row = d->cur_col = 0;
    d->block_start_row = 0;
    d->block_end_row = 1;
    d->block_start_col = d->block_end_col = 0;
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        SetDlgItemText(shown.hwnd, fill_field_id, "A\tB");
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    script.value("DialogBox", 0);
    SendMessage(sheet, WM_COMMAND, cmd_fill_block, 0);
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(shows(modal_log().back(), string_text(error_label_invalid)));
    EXPECT_EQ(cell(sheet_joints, 0, 0), before);
    EXPECT_EQ(cell(sheet_joints, 1, 0), "N2");
}

} // namespace
} // namespace sheet_test
