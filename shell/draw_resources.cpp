/*
 * Owns the program-wide GDI objects as globals and makes and frees them from static tables. Each
 * row pairs the address of a global with its creation parameters, so a create loop and its delete
 * loop cover the same objects. All fonts are Arial, built by one helper; the sheet and browser
 * fonts take their height from the current row heights and can be re-made on their own. Deletion
 * goes through a helper that nulls each handle, so a second delete does nothing and the font loops
 * can delete before re-creating. Pens and brushes, fonts, and bitmaps each have their own pair of
 * calls.
 */
#include "shell/draw_resources.h"

#include "model/preferences.h"
#include "shell/startup.h"

#include <cstdio>
#include <cstring>
#include <iterator>

HFONT font_dialog, font_label_ctrl, font_report, font_view_label, font_spring, font_value,
    font_member_text, font_report_small, font_legend, font_report_header, font_error, font_axes,
    font_detail_title, font_detail_vertical, font_header_small, font_detail_label,
    font_section_title, font_sheet_cell, font_sheet_head, font_sheet_edit, font_browser_cell,
    font_browser_head, font_browser_bold;
LOGFONT logfont_view_label, logfont_spring, logfont_value, logfont_member_text, logfont_axes,
    logfont_legend, logfont_template;

HPEN black_pen_1, black_pen_2, dark_green_pen, teal_pen, orange_pen, red_pen, magenta_pen,
    magenta_pen_2, blue_pen, yellow_pen, light_yellow_pen, light_cyan_pen, light_grey_pen,
    light_grey_pen_2, grey_pen, white_pen;
HBRUSH dark_green_brush, red_brush, magenta_brush, magenta_brush_2, blue_brush, yellow_brush,
    light_yellow_brush, light_cyan_brush, light_grey_brush, light_grey_brush_2, grey_brush,
    green_brush, green_brush_2, white_brush;
HPEN draw_rubber_pen, zoom_rubber_pen, select_rubber_pen;

HBITMAP bitmap_entry, bitmap_velmpic, bitmap_printer, bitmap_cell_button, bitmap_left_button,
    bitmap_right_button, bitmap_detail_report, bitmap_detail_graph, bitmap_exclude_graph,
    bitmap_free_support, bitmap_fix_support, bitmap_pin_support, bitmap_roll_support,
    bitmap_static_yes, bitmap_static_no;
HBITMAP unit_picture_base[unit_picture_count];
HBITMAP unit_picture_show[unit_picture_count];
HICON icon_sad_face;
HBRUSH report_shade_brush;
HBRUSH report_null_brush, report_null_brush_2;
HCURSOR hand_cursor;

