/*
 * Resets the program-wide preferences to their built-in defaults and, unless mode is 2, copies the
 * printing, report and confirmation settings into the working copies that the rest of the program
 * reads and changes during a run. Every folder preference starts as program_folder. The static
 * initializers below hold the same values, so the settings are usable before
 * set_preference_defaults first runs.
 */
#include "model/preferences.h"

#include "model/text_copy.h"
#include "model/ui_calls.h"

#include <cstdio>
#include <cstring>

char program_folder[folder_size] = "./";

char v2dpath[folder_size];
char save_folder[folder_size];
char scratch_folder[folder_size];
int autosave_interval = 900;
int startsound = 1;
int errorsound = 1;
int refresh = 1;
int excludeconfirm = 1;
int resultsclearwarn = 1;
int lockinconsequential = 1;
int spreaddecimal = 3;
int browsedecimal = 3;
double smallvaluezero = 1e-8;
int spreadrowht = 18;
int browserowht = 18;
int grid_header_height = 18;
int browser_header_height = 18;
int graphicslandscape = 0;
int reportcolor = 1;
int reportshade = 1;
int reportdatetime = 1;
int reportheader = 3;
int marginleft = 500, margintop = 500, marginright = 500, marginbottom = 500;
char jointprefix[prefix_size] = "N";
char memberprefix[prefix_size] = "M";

int print_landscape = 0;
int report_color = 1;
int report_shade = 1;
int report_datetime = 1;
int report_header_lines = 3;
int confirm_exclude = 1;
int warn_clear_results = 1;
int print_margins[4] = {500, 500, 500, 500};
char data_folder[folder_size];

// Copies program_folder into one of the folder tables, limited to folder_size.
static void set_folder(char* folder)
{
    copy_text(folder, folder_size, program_folder);
}

int set_preference_defaults(int mode)
{
    set_folder(v2dpath);
    set_folder(data_folder);
    set_folder(save_folder);
    set_folder(scratch_folder);
    autosave_interval = 900;
    startsound = 1;
    errorsound = 1;
    refresh = 1;
    excludeconfirm = 1;
    resultsclearwarn = 1;
    lockinconsequential = 1;
    spreaddecimal = 3;
    browsedecimal = 3;
    smallvaluezero = 1e-8;
    spreadrowht = 18;
    browserowht = 18;
    grid_header_height = 18;
    browser_header_height = 18;
    graphicslandscape = 0;
    reportcolor = 1;
    reportshade = 1;
    reportdatetime = 1;
    reportheader = 3;
    marginleft = margintop = marginright = marginbottom = 500;
    std::strcpy(jointprefix, "N");
    std::strcpy(memberprefix, "M");
    // Mode 2 resets only the preferences: the working copies, data_folder and the table fonts keep
    // their current state.
    if (mode == 2)
        return 1;

    print_landscape = graphicslandscape;
    report_color = reportcolor;
    report_shade = reportshade;
    report_datetime = reportdatetime;
    report_header_lines = reportheader;
    confirm_exclude = excludeconfirm;
    warn_clear_results = resultsclearwarn;
    print_margins[0] = marginleft;
    print_margins[1] = margintop;
    print_margins[2] = marginright;
    print_margins[3] = marginbottom;
    // data_folder is the working copy of v2dpath, so it is set only after v2dpath has been reset
    // above.
    std::strcpy(data_folder, v2dpath);
    // Runs after the preferences are set, so the fonts are rebuilt from the reset values;
    // set_preference_defaults returns 1 on both paths.
    recreate_table_fonts();
    return 1;
}
