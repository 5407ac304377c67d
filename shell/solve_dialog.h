#pragma once
// Browsers to reopen after the next successful solve.
constexpr int reopen_browser_slots = 4;
extern int reopen_browser_list[reopen_browser_slots];
extern int reopen_browser_count;
