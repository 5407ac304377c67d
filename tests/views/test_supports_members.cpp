// Support symbols, member texts and the text along a member in a view picture.
#include "tests/views/view_fixture.h"

#include "model/units.h"
#include "platform/win.h"
#include "shell/draw_resources.h"
#include "views/supports_members.h"
#include "views/view_paint.h"
#include "views/view_windows.h"

#include <cmath>

namespace {

// A fixture that paints into an off-screen bitmap selected into a memory DC, so that each test can
// read back pixel colours to see what the drawing calls put where. SetUp creates the fonts, the DC
// and the bitmap, and TearDown releases them.
class SupportsTest : public ViewRecordTest {
protected:
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void SetUp() override
    {
        ViewRecordTest::SetUp();
        init_pGP(0, 0, 399, 299);
        create_fonts();
        dc = CreateCompatibleDC(nullptr);
        bitmap = create_view_bitmap(dc, bitmap_side, bitmap_side);
        ASSERT_NE(bitmap, nullptr);
        SelectObject(dc, bitmap);
        // Whitening the whole bitmap first means every pixel that is not white afterwards counts
        // as ink for inked and count.
        PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
        set_plot_colors(0);
    }
    void TearDown() override
    {
        // The DC is deleted first because a bitmap still selected into a live DC cannot be
        // deleted, so this order lets DeleteObject free it.
        DeleteDC(dc);
        DeleteObject(bitmap);
        delete_fonts();
        ViewRecordTest::TearDown();
    }
    // Masking with 0xffffff drops the top byte of the COLORREF, so a comparison with an RGB()
    // value matches on colour alone.
    COLORREF at(int x, int y) { return GetPixel(dc, x, y) & 0xffffff; }
    // Both bounds are inclusive, so the area is taken minus the white pixels. For example, x 0..9
    // and y 0..4 cover 50 pixels, and 50 white ones give 0 inked.
    int inked(int x0, int y0, int x1, int y1)
    {
        return (x1 - x0 + 1) * (y1 - y0 + 1) - count(x0, y0, x1, y1, RGB(255, 255, 255));
    }
    int count(int x0, int y0, int x1, int y1, COLORREF c)
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += at(x, y) == c;
        return n;
    }
    // A boundary entry of joint (1-based) with codes X, Y and rotation Z.
    static void support(int joint, int cx, int cy, int cr, double vx = 0, double vy = 0,
                        double vr = 0)
    {
        // Takes the next free slot and bumps boundary_count. Resetting the slot with
        // boundary_rec{} clears any codes and values left by an earlier test. Only indices 0, 1
        // and 5 (X, Y and rotation) are set.
        boundary_rec& b = boundary_codes[boundary_count++];
        b = boundary_rec{};
        b.joint = joint;
        b.code[0] = cx;
        b.code[1] = cy;
        b.code[5] = cr;
        b.value[0] = vx;
        b.value[1] = vy;
        b.value[5] = vr;
    }
    // Rounds to whole pixels so that the probes land on the same pixels the drawing used.
    POINT centre(int j)
    {
        const screen_point s = joint_to_screen(j);
        return POINT{round_px(s.sx), round_px(s.sy)};
    }
};

} // namespace

TEST(RotatedText, EscapementFollowsTheMemberDirectionAndNeverReadsUpsideDown)
{
    // I at (100, 100) on the surface; J one step away in the given direction (y downward).
    const struct {
        double jx, jy;
        int quadrant, escapement;
    } cases[] = {
        {150, 100, 1, 0},    {150, 50, 1, 450},   {100, 50, 2, 2700}, {50, 50, 2, 3150},
        {50, 100, 3, 3600},  {50, 150, 3, 450},   {100, 150, 4, 2700}, {150, 150, 4, 3150},
        {150, 90, 1, 1131 / 10 * 1 + 0}, // placeholder replaced below
    };
    // The loop stops before the last entry; its J at (150, 90) is checked on its own against atan2
    // below.
    for (size_t i = 0; i + 1 < sizeof cases / sizeof cases[0]; ++i) {
        const auto& c = cases[i];
        const rotated_text_place p = place_rotated_text(40, 10, 100, 100, c.jx, c.jy);
        EXPECT_EQ(p.quadrant, c.quadrant) << "J at " << c.jx << "," << c.jy;
        EXPECT_EQ(p.escapement, c.escapement) << "J at " << c.jx << "," << c.jy;
    }
    // J is 50 right and 10 up, so atan2(10, 50) is about 11.31 degrees, which is 113.1 tenths and
    // rounds to 113.
    const rotated_text_place shallow = place_rotated_text(40, 10, 100, 100, 150, 90);
    EXPECT_EQ(shallow.escapement, int(std::lround(std::atan2(10.0, 50.0) * 1800 / M_PI)));
    EXPECT_EQ(place_rotated_text(40, 10, 100, 100, 100.00005, 100).quadrant, 0)
        << "a member of no length on the screen has no text";
}

