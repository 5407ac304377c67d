#pragma once
// Runs the built v2e-drive on a script, with $SRC (the source folder) and $TMP (the test's own
// folder) put into the script and taken out of its output again.

#include "tests/support/test_support.h"

#include <string>
#include <vector>

namespace drive_test {

struct drive_run {
    std::vector<std::string> lines; // standard output, line by line, with $SRC and $TMP
    int status = -1;                // exit status; -1 when it did not end in time
};

std::string source_folder();
// Runs script (fed on standard input) with the folder's work/ as the program's folder.
drive_run run_drive(const std::string& script, const velm_test::TempFolder& folder);
// The output of tools/v2e-solve for a model file.
std::string solve_output(const std::string& model_path);
std::string read_text(const std::string& path);

} // namespace drive_test
