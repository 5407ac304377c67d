#pragma once
// Runs a v2e-drive script on the whole program: its start-up, its message loop with one script
// step whenever the loop is idle, and its end.

#include <string>
#include <vector>

namespace drive {

struct script_line {
    int number;       // 1-based, in the script file
    std::string text;
};

// The lines of a script file ("-": standard input), without blank lines and lines starting
// with #. False when the file cannot be read.
bool read_script(const std::string& path, std::vector<script_line>* lines);

// Runs the lines on the program; relative paths in them are taken from base_folder. Answers
// the exit status: 0, or 2 once a line could not be carried out (after {"error": ...}). With
// print_times, each line's wall and processor time in milliseconds goes to the standard error
// stream as {"line": N, "wall_ms": W, "cpu_ms": C}, the start line's from the start of the
// program to its first idle turn.
int run_script(const std::vector<script_line>& lines, const std::string& base_folder,
               bool print_times = false);

} // namespace drive
