#pragma once
// Start-up, the single-instance check, the splash window, the frame timer and the message loop.

#include "platform/types.h"

// file_version, untitled_name and model_path belong to the model file; timer_ticks to the
// automatic backup it drives.
#include "model/autosave.h"
#include "model/file.h"

// Program constants, set by init_program_constants.
constexpr int app_title_size = 100;
extern char app_title[app_title_size];        // "VELM-2D Educational"
extern char display_version[20];              // "1.0"
extern char help_path[1000];                  // program_folder + "velm2de.hlp"
constexpr int menu_pos_window = 10;
constexpr int menu_pos_results = 9;
constexpr int menu_count_maximised = 12;

// Shell globals, alive for the whole run.
extern HINSTANCE app_instance;
extern HWND frame_hwnd;
extern HWND mdi_client_hwnd;
extern HWND splash_hwnd;       // nullptr when no splash is shown
extern HACCEL frame_accel;
extern HWND edit_dialog_hwnd;  // the open graphic-editing tool dialog, or nullptr
extern int screen_width;
extern int screen_height;
constexpr UINT_PTR frame_timer = 875;
constexpr UINT frame_timer_ms = 500;
// The splash closes once timer_ticks / 2 exceeds this: at the 22nd tick.
constexpr uint32_t splash_seconds = 10;

// The frame's creation width (800, or the screen width on narrower screens); dialogs that
// centre themselves over the frame's first place use it.
extern int frame_create_width;

// The frame's first place: 800 x 600 centred on the screen, or the whole screen in a direction
// where it does not fit.
struct frame_place {
    int x, y, width, height;
};
frame_place frame_start_place(int screen_w, int screen_h);

void init_program_constants();
// The program's own module handle, never null.
HINSTANCE program_module();
void register_window_classes();
LRESULT splash_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Removes and dispatches every waiting message through the MDI keys and the frame's
// accelerators, without the modeless dialogs; answers 0.
int pump_messages();
// Destroys the splash window when it is shown and lets the MDI client repaint.
void close_splash_window();

// The whole run: start-up, the message loop and the release of the drawing resources.
// command_line is the text after the program's name.
int WinMain(HINSTANCE instance, HINSTANCE previous, char* command_line, int show_command);

// The part of start-up before the message loop (steps 1 to 18): 0 when the program must end
// at once (a second copy, the splash class refused), 1 when the loop should run. Tests call
// it, then drive the loop themselves, then end_program.
int start_program(HINSTANCE instance, const char* command_line);
// The message loop of the frame, until WM_QUIT; answers the quit code.
int run_message_loop();
// After the loop: the splash picture, then the pens and brushes, the fonts and the bitmaps.
void end_program();
