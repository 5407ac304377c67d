#pragma once
// Shared by the developer tools: JSON texts and a private work folder, so that a tool's
// scratch files never meet the defaults files of the current folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace tool {

inline std::string json_text(const char* text)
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
