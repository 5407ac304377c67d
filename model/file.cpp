/*
 * Writes and reads the model file, and tracks the current and recent paths. The writer turns the
 * global model tables into text in a fixed order. write_model_file then has the replacement
 * checked by reading the written file back with the same reader. The reader parses a whole file
 * into a file_image and throws refused at the first bad value; only a complete image is copied
 * into the model, after new_model_reset. A stat snapshot of the last file read or written lets
 * model_file_changed_elsewhere notice a change made by another program.
 */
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

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

char model_path[model_path_size] = "untitled.v2e";
char recent_paths[max_recent][recent_path_size];
int recent_count = 0;
// Holds "title - [path]"; the 64 extra bytes cover the title and the separators.
char frame_caption[model_path_size + 64];
// read_model_file clears this and its argument at start; raise_file_error sets both.
int last_file_error = 0;
char last_file_error_arg1[200];

namespace {

constexpr char program_title[] = "VELM-2D Educational";
// Ints and reals stored per saved view in current files; old files store one int fewer and no
// length factor.
constexpr int stored_view_ints = 16;
constexpr int stored_view_reals = 33;
// Saved-selection descriptions are padded to this width on write, and the reader keeps
// descriptions only when the file states this same width.
constexpr int desc_width = 200;
constexpr int max_title_chars = title_size - 1;
constexpr int max_notes_chars = notes_size - 1;
// This byte ends the notes block, which is why the writer strips it from the notes text.
constexpr int notes_end_mark = 0x02;

// The units_chosen entry that take_image_into_model sets to 0 after copying the stored categories.
constexpr int pressure_category = 10;

// Case-insensitive suffix test; false when the tail is longer than the text.
bool ends_with_no_case(const char* text, const char* tail)
{
    const std::size_t n = std::strlen(text), t = std::strlen(tail);
    return n >= t && strcasecmp(text + n - t, tail) == 0;
}

// note, when given, is shown as one more line of the error.
void raise_file_error(int id, const char* arg1, const char* arg2, const char* note = nullptr)
{
    // Sets both the error shown now and the last_file_error copy that stays after the dialog.
    pending_error = id;
    copy_text(error_arg1, sizeof error_arg1, arg1);
    copy_text(error_arg2, sizeof error_arg2, arg2);
    last_file_error = id;
    copy_text(last_file_error_arg1, sizeof last_file_error_arg1, arg1);
    show_error_dialog_noting(note);
}

} // namespace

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
    // Exactly label_width bytes are written, so labels keep a fixed width; take_label reads the
    // word back and pads it with blanks again.
    char text[label_width + 1];
    std::memcpy(text, label.text, label_width);
    text[label_width] = '\0';
    out.put(text);
}

// The order here must match take_model step for step: version, title, designer, notes ended by
// 0x02, counts, units, joints, boundaries, members, loads, saved selections, saved views, then
// END.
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

    // The three counts and num_sections share one line; the reader skips whatever follows them on
    // it.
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
        // Only DOF slots 0, 1 and 5 are stored; take_boundaries sets slots 2 to 4 to bc_fixed.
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

    // The width written here is the one take_description compares with desc_width.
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
    // take_model requires END after any whitespace, so a cut-off file is refused.
    out.put("END");
    return out.bytes();
}

} // namespace

// ---------------------------------------------------------------- reader

namespace {

// Thrown only by need and caught only in read_file_image, which turns it into error 1104.
struct refused {};

void need(bool ok)
{
    if (!ok)
        throw refused{};
}

// What a model file holds, read apart from the model: a file is taken into the model only
// once the whole of it has been read, and a file just written is read back without touching
// the model at all.
struct file_image {
    double version = 0;
    std::string title, designer, notes;
    // Same default that take_model uses when the stored sections are below 2.
    int sections = 5;
    int consistent = 0;
    // One choice index per stored_unit_category entry, in that order.
    int chosen[9] = {};
    std::vector<label_rec> joint_labels;
    std::vector<joint_rec> joints;
    std::vector<boundary_rec> boundaries;
    std::vector<label_rec> member_labels;
    std::vector<bm_rec> members;
    std::vector<node_load_rec> node_loads;
    std::vector<point_load_rec> point_loads;
    std::vector<dist_load_rec> dist_loads;
    std::vector<std::string> sel_descs;
    std::vector<std::string> view_descs;
    std::vector<saved_view_rec> views;
};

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
    // Non-finite reals such as nan or inf are refused like unreadable ones.
    need(in.read_double(v) && std::isfinite(v));
    return v;
}

