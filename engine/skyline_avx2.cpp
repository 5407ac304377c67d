// The profile factorization's and the substitutions' inner loops with AVX2 and FMA: dot
// products and column updates four rows at a time, the last incomplete group of four read
// and written through a lane mask so that nothing outside a column's rows takes part.
#include "engine/skyline_avx2.h"
#include "engine/steps.h"

#include <algorithm>
#include <cmath>

#if VELM_SKYLINE_AVX2
#include <immintrin.h>

#define VELM_SKYLINE_TARGET __attribute__((target("avx2,fma")))

namespace {

// tail_masks[n]: the first n lanes set.
alignas(32) const long long tail_masks[5][4] = {
    {0, 0, 0, 0}, {-1, 0, 0, 0}, {-1, -1, 0, 0}, {-1, -1, -1, 0}, {-1, -1, -1, -1}};

VELM_SKYLINE_TARGET inline __m256i tail_mask(int n)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(tail_masks[n]));
}

// The four sums of the lanes of a0 to a3, in that order.
VELM_SKYLINE_TARGET inline __m256d lane_sums(__m256d a0, __m256d a1, __m256d a2, __m256d a3)
{
    const __m256d t0 = _mm256_hadd_pd(a0, a1);
    const __m256d t1 = _mm256_hadd_pd(a2, a3);
    return _mm256_add_pd(_mm256_permute2f128_pd(t0, t1, 0x21), _mm256_blend_pd(t0, t1, 0b1100));
}

// y[i + q] -= the sum of entry (m, i + q) y[m] over m from a to i + q - 1, for the R rows
// i to i + R - 1 (R from 1 to 4) whose sums all start at row a, in order: their sums over the
// rows above i share the loads of y, four rows of y at a time (the last group of four through
// a lane mask unless i - a is a multiple of four), and the couplings among the R rows follow
// one by one.
template <int R, bool Whole>
VELM_SKYLINE_TARGET inline void reduce_group(const double* k, const int* base, double* y, int a,
                                             int i)
{
    const double* x0 = k + base[i];
    const double* x1 = R > 1 ? k + base[i + 1] : x0;
    const double* x2 = R > 2 ? k + base[i + 2] : x0;
    const double* x3 = R > 3 ? k + base[i + 3] : x0;
    __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    int t = a;
    for (; t + 4 <= i; t += 4) {
        const __m256d yt = _mm256_loadu_pd(y + t);
        s0 = _mm256_fmadd_pd(_mm256_loadu_pd(x0 + t), yt, s0);
        if constexpr (R > 1)
            s1 = _mm256_fmadd_pd(_mm256_loadu_pd(x1 + t), yt, s1);
        if constexpr (R > 2)
            s2 = _mm256_fmadd_pd(_mm256_loadu_pd(x2 + t), yt, s2);
        if constexpr (R > 3)
            s3 = _mm256_fmadd_pd(_mm256_loadu_pd(x3 + t), yt, s3);
    }
    if (!Whole && t < i) {
        const __m256i m = tail_mask(i - t);
        const __m256d yt = _mm256_maskload_pd(y + t, m);
        s0 = _mm256_fmadd_pd(_mm256_maskload_pd(x0 + t, m), yt, s0);
        if constexpr (R > 1)
            s1 = _mm256_fmadd_pd(_mm256_maskload_pd(x1 + t, m), yt, s1);
        if constexpr (R > 2)
            s2 = _mm256_fmadd_pd(_mm256_maskload_pd(x2 + t, m), yt, s2);
        if constexpr (R > 3)
            s3 = _mm256_fmadd_pd(_mm256_maskload_pd(x3 + t, m), yt, s3);
    }
    alignas(32) double sum[4];
    _mm256_store_pd(sum, lane_sums(s0, s1, s2, s3));
    // The couplings among the rows (entry (i + p, i + q) for p < q) end each row's sum, which
    // the row then loses.
    const double g0 = y[i] - sum[0];
    y[i] = g0;
    if constexpr (R > 1) {
        const double g1 = y[i + 1] - std::fma(x1[i], g0, sum[1]);
        y[i + 1] = g1;
        if constexpr (R > 2) {
            const double g2 = y[i + 2] - std::fma(x2[i + 1], g1, std::fma(x2[i], g0, sum[2]));
            y[i + 2] = g2;
            if constexpr (R > 3)
                y[i + 3] = y[i + 3] - std::fma(x3[i + 2], g2,
                                               std::fma(x3[i + 1], g1,
                                                        std::fma(x3[i], g0, sum[3])));
        }
    }
}

