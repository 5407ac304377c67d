#pragma once
// The section values along a member with loads: the sweep from end I that fills the station
// tables, station by station where the loading changes and in runs of stations between (the
// runs by the loops of station_kernels.inc). Inline, for the member loop that calls it.

#include "engine/station_loads.h"
#include "engine/station_records.h"

// Section values at every station of a member with loads, from the free body between end I
// and the station: the end forces' part plus the loads on [0, x], sweeping along the member
// and taking in at each station what its loads add there (a point load counts from its own
// position on). The loads' sums are kept about the last station where the loading changed,
// and moved on to a station only when loading changes there (and at the last station, whose
// slope is needed).
__attribute__((always_inline)) inline void add_loads(const station_loops& loops,
                                                     const station_bins& bins,
                                                     const end_force_terms& e, stations& st)
{
    const int count = e.n;
    load_sums s = {};
    double x0 = 0;
    for (int k = 0; k < count; ++k) {
        const int loaded = bins.next_loaded(k);
        const int run_end = loaded < count ? loaded : count - 1;
        if (run_end > k) {
            loops.run(e, s.polynomials(), x0, st, k, run_end);
            k = run_end;
        }
        const station_direct d(e, k);
        const double x = d.x;
        s.shift(x - x0);
        x0 = x;
        if (k == loaded)
            s += bins.at_station[k];
        st.x[k] = x;
        st.n[k] = d.n + s.n0;
        st.v[k] = d.v + s.v0;
        st.m[k] = d.m + s.m0;
        st.w[k] = d.w + s.w0;
    }
    // The slope of w at the last station (x = L): the loads' part of the rotation at end J.
    st.slope_end += s.w1;
}

// The section values and the loads' part of the curve (times EI) at every station of a member
// with loads (bins, e.n stations), by the runs of loops, from the free body between end I and
// each station, into st with the slope of the curve at end J.
__attribute__((always_inline)) inline void sweep_stations(const station_loops& loops,
                                                          const end_force_terms& e,
                                                          const station_bins& bins, stations& st)
{
    st.slope_end = end_force_slope(e);
    st.resize(e.n);
    add_loads(loops, bins, e, st);
}
