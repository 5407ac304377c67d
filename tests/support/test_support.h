#pragma once
#include <string>

namespace velm_test {

// A fresh folder for one test, removed with everything in it when the test ends.
// path() ends in '/', as the program's folder paths do.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }
private:
    std::string path_;
};

std::string read_file_bytes(const std::string& path);
void write_file_bytes(const std::string& path, const std::string& bytes);
bool file_exists(const std::string& path);
std::string fixture_path(const std::string& name);

} // namespace velm_test
