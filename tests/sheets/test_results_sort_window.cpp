// The Sort command of a results browser window: the refusal, OK with its undo step, Cancel.

#include "tests/sheets/sheet_window_fixture.h"

#include "engine/solve.h"
#include "model/results.h"
#include "model/sheet_ids.h"
#include "model/undo.h"
#include "shell/mdi.h"
#include "sheets/browser_desc.h"
#include "sheets/browser_text.h"
#include "sheets/results_sort.h"

namespace sheet_test {
namespace {

using BrowserSort = SheetWindowTest;

// Runs three sort attempts on the same deflections browser: a refusal on column 0, Cancel on
// column 1, and OK on column 1.
TEST_F(BrowserSort, RefusalOkAndCancel)
{
    start_with_portal();
    // Cleared first, so the check below sees only errors raised by this solve.
    pending_error = 0;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    results_present = 1;
    open_browser_window(browser_deflections, -1, -1, -1, -1);
    pump();
    browser_desc* d = browser_desc_for_id(browser_deflections);
    HWND browser = FindWindowEx(mdi_client_hwnd, nullptr, "Browser Window", d->window_title);
    ASSERT_NE(browser, nullptr);
    const double dx[4] = {1, 4, 2, 3};
    // The first four records get known X deflections, so the first label after a sort shows which
    // record came first.
    for (int j = 0; j < 4; ++j)
        deflect_results[j].dx = dx[j];
    // Reads the label in row 0, column 0 as it is drawn now, after any sort.
    const auto first_label = [] {
        char text[browser_text_size];
        browser_cell_text(browser_deflections, 0, 0, text);
        return std::string(text);
    };

    // Each row gives the current column, the dialog's answer, the expected first label, whether an
    // undo step should appear, and the message expected when the sort is refused.
    struct row { int column; int answer; const char* first; bool undo_step; const char* message; };
    const row table[] = {
        {0, 0, "N1", false, "Sorry, you can't sort based on the information in this column!"},
        {1, IDCANCEL, "N1", false, nullptr},
        {1, IDOK, "N2", true, nullptr}, // Max to Min: 4 first
    };
    for (const row& t : table) {
        // The trace tells the rows apart: column 1 with IDOK (1) shows 11, with IDCANCEL (2) shows
        // 12, and the refusal shows 0.
        SCOPED_TRACE(t.column * 10 + t.answer);
        // The rows are moved off 0 before each attempt, so the test can see whether the sort
        // resets them.
        d->cur_col = t.column;
        d->top_row = 1;
        d->cur_row = 2;
        const int undo_before = undo_count;
        ModalScript script;
        std::string caption;
        if (t.message)
            script.answer("MessageBox", [](ModalShown&) -> INT_PTR { return IDOK; });
        else
            script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
                caption = text_of(shown.hwnd);
                // Item 990 is clicked before the command is sent, so its choice is in place when
                // the dialog acts on the answer.
                SendMessage(GetDlgItem(shown.hwnd, 990), BM_CLICK, 0, 0);
                SendMessage(shown.hwnd, WM_COMMAND, t.answer, 0);
                return MODAL_KEEP_OPEN;
            });
        browser_sort_command(browser, d);
        pump();
        ASSERT_TRUE(script.ok()) << script.report();
        if (t.message) {
            EXPECT_EQ(modal_log().back().text, t.message);
            EXPECT_EQ(d->top_row, 1); // a refusal changes nothing
        } else {
            EXPECT_EQ(caption, "Sort X [in]");
            // After OK, both the top row and the current row are expected back at 0.
            EXPECT_EQ(d->top_row, 0);
            EXPECT_EQ(d->cur_row, 0);
        }
        EXPECT_EQ(first_label(), t.first);
        // Only OK is expected to add an undo step; the refusal and Cancel leave undo_count
        // unchanged.
        EXPECT_EQ(undo_count > undo_before, t.undo_step);
    }
}

} // namespace
} // namespace sheet_test
