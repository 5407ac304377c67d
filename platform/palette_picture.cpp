// The picture of a palette DIB section: palette entries, one byte a pixel, with the true
// colours of the pixels the palette cannot show kept aside.

#include "platform/palette_picture.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr QRgb opaque = 0xff000000u;

size_t cache_slot(QRgb colour, size_t size)
{
    return (colour ^ (colour >> 7) ^ (colour >> 15)) % size;
}

} // namespace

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
    std::copy_n(palette_.begin(), std::min<size_t>(palette_.size(), 256), lut_.begin());
    marker_ = -1;
    if (palette_.size() < 256) {
        marker_ = 255;
    } else {
        for (int i = 255; i > 0 && marker_ < 0; --i)
            if (std::find(palette_.begin(), palette_.begin() + i, palette_[size_t(i)]) != palette_.begin() + i)
                marker_ = i;
    }
    exact_.fill({0, -1});
    for (size_t i = 0; i < palette_.size() && i < 256; ++i) {
        size_t slot = exact_slot(palette_[i]);
        while (exact_[slot].first != 0 && exact_[slot].first != palette_[i])
            slot = (slot + 1) % exact_.size();
        if (exact_[slot].first == 0)
            exact_[slot] = {palette_[i], int(i)};
    }
    nearest_cache_.fill({0, -1});
    tiles_across_ = (width + tile_side - 1) / tile_side;
    tiles_.clear();
    tiles_.resize(size_t(tiles_across_) * size_t((height + tile_side - 1) / tile_side));
    tiles_made_ = 0;
    return true;
}

int PalettePicture::entry_of(QRgb colour) const
{
    colour |= opaque;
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
    std::unique_ptr<Tile>& t = tiles_[size_t((y / tile_side) * tiles_across_ + x / tile_side)];
    if (!t) {
        t = std::make_unique<Tile>();
        ++tiles_made_;
    }
    (*t)[size_t((y % tile_side) * tile_side + x % tile_side)] = colour;
}

void PalettePicture::drop_drawn_over()
{
    if (tiles_made_ == 0)
        return;
    for (size_t i = 0; i < tiles_.size(); ++i) {
        if (!tiles_[i])
            continue;
        const QRect r = QRect(int(i % size_t(tiles_across_)) * tile_side, int(i / size_t(tiles_across_)) * tile_side,
                              tile_side, tile_side) &
                        entries_.rect();
        bool marked = false;
        for (int y = r.top(); y <= r.bottom() && !marked; ++y) {
            const uchar* line = entries_.constScanLine(y);
            for (int x = r.left(); x <= r.right() && !marked; ++x)
                marked = line[x] == marker_;
        }
        if (!marked) {
            tiles_[i].reset();
            --tiles_made_;
        }
    }
}

QRgb PalettePicture::colour_at(QPoint p) const
{
    const int entry = entries_.constScanLine(p.y())[p.x()];
    return entry == marker_ ? true_colour(p.x(), p.y()) : lut_[size_t(entry)];
}

void PalettePicture::colours_into(const QRect& r, QImage* out, QPoint to) const
{
    uchar* bits = out->bits();
    const qsizetype stride = out->bytesPerLine();
    for (int row = 0; row < r.height(); ++row) {
        const uchar* in = entries_.constScanLine(r.y() + row) + r.x();
        auto* line = reinterpret_cast<QRgb*>(bits + stride * (to.y() + row)) + to.x();
        // Without smoothed text the entries alone say every colour.
        if (tiles_made_ == 0) {
            for (int x = 0; x < r.width(); ++x)
                line[x] = lut_[in[x]];
            continue;
        }
        for (int x = 0; x < r.width(); ++x) {
            const int entry = in[x];
            line[x] = entry == marker_ ? true_colour(r.x() + x, r.y() + row) : lut_[size_t(entry)];
        }
    }
}

QImage PalettePicture::colours(const QRect& r) const
{
    QImage out(r.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const QRect on = r & entries_.rect();
    if (on != r)
        out.fill(Qt::black);
    if (!on.isEmpty())
        colours_into(on, &out, on.topLeft() - r.topLeft());
    return out;
}

void PalettePicture::store(const QPoint& at, const QImage& image, const QRegion& where, bool keep)
{
    // Read where it stands: a copy of an image being painted on is a deep one.
    QImage converted;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        converted = image.convertToFormat(QImage::Format_RGB32);
    const QImage& colours = converted.isNull() ? image : converted;
    const QRegion area = where & QRect(at, colours.size()) & entries_.rect();
    uchar* bits = entries_.bits();
    const qsizetype stride = entries_.bytesPerLine();
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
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

void PalettePicture::store_drawn(const QPoint& at, const QImage& colours, const QImage& before, const QRegion& where,
                                 bool keep)
{
    const QRegion area = where & QRect(at, colours.size()) & entries_.rect();
    uchar* bits = entries_.bits();
    const qsizetype stride = entries_.bytesPerLine();
    for (const QRect& r : area) {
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
