#pragma once
// Undo and redo: a ring of whole-model snapshot files in the scratch folder.
#include <string>

extern int undo_levels; // slots in the ring
extern int undo_pos;
extern int undo_count;
extern int redo_count;

// "%s_ue%-d.tmp" formed with scratch_folder and the slot number.
std::string undo_slot_path(int slot);
// Deletes the slot files 0 .. undo_levels - 1.
void delete_undo_files();
