// v2e-drive [--work DIR] [--times] [--platform NAME] SCRIPT: starts the whole program on the
// offscreen platform with every modal window answered from the script, runs the script's lines
// through the program's own message loop and prints what the program showed as JSON lines.
// SCRIPT "-" reads standard input. DIR (default: a fresh temporary folder, removed at the end) is
// the program's folder. --times prints each line's wall and processor time on the standard error
// stream; --platform runs on another Qt platform (xcb on an X server, to measure real windows).
// Exits 0, or 2 when a line could not be carried out.

#include "platform/system.h"
#include "platform/testing.h"
#include "tools/drive/driver.h"
#include "tools/tool_support.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: v2e-drive [--work DIR] [--times] [--platform NAME] SCRIPT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string work, script;
    bool print_times = false;
    std::string platform = "offscreen";
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--work" && k + 1 < argc)
            work = argv[++k];
        else if (arg == "--times")
            print_times = true;
        else if (arg == "--platform" && k + 1 < argc)
            platform = argv[++k];
        else if (script.empty() && (arg == "-" || arg.rfind("--", 0) != 0))
            script = arg;
        else
            return usage();
    }
    if (script.empty())
        return usage();
    drive::script_reader lines;
    if (!lines.open(script)) {
        std::fprintf(stderr, "v2e-drive: cannot read %s\n", script.c_str());
        return 2;
    }

    // The tool never opens a real window unless a platform is asked for.
    qputenv("QT_QPA_PLATFORM", platform.c_str());
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    std::error_code error;
    const std::string base = std::filesystem::current_path(error).string();
    const bool own_folder = work.empty();
    if (own_folder) {
        work = tool::make_work_folder("v2e-drive");
    } else {
        std::filesystem::create_directories(work, error);
        work = std::filesystem::absolute(work, error).string();
    }
    if (work.empty() || !std::filesystem::is_directory(work)) {
        std::fprintf(stderr, "v2e-drive: cannot make the work folder\n");
        return 2;
    }
    std::filesystem::current_path(work, error);
    if (error) {
        std::fprintf(stderr, "v2e-drive: cannot enter %s\n", work.c_str());
        return 2;
    }

    set_modal_test_mode(true);
    set_single_instance_name("velm2de-drive-" + std::to_string(getpid()));
    const int status = drive::run_script(lines, base, print_times);

    std::filesystem::current_path(base, error);
    if (own_folder)
        tool::remove_work_folder(work);
    return status;
}
