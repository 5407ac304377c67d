#pragma once
// The test fixture of the analysis tests.
#include "engine/matrix.h"
#include "engine/progress.h"
#include "engine/solve.h"
#include "engine/steps.h"
#include "model/units.h"
#include "model/preferences.h"
#include "tests/engine/model_builder.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace engine_test {

// Each test gets fresh model arrays, factors of 1 and its own scratch folder.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::strcpy(program_folder, folder.path().c_str());
        static bool allocated = false;
        if (!allocated) {
            set_preference_defaults(0);
            allocate_model_arrays();
            allocated = true;
        }
        new_model_reset();
        free_engine_arrays();
        std::strcpy(scratch_folder, folder.path().c_str());
        lockinconsequential = 1;
        for (double& f : units_factors)
            f = 1;
        num_sections = 5;
        set_result_points();
        pending_error = 0;
        error_arg1[0] = '\0';
        solve_progress_sink = nullptr;
        solve_headline_sink = nullptr;
    }
    void TearDown() override
    {
        solve_progress_sink = nullptr;
        solve_headline_sink = nullptr;
        free_engine_arrays();
        free_results();
        matrix_current = 0;
    }
    std::string lock_list() const
    {
        const std::string path = folder.file("zero2d.log");
        return velm_test::file_exists(path) ? velm_test::read_file_bytes(path) : std::string();
    }
    velm_test::TempFolder folder;
    model m;
};

} // namespace engine_test
