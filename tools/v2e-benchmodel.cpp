// v2e-benchmodel OUT.v2e [LOADS]: writes the storey frame of the benchmarks (50 joints, 50
// members, fixed at the ground) with LOADS loads (default 10000) as the program saves a model,
// so that the program itself can be measured on the model the benchmarks draw.
#include "bench/bench_model.h"
#include "model/file.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/text_copy.h"
#include "tools/tool_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const int loads = argc == 3 ? std::atoi(argv[2]) : 10000;
    if (argc < 2 || argc > 3 || loads < 49 || loads > load_slots) {
        std::fprintf(stderr, "usage: v2e-benchmodel OUT.v2e [LOADS, 49 to %d]\n", load_slots);
        return 2;
    }
    const std::string work = tool::make_work_folder("v2e-benchmodel");
    if (work.empty()) {
        std::fprintf(stderr, "v2e-benchmodel: cannot make a work folder\n");
        return 2;
    }
    copy_text(program_folder, sizeof program_folder, work.c_str());
    set_preference_defaults(0);
    allocate_model_arrays();
    bench_model::build_storey_frame(loads);
    num_sections = 10;
    set_result_points();
    const bool written = write_model_file(argv[1], 0) == 1;
    tool::remove_work_folder(work);
    if (!written) {
        std::fprintf(stderr, "v2e-benchmodel: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
