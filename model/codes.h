#pragma once
// Texts of boundary codes and end releases, the boundary-code parser, label normalisation,
// lookup and generation, boundary-entry lookups, member geometry and two numeric helpers.
// None of these keeps state of its own; failures are reported through pending_error.

#include "model/records.h"

#include <cstddef>

constexpr int release_flag_count = 12;
constexpr int release_text_size = 4;
constexpr int boundary_text_size = 64;
constexpr double boundary_spring_max = 9.999999999999997e29;
constexpr double boundary_spring_min = 0.0001;

// mode 0 packs flags into *packed, mode 1 unpacks *packed into flags (and leaves *packed at
// 0 for a valid code, so callers pass a copy); any other mode only writes the texts. Both
// end texts ("XXX", "PIN", three blanks ...) are written in every mode; either may be null.
void release_codes(int mode, int* packed, int flags[release_flag_count], char* i_text, char* j_text);
// The I-end and J-end texts ("PIN", "XXX", three blanks ...) of a member's packed release code.
void release_end_texts(int releases, char i_text[release_text_size], char j_text[release_text_size]);

// The display text of a boundary code with its spring value; out holds out_size characters.
// Codes 3 and 7 to 999 leave out unchanged.
void boundary_text(int code, double value, char* out, int out_size = boundary_text_size);

// Reads a typed boundary code; an unknown first character raises error_boundary_code.
constexpr int error_boundary_code = 1024;
void parse_boundary(double* value_out, int* code_out, const char* text);

// Texts that are not ASCII are kept as the bytes they are (Latin-1, UTF-8 or any other), and
// every limit on a label or text counts bytes, as the records and files store them: a label
// holds at most label_width bytes. A text shortened to fit is never cut inside a UTF-8
// character; a byte that starts no valid UTF-8 sequence (Latin-1) counts as a character.

// True when text, without the blanks that pad it, takes at most label_width bytes.
bool label_fits(const char* text);
// The length of the longest start of text (length bytes) that takes at most max_bytes and
// does not end inside a UTF-8 character.
std::size_t fitted_length(const char* text, std::size_t length, std::size_t max_bytes);
// Copies text into out (size bytes with the NUL), shortened by fitted_length.
void copy_fitted(char* out, std::size_t size, const char* text);

// Normalises text in place (first width characters, blanks dropped, upper case unless exact,
// blank-padded to width; text must hold width + 1 characters) and finds it among the count
// rows of table, each width + 1 characters. An all-blank text raises error_label_blank.
constexpr int error_label_blank = 1006;
void find_label(char* text, const char* table, int width, int count, int exact, int* index_out);
void find_label(char* text, const label_rec* table, int count, int exact, int* index_out);

// A label not yet used in the joint (kind 1) or member (kind 2) table, blank-padded to 20
// characters in out (21 characters); number is the 1-based number of the item labelled.
void make_label(int kind, const char* prefix, int number, char* out);

// Index of the joint's own boundary entry (never the ALL entry), or -1.
void find_boundary(int joint_index, int* index_out);
// Index of the boundary entry that governs the joint: its own entry, else the ALL entry; -1
// when there is neither.
int governing_boundary(int joint_index);
// Whether direction slot (0 X, 1 Y, 5 rotation about Z) of the 1-based joint is Fixed without a
// computed reaction (code 1) by the joint's governing entry; false for any other joint number.
bool fixed_without_reaction(int joint_number, int slot);
// Codes of the ALL entry (all 0 without one) and its values (left as they were without one).
void get_all_boundary(int codes_out[6], double values_out[6]);

// Distance between the member's joints; 0 for an index outside the members.
double member_length(int member_index, double* length_out);
// Local axes: x from joint I to joint J, z global Z, y = z cross x; all zero for a member
// of no length.
void member_local_axes(int member_index, double x_out[3], double y_out[3], double z_out[3]);
// member_length and member_local_axes of one member at once.
void member_geometry(int member_index, double* length_out, double x_out[3], double y_out[3],
                     double z_out[3]);
void normalize_vector(double v[3]);

void swap_doubles(double* a, double* b);
// Adds 0.499999 away from zero, so that truncation afterwards rounds exact halves toward 0.
void round_bias(double* p);
