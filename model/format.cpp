/*
 * Turns doubles into short display texts and reads numbers back, with no dependence on the process
 * locale. format_c_number is the base: std::to_chars fills a local buffer, exponents of 'e' and
 * 'g' texts are padded to three digits, and the result is copied, truncated if needed, into the
 * caller's array. The four display routines pick "0", general or fixed form by magnitude and a
 * decimals preference. They then edit the shared format_buffer in place (squeezing the exponent,
 * dropping a leading zero, trimming the fraction) and return it. reads_as_zero turns leftovers
 * such as "", "-" or "-0" into "0".
 */
#include "model/format.h"

#include "model/preferences.h"

#include <charconv>
#include <cmath>
#include <cstring>

char format_buffer[format_buffer_size];

namespace {

// Upper bound of the precision handed to std::to_chars; every decimals preference passes through
// clamp_decimals.
constexpr int max_decimals = 15;

// Keeps a decimals count in 0..15; for example -2 becomes 0 and 20 becomes 15.
int clamp_decimals(int d)
{
    if (d < 0)
        return 0;
    return d > max_decimals ? max_decimals : d;
}

// glibc writes at least two exponent digits; the program's texts have always had three.
void widen_exponent(char* s)
{
    // Only an 'e' directly followed by a sign is treated as an exponent; other texts are left
    // alone.
    char* e = std::strchr(s, 'e');
    if (!e || (e[1] != '+' && e[1] != '-'))
        return;
    char* digits = e + 2;
    std::size_t n = std::strlen(digits);
    if (n >= 3)
        return;
    // Shifts the digits and their terminator right by 3 - n and fills the gap with zeros, so "06"
    // becomes "006" and "7" becomes "007". The caller must leave two spare bytes.
    std::memmove(digits + 3 - n, digits, n + 1);
    std::memset(digits, '0', 3 - n);
}

void erase_at(char* s, std::size_t pos, std::size_t count = 1)
{
    // Shifts the tail, terminator included, left over the removed characters; pos + count must not
    // pass the end of the string.
    std::memmove(s + pos, s + pos + count, std::strlen(s + pos + count) + 1);
}

// "%g" texts: 1e+006 becomes 1e+6, 1.2e+012 becomes 1.2e+12; at least one digit stays.
void squeeze_exponent(char* s)
{
    char* e = std::strchr(s, 'e');
    if (!e || (e[1] != '+' && e[1] != '-'))
        return;
    char* digits = e + 2;
    // Removes at most two leading zeros, so "e-005" becomes "e-5" and "e+000" becomes "e+0".
    for (int removed = 0; removed < 2 && digits[0] == '0' && digits[1] != '\0'; ++removed)
        erase_at(digits, 0);
}

// "0.25" becomes ".25" and "-0.25" becomes "-.25"; a lone "0" becomes "", which fixed_text later
// maps back to "0".
void drop_leading_zero(char* s)
{
    if (s[0] == '0')
        erase_at(s, 0);
    else if (s[0] == '-' && s[1] == '0')
        erase_at(s, 1);
}

void drop_trailing_point(char* s)
{
    std::size_t n = std::strlen(s);
    if (n > 0 && s[n - 1] == '.')
        s[n - 1] = '\0';
}

// Zeros before the decimal point are never touched, also when there is no point at all.
void trim_fraction(char* s)
{
    // Without a point, trailing zeros belong to the integer part, so "100" must stay intact.
    if (!std::strchr(s, '.'))
        return;
    std::size_t n = std::strlen(s);
    // "3.000" loses its zeros and then its point, giving "3"; "1.2500" gives "1.25".
    while (n > 0 && s[n - 1] == '0')
        s[--n] = '\0';
    drop_trailing_point(s);
}

void skip_leading_blanks(char* s)
{
    std::size_t n = std::strspn(s, " ");
    if (n > 0)
        erase_at(s, 0, n);
}

bool reads_as_zero(const char* s)
{
    // The value stays 0 whenever read_c_number finds no number, so "", "-" and "." all count as
    // zero here.
    double v = 0;
    read_c_number(s, &v);
    return v == 0;
}

const char* zero_text()
{
    std::strcpy(format_buffer, "0");
    return format_buffer;
}

// The "%g" road shared by the large and tiny values of every routine.
const char* general_text(double x)
{
    // Six significant digits: 1234567 gives "1.23457e+06", widened to "1.23457e+006" by
    // format_c_number and squeezed back to "1.23457e+6"; 0.0001234 gives "0.0001234", then
    // ".0001234".
    format_c_number(format_buffer, format_buffer_size, x, 'g', 6);
    squeeze_exponent(format_buffer);
    drop_leading_zero(format_buffer);
    drop_trailing_point(format_buffer);
    return format_buffer;
}

// Fixed notation with d decimals, trimmed; a text that says zero becomes "0".
const char* fixed_text(double x, int d)
{
    // For x = 2.5 and d = 3: "2.500", then "2.5". For x = -0.0004 and d = 2: "-0.00", then "-.00",
    // then "-"; that reads as zero, so the result is "0".
    format_c_number(format_buffer, format_buffer_size, x, 'f', d);
    drop_leading_zero(format_buffer);
    trim_fraction(format_buffer);
    if (reads_as_zero(format_buffer))
        return zero_text();
    return format_buffer;
}

} // namespace

