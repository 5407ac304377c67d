/*
 * Defines the About box, the modeless Printing box shown while a page spools, and the Page Setup
 * dialog, and registers the three templates. None of them names a font. The About and Page Setup
 * templates share modal_style, while Printing uses its own style.
 */
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The picture 14014 is sized and placed by the dialog.
const DialogItem about_items[] = {
    {"Static", "", 14014, SS_BITMAP, 0, 70, 3, 60, 60},
    {"Static", "", 14010, SS_CENTER, 0, 5, 70, 190, 10},
    {"Static", "", 420, SS_CENTER, 0, 5, 82, 190, 10},
    {"Static", "Limited to 50 joints, 50 members.", -1, SS_CENTER, 0, 5, 94, 190, 10},
    {"Button", "&Ok", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 75, 110, 50, 14},
};
// The four texts are centred across 190 of the 200 width, starting at x 5. The picture's box is
// centred too: 70 + 60 / 2 = 100.
const DialogTemplate about_dialog = {"ABOUTDLG", 0, "About This Program", modal_style, 0, 0, 0,
                                     200, 132, nullptr, 0, about_items, int(std::size(about_items))};

// Modeless while a page is spooled; its texts are filled in by the print road.
const DialogItem printing_items[] = {
    {"Static", "", 14003, SS_BITMAP, 0, 8, 8, 32, 32},
    {"Static", "Printer Name", 14000, SS_LEFT, 0, 48, 8, 140, 10},
    {"Static", "xxx DPI x yyy DPI", 14001, SS_LEFT, 0, 48, 20, 140, 10},
    {"Static", "Page #", 14002, SS_LEFT, 0, 48, 32, 140, 10},
    {"Button", "&Cancel", 2, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 75, 50, 50, 14},
};
// WS_VISIBLE makes it show when it is created, as a modeless box needs. Without WS_SYSMENU the
// caption has no close box, leaving the Cancel button, id 2.
const DialogTemplate printing_dialog = {"PRINTDLG", 0, "Printing",
                                        WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 200, 72,
                                        nullptr, 0, printing_items, int(std::size(printing_items))};

// The program's page set-up: the printer and the paper are shown greyed, only the orientation
// and the margins (in inches) can change.
const DialogItem page_setup_items[] = {
    {"Button", "Paper", -1, BS_GROUPBOX, 0, 6, 4, 228, 30},
    {"Static", "Size:", -1, SS_LEFT, 0, 14, 17, 30, 10},
    {"ComboBox", "", 14201, CBS_DROPDOWNLIST | WS_DISABLED, 0, 46, 15, 180, 60},
    {"Button", "Printer", -1, BS_GROUPBOX, 0, 6, 38, 228, 30},
    {"Static", "", 14202, SS_LEFT | WS_DISABLED, 0, 14, 51, 150, 10},
    {"Button", "&Printer...", 14203, BS_PUSHBUTTON | WS_DISABLED, 0, 170, 49, 56, 14},
    {"Button", "Orientation", -1, BS_GROUPBOX, 0, 6, 72, 90, 46},
    {"Button", "P&ortrait", 14204, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 0, 14, 86, 70, 12},
    {"Button", "L&andscape", 14205, BS_AUTORADIOBUTTON, 0, 14, 100, 70, 12},
    {"Button", "Margins (inches)", -1, BS_GROUPBOX, 0, 102, 72, 132, 46},
    {"Static", "&Left:", -1, SS_RIGHT, 0, 106, 86, 22, 10},
    {"Edit", "", 14206, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | WS_GROUP, 0, 130, 84, 32, 12},
    {"Static", "&Right:", -1, SS_RIGHT, 0, 161, 86, 33, 10},
    {"Edit", "", 14208, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 196, 84, 32, 12},
    {"Static", "&Top:", -1, SS_RIGHT, 0, 106, 102, 22, 10},
    {"Edit", "", 14207, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 130, 100, 32, 12},
    {"Static", "&Bottom:", -1, SS_RIGHT, 0, 161, 102, 33, 10},
    {"Edit", "", 14209, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 196, 100, 32, 12},
    {"Button", "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 120, 124, 50, 14},
    {"Button", "Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 180, 124, 50, 14},
};
// The edits' ids don't follow their order. The array, which sets the tab order, runs Left 14206,
// Right 14208, Top 14207, Bottom 14209. Each &-labelled static must stay right before its edit,
// since its mnemonic moves the focus to the next tab stop after it.
const DialogTemplate page_setup_dialog = {"PAGESETUPDLG", 0, "Page Setup", modal_style, 0, 0, 0,
                                          240, 144, nullptr, 0, page_setup_items,
                                          int(std::size(page_setup_items))};

} // namespace

// Registers the three templates by address. They have static storage, so the pointers stay valid.
void register_file_dialogs()
{
    register_dialog_template(&about_dialog);
    register_dialog_template(&printing_dialog);
    register_dialog_template(&page_setup_dialog);
}
