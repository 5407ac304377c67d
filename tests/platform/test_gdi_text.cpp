// Several strings drawn in one call on a palette picture, against the same strings drawn one
// TextOut after another; text metrics answered from the font once measured.
#include "platform/gdi.h"
#include "platform/gdi_objects.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <QImage>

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

namespace {

// Labels blended straight into a palette picture against the same labels drawn by the painter
// in colours: random strings in random fonts, alignments, clips and origins, over a picture of
// many colours where raster operations have left entries that repeat other entries' colours and
// earlier labels have left smoothed colours the palette lacks.
struct label_case {
    unsigned seed;
    int palette_size; // 256, or fewer: entries past the table show as entry 0
    int clip;         // 0 none, 1 one rectangle, 2 two
};

std::string name_of(const label_case& c)
{
    return "seed " + std::to_string(c.seed) + " palette " + std::to_string(c.palette_size) + " clip " +
           std::to_string(c.clip);
}

struct random_numbers {
    unsigned state;
    int operator()(int n)
    {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % unsigned(n));
    }
};

// The entries and the colours of the picture, row after row.
struct picture_state {
    std::vector<int> entries;
    std::vector<COLORREF> colours;
};

// Without labels the picture is drawn the same but for the strings.
picture_state labels_drawn(const label_case& c, bool direct, bool labels = true)
{
    set_direct_drawing(direct);
    random_numbers next{c.seed};
    std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    info->bmiHeader = BITMAPINFOHEADER{40, side, side, 1, 8, BI_RGB, 0, 0, 0, DWORD(c.palette_size), 0};
    std::vector<COLORREF> colours;
    for (int i = 0; i < c.palette_size; ++i) {
        // a third of the entries repeat an earlier entry's colour
        const COLORREF colour = i > 8 && i % 3 == 0 ? colours[size_t(next(i))]
                                                    : RGB(next(256), next(256), next(256));
        colours.push_back(colour);
        info->bmiColors[i] = RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
    }
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old_bitmap = SelectObject(dc, dib);
    for (int band = 0; band < 6; ++band) {
        HBRUSH brush = CreateSolidBrush(colours[size_t(next(c.palette_size))]);
        const RECT r{next(side), next(side), next(side) + 30, next(side) + 30};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    SetROP2(dc, R2_XORPEN);
    for (int line = 0; line < 30; ++line) {
        HPEN pen = CreatePen(PS_SOLID, 0, colours[size_t(next(c.palette_size))]);
        HGDIOBJ old_pen = SelectObject(dc, pen);
        MoveToEx(dc, next(side), next(side), nullptr);
        LineTo(dc, next(side), next(side));
        SelectObject(dc, old_pen);
        DeleteObject(pen);
    }
    SetROP2(dc, R2_COPYPEN);
    // Blocks of entries the drawing never stores for their colours, written straight into the
    // picture: an entry repeating an earlier entry's colour, and the last entry (past the table,
    // or repeating an earlier one), which the picture takes as a pixel of a true colour. Two of
    // the passes write in their colours, which a label's smoothed edges blend away and back.
    constexpr int repeating_entry = 9, last_entry = 255;
    QImage& entries = *dc_image(dc);
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 60; ++x) {
            entries.scanLine(y)[x] = repeating_entry;
            entries.scanLine(y + 40)[x + 40] = last_entry;
        }
    const COLORREF block_colours[] = {colours[repeating_entry],
                                      colours[c.palette_size == 256 ? last_entry : 0]};
    HRGN region = nullptr;
    if (c.clip == 1) {
        region = CreateRectRgn(next(40), next(40), 60 + next(60), 60 + next(60));
    } else if (c.clip == 2) {
        region = CreateRectRgn(0, 0, 70, 50);
        HRGN other = CreateRectRgn(40, 60, 110, 110);
        CombineRgn(region, region, other, RGN_OR);
        DeleteObject(other);
    }
    if (region)
        SelectClipRgn(dc, region);
    SetWindowOrgEx(dc, next(9) - 4, next(9) - 4, nullptr);
    SetBkMode(dc, TRANSPARENT);
    static const char* const words[] = {"-24.5k", "1.5k-ft", "0", "W", "12345.678", "-8k/ft", "M45", "x"};
    static const UINT aligns[] = {TA_LEFT | TA_TOP, TA_CENTER | TA_BASELINE, TA_RIGHT | TA_BOTTOM};
    std::vector<std::string> texts;
    for (int pass = 0; pass < 4; ++pass) {
        const int height = -(8 + next(10)), weight = next(2) ? 700 : 400, italic = next(4) == 0;
        HFONT font = CreateFont(height, 0, 0, 0, weight, italic, 0, 0, 0, 0, 0, 0, 0, next(2) ? "Arial" : "Courier New");
        HGDIOBJ old_font = SelectObject(dc, font);
        SetTextAlign(dc, aligns[next(3)]);
        const COLORREF any_colour = colours[size_t(next(c.palette_size))];
        SetTextColor(dc, pass % 2 ? any_colour : block_colours[pass / 2]);
        std::vector<POLYTEXT> list;
        texts.clear();
        texts.reserve(40);
        for (int i = 0; i < 40; ++i) {
            texts.push_back(words[next(8)]);
            POLYTEXT t{};
            // some labels on others, at the same place or a pixel away
            // the passes in the blocks' colours write over their block
            const int from = pass % 2 ? -10 : 10 + pass / 2 * 40, span = pass % 2 ? side + 20 : 40;
            t.x = i > 0 && next(3) == 0 ? list.back().x + next(3) - 1 : from + next(span);
            t.y = i > 0 && next(3) == 0 ? list.back().y + next(3) - 1 : from + next(span);
            t.n = UINT(texts.back().size());
            t.lpstr = texts.back().c_str();
            list.push_back(t);
        }
        if (labels && pass % 2)
            for (const POLYTEXT& t : list)
                TextOut(dc, t.x, t.y, t.lpstr, int(t.n));
        else if (labels)
            PolyTextOut(dc, list.data(), int(list.size()));
        SelectObject(dc, old_font);
        DeleteObject(font);
    }
    SelectClipRgn(dc, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    picture_state out;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            out.entries.push_back(entries.constScanLine(y)[x]);
            out.colours.push_back(GetPixel(dc, x, y));
        }
    if (region)
        DeleteObject(region);
    SelectObject(dc, old_bitmap);
    DeleteDC(dc);
    DeleteObject(dib);
    set_direct_drawing(true);
    return out;
}

} // namespace

TEST(PaletteLabels, BlendTheColoursAndEntriesThePainterGives)
{
    std::vector<label_case> all;
    for (unsigned seed = 1; seed <= 60; ++seed)
        all.push_back({seed, seed % 4 ? 256 : 40 + int(seed), int(seed % 3)});
    for (const label_case& c : all) {
        const picture_state direct = labels_drawn(c, true);
        const picture_state painted = labels_drawn(c, false);
        int entries_differ = 0, colours_differ = 0, inked = 0;
        for (size_t i = 0; i < painted.entries.size(); ++i) {
            entries_differ += direct.entries[i] != painted.entries[i];
            colours_differ += direct.colours[i] != painted.colours[i];
        }
        // what the labels changed, so that the case shows it draws them
        const picture_state bare = labels_drawn(c, false, false);
        for (size_t i = 0; i < painted.colours.size(); ++i)
            inked += painted.colours[i] != bare.colours[i];
        EXPECT_GT(inked, 200) << name_of(c);
        EXPECT_EQ(colours_differ, 0) << name_of(c);
        EXPECT_EQ(entries_differ, 0) << name_of(c);
    }
    reset_after_test();
}
