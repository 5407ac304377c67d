#pragma once
// Defaults files beside the program, the recent-files list and the shutdown clean-up.
// Files (in program_folder): "%s_glob2de.def" global parameters, "%s_un2ded.def" units,
// "%s_mem2ded.def" settings of the last run, "%s_gw2de.def" column widths, "%sfilesed.def"
// recent files, "%s_dg2ded.def" drawing-grid defaults, "%s_sgrid2d.fil" saved grids.
#include <string>

// Settings of the last run ("%s_mem2ded.def"). The graphic print scales and the title-block
// option belong to the graphic print dialog; the Apply choices (1 all selected items, 0 by
// clicking) to the graphic-editing tools.
extern double symbol_scale;
extern double text_scale;
extern int print_title_block;
extern int start_open_global; // read and written back; nothing else uses it
enum tool_apply_slot { apply_boundary_tool, apply_joint_load_tool, apply_dist_load_tool,
                       apply_point_load_tool, apply_member_tool, tool_apply_slots };
extern int tool_apply_all[tool_apply_slots];
extern int mem_reserved_value;
extern int delete_by_criteria; // 1 delete by criteria, 0 by clicking

// Coordinates closer than this (inches) are one joint when models are merged.
extern double merge_tolerance;

// Defaults of new model views.
constexpr int plot_opt_default_count = 100;
extern int diagram_px_default;
extern int reaction_px_default;
extern int reaction_decimals_default;
extern double rotate_step_default;
extern double zoom_step_default;
extern double view_len_factor_default;
extern double view_reserved_real_defaults[2];
extern int reserved_int6;
extern int plot_opt_defaults[plot_opt_default_count];

// mode 0 at start-up, 1 for File New.
void read_defaults_files(int mode);
void read_recent_files();
void write_recent_files();
void set_grid_width_defaults();
void read_saved_grids();
void shutdown_cleanup();

// Writers of the files that dialogs save; each returns 1 when the file was written (a file
// that cannot be created is skipped without a message).
int write_global_defaults();      // title, designer, notes and sections of the model
int write_unit_defaults();        // units_chosen, units_extra_flag, consistent_units
int write_last_run_settings();    // "%s_mem2ded.def"
int write_column_widths();        // "%s_gw2de.def"
// Puts count widths of a sheet or browser into its saved width row (the first slot with its
// id, else a slot that no table uses), so that write_column_widths writes them.
void set_saved_column_widths(int id, const int* widths, int count);
int write_draw_grid_defaults();   // draw_grid_defaults
int write_saved_grids();          // draw_grid_list[0 .. draw_grid_count - 1]

std::string program_file(const char* name); // program_folder + name
