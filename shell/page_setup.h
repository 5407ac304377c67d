#pragma once
// The printer set-up that every print road starts from: Page Setup (orientation and margins
// only) and the preparation of a print road's printer dialog.

#include "platform/win.h"

// The printer set-up every print road starts from.
extern DEVMODE saved_devmode;

// The frame's command 106.
void page_setup_command();
// Fetches the default printer into record (zeroed first) and sets its flags for the caller's
// own PrintDlg: the printer, paper and copies of saved_devmode, the orientation of
// print_landscape, or portrait when force_portrait is set.
void init_print_dialog(PRINTDLG* record, int force_portrait);
// Runs the printer dialog for a print road owned by owner: on OK the chosen set-up becomes
// saved_devmode and print_landscape, and *dc is the printer DC (the caller deletes it);
// false on Cancel or when no DC was made.
bool choose_printer(HWND owner, HDC* dc);
// As choose_printer, but the orientation confirmed goes to *landscape (1 landscape, 0 portrait;
// left as it was on Cancel) and print_landscape keeps its value.
bool choose_printer_keeping_orientation(HWND owner, HDC* dc, int* landscape);
// PAGESETUPDLG, the program's page set-up dialog; init points to its page_setup_state.
INT_PTR page_setup_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the page set-up dialog shows and changes.
struct page_setup_state {
    DEVMODE* setup;  // the printer shown (greyed); its orientation changes on OK
    int margins[4];  // left, top, right, bottom, thousandths of an inch; changed on OK
};
