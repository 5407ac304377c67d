// The sections of the printed report: their columns, heads, rows and messages.
#include "reports/report_sections.h"

#include "model/codes.h"
#include "model/format.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/sheet_ids.h"
#include "model/units.h"
#include "platform/win.h"
#include "reports/data_print_dialog.h"
#include "reports/report_options.h"
#include "sheets/browser_desc.h"
#include "sheets/browser_text.h"
#include "shell/draw_resources.h"
#include "shell/print_progress.h"
#include "shell/text_helpers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// COLORREF holds blue in its high byte, so this is half-intensity blue. heads() sets it for table
// text when report_color is 1.
constexpr COLORREF navy = 0x800000;
// This is the size of every per-column array; the member section uses all of them.
constexpr int max_columns = 9;
// This unit slot means no label; head_text passes an empty string for it.
constexpr int no_unit = -1;

// One head of a column: a text, or a format of up to three unit labels; span columns wide.
struct head_cell {
    const char* format; // nullptr: nothing on this line in this column
    // Indices into units_labels, passed in order to the format's %s conversions; snprintf ignores
    // arguments the format does not use.
    int units[3] = {no_unit, no_unit, no_unit};
    // heads() clips the span at column_count. Only the "End Releases" head spans two columns.
    int span = 1;
};

// The fixed shape of one table section: its column widths in logical units and up to three lines
// of heads.
struct section_layout {
    int id;
    const char* title;
    // This title is printed instead of title when a page break falls inside the section; several
    // entries use the same text for both.
    const char* continued;
    int column_count;
    int widths[max_columns];
    // Only the first head_lines rows of heads are drawn.
    int head_lines;
    head_cell heads[3][max_columns];
};

// A head with a null format draws nothing in its column on that line.
const head_cell none{nullptr};
head_cell text(const char* t) { return head_cell{t}; }
head_cell unit(const char* format, int a, int b = no_unit, int c = no_unit)
{
    return head_cell{format, {a, b, c}};
}

// Sections are looked up by id through layout_of. The widths add up to the table width, e.g. 120 +
// 120 + 120 = 360 for joints, and "%%" in a unit format prints a single percent sign.
const section_layout layouts[] = {
    {report_joints, "Joint Coordinates", "Joint Coordinates (continued) ", 3, {120, 120, 120}, 2,
     {{text("Joint Label"), text("X Coordinate"), text("Y Coordinate")},
      {none, unit("(%s)", ul_length), unit("(%s)", ul_length)}}},
    {report_boundaries, "Boundary Conditions", "Boundary Conditions (continued) ", 4,
     {100, 90, 90, 90}, 2,
     {{text("Joint Label"), text("X Translation"), text("Y Translation"), text("Rotation")},
      {none, unit("(%s)", ul_trans_spring), unit("(%s)", ul_trans_spring),
       unit("(%s)", ul_rot_spring)}}},
    {report_members, "Member Data", "Member Data (continued) ", 9,
     {65, 60, 60, 60, 60, 80, 50, 50, 60}, 3,
     {{none, none, none, none, text("Moment of"), text("Elastic"),
       head_cell{"End Releases", {no_unit, no_unit, no_unit}, 2}, none, none},
      {text(" Member Label"), text("I Joint"), text("J Joint"), text("Area"), text("Inertia"),
       text("Modulus"), text("I-End"), text("J-End"), text("Length")},
      {none, none, none, unit("%s^2", ul_section), unit("%s^4", ul_section),
       unit("%s", ul_modulus), none, none, unit("%s", ul_length)}}},
    {report_joint_loads, "Joint Loads/Enforced Displacements",
     "Joint Loads/Enforced Displacements", 4, {120, 120, 120, 120}, 2,
     {{text("Joint Label"), text("[L]oad or "), text("Direction"), text("Magnitude")},
      {none, text("[D]isplacement"), none,
       unit("(%s, %s, %s, rad)", ul_force, ul_moment, ul_deflection)}}},
    {report_point_loads, "Member Point Loads", "Member Point Loads", 6,
     {120, 120, 120, 80, 80, 80}, 2,
     {{text("Member Label"), text("I Joint"), text("J Joint"), text("Direction"),
       text("Magnitude"), text("Location")},
      {none, none, none, none, unit("(%s, %s)", ul_force, ul_moment),
       unit("(%s or %%)", ul_length)}}},
    {report_dist_loads, "Member Distributed Loads", "Member Distributed Loads", 6,
     {120, 60, 110, 110, 110, 110}, 2,
     {{text("Member Label"), text("Direction"), text("Start Magnitude"), text("End Magnitude"),
       text("Start Location"), text("End Location")},
      {none, none, unit("(%s, %s)", ul_linear_force, ul_temperature),
       unit("(%s, %s)", ul_linear_force, ul_temperature), unit("(%s or %%)", ul_length),
       unit("(%s or %%)", ul_length)}}},
    {report_displacements, "Joint Displacements", "Joint Displacements ", 4, {100, 85, 85, 85},
     2,
     {{text("Joint Label"), text("X Translation"), text("Y Translation"), text("Rotation")},
      {none, unit("(%s)", ul_deflection), unit("(%s)", ul_deflection), text("(radians)")}}},
    {report_reactions, "Reactions", "Reactions", 4, {100, 85, 85, 85}, 2,
     {{text("Joint Label"), text("X Force"), text("Y Force"), text("Moment")},
      {none, unit("(%s)", ul_force), unit("(%s)", ul_force), unit("(%s)", ul_moment)}}},
    {report_member_forces, "Member Section Forces", "Member Section Forces", 5,
     {120, 40, 80, 80, 80}, 2,
     {{text("Member Label"), text("Section"), text("Axial"), text("Shear"), text("Moment")},
      {none, none, unit("(%s)", ul_force), unit("(%s)", ul_force), unit("(%s)", ul_moment)}}},
    {report_member_deflections, "Member Deflections", "Member Deflections", 5,
     {120, 40, 80, 80, 80}, 2,
     {{text("Member Label"), text("Section"), text("x-Translation"), text("y-Translation"),
       text("(n) L/y Ratio")},
      {none, none, unit("(%s)", ul_deflection), unit("(%s)", ul_deflection), none}}},
};

