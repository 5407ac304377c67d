/*
 * Checks the drawing layer pixel by pixel, as GetPixel or a captured image reports it. The
 * MemoryDC fixture gives each test a white 160×120 bitmap in a memory DC, and the objects a test
 * wraps in own() are deleted when the test ends. Its helpers read the result back as exact colour
 * counts, the bounding box of anything not the background, or pixels of neither of two colours,
 * which is how smoothed text edges are counted. The palette tests draw the same picture into a
 * 32-bit bitmap and an 8-bit palette DIB and compare them. Other tests cover object selection,
 * fonts, cursors and resources, window DCs, extents and blended pixels.
 */
#include "platform/gdi.h"
#include "platform/gdi_objects.h"
#include "platform/internal.h"
#include "platform/messages.h"
#include "platform/palette_picture.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/picture.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// These are compared with GetPixel by exact equality, so a smoothed edge pixel never matches any
// of them; glyphs() exists to count such pixels.
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF yellow = RGB(255, 255, 0);
constexpr COLORREF green = RGB(0, 255, 0);

// A memory DC over a white bitmap.
class MemoryDC : public ::testing::Test {
protected:
    // Every coordinate and count below relies on this size: for example, GetPixel at x = 160 is
    // just past the last column, 159.
    void SetUp() override { open(160, 120); }
    void TearDown() override
    {
        // close() runs first so the bitmap is deselected and deleted before reset_after_test.
        close();
        reset_after_test();
    }

    // Leaves the bitmap selected into dc and keeps whatever it replaced in `old`, so close() can
    // put that object back.
    void open(int w, int h)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        ASSERT_NE(bitmap, nullptr);
        // Deleting a bitmap that is still selected fails (ObjectsFollowTheirSelection), so close()
        // must reselect `old` before DeleteObject(bitmap).
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, w, h};
        // All tests start from white, which is also ink()'s default background.
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }
    void close()
    {
        // Returns at once when nothing is open, so a second close() does nothing; dc is cleared at
        // the end for the same reason.
        if (!dc)
            return;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
        // These are deleted only after the DC is gone, so none of them is still selected in it.
        for (HGDIOBJ o : made)
            DeleteObject(o);
        dc = nullptr;
        made.clear();
    }
    // Returns its argument so that creation, registration and selection fit in one expression, as
    // in SelectObject(dc, own(CreatePen(...))).
    HGDIOBJ own(HGDIOBJ o)
    {
        made.push_back(o);
        return o;
    }
    COLORREF at(int x, int y) { return GetPixel(dc, x, y); }
    // The bounding box of the pixels that differ from `background`.
    QRect ink(COLORREF background = white)
    {
        // Reads the whole bitmap as a QImage in one pass instead of calling GetPixel 19,200 times.
        QImage image = *dc_image(dc);
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (to_colorref(image.pixel(x, y)) != background)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    // Glyph pixels: neither of the two given colours (text may be smoothed).
    int glyphs(QRect area, COLORREF a, COLORREF b)
    {
        int n = 0;
        // QRect's right() and bottom() are inclusive, so `<=` visits every pixel: QRect(10, 10,
        // 20, 10) covers x 10..29 and y 10..19.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += at(x, y) != a && at(x, y) != b;
        return n;
    }
    // Exact matches only. A point off the bitmap reads CLR_INVALID and so never matches a real
    // colour.
    int count(COLORREF c, QRect area)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += at(x, y) == c;
        return n;
    }
    // copy() detaches the data, so later drawing into the DC leaves the snapshot as it was;
    // RubberBand relies on this.
    QImage snapshot() { return dc_image(dc)->copy(); }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    // Objects created by the current test through own(); close() deletes each one and empties the
    // list.
    std::vector<HGDIOBJ> made;
};

// A negative height asks for the character height rather than the cell height: -12 gives a 13 or
// 14 pixel cell (see ArialResolvesToLiberationSansAndMetricsAddUp). Escapement is in tenths of a
// degree, so 900 turns the text a quarter turn.
HFONT arial(int height, int escapement = 0, int weight = FW_NORMAL)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfWeight = weight;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // "Arial" plus its terminator fits easily in LOGFONT's face name buffer.
    std::strcpy(lf.lfFaceName, "Arial");
    return CreateFontIndirect(&lf);
}

// The line from x = 10 to x = 50 colours 10..49 only, and the current position ends at the
// endpoint.
TEST_F(MemoryDC, ThinLineLeavesOutItsLastPixel)
{
    SelectObject(dc, own(CreatePen(PS_SOLID, 0, red)));
    MoveToEx(dc, 10, 10, nullptr);
    LineTo(dc, 50, 10);
    EXPECT_EQ(at(10, 10), red);
    EXPECT_EQ(at(49, 10), red);
    EXPECT_EQ(at(50, 10), white);
    EXPECT_EQ(at(30, 9), white);
    EXPECT_EQ(at(30, 11), white);
    POINT pos;
    // MoveToEx reports the position it replaces, which is (50, 10), the endpoint of the LineTo.
    MoveToEx(dc, 0, 0, &pos);
    EXPECT_EQ(pos.x, 50);
}

// A 5-pixel pen is centred on y = 40, so it covers y 38..42; y = 45 lies three rows beyond its
// edge.
TEST_F(MemoryDC, WidePenCoversItsWidth)
{
    SelectObject(dc, own(CreatePen(PS_SOLID, 5, blue)));
    MoveToEx(dc, 20, 40, nullptr);
    LineTo(dc, 100, 40);
    EXPECT_EQ(at(60, 38), blue);
    EXPECT_EQ(at(60, 42), blue);
    EXPECT_EQ(at(60, 45), white);
}

TEST_F(MemoryDC, DashedPenGapsTakeTheBackgroundOnlyWhenOpaque)
{
    // With the default opaque mode, the gaps between dashes take the background colour, green.
    SelectObject(dc, own(CreatePen(PS_DASH, 0, red)));
    SetBkColor(dc, green);
    // Each row is one pixel high and 120 wide: x 10..129, exactly the span drawn with the endpoint
    // left out.
    QRect row1(10, 10, 120, 1), row2(10, 30, 120, 1);
    MoveToEx(dc, 10, 10, nullptr);
    LineTo(dc, 130, 10);
    // The mode changes only after row 1 is drawn, so row 1 gets green gaps and row 2 keeps the
    // white underneath.
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 10, 30, nullptr);
    LineTo(dc, 130, 30);
    EXPECT_GT(count(red, row1), 40);
    EXPECT_GT(count(green, row1), 10);
    EXPECT_GT(count(red, row2), 40);
    EXPECT_EQ(count(green, row2), 0);
    EXPECT_GT(count(white, row2), 10);
}

