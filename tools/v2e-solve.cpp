// v2e-solve MODEL.v2e: reads the model as the program does, runs the analysis and prints the
// results tables as one JSON object, in display units, "NC" and "LOCKED" where the tables hold
// those markers and "NC" for reactions of Fixed directions, as the browsers show them. Exits 0 whenever the model was read, also when the analysis reports an error.
#include "engine/results_json.h"
#include "engine/solve.h"
#include "model/file.h"
#include "model/records.h"
#include "model/preferences.h"
#include "model/text_copy.h"
#include "tools/tool_support.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: v2e-solve MODEL.v2e\n");
        return 2;
    }
    const std::string work = tool::make_work_folder("v2e-solve");
    if (work.empty()) {
        std::fprintf(stderr, "v2e-solve: cannot make a work folder\n");
        return 2;
    }
    copy_text(program_folder, sizeof program_folder, work.c_str());
    set_preference_defaults(0);
    allocate_model_arrays();

    if (!read_model_file(argv[1], 0)) {
        std::fprintf(stderr, "v2e-solve: the model was not read (error %d %s)\n",
                     last_file_error, last_file_error_arg1);
        tool::remove_work_folder(work);
        return 1;
    }

    pending_error = 0;
    error_arg1[0] = '\0';
    solve_model();
    const int error = pending_error;
    if (error)
        results_present = 0;
    else
        results_present = 1;

    std::printf("{%s}\n", results_json_fields(error, error_arg1).c_str());
    tool::remove_work_folder(work);
    return 0;
}
