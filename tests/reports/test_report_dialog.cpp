// The report dialog "Print Reports" driven through its controls: its start state, Print with
// the sections chosen, Close and Cancel, Page Setup, Help and where it opens from.
#include "tests/reports/report_print_fixture.h"

#include "reports/report_dialog.h"
#include "resources/command_ids.h"
#include "shell/print_progress.h"
#include "shell/startup.h"
#include "shell/mdi.h"

#include <cstring>

namespace report_test {
namespace {

// Control IDs as the tests address them. When report_color is 0 the black radio button is checked,
// and any nonzero value (1 or 7 in the rows below) checks colour instead. The three header ids
// form one radio group.
constexpr int black = 7521, colour = 7522, shade = 7525, datetime = 7530, start_edit = 7526;
constexpr int header_3 = 7580, header_1 = 7581, no_header = 7515;
constexpr int print_id = 7519, page_setup_id = 7520, close_id = 8000, help_id = 5020;
// The eleven section check boxes, listed in the order the report prints them. result_ids is the
// subset that the start-state test expects to be enabled only when the model is solved.
constexpr int section_ids[] = {7583, 7584, 7585, 7586, 7597, 7598, 7603, 7599, 7600, 7601, 7602};
constexpr int result_ids[] = {7599, 7600, 7601, 7602};

class ReportDialogTest : public ReportPrintTest {
protected:
    // Runs the dialog with body as the user; body ends it (Close or Cancel).
    INT_PTR run_report(HWND owner, const std::function<void(HWND)>& body)
    {
        // The script answers the next DialogBox by running body while the dialog is live.
        // MODAL_KEEP_OPEN leaves the dialog to end through whatever button body pressed, so
        // DialogBoxParam returns that button's end code.
        ModalScript script;
        script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            EXPECT_EQ(shown.name, "REPORT_DIALOG");
            body(shown.hwnd);
            return MODAL_KEEP_OPEN;
        });
        const INT_PTR result = DialogBoxParam(app_instance, "REPORT_DIALOG", owner, report_dlg_proc, 0);
        // Any modal that body raised without scripting an answer is left unanswered here, so it
        // fails the test along with the script's report.
        EXPECT_EQ(unanswered_modals().size(), 0u) << script.report();
        return result;
    }
    void close_all_windows()
    {
        // Each MDI child is destroyed through the client. pump lets the destruction messages run
        // before the assertion that no child is active.
        for (HWND child : mdi_children())
            SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(child), 0);
        pump();
        ASSERT_EQ(active_mdi_child(), nullptr);
    }
    static void check_sections(HWND dialog, std::initializer_list<int> ids, const char* value = "1")
    {
        // The id is streamed so that a control set_dialog_control could not set is named in the
        // failure.
        for (int id : ids)
            EXPECT_TRUE(set_dialog_control(dialog, id, value)) << id;
    }
};

TEST_F(ReportDialogTest, StartStateShowsTheOptionsAndEnablesResultsOnlyWithResults)
{
    // Each row sets the report globals before the dialog opens and names the radio buttons that
    // must then be checked. For example, the third row (color 7, header 3) expects colour and
    // header_3.
    struct row { bool solved; int color, shade, datetime, header, page; int colour_id, header_id; };
    const row rows[] = {{false, 0, 1, 0, 1, 5, black, header_1},
                        {true, 1, 0, 1, 0, 12, colour, no_header},
                        {true, 7, 1, 1, 3, 1, colour, header_3}};
    for (const row& r : rows) {
        // The model is reloaded for every row so that r.solved decides whether the result boxes
        // are enabled.
        with_model(eight_joint_beam, r.solved);
        report_color = r.color, report_shade = r.shade, report_datetime = r.datetime;
        report_header_lines = r.header, start_page = r.page;
        const INT_PTR result = run_report(mdi_client_hwnd, [&](HWND dialog) {
            EXPECT_TRUE(is_checked(dialog, r.colour_id));
            EXPECT_FALSE(is_checked(dialog, r.colour_id == black ? colour : black));
            EXPECT_EQ(is_checked(dialog, shade), r.shade != 0);
            EXPECT_EQ(is_checked(dialog, datetime), r.datetime != 0);
            EXPECT_EQ(control_text(dialog, start_edit), std::to_string(r.page));
            for (int id : {header_3, header_1, no_header})
                EXPECT_EQ(is_checked(dialog, id), id == r.header_id) << id;
            for (int id : section_ids) {
                EXPECT_FALSE(is_checked(dialog, id)) << id;
                const bool result_box = std::find(std::begin(result_ids), std::end(result_ids), id) != std::end(result_ids);
                // Only the four result boxes depend on the solve. Every other section box is
                // enabled whether or not the model is solved.
                EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, id)) != 0, !result_box || r.solved) << id;
            }
            // The dialog opens with the keyboard focus on Close, not on Print.
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, close_id));
            char caption[64] = "";
            GetWindowText(dialog, caption, sizeof caption);
            EXPECT_STREQ(caption, "Print Reports");
            press_dialog_button(dialog, close_id);
        });
        // Close ends the dialog with IDOK.
        EXPECT_EQ(result, IDOK);
        stop();
    }
}

