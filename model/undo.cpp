#include "model/undo.h"

#include "shell/preferences.h"

#include <cstdio>

int undo_levels = 100;
int undo_pos = 0;
int undo_count = 0;
int redo_count = 0;

std::string undo_slot_path(int slot)
{
    char name[32];
    std::snprintf(name, sizeof name, "_ue%-d.tmp", slot);
    return std::string(scratch_folder) + name;
}

void delete_undo_files()
{
    for (int k = 0; k < undo_levels; ++k)
        std::remove(undo_slot_path(k).c_str());
}
