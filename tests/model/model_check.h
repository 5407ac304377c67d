/*
 * Gives every test one global model that is reset per test and built by appending rows at the
 * current counts, with items referring to each other by one-based numbers. model_problems checks
 * the counts before it reads any table, so a test can call it on a damaged model. model_meaning
 * and solve_by_place turn the numbered tables into texts keyed by labels and coordinates, so two
 * models that differ only in numbering give equal results. byte_shadow and ModelTest::open_view
 * together follow per-view selection bytes through edits.
 */
#pragma once
// Shared by the tests of the model operations: a fixture with a fresh empty model, builders of
// small models, the checker of the model's invariants, and the model's meaning independent of
// numbering (members by their joints' coordinates, loads by the item they act on), for the
// checks that an operation which should not change what the model means did not.

#include "engine/matrix.h"
#include "engine/solve.h"
#include "model/edit.h"
#include "model/results.h"
#include "model/records.h"
#include "model/units.h"
#include "model/preferences.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <deque>
#include <map>
#include <random>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace model_check {

inline std::string label_of(const label_rec& l)
{
    // Copies all label_width characters, whether or not a terminator comes first, then trims
    // trailing blanks: a stored "N1" padded with blanks gives "N1".
    std::string s(l.text, label_width);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

inline std::string joint_label(int number)
{
    // Takes a one-based number; anything outside 1..joint_count gives "?" instead of reading
    // outside the table.
    return number >= 1 && number <= joint_count ? label_of(node_label[number - 1]) : "?";
}

inline std::string member_label(int number)
{
    return number >= 1 && number <= member_count ? label_of(beam_label[number - 1]) : "?";
}

inline void set_label(label_rec& l, const std::string& text)
{
    // Pads with blanks and cuts longer text to label_width, then terminates at label_width, so the
    // text array must hold label_width + 1 characters.
    std::memset(l.text, ' ', label_width);
    std::memcpy(l.text, text.data(), std::min<std::size_t>(text.size(), label_width));
    l.text[label_width] = '\0';
}

// --- builders --------------------------------------------------------------------------------

inline int joint(const std::string& label, double x, double y)
{
    // Appends at index joint_count with no capacity check; the returned count is the new joint's
    // one-based number.
    joint_data[joint_count] = joint_rec{x, y, 0, 0, new_sel_bits};
    set_label(node_label[joint_count], label);
    return ++joint_count;
}

inline int member(const std::string& label, int i, int j, double area = 10, int releases = 0)
{
    // The record is reset first, so fields not set here start from their defaults rather than from
    // an earlier test's member.
    bm_rec& m = bm_data[member_count];
    m = bm_rec{};
    m.flags = new_member_flags;
    m.i_joint = i;
    m.j_joint = j;
    m.releases = releases;
    m.area = area;
    m.inertia = 100;
    m.modulus = 29000;
    m.sel_bits = new_sel_bits;
    // i and j are one-based and must name joints already added, because their coordinates give the
    // length: joints at (0,0) and (0,120) give 120.
    const joint_rec& a = joint_data[i - 1];
    const joint_rec& b = joint_data[j - 1];
    m.length = std::hypot(b.x - a.x, b.y - a.y);
    set_label(beam_label[member_count], label);
    return ++member_count;
}

inline int boundary(int joint_number, int cx, int cy, int crz, double vx = 0, double vy = 0,
                    double vrz = 0)
{
    boundary_rec& b = boundary_codes[boundary_count];
    b = boundary_rec{};
    b.joint = joint_number;
    b.code[0] = cx;
    b.code[1] = cy;
    // The three out-of-plane directions are always fixed; only x, y and rotation z come from the
    // arguments.
    b.code[2] = b.code[3] = b.code[4] = bc_fixed;
    b.code[5] = crz;
    b.value[0] = vx;
    b.value[1] = vy;
    b.value[5] = vrz;
    return ++boundary_count;
}

inline int joint_load(int joint_number, int dir, double value, int kind = load_kind_load)
{
    all_node_loads[node_load_count] = node_load_rec{joint_number, kind, dir, value};
    return ++node_load_count;
}

inline int point_load(int member_number, int dir, double value, double location)
{
    all_point_loads[point_load_count] = point_load_rec{member_number, dir, value, location};
    return ++point_load_count;
}

inline int dist_load(int member_number, int dir, double w1, double w2, double x1, double x2)
{
    all_direct_dist_loads[dist_load_count] = dist_load_rec{member_number, dir, w1, w2, x1, x2};
    return ++dist_load_count;
}

// A portal frame of four joints and three members with a support, loads of all three kinds,
// labels out of order and a slave code: enough references to catch any that is missed.
inline void portal_frame()
{
    // Joints 1 to 4 get labels N10, N2, N1, A7, so label order and number order disagree.
    joint("N10", 0, 0);
    joint("N2", 0, 120);
    joint("N1", 240, 120);
    joint("A7", 240, 0);
    member("M3", 1, 2, 12);
    member("M1", 2, 3, 8, 0x820);
    member("M20", 4, 3, 10);
    boundary(1, bc_reaction, bc_reaction, bc_reaction);
    boundary(4, bc_reaction, bc_spring, bc_free, 0, 50);
    // A negative code slaves the direction to joint -code, here joint 2, as model_problems and
    // model_meaning both read it.
    boundary(3, -2, bc_free, bc_free);
    joint_load(2, 'X', 5);
    joint_load(3, 'z', -20);
    joint_load(4, 'Y', 0.01, load_kind_displacement);
    point_load(2, 'Y', -10, 60);
    point_load(3, 'x', 4, -25);
    dist_load(1, 'X', 1, 2, 0, 0);
    dist_load(2, 'Y', -1, -1, 0, 0);
}

// --- invariants --------------------------------------------------------------------------------

inline bool label_ok(const label_rec& l, std::string* why)
{
    // A label must be terminated at label_width, not blank, and free of blanks or terminators
    // before its trailing blanks: "N 1" fails as blank inside.
    if (l.text[label_width] != '\0') {
        *why = "not terminated";
        return false;
    }
    int n = label_width;
    while (n > 0 && l.text[n - 1] == ' ')
        --n;
    if (n == 0) {
        *why = "blank";
        return false;
    }
    for (int c = 0; c < n; ++c)
        if (l.text[c] == ' ' || l.text[c] == '\0') {
            *why = "blank inside";
            return false;
        }
    return true;
}

inline void check_labels(const label_rec* table, int count, const char* kind,
                         std::vector<std::string>& out)
{
    // Duplicates are compared after trimming, and each extra occurrence is reported once.
    std::set<std::string> seen;
    for (int r = 0; r < count; ++r) {
        std::string why;
        if (!label_ok(table[r], &why))
            out.push_back(std::string(kind) + " label " + std::to_string(r + 1) + " " + why);
        if (!seen.insert(label_of(table[r])).second)
            out.push_back(std::string(kind) + " label " + label_of(table[r]) + " duplicated");
    }
}

// Every reference valid, labels unique, counts within the capacities. Empty when all hold.
inline std::vector<std::string> model_problems()
{
    std::vector<std::string> out;
    auto bad = [&](const std::string& s) { out.push_back(s); };
    if (joint_count < 0 || joint_count > max_joints)
        bad("joint_count " + std::to_string(joint_count));
    if (member_count < 0 || member_count > max_members)
        bad("member_count " + std::to_string(member_count));
    if (boundary_count < 0 || boundary_count > max_boundaries)
        bad("boundary_count " + std::to_string(boundary_count));
    if (node_load_count < 0 || point_load_count < 0 || dist_load_count < 0 ||
        total_load_count() > load_capacity)
        bad("load counts");
    // Returns before the reference checks, which use the counts as loop bounds and would read
    // outside the tables if a count were wrong.
    if (!out.empty())
        return out;
    auto joint_ok = [](int n) { return n >= 1 && n <= joint_count; };
    auto member_ok = [](int n) { return n >= 1 && n <= member_count; };

    check_labels(node_label, joint_count, "joint", out);
    check_labels(beam_label, member_count, "member", out);
    for (int m = 0; m < member_count; ++m)
        if (!joint_ok(bm_data[m].i_joint) || !joint_ok(bm_data[m].j_joint))
            bad("member " + std::to_string(m + 1) + " ends " + std::to_string(bm_data[m].i_joint) +
                "-" + std::to_string(bm_data[m].j_joint));
    // A second entry of one joint is allowed: the solve reports it.
    int all_entries = 0;
    for (int e = 0; e < boundary_count; ++e) {
        const boundary_rec& b = boundary_codes[e];
        // The ALL entry skips the joint check, but its codes and values are still checked below.
        if (b.joint == all_joints_entry)
            ++all_entries;
        else if (!joint_ok(b.joint))
            bad("boundary " + std::to_string(e + 1) + " joint " + std::to_string(b.joint));
        for (int d = 0; d < 6; ++d) {
            const int c = b.code[d];
            // Accepted codes are the six named kinds, any code from bc_story upward, and a
            // negative code naming an existing joint as master.
            const bool known = c == bc_free || c == bc_fixed || c == bc_spring ||
                               c == bc_reaction || c == bc_comp_spring || c == bc_tens_spring ||
                               c >= bc_story || (c < 0 && joint_ok(-c));
            if (!known)
                bad("boundary " + std::to_string(e + 1) + " code " + std::to_string(c));
            // For the ALL entry this can only match if its joint value is the negation of a code.
            if (c == -b.joint)
                bad("boundary " + std::to_string(e + 1) + " slaved to itself");
            if (!std::isfinite(b.value[d]))
                bad("boundary value not finite");
        }
    }
    if (all_entries > 1)
        bad("more than one ALL entry");
    for (int l = 0; l < node_load_count; ++l)
        if (!joint_ok(all_node_loads[l].joint))
            bad("joint load " + std::to_string(l + 1) + " joint " +
                std::to_string(all_node_loads[l].joint));
    for (int l = 0; l < point_load_count; ++l)
        if (!member_ok(all_point_loads[l].member))
            bad("point load " + std::to_string(l + 1) + " member " +
                std::to_string(all_point_loads[l].member));
    for (int l = 0; l < dist_load_count; ++l)
        if (!member_ok(all_direct_dist_loads[l].member))
            bad("distributed load " + std::to_string(l + 1) + " member " +
                std::to_string(all_direct_dist_loads[l].member));
    return out;
}

inline std::string problems_text()
{
    std::string s;
    // Joins the problems with "; ", so the text is empty when the model is valid and
    // EXPECT_MODEL_VALID prints the whole list when it is not.
    for (const std::string& p : model_problems())
        s += p + "; ";
    return s;
}

#define EXPECT_MODEL_VALID() EXPECT_EQ(model_check::problems_text(), "")

// --- meaning -------------------------------------------------------------------------------------

inline std::string fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string fmt(const char* format, ...)
{
    // Output longer than 511 characters is cut by vsnprintf, never written past the buffer.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

inline std::string where(int joint_number)
{
    // No range check: the number must name an existing joint, so the meaning and solve texts
    // assume a model that passes model_problems.
    const joint_rec& j = joint_data[joint_number - 1];
    return fmt("(%.6g,%.6g)", j.x, j.y);
}

inline std::string member_text(int m)
{
    const bm_rec& b = bm_data[m];
    // Solver mark bits are masked out of the flags, so a solved model and an unsolved copy give
    // the same text.
    return fmt("%s %s-%s a%.6g i%.6g e%.6g r%d f%d", label_of(beam_label[m]).c_str(),
               where(b.i_joint).c_str(), where(b.j_joint).c_str(), b.area, b.inertia, b.modulus,
               b.releases, b.flags & ~(bmf_solver_mark4 | bmf_solver_mark8)); // marks of a solve
}

// What the model means, in an order that does not depend on the numbering: sorted texts of
// the joints, members, boundary entries and loads, each naming joints by label and place and
// members by label and ends.
inline std::vector<std::string> model_meaning()
{
    std::vector<std::string> out;
    for (int k = 0; k < joint_count; ++k)
        out.push_back("joint " + label_of(node_label[k]) + " " + where(k + 1));
    for (int m = 0; m < member_count; ++m)
        out.push_back("member " + member_text(m));
    for (int e = 0; e < boundary_count; ++e) {
        const boundary_rec& b = boundary_codes[e];
        // Slave codes show the master's label and no value; every other code shows its number and
        // value, so renumbering joints leaves the text unchanged.
        std::string s = "support " + (b.joint == all_joints_entry ? std::string("ALL")
                                                                  : joint_label(b.joint));
        for (int d = 0; d < 6; ++d)
            s += b.code[d] < 0 ? " slave:" + joint_label(-b.code[d])
                               : fmt(" %d:%.6g", b.code[d], b.value[d]);
        out.push_back(s);
    }
    for (int l = 0; l < node_load_count; ++l) {
        const node_load_rec& n = all_node_loads[l];
        out.push_back(fmt("joint load %s %c %c %.6g", joint_label(n.joint).c_str(), n.kind,
                          n.dir, n.value));
    }
    for (int l = 0; l < point_load_count; ++l) {
        const point_load_rec& p = all_point_loads[l];
        // A load names its member by the member's full text, not its number, so moving the member
        // to another row changes nothing.
        out.push_back(fmt("point load %s %d %.6g @%.6g", member_text(p.member - 1).c_str(),
                          p.dir, p.value, p.location));
    }
    for (int l = 0; l < dist_load_count; ++l) {
        const dist_load_rec& d = all_direct_dist_loads[l];
        out.push_back(fmt("dist load %s %d %.6g..%.6g @%.6g..%.6g",
                          member_text(d.member - 1).c_str(), d.dir, d.w_start, d.w_end,
                          d.x_start, d.x_end));
    }
    // Sorting removes the order of rows; duplicates are kept, so two identical joints still count
    // twice.
    std::sort(out.begin(), out.end());
    return out;
}

// --- solved results ------------------------------------------------------------------------------

// The results of a solve keyed by place: joint deflections and reactions by the joint's
// coordinates, member end forces by the member's end coordinates. The model is left as it was.
struct solved_results {
    int error = 0;
    std::map<std::string, std::vector<double>> values;
};

inline solved_results solve_by_place()
{
    solved_results out;
    matrix_current = 0;
    pending_error = 0;
    solve_model();
    // The solve reports failure only through pending_error, which is copied, cleared and the
    // partial results freed, leaving values empty.
    out.error = pending_error;
    if (out.error) {
        pending_error = 0;
        free_results();
        return out;
    }
    for (int k = 0; k < joint_count; ++k) {
        const deflect_rec& d = deflect_results[k];
        // deflect_results carries a zero-based joint index, hence the + 1 before where.
        out.values["deflection " + where(d.joint + 1)] = {d.dx, d.dy, d.rz};
    }
    for (int r = 0; r < react_count; ++r) {
        const react_rec& re = react_results[r];
        // The reactions' totals row has no joint, so it is keyed by the word totals instead of a
        // place.
        const std::string at = re.joint == totals_row_joint ? "totals" : where(re.joint);
        out.values["reaction " + at] = {re.fx, re.fy, re.mz};
    }
    for (int m = 0; m < member_count; ++m) {
        const bm_rec& b = bm_data[m];
        const std::string ends = where(b.i_joint) + "-" + where(b.j_joint);
        // Only the first and last result points of each member are kept; forces are stored member
        // by member, result_points rows each.
        for (int point : {0, result_points - 1}) {
            const force_rec& f = force_results[std::size_t(m) * std::size_t(result_points) +
                                               std::size_t(point)];
            out.values["forces " + ends + " " + std::to_string(point)] = {f.axial, f.shear_y,
                                                                          f.moment_z};
        }
    }
    free_results();
    matrix_current = 0;
    return out;
}

// Both solved without error and every value agrees at every place.
inline std::string compare_solved(const solved_results& a, const solved_results& b)
{
    // Any solve error makes the two results unequal, whatever their values.
    if (a.error || b.error)
        return "solve errors " + std::to_string(a.error) + ", " + std::to_string(b.error);
    std::string out;
    for (const auto& [key, va] : a.values) {
        const auto it = b.values.find(key);
        if (it == b.values.end()) {
            out += "missing " + key + "; ";
            continue;
        }
        for (std::size_t c = 0; c < va.size(); ++c)
            if (std::fabs(va[c] - it->second[c]) > 1e-7 * (1 + std::fabs(va[c])))
                out += fmt("%s[%zu] %.10g vs %.10g; ", key.c_str(), c, va[c], it->second[c]);
    }
    // Keys present only in b are not listed by name; they show only through the differing sizes.
    if (a.values.size() != b.values.size())
        out += "different places";
    return out;
}

// The selection byte each label had, to follow items through any number of edits: every item
// keeps its byte, every new one gets 1.
struct byte_shadow {
    std::map<std::string, unsigned char> bytes;

    void start(const label_rec* labels, int count, unsigned char* sel, int base)
    {
        bytes.clear();
        for (int k = 0; k < count; ++k) {
            // Gives each row a distinct byte base + k, wrapping past 255, and records it by label,
            // so labels must be unique for the tracking to hold.
            sel[k] = static_cast<unsigned char>(base + k);
            bytes[label_of(labels[k])] = sel[k];
        }
    }
    std::string check(const label_rec* labels, int count, const unsigned char* sel)
    {
        std::string out;
        std::map<std::string, unsigned char> now;
        for (int k = 0; k < count; ++k) {
            const std::string l = label_of(labels[k]);
            const auto it = bytes.find(l);
            // An unknown label means a new item, which is expected to carry byte 1, the value
            // open_view fills tables with.
            const unsigned char expect = it == bytes.end() ? 1 : it->second;
            if (sel[k] != expect)
                out += fmt("%s has %d, not %d; ", l.c_str(), sel[k], expect);
            now[l] = sel[k];
        }
        // The map is replaced by the current bytes, so the next check compares against this state,
        // after edits that renamed or removed items.
        bytes = now;
        return out;
    }
};

// --- fixture -------------------------------------------------------------------------------------

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own temporary program folder and default preferences.
        std::snprintf(program_folder, folder_size, "%s", folder.path().c_str());
        set_preference_defaults(0);
        // The arrays are allocated once for the whole run and only their counts are cleared
        // between tests.
        if (!joint_data)
            allocate_model_arrays();
        clear_model_counts();
        // Unit factors of 1 make every stored value equal to the value the tests write.
        for (double& f : units_factors)
            f = 1.0;
        // set_result_points runs after num_sections is set, so result_points follows it.
        num_sections = 5;
        set_result_points();
        pending_error = 0;
        model_saved = 1;
        matrix_current = 1;
    }
    void TearDown() override
    {
        // Tables are unregistered by their joint table pointer, the one open_view recorded.
        for (unsigned char* t : registered)
            unregister_view_selection(t);
    }
    // A view's selection tables, registered for the length of the test.
    struct view {
        unsigned char joint_sel[50];
        unsigned char member_sel[50];
    };
    view& open_view()
    {
        views.emplace_back();
        view& v = views.back();
        // Every entry starts at 1, the byte a new item is expected to carry.
        std::memset(v.joint_sel, 1, sizeof v.joint_sel);
        std::memset(v.member_sel, 1, sizeof v.member_sel);
        register_view_selection(v.joint_sel, v.member_sel);
        registered.push_back(v.joint_sel);
        return v;
    }
    velm_test::TempFolder folder;
    std::deque<view> views; // a deque: registered tables must not move
    std::vector<unsigned char*> registered;
};

} // namespace model_check

