// The data printing dialog opened by Print in the sheets, the browsers and the global
// parameters dialog: its controls and place, the marked lines, the whole table, the road to
// the report dialog, and the orientation kept from the printer dialog.
#include "tests/reports/report_print_fixture.h"
#include "tests/sheets/sheet_window_fixture.h"

#include "reports/data_print_dialog.h"
#include "resources/command_ids.h"
#include "sheets/browser_desc.h"
#include "shell/startup.h"

namespace report_test {
namespace {

// The control ids of the dialog's three radio choices and its Help button; check_start_state tests
// the checked state over the range from selected_lines to report_options, so these three must stay
// consecutive with whole_table between them.
constexpr int selected_lines = 8491, whole_table = 8492, report_options = 8493, help_id = 3052;

// Adds to the report fixture the steps a user takes in a table: opening it from the frame's menu,
// marking rows by a drag, and answering both dialogs that Print opens.
class DataPrintTest : public ReportPrintTest {
protected:
    // Opens a sheet or browser through the frame's menu.
    HWND open_table(int id, const char* window_class)
    {
        // The menu command opens or activates the table as an MDI child; the result is nullptr
        // unless the active child has the expected window class, so a wrong window fails the
        // caller's ASSERT_NE instead of receiving the print command.
        SendMessage(frame_hwnd, WM_COMMAND, WPARAM(id), 0);
        pump();
        return active_mdi_child() && class_of(active_mdi_child()) == window_class ? active_mdi_child() : nullptr;
    }
    // Print in a table's window: the data printing dialog takes the choice and OK, and the
    // printer dialog prints to the named PDF.
    void print_table(HWND window, int choice, const std::string& name, const char* orientation = "",
                     std::string* shown_orientation = nullptr)
    {
        ModalScript script;
        // The data printing dialog is answered through its own controls: the choice's radio is set
        // and OK pressed, then MODAL_KEEP_OPEN is returned, so what gets stored is whatever the
        // dialog's own OK handling stores, not a value given by the script.
        script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            EXPECT_EQ(shown.name, "PRINTDATA_DIALOG");
            set_dialog_control(shown.hwnd, choice, "1");
            press_dialog_button(shown.hwnd, IDOK);
            return MODAL_KEEP_OPEN;
        });
        print_to(script, pdf_path(name), orientation, shown_orientation);
        // Print goes to the table's window rather than to the frame, so the window that holds the
        // marked rows starts the print.
        SendMessage(window, WM_COMMAND, cmd_print_data, 0);
        pump();
        EXPECT_TRUE(script.ok()) << script.report();
    }
    // Marks the lines of rows from..to (0-based) by dragging in a sheet's row-number column.
    void mark_rows(HWND sheet, int id, int from, int to)
    {
        grid_desc* d = grid_desc_for_id(id);
        // h is the sheet's row height and t the top of its first cell row; row r is hit at its
        // vertical centre t + r*h + h/2, e.g. row 2 at t + 2.5h, and x 20 lies in the row-number
        // column.
        const int h = spreadrowht, t = d->cells_top;
        send_mouse(sheet, WM_LBUTTONDOWN, 20, t + from * h + h / 2);
        pump();
        // The move carries MK_LBUTTON so the sheet sees a drag; from may lie below to, which marks
        // the lines bottom up.
        send_mouse(sheet, WM_MOUSEMOVE, 20, t + to * h + h / 2, MK_LBUTTON);
        pump();
        send_mouse(sheet, WM_LBUTTONUP, 20, t + to * h + h / 2);
        pump();
    }
    // Checks the placement, the control layout, the one checked radio, the focus and the caption
    // of a freshly opened dialog.
    void check_start_state(HWND dialog, RECT owner, int checked);
    // The joint labels that reached paper.
    std::vector<std::string> joints_printed(const std::string& name)
    {
        std::vector<std::string> out;
        // Keeps, in reading order, each word of exactly two characters made of N and a digit 1 to
        // 8, the eight-joint beam's joint labels; headings and numbers are dropped, so the tests
        // can compare the printed joints as a sequence.
        for (const std::string& w : words(pdf_text(name)))
            if (w.size() == 2 && w[0] == 'N' && w[1] >= '1' && w[1] <= '8')
                out.push_back(w);
        return out;
    }
};

