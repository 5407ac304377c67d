#pragma once
// The words of a v2e-drive script line and the key sequences of its keys word.

#include <string>
#include <utility>
#include <vector>

namespace drive {

// Splits a line into words: blanks separate them; a word in double quotes may hold blanks, and
// \" and \\ inside it stand for a quote and a backslash. False with *error on an open quote.
bool split_words(const std::string& line, std::vector<std::string>* words, std::string* error);

// One keystroke: a character typed as it stands (text), or a named key with its modifiers.
struct key_stroke {
    std::string text;       // one character; empty for a named key
    int virtual_key = 0;
    unsigned modifiers = 0; // MK_SHIFT | MK_CONTROL | KEY_ALT
};

// Reads a key sequence: characters as they stand, {NAME} for a key (F1 to F12, Tab, Enter, Esc,
// Up, Down, Left, Right, PgUp, PgDn, Home, End, Ins, Del, Back, Space, a letter or a digit) with
// Ctrl+, Shift+ and Alt+ before the name, and {{ for a brace. False with *error on a malformed
// key name.
bool parse_keys(const std::string& sequence, std::vector<key_stroke>* keys, std::string* error);

// A window target: a name (focus, active or a class name) and the 1-based index from #N.
struct target_name {
    std::string name;
    int index = 1;
};
bool parse_target(const std::string& word, target_name* target, std::string* error);

// The points a drag moves through after its press at (x1, y1): steps of at most 4 pixels in
// either direction, the last at (x2, y2).
std::vector<std::pair<int, int>> drag_path(int x1, int y1, int x2, int y2);

// A whole number from a word; false when the word is not one.
bool parse_int(const std::string& word, long long* value);

} // namespace drive
