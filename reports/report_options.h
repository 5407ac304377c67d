#pragma once
// The options of the printed report that live for the run: the next report's first page, the
// sections to print and the page of the report under way.

// The start page a typed text asks for: its leading integer; 1 when that is 0 or less, does
// not fit an int or the text holds no number.
int start_page_from_text(const char* text);
// The report section that prints a table (160 the global parameters, a sheet's or a browser's
// id); 0 for any other id.
int report_section_of_table(int table_id);
// The first entry of a one-table section list: it names no section, so the table's section
// starts one empty row below the top of the page.
constexpr int header_lines_entry = 7580;

extern int start_page;

// ---- Sections and page of the printed report ------------------------------------------------
// Section ids, those of the report dialog's check boxes, in the order they print.
constexpr int report_global = 7583;
constexpr int report_joints = 7584;
constexpr int report_boundaries = 7585;
constexpr int report_members = 7586;
constexpr int report_joint_loads = 7597;
constexpr int report_point_loads = 7598;
constexpr int report_dist_loads = 7603;
constexpr int report_displacements = 7599;
constexpr int report_reactions = 7600;
constexpr int report_member_forces = 7601;
constexpr int report_member_deflections = 7602;
// The entry that ends every section list (never printed).
constexpr int report_end_entry = 7582;
constexpr int report_section_slots = 16;
// The sections to print, ended by report_end_entry; report_section_count counts the end entry.
extern int report_sections[report_section_slots];
extern int report_section_count;
// The page of the report under way: report_page_units logical units across (isotropic), and
// the device size of the area between the margins.
extern int report_page_units;
extern int report_viewport_width;
extern int report_viewport_height;
