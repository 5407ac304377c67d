// v2e-resave IN.v2e OUT.v2e: reads IN as the program reads a model file and, when it was
// accepted, writes it again to OUT as the program saves it. Prints what was read as one
// JSON object; exits 0 whenever it ran, a refused file included.
#include "model/file.h"
#include "model/records.h"
#include "shell/preferences.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string json_text(const char* text)
{
    std::string out = "\"";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '"' || *p == '\\') {
            out += '\\';
            out += static_cast<char>(*p);
        } else if (*p < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", *p);
            out += esc;
        } else {
            out += static_cast<char>(*p);
        }
    }
    return out + "\"";
}

// The tool keeps its scratch files and ignores any defaults files of the current folder.
std::string make_work_folder()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "v2e-resave-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        return "";
    return tmpl + "/";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: v2e-resave IN.v2e OUT.v2e\n");
        return 2;
    }
    const std::string work = make_work_folder();
    if (work.empty()) {
        std::fprintf(stderr, "v2e-resave: cannot make a work folder\n");
        return 2;
    }
    std::snprintf(program_folder, sizeof program_folder, "%s", work.c_str());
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
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return 0;
}
