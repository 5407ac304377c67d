// Several strings drawn in one call on a palette picture, against the same strings drawn one
// TextOut after another; text metrics answered from the font once measured.
#include "platform/gdi.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int side = 120;

// A palette DIB of side x side over a colour table with the colours given first and the rest
// of the 256 entries white, filled white.
HBITMAP white_palette_dib(const std::vector<COLORREF>& colours)
{
    std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    info->bmiHeader = BITMAPINFOHEADER{40, side, side, 1, 8, BI_RGB, 0, 0, 0, 256, 0};
    for (int i = 0; i < 256; ++i)
        info->bmiColors[i] = RGBQUAD{255, 255, 255, 0};
    for (size_t i = 0; i < colours.size(); ++i)
        info->bmiColors[i] = RGBQUAD{GetBValue(colours[i]), GetGValue(colours[i]), GetRValue(colours[i]), 0};
    void* bits = nullptr;
    return CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

struct placed {
    int x, y;
    const char* text;
};

struct text_case {
    const char* name;
    std::vector<placed> texts;
    UINT align;
    bool clipped;     // a clip rectangle cuts the strings
    bool under_shape; // the strings land on a filled rectangle of their own colour
};

// What the picture shows after the strings are drawn, one way or the other.
std::vector<COLORREF> drawn(const text_case& c, bool together)
{
    const COLORREF ink = RGB(0, 0, 255);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = white_palette_dib({RGB(255, 255, 255), ink, RGB(0, 0, 0)});
    HGDIOBJ old_bitmap = SelectObject(dc, dib);
    PatBlt(dc, 0, 0, side, side, WHITENESS);
    HFONT font = CreateFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old_font = SelectObject(dc, font);
    HBRUSH brush = CreateSolidBrush(ink);
    if (c.under_shape) {
        const RECT r{20, 30, 70, 45};
        FillRect(dc, &r, brush);
    }
    if (c.clipped)
        IntersectClipRect(dc, 10, 10, 60, 50);
    SetTextAlign(dc, c.align);
    SetTextColor(dc, ink);
    SetBkMode(dc, TRANSPARENT);
    if (together) {
        std::vector<POLYTEXT> list;
        for (const placed& p : c.texts) {
            POLYTEXT t{};
            t.x = p.x;
            t.y = p.y;
            t.n = UINT(std::strlen(p.text));
            t.lpstr = p.text;
            list.push_back(t);
        }
        EXPECT_TRUE(PolyTextOut(dc, list.data(), int(list.size()))) << c.name;
    } else {
        for (const placed& p : c.texts)
            TextOut(dc, p.x, p.y, p.text, int(std::strlen(p.text)));
    }
    std::vector<COLORREF> pixels;
    SelectClipRgn(dc, nullptr);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(font);
    DeleteObject(brush);
    DeleteDC(dc);
    DeleteObject(dib);
    return pixels;
}

} // namespace

TEST(PolyTextOut, DrawsThePixelsOfOneTextOutAfterAnother)
{
    const text_case cases[] = {
        {"one string", {{10, 10, "-24k"}}, TA_LEFT | TA_TOP, false, false},
        // The smoothed edges of a string drawn again over itself blend twice.
        {"the same string three times at one place",
         {{30, 40, "-8k"}, {30, 40, "-8k"}, {30, 40, "-8k"}}, TA_LEFT | TA_TOP, false, false},
        {"strings a pixel apart",
         {{20, 20, "-16k"}, {21, 20, "-24k"}, {22, 21, "-16k"}, {23, 20, "3k"}},
         TA_LEFT | TA_TOP, false, false},
        {"over a shape of the same colour", {{18, 28, "-45k"}, {40, 33, "W"}},
         TA_LEFT | TA_TOP, false, true},
        {"past the picture's edges", {{-8, -5, "12.5k"}, {100, 110, "-36k"}},
         TA_LEFT | TA_TOP, false, false},
        {"cut by a clip rectangle", {{40, 40, "-2k/ft"}, {5, 5, "10k"}}, TA_LEFT | TA_TOP,
         true, false},
        {"centred on their baseline", {{60, 60, "1.5k-ft"}, {62, 61, "1.5k-ft"}},
         TA_CENTER | TA_BASELINE, false, false},
        {"an empty string among others", {{10, 80, ""}, {10, 80, "0k"}}, TA_LEFT | TA_TOP,
         false, false},
    };
    for (const text_case& c : cases) {
        const std::vector<COLORREF> one_by_one = drawn(c, false);
        const std::vector<COLORREF> together = drawn(c, true);
        int inked = 0, differ = 0;
        for (size_t i = 0; i < one_by_one.size(); ++i) {
            inked += one_by_one[i] != RGB(255, 255, 255);
            differ += one_by_one[i] != together[i];
        }
        EXPECT_GT(inked, 0) << c.name << ": the strings show";
        EXPECT_EQ(differ, 0) << c.name;
    }
    reset_after_test();
}

TEST(PolyTextOut, AnswersFalseWithoutStringsOrADC)
{
    EXPECT_FALSE(PolyTextOut(nullptr, nullptr, 0));
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(PolyTextOut(dc, nullptr, 1));
    DeleteDC(dc);
    reset_after_test();
}
