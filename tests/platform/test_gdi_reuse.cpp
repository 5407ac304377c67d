// Drawing calls reuse what the previous call set up on the painter (clip, transform,
// background, pens, brushes, fonts, palette lookups, shaped texts). These cases change one of
// those between two calls, or share one painter between two DCs, and check that every call
// still draws with its own DC's state.
#include "platform/gdi.h"
#include "platform/gdi_objects.h"
#include "platform/messages.h"
#include "platform/testing.h"
#include "platform/window.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The three colours the cases draw with and count; white is also the colour each Surface starts
// filled with.
constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// A memory DC with a bitmap selected and filled white, whose pixels the cases count; brushes made
// through brush() are kept in made and deleted with the Surface.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::vector<HGDIOBJ> made;

    // A bitmap passed as with is owned from here on and deleted by the destructor like one made
    // here.
    Surface(int w, int h, HBITMAP with = nullptr)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = with ? with : CreateCompatibleBitmap(dc, w, h);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }
    ~Surface()
    {
        // The old bitmap goes back into the DC first, so the surface's bitmap is no longer
        // selected when the DC and then the bitmap are deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
        for (HGDIOBJ o : made)
            DeleteObject(o);
    }
    HBRUSH brush(COLORREF c)
    {
        made.push_back(CreateSolidBrush(c));
        return HBRUSH(made.back());
    }
    void fill(int l, int t, int r, int b, HBRUSH with)
    {
        RECT rect{l, t, r, b};
        FillRect(dc, &rect, with);
    }
    // Reads the DC's own picture through dc_image and counts exact matches over every pixel; on a
    // 40 by 40 surface a fill clipped to 0,0,10,10 gives 100.
    int count(COLORREF c) const
    {
        const QImage& image = *dc_image(dc);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += to_colorref(image.pixel(x, y)) == c;
        return n;
    }
};

HFONT arial(int height, int escapement = 0)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    return CreateFontIndirect(&lf);
}

HBITMAP palette_dib(HDC dc, const std::vector<RGBQUAD>& entries)
{
    // The storage has room for all 256 table entries, but biClrUsed names only the entries given;
    // the rest stay zero from the vector's zeroed bytes.
    std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    // A 20 by 20, 8 bits per pixel DIB; the positive height makes it bottom-up.
    info->bmiHeader = BITMAPINFOHEADER{40, 20, 20, 1, 8, BI_RGB, 0, 0, 0, DWORD(entries.size()), 0};
    for (size_t i = 0; i < entries.size(); ++i)
        info->bmiColors[i] = entries[i];
    void* bits = nullptr;
    return CreateDIBSection(dc, info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

TEST(GdiReuse, AClipChangedBetweenTwoCallsHoldsForTheSecond)
{
    Surface s(40, 40);
    HBRUSH r = s.brush(red);
    // The first fill is clipped to 0..10 by 0..10, giving 100 red pixels.
    IntersectClipRect(s.dc, 0, 0, 10, 10);
    s.fill(0, 0, 40, 40, r);
    EXPECT_EQ(s.count(red), 100);
    HRGN other = CreateRectRgn(30, 30, 40, 35);
    // SelectClipRgn replaces the earlier clip rather than intersecting it, so the blue fill covers
    // 10 by 5, that is 50 pixels. The region can be deleted at once because the DC keeps its own
    // copy.
    SelectClipRgn(s.dc, other);
    DeleteObject(other);
    s.fill(0, 0, 40, 40, s.brush(blue));
    EXPECT_EQ(s.count(blue), 50);
    // With no clip, the red brush reused from the first fill covers all 40 by 40, that is 1600
    // pixels.
    SelectClipRgn(s.dc, nullptr);
    s.fill(0, 0, 40, 40, r);
    EXPECT_EQ(s.count(red), 1600);
}

TEST(GdiReuse, AMovedOriginHoldsForTheNextCall)
{
    Surface s(40, 40);
    HBRUSH r = s.brush(red);
    s.fill(0, 0, 5, 5, r);
    // Logical 0,0 now lands on device 20,20. The red square drawn before lies at device 0..5,
    // which is logical -20..-15, so logical -18 reads it.
    SetViewportOrgEx(s.dc, 20, 20, nullptr);
    s.fill(0, 0, 5, 5, s.brush(blue));
    EXPECT_EQ(GetPixel(s.dc, 2 - 20, 2 - 20), red);
    SetViewportOrgEx(s.dc, 0, 0, nullptr);
    EXPECT_EQ(GetPixel(s.dc, 22, 22), blue);
    EXPECT_EQ(s.count(red), 25);
    EXPECT_EQ(s.count(blue), 25);
}

// While a window paints, two DCs from GetDC share the window's surface; taking turns, each
// keeps its own clip.
LRESULT two_dc_painting_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_PAINT)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    HDC left = GetDC(hwnd);
    HDC right = GetDC(hwnd);
    // The two clips adjoin at x = 20. Three turns alternate the DCs, so every fill follows a fill
    // made through the other DC on the same surface.
    IntersectClipRect(left, 0, 0, 20, 20);
    IntersectClipRect(right, 20, 0, 40, 20);
    HBRUSH r = CreateSolidBrush(red), b = CreateSolidBrush(blue);
    RECT all{0, 0, 40, 20};
    for (int turn = 0; turn < 3; ++turn) {
        FillRect(left, &all, r);
        FillRect(right, &all, b);
    }
    DeleteObject(r);
    DeleteObject(b);
    ReleaseDC(hwnd, right);
    ReleaseDC(hwnd, left);
    EndPaint(hwnd, &ps);
    return 0;
}

