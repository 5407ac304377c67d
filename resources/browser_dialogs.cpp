/*
 * Builds the modal "Results Sort" dialog template as static data and hands it to
 * register_dialog_template when register_browser_dialogs runs. The template has four radio buttons
 * and Ok/Cancel, laid out in dialog units.
 */
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

// The dialogs of the results browsers.

namespace {

constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// WS_GROUP on the first radio button and again on Ok closes the four auto radio buttons into one
// group, so checking one clears the others. Ok and Cancel use ids 1 and 2, the standard IDOK and
// IDCANCEL.
const DialogItem results_sort_items[] = {
    {"Button", "Sort Max to Min", 990, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 12, 10, 110, 12},
    {"Button", "Sort Min to Max", 991, BS_AUTORADIOBUTTON, 0, 12, 24, 110, 12},
    {"Button", "Sort Abs Max to Abs Min", 980, BS_AUTORADIOBUTTON, 0, 12, 38, 110, 12},
    {"Button", "Sort Into Input Order", 981, BS_AUTORADIOBUTTON, 0, 12, 52, 110, 12},
    {"Button", "&Ok", 1, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 12, 72, 50, 14},
    {"Button", "&Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 72, 72, 50, 14},
};
const DialogTemplate results_sort_dialog = {"RESSORTDLG", 0, "Results Sort", modal_style, 0, 0, 0,
                                            134, 94, nullptr, 0, results_sort_items,
                                            int(std::size(results_sort_items))};

} // namespace

void register_browser_dialogs()
{
    register_dialog_template(&results_sort_dialog);
}
