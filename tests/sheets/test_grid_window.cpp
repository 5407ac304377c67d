// The Grid Window through its real window, keys and mouse: typing, moving, committing and
// refusing, the row commands, the code-cell dialogs, headings and column widths.

#include "tests/sheets/sheet_window_fixture.h"

#include "model/file.h"
#include "model/undo.h"
#include "model/units.h"
#include "shell/error_dialog.h"
#include "resources/command_ids.h"
#include "model/preferences.h"

#include <functional>

namespace sheet_test {
namespace {

using GridWindow = SheetWindowTest;

TEST_F(GridWindow, AKeyOnAnEmptySheetAddsTheFirstJointAndTypingFillsIt)
{
    // Starting with no file leaves the joints sheet empty.
    start("");
    pump();
    HWND sheet = open_sheet(sheet_joints);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(active_mdi_child(), sheet);
    EXPECT_EQ(joint_count, 0);
    // F3 on the empty sheet adds the first joint, labelled N1.
    key(VK_F3);
    ASSERT_EQ(joint_count, 1);
    EXPECT_EQ(cell(sheet_joints, 0, 0), "N1");
    key(VK_TAB);
    // X is entered and then Y, and Y is left with Enter.
    enter("5");
    enter("7.5", VK_RETURN);
    EXPECT_DOUBLE_EQ(joint_data[0].x, 5);
    EXPECT_DOUBLE_EQ(joint_data[0].y, 7.5);
    // Enter on the last row added joint 2 with label N2 and put the cursor on its first column.
    ASSERT_EQ(joint_count, 2) << "Enter on the last row adds a line";
    EXPECT_EQ(current_row(sheet_joints), 1);
    EXPECT_EQ(grid_desc_for_id(sheet_joints)->cur_col, 0);
    EXPECT_EQ(cell(sheet_joints, 1, 0), "N2");
    // Typed values leave the model unsaved.
    EXPECT_EQ(model_saved, 0);
}

} // namespace
} // namespace sheet_test