TEST(GdiReuse, TwoDcsOfOneWindowTakingTurnsKeepTheirOwnClips)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = two_dc_painting_proc;
    wc.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Two DC Painting Test";
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(0, "Two DC Painting Test", "paint", WS_POPUP | WS_VISIBLE, 0, 0, 40,
                               30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // The window is 40 by 30 but only rows 0..19 are painted red and blue; row 25 must keep the
    // class's white background.
    QImage image = render_window(hwnd);
    ASSERT_FALSE(image.isNull());
    int reds = 0, blues = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            // Setting the alpha byte compares colours only.
            const QRgb c = image.pixel(x, y) | 0xff000000u;
            reds += c == qRgb(255, 0, 0) && x < 20;
            blues += c == qRgb(0, 0, 255) && x >= 20;
        }
    EXPECT_EQ(reds, 400);
    EXPECT_EQ(blues, 400);
    EXPECT_EQ(image.pixelColor(10, 25), QColor(255, 255, 255));
    DestroyWindow(hwnd);
}

TEST(GdiReuse, ABrushMadeAgainInAnotherColourDrawsInItsOwn)
{
    // Objects are made and deleted by the thousand; a new brush may take an old one's place in
    // memory, and must still draw in its own colour.
    Surface s(20, 20);
    // Red comes twice, so a brush remade in a colour already used, after others were deleted, is
    // checked too.
    for (COLORREF c : {red, blue, red, RGB(0, 128, 0)}) {
        HBRUSH brush = CreateSolidBrush(c);
        RECT r{0, 0, 20, 20};
        FillRect(s.dc, &r, brush);
        DeleteObject(brush);
        EXPECT_EQ(GetPixel(s.dc, 10, 10), c);
        // A width of 0 gives a one-pixel pen. It is blue on red fills and red otherwise, so the
        // line always differs from the fill beneath it.
        HPEN pen = CreatePen(PS_SOLID, 0, c == red ? blue : red);
        HGDIOBJ old_pen = SelectObject(s.dc, pen);
        MoveToEx(s.dc, 0, 15, nullptr);
        LineTo(s.dc, 20, 15);
        SelectObject(s.dc, old_pen);
        DeleteObject(pen);
        EXPECT_EQ(GetPixel(s.dc, 5, 15), c == red ? blue : red);
    }
}

TEST(GdiReuse, TwoPaletteSurfacesHoldOneColourToTheirOwnEntries)
{
    HDC probe = CreateCompatibleDC(nullptr);
    // RGBQUAD stores blue, green, red, so entry 1 is red 200 here and blue 200 in cool.
    HBITMAP warm = palette_dib(probe, {{0, 0, 0, 0}, {0, 0, 200, 0}});   // black, (200, 0, 0)
    HBITMAP cool = palette_dib(probe, {{0, 0, 0, 0}, {200, 0, 0, 0}});   // black, (0, 0, 200)
    DeleteDC(probe);
    // Each Surface takes over and deletes its DIB; the brush made by a is also used on b.
    Surface a(20, 20, warm), b(20, 20, cool);
    HBRUSH purple = a.brush(RGB(150, 0, 150));
    a.fill(0, 0, 20, 20, purple);
    b.fill(0, 0, 20, 20, purple);
    // Purple 150,0,150 lies 25000 from entry 1 in squared distance against 45000 from black, so on
    // each surface it maps to that surface's entry 1.
    EXPECT_EQ(GetPixel(a.dc, 5, 5), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(b.dc, 5, 5), RGB(0, 0, 200));
}

