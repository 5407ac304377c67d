#include "platform/gdi.h"
#include "platform/system.h"
#include "platform/gdi_objects.h"
#include "platform/testing.h"
#include "platform/internal.h"
#include "platform/palette_picture.h"
#include "platform/window.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

std::unordered_set<GdiObject*>& live_objects()
{
    static std::unordered_set<GdiObject*> set;
    return set;
}

std::unordered_set<DeviceContext*>& live_dcs()
{
    static std::unordered_set<DeviceContext*> set;
    return set;
}

GdiObject* new_object(GdiObject::Kind kind)
{
    auto* o = new GdiObject{kind};
    live_objects().insert(o);
    return o;
}

GdiObject* make_pen(int style, int width, COLORREF color)
{
    GdiObject* o = new_object(GdiObject::Pen);
    o->style = style;
    o->width = std::max(0, width);
    o->color = color;
    return o;
}

GdiObject* make_brush(int style, int hatch, COLORREF color)
{
    GdiObject* o = new_object(GdiObject::Brush);
    o->style = style;
    o->hatch = hatch;
    o->color = color;
    return o;
}

LOGFONT make_logfont(int height, int weight, const char* face)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

GdiObject* stock_object(int which)
{
    static GdiObject* table[DEFAULT_GUI_FONT + 1] = {};
    if (which < 0 || which > DEFAULT_GUI_FONT)
        return nullptr;
    if (table[which])
        return table[which];
    GdiObject* o = nullptr;
    switch (which) {
    case WHITE_BRUSH: o = make_brush(BS_SOLID, -1, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: o = make_brush(BS_SOLID, -1, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: o = make_brush(BS_SOLID, -1, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: o = make_brush(BS_SOLID, -1, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: o = make_brush(BS_SOLID, -1, RGB(0, 0, 0)); break;
    case NULL_BRUSH: o = make_brush(BS_NULL, -1, 0); break;
    case WHITE_PEN: o = make_pen(PS_SOLID, 0, RGB(255, 255, 255)); break;
    case BLACK_PEN: o = make_pen(PS_SOLID, 0, RGB(0, 0, 0)); break;
    case NULL_PEN: o = make_pen(PS_NULL, 0, 0); break;
    case SYSTEM_FONT:
        o = new_object(GdiObject::Font);
        o->font = make_logfont(-13, FW_BOLD, "Liberation Sans");
        break;
    case DEFAULT_GUI_FONT:
        o = new_object(GdiObject::Font);
        o->font = make_logfont(-11, FW_NORMAL, "Liberation Sans");
        break;
    default: return nullptr;
    }
    o->stock = true;
    table[which] = o;
    return o;
}

GdiObject* default_bitmap()
{
    static GdiObject* bitmap = [] {
        GdiObject* o = new_object(GdiObject::Bitmap);
        o->image = QImage(1, 1, QImage::Format_RGB32);
        o->image.fill(Qt::black);
        o->stock = true;
        return o;
    }();
    return bitmap;
}

DeviceContext* new_dc(DeviceContext::Kind kind)
{
    auto* dc = new DeviceContext;
    dc->kind = kind;
    dc->pen = stock_object(BLACK_PEN);
    dc->brush = stock_object(WHITE_BRUSH);
    dc->font = stock_object(SYSTEM_FONT);
    live_dcs().insert(dc);
    return dc;
}

bool palette_surface(HDC dc)
{
    return dc && dc->kind == DeviceContext::Memory && dc->bitmap && dc->bitmap->picture;
}

// The colour a DC paints with for a COLORREF: on a palette picture the grey level equal to the
// nearest entry, which the picture holds as that entry.
QColor dc_colour(HDC dc, COLORREF c)
{
    if (!palette_surface(dc))
        return to_qcolor(c);
    const int entry = dc->bitmap->picture->entry_of(to_qcolor(c).rgb());
    return QColor(entry, entry, entry);
}

// The colour a COLORREF shows as on the DC's surface: a palette picture's nearest entry.
QColor shown_colour(HDC dc, COLORREF c)
{
    if (!palette_surface(dc))
        return to_qcolor(c);
    const PalettePicture& picture = *dc->bitmap->picture;
    return QColor(picture.palette()[size_t(picture.entry_of(to_qcolor(c).rgb()))]);
}

// Which colours a pen or brush was turned into: none, or a surface's palette.
int colour_space_of(HDC dc)
{
    return palette_surface(dc) ? dc->bitmap->palette_serial : 0;
}

QVector<qreal> dash_pattern(int style)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

QPen make_qt_pen(HDC dc, const GdiObject* pen)
{
    if (!pen || pen->style == PS_NULL)
        return QPen(Qt::NoPen);
    QPen p(dc_colour(dc, pen->color));
    p.setWidth(pen->width);
    p.setCosmetic(pen->width == 0);
    bool wide = pen->width > 1;
    p.setCapStyle(wide ? Qt::RoundCap : Qt::FlatCap);
    p.setJoinStyle(wide ? Qt::RoundJoin : Qt::MiterJoin);
    // Patterned pens exist only one unit wide, as the program uses them.
    auto dashes = dash_pattern(pen->style);
    if (!dashes.isEmpty() && !wide)
        p.setDashPattern(dashes);
    return p;
}

Qt::BrushStyle hatch_style(int hatch)
{
    switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    default: return Qt::DiagCrossPattern;
    }
}

QBrush make_qt_brush(HDC dc, const GdiObject* brush)
{
    if (!brush || brush->style == int(BS_NULL))
        return QBrush(Qt::NoBrush);
    QColor c = dc_colour(dc, brush->color);
    if (brush->style == int(BS_HATCHED))
        return QBrush(c, hatch_style(brush->hatch));
    return QBrush(c);
}

// Pens and brushes come and go by the thousand in a drawing, but with few distinct looks: the
// Qt pen or brush of each look is made once and handed out as the same shared value, which the
// painter recognises without setting it up again.
struct tool_look {
    int kind = -1; // GdiObject::Kind; -1 for an unused entry
    int style = 0, width = 0, hatch = 0;
    COLORREF color = 0;
    int space = 0; // colour space: 0, or the palette_serial of the surface
    bool operator==(const tool_look&) const = default;
};

template <typename Tool, typename Make>
const Tool& looked_up(HDC dc, const GdiObject* object, Make make)
{
    struct entry {
        tool_look look;
        Tool tool;
    };
    static std::array<entry, 128> table;
    const tool_look look{int(object->kind), object->style, object->width, object->hatch,
                         object->color, colour_space_of(dc)};
    const size_t slot = (size_t(look.color) * 31u + size_t(look.style) * 7u + size_t(look.width) * 3u +
                         size_t(look.hatch + 1) + size_t(look.space) * 131u) % table.size();
    entry& e = table[slot];
    if (!(e.look == look)) {
        e.tool = make(dc, object);
        e.look = look;
    }
    return e.tool;
}

const QPen& qt_pen(HDC dc, const GdiObject* pen)
{
    static const QPen no_pen(Qt::NoPen);
    return pen ? looked_up<QPen>(dc, pen, make_qt_pen) : no_pen;
}

const QBrush& qt_brush(HDC dc, const GdiObject* brush)
{
    static const QBrush no_brush(Qt::NoBrush);
    return brush ? looked_up<QBrush>(dc, brush, make_qt_brush) : no_brush;
}

QPainter::CompositionMode rop2_mode(int rop)
{
    switch (rop) {
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// The raster operations need a raster device; elsewhere (PDF) the plain copy stands in.
bool raster_device(HDC dc)
{
    return dc->kind != DeviceContext::Printer;
}

// Applies the pen, brush and raster operation of a shape call; false for R2_NOP.
bool apply_shape_state(HDC dc, QPainter* p)
{
    if (dc->rop2 == R2_NOP)
        return false;
    if (dc->rop2 == R2_BLACK || dc->rop2 == R2_WHITE) {
        QPen pen = qt_pen(dc, dc->pen);
        QBrush brush = qt_brush(dc, dc->brush);
        QColor c = dc_colour(dc, dc->rop2 == R2_BLACK ? RGB(0, 0, 0) : RGB(255, 255, 255));
        if (pen.style() != Qt::NoPen)
            pen.setColor(c);
        if (brush.style() != Qt::NoBrush)
            brush.setColor(c);
        p->setPen(pen);
        p->setBrush(brush);
    } else {
        p->setPen(qt_pen(dc, dc->pen));
        p->setBrush(qt_brush(dc, dc->brush));
    }
    if (raster_device(dc))
        p->setCompositionMode(rop2_mode(dc->rop2));
    return true;
}

QRect logical_rect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

// The rectangle a shape's outline runs along: GDI leaves out the right and bottom edges.
QRect outline_rect(int left, int top, int right, int bottom)
{
    QRect r = logical_rect(left, top, right, bottom);
    return QRect(r.left(), r.top(), std::max(0, r.width() - 1), std::max(0, r.height() - 1));
}

QString dc_text(const char* text, int length)
{
    if (!text)
        return {};
    if (length < 0)
        length = int(std::strlen(text));
    return QString::fromLatin1(text, length);
}

// The picture a window DC works on: the window's own surface, which the window shows.
QImage* window_surface(HDC dc)
{
    return dc->kind == DeviceContext::Window ? window_surface_image(dc->hwnd) : nullptr;
}

QSize dc_device_size(HDC dc)
{
    if (dc->kind == DeviceContext::Memory)
        return dc->bitmap ? bitmap_surface(dc->bitmap).size() : QSize(1, 1);
    if (dc->widget)
        return dc->widget->size();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(800, 600);
}

int region_kind(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

bool gdi_object_alive(HGDIOBJ object)
{
    return object && live_objects().count(object);
}

bool dc_alive(HDC hdc)
{
    return hdc && live_dcs().count(hdc);
}

namespace {

// The state dc_begin last gave a painter for a DC. A run of drawing calls on one DC then finds
// its background, transform and clip in place and does not set them again for every call; code
// that changes the painter's state itself calls forget_painter_config.
struct painter_config {
    const QPainter* painter = nullptr;
    const DeviceContext* dc = nullptr;
    QColor background;
    bool opaque = false;
    QTransform transform;
    bool has_clip = false;
    bool has_paint_clip = false;
    QRegion clip;
    QRegion paint_clip;
    // the font last set on a painter through set_painter_font
    const QPainter* font_painter = nullptr;
    QFont font;
};

painter_config& last_painter_config()
{
    static painter_config config;
    return config;
}

} // namespace

QImage& bitmap_surface(GdiObject* bitmap)
{
    if (bitmap->pending) {
        bitmap->image = bitmap->pending().convertToFormat(QImage::Format_RGB32);
        bitmap->pending = nullptr;
    }
    return bitmap->picture ? bitmap->picture->entries() : bitmap->image;
}

QImage* dc_image(HDC hdc)
{
    if (!dc_alive(hdc))
        return nullptr;
    if (hdc->kind == DeviceContext::Window)
        return window_surface(hdc);
    if (hdc->kind != DeviceContext::Memory || !hdc->bitmap)
        return nullptr;
    return &bitmap_surface(hdc->bitmap);
}

QTransform dc_transform(HDC dc)
{
    QTransform t;
    if (!dc_alive(dc))
        return t;
    double sx = 1, sy = 1;
    if (dc->map_mode == MM_ISOTROPIC || dc->map_mode == MM_ANISOTROPIC) {
        sx = dc->window_ext.cx ? double(dc->viewport_ext.cx) / dc->window_ext.cx : 1;
        sy = dc->window_ext.cy ? double(dc->viewport_ext.cy) / dc->window_ext.cy : 1;
        if (dc->map_mode == MM_ISOTROPIC) {
            double s = std::min(std::fabs(sx), std::fabs(sy));
            sx = sx < 0 ? -s : s;
            sy = sy < 0 ? -s : s;
        }
    }
    t.translate(dc->viewport_org.x, dc->viewport_org.y);
    t.scale(sx, sy);
    t.translate(-dc->window_org.x, -dc->window_org.y);
    return t;
}

void dc_end(HDC dc)
{
    if (!dc_alive(dc))
        return;
    if (dc->painter && last_painter_config().painter == dc->painter)
        forget_painter_config();
    if (dc->surface_user) {
        dc->surface_user = false;
        dc->painter = nullptr;
        release_surface_painter(dc->hwnd);
        return;
    }
    if (!dc->own_painter)
        return;
    if (dc->own_painter->isActive() && dc->kind != DeviceContext::Printer)
        dc->own_painter->end();
    if (dc->kind != DeviceContext::Printer) {
        dc->own_painter.reset();
        dc->painter = nullptr;
    }
}

QPainter* dc_begin(HDC dc)
{
    if (!dc_alive(dc))
        return nullptr;
    if (dc->kind == DeviceContext::Window) {
        // Every DC of a window shares the painter on its surface; a dead window has none.
        if (!window_surface(dc))
            return nullptr;
        if (!dc->surface_user) {
            dc->painter = acquire_surface_painter(dc->hwnd);
            dc->surface_user = dc->painter != nullptr;
        }
        if (!dc->painter)
            return nullptr;
        show_window_surface(dc->hwnd);
    }
    if (!dc->painter) {
        QPaintDevice* device = nullptr;
        if (dc->kind == DeviceContext::Memory && dc->bitmap)
            device = &bitmap_surface(dc->bitmap);
        if (!device)
            return nullptr;
        dc->own_painter = std::make_unique<QPainter>(device);
        if (!dc->own_painter->isActive()) {
            dc->own_painter.reset();
            return nullptr;
        }
        dc->painter = dc->own_painter.get();
    }
    QPainter* p = dc->painter;
    if (!p->isActive())
        return nullptr;
    const bool text_antialiasing = !palette_surface(dc);
    const QPainter::RenderHints hints =
        text_antialiasing ? QPainter::RenderHints(QPainter::TextAntialiasing) : QPainter::RenderHints();
    const QPainter::RenderHints handled =
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;
    if ((p->renderHints() & handled) != hints) {
        p->setRenderHints(handled, false);
        p->setRenderHints(hints, true);
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor background = dc_colour(dc, dc->bk_color);
    const bool opaque = dc->bk_mode == OPAQUE;
    const QTransform transform = dc_transform(dc);
    painter_config& last = last_painter_config();
    if (last.painter == p && last.dc == dc && last.background == background &&
        last.opaque == opaque && last.transform == transform && last.has_clip == dc->has_clip &&
        last.has_paint_clip == dc->has_paint_clip && (!dc->has_clip || last.clip == dc->clip) &&
        (!dc->has_paint_clip || last.paint_clip == dc->paint_clip))
        return p;
    p->setBackground(background);
    p->setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p->setWorldTransform(QTransform());
    if (dc->has_clip && dc->has_paint_clip)
        p->setClipRegion(dc->clip & dc->paint_clip);
    else if (dc->has_clip || dc->has_paint_clip)
        p->setClipRegion(dc->has_clip ? dc->clip : dc->paint_clip);
    else
        p->setClipping(false);
    p->setWorldTransform(transform);
    last.painter = p;
    last.dc = dc;
    last.background = background;
    last.opaque = opaque;
    last.transform = transform;
    last.has_clip = dc->has_clip;
    last.has_paint_clip = dc->has_paint_clip;
    last.clip = dc->clip;
    last.paint_clip = dc->paint_clip;
    return p;
}

void forget_painter_config()
{
    last_painter_config().painter = nullptr;
    last_painter_config().font_painter = nullptr;
}

void set_painter_font(QPainter* p, const QFont& font)
{
    // Setting a font makes the painter resolve it for its device again, which costs more than
    // drawing a short text; the same font object is set only once.
    painter_config& last = last_painter_config();
    if (last.font_painter == p && last.font.isCopyOf(font))
        return;
    p->setFont(font);
    last.font_painter = p;
    last.font = font;
}

HBITMAP bitmap_from_image(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    GdiObject* o = new_object(GdiObject::Bitmap);
    o->image = image.convertToFormat(QImage::Format_RGB32);
    return o;
}

HBITMAP bitmap_to_load(QSize size, std::function<QImage()> load)
{
    if (size.isEmpty() || !load)
        return nullptr;
    GdiObject* o = new_object(GdiObject::Bitmap);
    o->pending_size = size;
    o->pending = std::move(load);
    return o;
}

QImage bitmap_image(HBITMAP bitmap)
{
    if (!gdi_object_alive(bitmap) || bitmap->kind != GdiObject::Bitmap)
        return QImage();
    if (bitmap->picture)
        return bitmap->picture->colours(bitmap->picture->entries().rect());
    return bitmap_surface(bitmap);
}

double FontData::width(const QString& text)
{
    auto it = widths.constFind(text);
    if (it != widths.constEnd())
        return *it;
    if (widths.size() >= 4096)
        widths.clear();
    const double w = metrics.horizontalAdvance(text);
    widths.insert(text, w);
    return w;
}

const QRectF& FontData::ink(const QString& text)
{
    auto it = inks.constFind(text);
    if (it != inks.constEnd())
        return *it;
    if (inks.size() >= 4096)
        inks.clear();
    QRectF box;
    for (const QGlyphRun& run : glyph_runs(text)) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < at.size(); ++i)
            box |= raw.boundingRect(indexes[i]).translated(at[i]);
    }
    return *inks.insert(text, box);
}

const QList<QGlyphRun>& FontData::glyph_runs(const QString& text)
{
    auto it = glyphs.find(text);
    if (it != glyphs.end())
        return *it;
    if (glyphs.size() >= 4096)
        glyphs.clear();
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    // The layout puts the baseline at the line's ascent; the runs are kept on y = 0.
    for (QGlyphRun& run : runs) {
        QList<QPointF> at = run.positions();
        for (QPointF& p : at)
            p.ry() -= line.ascent();
        run.setPositions(at);
    }
    return *glyphs.insert(text, runs);
}

// ---- device contexts

HDC CreateCompatibleDC(HDC)
{
    DeviceContext* dc = new_dc(DeviceContext::Memory);
    dc->bitmap = default_bitmap();
    return dc;
}

BOOL DeleteDC(HDC hdc)
{
    if (!dc_alive(hdc))
        return FALSE;
    if (hdc->kind == DeviceContext::Printer)
        end_print_job(hdc);
    dc_end(hdc);
    if (hdc->bitmap)
        hdc->bitmap->selected--;
    live_dcs().erase(hdc);
    delete hdc;
    return TRUE;
}

struct DeviceContext::Saved {
    HGDIOBJ pen, brush, font;
    COLORREF text_color, bk_color;
    int bk_mode, rop2;
    UINT text_align;
    int fill_mode;
    POINT pos;
    int map_mode;
    SIZE window_ext, viewport_ext;
    POINT window_org, viewport_org;
    bool has_clip;
    QRegion clip;
};

int SaveDC(HDC dc)
{
    if (!dc_alive(dc))
        return 0;
    dc->saved.push_back(std::make_shared<DeviceContext::Saved>(DeviceContext::Saved{
        dc->pen, dc->brush, dc->font, dc->text_color, dc->bk_color, dc->bk_mode, dc->rop2,
        dc->text_align, dc->fill_mode, dc->pos, dc->map_mode, dc->window_ext, dc->viewport_ext,
        dc->window_org, dc->viewport_org, dc->has_clip, dc->clip}));
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC dc, int saved)
{
    if (!dc_alive(dc) || dc->saved.empty())
        return FALSE;
    int n = int(dc->saved.size());
    int index = saved < 0 ? n + saved : saved - 1;
    if (index < 0 || index >= n)
        return FALSE;
    const DeviceContext::Saved s = *dc->saved[index];
    dc->saved.resize(index);
    dc->pen = gdi_object_alive(s.pen) ? s.pen : stock_object(BLACK_PEN);
    dc->brush = gdi_object_alive(s.brush) ? s.brush : stock_object(WHITE_BRUSH);
    dc->font = gdi_object_alive(s.font) ? s.font : stock_object(SYSTEM_FONT);
    dc->text_color = s.text_color;
    dc->bk_color = s.bk_color;
    dc->bk_mode = s.bk_mode;
    dc->rop2 = s.rop2;
    dc->text_align = s.text_align;
    dc->fill_mode = s.fill_mode;
    dc->pos = s.pos;
    dc->map_mode = s.map_mode;
    dc->window_ext = s.window_ext;
    dc->viewport_ext = s.viewport_ext;
    dc->window_org = s.window_org;
    dc->viewport_org = s.viewport_org;
    dc->has_clip = s.has_clip;
    dc->clip = s.clip;
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    if (!dc_alive(hdc))
        return 0;
    if (hdc->kind == DeviceContext::Printer)
        return printer_device_caps(hdc, index);
    QSize size = dc_device_size(hdc);
    bool palette = palette_surface(hdc);
    switch (index) {
    case HORZRES:
    case PHYSICALWIDTH: return size.width();
    case VERTRES:
    case PHYSICALHEIGHT: return size.height();
    case HORZSIZE: return int(std::lround(size.width() * 25.4 / 96));
    case VERTSIZE: return int(std::lround(size.height() * 25.4 / 96));
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return palette ? 8 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return palette ? int(hdc->bitmap->picture->palette().size()) : -1;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    default: return 0;
    }
}

BOOL GdiFlush() { return TRUE; }
DWORD GdiSetBatchLimit(DWORD) { return 1; }

// ---- objects

HGDIOBJ GetStockObject(int which) { return stock_object(which); }

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    return make_pen(style, width, color);
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    return pen ? CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) { return make_brush(BS_SOLID, -1, color); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    return make_brush(BS_HATCHED, hatch, color);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return nullptr;
    if (brush->lbStyle == BS_NULL)
        return make_brush(BS_NULL, -1, 0);
    if (brush->lbStyle == BS_HATCHED)
        return CreateHatchBrush(int(brush->lbHatch), brush->lbColor);
    return CreateSolidBrush(brush->lbColor);
}

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font)
        return nullptr;
    GdiObject* o = new_object(GdiObject::Font);
    o->font = *font;
    o->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return o;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeout, DWORD charset, DWORD out_precision,
                 DWORD clip_precision, DWORD quality, DWORD pitch_and_family, const char* face)
{
    LOGFONT lf = make_logfont(height, weight, face ? face : "");
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strikeout);
    lf.lfCharSet = BYTE(charset);
    lf.lfOutPrecision = BYTE(out_precision);
    lf.lfClipPrecision = BYTE(clip_precision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitch_and_family);
    return CreateFontIndirect(&lf);
}

namespace {

constexpr qint64 max_bitmap_pixels = 64ll * 1024 * 1024;

GdiObject* new_bitmap(int width, int height, QRgb fill)
{
    if (width <= 0 || height <= 0 || qint64(width) * height > max_bitmap_pixels)
        return nullptr;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return nullptr;
    image.fill(fill);
    GdiObject* o = new_object(GdiObject::Bitmap);
    o->image = std::move(image);
    return o;
}

} // namespace

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    return new_bitmap(width, height, qRgb(0, 0, 0));
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT, const void*)
{
    return new_bitmap(width, height, qRgb(0, 0, 0));
}

