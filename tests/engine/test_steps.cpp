// The single steps of a solve: numbering, profile, member stiffness, end loads, reactions.
#include "tests/engine/engine_fixture.h"
#include "model/units.h"

#include <cmath>
#include <vector>

using namespace engine_test;

namespace {

using Steps = EngineTest;

// Runs the numbering steps in the order they depend on each other: pick the start joint, order the
// joints by the walk, number the equations, then size the profile columns. It stops at the first
// step that leaves a pending error.
void number_and_profile()
{
    find_start_joint();
    band_min();
    ASSERT_EQ(pending_error, 0);
    number_dofs();
    ASSERT_EQ(pending_error, 0);
    calc_col_heights();
}

// Both joints are supported, yet both keep equations. The supports leave the equation slots in
// place, and each joint has its own three in-plane slots.
TEST_F(Steps, TwoJointMemberIsNumberedFromTheFarJoint)
{
    m.joint(0, 0);
    m.joint(10, 0);
    m.member(1, 2, 1, 10, 100);
    m.support(1, 4, 4, 0);
    m.support(2, 0, 4, 0);
    number_and_profile();
    EXPECT_EQ(equation_count, 6);
    // Six slots per joint. Only slots 0, 1 and 5 (X, Y, rotation in the plane) get equations.
    // Joint 2 is numbered first (1 to 3), then joint 1 (4 to 6).
    const int expected_dof[12] = {4, 5, 0, 0, 0, 6, 1, 2, 0, 0, 0, 3};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(nodedof[k], expected_dof[k]) << k;
    // A single member couples all six equations, so column c has height c + 1. The running sums
    // are 1, 3, 6, 10, 15, 21, and the last one, 6 * 7 / 2, is the profile size checked next.
    const int expected_sum[6] = {1, 3, 6, 10, 15, 21};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(sumhts[c], expected_sum[c]) << c;
    EXPECT_EQ(profile_terms, 21);
    EXPECT_EQ(max_column_height, 6);
}

// The walk from joint 1 meets joints 2 and 3 in member order, giving 1, 2, 3, which reversed is 3,
// 2, 1. Joints 4 and 5 are never reached, and they come first in their own index order.
TEST_F(Steps, OrderingIsBreadthFirstReversedWithUnreachedJointsFirst)
{
    // Chain 2-1-3 and a separate piece 4-5; the walk starts at joint 1.
    for (int k = 0; k < 5; ++k)
        m.joint(k * 10, 0);
    m.member(1, 2, 1, 1, 1);
    m.member(1, 3, 1, 1, 1);
    m.member(4, 5, 1, 1, 1);
    find_start_joint();
    EXPECT_EQ(start_joint, 1);
    band_min();
    ASSERT_EQ(pending_error, 0);
    const int expected[5] = {4, 5, 3, 2, 1};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(pwave[k], expected[k]) << k;
}

TEST_F(Steps, JointWithoutActiveMemberGetsNoEquations)
{
    m.joint(0, 0);
    m.joint(10, 0);
    m.joint(20, 0);
    m.member(1, 2, 1, 1, 1);
    m.member(2, 3, 1, 1, 1);
    // bm_data is indexed from 0. Index 1 is the member from joint 2 to joint 3, so joint 3 is left
    // with no active member.
    bm_data[1].flags &= ~bmf_active;
    m.support(1, 4, 4, 4);
    number_and_profile();
    // Joints 1 and 2 take three in-plane equations each. All six slots of joint 3 stay 0.
    EXPECT_EQ(equation_count, 6);
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ(nodedof[2 * 6 + s], 0);
}

// Chain 1-2-3-4 with the X direction of one end joint tied to the other: the walk reaches
// joint 4 from joint 1 through the tie, before joint 3, whichever of the two is the master.
TEST_F(Steps, SlaveTiesJoinTheWalkAndTakeNoEquation)
{
    struct tie_case {
        int slave, master;
    };
    for (const tie_case& c : {tie_case{4, 1}, tie_case{1, 4}}) {
        // The counts are reset so that each tie case builds its model from nothing inside the same
        // fixture.
        joint_count = member_count = boundary_count = 0;
        for (int k = 0; k < 4; ++k)
            m.joint(k * 10, 0);
        for (int k = 1; k < 4; ++k)
            m.member(k, k + 1, 1, 1, 1);
        m.support(1, 4, 4, 4);
        m.support(3, 4, 0, 0);
        // When joint 1 is the slave, the tie overwrites joint 1's own support entry in slot 0.
        // Otherwise it is appended as a new entry.
        boundary_codes[c.slave == 1 ? 0 : boundary_count++] = {};
        boundary_rec& tie = boundary_codes[c.slave == 1 ? 0 : boundary_count - 1];
        tie.joint = c.slave;
        // A negative code in the X slot names the master joint.
        tie.code[0] = -c.master;
        tie.code[1] = tie.code[5] = c.slave == 1 ? 4 : 0; // joint 1 stays held otherwise
        find_start_joint();
        band_min();
        ASSERT_EQ(pending_error, 0);
        const int expected[4] = {3, 4, 2, 1};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(pwave[k], expected[k]) << "slave " << c.slave << " at " << k;
        number_dofs();
        ASSERT_EQ(pending_error, 0);
        // The slave's X slot takes no equation of its own, while its Y slot still does.
        EXPECT_EQ(nodedof[(c.slave - 1) * 6], 0) << c.slave;
        EXPECT_GT(nodedof[(c.slave - 1) * 6 + 1], 0) << c.slave;
    }
}

// One member from (0, 0) to (xj, yj) with the given release flags. length_factor is stored in
// units_factors[uf_length] before the stiffness is formed.
struct stiffness_case {
    const char* name;
    double xj, yj;
    int releases;
    double length_factor;
    // expected global terms (row slot, column slot, value)
    std::vector<std::tuple<int, int, double>> terms;
};

class MemberStiffness : public EngineTest,
                        public ::testing::WithParamInterface<stiffness_case> {};

TEST_P(MemberStiffness, GivesTheElementTerms)
{
    const stiffness_case& c = GetParam();
    m.joint(0, 0);
    m.joint(c.xj, c.yj);
    // The arguments after the joints are A = 1, I = 10, E = 100. This gives EA = 100 and EI =
    // 1000, the values behind the numbers in the instantiation comment.
    m.member(1, 2, 1, 10, 100, c.releases);
    // The factor is read when the stiffness is formed, so setting it after the model is built
    // still scales the length. In the feet case, L = 10 becomes 120, so EA/L = 100/120.
    units_factors[uf_length] = c.length_factor;
    double k[144], length;
    // k is a 12 by 12 matrix in row-major order, six slots per end. Entry (r, q) is k[r * 12 + q].
    member_stiffness(0, k, &length);
    for (auto [r, q, v] : c.terms) {
        // Each listed term is checked at (r, q) and at (q, r), so the listed entries also prove
        // the matrix is symmetric. The tolerance is relative, 1e-9 * (1 + |v|).
        EXPECT_NEAR(k[r * 12 + q], v, 1e-9 * (1 + std::fabs(v))) << r << "," << q;
        EXPECT_NEAR(k[q * 12 + r], v, 1e-9 * (1 + std::fabs(v))) << "symmetry " << r << "," << q;
    }
}

// EA/L, 12EI/L^3, 6EI/L^2, 4EI/L, 2EI/L = 10, 12, 60, 400, 200 for L = 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemberStiffness,
    ::testing::Values(
        stiffness_case{"Horizontal", 10, 0, 0, 1,
                       {{0, 0, 10}, {0, 6, -10}, {1, 1, 12}, {1, 5, 60}, {5, 5, 400},
                        {5, 11, 200}, {1, 7, -12}, {7, 11, -60}}},
        stiffness_case{"Vertical", 0, 10, 0, 1,
                       {{1, 1, 10}, {0, 0, 12}, {0, 5, -60}, {5, 5, 400}, {0, 1, 0}}},
        stiffness_case{"MomentReleasedAtJ", 10, 0, release_moment_j, 1,
                       {{5, 5, 300}, {1, 1, 3}, {1, 5, 30}, {11, 11, 0}, {5, 11, 0}}},
        stiffness_case{"BothMomentsReleased", 10, 0, release_moment_i | release_moment_j, 1,
                       {{0, 0, 10}, {1, 1, 0}, {5, 5, 0}, {1, 7, 0}, {11, 11, 0}}},
        // A hinged member far longer than 10606 length units is still condensed.
        stiffness_case{"LongHingedMember", 20000, 0, release_moment_j, 1,
                       {{1, 1, 3 * 1000 / 8e12}, {5, 5, 3 * 1000 / 20000.0}, {11, 11, 0},
                        {1, 11, 0}, {7, 11, 0}}},
        stiffness_case{"LengthInFeet", 10, 0, 0, 12,
                       {{0, 0, 100 / 120.0}, {1, 1, 12 * 1000 / 1728000.0}, {5, 5, 4000 / 120.0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Member 2 is hinged at joint 2 and rests on a roller at joint 3, with no load of its own. It can
// carry no shear to joint 3, so the cantilever alone takes the load. EI = 1e6 * 1000 = 1e9.
TEST_F(Steps, LongHingedCantileverDeflectsLikeTheClosedForm)
{
    // Cantilever of 20000 with a hinge next to a supported far end: tip load at the hinge
    // end J carried by the cantilever alone.
    m.joint(0, 0);
    m.joint(20000, 0);
    m.joint(40000, 0);
    m.member(1, 2, 1e4, 1e6, 1000);
    m.member(2, 3, 1e4, 1e6, 1000, release_moment_i);
    m.support(1, 4, 4, 4);
    m.support(3, 0, 4, 0);
    m.joint_load(2, 'L', 'Y', -10);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    const double l = 20000, ei = 1e9;
    // deflect_results is indexed from 0, so [1] is joint 2. Here -10 * 8e12 / 3e9 is about
    // -26666.67, checked to a relative 1e-6.
    EXPECT_NEAR(deflect_results[1].dy, -10 * l * l * l / (3 * ei), 1e-6 * 10 * l * l * l / (3 * ei));
    EXPECT_NEAR(reaction_of(3)->fy, 0, 1e-6);
}

// A member of length 10 with one member load. Its consistent end forces are compared in local
// axes.
struct fef_case {
    const char* name;
    int releases;
    member_load_kind kind;
    int dir;
    double w1, w2, x1, x2; // point loads: value w1 at x1
    double expected[4];    // R_I, M_I, R_J, M_J in local axes
};

class EndForces : public EngineTest, public ::testing::WithParamInterface<fef_case> {};

TEST_P(EndForces, AreTheConsistentEquivalentLoads)
{
    const fef_case& c = GetParam();
    m.joint(0, 0);
    m.joint(10, 0);
    m.member(1, 2, 1, 10, 100, c.releases);
    // The member's base values are formed first, because both prepare calls and the end-force call
    // need them.
    member_base b;
    member_base_values(0, &b);
    member_load l;
    int got;
    if (c.kind == load_distributed) {
        m.dist_load(1, c.dir, c.w1, c.w2, c.x1, c.x2);
        // The first argument is the load's index. Each case adds exactly one load, so it is 0.
        got = prepare_dist_load(0, b, &l);
    } else {
        // A point moment is entered with point_moment_dir, so the case's dir field is not used for
        // it.
        m.point_load(1, c.kind == load_point_moment ? point_moment_dir : c.dir, c.w1, c.x1);
        got = prepare_point_load(0, b, &l);
    }
    // A return of 1 means the load takes part. PointLoadLocationRules shows that a zero load
    // returns 0.
    ASSERT_EQ(got, 1);
    double f[12] = {};
    member_load_end_forces(l, b, f);
    // These are the local Y force and the in-plane moment at end I (slots 1, 5) and end J (slots
    // 7, 11).
    const int slots[4] = {1, 5, 7, 11};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(f[slots[k]], c.expected[k], 1e-9 * (1 + std::fabs(c.expected[k]))) << k;
}

// A negative location is a percentage of the length. In ForceAtPercentage, x1 = -20 puts P = -10
// at a = 2 with b = 8. That gives R_I = P b^2 (3a + b) / L^3 = -10 * 64 * 14 / 1000 and M_I = P a
// b^2 / L^2 = -10 * 2 * 64 / 100.
constexpr int rel_mi = release_moment_i, rel_mj = release_moment_j, rel_vj = release_shear_j,
              rel_vi = release_shear_i;
// L = 10; w = -2 uniform: wL/2 = -10, wL^2/12 = -16.667.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndForces,
    ::testing::Values(
        fef_case{"MidspanForce", 0, load_point_force, 'Y', -10, 0, 5, 0, {-5, -12.5, -5, 12.5}},
        fef_case{"MidspanForceBothPinned", rel_mi | rel_mj, load_point_force, 'Y', -10, 0, 5, 0, {-5, 0, -5, 0}},
        fef_case{"ForceAtPercentage", 0, load_point_force, 'Y', -10, 0, -20, 0,
                 {-10 * 64 * 14 / 1000.0, -10 * 2 * 64 / 100.0, -10 * 4 * 26 / 1000.0,
                  10 * 4 * 8 / 100.0}},
        fef_case{"ForceMomentReleasedAtJ", rel_mj, load_point_force, 'Y', -10, 0, 5, 0,
                 {-10 * 5 * (300 - 25) / 2000.0, -10 * 25 * 15 / 200.0, -10 * 25 * 25 / 2000.0, 0}},
        fef_case{"ForceMomentReleasedAtIMirrors", rel_mi, load_point_force, 'Y', -10, 0, 3, 0,
                 {-10 * 7 * 7 * 23 / 2000.0, 0, -10 * 3 * (300 - 9) / 2000.0,
                  10 * 7 * 3 * 13 / 200.0}},
        fef_case{"MomentFixedFixed", 0, load_point_moment, 0, 100, 0, 4, 0,
                 {-6 * 100 * 4 * 6 / 1000.0, 100 * 6 * (10 - 12) / 100.0, 6 * 100 * 4 * 6 / 1000.0,
                  100 * 4 * (12 - 20) / 100.0}},
        fef_case{"MomentShearReleasedAtJ", rel_vj, load_point_moment, 0, 100, 0, 4, 0, {0, 60, 0, 40}},
        // Point force -10 at 3 (b = 7) and point moment 100 at 4 (b = 6), each release case;
        // a mirrored case is its case at L - x (moment negated), ends exchanged, moments negated.
        fef_case{"ForceShearReleasedAtJ", rel_vj, load_point_force, 'Y', -10, 0, 3, 0, {-10, -25.5, 0, -4.5}},
        fef_case{"ForceEndJFree", rel_vj | rel_mj, load_point_force, 'Y', -10, 0, 3, 0, {-10, -30, 0, 0}},
        fef_case{"ForceBothPinned", rel_mi | rel_mj, load_point_force, 'Y', -10, 0, 3, 0, {-7, 0, -3, 0}},
        fef_case{"ForceMomentIShearJ", rel_mi | rel_vj, load_point_force, 'Y', -10, 0, 3, 0, {-10, 0, 0, -30}},
        fef_case{"ForceShearReleasedAtI", rel_vi, load_point_force, 'Y', -10, 0, 3, 0, {0, 24.5, -10, 45.5}},
        fef_case{"ForceEndIFree", rel_vi | rel_mi, load_point_force, 'Y', -10, 0, 3, 0, {0, 0, -10, 70}},
        fef_case{"ForceShearIMomentJ", rel_vi | rel_mj, load_point_force, 'Y', -10, 0, 3, 0, {0, 70, -10, 0}},
        fef_case{"MomentReleasedAtJ", rel_mj, load_point_moment, 0, 100, 0, 4, 0, {-9.6, 4, 9.6, 0}},
        fef_case{"MomentEndJFree", rel_vj | rel_mj, load_point_moment, 0, 100, 0, 4, 0, {0, 100, 0, 0}},
        fef_case{"MomentBothPinned", rel_mi | rel_mj, load_point_moment, 0, 100, 0, 4, 0, {-10, 0, 10, 0}},
        fef_case{"MomentMomentIShearJ", rel_mi | rel_vj, load_point_moment, 0, 100, 0, 4, 0, {0, 0, 0, 100}},
        fef_case{"MomentReleasedAtI", rel_mi, load_point_moment, 0, 100, 0, 4, 0, {-12.6, 0, 12.6, -26}},
        fef_case{"MomentShearReleasedAtI", rel_vi, load_point_moment, 0, 100, 0, 4, 0, {0, 60, 0, 40}},
        fef_case{"MomentEndIFree", rel_vi | rel_mi, load_point_moment, 0, 100, 0, 4, 0, {0, 0, 0, 100}},
        fef_case{"MomentShearIMomentJ", rel_vi | rel_mj, load_point_moment, 0, 100, 0, 4, 0, {0, 100, 0, 0}},
        fef_case{"UniformBothPinned", rel_mi | rel_mj, load_distributed, 'Y', -2, -2, 0, 0, {-10, 0, -10, 0}},
        fef_case{"UniformFixedFixed", 0, load_distributed, 'Y', -2, -2, 0, 0, {-10, -50 / 3.0, -10, 50 / 3.0}},
        fef_case{"UniformMomentReleasedAtJ", rel_mj, load_distributed, 'Y', -2, -2, 0, 0, {-12.5, -25, -7.5, 0}},
        fef_case{"UniformShearReleasedAtJ", rel_vj, load_distributed, 'Y', -2, -2, 0, 0,
                 {-20, -200 / 3.0, 0, -100 / 3.0}},
        fef_case{"UniformEndJFree", rel_vj | rel_mj, load_distributed, 'Y', -2, -2, 0, 0, {-20, -100, 0, 0}},
        fef_case{"UniformMomentIShearJ", rel_mi | rel_vj, load_distributed, 'Y', -2, -2, 0, 0, {-20, 0, 0, -100}},
        fef_case{"UniformEndIFree", rel_vi | rel_mi, load_distributed, 'Y', -2, -2, 0, 0, {0, 0, -20, 100}},
        fef_case{"OppositeSignsEqualUniformPlusLinear", 0, load_distributed, 'Y', 2, -2, 0, 0,
                 {20 / 2.0 - 4 * 10 * 3 / 20.0, 200 / 12.0 - 4 * 100 / 30.0,
                  10 - 4 * 10 * 7 / 20.0, -200 / 12.0 + 4 * 100 / 20.0}},
        fef_case{"PartialUniformFirstHalf", 0, load_distributed, 'Y', -2, -2, 0, 5,
                 {-2 * 5 * 0.8125, -2 * 100 * 11 / 192.0, -2 * 5 * 0.1875, 2 * 100 * 5 / 192.0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Four loads on one member of length 10, read back by index.
TEST_F(Steps, PointLoadLocationRules)
{
    m.joint(0, 0);
    m.joint(10, 0);
    m.member(1, 2, 1, 10, 100);
    m.point_load(1, 'Y', -1, -50);
    m.point_load(1, 'Y', -1, 12);
    m.point_load(1, 'Y', -1, 0);
    m.point_load(1, 'Y', 0, 5);
    member_base b;
    member_base_values(0, &b);
    member_load l;
    // -50 is 50 percent, so 5. The location 12 lies past the end and is pulled in to 0.99999 L.
    // The location 0 is moved out to 1e-5 L.
    const double expected[3] = {5, 0.99999 * 10, 1e-05 * 10};
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(prepare_point_load(r, b, &l), 1);
        EXPECT_DOUBLE_EQ(l.a, expected[r]) << r;
    }
    EXPECT_EQ(prepare_point_load(3, b, &l), 0) << "a zero load takes no part";
}

// The member direction is cosine 0.6 and sine 0.8. The local axes x and y are rotated from global
// X and Y by that angle.
TEST_F(Steps, ProjectedAndLocalDirectionsResolve)
{
    const double c = 0.6, s = 0.8;
    const double x[3] = {c, s, 0}, y[3] = {-s, c, 0}, z[3] = {0, 0, 1};
    struct row {
        int code;
        double a, v;
    } rows[] = {{'X', c, -s}, {'Y', s, c}, {'x', 1, 0}, {'y', 0, 1},
                {'L', s * c, -s * s}, {'V', c * s, c * c}, {'Z', 0, 0}};
    for (const row& r : rows) {
        double a1, a2, v1, v2;
        // The values 2 and 3 are the start and end magnitudes. The local x row (1, 0) shows that
        // a1, a2 are the parts along the member and v1, v2 the parts across it.
        resolve_load_direction(2, 3, r.code, x, y, z, &a1, &a2, &v1, &v2);
        EXPECT_NEAR(a1, 2 * r.a, 1e-12) << char(r.code);
        EXPECT_NEAR(a2, 3 * r.a, 1e-12) << char(r.code);
        EXPECT_NEAR(v1, 2 * r.v, 1e-12) << char(r.code);
        EXPECT_NEAR(v2, 3 * r.v, 1e-12) << char(r.code);
    }
}

TEST_F(Steps, ReleaseCasesDecodeTheFourFlags)
{
    struct row {
        int si, mi, sj, mj, expected;
    } rows[] = {{0, 0, 0, 0, 1},   {0, 0, 0, 1, 2},  {0, 0, 1, 0, 3},   {0, 0, 1, 1, 5},
                {0, 1, 0, 1, 6},   {0, 1, 1, 0, 7},  {0, 1, 0, 0, -2},  {1, 0, 0, 0, -3},
                {1, 1, 0, 0, -5},  {1, 0, 0, 1, -7}, {1, 0, 1, 0, -99}, {1, 0, 1, 1, -99},
                {0, 1, 1, 1, -99}, {1, 1, 1, 0, -99}, {1, 1, 0, 1, -99}, {1, 1, 1, 1, -99}};
    for (const row& r : rows)
        EXPECT_EQ(release_case(r.si, r.mi, r.sj, r.mj), r.expected)
            << r.si << r.mi << r.sj << r.mj;
    int in_plane, out_of_plane;
    // The in-plane moment release at J decodes to case 2. Both out-of-plane moment releases decode
    // to case 6, matching the row (0, 1, 0, 1).
    release_cases(release_moment_y_i | release_moment_y_j | release_moment_j, &in_plane,
                  &out_of_plane);
    EXPECT_EQ(in_plane, 2);
    EXPECT_EQ(out_of_plane, 6);
}

TEST_F(Steps, TwoSettlementsOnOneDirectionPenalizeOnceAndAdd)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.member(1, 2, 10, 50, 1000);
    m.support(1, 4, 4, 4);
    m.support(2, 4, 4, 4);
    m.joint_load(2, 'D', 'Y', -0.25);
    m.joint_load(2, 'D', 'Y', -0.75);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_NEAR(deflect_results[1].dy, -1, 1e-9);
    EXPECT_NEAR(reaction_of(1)->fy, 0.6, 1e-6);
}

TEST_F(Steps, ReactionsFollowTheAllEntryAndOwnEntries)
{
    // Joints 1..3 along a beam; the ALL entry holds Y; joint 2 has its own free entry and
    // joint 3 its own pin.
    m.joint(0, 0);
    m.joint(50, 0);
    m.joint(100, 0);
    m.member(1, 2, 10, 50, 1000);
    m.member(2, 3, 10, 50, 1000);
    // The ALL entry holds Y at every joint that has no entry of its own.
    m.support(all_joints_entry, 0, 4, 0);
    // Joint 2's own entry is all zero. It takes the place of the ALL entry, so the load point is
    // free.
    m.support(2, 0, 0, 0);
    m.support(3, 4, 4, 0);
    m.joint_load(2, 'L', 'Y', -10);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    // There is one row each for joints 1 and 3, then the totals row. Each supported joint takes
    // half the load of 10.
    ASSERT_EQ(react_count, 3);
    EXPECT_EQ(react_results[0].joint, 1);
    EXPECT_EQ(react_results[1].joint, 3);
    EXPECT_EQ(react_results[2].joint, totals_row_joint);
    EXPECT_NEAR(react_results[0].fy, 5, 1e-6);
    EXPECT_NEAR(react_results[1].fy, 5, 1e-6);
    EXPECT_NEAR(react_results[2].fy, 10, 1e-6);
    EXPECT_EQ(react_results[1].order, 1);
}

TEST_F(Steps, NoSupportCodeGivesOnlyTheTotalsRow)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.member(1, 2, 10, 50, 1000);
    // Code 1 in every direction produces no reaction row for joint 1. Only the totals row remains,
    // and its fy is exactly 0.
    m.support(1, 1, 1, 1);
    m.joint_load(2, 'L', 'Y', -10);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    ASSERT_EQ(react_count, 1);
    EXPECT_EQ(react_results[0].joint, totals_row_joint);
    EXPECT_EQ(react_results[0].fy, 0);
}

// code is the Y support code at joint 2. expected_fy is the reaction there for the given load.
struct one_way_case {
    int code;
    double load;
    double expected_fy;
};

class OneWaySpring : public EngineTest, public ::testing::WithParamInterface<one_way_case> {};

TEST_P(OneWaySpring, ReportsOnlyItsActiveSide)
{
    // A rigid bar on a spring of 100 in Y at joint 2, pinned at joint 1: joint 2 moves by
    // load / 100.
    m.joint(0, 0);
    m.joint(100, 0);
    // I = 1e9 makes the bar effectively rigid. The spring at the loaded joint then takes the whole
    // load, and its reaction is -load when the spring acts.
    m.member(1, 2, 10, 1e9, 1000);
    m.support(1, 4, 4, 0);
    m.support(2, 0, GetParam().code, 0, 0, 100);
    m.joint_load(2, 'L', 'Y', GetParam().load);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_NEAR(reaction_of(2)->fy, GetParam().expected_fy, 1e-3);
}

// Code 5 acts only under the downward load and code 6 only under the upward one. Code 2 acts both
// ways.
INSTANTIATE_TEST_SUITE_P(Cases, OneWaySpring,
                         ::testing::Values(one_way_case{5, 10, 0}, one_way_case{5, -10, 10},
                                           one_way_case{6, 10, -10}, one_way_case{6, -10, 0},
                                           one_way_case{2, 10, -10}));

// Ten feet is 120 inches. PL^3 / 3EI = 10 * 1728000 / (3 * 29000 * 100), about 1.99 inches down.
TEST_F(Steps, UnitFactorsConvertInAndOut)
{
    // Cantilever of 10 ft, E in ksi, I in in^4, load in kips, moments in kip-ft, deflections
    // in inches.
    units_factors[uf_length] = 12;
    units_factors[uf_moment] = 12;
    m.joint(0, 0);
    m.joint(10, 0);
    m.member(1, 2, 10, 100, 29000);
    m.support(1, 4, 4, 4);
    m.joint_load(2, 'L', 'Y', -10);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_NEAR(deflect_results[1].dy, -10 * 1728000.0 / (3 * 29000 * 100), 1e-9);
    EXPECT_NEAR(reaction_of(1)->mz, 100, 1e-6);
    EXPECT_NEAR(force_at(1, 0).moment_z, -100, 1e-6);
    // The last station's deflection record equals the joint's solved deflection.
    EXPECT_NEAR(disp_at(1, result_points - 1).dy, deflect_results[1].dy, 1e-9);
}

TEST_F(Steps, DeflectedShapeScaleUsesTheExtentFromTheOrigin)
{
    m.joint(100, 0);
    m.joint(110, 0);
    m.member(1, 2, 10, 50, 1000);
    m.support(1, 4, 4, 4);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    // The extent is 110, the far joint's distance from the origin, not the member's length of 10.
    // The scale is 110 * 0.2 / 0.01 = 2200.
    EXPECT_DOUBLE_EQ(defl_scale, 110 * 0.2 / 0.01);
}

TEST_F(Steps, InactiveMemberHasZeroUnlistedRecords)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.joint(200, 0);
    m.member(1, 2, 10, 50, 1000);
    m.member(2, 3, 10, 50, 1000);
    // Index 1 is the second member, from joint 2 to joint 3.
    bm_data[1].flags &= ~bmf_active;
    m.support(1, 4, 4, 4);
    m.joint_load(2, 'L', 'Y', -10);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    for (int k = 0; k < result_points; ++k) {
        EXPECT_EQ(force_at(2, k).listed, 0);
        // The member field is the 0-based index. The inactive member's records are all zero and
        // unlisted, while the active member stays listed.
        EXPECT_EQ(force_at(2, k).member, 1);
        EXPECT_EQ(disp_at(2, k).dy, 0);
        EXPECT_EQ(force_at(1, k).listed, 1);
    }
}

} // namespace

namespace {

// code is the ALL entry's Y code. expected_tip is the cantilever's tip deflection under the load
// of 10.
struct all_entry_case {
    int code;
    double expected_tip;
};

class AllEntryStiffness : public EngineTest, public ::testing::WithParamInterface<all_entry_case> {};

// Cantilever whose tip takes the ALL entry's Y direction with a value of 0.15: only a spring
// code makes it a spring.
TEST_P(AllEntryStiffness, FollowsTheCodeOfTheDirection)
{
    m.joint(0, 0);
    m.joint(100, 0);
    m.member(1, 2, 10, 50, 1000);
    m.support(1, 4, 4, 4);
    m.support(all_joints_entry, 0, GetParam().code, 0, 0, 0.15);
    m.joint_load(2, 'L', 'Y', -10);
    solve_model();
    ASSERT_EQ(pending_error, 0);
    EXPECT_NEAR(deflect_results[1].dy, GetParam().expected_tip, 1e-6);
}

// The cantilever's tip stiffness is 3EI / L^3 = 3 * 50000 / 1e6 = 0.15. With code 2, a spring of
// 0.15 acts beside it and halves the tip deflection, from -66.67 to 10 / 0.3 = -33.33. The other
// codes leave the value unused.
INSTANTIATE_TEST_SUITE_P(Codes, AllEntryStiffness,
                         ::testing::Values(all_entry_case{0, -66.6666667},
                                           all_entry_case{2, -33.3333333},
                                           all_entry_case{bc_story + 1, -66.6666667}));

} // namespace

namespace {

// The assembly's written-out global matrix of an unreleased member is the general product,
// bit for bit, in every direction of the plane (axes, diagonals, each quadrant).
struct unreleased_direction {
    // The far joint's offset from the origin. It sets the member's direction and length.
    double dx, dy;
};

class UnreleasedGlobalStiffness : public EngineTest,
                                  public ::testing::WithParamInterface<unreleased_direction> {};

TEST_P(UnreleasedGlobalStiffness, IsTheGeneralProductExactly)
{
    const unreleased_direction d = GetParam();
    m.joint(0, 0);
    m.joint(d.dx, d.dy);
    m.member(1, 2, 7.5, 310, 29000);
    // Both paths use the same length and direction values from b. Any difference therefore comes
    // from the two ways of forming the matrix.
    const member_base* bases = member_bases();
    const member_base& b = bases[0];
    double local[36], general[36], written[36];
    // The general path builds the 6 by 6 in-plane local matrix and rotates it.
    plane_stiffness(0, b.length, local);
    global_plane_stiffness(local, b.x, b.y, general);
    plane_stiffness_terms t;
    // The written-out path forms the terms once and writes the global matrix from them directly.
    ASSERT_TRUE(plane_terms(0, b.length, &t));
    unreleased_global_stiffness(t, b.x, b.y, written);
    // The comparison is exact. Rounding that differs by even one bit fails the test.
    for (int e = 0; e < 36; ++e)
        EXPECT_EQ(written[e], general[e]) << "entry " << e;
}

INSTANTIATE_TEST_SUITE_P(Directions, UnreleasedGlobalStiffness,
                         ::testing::Values(unreleased_direction{120, 0},
                                           unreleased_direction{0, 144},
                                           unreleased_direction{-96, 0},
                                           unreleased_direction{0, -60},
                                           unreleased_direction{90, 70},
                                           unreleased_direction{-33.3, 81.7},
                                           unreleased_direction{-250, -0.125},
                                           unreleased_direction{17, -400}));

// Both joints are at the origin, so the member has no length.
TEST_F(Steps, MemberOfNoLengthHasNoPlaneTerms)
{
    m.joint(0, 0);
    m.joint(0, 0);
    m.member(1, 2, 7.5, 310, 29000);
    plane_stiffness_terms t;
    // Lengths of 0 and 1e-9 give no terms, while 1e-7 does. The cutoff lies between them.
    EXPECT_FALSE(plane_terms(0, 0, &t));
    EXPECT_FALSE(plane_terms(0, 1e-9, &t));
    EXPECT_TRUE(plane_terms(0, 1e-7, &t));
}

} // namespace
