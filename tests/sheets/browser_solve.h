#pragma once
// A solve of the model in the arrays whose results the browsers then show.

#include "engine/solve.h"
#include "model/records.h"
#include "sheets/browser_desc.h"

#include <gtest/gtest.h>

namespace sheet_test {

// Solves (no error expected), marks the results present and counts every browser's rows.
inline void solve_for_browsers()
{
    pending_error = 0;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    results_present = 1;
    for (int id : browser_ids)
        count_browser_rows(id);
}

} // namespace sheet_test
