/*
 * Prints through the printing layer to PDF files in a temporary folder and reads them back with
 * the pdftotext and pdfinfo tools. Device contexts come either from PrintDlg, answered by a
 * ModalScript, or straight from CreatePrinterDC with a DEVMODE built by pdf_setup, and
 * PrintJobTest draws each page through text_page. Jobs go StartDoc, StartPage, EndPage, EndDoc,
 * and the tests check which file, if any, is left after AbortDoc, after an abort procedure that
 * answers FALSE and after calls made out of order. The last test runs the live dialog and drives
 * it with PrintDialogDriver, whose timer applies one step each time the dialog is the active modal
 * widget.
 */
#include "platform/print.h"
#include "platform/gdi_objects.h"
#include "platform/testing.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The "-" output argument makes the tool write to standard output, which is returned; after 30
// seconds a marker string comes back instead, so searches fail and the failure message shows why.
std::string run_tool(const char* tool, const std::string& file)
{
    QProcess p;
    p.start(tool, {QString::fromStdString(file), "-"});
    if (!p.waitForFinished(30000))
        return "(" + std::string(tool) + " did not finish)";
    return p.readAllStandardOutput().toStdString();
}

std::string pdf_text(const std::string& file)
{
    return run_tool("pdftotext", file);
}

// Reads the count from pdfinfo's "Pages:" line; -1 when the line is missing, which fails any
// page-count check.
int pdf_pages(const std::string& file)
{
    QProcess p;
    p.start("pdfinfo", {QString::fromStdString(file)});
    p.waitForFinished(30000);
    auto m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromLocal8Bit(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A DEVMODE that names the PDF printer, Letter paper and one copy; dmFields marks exactly those
// three members as set.
DEVMODE pdf_setup(short orientation = DMORIENT_PORTRAIT)
{
    DEVMODE dm{};
    std::strcpy(dm.dmDeviceName, PDF_PRINTER_NAME);
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    dm.dmOrientation = orientation;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmCopies = 1;
    return dm;
}

int abort_calls = 0;
int cancel_after = -1; // the call that answers FALSE, or -1

// Answers TRUE while the count is below cancel_after; with cancel_after 2, call 1 gives 1 < 2,
// TRUE, and call 2 gives 2 < 2, FALSE.
BOOL counting_abort_proc(HDC, int)
{
    ++abort_calls;
    return cancel_after < 0 || abort_calls < cancel_after;
}

class PrintJobTest : public ::testing::Test {
protected:
    void TearDown() override { reset_after_test(); }
    void SetUp() override
    {
        // Both counters are globals shared by every test, so each test starts from no calls and no
        // cancel.
        abort_calls = 0;
        cancel_after = -1;
    }
    // A page of text in 650 isotropic units, as the program's printed pages use.
    void text_page(HDC dc, const char* text)
    {
        // MM_ISOTROPIC keeps units equal on both axes, so the 650 square fits the shorter side: on
        // portrait Letter at 600 per inch, 650 units span 5100 pixels, about 7.85 pixels each.
        int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
        SetMapMode(dc, MM_ISOTROPIC);
        SetWindowExtEx(dc, 650, 650, nullptr);
        SetViewportExtEx(dc, w, h, nullptr);
        LOGFONT lf{};
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        std::strcpy(lf.lfFaceName, "Arial");
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        TextOut(dc, 50, 50, text, int(std::strlen(text)));
        // A frame nearly the size of the 650 square, drawn after the text.
        Rectangle(dc, 10, 10, 640, 640);
        // The old font is put back before the new one is deleted, so the DC never holds a deleted
        // font.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    velm_test::TempFolder folder;
};

TEST_F(PrintJobTest, TwoPagesReachThePdfAndTheAbortProcedureIsCalled)
{
    std::string path = folder.file("job.pdf");
    ModalScript script;
    script.answer("PrintDlg", [&](ModalShown& shown) {
        // The reply gives the dialog's file to print to.
        shown.reply = path;
        return INT_PTR(TRUE);
    });
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_TRUE(script.ok()) << script.report();
    HDC dc = pd.hDC;
    // The PDF device reports 600 pixels per inch.
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    EXPECT_EQ(SetAbortProc(dc, counting_abort_proc), 1);
    DOCINFO di{sizeof di, "Frame Graphic", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
    text_page(dc, "First page of the job");
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    text_page(dc, "Second page of the job");
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    // At least one call per page; the exact number is not checked.
    EXPECT_GE(abort_calls, 2);
    DeleteDC(dc);
    GlobalFree(pd.hDevMode);

    ASSERT_TRUE(velm_test::file_exists(path));
    EXPECT_EQ(pdf_pages(path), 2);
    std::string text = pdf_text(path);
    auto first = text.find("First page of the job");
    auto second = text.find("Second page of the job");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    // pdftotext separates pages with a form feed, so one between the two texts shows they are on
    // different pages.
    EXPECT_NE(text.find('\f', first), std::string::npos); // a page break between them
    EXPECT_LT(text.find('\f', first), second);
}

TEST_F(PrintJobTest, AbortDocLeavesNoFile)
{
    DEVMODE dm = pdf_setup();
    std::string path = folder.file("aborted.pdf");
    HDC dc = CreatePrinterDC(&dm, path.c_str());
    ASSERT_NE(dc, nullptr);
    DOCINFO di{sizeof di, "Aborted", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    StartPage(dc);
    text_page(dc, "never printed");
    EndPage(dc);
    EXPECT_GT(AbortDoc(dc), 0);
    // AbortDoc removes the file at once, and EndDoc after it fails because no document is left.
    EXPECT_FALSE(velm_test::file_exists(path));
    EXPECT_LE(EndDoc(dc), 0); // the document is gone
    DeleteDC(dc);
    EXPECT_FALSE(velm_test::file_exists(path));
}

TEST_F(PrintJobTest, AnAbortProcedureThatAnswersFalseCancelsTheJob)
{
    DEVMODE dm = pdf_setup();
    std::string path = folder.file("cancelled.pdf");
    HDC dc = CreatePrinterDC(&dm, path.c_str());
    SetAbortProc(dc, counting_abort_proc);
    cancel_after = 2; // StartPage passes, EndPage cancels
    DOCINFO di{sizeof di, "Cancelled", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
    text_page(dc, "cancelled page");
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    // Once the job is cancelled, no further page starts; AbortDoc still succeeds and leaves no
    // file.
    EXPECT_LE(StartPage(dc), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_FALSE(velm_test::file_exists(path));
}

TEST_F(PrintJobTest, PageCallsOutOfOrderFail)
{
    DEVMODE dm = pdf_setup();
    std::string path = folder.file("order.pdf");
    HDC dc = CreatePrinterDC(&dm, path.c_str());
    EXPECT_LE(StartPage(dc), 0); // no document yet
    DOCINFO di{sizeof di, "Order", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    // Each call made out of order fails without spoiling the job: exactly one page reaches the
    // PDF.
    EXPECT_LE(StartDoc(dc, &di), 0);
    EXPECT_LE(EndPage(dc), 0); // no page open
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_LE(StartPage(dc), 0);
    text_page(dc, "one page");
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(pdf_pages(path), 1);
}

TEST_F(PrintJobTest, DeviceCapsDescribeTheSetUpPage)
{
    DEVMODE portrait = pdf_setup(DMORIENT_PORTRAIT), landscape = pdf_setup(DMORIENT_LANDSCAPE);
    HDC p = CreatePrinterDC(&portrait, folder.file("p.pdf").c_str());
    HDC l = CreatePrinterDC(&landscape, folder.file("l.pdf").c_str());
    EXPECT_EQ(GetDeviceCaps(p, PHYSICALWIDTH), 5100); // Letter at 600 per inch
    EXPECT_EQ(GetDeviceCaps(p, PHYSICALHEIGHT), 6600);
    EXPECT_EQ(GetDeviceCaps(p, PHYSICALOFFSETX), 0);
    EXPECT_EQ(GetDeviceCaps(p, HORZRES), 5100);
    // Landscape swaps the printable width and height.
    EXPECT_EQ(GetDeviceCaps(l, HORZRES), GetDeviceCaps(p, VERTRES));
    EXPECT_EQ(GetDeviceCaps(l, VERTRES), GetDeviceCaps(p, HORZRES));
    EXPECT_EQ(GetDeviceCaps(l, LOGPIXELSY), 600);
    DeleteDC(p);
    DeleteDC(l);
}

TEST_F(PrintJobTest, WithoutAChosenFileThePdfIsNamedAfterTheDocument)
{
    // The PDF named after the document is expected in the current directory, so the test moves
    // into the temporary folder and moves back at the end.
    QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder.path())));
    PRINTDLG pd{};
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    DOCINFO di{sizeof di, "Beam Detail", nullptr, nullptr, 0};
    DEVMODE dm;
    std::memcpy(&dm, GlobalLock(pd.hDevMode), sizeof dm);
    GlobalUnlock(pd.hDevMode);
    // Only where no printer is installed does the default print to a PDF.
    if (std::strcmp(dm.dmDeviceName, PDF_PRINTER_NAME) == 0) {
        ASSERT_GT(StartDoc(pd.hDC, &di), 0);
        StartPage(pd.hDC);
        text_page(pd.hDC, "named after the document");
        EndPage(pd.hDC);
        EXPECT_GT(EndDoc(pd.hDC), 0);
        // The document name with ".pdf", in the current directory.
        EXPECT_EQ(std::string(printer_output_file(pd.hDC)), folder.file("Beam Detail.pdf"));
        EXPECT_TRUE(velm_test::file_exists(folder.file("Beam Detail.pdf")));
    }
    DeleteDC(pd.hDC);
    GlobalFree(pd.hDevMode);
    QDir::setCurrent(before);
}

TEST_F(PrintJobTest, TheAnswerChoosesOrientationAndCopies)
{
    std::string path = folder.file("landscape.pdf");
    ModalScript script;
    script.answer("PrintDlg", [&](ModalShown& shown) {
        // The answer rewrites two of the dialog's control texts before accepting it; the checks
        // below find two copies, a landscape page and the chosen file.
        for (auto& [id, text] : shown.controls) {
            if (id == 2)
                text = "landscape";
            if (id == 3)
                text = "2";
        }
        shown.reply = path;
        return INT_PTR(TRUE);
    });
    PRINTDLG pd{};
    pd.Flags = PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(pd.nCopies, 2);
    // Landscape: the printable width is greater than the height.
    EXPECT_GT(GetDeviceCaps(pd.hDC, HORZRES), GetDeviceCaps(pd.hDC, VERTRES));
    DEVMODE dm;
    std::memcpy(&dm, GlobalLock(pd.hDevMode), sizeof dm);
    GlobalUnlock(pd.hDevMode);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_STREQ(dm.dmDeviceName, PDF_PRINTER_NAME);
    EXPECT_EQ(std::string(printer_output_file(pd.hDC)), path);
    DeleteDC(pd.hDC);
    GlobalFree(pd.hDevMode);
    EXPECT_TRUE(script.ok()) << script.report();
}

TEST(PrintDialogs, CancelAndDefault)
{
    ModalScript script;
    // A cancelled dialog returns FALSE and leaves no DC.
    script.value("PrintDlg", FALSE);
    PRINTDLG pd{};
    pd.Flags = PD_RETURNDC;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(pd.hDC, nullptr);
    EXPECT_TRUE(script.ok()) << script.report();

    PRINTDLG def{};
    def.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&def));
    // The returned handle holds at least a whole DEVMODE, so it can be copied out in one piece.
    ASSERT_GE(GlobalSize(def.hDevMode), sizeof(DEVMODE));
    DEVMODE dm;
    std::memcpy(&dm, GlobalLock(def.hDevMode), sizeof dm);
    GlobalUnlock(def.hDevMode);
    EXPECT_NE(dm.dmDeviceName[0], 0);
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(dm.dmCopies, 1);
    EXPECT_TRUE(dm.dmFields & DM_ORIENTATION);
    GlobalFree(def.hDevMode);
}

TEST(PrintDialogs, PageSetupChangesOnlyOrientationAndMargins)
{
    PAGESETUPDLG psd{};
    psd.Flags = PSD_RETURNDEFAULT;
    ASSERT_TRUE(PageSetupDlg(&psd));
    // In thousandths of an inch: 8500 is Letter's 8.5 inch width in portrait, and 11000 once the
    // page is landscape.
    EXPECT_EQ(psd.ptPaperSize.x, 8500);
    psd.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES | PSD_DISABLEPRINTER | PSD_DISABLEPAPER;
    psd.rtMargin = RECT{1000, 1000, 1000, 1000};
    {
        ModalScript script;
        script.value("PageSetupDlg", FALSE);
        // A cancelled dialog leaves the margins as they were.
        EXPECT_FALSE(PageSetupDlg(&psd));
        EXPECT_EQ(psd.rtMargin.left, 1000);
    }
    ModalScript script;
    script.answer("PageSetupDlg", [](ModalShown& shown) {
        // Orientation, then the four margins; left 500 and bottom 800 come back in the RECT's
        // order.
        shown.reply = "landscape 500 600 700 800";
        return INT_PTR(TRUE);
    });
    ASSERT_TRUE(PageSetupDlg(&psd));
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(psd.rtMargin.left, 500);
    EXPECT_EQ(psd.rtMargin.bottom, 800);
    EXPECT_EQ(psd.ptPaperSize.x, 11000);
    DEVMODE dm;
    std::memcpy(&dm, GlobalLock(psd.hDevMode), sizeof dm);
    GlobalUnlock(psd.hDevMode);
    EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
    // The page turned, but the paper is still Letter.
    EXPECT_EQ(dm.dmPaperSize, DMPAPER_LETTER);
    GlobalFree(psd.hDevMode);
}

} // namespace

namespace {

// Runs each step on the live printer dialog in turn, once it is up, as a person would.
class PrintDialogDriver {
public:
    // Polls every 10 ms; the timer and its lambda live as long as the driver, and timer_ is the
    // last member, so it stops before the steps are destroyed.
    explicit PrintDialogDriver(std::vector<std::function<void(QDialog*)>> steps)
        : steps_(std::move(steps))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    bool done() const { return next_ == steps_.size(); }

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Only a dialog named "PrintDlg" gets steps, so a message box on top of it is left alone;
        // one step per tick lets the dialog react between steps.
        if (!dialog || dialog->objectName() != "PrintDlg" || done())
            return;
        steps_[next_++](dialog);
    }
    std::vector<std::function<void(QDialog*)>> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

void choose_pdf(QDialog* dialog, const std::string& file)
{
    // The dialog's first combo box and first line edit are taken as its printer list and file
    // field.
    auto* printers = dialog->findChild<QComboBox*>();
    printers->setCurrentIndex(printers->findText(PDF_PRINTER_NAME));
    dialog->findChild<QLineEdit*>()->setText(QString::fromStdString(file));
}

void press(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    dialog->findChild<QDialogButtonBox*>()->button(which)->click();
}

} // namespace

// A PDF needs a file name: the dialog says so and stays open; the name printed to comes back
// in the next dialog.
TEST(PrintDialogs, APdfWithoutAFileNameIsRefusedInTheDialogAndTheLastNameIsKept)
{
    velm_test::TempFolder folder;
    const std::string path = folder.file("kept.pdf");
    // Only PrintDlg runs as a live dialog for the driver; the message box it raises is still
    // answered by the script below.
    set_modal_runs_itself([](const ModalShown& shown) { return shown.kind == "PrintDlg"; });
    ModalScript script;
    std::string message, caption;
    script.answer("MessageBox", [&](ModalShown& shown) -> INT_PTR {
        message = shown.text;
        caption = shown.caption;
        return IDOK;
    });
    bool still_open = false;
    std::string offered = "(not seen)";
    {
        // The first step presses OK with an empty name and is refused; the second runs on a later
        // tick, checks the dialog is still up, then gives the name and presses OK.
        PrintDialogDriver driver({
            [](QDialog* d) {
                choose_pdf(d, "");
                press(d, QDialogButtonBox::Ok);
            },
            [&](QDialog* d) {
                still_open = d->isVisible();
                choose_pdf(d, path);
                press(d, QDialogButtonBox::Ok);
            },
        });
        PRINTDLG pd{};
        pd.Flags = PD_RETURNDC;
        ASSERT_TRUE(PrintDlg(&pd));
        // Both steps were applied before PrintDlg returned.
        EXPECT_TRUE(driver.done());
        EXPECT_TRUE(still_open) << "the refusal keeps the dialog open";
        EXPECT_EQ(message, "Please give the PDF file a name.");
        EXPECT_EQ(caption, "Print");
        ASSERT_NE(pd.hDC, nullptr);
        EXPECT_EQ(std::string(printer_output_file(pd.hDC)), path);
        DeleteDC(pd.hDC);
        GlobalFree(pd.hDevMode);
    }
    {
        // The second dialog's file field is read before Cancel, to see what it offers.
        PrintDialogDriver driver({[&](QDialog* d) {
            offered = d->findChild<QLineEdit*>()->text().toStdString();
            press(d, QDialogButtonBox::Cancel);
        }});
        PRINTDLG pd{};
        pd.Flags = PD_RETURNDC;
        EXPECT_FALSE(PrintDlg(&pd));
        EXPECT_TRUE(driver.done());
        EXPECT_EQ(offered, path) << "the next dialog offers the last file";
    }
    // Cleared so later tests see their dialogs answered by script again.
    set_modal_runs_itself(nullptr);
    EXPECT_TRUE(script.ok()) << script.report();
}
