// The printed report read back from its PDF: the sections in order, their heads, cells and
// units, the number formats, the empty tables and the rows a marked range asks for.
#include "tests/reports/report_fixture.h"

#include "model/format.h"
#include "model/sheet_ids.h"
#include "model/units.h"
#include "sheets/browser_desc.h"
#include "sheets/cell_text.h"
#include "sheets/grid_desc.h"
#include "reports/report_sections.h"
#include "sheets/results_sort.h"

#include <QColor>
#include <QImage>
#include <cstring>

namespace report_test {
namespace {

// Substring test used by the checks below; an empty part always counts as present, since find of
// an empty string returns 0.
bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Where each part stands in text (npos when missing), each searched after the previous one.
std::vector<std::size_t> positions_in_order(const std::string& text,
                                            const std::vector<std::string>& parts)
{
    std::vector<std::size_t> at;
    std::size_t from = 0;
    // Each search starts just past the end of the previous match, so {"(ft)", "(ft)"} needs two
    // separate occurrences. A missing part leaves from where it was, so the parts after it are
    // still searched from the last match found.
    for (const std::string& part : parts) {
        const std::size_t p = text.find(part, from);
        at.push_back(p);
        if (p != std::string::npos)
            from = p + part.size();
    }
    return at;
}

// Each part that is not found in sequence fails on its own, and the whole printed text is shown
// with it.
void expect_in_order(const std::string& text, const std::vector<std::string>& parts)
{
    const auto at = positions_in_order(text, parts);
    for (std::size_t i = 0; i < parts.size(); ++i)
        EXPECT_NE(at[i], std::string::npos) << "\"" << parts[i] << "\" in order in:\n" << text;
}

// The line of text that holds part, or "".
std::string line_with(const std::string& text, const std::string& part)
{
    const std::size_t p = text.find(part);
    if (p == std::string::npos)
        return "";
    // rfind from the match finds the newline before it; with none, the line starts at 0. Example:
    // text "a\nxN2 1\nz" and part "N2" give p=3, start=1, end=7, so substr(2, 5) = "xN2 1".
    const std::size_t start = text.rfind('\n', p);
    const std::size_t end = text.find('\n', p);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end == std::string::npos ? std::string::npos
                                                : end - (start == std::string::npos ? 0 : start + 1));
}

// The blank-separated words of a line.
std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    // Only spaces separate words, so a tab stays inside a word. For the last word find returns
    // npos, end - i wraps and substr takes the rest, and i = npos ends the loop. Example: " N2
    // 100 0" gives {"N2", "100", "0"}.
    while ((i = line.find_first_not_of(' ', i)) != std::string::npos) {
        const std::size_t end = line.find(' ', i);
        out.push_back(line.substr(i, end - i));
        i = end;
    }
    return out;
}

