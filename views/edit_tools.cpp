#include "views/edit_tools.h"

void reset_tool_settings()
{
}

// The boundary tool keeps no spring values until the graphic-editing tools are built.
void scale_boundary_tool_springs(double, double)
{
}