namespace sheet_test {
namespace {

// Reads the whole file in binary. A file that cannot be opened gives an empty string, which the
// round-trip test later refuses.
std::string file_bytes(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string bytes;
    if (!f)
        return bytes;
    char buffer[4096];
    // Reads 4096-byte chunks until fread returns 0.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// Buttons clicked in a dialog, then OK.
ModalAnswer click_and_ok(std::vector<int> buttons)
{
    // The buttons are captured by value, because the answer runs later, while the dialog is shown.
    return [buttons](ModalShown& shown) -> INT_PTR {
        for (int id : buttons)
            SendMessage(GetDlgItem(shown.hwnd, id), BM_CLICK, 0, 0);
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    };
}

// Characters typed straight onto the sheet (its editor closed) reach it like letters and digits:
// on an empty sheet they add the first line, on a sheet with rows they open the editor with them.
TEST_F(GridWindow, CharactersOfKeysWithoutTheirOwnCodeReachTheSheet)
{
    for (const char* typed : {"%", ".", ","}) {
        // Each character gets a fresh, empty start.
        start("");
        pump();
        HWND sheet = open_sheet(sheet_joints);
        ASSERT_NE(sheet, nullptr);
        SetFocus(sheet);
        // On the empty sheet, the character adds the first joint just as a digit would.
        type(typed);
        ASSERT_EQ(joint_count, 1) << typed << " on the empty sheet";
        key(VK_TAB);
        // The focus goes back onto the sheet itself, so the next character reaches the sheet and
        // not the editor.
        SetFocus(sheet);
        ASSERT_EQ(GetFocus(), sheet);
        type(typed);
        // On a sheet with rows, the character opens the editor holding it, and the focus moves
        // into the editor.
        EXPECT_EQ(editor_text(sheet), typed) << typed << " on a sheet with rows";
        EXPECT_EQ(GetFocus(), GetDlgItem(sheet, cell_editor_id)) << typed;
        // A second character goes into the open editor, after the first.
        type(typed);
        EXPECT_EQ(editor_text(sheet), std::string(typed) + typed) << typed << " in the editor";
        stop();
    }
}

TEST_F(GridWindow, APortalTypedIntoAllSixSheetsSolvesAndSavesAsItReadsBack)
{
    start("");
    pump();
    // Joints: the labels come by themselves; Enter on the last row adds the next line.
    open_sheet(sheet_joints);
    key(VK_F3);
    const char* joints[4][2] = {{"0", "0"}, {"0", "12"}, {"20", "12"}, {"20", "0"}};
    for (int j = 0; j < 4; ++j) {
        key(VK_TAB);
        enter(joints[j][0]);
        // The first three joints are left with Enter, which adds the next line. The fourth is left
        // with Tab, so no fifth joint is made.
        enter(joints[j][1], j < 3 ? VK_RETURN : VK_TAB);
    }
    ASSERT_EQ(joint_count, 4);
    EXPECT_EQ(cell(sheet_joints, 3, 0), "N4");
    EXPECT_DOUBLE_EQ(joint_data[2].x, 20);

    // Members: joints by label, section properties, a pin typed at M1's J end, M2's I end
    // pinned through the code-cell dialog.
    open_sheet(sheet_members);
    key(VK_F3);
    for (int m = 0; m < 3; ++m) {
        // Enter starts each member after the first.
        if (m > 0)
            key(VK_RETURN);
        key(VK_TAB);
        // A lowercase "n1" is accepted. Member m runs from joint m + 1 to joint m + 2, so M2 joins
        // N2 and N3.
        enter("n" + std::to_string(m + 1));
        enter("N" + std::to_string(m + 2));
        enter("10");
        enter("100");
        enter("29000");
        if (m == 1) {
            ModalScript script;
            script.answer("DialogBox", click_and_ok({3803, 3810}));
            key(VK_RETURN, MK_CONTROL);
            EXPECT_TRUE(script.ok()) << script.report();
            EXPECT_EQ(modal_log().back().name, "RELEASE_DIALOG_2D");
            EXPECT_EQ(modal_log().back().caption, "Set Member Release Codes");
            EXPECT_EQ(editor_text(active_mdi_child()), "PIN");
        }
        key(VK_TAB);
        if (m != 1)
            type(m == 0 ? "pin" : "x"); // a new line takes the releases of the line above
    }
    // The last Tab commits the release typed for M3.
    key(VK_TAB);
    ASSERT_EQ(member_count, 3);
    EXPECT_EQ(+bm_data[0].releases, release_pinned_j);
    EXPECT_EQ(+bm_data[1].releases, release_pinned_i);
    EXPECT_EQ(+bm_data[1].i_joint, 2);
    EXPECT_EQ(+bm_data[1].j_joint, 3);
    // M2 runs from N2 at (0, 12) to N3 at (20, 12), so its length is 20.
    EXPECT_EQ(cell(sheet_members, 1, 8), "20");

    // Boundary conditions: codes by name, then N4 fixed in every direction through the dialog.
    open_sheet(sheet_boundaries);
    key(VK_F3);
    // N1's codes are typed by name: "f", "fixed" and "r" show as Fixed, Fixed and Reaction. Enter
    // then adds the second row.
    enter("n1");
    enter("f");
    enter("fixed");
    enter("r", VK_RETURN);
    enter("N4");
    {
        ModalScript script;
        // Clicking 4001 and 4012 turns all three of N4's code cells to Reaction.
        script.answer("DialogBox", click_and_ok({4001, 4012}));
        key(VK_RETURN, MK_CONTROL);
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(modal_log().back().name, "BOUNDARY_DIALOG_BAS");
    }
    key(VK_TAB);
    ASSERT_EQ(boundary_count, 2);
    EXPECT_EQ(cell(sheet_boundaries, 0, 1), "Fixed");
    EXPECT_EQ(cell(sheet_boundaries, 0, 3), "Reaction");
    for (int col = 1; col <= 3; ++col)
        EXPECT_EQ(cell(sheet_boundaries, 1, col), "Reaction") << col;

    // Loads: the choice lists take their first letter, the locations a percentage.
    open_sheet(sheet_joint_loads);
    key(VK_F3);
    // A joint load on N2 of kind L, direction X and value 10. Each choice list takes the first
    // letter typed.
    enter("N2");
    enter("L");
    enter("X");
    enter("10");
    ASSERT_EQ(node_load_count, 1);
    EXPECT_EQ(all_node_loads[0].dir, 'X');
    EXPECT_EQ(all_node_loads[0].kind, 'L');
    EXPECT_DOUBLE_EQ(all_node_loads[0].value, 10);

    open_sheet(sheet_point_loads);
    key(VK_F3);
    enter("M2");
    enter("Y");
    enter("-5");
    key(VK_DELETE); // into the emptied editor: a '%' typed on the sheet itself gives no WM_CHAR
    // A location typed as "%50" is stored as -50 and shown again as "%50".
    enter("%50");
    ASSERT_EQ(point_load_count, 1);
    EXPECT_EQ(all_point_loads[0].dir, 'Y');
    EXPECT_DOUBLE_EQ(all_point_loads[0].location, -50);
    EXPECT_EQ(cell(sheet_point_loads, 0, 3), "%50");

    open_sheet(sheet_dist_loads);
    key(VK_F3);
    enter("m2");
    enter("Y");
    enter("-1");
    enter("-1");
    ASSERT_EQ(dist_load_count, 1);
    EXPECT_EQ(all_direct_dist_loads[0].dir, 'Y');
    EXPECT_DOUBLE_EQ(all_direct_dist_loads[0].w_end, -1);

    {
        ModalScript script;
        // The solve's dialog is left open without being answered, and the solve still sets
        // results_present.
        script.answer("DialogBox", [](ModalShown&) { return MODAL_KEEP_OPEN; });
        send_key(frame_hwnd, VK_F7);
        pump();
    }
    EXPECT_EQ(results_present, 1);

    const std::string typed = folder.path() + "typed.v2e";
    const std::string again = folder.path() + "again.v2e";
    // The file is written, read back and written again. Equal bytes mean reading and writing keep
    // the model unchanged.
    ASSERT_TRUE(write_model_file(typed.c_str(), 0));
    ASSERT_TRUE(read_model_file(typed.c_str(), 0));
    ASSERT_TRUE(write_model_file(again.c_str(), 0));
    const std::string bytes = file_bytes(typed);
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, file_bytes(again));
    // Lines expected in the file: N3's coordinates, a boundary, the three members with their
    // releases, and each kind of load.
    for (const char* line : {"N3                   20.000000 12.000000", "1 1 1 4",
                             " 1 2 3072 10.000000 100.000000 29000.000000",
                             " 2 3 48 10.000000 100.000000 29000.000000", "2 89 -5.000000 -50.000000",
                             "2 76 88 10.000000", "2 89 -1.000000 -1.000000 0.000000 0.000000"})
        EXPECT_NE(bytes.find(line), std::string::npos) << line << "\n" << bytes;
}

} // namespace
} // namespace sheet_test

