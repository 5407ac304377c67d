#pragma once
// Counting the pixels of a colour in a picture whatever way the machine smooths its texts:
// a pixel counts for the colour it is nearest to among the colours the picture is made of.

#include <QImage>

#include <initializer_list>

namespace velm_test {

inline int colour_distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// The pixels nearer to wanted than to every one of others (the background, the other inks).
inline int pixels_nearest(const QImage& image, QRgb wanted, std::initializer_list<QRgb> others)
{
    const QImage picture = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const int own = colour_distance(p, wanted);
            bool nearest = true;
            for (QRgb other : others)
                if ((other & 0xFFFFFF) != (wanted & 0xFFFFFF))
                    nearest = nearest && own < colour_distance(p, other);
            count += nearest;
        }
    return count;
}

} // namespace velm_test
