// libFuzzer target: any bytes given to the model file reader are refused or read, never
// a crash, a hang or a read or write outside an array.
#include "headless/ui_log.h"
#include "model/file.h"
#include "model/preferences.h"
#include "model/records.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string work_folder;

void set_up_once()
{
    if (!work_folder.empty())
        return;
    std::string tmpl = (std::filesystem::temp_directory_path() / "velm-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        std::abort();
    work_folder = tmpl + "/";
    std::snprintf(program_folder, sizeof program_folder, "%s", work_folder.c_str());
    set_preference_defaults(0);
    allocate_model_arrays();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    set_up_once();
    const std::string path = work_folder + "input.v2e";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (read_model_file(path.c_str(), 0))
        write_model_file((work_folder + "again.v2e").c_str(), 0);
    file_prompt_log.clear();
    pending_error = 0;
    return 0;
}