namespace model_check {

// A random model: joints on a coarse grid (so that some coincide and some lie on members),
// members between them, boundary entries with springs and slaves, loads of every kind.
inline void random_model(std::mt19937& rng, int joints, int members)
{
    // pick(n) gives 0 to n - 1, and 0 for n of zero or less, so an empty table does not divide by
    // zero.
    auto pick = [&](int n) { return n > 0 ? int(rng() % unsigned(n)) : 0; };
    const char* prefixes[] = {"N", "J", "A", "K", "B2X"};
    for (int k = 0; k < joints; ++k)
        joint(fmt("%s%d", prefixes[pick(5)], k * 7 % 23 + 1) + (k >= 23 ? "Z" : ""),
              pick(4) * 12.0, pick(4) * 12.0);
    for (int m = 0; m < members; ++m) {
        const int i = 1 + pick(joint_count);
        int j = 1 + pick(joint_count);
        // Moves j to the next joint, wrapping to 1; with one joint j stays equal to i.
        if (j == i)
            j = i % joint_count + 1;
        // Member labels are unique the same way for up to 62 members; area is 1 to 20 and releases
        // any 12-bit mask.
        member(fmt("M%d", (m * 5) % 31 + 1) + (m >= 31 ? "Q" : ""), i, j, 1 + pick(20),
               pick(4096));
    }
    const int codes[] = {bc_free, bc_fixed, bc_spring, bc_reaction, bc_comp_spring,
                         bc_tens_spring};
    // Steps of 1 to 3 give entries to some joints and skip others.
    for (int k = 1; k <= joint_count; k += 1 + pick(3)) {
        int cx = codes[pick(6)];
        const int master = 1 + pick(joint_count);
        // About one entry in four is slaved, and never to its own joint.
        if (pick(4) == 0 && master != k)
            cx = -master;
        boundary(k, cx, codes[pick(6)], codes[pick(6)], pick(50), pick(50), pick(50));
    }
    // At most one ALL entry, added half the time.
    if (pick(2))
        boundary(all_joints_entry, bc_free, bc_reaction, bc_free);
    const int joint_dirs[] = {'X', 'Y', 'z'};
    const int point_dirs[] = {'X', 'Y', 'x', 'y', point_moment_dir};
    const int dist_dirs[] = {'X', 'Y', 'x', 'y', 'L', 'V'};
    for (int l = 0; l < 20; ++l) {
        // Load values run from -4 to 4; about one joint load in three is a displacement.
        joint_load(1 + pick(joint_count), joint_dirs[pick(3)], pick(9) - 4.0,
                   pick(3) ? load_kind_load : load_kind_displacement);
        // Member loads are skipped when no members exist, since 1 + pick(0) would name member 1.
        if (member_count > 0) {
            point_load(1 + pick(member_count), point_dirs[pick(5)], pick(9) - 4.0,
                       pick(2) ? -double(pick(101)) : pick(12));
            dist_load(1 + pick(member_count), dist_dirs[pick(6)], pick(5), pick(5),
                      pick(2) ? -double(pick(50)) : pick(6), pick(2) ? 0.0 : -double(50 + pick(51)));
        }
    }
}

} // namespace model_check
