#pragma once
// The report print job: the printer dialog, the page geometry of a printed report, the print
// monitor "Printing" with its Cancel, and the document's start and end around the report.
#include "platform/types.h"

// What the printer dialog of a report job answered.
struct report_job_outcome {
    bool confirmed; // false: the printer dialog was cancelled (nothing was printed)
    int landscape;  // the orientation chosen in it: 1 landscape, 0 portrait
};

// Prints report_sections (row mode 0 every row, 1 the rows print_first_row..print_last_row)
// through the printer the user chooses; the monitor is owned by owner, the dialog that runs
// the job. Returns once the document is ended or abandoned, or the printer dialog was
// cancelled; the orientation chosen there is the outcome's alone (print_landscape keeps its
// value). A printer failure is told with " Printer Error " (a refused document start with
// " StartDoc Error "); Cancel in the monitor abandons the document without a message.
report_job_outcome print_report_job(HWND owner, int row_mode);

// The modeless print monitor PRINTMONITORDLG.
INT_PTR printmonitor_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