TEST(GdiReuse, TextLeavesTheTransformAndBackgroundAsTheyWere)
{
    Surface s(120, 120);
    // The escapement is in tenths of a degree, so 900 turns the text a quarter turn.
    HFONT turned = arial(14, 900);
    HGDIOBJ old_font = SelectObject(s.dc, turned);
    SetBkMode(s.dc, OPAQUE);
    SetBkColor(s.dc, RGB(0, 255, 0));
    TextOut(s.dc, 60, 60, "Turned", 6);
    SelectObject(s.dc, old_font);
    DeleteObject(turned);
    // A dashed line takes the background colour in its gaps only while the mode is opaque, and
    // lands where its own coordinates say, not turned or moved with the text.
    SetBkMode(s.dc, TRANSPARENT);
    HPEN dashed = CreatePen(PS_DASH, 0, red);
    HGDIOBJ old_pen = SelectObject(s.dc, dashed);
    MoveToEx(s.dc, 0, 110, nullptr);
    LineTo(s.dc, 120, 110);
    SelectObject(s.dc, old_pen);
    DeleteObject(dashed);
    int red_on_row = 0, green_on_row = 0;
    for (int x = 0; x < 120; ++x) {
        red_on_row += GetPixel(s.dc, x, 110) == red;
        green_on_row += GetPixel(s.dc, x, 110) == RGB(0, 255, 0);
    }
    // The dashes give more than 40 red pixels on the row, and the transparent mode leaves their
    // gaps white, never green.
    EXPECT_GT(red_on_row, 40);
    EXPECT_EQ(green_on_row, 0);
}

TEST(GdiReuse, ClippedDrawTextDoesNotClipTheNextCall)
{
    Surface s(60, 40);
    HFONT font = arial(12);
    HGDIOBJ old_font = SelectObject(s.dc, font);
    RECT box{0, 0, 20, 15};
    // Without DT_NOCLIP the text is cut to the 20 by 15 box. The blue fill below lies outside that
    // box, so only a clip left behind could shrink its 600 pixels.
    DrawText(s.dc, "Clipped text", -1, &box, DT_SINGLELINE | DT_LEFT | DT_TOP);
    SelectObject(s.dc, old_font);
    DeleteObject(font);
    s.fill(30, 20, 60, 40, s.brush(blue));
    EXPECT_EQ(s.count(blue), 30 * 20);
}

TEST(GdiReuse, TextRepeatedGivesThePixelsOfTheToolkitsOwnTextDrawing)
{
    // The same label drawn again (from the shaped glyphs kept for it) matches what the toolkit
    // draws for that text and font directly, in a full-colour picture with smoothed text.
    Surface s(200, 40);
    HFONT font = arial(16);
    HGDIOBJ old_font = SelectObject(s.dc, font);
    SetBkMode(s.dc, TRANSPARENT);
    SetTextColor(s.dc, RGB(0, 0, 128));
    // Three passes at one spot blend the smoothed edges three times, and the expected picture
    // repeats them the same way.
    for (int i = 0; i < 3; ++i)
        TextOut(s.dc, 10, 10, "M12 Label 4.25k", 15);
    // The toolkit font is read while the font is still selected, before it is deleted.
    const QFont qfont = dc_font_data(s.dc).font;
    SelectObject(s.dc, old_font);
    DeleteObject(font);
    // The DC's picture is read only after dc_end.
    dc_end(s.dc);
    QImage expected(200, 40, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(qfont);
        p.setPen(QColor(0, 0, 128));
        const QFontMetricsF fm(qfont);
        for (int i = 0; i < 3; ++i)
            p.drawText(QPointF(10, 10 + fm.ascent()), "M12 Label 4.25k");
    }
    const QImage& drawn = *dc_image(s.dc);
    int differing = 0, ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            differing += drawn.pixel(x, y) != expected.pixel(x, y);
            ink += drawn.pixel(x, y) != qRgb(255, 255, 255);
        }
    // More than 100 non-white pixels shows the text was drawn at all, so that the zero count of
    // differences means something.
    EXPECT_GT(ink, 100);
    EXPECT_EQ(differing, 0);
}

} // namespace
