#include "views/drawing_grid.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// 0.0000001 squared as the program has always stored it: smaller increments are passed over.
constexpr double least_increment_square = 9.999999999999998e-8;

bool worth_keeping(double v)
{
    return v * v > least_increment_square;
}

// Appends v n times; false when the list would pass its limit.
bool append(double v, int n, int* count, double* list, int limit)
{
    for (int k = 0; k < n; ++k) {
        list[*count] = v;
        ++*count;
        if (*count > limit)
            return false;
    }
    return true;
}

} // namespace

int parse_grid_increments(const char* text, int* count, double* list, int limit)
{
    const std::string all = text ? text : "";
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = all.find(',', start);
        const std::string item = all.substr(start, comma == std::string::npos ? std::string::npos
                                                                              : comma - start);
        const std::size_t at = item.find('@');
        const std::size_t slash = item.find('/');
        const bool has_at = at != std::string::npos && at > 0;
        const bool has_slash = slash != std::string::npos && slash > 0;
        if (has_at && has_slash)
            return 0;
        if (at == std::string::npos && slash == std::string::npos) {
            const double v = std::strtod(item.c_str(), nullptr);
            if (worth_keeping(v) && !append(v, 1, count, list, limit))
                return 0;
        } else if (has_at) {
            const int n = std::atoi(item.c_str());
            const double v = std::strtod(item.c_str() + at + 1, nullptr);
            if (n > 0 && worth_keeping(v) && !append(v, n, count, list, limit))
                return 0;
        } else if (has_slash) {
            const double total = std::strtod(item.c_str(), nullptr);
            const char* after = item.c_str() + slash + 1;
            const double d = std::strtod(after, nullptr);
            const int n = std::atoi(after);
            if (!worth_keeping(d))
                return 0;
            const double v = total / d;
            if (n > 0 && worth_keeping(v) && !append(v, n, count, list, limit))
                return 0;
        }
        if (comma == std::string::npos)
            return 1;
        start = comma + 1;
    }
}

bool grid_has_points(const plot_params& view)
{
    if (view.grid_radial)
        return (long long)(view.grid_nang + 1) * view.grid_nrad + 1 > 1;
    return (long long)(view.grid_nx + 1) * (view.grid_ny + 1) > 1;
}

double grid_total(const double* increments, int count)
{
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += increments[i];
    return sum;
}