TEST_F(MemoryDC, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, own(CreateSolidBrush(blue)));
    // The right and bottom coordinates are excluded: (10, 10, 30, 20) covers x 10..29 and y
    // 10..19, so ink() is 20 by 10.
    Rectangle(dc, 10, 10, 30, 20);
    EXPECT_EQ(at(10, 10), black);
    EXPECT_EQ(at(29, 19), black);
    EXPECT_EQ(at(30, 15), white); // right and bottom edges are outside
    EXPECT_EQ(at(20, 20), white);
    EXPECT_EQ(at(20, 15), blue);
    EXPECT_EQ(ink(), QRect(10, 10, 20, 10));

    // With the null brush only the outline is drawn, so the centre (60, 15) stays white.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 50, 10, 70, 20);
    EXPECT_EQ(at(50, 15), black);
    EXPECT_EQ(at(60, 15), white);

    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // With no pen, the fill covers x 80..98 and y 10..18, one pixel short on the right and bottom.
    Rectangle(dc, 80, 10, 100, 20);
    EXPECT_EQ(at(80, 10), RGB(128, 128, 128));
    EXPECT_EQ(at(98, 18), RGB(128, 128, 128));
    EXPECT_EQ(at(99, 19), white); // without a pen the fill is one smaller
}

TEST_F(MemoryDC, FillRectFrameRectAndPatBlt)
{
    RECT r{5, 5, 15, 15};
    FillRect(dc, &r, HBRUSH(own(CreateSolidBrush(red))));
    // A 10×10 fill gives 100 red pixels.
    EXPECT_EQ(count(red, QRect(0, 0, 40, 40)), 100);
    RECT f{20, 5, 30, 15};
    FrameRect(dc, &f, HBRUSH(own(CreateSolidBrush(blue))));
    // FrameRect draws a one-pixel border: 10×10 minus the 8×8 inside is 100 − 64 = 36 pixels.
    EXPECT_EQ(count(blue, QRect(0, 0, 40, 40)), 36);
    EXPECT_EQ(at(25, 10), white);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    PatBlt(dc, 40, 5, 10, 4, PATCOPY);
    // PATCOPY paints the 10×4 block with the black brush: 40 pixels.
    EXPECT_EQ(count(black, QRect(35, 0, 20, 20)), 40);
    // DSTINVERT ignores the brush and inverts what is there, so the same 40 black pixels turn
    // white again.
    PatBlt(dc, 40, 5, 10, 4, DSTINVERT);
    EXPECT_EQ(count(white, QRect(40, 5, 10, 4)), 40);
}

TEST_F(MemoryDC, HatchBrushKeepsThePictureInItsGapsWhenTransparent)
{
    RECT r{0, 0, 40, 40};
    FillRect(dc, &r, HBRUSH(own(CreateSolidBrush(yellow))));
    // In transparent mode the hatch lines are drawn and the yellow between them is kept.
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, own(CreateHatchBrush(HS_FDIAGONAL, blue)));
    // 41 rather than 40 because with a null pen the fill stops one pixel short, so it covers
    // exactly the 40×40 yellow square (1,600 pixels).
    Rectangle(dc, 0, 0, 41, 41);
    QRect area(0, 0, 40, 40);
    EXPECT_GT(count(blue, area), 100);
    EXPECT_GT(count(yellow, area), 800);
}

TEST_F(MemoryDC, TextOutPlacesTheTopLeftOfTheCellAndPaintsAnOpaqueBox)
{
    SelectObject(dc, own((arial(-12))));
    SetBkColor(dc, yellow);
    SIZE size;
    // The extent is measured before drawing, so the opaque box can be compared with it within one
    // pixel.
    ASSERT_TRUE(GetTextExtentPoint32(dc, "Hgx", 3, &size));
    TextOut(dc, 20, 30, "Hgx", 3);
    // The default opaque mode fills the whole text cell with the background colour, starting
    // exactly at the reference point (20, 30).
    EXPECT_EQ(at(20, 30), yellow);
    EXPECT_EQ(at(19, 29), white);
    QRect box = ink();
    EXPECT_EQ(box.topLeft(), QPoint(20, 30));
    EXPECT_NEAR(box.width(), size.cx, 1);
    EXPECT_NEAR(box.height(), size.cy, 1);
    // Counts the ink and smoothed-edge pixels, which are neither the page white nor the cell
    // yellow.
    EXPECT_GT(glyphs(box, white, yellow), 10);
}

TEST_F(MemoryDC, TransparentTextPaintsOnlyTheGlyphsInsideTheCell)
{
    SelectObject(dc, own((arial(-12))));
    SetBkColor(dc, yellow);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, red);
    TextOut(dc, 20, 30, "Hgx", 3);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    QRect box = ink();
    // In transparent mode the background colour is never painted, so no yellow pixel exists
    // anywhere.
    EXPECT_EQ(count(yellow, QRect(0, 0, 160, 120)), 0);
    EXPECT_GT(glyphs(box, white, white), 10);
    // Red blended with white is (255, k, k) for every mix, so each inked pixel must have equal
    // green and blue; any other colour would break this.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            EXPECT_EQ(GetGValue(at(x, y)), GetBValue(at(x, y))); // red on white, nothing else
    EXPECT_GE(box.top(), 30);
    // The ink stays within the cell, which runs from y = 30 down to 30 + tmHeight.
    EXPECT_LE(box.bottom(), 30 + tm.tmHeight);
    // The capital's top sits below the cell's top by the internal leading, near enough.
    EXPECT_LE(box.top(), 30 + tm.tmInternalLeading + 2);
}

TEST_F(MemoryDC, EscapementTurnsTextCounterclockwiseAboutItsTopLeft)
{
    // A 90° escapement turns the text counterclockwise about its top-left (40, 100), so six H's
    // run upwards from y = 100.
    SelectObject(dc, own((arial(-14, 900))));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 40, 100, "HHHHHH", 6);
    QRect box = ink();
    ASSERT_FALSE(box.isEmpty());
    // The turned run of six letters is much taller than the turned cell is wide, hence height > 2
    // × width.
    EXPECT_GT(box.height(), 2 * box.width());
    EXPECT_LE(box.bottom(), 100);
    EXPECT_GE(box.left(), 40);
    // The cell now lies to the right of x = 40, about one line height wide; the allowance is 17
    // pixels for a 14-pixel font.
    EXPECT_LE(box.right(), 40 + 17);
}

