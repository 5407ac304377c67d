// What a typed or pasted text may put into the model, and the lines a sheet may not make.
#include "model/entry_rules.h"
#include "tests/model/model_check.h"

#include <gtest/gtest.h>
#include <string>

using namespace model_check;

namespace {

TEST(EntryRules, LabelsRefuseEveryControlCharacterAndOnlyThose)
{
    struct row {
        std::string text;
        bool allowed;
    };
    const row rows[] = {
        {"N12", true},
        {" n 12 ", true},          // blanks are dropped where the label is stored
        {"caf\xc3\xa9", true},     // UTF-8 and Latin-1 bytes are text
        {"caf\xe9", true},
        {"A\tB", false},           // the reader splits a label at each of these
        {"A\vB", false},
        {"A\fB", false},
        {"N1\r", false},
        {"N1\n", false},
        {std::string("\x01") + "N", false},
        {"N\x1f", false},
        {"N\x7f", false},
    };
    for (const row& r : rows)
        EXPECT_EQ(label_text_allowed(r.text.c_str()), r.allowed) << r.text;
}

TEST(EntryRules, OneLineTextsLoseTheirControlCharacters)
{
    struct row {
        const char* typed;
        const char* kept;
    };
    const row rows[] = {
        {"Portal frame", "Portal frame"},
        {"Portal\tframe", "Portalframe"},
        {"two\r\nlines", "twolines"},
        {"\x0b\x0c\x1b[1mbold\x7f", "[1mbold"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
    };
    for (const row& r : rows) {
        char text[64];
        std::snprintf(text, sizeof text, "%s", r.typed);
        drop_control_bytes(text);
        EXPECT_STREQ(text, r.kept) << r.typed;
    }
}

TEST(EntryRules, NotesKeepTheirLinesAsCrLfAndTheirTabs)
{
    struct row {
        const char* typed;
        std::size_t size;
        const char* kept;
    };
    const row rows[] = {
        {"a\r\nb", 2000, "a\r\nb"},
        {"a\nb", 2000, "a\r\nb"},          // the file writes a bare LF as the CR LF it reads
        {"a\rb", 2000, "a\r\nb"},
        {"a\tb\x02\x0c" "c", 2000, "a\tbc"}, // 0x02 would end the notes early in the file
        {"abc\ndef", 6, "abc\r\n"},        // 5 bytes fit: the line end goes whole
        {"abcd\ndef", 6, "abcd"},          // its LF would not fit: no half line end
        {"ab\xc3\xa9", 4, "ab"},           // never half a UTF-8 character
    };
    for (const row& r : rows) {
        char text[64];
        std::snprintf(text, sizeof text, "%s", r.typed);
        fit_notes_text(text, r.size);
        EXPECT_STREQ(text, r.kept) << r.typed << " in " << r.size;
    }
}

class NewLines : public ModelTest {};

TEST_F(NewLines, NoLineIsMadeThatWouldNameAJointOrMemberThatDoesNotExist)
{
    struct row {
        int sheet;
        int joints, members; // of the model the line is made in
        bool made;
    };
    const row rows[] = {
        {sheet_joints, 0, 0, true},
        {sheet_boundaries, 0, 0, false},
        {sheet_members, 0, 0, false},
        {sheet_joint_loads, 0, 0, false},
        {sheet_boundaries, 2, 0, true},
        {sheet_members, 2, 0, true},
        {sheet_joint_loads, 2, 0, true},
        {sheet_point_loads, 2, 0, false},
        {sheet_dist_loads, 2, 0, false},
        {sheet_point_loads, 2, 1, true},
        {sheet_dist_loads, 2, 1, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "sheet " << r.sheet << " with " << r.joints
                                        << " joints, " << r.members << " members");
        clear_model_counts();
        for (int k = 1; k <= r.joints; ++k)
            joint("N" + std::to_string(k), 10.0 * k, 0);
        for (int k = 1; k <= r.members; ++k)
            member("M" + std::to_string(k), 1, 2);
        model_saved = 1;
        const int before = sheet_record_count(r.sheet);
        insert_line(0, r.sheet, 0, before);
        if (r.made) {
            EXPECT_EQ(pending_error, 0);
            EXPECT_EQ(sheet_record_count(r.sheet), before + 1);
        } else {
            EXPECT_EQ(pending_error, error_label_invalid);
            EXPECT_EQ(sheet_record_count(r.sheet), before);
            EXPECT_EQ(model_saved, 1) << "nothing changed";
        }
        EXPECT_MODEL_VALID();
        pending_error = 0;
    }
}

} // namespace
