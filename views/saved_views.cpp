#include "views/saved_views.h"

#include <cstddef>

extern const std::size_t saved_view_rec_size = sizeof(saved_view_rec);
