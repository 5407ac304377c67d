/*
 * Emulates movable memory blocks and a clipboard on top of Qt's system clipboard. Blocks are kept
 * in a registry, so a handle that was never allocated or is already freed is refused.
 * OpenClipboard takes a copy of the system clipboard's text and image. SetClipboardData changes
 * that copy and marks it changed, and CloseClipboard publishes it. Blocks and bitmaps handed out
 * by GetClipboardData are freed at the next open, empty or close.
 */
#include "platform/clipboard.h"
#include "platform/gdi_objects.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <new>
#include <unordered_set>
#include <vector>

// The bytes start zeroed and never move while the block is alive; locks counts GlobalLock calls
// not yet matched by GlobalUnlock.
struct GlobalMemory {
    std::vector<unsigned char> bytes;
    int locks = 0;
};

namespace {

// A function-local static, so the registry is built on first use.
std::unordered_set<GlobalMemory*>& live_blocks()
{
    static std::unordered_set<GlobalMemory*> set;
    return set;
}

// Handles are only looked up by pointer value, never dereferenced here, so a freed or foreign
// handle simply reads as not alive.
bool block_alive(HGLOBAL memory)
{
    return memory && live_blocks().count(memory);
}

// Requests above 2 GiB fail as if memory had run out.
constexpr std::size_t max_block = std::size_t(1) << 31;

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes)
{
    if (bytes > max_block)
        return nullptr;
    // An allocation failure is reported as a null handle instead of an exception.
    try {
        auto* m = new GlobalMemory;
        m->bytes.assign(bytes, 0);
        live_blocks().insert(m);
        return m;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* GlobalLock(HGLOBAL memory)
{
    if (!block_alive(memory))
        return nullptr;
    memory->locks++;
    // A zero-sized block still locks to a valid address.
    static unsigned char empty = 0;
    return memory->bytes.empty() ? &empty : memory->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    // Returns TRUE while the block stays locked after this call: with two locks, the first unlock
    // returns TRUE and the second FALSE.
    if (!block_alive(memory) || memory->locks == 0)
        return FALSE;
    return --memory->locks > 0;
}

std::size_t GlobalSize(HGLOBAL memory)
{
    return block_alive(memory) ? memory->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    if (!memory)
        return nullptr;
    // An unknown handle comes back unchanged to signal failure; success and a null handle both
    // return null.
    if (!block_alive(memory))
        return memory;
    live_blocks().erase(memory);
    delete memory;
    return nullptr;
}

// ---- clipboard

namespace {

// text and image are the working copy of the clipboard; changed means it was set since opening and
// is not yet published.
struct ClipboardState {
    bool open = false;
    HWND owner = nullptr;
    QString text;
    QImage image;
    bool has_text = false;
    bool has_image = false;
    bool changed = false;
    // What GetClipboardData handed out; the clipboard keeps it until it is emptied or closed,
    // and the reader copies what it needs before that.
    std::vector<HGLOBAL> blocks;
    std::vector<HBITMAP> bitmaps;
};

ClipboardState& state()
{
    static ClipboardState s;
    return s;
}

// Called at open, empty and close, so a handle from GetClipboardData is valid only until one of
// these.
void release_handed_out()
{
    ClipboardState& s = state();
    for (HGLOBAL b : s.blocks)
        GlobalFree(b);
    for (HBITMAP b : s.bitmaps)
        DeleteObject(b);
    s.blocks.clear();
    s.bitmaps.clear();
}

QClipboard* system_clipboard()
{
    return QGuiApplication::clipboard();
}

// Both formats go into one QMimeData, so text and image set in the same opening are published
// together.
void publish()
{
    ClipboardState& s = state();
    auto* data = new QMimeData;
    if (s.has_text)
        data->setText(s.text);
    if (s.has_image)
        data->setImageData(s.image);
    system_clipboard()->setMimeData(data);
    s.changed = false;
}

// Stops at the first zero or at the end of the block, whichever comes first.
std::string block_text(HGLOBAL memory)
{
    const auto* p = static_cast<const char*>(GlobalLock(memory));
    std::size_t n = GlobalSize(memory);
    std::string text(p, strnlen(p, n));
    GlobalUnlock(memory);
    return text;
}

// Other programs read bare line feeds, so CR LF pairs travel as LF.
QString text_for_system(const std::string& text)
{
    QString s = QString::fromLatin1(text.data(), int(text.size()));
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// An LF with no CR before it gains one, and existing CR LF pairs stay: "a\nb\r\nc" becomes
// "a\r\nb\r\nc".
std::string text_from_system(const QString& s)
{
    QByteArray bytes = s.toLatin1();
    std::string out;
    out.reserve(std::size_t(bytes.size()) + 16);
    for (int i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            out += '\r';
        out += bytes[i];
    }
    return out;
}

// Only uncompressed 8, 24 or 32-bit DIBs whose header, palette and rows fit in the block are read;
// anything else gives a null image.
QImage image_from_dib(HGLOBAL memory)
{
    std::size_t n = GlobalSize(memory);
    if (n < sizeof(BITMAPINFOHEADER))
        return {};
    const auto* base = static_cast<const unsigned char*>(GlobalLock(memory));
    BITMAPINFOHEADER h;
    std::memcpy(&h, base, sizeof(h));
    QImage image;
    int w = h.biWidth, ht = std::abs(h.biHeight), bpp = h.biBitCount;
    // An 8-bit DIB with biClrUsed 0 has 256 palette entries; above 8 bits there is no palette.
    std::size_t colours = bpp <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << bpp)) : 0;
    std::size_t header = h.biSize + colours * sizeof(RGBQUAD);
    // Rows are padded to 4 bytes: width 3 at 24 bits gives (72+31)/32 = 3 words, so 12 bytes.
    std::size_t stride = ((std::size_t(w) * bpp + 31) / 32) * 4;
    if (w > 0 && ht > 0 && (bpp == 8 || bpp == 24 || bpp == 32) && h.biCompression == BI_RGB &&
        header + stride * ht <= n) {
        std::vector<unsigned char> info(header);
        std::memcpy(info.data(), base, header);
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, w, ht);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SetDIBitsToDevice(dc, 0, 0, w, ht, 0, 0, 0, ht, base + header,
                          reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
        SelectObject(dc, old);
        DeleteDC(dc);
        // Copied so the image outlives the bitmap deleted next.
        image = bitmap_image(bitmap).copy();
        DeleteObject(bitmap);
    }
    GlobalUnlock(memory);
    return image;
}

// The DIB is always 32-bit, so its stride w*4 needs no padding. The positive height means the
// bottom row comes first.
HGLOBAL dib_from_image(const QImage& source)
{
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    int w = image.width(), h = image.height();
    std::size_t stride = std::size_t(w) * 4;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + stride * h);
    if (!memory)
        return nullptr;
    auto* base = static_cast<unsigned char*>(GlobalLock(memory));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = w;
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(stride * h);
    std::memcpy(base, &header, sizeof(header));
    for (int row = 0; row < h; ++row)
        std::memcpy(base + sizeof(header) + stride * (h - 1 - row), image.constScanLine(row), stride);
    GlobalUnlock(memory);
    return memory;
}

} // namespace

