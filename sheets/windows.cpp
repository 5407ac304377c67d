#include "sheets/windows.h"

#include "platform/win.h"

// The sheets and browsers draw and edit nothing yet: their windows only take part in the MDI
// protocol (activation, the Window menu, closing).
LRESULT grid_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

LRESULT browser_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}