TEST_F(MemoryDC, DrawTextCentresASingleLineInItsRectangle)
{
    SelectObject(dc, own(arial(-12)));
    SetBkMode(dc, TRANSPARENT);
    // The rectangle's centre is ((20 + 140) / 2, (20 + 60) / 2) = (80, 40), which the ink box must
    // match within 3 pixels.
    RECT r{20, 20, 140, 60};
    DrawText(dc, "Joint", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    QRect box = ink();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.center().x(), 80, 3);
    EXPECT_NEAR(box.center().y(), 40, 3);
    RECT calc{0, 0, 0, 0};
    SIZE size;
    GetTextExtentPoint32(dc, "Joint", 5, &size);
    // DT_CALCRECT only measures: it sets calc.right to the text width, which must agree with
    // GetTextExtentPoint32 within one pixel.
    DrawText(dc, "Joint", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_NEAR(calc.right, size.cx, 1);
    EXPECT_EQ(ink(), box); // measuring draws nothing
}

TEST_F(MemoryDC, ArcWithOneRadialTwiceIsAFullOutline)
{
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // The start and end radials both point at (60, 40), so the arc goes all the way round. The box
    // 20..61 excludes 61, which gives ink from 20 to 60, 41 pixels each way, and leaves the centre
    // (40, 40) white.
    Arc(dc, 20, 20, 61, 61, 60, 40, 60, 40);
    EXPECT_EQ(at(40, 40), white);
    EXPECT_EQ(ink(), QRect(20, 20, 41, 41));
    SelectObject(dc, own(CreateSolidBrush(blue)));
    // The pie runs counterclockwise from the radial at (120, 40), due east of the centre near
    // (100, 40), to the one at (100, 20), due north. That fills the upper-right quarter, which
    // contains (110, 30) and not (90, 50).
    Pie(dc, 80, 20, 121, 61, 120, 40, 100, 20); // the quarter up to the right
    EXPECT_EQ(at(110, 30), blue);
    EXPECT_EQ(at(90, 50), white);
}

TEST_F(MemoryDC, TextAlignmentMovesTheReferencePoint)
{
    SelectObject(dc, own(arial(-12)));
    SetBkMode(dc, TRANSPARENT);
    SIZE size;
    GetTextExtentPoint32(dc, "Load", 4, &size);
    // Makes (100, 60) the bottom-right corner of the text box, so the ink must lie left of x = 100
    // and above y = 60, within the extent plus one pixel.
    SetTextAlign(dc, TA_RIGHT | TA_BOTTOM);
    TextOut(dc, 100, 60, "Load", 4);
    QRect box = ink();
    EXPECT_LE(box.right(), 100);
    EXPECT_GE(box.left(), 100 - size.cx - 1);
    EXPECT_LE(box.bottom(), 60);
    EXPECT_GE(box.top(), 60 - size.cy - 1);
    EXPECT_EQ(GetTextAlign(dc), TA_RIGHT | TA_BOTTOM);
}

// name becomes the suffix of each instantiated test's name; rop goes to SetROP2 and pen is the
// colour of the outline pen.
struct RopCase {
    const char* name;
    int rop;
    COLORREF pen;
};

// Each parameter runs with its own fresh MemoryDC fixture.
class RubberBand : public MemoryDC, public ::testing::WithParamInterface<RopCase> {};

// Each op undoes itself: XOR with white turns d into ~d and back, NOTXOR with black gives ~(d ^ 0)
// = ~d, and R2_NOT inverts whatever the pen colour is. Where the line crosses the outline, a pixel
// is toggled twice in each pass and so also ends as before.
TEST_P(RubberBand, DrawnTwiceRestoresThePicture)
{
    // The green ellipse and black line give the ops several different colours to act on.
    SelectObject(dc, own(CreateSolidBrush(RGB(10, 200, 90))));
    Ellipse(dc, 20, 20, 120, 90);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, 0, 60, nullptr);
    LineTo(dc, 160, 60);
    QImage before = snapshot();

    SetROP2(dc, GetParam().rop);
    SelectObject(dc, own(CreatePen(PS_SOLID, 0, GetParam().pen)));
    // With the null brush only the outline is drawn, so just the outline and the diagonal are
    // toggled.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 10, 15, 100, 80);
    MoveToEx(dc, 5, 5, nullptr);
    LineTo(dc, 150, 110);
    EXPECT_NE(snapshot(), before);
    Rectangle(dc, 10, 15, 100, 80);
    MoveToEx(dc, 5, 5, nullptr);
    LineTo(dc, 150, 110);
    EXPECT_EQ(snapshot(), before);
}