TEST_F(DataPrintTest, ControlsPlaceAndTheLastChoiceSelected)
{
    with_model(eight_joint_beam, false);
    HWND sheet = open_table(sheet_joints, "Grid Window");
    ASSERT_NE(sheet, nullptr);
    // A dialog belongs to the top-level window of the window that opens it.
    RECT owner{};
    // The expected position is taken from the frame, since the dialog's parent is the frame even
    // though the sheet is passed as its parent below.
    GetWindowRect(frame_hwnd, &owner);
    struct row { int mode; int checked; };
    // data_print_mode 0, 1 and 2 map to selected lines, whole table and report options in turn.
    const row rows[] = {{0, selected_lines}, {1, whole_table}, {2, report_options}};
    for (const row& r : rows) {
        data_print_mode = r.mode;
        // The dialog's starting state comes from these two globals, so both are set before each
        // opening.
        print_table_id = sheet_joints;
        ModalScript script;
        script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            HWND dialog = shown.hwnd;
            EXPECT_EQ(GetParent(dialog), frame_hwnd);
            check_start_state(dialog, owner, r.checked);
            press_dialog_button(dialog, IDCANCEL);
            return MODAL_KEEP_OPEN;
        });
        const INT_PTR result = DialogBoxParam(app_instance, "PRINTDATA_DIALOG", sheet, print_data_dlg_proc, 0);
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(result, 0) << "Cancel";
        // Cancel must leave both globals as they were set.
        EXPECT_EQ(data_print_mode, r.mode) << "Cancel stores nothing";
        EXPECT_EQ(print_table_id, sheet_joints);
    }
}

