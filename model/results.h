#pragma once
// The results tables that the analysis fills and the browsers, views, reports and the units
// change read. Joint and member fields of these records are 0-based indexes, except
// react_rec::joint, which is the 1-based joint number (-99 for the totals row).

#include <cstdint>

struct deflect_rec {
    int32_t joint; // 0-based
    int32_t listed;
    int32_t spare; // always -1
    double dx, dy, dz;
    double rx, ry, rz;
};

struct react_rec {
    int32_t joint; // 1-based; totals_row_joint for the totals row (always last)
    int32_t order;
    int32_t listed;
    int32_t spare;
    double fx, fy, fz;
    double mx, my, mz;
};

struct force_rec {
    int32_t member; // 0-based
    int32_t listed;
    int32_t spare;
    double axial;
    double shear_y;
    double shear_z;
    double torque;
    double moment_y;
    double moment_z;
};

struct disp_rec {
    int32_t member; // 0-based
    int32_t listed;
    int32_t spare;
    double dx;
    double dy;
    double dz;
    double rot_x;
    double ly_ratio;
    double lz_ratio;
};

constexpr int32_t totals_row_joint = -99;
constexpr double not_calculated_value = 1.234e-10; // shown "NC"
constexpr double locked_value = 1.2345e12;          // shown "LOCKED"
constexpr double ly_ratio_limit = 10000.0;          // shown "NC"

// Readers accept any value strictly inside this band as "not calculated".
inline bool is_not_calculated(double v) { return v > 1.23398766e-10 && v < 1.23401234e-10; }
inline bool is_locked(double v) { return v == locked_value; }

extern deflect_rec* deflect_results;
extern react_rec* react_results;
extern force_rec* force_results;
extern disp_rec* disp_results;
extern int react_count;
extern double defl_scale;

void free_results();
