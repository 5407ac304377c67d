/*
 * Registers all of the program's menus and dialog templates by calling each group's register
 * function in turn, guarded so that repeated calls do nothing.
 */
#include "resources/resources.h"

void register_program_resources()
{
    // The flag is set before any group registers, so a call made again during registration returns
    // at once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    register_menu_resources();
    register_shell_dialogs();
    register_solve_dialogs();
    register_file_dialogs();
    register_units_dialog();
    register_model_dialogs();
    register_view_menus();
    register_view_dialogs();
    register_sheet_dialogs();
    register_detail_menus();
    register_browser_dialogs();
    register_selection_dialogs();
    register_report_print_dialogs();
    register_edit_tool_dialogs();
    register_report_option_dialogs();
    register_grid_dialogs();
}
