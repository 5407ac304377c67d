// The dialog templates of the graphic-editing tools of the model views: the member properties
// of drawn members (modal) and the six modeless tools.
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

// Style of the one modal template here, the drawn member's properties. It lacks WS_VISIBLE, which
// tool_style adds so the modeless tools show as soon as they are created.
constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD tool_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
// Group boxes only frame and title, with no WS_GROUP. Radio groups are bounded by first_radio and
// by the next control that adds WS_GROUP.
constexpr DWORD group = BS_GROUPBOX;
// Starts a radio group. Windows groups controls from one WS_GROUP control up to the next in
// template order, and auto radio buttons clear only the other buttons of their own group.
constexpr DWORD first_radio = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP;
constexpr DWORD radio = BS_AUTORADIOBUTTON;
constexpr DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
// Edits scroll sideways once the text outgrows them. Where an edit opens a block of fields, it
// adds WS_GROUP itself.
constexpr DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
// Drop-down lists with no typing. In a template, the height given to a combo box also covers its
// open list, so the 60 to 80 used below are list heights, not box heights.
constexpr DWORD combo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

const DialogItem draw_beam_items[] = {
    {"Static", "Area", -1, SS_RIGHT, 0, 4, 10, 72, 10},
    {"Edit", "", 3812, edit | WS_GROUP, 0, 80, 8, 60, 12},
    {"Static", "", 3813, SS_LEFT, 0, 144, 10, 50, 10},
    {"Static", "Moment of Inertia", -1, SS_RIGHT, 0, 4, 26, 72, 10},
    {"Edit", "", 3815, edit, 0, 80, 24, 60, 12},
    {"Static", "", 3816, SS_LEFT, 0, 144, 26, 50, 10},
    {"Static", "Young's Modulus", -1, SS_RIGHT, 0, 4, 42, 72, 10},
    {"Edit", "", 3818, edit, 0, 80, 40, 60, 12},
    {"Static", "", 3819, SS_LEFT, 0, 144, 42, 50, 10},
    {"Button", "I End", 451, group, 0, 8, 58, 88, 38},
    {"Button", "Fixed", 3801, first_radio, 0, 16, 70, 60, 10},
    {"Button", "Pinned", 3803, radio, 0, 16, 82, 60, 10},
    {"Button", "J End", 452, group, 0, 104, 58, 88, 38},
    {"Button", "Fixed ", 3810, first_radio, 0, 112, 70, 60, 10},
    {"Button", "Pinned", 3811, radio, 0, 112, 82, 60, 10},
    {"Button", "Ok", 1, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 8, 104, 56, 14},
    {"Button", "Cancel", 2, push, 0, 72, 104, 56, 14},
    {"Button", "Help", 5020, push, 0, 136, 104, 56, 14},
};

// Uses the same field ids as draw_beam_items, plus a Use? column at x 202. That column holds 3814,
// 3817 and 3820 beside the three edits, and 3851 and 3852 at y 64 and 78. The WS_GROUP on 3851
// closes the J End radio group. 4191 and 4192 form the Apply-mode group, which the WS_GROUP on
// 4190 closes.
const DialogItem mod_beam_items[] = {
    {"Static", "Use?", -1, SS_LEFT, 0, 198, 0, 24, 8},
    {"Static", "Area", -1, SS_RIGHT, 0, 4, 10, 72, 10},
    {"Edit", "", 3812, edit | WS_GROUP, 0, 80, 8, 60, 12},
    {"Static", "", 3813, SS_LEFT, 0, 144, 10, 50, 10},
    {"Button", "", 3814, check, 0, 202, 9, 12, 10},
    {"Static", "Moment of Inertia", -1, SS_RIGHT, 0, 4, 26, 72, 10},
    {"Edit", "", 3815, edit, 0, 80, 24, 60, 12},
    {"Static", "", 3816, SS_LEFT, 0, 144, 26, 50, 10},
    {"Button", "", 3817, check, 0, 202, 25, 12, 10},
    {"Static", "Young's Modulus", -1, SS_RIGHT, 0, 4, 42, 72, 10},
    {"Edit", "", 3818, edit, 0, 80, 40, 60, 12},
    {"Static", "", 3819, SS_LEFT, 0, 144, 42, 50, 10},
    {"Button", "", 3820, check, 0, 202, 41, 12, 10},
    {"Button", "I End", 451, group, 0, 8, 58, 88, 38},
    {"Button", "Fixed", 3801, first_radio, 0, 16, 70, 60, 10},
    {"Button", "Pinned", 3803, radio, 0, 16, 82, 60, 10},
    {"Button", "J End", 452, group, 0, 104, 58, 88, 38},
    {"Button", "Fixed ", 3810, first_radio, 0, 112, 70, 60, 10},
    {"Button", "Pinned", 3811, radio, 0, 112, 82, 60, 10},
    {"Button", "", 3851, check | WS_GROUP, 0, 202, 64, 12, 10},
    {"Button", "", 3852, check, 0, 202, 78, 12, 10},
    {"Button", "What happens when Apply is pressed?", 4193, group, 0, 8, 100, 210, 38},
    {"Button", "Apply Entries to All Selected Members", 4191, first_radio, 0, 16, 112, 196, 10},
    {"Button", "Apply Entries by Clicking Members", 4192, radio, 0, 16, 124, 196, 10},
    {"Button", "Keep this dialog open", 4190, check | WS_GROUP, 0, 8, 142, 120, 10},
    {"Button", "&Apply", 1, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 8, 158, 60, 14},
    {"Button", "&Close", 2, push, 0, 82, 158, 60, 14},
    {"Button", "&Help", 5020, push, 0, 156, 158, 60, 14},
};

