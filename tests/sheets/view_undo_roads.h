#pragma once
// The roads by which Undo and Redo reach the program with a model view in front: the view's
// keys, the Edit menu, the main toolbar and the view's popup menu.

#include "platform/internal.h"
#include "platform/testing.h"
#include "resources/command_ids.h"
#include "shell/frame.h"

#include <QToolBar>
#include <QToolButton>

namespace sheet_test {

enum class view_road { keys, edit_menu, toolbar, popup_menu };
constexpr int view_road_count = 4;
// Where the popup menu is asked for: a point inside every view.
constexpr int popup_point = 40;

// The main toolbar's button of a command, clicked; false when there is none.
inline bool press_main_toolbar_button(int command)
{
    auto* bar = qobject_cast<QToolBar*>(window_widget(main_toolbar_hwnd));
    if (!bar)
        return false;
    for (QToolButton* button : bar->findChildren<QToolButton*>())
        if (button->property("velm_command").toInt() == command) {
            button->click();
            return true;
        }
    return false;
}

// Undo or Redo (command) by the road, the view being the active one; the caller runs the
// messages. False when the road is not there.
inline bool send_by_view_road(view_road road, HWND view, int command)
{
    switch (road) {
    case view_road::keys: send_key(view, command == cmd_undo ? 'Z' : 'Y', MK_CONTROL); return true;
    case view_road::edit_menu: SendMessage(frame_hwnd, WM_COMMAND, WPARAM(command), 0); return true;
    case view_road::toolbar: return press_main_toolbar_button(command);
    case view_road::popup_menu:
        push_modal_value("PopupMenu", command);
        SendMessage(view, WM_CONTEXTMENU, WPARAM(view), MAKELPARAM(popup_point, popup_point));
        return true;
    }
    return false;
}

} // namespace sheet_test
