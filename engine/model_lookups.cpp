/*
 * Read-only lookups over the model's global tables: boundary entries by joint, the ALL entry,
 * member length and a member's in-plane local axes. Every definition is weak, so a strong
 * definition of the same name linked elsewhere replaces it.
 */
#include "engine/model_lookups.h"

#include "model/records.h"

#include <cmath>

#define VELM_WEAK __attribute__((weak))

// Boundary entries store 1-based joints, hence the +1. The first match wins, and the scan is
// linear in boundary_count.
VELM_WEAK void find_boundary(int joint_index, int* index_out)
{
    *index_out = -1;
    for (int k = 0; k < boundary_count; ++k)
        if (boundary_codes[k].joint == joint_index + 1) {
            *index_out = k;
            return;
        }
}

VELM_WEAK void get_all_boundary(int codes_out[6], double values_out[6])
{
    for (int s = 0; s < 6; ++s)
        codes_out[s] = 0;
    for (int k = 0; k < boundary_count; ++k)
        if (boundary_codes[k].joint == all_joints_entry) {
            for (int s = 0; s < 6; ++s) {
                codes_out[s] = boundary_codes[k].code[s];
                values_out[s] = boundary_codes[k].value[s];
            }
            return;
        }
}

VELM_WEAK void member_length(int member_index, double* length_out)
{
    *length_out = 0;
    if (member_index < 0 || member_index >= member_count)
        return;
    const bm_rec& m = bm_data[member_index];
    const joint_rec& a = joint_data[m.i_joint - 1];
    const joint_rec& b = joint_data[m.j_joint - 1];
    // Joints at (0,0,0) and (3,4,0) give a length of 5.
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    *length_out = std::sqrt(dx * dx + dy * dy + dz * dz);
}

VELM_WEAK void normalize_vector(double v[3])
{
    const double d = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (d < model_tolerance) {
        v[0] = v[1] = v[2] = 0;
        return;
    }
    const double r = std::sqrt(d);
    for (int i = 0; i < 3; ++i) {
        v[i] /= r;
        if (v[i] * v[i] < 9.999999999999998e-08)
            v[i] = 0;
    }
}

VELM_WEAK void member_local_axes(int member_index, double x_out[3], double y_out[3],
                                 double z_out[3])
{
    const bm_rec& m = bm_data[member_index];
    const joint_rec& a = joint_data[m.i_joint - 1];
    const joint_rec& b = joint_data[m.j_joint - 1];
    // Only the X-Y projection is used. A member running along Z alone normalizes to zero and takes
    // the early return with three zero axes.
    x_out[0] = b.x - a.x;
    x_out[1] = b.y - a.y;
    x_out[2] = 0;
    normalize_vector(x_out);
    if (x_out[0] * x_out[0] + x_out[1] * x_out[1] < model_tolerance) {
        for (int i = 0; i < 3; ++i)
            x_out[i] = y_out[i] = z_out[i] = 0;
        return;
    }
    z_out[0] = 0;
    z_out[1] = 0;
    z_out[2] = 1;
    // y is global Z crossed with x, a quarter turn in the plane: x = (1,0,0) gives y = (0,1,0).
    y_out[0] = -x_out[1];
    y_out[1] = x_out[0];
    y_out[2] = 0;
    normalize_vector(y_out);
}
