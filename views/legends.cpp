#include "views/legends.h"

#include "platform/win.h"

#include "model/records.h"
#include "model/units.h"
#include "shell/draw_resources.h"
#include "views/plot_params.h"
#include "views/projection.h"
#include "views/view_windows.h"
#include "views/view_colours.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The line pitch of font in dc is its height plus its external leading; the dc's previous font is
// selected back before returning.
int line_height(HDC dc, HFONT font)
{
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    return tm.tmHeight + tm.tmExternalLeading;
}

// A printed margin: the screen value times size_factor, rounded.
int scaled(int pixels)
{
    // Example: 10 pixels at size_factor 4.2 gives int(42.4999) = 42.
    return printing ? int(pixels * size_factor + 0.4999) : pixels;
}

// The white-edged black box is drawn only on screen, and only when the black background option is
// 1.
bool black_box()
{
    return opt(black_background) == 1 && !printing;
}

void black_frame(HDC dc, int x0, int y0, int width, int height)
{
    // The box has a white pen outline and a black fill; the dc's earlier pen and brush are put
    // back.
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(WHITE_PEN));
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, x0, y0, x0 + width, y0 + height);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
}

std::vector<std::string> plot_info_lines()
{
    std::vector<std::string> lines;
    // With no results there are no lines, so plot_info_height gives 0.
    if (!results_present)
        return lines;
    char text[200];
    const int kind = opt(diagram);
    // Diagram kinds 1 and 2 name the force units and kind 6 the moment units; any of the low six
    // reaction bits adds one line with both.
    if (kind == 1 || kind == 2) {
        std::snprintf(text, sizeof text, kind == 1 ? "Member Axial Forces (%s)" : "Member Shear Forces (%s)",
                      units_labels[ul_force]);
        lines.push_back(text);
    } else if (kind == 6) {
        std::snprintf(text, sizeof text, "Member Bending Moments (%s)", units_labels[ul_moment]);
        lines.push_back(text);
    }
    if (opt(reactions) & 0x3f) {
        std::snprintf(text, sizeof text, "Reaction units are %s and %s", units_labels[ul_force],
                      units_labels[ul_moment]);
        lines.push_back(text);
    }
    return lines;
}

// Makes the record of the view window (the legend's grandparent) current for one message.
template <typename Handle>
LRESULT with_view_record(HWND hwnd, Handle handle)
{
    // kept is put back after the handler returns, so pGP is unchanged outside the message.
    plot_params* kept = pGP;
    auto* record = reinterpret_cast<plot_params*>(
        GetWindowLongPtr(GetParent(GetParent(hwnd)), GWL_USERDATA));
    // Without a record pGP stays as it was and the handler is told false.
    if (record)
        pGP = record;
    const LRESULT result = handle(record != nullptr);
    pGP = kept;
    return result;
}

void paint_legend(HWND hwnd, bool member)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    int height = 0;
    if (member) {
        // The height is measured first because the draw function sizes its box from it; drawing
        // then overwrites it.
        member_legend_height(dc, GetParent(hwnd), &height);
        draw_member_legend(dc, &height, 0, 0);
    } else {
        plot_info_height(dc, &height);
        draw_plot_info(dc, &height, 0, 0);
    }
    EndPaint(hwnd, &ps);
}

LRESULT legend_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool member)
{
    return with_view_record(hwnd, [&](bool has_record) -> LRESULT {
        switch (message) {
        // WM_CREATE requests a full repaint and does not reach DefWindowProc.
        case WM_CREATE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case WM_PAINT:
            // Without a view record the paint falls to DefWindowProc instead of drawing.
            if (!has_record)
                break;
            paint_legend(hwnd, member);
            return 0;
        // Commands are passed on to the legend's parent window.
        case WM_COMMAND: return SendMessage(GetParent(hwnd), message, wParam, lParam);
        default: break;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    });
}

} // namespace

int member_legend_wanted(int id)
{
    // Any other id, a null pGP, or other member mode or end-mark settings give 0.
    return id == view_member_legend_id && pGP && opt(member_mode) == 1 && opt(end_marks) == 2 ? 1 : 0;
}

void member_legend_height(HDC dc, HWND, int* height)
{
    // Example: a line of 16 gives 32 + 8 + 6 = 46.
    const int line = line_height(dc, font_legend);
    *height = 2 * line + line / 2 + 6;
}

void draw_member_legend(HDC dc, int* height, int x0, int y0)
{
    const int line = line_height(dc, font_legend);
    const int half = line / 2;
    const int top = scaled(2), left = scaled(10);
    const bool black = black_box();
    // The box is 2 narrower than the legend width, which is scaled only when printing, and 3
    // shorter than *height.
    if (black)
        black_frame(dc, x0, y0, (printing ? scaled(member_legend_width) : member_legend_width) - 2,
                    *height - 3);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old_font = SelectObject(dc, font_legend);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(black ? WHITE_PEN : BLACK_PEN));
    SetTextColor(dc, black ? RGB(255, 255, 255) : RGB(0, 0, 0));
    int y = y0 + top;
    const int x = x0 + left;
    const std::pair<COLORREF, const char*> keys[] = {{RGB(255, 0, 0), "I End"},
                                                     {RGB(0, 0, 255), "J End"}};
    for (const auto& [colour, text] : keys) {
        HBRUSH brush = CreateSolidBrush(colour);
        HGDIOBJ old_brush = SelectObject(dc, brush);
        // Each swatch is a line-tall square outlined in the current pen, with its text starting
        // left pixels past it.
        Rectangle(dc, x, y, x + line, y + line);
        SelectObject(dc, old_brush);
        DeleteObject(brush);
        TextOut(dc, x + line + left, y, text, int(std::string(text).size()));
        y += line;
    }
    SelectObject(dc, old_pen);
    SelectObject(dc, old_font);
    *height = y - y0 + half;
}

void plot_info_height(HDC dc, int* height)
{
    const std::vector<std::string> lines = plot_info_lines();
    if (lines.empty()) {
        *height = 0;
        return;
    }
    const int line = line_height(dc, font_view_label);
    // This uses the same rounding as scaled(): a 2 top margin, one line per text line, and a 4
    // bottom margin. For example, two lines of 16 on screen give 38, the same height
    // draw_plot_info reports (2 + 32 + 4).
    int h = printing ? int(2 * size_factor + 0.4999) : 2;
    h += line * int(lines.size());
    h = printing ? int(4 * size_factor + 0.4999 + h) : h + 4;
    *height = h;
}

void draw_plot_info(HDC dc, int* height, int x0, int y0)
{
    const std::vector<std::string> lines = plot_info_lines();
    const int line = line_height(dc, font_view_label);
    const int top = scaled(2), left = scaled(10);
    const bool black = black_box();
    if (black)
        black_frame(dc, x0, y0, plot_info_width - 2, *height - 3);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old_font = SelectObject(dc, font_view_label);
    // The text is white on the black box and dark blue otherwise.
    SetTextColor(dc, black ? RGB(255, 255, 255) : RGB(0, 0, 0x80));
    int y = y0 + top;
    for (const std::string& text : lines) {
        TextOut(dc, x0 + left, y, text.c_str(), int(text.size()));
        y += line;
    }
    SelectObject(dc, old_font);
    *height = y - y0 + 2 * top;
}

LRESULT member_legend_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return legend_proc(hwnd, message, wParam, lParam, true);
}

LRESULT plot_info_legend_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return legend_proc(hwnd, message, wParam, lParam, false);
}
