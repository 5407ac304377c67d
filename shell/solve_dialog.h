#pragma once
// Browsers to reopen after the next successful solve.
constexpr int reopen_browser_slots = 4;
extern int reopen_browser_list[reopen_browser_slots];
extern int reopen_browser_count;

// 1 while a solve runs: the automatic backup waits meanwhile.
extern int autosave_suspended;

// Clears the results before a change of the model; 1 when the change may go on, 0 when
// the user refused.
int clear_results(int mode);
