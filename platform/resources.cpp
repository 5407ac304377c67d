/*
 * Loads the program's bitmaps, icons and cursors from the Qt resource tree (folders "bitmaps",
 * "icons" and "cursors", each picture as .png or .bmp) and hands them out as handles. Decoded
 * images are cached by folder and name, and icon, cursor and raw-resource objects sit in maps
 * keyed by name for the whole program, so a handle stays valid and the destroy and free calls do
 * nothing. SetCursor records the current cursor and shows it either as an application-wide
 * override (the wait cursor) or on the widget under the capture or the mouse. FindResource,
 * LoadResource and LockResource expose a bitmap as a packed device-independent bitmap, built on
 * its first load.
 */
#include "platform/resources.h"
#include "platform/gdi_objects.h"
#include "platform/internal.h"
#include "platform/window.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QStyle>

#include <cstring>

#include <map>
#include <memory>
#include <string>

// The wait flag makes SetCursor show this cursor as an application override rather than on one
// widget.
struct CursorObject {
    std::string name;
    QCursor cursor;
    bool wait = false;
};

struct IconObject {
    std::string name;
    QPixmap pixmap;
};

namespace {

// Integer ids become their decimal text, so id 101 and the name "101" share one key; null gives an
// empty name, which every loader treats as missing.
std::string resource_name(LPCSTR name)
{
    if (!name)
        return {};
    if (IS_INTRESOURCE(name))
        return std::to_string(RESOURCE_ID(name));
    return name;
}

// The file of a picture of the resources, or an empty path when there is none.
QString resource_path(const char* folder, const std::string& name)
{
    if (name.empty())
        return {};
    // The .png is tried first, so it wins when both files exist.
    for (const char* ext : {".png", ".bmp"}) {
        QString path = QString(":/%1/%2%3").arg(folder, QString::fromStdString(name), ext);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

// Each picture is decoded once: the toolbars load their strips again whenever the active child
// changes. The images are shared, so a caller's copy costs nothing until it is changed.
QImage resource_image(const char* folder, const std::string& name)
{
    if (name.empty())
        return {};
    // Failed lookups are stored too, as null images, so a missing picture is searched for only
    // once.
    static std::map<std::string, QImage> decoded;
    const std::string key = std::string(folder) + "/" + name;
    if (auto it = decoded.find(key); it != decoded.end())
        return it->second;
    const QString path = resource_path(folder, name);
    QImage image = path.isEmpty() ? QImage() : QImage(path);
    decoded.emplace(key, image);
    return image;
}

struct SystemCursor {
    LPCSTR id;
    Qt::CursorShape shape;
    const char* name;
};

const SystemCursor* system_cursor(LPCSTR id)
{
    // The name is the cache key for a standard cursor and is what cursor_name reports.
    static const SystemCursor table[] = {
        {IDC_ARROW, Qt::ArrowCursor, "IDC_ARROW"},       {IDC_IBEAM, Qt::IBeamCursor, "IDC_IBEAM"},
        {IDC_WAIT, Qt::WaitCursor, "IDC_WAIT"},          {IDC_CROSS, Qt::CrossCursor, "IDC_CROSS"},
        {IDC_UPARROW, Qt::UpArrowCursor, "IDC_UPARROW"}, {IDC_SIZENWSE, Qt::SizeFDiagCursor, "IDC_SIZENWSE"},
        {IDC_SIZENESW, Qt::SizeBDiagCursor, "IDC_SIZENESW"}, {IDC_SIZEWE, Qt::SizeHorCursor, "IDC_SIZEWE"},
        {IDC_SIZENS, Qt::SizeVerCursor, "IDC_SIZENS"},   {IDC_SIZEALL, Qt::SizeAllCursor, "IDC_SIZEALL"},
        {IDC_NO, Qt::ForbiddenCursor, "IDC_NO"},         {IDC_HAND, Qt::PointingHandCursor, "IDC_HAND"},
        {IDC_APPSTARTING, Qt::BusyCursor, "IDC_APPSTARTING"}, {IDC_HELP, Qt::WhatsThisCursor, "IDC_HELP"},
    };
    for (const SystemCursor& c : table)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Cursors and icons are loaded once and shared, as the program's resources are.
std::map<std::string, std::unique_ptr<CursorObject>>& cursors()
{
    // Each object is held by unique_ptr, so its address, which is the handle, stays fixed while
    // the map changes.
    static std::map<std::string, std::unique_ptr<CursorObject>> map;
    return map;
}

std::map<std::string, std::unique_ptr<IconObject>>& icons()
{
    static std::map<std::string, std::unique_ptr<IconObject>> map;
    return map;
}

// GetCursor reports this even when no QApplication exists; wait_override records whether an
// override cursor is pushed, so that SetCursor pops exactly the one it pushed.
HCURSOR current_cursor = nullptr;
bool wait_override = false;

QCursor cursor_from_image(const QImage& image)
{
    bool okx = false, oky = false;
    // Without both hotspot texts the hotspot is the centre: a 32 by 32 image gets 16, 16.
    int hx = image.text("hotspot_x").toInt(&okx);
    int hy = image.text("hotspot_y").toInt(&oky);
    if (!okx || !oky) {
        hx = image.width() / 2;
        hy = image.height() / 2;
    }
    return QCursor(QPixmap::fromImage(image), hx, hy);
}

QPixmap system_icon(LPCSTR id)
{
    QStyle* style = QApplication::style();
    // Any other id gives the information icon; without a style the pixmap is null, and LoadIcon
    // then fails.
    QStyle::StandardPixmap which = QStyle::SP_MessageBoxInformation;
    if (id == IDI_ERROR)
        which = QStyle::SP_MessageBoxCritical;
    else if (id == IDI_QUESTION)
        which = QStyle::SP_MessageBoxQuestion;
    else if (id == IDI_WARNING)
        which = QStyle::SP_MessageBoxWarning;
    else if (id == IDI_APPLICATION)
        which = QStyle::SP_TitleBarMenuButton;
    return style ? style->standardIcon(which).pixmap(32, 32) : QPixmap();
}

} // namespace

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name)
{
    // Its size is read now, its picture when it is first shown.
    const std::string key = resource_name(name);
    const QString path = resource_path("bitmaps", key);
    if (path.isEmpty())
        return nullptr;
    // Only the file's header is read here; the capture of key by value lets the picture be decoded
    // later, when it is first shown.
    const QSize size = QImageReader(path).size();
    return bitmap_to_load(size, [key] { return resource_image("bitmaps", key); });
}

HICON LoadIcon(HINSTANCE module, LPCSTR name)
{
    // Ids 30101 to 30105 with no module are drawn from the Qt style, and the "system:" prefix
    // keeps them apart from a resource icon with the same number.
    bool system = !module && IS_INTRESOURCE(name) && RESOURCE_ID(name) >= 30101 && RESOURCE_ID(name) <= 30105;
    std::string key = (system ? "system:" : "") + resource_name(name);
    // operator[] creates an empty slot, which is erased on failure so a null entry is never
    // returned later.
    auto& slot = icons()[key];
    if (slot)
        return slot.get();
    QPixmap pixmap = system ? system_icon(name) : QPixmap::fromImage(resource_image("icons", resource_name(name)));
    if (pixmap.isNull()) {
        icons().erase(key);
        return nullptr;
    }
    slot = std::make_unique<IconObject>(IconObject{key, pixmap});
    return slot.get();
}

HCURSOR LoadCursor(HINSTANCE module, LPCSTR name)
{
    // With a module, even the standard cursor ids are looked up as resource files.
    const SystemCursor* sys = module ? nullptr : system_cursor(name);
    std::string key = sys ? sys->name : resource_name(name);
    auto& slot = cursors()[key];
    if (slot)
        return slot.get();
    if (sys) {
        // Only a standard cursor of the Qt wait shape becomes an override cursor.
        slot = std::make_unique<CursorObject>(CursorObject{key, QCursor(sys->shape), sys->shape == Qt::WaitCursor});
        return slot.get();
    }
    QImage image = resource_image("cursors", key);
    if (image.isNull()) {
        cursors().erase(key);
        return nullptr;
    }
    slot = std::make_unique<CursorObject>(CursorObject{key, cursor_from_image(image), false});
    return slot.get();
}

// The caches own every object, so these only report whether a handle was passed.
BOOL DestroyIcon(HICON icon) { return icon != nullptr; }
BOOL DestroyCursor(HCURSOR cursor) { return cursor != nullptr; }

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = current_cursor;
    current_cursor = cursor;
    // Without a QApplication only the record changes, as there are no widgets to show a cursor on.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return old;
    // A pushed override is always popped first, so moving from the wait cursor to any other, or to
    // null, removes the busy cursor.
    if (wait_override) {
        QApplication::restoreOverrideCursor();
        wait_override = false;
    }
    if (!cursor)
        return old;
    if (cursor->wait) {
        QApplication::setOverrideCursor(cursor->cursor);
        wait_override = true;
        return old;
    }
    // Any other cursor shows over the window that has the mouse, until it is set again.
    HWND under = GetCapture() ? GetCapture() : mouse_window();
    QWidget* target = under ? window_widget(under) : QApplication::widgetAt(QCursor::pos());
    if (target)
        target->setCursor(cursor->cursor);
    return old;
}

HCURSOR GetCursor() { return current_cursor; }

const char* cursor_name(HCURSOR cursor) { return cursor ? cursor->name.c_str() : ""; }

QPixmap icon_to_pixmap(HICON icon)
{
    return icon ? icon->pixmap : QPixmap();
}

QCursor cursor_to_qcursor(HCURSOR cursor)
{
    return cursor ? cursor->cursor : QCursor(Qt::ArrowCursor);
}

// ---- raw bitmap resources

struct ResourceObject {
    std::string name;
    QImage image;
    HGLOBAL data = nullptr; // packed once, kept for the life of the program
};

namespace {

std::map<std::string, std::unique_ptr<ResourceObject>>& raw_resources()
{
    static std::map<std::string, std::unique_ptr<ResourceObject>> map;
    return map;
}

} // namespace

HGLOBAL pack_dib(const QImage& source)
{
    if (source.isNull())
        return nullptr;
    // An indexed image with a palette keeps 8 bits per pixel and its colour table; anything else
    // is converted to 24-bit RGB with no table.
    bool indexed = source.format() == QImage::Format_Indexed8 && source.colorCount() > 0;
    QImage image = indexed ? source : source.convertToFormat(QImage::Format_RGB888);
    int w = image.width(), h = image.height();
    int colours = indexed ? image.colorCount() : 0;
    int bpp = indexed ? 8 : 24;
    // Each row is rounded up to a whole number of 4-byte words: width 10 at 24 bits gives (240 +
    // 31) / 32 = 8 words, so 32 bytes.
    std::size_t stride = ((std::size_t(w) * bpp + 31) / 32) * 4;
    std::size_t header = sizeof(BITMAPINFOHEADER) + std::size_t(colours) * sizeof(RGBQUAD);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, header + stride * h);
    if (!memory)
        return nullptr;
    auto* base = static_cast<unsigned char*>(GlobalLock(memory));
    BITMAPINFOHEADER bih{};
    bih.biSize = sizeof bih;
    bih.biWidth = w;
    // A positive height means the rows are stored bottom-up, which is why row 0 is written into
    // the last line of the block.
    bih.biHeight = h;
    bih.biPlanes = 1;
    bih.biBitCount = WORD(bpp);
    bih.biCompression = BI_RGB;
    bih.biSizeImage = DWORD(stride * h);
    bih.biClrUsed = DWORD(colours);
    std::memcpy(base, &bih, sizeof bih);
    auto* table = reinterpret_cast<RGBQUAD*>(base + sizeof bih);
    for (int i = 0; i < colours; ++i) {
        QRgb c = image.color(i);
        // The table entries are in blue, green, red, reserved order.
        table[i] = RGBQUAD{BYTE(qBlue(c)), BYTE(qGreen(c)), BYTE(qRed(c)), 0};
    }
    for (int row = 0; row < h; ++row) {
        unsigned char* out = base + header + stride * std::size_t(h - 1 - row);
        const uchar* in = image.constScanLine(row);
        if (indexed) {
            std::memcpy(out, in, std::size_t(w));
            continue;
        }
        for (int x = 0; x < w; ++x) {
            // Red and blue swap places, because RGB888 stores red first and the packed bitmap
            // stores blue first.
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    GlobalUnlock(memory);
    return memory;
}

HRSRC FindResource(HINSTANCE, LPCSTR name, LPCSTR type)
{
    // Only bitmaps can be found; any other type answers null.
    if (type != RT_BITMAP)
        return nullptr;
    std::string key = resource_name(name);
    auto& slot = raw_resources()[key];
    if (slot)
        return slot.get();
    QImage image = resource_image("bitmaps", key);
    if (image.isNull()) {
        raw_resources().erase(key);
        return nullptr;
    }
    slot = std::make_unique<ResourceObject>(ResourceObject{key, image, nullptr});
    return slot.get();
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource)
{
    if (!resource)
        return nullptr;
    // The block is packed on the first load and then reused by every later call.
    if (!resource->data)
        resource->data = pack_dib(resource->image);
    return resource->data;
}

void* LockResource(HGLOBAL data)
{
    void* p = GlobalLock(data);
    GlobalUnlock(data); // a resource stays where it is; the lock count does not matter
    return p;
}

DWORD SizeofResource(HINSTANCE module, HRSRC resource)
{
    // The size covers the whole packed block: header, colour table and pixel rows.
    return resource ? DWORD(GlobalSize(LoadResource(module, resource))) : 0;
}

// Resources live as long as the program.
BOOL FreeResource(HGLOBAL)
{
    return FALSE;
}
