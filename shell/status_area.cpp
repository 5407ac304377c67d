/*
 * Writes to the frame's status bar and the solved-state picture; each call does nothing while its
 * control handle is null.
 */
#include "shell/status_area.h"

#include "platform/win.h"

#include "resources/string_table.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"

void set_status_picture(int results_yes)
{
    if (status_picture == nullptr)
        return;
    HBITMAP picture = results_yes == 1 ? bitmap_static_yes : bitmap_static_no;
    SendMessage(status_picture, STM_SETIMAGE, IMAGE_BITMAP, LPARAM(picture));
}

void set_status_text(int part, const char* text)
{
    if (status_bar_hwnd == nullptr)
        return;
    SendMessage(status_bar_hwnd, SB_SETTEXT, WPARAM(part), LPARAM(text));
}

// An id of 0 or less, or one with no string, leaves part 0 empty.
void show_status_help(int id)
{
    set_status_text(0, "");
    char text[201];
    if (id > 0 && load_string(id, text, sizeof text) > 0)
        set_status_text(0, text);
}
