#pragma once
// The frame window: its children and their layout, the status-bar help, the program-wide
// commands and their forwarding to the active MDI child, and the end of the program.

#include "platform/types.h"

// The program's private messages.
constexpr UINT WM_GRID_COMMIT = 0x8002;   // the cell editor asks its sheet to commit
constexpr UINT WM_MODEL_CHANGED = 0x8005; // a window rebuilds itself from the model
constexpr UINT WM_SOLVE_START = 0x8006;   // the solve dialog starts the analysis
constexpr UINT WM_OPEN_FILE = 0x8007;     // the frame opens the file named by lParam

// The frame's children, measured once when the frame is made.
extern HWND main_toolbar_hwnd;
extern HWND context_toolbar_hwnd;
extern HWND view_select_hwnd;
extern HWND status_area_hwnd;
extern HWND status_bar_hwnd;
extern HWND status_picture_area_hwnd;
extern HWND status_picture;
extern int toolbar_height;
extern int toolbars_height;
extern int status_bar_height;
constexpr int status_picture_width = 100;
constexpr int status_parts_count = 3;
extern int program_closing;

LRESULT frame_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT mdi_client_subclass_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// key: the virtual-key code of a letter pressed with Ctrl and Alt.
void ctrl_alt_shortcut(int key);

// The frame's layout of its children, as WM_SIZE does it.
void layout_frame_children(HWND frame);
// The right edges of the status bar's three parts for a frame client width.
void status_part_edges(int client_width, int edges[status_parts_count]);
// Puts "%s - [%s]" with the program's title and the model's path on the frame.
void set_frame_caption();
// Destroys every MDI child, from a list taken first.
void destroy_all_mdi_children();
// The active MDI child, or nullptr.
HWND active_mdi_child();
