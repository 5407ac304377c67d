// Draws the program's pictures (toolbar strips, bitmaps, icons, cursors) and writes its three
// sounds into resources/. Run it from the top of the source tree after changing a drawing:
//   QT_QPA_PLATFORM=offscreen build/make_resources resources
// The files it writes are kept in the repository; the build only embeds them.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

// Set once in main from the first argument, else resources. save and write_wave both join it with
// a subfolder, so it must be set before any writer runs.
QString out_folder;

// The shared palette of the drawings. light has the same value as the 192 grey that the buttons
// and pictures below fill their ground with.
const QColor ink(0, 0, 0);
const QColor navy(0, 0, 128);
const QColor blue(0, 64, 200);
const QColor red(200, 0, 0);
const QColor green(0, 140, 0);
const QColor yellow(255, 220, 0);
const QColor paper(255, 255, 255);
const QColor grey(128, 128, 128);
const QColor light(192, 192, 192);
const QColor steel(70, 90, 120);

// The size of one toolbar cell. write_strip places glyph i at x = 18 * i, so index 5 starts at x =
// 90, and curved_arrow mirrors about this width.
constexpr int cell_w = 18;
constexpr int cell_h = 17;

// Creates the folder on every call, which does nothing when it exists, then writes a PNG. A failed
// write is only reported on stderr, and the run goes on.
void save(const QImage& image, const QString& folder, const QString& name)
{
    QDir().mkpath(out_folder + "/" + folder);
    const QString path = out_folder + "/" + folder + "/" + name + ".png";
    if (!image.save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// ARGB32 keeps an alpha channel, so the default transparent fill leaves icons and cursors
// see-through outside their drawing.
QImage blank(int w, int h, QColor fill = Qt::transparent)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// Every helper takes its pens from here. Square caps and mitre joins give the small pixel glyphs
// hard line ends and sharp corners.
QPen pen(QColor c, double width = 1.0)
{
    QPen p(c, width);
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// ---- small glyph pieces, in an 18 x 17 cell ----------------------------------------------

void page(QPainter& p, int x, int y, int w, int h)
{
    // Draws a sheet with its top right corner cut by 4 pixels. page(p, 3, 1, 11, 14) gives corners
    // (3, 1), (10, 1), (14, 5), (14, 15) and (3, 15), and the two lines draw the fold.
    QPolygon outline;
    outline << QPoint(x, y) << QPoint(x + w - 4, y) << QPoint(x + w, y + 4) << QPoint(x + w, y + h)
            << QPoint(x, y + h);
    p.setPen(pen(ink));
    p.setBrush(paper);
    p.drawPolygon(outline);
    p.drawLine(x + w - 4, y, x + w - 4, y + 4);
    p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

// Draws rows under a tinted heading band, with one column line a third of the way across. The row
// step is (h - 3) / rows in whole pixels: with y = 1, h = 14 and rows = 4 the step is 2. The row
// lines then fall at y 6, 8 and 10, under the heading line at 4.
void table(QPainter& p, int x, int y, int w, int h, int rows)
{
    p.setPen(pen(ink));
    p.setBrush(paper);
    p.drawRect(x, y, w, h);
    p.fillRect(x + 1, y + 1, w - 1, 2, QColor(160, 160, 200));
    const int step = (h - 3) / rows;
    for (int r = 1; r < rows; ++r)
        p.drawLine(x, y + 3 + r * step, x + w, y + 3 + r * step);
    p.drawLine(x, y + 3, x + w, y + 3);
    p.drawLine(x + w / 3, y, x + w / 3, y + h);
}

// Draws arms of 3 pixels each way with a 2 pixel pen.
void plus_sign(QPainter& p, int cx, int cy, QColor c)
{
    p.setPen(pen(c, 2));
    p.drawLine(cx - 3, cy, cx + 3, cy);
    p.drawLine(cx, cy - 3, cx, cy + 3);
}

void cross(QPainter& p, int cx, int cy, int r, QColor c, double width = 2)
{
    p.setPen(pen(c, width));
    p.drawLine(cx - r, cy - r, cx + r, cy + r);
    p.drawLine(cx - r, cy + r, cx + r, cy - r);
}

void magnifier(QPainter& p, int cx, int cy, int r)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen(ink, 1.4));
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(QPointF(cx, cy), r, r);
    p.setPen(pen(QColor(120, 70, 20), 2.6));
    p.drawLine(QPointF(cx + r * 0.7, cy + r * 0.7), QPointF(cx + r * 1.9, cy + r * 1.9));
    p.setRenderHint(QPainter::Antialiasing, false);
}

// Fills a triangle whose point is at tip, aimed along from to tip. Its base lies size back from
// the tip and reaches 0.6 * size to each side. For tip (9, 10), from (9, 0) and size 4 the corners
// are (9, 10), (6.6, 6) and (11.4, 6). Coincident points give no direction, so nothing is drawn.
void arrow_head(QPainter& p, QPointF tip, QPointF from, double size, QColor c)
{
    const double dx = tip.x() - from.x();
    const double dy = tip.y() - from.y();
    const double len = std::hypot(dx, dy);
    if (len == 0)
        return;
    const double ux = dx / len, uy = dy / len;
    QPolygonF head;
    head << tip << QPointF(tip.x() - ux * size - uy * size * 0.6, tip.y() - uy * size + ux * size * 0.6)
         << QPointF(tip.x() - ux * size + uy * size * 0.6, tip.y() - uy * size - ux * size * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(head);
}

// The head is drawn over the line's end at to. Antialiasing is switched off on return whatever it
// was before, which is why emblem turns it on again after its load arrows.
void arrow(QPainter& p, QPointF from, QPointF to, QColor c, double width = 1.5, double head = 4)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen(c, width));
    p.drawLine(from, to);
    arrow_head(p, to, from, head, c);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void curved_arrow(QPainter& p, bool to_right, QColor c)
{
    // Drawn pointing left; the redo arrow is its mirror image.
    p.save();
    // Translating by cell_w and then scaling by -1 maps x to 18 - x, so the drawing lands mirrored
    // in the same cell. save and restore keep that transform from reaching the caller.
    if (to_right) {
        p.translate(cell_w, 0);
        p.scale(-1, 1);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.moveTo(15, 13);
    path.cubicTo(15, 3, 5, 3, 4, 9);
    p.setPen(pen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    arrow_head(p, QPointF(3.5, 12), QPointF(4, 6), 4.5, c);
    p.restore();
}

// Draws a blue disc with a white question mark centred in it, filling the cell. Four strips use
// it.
void question_mark(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen(navy));
    p.setBrush(QColor(60, 110, 230));
    p.drawEllipse(QRectF(1, 0.5, 16, 16));
    QFont f("Liberation Sans");
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 0, 16, 17), Qt::AlignCenter, "?");
    p.setRenderHint(QPainter::Antialiasing, false);
}

// Centres the text in box with a font sized in pixels, so its size in the picture does not depend
// on the screen. Font and pen stay set for the caller afterwards.
void small_text(QPainter& p, QRectF box, const QString& text, QColor c, int px, bool bold = true)
{
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont f("Liberation Sans");
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, text);
}

// A portal frame: two columns, a beam, two supports.
void portal(QPainter& p, QRectF r, QColor c, double width)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen(c, width));
    // Draws the left column up, then the beam, then the right column down, leaving the bottom
    // open. Callers add supports themselves, as g_new_view does with support_triangle.
    const double l = r.left(), t = r.top(), w = r.width(), h = r.height();
    p.drawLine(QPointF(l, t + h), QPointF(l, t));
    p.drawLine(QPointF(l, t), QPointF(l + w, t));
    p.drawLine(QPointF(l + w, t), QPointF(l + w, t + h));
    p.setRenderHint(QPainter::Antialiasing, false);
}

