// The geometry of line and polygon selection, the selection commands of a view and the saved
// selection states and views, on records set up by hand.
#include "tests/views/view_fixture.h"

#include "model/view_records.h"
#include "views/legends.h"
#include "views/saved_views.h"
#include "views/selection.h"
#include "views/selection_states.h"

#include <vector>

namespace {

TEST(PolygonIsSimple, OnlyNonAdjacentEdgesOfTheOpenChainAreTested)
{
    struct row {
        std::vector<int> xs, ys;
        int simple;
        const char* name;
    };
    // Row four traced: the chain (0,0) (10,0) (10,10) (5,10) (5,-5) has a last edge along x = 5
    // from y = 10 down to y = -5, so it crosses the first edge at (5,0). Neither edge is next to
    // the other in the chain, so the expected result is 0.
    const row rows[] = {
        {{0, 10, 10}, {0, 0, 10}, 1, "three vertices are never tested"},
        {{0, 10, 10, 0}, {0, 0, 10, 10}, 1, "a square"},
        {{0, 10, 0, 10}, {0, 10, 10, 0}, 0, "a bow tie"},
        {{0, 10, 10, 5, 5}, {0, 0, 10, 10, -5}, 0, "the last edge crosses the first"},
        {{5, 10, 10, 0, 0}, {0, 0, 10, 10, -5}, 1, "only the closing edge would cross"},
    };
    // The vertex count passed is the number of listed vertices. The polygon is not closed by
    // repeating its first vertex, as the point-in-polygon rows below do.
    for (const row& r : rows)
        EXPECT_EQ(polygon_is_simple(r.xs.data(), r.ys.data(), int(r.xs.size())), r.simple)
            << r.name;
}

// Each polygon repeats its first vertex at the end. The call therefore gets one fewer than the
// listed points as its side count. Error codes expected here: 1 not closed, 2 fewer than three
// sides, 4 a vertex visited twice, 6 edges crossing. A point on an edge or a corner counts as
// inside.
TEST(PointInPoly, SquaresLShapesAndRefusedPolygons)
{
    const std::vector<poly_point> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    const std::vector<poly_point> l_shape = {{0, 0},   {100, 0}, {100, 40}, {40, 40},
                                             {40, 100}, {0, 100}, {0, 0}};
    const std::vector<poly_point> bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};
    // The last point is (1,0), not the first point (0,0), so this polygon is not closed.
    const std::vector<poly_point> open = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {1, 0}};
    // The vertex (100,0) is visited twice.
    const std::vector<poly_point> twice = {{0, 0}, {100, 0}, {100, 100}, {100, 0}, {0, 0}};
    // Three points give two sides once the closing repeat is taken off, which is too few.
    const std::vector<poly_point> line = {{0, 0}, {100, 0}, {0, 0}};
    const std::vector<poly_point> single = {{0, 0}};
    struct row {
        const std::vector<poly_point>* polygon;
        poly_point p;
        int inside, error;
        const char* name;
    };
    const row rows[] = {
        {&square, {50, 50}, 1, 0, "inside the square"},
        {&square, {100, 50}, 1, 0, "on the square's edge"},
        {&square, {0, 0}, 1, 0, "on its corner"},
        {&square, {150, 50}, 0, 0, "outside the square"},
        {&l_shape, {20, 80}, 1, 0, "in the L's upright"},
        {&l_shape, {80, 20}, 1, 0, "in the L's foot"},
        {&l_shape, {70, 70}, 0, 0, "in the L's notch"},
        {&l_shape, {0, 70}, 1, 0, "on the L's outer edge"},
        {&open, {50, 50}, 0, 1, "a polygon not closed"},
        {&line, {50, 0}, 0, 2, "two sides"},
        {&single, {0, 0}, 0, 2, "no side"},
        {&twice, {50, 50}, 0, 4, "a vertex repeated"},
        {&bow, {5, 2}, 0, 6, "a bow tie"},
    };
    for (const row& r : rows) {
        // The error starts at -1, so a passing row shows that the call wrote 0 itself.
        int inside = 0, error = -1;
        // Arguments: side count, vertices, one test point, then the inside flag and error code as
        // outputs.
        point_in_poly(int(r.polygon->size()) - 1, r.polygon->data(), 1, &r.p, &inside, &error);
        EXPECT_EQ(error, r.error) << r.name;
        EXPECT_EQ(inside, r.inside) << r.name;
    }
}

