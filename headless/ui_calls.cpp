// The calls of model/ui_calls.h for a program without windows: the command-line tools and the
// model and engine tests. There is nothing to refresh, redraw or place; errors and messages go
// to the standard error stream and into file_prompt_log; a question takes file_prompt_answer.
#include "model/sheet_ids.h"
#include "model/ui_calls.h"

#include "headless/ui_log.h"
#include "model/records.h"
#include "model/results.h"
#include "model/sort.h"
#include "resources/error_messages.h"

#include <cstdio>

std::vector<file_prompt_shown> file_prompt_log;
int file_prompt_answer = 1;

int start_page = 1;
double size_factor = 1.0;
int reopen_browser_list[reopen_browser_slots] = {browser_reactions};
int reopen_browser_count = 1;

void refresh_all_windows(int) {}
void refresh_other_windows() {}
void reopen_default_view() {}
void set_status_picture(int) {}
void update_frame_caption() {}
void update_recent_files_menu() {}

void show_error_dialog()
{
    show_error_dialog_noting(nullptr);
}

void show_error_dialog_noting(const char* note)
{
    if (pending_error == 0)
        return;
    print_error_message(stderr, pending_error, error_arg1, error_arg2);
    if (note)
        std::fprintf(stderr, "%s\n", note);
    error_entry_text[0] = '\0';
    pending_error = 0;
}

int show_file_prompt(const char* text, const char* caption, file_prompt_kind kind)
{
    file_prompt_log.push_back({text, caption, kind});
    std::fprintf(stderr, "%s%s%s\n", caption, *caption ? ": " : "", text);
    return kind == prompt_warning_yes_no ? file_prompt_answer : 1;
}

void show_sort_not_available()
{
    file_prompt_log.push_back({sort_not_available_text, "", prompt_warning});
    std::fprintf(stderr, "%s\n", sort_not_available_text);
}

void close_splash_window() {}

// The question's default is to go on: the results are cleared.
int clear_results(int)
{
    if (!results_present)
        return 1;
    results_present = 0;
    reopen_browser_count = 0;
    free_results();
    return 1;
}

void show_wait_cursor() {}
void restore_cursor() {}

void show_memory_error(const char* text)
{
    std::fprintf(stderr, "Memory Error: %s\n", text);
}

int close_frame_window()
{
    return 0;
}

void save_view_unselect_lists() {}
void restore_view_unselect_lists() {}
void reset_tool_settings() {}
void scale_boundary_tool_springs(double, double) {}
void build_about_author() {}
void set_view_colours(int) {}
void place_panels_from_frame() {}
void recreate_table_fonts() {}
