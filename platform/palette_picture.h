#pragma once
// The picture of a palette DIB section: one byte a pixel holding its palette entry, painted on
// as the grey level equal to the entry, and the true colours of the few pixels (the smoothed
// edges of text) whose colour the palette lacks.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class PalettePicture {
public:
    // A picture of the size with every pixel on entry 0; false when it cannot be allocated.
    bool make(int width, int height, std::vector<QRgb> palette);
    QImage& entries() { return entries_; }
    const QImage& entries() const { return entries_; }
    const std::vector<QRgb>& palette() const { return palette_; }

    // The entry nearest a colour (the first of equally near ones).
    int entry_of(QRgb colour) const;
    // What one pixel shows; the point lies on the picture.
    QRgb colour_at(QPoint p) const;
    // The colours of a rectangle of the picture, as a 32-bit image (parts off the picture black).
    QImage colours(const QRect& r) const;
    // The colours of a rectangle, written into a 32-bit image at `to` (the rectangle lies on the
    // picture and, moved to `to`, on the image).
    void colours_into(const QRect& r, QImage* out, QPoint to) const;
    // Writes the colours of an image into the picture at `at`, inside `where` (picture
    // coordinates), where they differ from what the picture shows: a colour of the palette as
    // its entry, any other as its true colour when keep is set, else as the nearest entry.
    void store(const QPoint& at, const QImage& colours, const QRegion& where, bool keep);
    // The same for colours drawn on a copy of what the picture showed (`before`, at the same
    // place in its image as `colours` in theirs): only the pixels that differ between the two
    // are looked at.
    void store_drawn(const QPoint& at, const QImage& colours, const QImage& before, const QRegion& where,
                     bool keep);
    // Whether store keeps a colour the palette lacks as it is when asked to (the palette has a
    // marker entry), so that what it stores reads back unchanged.
    bool keeps_true_colours() const { return marker_ >= 0; }
    // Whether any pixel of the picture may show a colour the palette lacks.
    bool has_true_colours() const { return tiles_made_ > 0; }
    // Frees the tiles of true colours whose pixels have all been drawn over since (after a
    // large fill, when a drawing starts over).
    void drop_drawn_over();
    // Blends of one opaque colour over the pixels of maps of coverages, as the painter blends
    // smoothed text on a 32-bit picture, one map after another, each reading what the ones before
    // it left: begun with the colour, a map blended (`size` coverages, one byte each, rows
    // `stride` apart, 0 none and 255 whole, its top-left at `at`) inside `within` (on the
    // picture), and ended. A pixel whose colour changes is stored as store() keeps it; one
    // blended back to the colour it showed before the blends began keeps the entry it had, as
    // store_drawn leaves a pixel drawn over with its own colour.
    void begin_blending(QRgb colour);
    // `spans` gives for each row of the map the first column and the one past the last that
    // may cover anything.
    void blend_coverage(QPoint at, QSize size, const uchar* coverage, qsizetype stride,
                        const std::pair<uchar, uchar>* spans, const QRect& within);
    void end_blending();

private:
    // True colours are kept in square tiles of this side, made where smoothed text first lands.
    static constexpr int tile_side = 16;
    using Tile = std::array<QRgb, tile_side * tile_side>;

    QRgb true_colour(int x, int y) const
    {
        const Tile* t = tiles_[size_t((y / tile_side) * tiles_across_ + x / tile_side)].get();
        return t ? (*t)[size_t((y % tile_side) * tile_side + x % tile_side)] : lut_[size_t(marker_)];
    }
    void keep_true_colour(int x, int y, QRgb colour);
    // Puts one colour at a pixel: its entry, or the marker and its true colour.
    void put(uchar* entry, int x, int y, QRgb colour, bool keep)
    {
        const int exact = exact_entry(colour);
        if (exact >= 0) {
            *entry = uchar(exact);
        } else if (keep && marker_ >= 0) {
            *entry = uchar(marker_);
            keep_true_colour(x, y, colour);
        } else {
            *entry = uchar(entry_of(colour));
        }
    }
    int exact_entry(QRgb colour) const
    {
        for (size_t slot = exact_slot(colour); exact_[slot].first != 0; slot = (slot + 1) % exact_.size())
            if (exact_[slot].first == colour)
                return exact_[slot].second;
        return -1;
    }
    size_t exact_slot(QRgb colour) const { return (colour ^ (colour >> 7) ^ (colour >> 15)) % exact_.size(); }

    QImage entries_;
    std::vector<QRgb> palette_;
    std::array<QRgb, 256> lut_{}; // the colour each entry shows
    // The first entry of each colour of the palette, open addressed by colour (0: a free slot).
    std::array<std::pair<QRgb, int>, 1024> exact_{};
    // The entry that says "the true colour is kept": a later entry of a colour an earlier one
    // has, which the nearest lookup never gives; -1 when the palette has no such entry.
    int marker_ = -1;
    int tiles_across_ = 0;
    std::vector<std::unique_ptr<Tile>> tiles_;
    size_t tiles_made_ = 0;
    // Pixels blended since the last end_blending whose entry put() would not give back for
    // their colour: where they were, the entry and the colour they showed.
    struct blended_pixel {
        int x, y, entry;
        QRgb colour;
    };
    std::vector<blended_pixel> blended_odd_;
    // Whether an entry is the one put() gives for the colour it shows (never the marker).
    std::array<bool, 256> canonical_{};
    // The colour being blended, and the entries' rows as the blends began.
    QRgb blending_ = 0;
    uchar* blend_bits_ = nullptr;
    qsizetype blend_stride_ = 0;
    // Blends worked out over pixels of true colours: over a colour at a coverage (0: unused),
    // what they give, how it is stored and whether the colour blended over is one of the
    // palette's.
    struct blend_memo {
        QRgb over = 0, colour = 0;
        uint coverage = 0;
        QRgb result = 0;
        int stored = 0; // the entry put() stores the result as, or kept_true
        bool over_in_palette = false; // worked out only where the result differs
    };
    std::array<blend_memo, 512> blend_memos_{};
    // Colours asked for and the entries given: a drawing asks for the same few thousands of times.
    mutable std::array<std::pair<QRgb, int>, 64> nearest_cache_{};
};