int format_c_number(char* out, int size, double x, char conversion, int precision)
{
    // With no room at all nothing is written, not even a terminator.
    if (size <= 0)
        return 0;
    std::chars_format fmt = std::chars_format::general;
    if (conversion == 'f')
        fmt = std::chars_format::fixed;
    else if (conversion == 'e')
        fmt = std::chars_format::scientific;
    // Room for the widened exponent and the terminator.
    char text[400];
    // Four bytes stay free: two for the digits widen_exponent may add and one for the terminator.
    // When to_chars fails, the text is empty.
    auto [end, ec] = std::to_chars(text, text + sizeof text - 4, x, fmt, clamp_decimals(precision));
    if (ec != std::errc())
        end = text;
    *end = '\0';
    // A fixed text never has an exponent, but 'g' can switch to exponent form.
    if (conversion != 'f')
        widen_exponent(text);
    std::size_t n = std::strlen(text);
    // Texts longer than the caller's array are cut to size - 1 characters, and the returned length
    // counts only what was copied.
    if (n >= static_cast<std::size_t>(size))
        n = size - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
    return static_cast<int>(n);
}

int read_c_number(const char* text, double* value_out)
{
    *value_out = 0;
    const char* p = text;
    // Skips the same blank characters that isspace accepts in the "C" locale.
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    const char* start = p;
    // std::from_chars rejects a '+' sign, so one is skipped here; "+-" and "++" are not numbers.
    if (*p == '+') {
        ++p;
        if (*p == '-' || *p == '+')
            return 0;
    }
    // Only a digit, a point, or a '-' that was not preceded by '+' may start a number. This keeps
    // from_chars from reading "inf" or "nan" words.
    if (!(*p >= '0' && *p <= '9') && !(*p == '.') && !(*p == '-' && p == start))
        return 0;
    double v = 0;
    auto [end, ec] = std::from_chars(p, p + std::strlen(p), v, std::chars_format::general);
    // Nothing parsed: returns 0 and leaves the value at 0.
    if (end == p)
        return 0;
    // An out-of-range or infinite reading still consumes its characters, but the value stays 0.
    if (ec == std::errc() && std::isfinite(v))
        *value_out = v;
    // The count starts at text, so skipped blanks and a '+' are included: "  +1.5x" gives 6.
    return static_cast<int>(end - text);
}

const char* format_input_value(double x)
{
    if (x == 0)
        return zero_text();
    double a = std::fabs(x);
    // Magnitudes from 100000 up, or below 0.001, take the general form; for example, 0.0005
    // becomes ".0005".
    if (a >= 100000 || a < 0.001)
        return general_text(x);
    return fixed_text(x, clamp_decimals(spreaddecimal));
}

const char* format_result_value(double x)
{
    // Results smaller than the last shown decimal read as zero. Only 3, 4 and 5 decimals lower the
    // threshold; any other count keeps 0.01, so with 2 decimals 0.004 shows as "0".
    int d = clamp_decimals(browsedecimal);
    double t = 0.01;
    if (d == 3)
        t = 0.001;
    else if (d == 4)
        t = 0.0001;
    else if (d == 5)
        t = 0.00001;
    double a = std::fabs(x);
    if (x == 0 || a < t)
        return zero_text();
    // From one million up, fixed notation would be too wide, so the general form is used.
    if (a >= 1000000)
        return general_text(x);
    return fixed_text(x, d);
}

const char* format_rotation_value(double x)
{
    // The cutoff for showing zero is the smallvaluezero preference, not the decimals.
    if (x == 0 || std::fabs(x) < smallvaluezero)
        return zero_text();
    // format_c_number clamps browsedecimal. With 4 decimals, 0.00123 gives "1.2300e-003".
    format_c_number(format_buffer, format_buffer_size, x, 'e', browsedecimal);
    char* e = std::strchr(format_buffer, 'e');
    // A text without an exponent, such as an empty one from a failed conversion, is returned
    // unchanged.
    if (!e)
        return format_buffer;
    char* digits = e + 2;
    // Only single-digit exponents are shortened: "e-003" becomes "e-3", while "e-012" keeps its
    // three digits.
    if (std::strlen(digits) == 3 && digits[0] == '0' && digits[1] == '0')
        erase_at(digits, 0, 2);
    // Drops up to three zeros before the 'e': "1.2300e-3" becomes "1.23e-3", and "1.0000e+0"
    // becomes "1.0e+0".
    for (int removed = 0; removed < 3 && e > format_buffer && e[-1] == '0'; ++removed) {
        erase_at(format_buffer, e - 1 - format_buffer);
        --e;
    }
    return format_buffer;
}

const char* format_plot_value(double x, int decimals)
{
    double a = std::fabs(x);
    // The zero threshold here is fixed at 0.00001 and does not follow the decimals argument.
    if (x == 0 || a < 0.00001)
        return zero_text();
    if (a >= 1000000) {
        general_text(x);
        skip_leading_blanks(format_buffer);
        return format_buffer;
    }
    int d = clamp_decimals(decimals);
    format_c_number(format_buffer, format_buffer_size, x, 'f', d);
    // A negative text always loses the zero after its sign ("-0.5" becomes "-.5"). A positive one
    // loses its zero only at 8 or more characters, so "0.123456" becomes ".123456" while "0.25"
    // stays.
    if (x < 0) {
        if (format_buffer[1] == '0')
            erase_at(format_buffer, 1);
    } else if (std::strlen(format_buffer) >= 8 && format_buffer[0] == '0') {
        // The 8-character field is full only when the text itself fills it.
        erase_at(format_buffer, 0);
    }
    // With no decimals there is no fraction to trim.
    if (d > 0)
        trim_fraction(format_buffer);
    drop_trailing_point(format_buffer);
    skip_leading_blanks(format_buffer);
    // Catches texts such as "-" left over from -0.3 with no decimals.
    if (reads_as_zero(format_buffer))
        return zero_text();
    return format_buffer;
}
