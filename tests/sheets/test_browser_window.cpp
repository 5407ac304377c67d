// The results browser windows of a solved portal frame, driven as a user drives them: opened
// from the Results menu, painted, marked with keys and the header, copied, found, excluded,
// sorted, and the member detail link.

#include "tests/sheets/sheet_window_fixture.h"

#include "engine/solve.h"
#include "model/records.h"
#include "model/results.h"
#include "platform/clipboard.h"
#include "reports/detail_windows.h"
#include "resources/command_ids.h"
#include "shell/mdi.h"
#include "sheets/browser_desc.h"
#include "sheets/browser_text.h"
#include "sheets/find_dialog.h"
#include "sheets/grid_view.h"
#include "sheets/windows.h"
#include "reports/data_print_dialog.h"

#include <QImage>

namespace sheet_test {
namespace {

// Fixture for the results browsers: it solves the portal frame at most once per test and opens
// each browser by sending its id to the frame window as a command.
class BrowserWindowTest : public SheetWindowTest {
protected:
    // A solved portal frame with the browser opened through the Results menu.
    HWND solved_browser(int id)
    {
        // Each test gets a fresh fixture, so the first browser opened in a test solves the model
        // and later ones reuse the same results.
        if (!solved) {
            start_with_portal();
            // Cleared before the solve, so the check below sees only errors raised by this solve.
            pending_error = 0;
            solve_model();
            EXPECT_EQ(pending_error, 0);
            // Set only after a clean solve, before any browser command is sent.
            results_present = 1;
            solved = true;
        }
        // The browser id itself is the command id. Pumping lets the child window finish being
        // created before it is looked up.
        SendMessage(frame_hwnd, WM_COMMAND, WPARAM(id), 0);
        pump();
        // Matches both the window class and the descriptor's title, so the handle is this
        // browser's and not another open one. It is null when nothing opened, which every caller
        // asserts against.
        return FindWindowEx(mdi_client_hwnd, nullptr, "Browser Window",
                            browser_desc_for_id(id)->window_title);
    }
    static std::string text(int id, int row, int col)
    {
        char out[browser_text_size];
        browser_cell_text(id, row, col, out);
        return out;
    }
    // Starts at -1, so a call that leaves the count unset reads as -1 and fails the positive-row
    // checks.
    static int rows(int id)
    {
        int n = -1;
        get_browser_row_count(id, &n);
        return n;
    }
    static std::string clipboard()
    {
        std::string out = "<none>";
        if (!OpenClipboard(nullptr))
            return out;
        if (HGLOBAL memory = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
            // The text is copied into the string while the handle is still locked. The pointer is
            // valid only until GlobalUnlock.
            out = static_cast<const char*>(GlobalLock(memory));
            GlobalUnlock(memory);
        }
        CloseClipboard();
        return out;
    }
    // Puts known text on the clipboard, so a Copy that does nothing can be detected.
    static void put_clipboard(const std::string& s)
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // The size + 1 bytes hold the terminating NUL that CF_TEXT needs. The handle is given to
        // the system by SetClipboardData and is not freed here.
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
        std::memcpy(GlobalLock(memory), s.c_str(), s.size() + 1);
        GlobalUnlock(memory);
        SetClipboardData(CF_TEXT, memory);
        CloseClipboard();
    }
    // Find with a label typed into its dialog; the message box of a failure is answered.
    void find(HWND browser, const char* label, std::string* message)
    {
        // The find dialog's answer types the label into the find field and presses OK from inside
        // the dialog.
        ModalScript script;
        script.answer("DialogBox", [label](ModalShown& shown) -> INT_PTR {
            SetDlgItemText(shown.hwnd, find_field_id, label);
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        });
        // A message-box answer is registered only when the caller wants the failure text. Callers
        // pass null where the label is expected to be found.
        if (message)
            script.answer("MessageBox", [message](ModalShown& shown) -> INT_PTR {
                *message = shown.text;
                return IDOK;
            });
        // Focus goes to this browser first, because several browsers may be open and F5 acts on
        // the focused one.
        SetFocus(browser);
        key(VK_F5);
        EXPECT_TRUE(script.ok()) << script.report();
    }
    // Per-fixture flag that keeps solved_browser from solving twice.
    bool solved = false;
};

TEST_F(BrowserWindowTest, OpenFromResultsMenuAndPaint)
{
    // Browsers opened in earlier turns stay open, so each later turn also checks that a browser
    // can be found among several children.
    for (int id : browser_ids) {
        SCOPED_TRACE(id);
        HWND browser = solved_browser(id);
        ASSERT_NE(browser, nullptr);
        // The window's user data holds its browser id, which ties the window to its descriptor.
        EXPECT_EQ(GetWindowLongPtr(browser, GWL_USERDATA), id);
        const browser_desc* d = browser_desc_for_id(id);
        ASSERT_GT(rows(id), 0);
        for (int child : {300, 330, 335})
            EXPECT_NE(GetDlgItem(browser, child), nullptr) << child;
        EXPECT_GT(d->page_rows, 0);
        // UpdateWindow sends the paint straight away, so the paint path runs before the cell texts
        // are compared.
        InvalidateRect(browser, nullptr, FALSE);
        UpdateWindow(browser);
        // What the painter shows is the browser's cell text, cell for cell.
        for (int row = 0; row < std::min(rows(id), d->page_rows + 1); ++row)
            for (int col = 0; col < d->column_count; ++col) {
                // Rows are checked up to min(rows, page_rows + 1). For example, 12 rows with
                // page_rows 8 compares rows 0 to 8, one row past the full page.
                char painted[cell_text_size];
                table_cell_text(d, row, col, painted);
                EXPECT_EQ(painted, text(id, row, col)) << row << "," << col;
            }
    }
    // The first deflection row is labelled with the first joint.
    EXPECT_EQ(text(browser_deflections, 0, 0), "N1");
    // Esc closes the active browser.
    HWND last = solved_browser(browser_member_deflections);
    SetFocus(last);
    key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(last));
}