// reduce_group for the rows i to i + r - 1.
template <bool Whole>
VELM_SKYLINE_TARGET inline void reduce_rows_of(const double* k, const int* base, double* y, int a,
                                               int i, int r)
{
    if (r == 4)
        reduce_group<4, Whole>(k, base, y, a, i);
    else if (r == 3)
        reduce_group<3, Whole>(k, base, y, a, i);
    else if (r == 2)
        reduce_group<2, Whole>(k, base, y, a, i);
    else
        reduce_group<1, Whole>(k, base, y, a, i);
}

// y[i] -= the sum of entry (m, i) y[m] over m from max(top[i], lo) to i - 1, for the rows i
// from first to last - 1 in order (each row takes the rows above it as already reduced), in
// runs of up to four rows whose sums start at the same row.
VELM_SKYLINE_TARGET void reduce_rows(const double* k, const int* top, const int* base, double* y,
                                     int lo, int first, int last)
{
    for (int i = first; i < last;) {
        const int a = std::max(top[i], lo);
        int r = 1;
        while (r < 4 && i + r < last && std::max(top[i + r], lo) == a)
            ++r;
        reduce_rows_of<false>(k, base, y, a, i, r);
        i += r;
    }
}

// Every row i to i + r - 1 starts at or above row lo.
inline bool group_from_top(const int* top, int i, int r, int lo)
{
    for (int q = 0; q < r; ++q)
        if (top[i + q] > lo)
            return false;
    return true;
}

VELM_SKYLINE_TARGET inline double reduce_column(double* k, const int* top, const int* base,
                                                const double* pivot, int j, int highest_top)
{
    const int rj = top[j];
    double* g = k + base[j];
    // Groups of four rows from the first one (whose own sum is empty), their sums all from the
    // first row where every row of the group couples to it, else in runs.
    for (int i = rj; i < j; i += 4) {
        const int r = std::min(4, j - i);
        if (highest_top > rj && !group_from_top(top, i, r, rj))
            reduce_rows(k, top, base, g, rj, std::max(i, rj + 1), i + r);
        else
            reduce_rows_of<true>(k, base, g, rj, i, r);
    }
    // u(m, j) = K(m, j) / d(m) four rows at a time; their products with K(m, j) are added
    // to the sum one by one in row order, as divide_by_pivots adds them.
    double s = 0;
    int m = rj;
    for (; m + 4 <= j; m += 4) {
        const __m256d kt = _mm256_loadu_pd(g + m);
        const __m256d u = _mm256_div_pd(kt, _mm256_loadu_pd(pivot + m));
        const __m256d p = _mm256_mul_pd(u, kt);
        _mm256_storeu_pd(g + m, u);
        const __m128d lo = _mm256_castpd256_pd128(p), hi = _mm256_extractf128_pd(p, 1);
        s += _mm_cvtsd_f64(lo);
        s += _mm_cvtsd_f64(_mm_unpackhi_pd(lo, lo));
        s += _mm_cvtsd_f64(hi);
        s += _mm_cvtsd_f64(_mm_unpackhi_pd(hi, hi));
    }
    if (m < j) {
        // The last one to three rows through a lane mask (the lanes after them stay 0).
        const int r = j - m;
        const __m256i mask = tail_mask(r);
        const __m256d kt = _mm256_maskload_pd(g + m, mask);
        const __m256d u = _mm256_and_pd(_mm256_div_pd(kt, _mm256_loadu_pd(pivot + m)),
                                        _mm256_castsi256_pd(mask));
        const __m256d p = _mm256_mul_pd(u, kt);
        _mm256_maskstore_pd(g + m, mask, u);
        const __m128d lo = _mm256_castpd256_pd128(p);
        s += _mm_cvtsd_f64(lo);
        if (r > 1)
            s += _mm_cvtsd_f64(_mm_unpackhi_pd(lo, lo));
        if (r > 2)
            s += _mm_cvtsd_f64(_mm256_extractf128_pd(p, 1));
    }
    return s;
}

} // namespace