// A palette DIB (8 bits or fewer, DIB_RGB_COLORS) is held as one byte a pixel of palette
// entries, anything else in 32 bits; `bits` receives the pixels (the entries, or 32-bit
// colours), top row first.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD)
{
    if (bits)
        *bits = nullptr;
    if (!info || info->bmiHeader.biCompression != BI_RGB)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int width = h.biWidth, height = std::abs(h.biHeight);
    std::vector<QRgb> palette;
    if (h.biBitCount <= 8 && usage == DIB_RGB_COLORS) {
        int count = h.biClrUsed ? int(h.biClrUsed) : (1 << h.biBitCount);
        for (int i = 0; i < count && i < 256; ++i) {
            const RGBQUAD& q = info->bmiColors[i];
            palette.push_back(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
    }
    if (palette.empty()) {
        GdiObject* o = new_bitmap(width, height, qRgb(0, 0, 0));
        if (!o) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        if (bits)
            *bits = o->image.bits();
        return o;
    }
    auto picture = std::make_shared<PalettePicture>();
    if (width <= 0 || height <= 0 || qint64(width) * height > max_bitmap_pixels ||
        !picture->make(width, height, std::move(palette))) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    GdiObject* o = new_object(GdiObject::Bitmap);
    o->picture = std::move(picture);
    static int palette_serials = 0;
    o->palette_serial = ++palette_serials;
    if (bits)
        *bits = o->picture->entries().bits();
    return o;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    if (!dc_alive(hdc) || !gdi_object_alive(object))
        return nullptr;
    HGDIOBJ old = nullptr;
    switch (object->kind) {
    case GdiObject::Pen: old = hdc->pen; hdc->pen = object; break;
    case GdiObject::Brush: old = hdc->brush; hdc->brush = object; break;
    case GdiObject::Font: old = hdc->font; hdc->font = object; break;
    case GdiObject::Palette: old = hdc->palette; hdc->palette = object; break;
    case GdiObject::Region:
        SelectClipRgn(hdc, object);
        return HGDIOBJ(intptr_t(region_kind(hdc->clip)));
    case GdiObject::Bitmap:
        if (hdc->kind != DeviceContext::Memory)
            return nullptr;
        // A bitmap lives in one memory DC at a time.
        if (object->selected > 0 && object != hdc->bitmap && !object->stock)
            return nullptr;
        dc_end(hdc);
        old = hdc->bitmap;
        if (old)
            old->selected--;
        hdc->bitmap = object;
        object->selected++;
        break;
    }
    return old;
}

int live_gdi_object_count()
{
    return int(live_objects().size());
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!gdi_object_alive(object))
        return FALSE;
    if (object->stock)
        return TRUE;
    if (object->kind == GdiObject::Bitmap && object->selected > 0)
        return FALSE;
    // Objects still selected into a DC fall back to the stock ones.
    for (DeviceContext* dc : live_dcs()) {
        if (dc->pen == object)
            dc->pen = stock_object(BLACK_PEN);
        if (dc->brush == object)
            dc->brush = stock_object(WHITE_BRUSH);
        if (dc->font == object)
            dc->font = stock_object(SYSTEM_FONT);
        if (dc->palette == object)
            dc->palette = nullptr;
    }
    live_objects().erase(object);
    delete object;
    return TRUE;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT kind)
{
    if (!dc_alive(hdc))
        return nullptr;
    switch (kind) {
    case OBJ_PEN: return hdc->pen;
    case OBJ_BRUSH: return hdc->brush;
    case OBJ_FONT: return hdc->font;
    case OBJ_BITMAP: return hdc->bitmap;
    default: return nullptr;
    }
}

int GetObject(HGDIOBJ object, int size, void* out)
{
    if (!gdi_object_alive(object))
        return 0;
    auto fill = [&](const auto& value) {
        if (!out)
            return int(sizeof(value));
        if (size < int(sizeof(value)))
            return 0;
        std::memcpy(out, &value, sizeof(value));
        return int(sizeof(value));
    };
    switch (object->kind) {
    case GdiObject::Bitmap: {
        if (object->pending) {
            // A bitmap of the resources, like a device bitmap, shows no bits.
            BITMAP bm{};
            bm.bmWidth = object->pending_size.width();
            bm.bmHeight = object->pending_size.height();
            bm.bmWidthBytes = LONG(object->pending_size.width()) * 4;
            bm.bmPlanes = 1;
            bm.bmBitsPixel = 32;
            return fill(bm);
        }
        QImage& surface = bitmap_surface(object);
        BITMAP bm{};
        bm.bmWidth = surface.width();
        bm.bmHeight = surface.height();
        bm.bmWidthBytes = LONG(surface.bytesPerLine());
        bm.bmPlanes = 1;
        bm.bmBitsPixel = object->picture ? 8 : 32;
        bm.bmBits = surface.bits();
        return fill(bm);
    }
    case GdiObject::Font: return fill(object->font);
    case GdiObject::Pen: {
        LOGPEN lp{UINT(object->style), POINT{object->width, 0}, object->color};
        return fill(lp);
    }
    case GdiObject::Brush: {
        LOGBRUSH lb{UINT(object->style), object->color, uintptr_t(std::max(0, object->hatch))};
        return fill(lb);
    }
    default: return 0;
    }
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette)
        return nullptr;
    GdiObject* o = new_object(GdiObject::Palette);
    for (int i = 0; i < palette->palNumEntries; ++i) {
        const PALETTEENTRY& e = palette->palPalEntry[i];
        o->palette.push_back(qRgb(e.peRed, e.peGreen, e.peBlue));
    }
    return o;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    if (!dc_alive(hdc))
        return nullptr;
    HPALETTE old = hdc->palette;
    hdc->palette = gdi_object_alive(palette) ? palette : nullptr;
    return old;
}

