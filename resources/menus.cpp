/*
 * Defines the frame's menu bar and its keyboard accelerators, and registers both under
 * main_menu_name. The menu is one flat array. An item with popup opens a submenu whose items
 * follow it, and end marks the last item of the current level, so nesting is set by where each end
 * falls. Ids from command_ids.h appear as literals, e.g. 196 is cmd_solve and 5020 is
 * cmd_table_help.
 */
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

// Short names for the three flags that build the flat template below.
constexpr UINT sep = MF_SEPARATOR;
constexpr UINT end = MF_END;
constexpr UINT popup = MF_POPUP;

// The recent files (110 to 114) and their separator (109) are put before Exit while the
// program runs.
const MenuItemTemplate main_menu_items[] = {
    {popup, 0, "&File"},
    {0, 100, "&New\tCtrl-N"},
    {0, 101, "&Open...\tCtrl-O"},
    {0, 102, "&Close"},
    {0, 103, "&Save\tCtrl-S"},
    {0, 104, "Save &As..."},
    {sep, 0, nullptr},
    {0, 105, "&Print...\tCtrl-P"},
    {0, 106, "Pa&ge Setup..."},
    {sep, 0, nullptr},
    {end, 108, "E&xit"},

    {popup, 0, "&Edit"},
    {0, 5006, "&Undo\tCtrl-Z"},
    {0, 5005, "R&edo\tCtrl-Y"},
    {sep, 0, nullptr},
    {0, 130, "&Copy\tCtrl-C"},
    {0, 5018, "&Paste\tCtrl-V"},
    {sep, 0, nullptr},
    {0, 5000, "&Insert Line"},
    {0, 5001, "&Delete Line"},
    {end, 5002, "&Repeat Line"},

    {0, 160, "&Global"},
    {0, 170, "&Units"},

    {popup, 0, "&View"},
    {0, 180, "&New View\tCtrl-F2"},
    {0, 5624, "Save or Recall &Views..."},
    {sep, 0, nullptr},
    {popup, 0, "&Zoom"},
    {0, 5612, "Zoom &In"},
    {0, 5613, "Zoom &Out"},
    {0, 5614, "Zoom &Box"},
    {end, 5617, "Zoom &Full"},
    {sep, 0, nullptr},
    {0, 3601, "&Grid"},
    {0, 5619, "&Axes"},
    {0, 5621, "&Boundaries"},
    {0, 5623, "&Loads"},
    {0, 5620, "&Joint Labels"},
    {end, 5626, "&Member Labels"},

    {popup, 0, "&Insert"},
    {0, 3600, "&Grid..."},
    {0, 550, "&Joint...\tCtrl_Alt-C"},
    {0, 3613, "&Boundaries..."},
    {0, 3602, "&Members..."},
    {sep, 0, nullptr},
    {0, 3614, "J&oint Load..."},
    {0, 3606, "Po&int Load..."},
    {end, 3605, "&Distributed Load..."},

    {popup, 0, "&Modify"},
    {0, 3600, "&Grid..."},
    {0, 550, "&Joint..."},
    {0, 3613, "&Boundaries..."},
    {sep, 0, nullptr},
    {0, 3603, "&Members..."},
    {sep, 0, nullptr},
    {end, 3622, "&Delete..."},

    {popup, 0, "&Spreadsheets"},
    {MF_CHECKED, 4204, "Data Entry Buttons &Toolbar"},
    {sep, 0, nullptr},
    {0, 181, "Select L&ist..."},
    {sep, 0, nullptr},
    {0, 550, "&Joint Coordinates\tCtrl-Alt-C"},
    {0, 570, "B&oundary Conditions\tCtrl-Alt-O"},
    {0, 580, "M&embers\tCtrl-Alt-E"},
    {sep, 0, nullptr},
    {popup | end, 0, "&Loads"},
    {0, 610, "&Joint Loads/Disp.\tCtrl-Alt-N"},
    {0, 620, "&Point Loads\tCtrl-Alt-P"},
    {end, 635, "&Distributed Loads\tCtrl-Alt-D"},

    {0, 196, "So&lve"},

    {popup | MF_GRAYED, 0, "&Results"},
    {MF_CHECKED, 4205, "Results Buttons &Toolbar"},
    {sep, 0, nullptr},
    {0, 182, "Select L&ist..."},
    {sep, 0, nullptr},
    {MF_GRAYED, 720, "&Reactions\tCtrl-Alt-R"},
    {MF_GRAYED, 710, "&Joint Deflections\tCtrl-Alt-D"},
    {popup, 0, "&Members"},
    {MF_GRAYED, 203, "&Member Detail"},
    {sep, 0, nullptr},
    {MF_GRAYED, 760, "&Forces\tCtrl-Alt-F"},
    {MF_GRAYED | end, 780, "&Deflections\tCtrl-Alt-E"},
    {sep, 0, nullptr},
    {0, 5033, "Exclude Results"},
    {sep, 0, nullptr},
    {end, 200, "&Clear Results"},

    {popup, 0, "&Window"},
    {0, 180, "&New View\tCtrl-F2"},
    {0, 230, "&Arrange Icons"},
    {0, 231, "Casca&de"},
    {0, 232, "Tile &Vertical"},
    {0, 233, "Tile &Horizontal"},
    {sep, 0, nullptr},
    {0, 234, "&Original Tiling"},
    {0, 253, "&Single View"},
    {sep, 0, nullptr},
    {end, 237, "&Close All"},

    {popup | end, 0, "&Help"},
    {0, 140, "&Help Topics\tCtrl-F1"},
    {sep, 0, nullptr},
    {end, 142, "&About VELM-2D Educational"},
};

// Worked nesting: "&Loads" has popup | end, so it is the last entry of Spreadsheets. The end on
// its own last item, 635, closes its submenu and with it Spreadsheets, so Solve, 196, is then a
// bar entry of its own, as Global and Units are. Results starts greyed through MF_GRAYED on its
// popup, and 4204 and 4205 start checked. 550 appears in three places and runs one command.
const MenuTemplate main_menu = {main_menu_name, 0, main_menu_items, int(std::size(main_menu_items))};

// Function keys and Insert go by virtual key with their modifiers; the letters by the control
// characters they type.
const ACCEL main_accelerators[] = {
    {FVIRTKEY, VK_F7, 196},
    {FVIRTKEY | FCONTROL, VK_F7, 196},
    {FVIRTKEY | FCONTROL, VK_F1, 140},
    {FVIRTKEY | FCONTROL, VK_F2, 180},
    {FVIRTKEY | FCONTROL, VK_INSERT, 130},
    {0, 3, 130},
    {FVIRTKEY | FSHIFT, VK_INSERT, 5018},
    {0, 22, 5018},
    {0, 14, 100},
    {0, 15, 101},
    {0, 19, 103},
    {0, 16, 105},
    {0, 26, 5006},
    {0, 25, 5005},
};

// Shares main_menu_name with the menu. Copy, Paste and Solve each have two keys: Ctrl-Insert and
// character 3 (typed by Ctrl-C) both run 130, Shift-Insert and 22 both run 5018, and F7 with or
// without Ctrl runs 196.
const AcceleratorTemplate main_accelerator_table = {main_menu_name, 0, main_accelerators,
                                                    int(std::size(main_accelerators))};

} // namespace

// Registers the menu, then the accelerators. Both are namespace-scope constants, so their
// addresses stay valid.
void register_menu_resources()
{
    register_menu_template(&main_menu);
    register_accelerator_template(&main_accelerator_table);
}
