#pragma once
// Resets the remembered settings of the graphic-editing tools to their initial state.
void reset_tool_settings();