UINT RealizePalette(HDC) { return 0; }

// ---- state

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    if (!dc_alive(hdc))
        return CLR_INVALID;
    hdc->colors_set = true;
    return std::exchange(hdc->text_color, color);
}
COLORREF GetTextColor(HDC hdc) { return dc_alive(hdc) ? hdc->text_color : CLR_INVALID; }
COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    if (!dc_alive(hdc))
        return CLR_INVALID;
    hdc->colors_set = true;
    return std::exchange(hdc->bk_color, color);
}
COLORREF GetBkColor(HDC hdc) { return dc_alive(hdc) ? hdc->bk_color : CLR_INVALID; }

int SetBkMode(HDC hdc, int mode)
{
    if (!dc_alive(hdc) || (mode != OPAQUE && mode != TRANSPARENT))
        return 0;
    return std::exchange(hdc->bk_mode, mode);
}
int GetBkMode(HDC hdc) { return dc_alive(hdc) ? hdc->bk_mode : 0; }

int SetROP2(HDC hdc, int rop)
{
    if (!dc_alive(hdc) || rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    return std::exchange(hdc->rop2, rop);
}
int GetROP2(HDC hdc) { return dc_alive(hdc) ? hdc->rop2 : 0; }

UINT SetTextAlign(HDC hdc, UINT align)
{
    if (!dc_alive(hdc))
        return 0xFFFFFFFF;
    return std::exchange(hdc->text_align, align);
}
UINT GetTextAlign(HDC hdc) { return dc_alive(hdc) ? hdc->text_align : 0xFFFFFFFF; }

int SetPolyFillMode(HDC hdc, int mode)
{
    if (!dc_alive(hdc) || (mode != ALTERNATE && mode != WINDING))
        return 0;
    return std::exchange(hdc->fill_mode, mode);
}

int SetStretchBltMode(HDC hdc, int) { return dc_alive(hdc) ? COLORONCOLOR : 0; }

// ---- coordinates

int SetMapMode(HDC hdc, int mode)
{
    if (!dc_alive(hdc) || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC))
        return 0;
    int old = std::exchange(hdc->map_mode, mode);
    if (mode == MM_TEXT) {
        hdc->window_ext = SIZE{1, 1};
        hdc->viewport_ext = SIZE{1, 1};
    }
    return old;
}
int GetMapMode(HDC hdc) { return dc_alive(hdc) ? hdc->map_mode : 0; }

namespace {

BOOL set_extent(HDC hdc, SIZE DeviceContext::*field, int x, int y, SIZE* old)
{
    if (!dc_alive(hdc))
        return FALSE;
    if (old)
        *old = hdc->*field;
    // Extents are fixed in MM_TEXT; zero extents are refused.
    if (hdc->map_mode == MM_TEXT)
        return TRUE;
    if (x == 0 || y == 0)
        return FALSE;
    hdc->*field = SIZE{x, y};
    return TRUE;
}

BOOL set_origin(HDC hdc, POINT DeviceContext::*field, int x, int y, POINT* old)
{
    if (!dc_alive(hdc))
        return FALSE;
    if (old)
        *old = hdc->*field;
    hdc->*field = POINT{x, y};
    return TRUE;
}

} // namespace

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* old) { return set_extent(hdc, &DeviceContext::window_ext, x, y, old); }
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* old) { return set_extent(hdc, &DeviceContext::viewport_ext, x, y, old); }
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) { return set_origin(hdc, &DeviceContext::window_org, x, y, old); }

BOOL GetWindowExtEx(HDC hdc, SIZE* size)
{
    if (!dc_alive(hdc) || !size)
        return FALSE;
    *size = hdc->window_ext;
    return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, SIZE* size)
{
    if (!dc_alive(hdc) || !size)
        return FALSE;
    *size = hdc->viewport_ext;
    return TRUE;
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) { return set_origin(hdc, &DeviceContext::viewport_org, x, y, old); }

namespace {

BOOL map_points(const QTransform& t, POINT* points, int count)
{
    if (!points || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        QPointF q = t.map(QPointF(points[i].x, points[i].y));
        points[i] = POINT{LONG(std::lround(q.x())), LONG(std::lround(q.y()))};
    }
    return TRUE;
}

} // namespace

BOOL LPtoDP(HDC hdc, POINT* points, int count)
{
    return dc_alive(hdc) ? map_points(dc_transform(hdc), points, count) : FALSE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count)
{
    return dc_alive(hdc) ? map_points(dc_transform(hdc).inverted(), points, count) : FALSE;
}

// ---- lines and shapes

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old)
{
    if (!dc_alive(hdc))
        return FALSE;
    if (old)
        *old = hdc->pos;
    hdc->pos = POINT{x, y};
    return TRUE;
}

