#pragma once
// The projection of a model view: its record's initial values, the fit of the model into the
// drawing rectangle and the conversion of world points to surface pixels. Every routine works
// on the view that pGP names.

#include "views/plot_params.h"

// a plus 0.499999 away from zero, saturated at +-1e9 so that truncating it always fits an int.
double biased(double a);
// The nearest pixel, an exact half going toward zero.
int round_px(double a);
// a truncated toward zero, saturated at +-1e9.
int trunc_px(double a);

// The default X-Y orientation of the record by vertical_axis.
void view_xy(plot_params* record);

// Fills pGP with its initial values for the drawing rectangle, clears menu_suppress and fits
// the model at zoom 1. Fails through alloc_failure ("init_pGP grid").
void init_pGP(int left, int top, int right, int bottom);

struct view_point {
    double h, v, depth;
};
// World point to view coordinates (world length units, v downward).
view_point project_point(double x, double y, double z);

// Measures the view extents and sets the screen offsets; with refit nonzero also the scale,
// times zoom.
void fit_view_extents(int refit, double zoom);

// Multiplies the scale by factor; a zoom in (factor > 1) stops at the largest scale at which
// every pixel position of the model, scrolled anywhere, keeps clear of the +-1e9 saturation, and
// a scale already past it stays as it is.
void zoom_scale(double factor);

struct screen_point {
    double sx, sy, depth;
};
// Surface position of joint n (1-based), unrounded.
screen_point joint_to_screen(int joint);
// Surface position of any world point, unrounded.
screen_point point_to_screen(double x, double y, double z);

struct clipped_segment {
    int x1, y1, x2, y2;
    int off;   // 1: both ends beyond the same edge of the limits
};
// Rounds a segment's ends and tells whether it lies wholly beyond one edge of the surface
// (of the drawing rectangle while printing). The segment itself is not shortened.
clipped_segment clip_segment(double x1, double y1, double x2, double y2);
