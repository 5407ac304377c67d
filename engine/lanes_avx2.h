#pragma once
// Four lanes of doubles in an AVX2 register, with FMA: the operations of lanes_plain.h, each
// giving the same bits as its plain twin. Only for x86; a caller checks the processor first.

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace lanes_avx2 {

#define LANES_TARGET __attribute__((target("avx2,fma")))

using lanes = __m256d;

// first_masks[n]: the first n lanes set.
alignas(32) inline const long long first_masks[4][4] = {
    {0, 0, 0, 0}, {-1, 0, 0, 0}, {-1, -1, 0, 0}, {-1, -1, -1, 0}};

LANES_TARGET inline __m256i first_lanes(int n)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(first_masks[n]));
}
LANES_TARGET inline lanes zero() { return _mm256_setzero_pd(); }
LANES_TARGET inline lanes load(const double* p) { return _mm256_loadu_pd(p); }
LANES_TARGET inline lanes load_first(const double* p, int n)
{
    return _mm256_maskload_pd(p, first_lanes(n));
}
LANES_TARGET inline void store(double* p, lanes v) { _mm256_storeu_pd(p, v); }
LANES_TARGET inline void store_first(double* p, int n, lanes v)
{
    _mm256_maskstore_pd(p, first_lanes(n), v);
}
LANES_TARGET inline lanes broadcast(double x) { return _mm256_set1_pd(x); }
LANES_TARGET inline lanes counting(double first)
{
    return _mm256_add_pd(_mm256_set1_pd(first), _mm256_set_pd(3, 2, 1, 0));
}
LANES_TARGET inline lanes add(lanes a, lanes b) { return _mm256_add_pd(a, b); }
LANES_TARGET inline lanes sub(lanes a, lanes b) { return _mm256_sub_pd(a, b); }
LANES_TARGET inline lanes mul(lanes a, lanes b) { return _mm256_mul_pd(a, b); }
LANES_TARGET inline lanes fmadd(lanes a, lanes b, lanes c) { return _mm256_fmadd_pd(a, b, c); }
LANES_TARGET inline lanes fnmadd(lanes a, lanes b, lanes c) { return _mm256_fnmadd_pd(a, b, c); }
LANES_TARGET inline lanes quotient(lanes a, lanes b) { return _mm256_div_pd(a, b); }
// All four quotients are formed (the pivots have three spare entries); the lanes from n on
// are then cleared.
LANES_TARGET inline lanes quotient_first(lanes a, const double* p, int n)
{
    const lanes q = _mm256_div_pd(a, _mm256_loadu_pd(p));
    return n < 4 ? _mm256_and_pd(q, _mm256_castsi256_pd(first_lanes(n))) : q;
}
// The lanes of mask (all bits set or none) read k at the index in at; the others are 0. The
// index of every lane is read.
LANES_TARGET inline lanes gather_where(const double* k, const int* at, __m256i mask)
{
    return _mm256_mask_i32gather_pd(zero(), k,
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                                    _mm256_castsi256_pd(mask), 8);
}
LANES_TARGET inline lanes gather(const double* k, const int* at)
{
    return gather_where(k, at, _mm256_set1_epi64x(-1));
}
LANES_TARGET inline lanes gather_first(const double* k, const int* at, int n)
{
    return gather_where(k, at, first_lanes(n));
}
LANES_TARGET inline int lanes_below(lanes a, lanes b)
{
    return _mm256_movemask_pd(_mm256_cmp_pd(a, b, _CMP_LT_OQ));
}
LANES_TARGET inline double lane(lanes v, int l)
{
    const __m128d half = l < 2 ? _mm256_castpd256_pd128(v) : _mm256_extractf128_pd(v, 1);
    return _mm_cvtsd_f64(l % 2 ? _mm_unpackhi_pd(half, half) : half);
}
LANES_TARGET inline void lane_sums(lanes a0, lanes a1, lanes a2, lanes a3, double out[4])
{
    const __m256d t0 = _mm256_hadd_pd(a0, a1); // a0 l0 + l1, a1 l0 + l1, a0 l2 + l3, ...
    const __m256d t1 = _mm256_hadd_pd(a2, a3);
    _mm256_storeu_pd(out, _mm256_add_pd(_mm256_blend_pd(t0, t1, 0b1100),
                                        _mm256_permute2f128_pd(t0, t1, 0x21)));
}
LANES_TARGET inline lanes last_lane_from(lanes a, lanes b) { return _mm256_blend_pd(a, b, 0b1000); }
LANES_TARGET inline lanes magnitude(lanes a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
LANES_TARGET inline lanes zeroed_below(lanes v, lanes threshold)
{
    return _mm256_andnot_pd(_mm256_cmp_pd(_mm256_mul_pd(v, v), threshold, _CMP_LT_OQ), v);
}
LANES_TARGET inline lanes minimum(lanes a, lanes b) { return _mm256_min_pd(a, b); }
LANES_TARGET inline lanes maximum(lanes a, lanes b) { return _mm256_max_pd(a, b); }
LANES_TARGET inline lanes choose_at_most(lanes a, lanes b, lanes if_at_most, lanes otherwise)
{
    return _mm256_blendv_pd(otherwise, if_at_most, _mm256_cmp_pd(a, b, _CMP_LE_OQ));
}
LANES_TARGET inline bool any_unequal(lanes a, lanes b)
{
    return _mm256_movemask_pd(_mm256_cmp_pd(a, b, _CMP_NEQ_UQ)) != 0;
}

} // namespace lanes_avx2

#endif
