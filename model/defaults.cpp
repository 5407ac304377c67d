/*
 * Reads and writes the defaults files beside the program and frees the model arrays at exit. Each
 * file is a version line, then one value a line, read back into globals in the same order it was
 * written. Readers first set the built-in values, then take the file's values in order while a
 * shared `more` flag stays true, so a short or damaged file leaves the remaining values at their
 * defaults. Writers build the whole text in a text_out and replace the file in one call.
 * shutdown_cleanup runs the last-run writers before it releases the arrays they read.
 */
#include "model/defaults.h"

#include "engine/matrix.h"
#include "model/autosave.h"
#include "model/codes.h"
#include "model/file.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/results.h"
#include "model/sheet_ids.h"
#include "model/text_copy.h"
#include "model/ui_calls.h"
#include "model/undo.h"
#include "model/units.h"
#include "model/view_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <unistd.h>

double symbol_scale = 1.0;
double text_scale = 1.0;
int print_title_block = 0;
int start_open_global = 0;
int tool_apply_all[tool_apply_slots];
int mem_reserved_value = 0;
int delete_by_criteria = 0;
double merge_tolerance = 0.12;

int diagram_px_default = 40;
int reaction_px_default = 80;
int reaction_decimals_default = 1;
// One rotation step of a new view is 11.25 degrees.
double rotate_step_default = std::numbers::pi / 16;
double zoom_step_default = 1.25;
double view_len_factor_default = 1.0;
double view_reserved_real_defaults[2] = {1.0, -1.0};
int reserved_int6 = 7;
int plot_opt_defaults[plot_opt_default_count];
draw_grid_default_rec draw_grid_defaults;

