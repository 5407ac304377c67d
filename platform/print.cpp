/*
 * Maps the Windows printing calls onto Qt's QPrinter and QPainter. A DEVMODE kept in a movable
 * global block carries the printer name, paper, orientation and copies from PrintDlg and
 * PageSetupDlg to CreatePrinterDC, and a name that is not an installed printer ends up writing a
 * PDF file. Each dialog either takes a scripted answer or shows a Qt dialog, and the result is
 * noted either way. A printer DC owns a PrintJob holding the printer and its painter. The calls
 * must come in the order StartDoc, then pairs of StartPage and EndPage, then EndDoc, and AbortDoc
 * or end_print_job abandons the job and deletes a half-written PDF.
 */
#include "platform/print.h"
#include "platform/gdi_objects.h"
#include "platform/dialog.h"
#include "platform/internal.h"
#include "platform/testing.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

// The entry added to the printer list for PDF output. Because it is never an installed printer,
// make_printer treats it, and any other name missing from the system, as a PDF destination.
const char* const PDF_PRINTER_NAME = "PDF file";

// One print job for a printer DC. doc_open and page_open enforce the call order, and abandoned
// lets AbortDoc succeed after the abort procedure has already cancelled. pages decides whether
// StartPage needs a new page, and output is the PDF path deleted on abandon.
struct PrintJob {
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    ABORTPROC abort_proc = nullptr;
    bool pdf = false;
    bool doc_open = false;
    bool page_open = false;
    bool abandoned = false;
    int pages = 0;
    std::string output;
};

namespace {

PrintJob* job_of(HDC hdc)
{
    // Null for a dead DC or one that is not a printer's, so every call below fails with an error
    // on such a DC.
    if (!dc_alive(hdc) || hdc->kind != DeviceContext::Printer)
        return nullptr;
    return hdc->job;
}

struct PaperName {
    short paper;
    QPageSize::PageSizeId id;
};

// The paper codes understood; page_size turns any other code into Letter.
constexpr PaperName papers[] = {
    {DMPAPER_LETTER, QPageSize::Letter}, {DMPAPER_LEGAL, QPageSize::Legal},
    {DMPAPER_A3, QPageSize::A3},         {DMPAPER_A4, QPageSize::A4},
    {DMPAPER_A5, QPageSize::A5},
};

QPageSize page_size(short paper)
{
    for (const PaperName& p : papers)
        if (p.paper == paper)
            return QPageSize(p.id);
    return QPageSize(QPageSize::Letter);
}

bool printer_installed(const QString& name)
{
    // An empty name never counts as installed.
    return !name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name);
}

QString setup_printer_name(const DEVMODE& dm)
{
    // dmDeviceName need not be terminated when full, so its length is capped at CCHDEVICENAME.
    return QString::fromLatin1(dm.dmDeviceName, int(strnlen(dm.dmDeviceName, CCHDEVICENAME)));
}

void set_printer_name(DEVMODE* dm, const QString& name)
{
    // Zeroing first and copying at most CCHDEVICENAME-1 bytes keeps the name terminated.
    std::memset(dm->dmDeviceName, 0, CCHDEVICENAME);
    QByteArray bytes = name.toLatin1().left(CCHDEVICENAME - 1);
    std::memcpy(dm->dmDeviceName, bytes.constData(), std::size_t(bytes.size()));
}

DEVMODE default_setup()
{
    DEVMODE dm{};
    dm.dmSize = sizeof(DEVMODE);
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no default printer, the setup names the PDF pseudo-printer; it is Letter, portrait, one
    // copy.
    set_printer_name(&dm, info.isNull() ? QString(PDF_PRINTER_NAME) : info.printerName());
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmCopies = 1;
    return dm;
}

bool read_setup(HGLOBAL memory, DEVMODE* dm)
{
    // A block too small for a DEVMODE is refused, and setup_from then falls back to the default
    // setup.
    if (GlobalSize(memory) < sizeof(DEVMODE))
        return false;
    std::memcpy(dm, GlobalLock(memory), sizeof(DEVMODE));
    GlobalUnlock(memory);
    return true;
}