// Solves the cantilever and prints every section. The expected order ends with the footer text and
// the page number, so the footer must follow the last table.
TEST_F(ReportTest, EverySectionOfASolvedCantileverPrintsInOrder)
{
    build(cantilever, true);
    set_sections(every_section);
    const std::string text = print_text("all");
    EXPECT_TRUE(outcome.confirmed);
    expect_in_order(text, {"Global", "Display Sections for Member Calcs", "Joint Coordinates",
                           "Boundary Conditions", "Member Data",
                           "Joint Loads/Enforced Displacements", "Joint Displacements",
                           "Reactions", "Member Section Forces", "Member Deflections",
                           "VELM-2D Educational Version 1.0", "Page 1"});
    // The section count is the last word of its row and must equal num_sections.
    EXPECT_EQ(words(line_with(text, "Display Sections")),
              (std::vector<std::string>{"Display", "Sections", "for", "Member", "Calcs",
                                        std::to_string(num_sections)}));
    // No point or distributed loads: those sections are left out.
    EXPECT_FALSE(has(text, "Member Point Loads")) << text;
    EXPECT_FALSE(has(text, "Member Distributed Loads")) << text;
    // The unit heads in the default units.
    expect_in_order(text, {"(ft)", "(ft)", "(k/in)", "(k/in)", "(k-ft/rad)", "in^2", "in^4",
                           "ksi", "ft", "(k, k-ft, in, rad)", "(in)", "(in)", "(radians)", "(k)",
                           "(k)", "(k-ft)"});
    // Input cells.
    EXPECT_EQ(words(line_with(text, "N2   ")), (std::vector<std::string>{"N2", "100", "0"}));
    // Only the first line holding "Reaction" is checked: N1 shows the word in each of its three
    // columns.
    EXPECT_EQ(words(line_with(text, "Reaction")),
              (std::vector<std::string>{"N1", "Reaction", "Reaction", "Reaction"}));
    // The row holding "1000 " is taken as the member row, and only its first word is checked.
    EXPECT_EQ(words(line_with(text, "1000 ")).front(), "M1");
    // Blanks around L match the joint-load row, where the type letter stands alone.
    EXPECT_EQ(words(line_with(text, " L ")), (std::vector<std::string>{"N2", "L", "Y", "-10"}));
    // Results: the totals row, the section rows of M1 with its label once, "NC".
    EXPECT_EQ(words(line_with(text, "Totals:")), (std::vector<std::string>{"Totals:", "0", "10"}));
    // Later searches start at the forces head, so a "-1000" in an earlier table cannot match.
    const std::string forces = text.substr(text.find("Member Section Forces"));
    EXPECT_EQ(words(line_with(forces, "-1000")), (std::vector<std::string>{"M1", "1", "0", "10", "-1000"}));
    // The second section row has no member label: M1 prints only on the first row of its group.
    EXPECT_EQ(words(line_with(forces, "-750")), (std::vector<std::string>{"2", "0", "10", "-750"}));
    const std::string deflections = text.substr(text.find("Member Deflections"));
    // NC is looked up only from the deflections head on.
    EXPECT_EQ(words(line_with(deflections, "NC")).front(), "M1");
    EXPECT_EQ(start_page, 2);
}

// 1234 is no section id. Printing skips it and still keeps the order given, with reactions before
// joints.
TEST_F(ReportTest, UncheckedSectionsAndUnknownIdsPrintNothing)
{
    build(cantilever, true);
    set_sections({report_reactions, 1234, report_joints});
    const std::string text = print_text("some");
    expect_in_order(text, {"Reactions", "Joint Coordinates"});
    // None of the sections left out of the list may print its head.
    for (const char* absent : {"Global", "Boundary Conditions", "Member Data", "Joint Loads",
                               "Joint Displacements", "Member Section Forces"})
        EXPECT_FALSE(has(text, absent)) << absent;
}

// A point load at 50 percent and a point moment, distributed loads over a part, tiny and
// huge numbers.
void loaded_beam(model& m)
{
    // Joint 2's x of 1.23456 has more digits than three decimals show. The member's values
    // 1.5e-200 and 2.5e200 need three-digit exponents.
    m.joint(0, 0);
    m.joint(1.23456, 2.5);
    m.member(1, 2, 1.5e-200, 2.5e200, 1000);
    m.support(1, 1, 2, 0, 0, 12.5);
    // The numbers test expects this location of -50 to print as "%50".
    m.point_load(1, 'y', -5, -50);
    m.point_load(1, point_moment_dir, 7, 0.75);
    m.dist_load(1, 'x', -2, -3e-5, 0.25, -40);
    // The numbers test expects direction 'z' to print as the letter M.
    m.joint_load(2, 'D', 'z', 0.001);
}

// Directions held through the governing entry print NC in place of a reaction. N3 has its own
// entry, which frees X and the rotation, so those two columns print 0.
TEST_F(ReportTest, FixedDirectionsPrintNotCalculatedThroughTheGoverningEntry)
{
    build(engine_test::fixed_through_all_entry, true);
    set_sections({report_reactions});
    const std::string text = print_text("fixed");
    // The Y reactions are formatted with format_result_value, the same routine as the printed
    // report, so the comparison does not depend on how numbers are formatted.
    auto fy = [](int joint) { return std::string(format_result_value(engine_test::reaction_of(joint)->fy)); };
    EXPECT_EQ(words(line_with(text, "N1 ")), (std::vector<std::string>{"N1", "NC", fy(1), "NC"}));
    EXPECT_EQ(words(line_with(text, "N2 ")), (std::vector<std::string>{"N2", "NC", fy(2), "NC"}));
    EXPECT_EQ(words(line_with(text, "N3 ")), (std::vector<std::string>{"N3", "0", fy(3), "0"}))
        << "its own entry frees X and the rotation";
}

