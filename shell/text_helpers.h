#pragma once
// Texts put into a box on a device context, the date and time of printed pages, and the test
// for blank text.

#include "platform/win.h"

// The whole text at x1 + (x2 - x1 - width) / 2, y.
void draw_text_centered(HDC dc, const char* text, int x1, int x2, int y);
// Without its trailing blanks, centred (or left-aligned) in x1..x2; a text too wide loses
// characters at its end and is followed by "...". When even "..." does not fit, nothing is
// drawn.
void draw_text_centered_clipped(HDC dc, const char* text, int x1, int x2, int y);
void draw_text_left_clipped(HDC dc, const char* text, int x1, int x2, int y);

// "9:07 AM" and "March 3, 2002". time_text takes at least 12 characters, date_text 30.
constexpr int time_text_size = 12;
constexpr int date_text_size = 30;
void format_date_time(SYSTEMTIME time, char* time_text, char* date_text);

// Answers the text's length. *all_blank := 1 and *first := 0 when it is empty or holds only
// blanks, else *all_blank := 0 and *first := the index of the first other character.
int find_first_nonblank(const char* text, int* all_blank, int* first);
