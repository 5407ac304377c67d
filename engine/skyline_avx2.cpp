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

VELM_SKYLINE_TARGET inline double lane_sum(__m256d v)
{
    __m128d s = _mm_add_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
    return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
}

// acc + the lanes of x[t] y[t] for t from 0 to n - 1.
VELM_SKYLINE_TARGET inline __m256d add_dot(__m256d acc, const double* x, const double* y, int n)
{
    int t = 0;
    for (; t + 4 <= n; t += 4)
        acc = _mm256_fmadd_pd(_mm256_loadu_pd(x + t), _mm256_loadu_pd(y + t), acc);
    if (t < n) {
        const __m256i m = tail_mask(n - t);
        acc = _mm256_fmadd_pd(_mm256_maskload_pd(x + t, m), _mm256_maskload_pd(y + t, m), acc);
    }
    return acc;
}

// The four sums of the lanes of a0 to a3, in that order.
VELM_SKYLINE_TARGET inline __m256d lane_sums(__m256d a0, __m256d a1, __m256d a2, __m256d a3)
{
    const __m256d t0 = _mm256_hadd_pd(a0, a1);
    const __m256d t1 = _mm256_hadd_pd(a2, a3);
    return _mm256_add_pd(_mm256_permute2f128_pd(t0, t1, 0x21), _mm256_blend_pd(t0, t1, 0b1100));
}

// y[i] -= the sum of entry (m, i) y[m] over m from max(top[i], lo) to i - 1, for the rows i
// from first to last - 1 in order (each row takes the rows above it as already reduced).
// Four rows i to i + 3 whose sums all start at or above row i go together: their sums over
// the rows above i share the loads of y, and the couplings among the four follow one by one.
VELM_SKYLINE_TARGET void reduce_rows(const double* k, const int* top, const int* base, double* y,
                                     int lo, int first, int last)
{
    if (last <= first)
        return;
    int i = first;
    // The rows left over from groups of four come first, where the sums are shortest.
    for (const int singles = first + (last - first) % 4; i < singles; ++i) {
        const int s = std::max(top[i], lo);
        y[i] -= lane_sum(add_dot(_mm256_setzero_pd(), k + base[i] + s, y + s, i - s));
    }
    while (i < last) {
        if (i + 4 <= last) {
            const int a0 = std::max(top[i], lo), a1 = std::max(top[i + 1], lo);
            const int a2 = std::max(top[i + 2], lo), a3 = std::max(top[i + 3], lo);
            const int start = std::max(std::max(a0, a1), std::max(a2, a3));
            if (start <= i) {
                const double* x0 = k + base[i];
                const double* x1 = k + base[i + 1];
                const double* x2 = k + base[i + 2];
                const double* x3 = k + base[i + 3];
                __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
                // The rows whose sums start above the others' first.
                if (a0 < start)
                    s0 = add_dot(s0, x0 + a0, y + a0, start - a0);
                if (a1 < start)
                    s1 = add_dot(s1, x1 + a1, y + a1, start - a1);
                if (a2 < start)
                    s2 = add_dot(s2, x2 + a2, y + a2, start - a2);
                if (a3 < start)
                    s3 = add_dot(s3, x3 + a3, y + a3, start - a3);
                int t = start;
                for (; t + 4 <= i; t += 4) {
                    const __m256d yt = _mm256_loadu_pd(y + t);
                    s0 = _mm256_fmadd_pd(_mm256_loadu_pd(x0 + t), yt, s0);
                    s1 = _mm256_fmadd_pd(_mm256_loadu_pd(x1 + t), yt, s1);
                    s2 = _mm256_fmadd_pd(_mm256_loadu_pd(x2 + t), yt, s2);
                    s3 = _mm256_fmadd_pd(_mm256_loadu_pd(x3 + t), yt, s3);
                }
                if (t < i) {
                    const __m256i m = tail_mask(i - t);
                    const __m256d yt = _mm256_maskload_pd(y + t, m);
                    s0 = _mm256_fmadd_pd(_mm256_maskload_pd(x0 + t, m), yt, s0);
                    s1 = _mm256_fmadd_pd(_mm256_maskload_pd(x1 + t, m), yt, s1);
                    s2 = _mm256_fmadd_pd(_mm256_maskload_pd(x2 + t, m), yt, s2);
                    s3 = _mm256_fmadd_pd(_mm256_maskload_pd(x3 + t, m), yt, s3);
                }
                alignas(32) double g[4];
                _mm256_store_pd(g, _mm256_sub_pd(_mm256_loadu_pd(y + i), lane_sums(s0, s1, s2, s3)));
                // The couplings among the four rows: entry (i + p, i + q) for p < q.
                g[1] = std::fma(-x1[i], g[0], g[1]);
                g[2] = std::fma(-x2[i + 1], g[1], std::fma(-x2[i], g[0], g[2]));
                g[3] = std::fma(-x3[i + 2], g[2],
                                std::fma(-x3[i + 1], g[1], std::fma(-x3[i], g[0], g[3])));
                _mm256_storeu_pd(y + i, _mm256_load_pd(g));
                i += 4;
                continue;
            }
        }
        const int s = std::max(top[i], lo);
        y[i] -= lane_sum(add_dot(_mm256_setzero_pd(), k + base[i] + s, y + s, i - s));
        ++i;
    }
}

