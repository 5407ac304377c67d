// v2e-resave IN.v2e OUT.v2e: reads IN as the program reads a model file and, when it was
// accepted, writes it again to OUT as the program saves it. Prints what was read as one
// JSON object; exits 0 whenever it ran, a refused file included.
#include "model/file.h"
#include "model/records.h"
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

    int error = 0;
    std::string arg1;
    if (read_model_file(argv[1], 0)) {
        write_model_file(argv[2], 0);
    }
    error = last_file_error;
    arg1 = last_file_error_arg1;

    std::printf("{\"error\": %d, \"error_arg1\": %s, \"joints\": %d, \"members\": %d, "
                "\"boundaries\": %d, \"loads\": [%d, %d, %d]}\n",
                error, json_text(arg1.c_str()).c_str(), joint_count, member_count, boundary_count,
                node_load_count, point_load_count, dist_load_count);
    tool::remove_work_folder(work);
    return 0;
}
