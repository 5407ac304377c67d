// The dialog templates of the drawing grid (definition and description of a saved grid) and of
// the model merge.
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

// The modal templates keep DS_MODALFRAME. The modeless merge tool instead adds WS_VISIBLE, so it
// shows once created.
constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD modeless_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
// Carries no WS_GROUP. 3700, the first edit of the dialog, adds it to start its own group.
constexpr DWORD field = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

// The radio buttons of one choice follow each other here so that each pair is one group; the
// group boxes' titles with a unit are set when the dialog opens.
const DialogItem draw_grid_items[] = {
    {"Button", "Drawing Grid Origin", 3709, BS_GROUPBOX, 0, 6, 4, 218, 30},
    {"Static", "X:", -1, SS_RIGHT, 0, 10, 17, 14, 10},
    {"Edit", "", 3700, field | WS_GROUP, 0, 26, 15, 76, 12},
    {"Static", "Y:", -1, SS_RIGHT, 0, 114, 17, 14, 10},
    {"Edit", "", 3701, field, 0, 130, 15, 76, 12},
    {"Button", "Rectangular Grid Increments", 3770, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0,
     8, 38, 150, 10},
    {"Button", "Radial Grid Parameters", 3771, BS_AUTORADIOBUTTON, 0, 8, 134, 150, 10},
    {"Button", "X Axis", 3706, BS_GROUPBOX | WS_GROUP, 0, 6, 50, 106, 80},
    {"Edit", "", 3711, field, 0, 12, 62, 94, 12},
    {"Edit", "", 3712, field, 0, 12, 75, 94, 12},
    {"Edit", "", 3713, field, 0, 12, 88, 94, 12},
    {"Edit", "", 3714, field, 0, 12, 101, 94, 12},
    {"Edit", "", 3715, field, 0, 12, 114, 94, 12},
    {"Button", "Y Axis", 3707, BS_GROUPBOX, 0, 118, 50, 106, 80},
    {"Edit", "", 3731, field, 0, 124, 62, 94, 12},
    {"Edit", "", 3732, field, 0, 124, 75, 94, 12},
    {"Edit", "", 3733, field, 0, 124, 88, 94, 12},
    {"Edit", "", 3734, field, 0, 124, 101, 94, 12},
    {"Edit", "", 3735, field, 0, 124, 114, 94, 12},
    {"Static", "Angular Increments (deg):", 3790, SS_RIGHT, 0, 6, 148, 100, 10},
    {"Edit", "", 3792, field, 0, 110, 146, 114, 12},
    {"Static", "Radial Increments", 3791, SS_RIGHT, 0, 6, 163, 100, 10},
    {"Edit", "", 3793, field, 0, 110, 161, 114, 12},
    {"Button", "Show Grid As", 450, BS_GROUPBOX, 0, 6, 178, 64, 38},
    {"Button", "Lines", 3750, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 12, 189, 52, 10},
    {"Button", "Points", 3751, BS_AUTORADIOBUTTON, 0, 12, 201, 52, 10},
    {"Button", "Saved Grids", 451, BS_GROUPBOX | WS_GROUP, 0, 76, 178, 148, 38},
    {"ComboBox", "", 3760, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 82, 188, 136, 80},
    {"Button", "&Retrieve", 3761, BS_PUSHBUTTON | WS_TABSTOP, 0, 82, 202, 42, 12},
    {"Button", "&Save", 3762, BS_PUSHBUTTON | WS_TABSTOP, 0, 129, 202, 42, 12},
    {"Button", "&Delete", 3763, BS_PUSHBUTTON | WS_TABSTOP, 0, 176, 202, 42, 12},
    {"Button", "Save Current Settings as the Default?", 3765, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 8,
     222, 200, 10},
    {"Button", "&Ok", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 20, 240, 54, 14},
    {"Button", "&Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 88, 240, 54, 14},
    {"Button", "&Help", 5020, BS_PUSHBUTTON | WS_TABSTOP, 0, 156, 240, 54, 14},
};
// Each axis column steps by 13: the five edits sit at y 62, 75, 88, 101 and 114, so the last ends
// at 126, inside the 80-high box that starts at 50. The WS_GROUP on the X Axis box closes the
// 3770/3771 choice, and the one on the Saved Grids box closes Lines/Points. Ok, Cancel and Help
// sit 68 apart from x 20.
const DialogTemplate draw_grid_dialog = {"DRAWGRIDDLG2D", 0, "Define Drawing Grid", modal_style,
                                         0, 0, 0, 230, 260, "Helv", 9, draw_grid_items,
                                         int(std::size(draw_grid_items))};

// One edit, 14200, holds the description. The Ok button, id 1, is centred: 93 + 50 / 2 = 118,
// about half of the 236 width.
const DialogItem grid_description_items[] = {
    {"Static", "Please enter a description for this drawing grid:", -1, SS_LEFT, 0, 8, 8, 220,
     10},
    {"Edit", "", 14200, field, 0, 8, 22, 220, 12},
    {"Button", "&Ok", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 93, 42, 50, 14},
};
// Uses the same modal style and Helv 9 as the grid dialog. Ok is its only button.
const DialogTemplate grid_description_dialog = {
    "GRIDDESCDLG", 0, "Drawing Grid Description", modal_style, 0, 0, 0, 236, 62, "Helv", 9,
    grid_description_items, int(std::size(grid_description_items))};

// The labels 8596 to 8598 carry SS_NOTIFY, so a click on one sends the dialog a notification. Each
// label's 120 width ends at 132, and its check (7756 to 7758) starts at 138. Help here is 3052,
// not the 5020 of the edit tools.
const DialogItem merge_items[] = {
    {"Button", "Merge Options", 8595, BS_GROUPBOX, 0, 6, 4, 155, 54},
    {"Static", "Merge Crossing Members", 8596, SS_RIGHT | SS_NOTIFY, 0, 12, 17, 120, 10},
    {"Button", "", 7756, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 138, 17, 12, 10},
    {"Static", "Merge Selected Items Only", 8597, SS_RIGHT | SS_NOTIFY, 0, 12, 30, 120, 10},
    {"Button", "", 7757, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 138, 30, 12, 10},
    {"Static", "Merge Inactive Items", 8598, SS_RIGHT | SS_NOTIFY, 0, 12, 43, 120, 10},
    {"Button", "", 7758, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 138, 43, 12, 10},
    {"Button", "Keep this dialog open?", 4190, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 10, 64, 140, 10},
    {"Button", "&Apply", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 6, 84, 48, 14},
    {"Button", "&Close", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 60, 84, 48, 14},
    {"Button", "&Help", 3052, BS_PUSHBUTTON | WS_TABSTOP, 0, 114, 84, 48, 14},
};
// Modeless, 167 by 105, with no DS_MODALFRAME.
const DialogTemplate merge_dialog = {"MERGE_DLG", 0, "Model Merge", modeless_style, 0, 0, 0, 167,
                                     105, "Helv", 9, merge_items, int(std::size(merge_items))};

} // namespace

// Registers the three templates by address. As namespace-scope constants, they outlive every use
// of the pointers.
void register_grid_dialogs()
{
    for (const DialogTemplate* tpl : {&draw_grid_dialog, &grid_description_dialog, &merge_dialog})
        register_dialog_template(tpl);
}
