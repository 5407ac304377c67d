#include "views/view_colours.h"

double size_factor = 1.0;
int printing = 0;
int black_background = 0;

void set_view_colours(int black)
{
    black_background = black;
}
