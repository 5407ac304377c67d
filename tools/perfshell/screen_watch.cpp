/*
 * Measures how long a program takes to react to input by watching the X root window until its
 * pixels stop changing. screen grabs the root window and reduces each grab to a 64-bit hash. It
 * uses a shared-memory segment when the server can attach one, and otherwise pulls the pixels over
 * the connection. time_wait takes a baseline grab, runs the input command, then polls the hashes
 * until they have held still for quiet_ms or the timeout passes. It reports the wall time and the
 * process's CPU time up to the last change it saw.
 */
#include "screen_watch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace perfshell {

double now_ms()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Sums user and system time, fields 14 and 15, and converts clock ticks to milliseconds: utime 150
// and stime 50 at 100 ticks per second give 2000 ms. Returns -1 when the file cannot be read.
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
    // Skipping the parenthesis and the blank after it makes the first token the state, field 3.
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
    // The first value in the file is the one-minute load; -1 stays when the file cannot be read.
    double one = -1;
    in >> one;
    return one;
}

// Blocks until the child ends and returns its exit status, or -1 if it did not exit normally. An
// empty argv runs nothing and counts as success.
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
        // Reached only when exec fails; _exit leaves the parent's copied stdio buffers and exit
        // handlers alone.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Rows start stride bytes apart, so padding past row_bytes never enters the hash. With row_bytes
// 10, each row gives one full word and then one word holding 2 bytes and 6 zeros.
std::uint64_t picture_hash(const unsigned char* data, std::size_t rows, std::size_t row_bytes, std::size_t stride)
{
    // FNV-1a over the rows' 64-bit words, the last one of a row filled up with zeros.
    constexpr std::uint64_t fnv_offset = 1469598103934665603ULL, fnv_prime = 1099511628211ULL;
    std::uint64_t hash = fnv_offset;
    for (std::size_t y = 0; y < rows; ++y) {
        const unsigned char* row = data + y * stride;
        std::size_t x = 0;
        for (; x + sizeof(std::uint64_t) <= row_bytes; x += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, row + x, sizeof word);
            hash = (hash ^ word) * fnv_prime;
        }
        if (x < row_bytes) {
            std::uint64_t word = 0;
            std::memcpy(&word, row + x, row_bytes - x);
            hash = (hash ^ word) * fnv_prime;
        }
    }
    return hash;
}

namespace {

std::uint64_t image_hash(const XImage* image)
{
    // For example, a width of 1920 at 32 bits per pixel gives 7680 bytes, which may be less than
    // bytes_per_line.
    const size_t row_bytes = size_t(image->width) * size_t(image->bits_per_pixel) / 8;
    return picture_hash(reinterpret_cast<const unsigned char*>(image->data), size_t(image->height), row_bytes,
                        size_t(image->bytes_per_line));
}

// A server elsewhere refuses the memory of this machine: the attachment's error is noted
// here instead of ending the watcher.
bool g_attach_failed = false;
int note_attach_error(Display*, XErrorEvent*)
{
    g_attach_failed = true;
    // Returning 0 lets Xlib carry on after the error.
    return 0;
}

} // namespace

screen::screen() : display_(XOpenDisplay(nullptr))
{
    // Without shared memory the pictures come through the connection.
    if (display_)
        share_with_server();
}

