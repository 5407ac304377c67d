#pragma once
// What the point and distributed loads of each member add to its section values, summed
// station by station along its result points. The load vector's pass over the load records
// (loads.cpp) fills them while it sums the loads' end loads, so that each load is read and
// resolved once a solve; the member results (member_results.cpp) sweep them along the member.

#include "engine/steps.h"

#include <cmath>
#include <cstdint>

// The loads' part of the section values, as polynomials in t = x - x0 about a station x0:
// axial force n, shear v, moment m and the curve times EI, w (the free body from end I).
struct load_polynomials {
    double n[3], v[3], m[4], w[6];
};

// The loads' sums about a station x0, in the few values that fix them all: n(t) and v(t) are
// quadratics, the moment falls with the shear (m' = -v) and the curve bends with the moment
// (w'' = -m), so m needs only its value and w its value and slope at x0.
struct load_sums {
    double n0, n1, n2; // n(t) = n0 + n1 t + n2 t^2
    double v0, v1, v2; // v(t) = v0 + v1 t + v2 t^2
    double m0, w0, w1;

    // The same sums about x0 + tau.
    void shift(double tau)
    {
        w0 += tau * (w1 - tau * (m0 * 0.5 - tau * (v0 * (1.0 / 6) +
                                                   tau * (v1 * (1.0 / 24) + tau * (v2 * (1.0 / 60))))));
        w1 -= tau * (m0 - tau * (v0 * 0.5 + tau * (v1 * (1.0 / 6) + tau * (v2 * (1.0 / 12)))));
        m0 -= tau * (v0 + tau * (v1 * 0.5 + tau * (v2 * (1.0 / 3))));
        v0 += tau * (v1 + tau * v2);
        v1 += 2 * tau * v2;
        n0 += tau * (n1 + tau * n2);
        n1 += 2 * tau * n2;
    }

    load_sums& operator+=(const load_sums& o)
    {
        n0 += o.n0, n1 += o.n1, n2 += o.n2;
        v0 += o.v0, v1 += o.v1, v2 += o.v2;
        m0 += o.m0, w0 += o.w0, w1 += o.w1;
        return *this;
    }

    // All the coefficients of the polynomials.
    load_polynomials polynomials() const
    {
        return {{n0, n1, n2},
                {v0, v1, v2},
                {m0, -v0, -v1 * 0.5, -v2 * (1.0 / 3)},
                {w0, w1, -m0 * 0.5, v0 * (1.0 / 6), v1 * (1.0 / 24), v2 * (1.0 / 60)}};
    }
};

// The stations of a member: count of them, station k at k h, the last one at l.
struct station_grid {
    int count = 0;
    double h = 0, l = 0, inverse_h = 0, last = 0; // last: count - 1

    double x(int k) const { return k == count - 1 ? l : k * h; }
};

// What a member's loads add where the loading changes, summed station by station: each load
// counts from the first station at or beyond where it starts (u = x - c >= 0), its part given
// about that station. A point load adds its force and moment, a distributed load the integrals
// of its linear intensities (values at c and slopes), and its end takes off the same linear
// intensities continued beyond it. The arrays are the member's share of the solve's storage.
struct station_bins {
    station_grid grid;
    load_sums* at_station = nullptr; // grid.count entries, valid where touched
    std::uint64_t* touched = nullptr; // one bit a station: it has loads
    double* xs = nullptr; // the stations' positions and beyond the last, infinity

    // No loads yet, for the count stations of a member of length l.
    void start(int count, double l)
    {
        grid.count = count;
        grid.l = l;
        grid.h = l / (count - 1);
        grid.inverse_h = 1 / grid.h;
        grid.last = count - 1;
        double* const x = xs;
        const double h = grid.h;
        for (int k = 0; k < count - 1; ++k)
            x[k] = k * h;
        x[count - 1] = l;
        x[count] = HUGE_VAL;
        for (int w = 0; w < (count + 63) / 64; ++w)
            touched[w] = 0;
    }

    // The first station at or beyond c; count for a position beyond the last station.
    __attribute__((always_inline)) int first_at_or_beyond(double c) const
    {
        const double* const x = xs;
        // A first guess near c / h; the steps below settle the station exactly.
        const double guess = c * grid.inverse_h;
        int k = guess > 0 ? guess < grid.last ? static_cast<int>(guess) : grid.count - 1 : 0;
        if (x[k] < c) {
            do
                ++k;
            while (x[k] < c);
        } else {
            while (k > 0 && x[k - 1] >= c)
                --k;
        }
        return k;
    }

    // The sums of the first station at or beyond c (cleared when it had no loads yet) and
    // the distance d from c to it; null for a position beyond the last station.
    __attribute__((always_inline)) load_sums* bin(double c, double* d)
    {
        const int k = first_at_or_beyond(c);
        if (k == grid.count)
            return nullptr;
        *d = xs[k] - c;
        std::uint64_t& word = touched[k / 64];
        const std::uint64_t bit = std::uint64_t(1) << (k % 64);
        load_sums* s = at_station + k;
        if (!(word & bit)) {
            word |= bit;
            *s = {};
        }
        return s;
    }

