#pragma once
// What the two halves of the window layer share: the widgets behind handles, the paint hook,
// text conversion, and the GDI conversions the window half needs. Not for the program.

#include "platform/types.h"

#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <string>

class QWidget;
class QPaintEvent;

// The Qt widget of a window (nullptr when dead), and the reverse (nullptr when the widget is
// no window's; a widget inside a control maps to nothing, its control's widget to the control).
QWidget* window_widget(HWND hwnd);
HWND widget_window(QWidget* widget);
// The window owning the widget or its nearest ancestor that is a window.
HWND widget_owner_window(QWidget* widget);

// While WM_PAINT is dispatched from a paintEvent of hwnd's widget, that event (BeginPaint opens
// a QPainter on window_widget(hwnd) and takes rcPaint from it); nullptr otherwise. BeginPaint of
// a window that is not painting asks for a repaint and gives a DC on nothing.
QPaintEvent* current_paint_event(HWND hwnd);
// The invalid rectangle accumulated by InvalidateRect since the last paint (client coordinates).
bool window_update_rect(HWND hwnd, RECT* rect);
// Whether the class asks for a background erase, and with which brush (nullptr: none).
HBRUSH window_background(HWND hwnd);

// Texts cross between the program (8-bit, one byte a character) and Qt as Latin-1, so every
// byte survives the round trip.
QString to_qstring(const char* text);
QString to_qstring(const char* text, int length);
std::string from_qstring(const QString& text);
inline QColor colorref_to_qcolor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF qcolor_to_colorref(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Implemented by the drawing half (the window half holds weak stand-ins that give empty
// values, so each half builds and tests alone).
QPixmap bitmap_to_pixmap(HBITMAP bitmap);
QPixmap icon_to_pixmap(HICON icon);
QCursor cursor_to_qcursor(HCURSOR cursor);
QBrush brush_to_qbrush(HBRUSH brush);       // Qt::NoBrush for a null or hollow brush
QFont font_to_qfont(HFONT font);            // QFont() for null
// A DC with no surface, handed to WM_CTLCOLOR* procedures: they set text and background
// colours on it, and the layer reads them back into the control's palette.
HDC create_attribute_dc();
void delete_attribute_dc(HDC dc);
COLORREF dc_text_color(HDC dc);
COLORREF dc_bk_color(HDC dc);
int dc_bk_mode(HDC dc);                     // TRANSPARENT or OPAQUE as the drawing half defines
bool dc_colors_set(HDC dc);                 // whether SetTextColor or SetBkColor was called

// The layer's dialog font and its base units (pixels for 4 horizontal and 8 vertical units).
QFont dialog_font();
