// The block commands of the sheets through the real windows: Fill Block, Block Math, Delete
// Marked Lines, Copy and Paste through the clipboard, and Sort, each taken back by one Undo.

#include "tests/sheets/sheet_window_fixture.h"

#include "model/preferences.h"
#include "model/records.h"
#include "model/sort.h"
#include "model/undo.h"
#include "platform/clipboard.h"
#include "resources/command_ids.h"
#include "resources/string_table.h"
#include "sheets/block_dialogs.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

namespace sheet_test {
namespace {

class BlockCommands : public SheetWindowTest {
protected:
    // Ends the program so that the next case starts with a fresh copy of the portal.
    void restart()
    {
        // The model file is deleted after stop, so no copy edited by this case is left in the
        // folder.
        stop();
        std::filesystem::remove(folder.path() + "portal.v2e");
    }
};

// Every cell of the six sheets, one line a row: the model as the student sees it.
std::string all_cells()
{
    // Each row is prefixed with its sheet id, and each cell ends with '|'. A value that moves
    // between cells, rows or sheets therefore changes the string.
    std::string out;
    for (int id : sheet_ids_in_start_order) {
        const grid_desc* d = grid_desc_for_id(id);
        for (int row = 0; row < get_grid_row_count(d); ++row) {
            out += std::to_string(id) + ":";
            for (int col = 0; col < d->column_count; ++col) {
                char text[cell_text_size];
                get_cell_text(d, row, col, text);
                out += std::string(text) + "|";
            }
            out += "\n";
        }
    }
    return out;
}

// Sets the block corners directly, in whatever order they are given.
void mark_block(int id, int row0, int col0, int row1, int col1)
{
    grid_desc* d = grid_desc_for_id(id);
    d->block_start_row = row0;
    d->block_start_col = col0;
    d->block_end_row = row1;
    d->block_end_col = col1;
}

// A dialog answered by typing into its edit, clicking a button (0: none) and OK.
ModalAnswer type_and_ok(int field, std::string text, int button = 0)
{
    // Setting field to 0 skips the typing and button to 0 skips the click. OK is then sent as a
    // WM_COMMAND to the dialog.
    return [field, text, button](ModalShown& shown) -> INT_PTR {
        if (field)
            SetDlgItemText(shown.hwnd, field, text.c_str());
        if (button)
            SendMessage(GetDlgItem(shown.hwnd, button), BM_CLICK, 0, 0);
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    };
}

bool shows_text(const ModalShown& shown, const std::string& text)
{
    // Searches the text of every control first, then the dialog's own text.
    for (const auto& c : shown.controls)
        if (c.second.find(text) != std::string::npos)
            return true;
    return shown.text.find(text) != std::string::npos;
}

int count_named(const std::string& name)
{
    // Counts the entries in the modal log with this name.
    int n = 0;
    for (const ModalShown& shown : modal_log())
        n += shown.name == name;
    return n;
}

// The clipboard's CF_TEXT bytes as the program reads them.
std::string clipboard_bytes()
{
    std::string text;
    // Returns "(not opened)" when the clipboard cannot be opened. strnlen bounds the read by the
    // size of the memory block, so text without a terminator is cut at the end of the block.
    if (!OpenClipboard(nullptr))
        return "(not opened)";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        auto* memory = static_cast<HGLOBAL>(data);
        const char* p = static_cast<const char*>(GlobalLock(memory));
        text.assign(p, strnlen(p, GlobalSize(memory)));
        GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
}

// Text put on the clipboard by another program (UTF-8, as it has it).
void other_program_copies(const QByteArray& utf8)
{
    // Puts the text on the clipboard through Qt.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(utf8));
}

// prepare runs before the command, answers scripts its dialogs, and check runs while that script
// is still alive.
struct block_case {
    const char* name;
    int sheet;
    std::function<void()> prepare;
    int command;
    std::function<void(ModalScript&)> answers;
    std::function<void()> check;
};

TEST_F(BlockCommands, EachBlockOperationIsTakenBackByOneUndo)
{
    const block_case cases[] = {
        {"fill of a label into three label cells", sheet_joints, [] { mark_block(sheet_joints, 0, 0, 2, 0); },
         cmd_fill_block,
         [](ModalScript& s) {
             // The fill dialog gets "N7", but only the first marked cell accepts it.
             s.answer("DialogBox", type_and_ok(fill_field_id, "N7"));
             s.value("DialogBox", 0); // the refusal of the second cell
         },
         [] {
             EXPECT_EQ(cell(sheet_joints, 0, 0), "N7");
             EXPECT_EQ(cell(sheet_joints, 1, 0), "N2");
             EXPECT_EQ(cell(sheet_joints, 2, 0), "N3");
             // Only one error dialog appears. After the second cell is refused, the third is not
             // tried, so N3 stays.
             EXPECT_EQ(count_named("ERRORDLG"), 1);
             EXPECT_TRUE(shows_text(modal_log().back(), string_text(1008)))
                 << "the second label is refused as a repeated label";
             EXPECT_EQ(modal_log().front().caption, "Block Fill");
         }},
        {"block math multiplying springs, Fixed and Reaction codes", sheet_boundaries,
         [] {
             grid_desc* d = grid_desc_for_id(sheet_boundaries);
             // The first row gets a spring S10, a Fixed code and a reaction code in code slot 5,
             // then marked columns 1 to 3 are blocked.
             set_cell_value(d, 0, 1, nullptr, "S10");
             set_cell_value(d, 0, 2, nullptr, "Fixed");
             boundary_codes[0].code[5] = bc_reaction;
             ASSERT_EQ(cell(sheet_boundaries, 0, 1), "S10");
             mark_block(sheet_boundaries, 0, 1, 0, 3);
         },
         cmd_block_math,
         [](ModalScript& s) {
             // Types 2 and clicks the button two after math_add_button, which leaves
             // math_operation at math_multiply.
             s.answer("DialogBox", type_and_ok(math_field_id, "2", math_add_button + 2));
             s.value("MessageBox", IDOK);
         },
         [] {
             // S10 times 2 gives S20. Fixed and Reaction cannot be multiplied, so they stay as
             // they are and the warning follows.
             EXPECT_EQ(cell(sheet_boundaries, 0, 1), "S20");
             EXPECT_EQ(cell(sheet_boundaries, 0, 2), "Fixed");
             EXPECT_EQ(cell(sheet_boundaries, 0, 3), "Reaction");
             EXPECT_EQ(modal_log().back().text,
                       "Warning: Block Math was not applicable to one or more of the cells marked!");
             EXPECT_EQ(modal_log().back().caption, "Warning");
             EXPECT_EQ(modal_log().front().caption, "Block Math");
             EXPECT_EQ(math_operation, math_multiply) << "kept for the next use";
         }},
        {"block math dividing by zero", sheet_joints, [] { mark_block(sheet_joints, 1, 1, 2, 2); }, cmd_block_math,
         [](ModalScript& s) {
             // Divides by 0 using the button three after math_add_button. No coordinate may become
             // infinite or NaN, and the marked cell keeps 12.
             s.answer("DialogBox", type_and_ok(math_field_id, "0", math_add_button + 3));
             s.value("MessageBox", IDOK);
         },
         [] {
             for (int j = 0; j < joint_count; ++j)
                 EXPECT_TRUE(std::isfinite(joint_data[j].x) && std::isfinite(joint_data[j].y));
             EXPECT_EQ(cell(sheet_joints, 1, 2), "12");
             EXPECT_EQ(modal_log().back().caption, "Warning");
         }},
        {"delete marked lines", sheet_members,
         [] {
             grid_desc* d = grid_desc_for_id(sheet_members);
             // The marked lines are given from 2 back to 1. Deleting the marked members must leave
             // one member and clear the mark to -1.
             d->marked_start = 2;
             d->marked_end = 1;
         },
         cmd_delete_marked_lines, [](ModalScript&) {},
         [] {
             EXPECT_EQ(member_count, 1);
             EXPECT_EQ(grid_desc_for_id(sheet_members)->marked_start, -1);
         }},
    };
    for (const block_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts the program fresh and snapshots the cells before and after prepare.
        start_with_portal();
        HWND sheet = open_sheet(c.sheet);
        const std::string before = all_cells();
        c.prepare();
        const std::string prepared = all_cells();
        const int undo_before = undo_count;
        {
            // The script lives only for the command and its checks, so the Ctrl+Z below runs with
            // no scripted answers.
            ModalScript script;
            c.answers(script);
            SendMessage(sheet, WM_COMMAND, c.command, 0);
            pump();
            EXPECT_TRUE(script.ok()) << script.report();
            c.check();
        }
        // The command must add exactly one undo entry, and Ctrl+Z must then give back the prepared
        // cells, so one undo takes back the whole operation.
        EXPECT_EQ(undo_count, undo_before + 1) << "one snapshot for the whole operation";
        EXPECT_EQ(refresh, 1) << "the preference is restored";
        key('Z', MK_CONTROL);
        EXPECT_EQ(all_cells(), prepared);
        EXPECT_NE(before, std::string()) << "the portal is open";
        restart();
    }
}

TEST_F(BlockCommands, CopyPutsTabsBetweenCellsAndALineEndAfterEveryRow)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    mark_block(sheet_joints, 2, 2, 1, 0); // corners in either order
    SendMessage(sheet, WM_COMMAND, cmd_copy, 0);
    pump();
    // The expected text is built from the cells, with a tab between cells and CR LF after every
    // row, the last one included.
    const std::string expected = cell(sheet_joints, 1, 0) + "\t" + cell(sheet_joints, 1, 1) + "\t" + cell(sheet_joints, 1, 2) +
                                 "\r\n" + cell(sheet_joints, 2, 0) + "\t" + cell(sheet_joints, 2, 1) + "\t" +
                                 cell(sheet_joints, 2, 2) + "\r\n";
    EXPECT_EQ(expected, "N2\t0\t12\r\nN3\t20\t12\r\n");
    EXPECT_EQ(clipboard_bytes(), expected);
    // Through Qt, other programs read the same text with bare line feeds.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "N2\t0\t12\nN3\t20\t12\n")
        << "other programs read bare line feeds";