namespace sheet_test {
namespace {

using GridWindowOnPortal = SheetWindowTest;

// A refused entry shows ERRORDLG over the sheet, the cursor stays on the cell and the cell
// shows its stored value again.
TEST_F(GridWindowOnPortal, ARefusedEntryKeepsTheCursorAndShowsTheError)
{
    start_with_portal();
    open_sheet(sheet_members);
    // One Tab reaches M1's I Joint column. N9 does not exist there, so the entry is refused.
    key(VK_TAB);
    ModalScript script;
    script.value("DialogBox", 0);
    enter("N9");
    ASSERT_TRUE(script.ok()) << script.report();
    const ModalShown& shown = modal_log().back();
    EXPECT_EQ(shown.name, "ERRORDLG");
    bool entry = false;
    for (const auto& c : shown.controls)
        entry = entry || c.second == "The entry in question is: N9";
    EXPECT_TRUE(entry);
    // The cursor stays in column 1 because the move that was to follow the entry was abandoned.
    EXPECT_EQ(grid_desc_for_id(sheet_members)->cur_col, 1) << "the Tab was abandoned";
    // M1 still starts at joint 1.
    EXPECT_EQ(+bm_data[0].i_joint, 1);
    // Once the error is answered, pending_error and commit_refused are both back to 0.
    EXPECT_EQ(pending_error, 0);
    EXPECT_EQ(commit_refused, 0);
}

// However a refused entry was left, once its error is answered the sheet has the focus and an
// editor over the cell again, so that what is typed next goes into the cell.
TEST_F(GridWindowOnPortal, AfterARefusedEntryTheNextKeysReachTheCell)
{
    const struct {
        const char* what;
        std::function<void(HWND sheet)> leave;
    } rows[] = {
        {"Tab", [this](HWND) { key(VK_TAB); }},
        {"Enter", [this](HWND) { key(VK_RETURN); }},
        {"Down", [this](HWND) { key(VK_DOWN); }},
        {"a click into the next row's cell",
         [this](HWND sheet) {
             const grid_desc* d = grid_desc_for_id(sheet_members);
             // x is inside column 1, and y is the middle of row 1, one row below the first.
             const int x = d->column_edge[1] + 5, y = d->cells_top + spreadrowht + spreadrowht / 2;
             send_mouse(sheet, WM_LBUTTONDOWN, x, y);
             send_mouse(sheet, WM_LBUTTONUP, x, y);
             pump();
         }},
    };
    start_with_portal();
    HWND sheet = open_sheet(sheet_members);
    key(VK_TAB);    // the I Joint column of M1
    for (const auto& r : rows) {
        ModalScript script;
        script.value("DialogBox", 0);
        // Each pass types the refused N9 again and leaves it by its own road.
        type("N9");
        r.leave(sheet);
        ASSERT_TRUE(script.ok()) << r.what << ": " << script.report();
        // Each road leaves the cursor on row 0.
        ASSERT_EQ(current_row(sheet_members), 0) << r.what << ": the move was abandoned";
        EXPECT_EQ(GetFocus(), sheet) << r.what;
        // The editor is open again and shows the stored N1 rather than the refused text.
        EXPECT_EQ(grid_desc_for_id(sheet_members)->editor_open, 1) << r.what;
        EXPECT_EQ(editor_text(sheet), "N1") << r.what << ": the editor shows the stored value";
        type("N3");
        EXPECT_EQ(editor_text(sheet), "N3") << r.what;
        key(VK_ESCAPE);    // the stored text back for the next row
    }
}

TEST_F(GridWindowOnPortal, LeavingAnUnchangedEditorCommitsNothing)
{
    start_with_portal();
    open_sheet(sheet_boundaries);
    // model_saved is set to 1, so any commit would show by clearing it.
    model_saved = 1;
    const int undo_before = undo_count;
    key(VK_F2);    // the focus into the editor, its text untouched
    key(VK_TAB);
    // Leaving the untouched text neither marks the model changed nor adds an undo step, and the
    // cursor still moves on.
    EXPECT_EQ(model_saved, 1);
    EXPECT_EQ(undo_count, undo_before);
    EXPECT_EQ(grid_desc_for_id(sheet_boundaries)->cur_col, 1);
}

TEST_F(GridWindowOnPortal, EscapeRestoresTheStoredTextThenClosesTheSheet)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    key(VK_TAB);
    type("99");
    EXPECT_EQ(editor_text(sheet), "99");
    // The first Escape brings the stored "0" back into the editor without storing anything.
    key(VK_ESCAPE);
    EXPECT_EQ(editor_text(sheet), "0");
    EXPECT_DOUBLE_EQ(joint_data[0].x, 0);
    EXPECT_TRUE(IsWindow(sheet));
    // With the focus on the sheet, the second Escape closes the window.
    SetFocus(sheet);
    key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(sheet));
}

TEST_F(GridWindowOnPortal, InsertRepeatAndDeleteMoveTheMarkedLines)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    grid_desc* d = grid_desc_for_id(sheet_joints);
    // Lines 2 to 4 (rows 1 to 3) marked by dragging in the row-number column.
    const int h = spreadrowht, t = d->cells_top;
    // x = 20 lies in the row-number column. The press is in row 1 and the drag ends in row 3.
    send_mouse(sheet, WM_LBUTTONDOWN, 20, t + h + h / 2);
    pump();
    send_mouse(sheet, WM_MOUSEMOVE, 20, t + 3 * h + h / 2, MK_LBUTTON);
    pump();
    send_mouse(sheet, WM_LBUTTONUP, 20, t + 3 * h + h / 2);
    pump();
    ASSERT_EQ(std::min(d->marked_start, d->marked_end), 1);
    ASSERT_EQ(std::max(d->marked_start, d->marked_end), 3);

    struct step { int row; int command_key; int lo, hi, joints; };
    // Starting from the marked rows 1 to 3: F3 at row 3 adds a line after them, giving 1 to 4 and
    // 5 joints. F8 at row 0 adds one before, giving 2 to 5 and 6 joints. F4 at row 0 deletes one
    // before, giving 1 to 4 and 5 joints.
    const step steps[] = {
        {3, VK_F3, 1, 4, 5},  // after the last marked row: the marking grows
        {0, VK_F8, 2, 5, 6},  // before it: the marking moves
        {0, VK_F4, 1, 4, 5},  // a deleted row before it moves it back
    };
    for (const step& s : steps) {
        // The cursor is placed directly, with the view at the top, so each command acts on the row
        // given.
        d->cur_row = s.row;
        d->top_row = 0;
        key(s.command_key);
        EXPECT_EQ(joint_count, s.joints) << s.command_key;
        EXPECT_EQ(std::min(d->marked_start, d->marked_end), s.lo) << s.command_key;
        EXPECT_EQ(std::max(d->marked_start, d->marked_end), s.hi) << s.command_key;
    }
    // F8 copied row 0 into the new row 1, so the two X values are equal.
    EXPECT_DOUBLE_EQ(joint_data[1].x, joint_data[0].x) << "F8 repeated row 0";
}

