#include "sheets/windows.h"

#include "platform/win.h"

#include "sheets/browser_desc.h"
#include "shell/toolbars.h"

#include <cstring>

// The browsers draw nothing yet: their windows bind themselves to their descriptor, show their
// context toolbar while active and otherwise take part in the MDI protocol (activation, the
// Window menu, closing). The sheets' procedure is in grid_window.cpp.

namespace {

int bind_to_title(const CREATESTRUCT* cs)
{
    const char* name = cs && cs->lpszName ? cs->lpszName : "";
    for (int id : {710, 720, 760, 780})
        if (std::strcmp(browser_desc_for_id(id)->window_title, name) == 0)
            return id;
    return 0;
}

int toolbar_kind_of(int id)
{
    return browser_desc_for_id(id) ? browser_desc_for_id(id)->toolbar_kind : toolbar_none;
}

} // namespace

LRESULT browser_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtr(hwnd, GWL_USERDATA, bind_to_title(reinterpret_cast<const CREATESTRUCT*>(lParam)));
        break;
    case WM_MDIACTIVATE:
        if (reinterpret_cast<HWND>(lParam) == hwnd)
            set_child_toolbar(toolbar_kind_of(int(GetWindowLongPtr(hwnd, GWL_USERDATA))));
        else if (lParam == 0)
            set_child_toolbar(toolbar_none);
        break;
    default:
        break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}
