// The static control: text, frames, bitmaps and icons on a label that lays its text out as the
// system's static does.

#include "platform/controls_internal.h"

#include <QLabel>
#include <QPainter>

// The label is looked up as a plain QLabel, so these messages work on any label widget the window
// holds.
LRESULT static_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* label = widget_as<QLabel>(hwnd);
    switch (msg) {
    case WM_SETTEXT:
        // The window record always gets the text; the label shows it only for statics that are not
        // images, so an image static keeps its picture.
        set_window_record_text(hwnd, lp_text(lParam));
        if (label && (style_of(hwnd) & SS_TYPEMASK) != SS_BITMAP && (style_of(hwnd) & SS_TYPEMASK) != SS_ICON)
            label->setText(to_qstring(lp_text(lParam)));
        return TRUE;
    // STM_SETICON carries the icon in wParam. STM_SETIMAGE carries the handle in lParam and its
    // kind in wParam, and any kind but IMAGE_ICON is taken as a bitmap. The raw handle is kept in
    // the velm_image property, and the one held before is returned.
    case STM_SETIMAGE:
    case STM_SETICON: {
        LONG_PTR old = label ? LONG_PTR(label->property("velm_image").value<quintptr>()) : 0;
        QPixmap pm = (msg == STM_SETICON || wParam == IMAGE_ICON) ? icon_to_pixmap(HICON(msg == STM_SETICON ? wParam : lParam))
                                                                  : bitmap_to_pixmap(HBITMAP(lParam));
        if (label)
            label->setPixmap(pm);
        if (label)
            label->setProperty("velm_image", QVariant::fromValue(quintptr(msg == STM_SETICON ? wParam : lParam)));
        return old;
    }
    case STM_GETIMAGE:
    case STM_GETICON:
        return label ? LRESULT(label->property("velm_image").value<quintptr>()) : 0;
    // A click notifies only with SS_NOTIFY, and the message is taken either way.
    case WM_LBUTTONDOWN:
        if (style_of(hwnd) & SS_NOTIFY)
            notify_parent(hwnd, STN_CLICKED);
        return 0;
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}
namespace {

// A text static lays its text out as Win32 does: from the top of its rectangle, broken at
// words unless SS_LEFTNOWORDWRAP, "&" marking the next letter as the mnemonic ("&&" an "&")
// unless SS_NOPREFIX, cut off at the rectangle; a disabled static is drawn grey.
int static_text_flags(DWORD style)
{
    const DWORD type = style & SS_TYPEMASK;
    int flags = Qt::AlignTop;
    flags |= type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT)
        flags |= Qt::TextWordWrap;
    else
        flags |= Qt::TextSingleLine;
    if (style & SS_CENTERIMAGE)
        flags = (flags & ~Qt::AlignTop) | Qt::AlignVCenter;
    if (!(style & SS_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    return flags;
}

// These types are drawn by StaticLabel's own text painting; every other type, frames and images
// among them, is drawn by QLabel.
bool is_text_static(DWORD style)
{
    const DWORD type = style & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
           type == SS_LEFTNOWORDWRAP;
}

class StaticLabel : public QLabel {
public:
    StaticLabel(HWND hwnd, QWidget* parent) : QLabel(parent), hwnd_(hwnd) {}
    // Measures the text as it would be painted, with an empty rectangle for non-text statics and
    // for empty text.
    QRect text_bounds() const
    {
        const DWORD style = style_of(hwnd_);
        if (!is_text_static(style) || text().isEmpty())
            return QRect();
        QRect room = contentsRect();
        // A tall room measures the whole wrapped text, even where it runs past the label's height.
        room.setHeight(1 << 20);
        // Vertical centring is removed so the bounds always start at the top of the contents.
        const int flags = static_text_flags(style) & ~Qt::AlignVCenter;
        return QFontMetrics(font()).boundingRect(room, flags | Qt::AlignTop, text());
    }

protected:
    // Text is painted here, not by QLabel, so the alignment, wrapping and mnemonics follow the
    // static's style as it is now.
    void paintEvent(QPaintEvent* e) override
    {
        const DWORD style = style_of(hwnd_);
        if (!is_text_static(style)) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        // The disabled colour group gives the grey of a disabled static.
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        p.setPen(palette().color(group, foregroundRole()));
        p.setFont(font());
        p.setClipRect(contentsRect());
        p.drawText(contentsRect(), static_text_flags(style), text());
    }

private:
    HWND hwnd_;
};

} // namespace

// The QLabel alignment, wrap setting and pixmap made here serve the types QLabel paints; text
// types use them only through text() and contentsRect().
QWidget* make_static(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* label = new StaticLabel(hwnd, parent);
    DWORD type = DWORD(cs.style) & SS_TYPEMASK;
    Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop;
    if (type == SS_CENTER)
        a = Qt::AlignHCenter | Qt::AlignTop;
    if (type == SS_RIGHT)
        a = Qt::AlignRight | Qt::AlignTop;
    if (cs.style & SS_CENTERIMAGE)
        a = (a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    label->setAlignment(a);
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    label->setTextFormat(Qt::PlainText);
    // Any of the edge styles gives a sunken panel; a black or etched frame type then replaces it
    // with a plain box.
    if (cs.dwExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE) || (cs.style & SS_SUNKEN))
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (type == SS_BLACKFRAME || type == SS_ETCHEDFRAME)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    if (type == SS_BITMAP || type == SS_ICON) {
        HBITMAP bm = nullptr;
        HICON icon = nullptr;
        // An image static loads its picture by the window name from the creating instance. An
        // empty name, or a load that fails, leaves the label blank.
        if (cs.lpszName && *cs.lpszName) {
            if (type == SS_BITMAP)
                bm = LoadBitmap(cs.hInstance, cs.lpszName);
            else
                icon = LoadIcon(cs.hInstance, cs.lpszName);
        }
        if (bm)
            label->setPixmap(bitmap_to_pixmap(bm));
        if (icon)
            label->setPixmap(icon_to_pixmap(icon));
    } else {
        label->setText(to_qstring(cs.lpszName));
    }
    label->setFocusPolicy(Qt::NoFocus);
    attach_widget(hwnd, label, nullptr);
    if (cs.style & WS_VISIBLE)
        label->show();
    return label;
}

// Gives an empty rectangle when the window's widget is not a StaticLabel.
QRect static_text_bounds(HWND hwnd)
{
    auto* label = dynamic_cast<StaticLabel*>(window_widget(hwnd));
    return label ? label->text_bounds() : QRect();
}
