// Solving again: the tables and work arrays of the last solve are refilled in place, and the
// list of locked equations follows the factorization it belongs to.
#include "tests/engine/engine_fixture.h"
#include "model/units.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

using namespace engine_test;

namespace {

// Every value a solve leaves, copied out so that a later solve can be compared with it.
struct snapshot {
    std::vector<force_rec> forces;
    std::vector<disp_rec> disps;
    std::vector<deflect_rec> deflections;
    std::vector<react_rec> reactions;
    std::vector<double> displacements;
    double scale = 0;

    static snapshot take()
    {
        snapshot s;
        const std::size_t records = std::size_t(member_count) * result_points;
        s.forces.assign(force_results, force_results + records);
        s.disps.assign(disp_results, disp_results + records);
        s.deflections.assign(deflect_results, deflect_results + joint_count);
        s.reactions.assign(react_results, react_results + react_count);
        s.displacements.assign(vector, vector + equation_count);
        s.scale = defl_scale;
        return s;
    }
};

// Bit for bit: the ints and the six values of each record, padding left out.
template <typename R>
void expect_same_records(const std::vector<R>& a, const std::vector<R>& b, std::size_t values_at,
                         const char* what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char* pa = reinterpret_cast<const char*>(&a[i]);
        const char* pb = reinterpret_cast<const char*>(&b[i]);
        EXPECT_EQ(std::memcmp(pa, pb, 12), 0) << what << " record " << i;
        EXPECT_EQ(std::memcmp(pa + values_at, pb + values_at, 6 * sizeof(double)), 0)
            << what << " record " << i;
    }
}

void expect_same(const snapshot& a, const snapshot& b)
{
    expect_same_records(a.forces, b.forces, offsetof(force_rec, axial), "force");
    expect_same_records(a.disps, b.disps, offsetof(disp_rec, dx), "disp");
    expect_same_records(a.deflections, b.deflections, offsetof(deflect_rec, dx), "deflect");
    ASSERT_EQ(a.reactions.size(), b.reactions.size());
    EXPECT_EQ(std::memcmp(a.reactions.data(), b.reactions.data(),
                          a.reactions.size() * sizeof(react_rec)),
              0);
    EXPECT_EQ(a.displacements, b.displacements);
    EXPECT_EQ(a.scale, b.scale);
}

class Reuse : public EngineTest {
protected:
    // Portal 1 (0,0), 2 (0,100), 3 (100,100), 4 (100,0) with loads of every kind; a
    // mechanism (beam hinged at both ends, bases pinned) when hinged is set.
    void portal(bool hinged)
    {
        m.joint(0, 0);
        m.joint(0, 100);
        m.joint(100, 100);
        m.joint(100, 0);
        m.member(1, 2, 10, 50, 1000);
        m.member(2, 3, 10, 50, 1000, hinged ? release_moment_i | release_moment_j : 0);
        m.member(4, 3, 10, 50, 1000);
        m.support(1, 4, 4, hinged ? 0 : 4);
        m.support(4, 4, 4, hinged ? 0 : 4);
        m.joint_load(2, 'L', 'X', 10);
        m.point_load(2, 'Y', -5, 37.5);
        m.dist_load(1, 'X', 0.2, 0.1, 10, 90);
        m.dist_load(3, 'y', -0.3, -0.3);
    }
    // One more joint, member and support: N5 (200, 100), M4 from N3, N5 fixed.
    void extend_portal()
    {
        m.joint(200, 100);
        m.member(3, 5, 10, 50, 1000);
        m.support(5, 4, 4, 4);
    }
};

TEST_F(Reuse, FullSolveAgainRefillsTheSameBlocksWithTheSameValues)
{
    portal(false);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    const snapshot first = snapshot::take();
    const void* blocks[] = {force_results, disp_results, deflect_results, react_results,
                            vector,        stiff_matrix, nodedof,         sumhts};
    matrix_current = 0;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    const void* again[] = {force_results, disp_results, deflect_results, react_results,
                           vector,        stiff_matrix, nodedof,         sumhts};
    for (std::size_t k = 0; k < std::size(blocks); ++k)
        EXPECT_EQ(blocks[k], again[k]) << "array " << k;
    expect_same(first, snapshot::take());
}

