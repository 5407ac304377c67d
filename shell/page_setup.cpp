/*
 * Runs the Page Setup dialog and prepares the print dialogs. page_setup_command takes the default
 * printer's DEVMODE, or saved_devmode when there is none. It shows PAGESETUPDLG over a
 * page_setup_state, then writes the margins and orientation back to print_margins and
 * print_landscape. saved_devmode keeps the printer name, paper size and copies chosen in a print
 * dialog, and init_print_dialog lays them over the default printer's settings before each
 * PrintDlg. Margins are in thousandths of an inch.
 */
#include "shell/page_setup.h"

#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "model/preferences.h"
#include "shell/startup.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Starts zeroed. init_print_dialog applies only the fields that have been given a value.
DEVMODE saved_devmode{};

namespace {

constexpr int paper_list = 14201;
constexpr int printer_text = 14202;
constexpr int printer_button = 14203;
constexpr int portrait_button = 14204;
constexpr int landscape_button = 14205;
// The four margin fields have the consecutive ids from first_margin up.
constexpr int first_margin = 14206; // left, top, right, bottom
// No margin beyond 10 inches is taken.
constexpr int largest_margin = 10000;

// A paper size outside these five shows as "Other". The list holds only the current paper.
const char* paper_name(short paper)
{
    switch (paper) {
    case DMPAPER_LETTER: return "Letter";
    case DMPAPER_LEGAL: return "Legal";
    case DMPAPER_A3: return "A3";
    case DMPAPER_A4: return "A4";
    case DMPAPER_A5: return "A5";
    default: return "Other";
    }
}

void page_setup_init(HWND dialog, const page_setup_state* state)
{
    // The state pointer is kept in GWL_USERDATA so that page_setup_ok can write the results into
    // it.
    SetWindowLongPtr(dialog, GWL_USERDATA, LONG_PTR(state));
    centre_dialog_over_frame(dialog, 100);
    const DEVMODE* setup = state->setup;
    SendDlgItemMessage(dialog, paper_list, CB_ADDSTRING, 0,
                       LPARAM(setup ? paper_name(setup->dmPaperSize) : ""));
    SendDlgItemMessage(dialog, paper_list, CB_SETCURSEL, 0, 0);
    SetDlgItemText(dialog, printer_text, setup ? setup->dmDeviceName : "");
    // Without a set-up, Portrait is checked and both orientation buttons are greyed.
    const bool landscape = setup && setup->dmOrientation == DMORIENT_LANDSCAPE;
    CheckRadioButton(dialog, portrait_button, landscape_button,
                     landscape ? landscape_button : portrait_button);
    EnableWindow(GetDlgItem(dialog, landscape_button), setup != nullptr);
    EnableWindow(GetDlgItem(dialog, portrait_button), setup != nullptr);
    for (int i = 0; i < 4; ++i) {
        char text[32];
        // For example, a margin of 750 shows as "0.750".
        std::snprintf(text, sizeof text, "%.3f", state->margins[i] / 1000.0);
        SetDlgItemText(dialog, first_margin + i, text);
    }
    SetFocus(GetDlgItem(dialog, IDOK));
}

// A margin typed in inches, in thousandths; a text that is no number keeps the old margin.
int margin_from_text(const char* text, int old)
{
    char* end = nullptr;
    const double inches = std::strtod(text, &end);
    while (end && *end == ' ')
        ++end;
    // Trailing spaces are allowed, but any other text after the number keeps the old margin. For
    // example, "1.25" gives 1250, "-0.5" gives 0, "12" gives 10000 and "1in" keeps the old margin.
    if (end == text || (end && *end != '\0') || !std::isfinite(inches))
        return old;
    const double thousandths = std::round(inches * 1000.0);
    if (thousandths < 0)
        return 0;
    return thousandths > largest_margin ? largest_margin : int(thousandths);
}

void page_setup_ok(HWND dialog)
{
    auto* state = reinterpret_cast<page_setup_state*>(GetWindowLongPtr(dialog, GWL_USERDATA));
    for (int i = 0; i < 4; ++i) {
        char text[64] = "";
        GetDlgItemText(dialog, first_margin + i, text, sizeof text);
        state->margins[i] = margin_from_text(text, state->margins[i]);
    }
    if (state->setup) {
        // The orientation goes into the DEVMODE that page_setup_command reads back after the
        // dialog ends.
        state->setup->dmOrientation = IsDlgButtonChecked(dialog, landscape_button) == BST_CHECKED
                                          ? DMORIENT_LANDSCAPE
                                          : DMORIENT_PORTRAIT;
        state->setup->dmFields |= DM_ORIENTATION;
    }
    EndDialog(dialog, IDOK);
}

} // namespace

