// Entries a saved file could not hold, through the real sheets: a line that would name a joint
// or member that no longer exists is not made, and a label holding a control character is
// refused with the label's message, whichever road it comes by.

#include "tests/sheets/sheet_window_fixture.h"

#include "model/edit.h"
#include "model/entry_rules.h"
#include "resources/command_ids.h"
#include "resources/string_table.h"
#include "sheets/block_dialogs.h"

#include <QClipboard>
#include <QGuiApplication>

#include <filesystem>
#include <functional>

namespace sheet_test {
namespace {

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

class EntrySafety : public SheetWindowTest {
protected:
    // Runs one road of entry with its error box answered; true when that box refused the entry
    // with the label's message.
    bool refused_as_a_label(const std::function<void()>& road)
    {
        clear_modal_script();
        push_modal_value("DialogBox", 0, "ERRORDLG");
        road();
        pump();
        const bool refused = !modal_log().empty() && modal_log().back().name == "ERRORDLG" &&
                             shows(modal_log().back(), string_text(error_label_invalid));
        EXPECT_TRUE(unanswered_modals().empty()) << "a window went unanswered";
        clear_modal_script();
        return refused;
    }

    // The clipboard holds text (bytes as Latin-1, as another program puts them) and Paste is
    // given to the sheet.
    void paste_into(HWND sheet, const char* text)
    {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
        SendMessage(sheet, WM_COMMAND, cmd_paste, 0);
    }

    // Block Fill with text in its field; the block is what the sheet has marked.
    void fill_with(HWND sheet, const std::string& text)
    {
        push_modal_answer("DialogBox", [text](ModalShown& shown) -> INT_PTR {
            SetDlgItemText(shown.hwnd, fill_field_id, text.c_str());
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        }, "BLKFILLDLG");
        SendMessage(sheet, WM_COMMAND, cmd_fill_block, 0);
    }
};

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
        struct road {
            const char* name;
            std::function<void()> enter;
            bool refused;
        };
        const road roads[] = {
            {"typed", [&] { type("1"); }, true}, // a key on an empty sheet makes its first line
            {"pasted", [&] { paste_into(dependent, "1\t1\r\n2\t2\r\n"); }, true},
            {"filled", [&] { fill_with(dependent, "1"); }, false}, // a fill makes no line
            {"inserted", [&] { SendMessage(dependent, WM_COMMAND, cmd_insert_line, 0); }, true},
            {"repeated", [&] { SendMessage(dependent, WM_COMMAND, cmd_repeat_line, 0); }, true},
        };
        for (const road& w : roads) {
            SetFocus(dependent);
            pump();
            EXPECT_EQ(refused_as_a_label(w.enter), w.refused) << w.name;
            EXPECT_EQ(sheet_record_count(r.dependent), 0) << w.name;
        }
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
        EXPECT_TRUE(refused_as_a_label([&] { key(VK_TAB); }));
        EXPECT_EQ(cell(sheet_joints, 0, 0), before);
        SetFocus(sheet);
        key(VK_HOME); // the editor made again over the first cell
    }

    // Pasted from another program into the label column: the paste stops there.
    for (const char* pasted : {"N\f9\t1\t2\r\n", "N\x0b" "9\r\n", "\"N\t9\"\r\n"}) {
        SCOPED_TRACE(pasted);
        d->top_row = d->cur_row = d->cur_col = 0;
        EXPECT_TRUE(refused_as_a_label([&] { paste_into(sheet, pasted); }));
        EXPECT_EQ(cell(sheet_joints, 0, 0), before);
    }

    // A TAB in the Block Fill field, over the label column.
    d->top_row = d->cur_row = d->cur_col = 0;
    d->block_start_row = 0;
    d->block_end_row = 1;
    d->block_start_col = d->block_end_col = 0;
    EXPECT_TRUE(refused_as_a_label([&] { fill_with(sheet, "A\tB"); }));
    EXPECT_EQ(cell(sheet_joints, 0, 0), before);
    EXPECT_EQ(cell(sheet_joints, 1, 0), "N2");
}

} // namespace
} // namespace sheet_test