// Four joints lie on the x axis at 0, 10, 20 and 30. Four members join them in a loop 1-2-3-4-1,
// so joint k and member k can take the same selection byte.
class SelectionCommandTest : public ViewRecordTest {
protected:
    void SetUp() override
    {
        ViewRecordTest::SetUp();
        // The view record is set up for a client area whose pixels run from 0 to 399 across and 0
        // to 299 down.
        init_pGP(0, 0, 399, 299);
        for (int j = 0; j < 4; ++j)
            joint(10.0 * j, 0);
        member(1, 2);
        member(2, 3);
        member(3, 4);
        member(4, 1);
        // Every member's saved-state bits start as new_sel_bits before any state is saved.
        for (int m = 0; m < member_count; ++m)
            bm_data[m].sel_bits = new_sel_bits;
    }
    // Saving states and views marks the model unsaved; the next test starts from a saved one.
    void TearDown() override
    {
        model_saved = 1;
        // Results are switched off again as well, since a retrieved view clears the deflected
        // shape when there are no results.
        results_present = 0;
        ViewRecordTest::TearDown();
    }
    // Joints and members take the same bytes: selected, unselected, locked unselected, locked
    // selected.
    void set_bytes(const uint8_t (&bytes)[4])
    {
        // The same byte goes to joint k and to member k, for the four joints and four members of
        // the fixture.
        for (int k = 0; k < 4; ++k)
            pGP->joint_sel[k] = pGP->member_sel[k] = bytes[k];
    }
    void expect_bytes(const uint8_t (&bytes)[4], const char* name)
    {
        for (int k = 0; k < 4; ++k) {
            // The unary plus prints the bytes as numbers, not as characters.
            EXPECT_EQ(+pGP->joint_sel[k], +bytes[k]) << name << ", joint " << k + 1;
            EXPECT_EQ(+pGP->member_sel[k], +bytes[k]) << name << ", member " << k + 1;
        }
    }
};

// Each row starts from {1, 0, 2, 3}. Select all turns 0 into 1. Unselect all turns 1 into 0 and 3
// into 2. Invert swaps 0 and 1. The first lock turns 0 into 2. In every row the locked bytes 2 and
// 3 otherwise stay as they were.
TEST_F(SelectionCommandTest, SelectAllUnselectAllInvertAndLockLeaveLockedItemsAlone)
{
    struct row {
        void (*command)();
        uint8_t after[4];
        const char* name;
    };
    const row rows[] = {
        {select_all_items, {1, 1, 2, 3}, "select all"},
        {unselect_all_items, {0, 0, 2, 2}, "unselect all unselects locked items too"},
        {invert_selection, {0, 1, 2, 3}, "invert"},
        {toggle_selection_lock, {1, 2, 2, 3}, "the first lock"},
    };
    for (const row& r : rows) {
        // A box drag is armed before each command, so the checks below show that every one of
        // these commands disarms it.
        set_bytes({1, 0, 2, 3});
        pGP->sel_lock = 0;
        pGP->box_select_mode = 1;
        pGP->select_cmd = 5702;
        r.command();
        expect_bytes(r.after, r.name);
        EXPECT_EQ(pGP->box_select_mode, 0) << r.name;
        EXPECT_EQ(pGP->select_cmd, 0) << r.name;
    }
    // The last row was the lock, and its command left sel_lock at 1.
    EXPECT_EQ(pGP->sel_lock, 1);
    // From {1, 2, 2, 3} the second lock gives 2 back as 0 and 3 back as 1.
    toggle_selection_lock();
    expect_bytes({1, 0, 0, 1}, "the second lock unlocks everything");
    EXPECT_EQ(pGP->sel_lock, 0);
}

