#pragma once
// An empty model in allocated arrays, with built-in preferences and a fresh program folder.
#include "model/records.h"
#include "model/preferences.h"
#include "tests/support/test_support.h"

#include <cstring>
#include <gtest/gtest.h>

class EmptyModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::strcpy(program_folder, folder.path().c_str());
        set_preference_defaults(2);
        if (!joint_data)
            allocate_model_arrays();
        clear_model_counts();
        pending_error = 0;
    }
    void TearDown() override
    {
        clear_model_counts();
        pending_error = 0;
    }
    velm_test::TempFolder folder;
};