// The triangle hangs from its apex: the base is 2 * size wide and 1.2 * size below top. Size 5 at
// (9, 5) gives a base from x 4 to 14 at y 11. It is always outlined in ink.
void support_triangle(QPainter& p, QPointF top, double size, QColor c)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF tri;
    tri << top << QPointF(top.x() - size, top.y() + size * 1.2) << QPointF(top.x() + size, top.y() + size * 1.2);
    p.setPen(pen(ink));
    p.setBrush(c);
    p.drawPolygon(tri);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void pencil(QPainter& p, int x, int y)
{
    // A short pencil from (x, y) (its point) up and to the right.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF body;
    // The body runs up and to the right from 2 pixels above the point, and the tip triangle fills
    // the gap down to (x, y).
    body << QPointF(x + 2, y - 2) << QPointF(x + 8, y - 8) << QPointF(x + 10, y - 6) << QPointF(x + 4, y);
    p.setPen(pen(ink, 0.8));
    p.setBrush(yellow);
    p.drawPolygon(body);
    QPolygonF tip;
    tip << QPointF(x, y) << QPointF(x + 2, y - 2) << QPointF(x + 4, y);
    p.setBrush(QColor(230, 190, 140));
    p.drawPolygon(tip);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void beam_with_joints(QPainter& p, QPointF a, QPointF b, QColor c)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen(c, 2));
    p.drawLine(a, b);
    // The joint circles are drawn after the line, so they cover its ends.
    p.setPen(pen(ink));
    p.setBrush(paper);
    p.drawEllipse(a, 2, 2);
    p.drawEllipse(b, 2, 2);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void rows_highlight(QPainter& p, QColor row)
{
    table(p, 1, 1, 15, 14, 4);
    // The bands are painted after the table, so they cover its row lines where they cross. Bands
    // at y 5, 8 and 11 hide the lines at 6 and 8 but leave the one at 10.
    p.fillRect(2, 5, 14, 2, row);
    p.fillRect(2, 8, 14, 2, row);
    p.fillRect(2, 11, 14, 2, row);
}

// ---- the strips --------------------------------------------------------------------------

using glyph = std::function<void(QPainter&)>;

// Toolbar strips are drawn on the button face grey, which the toolbar shows through.
void write_strip(const QString& name, int count, const std::map<int, glyph>& glyphs)
{
    // The strip is count cells wide, so 40 cells give a 720 x 17 image. Any index missing from the
    // map stays a plain grey cell.
    QImage strip = blank(cell_w * count, cell_h, light);
    QPainter p(&strip);
    // Each glyph draws in its own 18 x 17 frame. The translation moves the origin to its cell, and
    // the clip keeps strokes out of the neighbouring cells. save and restore undo both, along with
    // any pen, brush or hints the glyph left.
    for (const auto& [index, draw] : glyphs) {
        p.save();
        p.translate(index * cell_w, 0);
        p.setClipRect(0, 0, cell_w, cell_h);
        draw(p);
        p.restore();
    }
    p.end();
    save(strip, "bitmaps", name);
}

void g_new(QPainter& p) { page(p, 3, 1, 11, 14); }

void g_open(QPainter& p)
{
    p.setPen(pen(QColor(120, 90, 0)));
    p.setBrush(QColor(240, 200, 60));
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 5, 2);
    QPolygon flap;
    flap << QPoint(3, 7) << QPoint(17, 7) << QPoint(14, 14) << QPoint(1, 14);
    p.setBrush(QColor(255, 230, 120));
    p.drawPolygon(flap);
}

void g_save(QPainter& p)
{
    p.setPen(pen(ink));
    p.setBrush(QColor(40, 70, 170));
    p.drawRect(2, 1, 14, 14);
    p.fillRect(5, 2, 8, 5, paper);
    p.fillRect(5, 10, 8, 5, light);
    p.fillRect(10, 11, 2, 3, navy);
}

void g_copy(QPainter& p)
{
    page(p, 1, 1, 9, 11);
    page(p, 7, 4, 9, 12);
}

void g_print(QPainter& p)
{
    p.setPen(pen(ink));
    p.setBrush(paper);
    p.drawRect(5, 1, 8, 6);
    p.setBrush(light);
    p.drawRect(1, 6, 16, 7);
    p.setBrush(paper);
    p.drawRect(4, 11, 10, 5);
    p.fillRect(13, 8, 2, 2, green);
}

void g_globe(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen(navy));
    p.setBrush(QColor(80, 150, 240));
    p.drawEllipse(QRectF(1.5, 1, 15, 15));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5.5, 1, 7, 15));
    p.drawLine(QPointF(1.5, 8.5), QPointF(16.5, 8.5));
    p.drawLine(QPointF(9, 1), QPointF(9, 16));
    p.setRenderHint(QPainter::Antialiasing, false);
}

void g_units(QPainter& p)
{
    p.setPen(pen(ink));
    p.setBrush(QColor(250, 220, 120));
    p.drawRect(0, 5, 17, 7);
    // Draws ticks every 2 pixels from x 2 to 16. Ticks at multiples of 4 reach y 9, the rest only
    // y 7.
    for (int x = 2; x < 17; x += 2)
        p.drawLine(x, 5, x, x % 4 == 0 ? 9 : 7);
}

void g_new_view(QPainter& p)
{
    p.setPen(pen(ink));
    p.setBrush(paper);
    p.drawRect(1, 1, 16, 15);
    p.fillRect(2, 2, 15, 3, navy);
    portal(p, QRectF(5, 8, 8, 6), blue, 1.5);
    support_triangle(p, QPointF(5, 14), 1.5, green);
    support_triangle(p, QPointF(13, 14), 1.5, green);
}

void g_sheets(QPainter& p) { table(p, 1, 1, 15, 14, 4); }

