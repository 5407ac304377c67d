// Joint deflections, support reactions and the deflected-shape scale.
#include "engine/matrix.h"
#include "model/codes.h"
#include "engine/steps.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The deflected shape is scaled for a largest deflection of at least this (inches): a model that
// hardly deflects is not drawn at an unbounded magnification.
constexpr double least_scaled_deflection = 0.01;

struct support_entry {
    const int* codes;
    const double* values;
    bool is_all;
};

bool support_code(int code)
{
    return code == bc_spring || code == bc_reaction || code == bc_comp_spring ||
           code == bc_tens_spring;
}

bool has_support(const boundary_rec& e)
{
    for (int s = 0; s < 6; ++s)
        if (support_code(e.code[s]))
            return true;
    return false;
}

// The ALL entry's stiffness coefficient of a direction as the reactions see it.
double all_coefficient(int code, double value)
{
    switch (code) {
    case bc_spring:
    case bc_comp_spring:
    case bc_tens_spring: return value;
    case bc_reaction: return penalty_value;
    default: return 0;
    }
}

double reaction_of(int code, double spring, double d, bool from_all)
{
    switch (code) {
    case bc_spring: return spring * d;
    case bc_reaction: return penalty_value * d;
    case bc_comp_spring: return d < 0 && (!from_all || spring > 0) ? spring * d : 0;
    case bc_tens_spring: return d > 0 && (!from_all || spring > 0) ? spring * d : 0;
    default: return 0;
    }
}

double* component(react_rec& r, int s)
{
    static constexpr double react_rec::*parts[6] = {&react_rec::fx, &react_rec::fy,
                                                    &react_rec::fz, &react_rec::mx,
                                                    &react_rec::my, &react_rec::mz};
    return &(r.*parts[s]);
}

// What calc_deflections found while it wrote the table (table names it): the largest
// magnitude of dx and dy, and the smallest and largest X and Y of the joints, each range
// starting from 0.
struct joint_results_summary {
    const deflect_rec* table = nullptr;
    double peak = 0;
    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
};
joint_results_summary joint_summary;

// The larger of m and the magnitude of v (a NaN leaves m).
inline double keep_larger(double m, double v)
{
    const double a = std::fabs(v);
    return a > m ? a : m;
}

void calc_deflections()
{
    static kept_block<deflect_rec> kept;
    // Every record is written below, the spare ones cleared.
    reuse_records(deflect_results, kept, std::size_t(joint_count) + 10, "deflect_results",
                  false);
    std::fill(deflect_results + joint_count, deflect_results + joint_count + 10, deflect_rec{});
    const double f = units_factors[uf_deflection];
    const double* const d = vector;
    const int* const equations = nodedof;
    const joint_rec* const joints = joint_data;
    deflect_rec* const table = deflect_results;
    // The displacement of an equation (0 for none), translations in display units.
    auto moved = [d](int e) { return e == 0 ? 0.0 : d[e - 1]; };
    auto shifted = [d, f](int e) { return e == 0 ? 0.0 : d[e - 1] / f; };
    joint_results_summary sum;
    // X and Y side by side, each compared as alone: the smallest and largest, passing over a
    // NaN as fmin and fmax do.
    using pair = double __attribute__((vector_size(16)));
    static_assert(offsetof(joint_rec, y) == offsetof(joint_rec, x) + sizeof(double));
    pair lowest = {0, 0}, highest = {0, 0};
    for (int i = 0; i < joint_count; ++i) {
        // Equations are numbered for X, Y and the rotation about Z only (number_dofs): the
        // other slots are 0, and so are dz, rx and ry.
        const int* dof = equations + i * 6;
        const double dx = shifted(dof[0]), dy = shifted(dof[1]);
        table[i] = {i, 1, -1, dx, dy, 0, 0, 0, moved(dof[5])};
        sum.peak = keep_larger(keep_larger(sum.peak, dx), dy);
        pair at;
        std::memcpy(&at, &joints[i].x, sizeof at); // x and y, side by side in joint_rec
        lowest = at < lowest ? at : lowest;
        highest = at > highest ? at : highest;
    }
    sum.x_min = lowest[0];
    sum.y_min = lowest[1];
    sum.x_max = highest[0];
    sum.y_max = highest[1];
    sum.table = deflect_results;
    joint_summary = sum;
}

// The units factors of the reactions: the displacement's (slot 11), the translational and
// rotational spring factors (4, 5), the force's and the moment's (6, 8).
struct reaction_units {
    double displacement, spring, rotational_spring, force, moment;
};

