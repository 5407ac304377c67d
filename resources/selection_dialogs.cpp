// The dialogs of the saved selection states, the saved views and the Exclude Results
// confirmation.
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

// The same modal frame as the other resource files, for all five dialogs here.
constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// A drop-down list has no editable field, so a saved entry can only be picked, never typed. The
// vertical scroll bar lets a long list of entries scroll.
constexpr DWORD saved_list_style = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// Save or Retrieve: the list of saved entries and its five buttons.
#define SAVED_LIST_ITEMS(combo, retrieve, save, remove)                                           \
    {"Static", "Saved descriptions:", -1, SS_LEFT, 0, 8, 6, 200, 10},                             \
        {"ComboBox", "", combo, saved_list_style, 0, 8, 18, 264, 120},                            \
        {"Button", "&Retrieve", retrieve, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 8, 40, 48, 14},       \
        {"Button", "&Save", save, BS_PUSHBUTTON | WS_TABSTOP, 0, 62, 40, 48, 14},                 \
        {"Button", "&Delete", remove, BS_PUSHBUTTON | WS_TABSTOP, 0, 116, 40, 48, 14},            \
        {"Button", "&Help", 5020, BS_PUSHBUTTON | WS_TABSTOP, 0, 170, 40, 48, 14},                \
        {"Button", "&Close", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 224, 40, 48, 14}

// Both dialogs come from one macro and differ only in the ids of the list and the Retrieve, Save
// and Delete buttons. Help keeps 5020 and Close keeps the cancel id 2 in both, so Esc acts as
// Close. Retrieve is the default button, so Enter retrieves the chosen entry.
const DialogItem save_sel_items[] = {SAVED_LIST_ITEMS(5713, 5714, 5715, 5716)};
const DialogItem save_view_items[] = {SAVED_LIST_ITEMS(5717, 5718, 5719, 5720)};
#undef SAVED_LIST_ITEMS

// The edit is 14200 and OK is 1 in both description prompts, so one procedure can read the text
// from either of them. The only button present ends the dialog with the OK id.
const DialogItem select_desc_items[] = {
    {"Static", "Please enter a description for the selection state:", -1, SS_LEFT, 0, 8, 6, 260,
     10},
    {"Edit", "", 14200, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 8, 18, 264, 12},
    {"Button", "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 116, 38, 48, 14},
};
const DialogItem view_desc_items[] = {
    {"Static", "Please enter a description for the saved view:", -1, SS_LEFT, 0, 8, 6, 260, 10},
    {"Edit", "", 14200, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 8, 18, 264, 12},
    {"Button", "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 116, 38, 48, 14},
};

// The three explanation lines carry their own ids 450 to 452, while the question line uses -1 and
// is never addressed. The checkbox toggles itself. Yes is 1 and the default, and No is 2, so Enter
// confirms and Esc declines.
const DialogItem exclude_items[] = {
    {"Static", "Exclude Results leaves out of the results browsers every joint", 450, SS_LEFT, 0,
     8, 6, 250, 10},
    {"Static", "and member of this view that is not selected, or is locked.", 451, SS_LEFT, 0, 8,
     18, 250, 10},
    {"Static", "Unexclude in a browser brings its rows back.", 452, SS_LEFT, 0, 8, 30, 250, 10},
    {"Static", "Do you want to exclude the results now?", -1, SS_LEFT, 0, 8, 46, 250, 10},
    {"Button", "Always display this confirmation before excluding results?", 4504,
     BS_AUTOCHECKBOX | WS_TABSTOP, 0, 8, 62, 250, 10},
    {"Button", "&Yes", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 78, 80, 48, 14},
    {"Button", "&No", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 136, 80, 48, 14},
};

// Each entry pairs a registered name and caption with its item array. The counts come from
// std::size, so adding an item needs no count edit. The save dialogs are 62 high, which fits their
// buttons at 40 + 14 = 54.
const DialogTemplate selection_dialogs[] = {
    {"SAVESELDLG", 0, "Save or Retrieve Selection States", modal_style, 0, 0, 0, 280, 62, nullptr,
     0, save_sel_items, int(std::size(save_sel_items))},
    {"SAVEVIEWDLG", 0, "Save or Retrieve Views", modal_style, 0, 0, 0, 280, 62, nullptr, 0,
     save_view_items, int(std::size(save_view_items))},
    {"SELECTDESCDLG", 0, "Saved Selection State Description", modal_style, 0, 0, 0, 280, 60,
     nullptr, 0, select_desc_items, int(std::size(select_desc_items))},
    {"VIEWDESCDLG", 0, "Saved View Description", modal_style, 0, 0, 0, 280, 60, nullptr, 0,
     view_desc_items, int(std::size(view_desc_items))},
    {"EXCLUDEDLG", 0, "Exclude Results Confirmation", modal_style, 0, 0, 0, 266, 102, nullptr, 0,
     exclude_items, int(std::size(exclude_items))},
};

} // namespace

// Iterates by reference into the static array, so each address handed over is the array element
// itself, not a temporary copy.
void register_selection_dialogs()
{
    for (const DialogTemplate& t : selection_dialogs)
        register_dialog_template(&t);
}
