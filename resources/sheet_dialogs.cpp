/*
 * Defines the modal dialogs opened from the data-entry sheets and the popup menus shown on them,
 * and registers all of them in a single call. Each dialog is an item array plus a template that
 * points at it, with its count taken from std::size. The popup menus are built from one shared
 * macro of row, block, clipboard and undo commands. They differ only in the relabel entries placed
 * before Print and Help. The load sheet's menu reuses the generic sheet items under its own name.
 */
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

// The dialogs of the data-entry sheets (the code-cell dialogs and Find) and the sheets' popup
// menus.

namespace {

// Shared by all six sheet dialogs.
constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

const DialogItem release_items[] = {
    {"Button", "I End", -1, BS_GROUPBOX, 0, 8, 6, 80, 44},
    {"Button", "Fully Fixed", 3801, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 16, 18, 66, 12},
    {"Button", "Pinned", 3803, BS_AUTORADIOBUTTON, 0, 16, 32, 66, 12},
    {"Button", "J End", -1, BS_GROUPBOX, 0, 96, 6, 80, 44},
    {"Button", "Fully Fixed", 3810, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 104, 18, 66, 12},
    {"Button", "Pinned", 3811, BS_AUTORADIOBUTTON, 0, 104, 32, 66, 12},
    {"Button", "OK", 1, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 8, 58, 50, 14},
    {"Button", "Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 67, 58, 50, 14},
    {"Button", "&Help", 5020, BS_PUSHBUTTON | WS_TABSTOP, 0, 126, 58, 50, 14},
};
// Registered under RELEASE_DIALOG_2D; the procedure tells the ends apart by the ids 3801/3803 and
// 3810/3811.
const DialogTemplate release_dialog = {"RELEASE_DIALOG_2D", 0, "Set Member Release Codes",
                                       modal_style, 0, 0, 0, 184, 80, nullptr, 0, release_items,
                                       int(std::size(release_items))};

// Free, Fixed and Spring form one radio group that is closed by the WS_GROUP on the spring edit.
// That edit starts at x 56, just past Spring's 10 + 44 = 54, so it reads as Spring's value. Static
// 4005 is empty in the template. The checkbox is 22 high so that its two lines, split at the
// newline, both show.
const DialogItem boundary_items[] = {
    {"Button", "Free (unrestrained) ", 4000, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 10, 8,
     90, 12},
    {"Button", "Fixed", 4001, BS_AUTORADIOBUTTON, 0, 10, 22, 90, 12},
    {"Button", "Spring  ", 4003, BS_AUTORADIOBUTTON, 0, 10, 36, 44, 12},
    {"Edit", "", 4004, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP, 0, 56, 35, 60, 13},
    {"Static", "", 4005, SS_LEFT, 0, 120, 37, 80, 10},
    {"Button", "Set the boundary codes for ALL the\ndirections for this joint to this same code?",
     4012, BS_AUTOCHECKBOX | BS_MULTILINE | WS_TABSTOP, 0, 10, 54, 190, 22},
    {"Button", "OK", 1, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 14, 84, 50, 14},
    {"Button", "Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 80, 84, 50, 14},
    {"Button", "&Help", 5020, BS_PUSHBUTTON | WS_TABSTOP, 0, 146, 84, 50, 14},
};
// Registered under BOUNDARY_DIALOG_BAS; OK, Cancel and Help sit in one row at y 84.
const DialogTemplate boundary_dialog = {"BOUNDARY_DIALOG_BAS", 0, "Set Boundary Condition",
                                        modal_style, 0, 0, 0, 210, 106, nullptr, 0,
                                        boundary_items, int(std::size(boundary_items))};

// The prompt carries id 5034 rather than -1, so code can reach it; the label to find is read from
// edit 5035.
const DialogItem find_items[] = {
    {"Static", "Member Label to be Found:", 5034, SS_LEFT, 0, 10, 10, 120, 10},
    {"Edit", "", 5035, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 10, 24, 120, 13},
    {"Button", "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 10, 46, 50, 14},
    {"Button", "Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 80, 46, 50, 14},
};
// OK and Cancel use the standard ids 1 and 2, so Enter and Esc end the dialog through them.
const DialogTemplate find_dialog = {"FINDDLG", 0, "Find an Item", modal_style, 0, 0, 0, 140, 68,
                                    nullptr, 0, find_items, int(std::size(find_items))};

// One edit, 11000, holds the value written into the whole marked block.
const DialogItem fill_items[] = {
    {"Static", "Value to be written into every cell of the block:", -1, SS_LEFT, 0, 10, 10, 170, 10},
    {"Edit", "", 11000, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 10, 24, 170, 13},
    {"Button", "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 10, 46, 50, 14},
    {"Button", "Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 70, 46, 50, 14},
};
const DialogTemplate fill_dialog = {"BLKFILLDLG", 0, "Block Fill", modal_style, 0, 0, 0, 190, 68,
                                    nullptr, 0, fill_items, int(std::size(fill_items))};

// The operator edit comes first in tab order. The four operations form one radio group that starts
// at ADD and ends at the WS_GROUP on OK.
const DialogItem math_items[] = {
    {"Static", "Operator:", -1, SS_LEFT, 0, 10, 10, 40, 10},
    {"Edit", "", 11005, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 52, 8, 120, 13},
    {"Button", "ADD the operator to the block", 11006,
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 10, 28, 170, 12},
    {"Button", "SUBTRACT the operator from the block", 11007, BS_AUTORADIOBUTTON, 0, 10, 42, 170, 12},
    {"Button", "MULTIPLY the block by the operator", 11008, BS_AUTORADIOBUTTON, 0, 10, 56, 170, 12},
    {"Button", "DIVIDE the block by the operator", 11009, BS_AUTORADIOBUTTON, 0, 10, 70, 170, 12},
    {"Button", "OK", 1, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 10, 90, 50, 14},
    {"Button", "Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 70, 90, 50, 14},
};
// Registered under BLKMATHDLG; it is 112 high, which fits OK and Cancel at 90 + 14 = 104.
const DialogTemplate math_dialog = {"BLKMATHDLG", 0, "Block Math", modal_style, 0, 0, 0, 190, 112,
                                    nullptr, 0, math_items, int(std::size(math_items))};

// The two directions form one radio group, closed by OK; their ids are 990 and 991.
const DialogItem sort_items[] = {
    {"Button", "Sort High to Low", 990, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 10, 8, 100,
     12},
    {"Button", "Sort Low to High", 991, BS_AUTORADIOBUTTON, 0, 10, 22, 100, 12},
    {"Button", "OK", 1, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 10, 42, 50, 14},
    {"Button", "Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 66, 42, 50, 14},
};
const DialogTemplate sort_dialog = {"SORTDLG", 0, "Sort", modal_style, 0, 0, 0, 126, 64, nullptr,
                                    0, sort_items, int(std::size(sort_items))};

// Short names keep each menu row on one line; MF_END marks the last item of a level, and MF_POPUP
// marks an item that opens a submenu.
constexpr UINT sep = MF_SEPARATOR;
constexpr UINT end = MF_END;
constexpr UINT popup = MF_POPUP;

// The items of the sheet toolbar, in its order, then the edit, print and help commands.
#define SHEET_ROW_ITEMS                                                                         \
    {0, 5000, "&Insert New Line\tF3"}, {0, 5001, "&Delete Current Line\tF4"},                    \
        {0, 5002, "&Repeat Current Line\tF8"}, {sep, 0, nullptr}, {0, 5004, "&Sort...\tF9"},      \
        {0, 5024, "&Find...\tF5"}, {sep, 0, nullptr}, {0, 5008, "Fill &Block...\tCtrl-F"},       \
        {0, 5010, "&Math on Block...\tCtrl-M"}, {sep, 0, nullptr},                               \
        {0, 5021, "Mark &All Lines"}, {0, 5012, "Delete Marked &Lines"},                         \
        {0, 5014, "&Unmark All Lines"}, {sep, 0, nullptr}, {0, 130, "&Copy\tCtrl-C"},            \
        {0, 5018, "&Paste\tCtrl-V"}, {sep, 0, nullptr}, {0, 5006, "&Undo\tCtrl-Z"},              \
        {0, 5005, "R&edo\tCtrl-Y"}, {sep, 0, nullptr}

// The first entry is a popup flagged as the last, and only, top-level item. Its children follow,
// and the final Help entry carries MF_END to close the submenu. The joint sheet adds Relabel
// Joints and Round Off before Print.
const MenuItemTemplate node_popup_items[] = {
    {popup | end, 0, "Sheet"},
    SHEET_ROW_ITEMS,
    {0, 210, "Relabel &Joints..."},
    {0, 214, "Round &Off Joint Coordinates..."},
    {sep, 0, nullptr},
    {0, 5501, "Pri&nt...\tCtrl-P"},
    {end, 5020, "&Help...\tF1"},
};
// The member sheet adds only Relabel Members before Print.
const MenuItemTemplate beam_popup_items[] = {
    {popup | end, 0, "Sheet"},
    SHEET_ROW_ITEMS,
    {0, 211, "Relabel &Members..."},
    {sep, 0, nullptr},
    {0, 5501, "Pri&nt...\tCtrl-P"},
    {end, 5020, "&Help...\tF1"},
};
// The generic sheet menu has the shared rows, then Print and Help, with no relabel entries.
const MenuItemTemplate grid_popup_items[] = {
    {popup | end, 0, "Sheet"},
    SHEET_ROW_ITEMS,
    {0, 5501, "Pri&nt...\tCtrl-P"},
    {end, 5020, "&Help...\tF1"},
};
#undef SHEET_ROW_ITEMS

// Four names map to three item arrays, with the load sheet's popup sharing grid_popup_items and
// its count.
const MenuTemplate sheet_menus[] = {
    {"NODE_GRID_POPUP_MENU", 0, node_popup_items, int(std::size(node_popup_items))},
    {"BEAM_GRID_POPUP_MENU", 0, beam_popup_items, int(std::size(beam_popup_items))},
    {"GRID_POPUP_MENU", 0, grid_popup_items, int(std::size(grid_popup_items))},
    {"LOADGRID_POPUP_MENU", 0, grid_popup_items, int(std::size(grid_popup_items))},
};

} // namespace

// All six dialogs are registered first, then the four popup menus.
void register_sheet_dialogs()
{
    // The braced list of pointers forms a std::initializer_list, and each pointer addresses a
    // namespace-scope template that lives for the whole program.
    for (const DialogTemplate* tpl : {&release_dialog, &boundary_dialog, &find_dialog, &fill_dialog,
                                      &math_dialog, &sort_dialog})
        register_dialog_template(tpl);
    for (const MenuTemplate& menu : sheet_menus)
        register_menu_template(&menu);
}