// The browser fits its height to its rows while it is made, and that height holds once it shows.
TEST_F(BrowserWindowTest, TheWindowIsNoTallerThanItsRowsNeed)
{
    HWND browser = solved_browser(browser_reactions);
    ASSERT_NE(browser, nullptr);
    RECT outer{}, client{};
    GetWindowRect(browser, &outer);
    GetClientRect(browser, &client);
    // The outer height minus the client height gives the title bar and borders.
    const int frame = (outer.bottom - outer.top) - client.bottom;
    const int r = table_row_height<browser_desc>();
    // Worked example with 4 reaction rows and r = 16: max(frame + 80, frame + 64) + header = frame
    // + 80 + header. The four-row floor takes over only when rows + 1 is below 4, that is, with
    // fewer than 3 rows.
    EXPECT_EQ(outer.bottom - outer.top,
              std::max(frame + (rows(browser_reactions) + 1) * r, frame + 4 * r) + table_header_height<browser_desc>());
}

TEST_F(BrowserWindowTest, ExcludeAfterUnexcludeAndFind)
{
    HWND browser = solved_browser(browser_deflections);
    ASSERT_NE(browser, nullptr);
    browser_desc* d = browser_desc_for_id(browser_deflections);
    const int all = rows(browser_deflections);
    // At least 4 rows, so that excluding after row 2 leaves the last label out of the table.
    ASSERT_GE(all, 4);
    // Read before the exclusion, because the row cannot be read once it is excluded.
    const std::string last_label = text(browser_deflections, all - 1, 0);
    SetFocus(browser);
    key(VK_DOWN);
    key(VK_DOWN);
    // The absolute row is top_row + cur_row. Two Downs from row 0 give 2.
    EXPECT_EQ(d->top_row + d->cur_row, 2);
    // Exclude After on row 2 keeps rows 0, 1 and 2, and the cursor goes back to row 0.
    SendMessage(browser, WM_COMMAND, cmd_exclude_after, 0);
    pump();
    EXPECT_EQ(rows(browser_deflections), 3);
    EXPECT_EQ(d->top_row + d->cur_row, 0);
    std::string message;
    find(browser, last_label.c_str(), &message);
    EXPECT_EQ(message, "Couldn't find " + last_label + ", perhaps it's excluded?");

    SendMessage(browser, WM_COMMAND, cmd_unexclude, 0);
    pump();
    // Unexclude brings back every row, so the find below reaches the last row.
    EXPECT_EQ(rows(browser_deflections), all);
    find(browser, last_label.c_str(), nullptr);
    EXPECT_EQ(d->top_row + d->cur_row, all - 1);
    EXPECT_EQ(text(browser_deflections, d->top_row + d->cur_row, 0), last_label);

    // The member forces browser: Exclude After on the second member's first row keeps two.
    HWND forces = solved_browser(browser_member_forces);
    browser_desc* f = browser_desc_for_id(browser_member_forces);
    SetFocus(forces);
    // Each member takes num_sections rows, so num_sections Downs land on the second member's first
    // row. Expected result: with num_sections 5 the cursor sits at row 5 and 10 rows are kept, so
    // the whole second member stays, not just its first row.
    for (int k = 0; k < num_sections; ++k)
        key(VK_DOWN);
    SendMessage(forces, WM_COMMAND, cmd_exclude_after, 0);
    pump();
    EXPECT_EQ(rows(browser_member_forces), 2 * num_sections);
    EXPECT_EQ(f->top_row + f->cur_row, 0);
}