// Three rows for X translation, Y translation and rotation. Each row has a combo, an edit, an
// empty unit text and a Use? check, with ids running base to base + 3 from 4100, 4110 and 4150.
// The buttons 4160 to 4163 carry BS_BITMAP and sit 56 apart from x 10: 10, 66, 122, 178. The Apply
// mode and keep-open controls reuse 4190 to 4193, as the other tools do.
const DialogItem mod_bound_items[] = {
    {"Static", "Use?", -1, SS_LEFT, 0, 216, 2, 24, 8},
    {"Button", "X Translation", 453, group, 0, 6, 4, 204, 28},
    {"ComboBox", "", 4100, combo | WS_GROUP, 0, 12, 14, 56, 60},
    {"Edit", "", 4101, edit, 0, 74, 14, 60, 12},
    {"Static", "", 4102, SS_LEFT, 0, 138, 16, 68, 10},
    {"Button", "", 4103, check, 0, 220, 15, 12, 10},
    {"Button", "Y Translation", 454, group, 0, 6, 34, 204, 28},
    {"ComboBox", "", 4110, combo, 0, 12, 44, 56, 60},
    {"Edit", "", 4111, edit, 0, 74, 44, 60, 12},
    {"Static", "", 4112, SS_LEFT, 0, 138, 46, 68, 10},
    {"Button", "", 4113, check, 0, 220, 45, 12, 10},
    {"Button", "Rotation", 455, group, 0, 6, 64, 204, 28},
    {"ComboBox", "", 4150, combo, 0, 12, 74, 56, 60},
    {"Edit", "", 4151, edit, 0, 74, 74, 60, 12},
    {"Static", "", 4152, SS_LEFT, 0, 138, 76, 68, 10},
    {"Button", "", 4153, check, 0, 220, 75, 12, 10},
    {"Button", "Free", 4160, BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP | WS_GROUP, 0, 10, 98, 50, 24},
    {"Button", "Fix", 4161, BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP, 0, 66, 98, 50, 24},
    {"Button", "Pin", 4162, BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP, 0, 122, 98, 50, 24},
    {"Button", "Roll", 4163, BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP, 0, 178, 98, 50, 24},
    {"Button", "What happens when Apply is pressed?", 4193, group, 0, 6, 128, 228, 38},
    {"Button", "Apply Entries to All Selected Joints", 4191, first_radio, 0, 14, 140, 212, 10},
    {"Button", "Apply Entries by Clicking/Boxing Joints", 4192, radio, 0, 14, 152, 212, 10},
    {"Button", "Keep this dialog open", 4190, check | WS_GROUP, 0, 6, 170, 120, 10},
    {"Button", "&Apply", 1, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 10, 186, 64, 14},
    {"Button", "&Close", 2, push, 0, 88, 186, 64, 14},
    {"Button", "&Help", 5020, push, 0, 166, 186, 64, 14},
};

