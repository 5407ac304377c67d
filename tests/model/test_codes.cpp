/*
 * Tests the label, release-code, boundary-code and member-geometry helpers on rows written
 * straight into the global tables. ModelFixture adds joints and members by setting a row and
 * raising the count, with no length or properties beyond the ends. Most tests run a table of cases
 * through a helper and compare its written outputs and pending_error, which some helpers set on
 * refusal and tests reset themselves.
 */
#include "model/codes.h"
#include "model/records.h"
#include "model/preferences.h"
#include "tests/model/model_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <gtest/gtest.h>

namespace {

std::string padded(const char* label)
{
    std::string s(label);
    // resize pads short labels with blanks and cuts longer ones to label_width.
    s.resize(label_width, ' ');
    return s;
}

void set_label(label_rec* table, int row, const char* text)
{
    // Stored labels carry a terminator after the blanks, as the helpers expect.
    std::snprintf(table[row].text, sizeof table[row].text, "%s", padded(text).c_str());
}

class ModelFixture : public EmptyModelTest {
protected:
    void add_joint(double x, double y, const char* label)
    {
        joint_data[joint_count] = joint_rec{x, y, 0, 0, new_sel_bits};
        set_label(node_label, joint_count, label);
        ++joint_count;
    }
    void add_member(int i, int j, const char* label)
    {
        // Unlike model_check::member, no length, area or flags are set: only the ends and the
        // label.
        bm_rec m{};
        m.i_joint = i;
        m.j_joint = j;
        bm_data[member_count] = m;
        set_label(beam_label, member_count, label);
        ++member_count;
    }
    static std::string new_label(int kind, const char* prefix, int number)
    {
        char out[label_width + 1];
        // make_label writes a full-width label plus terminator into out.
        make_label(kind, prefix, number, out);
        return out;
    }
};

struct release_case {
    std::initializer_list<int> released;
    int packed;
    const char* i_text;
    const char* j_text;
};

TEST(ReleaseCodes, PackUnpackAndEndTexts)
{
    // Flag k maps to bit k: releases 0, 1 and 5 give 1 + 2 + 32 = 0x23.
    const release_case cases[] = {
        {{5, 11}, (1 << 5) | (1 << 11), "PIN", "PIN"},
        {{0, 1, 5}, 0x23, "XXX", "   "},
        {{1}, 2, "OXO", "   "},
        {{}, 0, "   ", "   "},
        {{6, 11}, (1 << 6) | (1 << 11), "   ", "XOX"},
        {{0}, 1, "XOO", "   "},
        {{2, 3, 4, 8, 9, 10}, 0x71c, "   ", "   "},
        {{0, 1, 5, 6, 7, 11}, 0x8e3, "XXX", "XXX"},
    };
    for (const release_case& c : cases) {
        int flags[release_flag_count] = {};
        for (int k : c.released)
            flags[k] = 1;
        // Starts at -1 so a packing call that left the value unwritten would fail.
        int packed = -1;
        char i_text[release_text_size] = "?", j_text[release_text_size] = "?";
        release_codes(0, &packed, flags, i_text, j_text);
        EXPECT_EQ(packed, c.packed);
        EXPECT_STREQ(i_text, c.i_text) << c.packed;
        EXPECT_STREQ(j_text, c.j_text) << c.packed;

        int unpacked[release_flag_count];
        // Filled with a non-zero pattern so unpacking must write every flag, zeros included.
        std::memset(unpacked, 0x55, sizeof unpacked);
        int copy = c.packed;
        release_codes(1, &copy, unpacked, i_text, j_text);
        // Unpacking consumes the packed value, leaving 0.
        EXPECT_EQ(copy, 0);
        for (int k = 0; k < release_flag_count; ++k)
            EXPECT_EQ(unpacked[k], flags[k]) << "flag " << k << " of " << c.packed;
        EXPECT_STREQ(i_text, c.i_text);
        EXPECT_STREQ(j_text, c.j_text);
    }
}

TEST(ReleaseCodes, OtherModesOnlyWriteTheTexts)
{
    int flags[release_flag_count] = {0, 0, 0, 0, 0, 1};
    int packed = 77;
    char i_text[release_text_size], j_text[release_text_size];
    // A mode other than packing or unpacking only writes the texts from the flags.
    release_codes(2, &packed, flags, i_text, j_text);
    EXPECT_EQ(packed, 77);
    EXPECT_STREQ(i_text, "PIN");
    EXPECT_STREQ(j_text, "   ");
}

struct boundary_case {
    int code;
    double value;
    const char* text;
};

TEST_F(ModelFixture, BoundaryTextOfEveryCode)
{
    add_joint(0, 0, "A");
    add_joint(1, 0, "B");
    add_joint(2, 0, "N3");
    const boundary_case cases[] = {
        {bc_free, 5, ""},
        {bc_fixed, 0, "Fixed"},
        {bc_spring, 50, "S50"},
        {bc_spring, 0.25, "S.25"},
        {bc_reaction, 0, "Reaction"},
        {bc_comp_spring, 12.5, "CS12.5"},
        {bc_tens_spring, 2.5e6, "TS2.5e+6"},
        {-3, 0, "SlaveN3                  "},
        {-1, 0, "SlaveA                   "},
        {1002, 0, "Story 2"},
        {1000, 0, "Story 0"},
    };
    for (const boundary_case& c : cases) {
        char out[boundary_text_size] = "unchanged";
        boundary_text(c.code, c.value, out);
        EXPECT_STREQ(out, c.text) << c.code;
    }
    // Positive codes outside the named kinds and below the story range leave the buffer untouched.
    for (int code : {3, 7, 500, 999}) {
        char out[boundary_text_size] = "unchanged";
        boundary_text(code, 1, out);
        EXPECT_STREQ(out, "unchanged") << code;
    }
    char small[4];
    // The optional size bounds the copy: four bytes hold three characters and the terminator.
    boundary_text(bc_reaction, 0, small, sizeof small);
    EXPECT_STREQ(small, "Rea");
}

TEST_F(ModelFixture, SlaveOfAJointOutsideTheModelShowsNoLabel)
{
    add_joint(0, 0, "A");
    char out[boundary_text_size];
    // The slave's master joint 7 does not exist, so only the word is written.
    boundary_text(-7, 0, out);
    EXPECT_STREQ(out, "Slave");
}

struct parse_case {
    const char* text;
    int code;
    double value;
    int error;
};

TEST(ParseBoundary, CodesValuesAndRefusals)
{
    // Spring values below the kept range, negative or not finite become 0, 1e40 is capped, and
    // text after the number is ignored; unknown texts leave the code free and set error 1024.
    const parse_case cases[] = {
        {"", bc_free, 0, 0},
        {"    ", bc_free, 0, 0},
        {"  f", bc_fixed, 0, 0},
        {"Fixed", bc_fixed, 0, 0},
        {"1", bc_fixed, 0, 0},
        {"Reaction", bc_reaction, 0, 0},
        {"r", bc_reaction, 0, 0},
        {"S 50", bc_spring, 50, 0},
        {"s", bc_spring, 0, 0},
        {"S-5", bc_spring, 0, 0},
        {"S0.00001", bc_spring, 0, 0},
        {"S0.0001", bc_spring, 0.0001, 0},
        {"S1e40", bc_spring, 9.999999999999997e29, 0},
        {"S12.5kips", bc_spring, 12.5, 0},
        {"Sinf", bc_spring, 0, 0},
        {"Snan", bc_spring, 0, 0},
        {"X", bc_free, 0, 1024},
        {"0", bc_free, 0, 1024},
        {"CS5", bc_free, 0, 1024},
        {"-3", bc_free, 0, 1024},
    };
    for (const parse_case& c : cases) {
        // Cleared per case because a refused text sets pending_error and would carry into the
        // next.
        pending_error = 0;
        int code = -1;
        double value = -1;
        parse_boundary(&value, &code, c.text);
        EXPECT_EQ(code, c.code) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(pending_error, c.error) << '"' << c.text << '"';
    }
    pending_error = 0;
}

TEST_F(ModelFixture, BoundaryTextsParseBackToTheirCodes)
{
    // The spring of 2.5e6 checks that the exponent form boundary_text writes parses back exactly.
    const boundary_case cases[] = {
        {bc_free, 0, ""}, {bc_fixed, 0, ""}, {bc_spring, 50, ""}, {bc_spring, 0.25, ""},
        {bc_reaction, 0, ""}, {bc_spring, 2.5e6, ""},
    };
    for (const boundary_case& c : cases) {
        char out[boundary_text_size];
        boundary_text(c.code, c.value, out);
        int code = -1;
        double value = -1;
        parse_boundary(&value, &code, out);
        EXPECT_EQ(code, c.code) << out;
        EXPECT_DOUBLE_EQ(value, c.value) << out;
        EXPECT_EQ(pending_error, 0) << out;
    }
}

TEST_F(ModelFixture, FindLabelNormalisesAndLooksUp)
{
    add_joint(0, 0, "N1");
    add_joint(0, 0, "N12");
    add_joint(0, 0, "ab");

    // find_label rewrites the text in place, dropping blanks, changing case and padding, and
    // returns a zero-based row or -1.
    char text[64] = " n 12 ";
    int index = -9;
    find_label(text, node_label, joint_count, 0, &index);
    EXPECT_EQ(std::string(text), padded("N12"));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(pending_error, 0);

    std::strcpy(text, "AB");
    find_label(text, node_label, joint_count, 0, &index);
    EXPECT_EQ(index, 2) << "case-blind against a stored lower-case label";

    std::strcpy(text, "AB");
    // Mode 1 still drops blanks but keeps case, so "AB" misses the stored "ab".
    find_label(text, node_label, joint_count, 1, &index);
    EXPECT_EQ(index, -1) << "exact comparison";
    std::strcpy(text, "a b");
    find_label(text, node_label, joint_count, 1, &index);
    EXPECT_EQ(std::string(text), padded("ab"));
    EXPECT_EQ(index, 2);

    // A label that is not found gives -1 without setting an error.
    std::strcpy(text, "N99");
    find_label(text, node_label, joint_count, 0, &index);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(pending_error, 0);

    std::strcpy(text, "N12");
    find_label(text, node_label, 0, 0, &index);
    EXPECT_EQ(index, -1) << "an empty table";
}

TEST_F(ModelFixture, FindLabelRefusesBlanksAndCutsLongTexts)
{
    char text[64] = "    ";
    int index = 5;
    find_label(text, node_label, joint_count, 0, &index);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(pending_error, error_label_blank);
    pending_error = 0;

    add_joint(0, 0, "ABCDEFGHIJKLMNOPQRST");
    std::strcpy(text, "abcdefghijklmnopqrstuvwxy");
    // Only the first 20 characters are kept, then changed to upper case, and match the stored
    // label.
    find_label(text, node_label, joint_count, 0, &index);
    EXPECT_EQ(std::string(text), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(index, 0);

    // Blanks count toward the first 20 characters before they are dropped.
    std::strcpy(text, "                    X");
    find_label(text, node_label, joint_count, 0, &index);
    EXPECT_EQ(pending_error, error_label_blank);
}

struct make_label_case {
    int kind;
    const char* prefix;
    int number;
    std::initializer_list<const char*> taken;
    const char* label;
};

TEST_F(ModelFixture, MakeLabelFindsTheFirstFreeCandidate)
{
    // Kind 1 makes joint labels and kind 2 member labels; a prefix that does not start with a
    // letter is ignored, a letter prefix is upper-cased, and a null prefix counts as empty.
    const make_label_case cases[] = {
        {1, "", 7, {}, "N7"},
        {1, "", 7, {"N7"}, "N7A"},
        {1, "", 7, {"N7", "N7A"}, "N7B"},
        {2, "3X", 4, {}, "M4"},
        {2, " Q", 4, {}, "M4"},
        {2, "beam", 2, {}, "BEAM2"},
        {1, nullptr, 3, {}, "N3"},
    };
    for (const make_label_case& c : cases) {
        clear_model_counts();
        for (const char* t : c.taken) {
            if (c.kind == 1)
                add_joint(0, 0, t);
            else
                add_member(1, 1, t);
        }
        EXPECT_EQ(new_label(c.kind, c.prefix, c.number), padded(c.label)) << c.label;
    }
}

TEST_F(ModelFixture, MakeLabelRunsThroughSingleThenDoubleSuffixes)
{
    add_joint(0, 0, "N7");
    char label[8];
    for (char c = 'A'; c <= 'Z'; ++c) {
        std::snprintf(label, sizeof label, "N7%c", c);
        add_joint(0, 0, label);
    }
    // Once N7 and N7A to N7Z are taken, the next candidate is N7AA; other numbers are unaffected.
    EXPECT_EQ(new_label(1, "", 30), padded("N30"));
    EXPECT_EQ(new_label(1, "", 7), padded("N7AA"));
}

TEST_F(ModelFixture, MakeLabelTreatsTheItemsOwnLabelAsFree)
{
    add_joint(0, 0, "A");
    add_joint(0, 0, "N2");
    // Row 2 already holds N2 but is the item's own row, so the label counts as free.
    EXPECT_EQ(new_label(1, "", 2), padded("N2"));
    EXPECT_EQ(new_label(1, "", 1), padded("N1"));
    // Held by another row as well as by the item itself: taken.
    add_joint(0, 0, "N2");
    EXPECT_EQ(new_label(1, "", 2), padded("N2A"));
}

TEST_F(ModelFixture, MakeLabelKeepsSuffixesInsideALongPrefix)
{
    add_joint(0, 0, "X");
    add_joint(0, 0, "ABCDEFGHIJKLMNOPQRS1");
    // Joint 2 holds the 20-character candidate, so suffix A is needed and the prefix is cut by one
    // so the label stays within 20 characters.
    EXPECT_EQ(new_label(1, "ABCDEFGHIJKLMNOPQRS", 1), "ABCDEFGHIJKLMNOPQR1A");
    EXPECT_EQ(pending_error, 0);
}

TEST_F(ModelFixture, BoundaryLookups)
{
    boundary_codes[0] = boundary_rec{all_joints_entry, {1, 2, 1, 1, 1, 4}, {0, 5, 0, 0, 0, 0}};
    boundary_codes[1] = boundary_rec{3, {4, 4, 1, 1, 1, 0}, {}};
    boundary_codes[2] = boundary_rec{3, {1, 1, 1, 1, 1, 1}, {}};
    boundary_count = 3;
    int index = 9;
    // The joint is counted from zero here: 2 finds joint 3, and of its two entries the first is
    // returned.
    find_boundary(2, &index);
    EXPECT_EQ(index, 1);
    find_boundary(0, &index);
    EXPECT_EQ(index, -1);
    find_boundary(-100, &index);
    EXPECT_EQ(index, -1) << "the ALL entry is never returned";

    int codes[6];
    double values[6] = {9, 9, 9, 9, 9, 9};
    // Copies the ALL entry's codes and values.
    get_all_boundary(codes, values);
    EXPECT_EQ(codes[1], 2);
    EXPECT_EQ(codes[5], 4);
    EXPECT_EQ(values[1], 5);

    boundary_count = 2;
    boundary_codes[0].joint = 1;
    double kept[6] = {9, 9, 9, 9, 9, 9};
    // With no ALL entry all codes come back 0 and the values are left as they were.
    get_all_boundary(codes, kept);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(codes[k], 0);
        EXPECT_EQ(kept[k], 9);
    }
}

struct axes_case {
    double xi, yi, xj, yj;
    double x[3];
    double y[3];
};

TEST_F(ModelFixture, MemberLocalAxesInAllFourQuadrants)
{
    const double h = 0.6, v = 0.8;
    const axes_case cases[] = {
        {0, 0, 3, 4, {h, v, 0}, {-v, h, 0}},
        {0, 0, -3, 4, {-h, v, 0}, {-v, -h, 0}},
        {0, 0, -3, -4, {-h, -v, 0}, {v, -h, 0}},
        {1, 1, 4, -3, {h, -v, 0}, {v, h, 0}},
        {0, 0, 0, 5, {0, 1, 0}, {-1, 0, 0}},
        {2, 0, -3, 0, {-1, 0, 0}, {0, -1, 0}},
    };
    for (const axes_case& c : cases) {
        clear_model_counts();
        add_joint(c.xi, c.yi, "I");
        add_joint(c.xj, c.yj, "J");
        add_member(1, 2, "M1");
        double x[3], y[3], z[3];
        member_local_axes(0, x, y, z);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(x[k], c.x[k], 1e-12) << c.xj << "," << c.yj << " x" << k;
            EXPECT_NEAR(y[k], c.y[k], 1e-12) << c.xj << "," << c.yj << " y" << k;
        }
        EXPECT_EQ(z[0], 0);
        EXPECT_EQ(z[1], 0);
        EXPECT_EQ(z[2], 1);
        double length = -1;
        // member_length both returns the length and stores it.
        EXPECT_NEAR(member_length(0, &length), std::hypot(c.xj - c.xi, c.yj - c.yi), 1e-12);
        EXPECT_NEAR(length, std::hypot(c.xj - c.xi, c.yj - c.yi), 1e-12);
    }
}

