// The shared pens, brushes and fonts: their colours and sizes, the table fonts made from the row
// heights, and their release.

#include "platform/testing.h"
#include "platform/win.h"

#include "shell/draw_resources.h"
#include "model/preferences.h"

#include <gtest/gtest.h>

namespace {

// Reads a font handle's LOGFONT back through GetObject; the check fails the test when GetObject
// does not fill a whole record, as for a null or deleted handle, and the zeroed record is returned
// all the same.
LOGFONT font_record(HFONT font)
{
    LOGFONT lf{};
    EXPECT_EQ(GetObject(font, sizeof lf, &lf), int(sizeof lf));
    return lf;
}

// Each test starts with every shared pen, brush and font created and ends with them deleted. The
// row heights go back to 18 so that a test which changes them leaves the next test's table fonts
// as they were.
struct SharedResources : ::testing::Test {
    void SetUp() override
    {
        create_pens_brushes();
        create_fonts();
    }
    void TearDown() override
    {
        delete_fonts();
        delete_pens_brushes();
        spreadrowht = 18;
        browserowht = 18;
    }
};

// A negative lfHeight asks for a character height in logical units, and lfEscapement is in tenths
// of a degree, so 900 turns the vertical detail font a quarter turn.
TEST_F(SharedResources, FontsHaveTheirHeightsWeightsAndFace)
{
    struct font_case {
        HFONT font;
        LONG height;
        LONG weight;
        BYTE italic;
        LONG escapement;
    };
    const font_case cases[] = {
        {font_dialog, -12, 400, 0, 0},         {font_report_small, -10, 400, 0, 0},
        {font_error, -12, 700, 0, 0},          {font_detail_vertical, -12, 700, 0, 900},
        {font_section_title, -14, 700, 1, 0},  {font_legend, -10, 400, 0, 0},
        {font_sheet_cell, -12, 400, 0, 0},     {font_sheet_edit, -12, 700, 0, 0},
        {font_browser_bold, -12, 700, 0, 0},
    };
    for (const font_case& c : cases) {
        const LOGFONT lf = font_record(c.font);
        EXPECT_EQ(lf.lfHeight, c.height);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfItalic, c.italic);
        EXPECT_EQ(lf.lfEscapement, c.escapement);
        EXPECT_STREQ(lf.lfFaceName, "Arial");
    }
    // These three are kept as LOGFONT records rather than as font handles, so they are read
    // directly.
    EXPECT_EQ(logfont_view_label.lfHeight, -12);
    EXPECT_EQ(logfont_legend.lfHeight, -10);
    EXPECT_EQ(logfont_axes.lfWeight, 700);
}

TEST_F(SharedResources, TableFontsFollowTheRowHeights)
{
    // The expected values fit minus two thirds of the row height, truncated: 18 gives -12, and 20
    // gives -13.33, which is cut to -13.
    EXPECT_EQ(table_font_height(18), -12);
    EXPECT_EQ(table_font_height(20), -13) << "the division truncates toward zero";
    spreadrowht = 24;
    browserowht = 20;
    // The sheet fonts follow spreadrowht (24 gives -16) and the browser font follows browserowht
    // (20 gives -13). The edit font stays bold.
    recreate_table_fonts();
    EXPECT_EQ(font_record(font_sheet_cell).lfHeight, -16);
    EXPECT_EQ(font_record(font_sheet_head).lfHeight, -16);
    EXPECT_EQ(font_record(font_sheet_edit).lfWeight, 700);
    EXPECT_EQ(font_record(font_browser_cell).lfHeight, -13);
}

TEST_F(SharedResources, PensAndBrushesHaveTheirColours)
{
    struct pen_case {
        HPEN pen;
        COLORREF colour;
        LONG width;
    };
    // COLORREF is 0x00BBGGRR, so 0x0066CC has red CC, green 66 and blue 00. A width of 0 is the
    // one-pixel pen.
    for (const pen_case& c : {pen_case{black_pen_2, 0x000000, 2}, pen_case{orange_pen, 0x0066CC, 0},
                              pen_case{teal_pen, 0x808000, 0}, pen_case{light_yellow_pen, 0xCCFFFF, 0}}) {
        LOGPEN lp{};
        ASSERT_EQ(GetObject(c.pen, sizeof lp, &lp), int(sizeof lp));
        EXPECT_EQ(lp.lopnColor, c.colour);
        EXPECT_EQ(lp.lopnWidth.x, c.width);
    }
    for (auto [brush, colour] : {std::pair{red_brush, COLORREF(0x0000FF)},
                                 std::pair{light_grey_brush, COLORREF(0xC0C0C0)},
                                 std::pair{light_cyan_brush, COLORREF(0xFFFFCC)},
                                 std::pair{grey_brush, COLORREF(0x808080)}}) {
        LOGBRUSH lb{};
        ASSERT_EQ(GetObject(brush, sizeof lb, &lb), int(sizeof lb));
        EXPECT_EQ(lb.lbColor, colour);
    }
    // The rubber-band pens are the same handles as the coloured pens, not objects of their own.
    EXPECT_EQ(draw_rubber_pen, red_pen);
    EXPECT_EQ(zoom_rubber_pen, magenta_pen);
    EXPECT_EQ(select_rubber_pen, blue_pen);
}

TEST_F(SharedResources, MakingTheFontsAgainReplacesTheOldOnes)
{
    // Making the fonts again, or only the table fonts, leaves the live object count unchanged, so
    // each old font is deleted as its new one is made.
    const int objects = live_gdi_object_count();
    create_fonts();
    EXPECT_EQ(live_gdi_object_count(), objects);
    recreate_table_fonts();
    EXPECT_EQ(live_gdi_object_count(), objects);
    delete_fonts();
    EXPECT_LT(live_gdi_object_count(), objects);
}

TEST_F(SharedResources, DeletingReleasesEveryHandle)
{
    // Deleting sets every handle back to null, the aliased rubber-band pen included. Creating them
    // again leaves TearDown a full set to delete.
    delete_pens_brushes();
    delete_fonts();
    EXPECT_EQ(red_pen, nullptr);
    EXPECT_EQ(white_brush, nullptr);
    EXPECT_EQ(draw_rubber_pen, nullptr);
    EXPECT_EQ(font_dialog, nullptr);
    EXPECT_EQ(font_browser_bold, nullptr);
    create_pens_brushes();
    create_fonts();
    EXPECT_NE(red_pen, nullptr);
}

} // namespace
