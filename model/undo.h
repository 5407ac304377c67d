#pragma once
// Undo and redo: a ring of whole-model snapshot files in the scratch folder.
#include <cstdio>
#include <string>

extern int undo_levels; // slots in the ring
extern int undo_pos;
extern int undo_count;
extern int redo_count;
// 1 while the slot at undo_pos holds the current model (after an undo or a redo).
extern int undo_ring_current;
// The joint and member counts just before the last undo or redo reloaded the model, for
// the Model Views that restore their selections by label.
extern int undo_prev_joint_count;
extern int undo_prev_member_count;

// "%s_ue%-d.tmp" formed with scratch_folder and the slot number.
std::string undo_slot_path(int slot);
std::string preundo_path();  // "%s_preundo.tmp"
std::string curdata_path();  // "%s_curdata.tmp"
// Deletes the slot files 0 .. undo_levels - 1.
void delete_undo_files();
// Empties the ring: slot files deleted, position and counts 0.
void reset_undo_ring();

// The snapshot image of the current model (binary, little-endian, no padding).
std::string undo_snapshot_bytes();

void push_undo_state();
void undo_redo(int direction); // 0 undo, 1 redo
void save_pre_undo_state();
void commit_pre_undo_state(int changed);

// The Undo (5006) and Redo (5005) commands of every window.
void undo_command();
void redo_command();
