/*
 * Prints the active model view on one printer page and copies its on-screen picture to the
 * clipboard. print_view_command runs the options dialog and the printer choice, then print_page
 * takes over. print_page first saves the shared record pGP into pgp_backup through view_zoom. It
 * then refits the record to the page and scales the fonts and symbols by the page-to-screen ratio.
 * It draws the frame, the optional title block and the view, and afterwards puts the record,
 * fonts, pens and brushes back before redrawing the screen.
 */
#include "views/view_print.h"

#include "platform/win.h"

#include "model/defaults.h"
#include "model/file.h"
#include "model/records.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/page_setup.h"
#include "model/preferences.h"
#include "shell/print_progress.h"
#include "shell/startup.h"
#include "shell/text_helpers.h"
#include "views/print_options.h"
#include "views/projection.h"
#include "views/view_colours.h"
#include "views/view_paint.h"
#include "views/view_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

// Drawn in the middle column's bottom row of the title block, and only when it is not empty.
char print_comment[200] = "";
// print_view_command sets this 100 pixels right of and 60 below the view window's top-left corner.
POINT graphic_print_dialog_at{0, 0};
// Filled by view_zoom. print_page copies it back into pGP after the page, so the screen rectangle,
// scale and bitmap offsets come back unchanged.
plot_params pgp_backup;

namespace {

// Device pixels of the printer. left and top are measured from the printable area's origin, not
// from the paper edge.
struct page_geometry {
    int width, height;          // of the drawing rectangle
    int left, top;              // its top-left corner in page coordinates
    int dpi_x, dpi_y;
};

// Margins are measured from the paper edge, while the device draws from the printable origin, so
// each unprintable strip is subtracted from its margin. Example: phys_w 5100, horz 4800, ox 150
// gives right_strip 150. With 300-pixel margins, width = 4800 - 150 - 150 = 4500 and left = 150.
page_geometry measure_page(HDC dc)
{
    const int horz = GetDeviceCaps(dc, HORZRES), vert = GetDeviceCaps(dc, VERTRES);
    const int phys_w = GetDeviceCaps(dc, PHYSICALWIDTH), phys_h = GetDeviceCaps(dc, PHYSICALHEIGHT);
    const int ox = GetDeviceCaps(dc, PHYSICALOFFSETX), oy = GetDeviceCaps(dc, PHYSICALOFFSETY);
    const int dpi_x = GetDeviceCaps(dc, LOGPIXELSX), dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
    const RECT margin = print_margin_pixels(dc);
    const int left = margin.left, top = margin.top, right = margin.right, bottom = margin.bottom;
    const int right_strip = phys_w - horz - ox;
    const int bottom_strip = phys_h - vert - oy;
    page_geometry g{};
    g.width = horz - (left - ox) - (right - right_strip);
    g.height = vert - (top - oy) - (bottom - bottom_strip);
    // Reserves 0.75 inch below the drawing; title_block fills this from plot_bottom down.
    if (print_title_block)
        g.height = int(g.height - 0.75 * dpi_y);
    g.left = left - ox;
    g.top = top - oy;
    g.dpi_x = dpi_x;
    g.dpi_y = dpi_y;
    return g;
}

// The view fonts at the printer's scale, and back: the text fonts follow the text factor, the
// axes and legend fonts the symbol factor.
struct printed_font {
    HFONT* font;
    LOGFONT* record;
    // Chooses the factor: true takes the text factor, false takes size_factor.
    bool text;
};

const printed_font printed_fonts[] = {
    {&font_view_label, &logfont_view_label, true}, {&font_spring, &logfont_spring, true},
    {&font_value, &logfont_value, true},           {&font_member_text, &logfont_member_text, true},
    {&font_axes, &logfont_axes, false},            {&font_legend, &logfont_legend, false},
};

// Multiplies the stored height in place, truncating toward zero, so a negative height keeps its
// sign. The old handle is deleted before the new one is made. Factor 1.0 rebuilds the font from
// the record as it stands.
void remake_font(const printed_font& f, double factor)
{
    f.record->lfHeight = LONG(std::trunc(f.record->lfHeight * factor));
    if (*f.font)
        DeleteObject(*f.font);
    *f.font = CreateFontIndirect(f.record);
}

// Holds each LOGFONT as it was before scale_up changed the heights. restore writes these back, so
// it is only meaningful after scale_up on the same object.
struct kept_fonts {
    LOGFONT records[std::size(printed_fonts)];

