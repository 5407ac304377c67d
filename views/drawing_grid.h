#pragma once
// A saved drawing grid.

struct draw_grid_rec {
    char name[200];
    int plane; // always 1
    int shown_as; // 1 points, 2 lines
    int radial;   // 1 radial, 0 rectangular
    double origin_x, origin_y, origin_3;
    char incr_text[10][100]; // five X texts, then five Y texts
    char angle_text[300];
    char radial_text[300];
};

// The grid given to every new view: the built-in values, then "%s_dg2ded.def" over them.
struct draw_grid_default_rec {
    double origin_x, origin_y, origin_3;
    int plane;
    int shown_as;
    int nx, ny; // numbers of X and Y increments
    int radial;
    int nang, nrad; // numbers of angular and radial increments
    char incr_text[10][200]; // five X texts, then five Y texts
    char angle_text[400];
    char radial_text[400];
};

extern draw_grid_default_rec draw_grid_defaults;

// Appends the increments of one text ("v", "n@v" or "total/n" items split at commas) to list
// from index *count on. Returns 1 when the whole text was read, 0 when it stopped at an invalid
// item or because more than limit values would be stored; what was appended stays. list holds
// limit + 1 values.
int parse_grid_increments(const char* text, int* count, double* list, int limit);

struct plot_params;
// The drawing grid of a view has more than one point.
bool grid_has_points(const plot_params& view);
// Calls fn(x, y) at every grid point of the view in grid order (rectangular: by X, then Y
// within each X; radial: by angle, then radius, the centre once).
template <typename Fn>
void for_each_grid_point(const plot_params& view, Fn fn);
// The far corner and the radius of the grid: the origin plus all increments.
double grid_total(const double* increments, int count);

#include "views/drawing_grid_points.h"
