/*
 * Checks and cleans text before it enters the model, and says whether a new sheet line has
 * something to name. One byte test for control characters is the basis of the label check and the
 * one-line cleanup. The notes are rebuilt with CR LF line ends and cut to fit their buffer.
 */
#include "model/entry_rules.h"

#include "model/codes.h"
#include "model/records.h"
#include "model/sheet_ids.h"

#include <cstring>
#include <string>

bool is_control_byte(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

bool has_control_bytes(const char* text)
{
    for (; text && *text; ++text)
        if (is_control_byte(static_cast<unsigned char>(*text)))
            return true;
    return false;
}

bool label_text_allowed(const char* text)
{
    return !has_control_bytes(text);
}

void drop_control_bytes(char* text)
{
    if (!text)
        return;
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (!is_control_byte(static_cast<unsigned char>(*in)))
            *out++ = *in;
    *out = '\0';
}

void fit_notes_text(char* text, std::size_t size)
{
    if (!text || size == 0)
        return;
    std::string kept;
    for (const char* in = text; *in; ++in) {
        const auto c = static_cast<unsigned char>(*in);
        // A CR directly followed by LF is skipped, so the pair yields one CR LF rather than two.
        if (c == '\r' && in[1] == '\n')
            continue; // the LF that follows makes the line end
        if (c == '\r' || c == '\n') {
            kept += "\r\n";
        } else if (c == '\t' || !is_control_byte(c)) {
            kept += char(c);
        }
    }
    // fitted_length chooses the cut. If the cut keeps a CR but loses its LF, n drops by one: for
    // "ab\r\n" and size 4, the limit 3 first keeps "ab\r", then only "ab".
    std::size_t n = fitted_length(kept.c_str(), kept.size(), size - 1);
    if (n > 0 && n < kept.size() && kept[n - 1] == '\r')
        --n; // its LF did not fit: the line end goes whole
    std::memcpy(text, kept.data(), n);
    text[n] = '\0';
}

bool new_line_can_name(int sheet)
{
    switch (sheet) {
    case sheet_boundaries:
    case sheet_members:
    case sheet_joint_loads: return joint_count > 0;
    case sheet_point_loads:
    case sheet_dist_loads: return member_count > 0;
    default: return true;
    }
}