TEST_F(ModelFixture, ZeroLengthAndMissingMembers)
{
    add_joint(2, 2, "A");
    add_joint(2, 2, "B");
    add_member(1, 2, "M1");
    add_member(1, 9, "M2");
    double x[3] = {7, 7, 7}, y[3] = {7, 7, 7}, z[3] = {7, 7, 7};
    // Coincident ends give zero vectors rather than dividing by a zero length.
    member_local_axes(0, x, y, z);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(x[k] == 0 && y[k] == 0 && z[k] == 0) << k;
    double length = -1;
    // Index 1 names M2, whose end joint 9 does not exist; -1 and 50 lie outside the members; each
    // gives length 0.
    for (int index : {-1, 1, 2, 50}) {
        member_length(index, &length);
        EXPECT_EQ(length, 0) << index;
    }
}

// One call gives what the two separate ones give, bit for bit, also for members of no length
// and indexes outside the members.
TEST_F(ModelFixture, MemberGeometryIsLengthAndAxesAtOnce)
{
    add_joint(0, 0, "A");
    add_joint(3, 4, "B");
    add_joint(3, 4, "C");
    add_joint(-7.25, 1e-9, "D");
    add_member(1, 2, "M1");
    add_member(2, 3, "M2");
    add_member(4, 1, "M3");
    add_member(1, 9, "M4");
    for (int index : {0, 1, 2, 3, -1, 4}) {
        double x[3], y[3], z[3], gx[3], gy[3], gz[3], length = -1, g_length = -2;
        member_length(index, &length);
        member_local_axes(index, x, y, z);
        member_geometry(index, &g_length, gx, gy, gz);
        // memcmp compares the bits, so even the sign of a zero or a differing last digit would
        // fail.
        EXPECT_EQ(std::memcmp(&length, &g_length, sizeof length), 0) << index;
        EXPECT_EQ(std::memcmp(x, gx, sizeof x), 0) << index;
        EXPECT_EQ(std::memcmp(y, gy, sizeof y), 0) << index;
        EXPECT_EQ(std::memcmp(z, gz, sizeof z), 0) << index;
    }
}