    void scale_up(double text_factor)
    {
        for (std::size_t i = 0; i < std::size(printed_fonts); ++i) {
            records[i] = *printed_fonts[i].record;
            // The symbol fonts read the global size_factor, so print_page must set it before
            // calling this.
            remake_font(printed_fonts[i], printed_fonts[i].text ? text_factor : size_factor);
        }
    }
    void restore()
    {
        for (std::size_t i = 0; i < std::size(printed_fonts); ++i) {
            *printed_fonts[i].record = records[i];
            remake_font(printed_fonts[i], 1.0);
        }
    }
};

// Uses a temporary Arial font of the given pixel height, clipped between x1 and x2. The old font
// is selected back before the new one is deleted, because a selected GDI object cannot be deleted.
void text_in_font(HDC dc, int height, const char* text, int x1, int x2, int y, bool centred)
{
    HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                            "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    if (centred)
        draw_text_centered_clipped(dc, text, x1, x2, y);
    else
        draw_text_left_clipped(dc, text, x1, x2, y);
    SelectObject(dc, old);
    DeleteObject(font);
}

// Draws a box 0.75 inch tall below plot_bottom, in columns of a quarter, a half and a quarter.
// Only the side columns are split into three rows. Example: at dpi_y 600, t = 449, so rows start
// at b, b+149 and b+299. The text height h is 99 and pad is 33.
void title_block(HDC dc, int dpi_y)
{
    const plot_params& p = *pGP;
    const int w = p.plot_right - p.plot_left;
    const int t = int(0.75 * dpi_y - 1);
    const int b = p.plot_bottom;
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, p.plot_left, b, p.plot_right, b + t);
    SelectObject(dc, old_brush);
    const int x1 = p.plot_left + w / 4, x3 = p.plot_left + 3 * w / 4;
    for (int x : {x1, x3}) {
        MoveToEx(dc, x, b, nullptr);
        LineTo(dc, x, b + t);
    }
    for (int y : {b + t / 3, b + 2 * t / 3}) {
        MoveToEx(dc, p.plot_left, y, nullptr);
        LineTo(dc, x1, y);
        MoveToEx(dc, x3, y, nullptr);
        LineTo(dc, p.plot_right, y);
    }
    const int h = (t / 3) * 2 / 3;
    const int pad = h / 3;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const int row[3] = {b + pad, b + t / 3 + pad, b + 2 * t / 3 + pad};
    // The designer goes in the left column's middle row; the left column's top and bottom rows
    // stay empty.
    text_in_font(dc, h, model_designer, p.plot_left + pad, x1 - pad, row[1], false);
    char title[sizeof model_title];
    std::snprintf(title, sizeof title, "%s", model_title);
    // Trailing spaces are trimmed so the centred title is not pushed left. A title made only of
    // spaces becomes empty and is skipped.
    for (std::size_t n = std::strlen(title); n > 0 && title[n - 1] == ' '; --n)
        title[n - 1] = '\0';
    if (title[0])
        text_in_font(dc, h, title, x1, x3, row[0], true);
    if (print_comment[0])
        text_in_font(dc, h, print_comment, x1, x3, row[2], true);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char time_text[time_text_size + 8], date_text[date_text_size + 8];
    format_date_time(now, time_text, date_text);
    const int date_x = p.plot_right - w / 4 + pad;
    text_in_font(dc, h, date_text, date_x, p.plot_right - pad, row[0], false);
    text_in_font(dc, h, time_text, date_x, p.plot_right - pad, row[1], false);
    // Only the part after the last '/' is printed, or the whole path when there is none. It uses a
    // smaller font, half a row high.
    const char* name = std::strrchr(model_path, '/');
    name = name ? name + 1 : model_path;
    text_in_font(dc, (t / 3) / 2, name, date_x, p.plot_right - pad, row[2], false);
}

// Fills the progress dialog with the device name, the resolution and the page. It does nothing
// when the dialog is not open.
void set_monitor_texts(HDC dc, const page_geometry& g)
{
    if (!print_monitor_hwnd)
        return;
    SetDlgItemText(print_monitor_hwnd, 14000, saved_devmode.dmDeviceName);
    char dpi[64];
    std::snprintf(dpi, sizeof dpi, "%d DPI x %d DPI  ", GetDeviceCaps(dc, LOGPIXELSX),
                  GetDeviceCaps(dc, LOGPIXELSY));
    SetDlgItemText(print_monitor_hwnd, 14001, dpi);
    SetDlgItemText(print_monitor_hwnd, 14002, "Page 1");
    (void)g;
}

// The record's own zoom relative to a fresh fit of its screen rectangle.
double view_zoom()
{
    // The save must come first, because fit_view_extents changes the record. Example: a scale of
    // 2.4 against a fitted 1.2 gives a zoom of 2.0. A fitted scale of zero gives 1.0.
    pgp_backup = *pGP;
    fit_view_extents(1, 1.0);
    const double fitted = pGP->scale;
    *pGP = pgp_backup;
    return fitted != 0 ? pGP->scale / fitted : 1.0;
}