namespace {

// Matches the ten ids of width_group_ids, and write_column_widths writes that many groups.
constexpr int column_groups_written = 10;
constexpr int columns_per_group = 40;
// Widths read from the file are clamped to min_column_width..max_column_width; a group's id is not
// clamped.
constexpr int min_column_width = 20;
// Wider than any screen shows; forty columns this wide still add up far inside an int.
constexpr int max_column_width = 10000;
// The saved-grids file holds at most one grid fewer than draw_grid_list has slots.
constexpr int usable_saved_grids = draw_grid_slots - 1;
// The order in which write_column_widths writes its groups; set_saved_column_widths takes any row
// whose id is not listed here as free to claim.
constexpr int width_group_ids[column_groups_written] = {
    sheet_joints,        sheet_members,     sheet_boundaries,      sheet_joint_loads,         sheet_point_loads,
    sheet_dist_loads,    browser_deflections, browser_reactions, browser_member_forces, browser_member_deflections};

// The first line of every defaults file; each reader except read_global_defaults stops at once
// when it does not parse as a number, and none compares its value.
std::string version_line()
{
    return format_fixed(file_version) + "\n";
}

// The whole file is replaced in one call; the result is true only when that call reports success.
bool write_text_file(const char* name, const text_out& out)
{
    return replace_file_contents(program_file(name), out.bytes()).ok();
}

void put_line_int(text_out& out, int v)
{
    out.put_int(v);
    out.put("\n");
}

void put_line_real(text_out& out, double v)
{
    out.put_fixed(v);
    out.put("\n");
}

void put_line_text(text_out& out, const char* text)
{
    out.put(text);
    out.put("\n");
}

// A number with the rest of its line, as the defaults files hold them one a line.
bool line_int(text_in& in, int& v)
{
    // On failure the line is not skipped, and the caller's value is left as it was.
    if (!in.read_int(v))
        return false;
    in.skip_line();
    return true;
}

bool line_real(text_in& in, double& v)
{
    if (!in.read_double(v))
        return false;
    in.skip_line();
    // The line is skipped before the check, so a NaN or infinite value ends reading exactly like a
    // missing one.
    return std::isfinite(v);
}

// Keeps v when the file's value is missing or outside low..high.
void take_flag(text_in& in, int& v, bool& more, int low = 0, int high = 1)
{
    int x = 0;
    if (!more || !(more = line_int(in, x)))
        return;
    if (x >= low && x <= high)
        v = x;
}

// Examples: 0 gives 1.0, 0.05 gives 0.1, 25 gives 10, 2.5 stays 2.5; the negated test also sends
// NaN to 0.1.
double clamp_print_scale(double v)
{
    if (v == 0)
        return 1.0;
    if (!(v >= 0.1))
        return 0.1;
    return v > 10.0 ? 10.0 : v;
}

// Every choice goes back to index 0 first, so a missing file gives the first unit of each
// category.
void read_unit_defaults()
{
    for (int& idx : units_chosen)
        idx = 0;
    units_extra_flag = 0;
    consistent_units = 0;
    text_in in;
    if (in.load(program_file("_un2ded.def").c_str())) {
        double version;
        bool more = line_real(in, version);
        for (int k = 0; k < unit_categories; ++k)
            take_flag(in, units_chosen[k], more, 0, unit_choice_count(k) - 1);
        // Any int is accepted here; only a missing number stops reading.
        take_flag(in, units_extra_flag, more, INT32_MIN, INT32_MAX);
        take_flag(in, consistent_units, more);
    }
    // Runs with or without a file, so the unit factors always follow units_chosen.
    set_units();
}

// The fields are read in the order write_last_run_settings writes them; a changed order in either
// function misreads every later line.
void read_last_run_settings()
{
    symbol_scale = 1.0;
    text_scale = 1.0;
    print_title_block = 0;
    start_open_global = 0;
    for (int& v : tool_apply_all)
        v = 0;
    mem_reserved_value = 0;
    delete_by_criteria = 0;
    text_in in;
    if (!in.load(program_file("_mem2ded.def").c_str()))
        return;
    double v;
    // The version line; when it does not parse, every setting keeps its default.
    bool more = line_real(in, v);
    if (more && (more = line_real(in, v)))
        symbol_scale = clamp_print_scale(v);
    if (more && (more = line_real(in, v)))
        text_scale = clamp_print_scale(v);
    take_flag(in, print_title_block, more);
    take_flag(in, start_open_global, more);
    for (int& mode : tool_apply_all)
        take_flag(in, mode, more);
    take_flag(in, mem_reserved_value, more);
    take_flag(in, delete_by_criteria, more);
}

// Widths go straight into grid_col_widths as one flat array of groups of col_width_ints ints, the
// first of each being the group's id. Reading stops at the first missing number and leaves the
// rest as set_grid_width_defaults made them.
void read_column_widths()
{
    for (int g = 0; g < col_width_groups; ++g)
        for (int k = 0; k < col_width_ints; ++k)
            grid_col_widths[g][k] = 60;
    set_grid_width_defaults();
    text_in in;
    if (!in.load(program_file("_gw2de.def").c_str()))
        return;
    double version;
    int groups = 0;
    // A negative group count is refused; a count above col_width_groups is cut to it, so extra
    // groups in the file are never read.
    if (!line_real(in, version) || !line_int(in, groups) || groups < 0)
        return;
    if (groups > col_width_groups)
        groups = col_width_groups;
    int* slot = &grid_col_widths[0][0];
    for (int k = 0; k < groups * col_width_ints; ++k) {
        int v;
        if (!line_int(in, v))
            return;
        // Example: with col_width_ints 41, k = 41 is the second group's id and is stored as read,
        // while k = 42 holding 5 becomes 20.
        slot[k] = k % col_width_ints == 0 ? v : std::clamp(v, min_column_width, max_column_width);
    }
}

// Title, designer and notes are cleared, sections set to 5 and the merge tolerance to 0.12 before
// the file is read, so File New returns to these when there is no file.
void read_global_defaults()
{
    num_sections = 5;
    merge_tolerance = 0.12;
    model_title[0] = model_designer[0] = model_notes[0] = '\0';
    text_in in;
    if (in.load(program_file("_glob2de.def").c_str())) {
        double version;
        std::string text;
        // The version's result is not checked here, so the title and designer lines are still read
        // after a bad version line.
        line_real(in, version);
        if (in.read_line(text))
            copy_text(model_title, sizeof model_title, text);
        if (in.read_line(text))
            copy_text(model_designer, sizeof model_designer, text);
        read_notes_text(in, text, notes_size - 1);
        copy_text(model_notes, sizeof model_notes, text);
        int sections;
        // A value below 2 keeps 5; one above 10 becomes 10, e.g. 15 gives 10.
        if (in.read_int(sections) && sections >= 2)
            num_sections = sections > 10 ? 10 : sections;
    }
    // Runs after num_sections is final, so the result points follow the section count just read.
    set_result_points();
}

void set_built_in_grid(draw_grid_default_rec& g)
{
    // Value-initialised first, so every field not set below is zero or empty.
    g = draw_grid_default_rec{};
    g.plane = 1;
    g.shown_as = 2;
    g.radial = 0;
    g.nx = 30;
    g.ny = 30;
    g.nang = 8;
    g.nrad = 11;
    copy_text(g.incr_text[0], sizeof g.incr_text[0], "30@1");
    copy_text(g.incr_text[5], sizeof g.incr_text[5], "30@1");
    copy_text(g.angle_text, sizeof g.angle_text, "8@22.5");
    copy_text(g.radial_text, sizeof g.radial_text, "10,10@2");
}

void take_text_line(text_in& in, char* out, std::size_t size, bool& more)
{
    std::string line;
    if (more && (more = in.read_line(line)))
        copy_text(out, size, line);
}

void take_real_line(text_in& in, double& v, bool& more)
{
    double x;
    if (more && (more = line_real(in, x)))
        v = x;
}

// Starts from the built-in grid; the fields are read in the order write_draw_grid_defaults writes
// them.
void read_draw_grid_defaults()
{
    draw_grid_default_rec& g = draw_grid_defaults;
    set_built_in_grid(g);
    text_in in;
    if (!in.load(program_file("_dg2ded.def").c_str()))
        return;
    double version;
    bool more = line_real(in, version);
    take_real_line(in, g.origin_x, more);
    take_real_line(in, g.origin_y, more);
    take_real_line(in, g.origin_3, more);
    // Only plane 1 is accepted; any other value keeps 1.
    take_flag(in, g.plane, more, 1, 1);
    take_flag(in, g.shown_as, more, 1, 2);
    take_flag(in, g.nx, more, 0, INT32_MAX);
    take_flag(in, g.ny, more, 0, INT32_MAX);
    take_flag(in, g.nang, more, 0, INT32_MAX);
    take_flag(in, g.nrad, more, 0, INT32_MAX);
    take_flag(in, g.radial, more);
    for (auto& text : g.incr_text)
        take_text_line(in, text, sizeof text, more);
    take_text_line(in, g.angle_text, sizeof g.angle_text, more);
    take_text_line(in, g.radial_text, sizeof g.radial_text, more);
}

// Resets the defaults of new views on every call, File New included; none of them comes from a
// file.
void set_view_defaults()
{
    diagram_px_default = 40;
    reaction_px_default = 80;
    reaction_decimals_default = 1;
    defl_scale = 40.0;
    rotate_step_default = std::numbers::pi / 16;
    zoom_step_default = 1.25;
    // Takes the current length factor, so read_defaults_files must have set the units first.
    view_len_factor_default = units_factors[uf_length];
    view_reserved_real_defaults[0] = 1.0;
    view_reserved_real_defaults[1] = -1.0;
    reserved_int6 = 7;
    for (int& v : plot_opt_defaults)
        v = 0;
    // Every plot option not named in these lists stays 0.
    for (int k : {1, 3, 4, 6, 7, 8, 9, 14, 15, 18, 21, 24, 28, 38, 43, 44, 45, 46, 48, 49, 50, 59,
                  60, 61, 62, 63, 66, 68, 69})
        plot_opt_defaults[k] = 1;
    for (int k : {25, 32, 39})
        plot_opt_defaults[k] = 2;
    plot_opt_defaults[33] = 5;
    plot_opt_defaults[29] = 6;
    plot_opt_defaults[16] = 16;
    plot_opt_defaults[23] = 64;
}

// The row of grid_col_widths that holds the widths of sheet or browser id.
const int* width_row(int id)
{
    for (int g = 0; g < col_width_groups; ++g)
        if (grid_col_widths[g][0] == id)
            return grid_col_widths[g];
    return nullptr;
}

template <typename T>
void release(T*& p)
{
    delete[] p;
    // Nulling the pointer lets shutdown_cleanup's guard see that the array is gone.
    p = nullptr;
}

template <typename T, typename Storage>
void release_as(T*& p)
{
    // The memory is deleted as an array of Storage, not of T.
    delete[] reinterpret_cast<Storage*>(p);
    p = nullptr;
}

} // namespace

