// The pages of the member detail windows, drawn from the result tables alone: the member page
// with its four small diagrams, and the expanded diagram of one of them.

#include "reports/detail_windows.h"

#include "platform/win.h"

#include "model/codes.h"
#include "model/format.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"
#include "reports/detail_internal.h"
#include "shell/draw_resources.h"
#include "views/view_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr COLORREF navy = RGB(0, 0, 128);
constexpr COLORREF grey = RGB(128, 128, 128);
// Indexed in diagram order (axial, shear, moment, deflection), and in the expanded view by its
// kind less one.
constexpr COLORREF kind_colours[4] = {RGB(0, 0, 255), RGB(255, 255, 0), RGB(0, 255, 0),
                                      RGB(0, 128, 128)};

// Each small diagram sits in a box_w by box_h frame; values are scaled to fit band pixels and
// stations are spread over plot_w pixels.
constexpr int box_w = 275, box_h = 140, band = 89, plot_w = 195;

// round_bias adjusts v before the cast truncates it.
int rounded(double v)
{
    round_bias(&v);
    return int(v);
}

// A label without its trailing blanks.
void trimmed_label(const label_rec& label, char* out, std::size_t size)
{
    // Copies the label, then strips trailing blanks; an all-blank label becomes empty.
    std::snprintf(out, size, "%s", label.text);
    for (std::size_t n = std::strlen(out); n > 0 && out[n - 1] == ' '; --n)
        out[n - 1] = '\0';
}

int text_line_height(HDC dc, HFONT font)
{
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    // The line step including external leading; the previous font is restored.
    return tm.tmHeight + tm.tmExternalLeading;
}

void text_at(HDC dc, HFONT font, COLORREF colour, int x, int y, const char* text)
{
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, colour);
    TextOut(dc, x, y, text, int(std::strlen(text)));
    SelectObject(dc, old);
}

// The height a diagram needs with zero on its axis: all above zero uses max, all below uses -min,
// otherwise both. Max 5 and min 2 give 5; max -1 and min -4 give 4; max 3 and min -2 give 5.
double diagram_span(double max, double min)
{
    if (min > 0)
        return max;
    if (max < 0)
        return -min;
    return max - min;
}

void text_centred(HDC dc, HFONT font, COLORREF colour, int centre_x, int y, const char* text)
{
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
    SetTextColor(dc, colour);
    TextOut(dc, centre_x - size.cx / 2, y, text, int(std::strlen(text)));
    SelectObject(dc, old);
}

SIZE text_size(HDC dc, HFONT font, const char* text)
{
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
    SelectObject(dc, old);
    return size;
}

// Stores the text in the record only when drawing for the screen, so printing leaves the screen's
// strings as they were.
void keep_text(char* out, std::size_t size, const char* text)
{
    if (!printing)
        std::snprintf(out, size, "%s", text);
}

} // namespace

double squared(double v) { return v * v; }

void member_label_text(int member, char* out, std::size_t size)
{
    // A member outside 0..member_count-1 gives an empty string whenever size allows one.
    if (member >= 0 && member < member_count)
        trimmed_label(beam_label[member], out, size);
    else if (size)
        out[0] = '\0';
}

extremes find_extremes(const double* v, int count)
{
    // count must be at least 1, since v[0] seeds both ends. Comparisons are strict, so ties keep
    // the earliest index.
    extremes e{v[0], v[0], 0, 0};
    for (int i = 1; i < count; ++i) {
        if (v[i] > e.max) {
            e.max = v[i];
            e.imax = i;
        }
        if (v[i] < e.min) {
            e.min = v[i];
            e.imin = i;
        }
    }
    return e;
}

void line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// At least 2, so i / (points - 1) never divides by zero, and no more than the slots a record
// holds.
int station_count() { return std::clamp(result_points, 2, detail_station_slots); }

// The result tables hold result_points records per member in blocks; a block belongs to the member
// named in its first record, and the first matching block wins. With no block or no table the
// stations read 0, and only the first points slots are written.
void fetch_member_section_results(int member, double* axial, double* shear, double* moment,
                                  double* deflection)
{
    const int points = std::clamp(result_points, 0, detail_station_slots);
    const force_rec* forces = nullptr;
    const disp_rec* disps = nullptr;
    for (int b = 0; b < member_count; ++b) {
        if (force_results && !forces && force_results[b * result_points].member == member)
            forces = force_results + b * result_points;
        if (disp_results && !disps && disp_results[b * result_points].member == member)
            disps = disp_results + b * result_points;
    }
    for (int i = 0; i < points; ++i) {
        axial[i] = forces ? forces[i].axial : 0;
        shear[i] = forces ? forces[i].shear_y : 0;
        moment[i] = forces ? forces[i].moment_z : 0;
        deflection[i] = disps ? disps[i].dy : 0;
    }
}

