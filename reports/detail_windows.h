#pragma once
// The member detail ("Beam Detail") and expanded detail ("Detail Expand") MDI children and
// their drawing surfaces.

#include "platform/types.h"

// The member (0-based) and diagram kind (1 axial, 2 shear, 3 moment, 4 deflection) of the next
// detail window.
extern int detail_member;
extern int detail_kind;
// The diagram kinds of detail_kind, in the order of the detail page's rows and of the expanded
// window's list.
enum detail_diagram : int { detail_axial = 1, detail_shear = 2, detail_moment = 3, detail_deflection = 4 };
constexpr int detail_size_cx = 330;
constexpr int detail_size_cy = 450;
constexpr int expand_size_cx = 750;
constexpr int expand_size_cy = 450;

// Room for the stations of one member (at most 100 are used).
constexpr int detail_station_slots = 210;
constexpr int detail_surface_id = 400;

// One member detail window's page and scrolling state.
struct detail_rec {
    HDC mem_dc;
    HBITMAP bitmap;
    HGDIOBJ old_bitmap;
    int member;
    int content_w, content_h;
    int client_w, client_h;
    int scroll_x, scroll_y; // 0 or negative
    int bmp_w, bmp_h;
    int col_x[2];           // left and right of the diagram column
    int row_y[5];           // tops of the A, V, M and D boxes, and the bottom of D
    double values[4][detail_station_slots];
    // The extreme labels of the diagrams last drawn on the screen ("" where none).
    char max_text[4][120];
    char min_text[4][120];
};

// Opens a Beam Detail window (an MDI child of detail_size) on member (0-based), which becomes
// detail_member.
void open_beam_detail(int member);

LRESULT beam_detail_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT beam_detail_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT detail_expand_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT detail_expand_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Draws the page of the record's member with its top-left corner at (x0, y0); page_height
// receives its height. On the screen the record keeps the diagram boxes and labels drawn.
void draw_beam_detail(detail_rec* d, HDC dc, int* page_height, int x0, int y0);
// The scale that fits the largest span of one to three station arrays into height pixels
// (a3 counts only when count > 2).
void diagram_scale(int count, const double* a1, const double* a2, const double* a3, int height,
                   double* scale);
// One small diagram in a 275 x 140 box at (x, y). The Max and Min labels drawn go to max_text
// and min_text when given (emptied when there is none).
void draw_detail_diagram(HDC dc, int x, int y, const double* values, const char* letter,
                         const char* unit, COLORREF colour, double scale, int height,
                         int filled, double length, char* max_text = nullptr,
                         char* min_text = nullptr);
// Copies one member's section results at its result_points stations; zeros when there are
// no results for it.
void fetch_member_section_results(int member, double* axial, double* shear, double* moment,
                                  double* deflection);
// The member after (step 1) or before (step -1) member, wrapping at both ends and passing
// over members that are not active.
int next_detail_member(int member, int step);

// The record of a member detail window; nullptr for another window.
detail_rec* detail_record(HWND window);

// Prints one page of a detail window: a page_w x page_h picture scaled into the margins and
// drawn by draw (given the window) at the offset it is given; the document is named
// app_title + " " + doc_suffix.
void print_detail_picture(HWND window, int page_w, int page_h, const char* doc_suffix,
                          void (*draw)(HWND window, HDC dc, int x_off, int y_off));

// One expanded detail window's diagram.
struct expand_rec {
    HDC mem_dc;
    HBITMAP bitmap;
    HGDIOBJ old_bitmap;
    int kind;          // 1 axial, 2 shear, 3 moment, 4 deflection
    int member;
    int track_pos;     // station of the cursor line
    int cursor_shown;
    int absmax_index;  // station of the extreme of larger magnitude
    int other_index;
    int bmp_w, bmp_h;
    int surface_placed; // the surface has the window's first client width
    double length;
    double values[detail_station_slots];
    char unit[200];
    char kind_name[300];
    // The texts of the diagram last drawn on the screen: the value axis labels from the top,
    // the two axis titles and the extreme labels (absolute maximum first).
    char value_labels[11][40];
    char location_title[80];
    char value_title[320];
    char extreme_labels[2][40];
};

// Creates the buttons, the diagram chooser, the read-outs and the trackbar of an expanded
// window.
void create_expand_controls(HWND window);
// Loads detail_member and detail_kind into the window's record and puts the cursor back at the
// first station.
void load_expand_diagram(HWND window);
// Draws the record's diagram with the grid's top-left corner at (x0, y0); on the screen the
// record keeps the texts drawn.
void draw_expand_diagram(expand_rec* e, HDC dc, int x0, int y0);
// The record of an expanded detail window; nullptr for another window.
expand_rec* expand_record(HWND window);
