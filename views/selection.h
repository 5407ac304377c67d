#pragma once
// The geometry of line and polygon selection (works on pGP's view).

// The segments cross, with a tolerance of 0.1 on the coordinates.
int segments_cross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                   double y4);
// 1 when no two edges of the open polyline of count vertices cross (the closing edge is not
// tested).
int polygon_is_simple(const int* xs, const int* ys, int count);
// Selects (5706) or unselects (5707) the members that cross the line from (x1, y1) to (x2, y2),
// in client coordinates of the drawing surface.
void line_select(int cmd, int x1, int y1, int x2, int y2);
// Selects (5704) or unselects (5705) what lies inside the polygon of n vertices xs, ys.
void polygon_select(int cmd, const int* xs, const int* ys, int n);
