#pragma once
// Builds small models straight in the model arrays and reads their results back.
#include "model/records.h"
#include "model/results.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine_test {

inline void set_label(label_rec& l, const char* prefix, int number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%d", prefix, number);
    std::memset(l.text, ' ', label_width);
    std::memcpy(l.text, text, std::strlen(text));
    l.text[label_width] = '\0';
}

struct model {
    int joint(double x, double y)
    {
        joint_data[joint_count] = {x, y, 0, 0, new_sel_bits};
        set_label(node_label[joint_count], "N", joint_count + 1);
        return ++joint_count;
    }
    int member(int i, int j, double area, double inertia, double modulus, int releases = 0)
    {
        bm_rec& m = bm_data[member_count];
        m = {};
        m.flags = new_member_flags;
        m.i_joint = i;
        m.j_joint = j;
        m.releases = releases;
        m.area = area;
        m.inertia = inertia;
        m.modulus = modulus;
        m.sel_bits = new_sel_bits;
        set_label(beam_label[member_count], "M", member_count + 1);
        return ++member_count;
    }
    void support(int joint, int cx, int cy, int cr, double sx = 0, double sy = 0, double sr = 0)
    {
        boundary_rec& b = boundary_codes[boundary_count++];
        b = {};
        b.joint = joint;
        b.code[0] = cx, b.code[1] = cy, b.code[5] = cr;
        b.value[0] = sx, b.value[1] = sy, b.value[5] = sr;
    }
    void joint_load(int joint, int kind, int dir, double value)
    {
        all_node_loads[node_load_count++] = {joint, kind, dir, value};
    }
    void point_load(int member, int dir, double value, double location)
    {
        all_point_loads[point_load_count++] = {member, dir, value, location};
    }
    void dist_load(int member, int dir, double w1, double w2, double x1 = 0, double x2 = 0)
    {
        all_direct_dist_loads[dist_load_count++] = {member, dir, w1, w2, x1, x2};
    }
};

// A cantilever of finite but huge length under a uniform load; at a length of 1e100 its
// section values overflow.
inline void overflowing_cantilever(model& m, double length = 1e100)
{
    m.joint(0, 0);
    m.joint(length, 0);
    m.member(1, 2, 10, 50, 1000);
    m.support(1, 4, 4, 4);
    m.dist_load(1, 'Y', -2, -2);
}

// Two spans along X on three joints: the ALL entry fixes X and the rotation without a computed
// reaction and gives Y a reaction; N3's own entry frees X and the rotation and keeps the Y
// reaction. A load along X at N3 and a uniform load on M2.
inline void fixed_through_all_entry(model& m)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.joint(200, 0);
    m.member(1, 2, 10, 50, 1000);
    m.member(2, 3, 10, 50, 1000);
    m.support(all_joints_entry, bc_fixed, bc_reaction, bc_fixed);
    m.support(3, bc_free, bc_reaction, bc_free);
    m.joint_load(3, 'L', 'X', 5);
    m.dist_load(2, 'Y', -2, -2);
}

inline const react_rec* reaction_of(int joint)
{
    for (int r = 0; r < react_count; ++r)
        if (react_results[r].joint == joint)
            return &react_results[r];
    return nullptr;
}

inline const force_rec& force_at(int member, int point)
{
    return force_results[(member - 1) * result_points + point];
}

inline const disp_rec& disp_at(int member, int point)
{
    return disp_results[(member - 1) * result_points + point];
}

// A parabolic arch of 10 joints over a span of 360 in with a rise of 144 in (A 6.35, I 366.9,
// E 10000), fixed at both ends, 1 k down at joint 4. Member 3 is released at end I in shear
// and moment (34); as a mechanism, member 9 also at end J axially and in moment (2116), so
// that joints 4 to 9 hang on member 3's axial force and member 9's shear alone, one restraint
// short of a rigid body. Members 4 to 8 are ratio times stiffer than the others. Written in
// units where an inch, a ksi and a kip have the sizes given.
inline void released_arch(model& m, double ratio, bool mechanism, double inch = 1,
                          double ksi = 1, double kip = 1)
{
    constexpr double span = 360, rise = 144;
    for (int i = 0; i < 10; ++i) {
        const double x = span * i / 9;
        m.joint(x * inch, 4 * rise * x * (span - x) / (span * span) * inch);
    }
    const double in2 = inch * inch;
    constexpr int free_end_i = release_shear_i | release_moment_i;                       // 34
    constexpr int axial_hinge_j = release_shear_z_i | release_axial_j | release_moment_j; // 2116
    for (int i = 1; i <= 9; ++i) {
        const double modulus = (i >= 4 && i <= 8 ? ratio : 1) * 10000 * ksi;
        const int releases = i == 3 ? free_end_i : i == 9 && mechanism ? axial_hinge_j : 0;
        m.member(i, i + 1, 6.35 * in2, 366.9 * in2 * in2, modulus, releases);
    }
    m.support(1, 4, 4, 4);
    m.support(10, 4, 4, 4);
    m.joint_load(4, 'L', 'Y', -1 * kip);
}

// A parabolic arch of 14 joints over a span of 27144 mm with a rise of 12644 mm, pinned at
// both bases (E 200000 MPa), the axial force of member 3 released at end J: determinate, and
// stable. Every member's bending stiffness 12 EI / L^3 equals its axial one, EA / L, the odd
// members with A 6451.6 mm2, the even ones factor times stiffer in both, so that the largest
// member stiffness is 1.91 x factor times the smallest. 18.95 N up at joint 3. As a
// mechanism, member 9 is also released for moment at end J. Written in units where a mm, a MPa
// and a N have the sizes given; the loads along X and Y are returned.
struct arch_loads {
    double fx, fy;
};
inline arch_loads stiff_segment_arch(model& m, double factor, bool mechanism, double mm = 1,
                                     double mpa = 1, double newton = 1)
{
    constexpr int joints = 14;
    constexpr double span = 27144.4526692, rise = 12643.5716236;
    double x[joints], y[joints];
    for (int i = 0; i < joints; ++i) {
        x[i] = span * i / (joints - 1);
        y[i] = 4 * rise * x[i] * (span - x[i]) / (span * span);
        m.joint(x[i] * mm, y[i] * mm);
    }
    constexpr double area = 6451.6;
    for (int i = 1; i < joints; ++i) {
        const double l = std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]);
        const double stiffer = i % 2 == 0 ? factor : 1;
        const int releases = i == 3 ? release_axial_j : i == 9 && mechanism ? release_moment_j : 0;
        const double inertia = stiffer * area * l * l / 12;
        m.member(i, i + 1, stiffer * area * mm * mm, inertia * mm * mm * mm * mm, 200000 * mpa,
                 releases);
    }
    m.support(1, bc_reaction, bc_reaction, bc_free);
    m.support(joints, bc_reaction, bc_reaction, bc_free);
    m.joint_load(3, 'L', 'Y', 18.950122 * newton);
    return {0, 18.950122 * newton};
}

// Two members A (0, 0) - B (100, 0) - C (200, 0) (A 10, I 50, E 1000) fixed at A and C and
// hinged on both sides of B, whose rotation nothing holds.
inline void beam_hinged_at_middle(model& m)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.joint(200, 0);
    m.member(1, 2, 10, 50, 1000, release_moment_j);
    m.member(2, 3, 10, 50, 1000, release_moment_i);
    m.support(1, 4, 4, 4);
    m.support(3, 4, 4, 4);
}

} // namespace engine_test
