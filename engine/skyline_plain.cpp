// The profile loops with plain doubles: four lanes held in an array, each operation done lane
// by lane as the AVX2 build does it (lanes_plain.h).
#include "engine/errors.h"
#include "engine/lanes_plain.h"
#include "engine/skyline.h"
#include "engine/steps.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace skyline_plain {

#define SKYLINE_TARGET LANES_TARGET

using namespace lanes_plain;

#include "engine/skyline_kernels.inc"

#undef SKYLINE_TARGET

} // namespace skyline_plain