namespace {

struct pen_row {
    HPEN* pen;
    int width;
    COLORREF colour;
};

// Colours are COLORREF values stored as 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue; a
// width of 0 gives a one-pixel pen at any mapping.
const pen_row pen_table[] = {
    {&black_pen_1, 1, 0x000000},       {&black_pen_2, 2, 0x000000},
    {&dark_green_pen, 0, 0x008000},    {&teal_pen, 0, 0x808000},
    {&orange_pen, 0, 0x0066CC},        {&red_pen, 0, 0x0000FF},
    {&magenta_pen, 0, 0xFF00FF},       {&magenta_pen_2, 0, 0xFF00FF},
    {&blue_pen, 0, 0xFF0000},          {&yellow_pen, 0, 0x00FFFF},
    {&light_yellow_pen, 0, 0xCCFFFF},  {&light_cyan_pen, 0, 0xFFFFCC},
    {&light_grey_pen, 0, 0xC0C0C0},    {&light_grey_pen_2, 0, 0xC0C0C0},
    {&grey_pen, 0, 0x808080},          {&white_pen, 0, 0xFFFFFF},
};

struct brush_row {
    HBRUSH* brush;
    COLORREF colour;
};

const brush_row brush_table[] = {
    {&dark_green_brush, 0x008000},   {&red_brush, 0x0000FF},
    {&magenta_brush, 0xFF00FF},      {&magenta_brush_2, 0xFF00FF},
    {&blue_brush, 0xFF0000},         {&yellow_brush, 0x00FFFF},
    {&light_yellow_brush, 0xCCFFFF}, {&light_cyan_brush, 0xFFFFCC},
    {&light_grey_brush, 0xC0C0C0},   {&light_grey_brush_2, 0xC0C0C0},
    {&grey_brush, 0x808080},         {&green_brush, 0x00FF00},
    {&green_brush_2, 0x00FF00},      {&white_brush, 0xFFFFFF},
};

// A negative height asks GDI for the character height without internal leading, and escapement is
// in tenths of a degree, so 900 in font_table draws vertical text; OUT_TT_ONLY_PRECIS limits the
// match to TrueType fonts.
LOGFONT arial(LONG height, LONG weight, BYTE italic = 0, LONG escapement = 0)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

struct font_row {
    HFONT* font;
    LOGFONT* record; // kept for the fonts a graphic print re-makes
    LONG height;
    LONG weight;
    BYTE italic;
    LONG escapement;
};

// Weight 400 is normal and 700 bold, and only the last row is italic; the six rows with a record
// also keep their LOGFONT in a logfont_* global.
const font_row font_table[] = {
    {&font_dialog, nullptr, -12, 400, 0, 0},
    {&font_label_ctrl, nullptr, -12, 400, 0, 0},
    {&font_report, nullptr, -12, 400, 0, 0},
    {&font_view_label, &logfont_view_label, -12, 400, 0, 0},
    {&font_spring, &logfont_spring, -12, 400, 0, 0},
    {&font_value, &logfont_value, -12, 400, 0, 0},
    {&font_member_text, &logfont_member_text, -12, 400, 0, 0},
    {&font_report_small, nullptr, -10, 400, 0, 0},
    {&font_legend, &logfont_legend, -10, 400, 0, 0},
    {&font_report_header, nullptr, -12, 700, 0, 0},
    {&font_error, nullptr, -12, 700, 0, 0},
    {&font_axes, &logfont_axes, -12, 700, 0, 0},
    {&font_detail_title, nullptr, -12, 700, 0, 0},
    {&font_detail_vertical, nullptr, -12, 700, 0, 900},
    {&font_header_small, nullptr, -10, 700, 0, 0},
    {&font_detail_label, nullptr, -10, 700, 0, 0},
    {&font_section_title, nullptr, -14, 700, 1, 0},
};

struct table_font_row {
    HFONT* font;
    // Points at the current row-height variable rather than holding a copy, so
    // recreate_table_fonts sees a height changed since start-up.
    const int* row_height;
    LONG weight;
};

const table_font_row table_font_table[] = {
    {&font_sheet_cell, &spreadrowht, 400}, {&font_sheet_head, &spreadrowht, 400},
    {&font_sheet_edit, &spreadrowht, 700}, {&font_browser_cell, &browserowht, 400},
    {&font_browser_head, &browserowht, 400}, {&font_browser_bold, &browserowht, 700},
};

// Deletes only a non-null handle and always leaves null behind, so calling it twice, or before
// anything was created, does nothing.
void delete_object(HGDIOBJ* object)
{
    if (*object)
        DeleteObject(*object);
    *object = nullptr;
}

struct bitmap_row {
    HBITMAP* bitmap;
    const char* name;
};

const bitmap_row bitmap_table[] = {
    {&bitmap_entry, "ENTRY"},
    {&bitmap_velmpic, "VELMPIC"},
    {&bitmap_printer, "PRINTER"},
    {&bitmap_cell_button, "CELLBUTTON"},
    {&bitmap_left_button, "LEFTBUTTON"},
    {&bitmap_right_button, "RIGHTBUTTON"},
    {&bitmap_detail_report, "DETAILREP"},
    {&bitmap_detail_graph, "DETAILGRPH"},
    {&bitmap_exclude_graph, "EXCLUDEGRPH"},
    {&bitmap_free_support, "FREESUPP"},
    {&bitmap_fix_support, "FIXSUPP"},
    {&bitmap_pin_support, "PINSUPP"},
    {&bitmap_roll_support, "ROLLSUPP"},
    {&bitmap_static_yes, "STATICYES"},
    {&bitmap_static_no, "STATICNO"},
};

// Each name gets BASE and SHOW appended to form two resource names, so LEN gives LENBASE and
// LENSHOW; the longest, four letters plus four, fits the 20-byte buffer.
const char* const unit_picture_names[unit_picture_count] = {
    "LEN", "DIM", "MATL", "DENS", "FORC", "LFOR", "MOMT", "PRES", "TSPR", "RSPR", "TEMP", "DEFL", "STRS"};

} // namespace

