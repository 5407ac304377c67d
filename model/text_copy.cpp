#include "model/text_copy.h"

#include "model/codes.h"

#include <cstring>

std::size_t copy_text(char* out, std::size_t size, const char* text)
{
    if (size == 0)
        return 0;
    std::size_t n = 0;
    if (text)
        while (n + 1 < size && text[n] != '\0')
            ++n;
    // A text cut short loses a whole UTF-8 character at the cut, never part of one.
    if (text && text[n] != '\0') {
        std::size_t length = n;
        while (length < n + 4 && text[length] != '\0')
            ++length;
        n = fitted_length(text, length, n);
    }
    // memmove: the text may start anywhere inside out.
    if (n > 0 && out != text)
        std::memmove(out, text, n);
    out[n] = '\0';
    return n;
}

std::size_t copy_text(char* out, std::size_t size, const std::string& text)
{
    return copy_text(out, size, text.c_str());
}

std::string without_trailing_blanks(const char* text, std::size_t keep)
{
    std::string s = text ? text : "";
    while (s.size() > keep && s.back() == ' ')
        s.pop_back();
    return s;
}
