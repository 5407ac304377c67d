// The release and boundary-code dialogs, alone and from their cells, and Find.

#include "tests/sheets/sheet_window_fixture.h"

#include "model/preferences.h"
#include "model/undo.h"
#include "model/units.h"
#include "resources/command_ids.h"
#include "sheets/code_dialogs.h"

#include <QImage>

namespace sheet_test {
namespace {

TEST(ReleaseButtons, FollowThePackedCode)
{
    struct row { int code; int i_button, j_button; };
    const row rows[] = {
        {0, release_i_fixed, release_j_fixed},
        {release_pinned_i, release_i_pinned, release_j_fixed},
        {release_pinned_j, release_i_fixed, release_j_pinned},
        {release_pinned_i | release_pinned_j, release_i_pinned, release_j_pinned},
        {release_moment_i, 0, release_j_fixed},  // a moment release about z alone, as a file may hold
        {release_pinned_i | release_axial_i, 0, release_j_fixed},
        {release_moment_i | release_moment_j, 0, 0},
    };
    for (const row& r : rows) {
        // Both outputs start at -1, so a call that left one untouched fails the comparison instead
        // of passing on a value left from the row before.
        int i = -1, j = -1;
        release_buttons_for(r.code, &i, &j);
        // Streaming r.code into the failure message names the row that failed.
        EXPECT_EQ(i, r.i_button) << r.code;
        EXPECT_EQ(j, r.j_button) << r.code;
    }
    // Packing works the other way too: both ends pinned gives 0xC30, and neither end pinned gives
    // 0.
    EXPECT_EQ(release_code_from(true, true), 0xC30);
    EXPECT_EQ(release_code_from(false, false), 0);
}

using CodeDialogs = SheetWindowTest;

std::string control_text(const ModalShown& shown, int id)
{
    for (const auto& c : shown.controls)
        if (c.first == id)
            return c.second;
    return "<none>";
}

TEST_F(CodeDialogs, ASpringOpensCheckedWithItsValueAndFixedForAllStoresReactions)
{
    start_with_portal();
    // The spring code 2 and its value 50 go into boundary 1's first slot before the sheet opens,
    // so the sheet and the dialog both start from this stored entry.
    boundary_codes[1].code[0] = 2;
    boundary_codes[1].value[0] = 50;
    open_sheet(sheet_boundaries);
    // Down and then Tab put the cursor on row 1, column 1, the X column, whose code lives in slot
    // 0.
    key(VK_DOWN);
    key(VK_TAB);
    ModalScript script;
    bool spring_checked = false;
    std::string value, units;
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        // The check states and texts are read before anything is clicked, because the clicks
        // change them.
        spring_checked = IsDlgButtonChecked(shown.hwnd, 4003) == BST_CHECKED;
        value = text_of(GetDlgItem(shown.hwnd, 4004));
        units = text_of(GetDlgItem(shown.hwnd, 4005));
        SendMessage(GetDlgItem(shown.hwnd, 4001), BM_CLICK, 0, 0);
        SendMessage(GetDlgItem(shown.hwnd, 4012), BM_CLICK, 0, 0);
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    HWND sheet = active_mdi_child();
    // The dialog is opened by the command message here, not by Ctrl+Enter, so this test covers the
    // menu road.
    SendMessage(sheet, WM_COMMAND, cmd_code_dialog, 0);
    // Pumping lets the modal run and the scripted answer be applied before the checks.
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(modal_log().back().caption, "Set Boundary Condition");
    EXPECT_TRUE(spring_checked);
    EXPECT_EQ(value, "50");
    EXPECT_EQ(units, "k/in or k-ft/rad");
    // Clicking 4001 and then 4012 is expected to leave code 4 in slots 0, 1 and 5, the X, Y and
    // rotation slots of a boundary record.
    for (int slot : {0, 1, 5})
        EXPECT_EQ(boundary_codes[1].code[slot], 4) << slot;
    // The editor still open over the cell shows the new text without the cursor having left it.
    EXPECT_EQ(editor_text(sheet), "Reaction");
    EXPECT_EQ(matrix_current, 0);
}

TEST_F(CodeDialogs, ACodeTheDialogDoesNotOfferChecksNothingAndOkStoresFree)
{
    start_with_portal();
    boundary_codes[0].code[1] = 5;   // a compression-only spring from a file
    boundary_codes[0].value[1] = 3;
    open_sheet(sheet_boundaries);
    // Two Tabs from column 0 reach column 2, the Y column, which reads slot 1.
    key(VK_TAB);
    key(VK_TAB);
    ModalScript script;
    int checked = 0;
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        // None of the three buttons may be checked for code 5, so any checked button counts
        // against the expected 0.
        for (int id : {4000, 4001, 4003})
            checked += IsDlgButtonChecked(shown.hwnd, id) == BST_CHECKED;
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    // Ctrl+Enter opens the dialog from the cell, the keyboard road.
    key(VK_RETURN, MK_CONTROL);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(checked, 0);
    // OK with nothing checked stores code 0, and the cell then shows an empty text.
    EXPECT_EQ(boundary_codes[0].code[1], 0);
    EXPECT_EQ(cell(sheet_boundaries, 0, 2), "");
}

TEST_F(CodeDialogs, CancelChangesNothing)
{
    start_with_portal();
    open_sheet(sheet_members);
    // Six Tabs from column 0 reach column 6 of the first member, a release cell, where the logged
    // dialog name confirms the release dialog opens.
    for (int k = 0; k < 6; ++k)
        key(VK_TAB);
    // The undo count is kept so that the test can show Cancel recorded no step.
    const int undo_before = undo_count;
    ModalScript script;
    // The dialog is answered with a return value of 0 and nothing is clicked.
    script.value("DialogBox", 0);
    key(VK_RETURN, MK_CONTROL);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(modal_log().back().name, "RELEASE_DIALOG_2D");
    EXPECT_EQ(undo_count, undo_before);
    // The unary plus makes the comparison, and any failure message, use the promoted arithmetic
    // value of the field.
    EXPECT_EQ(+bm_data[0].releases, 0);
}

// A choice made in either dialog reaches the other windows at once, as every other edit does.
TEST_F(CodeDialogs, AChoiceInEitherDialogRefreshesTheOtherWindows)
{
    // One case for each dialog: the sheet it opens from, the Tabs that reach its cell, the button
    // clicked, and a check on the stored model.
    struct dialog_case {
        const char* name;
        int sheet, tabs;
        int button;   // clicked before OK
        // Reads the model after the dialog closes, and is true when the expected code was stored.
        bool (*stored)();
    };
    const dialog_case cases[] = {
        {"boundary", sheet_boundaries, 1, 4003, [] { return boundary_codes[0].code[0] == 2; }},
        {"release", sheet_members, 6, 3803, [] { return bm_data[0].releases == release_pinned_i; }},
    };
    start_with_portal();
    // The portal's model view is the window that is watched for the model-change message.
    HWND view = FindWindowEx(mdi_client_hwnd, nullptr, "Model View", nullptr);
    ASSERT_NE(view, nullptr) << "the portal opens with its model view";
    for (const dialog_case& c : cases) {
        // Each dialog runs with the refresh preference on and then off. The spy expects one
        // message in the first pass and none in the second.
        for (int refresh_on : {1, 0}) {
            SCOPED_TRACE(std::string(c.name) + (refresh_on ? "" : ", refresh off"));
            refresh = refresh_on;
            open_sheet(c.sheet);
            // Home returns the cursor to the first column, so the Tabs reach the same cell on
            // every pass.
            key(VK_HOME);
            for (int k = 0; k < c.tabs; ++k)
                key(VK_TAB);
            // The count is reset and the view's window procedure is swapped for the spy, which
            // counts the messages and keeps the original procedure so it can be put back.
            model_changed_spy::count = 0;
            model_changed_spy::original = reinterpret_cast<WNDPROC>(
                SetWindowLongPtr(view, GWL_WNDPROC, LONG_PTR(model_changed_spy::proc)));
            ModalScript script;
            script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
                SendMessage(GetDlgItem(shown.hwnd, c.button), BM_CLICK, 0, 0);
                SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
                return MODAL_KEEP_OPEN;
            });
            key(VK_RETURN, MK_CONTROL);
            EXPECT_TRUE(script.ok()) << script.report();
            // The choice is stored whether or not the other windows are refreshed.
            EXPECT_TRUE(c.stored());
            EXPECT_EQ(model_changed_spy::count, refresh_on ? 1 : 0);
            // The original procedure goes back on every pass, so the next pass wraps that
            // procedure and not the spy.
            SetWindowLongPtr(view, GWL_WNDPROC, LONG_PTR(model_changed_spy::original));
            // The preference returns to 1 so the next pass, and later tests, start from the usual
            // setting.
            refresh = 1;
        }
    }
}

