#pragma once
// Support symbols and members of a model view (works on pGP's view).

#include "platform/types.h"

#include <string>
#include <vector>

// The support symbol of joint (0-based) at its rounded surface position (sx, sy) and world
// position (x, y, z).
void draw_boundary_symbol(HDC dc, int joint, int sx, int sy, double x, double y, double z);
// A line of width 3 x size_factor; skipped when both ends lie beyond one edge of the bounds.
void draw_thick_line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour);
// which: -1 every member, else one member index (0-based).
void draw_members(HDC dc, int which);

// (x, y) lies in the drawing bounds, edges included: the surface, or the page while printing.
bool inside_drawing_bounds(int x, int y);
// The point at radius x (cu u + cv v) world units from the surface point (sx, sy), projected.
POINT symbol_point(int sx, int sy, double radius, const double u[3], const double v[3], double cu,
                   double cv);

// Ground line and hatching with its middle at (x, y).
void draw_ground_hatch(HDC dc, int x, int y);
// Spring symbol at the joint; direction 1 to 3 translations, 4 to 6 rotations.
void draw_spring_symbol(HDC dc, int sx, int sy, double x, double y, double z, double value,
                        COLORREF colour, int direction);
// Rigid restraint at the joint.
void draw_restraint_symbol(HDC dc, int sx, int sy, double x, double y, double z, COLORREF colour,
                           int direction);
// Rotational restraint and spring: radius in world length units, u and v the plane's vectors.
void draw_rotation_restraint(HDC dc, int sx, int sy, double radius, const double u[3],
                             const double v[3], COLORREF colour);
void draw_rotation_spring(HDC dc, int sx, int sy, double radius, const double u[3],
                          const double v[3], double value, COLORREF colour);
// The member text of mode (1 properties, 5 local axes, 6 label, 14 length) at its midpoint.
void draw_member_label(HDC dc, int member, int mode, int ghost, double ix, double iy, double jx,
                       double jy);
// One local axis arrow (axis 1 x, 2 y, 3 z) from the midpoint; (ho, vo) the projected origin.
void draw_local_axis(HDC dc, int axis, const double vector[3], double ho, double vo, int mx,
                     int my, int ghost);
// Text along a member, centred and one text height on its upper side, never upside down.
void draw_rotated_text(HDC dc, const char* text, double ix, double iy, double jx, double jy,
                       COLORREF colour);
// Removes leading (mode 1) or trailing (mode 2) blanks.
void trim_blanks_in_place(char* text, int mode);

// Where a text of extent (w, h) goes along the member from (ix, iy) to (jx, jy): quadrant 0
// for a member too short on the screen.
struct rotated_text_place {
    int quadrant;
    int escapement; // tenths of degrees
    int x, y;
};
rotated_text_place place_rotated_text(int w, int h, double ix, double iy, double jx, double jy);

// The member texts of the last full drawing of the members.
struct member_text_mark {
    int x, y, escapement;
    std::string text;
};
const std::vector<member_text_mark>& member_texts_drawn();
void forget_member_texts();
