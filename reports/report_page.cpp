// The page frame of the printed report (header, footer, page breaks) and its cell writers.
#include "reports/report_sections.h"

#include "model/format.h"
#include "model/preferences.h"
#include "model/file.h"
#include "model/records.h"
#include "model/text_copy.h"
#include "platform/win.h"
#include "reports/report_options.h"
#include "shell/draw_resources.h"
#include "shell/print_progress.h"
#include "shell/startup.h"
#include "shell/text_helpers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Only report_page_break reads and changes this here: it clears it before EndPage and sets it
// again after a successful StartPage.
int report_page_open = 0;

namespace {

// The width depends on the font currently selected in dc, so callers select the font before
// measuring.
int text_width(HDC dc, const std::string& text)
{
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
    return size.cx;
}

void text_at(HDC dc, int x, int y, const std::string& text)
{
    TextOut(dc, x, y, text.c_str(), int(text.size()));
}

// Draws with whatever pen is selected; after LineTo the current position is left at (x2, y).
void rule(HDC dc, int x1, int x2, int y)
{
    MoveToEx(dc, x1, y, nullptr);
    LineTo(dc, x2, y);
}

// A double rule of the 2-pixel pen at y and y + 3.
void double_rule(HDC dc, int x1, int x2, int y)
{
    // The 2-pixel pen stays selected after return, so later lines drawn by the caller use it too.
    SelectObject(dc, black_pen_2);
    rule(dc, x1, x2, y);
    rule(dc, x1, x2, y + 3);
}

// font stays selected in dc after return; the step is the cell height plus the external leading.
int line_step(HDC dc, HFONT font)
{
    SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    return tm.tmHeight + tm.tmExternalLeading;
}

// The logical-to-device scale of the report page.
double page_scale()
{
    // The isotropic mapping uses one scale for both axes, taken from the smaller viewport extent;
    // e.g. a 2400 x 3000 viewport over 1000 page units gives 2.4 device units per logical unit. A
    // non-positive result falls back to 1, so the footer's division by it stays finite.
    const double s =
        std::min(report_viewport_width, report_viewport_height) / double(report_page_units);
    return s > 0 ? s : 1.0;
}

// Selects font_report_small and moves y down by 1 when text is wider than the column less 2;
// answers whether it did.
bool narrow_when_wide(HDC dc, const std::string& text, int column_width, int* y)
{
    // The 2 spare units leave one unit of margin on each side. When the text fits, the caller's
    // font stays selected; otherwise the small font stays selected on return.
    if (text_width(dc, text) <= column_width - 2)
        return false;
    SelectObject(dc, font_report_small);
    *y += 1;
    return true;
}

} // namespace

const char* trim_label(const char* text, int mode)
{
    // The returned pointer stays valid after return, so callers copy it, as print_label_cell does
    // into a std::string, before calling again.
    static std::string trimmed;
    trimmed = text ? text : "";
    if (mode == 1 || mode == 2)
        while (!trimmed.empty() && trimmed.back() == ' ')
            trimmed.pop_back();
    if (mode == 0 || mode == 2)
        trimmed.erase(0, std::min(trimmed.find_first_not_of(' '), trimmed.size()));
    return trimmed.c_str();
}

void print_label_cell(HDC dc, const char* text, int x1, int x2, int y)
{
    SelectObject(dc, font_report);
    std::string cell = trim_label(text, 2);
    const int width = x2 - x1;
    // Truncation runs only when the text is still too wide in the small font. Characters come off
    // the end until at least 7 units are left for "...", and the shortened text is drawn
    // left-aligned one unit in instead of centred.
    if (narrow_when_wide(dc, cell, width, &y) && text_width(dc, cell) > width) {
        while (!cell.empty() && width - text_width(dc, cell) < 7)
            cell.pop_back();
        cell += "...";
        text_at(dc, x1 + 1, y, cell);
    } else {
        draw_text_centered(dc, cell.c_str(), x1, x2, y);
    }
    // Restores the normal font, because narrow_when_wide may have left the small font selected.
    SelectObject(dc, font_report);
}

void print_number_cell(HDC dc, double value, int x1, int x2, int y)
{
    SelectObject(dc, font_report);
    // Numbers are never shortened. A wide number switches to the small font and is still drawn
    // centred.
    const std::string cell = trim_label(format_input_value(value), 2);
    narrow_when_wide(dc, cell, x2 - x1, &y);
    draw_text_centered(dc, cell.c_str(), x1, x2, y);
    SelectObject(dc, font_report);
}

