#include "views/drawing_grid.h"

#include "model/format.h"
#include "model/records.h"
#include "model/text_copy.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// 0.0000001 squared as the program has always stored it: smaller increments are passed over.
constexpr double least_increment_square = 9.999999999999998e-8;

// Infinite values (typed "inf", an overflow, a huge total over a tiny divisor) are never kept.
bool worth_keeping(double v)
{
    return std::isfinite(v) && v * v > least_increment_square;
}

// The number at the start of text; inf, nan and an overflow read as 0.
double number_at(const char* text)
{
    double v = 0;
    read_c_number(text, &v);
    return v;
}

// The integer at the start of text, as atoi reads it but held within the int range.
int count_at(const char* text)
{
    const long long n = std::strtoll(text, nullptr, 10);
    return int(std::clamp<long long>(n, INT_MIN, INT_MAX));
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

// The check before a grid is taken counts each group in a list this long, so that no text can
// run past it before the count passes 508.
constexpr int check_list_slots = 1120;
constexpr int check_list_limit = 1020;

// The X or Y texts of a grid (first = 0 or 5) as a list of pointers.
struct axis_texts {
    const char* texts[5];
    axis_texts(const char (*incr_text)[100], int first)
    {
        for (int t = 0; t < 5; ++t)
            texts[t] = incr_text[first + t];
    }
    explicit axis_texts(const char (*view_text)[200])
    {
        for (int t = 0; t < 5; ++t)
            texts[t] = view_text[t];
    }
};

// Parses the group into a scratch list and copies what fits the view's list.
void parse_into(const char* const* texts, int text_count, double* scratch, double* list,
                int* count)
{
    const int n = std::min(parse_grid_group(texts, text_count, scratch, grid_incr_limit),
                           grid_incr_limit);
    std::copy(scratch, scratch + n, list);
    *count = n;
}

} // namespace

int parse_grid_group(const char* const* texts, int text_count, double* list, int limit)
{
    int n = 0;
    for (int t = 0; t < text_count && n <= limit; ++t)
        parse_grid_increments(texts[t], &n, list, limit);
    return n;
}

int oversized_grid_group(const draw_grid_rec& g)
{
    std::vector<double> scratch(check_list_slots);
    const axis_texts x(g.incr_text, 0), y(g.incr_text, 5);
    const char* const angle[] = {g.angle_text};
    const char* const radial[] = {g.radial_text};
    const std::pair<const char* const*, int> groups[] = {
        {x.texts, 5}, {y.texts, 5}, {angle, 1}, {radial, 1}};
    for (int k = 0; k < 4; ++k)
        if (parse_grid_group(groups[k].first, groups[k].second, scratch.data(),
                             check_list_limit) > grid_group_most)
            return k + 1;
    return 0;
}

namespace {

// The two kinds of grid record (a saved grid and the defaults) name their fields alike.
template <typename Rec>
void copy_into_view(plot_params& view, const Rec& g)
{
    view.grid_plane = g.plane;
    view.grid_style = g.shown_as;
    view.grid_radial = g.radial;
    view.grid_origin_x = g.origin_x;
    view.grid_origin_y = g.origin_y;
    view.grid_origin_z = g.origin_3;
    for (int t = 0; t < 5; ++t) {
        copy_text(view.grid_x_text[t], sizeof view.grid_x_text[t], g.incr_text[t]);
        copy_text(view.grid_y_text[t], sizeof view.grid_y_text[t], g.incr_text[5 + t]);
    }
    copy_text(view.grid_ang_text, sizeof view.grid_ang_text, g.angle_text);
    copy_text(view.grid_rad_text, sizeof view.grid_rad_text, g.radial_text);
}

template <typename Rec>
void copy_from_view(Rec& g, const plot_params& view)
{
    g.plane = view.grid_plane;
    g.shown_as = view.grid_style;
    g.radial = view.grid_radial;
    g.origin_x = view.grid_origin_x;
    g.origin_y = view.grid_origin_y;
    g.origin_3 = view.grid_origin_z;
    for (int t = 0; t < 5; ++t) {
        copy_text(g.incr_text[t], sizeof g.incr_text[t], view.grid_x_text[t]);
        copy_text(g.incr_text[5 + t], sizeof g.incr_text[5 + t], view.grid_y_text[t]);
    }
    copy_text(g.angle_text, sizeof g.angle_text, view.grid_ang_text);
    copy_text(g.radial_text, sizeof g.radial_text, view.grid_rad_text);
}

// Parses the view's increment texts into its four lists (each from 0, at most 509 values).
void parse_view_grid(plot_params& view, const char* label)
{
    std::unique_ptr<double[]> scratch_a(new (std::nothrow) double[grid_incr_slots]());
    std::unique_ptr<double[]> scratch_b(new (std::nothrow) double[grid_incr_slots]());
    if (!scratch_a || !scratch_b)
        alloc_failure(label);
    const axis_texts x(view.grid_x_text), y(view.grid_y_text);
    const char* const angle[] = {view.grid_ang_text};
    const char* const radial[] = {view.grid_rad_text};
    parse_into(x.texts, 5, scratch_a.get(), view.grid_dx, &view.grid_nx);
    parse_into(y.texts, 5, scratch_b.get(), view.grid_dy, &view.grid_ny);
    parse_into(angle, 1, scratch_a.get(), view.grid_dang, &view.grid_nang);
    parse_into(radial, 1, scratch_b.get(), view.grid_drad, &view.grid_nrad);
}

} // namespace

void store_view_grid(plot_params& view, const draw_grid_rec& g)
{
    copy_into_view(view, g);
    parse_view_grid(view, "edit grid");
}

void store_view_grid(plot_params& view, const draw_grid_default_rec& g, const char* label)
{
    copy_into_view(view, g);
    parse_view_grid(view, label);
}

draw_grid_rec view_grid_record(const plot_params& view)
{
    draw_grid_rec g{};
    copy_from_view(g, view);
    return g;
}

void take_view_grid_as_default(const plot_params& view)
{
    draw_grid_default_rec& d = draw_grid_defaults;
    copy_from_view(d, view);
    d.nx = view.grid_nx;
    d.ny = view.grid_ny;
    d.nang = view.grid_nang;
    d.nrad = view.grid_nrad;
}

int add_saved_grid(const draw_grid_rec& g)
{
    if (!draw_grid_list || draw_grid_count + 1 > draw_grid_slots - 1)
        return 0;
    draw_grid_list[draw_grid_count++] = g;
    return 1;
}

void delete_saved_grid(int index)
{
    if (!draw_grid_list || index < 0 || index >= draw_grid_count)
        return;
    std::copy(draw_grid_list + index + 1, draw_grid_list + draw_grid_count,
              draw_grid_list + index);
    --draw_grid_count;
    draw_grid_list[draw_grid_count] = draw_grid_rec{};
}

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
            const double v = number_at(item.c_str());
            if (worth_keeping(v) && !append(v, 1, count, list, limit))
                return 0;
        } else if (has_at) {
            const int n = count_at(item.c_str());
            const double v = number_at(item.c_str() + at + 1);
            if (n > 0 && worth_keeping(v) && !append(v, n, count, list, limit))
                return 0;
        } else if (has_slash) {
            const double total = number_at(item.c_str());
            const char* after = item.c_str() + slash + 1;
            const double d = number_at(after);
            const int n = count_at(after);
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
