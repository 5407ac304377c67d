// The solve driver: instability locking, reuse of the factorized matrix, errors, progress.
#include "tests/engine/engine_fixture.h"
#include "model/units.h"
#include "engine/errors.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine_test;

namespace {

// Records what the solve dialog would show; cancels once a given step text was shown.
struct recording_sink : solve_progress {
    // Each progress callback appends one string tagged "text", "range" or "pos" in call order, so
    // a test can compare the whole sequence or search it with saw.
    std::vector<std::string> events;
    // Step text at which cancellation starts; when empty, cancel never becomes true.
    std::string cancel_at;
    bool cancel = false;
    void set_text(const char* text) override
    {
        events.push_back(std::string("text ") + text);
        // The flag is recomputed on every set_text, so it is true only while the latest step text
        // equals cancel_at. With cancel_at "Form the Stiffness Matrix...", cancel_requested
        // returns true from that text until the next set_text clears it.
        cancel = !cancel_at.empty() && cancel_at == text;
    }
    void set_range(int low, int high) override
    {
        events.push_back("range " + std::to_string(low) + " " + std::to_string(high));
    }
    void set_pos(int pos) override { events.push_back("pos " + std::to_string(pos)); }
    // Only the latest set_text decides this; set_range and set_pos never change the flag.
    bool cancel_requested() override { return cancel; }
    // Linear search for an exact match of a whole event string, such as "text Back Substitute...".
    bool saw(const std::string& e) const
    {
        for (const std::string& x : events)
            if (x == e)
                return true;
        return false;
    }
};

// Kept at file scope so the plain function record_headline can be stored in solve_headline_sink;
// Solve::SetUp empties it so each test sees only its own headlines.
std::vector<std::string> headlines;
void record_headline(const char* text) { headlines.emplace_back(text); }

class Solve : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Cleared after the base setup, so headlines written while the fixture is prepared are not
        // counted.
        headlines.clear();
    }
    // Portal 1 (0,0), 2 (0,h), 3 (h,h), 4 (h,0); members 1-2, 2-3, 4-3.
    void portal(double h, double area, double inertia, double modulus, int beam_releases,
                int base_rotation_code)
    {
        // Joints are numbered 1 to 4 in the order they are created here, and members 1 to 3
        // likewise.
        m.joint(0, 0);
        m.joint(0, h);
        m.joint(h, h);
        m.joint(h, 0);
        m.member(1, 2, area, inertia, modulus);
        // Only the beam 2-3 takes beam_releases; both columns stay continuous with the beam.
        m.member(2, 3, area, inertia, modulus, beam_releases);
        m.member(4, 3, area, inertia, modulus);
        // With base_rotation_code 0, as in the Mechanism test, the base rotations are not held by
        // the support; the tests pass 4 for a frame that solves without locks.
        m.support(1, 4, 4, base_rotation_code);
        m.support(4, 4, 4, base_rotation_code);
    }
    // Two members fixed at the outer joints, hinged on both sides of the middle joint.
    void hinged_continuous_beam()
    {
        beam_hinged_at_middle(m);
        // A lateral 'L' load of -10 in Y at the hinged middle joint 2.
        m.joint_load(2, 'L', 'Y', -10);
    }
};

// One portal in one unit set; name becomes the suffix of the generated test name.
struct sway_case {
    const char* name;
    double h, area, inertia, modulus, load;
};

class Mechanism : public Solve, public ::testing::WithParamInterface<sway_case> {};

TEST_P(Mechanism, LocksTheBaseRotationAndSolvesTheRest)
{
    const sway_case& c = GetParam();
    portal(c.h, c.area, c.inertia, c.modulus, release_moment_i | release_moment_j, 0);
    m.joint_load(2, 'L', 'X', c.load);
    // The second pass solves again without an edit. It must reuse the kept factor and give the
    // same lock and results, and locks_logged stays at 1, so the lock is not logged a second time.
    for (int pass = 0; pass < 2; ++pass) {
        solve_model();
        ASSERT_EQ(pending_error, 0) << "pass " << pass;
        EXPECT_EQ(lock_list(), " 1 5 \n") << "pass " << pass;
        EXPECT_EQ(locks_logged, 1);
        EXPECT_EQ(matrix_current, 1);
        const react_rec* base = reaction_of(1);
        ASSERT_NE(base, nullptr);
        // A locked direction reports the locked_value marker instead of a computed moment.
        EXPECT_EQ(base->mz, locked_value) << "pass " << pass;
        // The base's horizontal reaction takes the whole lateral load; the tolerance scales with
        // the load so each unit set is checked alike.
        EXPECT_NEAR(base->fx, -c.load, 1e-6 * std::fabs(c.load));
        // The locked rotation acts as a fixed base: column 1-2 carries the sway alone.
        const double sway = c.load * c.h * c.h * c.h / (3 * c.modulus * c.inertia);
        // deflect_results is zero-based, so index 1 is joint 2, the loaded top corner.
        EXPECT_NEAR(deflect_results[1].dx, sway, 1e-4 * sway) << "pass " << pass;
        // The last reaction row is the totals row, so its fx also balances the full applied load.
        EXPECT_NEAR(react_results[react_count - 1].fx, -c.load, 1e-6 * std::fabs(c.load));
    }
}

