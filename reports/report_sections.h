#pragma once
// The printed report: the sections of the model data and of the results as paged, ruled
// tables on a printer DC, with the page header, the page footer and the page breaks.
// The DC is set up by the print job (reports/report_job.h): the document and its first page
// started, the isotropic page of report_page_units across between the margins.
#include "platform/types.h"

// Prints report_sections[0 .. report_section_count - 2] from top; left and right are the
// table's bounds in logical units. Row mode 0 prints every row, 1 the rows
// print_first_row..print_last_row. Returns as soon as print_abort or print_error is set; a
// complete report writes y + 10 to *y_out, prints the footer of its last page (without
// ending that page) and sets start_page past its last page.
void print_report_sections(HDC dc, int left, int top, int right, int* y_out, int row_mode);

// The page header of mode 3 (three lines), 1 (one line) at *y; *y := the first free line
// below it.
void print_page_header(HDC dc, int left, int right, int* y, int mode);
// The footer of page number page: the double rule, the program and version, the model path
// (shortened to fit) and "Page N".
void print_page_footer(HDC dc, int footer_reserve, int left, int top, int right, int page);
// Makes room for needed logical units at *y: when they do not fit above the footer, ends the
// page with its footer, starts the next (*page + 1) and prints its header (header_mode not 0).
void report_page_break(HDC dc, int* y, int needed, int* page, int top, int left, int right,
                       int footer_reserve, int header_mode);

// A text cell between x1 and x2 at y, trimmed, in the small font or shortened with "..."
// when too wide.
void print_label_cell(HDC dc, const char* text, int x1, int x2, int y);
// A number cell (input formatting) between x1 and x2 at y.
void print_number_cell(HDC dc, double value, int x1, int x2, int y);
// text without its leading blanks (mode 0), trailing blanks (1) or both (2), in one static
// buffer that the next call overwrites.
const char* trim_label(const char* text, int mode);

// 1 while the report's current page is started and not yet ended (set by the print job for
// the first page, kept by report_page_break), so that no page is ended twice.
extern int report_page_open;
