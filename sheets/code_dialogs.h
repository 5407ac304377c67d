#pragma once
// The code-cell dialogs of the sheets: the end releases of a member (RELEASE_DIALOG_2D) and
// the boundary code and spring of one direction of a boundary entry (BOUNDARY_DIALOG_BAS).
// The values travel through the variables below, so that the sheet stores them under its own
// undo and change protocol.

#include "platform/types.h"

extern int dlg_release_code;   // packed release_code, both ends
extern int dlg_boundary_code;  // 0 free, 4 fixed (reaction), 2 spring; others check nothing
extern int dlg_boundary_all;   // 1: the choice applies to X, Y and the rotation
extern double dlg_boundary_value; // spring value in the current spring units

// Control ids.
constexpr int release_i_fixed = 3801;
constexpr int release_i_pinned = 3803;
constexpr int release_j_fixed = 3810;
constexpr int release_j_pinned = 3811;
constexpr int boundary_free_button = 4000;
constexpr int boundary_fixed_button = 4001;
constexpr int boundary_spring_button = 4003;
constexpr int boundary_spring_field = 4004;
constexpr int boundary_units_static = 4005;
constexpr int boundary_all_box = 4012;

// Both end with 1 on OK and 0 on Cancel.
INT_PTR release_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR boundary_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialogs' own logic, apart from the window: the buttons checked for a packed release
// code (0 none, else the control id), and the code made from the two choices.
void release_buttons_for(int code, int* i_button, int* j_button);
int release_code_from(bool i_pinned, bool j_pinned);
