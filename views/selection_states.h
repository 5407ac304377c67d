#pragma once
// The selection commands of a view (pGP's) and the selection states saved with the model: one
// bit pair of every joint's and member's sel_bits per state, bit k "not selected in state k",
// bit 16 + k "locked in state k".

#include <cstdint>

// Select All (5700), Unselect All (5701), Invert (5708) and Lock (5710): the box, line and
// polygon modes are cleared first. Lock locks every item neither selected nor locked, or,
// while sel_lock is 1, unlocks everything.
void select_all_items();
void unselect_all_items();
void invert_selection();
void toggle_selection_lock();
// Arms the box (5702, 5703), polygon (5704, 5705) or line (5706, 5707) selection, or disarms it
// when it is already armed. Answers 1 when the command disarmed it.
int arm_selection_command(int cmd);

// Stores the view's selection as state saved_sel_count with the description (blank-padded to
// 200 characters); the model becomes unsaved. Answers 0 when 16 states exist already.
int save_selection_state(const char* description);
// Applies state k to the view; answers 1 when sel_lock changed. Nothing for a state not saved.
int retrieve_selection_state(int k);
// Drops state k: the descriptions above it move down one slot and so do the bits of the later
// states in every item; the model becomes unsaved.
void delete_selection_state(int k);
// sel_bits with the bit pair of state k taken out (the later states move down by one).
int32_t sel_bits_without_state(int32_t bits, int k);

// The results browsers then list only the selected and unlocked joints and members of the
// view; the reaction totals only while every reaction row is listed.
void exclude_unselected_results();
