#pragma once
// The colour set of the model views and the print scaling of their pixel sizes.

#include "platform/types.h"

// Scale of every pixel size while a view or detail page is drawn on the printer; 1.0 otherwise.
extern double size_factor;
// 1 while a model view is drawn on the printer.
extern int printing;

// The current colour set, rewritten by set_plot_colors.
extern COLORREF col_joint, col_joint_label, col_member, col_ghost_joint, col_ghost_member,
    col_ghost_undeflected, col_member_text, col_local_axes, col_restraint, col_spring2,
    col_spring5, col_spring6, col_joint_load, col_point_load, col_dist_load, col_deflected,
    col_diagram, col_reaction;

// Sets the colour set for a white (0) or black (1) background.
void set_plot_colors(int black);
