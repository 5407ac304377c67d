/*
 * Holds the report options that last for the run, with two helpers. One turns typed start page
 * text into a positive page number. The other finds the report section that prints a table by a
 * linear search of a fixed table.
 */
#include "reports/report_options.h"
#include "model/sheet_ids.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>

int start_page_from_text(const char* text)
{
    errno = 0;
    // strtol skips leading spaces and stops at the first non-digit: "12abc" gives 12, while "-3"
    // and "abc" give 1.
    const long value = std::strtol(text, nullptr, 10);
    if (errno == ERANGE || value <= 0 || value > INT_MAX)
        return 1;
    return int(value);
}

int report_section_of_table(int table_id)
{
    struct table_section { int table; int section; };
    static constexpr table_section map[] = {
        {160, report_global},        {sheet_joints, report_joints},       {sheet_boundaries, report_boundaries},
        {sheet_members, report_members},       {sheet_joint_loads, report_joint_loads},  {sheet_point_loads, report_point_loads},
        {sheet_dist_loads, report_dist_loads},    {browser_deflections, report_displacements}, {browser_reactions, report_reactions},
        {browser_member_forces, report_member_forces}, {browser_member_deflections, report_member_deflections}};
    for (const table_section& row : map)
        if (row.table == table_id)
            return row.section;
    return 0;
}

int start_page = 1;

// ---- Sections and page of the printed report ------------------------------------------------
int report_sections[report_section_slots] = {report_end_entry};
int report_section_count = 1;
int report_page_units = 650;
int report_viewport_width = 0;
int report_viewport_height = 0;