// The rows i to i + R - 1 (R from 1 to 4) of column y whose sums all start at row lo, i - lo
// being a multiple of four: their sums over the rows above i go four rows of y at a time with
// no partial group, and the couplings among the R rows follow one by one.
template <int R>
VELM_SKYLINE_TARGET inline void reduce_group(const double* k, const int* base, double* y, int lo,
                                             int i)
{
    const double* x0 = k + base[i];
    const double* x1 = R > 1 ? k + base[i + 1] : x0;
    const double* x2 = R > 2 ? k + base[i + 2] : x0;
    const double* x3 = R > 3 ? k + base[i + 3] : x0;
    __m256d s0 = _mm256_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    for (int t = lo; t < i; t += 4) {
        const __m256d yt = _mm256_loadu_pd(y + t);
        s0 = _mm256_fmadd_pd(_mm256_loadu_pd(x0 + t), yt, s0);
        if constexpr (R > 1)
            s1 = _mm256_fmadd_pd(_mm256_loadu_pd(x1 + t), yt, s1);
        if constexpr (R > 2)
            s2 = _mm256_fmadd_pd(_mm256_loadu_pd(x2 + t), yt, s2);
        if constexpr (R > 3)
            s3 = _mm256_fmadd_pd(_mm256_loadu_pd(x3 + t), yt, s3);
    }
    alignas(32) double sum[4];
    _mm256_store_pd(sum, lane_sums(s0, s1, s2, s3));
    // The couplings among the rows: entry (i + p, i + q) for p < q.
    const double g0 = y[i] - sum[0];
    y[i] = g0;
    if constexpr (R > 1) {
        const double g1 = std::fma(-x1[i], g0, y[i + 1] - sum[1]);
        y[i + 1] = g1;
        if constexpr (R > 2) {
            const double g2 = std::fma(-x2[i + 1], g1, std::fma(-x2[i], g0, y[i + 2] - sum[2]));
            y[i + 2] = g2;
            if constexpr (R > 3)
                y[i + 3] = std::fma(-x3[i + 2], g2,
                                    std::fma(-x3[i + 1], g1,
                                             std::fma(-x3[i], g0, y[i + 3] - sum[3])));
        }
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
    // Groups of four rows from the first one (whose own sum is empty), each as reduce_group
    // where every row of the group couples to the first row of the column, else row by row.
    for (int i = rj; i < j; i += 4) {
        const int r = std::min(4, j - i);
        if (highest_top > rj && !group_from_top(top, i, r, rj))
            reduce_rows(k, top, base, g, rj, std::max(i, rj + 1), i + r);
        else if (r == 4)
            reduce_group<4>(k, base, g, rj, i);
        else if (r == 3)
            reduce_group<3>(k, base, g, rj, i);
        else if (r == 2)
            reduce_group<2>(k, base, g, rj, i);
        else
            reduce_group<1>(k, base, g, rj, i);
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
    for (; m < j; ++m) {
        const double u = g[m] / pivot[m];
        s += u * g[m];
        g[m] = u;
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
    for (; j <= n; ++j) {
        if (progress_tick(j))
            return -1;
        if (j - top[j] + 1 <= 0) {
            pending_error = 2010;
            return -1;
        }
        double* g = k + base[j];
        const double s = reduce_column(k, top, base, pivot, j, *highest_top);
        *highest_top = std::max(*highest_top, top[j]);
        const double d = g[j] - s;
        if (unstable_pivot(d, g[j]))
            return j;
        g[j] = d;
        pivot[j] = d;
    }
    return 0;
}

VELM_SKYLINE_TARGET void forward_reduce_avx2(const double* k, const int* top, const int* base,
                                             double* v, int n)
{
    reduce_rows(k, top, base, v - 1, 1, 2, n + 1);
}

VELM_SKYLINE_TARGET void backward_substitute_avx2(const double* k, const int* top,
                                                  const int* base, double* v, int n)
{
    for (int c = n; c >= 2; --c) {
        const int a = top[c];
        const int len = c - a;
        double* y = v - 1 + a;
        const double* x = k + base[c] + a;
        const __m256d vc = _mm256_set1_pd(v[c - 1]);
        int t = 0;
        for (; t + 4 <= len; t += 4)
            _mm256_storeu_pd(y + t, _mm256_fnmadd_pd(_mm256_loadu_pd(x + t), vc,
                                                     _mm256_loadu_pd(y + t)));
        if (t < len) {
            const __m256i m = tail_mask(len - t);
            _mm256_maskstore_pd(y + t, m,
                                _mm256_fnmadd_pd(_mm256_maskload_pd(x + t, m), vc,
                                                 _mm256_maskload_pd(y + t, m)));
        }
    }
}

#endif
