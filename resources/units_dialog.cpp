/*
 * Builds the Units Selection dialog as a constant template and registers it. The UNIT_GROUP macro
 * stamps out nine identical unit pickers, each a group box, a bitmap and a drop-down list, placed
 * in three rows of three. Three check boxes, two preset buttons and Ok, Cancel and Help sit below
 * the pickers.
 */
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

// DS_CONTEXTHELP adds the title-bar question-mark button; the print dialog's modal style lacks it.
constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CONTEXTHELP;
// CBS_DROPDOWNLIST allows picking only, never typing; the template height 100 includes the
// dropped-down list.
constexpr DWORD unit_list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

// Nine groups in three rows of three: a group box (450 + n), its picture (3130 + k) and its
// list (3100 + k) of category k.
#define UNIT_GROUP(n, title, k, x, y)                                                          \
    {"Button", title, 450 + (n), BS_GROUPBOX, 0, x, y, 104, 62},                               \
        {"Static", "", 3130 + (k), SS_BITMAP, 0, (x) + 36, (y) + 10, 32, 24},                  \
        {"ComboBox", "", 3100 + (k), unit_list, 0, (x) + 6, (y) + 40, 92, 100}

// Categories are not consecutive (0, 1, 2, 7, 8, 9, 4, 5, 11), so Forces, group 3 with category 7,
// gets box 453, picture 3137 and list 3107. The convert check box starts disabled.
const DialogItem units_items[] = {
    UNIT_GROUP(0, "Lengths", 0, 6, 4),
    UNIT_GROUP(1, "Area", 1, 116, 4),
    UNIT_GROUP(2, "Young's Modulus", 2, 226, 4),
    UNIT_GROUP(3, "Forces", 7, 6, 70),
    UNIT_GROUP(4, "Linear Forces", 8, 116, 70),
    UNIT_GROUP(5, "Moments", 9, 226, 70),
    UNIT_GROUP(6, "Translational Springs", 4, 6, 136),
    UNIT_GROUP(7, "Rotational Springs", 5, 116, 136),
    UNIT_GROUP(8, "Deflections", 11, 226, 136),
    {"Button", "Convert Existing Data For Any Units Changes?", 3163,
     BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, 0, 8, 204, 220, 12},
    {"Button", "Save these units settings as the default settings?", 3054,
     BS_AUTOCHECKBOX | WS_TABSTOP, 0, 8, 218, 220, 12},
    {"Button", "Use CONSISTENT units (see Help to explain this option) ?", 3165,
     BS_AUTOCHECKBOX | WS_TABSTOP, 0, 8, 232, 220, 12},
    {"Button", "Standard Imperial", 3160, BS_PUSHBUTTON | WS_TABSTOP, 0, 240, 204, 80, 14},
    {"Button", "Standard Metric", 3161, BS_PUSHBUTTON | WS_TABSTOP, 0, 240, 222, 80, 14},
    {"Button", "&Ok", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 60, 252, 56, 14},
    {"Button", "&Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 138, 252, 56, 14},
    {"Button", "&Help", 3052, BS_PUSHBUTTON | WS_TABSTOP, 0, 216, 252, 56, 14},
};

#undef UNIT_GROUP

// Unlike the print dialog, no font name or size is given (nullptr, 0); std::size keeps the item
// count equal to the array.
const DialogTemplate units_dialog = {"UNITS_DIALOG_2D", 0, "Units Selection", modal_style, 0, 0, 0,
                                     336, 272, nullptr, 0, units_items, int(std::size(units_items))};

} // namespace

void register_units_dialog()
{
    // The template has static storage, so the registry may keep its address.
    register_dialog_template(&units_dialog);
}
