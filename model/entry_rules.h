#pragma once
// What a typed, pasted or chosen text may put into the model, and what a new line of a sheet
// may name: the rules that keep every model the program holds one that its file can hold and
// its reader takes back. The sheets, the dialogs and the clipboard roads call them.

#include <cstddef>

// The message of a label that names nothing, or that the model cannot hold (hint id + 1).
constexpr int error_label_invalid = 1010;
// The message of a percentage location outside 0 to 100, typed in a sheet or a load tool.
constexpr int error_percentage = 1100;

// A control character: the bytes 0 to 31 and 127. The reader splits a label at a blank, a TAB,
// a line end, a vertical tab or a form feed, and a line end would end a one-line text early;
// none of them has a place in a label or a one-line text.
bool is_control_byte(unsigned char c);
// True when the text holds a control character.
bool has_control_bytes(const char* text);

// A label may hold no control character (its blanks are dropped where it is stored).
bool label_text_allowed(const char* text);

// A one-line text (title, designer, description): its control characters are dropped.
void drop_control_bytes(char* text);

// The notes: every line end becomes CR LF, TABs stay, any other control character is
// dropped, and the text is shortened to size - 1 bytes, never between the CR and LF of a line
// end nor inside a UTF-8 character.
void fit_notes_text(char* text, std::size_t size);

// A new line of the sheet would name a joint (boundary entries, members, joint loads) or a
// member (point and distributed loads) that exists; true for the joint sheet. A line may
// never name what does not exist, so without one the sheet makes no line.
bool new_line_can_name(int sheet);
