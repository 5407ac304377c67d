#pragma once
// What the files of the drawing surface's input share among themselves: the redraw after an edit,
// the room check of the load tables and the scrolling of keys and bars. Not for the program.

#include "platform/types.h"

// Marks the model changed and redraws the other windows when they follow each edit.
void after_model_change();
// Whether the load tables can take one more load.
bool room_for_load();
// The arrows, Tab, Page Up and Page Down scroll; Esc cancels the modes.
void scroll_key(HWND surface, WPARAM key);
// A scroll bar's request (SB_HORZ or SB_VERT).
void scroll_bar_moved(HWND surface, int bar, int request);