void screen::share_with_server()
{
    auto* d = static_cast<Display*>(display_);
    if (!XShmQueryExtension(d))
        return;
    const int s = DefaultScreen(d);
    XWindowAttributes a{};
    XGetWindowAttributes(d, DefaultRootWindow(d), &a);
    auto* info = new XShmSegmentInfo{};
    XImage* image = XShmCreateImage(d, DefaultVisual(d, s), unsigned(DefaultDepth(d, s)), ZPixmap, nullptr, info,
                                    unsigned(a.width), unsigned(a.height));
    if (!image) {
        delete info;
        return;
    }
    // Sized from bytes_per_line so that the server's row padding fits.
    info->shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(image->height), IPC_CREAT | 0600);
    void* memory = info->shmid < 0 ? nullptr : shmat(info->shmid, nullptr, 0);
    if (memory == nullptr || memory == reinterpret_cast<void*>(-1)) {
        if (info->shmid >= 0)
            shmctl(info->shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        delete info;
        return;
    }
    info->shmaddr = image->data = static_cast<char*>(memory);
    info->readOnly = False;
    g_attach_failed = false;
    XErrorHandler before = XSetErrorHandler(note_attach_error);
    // XSync makes the server handle the attach now, so any error reaches note_attach_error before
    // the old handler is restored.
    const bool attached = XShmAttach(d, info) && XSync(d, False) && !g_attach_failed;
    XSetErrorHandler(before);
    // Marked for removal now: the segment goes once both sides have let it go, however the
    // watcher ends.
    shmctl(info->shmid, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(info->shmaddr);
        // Clearing the pointer makes XDestroyImage free only the structure and not the shared
        // memory.
        image->data = nullptr;
        XDestroyImage(image);
        delete info;
        return;
    }
    shared_ = image;
    segment_ = info;
}

screen::~screen()
{
    auto* d = static_cast<Display*>(display_);
    if (auto* info = static_cast<XShmSegmentInfo*>(segment_)) {
        // The server lets go of the segment and is synced before the local detach.
        XShmDetach(d, info);
        XSync(d, False);
        shmdt(info->shmaddr);
        auto* image = static_cast<XImage*>(shared_);
        image->data = nullptr;
        XDestroyImage(image);
        delete info;
    }
    if (d)
        XCloseDisplay(d);
}

// Returns 0 when the grab fails, and that 0 is then compared like any other hash. The shared path
// reuses the one image sized at construction; the fallback allocates and frees an image on each
// call.
std::uint64_t screen::picture()
{
    auto* d = static_cast<Display*>(display_);
    const Window root = DefaultRootWindow(d);
    if (auto* image = static_cast<XImage*>(shared_))
        return XShmGetImage(d, root, image, 0, 0, AllPlanes) ? image_hash(image) : 0;
    XWindowAttributes a{};
    XGetWindowAttributes(d, root, &a);
    XImage* image = XGetImage(d, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const std::uint64_t hash = image_hash(image);
    XDestroyImage(image);
    return hash;
}

wait_result time_wait(screen& s, int pid, const std::vector<std::string>& input, double quiet_ms,
                      double timeout_ms)
{
    return time_wait([&s] { return s.picture(); }, pid, input, quiet_ms, timeout_ms);
}

// The picture callable lets the loop run without a display. wall_ms is the time up to the last
// change, not to when settling was noticed. With changes at 40 and 120 ms and quiet_ms 200, the
// loop stops near 320 ms and reports 120.
wait_result time_wait(const std::function<std::uint64_t()>& picture, int pid,
                      const std::vector<std::string>& input, double quiet_ms, double timeout_ms)
{
    wait_result r;
    std::uint64_t last = picture();
    const double cpu_before = process_cpu_ms(pid);
    // The clock starts before run_command, which blocks, so the command's own run time is counted.
    const double start = now_ms();
    run_command(input);
    double changed_at = start;
    double cpu_at_change = cpu_before;
    // A grab takes some milliseconds of its own; between grabs the watcher sleeps a little so
    // that it does not take the processor the program needs.
    constexpr auto between_grabs = std::chrono::milliseconds(2);
    for (;;) {
        const std::uint64_t shown = picture();
        const double t = now_ms();
        if (shown != last) {
            last = shown;
            changed_at = t;
            cpu_at_change = process_cpu_ms(pid);
            ++r.changes;
        } else if (t - changed_at >= quiet_ms && (r.changes > 0 || input.empty())) {
            r.settled = true;
            break;
        }
        // On timeout, settled stays false, but the last change is still reported.
        if (t - start > timeout_ms)
            break;
        std::this_thread::sleep_for(between_grabs);
    }
    r.wall_ms = changed_at - start;
    r.cpu_ms = cpu_at_change - cpu_before;
    return r;
}

} // namespace perfshell
