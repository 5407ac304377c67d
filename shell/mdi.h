#pragma once
// MDI window management: refreshing the children after a change of the model.

// Sends WM_MODEL_CHANGED to every MDI child, first rebuilding the unit-labelled headings
// when rebuild_headings is 1.
void refresh_all_windows(int rebuild_headings);
// Sends WM_MODEL_CHANGED to every MDI child but the active one.
void refresh_other_windows();
// Destroys every MDI child and opens one Model View filling the MDI client.
void reopen_default_view();
