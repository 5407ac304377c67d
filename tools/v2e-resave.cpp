// v2e-resave IN.v2e OUT.v2e: reads IN as the program reads a model file and, when it was
// accepted, writes it again to OUT as the program saves it after a fresh start (no defaults
// files). Prints what was read as one JSON object: whether IN was read and OUT written, the
// error the reader or the writer raised (0 for none) with its argument, the message a failed
// open showed, and the counts.
// Exits 0 whenever it ran, a refused file or a failed write included.
#include "model/defaults.h"
#include "model/file.h"
#include "model/records.h"
#include "headless/ui_log.h"
#include "model/preferences.h"
#include "model/text_copy.h"
#include "tools/tool_support.h"

#include <cstdio>
#include <string>


int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: v2e-resave IN.v2e OUT.v2e\n");
        return 2;
    }
    const std::string work = tool::make_work_folder("v2e-resave");
    if (work.empty()) {
        std::fprintf(stderr, "v2e-resave: cannot make a work folder\n");
        return 2;
    }
    copy_text(program_folder, sizeof program_folder, work.c_str());
    set_preference_defaults(0);
    allocate_model_arrays();
    // What the program's start reads before any model: the units, and the view defaults a
    // file's old saved views take from them.
    read_defaults_files(0);

    const bool read = read_model_file(argv[1], 0) == 1;
    const bool written = read && write_model_file(argv[2], 0) == 1;
    const std::string message = file_prompt_log.empty() ? "" : file_prompt_log.back().text;

    std::printf("{\"read\": %s, \"written\": %s, \"error\": %d, \"error_arg1\": %s, \"message\": %s, "
                "\"joints\": %d, \"members\": %d, \"boundaries\": %d, \"loads\": [%d, %d, %d]}\n",
                read ? "true" : "false", written ? "true" : "false", last_file_error,
                json_text(last_file_error_arg1).c_str(), json_text(message.c_str()).c_str(),
                joint_count, member_count, boundary_count, node_load_count, point_load_count,
                dist_load_count);
    tool::remove_work_folder(work);
    return 0;
}