namespace {

bool direct_drawing = true;

// What a raster operation leaves of a pen's entry on a picture's entry, as the painter's raster
// operations give it on equal grey channels; false for an operation drawn through the painter.
bool rop2_entry(int rop, uchar pen, uchar dest, uchar* out)
{
    switch (rop) {
    case R2_COPYPEN:
    case R2_BLACK:
    case R2_WHITE: *out = pen; return true;
    case R2_NOTXORPEN: *out = uchar(~(pen ^ dest)); return true;
    case R2_XORPEN: *out = uchar(pen ^ dest); return true;
    default: return false;
    }
}

// The rectangle of the picture a call may draw in when the DC's clip is one rectangle or none.
bool single_clip_rect(HDC dc, const QImage& image, QRect* out)
{
    QRect r = image.rect();
    if (dc->has_clip && dc->has_paint_clip)
        return false;
    const QRegion* clip = dc->has_clip ? &dc->clip : dc->has_paint_clip ? &dc->paint_clip : nullptr;
    if (clip) {
        if (clip->rectCount() > 1)
            return false;
        r &= clip->boundingRect();
    }
    *out = r;
    return true;
}

constexpr int fraction_bits = 16; // of the fixed-point steps of a thin line

// Where the painter's thin-line stroker puts the pixels of a line between integer points: one
// pixel for each row (a steep line) or column (a flat one) from the lower end of the line's
// span to the one before the upper end, whichever way the line runs, its other coordinate
// stepped in 16.16 fixed point from the start, half a step ahead when it grows.
struct thin_line_steps {
    bool steep;       // one pixel a row
    int first, end;   // the rows (or columns) drawn: first up to end, end left out
    qint64 across;    // the column (or row) of the first, 16.16
    qint64 step;      // what it changes by a row (or column), 16.16
};

thin_line_steps thin_line(QPoint from, QPoint to)
{
    const bool steep = std::abs(to.x() - from.x()) < std::abs(to.y() - from.y());
    auto along = [steep](QPoint p) { return steep ? p.y() : p.x(); };
    auto aside = [steep](QPoint p) { return steep ? p.x() : p.y(); };
    if (along(from) > along(to))
        std::swap(from, to);
    const qint64 step = (qint64(aside(to) - aside(from)) << fraction_bits) / (along(to) - along(from));
    qint64 across = qint64(aside(from)) << fraction_bits;
    if (step > 0)
        across += step / 2;
    return {steep, along(from), along(to), across, step};
}

// A solid line one pixel wide on a palette picture, written into the picture's entries: the
// pixels the painter's thin-line stroker sets for it, inside the clip. False when the line is
// not of that kind (a wide or patterned pen, a mapping other than a shift, a clip of several
// rectangles, an end off the picture, where the stroker cuts the line first) and goes through
// the painter.
bool direct_thin_line(HDC dc, QPoint from, QPoint to)
{
    if (!direct_drawing || !palette_surface(dc) || dc->map_mode != MM_TEXT || dc->rop2 == R2_NOP)
        return false;
    const GdiObject* pen = dc->pen;
    if (!pen || pen->style != PS_SOLID || pen->width > 1)
        return false;
    QImage& image = bitmap_surface(dc->bitmap);
    if (image.format() != QImage::Format_Grayscale8 || !image.isDetached())
        return false;
    const QPoint shift(dc->viewport_org.x - dc->window_org.x, dc->viewport_org.y - dc->window_org.y);
    from += shift;
    to += shift;
    const int width = image.width(), height = image.height();
    auto on_picture = [width, height](QPoint p) { return p.x() >= 0 && p.y() >= 0 && p.x() < width && p.y() < height; };
    if (!on_picture(from) || !on_picture(to))
        return false;
    QRect clip;
    if (!single_clip_rect(dc, image, &clip))
        return false;
    const uchar entry = uchar(dc->rop2 == R2_BLACK || dc->rop2 == R2_WHITE
                                  ? dc_colour(dc, dc->rop2 == R2_BLACK ? RGB(0, 0, 0) : RGB(255, 255, 255)).red()
                                  : qt_pen(dc, pen).color().red());
    uchar probe = 0;
    if (!rop2_entry(dc->rop2, entry, 0, &probe))
        return false;
    if (from == to)
        return true;
    const thin_line_steps line = thin_line(from, to);
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    qint64 across = line.across;
    const int rop = dc->rop2;
    const bool copy = rop == R2_COPYPEN || rop == R2_BLACK || rop == R2_WHITE;
    const int left = clip.left(), top = clip.top(), right = clip.right(), bottom = clip.bottom();
    if (line.step == 0) {
        // Along an axis the clip cuts the run once, and the pixels follow one another.
        const int other = int(across >> fraction_bits);
        const int first = std::max(line.first, line.steep ? top : left);
        const int end = std::min(line.end, (line.steep ? bottom : right) + 1);
        if (other < (line.steep ? left : top) || other > (line.steep ? right : bottom) || first >= end)
            return true;
        uchar* pixel = line.steep ? bits + first * stride + other : bits + other * stride + first;
        const qsizetype next = line.steep ? stride : 1;
        if (copy && !line.steep) {
            std::memset(pixel, entry, size_t(end - first));
        } else if (copy) {
            for (int at = first; at < end; ++at, pixel += next)
                *pixel = entry;
        } else {
            for (int at = first; at < end; ++at, pixel += next)
                rop2_entry(rop, entry, *pixel, pixel);
        }
        return true;
    }
    for (int at = line.first; at < line.end; ++at, across += line.step) {
        const int other = int(across >> fraction_bits);
        const int x = line.steep ? other : at, y = line.steep ? at : other;
        if (x >= left && x <= right && y >= top && y <= bottom) {
            uchar* pixel = bits + y * stride + x;
            if (copy)
                *pixel = entry;
            else
                rop2_entry(rop, entry, *pixel, pixel);
        }
    }
    return true;
}

// A small polygon filled and outlined in solid colours is the same pixels wherever it lies,
// moved by whole pixels, as long as no clip cuts it: the painter's pixels of each shape are
// taken once, from the painter drawing it on a picture of its own, and written straight into a
// palette picture's entries wherever the shape comes again (the heads of a drawing's arrows are
// a few shapes repeated by the thousand).
constexpr int small_polygon_points = 8;
// The largest span of a small polygon's corners either way; the runs of its pixels are kept
// for each shape, and larger shapes rarely repeat.
constexpr int small_polygon_span = 48;
// How far past its corners a polygon's pixels may reach: the outline of a one-unit pen.
constexpr int small_polygon_reach = 2;

struct polygon_shape {
    int count = 0;      // corners; 0 for an unused entry
    int fill_mode = 0;
    int pen_width = -1; // -1 without a pen
    bool brush = false;
    std::array<QPoint, small_polygon_points> corners{}; // from the first corner
    bool operator==(const polygon_shape&) const = default;
};

// The pixels of a shape as runs along its rows, placed from its first corner.
struct polygon_run {
    short x, y, length;
    bool pen; // drawn by the outline, else by the fill
};

struct polygon_pixels {
    polygon_shape shape;
    bool taken = false;  // the shape has come again since it first came, and its pixels are taken
    bool usable = false; // the painter gave only whole pixels of the two colours
    std::vector<polygon_run> runs;
};

constexpr uchar mask_pen = 255, mask_brush = 128;

// Draws the shape with the painter on a picture of its own and reads back which pixels the
// outline and the fill set.
void take_polygon_pixels(HDC dc, const QPoint* corners, polygon_pixels* out)
{
    out->runs.clear();
    out->usable = false;
    const polygon_shape& s = out->shape;
    QRect box;
    for (int i = 0; i < s.count; ++i)
        box |= QRect(corners[i], QSize(1, 1));
    const QRect area = box.adjusted(-small_polygon_reach, -small_polygon_reach, small_polygon_reach,
                                    small_polygon_reach);
    QImage mask(area.size(), QImage::Format_Grayscale8);
    if (mask.isNull())
        return;
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform, false);
        QPen pen(Qt::NoPen);
        if (s.pen_width >= 0) {
            pen = qt_pen(dc, dc->pen);
            pen.setColor(QColor(mask_pen, mask_pen, mask_pen));
        }
        p.setPen(pen);
        p.setBrush(s.brush ? QBrush(QColor(mask_brush, mask_brush, mask_brush)) : QBrush(Qt::NoBrush));
        QPolygon polygon(s.count);
        for (int i = 0; i < s.count; ++i)
            polygon[i] = corners[i] - area.topLeft();
        p.drawPolygon(polygon, s.fill_mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    }
    const QPoint from = area.topLeft() - corners[0];
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < mask.width();) {
            const uchar v = line[x];
            if (v == 0) {
                ++x;
                continue;
            }
            if (v != mask_pen && v != mask_brush)
                return;
            int end = x + 1;
            while (end < mask.width() && line[end] == v)
                ++end;
            out->runs.push_back({short(from.x() + x), short(from.y() + y), short(end - x), v == mask_pen});
            x = end;
        }
    }
    out->usable = true;
}

// A polygon of a few corners within small_polygon_span, in a solid or no pen at most one unit
// wide and a solid or no brush, copying, wholly inside the picture and a clip of one rectangle
// at most, written into a palette picture's entries; false for any other, which goes through
// the painter.
bool direct_small_polygon(HDC dc, const POINT* points, int count)
{
    if (!direct_drawing || !palette_surface(dc) || dc->map_mode != MM_TEXT || dc->rop2 != R2_COPYPEN ||
        count < 2 || count > small_polygon_points)
        return false;
    const GdiObject* pen = dc->pen;
    const GdiObject* brush = dc->brush;
    const bool has_pen = pen && pen->style != PS_NULL;
    const bool has_brush = brush && brush->style != int(BS_NULL);
    if ((has_pen && (pen->style != PS_SOLID || pen->width > 1)) || (has_brush && brush->style != int(BS_SOLID)))
        return false;
    QImage& image = bitmap_surface(dc->bitmap);
    if (image.format() != QImage::Format_Grayscale8 || !image.isDetached())
        return false;
    QRect clip;
    if (!single_clip_rect(dc, image, &clip))
        return false;
    const QPoint shift(dc->viewport_org.x - dc->window_org.x, dc->viewport_org.y - dc->window_org.y);
    std::array<QPoint, small_polygon_points> corners;
    QRect box;
    for (int i = 0; i < count; ++i) {
        corners[size_t(i)] = QPoint(points[i].x, points[i].y) + shift;
        box |= QRect(corners[size_t(i)], QSize(1, 1));
    }
    if (box.width() > small_polygon_span || box.height() > small_polygon_span ||
        !clip.contains(box.adjusted(-small_polygon_reach, -small_polygon_reach, small_polygon_reach,
                                    small_polygon_reach)))
        return false;
    polygon_shape shape{count, dc->fill_mode, has_pen ? pen->width : -1, has_brush, {}};
    size_t hash = size_t(count) * 131u + size_t(shape.pen_width + 1) * 7u + size_t(has_brush) * 3u + size_t(shape.fill_mode);
    for (int i = 0; i < count; ++i) {
        shape.corners[size_t(i)] = corners[size_t(i)] - corners[0];
        hash = hash * 31u + size_t(shape.corners[size_t(i)].x() * 61 + shape.corners[size_t(i)].y());
    }
    // A shape that comes once (a diagram's outline) costs more to take than to draw: its pixels
    // are taken when it comes again.
    static std::array<polygon_pixels, 256> shapes;
    polygon_pixels& pixels = shapes[hash % shapes.size()];
    if (!(pixels.shape == shape)) {
        pixels.shape = shape;
        pixels.taken = false;
        pixels.usable = false;
        return false;
    }
    if (!pixels.taken) {
        pixels.taken = true;
        take_polygon_pixels(dc, corners.data(), &pixels);
    }
    if (!pixels.usable)
        return false;
    const uchar pen_at = has_pen ? uchar(qt_pen(dc, pen).color().red()) : 0;
    const uchar brush_at = has_brush ? uchar(qt_brush(dc, brush).color().red()) : 0;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    uchar* origin = bits + corners[0].y() * stride + corners[0].x();
    for (const polygon_run& run : pixels.runs) {
        // Most runs are a few pixels: written one by one.
        uchar* at = origin + run.y * stride + run.x;
        const uchar entry = run.pen ? pen_at : brush_at;
        for (int i = 0; i < run.length; ++i)
            at[i] = entry;
    }
    return true;
}

} // namespace

void set_direct_drawing(bool on)
{
    direct_drawing = on;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    if (!dc_alive(hdc))
        return FALSE;
    if (direct_thin_line(hdc, QPoint(hdc->pos.x, hdc->pos.y), QPoint(x, y))) {
        hdc->pos = POINT{x, y};
        return TRUE;
    }
    QPainter* p = dc_begin(hdc);
    if (!p)
        return FALSE;
    QPoint from(hdc->pos.x, hdc->pos.y), to(x, y);
    hdc->pos = POINT{x, y};
    if (!apply_shape_state(hdc, p) || from == to)
        return TRUE;
    p->drawLine(from, to);
    return TRUE;
}