std::string program_file(const char* name)
{
    // No separator is added, so program_folder must already end with one.
    return std::string(program_folder) + name;
}

void read_defaults_files(int mode)
{
    // refresh is raised on every call.
    refresh = 1;
    if (mode == 0) {
        // Only at start-up are the recent files, units, last-run settings and column widths read;
        // File New rereads just the global and drawing-grid defaults.
        read_recent_files();
        // Units are read before set_view_defaults, which takes the length factor they set.
        read_unit_defaults();
        read_last_run_settings();
        read_column_widths();
    }
    read_global_defaults();
    read_draw_grid_defaults();
    set_view_defaults();
}

void set_grid_width_defaults()
{
    struct default_row {
        int id;
        std::initializer_list<int> widths;
    };
    // The number columns hold the longest texts their formats give: the boundary codes with a
    // spring's six digits and exponent ("CS1.23457e+6"), the members' area, inertia and length
    // in the exponent form ("8.32463e+7").
    static const default_row rows[] = {
        {sheet_joints, {100, 80, 80}},
        {sheet_boundaries, {100, 90, 90, 90, 80, 80, 80}},
        {sheet_members, {100, 60, 60, 80, 80, 80, 60, 60, 80}},
        {sheet_joint_loads, {100, 60, 60, 80, 60}},
        {sheet_point_loads, {100, 60, 80, 80}},
        {sheet_dist_loads, {100, 60, 80, 80, 80, 80}},
        {browser_deflections, {100, 80, 80, 80, 80, 80, 80}},
        {browser_reactions, {100, 80, 80, 80, 80, 80, 80}},
        {browser_member_forces, {100, 30, 80, 80, 80, 80, 80, 80}},
        {browser_member_deflections, {100, 30, 80, 80, 80, 80, 80, 80}},
    };
    // The widths are built in a separate block and copied into grid_col_widths in one memcpy at
    // the end.
    auto temp = std::unique_ptr<int[][col_width_ints]>(new (std::nothrow) int[col_width_groups][col_width_ints]);
    if (!temp)
        alloc_failure("grid_col_widths_temp (set_grid_width_defaults)");
    for (int g = 0; g < col_width_groups; ++g)
        for (int k = 0; k < col_width_ints; ++k)
            temp[g][k] = 60;
    int slot = 0;
    for (const default_row& row : rows) {
        // Slot 0 of each row holds the table's id and the widths start at slot 1; every column
        // past a row's list stays 60. Example: the members row gets nine widths in slots 1 to 9.
        temp[slot][0] = row.id;
        int k = 1;
        for (int w : row.widths)
            temp[slot][k++] = w;
        ++slot;
    }
    std::memcpy(grid_col_widths, temp.get(), sizeof(int) * col_width_groups * col_width_ints);
}

