// The popup menu of the member detail and expanded detail windows.
#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

// One popup, flagged MF_END as the only top-level entry, holds every item; the MF_END on Help
// closes it. 130 is cmd_copy.
const MenuItemTemplate detail_popup_items[] = {
    {MF_POPUP | MF_END, 0, "Detail"},
    {0, 4222, "&Close \tEsc"},
    {MF_SEPARATOR, 0, nullptr},
    {0, 391, "&Next Member"},
    {0, 392, "&Previous Member"},
    {MF_SEPARATOR, 0, nullptr},
    {0, 130, "&Copy\tCtrl-C"},
    {0, 4224, "Pri&nt...\tCtrl-P"},
    {MF_END, 4223, "&Help...\tF1"},
};

const MenuTemplate detail_popup_menu = {"DETAIL_POPUP_MENU", 0, detail_popup_items,
                                        int(std::size(detail_popup_items))};

} // namespace

void register_detail_menus()
{
    // Registers the template by address; it has static storage, so the pointer stays valid.
    register_menu_template(&detail_popup_menu);
}
