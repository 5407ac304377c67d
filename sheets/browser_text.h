#pragma once
// The text of one results browser cell: the one place where results become text for the
// screen, the clipboard and the printed report.

constexpr int browser_text_size = 200;

// text (browser_text_size characters) := the cell of the listed row and column of browser id,
// trailing blanks removed; "No Val" for an id or column without a text.
void browser_cell_text(int id, int row, int column, char* text);