// Three members with releases at one end or both, as a file or the dialogs leave them.
void released_members(model& m)
{
    // Joints stand 100 apart along x, the value printed last on each member row.
    for (int j = 0; j < 4; ++j)
        m.joint(100.0 * j, 0);
    m.member(1, 2, 10, 50, 1000, release_pinned_i); // moment and bit 4 at I: PIN
    m.member(2, 3, 10, 50, 1000, release_axial_j | release_moment_j); // axial and moment at J
    m.member(3, 4, 10, 50, 1000, release_shear_i | release_shear_j); // shear at both ends
}

// An end without releases prints no word. So the M1 and M2 rows have one word fewer than M3.
TEST_F(ReportTest, MemberDataPrintsTheEndReleasesAsTheSheetShowsThem)
{
    build(released_members, false);
    set_sections({report_members});
    const std::string text = print_text("releases");
    EXPECT_EQ(words(line_with(text, "M1 ")),
              (std::vector<std::string>{"M1", "N1", "N2", "10", "50", "1000", "PIN", "100"}));
    EXPECT_EQ(words(line_with(text, "M2 ")),
              (std::vector<std::string>{"M2", "N2", "N3", "10", "50", "1000", "XOX", "100"}));
    EXPECT_EQ(words(line_with(text, "M3 ")),
              (std::vector<std::string>{"M3", "N3", "N4", "10", "50", "1000", "OXO", "OXO", "100"}));
    // The members sheet shows the same texts.
    const char* sheet_texts[3][2] = {{"PIN", ""}, {"", "XOX"}, {"OXO", "OXO"}};
    // Columns 6 and 7 of the members grid are read as the I-end and J-end release cells, and they
    // must match the printed texts.
    for (int r = 0; r < 3; ++r)
        for (int end = 0; end < 2; ++end) {
            char cell[cell_text_size];
            get_cell_text(grid_desc_for_id(sheet_members), r, 6 + end, cell);
            EXPECT_STREQ(cell, sheet_texts[r][end]) << "member " << r + 1 << " end " << end;
        }
}

// Input values in the loaded beam's tables print in their shortest faithful form, with exponents,
// percent locations and direction letters.
TEST_F(ReportTest, NumbersPrintAsTheTablesShowThem)
{
    // With three decimals, 1.23456 would round in its short text, which forces the full-digit
    // print checked below.
    spreaddecimal = 3;
    build(loaded_beam, false);
    set_sections({report_joints, report_boundaries, report_members, report_joint_loads,
                  report_point_loads, report_dist_loads});
    const std::string text = print_text("numbers");
    // 1.23456 does not read back from its three-decimal text: all its digits print.
    EXPECT_EQ(words(line_with(text, "1.23456")), (std::vector<std::string>{"N2", "1.23456", "2.5"}))
        << text;
    // Three-digit exponents.
    const std::string tiny = format_input_value(1.5e-200);
    const std::string huge = format_input_value(2.5e200);
    EXPECT_TRUE(has(tiny, "e-200")) << tiny;
    EXPECT_TRUE(has(huge, "e+200")) << huge;
    EXPECT_TRUE(has(line_with(text, "M1 "), tiny)) << text;
    EXPECT_TRUE(has(line_with(text, "M1 "), huge)) << text;
    // Percent locations and direction letters.
    EXPECT_EQ(words(line_with(text, "%50")), (std::vector<std::string>{"M1", "N1", "N2", "y", "-5", "%50"}));
    auto shown = [](double x) { return std::string(format_input_value(x)); };
    // Searching with a leading blank finds the row where the value starts a word; the point
    // moment's direction prints as M.
    EXPECT_EQ(words(line_with(text, " " + shown(0.75))),
              (std::vector<std::string>{"M1", "N1", "N2", "M", "7", shown(0.75)}));
    EXPECT_EQ(words(line_with(text, "%40")),
              (std::vector<std::string>{"M1", "x", "-2", shown(-3e-5), shown(0.25), "%40"}));
    EXPECT_EQ(words(line_with(text, " " + shown(0.001))),
              (std::vector<std::string>{"N2", "D", "M", shown(0.001)}));
    // The heads of the load tables with their units.
    expect_in_order(text, {"(k, k-ft)", "(ft or %)", "(k/ft, F)", "(k/ft, F)", "(ft or %)"});
}

