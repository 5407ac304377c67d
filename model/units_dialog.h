#pragma once
// The Units Selection dialog UNITS_DIALOG_2D.
#include "platform/types.h"

INT_PTR units_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
