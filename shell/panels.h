#pragma once
// Places of the Data Entry and Results panels, in screen coordinates.
extern int data_panel_x, data_panel_y;
extern int results_panel_x, results_panel_y;
// Places both panels from the frame window's rectangle.
void place_panels_from_frame(int frame_right, int frame_top);
