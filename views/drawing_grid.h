#pragma once
// The drawing grid of a view: its increment texts and its points. The saved-grid records and
// the defaults for new views are in model/view_records.h.

#include "model/view_records.h"

// Appends the increments of one text ("v", "n@v" or "total/n" items split at commas) to list
// from index *count on. Returns 1 when the whole text was read, 0 when it stopped at an invalid
// item or because more than limit values would be stored; what was appended stays. list holds
// limit + 1 values.
int parse_grid_increments(const char* text, int* count, double* list, int limit);

// Parses the texts one after another into list from index 0, each text on from where the last
// one ended (a text that stops at an invalid item leaves the rest of the texts to go on), until
// more than limit values would be stored. Returns the count, limit + 1 when the texts held too
// many. list holds limit + 1 values.
int parse_grid_group(const char* const* texts, int text_count, double* list, int limit);

// Each of the four groups of increments (X, Y, angular, radial) of a grid may hold at most this
// many; the message names 500.
constexpr int grid_group_most = 508;
// 0 when every group of g holds at most grid_group_most increments, else the first group that
// holds more: 1 X, 2 Y, 3 angular, 4 radial.
int oversized_grid_group(const draw_grid_rec& g);

struct plot_params;
// The view takes the grid g: origin, plane, display, texts as they stand, and the increments
// parsed from the texts (at most 509 in each group). g's name is not used. Fails through
// alloc_failure ("edit grid").
void store_view_grid(plot_params& view, const draw_grid_rec& g);
// The same from the defaults for new views; fails through alloc_failure(label).
void store_view_grid(plot_params& view, const draw_grid_default_rec& g, const char* label);
// The view's grid as a saved grid without a name.
draw_grid_rec view_grid_record(const plot_params& view);
// draw_grid_defaults := the view's grid, its counts included.
void take_view_grid_as_default(const plot_params& view);

// Saved grids. Appends g to draw_grid_list; 0 when the list is full (199 grids), else 1.
int add_saved_grid(const draw_grid_rec& g);
// Removes grid index (0-based), the following grids moving down by one.
void delete_saved_grid(int index);

// The drawing grid of a view has more than one point.
bool grid_has_points(const plot_params& view);
// Calls fn(x, y) at every grid point of the view in grid order (rectangular: by X, then Y
// within each X; radial: by angle, then radius, the centre once).
template <typename Fn>
void for_each_grid_point(const plot_params& view, Fn fn);
// The far corner and the radius of the grid: the origin plus all increments.
double grid_total(const double* increments, int count);

#include "views/drawing_grid_points.h"
