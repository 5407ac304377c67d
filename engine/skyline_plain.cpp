// The profile loops with plain doubles: four lanes held in an array, each operation done lane
// by lane as the AVX2 build does it (std::fma for its fused multiply-adds).
#include "engine/skyline.h"
#include "engine/steps.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace skyline_plain {

#define SKYLINE_TARGET

namespace {

struct lanes {
    double l[4];
};

inline lanes zero() { return {{0, 0, 0, 0}}; }
inline lanes load(const double* p) { return {{p[0], p[1], p[2], p[3]}}; }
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
inline void store_first(double* p, int n, lanes v)
{
    for (int i = 0; i < n; ++i)
        p[i] = v.l[i];
}
inline lanes broadcast(double x) { return {{x, x, x, x}}; }
inline lanes fmadd(lanes a, lanes b, lanes c)
{
    for (int i = 0; i < 4; ++i)
        c.l[i] = std::fma(a.l[i], b.l[i], c.l[i]);
    return c;
}
inline lanes fnmadd(lanes a, lanes b, lanes c)
{
    for (int i = 0; i < 4; ++i)
        c.l[i] = std::fma(-a.l[i], b.l[i], c.l[i]);
    return c;
}
inline lanes mul(lanes a, lanes b)
{
    for (int i = 0; i < 4; ++i)
        a.l[i] *= b.l[i];
    return a;
}
inline lanes quotient_first(lanes a, const double* p, int n)
{
    lanes q = zero();
    for (int i = 0; i < n; ++i)
        q.l[i] = a.l[i] / p[i];
    return q;
}
inline lanes quotient(lanes a, lanes b)
{
    for (int i = 0; i < 4; ++i)
        a.l[i] /= b.l[i];
    return a;
}
inline lanes gather(const double* k, const int* at)
{
    return {{k[at[0]], k[at[1]], k[at[2]], k[at[3]]}};
}
inline lanes gather_first(const double* k, const int* at, int n)
{
    lanes v = zero();
    for (int i = 0; i < n; ++i)
        v.l[i] = k[at[i]];
    return v;
}
inline int lanes_below(lanes a, lanes b)
{
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= int(a.l[i] < b.l[i]) << i;
    return bits;
}
inline double lane(lanes v, int l) { return v.l[l]; }
inline void lane_sums(lanes a0, lanes a1, lanes a2, lanes a3, double out[4])
{
    const lanes* a[4] = {&a0, &a1, &a2, &a3};
    for (int q = 0; q < 4; ++q)
        out[q] = (a[q]->l[0] + a[q]->l[1]) + (a[q]->l[2] + a[q]->l[3]);
}

} // namespace

#include "engine/skyline_kernels.inc"

#undef SKYLINE_TARGET

} // namespace skyline_plain