TEST_F(GridWindowOnPortal, DeletingTheOnlyMarkedLineClearsTheMarking)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_point_loads);
    grid_desc* d = grid_desc_for_id(sheet_point_loads);
    // A click without a drag marks row 0 alone.
    send_mouse(sheet, WM_LBUTTONDOWN, 20, d->cells_top + spreadrowht / 2);
    pump();
    send_mouse(sheet, WM_LBUTTONUP, 20, d->cells_top + spreadrowht / 2);
    pump();
    ASSERT_EQ(d->marked_start, 0);
    key(VK_F4);
    EXPECT_EQ(point_load_count, 0);
    // Deleting the only marked line sets both ends of the marking back to -1.
    EXPECT_EQ(d->marked_start, -1);
    EXPECT_EQ(d->marked_end, -1);
}

TEST_F(GridWindowOnPortal, AFullJointTableRefusesAnotherLine)
{
    start_with_portal();
    open_sheet(sheet_joints);
    // F3 is pressed until the table holds max_joints.
    while (joint_count < max_joints)
        key(VK_F3);
    ModalScript script;
    script.value("DialogBox", 0);
    // One more F3 shows the error with code 1003, and the count stays at max_joints.
    key(VK_F3);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(modal_log().back().name, "ERRORDLG");
    bool code = false;
    for (const auto& c : modal_log().back().controls)
        code = code || c.second == "Error code = 1003 ";
    EXPECT_TRUE(code);
    EXPECT_EQ(joint_count, max_joints);
}

TEST_F(GridWindowOnPortal, UndoAndRedoOfATypedValueAndOfALine)
{
    start_with_portal();
    open_sheet(sheet_joints);
    key(VK_TAB);
    // 7 is entered and left with Down.
    enter("7", VK_DOWN);
    ASSERT_DOUBLE_EQ(joint_data[0].x, 7);
    key('Z', MK_CONTROL);
    EXPECT_DOUBLE_EQ(joint_data[0].x, 0);
    key('Y', MK_CONTROL);
    EXPECT_DOUBLE_EQ(joint_data[0].x, 7);
    // F3 adds a fifth joint to the portal's four, and undo and redo take it away and bring it
    // back.
    key(VK_F3);
    ASSERT_EQ(joint_count, 5);
    key('Z', MK_CONTROL);
    EXPECT_EQ(joint_count, 4);
    key('Y', MK_CONTROL);
    EXPECT_EQ(joint_count, 5);
}

TEST_F(GridWindowOnPortal, EnterAtTheEndOfARowGoesToTheNextRowsFirstColumn)
{
    start_with_portal();
    open_sheet(sheet_members);
    grid_desc* d = grid_desc_for_id(sheet_members);
    // Seven Tabs reach column 7.
    for (int k = 0; k < 7; ++k)
        key(VK_TAB);
    EXPECT_EQ(d->cur_col, 7);
    // Tab from column 7 skips the computed Length column and moves to column 0 of the next row.
    key(VK_TAB);   // the computed length is passed over
    EXPECT_EQ(d->cur_col, 0);
    EXPECT_EQ(current_row(sheet_members), 1);
    // Left from column 0 of row 1 goes back to column 7 of row 0.
    key(VK_LEFT);
    EXPECT_EQ(d->cur_col, 7);
    EXPECT_EQ(current_row(sheet_members), 0);
    // End goes to row 2, the last of the three members, and Home returns to row 0.
    key(VK_END);
    EXPECT_EQ(current_row(sheet_members), 2);
    key(VK_HOME);
    EXPECT_EQ(current_row(sheet_members), 0);
}

TEST_F(GridWindowOnPortal, ClickingACellMovesTheCursorAndTheLengthColumnIsNotClickable)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_members);
    grid_desc* d = grid_desc_for_id(sheet_members);
    const int y = d->cells_top + spreadrowht + spreadrowht / 2;
    // The click lands in the middle of column 3 on row 1.
    send_mouse(sheet, WM_LBUTTONDOWN, (d->column_edge[3] + d->column_edge[4]) / 2, y);
    send_mouse(sheet, WM_LBUTTONUP, (d->column_edge[3] + d->column_edge[4]) / 2, y);
    pump();
    EXPECT_EQ(d->cur_col, 3);
    EXPECT_EQ(current_row(sheet_members), 1);
    // A click in the middle of column 8, the Length column, leaves the cursor in column 3.
    send_mouse(sheet, WM_LBUTTONDOWN, (d->column_edge[8] + d->column_edge[9]) / 2, y);
    send_mouse(sheet, WM_LBUTTONUP, (d->column_edge[8] + d->column_edge[9]) / 2, y);
    pump();
    EXPECT_EQ(d->cur_col, 3);
}

