// The text forms shared by the program's files: the whole-file reader and the CR LF writer,
// printf-style numbers without the locale, and the line and notes readers.
#include "model/file.h"

#include "model/file_replace.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

std::string format_fixed(double v)
{
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

std::string format_g(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    std::string s(buf, r.ptr);
    // printf's %g always gives the exponent a sign and at least two digits.
    std::size_t e = s.find('e');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e), ex = s.substr(e + 1);
        char sign = '+';
        if (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) {
            sign = ex[0];
            ex.erase(0, 1);
        }
        if (ex.size() < 2)
            ex.insert(0, "0");
        s = mant + "e" + sign + ex;
    }
    return s;
}

bool text_in::load(const char* path, std::size_t limit)
{
    const int fd = open_regular_file(path);
    if (fd < 0)
        return false;
    data_.clear();
    pos_ = 0;
    char buf[65536];
    ssize_t n;
    while (data_.size() < limit && ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)))
        if (n > 0)
            data_.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return true;
}

int text_in::get()
{
    return at_end() ? -1 : static_cast<unsigned char>(data_[pos_++]);
}

void text_in::skip_space()
{
    while (!at_end()) {
        char c = data_[pos_];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f')
            return;
        ++pos_;
    }
}

const char* text_in::number_start()
{
    skip_space();
    mark_ = pos_;
    const char* first = data_.data() + pos_;
    return first < end() && *first == '+' ? first + 1 : first;
}

bool text_in::read_int(int& v)
{
    const char* first = number_start();
    long long value = 0;
    auto r = std::from_chars(first, end(), value);
    if (r.ec != std::errc() || value < INT32_MIN || value > INT32_MAX)
        return false;
    v = static_cast<int>(value);
    pos_ = static_cast<std::size_t>(r.ptr - data_.data());
    return true;
}

namespace {

// Decimal numbers without an exponent and of at most 15 digits, as the writer writes them,
// read exactly the short way: the digits and the power of ten are both exact doubles, so one
// division rounds as the full conversion does. Answers the end, or nullptr for any other form.
const char* read_plain_decimal(const char* first, const char* last, double& v)
{
    constexpr int exact_digits = 15; // below 2^53
    constexpr double powers_of_ten[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative)
        ++p;
    std::int64_t digits = 0;
    int count = 0, fraction = 0;
    bool point = false;
    for (; p < last; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (count > 0 || *p != '0')
                ++count;
            fraction += point;
            // Past the exact digits the sum would no longer be exact, and could overflow.
            if (count > exact_digits || fraction > exact_digits)
                return nullptr;
            digits = digits * 10 + (*p - '0');
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const bool any_digit = p - first > (negative ? 1 : 0) + (point ? 1 : 0);
    if (!any_digit)
        return nullptr;
    if (p < last && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X' || *p == 'p' || *p == 'P'))
        return nullptr; // an exponent or another base: the full conversion decides
    const double magnitude = double(digits) / powers_of_ten[fraction];
    v = negative ? -magnitude : magnitude;
    return p;
}

} // namespace

bool text_in::read_double(double& v)
{
    const char* first = number_start();
    if (const char* past = read_plain_decimal(first, end(), v)) {
        pos_ = static_cast<std::size_t>(past - data_.data());
        return true;
    }
    auto r = std::from_chars(first, end(), v);
    if (r.ec == std::errc::result_out_of_range) {
        v = HUGE_VAL; // an overflow is refused with the other non-finite numbers
    } else if (r.ec != std::errc()) {
        return false;
    }
    pos_ = static_cast<std::size_t>(r.ptr - data_.data());
    return true;
}

bool text_in::read_word(std::string& w)
{
    skip_space();
    mark_ = pos_;
    w.clear();
    while (!at_end()) {
        char c = data_[pos_];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f')
            break;
        w += c;
        ++pos_;
    }
    return !w.empty();
}

void text_in::skip_line()
{
    while (!at_end())
        if (data_[pos_++] == '\n')
            return;
}

bool text_in::read_line(std::string& out)
{
    out.clear();
    mark_ = pos_;
    if (at_end())
        return false;
    while (!at_end()) {
        char c = data_[pos_++];
        if (c == '\n')
            break;
        if (c != '\r')
            out += c;
    }
    return true;
}

int text_in::mark_line() const
{
    const std::size_t at = std::min(mark_, data_.size());
    return 1 + static_cast<int>(std::count(data_.begin(), data_.begin() + static_cast<long>(at), '\n'));
}

std::string text_in::mark_line_text() const
{
    std::size_t at = std::min(mark_, data_.size());
    const std::size_t start = at == 0 ? 0 : data_.rfind('\n', at - 1) + 1;
    std::size_t end = data_.find('\n', start);
    if (end == std::string::npos)
        end = data_.size();
    if (end > start && data_[end - 1] == '\r')
        --end;
    return data_.substr(start, end - start);
}

void text_out::put_char(char c)
{
    if (c == '\n')
        bytes_ += '\r';
    bytes_ += c;
}

void text_out::put(const char* s)
{
    for (; *s; ++s)
        put_char(*s);
}

void text_out::put_int(long long v)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    bytes_.append(buf, r.ptr);
}

void text_out::put_fixed(double v) { bytes_ += format_fixed(v); }
void text_out::put_g(double v) { bytes_ += format_g(v); }

// Text-mode reading turns CR LF into LF; the program keeps CR LF between lines.
bool read_notes_text(text_in& in, std::string& notes, std::size_t max_chars)
{
    notes.clear();
    bool fits = true;
    int prev = -1;
    for (int c = in.get(); c != -1 && c != 0x02; c = in.get()) {
        if (c == '\r' && in.peek() == '\n')
            c = in.get();
        const bool bare_lf = c == '\n' && prev != '\r';
        prev = c;
        if (notes.size() + (bare_lf ? 2 : 1) > max_chars) {
            fits = false;
            continue;
        }
        if (bare_lf)
            notes += '\r';
        notes += static_cast<char>(c);
    }
    return fits;
}

int read_text_line(std::FILE* file, char* out, int out_size, bool* too_long)
{
    int n = 0, c;
    bool any = false;
    if (too_long)
        *too_long = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (c == '\r')
            continue;
        if (n < out_size - 1)
            out[n++] = static_cast<char>(c);
        else if (too_long)
            *too_long = true;
    }
    if (out_size > 0)
        out[n] = '\0';
    return any ? 1 : 0;
}