label_rec take_label(text_in& in)
{
    std::string w;
    // The word must fit label_width and hold no NUL; it is left-aligned and padded with blanks.
    need(in.read_word(w) && w.size() <= label_width && w.find('\0') == std::string::npos);
    label_rec label;
    std::memset(label.text, ' ', label_width);
    std::memcpy(label.text, w.data(), w.size());
    label.text[label_width] = '\0';
    return label;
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
    // With any other width the line is read without a length limit and then dropped: a file
    // stating width 80 gives empty descriptions.
    std::string line = take_line(in, width == desc_width ? desc_width : std::string::npos);
    return width == desc_width ? line : std::string();
}

bool valid_boundary_code(int code, int joints)
{
    // Negative codes name a joint: with 3 joints, -3 passes and -4 is refused. Any code at or
    // above bc_story also passes.
    return code == bc_free || code == bc_fixed || code == bc_spring || code == bc_reaction ||
           code == bc_comp_spring || code == bc_tens_spring || (code < 0 && code >= -joints) ||
           code >= bc_story;
}

bool valid_joint_load_dir(int dir)
{
    return dir == 'X' || dir == 'Y' || dir == 'Z' || dir == 'x' || dir == 'y' || dir == 'z';
}

// The directions the analysis gives a point load (a force, or the concentrated moment) and a
// distributed load (projected too); any other code would be drawn and solved as nothing.
bool valid_point_load_dir(int dir)
{
    return dir == 'X' || dir == 'Y' || dir == 'x' || dir == 'y' || dir == point_moment_dir;
}

bool valid_dist_load_dir(int dir)
{
    return dir == 'X' || dir == 'Y' || dir == 'x' || dir == 'y' || dir == 'L' || dir == 'V';
}

void take_notes(text_in& in, file_image& f)
{
    // The mark is set first so that a refusal inside the notes reports this line.
    in.set_mark();
    need(read_notes_text(in, f.notes, max_notes_chars));
}

void take_joints(text_in& in, file_image& f, int count)
{
    for (int i = 0; i < count; ++i) {
        f.joint_labels.push_back(take_label(in));
        joint_rec j{};
        j.x = take_real(in);
        j.y = take_real(in);
        j.sel_bits = take_int(in);
        f.joints.push_back(j);
    }
}

void take_boundaries(text_in& in, file_image& f, int count)
{
    // Boundaries are read after the joints so that the joint range is known.
    const int joints = static_cast<int>(f.joints.size());
    for (int i = 0; i < count; ++i) {
        boundary_rec b{};
        b.joint = take_int(in);
        need(b.joint == all_joints_entry || (b.joint >= 1 && b.joint <= joints));
        for (int slot : {0, 1, 5}) {
            b.code[slot] = take_int(in);
            need(valid_boundary_code(b.code[slot], joints));
        }
        for (int slot : {0, 1, 5})
            b.value[slot] = take_real(in);
        for (int slot : {2, 3, 4})
            b.code[slot] = bc_fixed;
        f.boundaries.push_back(b);
    }
}

void take_members(text_in& in, file_image& f, int count)
{
    const int joints = static_cast<int>(f.joints.size());
    for (int i = 0; i < count; ++i) {
        f.member_labels.push_back(take_label(in));
        bm_rec m{};
        // The ranges keep the values inside their record fields: flags fit uint8_t, and releases
        // fit 12 bits.
        m.flags = static_cast<uint8_t>(take_int_in(in, 0, 255));
        m.i_joint = take_int_in(in, 1, joints);
        m.j_joint = take_int_in(in, 1, joints);
        m.releases = take_int_in(in, 0, 0xfff);
        m.area = take_real(in);
        m.inertia = take_real(in);
        m.modulus = take_real(in);
        m.sel_bits = take_int(in);
        f.members.push_back(m);
    }
}

