#include "views/drawing_grid.h"

#include <cstddef>

extern const std::size_t draw_grid_rec_size = sizeof(draw_grid_rec);

draw_grid_default_rec draw_grid_defaults;