// Every way of leaving a typed cell, a key or a click on another cell, leaves on the screen what
// the sheet paints for the value stored: the place the editor had is painted again.
TEST_F(GridWindowOnPortal, ACommittedCellShowsItsNewValueOnceTheEditorLeavesIt)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    grid_desc* d = grid_desc_for_id(sheet_joints);
    const int h = spreadrowht;
    key(VK_TAB);    // the first joint's X
    struct Case {
        const char* text;
        int leave;      // a key, or 0 for a click on the third joint's X
        const char* how;
    };
    // The cases run from row 0, column 1. "1" and Down go to row 1; "2" and Tab go to row 1,
    // column 2; "3" and Up go to row 0; "4" and Down go back to row 1; "5" is left by a click on
    // row 2, column 1.
    const Case cases[] = {{"1", VK_DOWN, "Down"}, {"2", VK_TAB, "Tab"},   {"3", VK_UP, "Up"},
                          {"4", VK_DOWN, "Down"}, {"5", 0, "a click"},    {"6", VK_RETURN, "Enter"}};
    for (const Case& c : cases) {
        // The cell is noted before leaving, because the checks look at the cell just left.
        const int row = current_row(sheet_joints), col = d->cur_col;
        type(c.text);
        if (c.leave) {
            key(c.leave);
        } else {
            const int x = (d->column_edge[1] + d->column_edge[2]) / 2, y = d->cells_top + 2 * h + h / 2;
            send_mouse(sheet, WM_LBUTTONDOWN, x, y);
            send_mouse(sheet, WM_LBUTTONUP, x, y);
            pump();
        }
        ASSERT_EQ(cell(sheet_joints, row, col), c.text) << "left by " << c.how;
        // The cursor must have moved, or the check would compare the editor with itself.
        ASSERT_FALSE(row == current_row(sheet_joints) && col == d->cur_col) << "left by " << c.how;
        RECT outer{};
        GetWindowRect(sheet, &outer);
        POINT origin{0, 0};
        ClientToScreen(sheet, &origin);
        // The inside of the cell just left, without its grid lines, in image coordinates. The row
        // is counted from top_row.
        const QRect place(origin.x - outer.left + d->column_edge[col] + 1,
                          origin.y - outer.top + d->cells_top + (row - d->top_row) * h + 1,
                          d->column_edge[col + 1] - d->column_edge[col] - 1, h - 1);
        const QImage shown = render_window(sheet).copy(place);
        // A full repaint gives what the sheet paints for the stored value, and the screen before
        // it must match.
        InvalidateRect(sheet, nullptr, TRUE);
        UpdateWindow(sheet);
        const QImage painted = render_window(sheet).copy(place);
        EXPECT_TRUE(shown == painted) << "left by " << c.how << ": the cell shows what the sheet paints";
    }
}

TEST_F(GridWindowOnPortal, ABlockDraggedOverCellsEndsAtTheReleasedCorner)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    grid_desc* d = grid_desc_for_id(sheet_joints);
    // The middle of column c and the middle of row r, in client coordinates.
    auto mid_x = [d](int c) { return (d->column_edge[c] + d->column_edge[c + 1]) / 2; };
    auto mid_y = [d](int r) { return d->cells_top + r * spreadrowht + spreadrowht / 2; };
    send_mouse(sheet, WM_LBUTTONDOWN, mid_x(1), mid_y(0));
    pump();
    send_mouse(sheet, WM_MOUSEMOVE, mid_x(2), mid_y(2), MK_LBUTTON);
    pump();
    send_mouse(sheet, WM_LBUTTONUP, mid_x(2), mid_y(2));
    pump();
    EXPECT_EQ(d->block_start_row, 0);
    EXPECT_EQ(d->block_start_col, 1);
    EXPECT_EQ(d->block_end_row, 2);
    EXPECT_EQ(d->block_end_col, 2);
    // The cursor ends at the corner where the button was released.
    EXPECT_EQ(d->cur_col, 2);
    EXPECT_EQ(current_row(sheet_joints), 2);
}

TEST_F(GridWindowOnPortal, HeadingsFollowTheUnits)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    HWND header = GetDlgItem(sheet, grid_header_id);
    // Reads the header item's text into a 60-character buffer.
    auto heading = [header](int i) {
        char text[60] = "";
        HDITEM item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessage(header, HDM_GETITEM, WPARAM(i), LPARAM(&item));
        return std::string(text);
    };
    EXPECT_EQ(heading(1), "X [ft]");
    consistent_units = 1;
    set_units();
    // refresh_all_windows(1) rebuilds the open sheet's headings with the new units.
    refresh_all_windows(1);
    pump();
    EXPECT_EQ(heading(1), "X [con]");
    // The units are set back so later tests see ft again.
    consistent_units = 0;
    set_units();
    refresh_all_windows(1);
}

TEST_F(GridWindowOnPortal, ARefusedEntryStopsSaveAndKeepsTheTypedText)
{
    const std::string path = start_with_portal();
    HWND sheet = open_sheet(sheet_members);
    key(VK_TAB);
    key(VK_TAB);
    key(VK_TAB);
    // The area is in column 3, and -4 is refused there. The refusal happens only when the save
    // tries to store it.
    type("-4");
    ModalScript script;
    script.value("DialogBox", 0);
    send_key(frame_hwnd, 'S', MK_CONTROL);
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(modal_log().back().name, "ERRORDLG");
    // The stopped save keeps the typed -4 in the editor, with the focus in the editor and the
    // stored area unchanged at 10.
    EXPECT_EQ(model_saved, 0) << "the save was stopped";
    EXPECT_EQ(editor_text(sheet), "-4");
    EXPECT_EQ(GetFocus(), GetDlgItem(sheet, cell_editor_id));
    EXPECT_DOUBLE_EQ(+bm_data[0].area, 10);
    key(VK_ESCAPE); // the stored text back, so that closing commits nothing
}

TEST_F(GridWindowOnPortal, ATypedEntryIsSavedByCtrlS)
{
    const std::string path = start_with_portal();
    open_sheet(sheet_members);
    key(VK_TAB);
    key(VK_TAB);
    key(VK_TAB);
    // Ctrl+S stores the open editor's 12 before it saves.
    type("12");
    send_key(frame_hwnd, 'S', MK_CONTROL);
    pump();
    EXPECT_DOUBLE_EQ(+bm_data[0].area, 12);
    EXPECT_EQ(model_saved, 1);
}