INSTANTIATE_TEST_SUITE_P(Units, Mechanism,
                         ::testing::Values(sway_case{"KipInch", 120, 20, 500, 29000, 10},
                                           sway_case{"NewtonMillimetre", 3000, 1e4, 1e8,
                                                     200000, 10000},
                                           // Its mechanism pivot rounds to a small positive
                                           // value far above the absolute floor.
                                           sway_case{"NewtonMillimetrePositiveResidue", 3000,
                                                     1e4, 2.5e8, 200000, 10000}),
                         [](const auto& info) { return std::string(info.param.name); });

// With lockinconsequential left at the fixture's value, the free rotation at the middle joint is
// locked without an entry in the lock list and without a reaction row.
TEST_F(Solve, FreeSpinningRotationIsLockedSilentlyByDefault)
{
    hinged_continuous_beam();
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_EQ(lock_list(), "");
    EXPECT_EQ(locks_logged, 0);
    EXPECT_EQ(reaction_of(2), nullptr);
    // Each fixed half acts as a cantilever carrying half the load: P L^3 / (3 E I) with P 5 gives
    // 10 * 1e6 / (6 * 1000 * 50), about -33.33.
    EXPECT_NEAR(deflect_results[1].dy, -10 * 1e6 / (6 * 1000 * 50), 1e-6);
    // The factor holding a silent lock is not kept.
    EXPECT_EQ(matrix_current, 0);
    EXPECT_EQ(stiff_matrix, nullptr);
}

TEST_F(Solve, FreeSpinningRotationIsListedWhenAsked)
{
    // Turning lockinconsequential off makes the same lock show in the list and as a reaction row.
    lockinconsequential = 0;
    hinged_continuous_beam();
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_EQ(lock_list(), " 2 5 \n");
    // Joint 2's row sits at index 2 and the totals row closes the table at index 3.
    ASSERT_EQ(react_count, 4);
    const react_rec& row = react_results[2];
    EXPECT_EQ(row.joint, 2);
    EXPECT_EQ(row.order, 2);
    EXPECT_EQ(row.listed, 1);
    // Joint 2 has no support in X or Y, so those components carry the not-calculated marker; only
    // the locked rotation is marked locked.
    EXPECT_TRUE(is_not_calculated(row.fx));
    EXPECT_TRUE(is_not_calculated(row.fy));
    EXPECT_TRUE(is_locked(row.mz));
    EXPECT_EQ(react_results[3].joint, totals_row_joint);
}

TEST_F(Solve, JointMomentOnASilentLockIsListed)
{
    hinged_continuous_beam();
    // A joint moment ('z') on the rotation that would be locked silently forces the lock into the
    // list and into the reaction table.
    m.joint_load(2, 'L', 'z', 100);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_EQ(lock_list(), " 2 5 \n");
    ASSERT_NE(reaction_of(2), nullptr);
    EXPECT_TRUE(is_locked(reaction_of(2)->mz));
}

TEST_F(Solve, SecondSolveWithoutEditReusesTheFactor)
{
    // Fixed-base portal with no beam releases; it solves without locks, so its factor is kept.
    portal(100, 10, 50, 1000, 0, 4);
    m.joint_load(2, 'L', 'X', 10);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    ASSERT_EQ(matrix_current, 1);
    // The address is saved to show that the second solve reuses the same factor and does not
    // rebuild it.
    const double* factor = stiff_matrix;
    ASSERT_NE(factor, nullptr);
    const double first = deflect_results[1].dx;

    recording_sink sink;
    solve_progress_sink = &sink;
    // all_node_loads[0] is the single joint load above. Changing only its value leaves the factor
    // current, so the second solve runs back substitution alone.
    all_node_loads[0].value = 20;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_EQ(stiff_matrix, factor);
    EXPECT_FALSE(sink.saw("text Decomposing the Matrix..."));
    EXPECT_FALSE(sink.saw("text Form the Stiffness Matrix..."));
    EXPECT_TRUE(sink.saw("text Back Substitute..."));
    // The response is linear, so doubling the load from 10 to 20 must double the sway to a
    // tolerance of 1e-9.
    EXPECT_NEAR(deflect_results[1].dx, 2 * first, 1e-9 * std::fabs(first));
}