void read_recent_files()
{
    recent_count = 0;
    for (auto& p : recent_paths)
        p[0] = '\0';
    text_in in;
    if (in.load(program_file("filesed.def").c_str())) {
        int count = 0;
        if (line_int(in, count)) {
            // At most max_recent lines are taken; a count of 0 or below reads none.
            count = count > max_recent ? max_recent : count;
            std::string line;
            // A rejected line still uses up one of the counted lines, so the list can end up
            // shorter than the count.
            for (int k = 0; k < count && in.read_line(line); ++k) {
                // A NUL ends a path early: what is left is not the file that was listed.
                if (line.empty() || line.size() >= static_cast<std::size_t>(recent_path_size) ||
                    line.find('\0') != std::string::npos)
                    continue;
                copy_text(recent_paths[recent_count++], recent_path_size, line);
            }
        }
    }
    // The menu is rebuilt even when the file is missing, showing an empty list.
    update_recent_files_menu();
}

void write_recent_files()
{
    text_out out;
    put_line_int(out, recent_count);
    for (int k = 0; k < recent_count; ++k)
        put_line_text(out, recent_paths[k]);
    write_text_file("filesed.def", out);
}

int write_global_defaults()
{
    text_out out;
    out.put(version_line());
    put_line_text(out, model_title);
    put_line_text(out, model_designer);
    // The notes may span several lines, so a 0x02 byte follows them before the line end.
    out.put(model_notes);
    out.put_char(0x02);
    out.put("\n");
    // Read back by read_global_defaults, which keeps it only in 2..10.
    put_line_int(out, num_sections);
    return write_text_file("_glob2de.def", out);
}

