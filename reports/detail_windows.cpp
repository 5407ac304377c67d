#include "reports/detail_windows.h"

#include "platform/win.h"

#include "shell/toolbars.h"

int detail_member = 0;
int detail_kind = 1;

// The detail windows keep no record and draw nothing yet: MDI children with the empty context
// toolbar, and plain surfaces.
LRESULT beam_detail_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MDIACTIVATE && (reinterpret_cast<HWND>(lParam) == hwnd || lParam == 0))
        set_child_toolbar(toolbar_none);
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

LRESULT beam_detail_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT detail_expand_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return beam_detail_wnd_proc(hwnd, message, wParam, lParam);
}

LRESULT detail_expand_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}