    grid_desc* d = grid_desc_for_id(sheet_joints);
    // With every corner at -1 there is no block, so Copy takes only the cell the arrow keys moved
    // to.
    d->block_start_row = d->block_start_col = d->block_end_row = d->block_end_col = -1;
    key(VK_DOWN);
    key(VK_RIGHT);
    SendMessage(sheet, WM_COMMAND, cmd_copy, 0);
    pump();
    EXPECT_EQ(clipboard_bytes(), "0\r\n") << "the current cell alone";
}

TEST_F(BlockCommands, PasteChecksItsColumnsAndAppendsTheLinesItNeeds)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_point_loads);
    key(VK_F3); // a second point load
    ASSERT_EQ(get_grid_row_count(grid_desc_for_id(sheet_point_loads)), 2);
    const std::string two_rows = all_cells();
    grid_desc* d = grid_desc_for_id(sheet_point_loads);
    {
        ModalScript script;
        // Answers the error dialog that the over-wide paste raises.
        script.value("DialogBox", 0);
        other_program_copies("1\t2\t3\t4\n");
        // Four values pasted from the second column do not fit. The paste is refused whole: both
        // messages show, no cell changes and no undo entry is added.
        key(VK_RIGHT);
        const int undo_before = undo_count;
        SendMessage(sheet, WM_COMMAND, cmd_paste, 0);
        pump();
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_TRUE(shows_text(modal_log().back(), string_text(1052)));
        EXPECT_TRUE(shows_text(modal_log().back(), string_text(1053)));
        EXPECT_EQ(all_cells(), two_rows) << "nothing written";
        EXPECT_EQ(undo_count, undo_before);
    }
    // The same three rows with CR LF, bare LF and bare CR line ends, and without a final line end,
    // must all paste the same.
    const char* texts[] = {"-7\t3\r\n-8\t4\r\n-9\t5\r\n", "-7\t3\n-8\t4\n-9\t5",
                           "-7\t3\r-8\t4\r-9\t5\r", "-7\t3\r\n-8\t4\r\n-9\t5"};
    std::string first;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        d->top_row = 0;
        d->cur_row = 0;
        d->cur_col = 2;
        other_program_copies(text);
        SendMessage(sheet, WM_COMMAND, cmd_paste, 0);
        pump();
        // Two rows existed, so the third line appends one row.
        EXPECT_EQ(get_grid_row_count(d), 3) << "one line appended";
        EXPECT_EQ(cell(sheet_point_loads, 0, 2), "-7");
        EXPECT_EQ(cell(sheet_point_loads, 1, 3), "4");
        EXPECT_EQ(cell(sheet_point_loads, 2, 2), "-9");
        EXPECT_EQ(cell(sheet_point_loads, 2, 3), "5");
        // The first result is recorded, and every other line-end style must match it.
        if (first.empty())
            first = all_cells();
        EXPECT_EQ(all_cells(), first);
        key('Z', MK_CONTROL);
        EXPECT_EQ(all_cells(), two_rows) << "one undo takes the paste back";
    }
}

