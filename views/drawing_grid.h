#pragma once
// The drawing grid of a view: its increment texts and its points. The saved-grid records and
// the defaults for new views are in model/view_records.h.

#include "model/view_records.h"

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
