// The dumps of the frame and its windows: windows, status, menus and the clipboard.

#include "tools/drive/dumps.h"
#include "tools/drive/json.h"
#include "tools/drive/windows.h"

#include "platform/win.h"

#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/startup.h"

namespace drive {

namespace {

// The decimal id that sheets and browsers keep in GWL_USERDATA; dump_table looks up descriptors by
// the same value.
std::string user_data_id(HWND hwnd)
{
    return std::to_string(GetWindowLongPtr(hwnd, GWL_USERDATA));
}

// The id of a window kind that has one: a sheet and a browser keep theirs in their user data.
// The member detail windows add their kind here.
struct window_id_row {
    // A row pairs a window class with the function that reads its id; another kind of window gets
    // an id by adding a row.
    const char* class_name;
    std::string (*id)(HWND hwnd);
};

const window_id_row window_ids[] = {
    {"Grid Window", user_data_id},
    {"Browser Window", user_data_id},
};

// Answers raw JSON: a number for the classes in the table and null for any other class, so callers
// must add it with raw().
std::string window_id(HWND hwnd)
{
    const std::string kind = class_name_of(hwnd);
    for (const window_id_row& row : window_ids)
        if (kind == row.class_name)
            return row.id(hwnd);
    return "null";
}

// The client rectangle starts at 0,0, so right 640 and bottom 480 give [640, 480].
std::string client_size(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    return json_array({std::to_string(r.right - r.left), std::to_string(r.bottom - r.top)});
}

// Minimised is tested first, so a minimised window is never reported as maximised.
std::string window_state(HWND hwnd)
{
    if (IsIconic(hwnd))
        return "minimised";
    return IsZoomed(hwnd) ? "maximised" : "normal";
}

// The active flag compares the window with the active MDI child, so at most one listed window has
// it.
std::string window_entry(HWND hwnd, bool mdi_child, HWND active)
{
    return json_fields()
        .text("class", class_name_of(hwnd))
        .text("caption", text_of(hwnd))
        .raw("id", window_id(hwnd))
        .boolean("mdi_child", mdi_child)
        .boolean("active", hwnd == active)
        .boolean("visible", IsWindowVisible(hwnd) != FALSE)
        .text("state", window_state(hwnd))
        .raw("client", client_size(hwnd))
        .object();
}

// Walks the menu by position and recurses into submenus. A separator becomes {"separator": true},
// a command item carries its id, and a submenu carries its items instead, because only command
// items have an id.
std::string menu_items(HMENU menu)
{
    std::vector<std::string> items;
    const int count = GetMenuItemCount(menu);
    for (int k = 0; k < count; ++k) {
        const UINT state = GetMenuState(menu, UINT(k), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            items.push_back("{\"separator\": true}");
            continue;
        }
        char text[256] = "";
        GetMenuString(menu, UINT(k), text, sizeof text, MF_BYPOSITION);
        json_fields item;
        item.text("text", text);
        HMENU sub = GetSubMenu(menu, k);
        if (!sub)
            item.integer("id", GetMenuItemID(menu, k));
        // A menu item counts as greyed if it has either the grayed or the disabled flag.
        item.boolean("greyed", (state & (MF_GRAYED | MF_DISABLED)) != 0);
        item.boolean("checked", (state & MF_CHECKED) != 0);
        if (sub)
            item.raw("items", menu_items(sub));
        items.push_back(item.object());
    }
    return json_array(items);
}

// The size of a CF_BITMAP picture is used first; if there is none, or GetObject fails, CF_DIB is
// read. A DIB stored top-down has a negative height, so -300 is given as 300.
std::string clipboard_picture()
{
    if (auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
        BITMAP info{};
        if (GetObject(bitmap, sizeof info, &info))
            return json_array({std::to_string(info.bmWidth), std::to_string(info.bmHeight)});
    }
    if (auto block = static_cast<HGLOBAL>(GetClipboardData(CF_DIB))) {
        std::string size = "null";
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(block))) {
            const long height = header->biHeight < 0 ? -long(header->biHeight) : long(header->biHeight);
            size = json_array({std::to_string(header->biWidth), std::to_string(height)});
            GlobalUnlock(block);
        }
        return size;
    }
    return "null";
}

std::string clipboard_text()
{
    auto block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    if (!block)
        return "null";
    const auto* text = static_cast<const char*>(GlobalLock(block));
    // The length is bounded by the block size, so text without a terminator is never read past the
    // end of its block.
    const std::string out = json_text(text ? std::string(text, strnlen(text, GlobalSize(block))).c_str() : "");
    GlobalUnlock(block);
    return out;
}

} // namespace

// MDI children are listed first, then modeless windows.
std::string dump_windows()
{
    std::vector<std::string> windows;
    const HWND active = active_mdi_child();
    for (HWND child : mdi_children())
        windows.push_back(window_entry(child, true, active));
    for (HWND w : modeless_windows())
        windows.push_back(window_entry(w, false, active));
    return json_fields()
        .text("frame", text_of(frame_hwnd))
        .text("frame_state", window_state(frame_hwnd))
        .raw("windows", json_array(windows))
        .fields();
}

std::string dump_status()
{
    std::vector<std::string> parts;
    // SB_GETPARTS with a zero count answers the number of parts; without a status bar the list is
    // empty.
    const int count = status_bar_hwnd ? int(SendMessage(status_bar_hwnd, SB_GETPARTS, 0, 0)) : 0;
    for (int k = 0; k < count; ++k) {
        char text[512] = "";
        SendMessage(status_bar_hwnd, SB_GETTEXT, WPARAM(k), LPARAM(text));
        parts.push_back(json_text(text));
    }
    std::string picture = "null";
    if (status_picture) {
        // The picture is named only when it is one of the two known bitmaps; any other image, or
        // none, stays null.
        const auto shown = HBITMAP(SendMessage(status_picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
        if (shown && shown == bitmap_static_yes)
            picture = json_text("STATICYES");
        else if (shown && shown == bitmap_static_no)
            picture = json_text("STATICNO");
    }
    return json_fields().raw("parts", json_array(parts)).raw("picture", picture).fields();
}

std::string dump_menus()
{
    HMENU bar = frame_hwnd ? GetMenu(frame_hwnd) : nullptr;
    return json_fields().raw("menus", bar ? menu_items(bar) : "[]").fields();
}

std::string dump_clipboard()
{
    // The clipboard must be open before either read and is closed after both; if it cannot be
    // opened, both fields are null.
    if (!OpenClipboard(nullptr))
        return json_fields().raw("text", "null").raw("picture", "null").fields();
    const std::string text = clipboard_text();
    const std::string picture = clipboard_picture();
    CloseClipboard();
    return json_fields().raw("text", text).raw("picture", picture).fields();
}

} // namespace drive
