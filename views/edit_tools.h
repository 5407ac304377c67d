#pragma once
// Resets the remembered settings of the graphic-editing tools to their initial state.
void reset_tool_settings();
// Multiplies the spring values that the boundary tool remembers: translational ones by
// translational, rotational ones by rotational (a change of units).
void scale_boundary_tool_springs(double translational, double rotational);
