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

// The grid given to every new view: the built-in values, then "%s_dg2ded.def" over them.
struct draw_grid_default_rec {
    double origin_x, origin_y, origin_3;
    int plane;
    int shown_as;
    int nx, ny; // numbers of X and Y increments
    int radial;
    int nang, nrad; // numbers of angular and radial increments
    char incr_text[10][200]; // five X texts, then five Y texts
    char angle_text[400];
    char radial_text[400];
};

extern draw_grid_default_rec draw_grid_defaults;