// Both release cells of a member pinned at both ends read PIN once the cursor has left them,
// the one the dialog was opened from too.
TEST_F(CodeDialogs, BothReleaseCellsShowTheChoiceOnceTheCursorLeaves)
{
    start_with_portal();
    HWND sheet = open_sheet(sheet_members);
    grid_desc* d = grid_desc_for_id(sheet_members);
    for (int k = 0; k < 6; ++k)
        key(VK_TAB);
    ModalScript script;
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        // Clicking 3803 and 3811 pins both ends, as the test name says.
        SendMessage(GetDlgItem(shown.hwnd, 3803), BM_CLICK, 0, 0);
        SendMessage(GetDlgItem(shown.hwnd, 3811), BM_CLICK, 0, 0);
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    key(VK_RETURN, MK_CONTROL);
    ASSERT_TRUE(script.ok()) << script.report();
    // Moving down leaves the row, so both cells are painted from the stored code rather than by
    // the editor.
    key(VK_DOWN);
    ASSERT_EQ(current_row(sheet_members), 1);
    // The image covers the whole window, frame included. The origin minus the window's top left
    // turns client coordinates into image coordinates.
    const QImage image = render_window(sheet);
    RECT outer{};
    GetWindowRect(sheet, &outer);
    POINT origin{0, 0};
    ClientToScreen(sheet, &origin);
    // Crops the first row's cell in column col, with a 2-pixel inset on each side. The width
    // always comes from column 6, so every crop has the same size and the crops can be compared.
    auto cell = [&](int col) {
        const int w = d->column_edge[7] - d->column_edge[6];
        return image.copy(origin.x - outer.left + d->column_edge[col] + 2,
                          origin.y - outer.top + d->cells_top + 2, w - 4, spreadrowht - 4);
    };
    // Columns 6 and 7 must be equally wide for same-size crops to hold the same picture.
    ASSERT_EQ(d->column_edge[8] - d->column_edge[7], d->column_edge[7] - d->column_edge[6]);
    EXPECT_EQ(cell(6), cell(7)) << "the I end shows what the J end shows";
    // Row 2 of column 6, the third member's release cell, is expected to be empty. So a match here
    // would mean the first row's cells painted nothing.
    EXPECT_NE(cell(6), image.copy(origin.x - outer.left + d->column_edge[6] + 2,
                                  origin.y - outer.top + d->cells_top + 2 * spreadrowht + 2,
                                  d->column_edge[7] - d->column_edge[6] - 4, spreadrowht - 4))
        << "and not the empty cell of the third member";
}