TEST_F(ReportDialogTest, OpensFortyPixelsInsideTheActiveWindowOrTheScreenCorner)
{
    with_model(eight_joint_beam, false);
    // With no MDI child active, the dialog opens at 40,40 on the screen.
    close_all_windows();
    run_report(mdi_client_hwnd, [](HWND dialog) {
        RECT box{};
        GetWindowRect(dialog, &box);
        EXPECT_EQ(box.left, 40);
        EXPECT_EQ(box.top, 40);
        press_dialog_button(dialog, close_id);
    });
    // Opening the joints sheet gives an active child. The dialog then opens 40 pixels right of and
    // below that child's window rectangle.
    SendMessage(frame_hwnd, WM_COMMAND, sheet_joints, 0);
    pump();
    HWND child = active_mdi_child();
    ASSERT_NE(child, nullptr);
    RECT corner{};
    GetWindowRect(child, &corner);
    run_report(mdi_client_hwnd, [&](HWND dialog) {
        RECT box{};
        GetWindowRect(dialog, &box);
        EXPECT_EQ(box.left, corner.left + 40);
        EXPECT_EQ(box.top, corner.top + 40);
        press_dialog_button(dialog, close_id);
    });
}

// Close and Cancel take the colours, shading, date and start page but never the header.
TEST_F(ReportDialogTest, CloseAndCancelTakeTheOptionsButTheHeaderOnlyByPrint)
{
    // Each row gives the text typed into the start page field and the start_page expected
    // afterwards. Zero, negative, non-numeric and overflowing text all fall back to 1.
    struct row { int end_id; const char* typed; int page; };
    const row rows[] = {
        {close_id, "12", 12},
        {IDCANCEL, "0", 1},
        {close_id, "-4", 1},
        {IDCANCEL, "x9", 1},
        {close_id, "99999999999", 1},
        // Close reads 19 characters: the zeros only.
        {close_id, "00000000000000000000007", 1},
    };
    with_model(eight_joint_beam, false);
    for (const row& r : rows) {
        // The options are set to the opposite of what the body picks, so each assertion below can
        // tell whether the ending button took the choice. report_color starts at 1, so checking
        // black must leave 0. The header starts at 3, so choosing header_1 must still leave 3.
        report_color = 1, report_shade = 0, report_datetime = 0, report_header_lines = 3;
        run_report(mdi_client_hwnd, [&](HWND dialog) {
            set_dialog_control(dialog, black, "1");
            set_dialog_control(dialog, shade, "1");
            set_dialog_control(dialog, datetime, "1");
            set_dialog_control(dialog, header_1, "1");
            set_dialog_control(dialog, start_edit, r.typed);
            press_dialog_button(dialog, r.end_id);
        });
        EXPECT_EQ(report_color, 0) << r.typed;
        EXPECT_EQ(report_shade, 1) << r.typed;
        EXPECT_EQ(report_datetime, 1) << r.typed;
        EXPECT_EQ(report_header_lines, 3) << "the header choice needs Print";
        EXPECT_EQ(start_page, r.page) << r.typed;
    }
}

