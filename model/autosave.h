#pragma once
// The automatic backup: "%s__edauto.tmp" in save_folder, written by the frame's timer and
// offered for recovery at the next start.
#include <cstdint>
#include <string>

// Frame-timer ticks (500 ms each) since the frame was created; the frame counts them.
extern uint32_t timer_ticks;
// The second (timer_ticks / 2) of the previous backup; 0 when the frame is created and
// before every solve.
extern uint32_t autosave_last_second;
// 1 while a solve runs: the automatic backup waits meanwhile.
extern int autosave_suspended;

std::string autosave_path();
// The name the backup takes at a normal exit: bak in place of tmp.
std::string autosave_bak_path();

void autosave_tick();
// Returns 1 when the backup was read as the current model.
int recover_autosave();
