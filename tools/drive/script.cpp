/*
 * Turns the text of a driver script line into typed pieces. split_words cuts a line into words,
 * and parse_keys turns a keys word into keystrokes by way of read_key_name and named_key.
 * parse_target reads a window word with an optional #N, and drag_path gives the mouse points of a
 * drag. parse_int is shared by the F-key and #N readers. Each parser reports failure through its
 * bool result and *error, and may leave its output partly filled when it fails.
 */
#include "tools/drive/script.h"

#include "platform/testing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace drive {

bool split_words(const std::string& line, std::vector<std::string>* words, std::string* error)
{
    words->clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        // A word that does not start with a quote runs to the next blank even if it holds quotes,
        // so a"b is one word.
        if (line[i] != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
            words->push_back(word);
            continue;
        }
        ++i;
        bool closed = false;
        // The quoted word ends at its closing quote even when no blank follows, so "ab"cd gives ab
        // and then cd.
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                word += line[i++];
            else
                word += c;
        }
        if (!closed) {
            *error = "a quoted word is not closed";
            return false;
        }
        words->push_back(word);
    }
    return true;
}

namespace {

struct key_name_row {
    const char* name;
    int virtual_key;
};

const key_name_row key_names[] = {
    {"Tab", VK_TAB},     {"Enter", VK_RETURN}, {"Esc", VK_ESCAPE}, {"Up", VK_UP},
    {"Down", VK_DOWN},   {"Left", VK_LEFT},    {"Right", VK_RIGHT}, {"PgUp", VK_PRIOR},
    {"PgDn", VK_NEXT},   {"Home", VK_HOME},    {"End", VK_END},     {"Ins", VK_INSERT},
    {"Del", VK_DELETE},  {"Back", VK_BACK},    {"Space", VK_SPACE},
};

// Tries the table first, then a single letter or digit, returned as its uppercase character code
// so a gives 'A', and only then F1 to F12. A lone F is therefore the letter key. F0, F13 or an
// unknown name give 0, which read_key_name counts as failure.
int named_key(const std::string& name)
{
    for (const key_name_row& row : key_names)
        if (name == row.name)
            return row.virtual_key;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::toupper(static_cast<unsigned char>(name[0]));
    if (name.size() >= 2 && name[0] == 'F') {
        long long n = 0;
        if (parse_int(name.substr(1), &n) && n >= 1 && n <= 12)
            return VK_F1 + int(n) - 1;
    }
    return 0;
}

// "Ctrl+Alt+J" into the key and its modifiers.
bool read_key_name(const std::string& inside, key_stroke* key)
{
    std::string rest = inside;
    for (;;) {
        const size_t plus = rest.find('+');
        // Each part before a + is a modifier, so Ctrl+Shift+Tab sets both flags and leaves Tab as
        // the name. An unknown modifier fails at once.
        if (plus == std::string::npos || plus + 1 == rest.size())
            break;
        const std::string modifier = rest.substr(0, plus);
        if (modifier == "Ctrl")
            key->modifiers |= MK_CONTROL;
        else if (modifier == "Shift")
            key->modifiers |= MK_SHIFT;
        else if (modifier == "Alt")
            key->modifiers |= KEY_ALT;
        else
            return false;
        rest = rest.substr(plus + 1);
    }
    key->virtual_key = named_key(rest);
    return key->virtual_key != 0;
}

} // namespace

bool parse_keys(const std::string& sequence, std::vector<key_stroke>* keys, std::string* error)
{
    keys->clear();
    for (size_t i = 0; i < sequence.size(); ++i) {
        key_stroke key;
        if (sequence[i] != '{') {
            key.text = std::string(1, sequence[i]);
            keys->push_back(key);
            continue;
        }
        // {{ gives a literal brace. A lone } needs no escape and is typed as it stands.
        if (i + 1 < sequence.size() && sequence[i + 1] == '{') {
            key.text = "{";
            keys->push_back(key);
            ++i;
            continue;
        }
        // The name runs to the first } after the brace. {} gives an empty name, which no key
        // matches, so it fails.
        const size_t close = sequence.find('}', i);
        if (close == std::string::npos) {
            *error = "malformed key name: no } after {";
            return false;
        }
        const std::string inside = sequence.substr(i + 1, close - i - 1);
        if (!read_key_name(inside, &key)) {
            *error = "malformed key name: {" + inside + "}";
            return false;
        }
        keys->push_back(key);
        // Moves i onto the }, and the loop's ++i then steps past it.
        i = close;
    }
    return true;
}

bool parse_target(const std::string& word, target_name* target, std::string* error)
{
    target->name = word;
    target->index = 1;
    // Only the last # splits off the index, and only when it is not the first character. Edit#2
    // gives Edit and 2, #3 is a whole name with index 1, and Edit# or Edit#0 fail.
    const size_t hash = word.rfind('#');
    if (hash != std::string::npos && hash > 0) {
        long long n = 0;
        if (!parse_int(word.substr(hash + 1), &n) || n < 1) {
            *error = "malformed window number in " + word;
            return false;
        }
        target->name = word.substr(0, hash);
        target->index = int(n);
    }
    if (target->name.empty()) {
        *error = "no window named";
        return false;
    }
    return true;
}

std::vector<std::pair<int, int>> drag_path(int x1, int y1, int x2, int y2)
{
    // count is span / 4 rounded up, at least 1. From (0, 0) to (10, 3) the span is 10 and count 3,
    // giving (3, 1), (6, 2) and (10, 3). Equal points give only the end point.
    const int span = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    const int count = std::max(1, (span + 3) / 4);
    std::vector<std::pair<int, int>> points;
    for (int k = 1; k <= count; ++k)
        points.emplace_back(x1 + (x2 - x1) * k / count, y1 + (y2 - y1) * k / count);
    return points;
}

bool parse_int(const std::string& word, long long* value)
{
    // from_chars reads base 10 with an optional minus but no plus. The whole word must be used,
    // and a value outside long long fails.
    if (word.empty())
        return false;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    const auto [end, ec] = std::from_chars(first, last, *value);
    return ec == std::errc() && end == last;
}

} // namespace drive