// Close destroys whatever window print_monitor_hwnd records and clears the variable.
TEST_F(ReportDialogTest, CloseEndsAMonitorWindowStillRecorded)
{
    with_model(eight_joint_beam, false);
    HWND monitor = CreateWindowEx(0, "Static", "monitor", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  app_instance, nullptr);
    print_monitor_hwnd = monitor;
    run_report(mdi_client_hwnd, [](HWND dialog) { press_dialog_button(dialog, close_id); });
    EXPECT_EQ(print_monitor_hwnd, nullptr);
    EXPECT_FALSE(IsWindow(monitor));
}

// Print takes every option and the checked sections in their printing order, and stays open.
TEST_F(ReportDialogTest, PrintWithThePrinterDialogCancelledKeepsTheOptionsAndTheList)
{
    with_model(eight_joint_beam, true);
    // The header starts at 3 so that choosing no_header can be seen to take effect (0) even though
    // the printer dialog is cancelled.
    report_header_lines = 3;
    run_report(mdi_client_hwnd, [&](HWND dialog) {
        set_dialog_control(dialog, no_header, "1");
        // Twenty-three characters ending in 7. Print shows the field back as 7, whereas Close in
        // the test above ends with 1 for the same text.
        set_dialog_control(dialog, start_edit, "00000000000000000000007");
        // The boxes are clicked out of order. The list comes back in section_ids order (7583,
        // 7603, 7599, 7602), followed by 7582.
        check_sections(dialog, {7602, 7583, 7603, 7599});
        ModalScript inner;
        inner.value("PrintDlg", FALSE);
        press_dialog_button(dialog, print_id);
        EXPECT_TRUE(inner.ok()) << inner.report();
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(control_text(dialog, start_edit), "7");
        press_dialog_button(dialog, close_id);
    });
    EXPECT_EQ(report_header_lines, 0);
    const std::vector<int> list(report_sections, report_sections + report_section_count);
    EXPECT_EQ(list, (std::vector<int>{7583, 7603, 7599, 7602, 7582}));
    // A cancelled printer dialog writes no output at pdf_path("none").
    EXPECT_FALSE(std::ifstream(pdf_path("none")));
}

TEST_F(ReportDialogTest, PrintedSectionsComeInOrderAndTheStartPageAdvances)
{
    with_model(eight_joint_beam, true);
    // The start page starts at 1, so after the first print the field must read 1 plus the page
    // count. For example, a 5-page report leaves the field at 6.
    start_page = 1;
    report_header_lines = 3;
    std::string shown_page;
    run_report(mdi_client_hwnd, [&](HWND dialog) {
        for (int id : section_ids)
            set_dialog_control(dialog, id, "1");
        ModalScript inner;
        print_to(inner, pdf_path("all"));
        press_dialog_button(dialog, print_id);
        EXPECT_TRUE(inner.ok()) << inner.report();
        shown_page = control_text(dialog, start_edit);
        // The same dialog prints again without the member sections.
        check_sections(dialog, {7586, 7601, 7602}, "0");
        print_to(inner, pdf_path("fewer"));
        press_dialog_button(dialog, print_id);
        EXPECT_TRUE(inner.ok()) << inner.report();
        press_dialog_button(dialog, close_id);
    });
    const int pages = pdf_page_count("all");
    EXPECT_GT(pages, 1);
    EXPECT_EQ(shown_page, std::to_string(1 + pages)) << "the start page moved past the report";
    const std::string all = pdf_text("all");
    const char* titles[] = {"Global", "Joint Coordinates", "Boundary Conditions", "Member Data",
                            "Joint Loads/Enforced Displacements", "Joint Displacements",
                            "Reactions", "Member Section Forces", "Member Deflections"};
    size_t at = 0;
    for (const char* title : titles) {
        // Each title is searched for only after the end of the previous match, so the titles must
        // appear in this order, not just somewhere in the text.
        const size_t found = all.find(title, at);
        ASSERT_NE(found, std::string::npos) << title << " in order in:\n" << all;
        at = found + std::strlen(title);
    }
    EXPECT_EQ(all.find("Member Point Loads"), std::string::npos) << "no point loads, no section";
    EXPECT_EQ(all.find("Member Distributed Loads"), std::string::npos);
    const std::string fewer = pdf_text("fewer");
    EXPECT_NE(fewer.find("Joint Coordinates"), std::string::npos);
    for (const char* gone : {"Member Data", "Member Section Forces", "Member Deflections"})
        EXPECT_EQ(fewer.find(gone), std::string::npos) << gone;
    // The second report numbers its pages from the value the field showed after the first print.
    EXPECT_NE(fewer.find("Page " + shown_page), std::string::npos) << "the next report starts there";

    // File New starts the pages at 1 again.
    SendMessage(frame_hwnd, WM_COMMAND, cmd_file_new, 0);
    pump();
    run_report(mdi_client_hwnd, [](HWND dialog) {
        EXPECT_EQ(control_text(dialog, start_edit), "1");
        press_dialog_button(dialog, close_id);
    });
}