// A moved joint makes the factor stale; the solve after it sees the new member geometry
// everywhere, as a solve from nothing does.
TEST_F(Solve, MovedJointIsSeenByTheNextSolve)
{
    portal(100, 10, 50, 1000, 0, 4);
    m.point_load(2, 'Y', -5, 30);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    // joint_data is zero-based, so this moves joint 3 from x 100 to x 150; the test then marks the
    // factor stale by hand.
    joint_data[2].x = 150;
    matrix_current = 0;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    std::vector<double> after;
    // The sum of dy and moment_z at each station of each member serves as a fingerprint of the
    // results after the edit.
    for (int r = 0; r < member_count * result_points; ++r)
        after.push_back(disp_results[r].dy + force_results[r].moment_z);
    // Frees all engine arrays so that the next solve starts from nothing, for comparison.
    free_engine_arrays();
    matrix_current = 0;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    for (int r = 0; r < member_count * result_points; ++r)
        EXPECT_EQ(after[r], disp_results[r].dy + force_results[r].moment_z) << r;
}

TEST_F(Solve, StaleMatrixIsRebuilt)
{
    portal(100, 10, 50, 1000, 0, 4);
    m.joint_load(2, 'L', 'X', 10);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    matrix_current = 0;
    // bm_data[1] is member 2, the beam; its inertia goes from 50 to 500 while the factor is marked
    // stale.
    bm_data[1].inertia = 500;
    recording_sink sink;
    solve_progress_sink = &sink;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_TRUE(sink.saw("text Decomposing the Matrix..."));
}

TEST_F(Solve, EnforcedDisplacementRebuildsEveryTime)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.member(1, 2, 10, 50, 1000);
    m.support(1, 4, 4, 4);
    m.support(2, 4, 4, 4);
    // A 'D' joint load imposes a displacement of -1 in Y at joint 2 and does not act as a force.
    m.joint_load(2, 'D', 'Y', -1);
    for (int pass = 0; pass < 2; ++pass) {
        recording_sink sink;
        solve_progress_sink = &sink;
        solve_model();
        ASSERT_EQ(pending_error, 0);
        EXPECT_TRUE(sink.saw("text Decomposing the Matrix...")) << pass;
        // With an enforced displacement the factor is never kept, so both passes decompose again
        // and leave no matrix behind.
        EXPECT_EQ(matrix_current, 0);
        EXPECT_EQ(stiff_matrix, nullptr);
        EXPECT_NEAR(deflect_results[1].dy, -1, 1e-9);
    }
}

TEST_F(Solve, NewMatrixDeletesTheOldLockList)
{
    // A lock list left over from an earlier run, naming joint 1 direction 0; the lines use the
    // same " joint direction " form that lock_list returns.
    velm_test::write_file_bytes(folder.file("zero2d.log"), " 1 0 \n");
    portal(100, 10, 50, 1000, 0, 4);
    m.joint_load(2, 'L', 'X', 10);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_FALSE(velm_test::file_exists(folder.file("zero2d.log")));
    // Joint 1's fx is computed, which shows the stale list was not applied to the new matrix.
    EXPECT_FALSE(is_locked(reaction_of(1)->fx));
}

TEST_F(Solve, ProgressTextsRangesAndHeadlines)
{
    portal(100, 10, 50, 1000, 0, 4);
    m.joint_load(2, 'L', 'X', 10);
    recording_sink sink;
    solve_progress_sink = &sink;
    solve_headline_sink = record_headline;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    // The expected ranges below were taken with this equation count; a different model would
    // change the decomposition and back-substitution ranges.
    ASSERT_EQ(equation_count, 12);
    // Each step sets its text, then its range, then every position from low to high inclusive; the
    // five steps run in this order.
    const std::vector<std::string> expected = {
        "text Minimize the Bandwidth...", "range 0 1", "pos 0", "pos 1",
        "text Form the Stiffness Matrix...", "range 0 1", "pos 0", "pos 1",
        "text Decomposing the Matrix...", "range 0 4", "pos 0", "pos 1", "pos 2", "pos 3",
        "pos 4", "text Back Substitute...", "range 0 4", "pos 0", "pos 1", "pos 2", "pos 3",
        "pos 4", "text Calculate Member Results...", "range 0 1", "pos 0", "pos 1"};
    EXPECT_EQ(sink.events, expected);
    ASSERT_EQ(headlines.size(), 3u);
    EXPECT_EQ(headlines[0], "Solution In Progress...");
    char size[80];
    // The size headline is built from the engine's own counters, so only its format and its place
    // between the two progress headlines are checked.
    std::snprintf(size, sizeof size, "DOF %d, Ht %d, Terms %d", equation_count, max_column_height,
                  profile_terms);
    EXPECT_EQ(headlines[1], size);
    EXPECT_EQ(headlines[2], "Solution In Progress...");
}

