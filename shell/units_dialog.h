#pragma once
// The Units Selection dialog UNITS_DIALOG_2D (the frame's command 170).
#include "platform/types.h"

INT_PTR units_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Fills the unit lists with their choices and selects the current units.
void fill_unit_combos(HWND dialog);