TEST_F(BlockCommands, ATableFromASpreadsheetPastesLikeOneCopiedFromTheSheet)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    // Copies all four joints, label, X and Y.
    mark_block(sheet_joints, 0, 0, 3, 2);
    SendMessage(sheet, WM_COMMAND, cmd_copy, 0);
    pump();
    const std::string original = all_cells();
    // Fills the X and Y columns with 5, clears the block and pastes at the top left. Only a
    // correct paste puts every coordinate back.
    auto scramble_then_paste = [&] {
        mark_block(sheet_joints, 0, 1, 3, 2);
        ModalScript script;
        script.answer("DialogBox", type_and_ok(fill_field_id, "5"));
        SendMessage(sheet, WM_COMMAND, cmd_fill_block, 0);
        pump();
        EXPECT_TRUE(script.ok()) << script.report();
        ASSERT_EQ(cell(sheet_joints, 2, 2), "5");
        grid_desc* d = grid_desc_for_id(sheet_joints);
        d->block_start_row = d->block_start_col = d->block_end_row = d->block_end_col = -1;
        d->top_row = d->cur_row = d->cur_col = 0;
        SendMessage(sheet, WM_COMMAND, cmd_paste, 0);
        pump();
    };
    scramble_then_paste();
    const std::string from_sheet = all_cells();
    EXPECT_EQ(from_sheet, original);
    // The same table as the copy, written with bare line feeds as another program would write it.
    other_program_copies("N1\t0\t0\nN2\t0\t12\nN3\t20\t12\nN4\t20\t0\n");
    scramble_then_paste();
    EXPECT_EQ(all_cells(), from_sheet);
    // The paste overwrites the four rows and adds no joint.
    EXPECT_EQ(joint_count, 4);
}