TEST_F(BrowserWindowTest, CopyBlockColumnAndNothing)
{
    HWND browser = solved_browser(browser_deflections);
    ASSERT_NE(browser, nullptr);
    browser_desc* d = browser_desc_for_id(browser_deflections);
    SetFocus(browser);
    // Right moves to column 1. The two Shift+Rights extend to column 3 and Shift+Down extends to
    // row 1, giving the block rows 0–1 by columns 1–3.
    key(VK_RIGHT);
    key(VK_RIGHT, MK_SHIFT);
    key(VK_RIGHT, MK_SHIFT);
    key(VK_DOWN, MK_SHIFT);
    SendMessage(browser, WM_COMMAND, cmd_copy, 0);
    pump();
    // Cells are joined by tabs and rows by CR LF, with no line break after the last row.
    const std::string block = text(browser_deflections, 0, 1) + "\t" + text(browser_deflections, 0, 2) + "\t" + text(browser_deflections, 0, 3) + "\r\n" +
                              text(browser_deflections, 1, 1) + "\t" + text(browser_deflections, 1, 2) + "\t" + text(browser_deflections, 1, 3);
    EXPECT_EQ(clipboard(), block);

    // A click on the second heading marks the whole column.
    HWND header = GetDlgItem(browser, grid_header_id);
    // The x is the middle of the second visible heading: the width of first_col plus half the
    // width of the column after it.
    const int x = d->column_width[d->first_col] + d->column_width[d->first_col + 1] / 2;
    send_mouse(header, WM_LBUTTONDOWN, x, 5);
    send_mouse(header, WM_LBUTTONUP, x, 5);
    pump();
    EXPECT_EQ(d->cur_col, d->first_col + 1);
    EXPECT_EQ(d->block_start_row, 0);
    // A heading click marks every row of that column, from 0 to the last.
    EXPECT_EQ(d->block_end_row, rows(browser_deflections) - 1);
    SendMessage(browser, WM_COMMAND, cmd_copy, 0);
    pump();
    std::string column;
    for (int r = 0; r < rows(browser_deflections); ++r)
        column += (r ? "\r\n" : "") + text(browser_deflections, r, d->first_col + 1);
    EXPECT_EQ(clipboard(), column);

    // A move without Shift unmarks; Copy then leaves the clipboard alone.
    key(VK_DOWN);
    // A block_start_row of -1 means no block is marked.
    EXPECT_EQ(d->block_start_row, -1);
    // The clipboard is primed, so a Copy with no block is seen to leave it untouched.
    put_clipboard("before");
    SendMessage(browser, WM_COMMAND, cmd_copy, 0);
    pump();
    EXPECT_EQ(clipboard(), "before");
}

