// The plain rules behind the report dialogs: the start page typed and the section of a table.
#include "reports/report_options.h"

#include <gtest/gtest.h>

namespace {

TEST(StartPageFromText, TheLeadingNumberOrOne)
{
    struct row { const char* typed; int page; };
    const row rows[] = {{"7", 7},    {" 12", 12},  {"3 pages", 3},         {"0", 1},
                        {"-5", 1},   {"", 1},      {"abc", 1},             {"2147483647", 2147483647},
                        {"2147483648", 1},         {"-99999999999999999999", 1}, {"+4", 4}};
    for (const row& r : rows)
        EXPECT_EQ(start_page_from_text(r.typed), r.page) << '"' << r.typed << '"';
}

TEST(ReportSectionOfTable, EveryTableHasItsSection)
{
    struct row { int table; int section; };
    const row rows[] = {{160, 7583}, {550, 7584}, {570, 7585}, {580, 7586}, {610, 7597}, {620, 7598},
                        {635, 7603}, {710, 7599}, {720, 7600}, {760, 7601}, {780, 7602},
                        {0, 0},      {600, 0},    {7583, 0}};
    for (const row& r : rows)
        EXPECT_EQ(report_section_of_table(r.table), r.section) << r.table;
}

} // namespace
