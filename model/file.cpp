#include "model/file.h"

#include "model/codes.h"
#include "model/defaults.h"
#include "model/file_prompts.h"
#include "model/format.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/text_copy.h"
#include "model/ui_calls.h"
#include "model/units.h"
#include "model/view_records.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <unistd.h>

char model_path[model_path_size] = "untitled.v2e";
char recent_paths[max_recent][recent_path_size];
int recent_count = 0;
char frame_caption[model_path_size + 64];
int last_file_error = 0;
char last_file_error_arg1[200];

namespace {

constexpr char program_title[] = "VELM-2D Educational";
constexpr int stored_view_ints = 16;
constexpr int stored_view_reals = 33;
constexpr int desc_width = 200;
constexpr int max_title_chars = title_size - 1;
constexpr int max_notes_chars = notes_size - 1;
constexpr int notes_end_mark = 0x02;

constexpr int pressure_category = 10;

bool ends_with_no_case(const char* text, const char* tail)
{
    const std::size_t n = std::strlen(text), t = std::strlen(tail);
    return n >= t && strcasecmp(text + n - t, tail) == 0;
}

void raise_file_error(int id, const char* arg1, const char* arg2)
{
    pending_error = id;
    copy_text(error_arg1, sizeof error_arg1, arg1);
    copy_text(error_arg2, sizeof error_arg2, arg2);
    last_file_error = id;
    copy_text(last_file_error_arg1, sizeof last_file_error_arg1, arg1);
    show_error_dialog();
}

} // namespace

// ---------------------------------------------------------------- text helpers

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

bool text_in::read_int(int& v)
{
    skip_space();
    const char* first = data_.data() + pos_;
    const char* last = data_.data() + data_.size();
    if (first < last && *first == '+')
        ++first;
    long long value = 0;
    auto r = std::from_chars(first, last, value);
    if (r.ec != std::errc() || value < INT32_MIN || value > INT32_MAX)
        return false;
    v = static_cast<int>(value);
    pos_ = static_cast<std::size_t>(r.ptr - data_.data());
    return true;
}

