#pragma once
// FINDDLG, "Find an Item": asks for the label that Find looks for (into find_text). The
// dialog's lParam is the find kind: 1 a joint label, 2 a member label.

#include "platform/types.h"

constexpr int find_prompt_id = 5034;
constexpr int find_field_id = 5035;

INT_PTR find_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Moves a dialog to find_dlg_pos, up when its bottom would come within 5 pixels of the
// screen's bottom edge.
void place_at_find_position(HWND dialog);