// Takes the largest span of the first three arrays, or the first two when count is 2, and scales
// it to height. Spans within model_tolerance keep scale 1; a span of 178 with height 89 gives 0.5.
void diagram_scale(int count, const double* a1, const double* a2, const double* a3, int height,
                   double* scale)
{
    const double* arrays[3] = {a1, a2, a3};
    double largest = 0;
    for (int k = 0; k < (count > 2 ? 3 : 2); ++k) {
        const extremes e = find_extremes(arrays[k], result_points);
        const double span = diagram_span(e.max, e.min);
        if (k == 0 || span > largest)
            largest = span;
    }
    *scale = squared(largest) < squared(model_tolerance) ? 1.0 : height / largest;
}

void draw_detail_diagram(HDC dc, int x, int y, const double* v, const char* letter,
                         const char* unit, COLORREF colour, double scale, int height, int filled,
                         double length, char* max_text, char* min_text)
{
    // At least 2 stations, so the x spacing and the station positions never divide by zero.
    const int points = std::clamp(result_points, 2, detail_station_slots);
    if (max_text)
        max_text[0] = '\0';
    if (min_text)
        min_text[0] = '\0';
    const int th = text_line_height(dc, font_report_header);
    HPEN box_pen = CreatePen(PS_SOLID, 1, grey);
    HGDIOBJ old_pen = SelectObject(dc, box_pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, x, y, x + box_w, y + box_h);

    extremes e = find_extremes(v, points);
    // A square below 1e-16 means an absolute value under 1e-8, which counts as zero so that noise
    // earns no Max or Min label.
    if (squared(e.max) < 1e-16)
        e.max = 0;
    if (squared(e.min) < 1e-16)
        e.min = 0;
    const double span = diagram_span(e.max, e.min);
    // Centres the span in height, then drops the baseline by the positive part. With height 89,
    // max 10, min -10 and scale 4.45, span 20 fills 89 pixels and offset is 0 + 44.5, so base_y =
    // y + 22 + rounded(44.5) and the peak lands at y + 22.
    double offset = (height - span * scale) / 2;
    if (e.max > 0)
        offset += e.max * scale;
    const int base_y = y + 22 + rounded(offset);
    const int x_start = x + 40;
    // A flat diagram draws no curve and no Max or Min text, only its letter, unit and baseline.
    const bool curve = squared(span) >= 1e-16;

    POINT pts[detail_station_slots];
    int top = base_y, bottom = base_y;
    if (curve) {
        for (int i = 0; i < points; ++i) {
            const double value = squared(v[i]) < 1e-16 ? 0 : v[i];
            pts[i].x = x_start + rounded(double(i) * plot_w / (points - 1));
            pts[i].y = base_y - rounded(value * scale);
            // top and bottom follow the highest and lowest plotted points, so Max sits just above
            // the curve and Min just below it.
            top = i == 0 ? pts[i].y : std::min(top, int(pts[i].y));
            bottom = i == 0 ? pts[i].y : std::max(bottom, int(pts[i].y));
        }
        HPEN pen = CreatePen(PS_SOLID, filled ? 1 : 2, colour);
        SelectObject(dc, pen);
        if (filled) {
            HBRUSH brush = CreateSolidBrush(colour);
            SelectObject(dc, brush);
            for (int i = 1; i < points; ++i) {
                // Each segment becomes a quadrilateral down to the baseline, filling the area
                // between the curve and the axis.
                const POINT quad[4] = {pts[i - 1], pts[i], {pts[i].x, base_y},
                                       {pts[i - 1].x, base_y}};
                Polygon(dc, quad, 4);
            }
            SelectObject(dc, GetStockObject(NULL_BRUSH));
            DeleteObject(brush);
        } else {
            Polyline(dc, pts, points);
        }
        // box_pen is reselected so the curve pen can be deleted, which also means the baseline and
        // outline below are drawn in the box's grey.
        SelectObject(dc, box_pen);
        DeleteObject(pen);

        char text[120];
        char at[40];
        if (e.max != 0) {
            // The station index becomes a distance along the member: length 12 with 11 stations
            // and imax 5 gives 6.
            std::snprintf(at, sizeof at, "%s", format_result_value(length * e.imax / (points - 1)));
            std::snprintf(text, sizeof text, "Max: %s at %s %s", format_result_value(e.max), at,
                          units_labels[ul_length]);
            text_at(dc, font_report_header, black, x + th / 2, top - th - th / 2, text);
            // The caller's buffers are taken to hold 120 characters, the size of text.
            if (max_text)
                std::snprintf(max_text, 120, "%s", text);
        }
        // Min is shown only when it is nonzero and differs from Max.
        if (e.min != 0 && e.min != e.max) {
            std::snprintf(at, sizeof at, "%s", format_result_value(length * e.imin / (points - 1)));
            std::snprintf(text, sizeof text, "Min: %s at %s %s", format_result_value(e.min), at,
                          units_labels[ul_length]);
            text_at(dc, font_report_header, black, x + th / 2, bottom + th / 2, text);
            if (min_text)
                std::snprintf(min_text, 120, "%s", text);
        }
    }

    HGDIOBJ old_font = SelectObject(dc, font_report_header);
    SIZE letter_size{};
    GetTextExtentPoint32(dc, letter, int(std::strlen(letter)), &letter_size);
    SelectObject(dc, old_font);
    // The letter ends half a line before the plot starts and the unit begins half a line after it
    // ends, both centred on the baseline.
    text_at(dc, font_report_header, dark_red, x_start - letter_size.cx - th / 2, base_y - th / 2,
            letter);
    text_at(dc, font_report_header, dark_red, x_start + plot_w + th / 2, base_y - th / 2, unit);

    line(dc, x_start, base_y, x_start + plot_w, base_y);
    // Filled diagrams get an outline: both end verticals and the curve itself.
    if (filled && curve) {
        line(dc, x_start, base_y, x_start, pts[0].y);
        line(dc, x_start + plot_w, base_y, x_start + plot_w, pts[points - 1].y);
        Polyline(dc, pts, points);
    }
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(box_pen);
}

