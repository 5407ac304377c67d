#include "reports/report_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>

int start_page_from_text(const char* text)
{
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    if (errno == ERANGE || value <= 0 || value > INT_MAX)
        return 1;
    return int(value);
}

int report_section_of_table(int table_id)
{
    struct table_section { int table; int section; };
    static constexpr table_section map[] = {
        {160, report_global},        {550, report_joints},       {570, report_boundaries},
        {580, report_members},       {610, report_joint_loads},  {620, report_point_loads},
        {635, report_dist_loads},    {710, report_displacements}, {720, report_reactions},
        {760, report_member_forces}, {780, report_member_deflections}};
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