namespace {

QPolygon to_polygon(const POINT* points, int count)
{
    QPolygon poly(count);
    for (int i = 0; i < count; ++i)
        poly[i] = QPoint(points[i].x, points[i].y);
    return poly;
}

} // namespace

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    if (!points || count < 2)
        return FALSE;
    QPainter* p = dc_begin(hdc);
    if (!p)
        return FALSE;
    if (apply_shape_state(hdc, p))
        p->drawPolyline(to_polygon(points, count));
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    if (!points || count < 2 || !dc_alive(hdc))
        return FALSE;
    if (direct_small_polygon(hdc, points, count))
        return TRUE;
    QPainter* p = dc_begin(hdc);
    if (!p)
        return FALSE;
    if (apply_shape_state(hdc, p))
        p->drawPolygon(to_polygon(points, count), hdc->fill_mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    QPainter* p = dc_begin(hdc);
    if (!p)
        return FALSE;
    if (!apply_shape_state(hdc, p))
        return TRUE;
    if (p->pen().style() == Qt::NoPen) {
        // Without a pen the filled area is one unit smaller each way, as on GDI.
        p->fillRect(outline_rect(left, top, right, bottom), p->brush());
        return TRUE;
    }
    p->drawRect(outline_rect(left, top, right, bottom));
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    QPainter* p = dc_begin(hdc);
    if (!p)
        return FALSE;
    if (apply_shape_state(hdc, p))
        p->drawEllipse(outline_rect(left, top, right, bottom));
    return TRUE;
}

namespace {

// Start and span of an arc in sixteenths of a degree, counterclockwise from the start radial.
void arc_angles(const QRect& box, int x1, int y1, int x2, int y2, int* start, int* span)
{
    QPointF c = QRectF(box).center();
    double a1 = std::atan2(-(y1 - c.y()), x1 - c.x()) * 180 / M_PI;
    double a2 = std::atan2(-(y2 - c.y()), x2 - c.x()) * 180 / M_PI;
    double s = a2 - a1;
    while (s <= 0)
        s += 360;
    *start = int(std::lround(a1 * 16));
    *span = int(std::lround(s * 16));
}

} // namespace

namespace {

// Arc and Pie share their box and angles; only the Qt call differs.
BOOL draw_arc_shape(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2,
                    int y2, void (QPainter::*draw)(const QRect&, int, int))
{
    QPainter* p = dc_begin(hdc);
    if (!p)
        return FALSE;
    if (!apply_shape_state(hdc, p))
        return TRUE;
    QRect box = outline_rect(left, top, right, bottom);
    int start, span;
    arc_angles(box, x1, y1, x2, y2, &start, &span);
    (p->*draw)(box, start, span);
    return TRUE;
}

} // namespace

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return draw_arc_shape(hdc, left, top, right, bottom, x1, y1, x2, y2, &QPainter::drawArc);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    return draw_arc_shape(hdc, left, top, right, bottom, x1, y1, x2, y2, &QPainter::drawPie);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    if (!rect || !gdi_object_alive(brush))
        return 0;
    QPainter* p = dc_begin(hdc);
    if (!p)
        return 0;
    QRect r = logical_rect(rect->left, rect->top, rect->right, rect->bottom);
    if (rect->right > rect->left && rect->bottom > rect->top)
        p->fillRect(r, qt_brush(hdc, brush));
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    if (!rect || !gdi_object_alive(brush))
        return 0;
    QPainter* p = dc_begin(hdc);
    if (!p)
        return 0;
    if (rect->right <= rect->left || rect->bottom <= rect->top)
        return 1;
    QBrush b = qt_brush(hdc, brush);
    int l = rect->left, t = rect->top, w = rect->right - l, h = rect->bottom - t;
    p->fillRect(QRect(l, t, w, 1), b);
    p->fillRect(QRect(l, t + h - 1, w, 1), b);
    p->fillRect(QRect(l, t, 1, h), b);
    p->fillRect(QRect(l + w - 1, t, 1, h), b);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    if (!rect)
        return FALSE;
    return PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

namespace {

// The device point of a logical one, when it lies on the image and inside the clip.
bool device_pixel(HDC hdc, int x, int y, QPoint* out)
{
    QImage* image = dc_image(hdc);
    if (!image)
        return false;
    QPointF d = dc_transform(hdc).map(QPointF(x, y));
    QPoint q(int(std::floor(d.x())), int(std::floor(d.y())));
    if (!image->rect().contains(q))
        return false;
    if (hdc->has_clip && !hdc->clip.contains(q))
        return false;
    *out = q;
    return true;
}

} // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    QPoint q;
    if (!device_pixel(hdc, x, y, &q))
        return CLR_INVALID;
    if (palette_surface(hdc)) {
        PalettePicture& picture = *hdc->bitmap->picture;
        const int entry = picture.entry_of(to_qcolor(color).rgb());
        picture.entries().scanLine(q.y())[q.x()] = uchar(entry);
        return to_colorref(picture.palette()[size_t(entry)]);
    }
    QRgb c = dc_colour(hdc, color).rgb();
    dc_image(hdc)->setPixel(q, c);
    if (hdc->kind == DeviceContext::Window)
        show_window_surface(hdc->hwnd);
    return to_colorref(c);
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    QPoint q;
    if (!device_pixel(hdc, x, y, &q))
        return CLR_INVALID;
    if (palette_surface(hdc))
        return to_colorref(hdc->bitmap->picture->colour_at(q));
    return to_colorref(dc_image(hdc)->pixel(q));
}

// ---- text

namespace {

// How far past its cell, as a share of the cell's height, a text's glyphs may reach sideways
// (an italic's slant, a letter's overhang); the cell's top and bottom hold every glyph.
constexpr double text_overhang = 1.0 / 3;
// How far past the box of its glyphs a text's smoothing may colour pixels, in device pixels
// (a glyph's place is rounded to the pixel grid).
constexpr double ink_spill = 1;

// Draws on part of a palette picture in colours, as a 32-bit picture would be drawn on, for
// what depends on the colours under it (smoothed text, copies of other pictures): the colours
// of the device rectangle are taken out, drawn on with the DC's transform and clip, and put
// back (keep: a colour the palette lacks stays as it is, else it goes to the nearest entry).
// The picture a drawing in colours works on while it is no larger: drawing one label after
// another, a painter begun and ended for each would cost more than the label.
struct colour_scratch {
    static constexpr int side = 512;
    QImage image{side, side, QImage::Format_RGB32};
    QImage before{side, side, QImage::Format_RGB32}; // what the picture showed there
    QPainter painter{&image};
    colour_scratch()
    {
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform,
                               false);
    }
};

colour_scratch& scratch()
{
    // Made once and kept for the rest of the run; never torn down after the toolkit.
    static colour_scratch* s = new colour_scratch;
    return *s;
}

template <typename Draw>
void draw_in_colours(HDC dc, const QRect& device, bool keep, Draw draw)
{
    PalettePicture& picture = *dc->bitmap->picture;
    // A drawing draws label after label inside one rectangle of clip: regions only where the
    // clip is more than that.
    QRect box = device & picture.entries().rect();
    const bool rectangular = !dc->has_clip || dc->clip.rectCount() <= 1;
    if (dc->has_clip && rectangular)
        box &= dc->clip.boundingRect();
    QRegion where;
    if (!rectangular) {
        where = QRegion(box) & dc->clip;
        box = where.boundingRect();
    }
    if (box.isEmpty())
        return;
    if (rectangular)
        where = QRegion(box);
    const bool fits = box.width() <= colour_scratch::side && box.height() <= colour_scratch::side;
    QImage own;
    std::unique_ptr<QPainter> own_painter;
    QImage* colours = &scratch().image;
    QPainter* p = &scratch().painter;
    if (fits) {
        picture.colours_into(box, &scratch().before, QPoint(0, 0));
        for (int y = 0; y < box.height(); ++y)
            std::memcpy(colours->scanLine(y), scratch().before.constScanLine(y), size_t(box.width()) * sizeof(QRgb));
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setBackgroundMode(Qt::TransparentMode);
    } else {
        own = picture.colours(box);
        colours = &own;
        own_painter = std::make_unique<QPainter>(&own);
        p = own_painter.get();
        p->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform,
                          false);
    }
    // Only the pixels of `where` are put back: a rectangle needs no clip to keep to it.
    if (rectangular) {
        p->setClipping(false);
    } else {
        p->setWorldTransform(QTransform());
        p->setClipRegion(where.translated(-box.topLeft()));
    }
    p->setWorldTransform(dc_transform(dc) * QTransform::fromTranslate(-box.x(), -box.y()));
    draw(p);
    own_painter.reset();
    if (fits)
        picture.store_drawn(box.topLeft(), *colours, scratch().before, where, keep);
    else
        picture.store(box.topLeft(), *colours, where, keep);
}

} // namespace


// The families a face is drawn with, in the order they are tried.
static QStringList face_families(const QString& face)
{
    QStringList families;
    if (!face.isEmpty())
        families << face;
    families << "Liberation Sans" << "Arimo" << "DejaVu Sans";
    return families;
}

// The first of the face's families that the font database holds, which is the family the
// toolkit would end on; the list itself when it holds none. A font named by a family the
// database lacks ("Arial" is only fontconfig's alias) or carrying families to fall back on makes
// the toolkit sort fontconfig's whole fallback list for every new size and style it loads.
static QStringList held_families(const QString& face)
{
    const QStringList families = face_families(face);
    const QStringList held = QFontDatabase::families();
    for (const QString& family : families)
        for (const QString& name : held)
            if (name.compare(family, Qt::CaseInsensitive) == 0 ||
                name.startsWith(family + " [", Qt::CaseInsensitive))
                return {name.section(" [", 0, 0)};
    return families;
}

// Every font made asks for its face's families; the program names a handful of faces, each
// looked up in the font database once.
static QStringList drawn_families(const QString& face)
{
    static QHash<QString, QStringList> known;
    auto it = known.constFind(face);
    if (it == known.cend())
        it = known.insert(face, held_families(face));
    return *it;
}

static QFont qt_font(const LOGFONT& lf)
{
    QFont f;
    f.setFamilies(drawn_families(QString::fromLatin1(lf.lfFaceName).trimmed()));
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setWeight(QFont::Weight(std::clamp(lf.lfWeight ? int(lf.lfWeight) : 400, 100, 900)));
    f.setItalic(lf.lfItalic);
    f.setUnderline(lf.lfUnderline);
    f.setStrikeOut(lf.lfStrikeOut);
    int h = lf.lfHeight;
    int pixels = 13;
    if (h < 0) {
        pixels = -h;
    } else if (h > 0) {
        // A positive height is the cell height: take the character height out of it.
        f.setPixelSize(100);
        double cell = QFontMetricsF(f).height();
        pixels = int(std::lround(h * 100.0 / (cell > 0 ? cell : 100)));
    }
    f.setPixelSize(std::max(1, pixels));
    return f;
}

namespace {

const LOGFONT& dc_logfont(HDC hdc)
{
    return hdc->font->font;
}

} // namespace

FontData& dc_font_data(HDC hdc)
{
    GdiObject* f = hdc->font;
    if (!f->qfont)
        f->qfont = std::make_unique<FontData>(qt_font(f->font));
    return *f->qfont;
}

namespace {

bool texts_drawn_together(HDC hdc);
QList<QGlyphRun> placed_glyphs(HDC hdc, const POLYTEXT* texts, int count, QRectF* ink);
bool direct_glyphs(HDC hdc, const QList<QGlyphRun>& runs, const QRectF& ink, QRgb colour, bool may_take);
bool glyphs_kept_of(const QList<QGlyphRun>& runs);

} // namespace

