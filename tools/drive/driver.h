#pragma once
// Runs a v2e-drive script on the whole program: its start-up, its message loop with one script
// step whenever the loop is idle, and its end.

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace drive {

struct script_line {
    int number;       // 1-based, in the script file
    std::string text;
};

// The lines of a script file ("-": standard input), without blank lines and lines starting
// with #, read as they are run: a long script takes no more memory than a short one. Standard
// input, which cannot be read twice, is held whole.
class script_reader {
public:
    // False when the file cannot be read.
    bool open(const std::string& path);
    // The next line, without taking it; false at the end, after stop() or when reading failed.
    bool peek(script_line* line);
    void take() { ahead_.reset(); }
    // No line is read any more.
    void stop() { stopped_ = true; }
    // Reading stopped at an error, before the end of the file.
    bool failed() const { return in_ && in_->bad(); }
    // The number of the last line that reports the modal windows shown ("dump shown"); 0: none.
    int last_shown_report() const { return last_shown_report_; }

private:
    bool read(script_line* line);

    std::ifstream file_;
    std::stringstream held_;
    std::istream* in_ = nullptr;
    int number_ = 0;
    std::optional<script_line> ahead_;
    bool stopped_ = false;
    int last_shown_report_ = 0;
};

// Runs the lines on the program; relative paths in them are taken from base_folder. Answers
// the exit status: 0, or 2 once a line could not be carried out (after {"error": ...}). With
// print_times, each line's wall and processor time in milliseconds goes to the standard error
// stream as {"line": N, "wall_ms": W, "cpu_ms": C}, the start line's from the start of the
// program to its first idle turn.
int run_script(script_reader& script, const std::string& base_folder, bool print_times = false);

} // namespace drive