TEST_F(BrowserWindowTest, KeysWheelAndSortFromTheWindow)
{
    HWND browser = solved_browser(browser_deflections);
    ASSERT_NE(browser, nullptr);
    browser_desc* d = browser_desc_for_id(browser_deflections);
    const int n = rows(browser_deflections);
    SetFocus(browser);
    // Each step gives the key, its modifiers, and the absolute row and column expected after it.
    struct step { int key; UINT mods; int row; int col; };
    // Traced from End (last row, column 0): Left wraps to the previous row's last column, Tab and
    // Right wrap forward to the next row's column 0, and Return on the last row stays put. Home
    // goes to 0,0. From there Left wraps within row 0, and Shift+Tab steps one column left.
    const step steps[] = {
        {VK_END, 0, n - 1, 0},
        {VK_LEFT, 0, n - 2, d->column_count - 1},
        {VK_TAB, 0, n - 1, 0},
        {VK_RETURN, 0, n - 1, 0},         // the last row keeps its row
        {VK_LEFT, 0, n - 2, d->column_count - 1},
        {VK_RIGHT, 0, n - 1, 0},
        {VK_HOME, 0, 0, 0},
        {VK_LEFT, 0, 0, d->column_count - 1}, // the first row wraps to its own last column
        {VK_TAB, MK_SHIFT, 0, d->column_count - 2},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.key);
        key(s.key, s.mods);
        EXPECT_EQ(d->top_row + d->cur_row, s.row);
        EXPECT_EQ(d->cur_col, s.col);
    }
    key(VK_HOME);
    // A delta of -120 is one notch toward the user and moves down one row. The +120 below moves
    // back.
    send_wheel(browser, -120, 50, 50);
    pump();
    EXPECT_EQ(d->top_row + d->cur_row, 1);
    send_wheel(browser, 120, 50, 50);
    pump();
    EXPECT_EQ(d->top_row + d->cur_row, 0);

    // F9 on the label column: the refusal; on a value column: the dialog and the sort.
    {
        // After Home the cursor is on the label column, so F9 is refused with a message box,
        // answered with OK.
        ModalScript script;
        script.answer("MessageBox", [](ModalShown&) -> INT_PTR { return IDOK; });
        key(VK_F9);
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(modal_log().back().text, "Sorry, you can't sort based on the information in this column!");
    }
    // The browser reads these results directly, with no new solve. Only row 2 (N3) gets 9.0 and
    // the other three get 1.0, so the sort's outcome shows in one row.
    for (int j = 0; j < 4; ++j)
        deflect_results[j].dx = j == 2 ? 9.0 : 1.0;
    // Moves from the label column to the first value column, where sorting is allowed.
    key(VK_RIGHT);
    {
        ModalScript script;
        script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
            SendMessage(GetDlgItem(shown.hwnd, 990), BM_CLICK, 0, 0);
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        });
        SendMessage(browser, WM_COMMAND, cmd_sort, 0);
        pump();
        ASSERT_TRUE(script.ok()) << script.report();
    }
    // After the sort, N3, the row holding 9.0, is listed first.
    EXPECT_EQ(text(browser_deflections, 0, 0), "N3");
}

