#pragma once
// The shared pens, brushes, fonts and bitmaps of the program.

// Deletes and re-creates the sheet and browser fonts (bold 700, cell and heading 400) of
// height -(2 x row height) / 3 from the stored font records.
void recreate_table_fonts();
