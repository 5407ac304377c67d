// The table a pasted text stands for, as the sheets and spreadsheet programs write it.
#include "sheets/paste_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rows = std::vector<std::vector<std::string>>;

// Each case reads its text with a field limit of 200, far above any field here, and compares the
// whole table of rows.
TEST(PasteTable, EachLineIsARowOfItsOwnFields)
{
    struct row {
        const char* name;
        std::string text;
        rows table;
    };
    // The trailing-TAB cases differ only by line. If every line ends in a TAB, that TAB is
    // dropped. If only some do, it becomes an empty cell, so "a\tb\t" gives three cells and "c\td"
    // two. A quoted "" last cell stays even on every line.
    const row cases[] = {
        {"CR LF, lone CR and lone LF end lines", "a\tb\r\nc\rd\ne", {{"a", "b"}, {"c"}, {"d"}, {"e"}}},
        {"a last line end starts no row", "a\r\n", {{"a"}}},
        {"an empty line in between is an empty row", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"quotes around a cell go, doubled quotes inside stay one", "\"a\"\"b\"\t\"\"\r\n",
         {{"a\"b", ""}}},
        {"a quoted cell holds TABs and line ends", "\"x\ty\r\nz\"\t1\r\n2\r\n",
         {{"x\ty\r\nz", "1"}, {"2"}}},
        {"a quote never closed is text", "\"open\t1\r\n2\r\n", {{"\"open", "1"}, {"2"}}},
        {"a quote closed inside a cell is text", "\"a\"b\t1", {{"\"a\"b", "1"}}},
        {"a TAB after every line's last cell is dropped", "a\tb\t\r\nc\td\t\r\n",
         {{"a", "b"}, {"c", "d"}}},
        {"a TAB after some lines' last cells is an empty cell", "a\tb\t\r\nc\td\r\n",
         {{"a", "b", ""}, {"c", "d"}}},
        {"a quoted empty last cell is a cell", "a\t\"\"\r\nb\t\"\"\r\n", {{"a", ""}, {"b", ""}}},
        {"nothing is no row", "", {}},
    };
    for (const row& c : cases) {
        // One loop runs every case, so the name marks which one failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_paste_table(c.text, 200).rows, c.table);
    }
}

TEST(PasteTable, FieldsAreCutAndTheWidestRowIsCounted)
{
    // The 300-character field is cut to the limit of 200. The second row's three fields make
    // widest() 3, though the first row has two.
    const paste_table t = read_paste_table(std::string(300, 'x') + "\t1\r\n1\t2\t3\r\n", 200);
    // ASSERT stops here so that rows[0] is indexed only when both rows were read.
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0][0].size(), 200u);
    EXPECT_EQ(t.widest(), 3);
}

} // namespace