TEST(Vectors, NormaliseDropsTinyComponents)
{
    double v[3] = {3, 4, 0.0001};
    // After scaling, the 0.0001 component becomes 2e-5 and is dropped to zero.
    normalize_vector(v);
    EXPECT_NEAR(v[0], 0.6, 1e-9);
    EXPECT_NEAR(v[1], 0.8, 1e-9);
    EXPECT_EQ(v[2], 0.0);
    double tiny[3] = {1e-5, 0, 0};
    // A vector of length 1e-5 comes back zero rather than scaled to unit length.
    normalize_vector(tiny);
    EXPECT_EQ(tiny[0], 0.0);
    double a = 1, b = 2;
    swap_doubles(&a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(RoundBias, ExactHalvesGoTowardZero)
{
    const struct {
        double in;
        int pixel;
    } cases[] = {{2.5, 2}, {-2.5, -2}, {2.500001, 3}, {-2.500001, -3}, {0.0, 0}, {0.4, 0}, {7.0, 7}, {1.6, 2}};
    for (const auto& c : cases) {
        double p = c.in;
        round_bias(&p);
        EXPECT_EQ(static_cast<int>(p), c.pixel) << c.in;
    }
    double zero = 0;
    round_bias(&zero);
    EXPECT_EQ(zero, 0.0);
}

} // namespace
