#pragma once
// The texts of the data-entry sheets' cells and the validation that stores a typed text back
// into the model, with the status-bar prompt of each column and the arithmetic of Block Math.
// Rows are 0-based indexes into the sheet's model array; columns are the sheet's columns.

#include "model/entry_rules.h"
#include "model/records.h"
#include "sheets/grid_desc.h"

constexpr int cell_text_size = 201; // 200 characters and the terminator

// Refusals of set_cell_value (string-table ids; the hint is id + 1), with error_label_invalid,
// error_percentage and error_boundary_code of the model.
constexpr int error_label_used = 1008;
constexpr int error_not_positive = 1014;
constexpr int error_joint_has_boundary = 1018;
constexpr int error_second_all = 1026;
constexpr int error_direction = 1042;
constexpr int error_location_length = 1090;

// The display text of one cell (at most 200 characters, no trailing blanks); "No Val" for a
// sheet or column that has none.
void get_cell_text(const grid_desc* desc, int row, int col, char text[cell_text_size]);

// Validates text and stores it into the cell. The results are cleared first; when that is
// refused nothing changes and no error is pending. Otherwise the model is marked unsaved, and a
// refusal leaves the records as they were with pending_error set to the message id and, for
// most refusals, a copy of text in error_entry_text. *row_changed := 1 when other cells of the
// row changed too (a member's length). With the refresh preference on, a stored value refreshes
// every MDI child but the active one.
void set_cell_value(const grid_desc* desc, int row, int col, int* row_changed, const char* text);

// Status-bar parts 0 to 2 cleared; then the description (part 0) and unit (part 1) of a
// sheet's column, or the invitation to begin when the sheet has no rows. Any other id only
// clears; id 0 with column 0 only clears.
void show_cell_prompt(int sheet_id, int col, int has_rows);

// The two texts of show_cell_prompt for a sheet's column (part 0, part 1); false for any
// other id or column.
bool cell_prompt_texts(int sheet_id, int col, char part0[200], char part1[200]);

// Block Math on one cell: operation 1 add, 2 subtract, 3 multiply, 4 divide by
// the number read from operand. A real number and a boundary spring are changed from their
// stored values through set_cell_value; any other cell, a percentage location and a result
// that is not finite leave it unchanged with *not_applicable := 1.
void block_math_cell(const grid_desc* desc, int row, int col, const char* operand, int operation,
                     int* not_applicable);

// The typed text of a label cell as the label key find_label works on: at most label_width
// bytes of the text (label_width + 1 with the terminator).
void label_key_from_text(const char* text, char key[label_width + 1]);