void g_refresh(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen(green, 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The two
    // 150 degree arcs run from 30 to 180 and from 210 to 360, leaving the gaps where the two heads
    // sit.
    p.drawArc(QRectF(3, 2.5, 12, 12), 30 * 16, 150 * 16);
    p.drawArc(QRectF(3, 2.5, 12, 12), 210 * 16, 150 * 16);
    arrow_head(p, QPointF(14.5, 9.5), QPointF(14.5, 5), 4, green);
    arrow_head(p, QPointF(3.5, 7.5), QPointF(3.5, 12), 4, green);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void g_solve(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF bolt;
    bolt << QPointF(11, 0.5) << QPointF(3, 9.5) << QPointF(8, 9.5) << QPointF(6, 16.5) << QPointF(15, 6.5)
         << QPointF(10, 6.5) << QPointF(13, 0.5);
    p.setPen(pen(QColor(150, 90, 0)));
    p.setBrush(yellow);
    p.drawPolygon(bolt);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void g_results(QPainter& p)
{
    table(p, 1, 1, 15, 14, 4);
    p.fillRect(8, 9, 2, 5, red);
    p.fillRect(11, 6, 2, 8, blue);
    p.fillRect(14, 11, 2, 3, green);
}

void g_clear_results(QPainter& p)
{
    g_results(p);
    cross(p, 9, 8, 5, red);
}

void g_panel(QPainter& p, QColor mark)
{
    p.setPen(pen(ink));
    p.setBrush(grey);
    p.drawRect(3, 0, 12, 16);
    // Four light slots at y 2, 6, 10 and 14. The top slot is then repainted in the mark colour,
    // the only thing that differs between the two panel glyphs.
    for (int y = 2; y < 15; y += 4) {
        p.setBrush(light);
        p.drawRect(5, y, 8, 2);
    }
    p.fillRect(5, 2, 8, 2, mark);
}

void g_insert_line(QPainter& p)
{
    table(p, 1, 1, 12, 14, 4);
    p.fillRect(2, 8, 11, 2, QColor(200, 255, 200));
    plus_sign(p, 14, 9, green);
}

void g_delete_line(QPainter& p)
{
    table(p, 1, 1, 12, 14, 4);
    p.fillRect(2, 8, 11, 2, QColor(255, 200, 200));
    cross(p, 14, 9, 3, red);
}

void g_repeat_line(QPainter& p)
{
    table(p, 1, 1, 12, 14, 4);
    p.fillRect(2, 5, 11, 2, QColor(200, 220, 255));
    p.fillRect(2, 8, 11, 2, QColor(200, 220, 255));
    arrow(p, QPointF(15, 5), QPointF(15, 12), blue, 1.5, 3.5);
}

void g_sort(QPainter& p)
{
    small_text(p, QRectF(0, 0, 10, 9), "A", navy, 8);
    small_text(p, QRectF(0, 8, 10, 9), "Z", navy, 8);
    arrow(p, QPointF(13, 2), QPointF(13, 15), red, 1.5, 4);
}

void g_fill_block(QPainter& p)
{
    table(p, 1, 1, 15, 14, 4);
    // A translucent block over the lower right of the table, with a short arrow pointing down
    // through it.
    p.fillRect(7, 5, 9, 8, QColor(255, 0, 255, 120));
    arrow(p, QPointF(11, 5), QPointF(11, 12), ink, 1, 3);
}

void g_block_math(QPainter& p)
{
    table(p, 1, 1, 15, 14, 4);
    p.fillRect(7, 5, 9, 8, QColor(255, 0, 255, 90));
    small_text(p, QRectF(6, 4, 11, 10), "\u00b1", ink, 11);
}

void g_mark_all(QPainter& p) { rows_highlight(p, yellow); }

void g_delete_marked(QPainter& p)
{
    rows_highlight(p, yellow);
    cross(p, 11, 9, 4, red);
}

void g_unmark(QPainter& p)
{
    rows_highlight(p, QColor(255, 250, 210));
    p.setPen(pen(grey));
    p.drawLine(2, 14, 16, 4);
}

void g_paste(QPainter& p)
{
    p.setPen(pen(ink));
    p.setBrush(QColor(180, 130, 70));
    p.drawRect(1, 2, 11, 14);
    p.setBrush(light);
    p.drawRect(4, 0, 5, 3);
    page(p, 7, 6, 9, 10);
}

void g_find(QPainter& p)
{
    table(p, 0, 0, 12, 12, 3);
    magnifier(p, 10, 9, 4);
}

void g_exclude_after(QPainter& p)
{
    table(p, 1, 1, 15, 14, 4);
    // Greys the rows below y 9, under a red line across the table at y 8.
    p.fillRect(2, 9, 14, 6, QColor(210, 210, 210));
    p.setPen(pen(red, 2));
    p.drawLine(0, 8, 17, 8);
}

void g_unexclude(QPainter& p)
{
    table(p, 1, 1, 15, 14, 4);
    arrow(p, QPointF(9, 15), QPointF(9, 6), green, 2, 4);
}

void g_zoom(QPainter& p, int kind)
{
    magnifier(p, 7, 7, 5);
    p.setPen(pen(ink, 1.5));
    // kind 1 draws a plus inside the lens, kind 2 only the minus bar, and kind 0 the bare lens.
    if (kind != 0)
        p.drawLine(5, 7, 9, 7);
    if (kind == 1) {
        p.drawLine(7, 5, 7, 9);
    }
}

void g_zoom_box(QPainter& p)
{
    QPen dash = pen(ink);
    dash.setStyle(Qt::DotLine);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRect(1, 1, 12, 10);
    magnifier(p, 10, 9, 3);
}

void g_zoom_full(QPainter& p)
{
    p.setPen(pen(ink));
    p.setBrush(Qt::NoBrush);
    p.drawRect(5, 5, 8, 7);
    arrow(p, QPointF(5, 5), QPointF(1, 1), blue, 1.2, 3);
    arrow(p, QPointF(13, 5), QPointF(17, 1), blue, 1.2, 3);
    arrow(p, QPointF(5, 12), QPointF(1, 16), blue, 1.2, 3);
    arrow(p, QPointF(13, 12), QPointF(17, 16), blue, 1.2, 3);
}

void g_edit_toolbar(QPainter& p)
{
    p.setPen(pen(ink));
    p.setBrush(light);
    p.drawRect(0, 1, 17, 5);
    // Draws four small buttons at x 2, 6, 10 and 14, the first in blue.
    for (int x = 2; x < 16; x += 4)
        p.fillRect(x, 2, 3, 3, x == 2 ? blue : grey);
    beam_with_joints(p, QPointF(2, 15), QPointF(9, 9), blue);
    pencil(p, 9, 15);
}

void g_saved_views(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen(ink));
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(1, 4, 16, 11), 2, 2);
    p.drawRect(QRectF(5, 2, 5, 2));
    p.setBrush(QColor(120, 170, 255));
    p.drawEllipse(QPointF(9, 9.5), 3.5, 3.5);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void g_loads(QPainter& p)
{
    p.setPen(pen(ink, 2));
    p.drawLine(1, 15, 17, 15);
    for (int x = 3; x <= 15; x += 4)
        arrow(p, QPointF(x, 2), QPointF(x, 13), red, 1.2, 3);
}

void g_deflected(QPainter& p)
{
    portal(p, QRectF(3, 4, 12, 11), grey, 1);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Three cubic pieces run up the left column, across the beam and down the right, dashed red
    // over the grey portal.
    QPainterPath bent;
    bent.moveTo(3, 15);
    bent.cubicTo(3, 10, 6, 6, 7, 5);
    bent.cubicTo(10, 8, 14, 8, 17, 4);
    bent.cubicTo(16, 8, 15, 12, 15, 15);
    QPen dash = pen(red, 1.5);
    dash.setStyle(Qt::DashLine);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawPath(bent);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void g_joint_labels(QPainter& p)
{
    beam_with_joints(p, QPointF(3, 14), QPointF(14, 14), blue);
    small_text(p, QRectF(0, 0, 18, 11), "N1", navy, 9);
}

void g_member_labels(QPainter& p)
{
    beam_with_joints(p, QPointF(3, 14), QPointF(14, 14), blue);
    small_text(p, QRectF(0, 0, 18, 11), "M1", red, 9);
}

void g_end_marks(QPainter& p)
{
    beam_with_joints(p, QPointF(3, 12), QPointF(14, 12), blue);
    small_text(p, QRectF(0, 0, 8, 9), "I", ink, 9);
    small_text(p, QRectF(10, 0, 8, 9), "J", ink, 9);
}

void g_aie(QPainter& p)
{
    p.setPen(pen(ink));
    p.setBrush(QColor(100, 100, 110));
    p.drawRect(2, 2, 9, 2);
    p.drawRect(5, 4, 3, 8);
    p.drawRect(2, 12, 9, 2);
    small_text(p, QRectF(10, 4, 8, 12), "E", red, 9);
}

void g_boundaries(QPainter& p)
{
    p.setPen(pen(blue, 2));
    p.drawLine(9, 0, 9, 5);
    support_triangle(p, QPointF(9, 5), 5, green);
    p.setPen(pen(ink));
    for (int x = 2; x < 17; x += 3)
        p.drawLine(x, 16, x + 2, 13);
}

void g_axes(QPainter& p)
{
    arrow(p, QPointF(3, 14), QPointF(16, 14), red, 1.5, 4);
    arrow(p, QPointF(3, 14), QPointF(3, 1), green, 1.5, 4);
    small_text(p, QRectF(9, 3, 9, 9), "X", red, 8);
}

void g_diagram(QPainter& p, int kind)
{
    p.setPen(pen(ink, 2));
    p.drawLine(1, 12, 17, 12);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    QColor fill;
    // kind 0 gives the band, kind 1 the two steps, and any other kind the parabola.
    if (kind == 0) { // axial: a constant band
        shape.addRect(QRectF(2, 6, 14, 6));
        fill = QColor(0, 160, 0, 160);
    } else if (kind == 1) { // shear: two steps
        shape.addRect(QRectF(2, 5, 7, 7));
        shape.addRect(QRectF(9, 12, 7, 4));
        fill = QColor(0, 90, 220, 160);
    } else { // moment: a parabola
        shape.moveTo(2, 12);
        // The curve through control point (9, -2) reaches y 5 at its middle: 0.25 * 12 + 0.5 * -2
        // + 0.25 * 12.
        shape.quadTo(9, -2, 16, 12);
        shape.closeSubpath();
        fill = QColor(220, 0, 0, 160);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The axis is drawn again after the translucent fill, so it stays solid on top of the shape.
    p.setPen(pen(ink, 2));
    p.drawLine(1, 12, 17, 12);
}

void g_reaction(QPainter& p, int kind)
{
    support_triangle(p, QPointF(9, 8), 4, green);
    // kind 0 points left at the support and kind 1 up through it. Any other kind draws a 270
    // degree arc with its head at the open end on the right.
    if (kind == 0)
        arrow(p, QPointF(17, 8), QPointF(6, 8), red, 2, 4);
    else if (kind == 1)
        arrow(p, QPointF(9, 17), QPointF(9, 1), red, 2, 4);
    else {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(pen(red, 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(2, 1, 14, 14), 0, 270 * 16);
        arrow_head(p, QPointF(16, 8), QPointF(16, 12), 4, red);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
}

void g_grid_dots(QPainter& p)
{
    // A 1 x 1 rectangle drawn with a 1 pixel pen covers 2 x 2 pixels, so this gives a 4 x 4 grid
    // of small squares at 2, 6, 10 and 14 in each direction.
    p.setPen(pen(ink));
    for (int y = 2; y < 17; y += 4)
        for (int x = 2; x < 18; x += 4)
            p.drawRect(x, y, 1, 1);
}

void g_grid_edit(QPainter& p)
{
    g_grid_dots(p);
    pencil(p, 5, 15);
}

void g_draw_members(QPainter& p)
{
    beam_with_joints(p, QPointF(2, 12), QPointF(14, 3), blue);
    pencil(p, 8, 16);
}

void g_modify_members(QPainter& p)
{
    beam_with_joints(p, QPointF(2, 12), QPointF(14, 3), blue);
    small_text(p, QRectF(8, 8, 10, 9), "E", red, 10);
}

void g_edit_boundaries(QPainter& p)
{
    support_triangle(p, QPointF(7, 3), 5, green);
    p.setPen(pen(ink));
    p.drawLine(1, 10, 13, 10);
    pencil(p, 9, 16);
}

void g_joint_load(QPainter& p)
{
    arrow(p, QPointF(9, 0), QPointF(9, 10), red, 2, 4);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen(ink));
    p.setBrush(paper);
    p.drawEllipse(QPointF(9, 13), 3, 3);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void g_dist_load(QPainter& p)
{
    p.setPen(pen(red));
    p.drawLine(1, 2, 17, 2);
    for (int x = 2; x <= 16; x += 4)
        arrow(p, QPointF(x, 2), QPointF(x, 11), red, 1, 3);
    p.setPen(pen(blue, 2));
    p.drawLine(1, 14, 17, 14);
}

void g_point_load(QPainter& p)
{
    arrow(p, QPointF(9, 0), QPointF(9, 11), red, 2, 4);
    p.setPen(pen(blue, 2));
    p.drawLine(1, 14, 17, 14);
}

void g_delete(QPainter& p) { cross(p, 9, 8, 6, red, 3); }

void write_strips()
{
    // Indices not listed leave grey gaps in the strips.
    write_strip("817", 40,
                {{0, g_new}, {1, g_open}, {2, g_save}, {3, g_copy}, {4, g_print},
                 {5, [](QPainter& p) { curved_arrow(p, false, navy); }}, {6, g_globe}, {7, g_units},
                 {10, g_new_view}, {11, g_sheets}, {12, g_refresh}, {20, g_solve}, {21, g_results},
                 {22, g_clear_results}, {23, question_mark},
                 {25, [](QPainter& p) { g_panel(p, QColor(255, 255, 150)); }},
                 {26, [](QPainter& p) { g_panel(p, QColor(150, 255, 150)); }},
                 {32, [](QPainter& p) { curved_arrow(p, true, navy); }}});
    const std::map<int, glyph> table_glyphs = {
        {0, g_insert_line}, {1, g_delete_line}, {2, g_repeat_line}, {3, g_sort}, {4, g_fill_block},
        {5, g_block_math}, {6, g_mark_all}, {7, g_delete_marked}, {8, g_unmark}, {10, g_paste},
        {12, question_mark}, {18, g_exclude_after}, {19, g_find}, {20, g_unexclude}};
    // 831 and 832 are drawn from the same map, so the two strips come out identical.
    write_strip("831", 21, table_glyphs);
    write_strip("832", 21, table_glyphs);
    write_strip("835", 29,
                {{0, [](QPainter& p) { g_zoom(p, 1); }}, {1, [](QPainter& p) { g_zoom(p, 2); }},
                 {2, g_zoom_box}, {3, g_zoom_full}, {4, g_edit_toolbar}, {5, g_saved_views},
                 {8, question_mark}, {9, g_loads}, {10, g_deflected}, {11, g_joint_labels},
                 {12, g_member_labels}, {13, g_boundaries}, {14, g_axes},
                 {15, [](QPainter& p) { g_diagram(p, 0); }}, {16, g_end_marks},
                 {17, [](QPainter& p) { g_diagram(p, 1); }}, {18, [](QPainter& p) { g_diagram(p, 2); }},
                 {19, g_aie}, {20, [](QPainter& p) { g_reaction(p, 0); }},
                 {21, [](QPainter& p) { g_reaction(p, 1); }}, {22, [](QPainter& p) { g_reaction(p, 2); }}});
    write_strip("836", 24,
                {{0, g_grid_dots}, {1, g_grid_edit}, {2, g_draw_members}, {3, g_modify_members},
                 {10, g_edit_boundaries}, {11, g_joint_load}, {12, g_dist_load}, {13, g_point_load},
                 {23, g_delete}});
}

// ---- larger pictures ---------------------------------------------------------------------

// A loaded two-bay frame with its deflected shape: the program's emblem.
void emblem(QPainter& p, QRectF r, bool with_loads)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // Places everything in fractions of r. Column feet sit at 10, 50 and 90 percent of the width
    // and 85 percent of the height, and column tops at 30 percent of the height.
    const double l = r.left(), t = r.top(), w = r.width(), h = r.height();
    const QPointF base1(l + w * 0.1, t + h * 0.85), base2(l + w * 0.5, t + h * 0.85),
        base3(l + w * 0.9, t + h * 0.85);
    const QPointF top1(base1.x(), t + h * 0.3), top2(base2.x(), t + h * 0.3), top3(base3.x(), t + h * 0.3);
    // The line width follows the box: the splash's 360 wide box gives 6, while the 28 wide icon
    // stays at the 1.5 floor.
    const double lw = std::max(1.5, w / 60);
    if (with_loads) {
        // Nine arrows, k = 0 to 8, spread evenly over the first bay and stopping lw above the
        // beam.
        for (int k = 0; k <= 8; ++k) {
            const double x = top1.x() + (top2.x() - top1.x()) * k / 8;
            arrow(p, QPointF(x, t + h * 0.08), QPointF(x, top1.y() - lw), red, std::max(1.0, lw / 2), lw * 2.5);
        }
        // arrow switched antialiasing off, so it is turned on again for the rest of the drawing.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(pen(red, std::max(1.0, lw / 2)));
        p.drawLine(QPointF(top1.x(), t + h * 0.08), QPointF(top2.x(), t + h * 0.08));
        arrow(p, QPointF(l, top1.y() - h * 0.02), QPointF(top1.x() - lw, top1.y()), red, lw * 0.8, lw * 3);
    }
    QPainterPath bent;
    // The dashed shape is shifted sideways by d, 3 percent of the width, at each column top.
    const double d = w * 0.03;
    bent.moveTo(base1);
    bent.cubicTo(QPointF(base1.x(), base1.y() - h * 0.3), QPointF(top1.x() + d, top1.y() + h * 0.1), QPointF(top1.x() + d, top1.y()));
    bent.cubicTo(top1.x() + w * 0.15, top1.y() + h * 0.12, top2.x() - w * 0.15, top2.y() + h * 0.12, top2.x() + d, top2.y());
    bent.cubicTo(top2.x() + w * 0.15, top2.y() - h * 0.04, top3.x() - w * 0.15, top3.y() - h * 0.04, top3.x() + d, top3.y());
    bent.cubicTo(QPointF(top3.x() + d, top3.y() + h * 0.1), QPointF(base3.x(), base3.y() - h * 0.3), base3);
    QPen dash = pen(QColor(230, 120, 0), lw * 0.8);
    dash.setStyle(Qt::DashLine);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawPath(bent);
    // The drawing order sets the overlap: the frame lies over the dashed shape, and the joints and
    // supports lie over the frame.
    p.setPen(pen(navy, lw));
    p.drawLine(base1, top1);
    p.drawLine(base2, top2);
    p.drawLine(base3, top3);
    p.drawLine(top1, top3);
    for (QPointF j : {top1, top2, top3}) {
        p.setPen(pen(ink, 1));
        p.setBrush(paper);
        p.drawEllipse(j, lw * 1.2, lw * 1.2);
    }
    for (QPointF b : {base1, base2, base3})
        support_triangle(p, b, lw * 3, green);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void write_splash()
{
    // Draws a 480 x 300 picture: the gradient sky, a nearly opaque white panel from (20, 110), the
    // loaded emblem inside that panel, the texts and a 2 pixel white border.
    const int w = 480, h = 300;
    QImage image = blank(w, h, Qt::white);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(20, 40, 110));
    sky.setColorAt(1, QColor(70, 120, 200));
    p.fillRect(0, 0, w, h, sky);
    p.fillRect(QRect(20, 110, 440, 150), QColor(255, 255, 255, 235));
    emblem(p, QRectF(60, 118, 360, 140), true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont title("Liberation Sans");
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 18, w, 44), Qt::AlignCenter, "VELM-2D Educational");
    QFont sub("Liberation Sans");
    sub.setPixelSize(15);
    p.setFont(sub);
    p.drawText(QRect(0, 62, w, 22), Qt::AlignCenter, "Plane frame analysis for teaching");
    p.drawText(QRect(0, 84, w, 20), Qt::AlignCenter, "Version 1.0");
    QFont small("Liberation Sans");
    small.setPixelSize(12);
    p.setFont(small);
    p.drawText(QRect(0, 266, w, 24), Qt::AlignCenter, "Loading...  click to continue");
    p.setPen(pen(QColor(255, 255, 255), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(1, 1, w - 2, h - 2);
    p.end();
    save(image, "bitmaps", "ENTRY");
}

void write_about_picture()
{
    // Draws a 120 x 120 grey square with a white inset outlined in grey and the loaded emblem
    // inside.
    QImage image = blank(120, 120, QColor(192, 192, 192));
    QPainter p(&image);
    p.fillRect(4, 4, 112, 112, Qt::white);
    p.setPen(pen(grey));
    p.drawRect(4, 4, 111, 111);
    emblem(p, QRectF(10, 12, 100, 96), true);
    p.end();
    save(image, "bitmaps", "VELMPIC");
}

void write_printer()
{
    QImage image = blank(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(pen(ink, 1.5));
    p.setBrush(paper);
    p.drawRect(QRectF(13, 4, 22, 16));
    for (int y = 8; y < 18; y += 3)
        p.drawLine(16, y, 32, y);
    p.setBrush(QColor(170, 170, 180));
    p.drawRoundedRect(QRectF(4, 18, 40, 16), 3, 3);
    p.setBrush(paper);
    p.drawRect(QRectF(11, 30, 26, 14));
    p.setBrush(green);
    p.drawEllipse(QPointF(38, 23), 2, 2);
    p.end();
    save(image, "bitmaps", "PRINTER");
}

void bevel(QPainter& p, int w, int h)
{
    // White top and left edges with grey bottom and right edges give a w x h button its raised
    // look.
    p.setPen(pen(Qt::white));
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    p.setPen(pen(grey));
    p.drawLine(1, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 1, w - 1, h - 1);
}

void write_small_buttons()
{
    QImage cell = blank(16, 16, QColor(192, 192, 192));
    {
        // The painter lives inside these braces, so it has ended before the image is saved below.
        QPainter p(&cell);
        bevel(p, 16, 16);
        // Three 2 x 2 dots at x 4, 7 and 10 near the bottom.
        for (int x = 4; x <= 10; x += 3)
            p.fillRect(x, 10, 2, 2, ink);
    }
    save(cell, "bitmaps", "CELLBUTTON");
    for (int side = 0; side < 2; ++side) {
        QImage b = blank(16, 16, QColor(192, 192, 192));
        QPainter p(&b);
        bevel(p, 16, 16);
        QPolygon tri;
        // side 0 points left and side 1 points right. The two triangles mirror each other about x
        // = 8.
        if (side == 0)
            tri << QPoint(5, 8) << QPoint(10, 3) << QPoint(10, 13);
        else
            tri << QPoint(11, 8) << QPoint(6, 3) << QPoint(6, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(tri);
        p.end();
        save(b, "bitmaps", side == 0 ? "LEFTBUTTON" : "RIGHTBUTTON");
    }
}

void write_text_buttons()
{
    {
        QImage b = blank(200, 22, QColor(192, 192, 192));
        QPainter p(&b);
        bevel(p, 200, 22);
        // The moment glyph is placed at (6, 2) by a translation that is undone at once, so the
        // text box that follows is in picture coordinates.
        p.translate(6, 2);
        g_diagram(p, 2);
        p.translate(-6, -2);
        small_text(p, QRectF(24, 0, 176, 22), "Member Detail Report", navy, 13);
        p.end();
        save(b, "bitmaps", "DETAILREP");
    }
    const std::pair<const char*, const char*> vertical[] = {{"DETAILGRPH", "Detail"},
                                                            {"EXCLUDEGRPH", "Exclude"}};
    for (auto [name, text] : vertical) {
        QImage b = blank(22, 60, QColor(192, 192, 192));
        QPainter p(&b);
        bevel(p, 22, 60);
        // The origin moves to the picture's centre and turns by -90 degrees. The 60 x 22 text box
        // centred on it then fills the 22 x 60 picture, with the text reading bottom to top.
        p.translate(11, 30);
        p.rotate(-90);
        // DETAILGRPH gets navy text, the other name red.
        small_text(p, QRectF(-30, -11, 60, 22), text, std::string(name) == "DETAILGRPH" ? navy : red, 12);
        p.end();
        save(b, "bitmaps", name);
    }
}

void write_supports()
{
    // Draws four 40 x 40 support pictures on white, each topped by a navy member end from y 2 to
    // 16.
    const int s = 40;
    // start replaces the image and begins the painter on it, so each picture must end the painter
    // before the next start.
    auto start = [&](QImage& image, QPainter& p) {
        image = blank(s, s, Qt::white);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(pen(navy, 3));
        p.drawLine(20, 2, 20, 16);
    };
    // Draws the ground line at y with hatching strokes every 5 pixels from x 8, each slanting down
    // and to the left from the line.
    auto ground = [](QPainter& p, int y) {
        p.setPen(pen(ink, 1.5));
        p.drawLine(6, y, 34, y);
        for (int x = 8; x < 34; x += 5)
            p.drawLine(x, y + 6, x + 4, y);
    };
    QImage image;
    QPainter p;
    start(image, p);
    p.setPen(pen(ink));
    p.setBrush(paper);
    p.drawEllipse(QPointF(20, 18), 3, 3);
    small_text(p, QRectF(0, 24, 40, 14), "Free", ink, 10, false);
    p.end();
    save(image, "bitmaps", "FREESUPP");

    start(image, p);
    p.fillRect(8, 16, 24, 4, ink);
    ground(p, 22);
    p.end();
    save(image, "bitmaps", "FIXSUPP");

    start(image, p);
    support_triangle(p, QPointF(20, 16), 8, green);
    ground(p, 26);
    p.end();
    save(image, "bitmaps", "PINSUPP");

    start(image, p);
    support_triangle(p, QPointF(20, 16), 7, green);
    p.setPen(pen(ink));
    p.setBrush(paper);
    p.drawEllipse(QPointF(15, 27.5), 2.5, 2.5);
    p.drawEllipse(QPointF(25, 27.5), 2.5, 2.5);
    ground(p, 31);
    p.end();
    save(image, "bitmaps", "ROLLSUPP");
}

void write_status_pictures()
{
    const std::pair<const char*, bool> kinds[] = {{"STATICNO", false}, {"STATICYES", true}};
    for (auto [name, yes] : kinds) {
        // Draws an 80 x 18 grey picture with a disc at the left and its text to the right, green
        // for the yes kind and red for the no kind.
        QImage image = blank(80, 18, QColor(192, 192, 192));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(pen(ink));
        p.setBrush(yes ? QColor(0, 170, 0) : QColor(210, 0, 0));
        p.drawEllipse(QPointF(9, 9), 6, 6);
        p.setPen(pen(Qt::white, 1.8));
        if (yes) {
            p.drawLine(QPointF(6, 9), QPointF(8.5, 11.5));
            p.drawLine(QPointF(8.5, 11.5), QPointF(12.5, 6.5));
        } else {
            p.drawLine(QPointF(6.5, 6.5), QPointF(11.5, 11.5));
            p.drawLine(QPointF(6.5, 11.5), QPointF(11.5, 6.5));
        }
        small_text(p, QRectF(17, 0, 63, 18), yes ? "Solved" : "Not Solved", yes ? QColor(0, 100, 0) : QColor(150, 0, 0), 11);
        p.end();
        save(image, "bitmaps", name);
    }
}

// The pictures of the units dialog: a plain (BASE) and a coloured (SHOW) version of each.
void write_unit_pictures()
{
    using drawer = std::function<void(QPainter&, QColor)>;
    // Each drawer paints in a 32 x 32 frame with the colour it is given. The loop below calls each
    // one twice.
    const std::pair<const char*, drawer> kinds[] = {
        {"LEN", [](QPainter& p, QColor c) {
             arrow(p, QPointF(16, 16), QPointF(2, 16), c, 1.5, 5);
             arrow(p, QPointF(16, 16), QPointF(30, 16), c, 1.5, 5);
             p.setPen(pen(c, 1.5));
             p.drawLine(1, 8, 1, 24);
             p.drawLine(31, 8, 31, 24);
         }},
        {"DIM", [](QPainter& p, QColor c) {
             p.setPen(Qt::NoPen);
             p.setBrush(c);
             p.drawRect(6, 4, 20, 4);
             p.drawRect(14, 8, 4, 16);
             p.drawRect(6, 24, 20, 4);
         }},
        {"MATL", [](QPainter& p, QColor c) {
             p.setPen(pen(ink));
             p.setBrush(c);
             p.drawRect(4, 8, 24, 16);
             small_text(p, QRectF(4, 8, 24, 16), "E", Qt::white, 14);
         }},
        {"DENS", [](QPainter& p, QColor c) {
             QPolygonF weight;
             weight << QPointF(10, 10) << QPointF(22, 10) << QPointF(28, 28) << QPointF(4, 28);
             p.setPen(pen(ink));
             p.setBrush(c);
             p.drawPolygon(weight);
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(16, 7), 4, 4);
         }},
        {"FORC", [](QPainter& p, QColor c) { arrow(p, QPointF(16, 2), QPointF(16, 30), c, 3, 9); }},
        {"LFOR", [](QPainter& p, QColor c) {
             p.setPen(pen(c, 1.5));
             p.drawLine(2, 4, 30, 4);
             for (int x = 4; x <= 28; x += 6)
                 arrow(p, QPointF(x, 4), QPointF(x, 28), c, 1.5, 5);
         }},
        {"MOMT", [](QPainter& p, QColor c) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(pen(c, 2.5));
             p.setBrush(Qt::NoBrush);
             // The arc runs 280 degrees from 30, leaving a gap on the right where the head is
             // placed.
             p.drawArc(QRectF(4, 4, 24, 24), 30 * 16, 280 * 16);
             arrow_head(p, QPointF(27, 10), QPointF(24, 5), 8, c);
         }},
        {"PRES", [](QPainter& p, QColor c) {
             p.fillRect(2, 24, 28, 5, grey);
             for (int x = 5; x <= 27; x += 5)
                 arrow(p, QPointF(x, 2), QPointF(x, 23), c, 1.5, 4);
         }},
        {"TSPR", [](QPainter& p, QColor c) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(pen(c, 2));
             QPolygonF zig;
             zig << QPointF(16, 2) << QPointF(16, 7);
             // Six zigzag points alternate between x 22 and 10, 3.3 apart from y 9 to 25.5,
             // between the straight ends at top and bottom.
             for (int k = 0; k < 6; ++k)
                 zig << QPointF(k % 2 ? 10 : 22, 9 + k * 3.3);
             zig << QPointF(16, 28) << QPointF(16, 30);
             p.drawPolyline(zig);
             p.drawLine(6, 30, 26, 30);
         }},
        {"RSPR", [](QPainter& p, QColor c) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(pen(c, 2));
             QPainterPath coil;
             coil.moveTo(16, 16);
             // Forty steps of 0.45 radians, with the radius growing 0.33 per step. The spiral ends
             // 13.2 from the centre after 18 radians, nearly three turns.
             for (int k = 1; k <= 40; ++k) {
                 const double a = k * 0.45, r = k * 0.33;
                 coil.lineTo(16 + r * std::cos(a), 16 + r * std::sin(a));
             }
             p.setBrush(Qt::NoBrush);
             p.drawPath(coil);
         }},
        {"TEMP", [](QPainter& p, QColor c) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(pen(ink));
             p.setBrush(Qt::white);
             p.drawRoundedRect(QRectF(13, 2, 6, 22), 3, 3);
             p.setBrush(c);
             p.drawEllipse(QPointF(16, 25), 5, 5);
             p.fillRect(QRectF(14.5, 10, 3, 14), c);
         }},
        {"DEFL", [](QPainter& p, QColor c) {
             p.setPen(pen(grey, 2));
             p.drawLine(2, 10, 30, 10);
             p.setRenderHint(QPainter::Antialiasing, true);
             QPainterPath bent;
             bent.moveTo(2, 10);
             bent.quadTo(16, 34, 30, 10);
             p.setPen(pen(c, 2.5));
             p.setBrush(Qt::NoBrush);
             p.drawPath(bent);
         }},
        {"STRS", [](QPainter& p, QColor c) {
             p.setPen(pen(ink));
             p.setBrush(QColor(230, 230, 230));
             p.drawRect(10, 10, 12, 12);
             arrow(p, QPointF(22, 16), QPointF(31, 16), c, 2, 5);
             arrow(p, QPointF(10, 16), QPointF(1, 16), c, 2, 5);
             arrow(p, QPointF(16, 10), QPointF(16, 1), c, 2, 5);
             arrow(p, QPointF(16, 22), QPointF(16, 31), c, 2, 5);
         }},
    };
    // Thirteen kinds times two versions give 26 pictures, named like LENBASE and LENSHOW: grey for
    // BASE, blue for SHOW.
    for (const auto& [name, draw] : kinds) {
        for (int show = 0; show < 2; ++show) {
            QImage image = blank(32, 32, QColor(192, 192, 192));
            QPainter p(&image);
            draw(p, show ? QColor(0, 70, 210) : QColor(110, 110, 110));
            p.end();
            save(image, "bitmaps", QString(name) + (show ? "SHOW" : "BASE"));
        }
    }
}

void write_icons()
{
    {
        // Draws three 32 x 32 icons on transparent ground. The first uses the emblem without
        // loads, so no arrows crowd the small size.
        QImage image = blank(32, 32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(pen(navy));
        p.setBrush(QColor(240, 245, 255));
        p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 4, 4);
        emblem(p, QRectF(2, 3, 28, 27), false);
        p.end();
        save(image, "icons", "VELM3DICON");
    }
    {
        QImage image = blank(32, 32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(pen(ink, 1.5));
        p.setBrush(yellow);
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        p.setBrush(ink);
        p.drawEllipse(QPointF(11, 12), 2.2, 2.6);
        p.drawEllipse(QPointF(21, 12), 2.2, 2.6);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(ink, 2));
        p.drawArc(QRectF(9, 19, 14, 10), 20 * 16, 140 * 16);
        p.end();
        save(image, "icons", "SADFACE");
    }
    {
        QImage image = blank(32, 32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPolygonF tri;
        tri << QPointF(16, 2) << QPointF(30.5, 29) << QPointF(1.5, 29);
        p.setPen(pen(ink, 1.5));
        p.setBrush(yellow);
        p.drawPolygon(tri);
        small_text(p, QRectF(0, 8, 32, 22), "!", ink, 20);
        p.end();
        save(image, "icons", "RESULTSWARN");
    }
}

// The delete tool's five criteria: the item in blue, a red cross over it.
void write_delete_icons()
{
    // This local cross hides the glyph helper of the same name. It always puts the red X in the
    // lower right, from 17 to 29.
    auto cross = [](QPainter& p) {
        p.setPen(pen(red, 2.5));
        p.drawLine(QPointF(17, 17), QPointF(29, 29));
        p.drawLine(QPointF(29, 17), QPointF(17, 29));
    };
    auto joint = [](QPainter& p, QPointF at) {
        p.setPen(pen(ink, 1));
        p.setBrush(blue);
        p.drawEllipse(at, 3.5, 3.5);
    };
    const char* names[] = {"DELNODEICO", "DELUNODEICO", "DELBEAMICO", "DEL0BEAMICO", "DELLOADICO"};
    for (int k = 0; k < 5; ++k) {
        QImage image = blank(32, 32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        // Draws a blue joint between two members for case 0, a joint apart from a bar for 1, a
        // thick bar with a joint at each end for 2, a joint inside a circle for 3, and a green
        // arrow onto a bar for the last.
        switch (k) {
        case 0:
            p.setPen(pen(steel, 2));
            p.drawLine(QPointF(3, 22), QPointF(12, 10));
            p.drawLine(QPointF(12, 10), QPointF(24, 6));
            joint(p, QPointF(12, 10));
            break;
        case 1:
            p.setPen(pen(steel, 2));
            p.drawLine(QPointF(2, 26), QPointF(14, 26));
            joint(p, QPointF(11, 10));
            break;
        case 2:
            p.setPen(pen(steel, 3));
            p.drawLine(QPointF(3, 24), QPointF(24, 5));
            joint(p, QPointF(3, 24));
            joint(p, QPointF(24, 5));
            break;
        case 3:
            p.setPen(pen(steel, 2));
            p.drawEllipse(QPointF(11, 11), 7, 7);
            joint(p, QPointF(11, 11));
            break;
        default: {
            p.setPen(pen(green, 2));
            p.drawLine(QPointF(11, 2), QPointF(11, 18));
            QPolygonF head;
            head << QPointF(11, 22) << QPointF(6, 14) << QPointF(16, 14);
            p.setBrush(green);
            p.drawPolygon(head);
            p.setPen(pen(steel, 3));
            p.drawLine(QPointF(1, 23), QPointF(22, 23));
            break;
        }
        }
        cross(p);
        p.end();
        save(image, "icons", names[k]);
    }
}

// ---- cursors: 32 x 32, the hot spot is given by the loader's table ----------------------

void cursor_arrow(QPainter& p)
{
    // The tip is at (0, 0), where DETAILCURSOR puts its hot spot.
    QPolygon arrow_shape;
    arrow_shape << QPoint(0, 0) << QPoint(0, 16) << QPoint(4, 12) << QPoint(7, 19) << QPoint(9, 18)
                << QPoint(6, 11) << QPoint(11, 11);
    p.setPen(pen(ink));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow_shape);
}

void cursor_cross(QPainter& p, int cx, int cy)
{
    // Draws a 3 pixel white cross under a 1 pixel black one, both centred on (cx, cy) with arms of
    // 8 pixels, so the cross shows on light and dark ground alike.
    p.setPen(pen(Qt::white, 3));
    p.drawLine(cx - 8, cy, cx + 8, cy);
    p.drawLine(cx, cy - 8, cx, cy + 8);
    p.setPen(pen(ink, 1));
    p.drawLine(cx - 8, cy, cx + 8, cy);
    p.drawLine(cx, cy - 8, cx, cy + 8);
}

void write_cursors()
{
    // The hot spot travels in the picture's text fields, where the cursor loader reads it.
    auto make = [](const char* name, const std::function<void(QPainter&)>& draw, int hot_x = 8,
                   int hot_y = 8) {
        // Every cursor is 32 x 32 and transparent outside its drawing. Without hot spot arguments
        // it gets (8, 8), where the tool cursors centre cursor_cross.
        QImage image = blank(32, 32);
        QPainter p(&image);
        draw(p);
        p.end();
        image.setText("hotspot_x", QString::number(hot_x));
        image.setText("hotspot_y", QString::number(hot_y));
        save(image, "cursors", name);
    };
    make("GRIDCURSOR", [](QPainter& p) {
        QPolygon plus;
        // The plus outline spans 4 to 27 each way, so its centre at 15.5 sits next to the hot spot
        // (15, 15).
        plus << QPoint(12, 4) << QPoint(19, 4) << QPoint(19, 12) << QPoint(27, 12) << QPoint(27, 19)
             << QPoint(19, 19) << QPoint(19, 27) << QPoint(12, 27) << QPoint(12, 19) << QPoint(4, 19)
             << QPoint(4, 12) << QPoint(12, 12);
        p.setPen(pen(ink));
        p.setBrush(Qt::white);
        p.drawPolygon(plus);
    }, 15, 15);
    make("HANDCURSOR", [](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath hand;
        // The hot spot (8, 1) lies at the top of this raised finger, which runs from x 6 to 11 and
        // starts at y 0.
        hand.addRoundedRect(QRectF(6, 0, 5, 16), 2.5, 2.5);
        hand.addRoundedRect(QRectF(10, 8, 5, 10), 2.5, 2.5);
        hand.addRoundedRect(QRectF(14, 9, 5, 10), 2.5, 2.5);
        hand.addRoundedRect(QRectF(18, 10, 5, 10), 2.5, 2.5);
        hand.addRoundedRect(QRectF(6, 14, 17, 12), 4, 4);
        hand.addRoundedRect(QRectF(1, 11, 8, 5), 2.5, 2.5);
        p.setPen(pen(ink, 1.2));
        p.setBrush(Qt::white);
        p.drawPath(hand.simplified());
    }, 8, 1);
    make("ZOOMCURSOR", [](QPainter& p) {
        // The hot spot (10, 10) is the centre of the lens.
        magnifier(p, 10, 10, 8);
        p.setPen(pen(ink, 2));
        p.drawLine(6, 10, 14, 10);
        p.drawLine(10, 6, 10, 14);
    }, 10, 10);
    make("DETAILCURSOR", [](QPainter& p) {
        cursor_arrow(p);
        // The moment glyph is shifted to (12, 14), below and to the right of the arrow, whose tip
        // is the hot spot (0, 0).
        p.translate(12, 14);
        g_diagram(p, 2);
    }, 0, 0);
    const std::pair<const char*, std::function<void(QPainter&)>> tool_cursors[] = {
        {"DRAWBEAMCURSOR", [](QPainter& p) { g_draw_members(p); }},
        {"MODBEAMCURSOR", [](QPainter& p) { g_modify_members(p); }},
        {"MODBOUNDCURSOR", [](QPainter& p) { g_boundaries(p); }},
        {"JTLOADCURSOR", [](QPainter& p) { g_joint_load(p); }},
        {"PTLOADCURSOR", [](QPainter& p) { g_point_load(p); }},
        {"DISTLOADCURSOR", [](QPainter& p) { g_dist_load(p); }},
        {"DELETECURSOR", [](QPainter& p) { g_delete(p); }},
        {"DELETELOADCURSOR", [](QPainter& p) { g_loads(p); cross(p, 12, 8, 4, red); }},
    };
    // Each tool cursor draws the cross at the default hot spot and its toolbar glyph shifted to
    // (13, 14). The lambda refers to draw, and make runs it at once within the same pass of the
    // loop.
    for (const auto& [name, draw] : tool_cursors)
        make(name, [&](QPainter& p) {
            cursor_cross(p, 8, 8);
            p.translate(13, 14);
            draw(p);
        });
    const std::pair<const char*, int> select_cursors[] = {
        {"SELECTBOXCURSOR", 0}, {"SELECTLINECURSOR", 1}, {"SELECTPOLYCURSOR", 2},
        {"UNSELECTBOXCURSOR", 0}, {"UNSELECTLINECURSOR", 1}, {"UNSELECTPOLYCURSOR", 2}};
    for (auto [name, shape] : select_cursors) {
        // A name starting with U marks an unselect cursor: red with a minus bar, where select
        // cursors get blue with a plus. shape 0 is a box, 1 a line and 2 a polygon.
        const bool unselect = name[0] == 'U';
        make(name, [&](QPainter& p) {
            cursor_cross(p, 8, 8);
            const QColor c = unselect ? red : blue;
            QPen dash = pen(c, 1.5);
            dash.setStyle(Qt::DotLine);
            p.setPen(dash);
            p.setBrush(Qt::NoBrush);
            if (shape == 0)
                p.drawRect(15, 15, 14, 12);
            else if (shape == 1)
                p.drawLine(15, 28, 30, 15);
            else {
                QPolygon poly;
                poly << QPoint(16, 28) << QPoint(18, 15) << QPoint(29, 19) << QPoint(25, 29);
                p.drawPolygon(poly);
            }
            if (unselect) {
                p.setPen(pen(red, 2));
                p.drawLine(17, 4, 25, 4);
            } else
                plus_sign(p, 21, 4, blue);
        });
    }
}

// ---- sounds: 8-bit mono PCM at 11025 Hz, a few tenths of a second each -----------------

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    // Writes the value little-endian, low byte first, as the WAV format stores it: 0x12345678 goes
    // out as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// A frequency of 0 is written as silence.
struct tone {
    double hz;
    double seconds;
};

void write_wave(const char* name, const std::vector<tone>& tones)
{
    const int rate = 11025;
    std::vector<uint8_t> samples;
    for (const tone& t : tones) {
        // Counts whole samples, so a 0.25 second tone gives int(2756.25) = 2756.
        const int n = int(t.seconds * rate);
        for (int i = 0; i < n; ++i) {
            // The envelope rises over the first 0.01 s (110.25 samples) and falls over the last,
            // so each tone starts and stops without a click. In between it stays at 1.
            const double env = std::min(1.0, std::min(i, n - i) / (0.01 * rate));
            const double v = t.hz > 0 ? 0.45 * env * std::sin(2 * M_PI * t.hz * i / rate) : 0.0;
            // Unsigned 8-bit PCM centres on 128. At an amplitude of 0.45 the samples stay within
            // 128 plus or minus 57.
            samples.push_back(uint8_t(128 + std::lround(127 * v)));
        }
    }
    std::vector<uint8_t> out;
    // Writes the 44-byte header. The RIFF size counts everything after its own field: 36 header
    // bytes plus the samples. Then comes the 16-byte fmt chunk with PCM format 1, one channel,
    // rate 11025, byte rate 11025, block align 1 for one byte per sample, and 8 bits.
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(out, uint32_t(36 + samples.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate);
    put16(out, 1);
    put16(out, 8);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, uint32_t(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    QDir().mkpath(out_folder + "/sounds");
    QFile file(out_folder + "/sounds/" + name + ".wav");
    // A failed open or a short write is reported by name on stderr. The file is closed when the
    // QFile goes out of scope.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(out.data()), qint64(out.size())) != qint64(out.size()))
        std::fprintf(stderr, "cannot write %s\n", name);
}

void write_sounds()
{
    // A 0 Hz entry makes a pause between two tones.
    write_wave("STARTWAV", {{523.25, 0.12}, {659.25, 0.12}, {783.99, 0.22}});
    write_wave("ERRORWAV", {{330, 0.15}, {0, 0.04}, {220, 0.25}});
    write_wave("NOTIFYWAV", {{880, 0.08}, {0, 0.03}, {1174.66, 0.14}});
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults to the offscreen platform, so the tool runs with no display, and leaves a platform
    // set in the environment as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist before QPainter can draw text with fonts.
    QGuiApplication app(argc, argv);
    out_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("resources");
    // Each writer makes its own files and shares only out_folder, so the order only sets the order
    // of any error messages.
    write_strips();
    write_splash();
    write_about_picture();
    write_printer();
    write_small_buttons();
    write_text_buttons();
    write_supports();
    write_status_pictures();
    write_unit_pictures();
    write_icons();
    write_delete_icons();
    write_cursors();
    write_sounds();
    // Returns 0 even after a failed write. Failures show only on stderr.
    return 0;
}
