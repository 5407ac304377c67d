#pragma once
// A saved view: the orientation, zoom, pan and display options of a model view.

constexpr int plot_opt_count = 105;

struct saved_view_rec {
    // parallel, screen_x0, screen_y0, origin_px, origin_py, axes_corner, bitmap_off_x,
    // bitmap_off_y, loads_restore, reserved_int1, reserved_int2, reserved_int5, diagram_px,
    // reaction_px, reaction_decimals, unused
    int ints[16];
    // view_dir (3), view_angles (3), elev_cos, elev_sin, azim_cos, azim_sin, rot_cos,
    // rot_sin, rot_angle, tilt_cos, tilt_sin, tilt_angle, rotate_step, eye_dist,
    // eye_dist_fit, depth_margin, pan_x, pan_y, scale, fit_scale, ext_xmax, ext_xmin,
    // ext_ymax, ext_ymin, ext_zmax, ext_zmin, defl_mag, reserved_real1, reserved_real2
    double reals[33];
    double view_len_factor;
    int plot_opt[plot_opt_count];
};
