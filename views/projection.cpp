/*
 * Maps a view's world points onto its off-screen surface through pGP. project_point turns a point
 * by elevation and azimuth into horizontal, vertical and depth values, divides by depth for
 * perspective, then turns the result by rotation and tilt. fit_view_extents measures the projected
 * joints (and any grid points) into the ext ranges and picks a scale that fits them into the
 * drawing rectangle. It then sets screen_x0, screen_y0 and the origin pixel, from which
 * point_to_screen offsets. Any change of angle, pan, zoom or model needs a new fit before points
 * are drawn. Pixel conversions saturate, so truncating a coordinate to int cannot overflow.
 */
#include "views/projection.h"

#include "model/defaults.h"
#include "model/records.h"
#include "model/results.h"
#include "model/preferences.h"
#include "model/text_copy.h"
#include "views/drawing_grid.h"
#include "views/edit_tools.h"
#include "views/view_colours.h"
#include "views/view_client.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

// Null until a view's record is made current; every function below except the pixel roundings
// dereferences it.
plot_params* pGP = nullptr;

namespace {

// Beyond this a pixel position means nothing, and truncating it must still fit an int.
constexpr double pixel_limit = 1e9;

double saturate(double a)
{
    // std::clamp passes a NaN through unchanged, so NaN is turned into 0 here first.
    if (std::isnan(a))
        return 0;
    return std::clamp(a, -pixel_limit, pixel_limit);
}

// An extent whose square is this small gives its direction no fit factor.
constexpr double least_extent_square = 1e-8;
// The extent the zoom bound takes for a picture of one point, so that its scale stays finite.
constexpr double least_extent = 1e-4;

// The largest scale at which every point of the picture keeps its place. A point lies at most
// one extent from screen_x0, and a scroll to the end of a bar puts screen_x0 at most one extent
// and a surface beyond the surface, so two extents and two surfaces must stay short of
// pixel_limit: past it the far ends of members saturate and their lines turn.
double largest_scale(const plot_params& p)
{
    // Example: a widest extent of 100 gives (1e9 - 4000) / 200 = 4,999,980 pixels per unit. A
    // single point falls back on least_extent instead of dividing by zero.
    const double extent =
        std::max({p.ext_xmax - p.ext_xmin, p.ext_ymax - p.ext_ymin, least_extent});
    return (pixel_limit - 2.0 * bitmap_side) / (2.0 * extent);
}

void widen(plot_params& p, const view_point& q)
{
    p.ext_xmin = std::min(p.ext_xmin, q.h);
    p.ext_xmax = std::max(p.ext_xmax, q.h);
    p.ext_ymin = std::min(p.ext_ymin, q.v);
    p.ext_ymax = std::max(p.ext_ymax, q.v);
    p.ext_zmin = std::min(p.ext_zmin, q.depth);
    p.ext_zmax = std::max(p.ext_zmax, q.depth);
}

void start_extents(plot_params& p, const view_point& q)
{
    p.ext_xmin = p.ext_xmax = q.h;
    p.ext_ymin = p.ext_ymax = q.v;
    p.ext_zmin = p.ext_zmax = q.depth;
}

void measure_extents(plot_params& p)
{
    // An empty model with no grid points keeps these zero extents.
    p.ext_xmin = p.ext_xmax = p.ext_ymin = p.ext_ymax = p.ext_zmin = p.ext_zmax = 0;
    bool started = false;
    // The first joint starts the ranges, so the zeros above never get pulled into a real model's
    // range.
    for (int j = 0; j < joint_count; ++j) {
        const view_point q = project_point(joint_data[j].x, joint_data[j].y, 0);
        if (!started)
            start_extents(p, q);
        else
            widen(p, q);
        started = true;
    }
    if (!p.grid_on || !grid_has_points(p))
        return;
    // With no joints, the grid origin starts the ranges. It is projected at its own z, while grid
    // points are projected at z = 0.
    if (!started)
        start_extents(p, project_point(p.grid_origin_x, p.grid_origin_y, p.grid_origin_z));
    for_each_grid_point(p, [&](double x, double y) { widen(p, project_point(x, y, 0)); });
}

// A fit factor: the rectangle's side over the extent, or -1 for an extent too small.
double fit_factor(int side, double extent)
{
    // Example: a side of 801 and an extent of 200 give 4.005. An extent of 1e-5 squares to 1e-10,
    // which is too small, so it gives -1.
    if (extent * extent > least_extent_square)
        return side / extent;
    return -1;
}

} // namespace

double biased(double a)
{
    a = saturate(a);
    // Adding 0.499999 instead of 0.5 means exact halves round toward zero: 2.5 gives 2.999999,
    // which truncates to 2, while 2.6 gives 3, and -2.6 gives -3.
    if (a > 0)
        return a + 0.499999;
    if (a < 0)
        return a - 0.499999;
    return a;
}

int round_px(double a)
{
    return int(std::trunc(biased(a)));
}

