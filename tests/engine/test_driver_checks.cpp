// The driver's own checks: the finiteness of the joint tables and the lock list's path.
#include "tests/engine/engine_fixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace engine_test;

namespace {

using DriverChecks = EngineTest;

// A cantilever with a tip load, solved: every table is there and finite.
void solved_cantilever(model& m)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.joint(200, 0);
    m.member(1, 2, 10, 50, 1000);
    m.member(2, 3, 10, 50, 1000);
    m.support(1, 4, 4, 4);
    m.joint_load(3, 'L', 'Y', -5);
    solve_model();
}

TEST_F(DriverChecks, AnyInfiniteOrNaNJointValueIsFound)
{
    solved_cantilever(m);
    ASSERT_EQ(pending_error, 0);
    ASSERT_TRUE(deflect_results && react_results && react_count > 0);
    // The clean solve must pass first, so each failure below comes from the one value written.
    ASSERT_TRUE(results_are_finite());
    const double bad[] = {std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    for (double v : bad)
        for (int field = 0; field < 6; ++field) {
            // Six consecutive doubles, starting at dx in the last joint row and at fx in the last
            // reaction row, are each overwritten and then restored, so every check sees a single
            // bad value.
            for (int table = 0; table < 2; ++table) {
                const int record = table == 0 ? joint_count - 1 : react_count - 1;
                double* values = table == 0 ? &deflect_results[record].dx
                                            : &react_results[record].fx;
                const double kept = values[field];
                values[field] = v;
                EXPECT_FALSE(results_are_finite()) << table << " " << field << " " << v;
                values[field] = kept;
            }
        }
    // Huge finite values are finite.
    deflect_results[0].dx = std::numeric_limits<double>::max();
    react_results[0].mz = -std::numeric_limits<double>::max();
    EXPECT_TRUE(results_are_finite());
}

TEST_F(DriverChecks, LockListPathIsCutToTheRoomGiven)
{
    const std::string folder = scratch_folder;
    const std::string full = folder + "zero2d.log";
    char path[folder_size + 16];
    // A buffer with room for the whole path returns all of it.
    lock_list_path(path, sizeof path);
    EXPECT_EQ(std::string(path), full);
    for (int size : {1, 2, int(folder.size()), int(folder.size()) + 3, int(full.size()),
                     int(full.size()) + 1}) {
        // Filling with 'x' first makes a missing terminator show as extra characters. Each size
        // must yield its first size - 1 characters, so size 1 gives an empty string.
        std::memset(path, 'x', sizeof path);
        lock_list_path(path, size);
        EXPECT_EQ(std::string(path), full.substr(0, std::size_t(size - 1))) << size;
    }
}

} // namespace
