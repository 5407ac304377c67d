#include "reports/report_options.h"

int start_page = 1;

// ---- Sections and page of the printed report ------------------------------------------------
int report_sections[report_section_slots] = {report_end_entry};
int report_section_count = 1;
int report_page_units = 650;
int report_viewport_width = 0;
int report_viewport_height = 0;