int trunc_px(double a)
{
    // After saturation the fraction is dropped toward zero: -3.7 gives -3.
    return int(std::trunc(saturate(a)));
}

void view_xy(plot_params* record)
{
    plot_params& p = *record;
    p.view_dir[0] = 0;
    p.view_dir[1] = 0;
    p.view_dir[2] = 1;
    p.view_angles[0] = 1.570796325;
    p.view_angles[1] = 0;
    p.view_angles[2] = 1.570796325;
    p.elev_cos = p.azim_cos = p.tilt_cos = 1;
    p.elev_sin = p.azim_sin = p.tilt_sin = 0;
    p.tilt_angle = 0;
    // For vertical axis 2 or 3, the world point (1, 2, 0) projects to h = 1, v = -2, so y runs up
    // the surface. For axis 1 it projects to h = -2, v = -1. Any other value leaves the rotation
    // fields as they were.
    if (vertical_axis == 1) {
        p.rot_cos = 1;
        p.rot_sin = 0;
        p.rot_angle = 0;
    } else if (vertical_axis == 2 || vertical_axis == 3) {
        p.rot_cos = 0;
        p.rot_sin = -1;
        p.rot_angle = 4.712388975;
    }
}

void init_pGP(int left, int top, int right, int bottom)
{
    plot_params& p = *pGP;
    p.plot_left = left;
    p.plot_top = top;
    p.plot_right = right;
    p.plot_bottom = bottom;
    p.parallel = 1;
    p.axes_corner = 1;
    p.edit_toolbar_on = 0;
    // Centres the drawing rectangle on the surface. Example: a width of 801 gives (2000 - 801) / 2
    // = 599.
    p.bitmap_off_x = (bitmap_side - (right - left)) / 2;
    p.bitmap_off_y = (bitmap_side - (bottom - top)) / 2;
    p.sel_lock = p.detail_mode = p.zoom_box = p.box_select_mode = 0;
    p.line_select_mode = p.poly_select_mode = p.select_cmd = 0;
    p.loads_restore = plot_opt_defaults[show_loads] > 1 ? plot_opt_defaults[show_loads] : 1;
    p.reserved_int1 = p.reserved_int2 = p.reserved_int5 = 1;
    p.reserved_int3 = p.reserved_int4 = 0;
    p.reserved_int6 = reserved_int6;
    p.edit_mode = p.edit_box = p.grid_on = p.draw_mode = 0;
    p.diagram_px = diagram_px_default;
    p.reaction_px = reaction_px_default;
    p.reaction_decimals = reaction_decimals_default;
    store_view_grid(p, draw_grid_defaults, "init_pGP grid");
    p.last_dialog = 0;
    p.new_area = member_tool.area;
    p.new_inertia = member_tool.inertia;
    p.new_modulus = member_tool.modulus;
    p.new_releases = member_tool.releases;
    copy_text(p.member_prefix, sizeof p.member_prefix, memberprefix);
    copy_text(p.joint_prefix, sizeof p.joint_prefix, jointprefix);
    view_xy(&p);
    p.rotate_step = rotate_step_default;
    p.zoom_step = std::clamp(zoom_step_default, 1.0, 2.0);
    p.eye_dist = 10000000.0;
    p.pan_x = p.pan_y = 0;
    p.defl_mag = defl_scale;
    p.reserved_real1 = view_reserved_real_defaults[0];
    p.reserved_real2 = view_reserved_real_defaults[1];
    p.scroll_frac_x = p.scroll_frac_y = 0;
    p.view_len_factor = view_len_factor_default;
    // Index 0 and every slot at or past plot_opt_default_count stay 0. The copy relies on that
    // count being at most view_plot_opt_count.
    std::fill(std::begin(p.plot_opt), std::end(p.plot_opt), 0);
    std::copy(plot_opt_defaults + 1, plot_opt_defaults + plot_opt_default_count,
              p.plot_opt + 1);
    p.joint_unsel_count = p.member_unsel_count = 0;
    p.joint_unselect_list = p.member_unselect_list = nullptr;
    // Every selection byte is set to 1: selected and not locked.
    std::memset(p.joint_sel, 1, sizeof p.joint_sel);
    std::memset(p.member_sel, 1, sizeof p.member_sel);
    menu_suppress = 0;
    fit_view_extents(1, 1.0);
    // The fit sets the eye distance to 50 times the depth range, so a depth range of 20 puts the
    // eye at 1000.
    p.eye_dist = p.eye_dist_fit;
}

