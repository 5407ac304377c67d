// The choice of a member's record writer: the build in use, and the tests its straight lines
// and ratios need.
#include "engine/station_records.h"

#include "engine/member_tables.h"
#include "engine/steps.h"

#include <algorithm>
#include <cmath>

namespace {

// The rounding of a straight line's value a + b x: this fraction of |a| + |b| L.
constexpr double line_rounding = 1e-15;
// How much of a line's rise over one station is certain to separate the stations around its
// root, its rounding left out.
constexpr double station_rise_share = 0.99;
// A member at least this long (an inch, with room for rounding) has ratios L / e above the
// limit wherever its deflection is too small to measure: they need no test.
constexpr double ratio_limit_length = 1.000001;

// Whether no station's value of the line a + b x (station k at k h, the last at l, n of them)
// is zeroed: true only when every value lies farther from zero than clear (a little over the
// square root of the zeroing threshold) by more than its rounding. A line whose sign is the
// same at both ends is farthest from zero at an end; one that crosses zero comes nearest it at
// the stations around its root, and beyond them by a whole station's rise.
__attribute__((always_inline)) inline bool line_clear(double a, double b, double l, double h,
                                                      int n, double clear)
{
    clear += line_rounding * (std::fabs(a) + std::fabs(b) * l);
    const double end = a + b * l;
    if ((a > 0 && end > 0) || (a < 0 && end < 0))
        return std::fabs(a) > clear && std::fabs(end) > clear;
    if (!(std::fabs(b) * h * station_rise_share > clear))
        return false; // too flat near its root, or not a number
    const double at = -a / b / h;
    const int root = at < 0 ? 0 : at > n - 1 ? n - 1 : static_cast<int>(at);
    for (int k = std::max(root - 1, 0); k <= std::min(root + 2, n - 1); ++k)
        if (!(std::fabs(a + b * (k == n - 1 ? l : k * h)) > clear))
            return false;
    return true;
}

// The tests the records of a member need on their straight lines (the axial line, and without
// loads the moment) and ratios: none on a line clear of zero, none on the ratios of a member of
// an inch or more, whose ratio where the deflection is too small to measure is the limit
// anyway.
__attribute__((always_inline)) inline unsigned tests_needed(const curve& c, int n)
{
    unsigned tests = c.l >= ratio_limit_length ? 0u : unsigned(test_ratio);
    if (!line_clear(c.u0, c.u1, c.l, c.h, n, c.u_clear))
        tests |= test_axial_line;
    if (c.direct && !line_clear(c.m0, c.m1, c.l, c.h, n, c.m_clear))
        tests |= test_moment_line;
    return tests;
}

} // namespace

const station_loops& station_loops_in_use()
{
    static const station_loops plain = {station_plain::station_run, &station_plain::writers};
#if VELM_STATION_AVX2
    static const station_loops avx2 = {station_avx2::station_run, &station_avx2::writers};
    if (vector_stations && have_avx2_fma())
        return avx2;
#endif
    return plain;
}

void write_stations(const station_loops& loops, const curve& c, const stations& st, int n,
                    force_rec* forces, disp_rec* disps, double peak_lanes[4], bool* finite)
{
    const bool values_only = block_written(c.member, c.listed, forces, disps);
    mark_block_written(c.member, c.listed);
    (*loops.writers)[c.direct][values_only][tests_needed(c, n)](c, st, n, forces, disps,
                                                               peak_lanes, finite);
}
