#pragma once
// The "Grid Window" of the data-entry sheets: its procedure (in windows.h), the in-place cell
// editor and the commit road through which every typed value enters the model, the movement
// keys, the mouse marking and the row commands.

#include "platform/types.h"
#include "sheets/grid_desc.h"

// Flags shared by all sheets, cleared when a sheet is created, activated, deactivated or gets
// the focus: a click that may become a block drag (1 pressed, 2 dragging), a click in the
// row-number column (1 pressed, 2 dragging), F2 having put the focus into the editor.
extern int block_drag;
extern int line_drag;
extern int editor_focus;

// Set by the commit road when it refused a typed value (and showed why, unless the program is
// closing); the action that closed the editor is then abandoned. Cleared by whoever reads it.
extern int commit_refused;

// The sheet descriptor bound to a Grid Window (through its user data), or nullptr.
grid_desc* sheet_of(HWND window);

// Makes the in-place editor over the current cell of the active sheet (nothing when one
// exists, the sheet has no rows, is not active, or the column is computed).
void create_cell_editor(HWND window);
// The choice-list items of a kind-4 cell, with the record's item selected.
void fill_cell_combo(HWND combo, int sheet_id, int row, int col);
LRESULT cell_editor_subclass_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The commit road (WM_GRID_COMMIT): the editor's text stored into the current cell.
void commit_cell_edit(HWND window);
// Puts text into the editor as the text it now stands for, so that leaving it unchanged
// commits nothing.
void set_editor_text(HWND window, const char* text);

// Closes the editor before an action: false when the commit was refused (the flag and any
// pending error are cleared), so that the action does nothing; the cell, showing its stored
// value, then has its editor again, so that the next keys reach it.
bool close_editor_for_action(HWND window, grid_desc* desc);
// The same without making the editor again, for callers that move the cursor or the columns
// whatever the commit did and make the editor themselves.
bool close_cell_editor(HWND window, grid_desc* desc);
// For the file commands: commits an open editor of the sheet by moving the focus to the sheet;
// 0 when the commit was refused, and the editor keeps the typed text and the focus.
int commit_sheet_editor(HWND window);

// Re-reads the view after activation or a line deletion that changed other tables.
void activation_refresh(HWND window, grid_desc* desc);
// The cells repainted, the editor made again, the prompt shown and the bar remade.
void refresh_sheet_view(HWND window, grid_desc* desc);
// The current cell moved to an absolute row (top_row limited so that the last page is full).
void show_row(HWND window, grid_desc* desc, int row);
// The context toolbar's Unmark All Lines and Delete Marked Lines follow the marked lines.
void set_marked_line_buttons(const grid_desc* desc);
// The first or last column that is not computed.
int first_entry_column(const grid_desc* desc);

// Mouse marking.
void grid_button_down(HWND window, grid_desc* desc, int x, int y);
void grid_mouse_move(HWND window, grid_desc* desc, WPARAM keys, int x, int y);
void grid_button_up(HWND window, grid_desc* desc);
void grid_header_click(HWND window, grid_desc* desc, int item);

// Row commands and code-cell dialogs.
// Before a change of rows: the results question, the editor closed, the block unmarked and
// the undo snapshot; false when the change must not go on.
bool begin_row_change(HWND window, grid_desc* desc);
void insert_line_command(HWND window, grid_desc* desc, int mode);
void delete_line_command(HWND window, grid_desc* desc);
void sheet_undo_command(HWND window, grid_desc* desc, int redo);
void sheet_find_command(HWND window, grid_desc* desc);
void code_cell_command(HWND window, grid_desc* desc);
// The first line of an empty sheet: a key or a click (after the results question).
void insert_first_line(HWND window, grid_desc* desc);

int browser_invalidate_cell(HWND window);
