// The picture of a palette DIB section: palette entries, one byte a pixel, with the true
// colours of the pixels the palette cannot show kept aside.

#include "platform/palette_picture.h"

#include <algorithm>
#include <cstring>

namespace {

// ORed into every palette colour and every colour looked up, so a stored colour is never 0, the
// value that marks a free slot in exact_ and an unused one in nearest_cache_.
constexpr QRgb opaque = 0xff000000u;

// The slot in the direct-mapped nearest_cache_: higher bits are folded down before the modulo, the
// same mix exact_slot uses.
size_t cache_slot(QRgb colour, size_t size)
{
    return (colour ^ (colour >> 7) ^ (colour >> 15)) % size;
}

} // namespace

// Resets all state for the new size and palette: the entries image, the entry-to-colour table, the
// marker, the exact-colour index, both memos and the tile grid. When the image cannot be allocated
// it returns false before anything has changed.
bool PalettePicture::make(int width, int height, std::vector<QRgb> palette)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    if (image.isNull())
        return false;
    image.fill(0);
    entries_ = std::move(image);
    palette_ = std::move(palette);
    for (QRgb& c : palette_)
        c |= opaque;
    // Entries past the table show as entry 0 does, as a DIB's colour table is read.
    lut_.fill(palette_.empty() ? opaque : palette_[0]);
    // A byte holds at most 256 entries, so a 300-colour palette gives its first 256. A 16-colour
    // palette fills lut_[0..15] and leaves 16..255 showing palette_[0]'s colour.
    std::copy_n(palette_.begin(), std::min<size_t>(palette_.size(), 256), lut_.begin());
    marker_ = -1;
    // With fewer than 256 colours, entry 255 lies outside the palette, so entry_of never returns
    // it and it is free to mean that the true colour is kept.
    if (palette_.size() < 256) {
        marker_ = 255;
    } else {
        // A full palette needs a duplicate. Scanning down from 255, the first entry whose colour
        // also appears lower becomes the marker: if entries 7 and 200 are both white and nothing
        // above 200 repeats, marker_ is 200. With 256 distinct colours it stays -1.
        for (int i = 255; i > 0 && marker_ < 0; --i)
            if (std::find(palette_.begin(), palette_.begin() + i, palette_[size_t(i)]) != palette_.begin() + i)
                marker_ = i;
    }
    exact_.fill({0, -1});
    // Linear probing from exact_slot. A later duplicate finds its colour already there and is
    // skipped, so each colour maps to its lowest entry; 1024 slots for at most 256 colours keep
    // the probe chains short.
    for (size_t i = 0; i < palette_.size() && i < 256; ++i) {
        size_t slot = exact_slot(palette_[i]);
        while (exact_[slot].first != 0 && exact_[slot].first != palette_[i])
            slot = (slot + 1) % exact_.size();
        if (exact_[slot].first == 0)
            exact_[slot] = {palette_[i], int(i)};
    }
    nearest_cache_.fill({0, -1});
    // An entry is canonical when put() would give it back for its own colour: it is the first
    // entry of that colour and not the marker. Entries past the palette show entry 0's colour, so
    // they are not canonical.
    for (size_t i = 0; i < canonical_.size(); ++i)
        canonical_[i] = int(i) != marker_ && exact_entry(lut_[i]) == int(i);
    blend_memos_.fill(blend_memo{});
    tiles_across_ = (width + tile_side - 1) / tile_side;
    tiles_.clear();
    // One tile slot for each 16x16 square, rounded up: 100x40 gives 7 by 3, so 21 null pointers.
    // keep_true_colour makes the tiles when they are first needed.
    tiles_.resize(size_t(tiles_across_) * size_t((height + tile_side - 1) / tile_side));
    tiles_made_ = 0;
    return true;
}

