#include "views/loads.h"

// The load drawings (arrows, moment arcs, distributed rows) are not part of this program yet,
// so a view shows no loads.
void draw_loads(HDC, int)
{
}
