// Lines and polygons on a palette picture: what is written straight into the picture's palette_entries
// must be, entry for entry, what the painter draws for the same calls.
#include "platform/gdi.h"
#include "platform/gdi_objects.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace palette_lines {

constexpr int picture_side = 64;
constexpr int palette_entries = 256;

// A palette DIB of picture_side x picture_side with 256 different colours, each entry at the pixels of a
// diagonal pattern, so that every raster operation leaves something different on each pixel.
HBITMAP patterned_palette_dib(HDC dc)
{
    std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + palette_entries * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    info->bmiHeader = BITMAPINFOHEADER{40, picture_side, picture_side, 1, 8, BI_RGB, 0, 0, 0, palette_entries, 0};
    for (int i = 0; i < palette_entries; ++i)
        info->bmiColors[i] = RGBQUAD{uchar(255 - i), uchar(i ^ 0x5a), uchar(i), 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(dc, dib);
    for (int y = 0; y < picture_side; ++y)
        for (int x = 0; x < picture_side; ++x) {
            const int i = (x * 7 + y * 13) % palette_entries;
            SetPixel(dc, x, y, RGB(i, i ^ 0x5a, 255 - i));
        }
    return dib;
}

enum class clip_kind { none, rect, two_rects };

// The patterned picture with a pen and a brush selected, the clip and window origin of a case
// set, drawn on straight or all through the painter; everything is put back when it goes.
class palette_canvas {
public:
    palette_canvas(bool direct, HPEN pen, HBRUSH brush, clip_kind clip, POINT origin) : pen_(pen), brush_(brush)
    {
        set_direct_drawing(direct);
        dc = CreateCompatibleDC(nullptr);
        dib_ = patterned_palette_dib(dc);
        old_pen_ = SelectObject(dc, pen);
        old_brush_ = SelectObject(dc, brush);
        if (clip == clip_kind::rect) {
            region_ = CreateRectRgn(5, 9, 50, 41);
        } else if (clip == clip_kind::two_rects) {
            region_ = CreateRectRgn(0, 0, 30, 20);
            HRGN other = CreateRectRgn(20, 35, 60, 60);
            CombineRgn(region_, region_, other, RGN_OR);
            DeleteObject(other);
        }
        if (region_)
            SelectClipRgn(dc, region_);
        SetWindowOrgEx(dc, origin.x, origin.y, nullptr);
    }
    palette_canvas(const palette_canvas&) = delete;
    palette_canvas& operator=(const palette_canvas&) = delete;
    ~palette_canvas()
    {
        SelectClipRgn(dc, nullptr);
        if (region_)
            DeleteObject(region_);
        SelectObject(dc, old_pen_);
        SelectObject(dc, old_brush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
        DeleteDC(dc);
        DeleteObject(dib_);
        set_direct_drawing(true);
    }
    // The picture's entries as drawn so far.
    QImage picture() const { return dc_image(dc)->copy(); }

    HDC dc = nullptr;

private:
    HPEN pen_;
    HBRUSH brush_;
    HBITMAP dib_ = nullptr;
    HGDIOBJ old_pen_ = nullptr, old_brush_ = nullptr;
    HRGN region_ = nullptr;
};

struct line_case {
    int style;
    int width;
    int rop;
    clip_kind clip;
    POINT origin; // the window origin: logical (0, 0) lands at minus it
};

std::string name_of(const line_case& c)
{
    return "style " + std::to_string(c.style) + " width " + std::to_string(c.width) + " rop " +
           std::to_string(c.rop) + " clip " + std::to_string(int(c.clip)) + " origin " +
           std::to_string(c.origin.x) + "," + std::to_string(c.origin.y);
}

// The picture's palette_entries after a star of lines of every direction and of lengths 0, 1, 2 and
// longer, lines running off the picture, a run of joined segments and a few polygons, drawn
// with the case's pen, raster operation and clip, straight or all through the painter.
QImage drawn(const line_case& c, bool direct)
{
    palette_canvas canvas(direct, CreatePen(c.style, c.width, RGB(200, 200 ^ 0x5a, 55)),
                          CreateSolidBrush(RGB(90, 90 ^ 0x5a, 165)), c.clip, c.origin);
    HDC dc = canvas.dc;
    SetROP2(dc, c.rop);
    const POINT centre{picture_side / 2 + c.origin.x, picture_side / 2 + c.origin.y};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            for (int length : {0, 1, 2, 5, 23, 40}) {
                const POINT from{centre.x + dx * (length % 3), centre.y + dy * (length % 2)};
                MoveToEx(dc, from.x, from.y, nullptr);
                LineTo(dc, from.x + dx * length, from.y + dy * length);
            }
    // a fan of every slope, steep and flat, up and down
    for (int dx = -21; dx <= 21; dx += 3)
        for (int dy = -19; dy <= 19; dy += 4) {
            MoveToEx(dc, centre.x + dy / 4, centre.y - dx / 5, nullptr);
            LineTo(dc, centre.x + dx, centre.y + dy);
        }
    // edges of the picture, and lines wholly off it
    MoveToEx(dc, -10, 0, nullptr);
    LineTo(dc, picture_side + 10, 0);
    MoveToEx(dc, picture_side - 1 + c.origin.x, -5, nullptr);
    LineTo(dc, picture_side - 1 + c.origin.x, picture_side + 5);
    MoveToEx(dc, -3, picture_side + 2, nullptr);
    LineTo(dc, picture_side + 3, picture_side + 2);
    // a run of joined segments, as a diagram's outline is drawn
    const POINT run[] = {{3, 60}, {3, 50}, {9, 50}, {9, 44}, {15, 47}, {15, 60}, {3, 60}};
    MoveToEx(dc, run[0].x, run[0].y, nullptr);
    for (const POINT& p : run)
        LineTo(dc, p.x, p.y);
    Polyline(dc, run, int(std::size(run)));
    // arrow heads of every direction
    const POINT heads[][3] = {{{40, 10}, {36, 18}, {44, 18}}, {{40, 30}, {36, 22}, {44, 22}},
                              {{50, 40}, {58, 36}, {58, 44}}, {{30, 40}, {22, 36}, {22, 44}}};
    for (const auto& head : heads)
        Polygon(dc, head, 3);
    return canvas.picture();
}

// How many entries of two pictures differ, and where the first is.
int differing_entries(const QImage& direct, const QImage& painted, QPoint* first)
{
    if (direct.size() != painted.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            if (direct.pixel(x, y) != painted.pixel(x, y) && differing++ == 0)
                *first = QPoint(x, y);
    return differing;
}

std::vector<line_case> cases()
{
    std::vector<line_case> all;
    for (int style : {PS_SOLID, PS_DASH, PS_NULL})
        for (int width : {0, 1, 2, 3})
            for (clip_kind clip : {clip_kind::none, clip_kind::rect, clip_kind::two_rects})
                for (POINT origin : {POINT{0, 0}, POINT{-7, 4}})
                    all.push_back({style, width, R2_COPYPEN, clip, origin});
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop)
        for (int width : {0, 1})
            for (clip_kind clip : {clip_kind::none, clip_kind::rect})
                all.push_back({PS_SOLID, width, rop, clip, POINT{0, 0}});
    return all;
}

TEST(PaletteLines, WriteTheEntriesThePainterDraws)
{
    for (const line_case& c : cases()) {
        QPoint first_differing(-1, -1);
        EXPECT_EQ(differing_entries(drawn(c, true), drawn(c, false), &first_differing), 0)
            << name_of(c) << ", first at " << first_differing.x() << "," << first_differing.y();
    }
}

// Small polygons, the shapes of arrow heads and a few more, at random places on the picture
// (some cut by its edges or by the clip), each shape again at several places, in every kind of
// pen and brush a polygon may be drawn with: straight into the entries or through the painter.
struct polygon_case {
    int pen_style;
    int pen_width;
    int brush_style; // BS_SOLID, BS_NULL or BS_HATCHED
    int fill_mode;
    clip_kind clip;
    POINT origin;
    unsigned seed;
};

std::string name_of(const polygon_case& c)
{
    return "pen " + std::to_string(c.pen_style) + " width " + std::to_string(c.pen_width) + " brush " +
           std::to_string(c.brush_style) + " fill " + std::to_string(c.fill_mode) + " clip " +
           std::to_string(int(c.clip)) + " origin " + std::to_string(c.origin.x) + "," +
           std::to_string(c.origin.y) + " seed " + std::to_string(c.seed);
}

QImage polygons_drawn(const polygon_case& c, bool direct)
{
    HBRUSH brush = c.brush_style == BS_HATCHED ? CreateHatchBrush(HS_DIAGCROSS, RGB(90, 90 ^ 0x5a, 165))
                   : c.brush_style == BS_NULL  ? HBRUSH(GetStockObject(NULL_BRUSH))
                                               : CreateSolidBrush(RGB(90, 90 ^ 0x5a, 165));
    palette_canvas canvas(direct, CreatePen(c.pen_style, c.pen_width, RGB(200, 200 ^ 0x5a, 55)), brush, c.clip,
                          c.origin);
    HDC dc = canvas.dc;
    SetPolyFillMode(dc, c.fill_mode);
    unsigned state = c.seed;
    auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % unsigned(n));
    };
    for (int shape = 0; shape < 12; ++shape) {
        const int corners = 2 + next(5); // two to six
        const int span = shape < 6 ? 6 : 20;
        POINT at[6];
        for (int i = 0; i < corners; ++i)
            at[i] = POINT{next(span + 1), next(span + 1)};
        for (int place = 0; place < 4; ++place) {
            const int dx = next(picture_side + 10) - 10 + c.origin.x, dy = next(picture_side + 10) - 10 + c.origin.y;
            POINT moved[6];
            for (int i = 0; i < corners; ++i)
                moved[i] = POINT{at[i].x + dx, at[i].y + dy};
            Polygon(dc, moved, corners);
        }
    }
    return canvas.picture();
}