// Enter in the start page field is Print (the default button); Esc is Close.
TEST_F(ReportDialogTest, EnterPrintsAndEscapeCloses)
{
    with_model(eight_joint_beam, false);
    int printer_dialogs = 0;
    const INT_PTR result = run_report(mdi_client_hwnd, [&](HWND dialog) {
        HWND field = GetDlgItem(dialog, start_edit);
        // All of the field's text is selected before typing, so "4" replaces the old start page
        // rather than being added to it.
        SetFocus(field);
        SendMessage(field, EM_SETSEL, 0, -1);
        send_text(field, "4");
        run_pending_messages();
        ModalScript inner;
        // The printer dialog is counted and cancelled. Enter must raise it exactly once and leave
        // the report dialog open.
        inner.answer("PrintDlg", [&](ModalShown&) -> INT_PTR {
            ++printer_dialogs;
            return FALSE;
        });
        send_key(field, VK_RETURN);
        run_pending_messages();
        EXPECT_TRUE(inner.ok()) << inner.report();
        EXPECT_TRUE(IsWindow(dialog));
        // The dialog ends once this answer returns; without Esc it would be left to the watchdog.
        send_key(GetFocus(), VK_ESCAPE);
        run_pending_messages();
    });
    EXPECT_EQ(printer_dialogs, 1);
    // Escape ends the dialog with IDOK, as Close does, and still takes the 4 typed into the start
    // page field.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(start_page, 4);
}

TEST_F(ReportDialogTest, PrintKeepsTheHeaderChosen)
{
    with_model(eight_joint_beam, false);
    // The header starts at 3 so that the one-line choice can be seen to stick after Print.
    report_header_lines = 3;
    run_report(mdi_client_hwnd, [&](HWND dialog) {
        set_dialog_control(dialog, header_1, "1");
        ModalScript inner;
        print_to(inner, pdf_path("one_line"));
        press_dialog_button(dialog, print_id);
        EXPECT_TRUE(inner.ok()) << inner.report();
        press_dialog_button(dialog, close_id);
    });
    EXPECT_EQ(report_header_lines, 1);
    // No section chosen: the page with its frame alone.
    EXPECT_EQ(pdf_page_count("one_line"), 1);
    const std::string frame_only = pdf_text("one_line");
    EXPECT_NE(frame_only.find("Page 1"), std::string::npos) << frame_only;
    for (const char* title : {"Global", "Joint Coordinates", "Member Data"})
        EXPECT_EQ(frame_only.find(title), std::string::npos) << title;
    // The next dialog opens with the one-line header already checked, because Print stored it.
    run_report(mdi_client_hwnd, [](HWND dialog) {
        EXPECT_TRUE(is_checked(dialog, header_1));
        press_dialog_button(dialog, close_id);
    });
}