// As the cases show, mode 0 drops leading blanks, mode 1 trailing blanks and mode 2 both.
// All-blank or empty input gives "".
TEST(ReportCells, TrimLabelDropsTheBlanksAsked)
{
    struct trim_case {
        const char* text;
        int mode;
        const char* trimmed;
    };
    const trim_case cases[] = {{"  ab c  ", 0, "ab c  "}, {"  ab c  ", 1, "  ab c"},
                               {"  ab c  ", 2, "ab c"},   {"    ", 2, ""},
                               {"", 0, ""},               {"x", 2, "x"}};
    for (const trim_case& c : cases)
        EXPECT_STREQ(trim_label(c.text, c.mode), c.trimmed) << '"' << c.text << "\" " << c.mode;
}

// Joint labels are set by hand inside the build callback, after the joints exist.
TEST_F(ReportTest, ALabelTooWideForItsColumnIsShortenedWithDots)
{
    build([](model& m) {
        m.joint(0, 0);
        m.joint(10, 0);
        // Copies 20 blank-padded characters with no terminating zero, the width these label texts
        // are given.
        std::memcpy(node_label[0].text, "123456789012        ", 20);
        std::memcpy(node_label[1].text, "N2                  ", 20);
        m.member(1, 2, 10, 50, 1000);
    }, false);
    set_sections({report_members, report_joints});
    const std::string text = print_text("wide");
    // The member table's joint column (60 units) cannot hold the label; the joints table's
    // label column (120 units) can.
    const std::string members = text.substr(0, text.find("Joint Coordinates"));
    const std::string row = line_with(members, "M1 ");
    EXPECT_TRUE(has(row, "...")) << row;
    EXPECT_FALSE(has(row, "123456789012")) << row;
    // The trailing blank shows the label printed whole, not as the start of a shortened one.
    EXPECT_TRUE(has(text.substr(text.find("Joint Coordinates")), "123456789012 ")) << text;
}

// One empty-table case: whether the model is solved, the section to print, and the message
// expected in its place.
struct empty_case {
    const char* name;
    bool solved;
    int section;
    const char* message; // nullptr: the section is left out
};

class EmptyTables : public ReportTest, public ::testing::WithParamInterface<empty_case> {};

TEST_P(EmptyTables, AreToldInTheTableOrLeftOut)
{
    const empty_case& c = GetParam();
    // An unsolved case builds nothing and sets results_present to 0.
    if (c.solved)
        build(cantilever, true);
    else
        results_present = 0;
    // Two Global sections frame the one under test, so the message must print between them to
    // belong to it.
    set_sections({report_global, c.section, report_global});
    const std::string text = print_text(c.name);
    ASSERT_TRUE(has(text, "Page 1")) << text;
    const char* titles[] = {"Joint Coordinates", "Boundary Conditions", "Member Data",
                            "Member Point Loads", "Joint Displacements", "Reactions"};
    // Without a message, no table title may print at all. The point-loads case is solved, but the
    // cantilever has no point loads.
    if (c.message) {
        expect_in_order(text, {"Global", c.message, "Global"});
    } else {
        for (const char* title : titles)
            EXPECT_FALSE(has(text, title)) << text;
    }
}

