#pragma once
// Every Model View keeps the labels of its unselected or hidden items across a reload of
// the model and takes them back by label afterwards (save_unselect_lists_enum_proc and
// restore_unselect_lists_enum_proc over the MDI children).
void save_view_unselect_lists();
void restore_view_unselect_lists();