// The pair 3870 and 3871 is one radio group, which the combo 3872 closes with its WS_GROUP. 3872,
// 3873 and 3874 (direction, magnitude, unit text) are the same ids that point_load_items uses.
const DialogItem joint_load_items[] = {
    {"Button", "Kind", 456, group, 0, 6, 4, 214, 38},
    {"Button", "This is a LOAD (L) ", 3870, first_radio, 0, 14, 16, 200, 10},
    {"Button", "This is an ENFORCED DISPLACEMENT (D) ", 3871, radio, 0, 14, 28, 200, 10},
    {"Static", "Direction", -1, SS_RIGHT, 0, 6, 50, 50, 10},
    {"ComboBox", "", 3872, combo | WS_GROUP, 0, 60, 48, 56, 60},
    {"Static", "Magnitude", -1, SS_RIGHT, 0, 6, 66, 50, 10},
    {"Edit", "", 3873, edit, 0, 60, 64, 60, 12},
    {"Static", "", 3874, SS_LEFT, 0, 124, 66, 96, 10},
    {"Button", "What happens when Apply is pressed?", 4193, group, 0, 6, 82, 214, 38},
    {"Button", "Apply Load to All Selected Joints", 4191, first_radio, 0, 14, 94, 200, 10},
    {"Button", "Apply Load by Clicking/Boxing Joints", 4192, radio, 0, 14, 106, 200, 10},
    {"Button", "Keep this dialog open", 4190, check | WS_GROUP, 0, 6, 124, 120, 10},
    {"Button", "&Apply", 1, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 6, 140, 64, 14},
    {"Button", "&Close", 2, push, 0, 81, 140, 64, 14},
    {"Button", "&Help", 5020, push, 0, 156, 140, 64, 14},
};

// Direction, magnitude and location rows step 16 apart from y 8. The location edit 3876 has its
// unit text at 3877, one id past it, just as magnitude 3873 has 3874.
const DialogItem point_load_items[] = {
    {"Static", "Direction", -1, SS_RIGHT, 0, 6, 8, 50, 10},
    {"ComboBox", "", 3872, combo | WS_GROUP, 0, 60, 6, 56, 70},
    {"Static", "Magnitude", -1, SS_RIGHT, 0, 6, 24, 50, 10},
    {"Edit", "", 3873, edit, 0, 60, 22, 60, 12},
    {"Static", "", 3874, SS_LEFT, 0, 124, 24, 96, 10},
    {"Static", "Location", -1, SS_RIGHT, 0, 6, 40, 50, 10},
    {"Edit", "", 3876, edit, 0, 60, 38, 60, 12},
    {"Static", "", 3877, SS_LEFT, 0, 124, 40, 96, 10},
    {"Button", "What happens when Apply is pressed?", 4193, group, 0, 6, 54, 214, 38},
    {"Button", "Apply Load to All Selected Members", 4191, first_radio, 0, 14, 66, 200, 10},
    {"Button", "Apply Load by Clicking Members Individually", 4192, radio, 0, 14, 78, 200, 10},
    {"Button", "Keep this dialog open", 4190, check | WS_GROUP, 0, 6, 96, 120, 10},
    {"Button", "&Apply", 1, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 6, 112, 64, 14},
    {"Button", "&Close", 2, push, 0, 81, 112, 64, 14},
    {"Button", "&Help", 5020, push, 0, 156, 112, 64, 14},
};

// Four value rows follow the direction: edits 3942 to 3945 and their unit texts 3946 to 3949. Each
// text's id is its edit's id plus 4, e.g. End Location 3945 and 3949. Labels are 66 wide here, so
// the fields start at 76 instead of 60.
const DialogItem dist_load_items[] = {
    {"Static", "Direction", -1, SS_RIGHT, 0, 6, 8, 66, 10},
    {"ComboBox", "", 3872, combo | WS_GROUP, 0, 76, 6, 56, 80},
    {"Static", "Start Magnitude", -1, SS_RIGHT, 0, 6, 24, 66, 10},
    {"Edit", "", 3942, edit, 0, 76, 22, 60, 12},
    {"Static", "", 3946, SS_LEFT, 0, 140, 24, 80, 10},
    {"Static", "End Magnitude", -1, SS_RIGHT, 0, 6, 40, 66, 10},
    {"Edit", "", 3943, edit, 0, 76, 38, 60, 12},
    {"Static", "", 3947, SS_LEFT, 0, 140, 40, 80, 10},
    {"Static", "Start Location", -1, SS_RIGHT, 0, 6, 56, 66, 10},
    {"Edit", "", 3944, edit, 0, 76, 54, 60, 12},
    {"Static", "", 3948, SS_LEFT, 0, 140, 56, 80, 10},
    {"Static", "End Location", -1, SS_RIGHT, 0, 6, 72, 66, 10},
    {"Edit", "", 3945, edit, 0, 76, 70, 60, 12},
    {"Static", "", 3949, SS_LEFT, 0, 140, 72, 80, 10},
    {"Button", "What happens when Apply is pressed?", 4193, group, 0, 6, 88, 214, 38},
    {"Button", "Apply Load to All Selected Members", 4191, first_radio, 0, 14, 100, 200, 10},
    {"Button", "Apply Load by Clicking Members Individually", 4192, radio, 0, 14, 112, 200, 10},
    {"Button", "Keep this dialog open", 4190, check | WS_GROUP, 0, 6, 130, 120, 10},
    {"Button", "&Apply", 1, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 6, 146, 64, 14},
    {"Button", "&Close", 2, push, 0, 81, 146, 64, 14},
    {"Button", "&Help", 5020, push, 0, 156, 146, 64, 14},
};