void draw_beam_detail(detail_rec* d, HDC dc, int* page_height, int x0, int y0)
{
    double length = 0;
    member_length(d->member, &length);
    SetBkMode(dc, TRANSPARENT);
    // A member too short to plot shows a notice. On screen the hit areas and texts are also
    // cleared, so diagram_row_at finds no row.
    if (length <= model_tolerance) {
        text_at(dc, font_report, dark_red, x0 + 10, y0 + 10, "Zero Length Member");
        if (!printing) {
            std::fill(std::begin(d->col_x), std::end(d->col_x), 0);
            std::fill(std::begin(d->row_y), std::end(d->row_y), 0);
            for (int k = 0; k < 4; ++k)
                d->max_text[k][0] = d->min_text[k][0] = '\0';
        }
        *page_height = 500;
        return;
    }
    // values[0..3] receive axial, shear, moment and deflection, the order the diagrams use.
    fetch_member_section_results(d->member, d->values[0], d->values[1], d->values[2],
                                 d->values[3]);
    const int t1 = text_line_height(dc, font_section_title);
    const int t2 = text_line_height(dc, font_report);
    int y = y0 + 15;
    char label[label_width + 1];
    member_label_text(d->member, label, sizeof label);
    text_at(dc, font_report, black, x0 + 10, y, "Member:");
    text_at(dc, font_section_title, dark_red, x0 + 65, y, label);

    y += t1 + t1 / 2;
    char text[120];
    std::snprintf(text, sizeof text, "%s %s", format_result_value(length), units_labels[ul_length]);
    const bm_rec& b = bm_data[d->member];
    char i_label[label_width + 1] = "", j_label[label_width + 1] = "";
    if (b.i_joint >= 1 && b.i_joint <= joint_count)
        trimmed_label(node_label[b.i_joint - 1], i_label, sizeof i_label);
    if (b.j_joint >= 1 && b.j_joint <= joint_count)
        trimmed_label(node_label[b.j_joint - 1], j_label, sizeof j_label);
    const char* names[3] = {"Length:", "I Joint:", "J Joint:"};
    const char* values[3] = {text, i_label, j_label};
    for (int k = 0; k < 3; ++k) {
        text_at(dc, font_report, black, x0 + 10, y + k * t2, names[k]);
        text_at(dc, font_report_header, navy, x0 + 65, y + k * t2, values[k]);
    }

    y += 3 * t2 + t2 / 2;
    // The tops are box_h apart, so the four frames touch.
    const int tops[4] = {y + 20, y + 160, y + 300, y + 440};
    // Hit areas are recorded only for the screen, where x0 and y0 match the bitmap that the mouse
    // is tested against.
    if (!printing) {
        d->col_x[0] = x0 + 10;
        d->col_x[1] = x0 + 285;
        for (int k = 0; k < 4; ++k)
            d->row_y[k] = tops[k];
        d->row_y[4] = tops[3] + box_h;
    }
    double force_scale = 1, moment_scale = 1, deflection_scale = 1;
    // Axial and shear share one force scale, taken from both arrays, so their heights compare;
    // moment and deflection each get their own scale.
    diagram_scale(3, d->values[0], d->values[1], d->values[1], band, &force_scale);
    diagram_scale(3, d->values[2], d->values[2], d->values[2], band, &moment_scale);
    diagram_scale(2, d->values[3], d->values[3], d->values[3], band, &deflection_scale);
    const char* letters[4] = {"A", "V", "M", "D"};
    const char* units[4] = {units_labels[ul_force], units_labels[ul_force],
                            units_labels[ul_moment], units_labels[ul_deflection]};
    const double scales[4] = {force_scale, force_scale, moment_scale, deflection_scale};
    for (int k = 0; k < 4; ++k)
        draw_detail_diagram(dc, x0 + 10, tops[k], d->values[k], letters[k], units[k],
                            kind_colours[k], scales[k], band, k < 3, length,
                            printing ? nullptr : d->max_text[k],
                            printing ? nullptr : d->min_text[k]);
    *page_height = tops[3] + 170 - y0;
    if (printing) {
        HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        // The printed frame uses content_h from the last screen drawing, not the height just
        // computed.
        Rectangle(dc, x0, y0, x0 + 570, y0 + d->content_h);
        SelectObject(dc, old_brush);
        SelectObject(dc, old_pen);
    }
}

