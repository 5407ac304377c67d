// The words of a script line, its key sequences and its window targets.

#include "tools/drive/script.h"

#include "platform/testing.h"

#include <gtest/gtest.h>

namespace drive {
namespace {

TEST(ScriptWords, BlanksSeparateAndQuotesHoldBlanksQuotesAndBackslashes)
{
    struct row {
        const char* line;
        std::vector<std::string> words;
    };
    const row rows[] = {
        {"command 170", {"command", "170"}},
        {"  click\t\"View Client\"  5 6 \r", {"click", "View Client", "5", "6"}},
        {R"(keys "say \"hi\" \\ there")", {"keys", R"(say "hi" \ there)"}},
        {R"(keys "a\b")", {"keys", R"(a\b)"}},
        {R"(answer dialog * 390="" OK)", {"answer", "dialog", "*", "390=\"\"", "OK"}},
        {"\"\"", {""}},
    };
    for (const row& r : rows) {
        std::vector<std::string> words;
        std::string error;
        ASSERT_TRUE(split_words(r.line, &words, &error)) << r.line << ": " << error;
        EXPECT_EQ(words, r.words) << r.line;
    }
    std::vector<std::string> words;
    std::string error;
    EXPECT_FALSE(split_words(R"(keys "open \")", &words, &error));
    EXPECT_EQ(error, "a quoted word is not closed");
}

TEST(ScriptWords, KeySequencesTypeCharactersAndNameKeysWithTheirModifiers)
{
    struct row {
        const char* sequence;
        std::vector<key_stroke> keys;
    };
    const row rows[] = {
        {"ab", {{"a", 0, 0}, {"b", 0, 0}}},
        {"{F7}", {{"", VK_F7, 0}}},
        {"{F12}{F1}", {{"", VK_F12, 0}, {"", VK_F1, 0}}},
        {"{Ctrl+Ins}", {{"", VK_INSERT, MK_CONTROL}}},
        {"{Shift+Down}", {{"", VK_DOWN, MK_SHIFT}}},
        {"{Ctrl+Alt+J}", {{"", 'J', MK_CONTROL | KEY_ALT}}},
        {"{Ctrl+z}", {{"", 'Z', MK_CONTROL}}},
        {"{{x}", {{"{", 0, 0}, {"x", 0, 0}, {"}", 0, 0}}},
        {"1{Tab}{Enter}{Esc}{PgUp}{PgDn}{Home}{End}{Del}{Back}{Space}{Left}{Right}{Up}",
         {{"1", 0, 0}, {"", VK_TAB, 0}, {"", VK_RETURN, 0}, {"", VK_ESCAPE, 0}, {"", VK_PRIOR, 0},
          {"", VK_NEXT, 0}, {"", VK_HOME, 0}, {"", VK_END, 0}, {"", VK_DELETE, 0}, {"", VK_BACK, 0},
          {"", VK_SPACE, 0}, {"", VK_LEFT, 0}, {"", VK_RIGHT, 0}, {"", VK_UP, 0}}},
    };
    for (const row& r : rows) {
        std::vector<key_stroke> keys;
        std::string error;
        ASSERT_TRUE(parse_keys(r.sequence, &keys, &error)) << r.sequence << ": " << error;
        ASSERT_EQ(keys.size(), r.keys.size()) << r.sequence;
        for (size_t k = 0; k < keys.size(); ++k) {
            EXPECT_EQ(keys[k].text, r.keys[k].text) << r.sequence << " key " << k;
            EXPECT_EQ(keys[k].virtual_key, r.keys[k].virtual_key) << r.sequence << " key " << k;
            EXPECT_EQ(keys[k].modifiers, r.keys[k].modifiers) << r.sequence << " key " << k;
        }
    }
    for (const char* bad : {"{F0}", "{F13}", "{Win+A}", "{Ctrl+}", "{}", "{Enter", "{AB}", "{Ctrl-Z}"}) {
        std::vector<key_stroke> keys;
        std::string error;
        EXPECT_FALSE(parse_keys(bad, &keys, &error)) << bad;
        EXPECT_EQ(error.rfind("malformed key name", 0), 0u) << bad << ": " << error;
    }
}

TEST(ScriptWords, TargetsNameAClassAndOptionallyItsNumber)
{
    struct row {
        const char* word;
        bool ok;
        const char* name;
        int index;
    };
    const row rows[] = {
        {"focus", true, "focus", 1},         {"View Client", true, "View Client", 1},
        {"View Client#3", true, "View Client", 3}, {"#32770", true, "#32770", 1},
        {"#32770#2", true, "#32770", 2},      {"Model View#0", false, "", 0},
        {"Model View#x", false, "", 0},       {"", false, "", 0},
    };
    for (const row& r : rows) {
        target_name target;
        std::string error;
        EXPECT_EQ(parse_target(r.word, &target, &error), r.ok) << r.word;
        if (!r.ok)
            continue;
        EXPECT_EQ(target.name, r.name) << r.word;
        EXPECT_EQ(target.index, r.index) << r.word;
    }
}

TEST(ScriptWords, ADragMovesInStepsOfAtMostFourPixels)
{
    using path = std::vector<std::pair<int, int>>;
    struct row {
        int x1, y1, x2, y2;
        path points;
    };
    const row rows[] = {
        {10, 10, 10, 10, {{10, 10}}},
        {0, 0, 4, 1, {{4, 1}}},
        {0, 0, 5, 0, {{2, 0}, {5, 0}}},
        {10, 10, 50, 40, {{14, 13}, {18, 16}, {22, 19}, {26, 22}, {30, 25}, {34, 28}, {38, 31}, {42, 34}, {46, 37}, {50, 40}}},
        {20, 5, 8, 5, {{16, 5}, {12, 5}, {8, 5}}},
    };
    for (const row& r : rows) {
        const path points = drag_path(r.x1, r.y1, r.x2, r.y2);
        EXPECT_EQ(points, r.points) << r.x1 << "," << r.y1 << " to " << r.x2 << "," << r.y2;
        int x = r.x1, y = r.y1;
        for (const auto& [px, py] : points) {
            EXPECT_LE(std::abs(px - x), 4);
            EXPECT_LE(std::abs(py - y), 4);
            x = px;
            y = py;
        }
    }
}

} // namespace
} // namespace drive
