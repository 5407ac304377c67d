/*
 * Checks the built-in string table through its two access points. string_text returns the stored
 * text or nullptr for an unknown id, and load_string copies an entry into a caller's buffer and
 * returns the number of characters copied. The tests pin exact texts byte for byte, require each
 * raised message id and the id after it to exist, bound the length of command help texts, and
 * confirm that unknown ids give nullptr, 0 and an emptied buffer.
 */
#include "resources/string_table.h"

#include <cstring>
#include <string>
#include <gtest/gtest.h>

namespace {

struct string_case {
    int id;
    const char* text;
};

// Byte for byte, trailing and double blanks included.
const string_case known[] = {
    {1004, "Can't add any more, will exceed limit for this data."},
    {1005, "See the Error Messages or Program Limits sections in the Help."},
    {1024, "The entered boundary code is not valid."},
    {1025, "The previous entry for this field was restored."},
    {1052, "Not enough data columns to accomodate full block copy."},
    {1082, "Possible error writing %s! "},
    {1083, "Not enough disk space? Check the file, it MAY be OK. "},
    {1104, "Problem reading this file !"},
    {2012, "Joint  %s appears more than once in the boundary conditions list."},
    {2030, "Problem with scratch file! Check the path for the scratch file."},
    {2031, "  "},
    {2080, ">>>>> !!!! Point torque applied to torsionally unstable member %s."},
    {2081, ">>>>> !!!!  "},
    {2087, "  "},
};

TEST(StringTable, KnownEntriesByteForByte)
{
    for (const string_case& c : known) {
        const char* text = string_text(c.id);
        ASSERT_NE(text, nullptr) << c.id;
        EXPECT_EQ(std::string(text), std::string(c.text)) << c.id;
    }
}

// Each raised message id is paired with a text at id + 1; both must exist.
TEST(StringTable, EveryRaisedMessageHasItsHint)
{
    const int raised[] = {1004, 1006, 1008, 1010, 1014, 1018, 1024, 1026, 1042, 1052, 1056, 1082, 1090,
                          1100, 1104, 1138, 2000, 2002, 2010, 2012, 2016, 2018, 2030, 2062, 2080, 2084, 2086};
    for (int id : raised) {
        EXPECT_NE(string_text(id), nullptr) << id;
        EXPECT_NE(string_text(id + 1), nullptr) << id + 1;
    }
    const std::string hint = string_text(1057);
    EXPECT_EQ(hint.rfind("using is unable to read it. See ", 0), 0u);
    // 33 is the length of the expected ending, counting its leading blank.
    EXPECT_EQ(hint.substr(hint.size() - 33), " for info on the current version.");
}

TEST(StringTable, FrameCommandsHaveHelpTexts)
{
    const int commands[] = {100, 101, 102, 103, 104, 105, 106, 108, 130, 140, 142, 160, 170, 180, 181,
                            182, 190, 196, 200, 203, 230, 231, 232, 233, 234, 237, 253, 550, 570, 580,
                            610, 620, 635, 710, 720, 760, 780, 3600, 3601, 3602, 3603, 3605, 3606, 3613,
                            3614, 3622, 4204, 4205, 5000, 5001, 5002, 5005, 5006, 5018, 5033, 5612,
                            5613, 5614, 5617, 5619, 5620, 5621, 5623, 5624, 5626};
    for (int id : commands) {
        const char* text = string_text(id);
        ASSERT_NE(text, nullptr) << id;
        // The bounds reject texts that are empty or nearly so, as well as runaway ones.
        EXPECT_GT(std::strlen(text), 3u) << id;
        EXPECT_LT(std::strlen(text), 200u) << id;
    }
}

TEST(StringTable, MissingIdsGiveNothing)
{
    // Ids around the known ranges give nothing, such as 1003 just below 1004 and 2088 just above
    // 2087.
    for (int id : {0, -1, 1, 1003, 1012, 1999, 2088, 99999}) {
        EXPECT_EQ(string_text(id), nullptr) << id;
        char buffer[8] = "junk";
        // On a miss, load_string returns 0 and empties the buffer, overwriting "junk".
        EXPECT_EQ(load_string(id, buffer, sizeof buffer), 0) << id;
        EXPECT_STREQ(buffer, "") << id;
    }
}

TEST(StringTable, LoadStringCopiesAndCuts)
{
    char buffer[200];
    // The return value counts the characters copied, without the terminator.
    EXPECT_EQ(load_string(1104, buffer, sizeof buffer), 27);
    EXPECT_STREQ(buffer, "Problem reading this file !");
    char small[8];
    // An 8-byte buffer holds 7 characters plus the terminator; the result is the number copied,
    // not the full length.
    EXPECT_EQ(load_string(1104, small, sizeof small), 7);
    EXPECT_STREQ(small, "Problem");
    // A null buffer or a zero size copies nothing and gives 0.
    EXPECT_EQ(load_string(1104, nullptr, 10), 0);
    EXPECT_EQ(load_string(1104, buffer, 0), 0);
}

} // namespace
