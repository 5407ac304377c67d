#pragma once
// The objects behind HDC and HGDIOBJ, shared by drawing, printing, resources and the clipboard.

#include "platform/gdi.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QHash>
#include <QString>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QTransform>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class PalettePicture;
class QPrinter;

// What a font object is in Qt terms, made on its first use: the font, its metrics and the widths
// of the texts measured in it (a font object never changes, so neither do they).
struct FontData {
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, double> widths;
    QHash<QString, QList<QGlyphRun>> glyphs;
    QHash<QString, QRectF> inks;
    // GetTextMetrics' answer, filled on its first call.
    bool has_text_metrics = false;
    TEXTMETRIC text_metrics{};
    explicit FontData(const QFont& f) : font(f), metrics(f) {}
    // The advance of a text, measured once.
    double width(const QString& text);
    // The shaped glyphs of a text on one line, the baseline at y = 0; shaped once.
    const QList<QGlyphRun>& glyph_runs(const QString& text);
    // The box of the glyphs of glyph_runs(text), measured once.
    const QRectF& ink(const QString& text);
};

struct GdiObject {
    enum Kind { Pen, Brush, Font, Bitmap, Region, Palette };
    Kind kind;
    bool stock = false;
    // pen and brush
    int style = 0;
    int width = 0;
    int hatch = -1;
    COLORREF color = 0;
    // font, with its Qt font made on first use
    LOGFONT font{};
    std::unique_ptr<FontData> qfont;
    // bitmap: painted in 32 bits, but for a palette DIB, whose picture holds palette entries
    // (palette_picture.h) so that everything drawn into it lands on the palette's colours
    QImage image;
    std::shared_ptr<PalettePicture> picture;
    // a bitmap of the resources until its picture is first needed: its size, and how it is read
    QSize pending_size;
    std::function<QImage()> pending;
    int palette_serial = 0; // tells one palette surface's colours from another's, never 0
    // the bitmap as the controls show it, shared by all of them while the image it was made
    // from (by its cache key) stays as it is
    std::optional<QPixmap> shown;
    qint64 shown_from = 0;
    // palette: its colours
    std::vector<QRgb> palette;
    int selected = 0; // number of DCs that have it selected
    // region, in device units
    QRegion region;
};

struct PrintJob; // print.cpp

struct DeviceContext {
    enum Kind { Memory, Window, Printer };
    Kind kind = Memory;
    HWND hwnd = nullptr;
    QPointer<QWidget> widget;
    QPainter* painter = nullptr;          // the painter in use, owned or lent
    std::unique_ptr<QPainter> own_painter;
    bool surface_user = false;            // a window DC holding its window's surface painter
    bool has_paint_clip = false;          // BeginPaint's DC draws inside the update region only
    QRegion paint_clip;
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ palette = nullptr;
    bool colors_set = false; // SetTextColor or SetBkColor was called
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT text_align = TA_LEFT | TA_TOP;
    int fill_mode = ALTERNATE;
    POINT pos{0, 0};
    int map_mode = MM_TEXT;
    SIZE window_ext{1, 1};
    SIZE viewport_ext{1, 1};
    POINT window_org{0, 0};
    POINT viewport_org{0, 0};
    bool has_clip = false;
    QRegion clip; // device units
    PrintJob* job = nullptr; // owned; released by end_print_job
    struct Saved;
    std::vector<std::shared_ptr<Saved>> saved;
};

inline QColor to_qcolor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

inline COLORREF to_colorref(QRgb c)
{
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// The image a DC draws on: the bitmap selected into a memory DC, a window's surface; or null.
QImage* dc_image(HDC hdc);
// A painter ready to draw on the DC with its current state applied, or null when the DC
// has nothing to draw on.
QPainter* dc_begin(HDC hdc);
// Code that changes a painter's clip, transform or background itself, or begins or ends a
// painter, calls this so that the next dc_begin applies the DC's state in full.
void forget_painter_config();
// The Qt font, metrics and text caches of the font selected into a DC.
FontData& dc_font_data(HDC hdc);
// Sets the font on a painter unless it is the one set there last.
void set_painter_font(QPainter* p, const QFont& font);
// Whether lines that can be written straight into a palette picture's entries are (on) or all go
// through the painter (off, to compare the two).
void set_direct_drawing(bool on);
// Ends the DC's own painter, so that its image can be read or copied safely.
void dc_end(HDC hdc);
// The logical-to-device transform of the DC.
QTransform dc_transform(HDC hdc);
// A bitmap object owning a copy of the image.
HBITMAP bitmap_from_image(const QImage& image);
// A bitmap of the size whose picture `load` gives when it is first needed (a resource: the
// program loads every one at start-up and shows few of them soon).
HBITMAP bitmap_to_load(QSize size, std::function<QImage()> load);
// A bitmap's pixels in 32 bits (a palette DIB's colours); a null image for no bitmap.
QImage bitmap_image(HBITMAP bitmap);
// What a bitmap is painted on: a palette DIB's entries, else its 32-bit image.
QImage& bitmap_surface(GdiObject* bitmap);
// A printer DC drawing through the given printer (print.cpp fills job).
HDC make_printer_dc(QPrinter* printer);
QPrinter* dc_printer(HDC hdc);
// Releases a printer DC's job (print.cpp); a document still open is abandoned.
void end_print_job(HDC hdc);
// GetDeviceCaps of a printer DC (print.cpp).
int printer_device_caps(HDC hdc, int index);
// Whether a handle is a live object of this layer.
bool gdi_object_alive(HGDIOBJ object);
bool dc_alive(HDC hdc);