// Searches all entries (at most 256) for the smallest squared RGB distance, ignoring alpha; the
// strict < keeps the first of equally near entries, and a distance of 0 ends the search. With
// palette {black, white}, (100,100,100) is 30000 from black and 72075 from white, so the result is
// 0. An empty palette gives 0.
int PalettePicture::entry_of(QRgb colour) const
{
    colour |= opaque;
    // One slot for each hash. A miss overwrites whatever colour held the slot, so collisions
    // change only speed and never the result; make() clears the cache for a new palette.
    auto& cached = nearest_cache_[cache_slot(colour, nearest_cache_.size())];
    if (cached.first == colour)
        return cached.second;
    int best = 0;
    long best_d = -1;
    for (size_t i = 0; i < palette_.size() && i < 256; ++i) {
        const QRgb c = palette_[i];
        const long dr = qRed(c) - qRed(colour), dg = qGreen(c) - qGreen(colour), db = qBlue(c) - qBlue(colour);
        const long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
            best = int(i);
            best_d = d;
            if (d == 0)
                break;
        }
    }
    cached = {colour, best};
    return best;
}

void PalettePicture::keep_true_colour(int x, int y, QRgb colour)
{
    // Tiles are in row-major order: x=37, y=20 with 7 tiles across is tile 1*7+2 = 9, cell 4*16+5
    // = 69.
    std::unique_ptr<Tile>& t = tiles_[size_t((y / tile_side) * tiles_across_ + x / tile_side)];
    if (!t) {
        // The tile's other pixels show what they showed without it.
        t = std::make_unique<Tile>();
        t->fill(lut_[size_t(marker_)]);
        // Counts live tiles. has_true_colours and colours_into's fast path read it, and
        // drop_drawn_over lowers it.
        ++tiles_made_;
    }
    (*t)[size_t((y % tile_side) * tile_side + x % tile_side)] = colour;
}

void PalettePicture::drop_drawn_over()
{
    if (tiles_made_ == 0)
        return;
    // A tile is kept while any pixel of its square, clipped to the picture so edge tiles stop at
    // the border, still holds the marker; otherwise none of its colours can be read and the tile
    // is freed.
    for (size_t i = 0; i < tiles_.size(); ++i) {
        if (!tiles_[i])
            continue;
        const QRect r = QRect(int(i % size_t(tiles_across_)) * tile_side, int(i / size_t(tiles_across_)) * tile_side,
                              tile_side, tile_side) &
                        entries_.rect();
        bool marked = false;
        for (int y = r.top(); y <= r.bottom() && !marked; ++y)
            marked = std::memchr(entries_.constScanLine(y) + r.left(), marker_, size_t(r.width())) != nullptr;
        if (!marked) {
            tiles_[i].reset();
            --tiles_made_;
        }
    }
}

QRgb PalettePicture::colour_at(QPoint p) const
{
    // Only a marker pixel reads the tiles; every other entry reads lut_, so an entry past the
    // palette shows entry 0's colour.
    const int entry = entries_.constScanLine(p.y())[p.x()];
    return entry == marker_ ? true_colour(p.x(), p.y()) : lut_[size_t(entry)];
}

namespace {

// The colours of a run of entries none of which is the marker.
void entry_colours(const uchar* in, QRgb* out, int count, const std::array<QRgb, 256>& lut)
{
    int x = 0;
    // Unrolled by four, and the tail loop takes the last count % 4 pixels: a count of 10 is two
    // blocks, then 2 single pixels.
    for (; x + 4 <= count; x += 4) {
        out[x] = lut[in[x]];
        out[x + 1] = lut[in[x + 1]];
        out[x + 2] = lut[in[x + 2]];
        out[x + 3] = lut[in[x + 3]];
    }
    for (; x < count; ++x)
        out[x] = lut[in[x]];
}

} // namespace

