#include "model/undo.h"

#include "model/file_prompts.h"
#include "model/file_replace.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/ui_calls.h"
#include "model/units.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(std::endian::native == std::endian::little, "snapshots are little-endian images");

int undo_levels = 100;
int undo_pos = 0;
int undo_count = 0;
int redo_count = 0;
int undo_ring_current = 0;
int undo_prev_joint_count = 0;
int undo_prev_member_count = 0;

namespace {

constexpr std::size_t joint_bytes = 36 + 21;
constexpr std::size_t boundary_bytes = 76;
constexpr std::size_t member_bytes = 21 + 49;
constexpr std::size_t node_load_bytes = 20;
constexpr std::size_t point_load_bytes = 24;
constexpr std::size_t dist_load_bytes = 40;

// The consistent-units flag of each slot and of the starting state of a multi-step edit:
// the snapshot files do not hold it.
std::vector<int> slot_consistent;
int preundo_consistent = 0;

int& slot_flag(int slot)
{
    if (static_cast<int>(slot_consistent.size()) < undo_levels)
        slot_consistent.resize(undo_levels, 0);
    return slot_consistent[slot];
}

// What this run wrote into each slot file and into the starting-state file. Another copy of
// the program in the same folder writes files of the same names: a file whose bytes are not
// the ones this run wrote is never read back.
struct snapshot_mark {
    std::size_t size = 0;
    std::size_t hash = 0;
    bool set = false;
    bool operator==(const snapshot_mark&) const = default;
};
std::vector<snapshot_mark> slot_marks;
snapshot_mark preundo_mark;

snapshot_mark mark_of(const std::string& bytes)
{
    return {bytes.size(), std::hash<std::string_view>{}(bytes), true};
}

snapshot_mark& slot_mark(int slot)
{
    if (static_cast<int>(slot_marks.size()) < undo_levels)
        slot_marks.resize(undo_levels);
    return slot_marks[slot];
}

template <typename T>
void put(std::string& out, const T& v)
{
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

class image_in {
public:
    explicit image_in(const std::string& bytes) : bytes_(bytes) {}
    template <typename T>
    T take()
    {
        T v{};
        if (pos_ + sizeof v <= bytes_.size())
            std::memcpy(&v, bytes_.data() + pos_, sizeof v);
        pos_ += sizeof v;
        return v;
    }
    void take_bytes(void* out, std::size_t n)
    {
        if (pos_ + n <= bytes_.size())
            std::memcpy(out, bytes_.data() + pos_, n);
        pos_ += n;
    }
    std::size_t pos() const { return pos_; }
private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
};

// The bytes of a snapshot file this run wrote, read up to one byte past what it wrote (more
// cannot match the mark); nothing when they are not the bytes of the mark. A name that now
// holds no regular file gives nothing and does not wait, whatever was put there since.
std::string read_snapshot_file(const std::string& path, const snapshot_mark& mark)
{
    if (!mark.set)
        return {};
    const int fd = open_regular_file(path.c_str());
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!file) {
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    std::string bytes(mark.size + 1, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return mark_of(bytes) == mark ? bytes : std::string();
}

bool counts_fit(int j, int m, int b, int s)
{
    return j >= 0 && j <= max_joints && m >= 0 && m <= max_members && b >= 0 &&
           b <= max_boundaries && s >= 2 && s <= 10;
}

// Checks the image's counts and length before anything of the model is replaced.
bool snapshot_fits(const std::string& bytes)
{
    image_in in(bytes);
    for (int cat : stored_unit_category) {
        int idx = in.take<int32_t>();
        if (idx < 0 || idx >= unit_choice_count(cat))
            return false;
    }
    int j = in.take<int32_t>(), m = in.take<int32_t>(), b = in.take<int32_t>(), s = in.take<int32_t>();
    if (!counts_fit(j, m, b, s))
        return false;
    std::size_t at = in.pos() + j * joint_bytes + b * boundary_bytes + m * member_bytes;
    if (at + 12 > bytes.size())
        return false;
    int32_t loads[3];
    std::memcpy(loads, bytes.data() + at, sizeof loads);
    for (int n : loads)
        if (n < 0 || n > load_slots)
            return false;
    if (static_cast<long>(loads[0]) + loads[1] + loads[2] > load_capacity)
        return false;
    return at + 12 + loads[0] * node_load_bytes + loads[1] * point_load_bytes +
               loads[2] * dist_load_bytes == bytes.size();
}

void decode_snapshot(const std::string& bytes)
{
    image_in in(bytes);
    std::memcpy(prev_unit_indices, units_chosen, sizeof prev_unit_indices);
    for (int cat : stored_unit_category)
        prev_unit_indices[cat] = in.take<int32_t>();
    joint_count = in.take<int32_t>();
    member_count = in.take<int32_t>();
    boundary_count = in.take<int32_t>();
    num_sections = in.take<int32_t>();
    set_result_points();
    for (int i = 0; i < joint_count; ++i) {
        joint_rec& r = joint_data[i];
        r.x = in.take<double>();
        r.y = in.take<double>();
        r.z = in.take<double>();
        r.reserved = in.take<double>();
        r.sel_bits = in.take<int32_t>();
        in.take_bytes(node_label[i].text, sizeof node_label[i].text);
        node_label[i].text[label_width] = '\0';
    }
    for (int i = 0; i < boundary_count; ++i) {
        boundary_rec& r = boundary_codes[i];
        r.joint = in.take<int32_t>();
        for (int32_t& c : r.code)
            c = in.take<int32_t>();
        for (double& v : r.value)
            v = in.take<double>();
    }
    for (int i = 0; i < member_count; ++i) {
        in.take_bytes(beam_label[i].text, sizeof beam_label[i].text);
        beam_label[i].text[label_width] = '\0';
        in.take_bytes(&bm_data[i], sizeof(bm_rec));
    }
    node_load_count = in.take<int32_t>();
    point_load_count = in.take<int32_t>();
    dist_load_count = in.take<int32_t>();
    for (int i = 0; i < node_load_count; ++i) {
        node_load_rec& r = all_node_loads[i];
        r.joint = in.take<int32_t>();
        r.kind = in.take<int32_t>();
        r.dir = in.take<int32_t>();
        r.value = in.take<double>();
    }
    for (int i = 0; i < point_load_count; ++i) {
        point_load_rec& r = all_point_loads[i];
        r.member = in.take<int32_t>();
        r.dir = in.take<int32_t>();
        r.value = in.take<double>();
        r.location = in.take<double>();
    }
    for (int i = 0; i < dist_load_count; ++i) {
        dist_load_rec& r = all_direct_dist_loads[i];
        r.member = in.take<int32_t>();
        r.dir = in.take<int32_t>();
        r.w_start = in.take<double>();
        r.w_end = in.take<double>();
        r.x_start = in.take<double>();
        r.x_end = in.take<double>();
    }
}

// Writes a snapshot file afresh: a new file beside it, readable by the user alone, renamed
// over the name. Whatever the name held (a link another user planted, the file of another
// copy) is replaced and never written through; a file that cannot be written whole (a full
// disk) leaves the name as it was.
bool write_snapshot_file(const std::string& path, const std::string& bytes)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && write_all(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

int step(int pos, int by)
{
    return ((pos + by) % undo_levels + undo_levels) % undo_levels;
}

// Converts the reloaded values from the units the snapshot was taken in to the current
// ones. A change into or out of consistent units converts every category.
void convert_from_snapshot_units(int snapshot_consistent)
{
    int current[unit_categories];
    std::memcpy(current, units_chosen, sizeof current);
    const int current_consistent = consistent_units;
    std::memcpy(units_chosen, prev_unit_indices, sizeof units_chosen);
    consistent_units = snapshot_consistent;
    set_units();
    std::memcpy(prev_unit_factors, units_factors, sizeof prev_unit_factors);
    std::memcpy(units_chosen, current, sizeof current);
    consistent_units = current_consistent;
    if (snapshot_consistent != current_consistent)
        for (int& idx : prev_unit_indices)
            idx = -1;
    apply_units_change(1);
}

} // namespace

std::string undo_slot_path(int slot)
{
    char name[32];
    std::snprintf(name, sizeof name, "_ue%-d.tmp", slot);
    return std::string(scratch_folder) + name;
}

std::string preundo_path() { return std::string(scratch_folder) + "_preundo.tmp"; }
std::string curdata_path() { return std::string(scratch_folder) + "_curdata.tmp"; }

void delete_undo_files()
{
    for (int k = 0; k < undo_levels; ++k)
        std::remove(undo_slot_path(k).c_str());
}

void reset_undo_ring()
{
    delete_undo_files();
    slot_marks.assign(slot_marks.size(), snapshot_mark{});
    undo_pos = 0;
    undo_count = 0;
    redo_count = 0;
    undo_ring_current = 0;
}

std::string undo_snapshot_bytes()
{
    std::string out;
    for (int cat : stored_unit_category)
        put<int32_t>(out, units_chosen[cat]);
    for (int v : {joint_count, member_count, boundary_count, num_sections})
        put<int32_t>(out, v);
    for (int i = 0; i < joint_count; ++i) {
        const joint_rec& r = joint_data[i];
        for (double v : {r.x, r.y, r.z, r.reserved})
            put(out, v);
        put(out, r.sel_bits);
        out.append(node_label[i].text, sizeof node_label[i].text);
    }
    for (int i = 0; i < boundary_count; ++i) {
        const boundary_rec& r = boundary_codes[i];
        put(out, r.joint);
        for (int32_t c : r.code)
            put(out, c);
        for (double v : r.value)
            put(out, v);
    }
    for (int i = 0; i < member_count; ++i) {
        out.append(beam_label[i].text, sizeof beam_label[i].text);
        out.append(reinterpret_cast<const char*>(&bm_data[i]), sizeof(bm_rec));
    }
    for (int v : {node_load_count, point_load_count, dist_load_count})
        put<int32_t>(out, v);
    for (int i = 0; i < node_load_count; ++i) {
        const node_load_rec& r = all_node_loads[i];
        put(out, r.joint);
        put(out, r.kind);
        put(out, r.dir);
        put(out, r.value);
    }
    for (int i = 0; i < point_load_count; ++i) {
        const point_load_rec& r = all_point_loads[i];
        put(out, r.member);
        put(out, r.dir);
        put(out, r.value);
        put(out, r.location);
    }
    for (int i = 0; i < dist_load_count; ++i) {
        const dist_load_rec& r = all_direct_dist_loads[i];
        put(out, r.member);
        put(out, r.dir);
        for (double v : {r.w_start, r.w_end, r.x_start, r.x_end})
            put(out, v);
    }
    return out;
}

namespace {

// Puts a snapshot image into the slot at the position and moves on. A snapshot that cannot
// be written whole is no level: the ring stays as it was, its older levels usable. Only when
// the slot already holds the current model (after an undo or a redo) does the ring move on
// without it, since that slot keeps the model as it was reloaded.
bool take_slot(const std::string& bytes, int consistent)
{
    const int slot = undo_pos;
    if (write_snapshot_file(undo_slot_path(slot), bytes)) {
        slot_flag(slot) = consistent;
        slot_mark(slot) = mark_of(bytes);
    } else if (!undo_ring_current) {
        return false;
    }
    redo_count = 0;
    undo_pos = step(undo_pos, 1);
    // The slot already held the current model: rewriting it adds no level.
    if (!undo_ring_current)
        undo_count = std::min(undo_count + 1, undo_levels);
    undo_ring_current = 0;
    return true;
}

bool push_snapshot()
{
    return undo_levels >= 1 && take_slot(undo_snapshot_bytes(), consistent_units);
}

} // namespace

void push_undo_state()
{
    push_snapshot();
}

namespace {

// Steps of undo_redo; true when the model was reloaded.
bool reload(int direction)
{
    if (undo_levels < 1)
        return false;
    if ((direction == 1 && redo_count == 0) || (direction == 0 && undo_count < 2))
        return false;
    if (!clear_results(0))
        return false;
    matrix_current = 0;
    const int old_pos = undo_pos;
    undo_pos = step(undo_pos, direction == 1 ? 1 : -1);
    const std::string bytes = read_snapshot_file(undo_slot_path(undo_pos), slot_mark(undo_pos));
    if (!snapshot_fits(bytes)) {
        tell_no_more_undo();
        undo_count = 0;
        undo_pos = old_pos;
        // Counting starts again with the next snapshot, whatever the ring held.
        undo_ring_current = 0;
        return false;
    }
    if (direction == 1) {
        ++undo_count;
        --redo_count;
    } else {
        --undo_count;
        ++redo_count;
    }
    undo_prev_joint_count = joint_count;
    undo_prev_member_count = member_count;
    save_view_unselect_lists();
    decode_snapshot(bytes);
    restore_view_unselect_lists();
    convert_from_snapshot_units(slot_flag(undo_pos));
    undo_ring_current = 1;
    return true;
}

} // namespace

void undo_redo(int direction)
{
    reload(direction);
}

void save_pre_undo_state()
{
    const std::string bytes = undo_snapshot_bytes();
    preundo_mark = snapshot_mark{};
    if (write_snapshot_file(preundo_path(), bytes)) {
        preundo_consistent = consistent_units;
        preundo_mark = mark_of(bytes);
    }
}

void commit_pre_undo_state(int changed)
{
    // The starting state goes into the ring as push_undo_state would put it there; the
    // edited model in memory is never replaced.
    if (changed && undo_levels >= 1) {
        const std::string bytes = read_snapshot_file(preundo_path(), preundo_mark);
        if (snapshot_fits(bytes))
            take_slot(bytes, preundo_consistent);
    }
    std::remove(preundo_path().c_str());
}

void undo_command()
{
    if (undo_count == 0)
        return;
    // Without the ring holding the current model, the push below makes a second level.
    const bool will_act = undo_ring_current || redo_count != 0 ? undo_count >= 2 : true;
    if (!will_act)
        return;
    // Asked before anything moves, so that a refusal leaves the ring as it was.
    if (!clear_results(0))
        return;
    if (undo_ring_current || redo_count != 0) {
        reload(0);
        return;
    }
    if (push_snapshot()) {
        undo_pos = step(undo_pos, -1);
        reload(0);
        return;
    }
    // The current model could not be kept (a full disk): the Undo still goes back to the
    // level before it, and there is no Redo to a state that was never written.
    const int count = undo_count;
    ++undo_count;
    if (reload(0))
        redo_count = 0;
    else
        undo_count = std::min(undo_count, count);
}

void redo_command()
{
    if (redo_count != 0)
        undo_redo(1);
}