// Stores the setup in the caller's block, making one when there is none or it is too small.
bool write_setup(HGLOBAL* memory, const DEVMODE& dm)
{
    // A too-small block is freed and replaced, so the caller's handle may change; the new block is
    // movable, as the dialogs' hDevMode is.
    if (GlobalSize(*memory) < sizeof(DEVMODE)) {
        GlobalFree(*memory);
        *memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(DEVMODE));
        if (!*memory)
            return false;
    }
    std::memcpy(GlobalLock(*memory), &dm, sizeof(DEVMODE));
    GlobalUnlock(*memory);
    return true;
}

DEVMODE setup_from(HGLOBAL memory)
{
    DEVMODE dm{};
    // An unreadable block or an empty printer name gives the default setup.
    if (!read_setup(memory, &dm) || !dm.dmDeviceName[0])
        return default_setup();
    return dm;
}

std::string default_pdf_path(const char* doc_name)
{
    // Under test the current folder is the test's own, so nothing lands in the user's files.
    QString folder = modal_test_mode() ? QDir::currentPath()
                                       : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder is used when no documents folder can be found.
    if (folder.isEmpty())
        folder = QDir::homePath();
    QString name = doc_name && *doc_name ? QString::fromLatin1(doc_name) : QStringLiteral("print");
    // Path separators, ':' and control characters become '_', so a document named "a/b:c" is
    // written as a_b_c.pdf.
    for (QChar& c : name)
        if (c == '/' || c == '\\' || c == ':' || c < QChar(' '))
            c = '_';
    return (folder + "/" + name + ".pdf").toStdString();
}

QPrinter* make_printer(const DEVMODE& dm, const char* output_file, bool* pdf)
{
    // The caller owns the returned printer, and *pdf says which kind it is. A setup naming a
    // printer since removed falls to the default printer; with no default at all that is the PDF
    // name, which is not installed, so the output is a PDF.
    QString name = setup_printer_name(dm);
    // A printer that is gone gives way to the default one.
    if (name != PDF_PRINTER_NAME && !printer_installed(name))
        name = setup_printer_name(default_setup());
    *pdf = !printer_installed(name);
    auto* printer = new QPrinter(QPrinter::HighResolution);
    if (*pdf) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        // PDF output is fixed at 600 dots per inch.
        printer->setResolution(600);
        if (output_file)
            printer->setOutputFileName(QString::fromLocal8Bit(output_file));
    } else {
        printer->setPrinterName(name);
    }
    // Only fields flagged in dmFields are applied; paper without DM_PAPERSIZE is Letter, and
    // copies must also be positive.
    printer->setPageSize(page_size((dm.dmFields & DM_PAPERSIZE) ? dm.dmPaperSize : DMPAPER_LETTER));
    bool landscape = (dm.dmFields & DM_ORIENTATION) && dm.dmOrientation == DMORIENT_LANDSCAPE;
    printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if ((dm.dmFields & DM_COPIES) && dm.dmCopies > 0)
        printer->setCopyCount(dm.dmCopies);
    printer->setFullPage(false);
    // The layout's margins go down to the device's own, so that the printable area is the
    // device's and the program applies its margins itself.
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return printer;
}

void abandon(PrintJob* job)
{
    // Aborting the printer and ending the painter stop the document; a PDF that was being written
    // is deleted. The flags are cleared whether or not a document was open.
    if (job->doc_open) {
        job->printer->abort();
        if (job->painter.isActive())
            job->painter.end();
        if (job->pdf && !job->output.empty())
            QFile::remove(QString::fromLocal8Bit(job->output.c_str()));
    }
    job->doc_open = false;
    job->page_open = false;
    job->abandoned = true;
}

// Runs the job's abort procedure; false when it cancels the job (which is then abandoned).
bool keep_printing(HDC hdc, PrintJob* job)
{
    // The abort procedure gets code 0; it returning false abandons the job and detaches the DC's
    // painter, so later drawing cannot reach the ended painter.
    if (!job->abort_proc || job->abort_proc(hdc, 0))
        return true;
    abandon(job);
    hdc->painter = nullptr;
    forget_painter_config();
    return false;
}