void PalettePicture::colours_into(const QRect& r, QImage* out, QPoint to) const
{
    // Nothing is bounds-checked: r must lie on the picture, r moved to `to` must lie inside out,
    // and out must hold 32 bits a pixel.
    uchar* bits = out->bits();
    const qsizetype stride = out->bytesPerLine();
    for (int row = 0; row < r.height(); ++row) {
        const uchar* in = entries_.constScanLine(r.y() + row) + r.x();
        auto* line = reinterpret_cast<QRgb*>(bits + stride * (to.y() + row)) + to.x();
        // Without smoothed text the entries alone say every colour; with it, the runs between
        // the pixels of true colours do.
        int x = 0;
        // Runs through lut_ alternate with single marker pixels. In a 10-wide row with markers at
        // 3 and 7, it copies [0,3), reads pixel 3's tile, copies [4,7), reads 7, then copies
        // [8,10).
        while (x < r.width()) {
            // With no tiles, every marker pixel shows lut_[marker_] anyway, so the search is
            // skipped and the whole row goes through lut_.
            const auto* marked = tiles_made_ == 0 || marker_ < 0
                                     ? nullptr
                                     : static_cast<const uchar*>(std::memchr(in + x, marker_, size_t(r.width() - x)));
            const int end = marked ? int(marked - in) : r.width();
            entry_colours(in + x, line + x, end - x, lut_);
            if (!marked)
                break;
            line[end] = true_colour(r.x() + end, r.y() + row);
            x = end + 1;
        }
    }
}

QImage PalettePicture::colours(const QRect& r) const
{
    QImage out(r.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    // Only the part on the picture is read and the rest stays black. For r=(-5,0,20,10), on is
    // (0,0,15,10), written into out at (5,0).
    const QRect on = r & entries_.rect();
    if (on != r)
        out.fill(Qt::black);
    if (!on.isEmpty())
        colours_into(on, &out, on.topLeft() - r.topLeft());
    return out;
}

// Each pixel is compared with what the picture shows now, true colours included, and put() is
// called only where they differ, so storing an unchanged image touches no entry or tile. ORing in
// opaque ignores alpha.
void PalettePicture::store(const QPoint& at, const QImage& image, const QRegion& where, bool keep)
{
    // Read where it stands: a copy of an image being painted on is a deep one.
    QImage converted;
    // RGB32 and ARGB32 both hold one QRgb a pixel and are read as they are; any other format is
    // converted first.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        converted = image.convertToFormat(QImage::Format_RGB32);
    const QImage& colours = converted.isNull() ? image : converted;
    const QRegion area = where & QRect(at, colours.size()) & entries_.rect();
    uchar* bits = entries_.bits();
    const qsizetype stride = entries_.bytesPerLine();
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // Shifted back by at so that in[x] is the image pixel under picture column x.
            const auto* in = reinterpret_cast<const QRgb*>(colours.constScanLine(y - at.y())) - at.x();
            uchar* line = bits + stride * y;
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb c = in[x] | opaque;
                const int entry = line[x];
                if (c != (entry == marker_ ? true_colour(x, y) : lut_[size_t(entry)]))
                    put(line + x, x, y, c, keep);
            }
        }
    }
}

// `before` is read at the same offsets as `colours`, so it needs the same size and layout. The
// picture itself is not read: a pixel equal in both images is skipped whatever the picture shows
// there.
void PalettePicture::store_drawn(const QPoint& at, const QImage& colours, const QImage& before, const QRegion& where,
                                 bool keep)
{
    const QRegion area = where & QRect(at, colours.size()) & entries_.rect();
    uchar* bits = entries_.bits();
    const qsizetype stride = entries_.bytesPerLine();
    for (const QRect& r : area) {
        // The width of the clipped rectangle at 4 bytes a pixel, so one memcmp skips an unchanged
        // row of it.
        const size_t row_bytes = size_t(r.width()) * sizeof(QRgb);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* now = reinterpret_cast<const QRgb*>(colours.constScanLine(y - at.y())) - at.x();
            const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y - at.y())) - at.x();
            // Most rows of a label's box are left as they were.
            if (std::memcmp(now + r.left(), was + r.left(), row_bytes) == 0)
                continue;
            uchar* line = bits + stride * y;
            for (int x = r.left(); x <= r.right(); ++x)
                if (now[x] != was[x])
                    put(line + x, x, y, now[x] | opaque, keep);
        }
    }
}