view_point project_point(double x, double y, double z)
{
    const plot_params& p = *pGP;
    const double ec = p.elev_cos, es = p.elev_sin, ac = p.azim_cos, as = p.azim_sin;
    const double depth = -x * ac * es - y * as * es - z * ec + p.eye_dist;
    double h = x * as - y * ac;
    double v = -x * ac * ec - y * as * ec + z * es;
    // A plane model has no depth range, so its fitted eye distance is 0: it is seen in parallel.
    if (p.parallel == 0 && p.eye_dist > 0) {
        // Example: with an eye distance of 1000, a point at depth 1250 has f = 1.25, so h = 10
        // shrinks to 8. The f != 0 test skips the division for a point at depth 0.
        const double f = depth / p.eye_dist;
        if (f != 0) {
            h /= f;
            v /= f;
        }
    }
    // Rotation and then tilt are each a plane turn of (h, v); depth is left unchanged.
    const double hr = h * p.rot_cos + v * p.rot_sin;
    const double vr = -h * p.rot_sin + v * p.rot_cos;
    return {hr * p.tilt_cos + vr * p.tilt_sin, -hr * p.tilt_sin + vr * p.tilt_cos, depth};
}

void fit_view_extents(int refit, double zoom)
{
    plot_params& p = *pGP;
    measure_extents(p);
    const int width = p.plot_right - p.plot_left + 1;
    const int height = p.plot_bottom - p.plot_top + 1;
    const double fx = fit_factor(width, p.ext_xmax - p.ext_xmin);
    const double fy = fit_factor(height, p.ext_ymax - p.ext_ymin);
    // The smaller positive factor wins, so the tighter direction fits, and the result is scaled by
    // 0.6 times zoom. Example: a 801 by 601 rectangle with extents 200 by 100 gives fx 4.005 and
    // fy 6.01, so the scale is 2.403. Without refit the current scale is kept.
    if (refit) {
        p.scale = 1.0;
        if (fx > 0)
            p.scale = fx;
        if (fy > 0 && (fx <= 0 || fy < fx))
            p.scale = fy;
        p.scale = p.scale * 0.6 * zoom;
        p.fit_scale = p.scale;
    }
    // Example: (801 - 200 x 2.403) / 2 = 160.2, which rounds to 160. The pan, in view units times
    // the scale, is then rounded and added on its own.
    p.screen_x0 = round_px((width - (p.ext_xmax - p.ext_xmin) * p.scale) * 0.5);
    p.screen_y0 = round_px((height - (p.ext_ymax - p.ext_ymin) * p.scale) * 0.5);
    p.screen_x0 = trunc_px(p.screen_x0 + biased(p.pan_x * p.scale));
    p.screen_y0 = trunc_px(p.screen_y0 + biased(p.pan_y * p.scale));
    p.screen_x0 += p.plot_left + p.bitmap_off_x;
    p.screen_y0 += p.plot_top + p.bitmap_off_y;
    p.eye_dist_fit = 50 * (p.ext_zmax - p.ext_zmin);
    p.depth_margin = 1.5 * (p.ext_zmax - p.ext_zmin);
    const view_point o = project_point(0, 0, 0);
    // The origin pixel is placed the same way point_to_screen places any point, but rounded.
    p.origin_px = trunc_px(p.screen_x0 + biased((o.h - p.ext_xmin) * p.scale));
    p.origin_py = trunc_px(p.screen_y0 + biased((o.v - p.ext_ymin) * p.scale));
}

screen_point point_to_screen(double x, double y, double z)
{
    const plot_params& p = *pGP;
    const view_point q = project_point(x, y, z);
    // The result is left unrounded; callers round it themselves.
    return {p.screen_x0 + (q.h - p.ext_xmin) * p.scale, p.screen_y0 + (q.v - p.ext_ymin) * p.scale,
            q.depth};
}

screen_point joint_to_screen(int joint)
{
    // Joint numbers are 1-based.
    const joint_rec& j = joint_data[joint - 1];
    return point_to_screen(j.x, j.y, 0);
}

clipped_segment clip_segment(double x1, double y1, double x2, double y2)
{
    const plot_params& p = *pGP;
    // The clip rectangle is the whole surface, or the drawing rectangle while printing.
    int left = 0, top = 0, right = bitmap_side - 1, bottom = bitmap_side - 1;
    if (printing) {
        left = p.plot_left;
        top = p.plot_top;
        right = p.plot_right;
        bottom = p.plot_bottom;
    }
    const double bx1 = biased(x1), by1 = biased(y1), bx2 = biased(x2), by2 = biased(y2);
    clipped_segment s{int(std::trunc(bx1)), int(std::trunc(by1)), int(std::trunc(bx2)),
                      int(std::trunc(by2)), 0};
    // off is set only when both ends lie beyond the same edge. A segment whose ends lie past
    // different edges is kept, and its ends are never moved.
    s.off = (bx1 < left && bx2 < left) || (bx1 > right && bx2 > right) ||
            (by1 < top && by2 < top) || (by1 > bottom && by2 > bottom);
    return s;
}

void zoom_scale(double factor)
{
    plot_params& p = *pGP;
    const double limit = largest_scale(p);
    // Zooming in stops at the limit, and a scale already above the limit is kept as it is; zooming
    // out always applies. Example: with a limit of 4,999,980, a scale of 4e6 and a factor of 1.5,
    // the scale becomes 4,999,980.
    if (factor > 1 && p.scale * factor > limit)
        p.scale = std::max(p.scale, limit);
    else
        p.scale *= factor;
}
