/*
 * Redraws the active MDI child after an edit, but only when it is a "Model View" window with a
 * surface and a record. That record becomes pGP first, so the fitting and redraw calls act on that
 * view.
 */
#include "views/edit_refresh.h"

#include "platform/win.h"

#include "model/preferences.h"
#include "model/ui_calls.h"
#include "shell/frame.h"
#include "views/plot_params.h"
#include "views/projection.h"
#include "views/view_windows.h"

#include <cstring>

void refresh_after_edit()
{
    HWND view = active_mdi_child();
    char name[32] = "";
    if (!view || !GetClassName(view, name, sizeof name) || std::strcmp(name, "Model View") != 0)
        return;
    HWND surface = view_surface(view);
    if (!surface || !view_record(view))
        return;
    pGP = view_record(view);
    if (refresh)
        refresh_other_windows();
    fit_view_extents(0, 1.0);
    set_view_scrollbars(surface);
    full_redraw(surface);
}
