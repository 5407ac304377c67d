#pragma once
// Everything the model and the analysis tell or ask the user interface. The windows define
// these calls for the program (shell/ui_calls.cpp and the window files named below); the
// headless definition (headless/ui_calls.cpp) serves the command-line tools and the model and
// engine tests: no windows to refresh, errors and messages on the standard error stream,
// questions answered with their default.

// --- refreshing the windows -------------------------------------------------------------------

// Sends WM_MODEL_CHANGED to every window below the MDI client, first rebuilding the
// unit-labelled headings when rebuild_headings is 1 (shell/mdi.cpp).
void refresh_all_windows(int rebuild_headings);
// The same to every window but the active MDI child (shell/mdi.cpp).
void refresh_other_windows();
// Destroys every MDI child and opens one Model View filling the MDI client, after a model file
// was read (shell/mdi.cpp).
void reopen_default_view();
// The solved-state picture of the status area: STATICYES when results_yes is 1, else
// STATICNO (shell/status_area.cpp).
void set_status_picture(int results_yes);
// The frame's caption from frame_caption, and the recent-files items of the File menu from
// recent_paths (shell/recent_menu.cpp).
void update_frame_caption();
void update_recent_files_menu();

// --- errors, messages and questions ------------------------------------------------------------

// Shows the pending error (message pending_error with its hint, error_arg1, error_arg2 and
// error_entry_text) and clears pending_error and error_entry_text; nothing when no error is
// pending (shell/error_dialog.cpp).
void show_error_dialog();
// The same with one more line, note, below the hint; show_error_dialog when note is null.
void show_error_dialog_noting(const char* note);

enum file_prompt_kind { prompt_error, prompt_information, prompt_warning_yes_no, prompt_warning };
// A message box of the model files, the backup and undo, owned by the MDI client: an error, an
// information or a warning with OK, or a warning with Yes and No. Returns 1 for OK or Yes, 0
// for No.
int show_file_prompt(const char* text, const char* caption, file_prompt_kind kind);
// "Sorry, sorting is not available here!" (sort_not_available_text) in a warning box with an
// empty caption.
void show_sort_not_available();
// Closes the splash window, if it is still up, and repaints the MDI client (shell/startup.cpp).
void close_splash_window();

// The question before a change throws the results away (RESULTSWARNDLG when the warning
// preference is on), then the clearing itself: the results arrays, the browsers and detail
// windows. 1 when the change may go on, 0 when the user refused (shell/solve_dialog.cpp).
int clear_results(int mode);

// The wait cursor while a long model operation runs, and the cursor shown before it.
void show_wait_cursor();
void restore_cursor();

// The window side of alloc_failure: the message under "Memory Error" with the error icon,
// owner the frame; then closing every MDI child and the frame, whose destruction runs the
// shutdown clean-up. close_frame_window returns 0 when there is no frame to close.
void show_memory_error(const char* text);
int close_frame_window();

// --- the state the views and panels keep ---------------------------------------------------------

// Every Model View keeps its unselected joints and members by label across a reload of the
// model (undo, redo) and takes them back afterwards (shell/relabel.cpp).
void save_view_unselect_lists();
void restore_view_unselect_lists();
// The remembered settings of the graphic-editing tools back to their initial state (File
// New), and the boundary tool's spring values scaled by a change of units
// (views/edit_tools.cpp).
void reset_tool_settings();
void scale_boundary_tool_springs(double translational, double rotational);
// Start-up steps of allocate_model_arrays: the About box's author line (shell/about.cpp), the
// view colour set for a white (0) or black (1) background (views/view_colours.cpp), and the
// Data Entry and Results panels placed from the frame window's rectangle.
void build_about_author();
void set_view_colours(int black);
void place_panels_from_frame();
// The sheet and browser fonts made again from the row-height preferences
// (shell/draw_resources.cpp).
void recreate_table_fonts();

// Window state that clearing the model resets: the first page number of the printed report
// (reports/report_options.cpp), the scale of pixel sizes on the printer
// (views/view_colours.cpp) and the results browsers to reopen after the next solve
// (shell/solve_dialog.cpp).
extern int start_page;
extern double size_factor;
constexpr int reopen_browser_slots = 4;
extern int reopen_browser_list[reopen_browser_slots];
extern int reopen_browser_count;