// A linear search that returns nullptr for an unknown id. Both callers pass only ids listed in
// layouts: the six input sections, or the four ids browser_of maps.
const section_layout* layout_of(int id)
{
    for (const section_layout& layout : layouts)
        if (layout.id == id)
            return &layout;
    return nullptr;
}

// Nonzero only for the four result sections; run uses this to choose result_section over
// input_section.
int browser_of(int id)
{
    switch (id) {
    case report_displacements: return browser_deflections;
    case report_reactions: return browser_reactions;
    case report_member_forces: return browser_member_forces;
    case report_member_deflections: return browser_member_deflections;
    default: return 0;
    }
}

// cell.format is the snprintf format, and the three unit labels are its arguments. A plain text
// head has no conversions, so the labels go unused. The result is cut at 127 characters.
std::string head_text(const head_cell& cell)
{
    auto label = [](int slot) { return slot == no_unit ? "" : units_labels[slot]; };
    char out[128];
    std::snprintf(out, sizeof out, cell.format, label(cell.units[0]), label(cell.units[1]),
                  label(cell.units[2]));
    return out;
}

// Maps a 1-based joint number to its label. Zero, negative numbers and numbers past joint_count
// give an empty string instead of an index into node_label.
const char* joint_name(int number)
{
    return number >= 1 && number <= joint_count ? node_label[number - 1].text : "";
}

const char* member_name(int number)
{
    return number >= 1 && number <= member_count ? beam_label[number - 1].text : "";
}