int write_unit_defaults()
{
    text_out out;
    out.put(version_line());
    for (int idx : units_chosen)
        put_line_int(out, idx);
    put_line_int(out, units_extra_flag);
    put_line_int(out, consistent_units);
    return write_text_file("_un2ded.def", out);
}

int write_last_run_settings()
{
    text_out out;
    out.put(version_line());
    put_line_real(out, symbol_scale);
    put_line_real(out, text_scale);
    put_line_int(out, print_title_block);
    put_line_int(out, start_open_global);
    for (int mode : tool_apply_all)
        put_line_int(out, mode);
    put_line_int(out, mem_reserved_value);
    put_line_int(out, delete_by_criteria);
    return write_text_file("_mem2ded.def", out);
}

// Nothing is done when grid_col_widths is not allocated or count is negative.
void set_saved_column_widths(int id, const int* widths, int count)
{
    if (!grid_col_widths || count < 0)
        return;
    // width_row hands back a const row; the row itself is writable storage of grid_col_widths.
    int* row = const_cast<int*>(width_row(id));
    // Runs only when no row has the id: the first row whose id is not one of the written groups is
    // claimed by writing id into its slot 0, even for a count of 0.
    for (int g = 0; row == nullptr && g < col_width_groups; ++g)
        if (std::find(std::begin(width_group_ids), std::end(width_group_ids),
                      grid_col_widths[g][0]) == std::end(width_group_ids)) {
            row = grid_col_widths[g];
            row[0] = id;
        }
    if (row == nullptr)
        return;
    // Widths past columns_per_group are dropped; widths[k] goes to slot k + 1 because slot 0 holds
    // the id.
    for (int k = 0; k < count && k < columns_per_group; ++k)
        row[k + 1] = widths[k];
}

int write_column_widths()
{
    if (!grid_col_widths)
        return 0;
    text_out out;
    out.put(version_line());
    put_line_int(out, column_groups_written);
    // All ten groups are always written, each as its id and 40 widths; a group with no row is
    // written as 60s.
    for (int id : width_group_ids) {
        const int* row = width_row(id);
        put_line_int(out, id);
        for (int k = 1; k <= columns_per_group; ++k)
            put_line_int(out, row ? row[k] : 60);
    }
    return write_text_file("_gw2de.def", out);
}

int write_draw_grid_defaults()
{
    const draw_grid_default_rec& g = draw_grid_defaults;
    text_out out;
    out.put(version_line());
    for (double v : {g.origin_x, g.origin_y, g.origin_3})
        put_line_real(out, v);
    for (int v : {g.plane, g.shown_as, g.nx, g.ny, g.nang, g.nrad, g.radial})
        put_line_int(out, v);
    for (const auto& text : g.incr_text)
        put_line_text(out, text);
    put_line_text(out, g.angle_text);
    put_line_text(out, g.radial_text);
    return write_text_file("_dg2ded.def", out);
}

