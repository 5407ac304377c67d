#pragma once
// Painting of a model view into its off-screen surface or onto a printer page, and the line
// and circle primitives of every view drawing. Every routine works on the view that pGP names.

#include "platform/types.h"

// Paints the whole view into dc over the rectangle (logical units of dc).
void draw_view(HDC dc, int left, int top, int right, int bottom);
// which: -1 the drawing grid and every joint, -2 the grid only, else that joint (0-based) only.
void draw_grid_and_joints(HDC dc, int which);
// One joint (0-based) and its label at a surface position, without its support symbol.
void draw_joint(HDC dc, int joint, int x, int y);
// The axes icon centred at (cx, cy) in a square of side size pixels.
void draw_axes_icon(HDC dc, int cx, int cy, int size);
// The members that are neither selected nor locked, in the ghost colour.
void draw_ghost_members(HDC dc);
// Selects the rectangle (logical units) as the clip region of dc.
void set_clip_rect(HDC dc, int left, int top, int right, int bottom);
// A line of width x size_factor pixels; a negative width gives a dashed one-pixel line.
// Skipped when both ends lie beyond one edge of the surface (of the page while printing).
void draw_line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, int width);
// A line in the pen selected in dc, skipped as draw_line skips it.
void line_in_pen(HDC dc, int x1, int y1, int x2, int y2);
// Lines of one colour and width drawn as draw_line draws each, with one pen for them all.
class line_run {
public:
    line_run(HDC dc, COLORREF colour, int width);
    line_run(const line_run&) = delete;
    line_run& operator=(const line_run&) = delete;
    ~line_run();
    void line(int x1, int y1, int x2, int y2);

private:
    HDC dc_;
    HPEN pen_;
    HGDIOBJ old_;
};
// A circle of radius device pixels, filled or outline only.
void draw_circle(HDC dc, int x, int y, int radius, COLORREF colour, int filled);

// The two ends of a segment lie beyond the same edge of the drawing bounds.
bool beyond_one_edge(int x1, int y1, int x2, int y2);
