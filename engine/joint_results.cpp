// Joint deflections, support reactions and the deflected-shape scale.
#include "engine/matrix.h"
#include "model/codes.h"
#include "engine/steps.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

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
    double* c[6] = {&r.fx, &r.fy, &r.fz, &r.mx, &r.my, &r.mz};
    return c[s];
}

void calc_deflections()
{
    static kept_block<deflect_rec> kept;
    reuse_records(deflect_results, kept, std::size_t(joint_count) + 10, "deflect_results");
    const double f = units_factors[11];
    for (int i = 0; i < joint_count; ++i) {
        double v[6];
        for (int k = 0; k < 6; ++k) {
            const int e = nodedof[i * 6 + k];
            v[k] = e == 0 ? 0 : vector[e - 1] / (k < 3 ? f : 1);
        }
        deflect_results[i] = {i, 1, -1, v[0], v[1], v[2], v[3], v[4], v[5]};
    }
}

void fill_reaction_row(react_rec& row, int joint_index, const support_entry& entry)
{
    const deflect_rec& d = deflect_results[joint_index];
    const double defl[6] = {d.dx * units_factors[11], d.dy * units_factors[11],
                            d.dz * units_factors[11], d.rx, d.ry, d.rz};
    row.joint = joint_index + 1;
    for (int k = 0; k < 6; ++k) {
        const double r = reaction_of(entry.codes[k], entry.values[k], defl[k], entry.is_all);
        *component(row, k) = k < 3 ? -r * units_factors[4] / units_factors[6]
                                   : -r * units_factors[5] / units_factors[8];
    }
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
        for (int j = 0; j < joint_count; ++j) {
            int own = -1;
            find_boundary(j, &own);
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
    for (int r = 0; r < react_count; ++r)
        react_results[r] = {0, r, 1, -1, 0, 0, 0, 0, 0, 0};
    for (std::size_t r = 0; r < sources.size(); ++r)
        fill_reaction_row(react_results[r], sources[r].joint_index, sources[r].entry);

    const int rows = react_count - 1;
    for (int i = 0; i < node_load_count; ++i) {
        const node_load_rec& l = all_node_loads[i];
        const int slot = load_dir_slot(l.dir);
        if (l.kind != load_kind_displacement || slot < 0)
            continue;
        for (int r = 0; r < rows; ++r)
            if (react_results[r].joint == l.joint)
                *component(react_results[r], slot) = not_calculated_value;
    }

    react_rec& totals = react_results[rows];
    totals.joint = totals_row_joint;
    for (int k = 0; k < 6; ++k) {
        double sum = 0;
        for (int r = 0; r < rows; ++r) {
            const double v = *component(react_results[r], k);
            if (v != not_calculated_value)
                sum += v;
        }
        *component(totals, k) = sum;
    }
}

void calc_defl_scale()
{
    // Only the size of the largest deflection counts, so the first of equal squares and the
    // largest magnitude are the same value.
    // Four running maxima, so that the pass over the station records is not one long chain
    // of dependent comparisons; the largest of them is the same value whatever the order.
    double best[4] = {0, 0, 0, 0};
    auto keep = [](double& m, double v) {
        const double a = std::fabs(v);
        m = a > m ? a : m;
    };
    if (deflect_results)
        for (int i = 0; i < joint_count; ++i) {
            keep(best[0], deflect_results[i].dx);
            keep(best[1], deflect_results[i].dy);
        }
    if (disp_results && member_summary.table == disp_results) {
        // The member results kept their largest deflection while they wrote it.
        keep(best[0], member_summary.peak);
    } else if (disp_results) {
        const int count = member_count * result_points;
        const disp_rec* d = disp_results;
        int i = 0;
        for (; i + 3 < count; i += 4) {
            keep(best[0], d[i].dy);
            keep(best[1], d[i + 1].dy);
            keep(best[2], d[i + 2].dy);
            keep(best[3], d[i + 3].dy);
        }
        for (; i < count; ++i)
            keep(best[0], d[i].dy);
    }
    double m = 0;
    for (double b : best)
        keep(m, b);
    m = std::fabs(m * units_factors[11]);
    if (m < 0.01)
        m = 0.01;
    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    for (int j = 0; j < joint_count; ++j) {
        x_min = std::fmin(x_min, joint_data[j].x);
        x_max = std::fmax(x_max, joint_data[j].x);
        y_min = std::fmin(y_min, joint_data[j].y);
        y_max = std::fmax(y_max, joint_data[j].y);
    }
    const double ext = std::fmax(x_max - x_min, y_max - y_min);
    defl_scale = ext * units_factors[0] * 0.2 / m;
}