// Each SS_ICON static names an icon resource in its text and sits left of a check, 4 above it
// (icon at y 20, check at 24). 4194 carries first_radio and starts a group of its own, which the
// WS_GROUP on 7750 ends. 4195 opens the group that holds 4197 and ends at 4190.
const DialogItem delete_items[] = {
    {"Button", "Delete Based on This Criteria:", 4194, first_radio, 0, 6, 6, 200, 10},
    {"Static", "DELNODEICO", -1, SS_ICON, 0, 18, 20, 16, 16},
    {"Button", "Delete Selected Joints", 7750, check | WS_GROUP, 0, 42, 24, 170, 10},
    {"Static", "DELUNODEICO", -1, SS_ICON, 0, 18, 40, 16, 16},
    {"Button", "Delete Selected Unattached Joints", 7751, check, 0, 42, 44, 170, 10},
    {"Static", "DELBEAMICO", -1, SS_ICON, 0, 18, 60, 16, 16},
    {"Button", "Delete Selected Members", 7752, check, 0, 42, 64, 170, 10},
    {"Static", "DEL0BEAMICO", -1, SS_ICON, 0, 18, 80, 16, 16},
    {"Button", "Delete Selected Zero Length Members", 7753, check, 0, 42, 84, 170, 10},
    {"Static", "DELLOADICO", -1, SS_ICON, 0, 18, 100, 16, 16},
    {"Button", "Delete All Displayed Loads", 4196, check, 0, 42, 104, 170, 10},
    {"Button", "Delete Items by Clicking Them Individually", 4195, first_radio, 0, 6, 124, 200,
     10},
    {"Button", "Delete Displayed LOADS on Items", 4197, radio, 0, 6, 138, 200, 10},
    {"Static", "by Clicking the Items Individually", -1, SS_LEFT, 0, 18, 149, 188, 10},
    {"Button", "Keep this dialog open", 4190, check | WS_GROUP, 0, 6, 166, 120, 10},
    {"Button", "&Apply", 1, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 6, 182, 64, 14},
    {"Button", "&Close", 2, push, 0, 78, 182, 64, 14},
    {"Button", "&Help", 5020, push, 0, 150, 182, 64, 14},
};

// Fills the zero fields and Helv at 9 points, and takes the item count from std::size(items). The
// count therefore follows the array when items are added or removed, and the #undef below keeps
// the macro inside this file.
#define TEMPLATE(var, name, caption, style, cx, cy, items)                                      \
    const DialogTemplate var = {name, 0, caption, style, 0, 0, 0, cx, cy, "Helv", 9, items,     \
                                int(std::size(items))}

// The only modal template of the seven. Its height of 124 leaves 6 below the buttons, which sit at
// y 104 and are 14 high.
TEMPLATE(draw_beam_dialog, "DRAWBEAMDLG", "Set Member Properties", modal_style, 200, 124,
         draw_beam_items);
// The height of 178 leaves 6 below the buttons, which sit at y 158 and end at 172.
TEMPLATE(mod_beam_dialog, "MODBEAMDLG2D", "Modify Member Properties", tool_style, 226, 178,
         mod_beam_items);
// The widest tool, 262 across, so the Use? checks at x 220 fit beside the 204-wide group boxes.
TEMPLATE(mod_bound_dialog, "MODBOUNDDLG2D", "Modify Boundary Conditions for the Selected Joints ",
         tool_style, 262, 206, mod_bound_items);
TEMPLATE(joint_load_dialog, "JOINTLOADDLG", "Loads/Deflections for Joints ", tool_style, 226,
         160, joint_load_items);
TEMPLATE(point_load_dialog, "POINTLOADDLG", "Point Loads for Selected Members ", tool_style,
         226, 132, point_load_items);
TEMPLATE(dist_load_dialog, "NOPATDISTLOADDLG", "Apply Member Distributed Loads", tool_style,
         226, 166, dist_load_items);
TEMPLATE(delete_dialog, "DELETEDLG_BAS", "Delete Items ", tool_style, 220, 202, delete_items);

#undef TEMPLATE

} // namespace

// Registers each of the seven templates by address. All are namespace-scope constants with static
// storage, so the pointers stay valid for the whole run.
void register_edit_tool_dialogs()
{
    for (const DialogTemplate* tpl : {&draw_beam_dialog, &mod_beam_dialog, &mod_bound_dialog,
                                      &joint_load_dialog, &point_load_dialog, &dist_load_dialog,
                                      &delete_dialog})
        register_dialog_template(tpl);
}