BOOL TextOut(HDC hdc, int x, int y, const char* text, int length)
{
    QPainter* p = dc_begin(hdc);
    if (!p)
        return FALSE;
    QString s = dc_text(text, length);
    // A string drawn as PolyTextOut draws its strings is blended straight into the picture when
    // the coverages of its glyphs are at hand.
    if (texts_drawn_together(hdc) && !s.isEmpty() && glyphs_kept_of(dc_font_data(hdc).glyph_runs(s))) {
        POLYTEXT one{};
        one.x = x;
        one.y = y;
        one.n = UINT(s.size());
        one.lpstr = text;
        QRectF ink;
        const QList<QGlyphRun> runs = placed_glyphs(hdc, &one, 1, &ink);
        if (direct_glyphs(hdc, runs, ink, shown_colour(hdc, hdc->text_color).rgb(), false))
            return TRUE;
    }
    const LOGFONT& lf = dc_logfont(hdc);
    FontData& fd = dc_font_data(hdc);
    const QFont& font = fd.font;
    const QFontMetricsF& fm = fd.metrics;
    bool update_cp = hdc->text_align & TA_UPDATECP;
    UINT horizontal = hdc->text_align & TA_CENTER;
    UINT vertical = hdc->text_align & TA_BASELINE;
    double w = fd.width(s), h = fm.height(), ascent = fm.ascent();
    QPointF ref = update_cp ? QPointF(hdc->pos.x, hdc->pos.y) : QPointF(x, y);
    double x0 = horizontal == TA_CENTER ? -w / 2 : horizontal == TA_RIGHT ? -w : 0;
    double y0 = vertical == TA_BASELINE ? -ascent : vertical == TA_BOTTOM ? -h : 0;
    // On a palette picture the text is drawn in the colours it shows, smoothed edges and all.
    const bool palette = palette_surface(hdc);
    auto paint = [&](QPainter* q) {
        q->translate(ref);
        if (lf.lfEscapement)
            q->rotate(-lf.lfEscapement / 10.0);
        q->setBackgroundMode(Qt::TransparentMode);
        if (hdc->bk_mode == OPAQUE)
            q->fillRect(QRectF(x0, y0, w, h), palette ? shown_colour(hdc, hdc->bk_color) : dc_colour(hdc, hdc->bk_color));
        q->setPen(palette ? shown_colour(hdc, hdc->text_color) : dc_colour(hdc, hdc->text_color));
        if (hdc->kind != DeviceContext::Printer && !lf.lfEscapement && !s.isEmpty()) {
            // A drawing shows the same labels again and again: their glyphs are shaped once.
            for (const QGlyphRun& run : fd.glyph_runs(s))
                q->drawGlyphRun(QPointF(x0, y0 + ascent), run);
        } else {
            q->drawText(QPointF(x0, y0 + ascent), s);
        }
    };
    if (palette) {
        QTransform place;
        place.translate(ref.x(), ref.y());
        if (lf.lfEscapement)
            place.rotate(-lf.lfEscapement / 10.0);
        const double reach = h * text_overhang + 2;
        QRectF box = QRectF(x0, y0, w, h).adjusted(-reach, -2, reach, 2);
        // Glyphs shaped once are measured: their box, with the pixels smoothing may touch.
        if (hdc->kind != DeviceContext::Printer && !lf.lfEscapement && !s.isEmpty()) {
            box = fd.ink(s).translated(x0, y0 + ascent).adjusted(-ink_spill, -ink_spill, ink_spill, ink_spill);
            if (hdc->bk_mode == OPAQUE)
                box |= QRectF(x0, y0, w, h);
        }
        draw_in_colours(hdc, (place * dc_transform(hdc)).mapRect(box).toAlignedRect(), true, [&](QPainter* q) {
            q->setFont(font);
            paint(q);
        });
    } else {
        // The DC's transform and background mode are put back afterwards, as dc_begin left them.
        const QTransform transform = p->worldTransform();
        const Qt::BGMode background_mode = p->backgroundMode();
        set_painter_font(p, font);
        paint(p);
        p->setWorldTransform(transform);
        p->setBackgroundMode(background_mode);
    }
    if (update_cp && horizontal == TA_LEFT) {
        double a = -lf.lfEscapement / 10.0 * M_PI / 180;
        hdc->pos.x += LONG(std::lround(w * std::cos(a)));
        hdc->pos.y += LONG(std::lround(w * std::sin(a)));
    }
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, const char* text, int length, SIZE* size)
{
    if (!dc_alive(hdc) || !size)
        return FALSE;
    FontData& fd = dc_font_data(hdc);
    size->cx = LONG(std::lround(fd.width(dc_text(text, length))));
    size->cy = LONG(std::lround(fd.metrics.height()));
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm)
{
    if (!dc_alive(hdc) || !tm)
        return FALSE;
    FontData& fd = dc_font_data(hdc);
    // A font object never changes: its metrics are asked of the toolkit once.
    if (fd.has_text_metrics) {
        *tm = fd.text_metrics;
        return TRUE;
    }
    const LOGFONT& lf = dc_logfont(hdc);
    const QFont& font = fd.font;
    const QFontMetricsF& fm = fd.metrics;
    *tm = TEXTMETRIC{};
    // The sum is rounded, not its parts, so that a 12-unit Arial gives a 13-unit cell.
    tm->tmHeight = LONG(std::lround(fm.ascent() + fm.descent()));
    tm->tmAscent = LONG(std::lround(fm.ascent()));
    tm->tmDescent = tm->tmHeight - tm->tmAscent;
    tm->tmInternalLeading = std::max(0, int(tm->tmHeight) - font.pixelSize());
    tm->tmExternalLeading = std::max(0L, std::lround(fm.leading()));
    tm->tmAveCharWidth = LONG(std::lround(fm.averageCharWidth()));
    tm->tmMaxCharWidth = LONG(std::lround(fm.maxWidth()));
    tm->tmWeight = font.weight();
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    tm->tmFirstChar = ' ';
    tm->tmLastChar = char(0x7e);
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmPitchAndFamily = lf.lfPitchAndFamily;
    tm->tmCharSet = lf.lfCharSet;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    fd.text_metrics = *tm;
    fd.has_text_metrics = true;
    return TRUE;
}

namespace {

// Whether PolyTextOut may draw its strings on a palette picture in one pass: plain strings in
// transparent mode, each glyph blended on what the ones before it left, as TextOut in turn
// would, and the picture keeping the smoothed colours it is given.
bool texts_drawn_together(HDC hdc)
{
    const LOGFONT& lf = dc_logfont(hdc);
    return palette_surface(hdc) && hdc->kind != DeviceContext::Printer && !lf.lfEscapement &&
           !lf.lfUnderline && !lf.lfStrikeOut && hdc->bk_mode != OPAQUE &&
           !(hdc->text_align & TA_UPDATECP) && hdc->bitmap->picture->keeps_true_colours();
}

// The glyphs of the strings, each string at its place, as runs in the strings' order (glyphs of
// one raw font in a row share a run).
QList<QGlyphRun> placed_glyphs(HDC hdc, const POLYTEXT* texts, int count, QRectF* ink)
{
    FontData& fd = dc_font_data(hdc);
    const UINT horizontal = hdc->text_align & TA_CENTER;
    const UINT vertical = hdc->text_align & TA_BASELINE;
    const double h = fd.metrics.height(), ascent = fd.metrics.ascent();
    QList<QGlyphRun> out;
    QList<quint32> indexes;
    QList<QPointF> positions;
    auto close_run = [&]() {
        if (indexes.isEmpty())
            return;
        out.back().setGlyphIndexes(indexes);
        out.back().setPositions(positions);
        indexes.clear();
        positions.clear();
    };
    for (int i = 0; i < count; ++i) {
        if (!texts[i].lpstr)
            continue;
        const QString s = dc_text(texts[i].lpstr, int(texts[i].n));
        if (s.isEmpty())
            continue;
        const double w = fd.width(s);
        const double x0 = horizontal == TA_CENTER ? -w / 2 : horizontal == TA_RIGHT ? -w : 0;
        const double y0 = vertical == TA_BASELINE ? -ascent : vertical == TA_BOTTOM ? -h : 0;
        const QPointF origin = QPointF(texts[i].x, texts[i].y) + QPointF(x0, y0 + ascent);
        *ink |= fd.ink(s).translated(origin).adjusted(-ink_spill, -ink_spill, ink_spill, ink_spill);
        for (const QGlyphRun& run : fd.glyph_runs(s)) {
            if (out.isEmpty() || out.back().rawFont() != run.rawFont()) {
                close_run();
                out.append(QGlyphRun());
                out.back().setRawFont(run.rawFont());
            }
            indexes += run.glyphIndexes();
            for (const QPointF& at : run.positions())
                positions.append(origin + at);
        }
    }
    close_run();
    return out;
}

// Smoothed glyphs blended straight into a palette picture. The painter draws a glyph of a raw
// font from coverages that depend only on where the glyph lands within its pixel (its place in
// 64ths of a pixel, which is all the painter keeps of it), so the coverages of each glyph at each
// such fraction are taken once, from the painter drawing the glyph in white on black, and
// blended into the picture as the painter blends them wherever the glyph comes again.
struct glyph_key {
    int font; // among glyph_coverages::fonts
    quint32 glyph;
    int fraction_x, fraction_y; // in 64ths of a pixel
    bool operator==(const glyph_key&) const = default;
};

struct glyph_key_hash {
    size_t operator()(const glyph_key& k) const
    {
        return (size_t(k.font) * 1000003u + k.glyph) * 4099u + size_t(k.fraction_x) * 67u + size_t(k.fraction_y);
    }
};

struct glyph_coverage {
    bool usable = false; // the painter's pixels were coverages of one colour, wholly taken
    QPoint offset;       // of the map's top-left from the whole pixel of the glyph's place
    QSize size;
    std::vector<uchar> coverage;
    std::vector<std::pair<uchar, uchar>> spans; // of each row: its first covered column, one past its last
};

// Beyond this many kept glyphs, or glyphs of this many fonts (a view zoomed again and again
// makes its fonts anew), they are taken again as they come.
constexpr size_t glyph_coverages_kept = 8192, glyph_fonts_kept = 64;
// Room left around a glyph's box when its coverages are taken: its smoothing may reach past
// the box the font gives, and nothing may reach the border of what is taken.
constexpr int glyph_margin = 4;

// The farthest place of a glyph from its box, in pixels, taken straight: far beyond any
// picture, and within an int in 64ths.
constexpr double glyph_place_limit = 1 << 22;

struct glyph_coverages {
    std::vector<QRawFont> fonts;
    std::unordered_map<glyph_key, glyph_coverage, glyph_key_hash> kept;
    QImage probe;

    int font_index(const QRawFont& font)
    {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == font)
                return int(i);
        fonts.push_back(font);
        return int(fonts.size() - 1);
    }

