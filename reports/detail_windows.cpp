#include "reports/detail_windows.h"

#include "platform/win.h"

int detail_member = 0;
int detail_kind = 1;

// The detail windows keep no record and draw nothing yet: plain MDI children and surfaces.
LRESULT beam_detail_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

LRESULT beam_detail_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT detail_expand_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

LRESULT detail_expand_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}