void draw_expand_diagram(expand_rec* e, HDC dc, int x0, int y0)
{
    const int points = station_count();
    const double* v = e->values;
    SetBkMode(dc, TRANSPARENT);
    double top = 0, bottom = 0;
    // top and bottom start at 0, so zero always lies within the axis.
    for (int i = 0; i < points; ++i) {
        top = std::max(top, v[i]);
        bottom = std::min(bottom, v[i]);
    }
    const double span = top - bottom;
    // The grid step is span * 10 / 81 cut to three significant digits. Span 81 gives s0 10,
    // exponent -1 and step 10; span 50 gives s0 about 6.1728, exponent -2 and step 6.17. A flat
    // curve takes s0 as 1.
    double s0 = span / 9 + span / 81;
    if (span == 0 || s0 == 0)
        s0 = 1;
    const int exponent = int(std::trunc(std::log10(s0))) - 2;
    const double f = 1 / std::pow(10.0, exponent);
    double step = std::trunc(s0 * f) / f;
    if (step <= 0)
        step = s0;
    const double quotient = top / step;
    // n rounds top / step up: top 30 and step 6.17 give 4.86, so n is 5 and the axis tops out at
    // 30.85.
    const int n = int(std::trunc(quotient)) + (quotient != std::trunc(quotient) ? 1 : 0);
    const double axis_top = step * n;

    char label[label_width + 1];
    member_label_text(e->member, label, sizeof label);
    char text[400];
    std::snprintf(text, sizeof text, "Member %s", label);
    SIZE title = text_size(dc, font_detail_title, text);
    text_at(dc, font_detail_title, navy, x0 + (grid_w - title.cx) / 2, y0 - 2 * title.cy - 4, text);

    int label_h = 0;
    // Eleven location labels, one every 60 pixels, with the ends given exactly as 0 and the
    // length.
    for (int i = 0; i <= 10; ++i) {
        const double at = i == 0 ? 0 : i == 10 ? e->length : e->length * i / 10;
        const char* t = format_input_value(at);
        label_h = text_size(dc, font_detail_label, t).cy;
        text_centred(dc, font_detail_label, black, x0 + 60 * i, y0 + 214, t);
    }
    int leftmost = x0;
    // Eleven value labels run from axis_top down one step per 20-pixel grid row, each ending 14
    // pixels left of the grid; leftmost tracks the widest, to place the vertical title.
    for (int i = 0; i <= 10; ++i) {
        double value = axis_top - step * i;
        if (squared(value) < 1e-16)
            value = 0;
        char t[40];
        std::snprintf(t, sizeof t, "%s", format_input_value(value));
        const SIZE size = text_size(dc, font_detail_label, t);
        const int x = x0 - size.cx - 14;
        leftmost = std::min(leftmost, x);
        text_at(dc, font_detail_label, black, x, y0 + 20 * i - size.cy / 2, t);
        keep_text(e->value_labels[i], sizeof e->value_labels[i], t);
    }
    std::snprintf(text, sizeof text, "Member Location (%s)", units_labels[ul_length]);
    SIZE size = text_size(dc, font_detail_title, text);
    text_at(dc, font_detail_title, navy, x0 + (grid_w - size.cx) / 2, y0 + label_h + 218, text);
    keep_text(e->location_title, sizeof e->location_title, text);
    std::snprintf(text, sizeof text, "%s (%s)", e->kind_name, e->unit);
    size = text_size(dc, font_detail_vertical, text);
    text_at(dc, font_detail_vertical, navy, leftmost - 3 * size.cy / 2,
            y0 + size.cx + (grid_h - size.cx) / 2, text);
    keep_text(e->value_title, sizeof e->value_title, text);

    // Zero lies n rows down the grid, and a value rises 20 pixels per step above it.
    const int base_y = y0 + 20 * n;
    POINT pts[detail_station_slots];
    for (int i = 0; i < points; ++i) {
        const double value = squared(v[i]) < 1e-16 ? 0 : v[i];
        pts[i].x = x0 + rounded(double(i) * grid_w / (points - 1));
        pts[i].y = base_y - rounded(value * 20 / step);
    }
    const COLORREF colour = kind_colours[e->kind - 1];
    // Only deflection is drawn as a thick line; the other kinds are filled to the axis.
    const bool filled = e->kind != detail_deflection;
    HPEN pen = CreatePen(PS_SOLID, filled ? 1 : 2, colour);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (filled) {
        HBRUSH brush = CreateSolidBrush(colour);
        SelectObject(dc, brush);
        for (int i = 1; i < points; ++i) {
            const POINT quad[4] = {pts[i - 1], pts[i], {pts[i].x, base_y}, {pts[i - 1].x, base_y}};
            Polygon(dc, quad, 4);
        }
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        DeleteObject(brush);
    } else {
        Polyline(dc, pts, points);
    }
    // The grid prints black and shows light grey on screen.
    HPEN grid_pen = CreatePen(PS_SOLID, 1, printing ? black : RGB(192, 192, 192));
    SelectObject(dc, grid_pen);
    for (int i = 0; i <= 10; ++i) {
        line(dc, x0 + 60 * i, y0, x0 + 60 * i, y0 + 210);
        line(dc, x0 - 10, y0 + 20 * i, x0 + grid_w, y0 + 20 * i);
    }
    HPEN zero_pen = CreatePen(PS_SOLID, 2, black);
    SelectObject(dc, zero_pen);
    line(dc, x0, base_y, x0 + grid_w, base_y);
    HPEN outline_pen = CreatePen(PS_SOLID, 1, black);
    SelectObject(dc, outline_pen);
    if (filled) {
        line(dc, x0, base_y, x0, pts[0].y);
        line(dc, x0 + grid_w, base_y, x0 + grid_w, pts[points - 1].y);
        Polyline(dc, pts, points);
    }
    const int marked[2] = {e->absmax_index, e->other_index};
    for (int k = 0; k < 2; ++k) {
        // Both marked stations are clamped into range. Each label is centred on its point, kept
        // within the grid width, and placed above for values of zero or more, below otherwise.
        const int i = std::clamp(marked[k], 0, points - 1);
        char t[40];
        std::snprintf(t, sizeof t, "%s", format_input_value(v[i]));
        const SIZE s = text_size(dc, font_detail_title, t);
        const int x = std::clamp(int(pts[i].x) - s.cx / 2, x0, std::max(x0, x0 + grid_w - s.cx));
        const int y = v[i] >= 0 ? pts[i].y - s.cy - 4 : pts[i].y + 4;
        text_at(dc, font_detail_title, black, x, y, t);
        keep_text(e->extreme_labels[k], sizeof e->extreme_labels[k], t);
    }
    if (printing) {
        SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, x0 - 100, y0 - 40, x0 + 640, y0 + 260);
    }
    // The old pen and brush go back before the four pens are deleted, so no pen is deleted while
    // still selected.
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    for (HPEN p : {pen, grid_pen, zero_pen, outline_pen})
        DeleteObject(p);
}