// The lambda names the three instances xor, notxor and not.
INSTANTIATE_TEST_SUITE_P(Rops, RubberBand,
                         ::testing::Values(RopCase{"xor", R2_XORPEN, RGB(255, 255, 255)},
                                           RopCase{"notxor", R2_NOTXORPEN, RGB(0, 0, 0)},
                                           RopCase{"not", R2_NOT, RGB(0, 0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoryDC, XorPenShowsItsColourOnBlackAndTheComplementOnWhite)
{
    RECT r{0, 0, 80, 120};
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    // R2_NOTXORPEN writes ~(pen ^ dest).
    SetROP2(dc, R2_NOTXORPEN);
    SelectObject(dc, own(CreatePen(PS_SOLID, 0, RGB(255, 0, 0))));
    MoveToEx(dc, 0, 50, nullptr);
    LineTo(dc, 160, 50);
    // On black (x < 80): ~(FF0000 ^ 000000) = 00FFFF, which is RGB(0, 255, 255).
    EXPECT_EQ(at(40, 50), RGB(0, 255, 255));
    // On white: ~(FF0000 ^ FFFFFF) = ~00FFFF = FF0000, the pen's own red.
    EXPECT_EQ(at(120, 50), RGB(255, 0, 0));
}

TEST_F(MemoryDC, SetPixelAndGetPixel)
{
    EXPECT_EQ(SetPixel(dc, 3, 4, blue), blue);
    EXPECT_EQ(GetPixel(dc, 3, 4), blue);
    // Reading off the bitmap, at x = −1 or at x = 160 just past column 159, gives CLR_INVALID.
    EXPECT_EQ(GetPixel(dc, -1, 4), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 160, 0), CLR_INVALID);
}

TEST_F(MemoryDC, ClippingLimitsEveryDrawing)
{
    // Clips to the 10×10 square at (10, 10), so a fill of the whole bitmap leaves only that square
    // red.
    IntersectClipRect(dc, 10, 10, 20, 20);
    RECT all{0, 0, 160, 120};
    FillRect(dc, &all, HBRUSH(own(CreateSolidBrush(red))));
    EXPECT_EQ(ink(), QRect(10, 10, 10, 10));
    HRGN region = HRGN(own(CreateRectRgn(100, 100, 110, 105)));
    // A selected region replaces the clip instead of narrowing it further: the blue count is that
    // region's full 10 × 5 = 50 pixels.
    SelectClipRgn(dc, region);
    FillRect(dc, &all, HBRUSH(own(CreateSolidBrush(blue))));
    EXPECT_EQ(count(blue, QRect(0, 0, 160, 120)), 50);
    // A null region removes clipping, so (0, 0) can be painted and the clip box covers the whole
    // bitmap.
    SelectClipRgn(dc, nullptr);
    SetPixel(dc, 0, 0, green);
    EXPECT_EQ(at(0, 0), green);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 160);
}

TEST_F(MemoryDC, IsotropicMappingScalesUniformly)
{
    SetMapMode(dc, MM_ISOTROPIC);
    // The window is 100×100 and the viewport 200×100, so x would scale by 2 and y by 1; isotropic
    // mode applies the smaller scale to both.
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 200, 100, nullptr); // the smaller ratio wins: one device unit per unit
    // The viewport origin shifts every logical point by (10, 10), so logical (0, 0) lands at
    // device (10, 10).
    SetViewportOrgEx(dc, 10, 10, nullptr);
    RECT r{0, 0, 50, 50};
    FillRect(dc, &r, HBRUSH(own(CreateSolidBrush(red))));
    EXPECT_EQ(ink(), QRect(10, 10, 50, 50));
    // Both scales are now 2, so the 50×50 rectangle covers 100×100 device pixels.
    SetViewportExtEx(dc, 200, 200, nullptr);
    FillRect(dc, &r, HBRUSH(own(CreateSolidBrush(blue))));
    EXPECT_EQ(ink(), QRect(10, 10, 100, 100));
    POINT p{25, 25};
    // Logical 25 becomes 10 + 25 × 2 = 60.
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 60);
}

TEST_F(MemoryDC, BlitsCopyStretchAndScroll)
{
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, HBRUSH(own(CreateSolidBrush(red))));
    HDC other = CreateCompatibleDC(dc);
    HBITMAP bm = CreateCompatibleBitmap(dc, 40, 40);
    HGDIOBJ prev = SelectObject(other, bm);
    // Copies the red 10×10 corner to (5, 5) in the second bitmap, covering 5..14.
    BitBlt(other, 5, 5, 10, 10, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(other, 5, 5), red);
    EXPECT_EQ(GetPixel(other, 14, 14), red);
    // The second bitmap was never filled, and beyond the copy it reads black.
    EXPECT_EQ(GetPixel(other, 15, 15), black);
    // Stretches the 10×10 red block to 20×20, so all 400 destination pixels are red.
    StretchBlt(dc, 100, 0, 20, 20, other, 5, 5, 10, 10, SRCCOPY);
    EXPECT_EQ(count(red, QRect(100, 0, 20, 20)), 400);
    SelectObject(other, prev);
    DeleteDC(other);
    DeleteObject(bm);

    RECT uncovered;
    // Scrolls the whole DC down 5 pixels: the red rows 0..9 move to 5..14, and the strip left
    // behind is y 0..5 across the full 160-pixel width.
    ScrollDC(dc, 0, 5, nullptr, nullptr, nullptr, &uncovered);
    EXPECT_EQ(at(0, 5), red);
    EXPECT_EQ(at(0, 14), red);
    EXPECT_EQ(uncovered.top, 0);
    EXPECT_EQ(uncovered.bottom, 5);
    EXPECT_EQ(uncovered.right, 160);
}

TEST(Gdi, PaletteSurfaceStartsAtEntryZeroAndKeepsThePaletteColours)
{
    std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    // The fields in order: size 40, 40 wide, 50 high (positive, so rows are stored bottom-up), 1
    // plane, 8 bits, BI_RGB, no image size or resolution, 256 colours used and 0 important.
    info->bmiHeader = BITMAPINFOHEADER{40, 50, 40, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    RGBQUAD* colours = info->bmiColors;
    for (int i = 0; i < 256; ++i)
        colours[i] = RGBQUAD{255, 255, 255, 0};
    colours[0] = RGBQUAD{0, 0, 0, 0};
    colours[1] = RGBQUAD{0, 0, 153, 0};   // (153, 0, 0)
    colours[2] = RGBQUAD{255, 0, 0, 0};   // (0, 0, 255)
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    EXPECT_NE(bits, nullptr);
    HGDIOBJ prev = SelectObject(dc, dib);
    // A new DIB's bytes are 0, so every pixel starts on entry 0, black.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 8);
    HBRUSH dark_red = CreateSolidBrush(RGB(128, 0, 0));
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, dark_red);
    // Dark red (128, 0, 0) lands on the nearest entry, (153, 0, 0), 25 away in red, rather than
    // black at 128 away.
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(153, 0, 0));
    SetPixel(dc, 20, 20, RGB(10, 10, 240));
    // Likewise (10, 10, 240) lands on entry 2, (0, 0, 255).
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(0, 0, 255));
    // A copy from a 32-bit bitmap lands on the palette too.
    HDC source = CreateCompatibleDC(nullptr);
    HBITMAP full = CreateCompatibleBitmap(source, 4, 4);
    HGDIOBJ source_old = SelectObject(source, full);
    HBRUSH near_white = CreateSolidBrush(RGB(250, 250, 250));
    RECT s4{0, 0, 4, 4};
    FillRect(source, &s4, near_white);
    BitBlt(dc, 30, 30, 4, 4, source, 0, 0, SRCCOPY);
    // (250, 250, 250) lands on one of the white entries.
    EXPECT_EQ(GetPixel(dc, 31, 31), RGB(255, 255, 255));
    SelectObject(source, source_old);
    DeleteDC(source);
    DeleteObject(full);
    DeleteObject(near_white);
    SelectObject(dc, prev);
    DeleteDC(dc);
    DeleteObject(dib);
    DeleteObject(dark_red);
}