// The reaction row at position order of the joint supported by entry.
react_rec reaction_row(int order, int joint_index, const support_entry& entry,
                       const reaction_units& u)
{
    const deflect_rec& d = deflect_results[joint_index];
    const double defl[6] = {d.dx * u.displacement, d.dy * u.displacement, d.dz * u.displacement,
                            d.rx, d.ry, d.rz};
    react_rec row{joint_index + 1, order, 1, -1, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 6; ++k) {
        const double r = reaction_of(entry.codes[k], entry.values[k], defl[k], entry.is_all);
        *component(row, k) = k < 3 ? -r * u.spring / u.force : -r * u.rotational_spring / u.moment;
    }
    return row;
}

} // namespace

void calc_joint_results()
{
    calc_deflections();

    int all_codes[6] = {};
    double all_values[6] = {};
    get_all_boundary(all_codes, all_values);
    bool all_supports = false;
    for (int k = 0; k < 6; ++k)
        all_supports = all_supports || all_coefficient(all_codes[k], all_values[k]) != 0;

    struct row_source {
        int joint_index;
        support_entry entry;
    };
    static std::vector<row_source> sources;
    sources.clear();
    if (all_supports) {
        const int* const own_entry = boundary_entries_of_joints();
        for (int j = 0; j < joint_count; ++j) {
            const int own = own_entry[j];
            if (own < 0)
                sources.push_back({j, {all_codes, all_values, true}});
            else if (has_support(boundary_codes[own]))
                sources.push_back({j, {boundary_codes[own].code, boundary_codes[own].value, false}});
        }
    } else {
        for (int k = 0; k < boundary_count; ++k) {
            const boundary_rec& e = boundary_codes[k];
            if (e.joint >= 1 && e.joint <= joint_count && has_support(e))
                sources.push_back({e.joint - 1, {e.code, e.value, false}});
        }
    }

    react_count = static_cast<int>(sources.size()) + 1;
    static kept_block<react_rec> kept;
    reuse_records(react_results, kept, react_count, "react_results", false);
    const reaction_units units = {units_factors[uf_deflection], units_factors[uf_trans_spring], units_factors[uf_rot_spring],
                                  units_factors[uf_force], units_factors[uf_moment]};
    for (std::size_t r = 0; r < sources.size(); ++r)
        react_results[r] = reaction_row(int(r), sources[r].joint_index, sources[r].entry, units);

    const int rows = react_count - 1;
    const node_load_rec* const loads = all_node_loads;
    for (int i = 0; i < node_load_count; ++i) {
        const node_load_rec& l = loads[i];
        if (l.kind != load_kind_displacement)
            continue;
        const int slot = load_dir_slot(l.dir);
        if (slot < 0)
            continue;
        for (int r = 0; r < rows; ++r)
            if (react_results[r].joint == l.joint)
                *component(react_results[r], slot) = not_calculated_value;
    }

    // Each component's sum in row order.
    double sum[6] = {};
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < 6; ++k) {
            const double v = *component(react_results[r], k);
            if (v != not_calculated_value)
                sum[k] += v;
        }
    react_results[rows] = {totals_row_joint, rows, 1, -1,
                           sum[0], sum[1], sum[2], sum[3], sum[4], sum[5]};
}

void calc_defl_scale()
{
    // Only the size of the largest deflection counts, so the first of equal squares and the
    // largest magnitude are the same value. The joint and member results kept their largest
    // deflections while they wrote them, and the joints' extent with the joint deflections.
    joint_results_summary joints = joint_summary;
    if (joints.table != deflect_results || !deflect_results) {
        joints = {};
        for (int j = 0; j < joint_count; ++j) {
            if (deflect_results)
                joints.peak = keep_larger(keep_larger(joints.peak, deflect_results[j].dx),
                                          deflect_results[j].dy);
            joints.x_min = std::fmin(joints.x_min, joint_data[j].x);
            joints.x_max = std::fmax(joints.x_max, joint_data[j].x);
            joints.y_min = std::fmin(joints.y_min, joint_data[j].y);
            joints.y_max = std::fmax(joints.y_max, joint_data[j].y);
        }
    }
    double m = joints.peak;
    if (disp_results && member_summary.table == disp_results) {
        m = keep_larger(m, member_summary.peak);
    } else if (disp_results) {
        const int count = member_count * result_points;
        for (int i = 0; i < count; ++i)
            m = keep_larger(m, disp_results[i].dy);
    }
    m = std::fabs(m * units_factors[uf_deflection]);
    if (m < least_scaled_deflection)
        m = least_scaled_deflection;
    const double ext = std::fmax(joints.x_max - joints.x_min, joints.y_max - joints.y_min);
    defl_scale = ext * units_factors[uf_length] * 0.2 / m;
}
