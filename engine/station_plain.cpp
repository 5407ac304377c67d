// The member stations' loops with plain doubles (lanes_plain.h): four stations in arrays, each
// lane's arithmetic as the AVX2 build does it, and their records written field by field.
#include "engine/member_tables.h"
#include "engine/station_records.h"
#include "engine/lanes_plain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace station_plain {

#define STATION_TARGET LANES_TARGET

using namespace lanes_plain;

namespace {

// What every record of a member holds besides its values.
struct record_heads {
    int member, listed;
    double axial, shear; // a member without loads: its constant forces
};

inline record_heads heads_of(const curve& c) { return {c.member, c.listed, c.axial, c.shear}; }

template <bool direct, bool values_only, typename Q>
inline void store_records(const Q& q, force_rec* f, disp_rec* d, lanes axial, lanes shear,
                          lanes moment, lanes dx, lanes dy, lanes ly)
{
    const record_heads& h = q.heads;
    for (int j = 0; j < 4; ++j) {
        const double a = direct ? h.axial : axial.l[j], s = direct ? h.shear : shear.l[j];
        if (values_only) {
            f[j].axial = a, f[j].shear_y = s, f[j].moment_z = moment.l[j];
            d[j].dx = dx.l[j], d[j].dy = dy.l[j], d[j].ly_ratio = ly.l[j];
            continue;
        }
        put_record(f + j, h.member, h.listed, a, s, 0, 0, 0, moment.l[j]);
        put_record(d + j, h.member, h.listed, dx.l[j], dy.l[j], 0, 0, ly.l[j], ly_ratio_limit);
    }
}

} // namespace

#include "engine/station_kernels.inc"

#undef STATION_TARGET

} // namespace station_plain