    // The parts below are summed with fused multiply-adds, in the plain build of the load pass
    // as in the one with the processor's own, which so give the same values.

    // n = axial, v = shear, m = -shear u, w = shear u^3 / 6.
    __attribute__((always_inline)) static void point_force(load_sums* s, double d, double axial,
                                                           double shear)
    {
        const double d2 = d * d;
        s->n0 += axial;
        s->v0 += shear;
        s->m0 = std::fma(-d, shear, s->m0);
        s->w1 = std::fma(d2, shear * 0.5, s->w1);
        s->w0 = std::fma(d2 * d, shear * (1.0 / 6), s->w0);
    }

    // m = moment, w = -moment u^2 / 2.
    __attribute__((always_inline)) static void point_moment(load_sums* s, double d, double moment)
    {
        s->m0 += moment;
        s->w1 = std::fma(-d, moment, s->w1);
        s->w0 = std::fma(-(d * d), moment * 0.5, s->w0);
    }

    // n = a u + ga u^2 / 2, v = q u + gv u^2 / 2, m = -(q u^2 / 2 + gv u^3 / 6),
    // w = q u^4 / 24 + gv u^5 / 120.
    __attribute__((always_inline)) static void intensities(load_sums* s, double d, double a,
                                                           double ga, double q, double gv)
    {
        const double d2 = d * d, half_ga = ga * 0.5, half_gv = gv * 0.5;
        s->n0 = std::fma(d, std::fma(d, half_ga, a), s->n0);
        s->n1 += std::fma(d, ga, a);
        s->n2 += half_ga;
        s->v0 = std::fma(d, std::fma(d, half_gv, q), s->v0);
        s->v1 += std::fma(d, gv, q);
        s->v2 += half_gv;
        s->m0 = std::fma(-d2, std::fma(d, gv * (1.0 / 6), q * 0.5), s->m0);
        s->w1 = std::fma(d2 * d, std::fma(d, gv * (1.0 / 24), q * (1.0 / 6)), s->w1);
        s->w0 = std::fma(d2 * d2, std::fma(d, gv * (1.0 / 120), q * (1.0 / 24)), s->w0);
    }

    // Adds a prepared load; true when the load has a transverse part.
    __attribute__((always_inline)) bool add(const member_load& p)
    {
        double d;
        if (p.kind == load_point_force) {
            if (load_sums* s = bin(p.a, &d))
                point_force(s, d, p.axial, p.shear);
            return p.shear != 0 || p.v1 != 0 || p.v2 != 0;
        }
        if (p.kind == load_point_moment) {
            if (load_sums* s = bin(p.a, &d))
                point_moment(s, d, p.moment);
            return true;
        }
        const double ga = (p.a2 - p.a1) / (p.x2 - p.x1), gv = (p.v2 - p.v1) / (p.x2 - p.x1);
        if (load_sums* s = bin(p.x1, &d))
            intensities(s, d, p.a1, ga, p.v1, gv);
        // An end at l itself changes nothing but values beyond the member.
        if (p.x2 < grid.l)
            if (load_sums* s = bin(p.x2, &d))
                intensities(s, d, -p.a2, -ga, -p.v2, -gv);
        return p.shear != 0 || p.v1 != 0 || p.v2 != 0;
    }

    // The first station from k on that has loads; count when none has.
    int next_loaded(int k) const
    {
        const int count = grid.count;
        for (int w = k / 64; k < count; w = k / 64) {
            const std::uint64_t bits = touched[w] >> (k % 64);
            if (bits)
                return k + __builtin_ctzll(bits);
            k = (w + 1) * 64;
        }
        return count;
    }
};

// How far a pass over the load records has come with a member.
enum loading_state : int {
    loading_unnamed = 0,     // no load record names the member
    loading_named = 1,       // some do, none of their loads takes part
    loading_taking_part = 2, // one of their loads takes part
};

// What the point and distributed loads of one member come to in a solve.
struct member_loading {
    loading_state state;
    std::uint8_t marks; // bmf_solver_mark4 and bmf_solver_mark8 as its loads set them
    // A point torque lies on a member free to twist at both ends, and the marks that the loads
    // before it set.
    bool torque_refused;
    std::uint8_t torque_marks;
    raw_end_loads sum; // its loads' end loads, as add_end_loads takes them
    station_bins bins; // its loads by station, from its first load that takes part
};

// The loading of every member as the load vector of this solve left it (the point and
// distributed loads gone through once in record order), while the member bases are held and
// that load vector was formed without error; else null.
const member_loading* prepared_member_loads();
// The same pass over the load records, made now for the member results alone (no load vector
// is formed); null when a load raises an error (pending_error).
const member_loading* gather_member_loads();
