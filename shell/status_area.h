#pragma once
// The frame's status areas: the status bar's three parts (0 prompts and help, 1 the deflection
// read-out, 2 the cursor coordinates of the active view) and the solved-state picture.

// Shows STATICYES when results_yes is 1, else STATICNO.
void set_status_picture(int results_yes);
// Puts text into a part of the status bar.
void set_status_text(int part, const char* text);
// Empties part 0, then shows the string-table text of id there when the table has one.
void show_status_help(int id);
