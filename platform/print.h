#pragma once
// Printing: the printer-setup record, the printer and page-setup dialogs, and print jobs.
// Besides the installed printers there is always the printer "PDF file", which writes the
// job to a PDF file; it is the default when no printer is installed.

#include "platform/clipboard.h"
#include "platform/gdi.h"
#include "platform/types.h"

constexpr int CCHDEVICENAME = 32;

// The printer-setup record: the printer, its paper, the copies and the orientation.
struct DEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    WORD dmSize;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmCopies;
};

constexpr DWORD DM_ORIENTATION = 0x0001;
constexpr DWORD DM_PAPERSIZE = 0x0002;
constexpr DWORD DM_COPIES = 0x0100;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_LEGAL = 5;
constexpr short DMPAPER_A3 = 8;
constexpr short DMPAPER_A4 = 9;
constexpr short DMPAPER_A5 = 11;

// The name of the printer that writes PDF files.
extern const char* const PDF_PRINTER_NAME;

struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode; // a block holding a DEVMODE, made by PrintDlg when null
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
};

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;

// Shows the printer dialog (installed printers and "PDF file", the PDF's file name, copies,
// orientation), or with PD_RETURNDEFAULT fetches the default printer without one. On
// success hDevMode holds the chosen setup and, with PD_RETURNDC, hDC is a printer DC made
// from it (the caller deletes it). FALSE on Cancel. A scripted answer may change the shown
// controls (1 printer, 2 "portrait"/"landscape", 3 copies) and names the PDF in its reply.
BOOL PrintDlg(PRINTDLG* pd);

struct PAGESETUPDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    DWORD Flags;
    POINT ptPaperSize;
    RECT rtMinMargin;
    RECT rtMargin;
    HINSTANCE hInstance;
};

constexpr DWORD PSD_DEFAULTMINMARGINS = 0x00000000;
constexpr DWORD PSD_MARGINS = 0x00000002;
constexpr DWORD PSD_INTHOUSANDTHSOFINCHES = 0x00000004;
constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;
constexpr DWORD PSD_DISABLEPRINTER = 0x00000020;
constexpr DWORD PSD_DISABLEORIENTATION = 0x00000100;
constexpr DWORD PSD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PSD_DISABLEPAPER = 0x00000200;

// Page set-up: the orientation and the four margins can change; the printer and paper are
// shown only. PSD_RETURNDEFAULT fetches the default printer's setup without a dialog.
// A scripted answer replies "portrait" or "landscape", optionally followed by the four
// margins (left, top, right, bottom) in thousandths of an inch.
BOOL PageSetupDlg(PAGESETUPDLG* psd);

// Makes a printer DC from a setup record; null when the printer does not exist.
// `output_file` is where "PDF file" writes (null: the document's name with ".pdf" in the
// user's documents folder, or under test in the current folder, decided at StartDoc).
HDC CreatePrinterDC(const DEVMODE* setup, const char* output_file);

// Print jobs.
struct DOCINFO {
    int cbSize;
    const char* lpszDocName;
    const char* lpszOutput; // a file to write instead of the printer
    const char* lpszDatatype;
    DWORD fwType;
};

constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;

using ABORTPROC = BOOL (*)(HDC, int);

// The abort procedure is called by StartPage and EndPage; when it answers FALSE the page
// call fails with SP_APPABORT and the job is abandoned (AbortDoc then only tidies up).
int SetAbortProc(HDC hdc, ABORTPROC proc);
int StartDoc(HDC hdc, const DOCINFO* info);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
// Abandons the document: nothing is printed and a PDF being written is removed.
int AbortDoc(HDC hdc);

// The file a "PDF file" printer DC writes, or empty.
const char* printer_output_file(HDC hdc);