// A coordinate as the sheet shows it when that text reads back as the stored value, else all
// its fixed-point digits without the trailing zeros.
std::string coordinate_text(double value)
{
    std::string shown = format_input_value(value);
    double read = 0;
    read_c_number(shown.c_str(), &read);
    // Any loss in the shown text sends the value to the six-decimal path. For example, if
    // 1.2345678 is shown as 1.235, it prints as 1.234568.
    if (read == value)
        return shown;
    char fixed[400];
    format_c_number(fixed, sizeof fixed, value, 'f', 6);
    std::string digits = fixed;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// A load location: a negative one is a percentage of the member length.
bool percent_location(double location, std::string* out)
{
    if (location >= 0)
        return false;
    *out = std::string("%") + format_input_value(-location);
    return true;
}

// 'z' and point_moment_dir both print as "M". Any other code is written into own, which must hold
// 2 chars and outlive every use of the result.
const char* direction_letter(int code, char* own)
{
    switch (code) {
    case 'X': return "X";
    case 'Y': return "Y";
    case 'x': return "x";
    case 'y': return "y";
    case 'z': return "M";
    case point_moment_dir: return "M";
    default:
        own[0] = char(code);
        own[1] = '\0';
        return own;
    }
}

// The rows a row mode asks for out of count rows: every row (mode 0) or the marked range,
// ordered; empty (first > last) when the range starts before the first row or past the last.
void row_range(int row_mode, int count, int* first, int* last)
{
    if (row_mode == 0) {
        *first = 0;
        *last = count - 1;
        return;
    }
    *first = std::min(print_first_row, print_last_row);
    *last = std::max(print_first_row, print_last_row);
    if (*first < 0) {
        *first = 0;
        *last = -1;
        return;
    }
    *last = std::min(*last, count - 1);
}

// Holds the drawing state of one report run. y is the next free line and page is the current page
// number, and the column edges belong to the section being printed. run calls measure once and
// then each section, and each row passes through row_break, so a break mid-section reprints the
// continued title and heads.
class report_printer {
public:
    report_printer(HDC dc, int left, int top, int right, int row_mode)
        : dc(dc), left(left), top(top), right(right), row_mode(row_mode)
    {
    }

    void run(int* y_out);

private:
    HDC dc;
    int left, top, right, row_mode;
    int page = 1;
    int y = 0;
    // measure sets these from the fonts; footer_reserve is one and a half rows.
    int head_step = 0, row_height = 0, text_offset = 0, footer_reserve = 0;
    HBRUSH row_fill = nullptr;
    const section_layout* layout = nullptr;
    int x0 = 0, table_width = 0;
    // Holds the left edge of each column plus the right edge of the last, so column c spans
    // column_x[c] to column_x[c + 1].
    int column_x[max_columns + 1] = {};

    bool stopped() const { return print_abort || print_error; }
    // A page-break test; true when the report must stop.
    bool room_for(int needed);
    void measure();
    void use_layout(const section_layout* l);
    void title_and_rule(const char* title);
    void heads();
    void open_section(const char* title);
    // A page-break test before a row; the continued title and the heads on a new page. True
    // when the report must stop.
    bool row_break(int needed);
    void shade(int r);
    void row_rules();
    // The rule at x0 and after every column, from y one row down.
    void column_rules();
    void horizontal_rule(int x1, int x2);
    void message_row(const char* message, bool whole_width);
    void global_section();
    void input_section(int id);
    void input_cells(int id, int r);
    void result_section(int id);
    void totals_row(int browser, int r);
};

// A break draws the page header in the preference's mode and leaves y below it.
bool report_printer::room_for(int needed)
{
    report_page_break(dc, &y, needed, &page, top, left, right, footer_reserve,
                      report_header_lines);
    return stopped();
}

void report_printer::measure()
{
    SetTextColor(dc, 0x000000);
    TEXTMETRIC tm{};
    SelectObject(dc, font_report_small);
    GetTextMetrics(dc, &tm);
    head_step = tm.tmHeight + tm.tmExternalLeading;
    SelectObject(dc, font_report);
    GetTextMetrics(dc, &tm);
    row_height = tm.tmHeight + tm.tmExternalLeading;
    text_offset = 0;
    // A font with no leading at all gets 2 extra units of row height, and its text moves 2 units
    // down. A font with only external leading has its text moved down by that leading plus 1.
    if (tm.tmExternalLeading == 0 && tm.tmInternalLeading == 0) {
        row_height += 2;
        text_offset = 2;
    } else if (tm.tmInternalLeading == 0) {
        text_offset = tm.tmExternalLeading + 1;
    }
    // For example, row_height 20 gives footer_reserve 30.
    footer_reserve = row_height + row_height / 2;
}

void report_printer::use_layout(const section_layout* l)
{
    layout = l;
    // Tables start 10 units in from left. For example, the joint widths with left 50 give edges
    // 60, 180, 300 and 420, and table_width 360.
    x0 = left + 10;
    column_x[0] = x0;
    for (int c = 0; c < l->column_count; ++c)
        column_x[c + 1] = column_x[c] + l->widths[c];
    table_width = column_x[l->column_count] - x0;
}

void report_printer::title_and_rule(const char* title)
{
    SetTextColor(dc, 0x000000);
    SelectObject(dc, font_section_title);
    TextOut(dc, left + 10, y, title, int(std::strlen(title)));
    y += row_height + 2;
    // The 2-pixel pen stays selected after the rule is drawn.
    SelectObject(dc, black_pen_2);
    MoveToEx(dc, left + 2, y, nullptr);
    LineTo(dc, right - 2, y);
    y += row_height / 2;
}

void report_printer::heads()
{
    SelectObject(dc, font_report_small);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    for (int line = 0; line < layout->head_lines; ++line) {
        for (int c = 0; c < layout->column_count; ++c) {
            const head_cell& cell = layout->heads[line][c];
            if (!cell.format)
                continue;
            const int end = std::min(c + cell.span, layout->column_count);
            draw_text_centered(dc, head_text(cell).c_str(), column_x[c], column_x[end], y);
        }
        y += head_step;
    }
    // The navy colour applies to the rows that follow; title_and_rule and global_section set black
    // again.
    if (report_color == 1)
        SetTextColor(dc, navy);
}

void report_printer::open_section(const char* title)
{
    title_and_rule(title);
    heads();
}

bool report_printer::row_break(int needed)
{
    // A changed page number shows that room_for started a new page. Only then are the continued
    // title and heads drawn, at the y the page header left.
    const int before = page;
    if (room_for(needed))
        return true;
    if (page != before)
        open_section(layout->continued);
    return false;
}

void report_printer::shade(int r)
{
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // Odd rows such as 1, 3 and 5 get row_fill. When shading is off, that is the hollow brush, and
    // only an outline is drawn. The hollow brush is selected again afterwards, so later rectangles
    // stay unfilled.
    if (r % 2 == 1) {
        SelectObject(dc, row_fill);
        Rectangle(dc, x0, y, x0 + table_width, y + row_height);
        SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    }
}

void report_printer::horizontal_rule(int x1, int x2)
{
    MoveToEx(dc, x1, y, nullptr);
    LineTo(dc, x2, y);
}

void report_printer::column_rules()
{
    for (int c = 0; c <= layout->column_count; ++c) {
        MoveToEx(dc, column_x[c], y, nullptr);
        LineTo(dc, column_x[c], y + row_height);
    }
}

// Draws the top edge, the column rules one row down, and then the bottom edge. This leaves y at
// the next row's top.
void report_printer::row_rules()
{
    SelectObject(dc, GetStockObject(BLACK_PEN));
    horizontal_rule(x0, x0 + table_width);
    column_rules();
    y += row_height;
    horizontal_rule(x0, x0 + table_width);
}

void report_printer::message_row(const char* message, bool whole_width)
{
    SelectObject(dc, font_report);
    // Without whole_width, the message is centred over at most the first four columns, but the box
    // always spans the whole table.
    const int end = whole_width ? layout->column_count : std::min(4, layout->column_count);
    draw_text_centered(dc, message, x0, column_x[end], y + text_offset);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, x0, y, x0 + table_width, y + row_height);
    y += row_height;
}

