#include "shell/recent_menu.h"

#include "platform/win.h"

#include "model/file.h"
#include "shell/startup.h"

#include <string>

void update_recent_files_menu()
{
    if (frame_hwnd == nullptr || !IsWindow(frame_hwnd))
        return;
    HMENU bar = GetMenu(frame_hwnd);
    for (UINT id = 109; id <= 114; ++id)
        DeleteMenu(bar, id, MF_BYCOMMAND);
    if (recent_count <= 0)
        return;
    for (int k = 0; k < recent_count && k < max_recent; ++k) {
        const std::string text = "&" + std::to_string(k + 1) + " " + recent_paths[k];
        InsertMenu(bar, 108, MF_BYCOMMAND | MF_STRING, UINT_PTR(110 + k), text.c_str());
    }
    InsertMenu(bar, 108, MF_BYCOMMAND | MF_SEPARATOR, 109, nullptr);
    DrawMenuBar(frame_hwnd);
}

void update_frame_caption()
{
    if (frame_hwnd && IsWindow(frame_hwnd))
        SetWindowText(frame_hwnd, frame_caption);
}