void print_page_header(HDC dc, int left, int right, int* y, int mode)
{
    SetTextColor(dc, 0x000000);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char time_text[time_text_size + 8] = "", date_text[date_text_size + 8] = "";
    format_date_time(now, time_text, date_text);
    // h is the small header font's line step, and it spaces every header line, including the lines
    // drawn in font_report.
    const int h = line_step(dc, font_header_small);
    const std::string title = without_trailing_blanks(model_title);
    // last_line ends as the y of the lowest header line: *y in mode 1 and two steps lower in every
    // other mode. The double rule is placed from it.
    int last_line = *y;
    if (mode == 1) {
        if (!title.empty()) {
            SelectObject(dc, font_header_small);
            draw_text_centered(dc, title.c_str(), left, right, *y);
        }
        if (report_datetime == 1) {
            SelectObject(dc, font_report);
            text_at(dc, right - 20 - text_width(dc, date_text), *y, date_text);
        }
    } else {
        const char* checked = "Checked By:_____";
        SelectObject(dc, font_report);
        // The date, time and "Checked By" texts share one left edge, the leftmost of their
        // right-aligned positions, so the widest of them ends 20 units from right.
        const int column = std::min({right - 20 - text_width(dc, date_text),
                                     right - 20 - text_width(dc, time_text),
                                     right - 20 - text_width(dc, checked)});
        if (report_datetime == 1)
            text_at(dc, column, *y, date_text);
        const int line2 = *y + h;
        text_at(dc, left + 20, line2, "Designer");
        text_at(dc, left + 90, line2, ":");
        if (report_datetime == 1)
            text_at(dc, column, line2, time_text);
        SelectObject(dc, font_report_header);
        text_at(dc, left + 100, line2, model_designer);
        last_line = *y + 2 * h;
        if (!title.empty())
            draw_text_centered(dc, title.c_str(), left, right, last_line);
        SelectObject(dc, font_report);
        text_at(dc, column, last_line, checked);
    }
    // For example, h = 20 and *y = 100 in mode 1 put the rule at 130 and return *y = 150.
    const int r = last_line + h + h / 2;
    double_rule(dc, left + 2, right - 2, r);
    *y = r + h;
}

void print_page_footer(HDC dc, int footer_reserve, int left, int top, int right, int page)
{
    SetTextColor(dc, 0x000000);
    SelectObject(dc, font_report);
    // The page bottom in logical units is the viewport height over the scale, counted from top.
    // For example, top 0, height 3000 and scale 3 give 1000; with footer_reserve 30 the rule lands
    // at 972 and the text at 980.
    const double bottom = top + report_viewport_height / page_scale();
    const int yr = int(bottom - footer_reserve + 2.0);
    double_rule(dc, left + 2, right - 2, yr);
    const int yt = int(bottom - (2 * footer_reserve) / 3);
    char version[app_title_size + 64];
    // The trailing blanks in version pad the gap before the path, which is drawn directly after
    // version_width.
    std::snprintf(version, sizeof version, "%s Version %s      ", app_title, display_version);
    text_at(dc, left + 20, yt, version);
    const std::string page_text = "Page " + std::to_string(page);
    text_at(dc, right - 20 - text_width(dc, page_text), yt, page_text);
    const int version_width = text_width(dc, version);
    // room is the width between the version text and the page text, less the two 20-unit margins.
    const int room = right - left - version_width - text_width(dc, page_text) - 40;
    std::string path = model_path;
    // Directory names give way to "..." from the left until the path fits; the file name
    // always stays.
    for (std::size_t pass = 0; text_width(dc, " [" + path + "] ") > room; ++pass) {
        std::size_t slash = std::string::npos;
        // Pass p stops at the (p+1)-th slash, so each pass collapses the directory after those
        // already shortened. For example, a/b/c/f.txt becomes a/.../c/f.txt and then
        // a/.../.../f.txt. The first segment stays, and the loop also ends when nothing is left to
        // collapse, even if the path still does not fit.
        for (std::size_t k = 0, from = 0; k <= pass; ++k, from = slash + 1) {
            slash = path.find('/', from);
            if (slash == std::string::npos)
                break;
        }
        if (slash == std::string::npos)
            break;
        const std::size_t next = path.find('/', slash + 1);
        if (next == std::string::npos)
            break;
        path.replace(slash + 1, next - slash - 1, "...");
    }
    text_at(dc, left + 20 + version_width, yt, " [" + path + "] ");
}

void report_page_break(HDC dc, int* y, int needed, int* page, int top, int left, int right,
                       int footer_reserve, int header_mode)
{
    const double s = page_scale();
    // The test is made in device units. For example, scale 3, top 50, *y 900, needed 30 and
    // reserve 30 give 2790 + 90 - 150 = 2730, which fits a viewport height of 3000, so no break
    // happens.
    const int d = int((*y + needed) * s) + int(footer_reserve * s) - int(top * s);
    if (d < report_viewport_height)
        return;
    // The footer is drawn while the full page is still started, before EndPage.
    print_page_footer(dc, footer_reserve, left, top, right, *page);
    if (report_page_open) {
        report_page_open = 0;
        if (EndPage(dc) <= 0)
            print_error = 1;
    }
    // After an abort or error, neither the page number nor *y changes and no page is started;
    // callers check the flags themselves.
    if (print_abort || print_error)
        return;
    *page += 1;
    if (print_monitor_hwnd) {
        char text[32];
        std::snprintf(text, sizeof text, "Page %d", *page);
        SetDlgItemText(print_monitor_hwnd, 14002, text);
    }
    if (StartPage(dc) >= 1)
        report_page_open = 1;
    else
        print_error = 1;
    if (print_abort || print_error)
        return;
    // The mapping and background mode are set again for each new page, so every page draws at the
    // scale page_scale computes.
    SetMapMode(dc, MM_ISOTROPIC);
    SetBkMode(dc, TRANSPARENT);
    SetWindowExtEx(dc, report_page_units, report_page_units, nullptr);
    SetViewportExtEx(dc, report_viewport_width, report_viewport_height, nullptr);
    *y = top;
    if (header_mode != 0)
        print_page_header(dc, left, right, y, header_mode);
}
