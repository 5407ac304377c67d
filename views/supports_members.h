#pragma once
// Support symbols and members of a model view (works on pGP's view).

#include "platform/types.h"

// The support symbol of joint (0-based) at its rounded surface position (sx, sy) and world
// position (x, y, z).
void draw_boundary_symbol(HDC dc, int joint, int sx, int sy, double x, double y, double z);
// A line of width 3 x size_factor; skipped when both ends lie beyond one edge of the bounds.
void draw_thick_line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);
// which: -1 every member, else one member index (0-based).
void draw_members(HDC dc, int which);