void DataPrintTest::check_start_state(HWND dialog, RECT owner, int checked)
{
    RECT box{};
    GetWindowRect(dialog, &box);
    // The left edge is centred using a width of 355 over the frame's width, e.g. a frame from x 0
    // to 1024 puts the dialog at x 334; the top is 80 pixels below the frame's top.
    EXPECT_EQ(box.left, owner.left + (owner.right - owner.left - 355) / 2);
    EXPECT_EQ(box.top, owner.top + 80);
    EXPECT_EQ(box.right - box.left, 235);
    EXPECT_EQ(box.bottom - box.top, 180);
    // Each row is a control's id, its text, and its top-left corner in dialog client coordinates
    // with its width and height in pixels.
    struct control { int id; const char* text; int x, y, w, h; };
    const control controls[] = {
        {8490, "Data Printing Options", 10, 20, 210, 90},
        {selected_lines, " Print Selected Lines Only", 20, 40, 180, 20},
        {whole_table, " Print Current Spreadsheet", 20, 60, 180, 20},
        {report_options, " Use Report Printing Options", 20, 80, 180, 20},
        {IDOK, "OK", 10, 125, 60, 20},
        {IDCANCEL, "Cancel", 85, 125, 60, 20},
        {help_id, "Help", 160, 125, 60, 20}};
    for (const control& c : controls) {
        HWND item = GetDlgItem(dialog, c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(text_of(item), c.text);
        RECT place{};
        GetWindowRect(item, &place);
        POINT corner{place.left, place.top};
        // GetWindowRect gives screen coordinates; converting the corner to the dialog's client
        // area makes the comparison independent of where the dialog sits.
        ScreenToClient(dialog, &corner);
        EXPECT_EQ(corner.x, c.x) << c.id;
        EXPECT_EQ(corner.y, c.y) << c.id;
        EXPECT_EQ(place.right - place.left, c.w) << c.id;
        EXPECT_EQ(place.bottom - place.top, c.h) << c.id;
        // Only the three radios have a checked state, and exactly the one matching the stored mode
        // must be checked.
        if (c.id >= selected_lines && c.id <= report_options) {
            EXPECT_EQ(is_checked(dialog, c.id), c.id == checked) << c.id;
        }
    }
    // The dialog opens with the focus on OK rather than on a radio.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
    EXPECT_EQ(text_of(dialog), "Data Printing");
}

// Lines marked from the bottom up print top down, and only they.
TEST_F(DataPrintTest, MarkedLinesInEitherOrderAndTheWholeSheet)
{
    // Rows are 0-based, row i holding joint N(i+1): marking rows 6 up to 2 gives N3 to N7 in
    // top-down order; the whole-table row ignores its marks, prints all eight and stores mode 1.
    struct row { int from, to; int choice; std::vector<std::string> joints; int mode; };
    const row rows[] = {
        {6, 2, selected_lines, {"N3", "N4", "N5", "N6", "N7"}, 0},
        {2, 6, selected_lines, {"N3", "N4", "N5", "N6", "N7"}, 0},
        {1, 1, selected_lines, {"N2"}, 0},
        {6, 2, whole_table, {"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8"}, 1},
    };
    int n = 0;
    for (const row& r : rows) {
        // Each row starts a fresh program with the beam and stop() ends it, so the marks, globals
        // and open sheet of one row never reach the next.
        with_model(eight_joint_beam, false);
        HWND sheet = open_table(sheet_joints, "Grid Window");
        ASSERT_NE(sheet, nullptr);
        mark_rows(sheet, sheet_joints, r.from, r.to);
        // A distinct PDF per row keeps a file printed by an earlier row from satisfying a later
        // one.
        const std::string name = "sheet" + std::to_string(n++);
        print_table(sheet, r.choice, name);
        const std::string text = pdf_text(name);
        EXPECT_NE(text.find("Joint Coordinates"), std::string::npos) << name;
        EXPECT_EQ(text.find("Boundary Conditions"), std::string::npos) << "one section only";
        EXPECT_EQ(joints_printed(name), r.joints) << name;
        EXPECT_EQ(data_print_mode, r.mode);
        // print_table_id is cleared to 0 once the print has run.
        EXPECT_EQ(print_table_id, 0) << "printed";
        if (r.choice == selected_lines) {
            // However the drag went, the stored range runs from the smaller row to the larger,
            // e.g. a drag from 6 to 2 stores 2 and 6.
            EXPECT_EQ(print_first_row, std::min(r.from, r.to)) << "the marked lines put in order";
            EXPECT_EQ(print_last_row, std::max(r.from, r.to));
        }
        stop();
    }
}

// Nothing marked: an input table prints its title and heads, a results table says so.
TEST_F(DataPrintTest, NothingMarkedPrintsTheTitleAlone)
{
    // The joints sheet prints its title and heads without a data line, while the reactions browser
    // prints its title and the line No Data to Print...; the model is solved so the browser has
    // results to open on.
    struct row { int table; const char* window_class; const char* title; bool no_data_line; };
    const row rows[] = {{sheet_joints, "Grid Window", "Joint Coordinates", false},
                        {browser_reactions, "Browser Window", "Reactions", true}};
    for (const row& r : rows) {
        with_model(eight_joint_beam, true);
        HWND window = open_table(r.table, r.window_class);
        ASSERT_NE(window, nullptr) << r.table;
        const std::string name = "unmarked" + std::to_string(r.table);
        print_table(window, selected_lines, name);
        const std::string text = pdf_text(name);
        EXPECT_NE(text.find(r.title), std::string::npos) << text;
        EXPECT_EQ(text.find("No Data to Print...") != std::string::npos, r.no_data_line) << text;
        EXPECT_TRUE(joints_printed(name).empty()) << text;
        // With nothing marked the stored range is -1 to -1.
        EXPECT_EQ(print_first_row, -1);
        EXPECT_EQ(print_last_row, -1);
        stop();
    }
}

TEST_F(DataPrintTest, AnEmptyLoadSheetPrintsNothingWholeAndItsHeadsMarked)
{
    // The beam's loads are built and then the load count is set to 0, so the load sheet opens
    // empty.
    with_model([](model& m) { eight_joint_beam(m); node_load_count = 0; }, false);
    HWND sheet = open_table(sheet_joint_loads, "Grid Window");
    ASSERT_NE(sheet, nullptr);
    print_table(sheet, whole_table, "whole");
    print_table(sheet, selected_lines, "marked");
    // Printing the whole empty table must give no title, either no PDF at all (pdf_text then
    // returns "") or one without it, while printing its marked lines still prints the heads.
    EXPECT_EQ(pdf_text("whole").find("Joint Loads/Enforced Displacements"), std::string::npos);
    EXPECT_NE(pdf_text("marked").find("Joint Loads/Enforced Displacements"), std::string::npos);
}

// The browser prints its listed rows in their order: the sort and the exclusion reach paper.
TEST_F(DataPrintTest, AnExcludedAndSortedBrowserPrintsWhatItLists)
{
    with_model(eight_joint_beam, true);
    HWND browser = open_table(browser_deflections, "Browser Window");
    ASSERT_NE(browser, nullptr);
    // The browser's descriptor is changed directly to set the sort column, the top row and the row
    // the exclusion starts after.
    browser_desc* d = browser_desc_for_id(browser_deflections);
    d->cur_col = 2;
    {
        ModalScript script;
        script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
            // Control 991 is the sort dialog's Min to Max choice; OK is then sent as a command so
            // the sort runs on column 2, made current above.
            SendMessage(GetDlgItem(shown.hwnd, 991), BM_CLICK, 0, 0); // Min to Max
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        });
        SendMessage(browser, WM_COMMAND, cmd_sort, 0);
        pump();
        ASSERT_TRUE(script.ok()) << script.report();
    }
    d->top_row = 0;
    d->cur_row = 2;
    // With the list at its top and the current row at 2, excluding after it leaves three listed
    // rows, the three joints expected below in sorted order.
    SendMessage(browser, WM_COMMAND, cmd_exclude_after, 0);
    pump();
    print_table(browser, whole_table, "browser");
    const std::string text = pdf_text("browser");
    EXPECT_NE(text.find("Joint Displacements"), std::string::npos);
    EXPECT_EQ(joints_printed("browser"), (std::vector<std::string>{"N8", "N7", "N6"})) << text;
}