TEST_F(BrowserWindowTest, MouseMarksBlocksAndLinesAndPrintTakesTheLines)
{
    HWND browser = solved_browser(browser_member_deflections);
    ASSERT_NE(browser, nullptr);
    browser_desc* d = browser_desc_for_id(browser_member_deflections);
    const int h = table_row_height<browser_desc>();
    // Converts a cell to its client-area centre. Column -1 means the row-number column at half its
    // width. Worked example with h = 16 and cells_top = 20: row 2 gives y = 20 + 32 + 8 = 60.
    auto centre = [&](int row, int col, int* x, int* y) {
        *x = col < 0 ? d->row_head_width / 2 : (d->column_edge[col] + d->column_edge[col + 1]) / 2;
        *y = d->cells_top + row * h + h / 2;
    };
    // Renders the whole window, frame included, and shifts client coordinates by the client
    // origin's offset from the outer corner. It samples 3 px right of and 2 px below the cell
    // corner, and masks off the alpha byte.
    auto painted = [&](int row, int col) {
        const QImage image = render_window(browser);
        RECT outer{};
        GetWindowRect(browser, &outer);
        POINT origin{0, 0};
        ClientToScreen(browser, &origin);
        return image.pixel(d->column_edge[col] + 3 + origin.x - outer.left,
                           d->cells_top + row * h + 2 + origin.y - outer.top) & 0xFFFFFF;
    };
    int x = 0, y = 0;
    centre(0, 2, &x, &y);
    // A drag with the left button from row 0 column 2 to row 2 column 3 marks that block, and the
    // current cell ends where the drag ends.
    send_mouse(browser, WM_LBUTTONDOWN, x, y);
    centre(2, 3, &x, &y);
    send_mouse(browser, WM_MOUSEMOVE, x, y, MK_LBUTTON);
    send_mouse(browser, WM_LBUTTONUP, x, y);
    pump();
    EXPECT_EQ(d->block_start_row, 0);
    EXPECT_EQ(d->block_start_col, 2);
    EXPECT_EQ(d->block_end_row, 2);
    EXPECT_EQ(d->block_end_col, 3);
    EXPECT_EQ(d->top_row + d->cur_row, 2);
    EXPECT_EQ(d->cur_col, 3);
    EXPECT_EQ(painted(1, 2), 0xFF00FFu) << "the block is magenta";

    // The row-number column marks lines and takes the block away, on the screen too.
    centre(4, -1, &x, &y);
    // A click in the row-number column removes the block.
    send_mouse(browser, WM_LBUTTONDOWN, x, y);
    send_mouse(browser, WM_LBUTTONUP, x, y);
    pump();
    EXPECT_EQ(d->block_start_row, -1);
    EXPECT_NE(painted(1, 2), 0xFF00FFu) << "the old block is repainted unmarked";
    centre(6, -1, &x, &y);
    send_mouse(browser, WM_LBUTTONDOWN, x, y);
    centre(4, -1, &x, &y);
    send_mouse(browser, WM_MOUSEMOVE, x, y, MK_LBUTTON);
    send_mouse(browser, WM_LBUTTONUP, x, y);
    pump();
    EXPECT_EQ(d->marked_start, 6);
    EXPECT_EQ(d->marked_end, 4);
    EXPECT_EQ(painted(5, 2), 0xFFFF00u) << "a marked line is yellow";

    // Print hands the marked lines and the browser id to the data-printing dialog.
    print_table_id = print_first_row = print_last_row = -9;
    SendMessage(browser, WM_COMMAND, cmd_print_data, 0);
    pump();
    EXPECT_EQ(print_table_id, browser_member_deflections);
    // The range passes to the print dialog in the order it was marked, 6 then 4.
    EXPECT_EQ(print_first_row, 6);
    EXPECT_EQ(print_last_row, 4);
    SendMessage(browser, WM_COMMAND, cmd_unmark_lines, 0);
    pump();
    EXPECT_EQ(d->marked_start, -1);
    SendMessage(browser, WM_COMMAND, cmd_mark_all_lines, 0);
    pump();
    EXPECT_EQ(d->marked_start, 0);
    EXPECT_EQ(d->marked_end, rows(browser_member_deflections) - 1);
    SetFocus(browser);
    // Ctrl+L unmarks the lines, as the unmark command does.
    key('L', MK_CONTROL);
    EXPECT_EQ(d->marked_start, -1);
}