// A palette DIB of the size with the colour table given (the rest of 256 entries white, as the
// views' palette ends), every pixel on entry 0; bits receives its pixels.
HBITMAP palette_dib(int w, int h, const std::vector<COLORREF>& colours, void** bits = nullptr, int used = 256)
{
    std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    info->bmiHeader = BITMAPINFOHEADER{40, w, h, 1, 8, BI_RGB, 0, 0, 0, DWORD(used), 0};
    for (int i = 0; i < 256; ++i)
        info->bmiColors[i] = RGBQUAD{255, 255, 255, 0};
    for (size_t i = 0; i < colours.size(); ++i)
        info->bmiColors[i] = RGBQUAD{GetBValue(colours[i]), GetGValue(colours[i]), GetRValue(colours[i]), 0};
    void* none = nullptr;
    return CreateDIBSection(nullptr, info, DIB_RGB_COLORS, bits ? bits : &none, nullptr, 0);
}

TEST(PalettePicture, HoldsOnePaletteEntryABytePerPixel)
{
    void* bits = nullptr;
    HBITMAP dib = palette_dib(37, 5, {black, RGB(0, 0, 128), RGB(0, 128, 0), white}, &bits, 4);
    ASSERT_NE(dib, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObject(dib, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 8);
    // Rows are 37 bytes, padded to a multiple of 4: 40.
    EXPECT_EQ(bm.bmWidthBytes, 40);    // rows of 37 bytes, kept to whole words
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    HBRUSH green_brush = CreateSolidBrush(RGB(0, 120, 0));    // nearest: entry 2
    RECT r{0, 0, 10, 5};
    // (0, 120, 0) is 8 from entry 2's (0, 128, 0) and 120 from black, so the filled bytes hold 2.
    FillRect(dc, &r, green_brush);
    dc_end(dc);
    // The fill spans all five rows, so the first stored row has it whichever way rows are ordered:
    // byte 3 is x = 3 (inside the ten filled columns, entry 2), byte 12 is x = 12 (outside, entry
    // 0).
    EXPECT_EQ(static_cast<const unsigned char*>(bits)[3], 2);
    EXPECT_EQ(static_cast<const unsigned char*>(bits)[12], 0);
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 128, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
    DeleteObject(green_brush);
}

// A picture as its DC shows it, pixel by pixel.
std::vector<COLORREF> shown_pixels(HDC dc, int w, int h)
{
    std::vector<COLORREF> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(GetPixel(dc, x, y));
    return out;
}

// Draws the same picture: a label, a turned label, a boxed label and a line across one of them.
void draw_labels(HDC dc, int w, int h, HFONT plain, HFONT turned)
{
    RECT all{0, 0, w, h};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 128));
    HGDIOBJ old = SelectObject(dc, plain);
    TextOut(dc, 5, 5, "M12 -4.25k", 10);
    // Overlaps the first label in transparent mode, so the second text's edges blend over the
    // first's.
    TextOut(dc, 9, 8, "overlap", 7);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 128, 0));
    TextOut(dc, 5, 40, "Box", 3);
    SelectObject(dc, turned);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 150, 70, "Turned", 6);
    SelectObject(dc, old);
    HPEN line = CreatePen(PS_SOLID, 2, black);
    HGDIOBJ old_pen = SelectObject(dc, line);
    // The 2-pixel line at y = 12 crosses the labels drawn at y = 5 and 8.
    MoveToEx(dc, 0, 12, nullptr);
    LineTo(dc, 80, 12);
    SelectObject(dc, old_pen);
    DeleteObject(line);
}

TEST(PalettePicture, TextKeepsTheSmoothedEdgesA32BitPictureShows)
{
    constexpr int w = 200, h = 80;
    const std::vector<COLORREF> palette{black, RGB(0, 0, 128), RGB(0, 128, 0), white};
    HFONT plain = arial(-12), turned = arial(-12, 900);
    struct case_row {
        const char* name;
        // With 4, only the four colours are used; with 256, every entry after them is white.
        int used; // colour table entries: 4 leaves the rest unused, 256 repeats white
    } cases[] = {{"short table", 4}, {"full table", 256}};
    for (const case_row& c : cases) {
        HDC full = CreateCompatibleDC(nullptr), held = CreateCompatibleDC(nullptr);
        HBITMAP full_bm = CreateCompatibleBitmap(full, w, h), held_bm = palette_dib(w, h, palette, nullptr, c.used);
        HGDIOBJ full_old = SelectObject(full, full_bm), held_old = SelectObject(held, held_bm);
        draw_labels(full, w, h, plain, turned);
        draw_labels(held, w, h, plain, turned);
        // The 32-bit bitmap's pixels are the reference that the palette picture must show exactly.
        const std::vector<COLORREF> expected = shown_pixels(full, w, h);
        EXPECT_EQ(shown_pixels(held, w, h), expected) << c.name;
        int smoothed = 0;
        // Counts the pixels that are none of the four palette colours; more than 20 shows the
        // palette picture keeps smoothed colours rather than snapping them to entries.
        for (COLORREF p : expected)
            smoothed += std::find(palette.begin(), palette.end(), p) == palette.end();
        EXPECT_GT(smoothed, 20) << c.name << ": the text is smoothed";
        // Copies show the same: onto a 32-bit bitmap, and onto a picture of the same palette.
        HDC copy = CreateCompatibleDC(nullptr), twin = CreateCompatibleDC(nullptr);
        HBITMAP copy_bm = CreateCompatibleBitmap(copy, w, h), twin_bm = palette_dib(w, h, palette, nullptr, c.used);
        HGDIOBJ copy_old = SelectObject(copy, copy_bm), twin_old = SelectObject(twin, twin_bm);
        // Copies the palette picture into a 32-bit bitmap and into a second DIB with the same
        // palette; both must still show the reference pixels.
        BitBlt(copy, 0, 0, w, h, held, 0, 0, SRCCOPY);
        BitBlt(twin, 0, 0, w, h, held, 0, 0, SRCCOPY);
        EXPECT_EQ(shown_pixels(copy, w, h), expected) << c.name;
        EXPECT_EQ(shown_pixels(twin, w, h), expected) << c.name;
        SelectObject(copy, copy_old);
        SelectObject(twin, twin_old);
        SelectObject(full, full_old);
        SelectObject(held, held_old);
        for (HDC dc : {copy, twin, full, held})
            DeleteDC(dc);
        for (HBITMAP bm : {copy_bm, twin_bm, full_bm, held_bm})
            DeleteObject(bm);
    }
    DeleteObject(plain);
    DeleteObject(turned);
}

