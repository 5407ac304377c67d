#pragma once
// The program's resources held in code: menus, accelerators and dialog templates, registered
// with the window layer by name at start-up. Pictures, cursors and sounds are files embedded
// from resources.qrc.

inline constexpr const char main_menu_name[] = "MAIN_VELM3D_MENU";

// Registers every table below once; safe to call again.
void register_program_resources();

void register_menu_resources();
void register_shell_dialogs();
void register_solve_dialogs();
void register_file_dialogs();
void register_units_dialog();
void register_model_dialogs();
void register_view_menus();
void register_view_dialogs();
void register_sheet_dialogs();
void register_detail_menus();
void register_browser_dialogs();
void register_selection_dialogs();
void register_report_print_dialogs();
void register_edit_tool_dialogs();
void register_report_option_dialogs();
void register_grid_dialogs();