TEST_F(Solve, CancelDuringAssemblyReleasesTheMatrix)
{
    portal(100, 10, 50, 1000, 0, 4);
    m.joint_load(2, 'L', 'X', 10);
    recording_sink sink;
    // The cancel flag turns on as the assembly step begins, so the solve must stop there and free
    // the stiffness matrix it was building.
    sink.cancel_at = "Form the Stiffness Matrix...";
    solve_progress_sink = &sink;
    solve_model();
    EXPECT_EQ(pending_error, error_solve_cancelled);
    EXPECT_EQ(stiff_matrix, nullptr);
    EXPECT_EQ(results_present, 0);
}

TEST_F(Solve, CancelDuringMemberResultsReleasesTheTables)
{
    portal(100, 10, 50, 1000, 0, 4);
    m.joint_load(2, 'L', 'X', 10);
    recording_sink sink;
    // Cancelling at the last step must free the member result tables and leave no partial tables
    // behind.
    sink.cancel_at = "Calculate Member Results...";
    solve_progress_sink = &sink;
    solve_model();
    EXPECT_EQ(pending_error, error_solve_cancelled);
    EXPECT_EQ(force_results, nullptr);
    EXPECT_EQ(disp_results, nullptr);
}

// build edits the model before the solve; error is the expected pending_error and arg the expected
// error_arg1 text, which names a member ("M2"), a joint ("N2") or "ALL".
struct error_case {
    const char* name;
    std::function<void(model&)> build;
    int error;
    const char* arg;
};

// Joint 1 has codes 4 in all three directions and joint 2 codes 0, 4, 0; releases apply to the
// single member 1.
void stable_beam(model& m, int releases = 0)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.member(1, 2, 10, 50, 1000, releases);
    m.support(1, 4, 4, 4);
    m.support(2, 0, 4, 0);
}

// The Mechanism portal with h 100 and its lateral load of 10, used where an error has to arise
// after the mechanism is found.
void sway_mechanism(model& m)
{
    m.joint(0, 0);
    m.joint(0, 100);
    m.joint(100, 100);
    m.joint(100, 0);
    m.member(1, 2, 10, 50, 1000);
    m.member(2, 3, 10, 50, 1000, release_moment_i | release_moment_j);
    m.member(4, 3, 10, 50, 1000);
    m.support(1, 4, 4, 0);
    m.support(4, 4, 4, 0);
    m.joint_load(2, 'L', 'X', 10);
}

class Errors : public Solve, public ::testing::WithParamInterface<error_case> {};

TEST_P(Errors, StopTheSolveWithTheirIdAndArgument)
{
    GetParam().build(m);
    recording_sink sink;
    // The sink is attached only for the Cancel case, which then stops at the first step; every
    // other case runs without progress callbacks.
    sink.cancel_at = "Minimize the Bandwidth...";
    if (GetParam().error == error_solve_cancelled)
        solve_progress_sink = &sink;
    solve_model();
    EXPECT_EQ(pending_error, GetParam().error);
    EXPECT_STREQ(error_arg1, GetParam().arg);
    EXPECT_EQ(results_present, 0);
    // Only these two errors occur after a matrix exists, so only they also check that it was
    // released.
    if (GetParam().error == error_instability || GetParam().error == error_scratch_file) {
        EXPECT_EQ(stiff_matrix, nullptr);
    }
}