TEST(RotatedText, BothDirectionsOfAHorizontalMemberPutTheTextCentredAboveIt)
{
    // Midpoint (150, 100); text 40 wide and 10 high starts half its width to the left, one
    // height above.
    const rotated_text_place right = place_rotated_text(40, 10, 100, 100, 200, 100);
    // The midpoint x of 150 minus half of 40 gives 130, and the midpoint y of 100 minus the height
    // of 10 gives 90.
    EXPECT_EQ(right.x, 130);
    EXPECT_EQ(right.y, 90);
    const rotated_text_place left = place_rotated_text(40, 10, 200, 100, 100, 100);
    EXPECT_EQ(left.escapement % 3600, 0) << "right to left also reads left to right";
    EXPECT_NEAR(left.x, 130, 1);
    EXPECT_EQ(left.y, 89) << "b = 3.14159265 - a leaves a sine just below 0";
}

// Mode 1 strips only the leading blanks and mode 2 only the trailing ones. An all-blank string
// trimmed from the end becomes empty.
TEST(TrimBlanks, LeadingAndTrailing)
{
    char a[] = "  M1  ", b[] = "  M1  ", c[] = "   ";
    trim_blanks_in_place(a, 1);
    trim_blanks_in_place(b, 2);
    trim_blanks_in_place(c, 2);
    EXPECT_STREQ(a, "M1  ");
    EXPECT_STREQ(b, "  M1");
    EXPECT_STREQ(c, "");
}

TEST_F(SupportsTest, SupportSymbolsByTheirCodes)
{
    // The joints are spaced 100 apart so that the four symbols don't overlap, and each one is
    // probed only around its own centre.
    joint(0, 0);
    joint(100, 0);
    joint(200, 0);
    joint(300, 0);
    support(1, 1, 1, 0, 0, 0, 50); // pin: the rotation spring value is not drawn
    support(2, 1, 4, 1);           // fixed: the hatch only
    support(3, 1, 2, 0, 0, 5);     // X bars and a purple spring below
    support(4, 7, 3, 9);           // codes that draw nothing
    // The view is fitted before centre() is called, so the screen positions come from the fitted
    // view.
    fit_view_extents(1, 1.0);
    for (int j = 0; j < 4; ++j) {
        const POINT c = centre(j + 1);
        draw_boundary_symbol(dc, j, c.x, c.y, joint_data[j].x, joint_data[j].y, 0);
    }
    // Support symbols are expected in green and springs in purple, and the background stays white.
    const COLORREF green = RGB(0, 128, 0), purple = RGB(128, 0, 128);
    const POINT pin = centre(1), fixed = centre(2), mixed = centre(3), none = centre(4);
    EXPECT_EQ(at(pin.x - 4, pin.y + 4), green) << "the pin's left leg";
    EXPECT_EQ(at(pin.x + 4, pin.y + 4), green) << "the pin's right leg";
    EXPECT_EQ(at(pin.x + 9, pin.y + 8), green) << "the ground line under the legs";
    EXPECT_EQ(count(pin.x - 12, pin.y - 12, pin.x + 12, pin.y - 1, green), 0)
        << "nothing of a rotational symbol above the pin";
    EXPECT_EQ(at(fixed.x - 9, fixed.y), green) << "the ground line through the fixed joint";
    EXPECT_EQ(count(fixed.x - 12, fixed.y + 1, fixed.x + 12, fixed.y + 5, green) > 4, true)
        << "the strokes under it";
    EXPECT_EQ(count(fixed.x - 12, fixed.y + 6, fixed.x + 12, fixed.y + 12, green), 0);
    EXPECT_EQ(at(mixed.x - 10, mixed.y), green) << "the X bars";
    EXPECT_EQ(at(mixed.x + 10, mixed.y), green);
    EXPECT_EQ(at(mixed.x - 3, mixed.y), RGB(255, 255, 255)) << "the gap round the joint";
    EXPECT_GT(count(mixed.x - 6, mixed.y + 1, mixed.x + 6, mixed.y + 21, purple), 10)
        << "the Y spring hangs below the joint";
    EXPECT_EQ(count(mixed.x - 6, mixed.y - 21, mixed.x + 6, mixed.y - 2, purple), 0);
    // The square runs from -25 to +25 inclusive, so it is 51 x 51 = 2601 pixels, and all of them
    // must stay white for the codes 7, 3 and 9.
    EXPECT_EQ(count(none.x - 25, none.y - 25, none.x + 25, none.y + 25, RGB(255, 255, 255)),
              51 * 51);
}

TEST_F(SupportsTest, TheEntryForEveryJointShowsOnlyWhenAsked)
{
    joint(0, 0);
    joint(100, 0);
    support(all_joints_entry, 0, 0, 1); // rotation fixed at every joint
    fit_view_extents(1, 1.0);
    const POINT c = centre(1);
    const COLORREF green = RGB(0, 128, 0);
    // The bitmap is not cleared between the two draws. That is harmless here because the first
    // draw must leave the box empty, so whatever the second probes see comes from the second draw.
    pGP->plot_opt[show_all_restraints] = 0;
    draw_boundary_symbol(dc, 0, c.x, c.y, 0, 0, 0);
    EXPECT_EQ(count(c.x - 8, c.y - 8, c.x + 8, c.y + 8, green), 0);
    pGP->plot_opt[show_all_restraints] = 1;
    draw_boundary_symbol(dc, 0, c.x, c.y, 0, 0, 0);
    EXPECT_EQ(at(c.x, c.y - 6), green) << "the circle of the rotation restraint";
    EXPECT_EQ(at(c.x + 6, c.y), green);
    EXPECT_EQ(at(c.x + 2, c.y - 2), green) << "its cross at 45 degrees";
}

