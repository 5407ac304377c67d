#include "shell/draw_resources.h"

// The fonts are made by the window layer's font objects once the frame's resources exist;
// until then there is nothing to re-create.
void recreate_table_fonts()
{
}
