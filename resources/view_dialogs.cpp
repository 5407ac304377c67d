// The dialog templates of the model views.
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

// The units dialog's style minus DS_CONTEXTHELP, so there is no title-bar help button; the Help
// push button (5020) serves instead.
constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// WS_GROUP on Portrait starts a radio group and WS_GROUP on the first edit ends it, so arrow keys
// move only between Portrait (3400) and Landscape (3401), which BS_AUTORADIOBUTTON checks without
// code. Items with id -1 are labels and the group box that code never addresses; ids 1 and 2 are
// the standard IDOK and IDCANCEL.
const DialogItem graphic_print_items[] = {
    {"Button", "Orientation", -1, BS_GROUPBOX, 0, 6, 4, 58, 40},
    {"Button", "Portrait", 3400, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 12, 16, 48, 10},
    {"Button", "Landscape", 3401, BS_AUTORADIOBUTTON, 0, 12, 28, 48, 10},
    {"Static", "Scale Factor for the Printing the Text:", -1, SS_RIGHT, 0, 66, 10, 166, 10},
    {"Edit", "", 3407, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP, 0, 236, 8, 40, 12},
    {"Static", "Scale Factor for Symbols, Diagrams, etc.:", -1, SS_RIGHT, 0, 66, 26, 166, 10},
    {"Edit", "", 3404, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 236, 24, 40, 12},
    {"Button", "Draw the title bar?", 3402, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 6, 50, 120, 10},
    {"Static", "Additional comments to include in the title bar:", -1, SS_LEFT, 0, 6, 64, 200,
     10},
    {"Edit", "", 3403, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 6, 76, 272, 12},
    {"Button", "&Page Setup", 3405, BS_PUSHBUTTON | WS_TABSTOP, 0, 6, 98, 60, 14},
    {"Button", "Print a &Report Instead...", 3406, BS_PUSHBUTTON | WS_TABSTOP, 0, 72, 98, 100,
     14},
    {"Button", "C&ontinue...", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 70, 120, 60, 14},
    {"Button", "&Cancel Print", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 136, 120, 60, 14},
    {"Button", "&Help", 5020, BS_PUSHBUTTON | WS_TABSTOP, 0, 202, 120, 60, 14},
};
// The dialog is 285 by 140 dialog units, in 9-point Helv, with the item count taken from the
// array.
const DialogTemplate graphic_print_dialog = {"PRNDLG", 0, "Graphic Print Options", modal_style,
                                             0, 0, 0, 285, 140, "Helv", 9, graphic_print_items,
                                             int(std::size(graphic_print_items))};

} // namespace

void register_view_dialogs()
{
    // The template is a namespace-scope constant, so its address stays valid for as long as the
    // registry holds it.
    register_dialog_template(&graphic_print_dialog);
}
