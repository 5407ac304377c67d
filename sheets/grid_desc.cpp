#include "sheets/grid_desc.h"

#include "model/text_copy.h"
#include "platform/win.h"

#include <cstdio>

namespace {

grid_desc sheet_records[6];

struct sheet_row {
    int id;
    const char* title;
    const char* popup_menu;
    int toolbar_kind;
};

const sheet_row sheet_table[] = {
    {550, "Joint Coordinates", "NODE_GRID_POPUP_MENU", 850},
    {570, "Boundary Conditions", "GRID_POPUP_MENU", 850},
    {580, "Members", "BEAM_GRID_POPUP_MENU", 850},
    {610, "Joint Loads and Enforced Displacements", "LOADGRID_POPUP_MENU", 852},
    {620, "Member Point Loads", "LOADGRID_POPUP_MENU", 852},
    {635, "Member Distributed Loads", "LOADGRID_POPUP_MENU", 852},
};

} // namespace

grid_desc* grid_desc_for_id(int sheet_id)
{
    for (int i = 0; i < 6; ++i)
        if (sheet_table[i].id == sheet_id)
            return &sheet_records[i];
    return nullptr;
}

// The identity, title, menu and toolbar of each sheet; the columns come with the sheets.
void init_sheet_desc(int sheet_id, grid_desc* record)
{
    if (record == nullptr)
        return;
    record->sheet_id = sheet_id;
    record->row_head_width = 50;
    record->header_top = 0;
    record->heading_stride = heading_slot;
    record->window_rect = {CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    for (const sheet_row& row : sheet_table) {
        if (row.id != sheet_id)
            continue;
        copy_text(record->title, sizeof record->title, row.title);
        copy_text(record->popup_menu, sizeof record->popup_menu, row.popup_menu);
        record->toolbar_kind = row.toolbar_kind;
        build_sheet_headings(sheet_id, record);
        copy_text(record->window_title, sizeof record->window_title, record->title);
        record->column_edge[0] = record->row_head_width;
        return;
    }
}

void build_sheet_headings(int, grid_desc*)
{
}