void create_pens_brushes()
{
    for (const pen_row& row : pen_table)
        *row.pen = CreatePen(PS_SOLID, row.width, row.colour);
    for (const brush_row& row : brush_table)
        *row.brush = CreateSolidBrush(row.colour);
    // The rubber-band pens are aliases of three table pens, not objects of their own.
    draw_rubber_pen = red_pen;
    zoom_rubber_pen = magenta_pen;
    select_rubber_pen = blue_pen;
}

void delete_pens_brushes()
{
    for (const pen_row& row : pen_table)
        delete_object(row.pen);
    for (const brush_row& row : brush_table)
        delete_object(row.brush);
    // These are only nulled, not deleted, because their objects were already freed through the
    // table as red_pen, magenta_pen and blue_pen.
    draw_rubber_pen = zoom_rubber_pen = select_rubber_pen = nullptr;
}

void create_fonts()
{
    for (const font_row& row : font_table) {
        const LOGFONT lf = arial(row.height, row.weight, row.italic, row.escapement);
        // The record is saved so that a later re-make, such as a graphic print's, can start from
        // the same LOGFONT.
        if (row.record)
            *row.record = lf;
        // Deleting first means a repeated call replaces each font instead of leaking the old one.
        delete_object(row.font);
        *row.font = CreateFontIndirect(&lf);
    }
    // The plain -12 normal record is kept apart from any font, as the starting point for re-made
    // fonts.
    logfont_template = arial(-12, 400);
    // The table fonts are made last, through the same function that re-makes them later.
    recreate_table_fonts();
}

// Also frees the six table fonts, which font_table does not list.
void delete_fonts()
{
    for (const font_row& row : font_table)
        delete_object(row.font);
    for (const table_font_row& row : table_font_table)
        delete_object(row.font);
}

void recreate_table_fonts()
{
    for (const table_font_row& row : table_font_table) {
        delete_object(row.font);
        // A row height of 18 gives -(36)/3 = -12, and 20 gives -40/3 = -13, truncated toward zero.
        const LOGFONT lf = arial(table_font_height(*row.row_height), row.weight);
        *row.font = CreateFontIndirect(&lf);
    }
}

void load_bitmaps()
{
    for (const bitmap_row& row : bitmap_table)
        *row.bitmap = LoadBitmap(app_instance, row.name);
    char name[20];
    for (int i = 0; i < unit_picture_count; ++i) {
        std::snprintf(name, sizeof name, "%sBASE", unit_picture_names[i]);
        unit_picture_base[i] = LoadBitmap(app_instance, name);
        std::snprintf(name, sizeof name, "%sSHOW", unit_picture_names[i]);
        unit_picture_show[i] = LoadBitmap(app_instance, name);
    }
    icon_sad_face = LoadIcon(app_instance, "SADFACE");
    hand_cursor = LoadCursor(app_instance, "HANDCURSOR");
    report_shade_brush = CreateSolidBrush(0xE1E1E1);
    // Stock brushes belong to the system, so delete_bitmaps only nulls these two, while the shade
    // brush created above is deleted.
    report_null_brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    report_null_brush_2 = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void delete_bitmaps()
{
    for (const bitmap_row& row : bitmap_table)
        delete_object(row.bitmap);
    for (int i = 0; i < unit_picture_count; ++i) {
        delete_object(&unit_picture_base[i]);
        delete_object(&unit_picture_show[i]);
    }
    if (icon_sad_face)
        DestroyIcon(icon_sad_face);
    icon_sad_face = nullptr;
    delete_object(&report_shade_brush);
    report_null_brush = report_null_brush_2 = nullptr;
}

INT_PTR answer_ctlcolor(WPARAM dc, COLORREF text, COLORREF background, HBRUSH brush)
{
    HDC hdc = reinterpret_cast<HDC>(dc);
    SetTextColor(hdc, text);
    SetBkColor(hdc, background);
    // In a dialog procedure, the brush returned for a WM_CTLCOLOR* message, cast to INT_PTR,
    // paints the control's background; the colours set on the DC apply to its text.
    return INT_PTR(brush);
}
