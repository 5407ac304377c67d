/*
 * Measures and draws single lines of text inside a horizontal box on a device context, formats a
 * date and a 12-hour time into caller buffers, and finds the first non-blank character. Both
 * clipped drawers share draw_clipped, which drops characters from the end until the rest plus
 * "..." fits.
 */
#include "shell/text_helpers.h"

#include "model/text_copy.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int text_width(HDC dc, const std::string& text)
{
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
    return size.cx;
}

// centred: the free room is shared on both sides, else it all lies to the right.
void draw_clipped(HDC dc, const char* text, int x1, int x2, int y, bool centred)
{
    // Its first character is never removed.
    std::string rest = without_trailing_blanks(text, 1);
    // The free room is halved only when centring; left-aligned text uses it just to test the fit.
    const int divisor = centred ? 2 : 1;
    const int dots = text_width(dc, "...");
    int b = (x2 - x1 - text_width(dc, rest)) / divisor;
    bool cut = false;
    // After the first cut the room also subtracts the width of "...". For example, with a
    // 100-pixel box, centred text 130 wide gives b = -15, so a character is dropped and the test
    // is repeated.
    while (b < 0 && !rest.empty()) {
        rest.pop_back();
        cut = true;
        b = (x2 - x1 - text_width(dc, rest) - dots) / divisor;
    }
    if (b < 0)
        return;
    // b is only a fit test when left-aligned, so the text starts at x1.
    const int x = centred ? x1 + b : x1;
    TextOut(dc, x, y, rest.c_str(), int(rest.size()));
    if (cut)
        TextOut(dc, x + text_width(dc, rest), y, "...", 3);
}

} // namespace

// Nothing is clipped. Text 140 wide in the box 0..100 starts at x = -20 and spills over both
// edges.
void draw_text_centered(HDC dc, const char* text, int x1, int x2, int y)
{
    const int length = int(std::strlen(text));
    SIZE size{};
    GetTextExtentPoint32(dc, text, length, &size);
    TextOut(dc, x1 + (x2 - x1 - size.cx) / 2, y, text, length);
}

void draw_text_centered_clipped(HDC dc, const char* text, int x1, int x2, int y)
{
    draw_clipped(dc, text, x1, x2, y, true);
}

void draw_text_left_clipped(HDC dc, const char* text, int x1, int x2, int y)
{
    draw_clipped(dc, text, x1, x2, y, false);
}

void format_date_time(SYSTEMTIME time, char* time_text, char* date_text)
{
    static const char* const months[12] = {"January", "February", "March",     "April",
                                           "May",     "June",     "July",      "August",
                                           "September", "October", "November", "December"};
    // A month outside 1..12 is shown as January rather than indexing past the table.
    const int month = time.wMonth >= 1 && time.wMonth <= 12 ? time.wMonth - 1 : 0;
    std::snprintf(date_text, date_text_size, "%s %d, %d", months[month], int(time.wDay),
                  int(time.wYear));
    // 0 becomes 12 AM, 12 stays 12 PM, and 13 becomes 1 PM.
    int hour = time.wHour;
    const char* half = hour < 12 ? "AM" : "PM";
    if (hour == 0)
        hour = 12;
    else if (hour > 12)
        hour -= 12;
    // Each number is reduced mod 100 to at most two digits, and minutes below 10 get a leading
    // zero (7 gives "07"). snprintf never writes past time_text_size.
    std::snprintf(time_text, time_text_size, "%d:%s%d %s", hour % 100,
                  time.wMinute < 10 ? "0" : "", int(time.wMinute) % 100, half);
}

int find_first_nonblank(const char* text, int* all_blank, int* first)
{
    const int length = int(std::strlen(text));
    for (int i = 0; i < length; ++i) {
        // Only the space character counts as blank; a tab is a non-blank character.
        if (text[i] != ' ') {
            *all_blank = 0;
            *first = i;
            return length;
        }
    }
    *all_blank = 1;
    *first = 0;
    return length;
}