TEST_F(GridWindowOnPortal, DraggedColumnWidthsComeBackAfterARestart)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    HWND header = GetDlgItem(sheet, grid_header_id);
    HDITEM item{};
    item.mask = HDI_WIDTH;
    item.cxy = 3;   // narrower than the narrowest column
    SendMessage(header, HDM_SETITEM, 1, LPARAM(&item));
    pump();
    // A width of 3 is raised to 10.
    EXPECT_EQ(grid_desc_for_id(sheet_joints)->column_width[1], 10);
    item.cxy = 140;
    SendMessage(header, HDM_SETITEM, 2, LPARAM(&item));
    pump();
    const grid_desc* d = grid_desc_for_id(sheet_joints);
    EXPECT_EQ(d->column_width[2], 140);
    // The edges after the dragged column move by the new width.
    EXPECT_EQ(d->column_edge[3], d->column_edge[2] + 140);
    stop();
    // A fresh start reads the widths back from the saved table.
    start("");
    pump();
    EXPECT_EQ(grid_desc_for_id(sheet_joints)->column_width[2], 140);
    EXPECT_EQ(grid_desc_for_id(sheet_joints)->column_width[1], 20) << "the file keeps widths of 20 and more";
}

} // namespace
} // namespace sheet_test

namespace sheet_test {
namespace {

using GridWindowLayout = SheetWindowTest;

TEST_F(GridWindowLayout, ColumnsScrollSidewaysByWholeColumnsAndComeBack)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_members);
    grid_desc* d = grid_desc_for_id(sheet_members);
    RECT outer{};
    GetWindowRect(sheet, &outer);
    POINT corner{outer.left, outer.top};
    ScreenToClient(mdi_client_hwnd, &corner);
    // The sheet is narrowed to 320 pixels. Its top left is turned into MDI-client coordinates, so
    // the sheet stays where it was.
    MoveWindow(sheet, corner.x, corner.y, 320, outer.bottom - outer.top, TRUE);
    pump();
    HWND header = GetDlgItem(sheet, grid_header_id);
    // Six Tabs move the cursor past the visible columns, which scrolls the sheet sideways.
    for (int k = 0; k < 6; ++k)
        key(VK_TAB);
    ASSERT_EQ(d->cur_col, 6);
    EXPECT_GT(d->first_col, 0);
    // The header holds only the columns from first_col onward.
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), d->column_count - d->first_col);
    RECT client{};
    GetClientRect(sheet, &client);
    // Column 6 lies entirely left of the scroll bar.
    EXPECT_LE(d->column_edge[6] + d->column_width[6], client.right - scroll_bar_width - 1);
    // The first visible column starts right after the row headings.
    EXPECT_EQ(d->column_edge[d->first_col], d->row_head_width);
    key(VK_HOME);
    EXPECT_EQ(d->first_col, 0);
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), d->column_count);
    EXPECT_EQ(d->column_edge[0], d->row_head_width);
}

TEST_F(GridWindowLayout, AScrollBarAppearsWhenTheRowsPassThePage)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    grid_desc* d = grid_desc_for_id(sheet_joints);
    EXPECT_EQ(d->vscroll_on, 0);
    EXPECT_EQ(GetDlgItem(sheet, grid_vscroll_id), nullptr);
    // F3 is pressed until there are more rows than one page holds.
    while (joint_count <= d->page_rows)
        key(VK_F3);
    EXPECT_EQ(d->vscroll_on, 1);
    HWND bar = GetDlgItem(sheet, grid_vscroll_id);
    ASSERT_NE(bar, nullptr);
    // The bar sits one pixel right of the last column's edge.
    EXPECT_EQ(d->vscroll_x, d->column_edge[d->column_count] + 1);
    key(VK_END);
    EXPECT_EQ(current_row(sheet_joints), joint_count - 1);
    // After End, the view holds the last page in full: top_row is the count minus page_rows.
    EXPECT_EQ(d->top_row, joint_count - d->page_rows);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), d->top_row);
}

// The sheet fits its height to its rows while it is made, and that height holds once it shows.
TEST_F(GridWindowLayout, TheWindowIsNoTallerThanItsRowsNeed)
{
    start_with_portal();
    // The sheet is asked to be 600 by 500, and its height is then checked against its rows.
    open_grid_window(sheet_members, 10, 10, 600, 500);
    pump();
    HWND sheet = active_mdi_child();
    RECT outer{}, client{};
    GetWindowRect(sheet, &outer);
    GetClientRect(sheet, &client);
    // The frame is the window height minus the client height.
    const int frame = (outer.bottom - outer.top) - client.bottom;
    EXPECT_EQ(outer.bottom - outer.top, 8 * spreadrowht + grid_header_height + frame);
}

TEST_F(GridWindowLayout, ClickingAHeadingMarksTheWholeColumn)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    grid_desc* d = grid_desc_for_id(sheet_joints);
    NMHEADER nm{};
    // A click on heading 2 is sent as the HDN_ITEMCLICK notification that the header control
    // sends.
    nm.hdr = NMHDR{GetDlgItem(sheet, grid_header_id), UINT_PTR(grid_header_id), HDN_ITEMCLICK};
    nm.iItem = 2;
    SendMessage(sheet, WM_NOTIFY, grid_header_id, LPARAM(&nm));
    pump();
    EXPECT_EQ(d->cur_col, 2);
    EXPECT_EQ(current_row(sheet_joints), 0);
    EXPECT_EQ(d->block_start_row, 0);
    // The block runs from row 0 to the last joint, in column 2 only.
    EXPECT_EQ(d->block_end_row, joint_count - 1);
    EXPECT_EQ(d->block_start_col, 2);
    EXPECT_EQ(d->block_end_col, 2);
}

} // namespace
} // namespace sheet_test

