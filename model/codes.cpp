/*
 * Converts model codes to and from their text forms and works out joint, member and boundary facts
 * from the shared model arrays (joint_count, member_count, node_label, beam_label,
 * boundary_codes). Release flags pack into a bitmask and unpack, each time rebuilding the end
 * texts. Boundary codes become short texts, and typed boundary text parses back to a code. Labels
 * are normalized in place, looked up, and generated unique with letter suffixes. Member geometry
 * comes from the end joints. Failures set pending_error instead of returning a status.
 */
#include "model/codes.h"

#include "model/text_copy.h"

#include "model/format.h"
#include "model/preferences.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// With all three released flags off the text is three spaces, and with only moment released it is
// "PIN"; otherwise each of axial, shear and moment gives X when released and O when held, so axial
// plus moment gives "XOX". out needs four bytes.
void release_end_text(const int* flags, int axial, int shear, int moment, char* out)
{
    if (!out)
        return;
    bool a = flags[axial] != 0, s = flags[shear] != 0, m = flags[moment] != 0;
    if (!a && !s && !m)
        std::strcpy(out, "   ");
    else if (!a && !s && m)
        std::strcpy(out, "PIN");
    else {
        out[0] = a ? 'X' : 'O';
        out[1] = s ? 'X' : 'O';
        out[2] = m ? 'X' : 'O';
        out[3] = '\0';
    }
}

// Only ASCII a-z change, so UTF-8 bytes pass through untouched.
char ascii_upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Compares exactly width bytes without stopping at a terminator; case is ignored unless exact is
// set.
bool labels_equal(const char* a, const char* b, int width, int exact)
{
    for (int i = 0; i < width; ++i) {
        char x = a[i], y = b[i];
        if (!exact) {
            x = ascii_upper(x);
            y = ascii_upper(y);
        }
        if (x != y)
            return false;
    }
    return true;
}

bool valid_joint_number(int n)
{
    // The unsigned subtraction turns 0 and negatives into huge values, so only 1..joint_count
    // pass, and only while joint_data exists.
    return unsigned(n) - 1u < unsigned(joint_count) && joint_data;
}

// Whether candidate is held by a row other than own_row (-1: any row counts).
bool label_taken(char* candidate, int kind, int own_row)
{
    // Kind 1 means joints; any other kind means members.
    const label_rec* table = kind == 1 ? node_label : beam_label;
    int count = kind == 1 ? joint_count : member_count;
    int index = -1;
    // find_label rewrites candidate into its padded, uppercased form, so the later labels_equal
    // calls compare normalized text.
    find_label(candidate, table, count, 0, &index);
    if (index < 0 || !table)
        return false;
    if (index != own_row)
        return true;
    // The item's own row matched first; a later row may still hold the same label.
    for (int row = own_row + 1; row < count; ++row)
        if (labels_equal(candidate, table[row].text, label_width, 0))
            return true;
    return false;
}

// Builds prefix + number + suffix, shortening the prefix only for a suffixed candidate that
// would not fit in a label, so that the suffix letters always make the candidates differ;
// find_label cuts an unsuffixed one that is too long, as it cuts any typed label.
void label_candidate(char* out, const char* prefix, int number, const char* suffix)
{
    char tail[40];
    // Example with label_width 6: prefix "Beam", number 12 and suffix "A" give tail "12A" (length
    // 3), and 4 + 3 > 6, so room becomes 3 and the candidate is "Bea12A".
    int tail_length = std::snprintf(tail, sizeof tail, "%d%s", number, suffix);
    int room = static_cast<int>(std::strlen(prefix));
    if (suffix[0] != '\0' && room + tail_length > label_width)
        room = label_width > tail_length ? label_width - tail_length : 0;
    // whole starts zeroed, so a candidate shorter than label_width is NUL-padded by the memcpy.
    char whole[80] = {};
    std::snprintf(whole, sizeof whole, "%.*s%s", room < 40 ? room : 40, prefix, tail);
    std::memcpy(out, whole, label_width);
    out[label_width] = '\0';
}

} // namespace