void take_loads(text_in& in, file_image& f)
{
    const int joints = static_cast<int>(f.joints.size());
    const int members = static_cast<int>(f.members.size());
    const int n = take_int_in(in, 0, load_slots);
    const int p = take_int_in(in, 0, load_slots);
    const int d = take_int_in(in, 0, load_slots);
    // Each count is at most load_slots, and their sum, formed in long, must fit load_capacity.
    need(static_cast<long>(n) + p + d <= load_capacity);
    for (int i = 0; i < n; ++i) {
        node_load_rec l{};
        l.joint = take_int_in(in, 1, joints);
        l.kind = take_int(in);
        need(l.kind == load_kind_load || l.kind == load_kind_displacement);
        l.dir = take_int(in);
        need(valid_joint_load_dir(l.dir));
        l.value = take_real(in);
        f.node_loads.push_back(l);
    }
    for (int i = 0; i < p; ++i) {
        point_load_rec l{};
        l.member = take_int_in(in, 1, members);
        l.dir = take_int(in);
        need(valid_point_load_dir(l.dir));
        l.value = take_real(in);
        l.location = take_real(in);
        f.point_loads.push_back(l);
    }
    for (int i = 0; i < d; ++i) {
        dist_load_rec l{};
        l.member = take_int_in(in, 1, members);
        l.dir = take_int(in);
        need(valid_dist_load_dir(l.dir));
        l.w_start = take_real(in);
        l.w_end = take_real(in);
        l.x_start = take_real(in);
        l.x_end = take_real(in);
        f.dist_loads.push_back(l);
    }
}

void take_saved_states(text_in& in, file_image& f)
{
    const int count = take_int_in(in, 0, max_saved_sel);
    // The width may be any int; only desc_width keeps the descriptions. The rest of the line is
    // skipped before the first description.
    const int width = take_int(in);
    in.skip_line();
    for (int k = 0; k < count; ++k)
        f.sel_descs.push_back(take_description(in, width));
}

void take_saved_views(text_in& in, file_image& f)
{
    const int count = take_int_in(in, 0, max_saved_views);
    const int width = take_int(in);
    // Old files store 15 ints: the first 14, then the last one. Slot 14 gets
    // reaction_decimals_default, and view_len_factor gets its default.
    const bool old_views = f.version <= old_view_version;
    for (int k = 0; k < count; ++k) {
        in.skip_line(); // the count line, or the last number line of the view before
        f.view_descs.push_back(take_description(in, width));
        saved_view_rec v{};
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
        f.views.push_back(v);
    }
}

void take_units(text_in& in, file_image& f)
{
    // Each choice must be a valid index for its category's choice list.
    f.consistent = take_int_in(in, 0, 1);
    for (int k = 0; k < 9; ++k)
        f.chosen[k] = take_int_in(in, 0, unit_choice_count(stored_unit_category[k]) - 1);
}

// Reads everything after the version line; refuses with refused{}.
void take_model(text_in& in, file_image& f)
{
    f.title = take_line(in, max_title_chars);
    f.designer = take_line(in, max_title_chars);
    take_notes(in, f);

    int joints = take_int(in), members = take_int(in), boundaries = take_int(in);
    int sections = take_int(in);
    in.skip_line();
    // Sections below 2 would leave no step between result points.
    if (sections > 10)
        sections = 10;
    // For example, 12 becomes 10, 0 or 1 becomes 5, and 7 stays.
    if (sections < 2)
        sections = 5;
    f.sections = sections;
    // Negative counts are read as zero rather than refused; counts above the table limits are
    // refused below.
    joints = joints < 0 ? 0 : joints;
    members = members < 0 ? 0 : members;
    boundaries = boundaries < 0 ? 0 : boundaries;
    take_units(in, f);
    need(joints <= max_joints && boundaries <= max_boundaries && members <= max_members);

    take_joints(in, f, joints);
    take_boundaries(in, f, boundaries);
    take_members(in, f, members);
    take_loads(in, f);
    take_saved_states(in, f);
    take_saved_views(in, f);
    in.skip_space();
    // The mark moves here, so a missing END is reported at this line.
    in.set_mark();
    need(in.get() == 'E' && in.get() == 'N' && in.get() == 'D');
}

