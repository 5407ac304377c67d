// Copying a text into a fixed buffer, including a text that is, or overlaps, the buffer; a text
// without its trailing blanks.

#include "model/file.h"
#include "model/records.h"
#include "model/text_copy.h"
#include "tests/model/model_fixture.h"

#include <cstring>
#include <string>
#include <gtest/gtest.h>

namespace {

TEST(CopyText, CutsAndTerminatesEveryWhereTheTextLies)
{
    // from: where the text starts in buf ("abcdefgh"); to: where the copy goes; size: room.
    struct row {
        const char* name;
        int from;
        int to;
        std::size_t size;
        const char* result;
    };
    const row rows[] = {
        {"onto itself", 0, 0, 16, "abcdefgh"},
        {"onto itself, cut", 0, 0, 4, "abc"},
        {"from further on", 3, 0, 16, "defgh"},
        {"to further on", 0, 2, 14, "abcdefgh"},
        {"to further on, cut", 0, 2, 5, "abcd"},
        {"separate", 8 + 1, 0, 16, "xyz"},
        {"room for the end only", 0, 0, 1, ""},
    };
    for (const row& r : rows) {
        char buf[32] = "abcdefgh";
        std::strcpy(buf + 9, "xyz");
        const std::size_t n = copy_text(buf + r.to, r.size, buf + r.from);
        EXPECT_STREQ(buf + r.to, r.result) << r.name;
        EXPECT_EQ(n, std::strlen(r.result)) << r.name;
    }
    char untouched[4] = "abc";
    EXPECT_EQ(copy_text(untouched, 0, "zz"), 0u);
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(copy_text(untouched, sizeof untouched, nullptr), 0u);
    EXPECT_STREQ(untouched, "");
}

TEST(WithoutTrailingBlanks, CutsTheBlanksAtTheEndDownToWhatIsKept)
{
    struct row {
        const char* text;
        std::size_t keep;
        const char* result;
    };
    const row rows[] = {
        {"Frame 1   ", 0, "Frame 1"},   {"  inner blanks stay ", 0, "  inner blanks stay"},
        {"    ", 0, ""},                {"    ", 1, " "},  // a clipped text keeps its first character
        {"ab  ", 1, "ab"},              {"", 1, ""},       {"no blank", 0, "no blank"},
    };
    for (const row& r : rows)
        EXPECT_EQ(without_trailing_blanks(r.text, r.keep), r.result) << '"' << r.text << "\" keep " << r.keep;
    EXPECT_EQ(without_trailing_blanks(nullptr), "");
}

class CurrentFile : public EmptyModelTest {};

TEST_F(CurrentFile, StoringTheCurrentPathOrARecentEntryKeepsEveryText)
{
    recent_count = 0;
    set_current_file("/models/a.v2e");
    set_current_file("/models/b.v2e");
    set_current_file(model_path);
    EXPECT_STREQ(model_path, "/models/b.v2e");
    EXPECT_STREQ(frame_caption, "VELM-2D Educational - [/models/b.v2e]");
    ASSERT_EQ(recent_count, 2);
    EXPECT_STREQ(recent_paths[0], "/models/b.v2e");

    // The second entry moves to the top while the list shifts under it.
    set_current_file(recent_paths[1]);
    EXPECT_STREQ(model_path, "/models/a.v2e");
    ASSERT_EQ(recent_count, 2);
    EXPECT_STREQ(recent_paths[0], "/models/a.v2e");
    EXPECT_STREQ(recent_paths[1], "/models/b.v2e");
}

} // namespace
