// Times a wait of the program in real windows from outside it: gives an input (a command,
// xdotool's for keys), watches the DISPLAY's screen until it stays the same, and prints the
// time from the input to the screen's last change, the program's processor time over it, the
// number of pictures seen and the load of the machine, as one line of JSON.
//
// usage: v2e-perfshell PID QUIET_MS TIMEOUT_MS -- INPUT COMMAND...
//   PID is the program's process (for its processor time). Exits 1 when the screen did not
//   settle within TIMEOUT_MS, 2 on a wrong use or without a DISPLAY.

#include "perfshell/screen_watch.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    constexpr int fixed_arguments = 5; // program, pid, quiet, timeout, "--"
    if (argc < fixed_arguments || std::strcmp(argv[4], "--") != 0) {
        std::fprintf(stderr, "usage: v2e-perfshell PID QUIET_MS TIMEOUT_MS -- INPUT COMMAND...\n");
        return 2;
    }
    const int pid = std::atoi(argv[1]);
    const double quiet = std::atof(argv[2]);
    const double timeout = std::atof(argv[3]);
    std::vector<std::string> input(argv + fixed_arguments, argv + argc);
    perfshell::screen screen;
    if (!screen.open()) {
        std::fprintf(stderr, "v2e-perfshell: cannot open the display\n");
        return 2;
    }
    const double load = perfshell::load_average();
    const perfshell::wait_result r = perfshell::time_wait(screen, pid, input, quiet, timeout);
    std::printf("{\"settled\": %s, \"wall_ms\": %.1f, \"cpu_ms\": %.1f, \"pictures\": %d, \"load\": %.2f}\n",
                r.settled ? "true" : "false", r.wall_ms, r.cpu_ms, r.changes, load);
    return r.settled ? 0 : 1;
}
