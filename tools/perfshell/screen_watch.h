#pragma once
// Watches an X screen from outside a program: what its pictures are, when they last changed,
// and how much processor time a process has used.

#include <cstdint>
#include <string>
#include <vector>

namespace perfshell {

// Milliseconds of the system's monotonic clock.
double now_ms();

// The processor time (user and system) a process has used so far, in milliseconds; a
// negative number when the process is gone.
double process_cpu_ms(int pid);

// The machine's load average over the last minute.
double load_average();

// Runs a command (argv) and waits for it; answers its exit status.
int run_command(const std::vector<std::string>& argv);

// The screen of the DISPLAY, grabbed whole each time it is asked.
class screen {
public:
    screen();
    ~screen();
    screen(const screen&) = delete;
    screen& operator=(const screen&) = delete;
    bool open() const { return display_ != nullptr; }
    // A hash of what the screen shows now.
    std::uint64_t picture();

private:
    void* display_ = nullptr;
};

// What one wait took: from the input to the last change of the screen before it stayed
// the same for the quiet time, and the program's processor time over the same span.
struct wait_result {
    bool settled = false;   // false: the screen did not stay the same within the time allowed
    double wall_ms = 0;
    double cpu_ms = 0;
    int changes = 0;        // how many different pictures were seen after the input
};

// Gives the input (a command such as xdotool's; none: only waits for a still screen), then
// grabs the screen until it has stayed the same for quiet_ms, at most timeout_ms.
wait_result time_wait(screen& s, int pid, const std::vector<std::string>& input, double quiet_ms,
                      double timeout_ms);

} // namespace perfshell