int write_saved_grids()
{
    text_out out;
    out.put(version_line());
    // At most usable_saved_grids grids are written, whatever draw_grid_count holds.
    const int count = draw_grid_count < usable_saved_grids ? draw_grid_count : usable_saved_grids;
    put_line_int(out, count);
    for (int k = 0; k < count; ++k) {
        const draw_grid_rec& g = draw_grid_list[k];
        put_line_text(out, g.name);
        for (double v : {g.origin_x, g.origin_y, g.origin_3})
            put_line_real(out, v);
        for (int v : {g.plane, g.shown_as, g.radial})
            put_line_int(out, v);
        for (const auto& text : g.incr_text)
            put_line_text(out, text);
        put_line_text(out, g.angle_text);
        put_line_text(out, g.radial_text);
    }
    return write_text_file("_sgrid2d.fil", out);
}

void read_saved_grids()
{
    // The list is emptied first, so a missing or unreadable file leaves no saved grids.
    draw_grid_count = 0;
    text_in in;
    if (!draw_grid_list || !in.load(program_file("_sgrid2d.fil").c_str()))
        return;
    double version;
    int count = 0;
    if (!line_real(in, version) || !line_int(in, count))
        return;
    // A count above the limit is cut to it; a negative count reads no grid.
    count = count > usable_saved_grids ? usable_saved_grids : count;
    for (int k = 0; k < count; ++k) {
        // Each grid is read into a local record with plane 1 and shown_as 2, so a flag outside its
        // range keeps those.
        draw_grid_rec g{};
        g.plane = 1;
        g.shown_as = 2;
        bool more = true;
        take_text_line(in, g.name, sizeof g.name, more);
        take_real_line(in, g.origin_x, more);
        take_real_line(in, g.origin_y, more);
        take_real_line(in, g.origin_3, more);
        take_flag(in, g.plane, more, 1, 1);
        take_flag(in, g.shown_as, more, 1, 2);
        take_flag(in, g.radial, more);
        for (auto& text : g.incr_text)
            take_text_line(in, text, sizeof text, more);
        take_text_line(in, g.angle_text, sizeof g.angle_text, more);
        take_text_line(in, g.radial_text, sizeof g.radial_text, more);
        // A grid cut short is not added, and reading stops, so it and every grid after it are lost
        // while the grids before it stay.
        if (!more)
            return;
        draw_grid_list[draw_grid_count++] = g;
    }
}

void shutdown_cleanup()
{
    // Once per run: the arrays exist from their allocation until this clean-up.
    if (!joint_data && !grid_col_widths)
        return;
    const std::string backup = autosave_path();
    // Only a regular file is a backup (a named pipe would never answer).
    if (const int fd = open_regular_file(backup.c_str()); fd >= 0) {
        ::close(fd);
        const std::string bak = autosave_bak_path();
        std::remove(bak.c_str());
        std::rename(backup.c_str(), bak.c_str());
    }
    std::remove((std::string(scratch_folder) + "zero2d.log").c_str());
    delete_undo_files();
    std::remove(preundo_path().c_str());
    std::remove(curdata_path().c_str());
    // The settings and column widths are written before any array is released, because
    // write_column_widths reads grid_col_widths.
    write_recent_files();
    write_last_run_settings();
    write_column_widths();

    // Each release nulls its pointer, so a second call stops at the guard above.
    release(joint_data);
    release(node_label);
    release(boundary_codes);
    release(bm_data);
    release(beam_label);
    release_as<int[col_width_ints], int>(grid_col_widths);
    release_as<draw_grid_rec, unsigned char>(draw_grid_list);
    release_as<saved_view_rec, unsigned char>(saved_views);
    release_as<char[saved_view_desc_size], char>(saved_view_desc);
    release(all_node_loads);
    release(all_point_loads);
    release(all_direct_dist_loads);
    free_engine_arrays();
    free_results();
}
