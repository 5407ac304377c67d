// The profile loops with AVX2 and FMA: four lanes in a register, the lanes after the last
// row of a column read and written through a lane mask so that nothing outside it takes part
// (lanes_avx2.h).
#include "engine/errors.h"
#include "engine/skyline.h"
#include "engine/steps.h"

#include <algorithm>
#include <bit>
#include <cmath>

#if VELM_SKYLINE_AVX2
#include "engine/lanes_avx2.h"

bool skyline_avx2_usable()
{
    static const bool usable = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return usable;
}

namespace skyline_avx2 {

#define SKYLINE_TARGET LANES_TARGET

using namespace lanes_avx2;

#include "engine/skyline_kernels.inc"

#undef SKYLINE_TARGET

} // namespace skyline_avx2

#endif
