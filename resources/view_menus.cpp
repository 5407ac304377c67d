// The popup menu of a model view.
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

constexpr UINT sep = MF_SEPARATOR;
constexpr UINT end = MF_END;
constexpr UINT popup = MF_POPUP;

// MF_END marks the last item of each level. The first entry is both a popup and end, so View is
// the only top-level item. Inside it, each submenu closes on its own end item, such as Distributed
// Load for Create Loads. The final Help item closes View. Zoom Previous is greyed and carries id
// 0. Text after a tab is shown as the accelerator column.
const MenuItemTemplate view_popup_items[] = {
    {popup | end, 0, "View"},
    {0, 950, "Recall Last &Dialog...\tCtrl-D"},
    {0, 5624, "S&ave or Recall Views..."},
    {sep, 0, nullptr},
    {0, 5618, "Graphic Editing &Toolbar\tCtrl-G"},
    {0, 3601, "Toggle Drawing &Grid"},
    {0, 3602, "Draw &Members..."},
    {popup, 0, "Create &Loads"},
    {0, 3614, "&Joint Load..."},
    {0, 3606, "&Point Load..."},
    {end, 3605, "&Distributed Load..."},
    {sep, 0, nullptr},
    {popup, 0, "&Select"},
    {0, 5700, "&All\tCtrl-A"},
    {0, 5702, "&Box"},
    {0, 5704, "&Polygon"},
    {0, 5706, "&Line"},
    {end, 5708, "&Invert\tCtrl-I"},
    {popup, 0, "&Unselect"},
    {0, 5701, "&All\tCtrl-U"},
    {0, 5703, "&Box"},
    {0, 5705, "&Polygon"},
    {end, 5707, "&Line"},
    {0, 5712, "Sav&e or Recall Selection States..."},
    {sep, 0, nullptr},
    {popup, 0, "Modif&y"},
    {0, 3600, "&Edit Drawing Grid..."},
    {0, 3613, "&Boundaries..."},
    {end, 3603, "&Members..."},
    {popup, 0, "&Zoom"},
    {0, 5612, "Zoom &In\t+"},
    {0, 5613, "Zoom &Out\t-"},
    {0, 5614, "Zoom &Box"},
    {0, 5617, "Zoom &Full"},
    {MF_GRAYED | end, 0, "Zoom &Previous"},
    {sep, 0, nullptr},
    {0, 5006, "Undo\tCtrl-Z"},
    {0, 5005, "Redo\tCtrl-Y"},
    {sep, 0, nullptr},
    {0, 220, "Clone &View"},
    {sep, 0, nullptr},
    {0, 130, "&Copy to Clipboard\tCtrl-C"},
    {0, 105, "Pr&int..."},
    {sep, 0, nullptr},
    {end, 5020, "&Help...\tF1"},
};

// std::size keeps the item count equal to the array.
const MenuTemplate view_popup_menu = {"VIEW_POPUP_MENU", 0, view_popup_items,
                                      int(std::size(view_popup_items))};

} // namespace

void register_view_menus()
{
    // The template is static, so its address stays valid after registration.
    register_menu_template(&view_popup_menu);
}
