#pragma once
// The member legend and the plot information legend of a model view (pGP's view).

#include "platform/types.h"

constexpr int member_legend_width = 80;
constexpr int plot_info_width = 240;

// 1 when id is the member legend (361) and the view shows its I/J end marks.
int member_legend_wanted(int id);
void member_legend_height(HDC dc, HWND surface, int* height);
// Draws at (x0, y0); *height becomes the bottom of the drawing below y0's origin.
void draw_member_legend(HDC dc, int* height, int x0, int y0);
// 0 when no line is shown.
void plot_info_height(HDC dc, int* height);
void draw_plot_info(HDC dc, int* height, int x0, int y0);

LRESULT member_legend_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT plot_info_legend_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
