/*
 * Checks how numbers are turned into text for input cells, result listings, rotation listings and
 * plots, each against a table of value, decimals and expected text. Input and result texts take
 * their decimals from the globals spreaddecimal and browsedecimal, which each helper sets before
 * the call, while the plot formatter takes them as an argument. It also checks format_c_number and
 * read_c_number, then repeats every table under a decimal-comma locale to show the texts keep a
 * point. The Formatting fixture restores preference defaults before and after each test so changed
 * globals do not carry over.
 */
#include "model/format.h"
#include "model/preferences.h"
#include "tests/support/test_support.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>

namespace {

struct format_case {
    double x;
    int decimals;
    const char* text;
};

class Formatting : public ::testing::Test {
protected:
    // set_preference_defaults(2) runs in both SetUp and TearDown, so globals the tests change,
    // such as smallvaluezero, return to defaults.
    void SetUp() override { set_preference_defaults(2); }
    void TearDown() override { set_preference_defaults(2); }
};

void expect_input(const format_case& c)
{
    spreaddecimal = c.decimals;
    EXPECT_STREQ(format_input_value(c.x), c.text) << c.x << " with " << c.decimals;
}

void expect_result(const format_case& c)
{
    browsedecimal = c.decimals;
    EXPECT_STREQ(format_result_value(c.x), c.text) << c.x << " with " << c.decimals;
}

void expect_rotation(const format_case& c)
{
    browsedecimal = c.decimals;
    EXPECT_STREQ(format_rotation_value(c.x), c.text) << c.x << " with " << c.decimals;
}

void expect_plot(const format_case& c)
{
    EXPECT_STREQ(format_plot_value(c.x, c.decimals), c.text) << c.x << " with " << c.decimals;
}

// Input texts drop the leading zero and trailing zeros, and print "0" for -0 and for values that
// round away, such as 0.004 at 2 decimals. Exponent form appears as in the table: 2.5e5 stays
// "250000" but 2.5e6 becomes "2.5e+6", and 123456789 keeps six significant digits as "1.23457e+8".
const format_case input_cases[] = {
    {12.5, 3, "12.5"},
    {0.25, 3, ".25"},
    {-0.25, 3, "-.25"},
    {2.5e5, 3, "250000"},
    {2.5e6, 3, "2.5e+6"},
    {0.0005, 3, ".0005"},
    {0.00005, 3, "5e-5"},
    {-0.00005, 3, "-5e-5"},
    {100, 0, "100"},
    {-0.0, 3, "0"},
    {0.0, 0, "0"},
    {3.0, 3, "3"},
    {1.2e12, 3, "1.2e+12"},
    {1e100, 3, "1e+100"},
    {123456789, 3, "1.23457e+8"},
    {99999.4, 1, "99999.4"},
    {-1234.5678, 2, "-1234.57"},
    {0.004, 2, "0"},
    {-0.004, 2, "0"},
    {0.4, 0, "0"},
    {10.0, 4, "10"},
};

const format_case result_cases[] = {
    {0.0009, 3, "0"},
    {-0.0009, 3, "0"},
    {0.0014, 3, ".001"},
    {1234567, 3, "1.23457e+6"},
    {-1000000, 3, "-1e+6"},
    {0.012, 1, "0"},
    {0.05, 1, ".1"},
    {0.00005, 4, "0"},
    {0.00012, 4, ".0001"},
    {0.009, 2, "0"},
    {999999.4, 0, "999999"},
    {-12.25, 3, "-12.25"},
    {1e-30, 3, "0"},
    {0.0, 3, "0"},
};

// Rotations use exponent form. Large exponents are written with three digits, as "1.235e+012". A
// bare point remains when no mantissa digits follow, as in "1.e-5" at 3 decimals against "1.0e-5"
// at 4. Values under the small-value threshold print "0".
const format_case rotation_cases[] = {
    {0.0001234, 3, "1.234e-4"},
    {0.00001, 3, "1.e-5"},
    {1e-9, 3, "0"},
    {0.000015, 3, "1.5e-5"},
    {0.00001, 4, "1.0e-5"},
    {-0.0001234, 3, "-1.234e-4"},
    {1.235e12, 3, "1.235e+012"},
    {1.5e12, 3, "1.5e+012"},
    {0.5, 3, "5.e-1"},
    {0.00002, 0, "2e-5"},
    {0.0, 3, "0"},
};

// Plot texts keep the leading zero of 0.5 at one decimal but not at six, and drop it for -0.5.
// Tiny values such as 0.00002 at one decimal round to "0".
const format_case plot_cases[] = {
    {-0.5, 1, "-.5"},
    {0.5, 1, "0.5"},
    {12.0, 0, "12"},
    {0.1234567, 6, ".123457"},
    {0.5, 6, ".5"},
    {-0.1234567, 6, "-.123457"},
    {12.50, 2, "12.5"},
    {100, 0, "100"},
    {100, 2, "100"},
    {-250.0, 1, "-250"},
    {0.000001, 2, "0"},
    {0.00002, 1, "0"},
    {-0.00002, 1, "0"},
    {2500000, 2, "2.5e+6"},
    {-1234567, 1, "-1.23457e+6"},
    {123456.75, 2, "123456.75"},
};

TEST_F(Formatting, InputValues)
{
    for (const format_case& c : input_cases)
        expect_input(c);
}

TEST_F(Formatting, ResultValues)
{
    for (const format_case& c : result_cases)
        expect_result(c);
}

TEST_F(Formatting, RotationValues)
{
    for (const format_case& c : rotation_cases)
        expect_rotation(c);
}

TEST_F(Formatting, RotationThresholdFollowsThePreference)
{
    // smallvaluezero sets the rotation cut-off: with 1e-3, 0.0005 prints "0" while 0.002 does not.
    // Lowering it to 1e-20 lets 1.235e-12 through.
    smallvaluezero = 1e-3;
    browsedecimal = 3;
    EXPECT_STREQ(format_rotation_value(0.0005), "0");
    EXPECT_STREQ(format_rotation_value(0.002), "2.e-3");
    smallvaluezero = 1e-20;
    EXPECT_STREQ(format_rotation_value(1.235e-12), "1.235e-012");
}

TEST_F(Formatting, PlotValues)
{
    for (const format_case& c : plot_cases)
        expect_plot(c);
}

TEST_F(Formatting, SuccessiveCallsShareOneBuffer)
{
    // All formatters return one shared buffer, so a text must be copied before the next call;
    // first already reads the second call's "-3".
    const char* first = format_input_value(12.5);
    const char* second = format_result_value(-3.0);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "-3");
}

