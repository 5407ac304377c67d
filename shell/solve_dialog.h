#pragma once
// The Solve command, the solution dialog SOLVEDLG, clearing the results and the question
// about locked instabilities.

#include "model/autosave.h"
#include "model/ui_calls.h"
#include "platform/types.h"

extern int solve_running; // 1 while the analysis runs
extern int locks_logged;  // the last solve locked unstable directions (kept by the engine)
extern int solve_cancel;  // the user asked the running analysis to stop
// The open solution dialog and its progress bar, nullptr when none.
extern HWND solve_dialog;
extern HWND solve_progress_bar;

// 1 when the change may go on (no results, or the user agreed to clear them), 0 when refused.
int clear_results(int mode);
BOOL clear_results_enum_proc(HWND window, LPARAM mode);
// The frame's command 196.
void solve_command();
INT_PTR solve_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR results_warn_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void report_locked_instabilities();
// Polled by the analysis: lets the dialog's Cancel be pressed; 1 (pending_error error_solve_cancelled) once it
// was.
int check_solve_cancel();
// Greys or enables the Results menu and its items and the Select Results button.
void set_results_commands(int enabled);
