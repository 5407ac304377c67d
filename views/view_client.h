#pragma once
// The drawing surface's mouse and key input: modes, selection boxes, graphic-edit
// clicks, member drawing (view_client.cpp), picking and the cursor read-out (view_picking.cpp) and
// scrolling (view_scrolling.cpp). Works on pGP's view.

#include "platform/types.h"

constexpr int pick_tolerance = 4;

// Tells the view's popup menu to stay closed after a right click that cancelled a mode.
extern int menu_suppress;

// What a pick hit.
enum pick_kind : int { picked_nothing = 0, picked_joint = 1, picked_member = 2 };
struct pick_result {
    int index;   // 0-based; -1 when nothing was hit
    int kind;    // a pick_kind
    int flag;    // 1 when the item's selected bit is 0 afterwards
};
// The joint or member under the surface point (x, y), flipping its selection without a mode.
pick_result pick_item(int x, int y);
// Whether the segment passes within pick_tolerance of (px, py), walked pixel by pixel.
int near_segment(int x1, int y1, int x2, int y2, int px, int py);
// Selection command 5702 selects, 5703 unselects what lies inside the box (pGP->select_cmd).
void box_select(int x_max, int y_max, int x_min, int y_min);
// Edit modes 7 and 8 over a box or a click; always gives done = 0.
void click_select(int x_max, int y_max, int x_min, int y_min, int* done);
// The nearest selected joint or grid point to (x, y) into status part 2, and with the deflected
// shape shown the nearest deflected joint's displacements into part 1.
void show_cursor_coords(int x, int y);
// The surface position of joint (0-based) in client coordinates of the drawing surface.
POINT joint_client_point(int joint);

// Input of the drawing surface (part of view_client_wnd_proc).
LRESULT view_client_input(HWND surface, UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
// The right-button and Esc cancel of every mode.
void cancel_view_modes(HWND surface);
// Scrolls one axis (SB_HORZ or SB_VERT) by a scroll-bar request; track is the thumb's position
// for SB_THUMBTRACK, in the bar's full range.
void scroll_view(HWND surface, int bar, int request, int track);
