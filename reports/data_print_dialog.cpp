#include "reports/data_print_dialog.h"

#include "platform/win.h"

int print_table_id = 0;
int print_first_row = -1;
int print_last_row = -1;
int data_print_mode = 2;

// The dialog has no template and the report print job does not exist yet, so DialogBoxParam
// finds nothing to run and nothing is printed; what the procedure can already do is end on
// Cancel without storing anything.
INT_PTR print_data_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}
