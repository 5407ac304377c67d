#pragma once
// The member detail ("Beam Detail") and expanded detail ("Detail Expand") MDI children and
// their drawing surfaces.

#include "platform/types.h"

// The member (0-based) and diagram kind of the next detail window.
extern int detail_member;
extern int detail_kind;
constexpr int detail_size_cx = 330;
constexpr int detail_size_cy = 450;

LRESULT beam_detail_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT beam_detail_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT detail_expand_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT detail_expand_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
