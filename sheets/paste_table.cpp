#include "sheets/paste_table.h"

#include <algorithm>

namespace {

bool ends_field(const std::string& text, std::size_t at)
{
    return at >= text.size() || text[at] == '\t' || text[at] == '\r' || text[at] == '\n';
}

// A quoted field starting at the quote at; on success its text and the position after the
// closing quote. A quote that is never closed, or closed with more text after it, makes no
// quoted field.
bool read_quoted(const std::string& text, std::size_t at, std::string* field, std::size_t* after)
{
    std::string out;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '"') {
            out += '"';
            ++i;
            continue;
        }
        if (!ends_field(text, i + 1))
            return false;
        *field = std::move(out);
        *after = i + 1;
        return true;
    }
    return false;
}

} // namespace

int paste_table::widest() const
{
    std::size_t n = 0;
    for (const auto& row : rows)
        n = std::max(n, row.size());
    return static_cast<int>(n);
}

paste_table read_paste_table(const std::string& text, std::size_t max_field)
{
    paste_table table;
    std::vector<std::string> row;
    bool every_line_ends_with_tab = true;
    bool last_field_bare_empty = false; // the line's last field is empty and was not quoted
    std::size_t at = 0;
    while (at < text.size()) {
        std::string field;
        std::size_t after = at;
        const bool quoted = text[at] == '"' && read_quoted(text, at, &field, &after);
        if (!quoted) {
            while (!ends_field(text, after))
                ++after;
            field = text.substr(at, after - at);
        }
        last_field_bare_empty = !quoted && field.empty();
        if (field.size() > max_field)
            field.resize(max_field);
        row.push_back(std::move(field));
        at = after;
        if (at < text.size() && text[at] == '\t') {
            ++at;
            if (at < text.size())
                continue;
            row.emplace_back(); // a TAB at the very end: an empty last field
            last_field_bare_empty = true;
        } else if (at < text.size()) {
            at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
        }
        every_line_ends_with_tab = every_line_ends_with_tab && row.size() > 1 && last_field_bare_empty;
        table.rows.push_back(std::move(row));
        row.clear();
    }
    if (every_line_ends_with_tab)
        for (auto& r : table.rows)
            r.pop_back();
    return table;
}