TEST_F(BrowserWindowTest, SizeAndScrollBarMoveThePage)
{
    HWND browser = solved_browser(browser_member_forces);
    ASSERT_NE(browser, nullptr);
    browser_desc* d = browser_desc_for_id(browser_member_forces);
    const int h = table_row_height<browser_desc>();
    RECT outer{}, client{};
    GetWindowRect(browser, &outer);
    GetClientRect(browser, &client);
    const int frame = (outer.bottom - outer.top) - client.bottom;
    // The corner is converted from screen coordinates to MDI-client coordinates, because
    // MoveWindow places a child in its parent's client coordinates.
    POINT corner{outer.left, outer.top};
    ScreenToClient(mdi_client_hwnd, &corner);
    // Four and a half rows below cells_top. Only whole rows count, so page_rows becomes 4.
    MoveWindow(browser, corner.x, corner.y, outer.right - outer.left, frame + d->cells_top + 4 * h + h / 2, TRUE);
    pump();
    EXPECT_EQ(d->page_rows, 4);
    HWND bar = GetDlgItem(browser, 310);
    ASSERT_NE(bar, nullptr);
    SetFocus(browser);
    key(VK_DOWN);
    // The scroll bar's handle is passed as lParam, as a scroll bar control's notification carries
    // it.
    SendMessage(browser, WM_VSCROLL, SB_LINEDOWN, LPARAM(bar));
    pump();
    // After Down the cursor is at absolute row 1. One line down moves top_row from 0 to 1.
    EXPECT_EQ(d->top_row, 1);
    EXPECT_EQ(d->top_row + d->cur_row, 1) << "the current row stays on its screen row while it can";
    SendMessage(browser, WM_VSCROLL, SB_PAGEDOWN, LPARAM(bar));
    pump();
    // From top 1, page down lands at top 4, a step of three rows on a four-row page.
    EXPECT_EQ(d->top_row, 4);
    key(VK_END);
    // End puts the last row on the page's bottom line: top_row is rows - 4 and cur_row is 3.
    EXPECT_EQ(d->top_row, rows(browser_member_forces) - 4);
    EXPECT_EQ(d->cur_row, 3);
    SendMessage(browser, WM_VSCROLL, SB_LINEDOWN, LPARAM(bar));
    pump();
    EXPECT_EQ(d->top_row + d->cur_row, rows(browser_member_forces) - 1) << "at the bottom it acts as the Down key";
    // More page-ups are sent than needed. The extra ones stop at top 0 with the cursor on row 0.
    SendMessage(browser, WM_VSCROLL, SB_PAGEUP, LPARAM(bar));
    SendMessage(browser, WM_VSCROLL, SB_PAGEUP, LPARAM(bar));
    SendMessage(browser, WM_VSCROLL, SB_PAGEUP, LPARAM(bar));
    SendMessage(browser, WM_VSCROLL, SB_PAGEUP, LPARAM(bar));
    SendMessage(browser, WM_VSCROLL, SB_PAGEUP, LPARAM(bar));
    pump();
    EXPECT_EQ(d->top_row, 0);
    EXPECT_EQ(d->cur_row, 0);
}

TEST_F(BrowserWindowTest, DetailReportOpensTheMemberOfTheRow)
{
    // Each case gives a browser, a zero-based member index, and whether a detail window should
    // open.
    struct row { int id; int row; bool opens; };
    for (const row& t : {row{browser_member_forces, 1, true}, row{browser_member_deflections, 1, true}, row{browser_deflections, 0, false}}) {
        SCOPED_TRACE(t.id);
        HWND browser = solved_browser(t.id);
        ASSERT_NE(browser, nullptr);
        browser_desc* d = browser_desc_for_id(t.id);
        // In member browsers, the target is the third section row of member t.row (for example, 1
        // * 5 + 2 = 7 with five sections). The joint deflections browser uses row t.row.
        const int target = t.row * (t.id == browser_deflections ? 1 : num_sections) + (t.id == browser_deflections ? 0 : 2);
        // The cursor is set on the descriptor directly instead of by keys.
        d->top_row = 0;
        d->cur_row = target;
        // The -1 sentinel shows whether the detail report set the member.
        detail_member = -1;
        SendMessage(browser, WM_COMMAND, cmd_detail_report, 0);
        pump();
        HWND detail = FindWindowEx(mdi_client_hwnd, nullptr, "Beam Detail", nullptr);
        EXPECT_EQ(detail != nullptr, t.opens);
        if (t.opens) {
            int block = -1;
            // Maps the row to its result block, then reads the member from the forces or
            // displacements array that matches the browser.
            browser_member_record(t.id, target, &block, nullptr);
            const int member = t.id == browser_member_forces ? force_results[block].member : disp_results[block].member;
            EXPECT_EQ(detail_member, member);
            EXPECT_EQ(detail_member, 1);
            // The detail window is closed, so the next case's lookup finds only a window it opened
            // itself.
            SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(detail), 0);
            pump();
        }
    }
    // Past the listed rows nothing opens.
    open_member_detail(browser_member_forces, rows(browser_member_forces));
    pump();
    EXPECT_EQ(FindWindowEx(mdi_client_hwnd, nullptr, "Beam Detail", nullptr), nullptr);
}

} // namespace
} // namespace sheet_test