// ---- the printer dialog

QWidget* owner_widget(HWND owner)
{
    // The owner's top-level window, or null for a dialog without a parent.
    QWidget* w = owner ? window_widget(owner) : nullptr;
    return w ? w->window() : nullptr;
}

// The PDF file the printer dialog printed to last: the next dialog offers it again.
std::string last_pdf_file;

// Changes dm and output only on OK, and returns false on Cancel. The listed printer falls back to
// the default one when dm names one that is not installed, which includes the PDF name itself;
// findText's -1 selects the first entry.
bool run_print_dialog(HWND owner, DEVMODE* dm, std::string* output)
{
    QDialog dialog(owner_widget(owner));
    dialog.setObjectName("PrintDlg");
    dialog.setWindowTitle("Print");
    auto* form = new QFormLayout(&dialog);
    auto* printers = new QComboBox;
    printers->addItems(QPrinterInfo::availablePrinterNames());
    printers->addItem(PDF_PRINTER_NAME);
    QString current = setup_printer_name(*dm);
    if (!printer_installed(current))
        current = setup_printer_name(default_setup());
    printers->setCurrentIndex(std::max(0, printers->findText(current)));
    form->addRow("Printer:", printers);
    auto* file = new QLineEdit(QString::fromLocal8Bit(output->empty() ? last_pdf_file.c_str()
                                                                      : output->c_str()));
    auto* browse = new QPushButton("Browse...");
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(file);
    file_row->addWidget(browse);
    form->addRow("PDF file:", file_row);
    auto* copies = new QSpinBox;
    copies->setRange(1, 999);
    copies->setValue(dm->dmCopies > 0 ? dm->dmCopies : 1);
    form->addRow("Copies:", copies);
    auto* portrait = new QRadioButton("Portrait");
    auto* landscape = new QRadioButton("Landscape");
    (dm->dmOrientation == DMORIENT_LANDSCAPE ? landscape : portrait)->setChecked(true);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    form->addRow("Orientation:", orientation);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    // The file field and Browse are usable only while the PDF entry is selected.
    auto sync = [&] {
        bool pdf = printers->currentText() == PDF_PRINTER_NAME;
        file->setEnabled(pdf);
        browse->setEnabled(pdf);
    };
    sync();
    QObject::connect(printers, &QComboBox::currentTextChanged, &dialog, sync);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
        QString f = QFileDialog::getSaveFileName(&dialog, "PDF file", file->text(), "PDF files (*.pdf)");
        if (!f.isEmpty())
            file->setText(f);
    });
    // A PDF without a file name could only fail when the document starts: the dialog asks
    // for one and stays open.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (printers->currentText() == PDF_PRINTER_NAME && file->text().trimmed().isEmpty()) {
            MessageBox(owner, "Please give the PDF file a name.", "Print", MB_OK | MB_ICONWARNING);
            file->setFocus();
            return;
        }
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (run_toolkit_dialog(dialog) != QDialog::Accepted)
        return false;
    // output gets the file field's text whatever printer was chosen, but last_pdf_file changes
    // only for a PDF.
    set_printer_name(dm, printers->currentText());
    dm->dmCopies = short(copies->value());
    dm->dmOrientation = landscape->isChecked() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm->dmFields |= DM_COPIES | DM_ORIENTATION;
    *output = file->text().toLocal8Bit().toStdString();
    if (printers->currentText() == PDF_PRINTER_NAME)
        last_pdf_file = *output;
    return true;
}

// Describes the dialog for the scripted-answer mechanism; FALSE is the value a cancelled dialog
// returns.
ModalShown shown_for(const char* kind, const char* caption, HWND owner, UINT flags)
{
    ModalShown shown;
    shown.kind = kind;
    shown.caption = caption;
    shown.owner = owner;
    shown.flags = flags;
    shown.cancel_value = FALSE;
    shown.buttons = {"OK", "Cancel"};
    return shown;
}