void release_codes(int mode, int* packed, int flags[release_flag_count], char* i_text, char* j_text)
{
    // Mode 0 packs flag i into bit i. Mode 1 unpacks from the highest bit down, subtracting each
    // set power so that *packed ends at 0 for any value below 1 << release_flag_count. Other modes
    // only rebuild the texts.
    if (mode == 0) {
        int sum = 0;
        for (int i = 0; i < release_flag_count; ++i)
            if (flags[i] != 0)
                sum += 1 << i;
        *packed = sum;
    } else if (mode == 1) {
        // Example: packed 5 with three flags sets flags 2 and 0, clears flag 1, and leaves *packed
        // at 0.
        for (int i = release_flag_count - 1; i >= 0; --i) {
            int b = 1 << i;
            if (*packed >= b) {
                flags[i] = 1;
                *packed -= b;
            } else {
                flags[i] = 0;
            }
        }
    }
    // Both end texts are rebuilt in every mode from the flag slots of that end.
    release_end_text(flags, released_slot(release_axial_i), released_slot(release_shear_i),
                     released_slot(release_moment_i), i_text);
    release_end_text(flags, released_slot(release_axial_j), released_slot(release_shear_j),
                     released_slot(release_moment_j), j_text);
}

void release_end_texts(int releases, char i_text[release_text_size], char j_text[release_text_size])
{
    int flags[release_flag_count] = {};
    // releases is a by-value copy, so mode 1 using it up leaves the caller's value unchanged.
    release_codes(1, &releases, flags, i_text, j_text);
}

void boundary_text(int code, double value, char* out, int out_size)
{
    // A zero or negative size writes nothing at all.
    if (out_size <= 0)
        return;
    switch (code) {
    case bc_free:
        out[0] = '\0';
        return;
    case bc_fixed:
        std::snprintf(out, out_size, "Fixed");
        return;
    case bc_spring:
        std::snprintf(out, out_size, "S%s", format_input_value(value));
        return;
    case bc_reaction:
        std::snprintf(out, out_size, "Reaction");
        return;
    case bc_comp_spring:
        std::snprintf(out, out_size, "CS%s", format_input_value(value));
        return;
    case bc_tens_spring:
        std::snprintf(out, out_size, "TS%s", format_input_value(value));
        return;
    default:
        break;
    }
    // Story codes show their offset from bc_story, so bc_story + 3 reads "Story 3".
    if (code >= bc_story) {
        std::snprintf(out, out_size, "Story %-d", code - bc_story);
        return;
    }
    if (code < 0) {
        // A master joint outside the model (a code read before the joints exist) shows no label.
        int master = -code;
        const char* label = valid_joint_number(master) && node_label ? node_label[master - 1].text : "";
        std::snprintf(out, out_size, "Slave%s", label);
    }
}

void parse_boundary(double* value_out, int* code_out, const char* text)
{
    *code_out = bc_free;
    *value_out = 0;
    // Output is reset to free and 0 before parsing, so blank text means a free slot. After leading
    // spaces, only the first character decides the code.
    const char* p = text;
    while (*p == ' ')
        ++p;
    switch (*p) {
    case '\0':
        return;
    case '1':
    case 'F':
    case 'f':
        *code_out = bc_fixed;
        return;
    case 'R':
    case 'r':
        *code_out = bc_reaction;
        return;
    case 'S':
    case 's': {
        double v = 0;
        // The number follows the letter directly. Values above the maximum clamp to it, and values
        // below the minimum become 0.
        read_c_number(p + 1, &v);
        if (v > boundary_spring_max)
            v = boundary_spring_max;
        if (v < boundary_spring_min)
            v = 0;
        *code_out = bc_spring;
        *value_out = v;
        return;
    }
    default:
        // Any other first character leaves the slot free and reports the error through
        // pending_error.
        pending_error = error_boundary_code;
        return;
    }
}

bool label_fits(const char* text)
{
    std::size_t bytes = 0;
    // Spaces are not counted because find_label drops them.
    for (const char* p = text; *p; ++p)
        bytes += *p != ' ';
    return bytes <= label_width;
}

