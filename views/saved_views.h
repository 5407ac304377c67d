#pragma once
// The views saved with the model: the orientation, zoom, pan, bitmap offsets and plot options
// of a model view (pGP's), with a description each.

#include "model/view_records.h"
#include "views/plot_params.h"

// Copies the saved fields of the record into the saved view, or back.
void copy_view_to_saved(const plot_params& p, saved_view_rec& v);
void copy_saved_to_view(const saved_view_rec& v, plot_params& p);

// Saves pGP's view as view saved_view_count with the description (blank-padded to 200
// characters); the model becomes unsaved. Answers 0 when 100 views exist already.
int save_current_view(const char* description);
// Gives pGP's view the fields of saved view k: the scroll fractions become 0, the deflected
// shape is switched off without results, the projection flag, the reaction decimals and the
// bitmap offsets are brought into their ranges. Answers 0 for a view not saved.
int retrieve_saved_view(int k);
// Drops saved view k; the later views and descriptions move down one slot; the model becomes
// unsaved.
void delete_saved_view(int k);
