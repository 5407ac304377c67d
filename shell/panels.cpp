#include "shell/panels.h"

int data_panel_x, data_panel_y;
int results_panel_x, results_panel_y;

void place_panels_from_frame(int frame_right, int frame_top)
{
    data_panel_x = frame_right - 136;
    data_panel_y = frame_top + 100;
    results_panel_x = frame_right - 136;
    results_panel_y = frame_top + 250;
}
