#include "views/results_drawing.h"

// The result drawings are not part of this program yet, so a view shows its results in the
// browsers and detail windows only.
void draw_reactions(HDC)
{
}

void draw_force_diagrams(HDC, int)
{
}

void draw_deflected_shape(HDC, int)
{
}
