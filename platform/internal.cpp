// Stand-ins for what the drawing half of the layer provides. They are weak, so the drawing
// half's definitions take their place when it is linked; alone, they give empty values.

#include "platform/internal.h"

#include <QApplication>
#include <QFontInfo>

#include <cstdio>

#define VELM_WEAK __attribute__((weak))

VELM_WEAK QPixmap bitmap_to_pixmap(HBITMAP) { return QPixmap(); }
VELM_WEAK QPixmap icon_to_pixmap(HICON) { return QPixmap(); }
VELM_WEAK QCursor cursor_to_qcursor(HCURSOR) { return QCursor(Qt::ArrowCursor); }
VELM_WEAK QBrush brush_to_qbrush(HBRUSH) { return QBrush(); }
VELM_WEAK QFont font_to_qfont(HFONT) { return QFont(); }
VELM_WEAK HDC create_attribute_dc() { return nullptr; }
VELM_WEAK void delete_attribute_dc(HDC) {}
VELM_WEAK COLORREF dc_text_color(HDC) { return 0; }
VELM_WEAK COLORREF dc_bk_color(HDC) { return RGB(255, 255, 255); }
VELM_WEAK int dc_bk_mode(HDC) { return 0; }
VELM_WEAK bool dc_colors_set(HDC) { return false; }
VELM_WEAK QRegion region_to_qregion(HRGN) { return QRegion(); }
VELM_WEAK void set_region_from_qregion(HRGN, const QRegion&) {}
VELM_WEAK bool erase_window_background(HWND, HDC) { return false; }
VELM_WEAK HBITMAP LoadBitmap(HINSTANCE, LPCSTR) { return nullptr; }
VELM_WEAK HICON LoadIcon(HINSTANCE, LPCSTR) { return nullptr; }
VELM_WEAK int LoadString(HINSTANCE, UINT, LPSTR buffer, int size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    return 0;
}

// Every dialog is drawn in one face at one pixel size, whatever the machine's own default face
// is, so that a template's texts fit their rectangles the same way on every machine: 12 pixels
// of DejaVu Sans give base units of 7 x 14. scripts/setup installs it (fonts-dejavu-core).
const char* const dialog_font_family = "DejaVu Sans";
const int dialog_font_pixels = 12;

QFont dialog_face(int points)
{
    QFont f(QString::fromLatin1(dialog_font_family));
    f.setPixelSize(points > 0 ? (points * 96 + 36) / 72 : dialog_font_pixels);
    static bool checked = false;
    if (!checked) {
        checked = true;
        const QString found = QFontInfo(f).family();
        if (found != QString::fromLatin1(dialog_font_family))
            std::fprintf(stderr, "The dialog font \"%s\" is not installed; dialogs are drawn in \"%s\" and "
                                 "their texts may not fit.\n",
                         dialog_font_family, qPrintable(found));
    }
    return f;
}

QFont dialog_font()
{
    return dialog_face(0);
}