INT_PTR page_setup_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        page_setup_init(dialog, reinterpret_cast<const page_setup_state*>(lParam));
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            page_setup_ok(dialog);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        // Page Setup changes only the orientation and the margins: the printer is chosen in
        // the print dialogs, so the greyed Printer button takes its command and changes nothing.
        if (LOWORD(wParam) == printer_button)
            return TRUE;
        return FALSE;
    default:
        if (is_ctlcolor_message(message))
            return grey_dialog_colours(wParam, 0x000000);
        return FALSE;
    }
}

void page_setup_command()
{
    PAGESETUPDLG psd{};
    psd.lStructSize = sizeof psd;
    // PSD_RETURNDEFAULT returns the default printer's set-up without showing a dialog.
    psd.Flags = PSD_RETURNDEFAULT;
    DEVMODE fetched{};
    bool have_printer = false;
    if (PageSetupDlg(&psd) && psd.hDevMode) {
        if (auto* setup = static_cast<DEVMODE*>(GlobalLock(psd.hDevMode))) {
            fetched = *setup;
            have_printer = true;
            GlobalUnlock(psd.hDevMode);
        }
    }
    GlobalFree(psd.hDevMode);
    GlobalFree(psd.hDevNames);
    // Without a printer the set-up kept so far stays, and margins and orientation still change.
    if (have_printer)
        saved_devmode = fetched;
    else
        fetched = saved_devmode;
    // The orientation comes from print_landscape, not from the printer's own setting.
    fetched.dmOrientation = print_landscape == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    fetched.dmFields |= DM_ORIENTATION;

    page_setup_state state{&fetched, {print_margins[0], print_margins[1], print_margins[2],
                                      print_margins[3]}};
    DialogBoxParam(app_instance, "PAGESETUPDLG", nullptr, page_setup_dlg_proc, LPARAM(&state));
    // Cancel leaves the state as it was filled, so the margins and the orientation come back
    // unchanged.
    std::memcpy(print_margins, state.margins, sizeof print_margins);
    print_landscape = fetched.dmOrientation == DMORIENT_LANDSCAPE ? 1 : 0;
}

void init_print_dialog(PRINTDLG* record, int force_portrait)
{
    *record = PRINTDLG{};
    record->lStructSize = sizeof *record;
    record->Flags = PD_RETURNDEFAULT;
    // This first call, with PD_RETURNDEFAULT, only fills hDevMode for the default printer. The
    // flags are then set for the dialog that is shown.
    PrintDlg(record);
    record->Flags = PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE | PD_RETURNDC |
                    PD_NOPAGENUMS | PD_NOSELECTION;
    if (record->hDevMode == nullptr)
        return;
    auto* setup = static_cast<DEVMODE*>(GlobalLock(record->hDevMode));
    if (setup == nullptr)
        return;
    // A printer that has gone since it was chosen gives way to the default one when the
    // printer DC is made.
    if (saved_devmode.dmDeviceName[0] != '\0')
        std::memcpy(setup->dmDeviceName, saved_devmode.dmDeviceName, sizeof setup->dmDeviceName);
    if (saved_devmode.dmPaperSize != 0) {
        setup->dmPaperSize = saved_devmode.dmPaperSize;
        setup->dmFields |= DM_PAPERSIZE;
    }
    if (saved_devmode.dmCopies > 0) {
        setup->dmCopies = saved_devmode.dmCopies;
        setup->dmFields |= DM_COPIES;
    }
    // force_portrait overrides a landscape setting.
    setup->dmOrientation =
        print_landscape == 1 && !force_portrait ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    setup->dmFields |= DM_ORIENTATION;
    GlobalUnlock(record->hDevMode);
}

bool choose_printer_keeping_orientation(HWND owner, HDC* dc, int* landscape)
{
    PRINTDLG pd;
    init_print_dialog(&pd, 0);
    pd.hwndOwner = owner;
    // saved_devmode and *landscape change only when the user confirms. The DEVMODE handle is freed
    // in both cases.
    const BOOL chosen = PrintDlg(&pd);
    if (pd.hDevMode) {
        if (chosen)
            if (const auto* setup = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode))) {
                saved_devmode = *setup;
                *landscape = setup->dmOrientation == DMORIENT_LANDSCAPE ? 1 : 0;
                GlobalUnlock(pd.hDevMode);
            }
        GlobalFree(pd.hDevMode);
    }
    // A DC is handed out only on success; otherwise one that was made is deleted.
    if (!chosen || !pd.hDC) {
        if (pd.hDC)
            DeleteDC(pd.hDC);
        return false;
    }
    *dc = pd.hDC;
    return true;
}

bool choose_printer(HWND owner, HDC* dc)
{
    // The chosen orientation goes straight into print_landscape.
    return choose_printer_keeping_orientation(owner, dc, &print_landscape);
}