TEST_F(DataPrintTest, ABrowsersMarkedLinesPrintInOrder)
{
    with_model(eight_joint_beam, true);
    HWND browser = open_table(browser_deflections, "Browser Window");
    ASSERT_NE(browser, nullptr);
    browser_desc* d = browser_desc_for_id(browser_deflections);
    // x is halfway across the row-head column; the drag runs from row 6 up to row 4, with one pump
    // only after the release.
    const int h = table_row_height<browser_desc>(), x = d->row_head_width / 2;
    send_mouse(browser, WM_LBUTTONDOWN, x, d->cells_top + 6 * h + h / 2);
    send_mouse(browser, WM_MOUSEMOVE, x, d->cells_top + 4 * h + h / 2, MK_LBUTTON);
    send_mouse(browser, WM_LBUTTONUP, x, d->cells_top + 4 * h + h / 2);
    pump();
    // The browser keeps the marks in drag order, start 6 and end 4, yet prints rows 4 to 6 top
    // down as N5, N6, N7.
    ASSERT_EQ(d->marked_start, 6);
    ASSERT_EQ(d->marked_end, 4);
    print_table(browser, selected_lines, "browser_marked");
    EXPECT_EQ(joints_printed("browser_marked"), (std::vector<std::string>{"N5", "N6", "N7"}));
}

TEST_F(DataPrintTest, TheGlobalParametersPrintTheirOneRow)
{
    with_model(eight_joint_beam, false);
    ModalScript script;
    // The global parameters dialog's own Print command opens the data dialog; once that returns,
    // Cancel closes the parameters dialog. The three answers cover the parameters, data printing
    // and printer dialogs.
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.name, "GLOBALDLG");
        SendMessage(shown.hwnd, WM_COMMAND, cmd_file_print, 0);
        SendMessage(shown.hwnd, WM_COMMAND, IDCANCEL, 0);
        return MODAL_KEEP_OPEN;
    });
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.name, "PRINTDATA_DIALOG");
        set_dialog_control(shown.hwnd, selected_lines, "1");
        press_dialog_button(shown.hwnd, IDOK);
        return MODAL_KEEP_OPEN;
    });
    print_to(script, pdf_path("global"));
    SendMessage(frame_hwnd, WM_COMMAND, cmd_global, 0);
    pump();
    EXPECT_TRUE(script.ok()) << script.report();
    const std::string text = pdf_text("global");
    // The one row of global parameters prints even with selected lines chosen and nothing marked,
    // and no joint table comes with it.
    EXPECT_NE(text.find("Global"), std::string::npos) << text;
    EXPECT_NE(text.find("Display Sections for Member Calcs"), std::string::npos) << text;
    EXPECT_EQ(text.find("Joint Coordinates"), std::string::npos);
}

// The printer dialog starts in portrait; what it confirmed is the orientation afterwards, and a
// cancelled one leaves it.
TEST_F(DataPrintTest, TheOrientationConfirmedIsKept)
{
    with_model(eight_joint_beam, false);
    HWND sheet = open_table(sheet_joints, "Grid Window");
    ASSERT_NE(sheet, nullptr);
    struct row { int before; const char* chosen; int after; bool wide; };
    // Each row is the stored orientation before, the text chosen in the printer dialog ("" keeps
    // what it shows), the stored value after, and whether the page must be wider than tall; the
    // dialog must show portrait in every row, even when landscape was stored before.
    const row rows[] = {{0, "landscape", 1, true}, {1, "portrait", 0, false}, {1, "", 0, false}};
    int n = 0;
    for (const row& r : rows) {
        print_landscape = r.before;
        std::string shown;
        const std::string name = "orientation" + std::to_string(n++);
        print_table(sheet, whole_table, name, r.chosen, &shown);
        EXPECT_EQ(shown, "portrait") << name;
        EXPECT_EQ(print_landscape, r.after) << name;
        const std::string sizes = pdf_page_sizes(name);
        double w = 0, h = 0;
        // Reads the first page's width and height in points from pdfinfo's output; a landscape
        // page is wider than tall.
        ASSERT_EQ(std::sscanf(sizes.c_str(), "Page %*d size: %lf x %lf", &w, &h), 2) << sizes;
        EXPECT_EQ(w > h, r.wide) << sizes;
    }
    for (int before : {0, 1}) {
        print_landscape = before;
        ModalScript script;
        script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            press_dialog_button(shown.hwnd, IDOK);
            return MODAL_KEEP_OPEN;
        });
        // The printer dialog returns FALSE, a cancel, after OK in the data dialog with whole table
        // preselected through mode 1; the stored orientation must stay as it was before.
        script.value("PrintDlg", FALSE);
        data_print_mode = 1;
        SendMessage(sheet, WM_COMMAND, cmd_print_data, 0);
        pump();
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(print_landscape, before) << "cancelled";
    }
}

