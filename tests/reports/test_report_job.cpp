// The report's print job: the printer dialog and what it answers, the page geometry from the
// margins, the print monitor, Cancel in it and a failing printer.
#include "tests/reports/report_fixture.h"

#include "shell/page_setup.h"
#include "shell/startup.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace report_test {
namespace {

// True when part occurs anywhere in text, since find returns npos only on a miss; an empty part
// matches any text.
bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Fills the model through row_of_joints(m, 50, 49) and then adds 400 point loads. The first
// argument, 1 + l % 49, cycles through 1 to 49, and each load's value is one more negative than
// the one before. Together with every section, this makes a report that runs over many pages.
void many_pages(model& m)
{
    row_of_joints(m, 50, 49);
    for (int l = 0; l < 400; ++l)
        m.point_load(1 + l % 49, 'Y', -1.0 - l, -50);
}

// The script answers PrintDlg with FALSE, as the dialog does when the user presses Cancel. The job
// must then leave start_page at the 4 set here, leave no monitor window open and leave the frame
// taking input.
TEST_F(ReportTest, CancelInThePrinterDialogPrintsNothing)
{
    build(cantilever, false);
    set_sections({report_joints});
    start_page = 4;
    print_landscape = 0;
    ModalScript script;
    script.value("PrintDlg", FALSE);
    outcome = print_report_job(frame_hwnd, 0);
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_FALSE(outcome.confirmed);
    EXPECT_EQ(start_page, 4);
    EXPECT_EQ(print_monitor_hwnd, nullptr);
    EXPECT_TRUE(IsWindowEnabled(frame_hwnd));
}

TEST_F(ReportTest, TheJobAnswersTheOrientationChosen)
{
    build(cantilever, false);
    set_sections({report_joints});
    // Each pass first sets print_landscape to the opposite of the orientation the dialog answers.
    // The checks then show that the outcome follows the dialog while the stored print_landscape
    // stays as it was.
    for (const char* orientation : {"landscape", "portrait"}) {
        // The flag is 1 for the "landscape" pass and 0 for the "portrait" pass.
        const int landscape = std::strcmp(orientation, "landscape") == 0 ? 1 : 0;
        print_landscape = 1 - landscape;
        const std::string pdf = print_pdf(orientation, 0, "", orientation);
        EXPECT_FALSE(pdf.empty());
        EXPECT_TRUE(outcome.confirmed);
        EXPECT_EQ(outcome.landscape, landscape) << orientation;
        EXPECT_EQ(print_landscape, 1 - landscape) << orientation << ": the job keeps it";
        EXPECT_EQ(saved_devmode.dmOrientation,
                  landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
        // The 650-unit page is as wide as the narrower side between the margins.
        EXPECT_EQ(report_page_units, 650);
        // Between the margins, a landscape viewport is wider than it is tall, and a portrait one
        // is taller than it is wide.
        EXPECT_EQ(landscape == 1, report_viewport_width > report_viewport_height) << orientation;
    }
}

// Margins in thousandths of an inch, the unit that px below converts with the printer's dots per
// inch.
struct margin_case {
    int left, top, right, bottom;
};

class ReportMargins : public ReportTest, public ::testing::WithParamInterface<margin_case> {};

// With no sections only the page frame prints. The viewport must equal the physical page less each
// margin converted to device pixels.
TEST_P(ReportMargins, SetTheAreaBetweenThem)
{
    const margin_case& c = GetParam();
    print_margins[0] = c.left, print_margins[1] = c.top;
    print_margins[2] = c.right, print_margins[3] = c.bottom;
    set_sections({});
    ASSERT_FALSE(print_pdf("margins").empty());
    // The DC is made from saved_devmode, so its resolution and paper size are those the job
    // printed with.
    HDC dc = CreatePrinterDC(&saved_devmode, nullptr);
    ASSERT_NE(dc, nullptr);
    const int dpi_x = GetDeviceCaps(dc, LOGPIXELSX), dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
    const int width = GetDeviceCaps(dc, PHYSICALWIDTH), height = GetDeviceCaps(dc, PHYSICALHEIGHT);
    DeleteDC(dc);
    // Rounds to the nearest pixel, except that an exact half rounds down. For example, 250 at 150
    // dpi is 37.5; adding 0.4999 gives 37.9999, which is cut to 37.
    auto px = [](int thousandths, int dpi) { return int(thousandths / 1000.0 * dpi + 0.4999); };
    EXPECT_EQ(report_viewport_width, width - px(c.left, dpi_x) - px(c.right, dpi_x));
    EXPECT_EQ(report_viewport_height, height - px(c.top, dpi_y) - px(c.bottom, dpi_y));
}

// The cases cover equal margins, four different margins, and no margins at all.
INSTANTIATE_TEST_SUITE_P(Report, ReportMargins,
                         ::testing::Values(margin_case{500, 500, 500, 500},
                                           margin_case{1000, 250, 750, 1500},
                                           margin_case{0, 0, 0, 0}));

// The local-time hook runs while each page header prints, so it sees the monitor window during the
// job. It records the caption, the printer name, the resolution, the page text, whether a picture
// is set, and whether the frame is enabled.
TEST_F(ReportTest, TheMonitorShowsThePrinterAndHoldsTheProgram)
{
    build(cantilever, false);
    set_sections({report_joints});
    std::string caption, name, resolution, page;
    bool frame_enabled = true, picture = false;
    set_local_time_hook([&](SYSTEMTIME* t) {
        *t = SYSTEMTIME{};
        // Calls made before the monitor exists record nothing. The strings then stay empty, and
        // the checks below fail on them.
        if (!print_monitor_hwnd)
            return;
        char text[200] = "";
        GetWindowText(print_monitor_hwnd, text, sizeof text);
        caption = text;
        GetDlgItemText(print_monitor_hwnd, 14000, text, sizeof text);
        name = text;
        GetDlgItemText(print_monitor_hwnd, 14001, text, sizeof text);
        resolution = text;
        GetDlgItemText(print_monitor_hwnd, 14002, text, sizeof text);
        page = text;
        // STM_GETIMAGE returns the bitmap handle of the static control, which is non-zero only
        // when a picture is set.
        picture = SendDlgItemMessage(print_monitor_hwnd, 14003, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
        frame_enabled = IsWindowEnabled(frame_hwnd);
    });
    ASSERT_FALSE(print_pdf("monitor").empty());
    EXPECT_EQ(caption, "Printing");
    EXPECT_EQ(name, saved_devmode.dmDeviceName);
    EXPECT_FALSE(name.empty());
    HDC dc = CreatePrinterDC(&saved_devmode, nullptr);
    ASSERT_NE(dc, nullptr);
    // The expected resolution text in the monitor's format, with its two trailing blanks.
    const std::string dpi = std::to_string(GetDeviceCaps(dc, LOGPIXELSX)) + " DPI x " +
                            std::to_string(GetDeviceCaps(dc, LOGPIXELSY)) + " DPI  ";
    DeleteDC(dc);
    EXPECT_EQ(resolution, dpi);
    EXPECT_EQ(page, "Page 1");
    EXPECT_TRUE(picture) << "the printer picture";
    EXPECT_FALSE(frame_enabled) << "the frame takes no input while the report prints";
    // Once the job ends, the frame takes input again and the monitor handle is cleared.
    EXPECT_TRUE(IsWindowEnabled(frame_hwnd));
    EXPECT_EQ(print_monitor_hwnd, nullptr);
}

// Presses the monitor's Cancel through the message queue when the page header of page
// cancel_page is printed, and counts the headers printed after it.
struct cancel_at_page {
    // The number of the header call, counting from 1, on which Cancel is posted.
    int cancel_page;
    // Incremented once per hook call, which is once per page header.
    int headers = 0;
    int headers_after_cancel = 0;
    bool pressed = false;
    void operator()(SYSTEMTIME* t)
    {
        *t = SYSTEMTIME{};
        ++headers;
        if (pressed)
            ++headers_after_cancel;
        // Posting rather than sending means the click is handled when the job next reads its
        // message queue, as a real click would be. If no monitor is open, nothing is posted and
        // pressed stays false, which fails the test.
        if (headers == cancel_page && print_monitor_hwnd) {
            // A BN_CLICKED notification carrying the button's window handle is what a pushbutton
            // sends to its parent when clicked.
            PostMessage(print_monitor_hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        LPARAM(GetDlgItem(print_monitor_hwnd, IDCANCEL)));
            pressed = true;
        }
    }
};

TEST_F(ReportTest, CancelInTheMonitorEndsTheJobWithNoFileLeft)
{
    build(many_pages, false);
    set_sections(every_section);
    start_page = 3;
    // Cancel is pressed at the first, second and fifth page header, covering a cancel on the
    // opening page and on later ones.
    for (int cancel_page : {1, 2, 5}) {
        // The lambda holds a copy of the shared_ptr, so the counters the hook updates are the same
        // ones the test reads after the print.
        auto cancel = std::make_shared<cancel_at_page>(cancel_at_page{cancel_page});
        set_local_time_hook([cancel](SYSTEMTIME* t) { (*cancel)(t); });
        // No message may show: the script of the print fails on any unanswered window.
        const std::string pdf = print_pdf("cancel" + std::to_string(cancel_page));
        EXPECT_TRUE(cancel->pressed);
        EXPECT_EQ(pdf, "") << "the abandoned document leaves no file";
        EXPECT_FALSE(std::filesystem::exists(last_pdf));
        // The report stopped at the next page break: no further page began.
        EXPECT_EQ(cancel->headers_after_cancel, 0) << cancel_page;
        EXPECT_EQ(start_page, 3) << "the next report starts at the same page";
        EXPECT_EQ(print_monitor_hwnd, nullptr);
        EXPECT_TRUE(IsWindowEnabled(frame_hwnd));
    }
    // Printed in full the report runs over many pages and advances the start page.
    set_local_time_hook(nullptr);
    const auto pages = pages_of(print_text("full"));
    EXPECT_GT(pages.size(), 8u);
    // The start page advances by the number of pages printed: starting at 3 with 10 pages, it
    // becomes 13.
    EXPECT_EQ(start_page, 3 + int(pages.size()));
}

struct failure_case {
    const char* name;
    const char* path; // where the PDF cannot be written
    const char* message;
};

class PrinterFailures : public ReportTest, public ::testing::WithParamInterface<failure_case> {};

TEST_P(PrinterFailures, AreToldApartFromCancel)
{
    const failure_case& c = GetParam();
    build(cantilever, false);
    set_sections({report_joints});
    start_page = 2;
    std::string message;
    // A path not starting with '/' is placed under the test folder; an absolute one is used as
    // given.
    std::string path = c.path;
    if (path[0] != '/')
        path = folder.path() + path;
    // The MessageBox answer records the text shown and closes it with OK. Unlike a Cancel, a
    // printer failure is reported to the user.
    print_pdf(c.name, 0, path, nullptr, [&](ModalScript& script) {
        script.answer("MessageBox", [&](ModalShown& shown) -> INT_PTR {
            message = shown.text;
            return IDOK;
        });
    });
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(start_page, 2) << "a failed report does not advance the start page";
    // The dialog was accepted; the failure came later, at StartDoc.
    EXPECT_TRUE(outcome.confirmed);
    EXPECT_EQ(print_monitor_hwnd, nullptr);
    EXPECT_TRUE(IsWindowEnabled(frame_hwnd));
}

INSTANTIATE_TEST_SUITE_P(
    Report, PrinterFailures,
    ::testing::Values(failure_case{"no_folder", "missing/folder/report.pdf", " StartDoc Error "},
                      failure_case{"folder", ".", " StartDoc Error "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportTest, APageThatCannotBeEndedStopsTheReport)
{
    build(many_pages, false);
    set_sections(every_section);
    start_page = 5;
    // A printer DC whose document never started: the first page break finds that the page
    // cannot be ended.
    HDC dc = CreatePrinterDC(&saved_devmode, nullptr);
    ASSERT_NE(dc, nullptr);
    // Sets the viewport, clears the abort and error flags, and marks a page open. The first page
    // break then tries to end a page on a DC whose document never started.
    report_viewport_width = report_viewport_height = 650;
    print_abort = 0;
    print_error = 0;
    report_page_open = 1;
    int y_end = -1;
    // y_end starts at -1 so the check below can tell whether the report wrote an end position.
    print_report_sections(dc, 10, 10, 660, &y_end, 0);
    EXPECT_EQ(print_error, 1);
    EXPECT_EQ(print_abort, 0) << "a failure, not a Cancel";
    EXPECT_EQ(y_end, -1) << "an unfinished report writes no end";
    EXPECT_EQ(start_page, 5);
    EXPECT_EQ(report_page_open, 0);
    DeleteDC(dc);
    // Resets the shared error flag so it does not carry into later tests.
    print_error = 0;
}

} // namespace
} // namespace report_test
