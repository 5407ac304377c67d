#pragma once
// Watches an X screen from outside a program: what its pictures are, when they last changed,
// and how much processor time a process has used.

#include <cstddef>
#include <cstdint>
#include <functional>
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

// A hash of a picture's bytes, rows of row_bytes each stride bytes apart (a row may be padded
// past its pixels).
std::uint64_t picture_hash(const unsigned char* data, std::size_t rows, std::size_t row_bytes, std::size_t stride);

// The screen of the DISPLAY, grabbed whole each time it is asked. The server copies it into
// memory shared with the watcher when it can: sent through the connection instead, a grab of
// a large screen holds the server for milliseconds, and the program watched waits behind it
// for every reply it needs to draw.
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
    void share_with_server();
    void* display_ = nullptr;
    void* shared_ = nullptr;   // the picture in shared memory (nullptr: grabbed through the connection)
    void* segment_ = nullptr;  // its segment, as the server knows it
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
// grabs the screen until it has stayed the same for quiet_ms, at most timeout_ms. After an
// input the quiet time counts from the first change: a program that shows nothing for longer
// than it has not answered yet.
wait_result time_wait(screen& s, int pid, const std::vector<std::string>& input, double quiet_ms,
                      double timeout_ms);
// The same with the pictures of any source (a hash of what it shows now).
wait_result time_wait(const std::function<std::uint64_t()>& picture, int pid,
                      const std::vector<std::string>& input, double quiet_ms, double timeout_ms);

} // namespace perfshell
