/*
 * Gives each test a temporary folder of its own that is deleted, with everything in it, when the
 * TempFolder goes out of scope, and small helpers that read and write whole files as raw bytes,
 * test whether a path exists and build the path of a named fixture. The helpers take and return
 * plain std::string paths, so a TempFolder's file() result can be handed straight to them.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velm_test {

TempFolder::TempFolder()
{
    // mkdtemp overwrites the trailing XXXXXX of the buffer in place with a unique suffix and
    // creates the folder, so the template must be a writable string that ends in exactly those six
    // characters.
    std::string tmpl = (std::filesystem::temp_directory_path() / "velm2de-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = tmpl + "/";
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when the folder is already gone
    // or cannot be removed.
    std::filesystem::remove_all(path_, ec);
}

std::string read_file_bytes(const std::string& path)
{
    // A file that cannot be opened reads as an empty string rather than an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void write_file_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool file_exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string fixture_path(const std::string& name)
{
    return std::string(VELM_FIXTURES) + "/" + name;
}

} // namespace velm_test