namespace sheet_test {
namespace {

using GridWindowMore = SheetWindowTest;

TEST_F(GridWindowMore, AStoredValueRefreshesTheOtherSheets)
{
    start_with_portal();
    HWND members = open_sheet(sheet_members);
    model_changed_spy::count = 0;
    // The members sheet's window procedure is wrapped, so that a model-change message sent to it
    // is counted.
    model_changed_spy::original =
        reinterpret_cast<WNDPROC>(SetWindowLongPtr(members, GWL_WNDPROC, LONG_PTR(model_changed_spy::proc)));
    open_sheet(sheet_joints);
    key(VK_TAB);
    enter("5", VK_DOWN);
    EXPECT_DOUBLE_EQ(joint_data[0].x, 5);
    EXPECT_EQ(current_row(sheet_joints), 1);
    EXPECT_EQ(model_changed_spy::count, 1);
    // The members sheet's length cell follows the joint that moved.
    EXPECT_EQ(cell(sheet_members, 0, 8), "13");
    // With the refresh preference off, the second edit sends no further message.
    refresh = 0;
    key(VK_UP);
    enter("6", VK_DOWN);
    EXPECT_EQ(model_changed_spy::count, 1) << "the refresh preference is off";
    refresh = 1;
    SetWindowLongPtr(members, GWL_WNDPROC, LONG_PTR(model_changed_spy::original));
}

TEST_F(GridWindowMore, ThePromptFollowsTheColumn)
{
    start_with_portal();
    open_sheet(sheet_joint_loads);
    key(VK_TAB);
    key(VK_TAB);
    key(VK_TAB);
    // Status-bar parts 0 and 1 show the prompt and the units of the magnitude column.
    EXPECT_EQ(status_text(0), "Load or Displacement Magnitude");
    EXPECT_EQ(status_text(1), "\tL:k,k-ft  D:in,rad ");
}

TEST_F(GridWindowMore, ThePopupMenuRunsTheChosenCommand)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    ModalScript script;
    // The popup menu is answered as if Insert Line were chosen.
    script.value("PopupMenu", cmd_insert_line);
    SendMessage(sheet, WM_CONTEXTMENU, WPARAM(sheet), MAKELPARAM(100, 100));
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(joint_count, 5);
    bool relabel = false;
    // The logged menu items must include Relabel Joints.
    for (const auto& item : modal_log().back().items)
        relabel = relabel || item.first == cmd_relabel_joints;
    EXPECT_TRUE(relabel);
}

TEST_F(GridWindowMore, HoldingTheMouseAboveTheHeaderScrollsUpToTheFirstRow)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    // 45 joints are more than one page, so End scrolls the view away from the top.
    while (joint_count < 45)
        key(VK_F3);
    grid_desc* d = grid_desc_for_id(sheet_joints);
    key(VK_END);
    ASSERT_GT(d->top_row, 0);
    const int x = (d->column_edge[1] + d->column_edge[2]) / 2;
    const int y = d->cells_top + spreadrowht / 2;
    send_mouse(sheet, WM_LBUTTONDOWN, x, y);
    pump();
    // The drag moves down a row and then to three rows above the cells. Held there, it scrolls all
    // the way back to row 0.
    send_mouse(sheet, WM_MOUSEMOVE, x, y + spreadrowht, MK_LBUTTON);
    pump();
    send_mouse(sheet, WM_MOUSEMOVE, x, d->cells_top - 3 * spreadrowht, MK_LBUTTON);
    pump();
    EXPECT_EQ(d->top_row, 0);
    send_mouse(sheet, WM_LBUTTONUP, x, d->cells_top - 3 * spreadrowht);
    pump();
    EXPECT_EQ(d->block_end_row, 0) << "the block follows the mouse to the first row";
    EXPECT_EQ(current_row(sheet_joints), 0);
}

TEST_F(GridWindowMore, APaintedSheetShowsItsRowsMarksAndBlock)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_members);
    grid_desc* d = grid_desc_for_id(sheet_members);
    d->marked_start = d->marked_end = 2;
    d->block_start_row = d->block_end_row = 1;
    d->block_start_col = d->block_end_col = 3;
    InvalidateRect(sheet, nullptr, FALSE);
    pump();
    const QImage image = render_window(sheet);   // the whole window, frame and caption too
    RECT outer{};
    GetWindowRect(sheet, &outer);
    POINT origin{0, 0};
    ClientToScreen(sheet, &origin);
    const int dx = origin.x - outer.left, dy = origin.y - outer.top;
    const int h = spreadrowht;
    // The mask drops the alpha byte, so only the colour is compared.
    auto pixel = [&](int x, int y) { return image.pixel(x + dx, y + dy) & 0xFFFFFF; };
    auto at = [&](int row, int col) {
        // Each sample is 3 pixels into the cell and 2 pixels below the top of its row, away from
        // the grid lines.
        return pixel(d->column_edge[col] + 3, d->cells_top + row * h + 2);
    };
    EXPECT_EQ(at(1, 1), 0xFFFFCCu) << "an odd row is pale yellow";
    EXPECT_EQ(at(2, 1), 0xFFFF00u) << "a marked line is yellow";
    EXPECT_EQ(at(1, 3), 0xFF00FFu) << "the block is magenta";
    EXPECT_EQ(at(0, 4), 0xFFFFFFu) << "an even row is white";
    EXPECT_EQ(pixel(d->column_edge[2], d->cells_top + h + h / 2), 0u)
        << "a column edge is a black line";
    // 5 pixels right of the last column, at row 5.
    EXPECT_EQ(pixel(d->column_edge[d->column_count] + 5, d->cells_top + 5 * h), 0xC0C0C0u)
        << "light grey right of the last column";
}

} // namespace
} // namespace sheet_test