bool text_in::read_double(double& v)
{
    skip_space();
    const char* first = data_.data() + pos_;
    const char* last = data_.data() + data_.size();
    if (first < last && *first == '+')
        ++first;
    auto r = std::from_chars(first, last, v);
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

// ---------------------------------------------------------------- writer

namespace {

// A line break inside a one-line text would shift every line after it, and a 0x02 inside
// the notes would end them early: the file could no longer be read. They are left out.
void put_without(text_out& out, const char* text, const char* left_out)
{
    for (; *text; ++text)
        if (!std::strchr(left_out, *text))
            out.put_char(*text);
}

void put_one_line(text_out& out, const char* text)
{
    put_without(out, text, "\r\n");
    out.put("\n");
}

void put_label(text_out& out, const label_rec& label)
{
    char text[label_width + 1];
    std::memcpy(text, label.text, label_width);
    text[label_width] = '\0';
    out.put(text);
}

std::string model_file_bytes()
{
    text_out out;
    out.put_g(file_version);
    out.put("\n");
    put_one_line(out, model_title);
    put_one_line(out, model_designer);
    put_without(out, model_notes, "\x02");
    out.put_char(notes_end_mark);
    out.put("\n");

    for (int v : {joint_count, member_count, boundary_count}) {
        out.put_int(v);
        out.put(" ");
    }
    out.put_int(num_sections);
    out.put("\n");
    out.put_int(consistent_units);
    for (int cat : stored_unit_category) {
        out.put(" ");
        out.put_int(units_chosen[cat]);
    }
    out.put("\n");

    for (int i = 0; i < joint_count; ++i) {
        put_label(out, node_label[i]);
        out.put(" ");
        out.put_fixed(joint_data[i].x);
        out.put(" ");
        out.put_fixed(joint_data[i].y);
        out.put(" ");
        out.put_int(joint_data[i].sel_bits);
        out.put("\n");
    }
    for (int i = 0; i < boundary_count; ++i) {
        const boundary_rec& b = boundary_codes[i];
        for (int v : {b.joint, b.code[0], b.code[1]}) {
            out.put_int(v);
            out.put(" ");
        }
        out.put_int(b.code[5]);
        out.put("\n");
        out.put_fixed(b.value[0]);
        out.put(" ");
        out.put_fixed(b.value[1]);
        out.put(" ");
        out.put_fixed(b.value[5]);
        out.put("\n");
    }
    for (int i = 0; i < member_count; ++i) {
        const bm_rec& m = bm_data[i];
        put_label(out, beam_label[i]);
        for (int v : {int(m.flags), int(m.i_joint), int(m.j_joint), int(m.releases)}) {
            out.put(" ");
            out.put_int(v);
        }
        for (double v : {m.area, m.inertia, m.modulus}) {
            out.put(" ");
            out.put_fixed(v);
        }
        out.put(" ");
        out.put_int(m.sel_bits);
        out.put("\n");
    }
    for (int v : {node_load_count, point_load_count, dist_load_count}) {
        out.put_int(v);
        out.put("\n");
    }
    for (int i = 0; i < node_load_count; ++i) {
        const node_load_rec& l = all_node_loads[i];
        for (int v : {l.joint, l.kind, l.dir}) {
            out.put_int(v);
            out.put(" ");
        }
        out.put_fixed(l.value);
        out.put("\n");
    }
    for (int i = 0; i < point_load_count; ++i) {
        const point_load_rec& l = all_point_loads[i];
        out.put_int(l.member);
        out.put(" ");
        out.put_int(l.dir);
        out.put(" ");
        out.put_fixed(l.value);
        out.put(" ");
        out.put_fixed(l.location);
        out.put("\n");
    }
    for (int i = 0; i < dist_load_count; ++i) {
        const dist_load_rec& l = all_direct_dist_loads[i];
        out.put_int(l.member);
        out.put(" ");
        out.put_int(l.dir);
        for (double v : {l.w_start, l.w_end, l.x_start, l.x_end}) {
            out.put(" ");
            out.put_fixed(v);
        }
        out.put("\n");
    }

    out.put_int(saved_sel_count);
    out.put(" ");
    out.put_int(desc_width);
    out.put("\n");
    for (int k = 0; k < saved_sel_count; ++k) {
        std::string padded = saved_sel_desc[k];
        if (padded.size() < desc_width)
            padded.append(desc_width - padded.size(), ' ');
        put_one_line(out, padded.c_str());
    }
    out.put_int(saved_view_count);
    out.put(" ");
    out.put_int(desc_width);
    out.put("\n");
    for (int k = 0; k < saved_view_count; ++k) {
        const saved_view_rec& v = saved_views[k];
        put_one_line(out, saved_view_desc[k]);
        for (int i = 0; i < stored_view_ints; ++i) {
            if (i)
                out.put(" ");
            out.put_int(v.ints[i]);
        }
        out.put("\n");
        for (int i = 0; i < stored_view_reals; ++i) {
            if (i)
                out.put(" ");
            out.put_fixed(v.reals[i]);
        }
        out.put("\n");
        out.put_fixed(v.view_len_factor);
        out.put("\n");
        for (int i = 0; i < plot_opt_count; ++i) {
            out.put_int(v.plot_opt[i]);
            out.put("\n");
        }
    }
    out.put("END");
    return out.bytes();
}

} // namespace

int write_model_file(const char* path, int autosave)
{
    if (autosave && autosave_interval == 0)
        return 0;
    if (ends_with_no_case(path, untitled_name)) {
        tell_untitled_name_refused(untitled_name);
        return 0;
    }
    const std::string bytes = model_file_bytes();
    const file_write_result saved = replace_file_contents(path, bytes);
    if (!saved.ok()) {
        if (autosave) {
            autosave_interval = 0;
            tell_autosave_write_failed();
        } else if (saved.status == file_write_status::no_space) {
            raise_file_error(1082, path, "");
        } else {
            tell_cannot_open_file(path);
        }
        return 0;
    }
    if (autosave)
        return 1;
    // Every byte was checked on the way out, so a differing length means the file on disk
    // may still be incomplete: the user is told, and the file counts as written.
    if (saved.length < 0 || std::labs(saved.length - static_cast<long>(bytes.size())) >= 3)
        raise_file_error(1082, path, "");
    set_current_file(path);
    return 1;
}

// ---------------------------------------------------------------- reader

namespace {

struct refused {};

void need(bool ok)
{
    if (!ok)
        throw refused{};
}

int take_int(text_in& in)
{
    int v = 0;
    need(in.read_int(v));
    return v;
}

int take_int_in(text_in& in, int low, int high)
{
    int v = take_int(in);
    need(v >= low && v <= high);
    return v;
}

double take_real(text_in& in)
{
    double v = 0;
    need(in.read_double(v) && std::isfinite(v));
    return v;
}

void take_label(text_in& in, label_rec& label)
{
    std::string w;
    need(in.read_word(w) && w.size() <= label_width && w.find('\0') == std::string::npos);
    std::memset(label.text, ' ', label_width);
    std::memcpy(label.text, w.data(), w.size());
    label.text[label_width] = '\0';
}

// A whole line; at most max_chars characters.
std::string take_line(text_in& in, std::size_t max_chars)
{
    std::string line;
    need(in.read_line(line) && line.size() <= max_chars);
    return line;
}

// A description line: kept, and held to its width, only when the file's width is ours.
// The caller has consumed the rest of the number line before it.
std::string take_description(text_in& in, int width)
{
    std::string line = take_line(in, width == desc_width ? desc_width : std::string::npos);
    return width == desc_width ? line : std::string();
}

bool valid_boundary_code(int code, int joints)
{
    return code == bc_free || code == bc_fixed || code == bc_spring || code == bc_reaction ||
           code == bc_comp_spring || code == bc_tens_spring || (code < 0 && code >= -joints) ||
           code >= bc_story;
}

bool valid_joint_load_dir(int dir)
{
    return dir == 'X' || dir == 'Y' || dir == 'Z' || dir == 'x' || dir == 'y' || dir == 'z';
}

void take_notes(text_in& in)
{
    std::string notes;
    need(read_notes_text(in, notes, max_notes_chars));
    copy_text(model_notes, sizeof model_notes, notes.c_str());
}

void take_joints(text_in& in)
{
    for (int i = 0; i < joint_count; ++i) {
        take_label(in, node_label[i]);
        joint_rec& j = joint_data[i];
        j.x = take_real(in);
        j.y = take_real(in);
        j.z = 0;
        j.reserved = 0;
        j.sel_bits = take_int(in);
    }
}

void take_boundaries(text_in& in)
{
    for (int i = 0; i < boundary_count; ++i) {
        boundary_rec& b = boundary_codes[i];
        b.joint = take_int(in);
        need(b.joint == all_joints_entry || (b.joint >= 1 && b.joint <= joint_count));
        for (int slot : {0, 1, 5}) {
            b.code[slot] = take_int(in);
            need(valid_boundary_code(b.code[slot], joint_count));
        }
        for (int slot : {0, 1, 5})
            b.value[slot] = take_real(in);
        for (int slot : {2, 3, 4}) {
            b.code[slot] = bc_fixed;
            b.value[slot] = 0;
        }
    }
}

void take_members(text_in& in)
{
    for (int i = 0; i < member_count; ++i) {
        take_label(in, beam_label[i]);
        bm_rec& m = bm_data[i];
        m.flags = static_cast<uint8_t>(take_int_in(in, 0, 255));
        m.i_joint = take_int_in(in, 1, joint_count);
        m.j_joint = take_int_in(in, 1, joint_count);
        m.releases = take_int_in(in, 0, 0xfff);
        m.area = take_real(in);
        m.inertia = take_real(in);
        m.modulus = take_real(in);
        m.sel_bits = take_int(in);
        double length = 0;
        member_length(i, &length);
        m.length = length;
    }
}

void take_loads(text_in& in)
{
    const int n = take_int_in(in, 0, load_slots);
    const int p = take_int_in(in, 0, load_slots);
    const int d = take_int_in(in, 0, load_slots);
    need(static_cast<long>(n) + p + d <= load_capacity);
    for (int i = 0; i < n; ++i) {
        node_load_rec& l = all_node_loads[i];
        l.joint = take_int_in(in, 1, joint_count);
        l.kind = take_int(in);
        need(l.kind == load_kind_load || l.kind == load_kind_displacement);
        l.dir = take_int(in);
        need(valid_joint_load_dir(l.dir));
        l.value = take_real(in);
    }
    node_load_count = n;
    for (int i = 0; i < p; ++i) {
        point_load_rec& l = all_point_loads[i];
        l.member = take_int_in(in, 1, member_count);
        l.dir = take_int(in);
        l.value = take_real(in);
        l.location = take_real(in);
    }
    point_load_count = p;
    for (int i = 0; i < d; ++i) {
        dist_load_rec& l = all_direct_dist_loads[i];
        l.member = take_int_in(in, 1, member_count);
        l.dir = take_int(in);
        l.w_start = take_real(in);
        l.w_end = take_real(in);
        l.x_start = take_real(in);
        l.x_end = take_real(in);
    }
    dist_load_count = d;
}

void take_saved_states(text_in& in)
{
    const int count = take_int_in(in, 0, max_saved_sel);
    const int width = take_int(in);
    in.skip_line();
    for (int k = 0; k < count; ++k)
        copy_text(saved_sel_desc[k], saved_sel_desc_size, take_description(in, width).c_str());
    saved_sel_count = count;
}

void take_saved_views(text_in& in, double version)
{
    const int count = take_int_in(in, 0, max_saved_views);
    const int width = take_int(in);
    const bool old_views = version <= old_view_version;
    for (int k = 0; k < count; ++k) {
        in.skip_line(); // the count line, or the last number line of the view before
        copy_text(saved_view_desc[k], saved_view_desc_size, take_description(in, width).c_str());
        saved_view_rec& v = saved_views[k];
        if (old_views) {
            for (int i = 0; i < stored_view_ints - 2; ++i)
                v.ints[i] = take_int(in);
            v.ints[stored_view_ints - 1] = take_int(in);
            v.ints[stored_view_ints - 2] = reaction_decimals_default;
        } else {
            for (int& x : v.ints)
                x = take_int(in);
        }
        for (double& x : v.reals)
            x = take_real(in);
        v.view_len_factor = old_views ? view_len_factor_default : take_real(in);
        for (int& x : v.plot_opt)
            x = take_int(in);
    }
    saved_view_count = count;
}

void take_units(text_in& in)
{
    const int consistent = take_int_in(in, 0, 1);
    int chosen[9];
    for (int k = 0; k < 9; ++k)
        chosen[k] = take_int_in(in, 0, unit_choice_count(stored_unit_category[k]) - 1);
    consistent_units = consistent;
    for (int k = 0; k < 9; ++k)
        units_chosen[stored_unit_category[k]] = chosen[k];
}

// Reads everything after the version line; refuses with refused{}.
void take_model(text_in& in, double version)
{
    std::string title = take_line(in, max_title_chars);
    std::string designer = take_line(in, max_title_chars);
    if (!title.empty())
        copy_text(model_title, sizeof model_title, title.c_str());
    if (!designer.empty())
        copy_text(model_designer, sizeof model_designer, designer.c_str());
    take_notes(in);

    int joints = take_int(in), members = take_int(in), boundaries = take_int(in);
    int sections = take_int(in);
    in.skip_line();
    // Sections below 2 would leave no step between result points.
    if (sections > 10)
        sections = 10;
    if (sections < 2)
        sections = 5;
    joints = joints < 0 ? 0 : joints;
    members = members < 0 ? 0 : members;
    boundaries = boundaries < 0 ? 0 : boundaries;
    take_units(in);
    vertical_axis = 2;
    need(joints <= max_joints && boundaries <= max_boundaries && members <= max_members);

    num_sections = sections;
    set_result_points();
    units_chosen[pressure_category] = 0;
    apply_units_change(0);

    joint_count = joints;
    member_count = members;
    boundary_count = boundaries;
    take_joints(in);
    take_boundaries(in);
    take_members(in);
    take_loads(in);
    take_saved_states(in);
    take_saved_views(in, version);
    in.skip_space();
    need(in.get() == 'E' && in.get() == 'N' && in.get() == 'D');
}

void forget_failed_path()
{
    copy_text(model_path, sizeof model_path, (std::string(data_folder) + untitled_name).c_str());
    std::snprintf(frame_caption, sizeof frame_caption, "%s - [%s]", program_title, model_path);
    update_frame_caption();
}

} // namespace

int read_model_file(const char* path, int autosave)
{
    int saved_units[unit_categories];
    std::memcpy(saved_units, units_chosen, sizeof saved_units);
    const int saved_consistent = consistent_units;
    last_file_error = 0;
    last_file_error_arg1[0] = '\0';

    new_model_reset();
    text_in in;
    if (!in.load(path)) {
        if (autosave) {
            autosave_interval = 0;
            tell_autosave_read_failed();
        } else {
            tell_cannot_open_file(path);
            forget_failed_path();
        }
        return 0;
    }

    double version = 0;
    int error = 0;
    if (!in.read_double(version) || !std::isfinite(version)) {
        error = 1104;
    } else if (version > file_version) {
        error = 1056;
    } else {
        in.skip_line();
        try {
            take_model(in, version);
        } catch (const refused&) {
            error = 1104;
        }
    }

    if (error) {
        std::memcpy(units_chosen, saved_units, sizeof saved_units);
        consistent_units = saved_consistent;
        set_units();
        if (error == 1056) {
            // Shown as the program has always shown numbers: three exponent digits.
            char found[64], ours[64];
            format_c_number(found, sizeof found, version, 'g', 6);
            format_c_number(ours, sizeof ours, file_version, 'g', 6);
            raise_file_error(1056, found, ours);
        } else {
            raise_file_error(1104, "", "");
        }
        new_model_reset();
        if (!autosave)
            forget_failed_path();
        return 0;
    }
    matrix_current = 0;
    model_saved = 1;
    reopen_default_view();
    if (!autosave)
        set_current_file(path);
    return 1;
}

// ---------------------------------------------------------------- current file

void set_current_file(const char* given)
{
    // The path may be model_path itself or one of the recent entries moved below.
    const std::string path_copy = given ? given : "";
    const char* path = path_copy.c_str();
    copy_text(model_path, sizeof model_path, path);
    std::snprintf(frame_caption, sizeof frame_caption, "%s - [%s]", program_title, model_path);
    update_frame_caption();

    // A path too long for an entry stays the current file without being listed.
    if (std::strlen(path) >= static_cast<std::size_t>(recent_path_size))
        return;
    int found = -1;
    for (int k = 0; k < recent_count; ++k)
        if (strcasecmp(recent_paths[k], path) == 0)
            found = k;
    int last = found;
    if (found < 0) {
        if (recent_count < max_recent)
            ++recent_count;
        last = recent_count - 1;
    }
    for (int k = last; k > 0; --k)
        std::memcpy(recent_paths[k], recent_paths[k - 1], recent_path_size);
    copy_text(recent_paths[0], recent_path_size, path);
    update_recent_files_menu();
}
