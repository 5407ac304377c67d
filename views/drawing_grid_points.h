/*
 * Passes every point of a view's drawing grid to fn as an x and a y. A radial grid uses angles and
 * radii, and a rectangular grid uses x and y steps. In both, each coordinate is the sum of the
 * spacings before it, counted from the grid origin.
 */
#pragma once
// The grid points of a view's drawing grid (included by views/drawing_grid.h).

#include "views/plot_params.h"

#include <cmath>

constexpr double degrees_per_radian = 57.29577957855229;

template <typename Fn>
void for_each_grid_point(const plot_params& view, Fn fn)
{
    if (view.grid_radial) {
        double angle = 0;
        for (int i = 0; i <= view.grid_nang; ++i) {
            if (i > 0)
                angle += view.grid_dang[i - 1];
            const double a = angle / degrees_per_radian;
            double r = 0;
            for (int j = 0; j <= view.grid_nrad; ++j) {
                if (j > 0)
                    r += view.grid_drad[j - 1];
                // Every angle shares the origin, so it is passed only once. Two angles with three
                // radii give 1 + 2×3 = 7 points.
                if (j == 0 && i > 0)
                    continue;
                fn(view.grid_origin_x + r * std::cos(a), view.grid_origin_y + r * std::sin(a));
            }
        }
        return;
    }
    double x = view.grid_origin_x;
    for (int i = 0; i <= view.grid_nx; ++i) {
        if (i > 0)
            x += view.grid_dx[i - 1];
        double y = view.grid_origin_y;
        for (int j = 0; j <= view.grid_ny; ++j) {
            if (j > 0)
                y += view.grid_dy[j - 1];
            fn(x, y);
        }
    }
}