TEST_F(SupportsTest, SpringsShowTheirValuesWithTheUnitLabel)
{
    joint(0, 0);
    joint(100, 0);
    // X and rotation both have code 2, with the values 12.5 and 300. The expectations below find
    // both drawn in purple.
    support(1, 2, 0, 2, 12.5, 0, 300);
    fit_view_extents(1, 1.0);
    // The units are set before drawing so that units_labels holds the label checked at the end.
    set_units();
    const POINT c = centre(1);
    pGP->plot_opt[show_spring_values] = 0;
    draw_boundary_symbol(dc, 0, c.x, c.y, 0, 0, 0);
    const COLORREF purple = RGB(128, 0, 128);
    // Ink in a 141 x 121 box with the values off. It is the baseline that the texts must add more
    // than 20 pixels to.
    const int bare = inked(c.x - 60, c.y - 60, c.x + 80, c.y + 60);
    EXPECT_GT(count(c.x - 21, c.y - 5, c.x - 1, c.y + 5, purple), 10) << "X spring on the left";
    EXPECT_GT(count(c.x - 10, c.y - 10, c.x + 10, c.y - 1, purple), 5) << "the rotation arc";
    pGP->plot_opt[show_spring_values] = 1;
    // The bitmap is whitened again so that the second count sees only the second drawing.
    PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
    draw_boundary_symbol(dc, 0, c.x, c.y, 0, 0, 0);
    EXPECT_GT(inked(c.x - 60, c.y - 60, c.x + 80, c.y + 60), bare + 20)
        << "the value texts";
    EXPECT_STREQ(units_labels[ul_trans_spring], "k/in");
}

TEST_F(SupportsTest, MemberTextsByModeAlongTheMember)
{
    joint(0, 0);
    joint(100, 0);
    joint(100, 100);
    member(1, 2);
    member(3, 2); // drawn downward
    fit_view_extents(1, 1.0);
    // The label is padded to 20 characters, so mode 6 expecting "BEAM" shows that trailing blanks
    // are trimmed before the text is drawn.
    std::snprintf(beam_label[0].text, sizeof beam_label[0].text, "%-20s", "BEAM");
    std::snprintf(beam_label[1].text, sizeof beam_label[1].text, "%-20s", "COL");
    const struct {
        int mode;
        const char* first;
        // For each member text mode: the first text expected and how many texts are drawn. Modes
        // 0, 5 and 3 draw none. Mode 14 gives "100" for the member from (0, 0) to (100, 0).
        size_t count;
    } modes[] = {{0, "", 0},
                 {1, "A=10, I=100, E=29000", 2},
                 {6, "BEAM", 2},
                 {14, "100", 2},
                 {5, "", 0},
                 {3, "", 0}};
    for (const auto& m : modes) {
        pGP->plot_opt[member_text] = m.mode;
        draw_members(dc, -1);
        // Mode 6 finds 2 texts and not 4 even after earlier passes, so each draw_members call
        // starts this list anew.
        const auto& drawn = member_texts_drawn();
        ASSERT_EQ(drawn.size(), m.count) << "mode " << m.mode;
        if (m.count) {
            EXPECT_EQ(drawn[0].text, m.first) << "mode " << m.mode;
            EXPECT_EQ(drawn[0].escapement % 3600, 0) << "the beam reads level";
            EXPECT_EQ(drawn[1].escapement, 2700) << "the column reads downward";
            EXPECT_LT(drawn[0].y, centre(1).y) << "above the beam";
        }
    }
    PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
    pGP->plot_opt[member_text] = 6;
    draw_members(dc, -1);
    const POINT i = centre(1), j = centre(2);
    // Looks for black text pixels in a box 41 wide, 2 to 20 pixels above the middle of the beam.
    EXPECT_GT(count((i.x + j.x) / 2 - 20, i.y - 20, (i.x + j.x) / 2 + 20, i.y - 2, RGB(0, 0, 0)),
              10)
        << "the label is written above the beam's middle";
    // Each pass starts from a white bitmap so that only that mode's drawing is probed.
    PatBlt(dc, 0, 0, bitmap_side, bitmap_side, WHITENESS);
    pGP->plot_opt[member_text] = 5;
    draw_members(dc, -1);
    const int mx = (i.x + j.x) / 2;
    EXPECT_EQ(at(mx + 10, i.y), RGB(0, 128, 0)) << "the local x arrow along the beam";
    EXPECT_EQ(at(mx, i.y - 10), RGB(0, 128, 0)) << "the local y arrow upward";
}
