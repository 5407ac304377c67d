#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

// The dialogs of the results browsers.

namespace {

constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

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

// The popup menus of the joint browsers and, with Detail Report first, of the member browsers.
#define BROWSER_ITEMS                                                                            \
    {0, 5021, "Mark &All Lines"}, {0, 5014, "&Unmark All Lines"}, {MF_SEPARATOR, 0, nullptr},    \
        {0, 5024, "&Find...\tF5"}, {0, 5004, "&Sort...\tF9"}, {0, 5025, "&Exclude After"},        \
        {0, 5031, "&Unexclude"}, {MF_SEPARATOR, 0, nullptr}, {0, 130, "&Copy\tCtrl-C"},           \
        {0, 5501, "Pri&nt...\tCtrl-P"}, {MF_END, 5020, "&Help...\tF1"}

const MenuItemTemplate browser_popup_items[] = {{MF_POPUP | MF_END, 0, "Browser"}, BROWSER_ITEMS};
const MenuItemTemplate member_browser_popup_items[] = {
    {MF_POPUP | MF_END, 0, "Browser"}, {0, 202, "&Detail Report"}, {MF_SEPARATOR, 0, nullptr}, BROWSER_ITEMS};
#undef BROWSER_ITEMS

const MenuTemplate browser_menus[] = {
    {"BROWSER_POPUP_MENU", 0, browser_popup_items, int(std::size(browser_popup_items))},
    {"MEMBER_BROWSER_POPUP_MENU", 0, member_browser_popup_items, int(std::size(member_browser_popup_items))},
};

} // namespace

void register_browser_dialogs()
{
    register_dialog_template(&results_sort_dialog);
    for (const MenuTemplate& menu : browser_menus)
        register_menu_template(&menu);
}