void report_printer::global_section()
{
    if (room_for(11 * row_height))
        return;
    title_and_rule("Global");
    // This layout has no heads; it only sets the two column edges (235 and 45 wide) that row_rules
    // draws. The count at left + 249 sits 4 units inside the second column.
    static const section_layout global{report_global, "Global", "", 2, {235, 45}, 0, {}};
    use_layout(&global);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, font_report);
    SetTextColor(dc, 0x000000);
    const char* name = "Display Sections for Member Calcs";
    TextOut(dc, left + 12, y + text_offset, name, int(std::strlen(name)));
    char count[32];
    // %-2d left-aligns the count in at least two characters.
    std::snprintf(count, sizeof count, "%-2d", num_sections);
    TextOut(dc, left + 235 + 14, y + text_offset, count, int(std::strlen(count)));
    row_rules();
    SetTextColor(dc, 0x000000);
}

// r is the 0-based index into the section's own array. Ids outside the six input sections draw
// nothing.
void report_printer::input_cells(int id, int r)
{
    const int ty = y + text_offset;
    auto label = [&](int c, const std::string& s) {
        print_label_cell(dc, s.c_str(), column_x[c], column_x[c + 1], ty);
    };
    auto number = [&](int c, double v) {
        print_number_cell(dc, v, column_x[c], column_x[c + 1], ty);
    };
    auto location = [&](int c, double v) {
        std::string percent;
        if (percent_location(v, &percent))
            label(c, percent);
        else
            number(c, v);
    };
    auto character = [&](int c, int code) {
        const char one[2] = {char(code), '\0'};
        label(c, one);
    };
    char letter[2];
    switch (id) {
    case report_joints:
        label(0, node_label[r].text);
        label(1, coordinate_text(joint_data[r].x));
        label(2, coordinate_text(joint_data[r].y));
        break;
    case report_boundaries: {
        const boundary_rec& b = boundary_codes[r];
        label(0, b.joint == all_joints_entry ? "ALL" : joint_name(b.joint));
        // Only entries 0, 1 and 5 of the code and value arrays are printed, into columns 1 to 3.
        const int parts[3] = {0, 1, 5};
        for (int k = 0; k < 3; ++k) {
            char code[boundary_text_size] = "";
            boundary_text(b.code[parts[k]], b.value[parts[k]], code);
            label(k + 1, code);
        }
        break;
    }
    case report_members: {
        const bm_rec& m = bm_data[r];
        label(0, beam_label[r].text);
        label(1, joint_name(m.i_joint));
        label(2, joint_name(m.j_joint));
        number(3, m.area);
        number(4, m.inertia);
        number(5, m.modulus);
        char i_end[release_text_size] = "", j_end[release_text_size] = "";
        release_end_texts(m.releases, i_end, j_end);
        label(6, i_end);
        label(7, j_end);
        double length = 0;
        // The printed value is member_length's return; the length it writes through its pointer is
        // not used here.
        number(8, member_length(r, &length));
        break;
    }
    case report_joint_loads: {
        const node_load_rec& l = all_node_loads[r];
        label(0, joint_name(l.joint));
        character(1, l.kind);
        label(2, direction_letter(l.dir, letter));
        number(3, l.value);
        break;
    }
    case report_point_loads: {
        const point_load_rec& l = all_point_loads[r];
        label(0, member_name(l.member));
        // known guards the bm_data lookups, so an out-of-range member prints empty joint cells.
        const bool known = l.member >= 1 && l.member <= member_count;
        label(1, known ? joint_name(bm_data[l.member - 1].i_joint) : "");
        label(2, known ? joint_name(bm_data[l.member - 1].j_joint) : "");
        label(3, direction_letter(l.dir, letter));
        number(4, l.value);
        location(5, l.location);
        break;
    }
    case report_dist_loads: {
        const dist_load_rec& l = all_direct_dist_loads[r];
        label(0, member_name(l.member));
        // Distributed-load directions print as their raw character, without direction_letter.
        character(1, l.dir);
        number(2, l.w_start);
        number(3, l.w_end);
        location(4, l.x_start);
        location(5, l.x_end);
        break;
    }
    default:
        break;
    }
}