BOOL OpenClipboard(HWND owner)
{
    ClipboardState& s = state();
    // The same owner may reopen; another window is refused while the clipboard is open.
    if (s.open && s.owner != owner)
        return FALSE;
    release_handed_out();
    s.open = true;
    s.owner = owner;
    const QMimeData* data = system_clipboard()->mimeData();
    s.has_text = data && data->hasText();
    s.text = s.has_text ? data->text() : QString();
    s.has_image = data && data->hasImage();
    s.image = s.has_image ? qvariant_cast<QImage>(data->imageData()) : QImage();
    // Image data that does not convert to a QImage counts as no image.
    s.has_image = s.has_image && !s.image.isNull();
    s.changed = false;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& s = state();
    if (!s.open)
        return FALSE;
    // Publishes only when SetClipboardData succeeded since opening, so merely reading leaves the
    // system clipboard untouched.
    if (s.changed)
        publish();
    release_handed_out();
    s.open = false;
    s.owner = nullptr;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& s = state();
    if (!s.open)
        return FALSE;
    release_handed_out();
    s.has_text = s.has_image = false;
    s.text.clear();
    s.image = QImage();
    // The system clipboard is cleared at once, not at close.
    system_clipboard()->clear();
    s.changed = false;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    ClipboardState& s = state();
    if (!s.open || !data)
        return nullptr;
    switch (format) {
    // An empty block is rejected and stays the caller's; otherwise its text is copied and the
    // block freed.
    case CF_TEXT: {
        auto* memory = static_cast<HGLOBAL>(data);
        if (!GlobalSize(memory))
            return nullptr;
        s.text = text_for_system(block_text(memory));
        s.has_text = true;
        GlobalFree(memory);
        break;
    }
    case CF_BITMAP: {
        auto bitmap = static_cast<HBITMAP>(data);
        const QImage image = bitmap_image(bitmap);
        if (image.isNull())
            return nullptr;
        s.image = image.copy();
        s.has_image = true;
        // Ownership passed to the clipboard, so the bitmap is deleted once its image is copied.
        DeleteObject(bitmap);
        break;
    }
    case CF_DIB: {
        auto* memory = static_cast<HGLOBAL>(data);
        QImage image = image_from_dib(memory);
        if (image.isNull())
            return nullptr;
        s.image = image;
        s.has_image = true;
        GlobalFree(memory);
        break;
    }
    default: return nullptr;
    }
    // Makes CloseClipboard publish, and makes IsClipboardFormatAvailable answer from the working
    // copy.
    s.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    ClipboardState& s = state();
    if (!s.open)
        return nullptr;
    switch (format) {
    case CF_TEXT: {
        if (!s.has_text)
            return nullptr;
        // Each call makes a new block, held in blocks until the clipboard is emptied, closed or
        // reopened.
        std::string text = text_from_system(s.text);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        if (!memory)
            return nullptr;
        std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        s.blocks.push_back(memory);
        return memory;
    }
    case CF_BITMAP: {
        if (!s.has_image)
            return nullptr;
        HBITMAP bitmap = bitmap_from_image(s.image);
        if (bitmap)
            s.bitmaps.push_back(bitmap);
        return bitmap;
    }
    case CF_DIB: {
        if (!s.has_image)
            return nullptr;
        HGLOBAL memory = dib_from_image(s.image);
        if (memory)
            s.blocks.push_back(memory);
        return memory;
    }
    default: return nullptr;
    }
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    ClipboardState& s = state();
    // Unpublished changes are answered from the working copy; otherwise the system clipboard is
    // asked directly, even when the clipboard is not open.
    if (s.open && s.changed)
        return format == CF_TEXT ? s.has_text : (format == CF_BITMAP || format == CF_DIB) && s.has_image;
    const QMimeData* data = system_clipboard()->mimeData();
    if (!data)
        return FALSE;
    if (format == CF_TEXT)
        return data->hasText();
    if (format == CF_BITMAP || format == CF_DIB)
        return data->hasImage();
    return FALSE;
}

HWND GetOpenClipboardWindow()
{
    return state().open ? state().owner : nullptr;
}
