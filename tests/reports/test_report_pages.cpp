// The page frame of the printed report: the header variants, the footer with the page number
// and the shortened model path, page breaks with continued titles and the start page.
#include "tests/reports/report_fixture.h"

#include "model/file.h"

#include <cstring>

namespace report_test {
namespace {

// True when part occurs anywhere in text; an empty part matches any text.
bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// snprintf with "%s" copies at most size - 1 characters and ends the field with a terminator, so a
// long text is cut rather than overrunning.
void set_text(char* field, std::size_t size, const char* text)
{
    std::snprintf(field, size, "%s", text);
}

// lines goes into report_header_lines and datetime into report_datetime. present and absent are
// the texts that must and must not appear in the header.
struct header_case {
    const char* name;
    int lines;
    int datetime;
    std::vector<std::string> present, absent;
};

class PageHeaders : public ReportTest, public ::testing::WithParamInterface<header_case> {};

TEST_P(PageHeaders, ShowWhatTheChoiceAsks)
{
    const header_case& c = GetParam();
    build(cantilever, false);
    set_text(model_title, sizeof model_title, "Portal Frame Study   ");
    set_text(model_designer, sizeof model_designer, "A. Student");
    report_header_lines = c.lines;
    report_datetime = c.datetime;
    // Only the global section prints, so everything above its title belongs to the page header.
    set_sections({report_global});
    const std::string text = print_text(c.name);
    ASSERT_TRUE(has(text, "Page 1")) << text;
    // If "Global" is missing, find gives npos, and substr then takes the whole text.
    const std::string above = text.substr(0, text.find("Global"));
    for (const std::string& part : c.present)
        EXPECT_TRUE(has(above, part)) << part << " in:\n" << above;
    for (const std::string& part : c.absent)
        EXPECT_FALSE(has(above, part)) << part << " in:\n" << above;
}

// With three lines the header holds the date, the time, the designer and the Checked By line; with
// one line it holds the title and the date; with none it holds nothing. report_datetime = 0
// removes the date and the time.
INSTANTIATE_TEST_SUITE_P(
    Report, PageHeaders,
    ::testing::Values(
        header_case{"three_lines", 3, 1,
                    {"March 3, 2002", "9:07 AM", "Designer", "A. Student", "Portal Frame Study",
                     "Checked By:_____"},
                    {}},
        header_case{"three_lines_no_date", 3, 0,
                    {"Designer", "A. Student", "Portal Frame Study", "Checked By:_____"},
                    {"March 3, 2002", "9:07 AM"}},
        header_case{"one_line", 1, 1, {"Portal Frame Study", "March 3, 2002"},
                    {"9:07 AM", "Designer", "Checked By"}},
        header_case{"one_line_no_date", 1, 0, {"Portal Frame Study"},
                    {"March 3, 2002", "Designer"}},
        header_case{"none", 0, 1, {},
                    {"Portal Frame Study", "March 3, 2002", "Designer", "Checked By"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The segments of a path between its slashes.
std::vector<std::string> segments(const std::string& path)
{
    // Splits at every '/' and keeps empty pieces. For "/a/b" this gives "", "a", "b"; a trailing
    // slash adds a final empty segment.
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t slash; (slash = path.find('/', from)) != std::string::npos; from = slash + 1)
        out.push_back(path.substr(from, slash - from));
    out.push_back(path.substr(from));
    return out;
}

// shortened tells whether the footer is expected to replace segments with "..." or print the path
// as given.
struct path_case {
    const char* name;
    const char* path;
    bool shortened;
};

class FooterPaths : public ReportTest, public ::testing::WithParamInterface<path_case> {};

TEST_P(FooterPaths, LoseDirectoriesFromTheLeftButNeverTheFileName)
{
    const path_case& c = GetParam();
    set_text(model_path, sizeof model_path, c.path);
    set_sections({});
    const std::string text = pdf_text(print_pdf(c.name), "-raw");
    EXPECT_TRUE(has(text, "VELM-2D Educational Version 1.0")) << text;
    EXPECT_TRUE(has(text, "Page 1")) << text;
    // The footer prints the path between brackets. If no '[' is found, open is npos, close is npos
    // too, and the assertion catches it.
    const std::size_t open = text.find('[');
    const std::size_t close = text.find(']', open);
    ASSERT_NE(close, std::string::npos) << text;
    const std::string printed = text.substr(open + 1, close - open - 1);
    if (!c.shortened) {
        EXPECT_EQ(printed, c.path);
        return;
    }
    // The same segments, the first ones after the root given way to "...", the file kept.
    const auto was = segments(c.path), now = segments(printed);
    // Shortening replaces whole segments with "...", so the number of segments is unchanged.
    ASSERT_EQ(now.size(), was.size()) << printed;
    // Segment 0 is the empty piece before the root slash, so counting starts at 1. For
    // "/.../.../long/frame.v2e", dots ends at 3.
    std::size_t dots = 1;
    while (dots < now.size() && now[dots] == "...")
        ++dots;
    // At least one directory must have been replaced, and the last check keeps at least one
    // segment, the file name, intact.
    EXPECT_GT(dots, 1u) << printed;
    EXPECT_LT(dots, now.size()) << printed;
    // Every segment after the dots must match the original one at the same index.
    for (std::size_t i = dots; i < now.size(); ++i)
        EXPECT_EQ(now[i], was[i]) << printed;
}

// Even the too-long path is expected to keep its file name whole, since dots must stay below the
// segment count.
INSTANTIATE_TEST_SUITE_P(
    Report, FooterPaths,
    ::testing::Values(
        path_case{"short", "/home/student/frame.v2e", false},
        path_case{"long",
                  "/home/student/a rather long folder name/another long folder name/"
                  "yet another long folder name/frame.v2e",
                  true},
        path_case{"too_long_even_shortened",
                  "/home/student/a rather long folder name/another long folder name/"
                  "yet another long folder name/and one more long folder/"
                  "a file name far too long to fit beside the version and the page.v2e",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

void fifty_joints(model& m)
{
    row_of_joints(m, 50, 49);
}

// With start_page 7, the report's pages are numbered 7 and 8, and the next report then starts at
// 9.
TEST_F(ReportTest, APageBreakRepeatsTheTitleAndHeadsAndCountsFromTheStartPage)
{
    build(fifty_joints, false);
    start_page = 7;
    std::vector<std::string> monitor_pages;
    // Pins the clock and logs the monitor's page text once per header. The two-entry expectation
    // below therefore also proves that exactly two headers printed.
    set_local_time_hook([&](SYSTEMTIME* t) {
        *t = SYSTEMTIME{};
        t->wYear = 2002, t->wMonth = 3, t->wDay = 3, t->wHour = 9, t->wMinute = 7;
        char page[32] = "";
        if (print_monitor_hwnd)
            GetDlgItemText(print_monitor_hwnd, 14002, page, sizeof page);
        monitor_pages.push_back(page);
    });
    set_sections({report_joints, report_members});
    const std::string text = print_text("break");
    const auto pages = pages_of(text);
    ASSERT_EQ(pages.size(), 2u) << text;
    EXPECT_TRUE(has(pages[0], "Member Data")) << pages[0];
    EXPECT_FALSE(has(pages[0], "(continued)")) << pages[0];
    EXPECT_TRUE(has(pages[0], "Page 7")) << pages[0];
    EXPECT_TRUE(has(pages[1], "Member Data (continued)")) << pages[1];
    // The continued page repeats the member table's column heads, which are split over two lines.
    EXPECT_TRUE(has(pages[1], "Moment of")) << pages[1];
    EXPECT_TRUE(has(pages[1], "Inertia")) << pages[1];
    EXPECT_TRUE(has(pages[1], "March 3, 2002")) << "the header on the new page";
    EXPECT_TRUE(has(pages[1], "M49 ")) << pages[1];
    EXPECT_TRUE(has(pages[1], "Page 8")) << pages[1];
    // Each member once.
    for (const char* label : {"M1 ", "M30 ", "M49 "})
        EXPECT_EQ(text.find(label), text.rfind(label)) << label;
    EXPECT_EQ(monitor_pages, (std::vector<std::string>{"Page 1", "Page 8"}));
    EXPECT_EQ(start_page, 9) << "the next report starts after the last page";

    // Without a header the second page starts with the continued title.
    report_header_lines = 0;
    // This run starts at 9, left by the first run, so its second page is numbered 10.
    const auto bare = pages_of(print_text("bare"));
    ASSERT_EQ(bare.size(), 2u);
    EXPECT_FALSE(has(bare[1], "March 3, 2002")) << bare[1];
    // The first non-blank character on page two must be the start of the continued title.
    EXPECT_EQ(bare[1].find_first_not_of(" \n"), bare[1].find("Member Data (continued)"))
        << bare[1];
    EXPECT_TRUE(has(bare[1], "Page 10")) << bare[1];
}

TEST_F(ReportTest, ASectionThatCannotStartOnThePageStartsOnTheNextWithItsOwnTitle)
{
    // With more and more boundary records the member table is pushed down the page until it
    // no longer starts there: its title never stands at the foot of a page without its first
    // row.
    bool moved_to_next_page = false;
    // Joints 2 to held - 1 get supports, which adds held - 2 boundary rows and pushes the member
    // table down the page. The loop stops at the first count that moves the table to a later page.
    for (int held = 2; held <= 16 && !moved_to_next_page; ++held) {
        clear_model_counts();
        build([held](model& m) {
            row_of_joints(m, 50, 4);
            for (int j = 2; j < held; ++j)
                m.support(j, 0, 4, 0);
        }, false);
        set_sections({report_joints, report_boundaries, report_members});
        const auto pages = pages_of(print_text("sections" + std::to_string(held)));
        ASSERT_FALSE(pages.empty());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const std::size_t title = pages[p].find("Member Data");
            // Pages without the title, and pages with only the continued title, are skipped; only
            // the page where the table first starts is checked.
            if (title == std::string::npos || has(pages[p], "Member Data (continued)"))
                continue;
            // Wherever the fresh title stands, its first member row must follow it on the same
            // page.
            EXPECT_TRUE(has(pages[p].substr(title), "M1 ")) << held << " held:\n" << pages[p];
            moved_to_next_page = moved_to_next_page || p > 0;
        }
    }
    EXPECT_TRUE(moved_to_next_page) << "some joint count puts the members on the next page";
}

} // namespace
} // namespace report_test