// Commands 5702 and 5703 arm the box drag, 5704 and 5705 the polygon, 5706 and 5707 the line.
// Arming returns 0 and clears the other two modes. The same command again returns 1 and clears all
// three modes and select_cmd.
TEST_F(SelectionCommandTest, ArmingASelectionDragTwiceDisarmsIt)
{
    struct row {
        int cmd;
        int box, poly, line;
    };
    const row rows[] = {{5702, 1, 0, 0}, {5703, 1, 0, 0}, {5704, 0, 1, 0},
                        {5705, 0, 1, 0}, {5706, 0, 0, 1}, {5707, 0, 0, 1}};
    for (const row& r : rows) {
        pGP->line_select_mode = 1;
        // A different line command is left armed with line mode on. Arming r.cmd is then not taken
        // as its second press, and for box and polygon rows the line mode must be cleared.
        pGP->select_cmd = 5706 == r.cmd ? 5707 : 5706;
        EXPECT_EQ(arm_selection_command(r.cmd), 0) << r.cmd;
        EXPECT_EQ(pGP->box_select_mode, r.box) << r.cmd;
        EXPECT_EQ(pGP->poly_select_mode, r.poly) << r.cmd;
        EXPECT_EQ(pGP->line_select_mode, r.line) << r.cmd;
        EXPECT_EQ(pGP->select_cmd, r.cmd);
        EXPECT_EQ(arm_selection_command(r.cmd), 1) << r.cmd;
        EXPECT_EQ(pGP->box_select_mode + pGP->poly_select_mode + pGP->line_select_mode, 0);
        EXPECT_EQ(pGP->select_cmd, 0);
    }
}

// Bit k of the low half is set when state k left the item unselected, and bit 16 + k when it left
// it locked. Dropping a state removes its bit from each half and moves the higher bits down one
// place.
TEST(SelBits, DroppingAStateMovesTheLaterStatesDown)
{
    struct row {
        uint32_t bits;
        int state;
        uint32_t after;
    };
    // Row one traced: the low half 0x15 is bits 0, 2 and 4. Dropping bit 2 moves bit 4 to bit 3,
    // giving 0x9. The high half 0x4 is bit 2 alone, so it becomes 0.
    const row rows[] = {
        {0x00040015, 2, 0x00000009},  // states 0, 2, 4 unselected, 2 locked
        {0x0000ffff, 0, 0x00007fff},  // added after saving: the top bit becomes 0
        {0xffffffff, 15, 0x7fff7fff},
        {0x00010001, 0, 0x00000000},
        {0x00180018, 3, 0x00080008},
    };
    // The cast to int32_t turns the top bit of 0xffffffff into the sign bit of the argument. The
    // result is read back as unsigned.
    for (const row& r : rows)
        EXPECT_EQ(uint32_t(sel_bits_without_state(int32_t(r.bits), r.state)), r.after)
            << std::hex << r.bits << " less state " << r.state;
}

// Saving returns 1 and pads the description with spaces to 200 characters. It records each item's
// current byte as one state of its bits. Retrieving returns 1 when the state holds a lock, and
// then sets sel_lock.
TEST_F(SelectionCommandTest, SavedStatesKeepTheirBitsAndComeBackInEveryItem)
{
    // State 0: joint 2 unselected, joint 3 locked. State 1: everything selected.
    set_bytes({1, 0, 2, 1});
    ASSERT_EQ(save_selection_state("First"), 1);
    EXPECT_EQ(std::string(saved_sel_desc[0]), "First" + std::string(195, ' '));
    EXPECT_EQ(model_saved, 0);
    // Joints 1 and 4 were selected, so bit 0 is clear. Joint 2 was unselected, so bit 0 is set.
    // Joint 3 was locked unselected, so bits 0 and 16 are set.
    const uint32_t expected_state0[4] = {0xfffe, 0xffff, 0x1ffff, 0xfffe};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(uint32_t(joint_data[k].sel_bits), expected_state0[k]) << "joint " << k + 1;
        EXPECT_EQ(uint32_t(bm_data[k].sel_bits), expected_state0[k]) << "member " << k + 1;
    }
    set_bytes({1, 1, 1, 1});
    ASSERT_EQ(save_selection_state("Second"), 1);
    // State 1 had joint 3 selected, so bit 1 is clear. Bits 0 and 16 from state 0 remain.
    EXPECT_EQ(uint32_t(joint_data[2].sel_bits), 0x1fffdu);
    // The fifth joint gets its byte set to 1 without any state having been saved for it.
    joint(99, 99); // added after both were saved
    pGP->joint_sel[4] = 1;

    pGP->sel_lock = 0;
    EXPECT_EQ(retrieve_selection_state(0), 1) << "the lock came back";
    expect_bytes({1, 0, 2, 1}, "state 0");
    EXPECT_EQ(pGP->sel_lock, 1);
    EXPECT_EQ(pGP->joint_sel[4], 0) << "the joint added afterwards is unselected";
    // The retrieved state set sel_lock, so this lock unlocks: the 2 of joint 3 becomes 0.
    toggle_selection_lock();
    expect_bytes({1, 0, 0, 1}, "Lock after a retrieved lock unlocks");
    EXPECT_EQ(pGP->sel_lock, 0);
    EXPECT_EQ(retrieve_selection_state(1), 0) << "no lock before or after";
    expect_bytes({1, 1, 1, 1}, "state 1");
    EXPECT_EQ(pGP->joint_sel[4], 0);
    // Only states 0 and 1 exist, so index 2 returns 0 and leaves every byte as it was.
    EXPECT_EQ(retrieve_selection_state(2), 0) << "no such state";
    expect_bytes({1, 1, 1, 1}, "a state not saved changes nothing");
}

