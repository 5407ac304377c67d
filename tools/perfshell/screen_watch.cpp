#include "screen_watch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace perfshell {

double now_ms()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double process_cpu_ms(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return -1;
    // The command name may hold blanks: the fields are counted from its closing parenthesis.
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // After the name: state (3) ... utime (14) and stime (15).
    constexpr int utime_field = 14, first_after_name = 3;
    long long utime = 0, stime = 0;
    for (int n = first_after_name; fields >> field; ++n) {
        if (n == utime_field)
            utime = std::stoll(field);
        if (n == utime_field + 1) {
            stime = std::stoll(field);
            break;
        }
    }
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double load_average()
{
    std::ifstream in("/proc/loadavg");
    double one = -1;
    in >> one;
    return one;
}

int run_command(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return 0;
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

screen::screen() : display_(XOpenDisplay(nullptr)) {}

screen::~screen()
{
    if (display_)
        XCloseDisplay(static_cast<Display*>(display_));
}

std::uint64_t screen::picture()
{
    auto* d = static_cast<Display*>(display_);
    const Window root = DefaultRootWindow(d);
    XWindowAttributes a{};
    XGetWindowAttributes(d, root, &a);
    XImage* image = XGetImage(d, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image)
        return 0;
    // FNV-1a over the rows (a row may be padded past its pixels).
    constexpr std::uint64_t fnv_offset = 1469598103934665603ULL, fnv_prime = 1099511628211ULL;
    std::uint64_t hash = fnv_offset;
    const size_t row_bytes = size_t(image->width) * size_t(image->bits_per_pixel) / 8;
    for (int y = 0; y < image->height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(image->data) + size_t(y) * size_t(image->bytes_per_line);
        for (size_t x = 0; x < row_bytes; x += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            for (size_t b = 0; b < sizeof word && x + b < row_bytes; ++b)
                word |= std::uint64_t(row[x + b]) << (8 * b);
            hash = (hash ^ word) * fnv_prime;
        }
    }
    XDestroyImage(image);
    return hash;
}

wait_result time_wait(screen& s, int pid, const std::vector<std::string>& input, double quiet_ms,
                      double timeout_ms)
{
    wait_result r;
    std::uint64_t last = s.picture();
    const double cpu_before = process_cpu_ms(pid);
    const double start = now_ms();
    run_command(input);
    double changed_at = start;
    double cpu_at_change = cpu_before;
    // A grab takes some milliseconds of its own; between grabs the watcher sleeps a little so
    // that it does not take the processor the program needs.
    constexpr auto between_grabs = std::chrono::milliseconds(2);
    for (;;) {
        const std::uint64_t shown = s.picture();
        const double t = now_ms();
        if (shown != last) {
            last = shown;
            changed_at = t;
            cpu_at_change = process_cpu_ms(pid);
            ++r.changes;
        } else if (t - changed_at >= quiet_ms) {
            r.settled = true;
            break;
        }
        if (t - start > timeout_ms)
            break;
        std::this_thread::sleep_for(between_grabs);
    }
    r.wall_ms = changed_at - start;
    r.cpu_ms = cpu_at_change - cpu_before;
    return r;
}

} // namespace perfshell
