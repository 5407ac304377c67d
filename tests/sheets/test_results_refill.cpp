// Solving again into the member results tables of the last solve: whatever was done to the
// tables and the model in between (a sort of the member browsers, Exclude After and Unexclude,
// a member made inactive and active again, a change of units, the results released), every
// record comes out byte for byte as a solve into new tables writes it.
#include "sheets/browser_desc.h"
#include "sheets/results_sort.h"

#include "engine/matrix.h"
#include "engine/solve.h"
#include "model/records.h"
#include "model/results.h"
#include "model/sheet_ids.h"
#include "model/units.h"
#include "tests/sheets/browser_solve.h"
#include "tests/sheets/sheet_model_fixture.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using sheet_test::PortalModelTest;

// The bytes of both member tables.
struct tables {
    std::vector<unsigned char> forces, disps;

    static tables take()
    {
        const std::size_t records = std::size_t(member_count) * result_points;
        const auto* f = reinterpret_cast<const unsigned char*>(force_results);
        const auto* d = reinterpret_cast<const unsigned char*>(disp_results);
        return {{f, f + records * sizeof(force_rec)}, {d, d + records * sizeof(disp_rec)}};
    }
};

// The first record of a table that differs, -1 when none does.
int first_different(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    if (a.size() != b.size())
        return -2;
    for (std::size_t i = 0; i < a.size(); i += 64)
        if (std::memcmp(&a[i], &b[i], 64) != 0)
            return int(i / 64);
    return -1;
}

// A change made after a solve, before the next one.
struct refill_case {
    const char* name;
    std::vector<std::function<void()>> edits; // each followed by a solve
    bool all_listed = false; // M1's results listed too
};

void sort_member_browsers()
{
    // By member, last first: the blocks leave member order.
    bm_res_sort(browser_member_forces, 1, 0, 3);
    bm_res_sort(browser_member_deflections, 1, 0, 3);
}

void change_units()
{
    std::memcpy(prev_unit_indices, units_chosen, sizeof prev_unit_indices);
    std::memcpy(prev_unit_factors, units_factors, sizeof prev_unit_factors);
    standard_units_preset(units_chosen[uc_length] == 0 ? 1 : 0, units_chosen);
    apply_units_change(1);
}

void set_active(int member, bool active)
{
    bm_data[member].flags = static_cast<std::uint8_t>(
        active ? bm_data[member].flags | bmf_active : bm_data[member].flags & ~bmf_active);
    matrix_current = 0;
}

// Set while the cases run again into new tables, for the comparison.
bool reference_pass = false;

// Released tables whose memory comes back to the next solve (as the allocator may hand it out
// again): all but the records at each block's start, which look like the right ones,
// overwritten before the release. The reference pass releases its tables as they are.
void free_results_over_stale_memory()
{
    const int n = result_points;
    const std::size_t records = std::size_t(member_count) * n;
    for (std::size_t r = 0; r < records && !reference_pass; ++r) {
        if (r % std::size_t(n) == 0)
            continue;
        std::memset(static_cast<void*>(force_results + r), 0x41, sizeof(force_rec));
        std::memset(static_cast<void*>(disp_results + r), 0x41, sizeof(disp_rec));
    }
    free_results();
}

class ResultsRefill : public PortalModelTest, public ::testing::WithParamInterface<refill_case> {
protected:
    void SetUp() override
    {
        PortalModelTest::SetUp();
        num_sections = 5;
        set_result_points();
        for (int id : browser_ids)
            init_browser(id, browser_desc_for_id(id));
        // M1 without listed results, M2 with loads, M3 without.
        bm_data[0].flags = static_cast<std::uint8_t>(bm_data[0].flags & ~bmf_results);
    }
    void TearDown() override
    {
        free_engine_arrays();
        free_results();
        results_present = 0;
        PortalModelTest::TearDown();
    }
    // Solves, into new tables when fresh is set.
    void solve(bool fresh)
    {
        if (fresh)
            free_results();
        sheet_test::solve_for_browsers();
    }
    // The tables after each edit and solve of the case.
    std::vector<tables> run(const refill_case& c, bool fresh)
    {
        std::vector<tables> out;
        reference_pass = fresh;
        if (c.all_listed)
            bm_data[0].flags |= bmf_results;
        solve(fresh);
        for (const auto& edit : c.edits) {
            edit();
            solve(fresh);
            out.push_back(tables::take());
        }
        reference_pass = false;
        return out;
    }
};

TEST_P(ResultsRefill, EveryRecordAsInNewTables)
{
    const refill_case& c = GetParam();
    ASSERT_GE(result_points, 4);
    const std::vector<tables> refilled = run(c, false);
    // The same model and edits again, each solve into new tables.
    TearDown();
    SetUp();
    const std::vector<tables> fresh = run(c, true);
    ASSERT_EQ(refilled.size(), fresh.size());
    for (std::size_t k = 0; k < fresh.size(); ++k) {
        SCOPED_TRACE("after edit " + std::to_string(k));
        EXPECT_EQ(first_different(refilled[k].forces, fresh[k].forces), -1) << "force record";
        EXPECT_EQ(first_different(refilled[k].disps, fresh[k].disps), -1) << "disp record";
    }
}

INSTANTIATE_TEST_SUITE_P(
    AfterEdits, ResultsRefill,
    ::testing::Values(
        refill_case{"SortedBlocks", {sort_member_browsers, [] {}}},
        refill_case{"SortedListedBlocks", {sort_member_browsers, [] {}}, true},
        refill_case{"ForceBlocksSortedOnly", {[] { bm_res_sort(browser_member_forces, 1, 0, 3); }}, true},
        refill_case{"DispBlocksSortedOnly", {[] { bm_res_sort(browser_member_deflections, 1, 0, 3); }}, true},
        refill_case{"ExcludedAfterFirstRow",
                    {[] { exclude_after(browser_member_forces, 0), exclude_after(browser_member_deflections, 0); }}},
        refill_case{"ExcludedAndUnexcluded",
                    {[] { exclude_after(browser_member_forces, 0), exclude_after(browser_member_deflections, 0); },
                     [] {
                         exclude_after(browser_member_forces, 0), exclude_after(browser_member_deflections, 0);
                         unexclude(browser_member_forces), unexclude(browser_member_deflections);
                     }}},
        refill_case{"MembersInactiveAndActiveAgain",
                    {[] { set_active(0, false), set_active(2, false); },
                     [] { set_active(0, true), set_active(2, true); }}},
        refill_case{"UnitsChanged", {change_units, change_units}},
        refill_case{"ResultsFreed", {free_results}},
        refill_case{"ResultsFreedOverStaleMemory", {free_results_over_stale_memory}}),
    [](const auto& info) { return std::string(info.param.name); });

// The sort of the cases above does move blocks: the member at the first block's place changes.
class ResultsSortMoves : public ResultsRefill {};

TEST_F(ResultsSortMoves, TheFirstBlockChanges)
{
    solve(false);
    sort_member_browsers();
    EXPECT_NE(force_results[0].member, 0);
    EXPECT_NE(disp_results[0].member, 0);
}

} // namespace
