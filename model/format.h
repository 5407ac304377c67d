#pragma once
// Display texts of numbers for the sheets, browsers, diagrams, detail windows and reports.
// All four routines write into the one shared format_buffer and return a pointer into it, so
// the next call overwrites the text: copy it first when two values are needed at once.
// The texts never depend on the process locale and never begin with a blank.

constexpr int format_buffer_size = 200;
extern char format_buffer[format_buffer_size];

// Input data, with spreaddecimal decimals.
const char* format_input_value(double x);
// Results, with browsedecimal decimals.
const char* format_result_value(double x);
// Rotations and other small results, always in exponent form with browsedecimal decimals.
const char* format_rotation_value(double x);
// Value labels of reactions and force diagrams, with the given decimals.
const char* format_plot_value(double x, int decimals);

// printf-style conversion of x ('f', 'e' or 'g' with the given precision) without a locale,
// exponents written with three digits as the model files and displays have always shown
// them (1e+006). Returns the length written; out is always terminated.
int format_c_number(char* out, int size, double x, char conversion, int precision);
// Reads a decimal number at the start of text, as strtod does in the "C" locale but never
// reading inf, nan or an overflow: *value_out := 0 for those and for no number at all.
// Returns the number of characters used (0 when there was no number).
int read_c_number(const char* text, double* value_out);
