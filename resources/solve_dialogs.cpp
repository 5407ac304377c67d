#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The progress bar is made by the dialog itself, in the middle of its client area.
const DialogItem solve_items[] = {
    {"Static", "Solution In Progress...", 371, SS_CENTER, 0, 10, 6, 180, 10},
    {"Static", " ", 370, SS_CENTER, 0, 10, 18, 180, 10},
    {"Button", "&Cancel", 2, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 75, 58, 50, 14},
};
const DialogTemplate solve_dialog = {"SOLVEDLG", 0, "Solution", modal_style, 0, 0, 0, 200, 78,
                                     nullptr, 0, solve_items, int(std::size(solve_items))};

// Wide enough for the first line in one line in the dialog font used here.
const DialogItem results_warn_items[] = {
    {"Static", "RESULTSWARN", -1, SS_ICON, 0, 8, 8, 21, 20},
    {"Static", "This operation will cause the current results to be cleared!", 14010, SS_CENTER,
     0, 34, 8, 240, 10},
    {"Static", "Do you wish to continue?", 14011, SS_CENTER, 0, 34, 20, 240, 10},
    {"Button", "Always display this warning before clearing results?", 4517,
     BS_AUTOCHECKBOX | WS_TABSTOP, 0, 34, 36, 240, 12},
    {"Button", "&Yes", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 94, 56, 50, 14},
    {"Button", "&No", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 164, 56, 50, 14},
};
const DialogTemplate results_warn_dialog = {"RESULTSWARNDLG", 0, "Clear Results Warning",
                                            modal_style, 0, 0, 0, 284, 78, nullptr, 0,
                                            results_warn_items, int(std::size(results_warn_items))};

} // namespace

void register_solve_dialogs()
{
    register_dialog_template(&solve_dialog);
    register_dialog_template(&results_warn_dialog);
}
