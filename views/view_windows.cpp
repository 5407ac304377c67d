#include "views/view_windows.h"

#include "platform/win.h"

#include "shell/toolbars.h"

plot_params* pGP = nullptr;

// The views keep no record and draw nothing yet: a Model View is an MDI child that shows its
// context toolbar while active, and its child windows and the selection strip do the default
// processing.
LRESULT model_view_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MDIACTIVATE && reinterpret_cast<HWND>(lParam) == hwnd) {
        pGP = reinterpret_cast<plot_params*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
        set_child_toolbar(toolbar_view);
    } else if (message == WM_MDIACTIVATE && lParam == 0) {
        set_child_toolbar(toolbar_none);
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

LRESULT view_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT view_select_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT view_edit_tools_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT view_axes_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT member_legend_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT plot_info_legend_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void view_xy()
{
}

void fit_view_extents(int, double)
{
}

void set_view_scrollbars(HWND)
{
}
