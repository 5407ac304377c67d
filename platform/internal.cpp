// Stand-ins for what the drawing half of the layer provides. They are weak, so the drawing
// half's definitions take their place when it is linked; alone, they give empty values.

#include "platform/internal.h"

#include <QApplication>
#include <QFontDatabase>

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

QFont dialog_font()
{
    QFont f = QApplication::font();
    f.setPointSize(9);
    return f;
}
