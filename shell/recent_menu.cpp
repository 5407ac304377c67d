/*
 * Finds the File popup as the first menu-bar popup holding command 108, which is Exit. It deletes
 * everything between the File menu's fixed items and Exit, then inserts one numbered item per
 * recent path and a separator before Exit.
 */
#include "shell/recent_menu.h"

#include "platform/win.h"

#include "model/file.h"
#include "shell/startup.h"

#include <string>

namespace {

// The File menu's own items end with the separator after Page Setup; the recent files and
// their separator go between it and Exit.
constexpr int first_recent_position = 9;

// Also returns Exit's position within the popup, which marks where the recent items end.
HMENU file_menu(HMENU bar, int* exit_position)
{
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        HMENU popup = GetSubMenu(bar, i);
        if (popup == nullptr)
            continue;
        for (int k = 0; k < GetMenuItemCount(popup); ++k)
            if (GetMenuItemID(popup, k) == 108u) {
                *exit_position = k;
                return popup;
            }
    }
    return nullptr;
}

} // namespace

void update_recent_files_menu()
{
    if (frame_hwnd == nullptr || !IsWindow(frame_hwnd))
        return;
    int exit_position = 0;
    HMENU file = file_menu(GetMenu(frame_hwnd), &exit_position);
    if (file == nullptr)
        return;
    // Deletes from the bottom up so the positions not yet deleted do not shift. For example, with
    // Exit at 14, positions 13 down to 9 go.
    for (int pos = exit_position - 1; pos >= first_recent_position; --pos)
        DeleteMenu(file, UINT(pos), MF_BYPOSITION);
    if (recent_count <= 0) {
        DrawMenuBar(frame_hwnd);
        return;
    }
    for (int k = 0; k < recent_count && k < max_recent; ++k) {
        const std::string text = "&" + std::to_string(k + 1) + " " + recent_paths[k];
        // Each insert goes directly before Exit, so the items keep ascending order. The separator,
        // inserted last, lands between them and Exit.
        InsertMenu(file, 108, MF_BYCOMMAND | MF_STRING, UINT_PTR(110 + k), text.c_str());
    }
    InsertMenu(file, 108, MF_BYCOMMAND | MF_SEPARATOR, 109, nullptr);
    DrawMenuBar(frame_hwnd);
}

void update_frame_caption()
{
    if (frame_hwnd && IsWindow(frame_hwnd))
        SetWindowText(frame_hwnd, frame_caption);
}
