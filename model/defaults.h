#pragma once
// Defaults files beside the program, the recent-files list and the shutdown clean-up.

// mode 0 at start-up, 1 for File New.
void read_defaults_files(int mode);
void read_saved_grids();
void shutdown_cleanup();