namespace {

// x * a / 255 rounded, as the painter scales one channel of a colour by a coverage.
inline uint scaled_channel(uint x, uint a)
{
    // Adding t/256 and a half before the shift approximates division by 255 with rounding: 255 at
    // 255 gives (65025+254+128)>>8 = 255, and 100 at 128 gives (12800+50+128)>>8 = 50.
    const uint t = x * a;
    return (t + (t >> 8) + 0x80) >> 8;
}

// What the painter leaves of an opaque colour blended at a coverage over a pixel: the colour
// scaled by the coverage, plus the pixel scaled by what the coverage leaves.
inline QRgb blended(QRgb over, QRgb colour, uint coverage)
{
    // Full coverage gives the colour exactly, without rounding it through the two scaled halves.
    if (coverage == 255)
        return colour;
    const uint rest = 255 - coverage;
    return opaque | (scaled_channel(qRed(colour), coverage) + scaled_channel(qRed(over), rest)) << 16 |
           (scaled_channel(qGreen(colour), coverage) + scaled_channel(qGreen(over), rest)) << 8 |
           (scaled_channel(qBlue(colour), coverage) + scaled_channel(qBlue(over), rest));
}

// The blends over pixels of palette entries worked out since the blends began, by entry and
// coverage: what put() stores for what they give (an entry, or kept_true for the marker with the
// true colour kept), in the low bits, below the number of the blends they were worked out for.
constexpr uint32_t kept_true = 256, stored_bits = 0xffff;
std::vector<uint32_t>& entry_blends()
{
    // Shared by every picture, with a slot for each entry and coverage at entry<<8 | coverage. A
    // value counts only while its high half equals blends_begun, so one increment in
    // begin_blending makes all of it stale.
    static std::vector<uint32_t> blends(256 * 256, 0);
    return blends;
}
uint32_t blends_begun = 0; // counts in the high half of entry_blends' values, never 0

} // namespace

// Must come before blend_coverage: it fixes the colour that every memo in entry_blends assumes and
// the row pointer blend_coverage writes through. After 65535 begins the counter would overflow 16
// bits, so the table is zeroed and counting restarts at 1, which a zeroed value never matches.
void PalettePicture::begin_blending(QRgb colour)
{
    blending_ = colour | opaque;
    blend_bits_ = entries_.bits();
    blend_stride_ = entries_.bytesPerLine();
    if (++blends_begun > 0xffff) {
        std::fill(entry_blends().begin(), entry_blends().end(), 0);
        blends_begun = 1;
    }
}

