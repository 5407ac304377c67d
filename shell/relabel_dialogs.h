/*
 * Three dialog procedures with the standard Windows dialog signature, handed to the dialog box
 * calls that show them.
 */
#pragma once
// The relabel and round-off dialogs.
#include "platform/types.h"

INT_PTR relabel_joints_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR relabel_members_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR roundcoord_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
