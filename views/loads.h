#pragma once
// Loads of a model view (works on pGP's view), and the arrow and moment-arc primitives that
// the reactions also use.

#include "platform/types.h"

#include <string>
#include <vector>

// which: -1 every item, else the one joint (joint loads) or member (member loads), 0-based.
void draw_loads(HDC dc, int which);
void draw_joint_loads(HDC dc, int which);
void draw_point_loads(HDC dc, int which);
void draw_dist_loads(HDC dc, int which);

struct arrow_anchor {
    int x, y;
    int quadrant; // of the tail seen from the head, 1 to 4
};
// An arrow whose head touches the world point (rounded surface position head_x, head_y) and
// whose length is value x length_scale world units along direction; filled or open head.
arrow_anchor draw_arrow(HDC dc, const double direction[3], const double point[3], double value,
                        double length_scale, int head_x, int head_y, int filled_head,
                        COLORREF colour);
// A 270-degree moment arc of radius world units round the surface point (x, y) in the plane of
// u and v, its head at the start (end 1) or the end (end 2); returns the label anchor.
POINT draw_moment_arrow(HDC dc, int x, int y, double radius, const double u[3], const double v[3],
                        COLORREF colour, int end);
// Writes a value label at an arrow's anchor by the quadrant rule, in the selected font.
void write_value_label(HDC dc, const char* text, int ax, int ay, int quadrant, COLORREF colour);

// What the last full drawing of the loads put on the surface: each arrow's head and tail (a
// moment's centre and label anchor) and its label, empty when none was written.
struct load_arrow_mark {
    int head_x, head_y, tail_x, tail_y;
    std::string label;
};
const std::vector<load_arrow_mark>& load_arrows_drawn();
// How many distributed-load arrows the last full drawing of the loads placed, whether they
// landed on the surface or not.
int dist_load_arrows_drawn();
void forget_load_arrows();
// How many arrows the last full drawing of the loads painted: one for the arrows that land on
// the same pixels in the same colour.
int load_arrows_painted();
