// The member stations' loops with AVX2 and FMA (lanes_avx2.h): four stations a register, and
// their records written in whole 32-byte halves.
#include "engine/station_records.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#if VELM_STATION_AVX2
#include "engine/lanes_avx2.h"

// The AVX2 routines are only ever called from one another, never across an interface.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace station_avx2 {

// Gives the included kernels the AVX2 and FMA target of lanes_avx2.h; it is undefined after them.
#define STATION_TARGET LANES_TARGET

using namespace lanes_avx2;

namespace {

// The stores below rely on this layout: 64-byte records whose bytes 16 to 31 hold axial and
// shear_y (dx and dy) and whose second 32-byte half starts at shear_z (dz).
static_assert(sizeof(force_rec) == 64 && offsetof(force_rec, axial) == 16 &&
              offsetof(force_rec, shear_z) == 32 && sizeof(disp_rec) == 64 &&
              offsetof(disp_rec, dx) == 16 && offsetof(disp_rec, dz) == 32);

// The first 16 bytes of a member's records (member, listed, spare, padding) in the low half;
// the same with its constant axial and shear forces in the high half, for a member without
// loads.
struct record_heads {
    __m256d plain_head, force_head;
};

STATION_TARGET inline record_heads heads_of(const curve& c)
{
    record_heads h;
    // _mm_set_epi32 takes its lanes from high to low, so the four 32-bit lanes run member, listed,
    // -1 (spare), 0 (padding).
    const __m128d head = _mm_castsi128_pd(_mm_set_epi32(0, -1, c.listed, c.member));
    h.plain_head = _mm256_castpd128_pd256(head);
    // _mm_set_pd also lists high first, putting axial in the low double and shear in the high,
    // their order in the record.
    h.force_head = _mm256_insertf128_pd(h.plain_head, _mm_set_pd(c.shear, c.axial), 1);
    return h;
}

// direct: the member has no loads, so its axial and shear come from force_head and the lane values
// are not read. values_only: the records already hold their heads and zeros, so only the values
// are stored.
template <bool direct, bool values_only, typename Q>
STATION_TARGET inline void store_records(const Q& q, force_rec* f, disp_rec* d,
                                         lanes axial, lanes shear, lanes moment, lanes dx,
                                         lanes dy, lanes ly)
{
    // The low half holds the moments of stations 0 and 1, the high half those of 2 and 3; store_sd
    // writes the low double, storeh the high one.
    const __m128d m_lo = _mm256_castpd256_pd128(moment), m_hi = _mm256_extractf128_pd(moment, 1);
    if (values_only) {
        // Force records: axial shear and moment; deflection records: dx dy and ly.
        if (direct) {
            const __m128d as = _mm256_extractf128_pd(q.heads.force_head, 1);
            for (int j = 0; j < 4; ++j)
                _mm_storeu_pd(&f[j].axial, as);
        } else {
            // Per 128-bit half the unpacks pair lanes: lo is [a0 s0 | a2 s2] and hi is [a1 s1 | a3
            // s3], which is why stations 0 and 1 come from the low halves and 2 and 3 from the
            // high ones.
            const __m256d lo = _mm256_unpacklo_pd(axial, shear);
            const __m256d hi = _mm256_unpackhi_pd(axial, shear);
            _mm_storeu_pd(&f[0].axial, _mm256_castpd256_pd128(lo));
            _mm_storeu_pd(&f[1].axial, _mm256_castpd256_pd128(hi));
            _mm_storeu_pd(&f[2].axial, _mm256_extractf128_pd(lo, 1));
            _mm_storeu_pd(&f[3].axial, _mm256_extractf128_pd(hi, 1));
        }
        _mm_store_sd(&f[0].moment_z, m_lo);
        _mm_storeh_pd(&f[1].moment_z, m_lo);
        _mm_store_sd(&f[2].moment_z, m_hi);
        _mm_storeh_pd(&f[3].moment_z, m_hi);
        const __m256d lo = _mm256_unpacklo_pd(dx, dy), hi = _mm256_unpackhi_pd(dx, dy);
        _mm_storeu_pd(&d[0].dx, _mm256_castpd256_pd128(lo));
        _mm_storeu_pd(&d[1].dx, _mm256_castpd256_pd128(hi));
        _mm_storeu_pd(&d[2].dx, _mm256_extractf128_pd(lo, 1));
        _mm_storeu_pd(&d[3].dx, _mm256_extractf128_pd(hi, 1));
        const __m128d ly_lo = _mm256_castpd256_pd128(ly), ly_hi = _mm256_extractf128_pd(ly, 1);
        _mm_store_sd(&d[0].ly_ratio, ly_lo);
        _mm_storeh_pd(&d[1].ly_ratio, ly_lo);
        _mm_store_sd(&d[2].ly_ratio, ly_hi);
        _mm_storeh_pd(&d[3].ly_ratio, ly_hi);
        return;
    }

    // Force records: [head | axial shear] [0 0 | 0 moment].
    const __m256d plain_head = q.heads.plain_head;
    if (direct) {
        for (int j = 0; j < 4; ++j)
            _mm256_storeu_pd(reinterpret_cast<double*>(f + j), q.heads.force_head);
    } else {
        const __m256d lo = _mm256_unpacklo_pd(axial, shear), hi = _mm256_unpackhi_pd(axial, shear);
        _mm256_storeu_pd(reinterpret_cast<double*>(f),
                         _mm256_insertf128_pd(plain_head, _mm256_castpd256_pd128(lo), 1));
        _mm256_storeu_pd(reinterpret_cast<double*>(f + 1),
                         _mm256_insertf128_pd(plain_head, _mm256_castpd256_pd128(hi), 1));
        // Selector 0x30 takes the low half of plain_head and the high half of lo, giving the head
        // with the pair of station 2.
        _mm256_storeu_pd(reinterpret_cast<double*>(f + 2),
                         _mm256_permute2f128_pd(plain_head, lo, 0x30));
        _mm256_storeu_pd(reinterpret_cast<double*>(f + 3),
                         _mm256_permute2f128_pd(plain_head, hi, 0x30));
    }
    // The whole second half is zeroed first; the moment stores after it overwrite its last double,
    // so this order matters.
    for (int j = 0; j < 4; ++j)
        _mm256_storeu_pd(&f[j].shear_z, q.zero);
    _mm_store_sd(&f[0].moment_z, m_lo);
    _mm_storeh_pd(&f[1].moment_z, m_lo);
    _mm_store_sd(&f[2].moment_z, m_hi);
    _mm_storeh_pd(&f[3].moment_z, m_hi);

    // Deflection records: [head | dx dy] [0 0 | ly limit].
    const __m256d lo = _mm256_unpacklo_pd(dx, dy), hi = _mm256_unpackhi_pd(dx, dy);
    const __m256d rlo = _mm256_unpacklo_pd(ly, q.limit), rhi = _mm256_unpackhi_pd(ly, q.limit);
    double* d0 = reinterpret_cast<double*>(d);
    _mm256_storeu_pd(d0, _mm256_insertf128_pd(plain_head, _mm256_castpd256_pd128(lo), 1));
    // Selector 0x20 gives [0 0 | ly0 limit], the second half of record 0; 0x30 below takes the
    // high halves, for stations 2 and 3.
    _mm256_storeu_pd(d0 + 4, _mm256_permute2f128_pd(q.zero, rlo, 0x20));
    _mm256_storeu_pd(d0 + 8, _mm256_insertf128_pd(plain_head, _mm256_castpd256_pd128(hi), 1));
    _mm256_storeu_pd(d0 + 12, _mm256_permute2f128_pd(q.zero, rhi, 0x20));
    _mm256_storeu_pd(d0 + 16, _mm256_permute2f128_pd(plain_head, lo, 0x30));
    _mm256_storeu_pd(d0 + 20, _mm256_permute2f128_pd(q.zero, rlo, 0x30));
    _mm256_storeu_pd(d0 + 24, _mm256_permute2f128_pd(plain_head, hi, 0x30));
    _mm256_storeu_pd(d0 + 28, _mm256_permute2f128_pd(q.zero, rhi, 0x30));
}

} // namespace

#include "engine/station_kernels.inc"

#undef STATION_TARGET

} // namespace station_avx2

#endif