namespace sheet_test {
namespace {

using GridWindowLines = SheetWindowTest;

TEST_F(GridWindowLines, MarkAllUnmarkAndDeleteMarkedLines)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    grid_desc* d = grid_desc_for_id(sheet_joints);
    SendMessage(sheet, WM_COMMAND, cmd_mark_all_lines, 0);
    pump();
    EXPECT_EQ(d->marked_start, 0);
    EXPECT_EQ(d->marked_end, 3);
    key('L', MK_CONTROL);
    EXPECT_EQ(d->marked_start, -1);
    EXPECT_EQ(joint_count, 4);
    // The marking is given with its ends reversed. Ctrl+D still deletes rows 2 and 3, leaving N1
    // and N2.
    d->marked_start = 3;
    d->marked_end = 2;
    key('D', MK_CONTROL);
    EXPECT_EQ(joint_count, 2);
    EXPECT_EQ(cell(sheet_joints, 1, 0), "N2");
    EXPECT_EQ(d->marked_start, -1);
    EXPECT_EQ(current_row(sheet_joints), 0);
    key('Z', MK_CONTROL);
    // One undo brings back both deleted lines.
    EXPECT_EQ(joint_count, 4) << "one undo step for the whole deletion";
}

} // namespace
} // namespace sheet_test

namespace sheet_test {
namespace {

// The sheet's Ctrl keys work from the cell editor as from the sheet: a text typed is stored
// first, and the editor takes no character of the key.
TEST_F(GridWindowLines, CtrlKeysInTheEditorRunTheSheetsCommands)
{
    struct ctrl_case {
        int letter;
        const char* dialog;   // the dialog the command opens, answered with Cancel; or nullptr
        int joints_after;     // with all four lines marked
        bool marked_after;
    };
    // The dialogs of F and M are cancelled, so all four joints and the marking stay. L unmarks the
    // lines, and D deletes all four.
    const ctrl_case cases[] = {
        {'F', "BLKFILLDLG", 4, true},
        {'M', "BLKMATHDLG", 4, true},
        {'L', nullptr, 4, false},
        {'D', nullptr, 0, false},
    };
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    grid_desc* d = grid_desc_for_id(sheet_joints);
    for (const ctrl_case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.letter)));
        // The lines are marked again on each pass, because the L and D cases clear the marking.
        SendMessage(sheet, WM_COMMAND, cmd_mark_all_lines, 0);
        pump();
        ASSERT_EQ(d->marked_end, 3);
        key(VK_HOME);
        key(VK_TAB);
        // 7 is typed into the first joint's X, which leaves the editor open for the Ctrl key.
        type("7");
        ASSERT_EQ(GetFocus(), GetDlgItem(sheet, cell_editor_id));
        ModalScript script;
        std::string shown;
        script.answer("DialogBox", [&](ModalShown& s) -> INT_PTR {
            // The answer records which dialog was shown and returns 0, which cancels it.
            shown = s.name;
            return 0;
        });
        key(c.letter, MK_CONTROL);
        EXPECT_EQ(shown, c.dialog ? c.dialog : "");
        if (c.dialog)
            EXPECT_DOUBLE_EQ(joint_data[0].x, 7) << "the typed text was stored first";
        // The editor can be gone after the command, as once every line is deleted, so its text is
        // checked only when it exists.
        if (GetDlgItem(sheet, cell_editor_id))
            EXPECT_EQ(editor_text(sheet), "7") << "no character of the key in the editor";
        // The script is cleared so that an answer left unused does not carry into the next pass.
        clear_modal_script();
        EXPECT_EQ(joint_count, c.joints_after);
        EXPECT_EQ(d->marked_start >= 0, c.marked_after);
    }
}

TEST_F(GridWindowLines, StoreEntryWithTheFocusInTheEditorShowsARefusalOnce)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_members);
    key(VK_TAB);
    key(VK_TAB);
    key(VK_TAB);
    // An area of 0 is refused.
    type("0");
    ASSERT_EQ(GetFocus(), GetDlgItem(sheet, cell_editor_id));
    ModalScript script;
    script.value("DialogBox", 0);
    SendMessage(sheet, WM_COMMAND, cmd_store_entry, 0);
    pump();
    EXPECT_TRUE(script.ok()) << script.report();
    // The refusal appears once, not once for the command and again for the editor.
    EXPECT_EQ(modal_log().size(), 1u);
    EXPECT_DOUBLE_EQ(+bm_data[0].area, 10);
    // Escape brings the stored text back, so nothing is left to commit.
    key(VK_ESCAPE);
}

} // namespace
} // namespace sheet_test

namespace sheet_test {
namespace {

TEST_F(GridWindowLayout, PageKeysAndTheWheelMoveByTheirRules)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_joints);
    while (joint_count < 45)
        key(VK_F3);
    grid_desc* d = grid_desc_for_id(sheet_joints);
    key(VK_HOME);
    const int page = d->page_rows;
    ASSERT_GT(page, 2);
    ASSERT_LT(page, 45);
    key(VK_NEXT);
    // From the top, Page Down moves the view down page - 1 rows, stopping where the last page is
    // full. With a page of 20, top_row becomes 19.
    EXPECT_EQ(d->top_row, std::min(page - 1, 45 - page));
    for (int k = 0; k < 45; ++k)
        key(VK_NEXT);
    // 45 presses are more than enough to reach the end.
    EXPECT_EQ(d->top_row, 45 - page) << "the last page stays full";
    // With top_row at 45 - page, a cur_row of page - 1 puts the cursor on row 44, the last joint.
    EXPECT_EQ(d->cur_row, page - 1);
    key(VK_PRIOR);
    // Page Up moves back page - 1 rows, but never above row 0.
    EXPECT_EQ(d->top_row, std::max(0, 45 - page - (page - 1)));
    key(VK_HOME);
    // One wheel notch down moves the current row down by one, and one notch up moves it back.
    send_wheel(sheet, -WHEEL_DELTA, 100, 100);
    pump();
    EXPECT_EQ(current_row(sheet_joints), 1);
    send_wheel(sheet, WHEEL_DELTA, 100, 100);
    pump();
    EXPECT_EQ(current_row(sheet_joints), 0);
}

} // namespace
} // namespace sheet_test
