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
struct poly_point {
    double x, y;
};
// Marks in inside[0..count) the points xy that lie inside the closed polygon points[0..n]
// (the last point repeats the first); points on an edge count as inside. *error: 0, or 1 not
// closed, 2 fewer than 3 sides, 3 more than 1000, 4 a vertex repeated, 5 a vertex on another
// edge, 6 two edges crossing (no point is marked then).
void point_in_poly(int n, const poly_point* points, int count, const poly_point* xy, int* inside,
                   int* error);
// Selects (5704) or unselects (5705) what lies inside the polygon of n vertices xs, ys.
void polygon_select(int cmd, const int* xs, const int* ys, int n);