bool skyline_avx2_usable()
{
    static const bool usable = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return usable;
}

VELM_SKYLINE_TARGET int factor_columns_avx2(double* k, const int* top, const int* base,
                                            double* pivot, int j, int n, int* highest_top)
{
    int highest = *highest_top;
    for (; j <= n; ++j) {
        if (progress_tick(j))
            break;
        const int rj = top[j];
        if (rj > j) { // an empty column
            pending_error = 2010;
            break;
        }
        double* g = k + base[j];
        const double s = reduce_column(k, top, base, pivot, j, highest);
        highest = std::max(highest, rj);
        const double d = g[j] - s;
        if (unstable_pivot(d, g[j])) {
            *highest_top = highest;
            return j;
        }
        g[j] = d;
        pivot[j] = d;
    }
    *highest_top = highest;
    return j > n ? 0 : -1;
}

VELM_SKYLINE_TARGET void forward_reduce_avx2(const double* k, const int* top, const int* base,
                                             double* v, int n)
{
    reduce_rows(k, top, base, v - 1, 1, 2, n + 1);
}

VELM_SKYLINE_TARGET void backward_substitute_avx2(const double* k, const int* top,
                                                  const int* base, double* v, int n)
{
    double* const y = v - 1; // y[i] is v(i)
    for (int c = n; c >= 2;) {
        // A run of up to three columns c, c - 1, c - 2 from the same first row a, the rows
        // above them updated once by all of them, column c first.
        const int a = top[c];
        int r = 1;
        while (r < 3 && c - r >= 2 && top[c - r] == a && a <= c - r)
            ++r;
        const double* x0 = k + base[c];
        const double* x1 = k + base[c - (r > 1)];
        const double* x2 = k + base[c - (r > 1) - (r > 2)];
        // Within the run: v(c - 1) gets column c's share, v(c - 2) columns c's and c - 1's.
        if (r > 1)
            y[c - 1] = std::fma(-x0[c - 1], y[c], y[c - 1]);
        if (r > 2)
            y[c - 2] = std::fma(-x1[c - 2], y[c - 1], std::fma(-x0[c - 2], y[c], y[c - 2]));
        const __m256d v0 = _mm256_set1_pd(y[c]);
        const __m256d v1 = _mm256_set1_pd(r > 1 ? y[c - 1] : 0);
        const __m256d v2 = _mm256_set1_pd(r > 2 ? y[c - 2] : 0);
        const int end = c - r + 1; // the rows a to end - 1 lie above the whole run
        int t = a;
        for (; t + 4 <= end; t += 4) {
            __m256d yt = _mm256_fnmadd_pd(_mm256_loadu_pd(x0 + t), v0, _mm256_loadu_pd(y + t));
            if (r > 1)
                yt = _mm256_fnmadd_pd(_mm256_loadu_pd(x1 + t), v1, yt);
            if (r > 2)
                yt = _mm256_fnmadd_pd(_mm256_loadu_pd(x2 + t), v2, yt);
            _mm256_storeu_pd(y + t, yt);
        }
        if (t < end) {
            const __m256i m = tail_mask(end - t);
            __m256d yt = _mm256_fnmadd_pd(_mm256_maskload_pd(x0 + t, m), v0,
                                          _mm256_maskload_pd(y + t, m));
            if (r > 1)
                yt = _mm256_fnmadd_pd(_mm256_maskload_pd(x1 + t, m), v1, yt);
            if (r > 2)
                yt = _mm256_fnmadd_pd(_mm256_maskload_pd(x2 + t, m), v2, yt);
            _mm256_maskstore_pd(y + t, m, yt);
        }
        c -= r;
    }
}

#endif
