// The dialog templates where a report's options are chosen: the report dialog and the data
// printing dialog of the sheets, browsers and global parameters.
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

// Shared by both templates: a captioned modal frame with a system menu and close box.
constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Each section box is its own tab stop and toggles itself on click, so the dialog procedure only
// has to read its state.
constexpr DWORD section_box = BS_AUTOCHECKBOX | WS_TABSTOP;

// Tab order follows this array. WS_GROUP on Black Text opens a radio group that Shade Lines
// closes. The three header radios form a group that ends at the Report Sections box. Arrow keys
// and auto-checking therefore stay within each group. The eleven section boxes step down by 13
// from 18 to 148, so the last one ends at 158, inside the box's bottom at 4 + 162 = 166. Print is
// the default push button, so Enter prints.
const DialogItem report_items[] = {
    {"Button", "Black Text", 7521, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 10, 10, 76, 10},
    {"Button", "Color Text", 7522, BS_AUTORADIOBUTTON, 0, 10, 22, 76, 10},
    {"Button", "Shade Lines", 7525, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 0, 10, 38, 76, 10},
    {"Button", "Include Time/Date", 7530, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 10, 50, 80, 10},
    {"Static", "Start Page:", -1, SS_LEFT, 0, 10, 68, 40, 10},
    {"Edit", "", 7526, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 52, 66, 34, 12},
    {"Button", "3 Line Header", 7580, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 10, 88, 76, 10},
    {"Button", "1 Line Header", 7581, BS_AUTORADIOBUTTON, 0, 10, 100, 76, 10},
    {"Button", "No Header", 7515, BS_AUTORADIOBUTTON, 0, 10, 112, 76, 10},
    {"Button", "Report Sections", 450, BS_GROUPBOX | WS_GROUP, 0, 94, 4, 120, 162},
    {"Button", "Global Information", 7583, section_box, 0, 102, 18, 108, 10},
    {"Button", "Joint Coordinates", 7584, section_box, 0, 102, 31, 108, 10},
    {"Button", "Boundary Conditions", 7585, section_box, 0, 102, 44, 108, 10},
    {"Button", "Member Information", 7586, section_box, 0, 102, 57, 108, 10},
    {"Button", "Joint Loads", 7597, section_box, 0, 102, 70, 108, 10},
    {"Button", "Member Point Loads", 7598, section_box, 0, 102, 83, 108, 10},
    {"Button", "Member Distributed Loads", 7603, section_box, 0, 102, 96, 108, 10},
    {"Button", "Joint Deflections", 7599, section_box, 0, 102, 109, 108, 10},
    {"Button", "Joint Reactions", 7600, section_box, 0, 102, 122, 108, 10},
    {"Button", "Member Forces", 7601, section_box, 0, 102, 135, 108, 10},
    {"Button", "Member Deflections", 7602, section_box, 0, 102, 148, 108, 10},
    {"Button", "&Print", 7519, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 8, 178, 48, 14},
    {"Button", "Page &Setup", 7520, BS_PUSHBUTTON | WS_TABSTOP, 0, 60, 178, 48, 14},
    {"Button", "&Close", 8000, BS_PUSHBUTTON | WS_TABSTOP, 0, 112, 178, 48, 14},
    {"Button", "&Help", 5020, BS_PUSHBUTTON | WS_TABSTOP, 0, 164, 178, 48, 14},
};
// Registered under the name REPORT_DIALOG in a 9-point Helv font. The four bottom buttons, at x 8,
// 60, 112 and 164, are 48 wide with 4 between them and end at 212, inside the width of 220.
const DialogTemplate report_dialog = {"REPORT_DIALOG", 0, "Print Reports", modal_style, 0, 0, 0,
                                      220, 200, "Helv", 9, report_items, int(std::size(report_items))};

// Its controls are made by the dialog itself, in pixels.
const DialogTemplate data_print_dialog = {"PRINTDATA_DIALOG", 0, "Data Printing", modal_style,
                                          0, 0, 0, 10, 10, nullptr, 0, nullptr, 0};

} // namespace

// The templates passed here are namespace-scope objects that last for the whole program, so their
// addresses stay valid for as long as the window layer holds them.
void register_report_option_dialogs()
{
    register_dialog_template(&report_dialog);
    register_dialog_template(&data_print_dialog);
}
