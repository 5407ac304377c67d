#include "sheets/browser_desc.h"

#include "model/text_copy.h"
#include "platform/win.h"

#include <cstdio>

namespace {

browser_desc browser_records[4];

struct browser_row {
    int id;
    const char* title;
    const char* popup_menu;
    int toolbar_kind;
};

const browser_row browser_table[] = {
    {710, "Joint Deflections", "BROWSER_POPUP_MENU", 858},
    {720, "Joint Reactions", "BROWSER_POPUP_MENU", 858},
    {760, "Member Section Forces", "MEMBER_BROWSER_POPUP_MENU", 856},
    {780, "Member Section Deflections", "MEMBER_BROWSER_POPUP_MENU", 856},
};

} // namespace

browser_desc* browser_desc_for_id(int id)
{
    for (int i = 0; i < 4; ++i)
        if (browser_table[i].id == id)
            return &browser_records[i];
    return nullptr;
}

// The identity, title, menu and toolbar of each browser; the columns come with the browsers.
void init_browser(int id, browser_desc* desc)
{
    if (desc == nullptr)
        return;
    desc->sheet_id = id;
    desc->paint_mode = 1;
    desc->row_count = 0;
    desc->row_head_width = 50;
    desc->header_top = 0;
    desc->heading_stride = heading_slot;
    desc->window_rect = {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    for (const browser_row& row : browser_table) {
        if (row.id != id)
            continue;
        copy_text(desc->title, sizeof desc->title, row.title);
        copy_text(desc->popup_menu, sizeof desc->popup_menu, row.popup_menu);
        desc->toolbar_kind = row.toolbar_kind;
        format_browser_headers(id, desc);
        copy_text(desc->window_title, sizeof desc->window_title, desc->title);
        desc->column_edge[0] = desc->row_head_width;
        return;
    }
}

void format_browser_headers(int, browser_desc*)
{
}