// Input tables say "No Data to Print ...", result tables say "No Results Available...", and an
// empty point-load table is dropped.
INSTANTIATE_TEST_SUITE_P(
    Report, EmptyTables,
    ::testing::Values(empty_case{"joints", false, report_joints, "No Data to Print ..."},
                      empty_case{"boundaries", false, report_boundaries, "No Data to Print ..."},
                      empty_case{"members", false, report_members, "No Data to Print ..."},
                      empty_case{"point_loads", true, report_point_loads, nullptr},
                      empty_case{"no_results", false, report_displacements,
                                 "No Results Available..."},
                      empty_case{"no_reactions", false, report_reactions,
                                 "No Results Available..."}),
    [](const auto& info) { return std::string(info.param.name); });

// Five joints in a row, a member between each pair, held at the ends.
void five_joints(model& m)
{
    row_of_joints(m, 5, 4);
    // A Y load on the middle joint, N3, is what makes it come last in the sorted test.
    m.joint_load(3, 'L', 'Y', -10);
}

// One marked range: the section, its first and last rows, the labels that must and must not print,
// and the expected message.
struct range_case {
    const char* name;
    int section;
    int first, last;
    std::vector<std::string> present, absent;
    const char* message; // expected message row, or nullptr
};

class MarkedRows : public ReportTest, public ::testing::WithParamInterface<range_case> {};

// Prints one section with a marked row range and checks which labels and message reach the body.
TEST_P(MarkedRows, PrintOnlyTheRange)
{
    const range_case& c = GetParam();
    build(five_joints, true);
    set_sections({c.section});
    // Rows are counted from 0: the range 1..3 selects N2..N4.
    print_first_row = c.first;
    print_last_row = c.last;
    const std::string text = print_text(c.name, 1);
    ASSERT_TRUE(has(text, "Page 1")) << text;
    // The footer is cut off so that its text cannot count.
    const std::string body = text.substr(0, text.find("VELM-2D Educational Version"));
    for (const std::string& label : c.present)
        EXPECT_TRUE(has(body, label)) << label << " in:\n" << body;
    // The trailing blank keeps a label from matching a longer label or a head that starts with it.
    for (const std::string& label : c.absent)
        EXPECT_FALSE(has(body, label + " ")) << label << " in:\n" << body;
    if (c.message)
        EXPECT_TRUE(has(body, c.message)) << body;
    else
        EXPECT_FALSE(has(body, "No Data")) << body;
}