// What the dialog shows, as (id, text) pairs an answer may change: 1 the printer,
// 2 "portrait" or "landscape", 3 the copies.
std::vector<std::pair<int, std::string>> print_controls(const DEVMODE& dm)
{
    return {{1, setup_printer_name(dm).toStdString()},
            {2, dm.dmOrientation == DMORIENT_LANDSCAPE ? "landscape" : "portrait"},
            {3, std::to_string(dm.dmCopies > 0 ? dm.dmCopies : 1)}};
}

// Applies a scripted answer: id 1 sets the printer when not empty, id 2 the orientation, id 3 the
// copies. A copy count that does not parse to a positive number is ignored, and one above 999 is
// capped, so "1500" gives 999.
void apply_print_answer(const ModalShown& shown, DEVMODE* dm, std::string* output)
{
    for (const auto& [id, text] : shown.controls) {
        if (id == 1 && !text.empty())
            set_printer_name(dm, QString::fromStdString(text));
        if (id == 2)
            dm->dmOrientation = text == "landscape" ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        if (id == 3 && std::atoi(text.c_str()) > 0)
            dm->dmCopies = short(std::min(999, std::atoi(text.c_str())));
    }
    dm->dmFields |= DM_ORIENTATION | DM_COPIES;
    // An answer that names a file prints to that PDF.
    if (!shown.reply.empty()) {
        set_printer_name(dm, PDF_PRINTER_NAME);
        *output = shown.reply;
    }
}

} // namespace

// With PD_RETURNDEFAULT the default setup is returned without a dialog. Otherwise a scripted
// answer or the real dialog decides, and the result is noted either way. On success the setup is
// written back, nCopies is filled in, and with PD_RETURNDC a printer DC is made, which fails the
// call when it cannot be created.
BOOL PrintDlg(PRINTDLG* pd)
{
    if (!pd)
        return FALSE;
    DEVMODE dm = (pd->Flags & PD_RETURNDEFAULT) ? default_setup() : setup_from(pd->hDevMode);
    std::string output;
    if (!(pd->Flags & PD_RETURNDEFAULT)) {
        ModalShown shown = shown_for("PrintDlg", "Print", pd->hwndOwner, pd->Flags);
        shown.controls = print_controls(dm);
        INT_PTR result = FALSE;
        if (take_modal_answer(shown, &result)) {
            if (result)
                apply_print_answer(shown, &dm, &output);
        } else {
            result = run_print_dialog(pd->hwndOwner, &dm, &output);
        }
        shown.result = result;
        note_modal_result(shown);
        if (!result)
            return FALSE;
    }
    if (!write_setup(&pd->hDevMode, dm))
        return FALSE;
    pd->nCopies = WORD(dm.dmCopies);
    pd->hDC = nullptr;
    if (pd->Flags & PD_RETURNDC) {
        // An empty output passes null, so CreatePrinterDC picks the destination itself.
        pd->hDC = CreatePrinterDC(&dm, output.empty() ? nullptr : output.c_str());
        if (!pd->hDC)
            return FALSE;
    }
    return TRUE;
}

// ---- page set-up

namespace {

QString inches(LONG thousandths)
{
    // Thousandths of an inch as inches with three decimals: 1500 becomes "1.500".
    return QString::asprintf("%.3f", thousandths / 1000.0);
}

bool parse_inches(const QString& text, LONG* thousandths)
{
    bool ok = false;
    // Read in the C locale so '.' is always the decimal point; only 0 to 100 inches is accepted,
    // and "1.25" gives 1250.
    double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > 100)
        return false;
    *thousandths = LONG(std::lround(v * 1000));
    return true;
}

