#pragma once
// The model view windows: the "Model View" MDI child, its drawing surface and overlays, its
// off-screen picture, scroll bars, commands, printing and copying.

#include "platform/types.h"
#include "views/plot_params.h"

// Child ids inside a view.
constexpr int view_surface_id = 350;
constexpr int view_edit_tools_id = 353;
constexpr int view_axes_id = 360;
constexpr int view_member_legend_id = 361;
constexpr int view_plot_info_id = 363;
constexpr int axes_icon_size = 80;

// 1 from Clone View until the next drawing surface has copied clone_source.
extern int clone_request;
extern plot_params* clone_source;
// The view's record while it is printed.
extern plot_params pgp_backup;

LRESULT model_view_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT view_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT view_select_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT view_edit_tools_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT view_axes_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A new 8-bit bottom-up picture of width x height with the views' fixed palette, all pixels
// entry 0; nullptr when the system refuses (GetLastError tells why).
HBITMAP create_view_bitmap(HDC reference, int width, int height);
// Sets both scroll bars of a drawing surface from pGP and shows them.
void set_view_scrollbars(HWND view_client);
// Re-shows and re-places the axes, member legend and plot information overlays.
void place_view_overlays(HWND view_client);
// draw_view of pGP over its whole picture, then the drawing surface and its overlays
// invalidated.
void full_redraw(HWND view_client);
// The plot information legend re-measured and re-placed, and the three overlays painted again.
void repaint_view_overlays(HWND view_client);
// The string-table id of the prompt of the mode that the next click in the view serves (the
// zoom box, an armed selection drag, member drawing); 0 when none of them is armed.
int armed_mode_prompt(const plot_params& p);
// The drawing surface of a view window, or nullptr.
HWND view_surface(HWND view);
// The record of a view window (its user data), or nullptr.
plot_params* view_record(HWND view);
// The view's full redraw with pGP set to its record for the time (pGP is put back).
void redraw_view_window(HWND view);
// The View Edit Tools window of a view is created (shown) or destroyed (hidden), with the
// drawing surface moved below it or back over the whole view.
void show_view_edit_tools(HWND view, bool shown);