// The colours of parts of a picture read in one go against the picture's pixels one by one:
// pictures of random entries, some of them the marker of a true colour, with and without true
// colours kept, palettes with a marker entry and one of 256 colours without.
TEST(PalettePicture, ColoursOfARectangleAreThoseOfItsPixels)
{
    // A fixed seed makes every run draw the same sizes, pixels and parts.
    unsigned state = 7;
    auto next = [&state](int n) {
        // Unsigned arithmetic wraps by definition. The bits from 16 up, taken modulo n, give
        // 0..n−1.
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % unsigned(n));
    };
    struct case_row {
        const char* name;
        int palette_size;
        bool true_colours;
    } cases[] = {{"short palette, entries only", 12, false},
                 {"short palette, true colours", 12, true},
                 {"256 colours, none repeated", 256, false},
                 {"256 colours, one repeated, true colours", 255, true}};
    for (const case_row& c : cases) {
        for (int round = 0; round < 20; ++round) {
            const int w = 1 + next(70), h = 1 + next(40);
            std::vector<QRgb> palette;
            for (int i = 0; i < c.palette_size; ++i)
                palette.push_back(qRgb(i, 255 - i, (i * 37) & 255));
            // With 255 colours, a copy of entry 3 is appended as entry 255, so the palette has 256
            // entries with one repeated.
            if (c.palette_size == 255)
                palette.push_back(palette[3]); // the marker entry
            PalettePicture picture;
            ASSERT_TRUE(picture.make(w, h, palette)) << c.name;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    picture.entries().scanLine(y)[x] = uchar(next(4) == 0 ? 255 : next(c.palette_size));
            if (c.true_colours) {
                QImage smoothed(w, h, QImage::Format_RGB32);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        smoothed.setPixel(x, y, next(3) == 0 ? qRgb(next(256), 1, 2) : picture.colour_at(QPoint(x, y)));
                picture.store(QPoint(0, 0), smoothed, QRegion(0, 0, w, h), true);
            }
            // True colours are reported only when some were stored and the picture keeps them.
            EXPECT_EQ(picture.has_true_colours(), c.true_colours && picture.keeps_true_colours()) << c.name;
            // The part can start 2 pixels before the picture and run past its far edge, so reads
            // outside the picture are covered too.
            const QRect part(next(w + 4) - 2, next(h + 4) - 2, 1 + next(w), 1 + next(h));
            const QImage read = picture.colours(part);
            int differing = 0;
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x) {
                    const QPoint p = part.topLeft() + QPoint(x, y);
                    // Pixels outside the picture are expected to read as black.
                    const QRgb expected = picture.entries().rect().contains(p) ? picture.colour_at(p) : qRgb(0, 0, 0);
                    differing += read.pixel(x, y) != expected;
                }
            EXPECT_EQ(differing, 0) << c.name << ", round " << round;
        }
    }
}

TEST(Gdi, ArialResolvesToLiberationSansAndMetricsAddUp)
{
    HFONT font = (arial(-12));
    // On this system Arial resolves to Liberation Sans.
    EXPECT_EQ(QFontInfo(font_to_qfont(font)).family(), "Liberation Sans");
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GE(tm.tmHeight, 13);
    EXPECT_LE(tm.tmHeight, 14);
    // With a -12 height the em is 12 pixels, so the internal leading is the rest of the cell: 1 or
    // 2 pixels.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 12);
    SIZE wide, narrow;
    GetTextExtentPoint32(dc, "WWWW", 4, &wide);
    GetTextExtentPoint32(dc, "iiii", -1, &narrow);
    EXPECT_GT(wide.cx, 2 * narrow.cx);
    // An extent's height is the full cell, tmHeight.
    EXPECT_EQ(wide.cy, tm.tmHeight);
    HFONT bold = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_TT_ONLY_PRECIS, 0,
                            PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    EXPECT_GE(QFontInfo(font_to_qfont(bold)).weight(), int(QFont::Bold));
    DeleteDC(dc);
    DeleteObject(font);
    DeleteObject(bold);
}

// A face is asked of the toolkit as the one family the font database holds that the face's
// families end on, so that loading a new size or style never searches fontconfig's fallbacks;
// the font shown is the one the face's family list gives.
TEST(Gdi, AFontIsAskedForByTheFamilyItIsDrawnWith)
{
    // Each face is paired with the single family it must be asked for by. An empty face, Courier
    // New and a face that does not exist all fall to Liberation Sans.
    const struct {
        const char* face;
        const char* family;
    } cases[] = {{"Arial", "Liberation Sans"},       {"", "Liberation Sans"},
                 {"Liberation Sans", "Liberation Sans"}, {"Courier New", "Liberation Sans"},
                 {"DejaVu Sans", "DejaVu Sans"},       {"No Such Face", "Liberation Sans"}};
    for (const auto& c : cases) {
        for (int weight : {FW_NORMAL, FW_BOLD}) {
            for (BYTE italic : {0, 1}) {
                HFONT font = CreateFont(-12, 0, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, OUT_TT_ONLY_PRECIS, 0,
                                        PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, c.face);
                const QFont asked = font_to_qfont(font);
                // The list the face was always drawn with: the face, then the sans faces.
                QFont listed = asked;
                QStringList families;
                if (*c.face)
                    families << c.face;
                families << "Liberation Sans" << "Arimo" << "DejaVu Sans";
                listed.setFamilies(families);
                const std::string row = std::string(c.face) + " " + std::to_string(weight) + " " +
                                        std::to_string(italic);
                // The asked font names exactly one family.
                EXPECT_EQ(asked.families(), QStringList{c.family}) << row;
                const QFontInfo shown(asked), plain(listed);
                // The asked font and the listed one must resolve to the same family, style and
                // pixel size.
                EXPECT_EQ(shown.family(), plain.family()) << row;
                EXPECT_EQ(shown.styleName(), plain.styleName()) << row;
                EXPECT_EQ(shown.pixelSize(), plain.pixelSize()) << row;
                DeleteObject(font);
            }
        }
    }
}