// "Use Report Printing Options", or a table the dialog does not know, goes to the report
// dialog, owned by this one.
TEST_F(DataPrintTest, TheThirdChoiceOpensTheReportDialog)
{
    with_model(eight_joint_beam, false);
    HWND sheet = open_table(sheet_joints, "Grid Window");
    ASSERT_NE(sheet, nullptr);
    struct row { int table; int choice; };
    // Report options on a known table, and table ids 0 and 999 with the other two choices, must
    // all lead to the report dialog.
    const row rows[] = {{sheet_joints, report_options}, {0, selected_lines}, {999, whole_table}};
    for (const row& r : rows) {
        HWND data_dialog = nullptr, owner = nullptr;
        ModalScript script;
        script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            data_dialog = shown.hwnd;
            set_dialog_control(shown.hwnd, r.choice, "1");
            press_dialog_button(shown.hwnd, IDOK);
            return MODAL_KEEP_OPEN;
        });
        script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            EXPECT_EQ(shown.name, "REPORT_DIALOG");
            owner = shown.owner;
            press_dialog_button(shown.hwnd, 8000);
            return MODAL_KEEP_OPEN;
        });
        print_table_id = r.table;
        data_print_mode = 0;
        const INT_PTR result = DialogBoxParam(app_instance, "PRINTDATA_DIALOG", sheet, print_data_dlg_proc, 0);
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(result, IDOK);
        // The report dialog is owned by the data dialog, not by the sheet or the frame.
        EXPECT_EQ(owner, data_dialog);
        // The data dialog ends with IDOK and stores mode 2 in every row, even when the radio
        // chosen was selected lines or whole table.
        EXPECT_EQ(data_print_mode, 2);
    }
}

TEST_F(DataPrintTest, HelpAndTheBlueGroup)
{
    with_model(eight_joint_beam, false);
    clear_help_calls();
    ModalScript script;
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        HWND dialog = shown.hwnd;
        press_dialog_button(dialog, help_id);
        send_control_help(dialog, whole_table);
        for (int id : {8490, whole_table}) {
            COLORREF text = 1, back = 1;
            EXPECT_TRUE(control_colours(dialog, WM_CTLCOLORBTN, GetDlgItem(dialog, id), &text, &back));
            // A COLORREF holds 0x00BBGGRR, so 0xFF0000 is pure blue for the group box's text, 0
            // black for a radio's, and 0xC0C0C0 light grey behind both.
            EXPECT_EQ(text, COLORREF(id == 8490 ? 0xFF0000 : 0x000000)) << id;
            EXPECT_EQ(back, COLORREF(0xC0C0C0));
        }
        press_dialog_button(dialog, IDCANCEL);
        return MODAL_KEEP_OPEN;
    });
    // Two message boxes during the help presses are scripted to be answered with OK.
    for (int i = 0; i < 2; ++i)
        script.value("MessageBox", IDOK);
    // Here the dialog is opened on the MDI client window rather than on a table.
    DialogBoxParam(app_instance, "PRINTDATA_DIALOG", mdi_client_hwnd, print_data_dlg_proc, 0);
    EXPECT_TRUE(script.ok()) << script.report();
    // The Help button must give HELP_CONTEXT with context 263, and F1 on a control HELP_WM_HELP.
    ASSERT_EQ(help_calls().size(), 2u);
    EXPECT_EQ(help_calls()[0].command, HELP_CONTEXT);
    EXPECT_EQ(help_calls()[0].context, 263u);
    EXPECT_EQ(help_calls()[1].command, HELP_WM_HELP);
}

} // namespace
} // namespace report_test
