#include "sheets/windows.h"

#include "platform/win.h"

#include "sheets/browser_desc.h"
#include "sheets/grid_desc.h"
#include "shell/toolbars.h"

#include <cstring>

// The sheets and browsers draw and edit nothing yet: their windows bind themselves to their
// descriptor, show their context toolbar while active and otherwise take part in the MDI
// protocol (activation, the Window menu, closing).

namespace {

int bind_to_title(const CREATESTRUCT* cs, bool browser)
{
    const char* name = cs && cs->lpszName ? cs->lpszName : "";
    static const int sheet_ids[] = {550, 570, 580, 610, 620, 635};
    static const int browser_ids[] = {710, 720, 760, 780};
    if (browser) {
        for (int id : browser_ids)
            if (std::strcmp(browser_desc_for_id(id)->window_title, name) == 0)
                return id;
        return 0;
    }
    for (int id : sheet_ids)
        if (std::strcmp(grid_desc_for_id(id)->title, name) == 0)
            return id;
    return 0;
}

int toolbar_kind_of(int id, bool browser)
{
    if (browser)
        return browser_desc_for_id(id) ? browser_desc_for_id(id)->toolbar_kind : toolbar_none;
    return grid_desc_for_id(id) ? grid_desc_for_id(id)->toolbar_kind : toolbar_none;
}

LRESULT table_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool browser)
{
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtr(hwnd, GWL_USERDATA,
                         bind_to_title(reinterpret_cast<const CREATESTRUCT*>(lParam), browser));
        break;
    case WM_MDIACTIVATE:
        if (reinterpret_cast<HWND>(lParam) == hwnd)
            set_child_toolbar(toolbar_kind_of(int(GetWindowLongPtr(hwnd, GWL_USERDATA)), browser));
        else if (lParam == 0)
            set_child_toolbar(toolbar_none);
        break;
    default:
        break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

} // namespace

LRESULT grid_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return table_window_proc(hwnd, message, wParam, lParam, false);
}

LRESULT browser_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return table_window_proc(hwnd, message, wParam, lParam, true);
}