void report_printer::input_section(int id)
{
    int count = 0;
    bool load_section = false;
    switch (id) {
    case report_joints: count = joint_count; break;
    case report_boundaries: count = boundary_count; break;
    case report_members: count = member_count; break;
    case report_joint_loads: count = node_load_count; load_section = true; break;
    case report_point_loads: count = point_load_count; load_section = true; break;
    case report_dist_loads: count = dist_load_count; load_section = true; break;
    default: return;
    }
    // When every row is printed, empty load sections are left out entirely; in marked-row mode
    // they still get a title and heads.
    if (load_section && count == 0 && row_mode == 0)
        return;
    use_layout(layout_of(id));
    open_section(layout->title);
    // An empty section other than a load section shows a message row; an empty load section ends
    // after its heads.
    if (count == 0) {
        if (!load_section)
            message_row("No Data to Print ...", false);
        return;
    }
    int first = 0, last = -1;
    row_range(row_mode, count, &first, &last);
    // Every row passes row_break, but only rows in first..last are drawn. Skipped rows do not move
    // y, and shading follows each row's own index.
    for (int r = 0; r < count; ++r) {
        if (row_break(row_height))
            return;
        if (r < first || r > last)
            continue;
        shade(r);
        SelectObject(dc, font_report);
        input_cells(id, r);
        row_rules();
    }
}

