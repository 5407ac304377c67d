/*
 * Holds the colour globals and print state of the model views, and rewrites every colour from one
 * table that pairs each global with its value on a white and on a black background.
 * set_view_colours only forwards to set_plot_colors. Until either runs, the colours keep their
 * zero start, which is RGB(0, 0, 0).
 */
#include "views/view_colours.h"

#include "model/ui_calls.h"
#include "platform/win.h"

double size_factor = 1.0;
int printing = 0;

COLORREF col_joint, col_joint_label, col_member, col_ghost_joint, col_ghost_member,
    col_ghost_undeflected, col_member_text, col_local_axes, col_restraint, col_spring2,
    col_spring5, col_spring6, col_joint_load, col_point_load, col_dist_load, col_deflected,
    col_diagram, col_reaction;

namespace {

struct colour_row {
    COLORREF* colour;
    COLORREF on_white;
    COLORREF on_black;
};

// A colour left out of this table is never rewritten, so a new colour needs a row here as well as
// its declaration and definition.
const colour_row colour_rows[] = {
    {&col_joint, RGB(0, 128, 0), RGB(0, 255, 0)},
    {&col_joint_label, RGB(0, 128, 0), RGB(255, 255, 0)},
    {&col_member, RGB(0, 0, 0), RGB(255, 255, 255)},
    {&col_ghost_joint, RGB(192, 192, 192), RGB(128, 128, 128)},
    {&col_ghost_member, RGB(192, 192, 192), RGB(128, 128, 128)},
    {&col_ghost_undeflected, RGB(128, 128, 128), RGB(192, 192, 192)},
    {&col_member_text, RGB(0, 0, 0), RGB(255, 255, 255)},
    {&col_local_axes, RGB(0, 128, 0), RGB(0, 128, 0)},
    {&col_restraint, RGB(0, 128, 0), RGB(0, 255, 0)},
    {&col_spring2, RGB(128, 0, 128), RGB(255, 0, 255)},
    {&col_spring5, RGB(204, 102, 0), RGB(255, 255, 0)},
    {&col_spring6, RGB(0, 0, 128), RGB(0, 0, 255)},
    {&col_joint_load, RGB(128, 0, 0), RGB(255, 0, 0)},
    {&col_point_load, RGB(0, 0, 255), RGB(0, 255, 255)},
    {&col_dist_load, RGB(128, 0, 128), RGB(255, 0, 255)},
    {&col_deflected, RGB(255, 0, 255), RGB(255, 255, 0)},
    {&col_diagram, RGB(0, 128, 0), RGB(0, 255, 0)},
    {&col_reaction, RGB(0, 128, 0), RGB(255, 255, 0)},
};

} // namespace

void set_view_colours(int black)
{
    set_plot_colors(black);
}

void set_plot_colors(int black)
{
    // Any nonzero black takes the dark-background value: col_joint becomes RGB(0, 255, 0) instead
    // of RGB(0, 128, 0).
    for (const colour_row& row : colour_rows)
        *row.colour = black ? row.on_black : row.on_white;
}