void PalettePicture::blend_coverage(QPoint at, QSize size, const uchar* coverage, qsizetype stride,
                                    const std::pair<uchar, uchar>* spans, const QRect& within)
{
    const QRgb colour = blending_;
    // Rows and columns are clipped to both the map and within, and each row further to its span:
    // for at=(10,5) and span (2,6), only columns 12..15 are looked at.
    const int top = std::max(at.y(), within.top()), bottom = std::min(at.y() + size.height() - 1, within.bottom());
    const int left = std::max(at.x(), within.left()), right = std::min(at.x() + size.width() - 1, within.right());
    uint32_t* worked_out = entry_blends().data();
    const uint32_t begun = blends_begun << 16;
    for (int y = top; y <= bottom; ++y) {
        const std::pair<uchar, uchar> span = spans[y - at.y()];
        const uchar* cover = coverage + (y - at.y()) * stride;
        uchar* line = blend_bits_ + blend_stride_ * y;
        const int end = std::min(right + 1, at.x() + span.second);
        for (int x = std::max(left, at.x() + span.first); x < end; ++x) {
            const uint c = cover[x - at.x()];
            if (c == 0)
                continue;
            const int entry = line[x];
            // For an ordinary entry the outcome depends only on the entry and the coverage while
            // the colour is fixed, so it is worked out once for these blends and reused.
            if (entry != marker_) {
                uint32_t& blend = worked_out[size_t(entry) << 8 | c];
                if ((blend & ~stored_bits) != begun) {
                    const QRgb was = lut_[size_t(entry)];
                    const QRgb now = blended(was, colour, c);
                    int stored = entry;
                    if (now != was) {
                        const int exact = exact_entry(now);
                        // A palette colour becomes its first entry; any other becomes the marker
                        // with its true colour kept when there is a marker, else the nearest
                        // entry. A blend that leaves the colour unchanged stores the entry itself,
                        // so the pixel is skipped.
                        stored = exact >= 0 ? exact : marker_ >= 0 ? int(kept_true) : entry_of(now);
                    }
                    blend = begun | uint32_t(stored);
                }
                const uint32_t stored = blend & stored_bits;
                if (int(stored) == entry)
                    continue;
                // Once its colour returned, put() could not give back a non-canonical entry, so
                // the old entry and colour are recorded for end_blending.
                if (!canonical_[size_t(entry)])
                    blended_odd_.push_back({x, y, entry, lut_[size_t(entry)]});
                if (stored == kept_true) {
                    line[x] = uchar(marker_);
                    // The true colour is blended again from lut_, because the memo holds only how
                    // the result is stored.
                    keep_true_colour(x, y, blended(lut_[size_t(entry)], colour, c));
                } else {
                    line[x] = uchar(stored);
                }
                continue;
            }
            // A marker pixel shows its tile's colour, or the marker entry's own when there is no
            // tile. That colour varies from pixel to pixel, so it goes through the colour-keyed
            // memo instead.
            Tile* tile = tiles_[size_t(unsigned(y) / tile_side) * size_t(tiles_across_) + unsigned(x) / tile_side].get();
            const size_t cell = size_t(unsigned(y) % tile_side) * tile_side + unsigned(x) % tile_side;
            const QRgb was = tile ? (*tile)[cell] : lut_[size_t(marker_)];
            // Direct-mapped by a mix of the old colour, the coverage and the colour. A hit must
            // match all three; otherwise the slot is worked out afresh and overwritten.
            blend_memo& m = blend_memos_[(was ^ (was >> 9) ^ (c * 0x9e3u) ^ colour) % blend_memos_.size()];
            if (m.over != was || m.coverage != c || m.colour != colour) {
                const QRgb now = blended(was, colour, c);
                m = {was, colour, c, now, 0, false};
                if (now != was) {
                    const int exact = exact_entry(now);
                    m.stored = exact >= 0 ? exact : int(kept_true);
                    m.over_in_palette = exact_entry(was) >= 0;
                }
            }
            if (m.result == was)
                continue;
            // put() would store a palette colour as its entry and not as the marker, so a marker
            // pixel that showed one is recorded like a non-canonical entry.
            if (m.over_in_palette)
                blended_odd_.push_back({x, y, entry, was});
            // An exact palette colour turns the pixel into that entry; any other colour goes into
            // the pixel's tile, made here if it does not exist.
            if (m.stored != int(kept_true))
                line[x] = uchar(m.stored);
            else if (tile)
                (*tile)[cell] = m.result;
            else
                keep_true_colour(x, y, m.result);
        }
    }
}

void PalettePicture::end_blending()
{
    // Each recorded pixel that again shows the colour it had before the blends began gets its old
    // entry back, and a marker pixel also gets its colour back in its tile. The records are kept
    // in order and cleared for the next blends.
    for (const blended_pixel& p : blended_odd_) {
        if (colour_at(QPoint(p.x, p.y)) != p.colour)
            continue;
        entries_.scanLine(p.y)[p.x] = uchar(p.entry);
        if (p.entry == marker_) {
            Tile* t = tiles_[size_t((p.y / tile_side) * tiles_across_ + p.x / tile_side)].get();
            if (t)
                (*t)[size_t((p.y % tile_side) * tile_side + p.x % tile_side)] = p.colour;
        }
    }
    blended_odd_.clear();
}