// Draws only columns 0 to 2, with 2-pixel rules above and below and thin column rules. The row is
// not shaded.
void report_printer::totals_row(int browser, int r)
{
    char cell[browser_text_size];
    browser_cell_text(browser, r, 0, cell);
    print_label_cell(dc, cell, column_x[0], column_x[1], y + text_offset);
    for (int c = 1; c <= 2; ++c) {
        browser_cell_text(browser, r, c, cell);
        SelectObject(dc, font_report);
        draw_text_centered(dc, cell, column_x[c], column_x[c + 1], y);
    }
    SelectObject(dc, black_pen_2);
    horizontal_rule(x0 + 1, x0 + table_width - 1);
    SelectObject(dc, black_pen_1);
    column_rules();
    y += row_height;
    SelectObject(dc, black_pen_2);
    horizontal_rule(x0, x0 + table_width - 1);
    SelectObject(dc, GetStockObject(BLACK_PEN));
}

void report_printer::result_section(int id)
{
    use_layout(layout_of(id));
    open_section(layout->title);
    if (results_present == 0) {
        message_row("No Results Available...", true);
        return;
    }
    const int browser = browser_of(id);
    count_browser_rows(browser);
    int count = 0;
    get_browser_row_count(browser, &count);
    int first = 0, last = -1;
    row_range(row_mode, count, &first, &last);
    if (first > last) {
        message_row("No Data to Print...", false);
        return;
    }
    // Each reaction row needs room for four rows before it prints, e.g. 80 units with row_height
    // 20; other results need one row.
    const int needed = id == report_reactions ? 4 * row_height : row_height;
    for (int r = first; r <= last; ++r) {
        if (row_break(needed))
            return;
        char cell[browser_text_size];
        browser_cell_text(browser, r, 0, cell);
        // A first cell that begins with "Totals:" is drawn by totals_row instead.
        if (id == report_reactions && std::strncmp(cell, "Totals:", 7) == 0) {
            totals_row(browser, r);
            continue;
        }
        shade(r);
        print_label_cell(dc, cell, column_x[0], column_x[1], y + text_offset);
        SelectObject(dc, font_report);
        for (int c = 1; c < layout->column_count; ++c) {
            browser_cell_text(browser, r, c, cell);
            // Result values are drawn at y without text_offset, unlike the label cell.
            draw_text_centered(dc, cell, column_x[c], column_x[c + 1], y);
        }
        row_rules();
    }
    // A reactions table is followed by one blank row.
    if (id == report_reactions)
        y += row_height;
}

void report_printer::run(int* y_out)
{
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    // With shading off, the hollow brush stands in, so shade() draws outlines only.
    row_fill = report_shade == 1 ? report_shade_brush
                                 : static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
    // Page numbering continues from start_page, which a complete run moves past its last page.
    page = start_page;
    y = top;
    if (report_header_lines != 0)
        print_page_header(dc, left, right, &y, report_header_lines);
    measure();
    const int entries = std::min(report_section_count, report_section_slots);
    // entries is clipped to report_section_slots; e.g. a count of 5 with 8 slots prints sections 0
    // to 3.
    for (int i = 0; i + 1 < entries; ++i) {
        // Each section starts only with six rows of room; otherwise the page breaks first.
        if (room_for(6 * row_height))
            return;
        // One blank row separates consecutive sections.
        if (i > 0)
            y += row_height;
        SetTextColor(dc, 0x000000);
        SelectObject(dc, font_section_title);
        const int id = report_sections[i];
        if (id == report_global)
            global_section();
        else if (browser_of(id) != 0)
            result_section(id);
        else
            input_section(id);
        if (stopped())
            return;
    }
    *y_out = y + 10;
    // The last page gets its footer but is not ended here.
    print_page_footer(dc, footer_reserve, left, top, right, page);
    start_page = page + 1;
}

} // namespace

void print_report_sections(HDC dc, int left, int top, int right, int* y_out, int row_mode)
{
    // A fresh printer is built for each call; state carries over between calls only through
    // globals such as start_page and report_page_open.
    report_printer(dc, left, top, right, row_mode).run(y_out);
}