// Texts that stand for the same two rows as the plain one, from the first column of the
// joint sheet: N7 at (1, 2) and N8 at (3, 4), the other joints untouched.
TEST_F(BlockCommands, ATextPastesAsManyRowsAsItHasLinesAsSpreadsheetsWriteThem)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    grid_desc* d = grid_desc_for_id(sheet_joints);
    const std::string original = all_cells();
    auto paste_at_top = [&](const QByteArray& text) {
        d->top_row = d->cur_row = d->cur_col = 0;
        other_program_copies(text);
        SendMessage(sheet, WM_COMMAND, cmd_paste, 0);
        pump();
    };
    // The plain paste, which every variant below must match.
    paste_at_top("N7\t1\t2\r\nN8\t3\t4\r\n");
    ASSERT_EQ(cell(sheet_joints, 0, 0), "N7");
    ASSERT_EQ(cell(sheet_joints, 1, 2), "4");
    ASSERT_EQ(cell(sheet_joints, 2, 0), "N3");
    const std::string pasted = all_cells();
    key('Z', MK_CONTROL);
    ASSERT_EQ(all_cells(), original);

    struct same_table {
        const char* name;
        QByteArray text;
    };
    // Quoted cells, trailing tabs, a missing last line end and a quoted line break inside a number
    // must each give exactly the plain paste's cells, with no error.
    const same_table cases[] = {
        {"quoted cells", "\"N7\"\t\"1\"\t2\r\n\"N8\"\t3\t\"4\"\r\n"},
        {"a TAB after the last cell of every line", "N7\t1\t2\t\r\nN8\t3\t4\t\r\n"},
        {"both, without a last line end", "\"N7\"\t1\t2\t\nN8\t3\t\"4\"\t"},
        {"a quoted number holding a line break", "N7\t\"1\r\n5\"\t2\r\nN8\t3\t4\r\n"},
    };
    for (const same_table& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript script;
        paste_at_top(c.text);
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(count_named("ERRORDLG"), 0);
        EXPECT_EQ(all_cells(), pasted);
        key('Z', MK_CONTROL);
        EXPECT_EQ(all_cells(), original);
    }

    // A longer second line fills its own row and goes no further: the third joint keeps its
    // label, and no joint is added.
    paste_at_top("N7\t1\nN8\t3\t4\n");
    EXPECT_EQ(cell(sheet_joints, 0, 0), "N7");
    EXPECT_EQ(cell(sheet_joints, 0, 2), "0") << "the first line has no Y";
    EXPECT_EQ(cell(sheet_joints, 1, 2), "4");
    EXPECT_EQ(cell(sheet_joints, 2, 0), "N3");
    EXPECT_EQ(joint_count, 4);
    key('Z', MK_CONTROL);

    // A quoted label holding a line break is refused like a typed one; a line too wide for the
    // columns from the cursor is refused whole, nothing written.
    struct refused_text {
        const char* name;
        QByteArray text;
        int message;
    };
    // A quoted label holding a line break is refused with 1010. A too-wide later line is refused
    // with 1052 even though the first line fits.
    const refused_text refusals[] = {
        {"a label holding a line break", "\"N\r\n7\"\t1\t2\r\n", 1010},
        {"a later line too wide", "N7\t1\t2\r\nN8\t3\t4\t5\r\n", 1052},
    };
    for (const refused_text& c : refusals) {
        SCOPED_TRACE(c.name);
        ModalScript script;
        // Answers the single error dialog each refusal raises.
        script.value("DialogBox", 0);
        paste_at_top(c.text);
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_TRUE(shows_text(modal_log().back(), string_text(c.message)));
        EXPECT_EQ(all_cells(), original);
        EXPECT_EQ(joint_count, 4);
    }
}

