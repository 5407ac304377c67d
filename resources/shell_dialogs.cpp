/*
 * Holds the templates of the error dialog, the spreadsheet and results pickers and the
 * member-label prompt, and registers the four of them.
 */
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

// The same captioned modal frame for all four dialogs.
constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The error dialog and the two selection dialogs build their controls when they open; their
// templates give only the caption (the procedures size and place them).
const DialogTemplate error_dialog = {"ERRORDLG", 0, "Error", modal_style, 0, 0, 0, 300, 110,
                                     nullptr, 0, nullptr, 0};
const DialogTemplate grid_open_dialog = {"GRIDOPEN", 0, "Select Spreadsheets", modal_style, 0, 0,
                                         0, 110, 100, nullptr, 0, nullptr, 0};
const DialogTemplate browser_open_dialog = {"BROWSEROPEN", 0, "Select Results", modal_style, 0, 0,
                                            0, 110, 80, nullptr, 0, nullptr, 0};

// Ok is 1 and Cancel is 2, the standard ids, so Enter and Esc end the dialog through them; the
// member label is read from edit 203.
const DialogItem detail_items[] = {
    {"Static", "Enter the Member Label", -1, SS_CENTER, 0, 10, 8, 140, 10},
    {"Edit", "", 203, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 30, 22, 100, 13},
    {"Button", "&Ok", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 25, 44, 45, 14},
    {"Button", "&Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 90, 44, 45, 14},
};
const DialogTemplate detail_dialog = {"DETAILDLG", 0, "Member Detail Report", modal_style, 0, 0, 0,
                                      160, 66, nullptr, 0, detail_items, int(std::size(detail_items))};

} // namespace

// Registers each template by address; all four are namespace-scope objects that last for the
// program's life.
void register_shell_dialogs()
{
    register_dialog_template(&error_dialog);
    register_dialog_template(&grid_open_dialog);
    register_dialog_template(&browser_open_dialog);
    register_dialog_template(&detail_dialog);
}