TEST_F(SelectionCommandTest, DeletingStateTwoOfFiveShiftsTheBitsAndTheDescriptions)
{
    set_bytes({1, 1, 1, 1});
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (const char* name : names)
        ASSERT_EQ(save_selection_state(name), 1);
    // These are the bits of the SelBits row one, so deleting state 2 should give 9 here too.
    joint_data[0].sel_bits = 0x00040015;
    model_saved = 1;
    delete_selection_state(2);
    EXPECT_EQ(saved_sel_count, 4);
    EXPECT_EQ(uint32_t(joint_data[0].sel_bits), 0x00000009u);
    EXPECT_EQ(model_saved, 0) << "a deletion is a change of the model";
    const char first[] = {'A', 'B', 'D', 'E'};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(saved_sel_desc[k][0], first[k]) << k;
    // Four states remain, so this loop adds max_saved_sel - 4 more. The count of 16 checked below
    // is the maximum.
    for (int k = 4; k < max_saved_sel; ++k)
        ASSERT_EQ(save_selection_state("more"), 1);
    EXPECT_EQ(saved_sel_count, 16);
    // At the maximum a save returns 0 and the count stays the same.
    EXPECT_EQ(save_selection_state("seventeenth"), 0);
    EXPECT_EQ(saved_sel_count, 16);
}

// A description typed or pasted into the name field is kept on the one line the model file
// gives it: its control characters are left out, its other bytes kept.
TEST_F(SelectionCommandTest, SavedStateAndViewNamesLeaveOutControlCharacters)
{
    struct row {
        const char* typed;
        std::string kept;
    };
    // Tab, CR, LF, VT, FF, DEL and ESC are dropped. The two UTF-8 bytes of é are kept.
    const row rows[] = {
        {"Left\tbay", "Leftbay"},
        {"top\r\nfloor", "topfloor"},
        {"\x0b" "bay\f 2\x7f", "bay 2"},
        {"caf\xc3\xa9\x1b", "caf\xc3\xa9"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.typed);
        // Both counts grow with every row, so each row reads back the entries it has just added.
        const int state = saved_sel_count, view = saved_view_count;
        ASSERT_EQ(save_selection_state(r.typed), 1);
        ASSERT_EQ(save_current_view(r.typed), 1);
        // A kept text of 7 bytes, for example, is followed by 193 spaces.
        const std::string padded = r.kept + std::string(200 - r.kept.size(), ' ');
        EXPECT_EQ(std::string(saved_sel_desc[state]), padded);
        EXPECT_EQ(std::string(saved_view_desc[view]), padded);
    }
}

