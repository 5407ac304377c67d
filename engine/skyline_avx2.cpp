// The profile loops with AVX2 and FMA: four lanes in a register, the lanes after the last
// row of a column read and written through a lane mask so that nothing outside it takes part.
#include "engine/skyline.h"
#include "engine/steps.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if VELM_SKYLINE_AVX2
#include <immintrin.h>

bool skyline_avx2_usable()
{
    static const bool usable = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return usable;
}

namespace skyline_avx2 {

#define SKYLINE_TARGET __attribute__((target("avx2,fma")))

namespace {

using lanes = __m256d;

// first_masks[n]: the first n lanes set.
alignas(32) const long long first_masks[4][4] = {
    {0, 0, 0, 0}, {-1, 0, 0, 0}, {-1, -1, 0, 0}, {-1, -1, -1, 0}};

SKYLINE_TARGET inline __m256i first_lanes(int n)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(first_masks[n]));
}
SKYLINE_TARGET inline lanes zero() { return _mm256_setzero_pd(); }
SKYLINE_TARGET inline lanes load(const double* p) { return _mm256_loadu_pd(p); }
SKYLINE_TARGET inline lanes load_first(const double* p, int n)
{
    return _mm256_maskload_pd(p, first_lanes(n));
}
SKYLINE_TARGET inline void store(double* p, lanes v) { _mm256_storeu_pd(p, v); }
SKYLINE_TARGET inline void store_first(double* p, int n, lanes v)
{
    _mm256_maskstore_pd(p, first_lanes(n), v);
}
SKYLINE_TARGET inline lanes broadcast(double x) { return _mm256_set1_pd(x); }
SKYLINE_TARGET inline lanes fmadd(lanes a, lanes b, lanes c) { return _mm256_fmadd_pd(a, b, c); }
SKYLINE_TARGET inline lanes fnmadd(lanes a, lanes b, lanes c) { return _mm256_fnmadd_pd(a, b, c); }
SKYLINE_TARGET inline lanes mul(lanes a, lanes b) { return _mm256_mul_pd(a, b); }
// All four quotients are formed (the pivots have three spare entries); the lanes from n on
// are then cleared.
SKYLINE_TARGET inline lanes quotient_first(lanes a, const double* p, int n)
{
    const lanes q = _mm256_div_pd(a, _mm256_loadu_pd(p));
    return n < 4 ? _mm256_and_pd(q, _mm256_castsi256_pd(first_lanes(n))) : q;
}
SKYLINE_TARGET inline lanes quotient(lanes a, lanes b) { return _mm256_div_pd(a, b); }
// The lanes of mask (all bits set or none) read k at the index in at; the others are 0. The
// index of every lane is read.
SKYLINE_TARGET inline lanes gather_where(const double* k, const int* at, __m256i mask)
{
    return _mm256_mask_i32gather_pd(zero(), k,
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                                    _mm256_castsi256_pd(mask), 8);
}
SKYLINE_TARGET inline lanes gather(const double* k, const int* at)
{
    return gather_where(k, at, _mm256_set1_epi64x(-1));
}
SKYLINE_TARGET inline lanes gather_first(const double* k, const int* at, int n)
{
    return gather_where(k, at, first_lanes(n));
}
SKYLINE_TARGET inline int lanes_below(lanes a, lanes b)
{
    return _mm256_movemask_pd(_mm256_cmp_pd(a, b, _CMP_LT_OQ));
}
SKYLINE_TARGET inline double lane(lanes v, int l)
{
    const __m128d half = l < 2 ? _mm256_castpd256_pd128(v) : _mm256_extractf128_pd(v, 1);
    return _mm_cvtsd_f64(l % 2 ? _mm_unpackhi_pd(half, half) : half);
}
SKYLINE_TARGET inline void lane_sums(lanes a0, lanes a1, lanes a2, lanes a3, double out[4])
{
    const __m256d t0 = _mm256_hadd_pd(a0, a1); // a0 l0 + l1, a1 l0 + l1, a0 l2 + l3, ...
    const __m256d t1 = _mm256_hadd_pd(a2, a3);
    _mm256_storeu_pd(out, _mm256_add_pd(_mm256_blend_pd(t0, t1, 0b1100),
                                        _mm256_permute2f128_pd(t0, t1, 0x21)));
}

} // namespace

#include "engine/skyline_kernels.inc"

#undef SKYLINE_TARGET

} // namespace skyline_avx2

#endif