TEST_F(ReportDialogTest, PageSetupOffersTheMarginsOnly)
{
    // A confirmed Page Setup replies with landscape and four margins in thousandths of an inch,
    // and the margins must be stored as given. A cancelled one must leave all four margins at 500.
    struct row { bool confirmed; const char* reply; int margins[4]; };
    const row rows[] = {{true, "landscape 750 600 1250 400", {750, 600, 1250, 400}},
                        {false, "", {500, 500, 500, 500}}};
    with_model(eight_joint_beam, false);
    for (const row& r : rows) {
        for (int& m : print_margins)
            m = 500;
        // print_landscape starts at 1 and must still be 1 afterwards, even when the reply names
        // landscape.
        print_landscape = 1;
        ModalShown seen;
        run_report(mdi_client_hwnd, [&](HWND dialog) {
            ModalScript inner;
            inner.answer("PageSetupDlg", [&](ModalShown& shown) -> INT_PTR {
                seen = shown;
                shown.reply = r.reply;
                return r.confirmed;
            });
            press_dialog_button(dialog, page_setup_id);
            EXPECT_TRUE(inner.ok()) << inner.report();
            press_dialog_button(dialog, close_id);
        });
        // Paper, orientation and printer are all disabled, so only the margins can be edited.
        const UINT offered = PSD_DISABLEPAPER | PSD_DISABLEORIENTATION | PSD_DISABLEPRINTER |
                             PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS;
        EXPECT_EQ(seen.flags, offered);
        bool portrait = false;
        for (const auto& [id, text] : seen.controls)
            portrait = portrait || (id == 2 && text == "portrait");
        EXPECT_TRUE(portrait) << "the report's page is set up in portrait";
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(print_margins[i], r.margins[i]) << i;
        EXPECT_EQ(print_landscape, 1) << "the print orientation is not the page set-up's";
    }
}

// The orientation confirmed for a report prints the report; the next Page Setup and the next
// printer dialog of a print road start in the orientation they had before.
TEST_F(ReportDialogTest, TheReportsOrientationLeavesTheOthersAlone)
{
    // before is print_landscape going in. chosen is the orientation picked in the report's printer
    // dialog. wide is whether the printed page must come out wider than it is tall.
    struct row {
        int before;
        const char* chosen;
        bool wide;
    };
    const row rows[] = {{0, "landscape", true}, {1, "portrait", false}};
    with_model(eight_joint_beam, false);
    int n = 0;
    for (const row& r : rows) {
        print_landscape = r.before;
        const std::string name = "report_orientation" + std::to_string(n++);
        run_report(mdi_client_hwnd, [&](HWND dialog) {
            check_sections(dialog, {7584});
            ModalScript inner;
            print_to(inner, pdf_path(name), r.chosen);
            press_dialog_button(dialog, print_id);
            EXPECT_TRUE(inner.ok()) << inner.report();
            press_dialog_button(dialog, close_id);
        });
        const std::string sizes = pdf_page_sizes(name);
        double w = 0, h = 0;
        // The page size is parsed from the first size line; %*d skips the page number.
        ASSERT_EQ(std::sscanf(sizes.c_str(), "Page %*d size: %lf x %lf", &w, &h), 2) << sizes;
        EXPECT_EQ(w > h, r.wide) << name << ": the report prints as chosen";
        // Printing in the chosen orientation leaves print_landscape as it was.
        EXPECT_EQ(print_landscape, r.before) << name;

        const char* before = r.before ? "landscape" : "portrait";
        ModalScript script;
        std::string page_setup_shows;
        script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            EXPECT_EQ(shown.name, "PAGESETUPDLG");
            // The frame's Page Setup is read through control 14205. Checked counts as landscape,
            // and the dialog is then cancelled so that nothing changes.
            page_setup_shows = is_checked(shown.hwnd, 14205) ? "landscape" : "portrait";
            return IDCANCEL;
        });
        SendMessage(frame_hwnd, WM_COMMAND, cmd_page_setup, 0);
        pump();
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(page_setup_shows, before) << name << ": the next Page Setup";
    }
}