TEST(Gdi, ObjectsFollowTheirSelection)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ prev = SelectObject(dc, bm);
    // A bitmap selected in a DC cannot be deleted.
    EXPECT_FALSE(DeleteObject(bm)); // still selected
    HDC second = CreateCompatibleDC(nullptr);
    // Nor can it be selected into a second DC while the first holds it.
    EXPECT_EQ(SelectObject(second, bm), nullptr); // one DC at a time
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    // A new DC starts with the stock black pen, which SelectObject returns as the object it
    // replaced.
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    // Unlike the bitmap at 1073, a selected pen can be deleted; the DC then falls back to the
    // stock black pen.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, pen), nullptr); // a dead handle is refused
    // Deleting a stock object reports success, yet the stock handle stays valid.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
    SelectObject(dc, prev);
    EXPECT_TRUE(DeleteObject(bm));
    BITMAP info;
    // After deselection the bitmap is really deleted, and GetObject on its handle gives 0.
    EXPECT_EQ(GetObject(bm, sizeof info, &info), 0);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 0, 10), nullptr);
    DeleteDC(second);
    DeleteDC(dc);
}

TEST(Gdi, AttributeDcCarriesTheColoursAProcedureSets)
{
    HDC dc = create_attribute_dc();
    // A fresh attribute DC reports no colours set; any of the three setters below makes it report
    // them.
    EXPECT_FALSE(dc_colors_set(dc));
    SetTextColor(dc, RGB(0, 0, 128));
    SetBkColor(dc, RGB(192, 192, 192));
    SetBkMode(dc, TRANSPARENT);
    EXPECT_TRUE(dc_colors_set(dc));
    EXPECT_EQ(dc_text_color(dc), RGB(0, 0, 128));
    EXPECT_EQ(dc_bk_color(dc), RGB(192, 192, 192));
    EXPECT_EQ(dc_bk_mode(dc), TRANSPARENT);
    delete_attribute_dc(dc);
    HBRUSH brush = CreateSolidBrush(RGB(192, 192, 192));
    // A solid brush converts to a QBrush of its colour, and the null brush to Qt::NoBrush.
    EXPECT_EQ(brush_to_qbrush(brush).color(), QColor(192, 192, 192));
    EXPECT_EQ(brush_to_qbrush(HBRUSH(GetStockObject(NULL_BRUSH))).style(), Qt::NoBrush);
    DeleteObject(brush);
}

} // namespace

// ---- resources

namespace {

TEST(Resources, SystemCursorsAndTheWaitCursor)
{
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wait, nullptr);
    // Loading the same system cursor twice returns the same handle.
    EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), wait); // shared
    EXPECT_EQ(cursor_to_qcursor(LoadCursor(nullptr, IDC_SIZEWE)).shape(), Qt::SizeHorCursor);
    EXPECT_EQ(cursor_to_qcursor(LoadCursor(nullptr, IDC_CROSS)).shape(), Qt::CrossCursor);
    EXPECT_STREQ(cursor_name(wait), "IDC_WAIT");

    SetCursor(arrow);
    // Setting the arrow first makes the arrow the previous cursor that SetCursor(wait) must
    // return.
    HCURSOR previous = SetCursor(wait);
    EXPECT_EQ(previous, arrow);
    // The wait cursor appears as the application's override cursor, and going back to the arrow
    // removes it.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(SetCursor(previous), wait);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(GetCursor(), arrow);
}

TEST(Resources, MissingProgramResourcesAreNull)
{
    EXPECT_EQ(LoadBitmap(nullptr, "NO_SUCH_BITMAP"), nullptr);
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(64000)), nullptr);
    // An unknown name under a program instance gives null, while a system icon from a null
    // instance loads.
    EXPECT_EQ(LoadCursor(reinterpret_cast<HINSTANCE>(1), "NO_SUCH_CURSOR"), nullptr);
    EXPECT_EQ(LoadIcon(reinterpret_cast<HINSTANCE>(1), "NO_SUCH_ICON"), nullptr);
    EXPECT_NE(LoadIcon(nullptr, IDI_ERROR), nullptr);
    EXPECT_TRUE(bitmap_to_pixmap(nullptr).isNull());
}

TEST(Resources, PackedDibsCarryTheirColourTableAndDrawBack)
{
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorCount(2);
    indexed.setColor(0, qRgb(0, 0, 0));
    indexed.setColor(1, qRgb(204, 102, 0));
    indexed.fill(0);
    // Only pixel (2, 0) uses entry 1; the rest stay on entry 0, black.
    indexed.setPixel(2, 0, 1);
    HGLOBAL dib = pack_dib(indexed);
    ASSERT_NE(dib, nullptr);
    const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(dib));
    EXPECT_EQ(info->bmiHeader.biBitCount, 8);
    // Two colours, so the table holds exactly two entries.
    EXPECT_EQ(info->bmiHeader.biClrUsed, 2u);
    EXPECT_EQ(info->bmiColors[1].rgbRed, 204);
    EXPECT_EQ(info->bmiColors[1].rgbBlue, 0);
    // Pixel data follows the 40-byte header and 2 × 4 bytes of colour table: offset 48.
    const auto* bits = reinterpret_cast<const unsigned char*>(info) + 40 + 2 * 4;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(dc, 3, 2);
    HGDIOBJ old = SelectObject(dc, bm);
    // Returns the number of rows copied, 2.
    EXPECT_EQ(SetDIBitsToDevice(dc, 0, 0, 3, 2, 0, 0, 0, 2, bits, info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(204, 102, 0)); // rows come back top-down
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(0, 0, 0));
    GlobalUnlock(dib);
    GlobalFree(dib);

    QImage rgb(2, 2, QImage::Format_RGB32);
    rgb.fill(qRgb(10, 20, 30));
    dib = pack_dib(rgb);
    info = static_cast<const BITMAPINFO*>(GlobalLock(dib));
    // A 32-bit image is packed as 24-bit with no colour table, so its pixels start right after the
    // 40-byte header.
    EXPECT_EQ(info->bmiHeader.biBitCount, 24);
    SetDIBitsToDevice(dc, 0, 0, 2, 2, 0, 0, 0, 2, reinterpret_cast<const unsigned char*>(info) + 40, info,
                      DIB_RGB_COLORS);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(10, 20, 30));
    GlobalUnlock(dib);
    GlobalFree(dib);
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    EXPECT_EQ(FindResource(nullptr, "NO_SUCH_BITMAP", RT_BITMAP), nullptr);
}