std::size_t fitted_length(const char* text, std::size_t length, std::size_t max_bytes)
{
    // Returns a cut of at most max_bytes that never splits a UTF-8 character. Example: "ab"
    // followed by E2 82 AC (length 5) with max 3: byte 3 is a continuation byte, lead backs up to
    // 2, size is 3, and bytes 3 and 4 are continuation bytes, so the result is 2.
    if (length <= max_bytes)
        return length;
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Only a continuation byte at the cut can belong to a character the cut would split.
    std::size_t lead = max_bytes;
    // A UTF-8 character has at most three continuation bytes, so the walk back stops after three.
    while (lead > 0 && max_bytes - lead < 3 && (byte(lead) & 0xc0) == 0x80)
        --lead;
    if (lead == max_bytes || (byte(lead) & 0xc0) == 0x80)
        return max_bytes;
    const unsigned char c = byte(lead);
    const std::size_t size = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 1;
    // Invalid lead bytes, a character that ends by the cut, or one running past the text all keep
    // the plain cut.
    if (c >= 0xf5 || lead + size <= max_bytes || lead + size > length)
        return max_bytes;
    // A whole UTF-8 character across the cut goes; bytes that only look like one stay.
    for (std::size_t i = max_bytes; i < lead + size; ++i)
        if ((byte(i) & 0xc0) != 0x80)
            return max_bytes;
    return lead;
}

void copy_fitted(char* out, std::size_t size, const char* text)
{
    copy_text(out, size, text);
}

void find_label(char* text, const char* table, int width, int count, int exact, int* index_out)
{
    *index_out = -1;
    int n = 0;
    // Normalizes text in place: cut at width bytes, spaces dropped, uppercased unless exact,
    // space-padded to width and terminated at text[width]. The buffer must therefore hold width +
    // 1 bytes.
    const int end = int(fitted_length(text, std::strlen(text), std::size_t(width)));
    for (int i = 0; i < end; ++i) {
        if (text[i] == ' ')
            continue;
        text[n++] = exact ? text[i] : ascii_upper(text[i]);
    }
    bool blank = n == 0;
    while (n < width)
        text[n++] = ' ';
    text[width] = '\0';
    if (blank) {
        pending_error = error_label_blank;
        return;
    }
    if (count <= 0 || !table)
        return;
    for (int row = 0; row < count; ++row) {
        // Table rows are width + 1 bytes apart, and the first matching row wins.
        if (labels_equal(text, table + static_cast<long>(row) * (width + 1), width, exact)) {
            *index_out = row;
            return;
        }
    }
}

void find_label(char* text, const label_rec* table, int count, int exact, int* index_out)
{
    // The records are read as contiguous rows of label_width + 1 characters starting at the first
    // record's text.
    find_label(text, table ? table[0].text : nullptr, label_width, count, exact, index_out);
}

void make_label(int kind, const char* prefix, int number, char* out)
{
    const char* p = prefix;
    // A null or empty prefix, or one starting with a space or a digit, falls back to the default
    // prefix of the kind.
    if (!p || p[0] == '\0' || p[0] == ' ' || (p[0] >= '0' && p[0] <= '9'))
        p = kind == 1 ? jointprefix : memberprefix;
    label_candidate(out, p, number, "");
    // The plain candidate may match the item's own row (number - 1). Suffixed candidates must
    // match no row at all.
    if (!label_taken(out, kind, number - 1))
        return;
    char suffix[3] = {0, 0, 0};
    for (char c = 'A'; c <= 'Z'; ++c) {
        suffix[0] = c;
        label_candidate(out, p, number, suffix);
        if (!label_taken(out, kind, -1))
            return;
    }
    // If all 702 suffixes are taken, out keeps the last "ZZ" candidate.
    for (char a = 'A'; a <= 'Z'; ++a) {
        for (char b = 'A'; b <= 'Z'; ++b) {
            suffix[0] = a;
            suffix[1] = b;
            label_candidate(out, p, number, suffix);
            if (!label_taken(out, kind, -1))
                return;
        }
    }
}

void find_boundary(int joint_index, int* index_out)
{
    *index_out = -1;
    if (!boundary_codes)
        return;
    for (int i = 0; i < boundary_count; ++i) {
        int joint = boundary_codes[i].joint;
        // The joint field is 1-based, and the all-joints entry never counts as a joint's own
        // entry.
        if (joint != all_joints_entry && joint == joint_index + 1) {
            *index_out = i;
            return;
        }
    }
}

int governing_boundary(int joint_index)
{
    int entry = -1;
    find_boundary(joint_index, &entry);
    // The joint's own entry wins, then the first all-joints entry, otherwise -1.
    if (entry >= 0 || !boundary_codes)
        return entry;
    for (int i = 0; i < boundary_count; ++i)
        if (boundary_codes[i].joint == all_joints_entry)
            return i;
    return -1;
}

