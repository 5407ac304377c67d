#pragma once
// The model file named on the command line: one path of 1 to 999 characters, optionally in
// double quotes.

constexpr int command_line_limit = 999;
constexpr int command_line_buffer = 1000;

// 1 when the text names a file the program should open at start-up (1 to 999 characters).
int command_line_usable(const char* text);

// The path inside the text: after an opening double quote, up to the closing one or the end.
// Writes at most command_line_buffer - 1 characters and a NUL into path.
void command_line_path(const char* text, char* path);