TEST(PalettePolygons, WriteTheEntriesThePainterDraws)
{
    std::vector<polygon_case> all;
    unsigned seed = 1;
    for (int pen_style : {PS_SOLID, PS_NULL, PS_DOT})
        for (int pen_width : {0, 1, 2})
            for (int brush_style : {BS_SOLID, BS_NULL, BS_HATCHED})
                for (int fill_mode : {ALTERNATE, WINDING})
                    for (clip_kind clip : {clip_kind::none, clip_kind::rect, clip_kind::two_rects})
                        for (POINT origin : {POINT{0, 0}, POINT{-7, 4}})
                            all.push_back({pen_style, pen_width, brush_style, fill_mode, clip, origin, seed++});
    // many more shapes in the pen and brush of the arrows
    for (int i = 0; i < 300; ++i)
        all.push_back({PS_SOLID, 0, BS_SOLID, ALTERNATE, i % 3 ? clip_kind::none : clip_kind::rect, POINT{0, 0}, seed++});
    for (const polygon_case& c : all) {
        QPoint first_differing(-1, -1);
        EXPECT_EQ(differing_entries(polygons_drawn(c, true), polygons_drawn(c, false), &first_differing), 0)
            << name_of(c) << ", first at " << first_differing.x() << "," << first_differing.y();
    }
}

} // namespace palette_lines