TEST(Resources, BitmapsBecomePixmaps)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(dc, 18, 17);
    HGDIOBJ old = SelectObject(dc, bm);
    SetPixel(dc, 3, 2, RGB(0, 128, 0));
    // The bitmap is deselected before it is converted.
    SelectObject(dc, old);
    QPixmap pixmap = bitmap_to_pixmap(bm);
    EXPECT_EQ(pixmap.size(), QSize(18, 17));
    EXPECT_EQ(pixmap.toImage().pixelColor(3, 2), QColor(0, 128, 0));
    DeleteDC(dc);
    DeleteObject(bm);
}

} // namespace

// ---- window DCs

namespace {

// Written by painting_proc on each WM_PAINT and read back by the test.
RECT painted_rect;

// Fills x 10..39 and y 10..29 red and records the update rectangle; every other message goes to
// DefWindowProc.
LRESULT painting_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    painted_rect = ps.rcPaint;
    RECT box{10, 10, 40, 30};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &box, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
}

// Helpers that take the window's DC from GetDC draw with the paint while it runs.
LRESULT helper_painting_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return painting_proc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    HDC dc = GetDC(hwnd);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, 0, 50, nullptr);
    LineTo(dc, 80, 50);
    ReleaseDC(hwnd, dc);
    EndPaint(hwnd, &ps);
    return 0;
}

TEST(WindowDC, PaintingThroughBeginPaintReachesTheWindow)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = painting_proc;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Painting Test";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(0, "Painting Test", "paint", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    QImage image = render_window(hwnd);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(20, 20), QColor(255, 0, 0));
    // (60, 20) lies outside the red box.
    EXPECT_EQ(image.pixelColor(60, 20), QColor(255, 255, 255)); // the class background
    EXPECT_GT(painted_rect.right, painted_rect.left);

    HDC dc = GetDC(hwnd);
    ASSERT_NE(dc, nullptr);
    // A window DC reports the window's width, 100, as its horizontal resolution.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 100);
    TEXTMETRIC tm;
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP copy = CreateCompatibleBitmap(dc, 100, 80);
    HGDIOBJ old = SelectObject(memory, copy);
    // A copy from the window DC carries the painted red.
    BitBlt(memory, 0, 0, 100, 80, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(memory, 20, 20), RGB(255, 0, 0));
    SelectObject(memory, old);
    DeleteObject(copy);
    DeleteDC(memory);
    // ReleaseDC returns 1 when it releases the DC.
    EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
    DestroyWindow(hwnd);

    wc.lpfnWndProc = helper_painting_proc;
    wc.lpszClassName = "Helper Painting Test";
    RegisterClass(&wc);
    hwnd = CreateWindowEx(0, "Helper Painting Test", "paint", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr,
                          nullptr, nullptr, nullptr);
    image = render_window(hwnd);
    // (40, 50) is on the line drawn through GetDC, and (40, 60) below it is still the white
    // background.
    EXPECT_EQ(image.pixelColor(40, 50), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(40, 60), QColor(255, 255, 255));
    DestroyWindow(hwnd);
}

} // namespace

TEST(GdiExtents, TheExtentsReadBackAndARefusedPictureSaysWhy)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SIZE window{}, viewport{};
    ASSERT_TRUE(GetWindowExtEx(dc, &window));
    // In MM_TEXT the window extent reads 1.
    EXPECT_EQ(window.cx, 1) << "fixed in MM_TEXT";
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 400, 300, nullptr);
    // 400×300 against 800×600 scales by 2 both ways, so isotropic mode has nothing to adjust and
    // both extents read back as set.
    SetViewportExtEx(dc, 800, 600, nullptr);
    ASSERT_TRUE(GetWindowExtEx(dc, &window));
    ASSERT_TRUE(GetViewportExtEx(dc, &viewport));
    EXPECT_EQ(window.cx, 400);
    EXPECT_EQ(window.cy, 300);
    EXPECT_EQ(viewport.cx, 800);
    EXPECT_EQ(viewport.cy, 600);
    EXPECT_FALSE(GetWindowExtEx(dc, nullptr));
    DeleteDC(dc);
    EXPECT_FALSE(GetViewportExtEx(dc, &viewport)) << "a deleted DC";

    // The error code is cleared first, so the one read below comes from CreateDIBSection.
    SetLastError(0);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // 100,000 × 100,000 pixels × 4 bytes is 40,000,000,000 bytes, which the call refuses.
    info.bmiHeader.biWidth = 100000;
    info.bmiHeader.biHeight = 100000;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

// Smoothed text blends its ink into the background; a picture test counts a blended pixel for
// the colour it is nearest to, so that it means the same on every machine.
TEST(PicturePixels, ABlendedPixelCountsForTheNearestColour)
{
    const QRgb grey = qRgb(0xC0, 0xC0, 0xC0), red = qRgb(0xFF, 0, 0);
    // ink is the share of red: 0 gives the grey, 1 gives pure red.
    auto blend = [&](double ink) {
        return qRgb(int(0xFF * ink + 0xC0 * (1 - ink)), int(0xC0 * (1 - ink)), int(0xC0 * (1 - ink)));
    };
    struct row { double ink; bool counts; };
    // At 0.45 the blend is (220, 105, 105), nearer grey in every channel; at 0.55 it is (226, 86,
    // 86), nearer red in every channel. So the count changes between those two rows.
    const row rows[] = {{0.0, false}, {0.3, false}, {0.45, false}, {0.55, true}, {0.8, true}, {1.0, true}};
    for (const row& r : rows) {
        QImage picture(1, 1, QImage::Format_RGB32);
        picture.setPixel(0, 0, blend(r.ink));
        EXPECT_EQ(velm_test::pixels_nearest(picture, red, {grey, qRgb(0, 0, 0)}), r.counts ? 1 : 0) << r.ink;
        EXPECT_EQ(velm_test::pixels_nearest(picture, grey, {red, grey}), r.counts ? 0 : 1) << r.ink;
    }
}