// The case name becomes the generated test name; each case's build starts from the empty model of
// the fixture.
INSTANTIATE_TEST_SUITE_P(
    Cases, Errors,
    ::testing::Values(
        error_case{"InvalidJoint", [](model& m) { stable_beam(m); m.member(2, 0, 1, 1, 1); }, error_member_joint,
                   "M2"},
        error_case{"JointAboveCount", [](model& m) { stable_beam(m); bm_data[0].j_joint = 3; },
                   error_member_joint, "M1"},
        error_case{"ZeroArea", [](model& m) { stable_beam(m); bm_data[0].area = 0; }, error_member_properties, "M1"},
        error_case{"NegativeModulus", [](model& m) { stable_beam(m); bm_data[0].modulus = -1; },
                   error_member_properties, "M1"},
        error_case{"AllFixed",
                   [](model& m) {
                       // Codes 1 in every direction at both joints leave no equation to solve.
                       m.joint(0, 0);
                       m.joint(100, 0);
                       m.member(1, 2, 10, 50, 1000);
                       m.support(1, 1, 1, 1);
                       m.support(2, 1, 1, 1);
                   },
                   error_no_freedom, ""},
        error_case{"OnePinOnly",
                   [](model& m) {
                       // A single support with its rotation code 0 is the only restraint, so the
                       // solve reports inadequate restraint.
                       m.joint(0, 0);
                       m.joint(100, 0);
                       m.member(1, 2, 10, 50, 1000);
                       m.support(1, 4, 4, 0);
                   },
                   error_inadequate_restraint, ""},
        error_case{"JointListedTwice", [](model& m) { stable_beam(m); m.support(2, 4, 0, 0); },
                   error_boundary_twice, "N2"},
        error_case{"TwoAllEntries",
                   [](model& m) {
                       // Two entries for all joints count as one boundary condition given twice,
                       // reported with the argument "ALL".
                       stable_beam(m);
                       m.support(all_joints_entry, 0, 4, 0);
                       m.support(all_joints_entry, 4, 0, 0);
                   },
                   error_boundary_twice, "ALL"},
        error_case{"LoadEndBeforeStart",
                   [](model& m) { stable_beam(m); m.dist_load(1, 'Y', -1, -1, 6, 4); }, 2016, "M1"},
        // A member whose two ends are one joint is skipped, and named once it carries loads.
        error_case{"PointLoadOnZeroLengthMember",
                   [](model& m) {
                       stable_beam(m);
                       m.member(2, 2, 10, 50, 1000);
                       m.point_load(2, 'Y', -1, 0);
                   },
                   2016, "M2"},
        error_case{"DistributedLoadOnZeroLengthMember",
                   [](model& m) {
                       stable_beam(m);
                       m.member(2, 2, 10, 50, 1000);
                       m.dist_load(2, 'Y', -1, -1);
                   },
                   2016, "M2"},
        // The loads are refused in record order: the first refused record names its member,
        // also when a member listed earlier has a refused load further on.
        error_case{"FirstRefusedDistributedLoadNamesItsMember",
                   [](model& m) {
                       stable_beam(m);
                       m.member(2, 2, 10, 50, 1000);
                       m.dist_load(2, 'Y', -1, -1);
                       m.dist_load(1, 'Y', -1, -1, 6, 4);
                   },
                   2016, "M2"},
        error_case{"FirstRefusedPointLoadNamesItsMember",
                   [](model& m) {
                       stable_beam(m, release_shear_i | release_shear_j);
                       m.member(2, 2, 10, 50, 1000);
                       m.point_load(2, 'Y', -1, 0);
                       m.point_load(1, 'Y', -1, 50);
                   },
                   2016, "M2"},
        error_case{"ShearReleasedAtBothEnds",
                   [](model& m) {
                       stable_beam(m, release_shear_i | release_shear_j);
                       m.point_load(1, 'Y', -1, 50);
                   },
                   2018, "M1"},
        error_case{"NoPivotLeft",
                   [](model& m) {
                       // Zeroing this units factor turns the sway mechanism, which the Mechanism
                       // test solves by locking, into error_instability.
                       sway_mechanism(m);
                       units_factors[uf_trans_spring] = 0;
                   },
                   error_instability, ""},
        error_case{"FirstPivotVanished",
                   [](model& m) {
                       m.joint(0, 0);
                       m.joint(100, 0);
                       // Joint 1 is held in every direction and joint 2 in all but X, so the only
                       // equation is joint 2's X. The axial release at j leaves it no stiffness,
                       // and its pivot vanishes.
                       m.member(1, 2, 10, 50, 1000, release_axial_j);
                       m.support(1, 1, 1, 1);
                       m.support(2, 0, 1, 1);
                       units_factors[uf_trans_spring] = 0;
                   },
                   error_instability, ""},
        error_case{"ScratchFolderMissing",
                   [](model& m) {
                       sway_mechanism(m);
                       // Appending a subfolder that the test never creates makes the solve of the
                       // mechanism end with error_scratch_file.
                       std::strcat(scratch_folder, "missing/");
                   },
                   error_scratch_file, ""},
        error_case{"Cancel", [](model& m) { stable_beam(m); }, error_solve_cancelled, ""},
        error_case{"TorqueOnTorsionFreeMember",
                   [](model& m) {
                       // Torsion is released at both ends, and member 1 carries a point load of 5
                       // at 50.
                       stable_beam(m, release_torsion_i | release_torsion_j);
                       m.point_load(1, 125, 5, 50);
                   },
                   error_torsion_unstable, "M1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Solve, BackSubstitutionErrorOfAReusedMatrixReleasesIt)
{
    portal(100, 10, 50, 1000, 0, 4);
    m.joint_load(2, 'L', 'X', 10);
    solve_model();
    ASSERT_EQ(matrix_current, 1);
    // Zeroing the last diagonal entry of the kept factor makes the next solve, which reuses it,
    // fail during back substitution.
    stiff_matrix[diag_pos(equation_count)] = 0;
    solve_model();
    EXPECT_EQ(pending_error, error_instability);
    EXPECT_EQ(stiff_matrix, nullptr);
    // pending_error is cleared by hand before the retry. The factor was released, so the third
    // solve rebuilds it from the model and keeps it again.
    pending_error = 0;
    solve_model();
    EXPECT_EQ(pending_error, 0);
    EXPECT_EQ(matrix_current, 1);
}

} // namespace

namespace {

TEST_F(Solve, NoActiveMemberKeepsTheStartJointAndFindsNoEquation)
{
    stable_beam(m);
    m.joint(200, 0);
    // Member 1 is inactive and joint 3 has no member, so no joint takes part and no equation is
    // found.
    bm_data[0].flags &= ~bmf_active;
    start_joint = 3;
    solve_model();
    EXPECT_EQ(pending_error, error_no_freedom);
    // The preset start joint is left as it was when the ordering finds no active member.
    EXPECT_EQ(start_joint, 3);
}

TEST_F(Solve, CancelWhileOrderingReleasesTheOrderList)
{
    stable_beam(m);
    recording_sink sink;
    sink.cancel_at = "Minimize the Bandwidth...";
    solve_progress_sink = &sink;
    solve_model();
    EXPECT_EQ(pending_error, error_solve_cancelled);
    // Cancelling while the bandwidth is minimized must free the ordering list as well as the
    // matrix.
    EXPECT_EQ(pwave, nullptr);
    EXPECT_EQ(stiff_matrix, nullptr);
}

TEST_F(Solve, MemberFlagsAreSetForTransverseLoadsAndZeroForcesCleared)
{
    stable_beam(m);
    m.joint(200, 0);
    m.member(2, 3, 10, 50, 1000);
    // Both flags are preset so the test shows which flags the solve sets and which it clears, not
    // merely leaves alone.
    bm_data[0].flags |= bmf_zero_forces | bmf_solver_mark8;
    bm_data[1].flags |= bmf_solver_mark8;
    m.point_load(1, 'Y', -1, 50);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    // The zero-forces flag of the loaded member 1 is cleared. The mark8 flag stays only on member
    // 1, which has a transverse Y load, and is removed from the unloaded member 2.
    EXPECT_FALSE(bm_data[0].flags & bmf_zero_forces);
    EXPECT_TRUE(bm_data[0].flags & bmf_solver_mark8);
    EXPECT_FALSE(bm_data[1].flags & bmf_solver_mark8);
}

} // namespace

namespace {

TEST_F(Solve, ZeroLengthMemberWithoutLoadsIsSkipped)
{
    stable_beam(m);
    // Member 2 starts and ends at joint 2, and nothing loads it.
    m.member(2, 2, 10, 50, 1000);
    m.joint_load(2, 'L', 'Y', -10);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_EQ(lock_list(), "");
    // The joint load goes straight to joint 2's Y support. The skipped member takes no share and
    // adds no lock.
    EXPECT_NEAR(reaction_of(2)->fy, 10, 1e-9);
    for (int k = 0; k < result_points; ++k) {
        // Every station of the skipped member stays unlisted and zero.
        EXPECT_EQ(force_at(2, k).listed, 0);
        EXPECT_EQ(force_at(2, k).moment_z, 0);
        EXPECT_EQ(disp_at(2, k).dy, 0);
    }
}

} // namespace

namespace {

// A member whose releases leave it no bending stiffness (shear released at one end, moment at
// the other) and that is short and stiff enough for the condensation to leave a positive
// rounding residue of about 6e-8 on the free end's rotation. Joint 1 is held in X and Y, joint
// 2 in X, Y and rotation; mirrored so that the free rotation is at joint 2 when the releases
// are the other way round.
struct residue_case {
    const char* name;
    // Member end releases handed to m.member.
    int releases;
    // When true, the free rotation is at joint 2 and not joint 1.
    bool mirrored;
    // Whether a joint moment of 100 is applied at the free end.
    bool moment;
    // Value assigned to lockinconsequential before the solve.
    int lock_quietly;
    const char* list; // the lock list after the solve
};

class ReleasedBending : public Solve, public ::testing::WithParamInterface<residue_case> {};

TEST_P(ReleasedBending, RotationWithoutStiffnessIsLocked)
{
    const residue_case& c = GetParam();
    lockinconsequential = c.lock_quietly;
    m.joint(0, 0);
    m.joint(3, 0);
    m.member(1, 2, 10, 10000, 29000, c.releases);
    // free_end is 1 or 2, and 3 - free_end picks the other joint, which is held in all three
    // directions.
    const int free_end = c.mirrored ? 2 : 1;
    m.support(free_end, 4, 4, 0);
    m.support(3 - free_end, 4, 4, 4);
    if (c.moment)
        m.joint_load(free_end, 'L', 'z', 100);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_EQ(lock_list(), c.list);
    // Listed, quiet or not, the free end's rotation result stays below 1e-12, so the residue never
    // shows up as a rotation.
    EXPECT_LT(std::fabs(deflect_results[free_end - 1].rz), 1e-12);
    const react_rec* row = reaction_of(free_end);
    ASSERT_NE(row, nullptr);
    // A non-empty expected list means the rotation was listed, so its moment carries the locked
    // marker; otherwise the row reports zero.
    if (*c.list)
        EXPECT_TRUE(is_locked(row->mz));
    else
        EXPECT_EQ(row->mz, 0);
    // The factor is kept only where the lock does not hang on the joint moment: a rotation
    // that the quiet locking lists for its moment alone is decided anew by the next solve.
    EXPECT_EQ(matrix_current, *c.list && !c.lock_quietly ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleasedBending,
    ::testing::Values(
        residue_case{"ShearAtIMomentAtJWithMoment", release_shear_i | release_moment_j,
                     false, true, 1, " 1 5 \n"},
        residue_case{"ShearAtIMomentAtJListed", release_shear_i | release_moment_j,
                     false, false, 0, " 1 5 \n"},
        residue_case{"ShearAtIMomentAtJQuiet", release_shear_i | release_moment_j,
                     false, false, 1, ""},
        residue_case{"MomentAtIShearAtJWithMoment", release_moment_i | release_shear_j,
                     true, true, 1, " 2 5 \n"},
        residue_case{"MomentAtIShearAtJListed", release_moment_i | release_shear_j,
                     true, false, 0, " 2 5 \n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Solve, ReleasedMemberKeepsNoResidueInItsMatrix)
{
    m.joint(0, 0);
    m.joint(3, 0);
    m.member(1, 2, 10, 10000, 29000, release_shear_i | release_moment_j);
    // k receives the 12 by 12 local stiffness of member 1 in row-major order, and length its
    // length.
    double k[144], length = 0;
    local_member_stiffness(0, k, &length);
    // Only the axial terms are left.
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c)
            if ((r == 0 || r == 6) && (c == 0 || c == 6))
                EXPECT_NEAR(std::fabs(k[r * 12 + c]), 29000 * 10 / 3.0, 1e-6);
            else
                EXPECT_EQ(k[r * 12 + c], 0) << r << ", " << c;
}

// A cantilever of 1e76 is still within reach of the arithmetic (its tip, which nothing holds
// any more, is locked); whatever the solve keeps is finite.
TEST_F(Solve, HugeModelKeepsOnlyFiniteResults)
{
    overflowing_cantilever(m, 1e76);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    // Nothing holds the tip any more: its three directions are locked.
    EXPECT_EQ(lock_list(), " 2 0 \n 2 1 \n 2 5 \n");
    for (int k = 0; k < result_points; ++k) {
        const force_rec& f = force_at(1, k);
        const disp_rec& d = disp_at(1, k);
        // Checks each station's forces and displacements, ly_ratio included.
        for (double v : {f.axial, f.shear_y, f.moment_z, d.dx, d.dy, d.ly_ratio})
            EXPECT_TRUE(std::isfinite(v)) << k;
    }
}

// A cantilever whose values overflow: no results, 2010.
TEST_F(Solve, OverflowingModelEndsWithInstabilityAndNoResults)
{
    overflowing_cantilever(m);
    solve_model();
    EXPECT_EQ(pending_error, error_instability);
    EXPECT_EQ(results_present, 0);
    EXPECT_EQ(deflect_results, nullptr);
    EXPECT_EQ(react_results, nullptr);
    EXPECT_EQ(force_results, nullptr);
    EXPECT_EQ(disp_results, nullptr);
    EXPECT_EQ(stiff_matrix, nullptr);
    EXPECT_EQ(matrix_current, 0);
    // A sound model solves again afterwards.
    joint_data[1].x = 100;
    pending_error = 0;
    solve_model();
    EXPECT_EQ(pending_error, 0);
    ASSERT_NE(disp_results, nullptr);
    EXPECT_TRUE(results_are_finite());
}

} // namespace

namespace {

struct out_of_plane_case {
    const char* name;
    // True for a point load at 50, false for a uniform distributed load over the whole member.
    bool point;
    int dir;
    double value;
    // Whether bmf_solver_mark4 is expected to be set after the solve.
    bool flagged;
};

class OutOfPlaneFlag : public Solve, public ::testing::WithParamInterface<out_of_plane_case> {};

TEST_P(OutOfPlaneFlag, IsSetOnlyByALoadWithAnOutOfPlanePart)
{
    const out_of_plane_case& c = GetParam();
    stable_beam(m);
    // The flag is preset so the false cases show that the solve clears it.
    bm_data[0].flags |= bmf_solver_mark4;
    if (c.point)
        m.point_load(1, c.dir, c.value, 50);
    else
        m.dist_load(1, c.dir, c.value, c.value);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_EQ((bm_data[0].flags & bmf_solver_mark4) != 0, c.flagged);
}

// A zero value in Z or z leaves the flag unset, as an in-plane Y load does.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfPlaneFlag,
    ::testing::Values(out_of_plane_case{"PointZ", true, 'Z', 5, true},
                      out_of_plane_case{"PointLocalZ", true, 'z', -5, true},
                      out_of_plane_case{"ZeroPointZ", true, 'Z', 0, false},
                      out_of_plane_case{"ZeroPointLocalZ", true, 'z', 0, false},
                      out_of_plane_case{"PointY", true, 'Y', 5, false},
                      out_of_plane_case{"DistributedZ", false, 'Z', -1, true},
                      out_of_plane_case{"ZeroDistributedZ", false, 'Z', 0, false},
                      out_of_plane_case{"DistributedY", false, 'Y', -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The member records written four stations at a time equal, byte for byte, those of the plain
// path: members with and without loads, releases, an inclined member; each path writing new
// tables in full and refilling only the values of tables that another solve (another joint
// load) wrote before.
TEST_F(Solve, VectorAndPlainStationsWriteTheSameRecords)
{
    portal(100, 10, 50, 1000, release_moment_i, 4);
    m.joint(160, 60);
    m.member(3, 5, 8, 40, 1000, release_moment_j);
    m.support(5, 0, 4, 0);
    m.point_load(2, 'Y', -5, 30);
    m.point_load(4, point_moment_dir, 20, -40);
    m.dist_load(1, 'X', 0.5, 1.5, 10, 80);
    m.dist_load(4, 'Y', -1, -1);
    m.joint_load(2, 'L', 'X', 10);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    // Number of station records: one per result point of each member.
    const std::size_t records = std::size_t(member_count) * result_points;
    const std::vector<force_rec> forces(force_results, force_results + records);
    const std::vector<disp_rec> disps(disp_results, disp_results + records);
    // The deflection scale from the reference solve must come out the same on every path.
    const double scale = defl_scale;
    struct pass {
        bool vector, refill;
    };
    // Plain and vector stations, each writing new tables and refilling existing ones.
    const pass passes[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const pass& p : passes) {
        SCOPED_TRACE(std::string(p.vector ? "vector" : "plain") +
                     (p.refill ? ", refilled" : ", new tables"));
        // Freeing the results first makes the "new tables" passes allocate their tables afresh.
        free_results();
        vector_stations = p.vector;
        if (p.refill) {
            // The refill passes first solve with joint load -25 so the tables exist with other
            // values, then restore 10 so the second solve only rewrites them.
            all_node_loads[0].value = -25;
            solve_model();
            all_node_loads[0].value = 10;
        }
        solve_model();
        // Restored right after the solve and before the ASSERT below, so an early return still
        // leaves vector_stations true.
        vector_stations = true;
        ASSERT_EQ(pending_error, 0);
        // Byte-for-byte comparison with the reference solve, not within a tolerance.
        EXPECT_EQ(std::memcmp(forces.data(), force_results, records * sizeof(force_rec)), 0);
        EXPECT_EQ(std::memcmp(disps.data(), disp_results, records * sizeof(disp_rec)), 0);
        EXPECT_EQ(scale, defl_scale);
    }
}

} // namespace