TEST_F(Formatting, HugeDecimalsStayInsideTheBuffer)
{
    // Decimals far beyond the buffer, or below zero, must stay within format_buffer_size. A
    // negative browsedecimal rounds 2.4 to "2".
    spreaddecimal = 1000;
    browsedecimal = -7;
    std::string input = format_input_value(1.0 / 3);
    EXPECT_EQ(input.substr(0, 5), ".3333");
    EXPECT_LT(input.size(), static_cast<std::size_t>(format_buffer_size));
    EXPECT_STREQ(format_result_value(2.4), "2");
}

struct c_number_case {
    double x;
    char conversion;
    int precision;
    const char* text;
};

TEST(CNumbers, ThreeDigitExponentsAsPrintfWouldWriteThem)
{
    const c_number_case cases[] = {
        {1e6, 'g', 6, "1e+006"},       {1.5e-5, 'e', 3, "1.500e-005"}, {1.5e123, 'e', 1, "1.5e+123"},
        {0.5, 'f', 6, "0.500000"},     {-2.0, 'f', 0, "-2"},            {123.456, 'g', 6, "123.456"},
        {1e-300, 'g', 3, "1e-300"},
    };
    for (const c_number_case& c : cases) {
        char out[64];
        // format_c_number writes exponents with at least three digits, so 1e6 becomes "1e+006",
        // and returns the length written. With a 4-byte buffer, 12345 is cut to "123" and 3 is
        // returned.
        int n = format_c_number(out, sizeof out, c.x, c.conversion, c.precision);
        EXPECT_STREQ(out, c.text) << c.x;
        EXPECT_EQ(n, static_cast<int>(std::string(c.text).size()));
    }
    char small[4];
    EXPECT_EQ(format_c_number(small, sizeof small, 12345.0, 'f', 0), 3);
    EXPECT_STREQ(small, "123");
}

struct read_case {
    const char* text;
    double value;
    int used;
};

TEST(CNumbers, ReadingRefusesInfinityNanAndOverflow)
{
    // read_c_number returns how many characters it used and stores 0 when it refuses. A leading
    // space counts, so " 50" uses 3. Reading stops at the first character that does not fit, so
    // "2.5e3x" uses 5 and "1,5" uses 1. inf, nan and a doubled sign use 0. The overflowing "1e400"
    // reports 5 used but stores 0.
    const read_case cases[] = {
        {" 50", 50, 3},   {"2.5e3x", 2500, 5}, {"+7", 7, 2},    {"-.5", -0.5, 3},  {"", 0, 0},
        {"abc", 0, 0},    {"inf", 0, 0},       {"nan", 0, 0},   {"1e400", 0, 5},   {"+-3", 0, 0},
        {"1,5", 1, 1},
    };
    for (const read_case& c : cases) {
        double v = -1;
        EXPECT_EQ(read_c_number(c.text, &v), c.used) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

// A decimal-comma locale in the process must not reach the texts.
class CommaLocale : public Formatting {
protected:
    void SetUp() override
    {
        Formatting::SetUp();
        // Uses an installed de_DE locale if there is one. Otherwise it builds the locale into the
        // temporary folder with localedef and points LOCPATH there. If either step fails the
        // locale is left unchanged and the test skips.
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            return;
        std::string command = "localedef -i de_DE -f UTF-8 '" + folder.path() +
                              "de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return;
        setenv("LOCPATH", folder.path().c_str(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    void TearDown() override
    {
        // Restores the C numeric locale and clears LOCPATH so later tests format as usual.
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
        Formatting::TearDown();
    }
    bool comma_locale_active() const
    {
        // Confirms the switch by printing 1.5, which gives "1,5" only under a decimal-comma
        // locale.
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return std::string(text) == "1,5";
    }
    velm_test::TempFolder folder;
};

TEST_F(CommaLocale, TextsKeepTheDecimalPoint)
{
    if (!comma_locale_active())
        GTEST_SKIP() << "no decimal-comma locale can be made here";
    for (const format_case& c : input_cases)
        expect_input(c);
    for (const format_case& c : result_cases)
        expect_result(c);
    for (const format_case& c : rotation_cases)
        expect_rotation(c);
    for (const format_case& c : plot_cases)
        expect_plot(c);
    double v = 0;
    // Reading must still take the point as the decimal separator under this locale.
    read_c_number("2.5", &v);
    EXPECT_EQ(v, 2.5);
}

} // namespace