bool fixed_without_reaction(int joint_number, int slot)
{
    if (joint_number < 1 || joint_number > joint_count || slot < 0 || slot >= 6)
        return false;
    const int entry = governing_boundary(joint_number - 1);
    return entry >= 0 && boundary_codes[entry].code[slot] == bc_fixed;
}

void get_all_boundary(int codes_out[6], double values_out[6])
{
    for (int k = 0; k < 6; ++k)
        codes_out[k] = 0;
    if (!boundary_codes)
        return;
    for (int i = 0; i < boundary_count; ++i) {
        if (boundary_codes[i].joint != all_joints_entry)
            continue;
        for (int k = 0; k < 6; ++k) {
            codes_out[k] = boundary_codes[i].code[k];
            values_out[k] = boundary_codes[i].value[k];
        }
        return;
    }
}

namespace {

bool member_joints(int member_index, const joint_rec** a, const joint_rec** b)
{
    // Fails when the member index is out of range or either end joint number is invalid.
    if (member_index < 0 || member_index >= member_count || !bm_data)
        return false;
    const bm_rec& m = bm_data[member_index];
    if (!valid_joint_number(m.i_joint) || !valid_joint_number(m.j_joint))
        return false;
    *a = &joint_data[m.i_joint - 1];
    *b = &joint_data[m.j_joint - 1];
    return true;
}

double length_between(const joint_rec& a, const joint_rec& b)
{
    double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

double member_length(int member_index, double* length_out)
{
    double length = 0;
    const joint_rec *a = nullptr, *b = nullptr;
    if (member_joints(member_index, &a, &b))
        length = length_between(*a, *b);
    if (length_out)
        *length_out = length;
    return length;
}

namespace {

// member_local_axes of the member between joints a and b (null: no such member).
void local_axes_between(const joint_rec* a, const joint_rec* b, double x_out[3],
                        double y_out[3], double z_out[3])
{
    // x from joint I to joint J in the plane, z out of it, y = z x x.
    double x[3] = {0, 0, 0}, y[3] = {0, 0, 0};
    double z2 = 0;
    if (a && b) {
        x[0] = b->x - a->x;
        x[1] = b->y - a->y;
        normalize_vector(x);
        // A member whose ends coincide in plan gives all-zero axes, including z.
        if (x[0] * x[0] + x[1] * x[1] < model_tolerance) {
            x[0] = x[1] = 0;
        } else {
            z2 = 1;
            y[0] = -x[1];
            y[1] = x[0];
            normalize_vector(y);
        }
    }
    x_out[0] = x[0], x_out[1] = x[1], x_out[2] = 0;
    y_out[0] = y[0], y_out[1] = y[1], y_out[2] = 0;
    z_out[0] = 0, z_out[1] = 0, z_out[2] = z2;
}

} // namespace

void member_local_axes(int member_index, double x_out[3], double y_out[3], double z_out[3])
{
    const joint_rec *a = nullptr, *b = nullptr;
    if (!member_joints(member_index, &a, &b))
        a = b = nullptr;
    local_axes_between(a, b, x_out, y_out, z_out);
}

// An invalid member gets length 0 and zero axes.
void member_geometry(int member_index, double* length_out, double x_out[3], double y_out[3],
                     double z_out[3])
{
    const joint_rec *a = nullptr, *b = nullptr;
    if (!member_joints(member_index, &a, &b))
        a = b = nullptr;
    *length_out = a ? length_between(*a, *b) : 0;
    local_axes_between(a, b, x_out, y_out, z_out);
}

void normalize_vector(double v[3])
{
    double d = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // Written as a negated comparison so that a NaN length also gives the zero vector.
    if (!(d >= model_tolerance)) {
        v[0] = v[1] = v[2] = 0;
        return;
    }
    double r = std::sqrt(d);
    for (int k = 0; k < 3; ++k) {
        v[k] /= r;
        // Tiny components left after the division are snapped to exactly 0.
        if (v[k] * v[k] < 9.999999999999998e-08)
            v[k] = 0;
    }
}

void swap_doubles(double* a, double* b)
{
    double t = *a;
    *a = *b;
    *b = t;
}

void round_bias(double* p)
{
    // Adds just under one half away from zero so that later truncation rounds: 2.6 becomes
    // 3.099999, which truncates to 3, but 2.5 truncates to 2.
    if (*p > 0)
        *p += 0.499999;
    else if (*p < 0)
        *p -= 0.499999;
}
