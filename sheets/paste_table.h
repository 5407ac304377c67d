#pragma once
// A pasted text read as the table it stands for: one row per line, fields separated by TABs,
// as the sheets copy cells and as spreadsheet programs write them (a cell that holds a TAB, a
// line break or a quote comes in double quotes, its quotes doubled; some write a TAB after the
// last cell of every line).

#include <string>
#include <vector>

struct paste_table {
    std::vector<std::vector<std::string>> rows;
    // The number of fields of the longest row.
    int widest() const;
};

// A line ends at CR LF, a lone CR or a lone LF outside a quoted cell; a line end at the very
// end starts no row of its own. A field that starts with a double quote and whose closing
// quote is followed by a TAB, a line end or the end of the text is unquoted; any other field
// is taken as it stands. When every line ends with a TAB, that empty last field is dropped.
// Fields are cut to max_field bytes.
paste_table read_paste_table(const std::string& text, std::size_t max_field);