    // The painter's coverages of the glyph with its place at `fraction` of a pixel past a whole
    // one, drawn as PolyTextOut draws on a picture in colours; within `reach` of the place.
    void take(const QRawFont& font, quint32 glyph, QPoint fraction, int reach, glyph_coverage* out)
    {
        out->usable = false;
        const int side = 2 * reach + 2;
        if (probe.width() < side || probe.height() < side)
            probe = QImage(side, side, QImage::Format_RGB32);
        if (probe.isNull())
            return;
        probe.fill(QColor(Qt::black));
        QPoint place(reach, reach);
        {
            QPainter p(&probe);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform,
                             false);
            p.setBackgroundMode(Qt::TransparentMode);
            p.setPen(QColor(Qt::white));
            QGlyphRun run;
            run.setRawFont(font);
            run.setGlyphIndexes({glyph});
            run.setPositions({QPointF(place.x() + fraction.x() / 64.0, place.y() + fraction.y() / 64.0)});
            p.drawGlyphRun(QPointF(0, 0), run);
        }
        QRect inked;
        for (int y = 0; y < side; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
            for (int x = 0; x < side; ++x) {
                const QRgb c = line[x] & 0xffffff;
                if (c == 0)
                    continue;
                if (qRed(c) != qGreen(c) || qRed(c) != qBlue(c) || x == 0 || y == 0 || x == side - 1 || y == side - 1)
                    return;
                inked |= QRect(x, y, 1, 1);
            }
        }
        if (inked.width() > 255)
            return;
        out->offset = inked.topLeft() - place;
        out->size = inked.size();
        out->coverage.resize(size_t(inked.width()) * size_t(inked.height()));
        out->spans.assign(size_t(inked.height()), {0, 0});
        for (int y = 0; y < inked.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(probe.constScanLine(inked.y() + y)) + inked.x();
            for (int x = 0; x < inked.width(); ++x) {
                const uchar c = uchar(qRed(line[x]));
                out->coverage[size_t(y * inked.width() + x)] = c;
                auto& span = out->spans[size_t(y)];
                if (c != 0 && span.first == span.second)
                    span = {uchar(x), uchar(x + 1)};
                else if (c != 0)
                    span.second = uchar(x + 1);
            }
        }
        out->usable = true;
    }

    // The coverages of the glyph at the fraction, taken now if they were not yet and `may_take`
    // allows; null if they were not.
    const glyph_coverage* of(const QRawFont& font, int font_at, quint32 glyph, QPoint fraction, bool may_take)
    {
        const glyph_key key{font_at, glyph, fraction.x(), fraction.y()};
        auto found = kept.find(key);
        if (found != kept.end())
            return &found->second;
        if (!may_take)
            return nullptr;
        glyph_coverage& c = kept[key];
        const QRectF box = font.boundingRect(glyph);
        const double extent = std::max({std::fabs(box.left()), std::fabs(box.right()), std::fabs(box.top()),
                                        std::fabs(box.bottom()), font.pixelSize()});
        const int reach = int(std::ceil(extent)) + glyph_margin;
        take(font, glyph, fraction, reach, &c);
        return &c;
    }
};

glyph_coverages& kept_glyphs()
{
    // Made once and kept for the rest of the run, as the fonts it holds are.
    static glyph_coverages* g = new glyph_coverages;
    return *g;
}

// Whether glyphs of every font of the runs have been taken.
bool glyphs_kept_of(const QList<QGlyphRun>& runs)
{
    const std::vector<QRawFont>& fonts = kept_glyphs().fonts;
    for (const QGlyphRun& run : runs)
        if (std::find(fonts.begin(), fonts.end(), run.rawFont()) == fonts.end())
            return false;
    return true;
}

// The glyphs of PolyTextOut blended straight into the DC's palette picture, inside the device
// box of their ink as drawing them in colours keeps to it; false when the DC maps by more than a
// shift, clips to more than one rectangle, or a glyph's coverages cannot be taken (or, unless
// `may_take`, were not taken before), and the glyphs go through the painter. Taking a glyph's
// coverages costs a few drawings of it: they are taken for the many labels of one call, which
// draws them again and again, and used for single strings once taken.
bool direct_glyphs(HDC hdc, const QList<QGlyphRun>& runs, const QRectF& ink, QRgb colour, bool may_take)
{
    if (!direct_drawing || hdc->map_mode != MM_TEXT)
        return false;
    PalettePicture& picture = *hdc->bitmap->picture;
    QImage& image = picture.entries();
    QRect clip;
    if (image.format() != QImage::Format_Grayscale8 || !image.isDetached() || !single_clip_rect(hdc, image, &clip))
        return false;
    const QRect box = dc_transform(hdc).mapRect(ink).toAlignedRect() & clip;
    if (box.isEmpty())
        return true;
    const QPointF shift(hdc->viewport_org.x - hdc->window_org.x, hdc->viewport_org.y - hdc->window_org.y);
    glyph_coverages& glyphs = kept_glyphs();
    if (glyphs.kept.size() > glyph_coverages_kept || glyphs.fonts.size() > glyph_fonts_kept) {
        glyphs.kept.clear();
        glyphs.fonts.clear();
    }
    struct placed {
        const glyph_coverage* coverage;
        QPoint at;
    };
    std::vector<placed> all;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const int font_at = glyphs.font_index(font);
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            // The painter drawing in colours holds the place in 64ths of a pixel from the
            // corner of the box, cut toward zero.
            const QPointF at = positions[i] + shift - QPointF(box.topLeft());
            if (std::fabs(at.x()) > glyph_place_limit || std::fabs(at.y()) > glyph_place_limit)
                return false;
            const int x64 = int(at.x() * 64) + box.x() * 64, y64 = int(at.y() * 64) + box.y() * 64;
            const glyph_coverage* c = glyphs.of(font, font_at, indexes[i], QPoint(x64 & 63, y64 & 63), may_take);
            if (!c || !c->usable)
                return false;
            all.push_back({c, QPoint(x64 >> 6, y64 >> 6) + c->offset});
        }
    }
    picture.begin_blending(colour);
    for (const placed& p : all)
        if (!p.coverage->coverage.empty())
            picture.blend_coverage(p.at, p.coverage->size, p.coverage->coverage.data(), p.coverage->size.width(),
                                   p.coverage->spans.data(), box);
    picture.end_blending();
    return true;
}

} // namespace

BOOL PolyTextOut(HDC hdc, const POLYTEXT* texts, int count)
{
    if (!texts || count < 0 || !dc_alive(hdc))
        return FALSE;
    if (!texts_drawn_together(hdc)) {
        for (int i = 0; i < count; ++i)
            if (!TextOut(hdc, texts[i].x, texts[i].y, texts[i].lpstr, int(texts[i].n)))
                return FALSE;
        return TRUE;
    }
    if (!dc_begin(hdc))
        return FALSE;
    QRectF ink;
    const QList<QGlyphRun> runs = placed_glyphs(hdc, texts, count, &ink);
    if (runs.isEmpty())
        return TRUE;
    const QFont& font = dc_font_data(hdc).font;
    const QColor colour = shown_colour(hdc, hdc->text_color);
    if (direct_glyphs(hdc, runs, ink, colour.rgb(), true))
        return TRUE;
    draw_in_colours(hdc, dc_transform(hdc).mapRect(ink).toAlignedRect(), true, [&](QPainter* q) {
        q->setFont(font);
        q->setBackgroundMode(Qt::TransparentMode);
        q->setPen(colour);
        for (const QGlyphRun& run : runs)
            q->drawGlyphRun(QPointF(0, 0), run);
    });
    return TRUE;
}