TEST_F(Reuse, ReleasedArraysAreMadeAgain)
{
    portal(false);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    const snapshot first = snapshot::take();
    free_results();
    free_engine_arrays();
    matrix_current = 0;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    ASSERT_NE(force_results, nullptr);
    ASSERT_NE(react_results, nullptr);
    expect_same(first, snapshot::take());
}

TEST_F(Reuse, ChangedCountsGiveTablesOfTheNewSize)
{
    portal(false);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    const snapshot first = snapshot::take();
    // One more joint, member and support: every count grows.
    extend_portal();
    matrix_current = 0;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    const int n = result_points;
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(force_at(4, k).member, 3);
        EXPECT_EQ(force_at(4, k).listed, 1);
        EXPECT_EQ(force_at(4, k).spare, -1);
        EXPECT_EQ(disp_at(4, k).member, 3);
        EXPECT_EQ(disp_at(4, k).lz_ratio, ly_ratio_limit);
    }
    ASSERT_NE(reaction_of(5), nullptr);
    EXPECT_EQ(react_results[react_count - 1].joint, totals_row_joint);
    // Removing the beam again gives back the first results exactly.
    --member_count;
    --joint_count;
    --boundary_count;
    matrix_current = 0;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    expect_same(first, snapshot::take());
}

// Other counts of members and result points that make tables of the same size: the blocks
// of the tables kept from the last solve lie elsewhere now, and every record is written as in
// new tables.
TEST_F(Reuse, SameTableSizeForOtherMemberAndPointCountsWritesEveryRecord)
{
    // 4 members of 6 points, then 3 of 8: the second block starts amid the old second block.
    portal(false);
    extend_portal();
    result_points = 6;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    --member_count;
    --joint_count;
    --boundary_count;
    matrix_current = 0;
    result_points = 8;
    const force_rec* const kept = force_results;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    ASSERT_EQ(force_results, kept);
    const snapshot refilled = snapshot::take();
    free_results();
    solve_model();
    ASSERT_EQ(pending_error, 0);
    const snapshot fresh = snapshot::take();
    ASSERT_EQ(refilled.forces.size(), 24u);
    EXPECT_EQ(std::memcmp(refilled.forces.data(), fresh.forces.data(), 24 * sizeof(force_rec)), 0);
    EXPECT_EQ(std::memcmp(refilled.disps.data(), fresh.disps.data(), 24 * sizeof(disp_rec)), 0);
}

// Within a solve the member results take the loads and end loads that the load vector
// prepared; on their own they prepare them again. Both give the same records.
TEST_F(Reuse, MemberResultsAloneMatchThoseOfTheSolve)
{
    portal(false);
    m.point_load(1, point_moment_dir, 25, 60);
    m.point_load(3, 'x', -4, 50);
    m.dist_load(2, 'Y', -0.05, -0.15, 20, 80);
    // Several loads of each kind on one member: their end loads are summed in one order.
    m.point_load(2, 'Y', -3, 35);
    m.point_load(2, point_moment_dir, -12, 70);
    m.dist_load(2, 'X', 0.02, -0.01, 10, 90);
    m.dist_load(2, 'Y', -0.07, -0.07);
    bm_data[1].releases = release_moment_i;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    const snapshot first = snapshot::take();
    calc_member_results();
    ASSERT_EQ(pending_error, 0);
    expect_same_records(first.forces, snapshot::take().forces, offsetof(force_rec, axial),
                        "force");
    expect_same_records(first.disps, snapshot::take().disps, offsetof(disp_rec, dx), "disp");
}

// The member results of a solve take each member's equations and plane matrix from the
// stiffness matrix of the factor in use; after a change that makes a new factor, they follow
// the changed model as the member results alone (which form them afresh) do.
struct model_change {
    const char* name;
    void (*apply)();
};

