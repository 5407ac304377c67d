#pragma once
// Copying a text into a fixed buffer: cut to fit, always terminated, and safe when the text
// is the buffer itself or overlaps it (a caller may hand over model_path to be stored back
// into model_path); and a text without its trailing blanks.

#include <cstddef>
#include <string>

// Copies text into out (size bytes, size >= 1), cutting it to size - 1 characters.
// Returns the number of characters copied. A null text copies an empty one.
std::size_t copy_text(char* out, std::size_t size, const char* text);
std::size_t copy_text(char* out, std::size_t size, const std::string& text);

// The text without its trailing blanks, but never shorter than keep characters (the clipped
// texts of printed pages keep their first). A null text gives "".
std::string without_trailing_blanks(const char* text, std::size_t keep = 0);
