#pragma once
// Shared by the developer tools: JSON texts (engine/results_json.h) and a private work folder,
// so that a tool's scratch files never meet the defaults files of the current folder.
#include "engine/results_json.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace tool {

inline std::string make_work_folder(const char* name)
{
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data()))
        return "";
    return tmpl + "/";
}

inline void remove_work_folder(const std::string& folder)
{
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace tool