// Reversed bounds print the same rows, and a last row past the end is cut to the table. Joints
// print only their head for an empty range, while displacements print "No Data to Print...". Force
// rows 5 and 6 both fall on M2.
INSTANTIATE_TEST_SUITE_P(
    Report, MarkedRows,
    ::testing::Values(
        range_case{"joints_1_3", report_joints, 1, 3, {"N2", "N3", "N4"}, {"N1", "N5"}, nullptr},
        range_case{"joints_reversed", report_joints, 3, 1, {"N2", "N3", "N4"}, {"N1", "N5"},
                   nullptr},
        range_case{"joints_none", report_joints, -1, -1, {"X Coordinate"},
                   {"N1", "N2", "N3", "N4", "N5"}, nullptr},
        range_case{"joints_before", report_joints, 0, -1, {}, {"N1", "N2"}, nullptr},
        range_case{"joints_past_end", report_joints, 3, 99, {"N4", "N5"}, {"N1", "N3"}, nullptr},
        range_case{"point_loads_none", report_point_loads, -1, -1, {"Member Point Loads"}, {},
                   nullptr},
        range_case{"displacements_0_1", report_displacements, 0, 1, {"N1", "N2"},
                   {"N3", "N4", "N5"}, nullptr},
        range_case{"displacements_none", report_displacements, -1, -1, {}, {"N1", "N2"},
                   "No Data to Print..."},
        range_case{"displacements_swapped", report_displacements, 0, -1, {}, {"N1"},
                   "No Data to Print..."},
        range_case{"displacements_past_end", report_displacements, 7, 9, {}, {"N1", "N5"},
                   "No Data to Print..."},
        range_case{"forces_rows", report_member_forces, 5, 6, {"M2"}, {"M1", "M3"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A sort and an exclusion set on the sheet must both show in the printed table.
TEST_F(ReportTest, ExclusionAndSortingReachPaper)
{
    build(five_joints, true);
    set_sections({report_displacements});
    // The displacements ranked by Y translation, largest first: N3 sags most and comes last.
    k20_sort(1, 2, 0);
    std::string text = print_text("sorted");
    // N1 and the table head must both print before the order of the other joints is checked.
    const auto at = positions_in_order(text, {"Joint Displacements", "N1 "});
    ASSERT_NE(at[1], std::string::npos) << text;
    // N3 printing after both its neighbours puts it lower in the ranking.
    EXPECT_GT(text.find("N3 "), text.find("N2 ")) << text;
    EXPECT_GT(text.find("N3 "), text.find("N4 ")) << text;
    // Excluding every row after the first lists that one alone.
    exclude_after(browser_deflections, 0);
    text = print_text("excluded");
    const std::string body = text.substr(text.find("Joint Displacements"));
    // Counting all five labels shows that exactly one row is left, whichever joint the sort placed
    // first.
    int listed = 0;
    for (const char* label : {"N1 ", "N2 ", "N3 ", "N4 ", "N5 "})
        listed += has(body, label) ? 1 : 0;
    EXPECT_EQ(listed, 1) << body;
}

} // namespace
} // namespace report_test

namespace report_test {
namespace {

// color and shade are written to report_color and report_shade before printing.
struct colour_case {
    const char* name;
    int color, shade;
};

class ReportColours : public ReportTest, public ::testing::WithParamInterface<colour_case> {};

// Counts the pixels of a page that the test accepts.
int pixels_where(const QImage& page, const std::function<bool(const QColor&)>& test)
{
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (test(page.pixelColor(x, y)))
                ++n;
    return n;
}

TEST_P(ReportColours, NavyCellsAndShadedRowsAsChosen)
{
    const colour_case& c = GetParam();
    // A row of eight joints gives the joints table enough rows to fill.
    build([](model& m) { row_of_joints(m, 8, 7); }, false);
    report_color = c.color;
    report_shade = c.shade;
    set_sections({report_joints});
    // An empty path fails the test before any rendering is tried.
    const std::string pdf = print_pdf(c.name);
    ASSERT_FALSE(pdf.empty());
    const std::string png = pdf + "-page";
    // pdftoppm renders only page 1 at 150 dpi. With -singlefile it writes png + ".png" without a
    // page number, which is the name loaded next.
    ASSERT_EQ(std::system(("pdftoppm -r 150 -f 1 -l 1 -png -singlefile '" + pdf + "' '" + png + "'")
                              .c_str()),
              0);
    const QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    // Navy text, also where its edges blend into the paper: blue well above red and green.
    const int navy = pixels_where(page, [](const QColor& p) {
        // With a margin of 60, a blended navy pixel such as (90, 90, 170) counts, while grey (128,
        // 128, 128) or black never does.
        return p.blue() > p.red() + 60 && p.blue() > p.green() + 60;
    });
    // The light grey fill of the shaded rows covers whole areas (anti-aliased text gives a
    // few such pixels only).
    const int shaded = pixels_where(page, [](const QColor& p) {
        // A tolerance below 4 on each channel allows for small rendering differences in the grey
        // fill.
        return std::abs(p.red() - 0xE1) < 4 && std::abs(p.green() - 0xE1) < 4 &&
               std::abs(p.blue() - 0xE1) < 4;
    });
    // Navy must give more than 200 pixels, and black text none.
    if (c.color)
        EXPECT_GT(navy, 200) << "navy pixels";
    else
        EXPECT_EQ(navy, 0) << "navy pixels";
    // Shading must exceed 20000 grey pixels. Without it, fewer than 3000 leaves room for the edges
    // of anti-aliased text.
    if (c.shade)
        EXPECT_GT(shaded, 20000) << "grey pixels";
    else
        EXPECT_LT(shaded, 3000) << "grey pixels";
}

// All four combinations of navy text and shaded rows.
INSTANTIATE_TEST_SUITE_P(Report, ReportColours,
                         ::testing::Values(colour_case{"black_plain", 0, 0},
                                           colour_case{"navy_plain", 1, 0},
                                           colour_case{"black_shaded", 0, 1},
                                           colour_case{"navy_shaded", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace report_test