class ReuseAfterChange : public Reuse, public ::testing::WithParamInterface<model_change> {};

TEST_P(ReuseAfterChange, MemberResultsFollowTheNewFactor)
{
    portal(false);
    m.point_load(3, 'x', -4, 50);
    bm_data[1].releases = release_moment_i;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    const snapshot first = snapshot::take();
    GetParam().apply();
    matrix_current = 0;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    const snapshot solved = snapshot::take();
    EXPECT_NE(std::memcmp(first.forces.data(), solved.forces.data(),
                          first.forces.size() * sizeof(force_rec)),
              0)
        << "the change made no difference";
    calc_member_results();
    ASSERT_EQ(pending_error, 0);
    const snapshot alone = snapshot::take();
    expect_same_records(solved.forces, alone.forces, offsetof(force_rec, axial), "force");
    expect_same_records(solved.disps, alone.disps, offsetof(disp_rec, dx), "disp");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReuseAfterChange,
    ::testing::Values(model_change{"Modulus", [] { bm_data[0].modulus *= 2; }},
                      model_change{"InertiaOfReleased", [] { bm_data[1].inertia *= 3; }},
                      model_change{"AreaOfReleased", [] { bm_data[1].area *= 0.25; }},
                      model_change{"ReleaseAdded", [] { bm_data[2].releases = release_moment_j; }},
                      model_change{"ReleaseRemoved", [] { bm_data[1].releases = 0; }},
                      model_change{"ReleaseChanged",
                                   [] { bm_data[1].releases = release_moment_j; }},
                      model_change{"LengthUnit", [] { units_factors[uf_section] = 2; }},
                      model_change{"ModulusUnit", [] { units_factors[uf_modulus] = 1.5; }},
                      model_change{"JointMoved", [] { joint_data[2].x += 30; }},
                      model_change{"MemberInactive",
                                   [] { bm_data[0].flags &= uint8_t(~bmf_active); }},
                      model_change{"SupportFreed", [] { boundary_codes[1].code[5] = bc_free; }},
                      // Fewer equations: those of the joints after it are numbered anew.
                      model_change{"SupportFixedAndFreed",
                                   [] {
                                       boundary_codes[1].code[0] = bc_fixed;
                                       boundary_codes[1].code[1] = bc_fixed;
                                       boundary_codes[1].code[5] = bc_free;
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// With the factor kept the same tables serve: a new load gives the records the member
// results alone give.
TEST_F(Reuse, MemberResultsWithTheFactorKeptMatchThoseAlone)
{
    portal(false);
    bm_data[1].releases = release_moment_i;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    all_node_loads[0].value = -25;
    all_point_loads[0].value = 8;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    ASSERT_EQ(matrix_current, 1);
    const snapshot solved = snapshot::take();
    calc_member_results();
    ASSERT_EQ(pending_error, 0);
    const snapshot alone = snapshot::take();
    expect_same_records(solved.forces, alone.forces, offsetof(force_rec, axial), "force");
    expect_same_records(solved.disps, alone.disps, offsetof(disp_rec, dx), "disp");
}

TEST_F(Reuse, LockListFollowsEachNewFactorization)
{
    portal(true);
    for (int pass = 0; pass < 2; ++pass) {
        solve_model();
        ASSERT_EQ(pending_error, 0);
        EXPECT_EQ(lock_list(), " 1 5 \n") << "pass " << pass;
        EXPECT_TRUE(is_locked(reaction_of(1)->mz)) << "pass " << pass;
    }
    // A new load with the factor kept: the same direction is marked again.
    all_node_loads[0].value = 20;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_EQ(matrix_current, 1);
    EXPECT_TRUE(is_locked(reaction_of(1)->mz));

    // Stable now: the list goes, and no solve after it marks a lock.
    bm_data[1].releases = 0;
    matrix_current = 0;
    for (int pass = 0; pass < 2; ++pass) {
        solve_model();
        ASSERT_EQ(pending_error, 0);
        EXPECT_EQ(lock_list(), "") << "pass " << pass;
        EXPECT_FALSE(velm_test::file_exists(folder.file("zero2d.log")));
        EXPECT_EQ(locks_logged, 0);
        ASSERT_NE(reaction_of(1), nullptr);
        EXPECT_FALSE(is_locked(reaction_of(1)->mz)) << "pass " << pass;
    }

    // A mechanism again: listed and marked anew.
    bm_data[1].releases = release_moment_i | release_moment_j;
    matrix_current = 0;
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_EQ(lock_list(), " 1 5 \n");
    EXPECT_TRUE(is_locked(reaction_of(1)->mz));
    EXPECT_EQ(locks_logged, 1);
}

TEST_F(Reuse, LockListOfAnotherFolderIsReadFromItsFile)
{
    portal(true);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    ASSERT_EQ(lock_list(), " 1 5 \n");
    // The scratch folder changes between solves while the factor is kept: the list is read
    // where it is now, which holds a lock of its own.
    velm_test::TempFolder other;
    velm_test::write_file_bytes(other.file("zero2d.log"), " 4 1 \n");
    std::strcpy(scratch_folder, other.path().c_str());
    solve_model();
    ASSERT_EQ(pending_error, 0);
    ASSERT_EQ(matrix_current, 1);
    EXPECT_FALSE(is_locked(reaction_of(1)->mz));
    ASSERT_NE(reaction_of(4), nullptr);
    EXPECT_TRUE(is_locked(reaction_of(4)->fy));
    std::strcpy(scratch_folder, folder.path().c_str());
}

// A load edit between two solves, the factor kept for the second where it may be: the second
// solve leaves what a new factorization of the edited model leaves, the locked directions,
// the lock list and whether a lock is reported (locks_logged, which the solve dialog's
// notice follows) included.
struct load_edit_case {
    const char* name;
    void (*build)(model&);
    double before, after; // the value of the first joint load
};

// The beam hinged at its middle joint B, with a joint moment at B: the quiet locking lists B's
// free rotation only while the moment acts.
void hinged_beam(model& m)
{
    beam_hinged_at_middle(m);
    m.joint_load(2, 'L', 'z', 0);
    m.joint_load(2, 'L', 'Y', -3);
}

// A mechanism locked at a pivot of the factorization, whatever the loads.
void arch_mechanism(model& m)
{
    m.joint_load(5, 'L', 'X', 0);
    released_arch(m, 1, true);
}

class LoadEdit : public Reuse, public ::testing::WithParamInterface<load_edit_case> {};

TEST_P(LoadEdit, ResolveGivesWhatANewFactorizationGives)
{
    const load_edit_case& c = GetParam();
    c.build(m);
    all_node_loads[0].value = c.before;
    solve_model();
    ASSERT_EQ(pending_error, 0) << c.name;
    all_node_loads[0].value = c.after;
    solve_model();
    ASSERT_EQ(pending_error, 0) << c.name;
    const snapshot resolved = snapshot::take();
    const int resolved_logged = locks_logged;
    const std::string resolved_list = lock_list();

    matrix_current = 0;
    solve_model();
    ASSERT_EQ(pending_error, 0) << c.name;
    EXPECT_EQ(resolved_logged, locks_logged) << c.name;
    EXPECT_EQ(resolved_list, lock_list()) << c.name;
    expect_same(resolved, snapshot::take());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, LoadEdit,
    ::testing::Values(load_edit_case{"HingeMomentRemoved", hinged_beam, 12, 0},
                      load_edit_case{"HingeMomentAdded", hinged_beam, 0, 12},
                      load_edit_case{"HingeMomentChanged", hinged_beam, 12, 5},
                      load_edit_case{"MechanismLoadAdded", arch_mechanism, 0, 2},
                      load_edit_case{"MechanismLoadRemoved", arch_mechanism, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