// Printer and paper are shown as read-only labels; orientation can be turned off with
// PSD_DISABLEORIENTATION. The margins are edited in inches and written back through the pointers
// in sides.
bool run_page_setup_dialog(HWND owner, DWORD flags, DEVMODE* dm, RECT* margins)
{
    QDialog dialog(owner_widget(owner));
    dialog.setObjectName("PageSetupDlg");
    dialog.setWindowTitle("Page Setup");
    auto* form = new QFormLayout(&dialog);
    form->addRow("Printer:", new QLabel(setup_printer_name(*dm)));
    form->addRow("Paper:", new QLabel(page_size(dm->dmPaperSize).name()));
    auto* portrait = new QRadioButton("Portrait");
    auto* landscape = new QRadioButton("Landscape");
    (dm->dmOrientation == DMORIENT_LANDSCAPE ? landscape : portrait)->setChecked(true);
    portrait->setEnabled(!(flags & PSD_DISABLEORIENTATION));
    landscape->setEnabled(!(flags & PSD_DISABLEORIENTATION));
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    form->addRow("Orientation:", orientation);
    LONG* sides[4] = {&margins->left, &margins->top, &margins->right, &margins->bottom};
    const char* labels[4] = {"Left (inches):", "Top (inches):", "Right (inches):", "Bottom (inches):"};
    QLineEdit* edits[4];
    for (int i = 0; i < 4; ++i) {
        edits[i] = new QLineEdit(inches(*sides[i]));
        form->addRow(labels[i], edits[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (run_toolkit_dialog(dialog) != QDialog::Accepted)
        return false;
    for (int i = 0; i < 4; ++i)
        parse_inches(edits[i]->text(), sides[i]); // an unreadable margin keeps its value
    dm->dmOrientation = landscape->isChecked() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    return true;
}

// A scripted answer's reply: "portrait" or "landscape", then optionally the four margins in
// thousandths of an inch.
void apply_page_setup_reply(const std::string& reply, DEVMODE* dm, RECT* margins)
{
    char word[16] = {};
    long l, t, r, b;
    // "landscape 500 500 750 750" reads 5 items. The margins change only when all four are read
    // and none is negative; a word other than the two orientations leaves the orientation as it
    // was.
    int n = std::sscanf(reply.c_str(), "%15s %ld %ld %ld %ld", word, &l, &t, &r, &b);
    if (n >= 1 && std::strcmp(word, "landscape") == 0)
        dm->dmOrientation = DMORIENT_LANDSCAPE;
    if (n >= 1 && std::strcmp(word, "portrait") == 0)
        dm->dmOrientation = DMORIENT_PORTRAIT;
    if (n == 5 && l >= 0 && t >= 0 && r >= 0 && b >= 0)
        *margins = RECT{LONG(l), LONG(t), LONG(r), LONG(b)};
}

POINT paper_thousandths(const DEVMODE& dm)
{
    // Paper size in thousandths of an inch, with width and height swapped for landscape: Letter is
    // (8500, 11000) portrait and (11000, 8500) landscape.
    QSizeF inch = page_size(dm.dmPaperSize).size(QPageSize::Inch);
    POINT p{LONG(std::lround(inch.width() * 1000)), LONG(std::lround(inch.height() * 1000))};
    if (dm.dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(p.x, p.y);
    return p;
}

} // namespace

BOOL PageSetupDlg(PAGESETUPDLG* psd)
{
    if (!psd)
        return FALSE;
    // The default setup is written back and the paper size set; the margins are left as the caller
    // gave them.
    if (psd->Flags & PSD_RETURNDEFAULT) {
        DEVMODE dm = default_setup();
        if (!write_setup(&psd->hDevMode, dm))
            return FALSE;
        psd->ptPaperSize = paper_thousandths(dm);
        return TRUE;
    }
    DEVMODE dm = setup_from(psd->hDevMode);
    dm.dmFields |= DM_ORIENTATION;
    // Margins travel in thousandths of an inch inside; hundredths of a millimetre on request.
    bool metric = psd->Flags & PSD_INHUNDREDTHSOFMILLIMETERS;
    RECT margins = psd->rtMargin;
    // Without PSD_MARGINS the margins start at one inch. Metric margins are divided by 2.54, so
    // 2540 hundredths of a millimetre becomes 1000 thousandths of an inch, and they are multiplied
    // by 2.54 on the way out.
    if (!(psd->Flags & PSD_MARGINS))
        margins = RECT{1000, 1000, 1000, 1000};
    else if (metric)
        margins = RECT{LONG(std::lround(margins.left / 2.54)), LONG(std::lround(margins.top / 2.54)),
                       LONG(std::lround(margins.right / 2.54)), LONG(std::lround(margins.bottom / 2.54))};
    ModalShown shown = shown_for("PageSetupDlg", "Page Setup", psd->hwndOwner, psd->Flags);
    shown.controls = {{1, setup_printer_name(dm).toStdString()},
                      {2, dm.dmOrientation == DMORIENT_LANDSCAPE ? "landscape" : "portrait"}};
    INT_PTR result = FALSE;
    if (take_modal_answer(shown, &result)) {
        if (result)
            apply_page_setup_reply(shown.reply, &dm, &margins);
    } else {
        result = run_page_setup_dialog(psd->hwndOwner, psd->Flags, &dm, &margins);
    }
    shown.result = result;
    note_modal_result(shown);
    if (!result)
        return FALSE;
    if (metric)
        margins = RECT{LONG(std::lround(margins.left * 2.54)), LONG(std::lround(margins.top * 2.54)),
                       LONG(std::lround(margins.right * 2.54)), LONG(std::lround(margins.bottom * 2.54))};
    psd->rtMargin = margins;
    psd->ptPaperSize = paper_thousandths(dm);
    // Failing to write the setup back fails the whole call even after the dialog was accepted.
    return write_setup(&psd->hDevMode, dm);
}

// ---- printer DCs and jobs

HDC make_printer_dc(QPrinter* printer)
{
    // A memory DC is turned into a printer DC: its selected bitmap loses this DC's reference and
    // is dropped, and the new job takes ownership of the printer.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(BLACK_PEN)); // keeps the default objects
    dc->kind = DeviceContext::Printer;
    if (dc->bitmap)
        dc->bitmap->selected--;
    dc->bitmap = nullptr;
    dc->job = new PrintJob;
    dc->job->printer.reset(printer);
    dc->job->pdf = printer->outputFormat() == QPrinter::PdfFormat;
    dc->job->output = printer->outputFileName().toLocal8Bit().toStdString();
    return dc;
}

QPrinter* dc_printer(HDC hdc)
{
    PrintJob* job = job_of(hdc);
    return job ? job->printer.get() : nullptr;
}

HDC CreatePrinterDC(const DEVMODE* setup, const char* output_file)
{
    // A null setup means the default one. A real printer that Qt reports as not valid is deleted
    // and no DC is made; PDF output is not checked.
    DEVMODE dm = setup ? *setup : default_setup();
    bool pdf = false;
    QPrinter* printer = make_printer(dm, output_file, &pdf);
    if (!pdf && !printer->isValid()) {
        delete printer;
        return nullptr;
    }
    return make_printer_dc(printer);
}

const char* printer_output_file(HDC hdc)
{
    PrintJob* job = job_of(hdc);
    // Empty for a DC without a job. The pointer follows job->output, which StartDoc and
    // end_print_job replace.
    return job ? job->output.c_str() : "";
}

void end_print_job(HDC hdc)
{
    PrintJob* job = job_of(hdc);
    if (!job)
        return;
    // Abandoning first deletes a PDF whose document is still open before the job is freed, and the
    // DC's painter is detached because it lives in the job.
    abandon(job);
    hdc->painter = nullptr;
    forget_painter_config();
    delete job;
    hdc->job = nullptr;
}

int printer_device_caps(HDC hdc, int index)
{
    QPrinter* printer = dc_printer(hdc);
    if (!printer)
        return 0;
    // Sizes come from the page layout at the printer's own resolution, and the printable area is
    // paint. At 600 dpi, a printable width of 4800 pixels gives HORZSIZE 4800*25.4/600 = 203 mm.
    int dpi = printer->resolution();
    QPageLayout layout = printer->pageLayout();
    QRect full = layout.fullRectPixels(dpi);
    QRect paint = layout.paintRectPixels(dpi);
    switch (index) {
    case HORZRES: return paint.width();
    case VERTRES: return paint.height();
    case PHYSICALWIDTH: return full.width();
    case PHYSICALHEIGHT: return full.height();
    case PHYSICALOFFSETX: return paint.left() - full.left();
    case PHYSICALOFFSETY: return paint.top() - full.top();
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    case HORZSIZE: return int(std::lround(paint.width() * 25.4 / dpi));
    case VERTSIZE: return int(std::lround(paint.height() * 25.4 / dpi));
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    // Reported as 24 bits, one plane, -1 colours, and able to copy and stretch bitmaps; any other
    // index and any non-printer DC give 0.
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    default: return 0;
    }
}

int SetAbortProc(HDC hdc, ABORTPROC proc)
{
    PrintJob* job = job_of(hdc);
    if (!job)
        return SP_ERROR;
    job->abort_proc = proc;
    return 1;
}

int StartDoc(HDC hdc, const DOCINFO* info)
{
    PrintJob* job = job_of(hdc);
    if (!job || job->doc_open)
        return SP_ERROR;
    const char* name = info ? info->lpszDocName : nullptr;
    job->printer->setDocName(QString::fromLatin1(name ? name : ""));
    const std::string destination = take_print_destination();
    // A queued destination comes first, then the DOCINFO output, and either one switches the job
    // to PDF even on a real printer. A PDF job with no file name yet gets a path in the documents
    // folder named after the document.
    const char* output = !destination.empty() ? destination.c_str() : info ? info->lpszOutput : nullptr;
    if (output && *output) {
        job->printer->setOutputFormat(QPrinter::PdfFormat);
        job->printer->setOutputFileName(QString::fromLocal8Bit(output));
        job->pdf = true;
    } else if (job->pdf && job->printer->outputFileName().isEmpty()) {
        job->printer->setOutputFileName(QString::fromLocal8Bit(default_pdf_path(name).c_str()));
    }
    job->output = job->printer->outputFileName().toLocal8Bit().toStdString();
    // When the painter cannot begin, the document stays closed and the DC keeps no painter.
    if (!job->painter.begin(job->printer.get()))
        return SP_ERROR;
    hdc->painter = &job->painter;
    forget_painter_config();
    job->doc_open = true;
    // A new document clears the abandoned state and the page count, so the same DC can print
    // again.
    job->abandoned = false;
    job->page_open = false;
    job->pages = 0;
    return 1;
}

int StartPage(HDC hdc)
{
    PrintJob* job = job_of(hdc);
    if (!job || !job->doc_open || job->page_open)
        return SP_ERROR;
    // The abort procedure runs before the page starts; a cancel abandons the job and returns
    // SP_APPABORT.
    if (!keep_printing(hdc, job))
        return SP_APPABORT;
    // The painter opened the first page already.
    if (job->pages > 0 && !job->printer->newPage())
        return SP_ERROR;
    forget_painter_config();
    job->page_open = true;
    job->pages++;
    return 1;
}

int EndPage(HDC hdc)
{
    PrintJob* job = job_of(hdc);
    if (!job || !job->page_open)
        return SP_ERROR;
    // The page is marked closed before the abort procedure runs, so a cancelled job never keeps an
    // open page.
    job->page_open = false;
    if (!keep_printing(hdc, job))
        return SP_APPABORT;
    return 1;
}

int EndDoc(HDC hdc)
{
    PrintJob* job = job_of(hdc);
    if (!job || !job->doc_open)
        return SP_ERROR;
    job->page_open = false;
    // The DC's painter is detached before painter.end(), so whether ending succeeds decides only
    // the return value.
    job->doc_open = false;
    hdc->painter = nullptr;
    forget_painter_config();
    return job->painter.end() ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc)
{
    PrintJob* job = job_of(hdc);
    if (!job)
        return SP_ERROR;
    // Fails only when no document is open and the job was not already abandoned; after the abort
    // procedure cancels, AbortDoc still returns 1.
    if (!job->doc_open && !job->abandoned)
        return SP_ERROR;
    abandon(job);
    hdc->painter = nullptr;
    forget_painter_config();
    return 1;
}