void print_page(HWND view, HDC dc)
{
    // Stays set for all the drawing, and is cleared before the record is restored.
    printing = 1;
    const double zoom = view_zoom();
    const page_geometry g = measure_page(dc);
    plot_params& p = *pGP;
    // The plot rectangle is still the screen one here, because view_zoom restored it. The smaller
    // ratio keeps the aspect. Example: a screen of 800x600 and a page of 4500x6000 give 5.625 and
    // 10, so f is 5.625.
    const double sx = double(g.width) / std::max(1, p.plot_right - p.plot_left);
    const double sy = double(g.height) / std::max(1, p.plot_bottom - p.plot_top);
    const double f = std::min(sx, sy);
    size_factor = symbol_scale * f;
    kept_fonts fonts;
    fonts.scale_up(f * text_scale);
    p.plot_left = g.left;
    p.plot_right = g.left + g.width;
    p.plot_top = g.top;
    p.plot_bottom = g.top + g.height;
    // The offsets are zeroed because drawing goes straight to the page, not into the off-screen
    // bitmap.
    p.bitmap_off_x = p.bitmap_off_y = 0;
    // Refits at the saved zoom, so the page frames the view as the screen did.
    fit_view_extents(1, zoom);
    // Equal window and viewport extents make one logical unit equal one printer pixel.
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, g.width, g.height, nullptr);
    SetViewportExtEx(dc, g.width, g.height, nullptr);
    SetAbortProc(dc, print_abort_proc);
    open_printing_dialog(view);
    set_monitor_texts(dc, g);
    EnableWindow(view, FALSE);
    char name[128];
    std::snprintf(name, sizeof name, "%s Graphic", app_title);
    DOCINFO doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = name;
    print_error = 0;
    print_abort = 0;
    // StartDoc returns a positive job number on success.
    const bool started = StartDoc(dc, &doc) >= 1;
    if (!started) {
        MessageBox(view, " StartDoc Error ", "", MB_OK);
    } else {
        // A StartPage failure is only reported; drawing still goes ahead.
        if (StartPage(dc) < 1)
            MessageBox(view, " StartPage Error ", "", MB_OK);
        HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        // The null brush outlines the drawing rectangle without filling it.
        Rectangle(dc, p.plot_left, p.plot_top, p.plot_right, p.plot_bottom);
        SelectObject(dc, old_brush);
        if (print_title_block)
            title_block(dc, g.dpi_y);
        SelectObject(dc, old_pen);
        draw_view(dc, p.plot_left, p.plot_top, p.plot_right, p.plot_bottom);
        if (EndPage(dc) < 1)
            print_error = 1;
    }
    // Cleanup runs whether or not the document started. Stock objects are selected before the pens
    // and brushes are remade, so none of them is still selected in the printer DC when deleted.
    printing = 0;
    size_factor = 1.0;
    *pGP = pgp_backup;
    fonts.restore();
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    delete_pens_brushes();
    create_pens_brushes();
    finish_printed_document(view, dc, started);
    // Redraws the on-screen picture from the restored record.
    if (HWND surface = view_surface(view))
        full_redraw(surface);
}

} // namespace

// Leaving the options dialog without OK, or failing the printer choice, returns without printing.
void print_view_command(HWND view)
{
    RECT r{};
    GetWindowRect(view, &r);
    graphic_print_dialog_at = POINT{r.left + 100, r.top + 60};
    if (DialogBoxParam(app_instance, "PRNDLG", view, graphic_print_dlg_proc, 0) != IDOK)
        return;
    HDC dc = nullptr;
    if (!choose_printer(view, &dc))
        return;
    print_page(view, dc);
}

// The bitmap is 8-bit with the view palette and two pixels larger than the client area. Only the
// client area is copied from the off-screen picture, taken at the current scroll offsets. After
// SetClipboardData succeeds, the clipboard owns the bitmap.
void copy_view_to_clipboard(HWND view)
{
    HWND surface = view_surface(view);
    if (!surface || !OpenClipboard(view))
        return;
    RECT client{};
    GetClientRect(surface, &client);
    HDC screen = GetDC(surface);
    HBITMAP picture = create_view_bitmap(screen, client.right + 2, client.bottom + 2);
    if (!picture) {
        ReleaseDC(surface, screen);
        CloseClipboard();
        MessageBox(view, "Clipboard copy failed!", "Error", MB_ICONERROR);
        return;
    }
    HDC copy = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(copy, picture);
    BitBlt(copy, 0, 0, client.right, client.bottom, pGP->mem_dc, pGP->bitmap_off_x,
           pGP->bitmap_off_y, SRCCOPY);
    SelectObject(copy, old);
    DeleteDC(copy);
    ReleaseDC(surface, screen);
    // The clipboard must be emptied before SetClipboardData, to take ownership of it.
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, picture);
    CloseClipboard();
}
