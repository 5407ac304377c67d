#pragma once
// The section values of a member's stations and the records they become: the tables the sweep
// along a member fills (station_values.h), the curve a member's records are made from, and
// the loops that fill the tables and write the records, one source (station_kernels.inc) built
// twice: with AVX2 and FMA, four stations a register (station_avx2.cpp), and with plain
// doubles doing the same operations in the same order (station_plain.cpp), which so give the
// same bits.

#include "engine/station_loads.h"
#include "model/results.h"

#include <array>
#include <cstddef>
#include <vector>

// A section value or deflection whose square (base units) is below this is rounding of a zero:
// it is stored as exactly 0.
constexpr double negligible_square = 1e-15;
// A deflection from the reference line whose square (base units) is at most this is too small
// to measure: its length-to-deflection ratio is the limit.
constexpr double unmeasured_square = 1e-8;

// v, or exactly 0 where its square is below threshold: negligible_square for a value in base
// units, that times the square of its display factor for one already in display units.
inline double zeroed(double v, double threshold = negligible_square)
{
    return v * v < threshold ? 0 : v;
}

// Section values at every station, in base units; w is accumulated times EI until the end.
// Of the rotation only the value at end J is needed (the curve's start at a released end I).
struct stations {
    std::vector<double> x, n, v, m, w;
    double slope_end = 0;
    // Room for count stations and three more (a run of four stations may write past its end).
    void resize(int count)
    {
        for (auto* a : {&x, &n, &v, &m, &w})
            a->resize(std::size_t(count) + 3);
    }
};

// The end forces' part of the values at the stations: all there is for a member without
// loads, and the start of the tables of one with loads.
struct end_force_terms {
    double f0, f1, f5, h, l;
    int n;
};

// Station k: the end forces' part of its values.
struct station_direct {
    double x, n, v, m, w;
    station_direct(const end_force_terms& e, int k)
    {
        x = k == e.n - 1 ? e.l : k * e.h;
        n = e.f0;
        v = e.f1;
        m = e.f5 - e.f1 * x;
        w = -e.f5 * x * x * 0.5 + e.f1 * x * x * x * (1.0 / 6);
    }
};

// The end forces' part of the slope of w at end J (x = L).
inline double end_force_slope(const end_force_terms& e)
{
    return -e.f5 * e.l + e.f1 * e.l * e.l * 0.5;
}

// What the records of one member's stations are made from, fixed per member; base units,
// x from end I:
//   deflection v(x) = c0 + x (c1 + x (c2 + x c3)) without loads, else c0 + c1 x + w(x) / EI
//   with w from the station tables (c1 holds the closing correction, c2 and c3 the end forces'
//   part of w / EI); reference line r(x) = r0 + r1 x (the chord, or a constant end value);
//   axial line dx(x) = u0 + u1 x and, without loads, moment m(x) = m0 + m1 x, both already in
//   display units (m with the sign of the records).
struct curve {
    int member, listed;
    double l, h, inv_ei;
    // The values at end I of the curve, the reference line, the axial line and the moment,
    // then their slopes, side by side (read four at a time by the writers' bounds).
    double c0, r0, u0, m0;
    double c1, r1, u1, m1;
    double c2, c3;
    double u_cut, m_cut; // the zeroing thresholds of the axial line and the moment, display units
    double u_clear, m_clear; // a value of that line farther from zero than this is never zeroed
    double axial, shear; // without loads: the constant section forces, display units
    double ff, df;
    bool direct;
};
static_assert(offsetof(curve, m0) == offsetof(curve, c0) + 3 * sizeof(double) &&
              offsetof(curve, c1) == offsetof(curve, c0) + 4 * sizeof(double) &&
              offsetof(curve, m1) == offsetof(curve, c1) + 3 * sizeof(double));

// Station k of a member of n stations lies at x = k h, the last one at L exactly.
inline double station_x(const curve& c, int k, int n) { return k == n - 1 ? c.l : k * c.h; }

// The tests that a member's straight lines and ratios need (tests_needed): without a test,
// the member is known to give the same values untested.
enum station_tests : unsigned {
    test_axial_line = 1,  // the axial line's values against their zeroing threshold
    test_moment_line = 2, // without loads, the moment's
    test_ratio = 4,       // each ratio against the smallest measured deflection
    all_tests = 7
};

// Writes the records of a member's count stations into forces and disps (count entries each):
// in full, or only their values where the block holds the rest from its last full write; the
// largest deflection magnitude of each lane goes into peak_lanes (four entries), and *finite
// is cleared when a value is not finite.
using station_writer = void (*)(const curve& c, const stations& st, int count,
                                force_rec* forces, disp_rec* disps, double* peak_lanes,
                                bool* finite);
// The writers of a build by whether the member has no loads (direct), whether only the values
// are written, and the tests needed.
using station_writer_table = std::array<station_writer, all_tests + 1>[2][2];

// Each build declares the same loops.
#define VELM_STATION_LOOPS                                                                    \
    /* Stations first to last - 1 of a member with loads, none of them the last station nor   \
       one where the loading changes: the end forces' part and the loads' sums about x0, four \
       stations at a time (a run may write up to three stations past last, which the sweep    \
       writes again). */                                                                      \
    void station_run(const end_force_terms& e, const load_polynomials& s, double x0,          \
                     stations& st, int first, int last);                                      \
    extern const station_writer_table writers;

namespace station_plain {
VELM_STATION_LOOPS
}

#if defined(__x86_64__) || defined(__i386__)
#define VELM_STATION_AVX2 1
namespace station_avx2 {
VELM_STATION_LOOPS
}
#else
#define VELM_STATION_AVX2 0
#endif

// The loops of one build.
struct station_loops {
    void (*run)(const end_force_terms& e, const load_polynomials& s, double x0, stations& st,
                int first, int last);
    const station_writer_table* writers;
};
// The build to use: AVX2 and FMA where the processor has them and vector_stations is set,
// else plain doubles.
const station_loops& station_loops_in_use();
// The records of a member's n stations, in full or their values only as block_written says, by
// the writer of the build that its tests need.
void write_stations(const station_loops& loops, const curve& c, const stations& st, int n,
                    force_rec* forces, disp_rec* disps, double peak_lanes[4], bool* finite);