// The indexes checked below show where the record keeps its fields. ints[6] holds the bitmap x
// offset and ints[14] the reaction decimals. reals[12] holds the rotation angle, reals[20] the x
// pan and reals[22] the scale.
TEST_F(SelectionCommandTest, ASavedViewHoldsItsFieldsAndIsBroughtIntoRangeWhenRetrieved)
{
    pGP->scale = 3.5;
    pGP->pan_x = 12.25;
    pGP->rot_angle = 0.5;
    pGP->reaction_decimals = 4;
    pGP->bitmap_off_x = 700;
    pGP->plot_opt[show_deflected] = 1;
    pGP->plot_opt[104] = 7;
    pGP->view_len_factor = 12;
    ASSERT_EQ(save_current_view("Close up"), 1);
    EXPECT_EQ(saved_view_count, 1);
    const saved_view_rec& v = saved_views[0];
    EXPECT_EQ(v.ints[6], 700);
    EXPECT_EQ(v.ints[14], 4);
    EXPECT_EQ(v.reals[12], 0.5);
    EXPECT_EQ(v.reals[20], 12.25);
    EXPECT_EQ(v.reals[22], 3.5);
    EXPECT_EQ(v.view_len_factor, 12);
    EXPECT_EQ(v.plot_opt[104], 7);

    // The whole record is copied after the values are set, so view_dir can be compared once the
    // view is retrieved.
    const plot_params saved = *pGP;
    pGP->scale = 1;
    pGP->pan_x = 0;
    pGP->plot_opt[104] = 0;
    pGP->scroll_frac_x = 0.5;
    results_present = 0;
    // Retrieving restores the saved fields, sets scroll_frac_x to 0 and clears show_deflected when
    // results_present is 0.
    ASSERT_EQ(retrieve_saved_view(0), 1);
    EXPECT_EQ(pGP->scale, 3.5);
    EXPECT_EQ(pGP->pan_x, 12.25);
    EXPECT_EQ(pGP->plot_opt[104], 7);
    EXPECT_EQ(pGP->scroll_frac_x, 0);
    EXPECT_EQ(pGP->plot_opt[show_deflected], 0) << "no deflected shape without results";
    EXPECT_EQ(std::memcmp(pGP->view_dir, saved.view_dir, sizeof saved.view_dir), 0);

    // Values are written straight into the saved record so that retrieval has to bring them into
    // range. A reaction decimals value of 40 comes back as 9, and an offset of -99999 as -2000.
    saved_views[0].ints[0] = 7;
    saved_views[0].ints[14] = 40;
    saved_views[0].ints[6] = -99999;
    ASSERT_EQ(retrieve_saved_view(0), 1);
    EXPECT_EQ(pGP->parallel, 1);
    EXPECT_EQ(pGP->reaction_decimals, 9);
    EXPECT_EQ(pGP->bitmap_off_x, -2000);
    // Only one view is saved, so index 1 returns 0.
    EXPECT_EQ(retrieve_saved_view(1), 0);

    // Views "View 2" to "View 100" are added. The hundredth is the maximum, and the next save
    // returns 0.
    for (int k = 1; k < max_saved_views; ++k) {
        char name[20];
        std::snprintf(name, sizeof name, "View %d", k + 1);
        ASSERT_EQ(save_current_view(name), 1);
    }
    EXPECT_EQ(save_current_view("one too many"), 0);
    saved_views[3].plot_opt[0] = 44;
    saved_views[4].plot_opt[0] = 55;
    // Deleting index 2 moves every later view down one place, with its description and its plot
    // options.
    delete_saved_view(2);
    EXPECT_EQ(saved_view_count, 99);
    EXPECT_EQ(std::string(saved_view_desc[2]).substr(0, 6), "View 4");
    EXPECT_EQ(std::string(saved_view_desc[3]).substr(0, 6), "View 5");
    EXPECT_EQ(saved_views[2].plot_opt[0], 44);
    EXPECT_EQ(saved_views[3].plot_opt[0], 55);
}

} // namespace

