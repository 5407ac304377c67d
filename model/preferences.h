#pragma once
// Program-wide settings: built-in defaults set at start-up, with working copies for the
// printing, report and confirmation settings that the program changes during a run.

constexpr int folder_size = 1000;
constexpr int prefix_size = 20;

extern char program_folder[folder_size]; // current directory at start-up, ends in '/'

// Preferences.
extern char v2dpath[folder_size];
extern char save_folder[folder_size];    // savepath
extern char scratch_folder[folder_size]; // scratchpath
extern int autosave_interval;            // autosave, seconds; 0 = off
extern int startsound;
extern int errorsound;
extern int refresh;
extern int excludeconfirm;
extern int resultsclearwarn;
extern int lockinconsequential;
extern int spreaddecimal;
extern int browsedecimal;
extern double smallvaluezero;
extern int spreadrowht;
extern int browserowht;
extern int grid_header_height;
extern int browser_header_height;
extern int graphicslandscape;
extern int reportcolor;
extern int reportshade;
extern int reportdatetime;
extern int reportheader;
extern int marginleft, margintop, marginright, marginbottom;
extern char jointprefix[prefix_size];
extern char memberprefix[prefix_size];

// Working copies.
extern int print_landscape;
extern int report_color;
extern int report_shade;
extern int report_datetime;
extern int report_header_lines;
extern int confirm_exclude;
extern int warn_clear_results;
extern int print_margins[4]; // left, top, right, bottom, thousandths of an inch
extern char data_folder[folder_size];

int set_preference_defaults(int mode);



