#pragma once
// The model view windows: the "Model View" MDI child and its children, the selection strip of
// the frame, and the routines the shell calls to set up a view.

#include "platform/types.h"

#include <cstdint>

// The parameter record of one model view, kept in the view's GWL_USERDATA. Only the fields the
// shell reads are here so far; the views give the record its full content.
struct plot_params {
    int edit_toolbar_on; // the View Edit Tools window is shown
    int grid_on;         // the drawing grid is shown and snapped to
    int draw_mode;       // the member-drawing tool is on
    HWND edit_toolbar_hwnd;
    int show_joints;  // joints drawn
    int joint_labels; // 0 none, 1 joint number, 2 joint label text
    // Selection bytes by joint and member index: bit 0 selected, bit 1 locked.
    uint8_t joint_sel[50];
    uint8_t member_sel[50];
};

// The record of the view window being handled.
extern plot_params* pGP;

LRESULT model_view_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT view_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT view_select_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT view_edit_tools_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT view_axes_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT member_legend_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT plot_info_legend_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The default X-Y orientation of pGP's view.
void view_xy();
// Measures the view extents of pGP and sets its offsets; with refit also its scale.
void fit_view_extents(int refit, double zoom);
// Sets the scroll bars of a View Client from pGP.
void set_view_scrollbars(HWND view_client);