namespace {

class LegendRecordTest : public ViewRecordTest {};

// With vertical_axis 1 the rotation becomes cos 1, sin 0, angle 0. Axes 2 and 3 set cos 0 and sin
// -1. Axis 0 leaves the rotation as it was. In every case the view direction, the two view angles,
// the cosines and the sines are set to the same values.
TEST_F(LegendRecordTest, TheXYPresetTurnsByTheVerticalAxisAndTheMemberLegendNeedsEndMarks)
{
    struct row {
        int axis;
        double rot_cos, rot_sin, rot_angle;
    };
    const row rows[] = {{1, 1, 0, 0}, {2, 0, -1, 4.712388975}, {3, 0, -1, 4.712388975},
                        {0, 0.25, 0.5, 0.75}};
    for (const row& r : rows) {
        plot_params p{};
        p.rot_cos = 0.25;
        p.rot_sin = 0.5;
        p.rot_angle = 0.75;
        p.tilt_angle = 2;
        p.elev_sin = p.azim_sin = p.tilt_sin = 0.5;
        vertical_axis = r.axis;
        view_xy(&p);
        EXPECT_EQ(p.rot_cos, r.rot_cos) << r.axis;
        EXPECT_EQ(p.rot_sin, r.rot_sin) << r.axis;
        EXPECT_EQ(p.rot_angle, r.rot_angle) << r.axis;
        EXPECT_EQ(p.view_dir[2], 1);
        EXPECT_EQ(p.view_angles[0], 1.570796325);
        EXPECT_EQ(p.view_angles[2], 1.570796325);
        EXPECT_EQ(p.elev_cos + p.azim_cos + p.tilt_cos, 3);
        EXPECT_EQ(p.elev_sin + p.azim_sin + p.tilt_sin + p.tilt_angle, 0);
    }
    // vertical_axis is global, and the last row left it at 0.
    vertical_axis = 2;

    struct legend_row {
        int id, mode, marks, wanted;
    };
    // Only id 361 with member_mode 1 and end_marks 2 wants the member legend.
    const legend_row legends[] = {{361, 1, 2, 1}, {361, 1, 1, 0}, {361, 2, 2, 0}, {363, 1, 2, 0}};
    for (const legend_row& r : legends) {
        pGP->plot_opt[member_mode] = r.mode;
        pGP->plot_opt[end_marks] = r.marks;
        EXPECT_EQ(member_legend_wanted(r.id), r.wanted) << r.id << " " << r.mode << " " << r.marks;
    }
}

} // namespace

namespace {

// One world unit is one pixel; world (x, y) is client pixel (100 + x, 100 - y).
class LineSelectTest : public ViewRecordTest {
protected:
    void SetUp() override
    {
        ViewRecordTest::SetUp();
        // The placement gives the mapping described above, so the member ends below are easy to
        // read in pixels.
        place_view(1, 100, 100);
        const double xy[][2] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}, {2500, 0}, {2600, 0}};
        for (const auto& j : xy)
            joint(j[0], j[1]);
        member(1, 2); // pixels (100, 100) to (200, 100)
        member(3, 4); // (100, 50) to (200, 50)
        member(1, 4); // a diagonal, locked below
        // Joints 5 and 6 fall at pixels x = 2600 to 2700.
        member(5, 6); // beyond the 2000-pixel picture
    }
};

TEST_F(LineSelectTest, MembersTheLineCrossesAreSelectedUnlessLockedOrOutOfSight)
{
    struct row {
        int cmd, x1, y1, x2, y2;
        uint8_t before[4], after[4];
        const char* name;
    };
    // The line x = 150 crosses member 1 at y = 100, member 2 at y = 50 and the diagonal at y = 75.
    // A line from y = 70 reaches members 1 and 3 but not member 2. Member 4 lies under x = 2650
    // but is off the picture, so it is not selected. Locked members keep their bytes. 5707 turns 1
    // into 0.
    const row rows[] = {
        {5706, 150, 20, 150, 120, {0, 0, 2, 0}, {1, 1, 2, 0}, "a vertical through both levels"},
        {5706, 150, 70, 150, 120, {0, 0, 0, 0}, {1, 0, 1, 0}, "through the lower level only"},
        {5706, 250, 20, 250, 120, {0, 0, 0, 0}, {0, 0, 0, 0}, "beyond the members' ends"},
        {5706, 2650, 80, 2650, 120, {0, 0, 0, 0}, {0, 0, 0, 0}, "a member off the picture"},
        {5707, 150, 20, 150, 120, {1, 1, 3, 1}, {0, 0, 3, 1}, "unselecting"},
    };
    for (const row& r : rows) {
        for (int m = 0; m < 4; ++m)
            pGP->member_sel[m] = r.before[m];
        // Joints are cleared first, so the check below shows that line_select wrote no joint.
        std::memset(pGP->joint_sel, 0, sizeof pGP->joint_sel);
        line_select(r.cmd, r.x1, r.y1, r.x2, r.y2);
        for (int m = 0; m < 4; ++m)
            EXPECT_EQ(+pGP->member_sel[m], +r.after[m]) << r.name << ", member " << m + 1;
        for (int j = 0; j < joint_count; ++j)
            EXPECT_EQ(pGP->joint_sel[j], 0) << r.name << ": joints are not touched";
    }
}

} // namespace