TEST_F(ReportDialogTest, HelpButtonAndControlHelp)
{
    with_model(eight_joint_beam, false);
    clear_help_calls();
    run_report(mdi_client_hwnd, [](HWND dialog) {
        ModalScript inner;
        // Up to two message boxes raised by the help calls are answered with IDOK.
        for (int i = 0; i < 2; ++i)
            inner.value("MessageBox", IDOK);
        press_dialog_button(dialog, help_id);
        send_control_help(dialog, shade);
        press_dialog_button(dialog, close_id);
    });
    ASSERT_EQ(help_calls().size(), 2u);
    // The Help button calls help with HELP_CONTEXT and context 201. Control help on the shade box
    // goes through HELP_WM_HELP.
    EXPECT_EQ(help_calls()[0].command, HELP_CONTEXT);
    EXPECT_EQ(help_calls()[0].context, 201u);
    EXPECT_EQ(help_calls()[1].command, HELP_WM_HELP);
}

TEST_F(ReportDialogTest, TheSectionsGroupIsBlueOnGrey)
{
    with_model(eight_joint_beam, false);
    run_report(mdi_client_hwnd, [](HWND dialog) {
        struct row { UINT message; int id; COLORREF text; };
        // Only the static control 450 gets blue text (COLORREF is 0x00BBGGRR, so 0xFF0000 is
        // blue). The section check box, the Start Page label and the dialog itself get black text,
        // and all of them get a grey C0C0C0 background. An id of 0 means the dialog, and -1 means
        // the label found by its caption.
        const row rows[] = {{WM_CTLCOLORSTATIC, 450, 0xFF0000}, {WM_CTLCOLORBTN, 7583, 0x000000},
                            {WM_CTLCOLORSTATIC, -1, 0x000000}, {WM_CTLCOLORDLG, 0, 0x000000}};
        for (const row& r : rows) {
            HWND control = r.id == 0 ? dialog : GetDlgItem(dialog, r.id);
            if (r.id == -1)
                control = FindWindowEx(dialog, nullptr, "Static", "Start Page:");
            // Both colours start at 1 so that a value left unwritten cannot pass as black.
            COLORREF text = 1, back = 1;
            EXPECT_TRUE(control_colours(dialog, r.message, control, &text, &back)) << r.id;
            EXPECT_EQ(text, r.text) << r.id;
            EXPECT_EQ(back, COLORREF(0xC0C0C0)) << r.id;
        }
        press_dialog_button(dialog, close_id);
    });
}

// The roads into the dialog: File Print with no window active, and the graphic print
// options' "Print a Report Instead...".
TEST_F(ReportDialogTest, OpensFromFilePrintAndFromTheGraphicPrintOptions)
{
    with_model(eight_joint_beam, true);
    close_all_windows();
    {
        ModalScript script;
        HWND owner = nullptr;
        // With no window active, File Print opens the report dialog owned by the frame window.
        script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            EXPECT_EQ(shown.name, "REPORT_DIALOG");
            owner = shown.owner;
            press_dialog_button(shown.hwnd, close_id);
            return MODAL_KEEP_OPEN;
        });
        SendMessage(frame_hwnd, WM_COMMAND, cmd_file_print, 0);
        pump();
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(owner, frame_hwnd) << "the MDI client's top-level window";
    }
    HWND view = nullptr;
    open_model_view(&view, 0, 0, 600, 400);
    pump();
    ASSERT_NE(view, nullptr);
    ModalScript script;
    HWND prndlg = nullptr, owner = nullptr;
    // The answers are used in order. The view's File Print first shows PRNDLG, and pressing 3406
    // there opens the report dialog owned by PRNDLG.
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.name, "PRNDLG");
        prndlg = shown.hwnd;
        press_dialog_button(shown.hwnd, 3406);
        return MODAL_KEEP_OPEN;
    });
    script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.name, "REPORT_DIALOG");
        owner = shown.owner;
        set_dialog_control(shown.hwnd, 7584, "1");
        // The printer answer is added to the same script, so it is taken after the report dialog's
        // answer.
        print_to(script, pdf_path("from_view"));
        press_dialog_button(shown.hwnd, print_id);
        press_dialog_button(shown.hwnd, close_id);
        return MODAL_KEEP_OPEN;
    });
    SendMessage(view, WM_COMMAND, cmd_file_print, 0);
    pump();
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(owner, prndlg);
    EXPECT_NE(pdf_text("from_view").find("Joint Coordinates"), std::string::npos);
}

} // namespace
} // namespace report_test
