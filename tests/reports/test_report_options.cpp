// The plain rules behind the report dialogs: the start page typed and the section of a table.
#include "reports/report_options.h"
#include "model/sheet_ids.h"

#include <gtest/gtest.h>

namespace {

// start_page_from_text reads the leading integer, skipping leading blanks and accepting '+'. Zero,
// negatives, empty or non-numeric text, and values above 2147483647 all give 1.
TEST(StartPageFromText, TheLeadingNumberOrOne)
{
    struct row { const char* typed; int page; };
    const row rows[] = {{"7", 7},    {" 12", 12},  {"3 pages", 3},         {"0", 1},
                        {"-5", 1},   {"", 1},      {"abc", 1},             {"2147483647", 2147483647},
                        {"2147483648", 1},         {"-99999999999999999999", 1}, {"+4", 4}};
    for (const row& r : rows)
        EXPECT_EQ(start_page_from_text(r.typed), r.page) << '"' << r.typed << '"';
}

// Maps each sheet or browser id to its report section. Ids with no section give 0, including 0,
// 600 and the section number 7583 itself.
TEST(ReportSectionOfTable, EveryTableHasItsSection)
{
    struct row { int table; int section; };
    const row rows[] = {{160, 7583},
                        {sheet_joints, 7584},
                        {sheet_boundaries, 7585},
                        {sheet_members, 7586},
                        {sheet_joint_loads, 7597},
                        {sheet_point_loads, 7598},
                        {sheet_dist_loads, 7603},
                        {browser_deflections, 7599},
                        {browser_reactions, 7600},
                        {browser_member_forces, 7601},
                        {browser_member_deflections, 7602},
                        {0, 0},
                        {600, 0},
                        {7583, 0}};
    for (const row& r : rows)
        EXPECT_EQ(report_section_of_table(r.table), r.section) << r.table;
}

} // namespace