int DrawText(HDC hdc, const char* text, int length, RECT* rect, UINT format)
{
    if (!dc_alive(hdc) || !rect)
        return 0;
    QString s = dc_text(text, length);
    const FontData& fd = dc_font_data(hdc);
    const QFont& font = fd.font;
    const QFontMetricsF& fm = fd.metrics;
    QRect r = QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    int flags = 0;
    flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (format & DT_SINGLELINE)
        flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    else
        flags |= Qt::AlignTop;
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (format & DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    if (format & DT_END_ELLIPSIS)
        s = fm.elidedText(s, Qt::ElideRight, r.width());
    QRectF bound = fm.boundingRect(QRectF(r), flags, s);
    int height = int(std::lround(bound.height()));
    if (format & DT_CALCRECT) {
        rect->right = rect->left + LONG(std::lround(bound.width()));
        rect->bottom = rect->top + height;
        return height;
    }
    QPainter* p = dc_begin(hdc);
    if (!p)
        return 0;
    const bool palette = palette_surface(hdc);
    auto paint = [&](QPainter* q) {
        q->setBackgroundMode(Qt::TransparentMode);
        if (hdc->bk_mode == OPAQUE)
            q->fillRect(bound, palette ? shown_colour(hdc, hdc->bk_color) : dc_colour(hdc, hdc->bk_color));
        q->setPen(palette ? shown_colour(hdc, hdc->text_color) : dc_colour(hdc, hdc->text_color));
        if (!(format & DT_NOCLIP))
            q->setClipRect(r, Qt::IntersectClip);
        q->drawText(QRectF(r), flags, s);
    };
    if (palette) {
        const double reach = fm.height() * text_overhang + 2;
        const QRectF area = (bound | QRectF(r)).adjusted(-reach, -2, reach, 2);
        draw_in_colours(hdc, dc_transform(hdc).mapRect(area).toAlignedRect(), true, [&](QPainter* q) {
            q->setFont(font);
            paint(q);
        });
        return height;
    }
    set_painter_font(p, font);
    const Qt::BGMode background_mode = p->backgroundMode();
    paint(p);
    if (!(format & DT_NOCLIP))
        forget_painter_config();
    p->setBackgroundMode(background_mode);
    return height;
}

// ---- block transfers

namespace {

QPainter::CompositionMode blit_mode(DWORD rop)
{
    switch (rop) {
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    case DSTINVERT: return QPainter::RasterOp_NotDestination;
    case PATINVERT: return QPainter::RasterOp_SourceXorDestination;
    default: return QPainter::CompositionMode_Source;
    }
}

// The pixels of a source DC inside a device rectangle, in 32 bits, copied so that a DC may copy
// onto itself.
QImage source_pixels(HDC src, const QRect& device_rect)
{
    if (palette_surface(src))
        return src->bitmap->picture->colours(device_rect);
    if (QImage* image = dc_image(src))
        return image->copy(device_rect);
    return {};
}

QRect normalized(int x, int y, int w, int h)
{
    return QRect(x, y, w, h).normalized();
}

bool same_palette(HDC a, HDC b)
{
    return palette_surface(a) && palette_surface(b) &&
           a->bitmap->picture->palette() == b->bitmap->picture->palette();
}

// A copy from a palette picture onto a 32-bit image, one to one and inside both, is written
// straight into the image's pixels: a window's paint copies the part of a view's picture it
// shows, and drawing a copy of that part in colours first would copy it twice.
bool copy_colours_straight(HDC dst, const QRect& target, HDC src, const QRect& device_source, DWORD rop)
{
    QImage* image = dc_image(dst);
    if (rop != SRCCOPY || !palette_surface(src) || palette_surface(dst) || !image ||
        image->format() != QImage::Format_RGB32 || target.size() != device_source.size() ||
        !src->bitmap->picture->entries().rect().contains(device_source))
        return false;
    const QTransform t = dc_transform(dst);
    if (t.type() > QTransform::TxTranslate)
        return false;
    const QRect device_target = t.mapRect(target);
    QRegion where = QRegion(device_target & image->rect());
    if (dst->has_clip)
        where &= dst->clip;
    if (dst->has_paint_clip)
        where &= dst->paint_clip;
    const QPoint shift = device_source.topLeft() - device_target.topLeft();
    for (const QRect& r : where)
        src->bitmap->picture->colours_into(r.translated(shift), image, r.topLeft());
    return true;
}

// A copy onto a palette picture: from a picture of the same palette entry for entry, else in
// colours, which land on the palette (a picture of the same palette keeps its true colours).
BOOL copy_into_palette(HDC dst, QPainter* p, const QRect& target, HDC src, const QRect& device_source, DWORD rop)
{
    const bool same = same_palette(src, dst);
    if (same && rop == SRCCOPY && !src->bitmap->picture->has_true_colours()) {
        const QImage entries = src->bitmap->picture->entries().copy(device_source);
        p->drawImage(target, entries);
        return TRUE;
    }
    const QImage pixels = source_pixels(src, device_source);
    if (pixels.isNull())
        return FALSE;
    draw_in_colours(dst, dc_transform(dst).mapRect(target), same, [&](QPainter* colours) {
        colours->setCompositionMode(blit_mode(rop));
        colours->drawImage(target, pixels);
    });
    return TRUE;
}

// After a fill of most of a palette picture (a drawing starting over) the true colours of the
// pixels it covered are dropped, so that what is kept stays the size of what is shown.
void filled(HDC dst, const QRect& target)
{
    if (!palette_surface(dst))
        return;
    const QRect area = dc_transform(dst).mapRect(target) & bitmap_surface(dst->bitmap).rect();
    if (qint64(area.width()) * area.height() * 2 >= qint64(bitmap_surface(dst->bitmap).width()) *
                                                       bitmap_surface(dst->bitmap).height())
        dst->bitmap->picture->drop_drawn_over();
}

BOOL blit(HDC dst, const QRect& target, HDC src, const QRect& source, DWORD rop)
{
    QPainter* p = dc_begin(dst);
    if (!p)
        return FALSE;
    if (raster_device(dst))
        p->setCompositionMode(blit_mode(rop));
    if (rop == BLACKNESS || rop == WHITENESS) {
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->fillRect(target, dc_colour(dst, rop == BLACKNESS ? RGB(0, 0, 0) : RGB(255, 255, 255)));
        filled(dst, target);
        return TRUE;
    }
    if (rop == PATCOPY || rop == PATINVERT) {
        p->fillRect(target, qt_brush(dst, dst->brush));
        if (rop == PATCOPY)
            filled(dst, target);
        return TRUE;
    }
    if (rop == DSTINVERT) {
        p->fillRect(target, Qt::white);
        return TRUE;
    }
    if (!dc_alive(src))
        return FALSE;
    QRect device_source = dc_transform(src).mapRect(source);
    if (palette_surface(dst))
        return copy_into_palette(dst, p, target, src, device_source, rop);
    if (copy_colours_straight(dst, target, src, device_source, rop))
        return TRUE;
    QImage pixels = source_pixels(src, device_source);
    if (pixels.isNull())
        return FALSE;
    p->drawImage(target, pixels);
    return TRUE;
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    return blit(hdc, normalized(x, y, width, height), nullptr, QRect(), rop);
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop)
{
    return blit(dst, normalized(x, y, width, height), src, normalized(sx, sy, width, height), rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth,
                int sheight, DWORD rop)
{
    return blit(dst, normalized(x, y, width, height), src, normalized(sx, sy, swidth, sheight), rop);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy,
                      UINT start_line, UINT lines, const void* bits, const BITMAPINFO* info, UINT)
{
    if (!info || !bits)
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int w = h.biWidth, ht = std::abs(h.biHeight);
    int bpp = h.biBitCount;
    if (w <= 0 || ht <= 0 || (bpp != 8 && bpp != 24 && bpp != 32))
        return 0;
    int stride = ((w * bpp + 31) / 32) * 4;
    QImage image(w, ht, QImage::Format_RGB32);
    const auto* data = static_cast<const uchar*>(bits);
    int colours = h.biClrUsed ? int(h.biClrUsed) : 256;
    for (int row = 0; row < ht; ++row) {
        const uchar* line = data + std::size_t(row) * stride;
        int target_row = h.biHeight > 0 ? ht - 1 - row : row;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(target_row));
        for (int col = 0; col < w; ++col) {
            if (bpp == 8) {
                int index = line[col];
                const RGBQUAD& q = info->bmiColors[index < colours ? index : 0];
                out[col] = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
            } else {
                const uchar* px = line + col * (bpp / 8);
                out[col] = qRgb(px[2], px[1], px[0]);
            }
        }
    }
    QPainter* p = dc_begin(hdc);
    if (!p)
        return 0;
    (void)start_line;
    p->drawImage(QPoint(x, y), image, QRect(sx, sy, int(width), int(height)));
    return int(lines);
}

BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              RECT* update_rect)
{
    if (!dc_alive(hdc))
        return FALSE;
    QSize size = dc_device_size(hdc);
    QRect area = scroll ? logical_rect(scroll->left, scroll->top, scroll->right, scroll->bottom)
                        : QRect(QPoint(0, 0), size);
    QRect limit = clip ? logical_rect(clip->left, clip->top, clip->right, clip->bottom) : area;
    QRect moved = area.translated(dx, dy) & limit;
    if (palette_surface(hdc)) {
        PalettePicture& picture = *hdc->bitmap->picture;
        picture.store(area.topLeft() + QPoint(dx, dy), picture.colours(area), QRegion(limit), true);
    } else if (QImage* image = dc_image(hdc)) {
        QImage pixels = image->copy(area);
        QPainter* p = dc_begin(hdc);
        if (!p)
            return FALSE;
        p->setCompositionMode(QPainter::CompositionMode_Source);
        p->setClipRect(limit, Qt::IntersectClip);
        forget_painter_config();
        p->drawImage(area.topLeft() + QPoint(dx, dy), pixels);
    } else if (hdc->widget) {
        hdc->widget->scroll(dx, dy, area);
    }
    QRegion uncovered = QRegion(limit & area) - QRegion(moved);
    if (gdi_object_alive(update) && update->kind == GdiObject::Region)
        update->region = uncovered;
    if (update_rect) {
        QRect b = uncovered.boundingRect();
        *update_rect = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    }
    return TRUE;
}

// ---- regions and clipping

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    GdiObject* o = new_object(GdiObject::Region);
    if (right > left && bottom > top)
        o->region = QRegion(QRect(left, top, right - left, bottom - top));
    return o;
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode)
{
    if (!gdi_object_alive(dst) || !gdi_object_alive(a))
        return ERROR;
    if (mode != RGN_COPY && !gdi_object_alive(b))
        return ERROR;
    switch (mode) {
    case RGN_AND: dst->region = a->region & b->region; break;
    case RGN_OR: dst->region = a->region | b->region; break;
    case RGN_XOR: dst->region = a->region ^ b->region; break;
    case RGN_DIFF: dst->region = a->region - b->region; break;
    case RGN_COPY: dst->region = a->region; break;
    default: return ERROR;
    }
    return region_kind(dst->region);
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    if (!dc_alive(hdc))
        return ERROR;
    if (!region) {
        hdc->has_clip = false;
        hdc->clip = QRegion();
        return SIMPLEREGION;
    }
    if (!gdi_object_alive(region) || region->kind != GdiObject::Region)
        return ERROR;
    hdc->has_clip = true;
    hdc->clip = region->region;
    return region_kind(hdc->clip);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    if (!dc_alive(hdc))
        return ERROR;
    QRegion r(dc_transform(hdc).mapRect(QRect(left, top, std::max(0, right - left), std::max(0, bottom - top))));
    hdc->clip = hdc->has_clip ? hdc->clip & r : r;
    hdc->has_clip = true;
    return region_kind(hdc->clip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    if (!dc_alive(hdc))
        return ERROR;
    QRegion r(dc_transform(hdc).mapRect(QRect(left, top, std::max(0, right - left), std::max(0, bottom - top))));
    QRegion base = hdc->has_clip ? hdc->clip : QRegion(QRect(QPoint(0, 0), dc_device_size(hdc)));
    hdc->clip = base - r;
    hdc->has_clip = true;
    return region_kind(hdc->clip);
}

int GetClipBox(HDC hdc, RECT* rect)
{
    if (!dc_alive(hdc) || !rect)
        return ERROR;
    QRegion area = hdc->has_clip ? hdc->clip : QRegion(QRect(QPoint(0, 0), dc_device_size(hdc)));
    if (hdc->has_paint_clip)
        area &= hdc->paint_clip;
    QRect device = area.boundingRect();
    QRect b = dc_transform(hdc).inverted().mapRect(device);
    *rect = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return hdc->has_clip ? region_kind(hdc->clip) : SIMPLEREGION;
}

// ---- window DCs

namespace {

DeviceContext* window_dc(HWND hwnd)
{
    DeviceContext* dc = new_dc(DeviceContext::Window);
    dc->hwnd = hwnd;
    dc->widget = hwnd ? window_widget(hwnd) : nullptr;
    return dc;
}

} // namespace

// The DC draws on the window's surface inside the update region, which it takes (validates).
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    QWidget* widget = window_widget(hwnd);
    if (!widget)
        return nullptr;
    DeviceContext* dc = window_dc(hwnd);
    QRegion region;
    bool erase = false;
    take_window_update(hwnd, &region, &erase);
    dc->has_paint_clip = true;
    dc->paint_clip = region;
    QRect update = region.boundingRect();
    BOOL erased = FALSE;
    if (erase)
        erased = SendMessage(hwnd, WM_ERASEBKGND, WPARAM(dc), 0) != 0;
    if (ps) {
        *ps = PAINTSTRUCT{};
        ps->hdc = dc;
        ps->fErase = erase && !erased;
        ps->rcPaint = update.isEmpty() ? RECT{0, 0, 0, 0}
                                       : RECT{update.left(), update.top(), update.right() + 1, update.bottom() + 1};
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (!ps || !dc_alive(ps->hdc))
        return FALSE;
    show_window_surface(hwnd);
    return DeleteDC(ps->hdc);
}

// A window DC draws on the window's surface: what it draws is on the window at once, and a
// raster operation drawn twice gives back the picture it was drawn on.
HDC GetDC(HWND hwnd)
{
    return window_dc(hwnd);
}

int ReleaseDC(HWND, HDC hdc)
{
    if (!dc_alive(hdc) || hdc->kind != DeviceContext::Window)
        return 0;
    return DeleteDC(hdc);
}

// ---- conversions for the window half

// Every control that shows one bitmap shows one picture: the toolkit keys what it derives from
// a picture (an icon's sizes and greyed forms) by the picture, so a copy per control would leave
// a new set behind with every window. A bitmap a DC may be drawing on is copied as it stands.
QPixmap bitmap_to_pixmap(HBITMAP bitmap)
{
    if (!gdi_object_alive(bitmap) || bitmap->kind != GdiObject::Bitmap)
        return QPixmap();
    if (bitmap->picture || bitmap->selected > 0) {
        const QImage image = bitmap_image(bitmap);
        return image.isNull() ? QPixmap() : QPixmap::fromImage(image.copy());
    }
    const QImage& image = bitmap_surface(bitmap);
    if (image.isNull())
        return QPixmap();
    if (!bitmap->shown || bitmap->shown_from != image.cacheKey()) {
        bitmap->shown = QPixmap::fromImage(image.copy());
        bitmap->shown_from = image.cacheKey();
    }
    return *bitmap->shown;
}

QBrush brush_to_qbrush(HBRUSH brush)
{
    if (!gdi_object_alive(brush) || brush->kind != GdiObject::Brush)
        return QBrush(Qt::NoBrush);
    return qt_brush(nullptr, brush);
}

QFont font_to_qfont(HFONT font)
{
    if (!gdi_object_alive(font) || font->kind != GdiObject::Font)
        return QFont();
    return qt_font(font->font);
}

HDC create_attribute_dc()
{
    return new_dc(DeviceContext::Memory);
}

void delete_attribute_dc(HDC dc)
{
    DeleteDC(dc);
}

bool erase_window_background(HWND hwnd, HDC dc)
{
    QBrush brush = window_erase_brush(hwnd);
    if (brush.style() == Qt::NoBrush || !dc_alive(dc))
        return false;
    QPainter* p = dc_begin(dc);
    if (!p)
        return false;
    p->setWorldTransform(QTransform());
    p->fillRect(QRect(QPoint(0, 0), dc_device_size(dc)), brush);
    p->setWorldTransform(dc_transform(dc));
    return true;
}

QRegion region_to_qregion(HRGN region)
{
    return gdi_object_alive(region) && region->kind == GdiObject::Region ? region->region : QRegion();
}

void set_region_from_qregion(HRGN region, const QRegion& area)
{
    if (gdi_object_alive(region) && region->kind == GdiObject::Region)
        region->region = area;
}

COLORREF dc_text_color(HDC dc) { return GetTextColor(dc); }
COLORREF dc_bk_color(HDC dc) { return GetBkColor(dc); }
int dc_bk_mode(HDC dc) { return GetBkMode(dc); }
bool dc_colors_set(HDC dc) { return dc_alive(dc) && dc->colors_set; }