// Reads a whole model file into f: 0, or the error that refuses it (1056 a newer version,
// 1104 anything else, with the refused line at the text's mark).
int read_file_image(text_in& in, file_image& f)
{
    // A first token that is not a finite number means the file is not a model file at all.
    if (!in.read_double(f.version) || !std::isfinite(f.version))
        return 1104;
    if (f.version > file_version)
        return 1056;
    in.skip_line();
    try {
        take_model(in, f);
    } catch (const refused&) {
        return 1104;
    }
    return 0;
}

template <typename Rec>
void copy_records(Rec* table, int& count, const std::vector<Rec>& from)
{
    // The table must hold from.size() records; take_model has already held the counts to the max_
    // limits.
    std::copy(from.begin(), from.end(), table);
    count = static_cast<int>(from.size());
}

// The file's model becomes the current one (new_model_reset has run).
void take_image_into_model(const file_image& f)
{
    // An empty title or designer keeps the default of a new model.
    if (!f.title.empty())
        copy_text(model_title, sizeof model_title, f.title.c_str());
    if (!f.designer.empty())
        copy_text(model_designer, sizeof model_designer, f.designer.c_str());
    copy_text(model_notes, sizeof model_notes, f.notes.c_str());
    consistent_units = f.consistent;
    for (int k = 0; k < 9; ++k)
        units_chosen[stored_unit_category[k]] = f.chosen[k];
    vertical_axis = 2;
    num_sections = f.sections;
    // Result points depend on num_sections, so they are set only after it.
    set_result_points();
    units_chosen[pressure_category] = 0;
    apply_units_change(0);
    // The tools' defaults were restored before the read, in the units the program had then;
    // those of a new model are in the file's units.
    reset_tool_settings();

    // The label counts are thrown away, because the labels follow joint_count and member_count.
    int labels = 0;
    copy_records(joint_data, joint_count, f.joints);
    copy_records(node_label, labels, f.joint_labels);
    copy_records(boundary_codes, boundary_count, f.boundaries);
    copy_records(bm_data, member_count, f.members);
    copy_records(beam_label, labels, f.member_labels);
    // Lengths are not stored in the file; they are computed from the joints, which must be copied
    // before this loop.
    for (int i = 0; i < member_count; ++i) {
        double length = 0;
        member_length(i, &length);
        bm_data[i].length = length;
    }
    copy_records(all_node_loads, node_load_count, f.node_loads);
    copy_records(all_point_loads, point_load_count, f.point_loads);
    copy_records(all_direct_dist_loads, dist_load_count, f.dist_loads);
    saved_sel_count = static_cast<int>(f.sel_descs.size());
    for (int k = 0; k < saved_sel_count; ++k)
        copy_text(saved_sel_desc[k], saved_sel_desc_size, f.sel_descs[k].c_str());
    saved_view_count = static_cast<int>(f.views.size());
    for (int k = 0; k < saved_view_count; ++k) {
        copy_text(saved_view_desc[k], saved_view_desc_size, f.view_descs[k].c_str());
        saved_views[k] = f.views[k];
    }
}

void forget_failed_path()
{
    // The model is renamed to the untitled path in the data folder, and the caption is updated to
    // match.
    copy_text(model_path, sizeof model_path, (std::string(data_folder) + untitled_name).c_str());
    std::snprintf(frame_caption, sizeof frame_caption, "%s - [%s]", program_title, model_path);
    update_frame_caption();
}

// What this program last read or wrote at a model path, to tell a change by another program.
struct known_file {
    std::string path;
    bool known = false;
    struct stat st {};
};
known_file last_known;

void remember_file(const char* path)
{
    last_known.path = path;
    // A failed stat leaves known false, so model_file_changed_elsewhere then reports no change.
    last_known.known = ::stat(path, &last_known.st) == 0;
}

