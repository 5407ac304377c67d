#pragma once
// Scale of every pixel size while a view or detail page is drawn on the printer.
extern double size_factor;
extern int printing;
extern int black_background;
// Sets the view colour set for a white (0) or black (1) background.
void set_view_colours(int black);
