#pragma once
// Four lanes of doubles held in an array, each operation done lane by lane as lanes_avx2.h
// does it in a register (std::fma for its fused multiply-adds, the comparisons and the
// minimum and maximum with the same answers for a NaN), so that a source written over these
// operations gives the same bits built with either. The kernels of the factorization
// (skyline_kernels.inc) and of the member stations (station_kernels.inc) are such sources.

#include <cmath>

namespace lanes_plain {

#define LANES_TARGET

struct lanes {
    double l[4];
};

inline lanes zero() { return {{0, 0, 0, 0}}; }
inline lanes load(const double* p) { return {{p[0], p[1], p[2], p[3]}}; }
// The first n lanes (1 to 3) from p, the others 0.
inline lanes load_first(const double* p, int n)
{
    lanes v = zero();
    for (int i = 0; i < n; ++i)
        v.l[i] = p[i];
    return v;
}
inline void store(double* p, lanes v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = v.l[i];
}
// The first n lanes (1 to 3) to p, nothing after them.
inline void store_first(double* p, int n, lanes v)
{
    for (int i = 0; i < n; ++i)
        p[i] = v.l[i];
}
inline lanes broadcast(double x) { return {{x, x, x, x}}; }
// first, first + 1, first + 2, first + 3.
inline lanes counting(double first) { return {{first, first + 1, first + 2, first + 3}}; }
inline lanes add(lanes a, lanes b)
{
    for (int i = 0; i < 4; ++i)
        a.l[i] += b.l[i];
    return a;
}
inline lanes sub(lanes a, lanes b)
{
    for (int i = 0; i < 4; ++i)
        a.l[i] -= b.l[i];
    return a;
}
inline lanes mul(lanes a, lanes b)
{
    for (int i = 0; i < 4; ++i)
        a.l[i] *= b.l[i];
    return a;
}
// a b + c with one rounding.
inline lanes fmadd(lanes a, lanes b, lanes c)
{
    for (int i = 0; i < 4; ++i)
        c.l[i] = std::fma(a.l[i], b.l[i], c.l[i]);
    return c;
}
// c - a b with one rounding.
inline lanes fnmadd(lanes a, lanes b, lanes c)
{
    for (int i = 0; i < 4; ++i)
        c.l[i] = std::fma(-a.l[i], b.l[i], c.l[i]);
    return c;
}
inline lanes quotient(lanes a, lanes b)
{
    for (int i = 0; i < 4; ++i)
        a.l[i] /= b.l[i];
    return a;
}
// a / p for the first n lanes, the others 0.
inline lanes quotient_first(lanes a, const double* p, int n)
{
    lanes q = zero();
    for (int i = 0; i < n; ++i)
        q.l[i] = a.l[i] / p[i];
    return q;
}
// Lane l is k[at[l]].
inline lanes gather(const double* k, const int* at)
{
    return {{k[at[0]], k[at[1]], k[at[2]], k[at[3]]}};
}
// The first n lanes so, the others 0 (at holds four entries).
inline lanes gather_first(const double* k, const int* at, int n)
{
    lanes v = zero();
    for (int i = 0; i < n; ++i)
        v.l[i] = k[at[i]];
    return v;
}
// Bit l set where lane l of a is less than that of b.
inline int lanes_below(lanes a, lanes b)
{
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= int(a.l[i] < b.l[i]) << i;
    return bits;
}
inline double lane(lanes v, int l) { return v.l[l]; }
// out[q] is the sum of the lanes of aq, as (l0 + l1) + (l2 + l3).
inline void lane_sums(lanes a0, lanes a1, lanes a2, lanes a3, double out[4])
{
    const lanes* a[4] = {&a0, &a1, &a2, &a3};
    for (int q = 0; q < 4; ++q)
        out[q] = (a[q]->l[0] + a[q]->l[1]) + (a[q]->l[2] + a[q]->l[3]);
}
// a with its last lane from b.
inline lanes last_lane_from(lanes a, lanes b)
{
    a.l[3] = b.l[3];
    return a;
}
// |a|, the sign bit cleared.
inline lanes magnitude(lanes a)
{
    for (int i = 0; i < 4; ++i)
        a.l[i] = std::fabs(a.l[i]);
    return a;
}
// v, each lane 0 where its square is below threshold (never for a NaN).
inline lanes zeroed_below(lanes v, lanes threshold)
{
    for (int i = 0; i < 4; ++i)
        if (v.l[i] * v.l[i] < threshold.l[i])
            v.l[i] = 0;
    return v;
}
// a where it is less than b, else b (b for a NaN).
inline lanes minimum(lanes a, lanes b)
{
    for (int i = 0; i < 4; ++i)
        a.l[i] = a.l[i] < b.l[i] ? a.l[i] : b.l[i];
    return a;
}
// a where it is greater than b, else b (b for a NaN).
inline lanes maximum(lanes a, lanes b)
{
    for (int i = 0; i < 4; ++i)
        a.l[i] = a.l[i] > b.l[i] ? a.l[i] : b.l[i];
    return a;
}
// if_at_most where a is at most b (false for a NaN), else otherwise.
inline lanes choose_at_most(lanes a, lanes b, lanes if_at_most, lanes otherwise)
{
    for (int i = 0; i < 4; ++i)
        otherwise.l[i] = a.l[i] <= b.l[i] ? if_at_most.l[i] : otherwise.l[i];
    return otherwise;
}
// Some lane of a differs from that of b (true for a NaN).
inline bool any_unequal(lanes a, lanes b)
{
    bool unequal = false;
    for (int i = 0; i < 4; ++i)
        unequal = unequal || !(a.l[i] == b.l[i]);
    return unequal;
}

} // namespace lanes_plain
