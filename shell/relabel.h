#pragma once
// The model-wide relabelling and rounding of the frame, and the selections of the Model Views
// kept by label across a reload of the model.
#include "model/records.h"

#include <string>

// The prefix typed in a relabel dialog as the labels use it: cut to its first 12 characters,
// then blanks and control characters dropped and every letter made upper case.
std::string relabel_prefix(const char* typed);
// Labels items 0 .. count - 1 with the prefix and their number from 1, blank-padded.
void relabel_items(label_rec* labels, int count, const std::string& prefix);
// Rounds every joint's X, Y and Z to 1, 2 or 3 decimals, by writing and reading them back.
void round_joint_coordinates(int decimals);

// Every Model View keeps the labels and selection bytes of its unselected joints and members
// across a reload of the model (an undo or a redo) and takes them back by label afterwards:
// an item whose number changed keeps its selection, one that no longer exists is dropped and a
// new one starts selected.
void save_view_unselect_lists();
void restore_view_unselect_lists();
