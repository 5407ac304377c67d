#pragma once
// A saved drawing grid.

struct draw_grid_rec {
    char name[200];
    int plane; // always 1
    int shown_as; // 1 points, 2 lines
    int radial;   // 1 radial, 0 rectangular
    double origin_x, origin_y, origin_3;
    char incr_text[10][100]; // five X texts, then five Y texts
    char angle_text[300];
    char radial_text[300];
};
