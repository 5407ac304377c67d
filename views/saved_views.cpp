/*
 * Copies a view's orientation, zoom, pan, offsets and plot options between the live record and a
 * fixed table of saved views, and adds, restores and removes entries of that table. saved_fields
 * builds one field list that fixes which slot of a saved view holds which field, so both copy
 * directions agree. Saving or deleting marks the model as unsaved, and restoring brings the read
 * values back into range.
 */
#include "views/saved_views.h"

#include "model/entry_rules.h"
#include "model/records.h"

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <string>

namespace {

constexpr int saved_int_count = 15; // the sixteenth int of a saved view is kept as it is
// The saved view holds 33 reals, in the order that saved_fields lists.
constexpr int saved_real_count = 33;

// The saved fields of a record, in the order of the saved view.
template <typename Record, typename Int, typename Real>
void saved_fields(Record& p, Int* (&ints)[saved_int_count], Real* (&reals)[saved_real_count])
{
    // One template yields const pointers for saving and mutable ones for restoring from the same
    // list, so slot k is the same field in both directions. Inserting or reordering an entry
    // shifts every later slot.
    Int* const i[saved_int_count] = {&p.parallel,      &p.screen_x0,     &p.screen_y0,
                                     &p.origin_px,     &p.origin_py,     &p.axes_corner,
                                     &p.bitmap_off_x,  &p.bitmap_off_y,  &p.loads_restore,
                                     &p.reserved_int1, &p.reserved_int2, &p.reserved_int5,
                                     &p.diagram_px,    &p.reaction_px,   &p.reaction_decimals};
    Real* const r[saved_real_count] = {
        &p.view_dir[0], &p.view_dir[1],    &p.view_dir[2],    &p.view_angles[0], &p.view_angles[1],
        &p.view_angles[2], &p.elev_cos,    &p.elev_sin,       &p.azim_cos,       &p.azim_sin,
        &p.rot_cos,     &p.rot_sin,        &p.rot_angle,      &p.tilt_cos,       &p.tilt_sin,
        &p.tilt_angle,  &p.rotate_step,    &p.eye_dist,       &p.eye_dist_fit,   &p.depth_margin,
        &p.pan_x,       &p.pan_y,          &p.scale,          &p.fit_scale,      &p.ext_xmax,
        &p.ext_xmin,    &p.ext_ymax,       &p.ext_ymin,       &p.ext_zmax,       &p.ext_zmin,
        &p.defl_mag,    &p.reserved_real1, &p.reserved_real2};
    std::copy(std::begin(i), std::end(i), ints);
    std::copy(std::begin(r), std::end(r), reals);
}

} // namespace

void copy_view_to_saved(const plot_params& p, saved_view_rec& v)
{
    const int* ints[saved_int_count];
    const double* reals[saved_real_count];
    saved_fields(p, ints, reals);
    for (int k = 0; k < saved_int_count; ++k)
        v.ints[k] = *ints[k];
    for (int k = 0; k < saved_real_count; ++k)
        v.reals[k] = *reals[k];
    // view_len_factor and the whole plot option array are copied outside the slot lists.
    v.view_len_factor = p.view_len_factor;
    std::copy(std::begin(p.plot_opt), std::end(p.plot_opt), v.plot_opt);
}

void copy_saved_to_view(const saved_view_rec& v, plot_params& p)
{
    int* ints[saved_int_count];
    double* reals[saved_real_count];
    saved_fields(p, ints, reals);
    for (int k = 0; k < saved_int_count; ++k)
        *ints[k] = v.ints[k];
    for (int k = 0; k < saved_real_count; ++k)
        *reals[k] = v.reals[k];
    p.view_len_factor = v.view_len_factor;
    std::copy(std::begin(v.plot_opt), std::end(v.plot_opt), p.plot_opt);
}

int save_current_view(const char* description)
{
    if (saved_view_count >= max_saved_views)
        return 0;
    // The new view takes the first free slot, at the end of the table.
    const int k = saved_view_count;
    // The model file holds a description on one line.
    std::string typed = description ? description : "";
    // Control bytes are dropped from a copy, so the caller's text is left untouched.
    drop_control_bytes(typed.data());
    // %-200.200s pads the text with blanks to 200 characters and cuts longer text at 200, within
    // saved_view_desc_size.
    std::snprintf(saved_view_desc[k], saved_view_desc_size, "%-200.200s", typed.c_str());
    copy_view_to_saved(*pGP, saved_views[k]);
    ++saved_view_count;
    model_saved = 0;
    return 1;
}

int retrieve_saved_view(int k)
{
    if (k < 0 || k >= saved_view_count)
        return 0;
    plot_params& p = *pGP;
    copy_saved_to_view(saved_views[k], p);
    // Scrolling restarts at zero. A stored deflected-shape option of exactly 1 is turned off when
    // no results are present.
    p.scroll_frac_x = p.scroll_frac_y = 0;
    if (!results_present && p.plot_opt[show_deflected] == 1)
        p.plot_opt[show_deflected] = 0;
    // A projection flag other than 0 or 1 (from a file) stands for the parallel projection.
    if (p.parallel != 0 && p.parallel != 1)
        p.parallel = 1;
    // Out-of-range values are clamped: decimals to 0..9 and the bitmap offsets to ±bitmap_side.
    p.reaction_decimals = std::clamp(p.reaction_decimals, 0, 9);
    p.bitmap_off_x = std::clamp(p.bitmap_off_x, -bitmap_side, bitmap_side);
    p.bitmap_off_y = std::clamp(p.bitmap_off_y, -bitmap_side, bitmap_side);
    return 1;
}

void delete_saved_view(int k)
{
    if (k < 0 || k >= saved_view_count)
        return;
    // Each later description and view moves down one slot. The last old slot keeps its contents
    // but lies past the new count.
    for (int s = k; s + 1 < saved_view_count; ++s) {
        std::copy(std::begin(saved_view_desc[s + 1]), std::end(saved_view_desc[s + 1]),
                  saved_view_desc[s]);
        saved_views[s] = saved_views[s + 1];
    }
    --saved_view_count;
    model_saved = 0;
}