TEST_F(BlockCommands, HostileClipboardTextsAreRefusedOrCutAndUndoneWhole)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    grid_desc* d = grid_desc_for_id(sheet_joints);
    const std::string original = all_cells();
    struct hostile {
        const char* name;
        QByteArray text;
        int col;
        int errors; // refusals shown
        std::function<void()> check;
    };
    // errors is the number of error dialogs expected. At -1 the number is not fixed, so the script
    // and count checks are skipped and only check runs.
    const hostile cases[] = {
        {"megabytes without a tab or a line end", QByteArray(3 << 20, '7'), 1, 0,
         [] { EXPECT_TRUE(std::isfinite(joint_data[0].x)); }},
        {"a NUL ends the text", QByteArray("9\0\t8\n", 5), 1, 0,
         [] {
             EXPECT_EQ(cell(sheet_joints, 0, 1), "9");
             EXPECT_EQ(cell(sheet_joints, 0, 2), "0");
         }},
        {"infinite and not-a-number values", "1e999\tnan\n", 1, 0,
         [] {
             EXPECT_TRUE(std::isfinite(joint_data[0].x));
             EXPECT_TRUE(std::isfinite(joint_data[0].y));
         }},
        {"a million line ends fill the table and stop", QByteArray(1 << 20, '\n'), 1, 1,
         [] { EXPECT_EQ(joint_count, 50); }},
        {"a refused cell ends the paste there", "N5\nN3\nN6\n", 0, 1,
         [] {
             EXPECT_EQ(cell(sheet_joints, 0, 0), "N5");
             EXPECT_EQ(cell(sheet_joints, 1, 0), "N2") << "refused as a repeated label";
             EXPECT_EQ(cell(sheet_joints, 2, 0), "N3");
             EXPECT_TRUE(shows_text(modal_log().back(), string_text(1008)));
         }},
        {"binary bytes in a label are refused or stored cut", QByteArray("\x01\x02\xff\xfe\t3\t4\n"),
         0, -1, [] {
             EXPECT_EQ(joint_count, 4);
             EXPECT_EQ(node_label[0].text[20], '\0');
         }},
    };
    for (const hostile& c : cases) {
        SCOPED_TRACE(c.name);
        d->top_row = d->cur_row = 0;
        d->cur_col = c.col;
        // fromLatin1 turns each byte into one character, so every byte reaches the clipboard.
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.text));
        ModalScript script;
        // std::max turns -1 into zero scripted answers.
        for (int k = 0; k < std::max(c.errors, 0); ++k)
            script.value("DialogBox", 0);
        SendMessage(sheet, WM_COMMAND, cmd_paste, 0);
        pump();
        if (c.errors >= 0) {
            EXPECT_TRUE(script.ok()) << script.report();
            EXPECT_EQ(count_named("ERRORDLG"), c.errors);
        }
        c.check();
        // After every case, one Ctrl+Z must bring back all the original cells.
        key('Z', MK_CONTROL);
        EXPECT_EQ(all_cells(), original);
    }
}

} // namespace
} // namespace sheet_test