TEST_F(CodeDialogs, FindMovesToTheFirstRowOfAMemberOrSaysItIsNotThere)
{
    start_with_portal();
    // Three point loads, the last two on member 3, so a search for member 3 must stop at row 1,
    // the first of its two rows.
    point_load_count = 3;
    all_point_loads[1] = point_load_rec{3, 'Y', -1, 2};
    all_point_loads[2] = point_load_rec{3, 'Y', -1, 4};
    open_sheet(sheet_point_loads);
    // Tab moves to column 1, so the test can check that Find leaves the column as it is.
    key(VK_TAB);
    // Builds an answer that types label into field 5035 and presses OK.
    auto find = [](const char* label) {
        return [label](ModalShown& shown) -> INT_PTR {
            SetWindowText(GetDlgItem(shown.hwnd, 5035), label);
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        };
    };
    {
        ModalScript script;
        // The label has a leading space, a lowercase letter and a space before the number, and it
        // is still found.
        script.answer("DialogBox", find(" m 3"));
        key(VK_F5);
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(modal_log().back().caption, "Find an Item");
        // The prompt names a member label on the point-load sheet.
        EXPECT_EQ(control_text(modal_log().back(), 5034), "Member Label to be Found:");
    }
    EXPECT_EQ(current_row(sheet_point_loads), 1);
    EXPECT_EQ(grid_desc_for_id(sheet_point_loads)->cur_col, 1) << "the column stays";
    {
        ModalScript script;
        // M1 has the right form, but no row of this sheet names it, so the answer is a warning
        // box.
        script.answer("DialogBox", find("M1"));
        script.value("MessageBox", IDOK);
        key(VK_F5);
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(modal_log().back().text, "Couldn't find M1!");
        EXPECT_EQ(modal_log().back().icon, "warning");
    }
    {
        ModalScript script;
        // Q7 does not have the form of a member label, so an error box is shown instead.
        script.answer("DialogBox", find("Q7"));
        script.value("MessageBox", IDOK);
        key(VK_F5);
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(modal_log().back().text, "Invalid Label!");
        EXPECT_EQ(modal_log().back().caption, "Error");
    }
    // Neither failed search moves the cursor from row 1.
    EXPECT_EQ(current_row(sheet_point_loads), 1);
}

TEST_F(CodeDialogs, FindInBoundariesAsksForAJointLabel)
{
    start_with_portal();
    open_sheet(sheet_boundaries);
    ModalScript script;
    std::string prompt;
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        prompt = text_of(GetDlgItem(shown.hwnd, 5034));
        // The typed "n 2" comes back as N2 in the message, so the label is normalised before the
        // search.
        SetWindowText(GetDlgItem(shown.hwnd, 5035), "n 2");
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    // N2 has no boundary row in the portal, so a message box follows and must be answered.
    script.value("MessageBox", IDOK);
    key(VK_F5);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(prompt, "Joint Label to be Found:");
    EXPECT_EQ(modal_log().back().text, "Couldn't find N2!");
}

} // namespace
} // namespace sheet_test