bool same_file_state(const struct stat& a, const struct stat& b)
{
    // Device, inode, size and modification time to the nanosecond must all match; any difference
    // counts as a change.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

int read_model_file(const char* path, int autosave)
{
    last_file_error = 0;
    last_file_error_arg1[0] = '\0';

    // Reset first, so a file that fails to read leaves a new model. The model is reset again after
    // a refusal, since reading may have started.
    new_model_reset();
    text_in in;
    if (!in.load(path)) {
        if (autosave) {
            // Zero turns autosave off; write_model_file also returns at once for an autosave while
            // this is 0.
            autosave_interval = 0;
            tell_autosave_read_failed();
        } else {
            tell_cannot_open_file(path);
            forget_failed_path();
        }
        return 0;
    }

    file_image image;
    const int error = read_file_image(in, image);
    if (error) {
        if (error == 1056) {
            // Shown as the program has always shown numbers: three exponent digits.
            char found[64], ours[64];
            // Both versions are formatted alike, so the message compares like with like.
            format_c_number(found, sizeof found, image.version, 'g', 6);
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
    take_image_into_model(image);
    // Results computed before the read no longer apply, and the model counts as saved. An autosave
    // read leaves the current path and file snapshot unchanged.
    matrix_current = 0;
    model_saved = 1;
    reopen_default_view();
    if (!autosave) {
        set_current_file(path);
        remember_file(path);
    }
    return 1;
}

// ---------------------------------------------------------------- writer and its check

namespace {

// Reads the written file back as the reader would read it at the next open; on a refusal
// the line it refused and that line's text.
bool written_file_reads_back(const std::string& written, int* line, std::string* text)
{
    text_in in;
    file_image image;
    if (!in.load(written.c_str())) {
        *line = 0;
        return false;
    }
    // Only a file_image is filled, so the check never alters the model.
    if (read_file_image(in, image) == 0)
        return true;
    *line = in.mark_line();
    *text = in.mark_line_text();
    return false;
}

} // namespace

int write_model_file(const char* path, int autosave)
{
    if (autosave && autosave_interval == 0)
        return 0;
    // Saving under the untitled name is refused, so that name never names a saved model.
    if (ends_with_no_case(path, untitled_name)) {
        tell_untitled_name_refused(untitled_name);
        return 0;
    }
    const std::string bytes = model_file_bytes();
    int refused_line = 0;
    std::string refused_text;
    // The callback's answer decides whether the replacement counts as check_failed.
    const file_write_result saved =
        replace_file_contents(path, bytes, [&](const std::string& written) {
            return written_file_reads_back(written, &refused_line, &refused_text);
        });
    if (!saved.ok()) {
        if (saved.status == file_write_status::check_failed) {
            // Autosave is switched off after its first failure of any kind, so the failure is not
            // repeated each interval.
            if (autosave)
                autosave_interval = 0;
            tell_written_file_refused(autosave ? nullptr : path, refused_line, refused_text.c_str());
        } else if (autosave) {
            autosave_interval = 0;
            tell_autosave_write_failed();
        } else if (saved.status == file_write_status::no_space) {
            // A failed replacement leaves the old file as it was.
            raise_file_error(1082, path, "", file_not_changed_text);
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
    remember_file(path);
    return 1;
}

bool model_file_changed_elsewhere(const char* path)
{
    // Only the path last read or written is tracked; another path, or a path that cannot be
    // stat'ed now, reports no change.
    if (!last_known.known || last_known.path != path)
        return false;
    struct stat now {};
    if (::stat(path, &now) != 0)
        return false;
    return !same_file_state(now, last_known.st);
}

// ---------------------------------------------------------------- current file

void set_current_file(const char* given)
{
    // The path may be model_path itself or one of the recent entries moved below.
    const std::string path_copy = given ? given : "";
    // Copied first, because given may point into model_path or recent_paths, which are overwritten
    // below.
    const char* path = path_copy.c_str();
    copy_text(model_path, sizeof model_path, path);
    std::snprintf(frame_caption, sizeof frame_caption, "%s - [%s]", program_title, model_path);
    update_frame_caption();

    // A path too long for an entry stays the current file without being listed.
    if (std::strlen(path) >= static_cast<std::size_t>(recent_path_size))
        return;
    int found = -1;
    // The match ignores case, and if there are duplicates the last one wins.
    for (int k = 0; k < recent_count; ++k)
        if (strcasecmp(recent_paths[k], path) == 0)
            found = k;
    int last = found;
    if (found < 0) {
        if (recent_count < max_recent)
            ++recent_count;
        last = recent_count - 1;
    }
    // The entries above the match move down one slot. For A,B,C and path B this gives A,A,C, then
    // B,A,C. A new path grows the list up to max_recent; otherwise it pushes out the last entry.
    for (int k = last; k > 0; --k)
        std::memcpy(recent_paths[k], recent_paths[k - 1], recent_path_size);
    copy_text(recent_paths[0], recent_path_size, path);
    update_recent_files_menu();
}
