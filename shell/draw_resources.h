#pragma once
// The shared pens, brushes, fonts and bitmaps of the program, made once at start-up and freed
// when the message loop ends (the pens and brushes are also re-made after a graphic print).

#include "platform/win.h"

// Fonts.
extern HFONT font_dialog, font_label_ctrl, font_report, font_view_label, font_spring, font_value,
    font_member_text, font_report_small, font_legend, font_report_header, font_error, font_axes,
    font_detail_title, font_detail_vertical, font_header_small, font_detail_label,
    font_section_title, font_sheet_cell, font_sheet_head, font_sheet_edit, font_browser_cell,
    font_browser_head, font_browser_bold;
// The records of the fonts a graphic print re-makes at the printer's scale, and the -12 record
// they start from.
extern LOGFONT logfont_view_label, logfont_spring, logfont_value, logfont_member_text,
    logfont_axes, logfont_legend, logfont_template;

// Pens and brushes.
extern HPEN black_pen_1, black_pen_2, dark_green_pen, teal_pen, orange_pen, red_pen,
    magenta_pen, magenta_pen_2, blue_pen, yellow_pen, light_yellow_pen, light_cyan_pen,
    light_grey_pen, light_grey_pen_2, grey_pen, white_pen;
extern HBRUSH dark_green_brush, red_brush, magenta_brush, magenta_brush_2, blue_brush,
    yellow_brush, light_yellow_brush, light_cyan_brush, light_grey_brush, light_grey_brush_2,
    grey_brush, green_brush, green_brush_2, white_brush;
// The View Client's rubber bands.
extern HPEN draw_rubber_pen, zoom_rubber_pen, select_rubber_pen;

// Bitmaps, icons and the extra brushes.
extern HBITMAP bitmap_entry, bitmap_velmpic, bitmap_printer, bitmap_cell_button,
    bitmap_left_button, bitmap_right_button, bitmap_detail_report, bitmap_detail_graph,
    bitmap_exclude_graph, bitmap_free_support, bitmap_fix_support, bitmap_pin_support,
    bitmap_roll_support, bitmap_static_yes, bitmap_static_no;
// The pictures of the units dialog: BASE and SHOW of each of its 13 groups, in the order
// LEN, DIM, MATL, DENS, FORC, LFOR, MOMT, PRES, TSPR, RSPR, TEMP, DEFL, STRS.
constexpr int unit_picture_count = 13;
extern HBITMAP unit_picture_base[unit_picture_count];
extern HBITMAP unit_picture_show[unit_picture_count];
extern HICON icon_sad_face;
extern HBRUSH report_shade_brush;
extern HBRUSH report_null_brush, report_null_brush_2;
extern HCURSOR hand_cursor;

void create_pens_brushes();
void delete_pens_brushes();
void create_fonts();
void delete_fonts();
void load_bitmaps();
void delete_bitmaps();

// Deletes and re-creates the sheet and browser fonts (bold 700, cell and heading 400) of
// height -(2 x row height) / 3 from the stored font records.
void recreate_table_fonts();
// The height of the sheet or browser fonts for a row height, truncated toward zero.
constexpr int table_font_height(int row_height) { return -(2 * row_height) / 3; }

// The answer to a WM_CTLCOLOR* message: text and background colours on the DC, the brush as
// the result.
INT_PTR answer_ctlcolor(WPARAM dc, COLORREF text, COLORREF background, HBRUSH brush);
// 1 for the WM_CTLCOLOR* messages.
inline bool is_ctlcolor_message(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}
