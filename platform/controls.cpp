// The system control classes on Qt widgets. Each class procedure answers the control's
// messages, sends its notifications to the parent, and hands input to the widget.

#include "platform/controls.h"

#include "platform/gdi.h"
#include "platform/internal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyleOptionProgressBar>
#include <QStylePainter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <map>
#include <tuple>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <class T>
T* widget_as(HWND hwnd)
{
    return qobject_cast<T*>(window_widget(hwnd));
}

template <class D>
D* data_of(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w ? dynamic_cast<D*>(w->data.get()) : nullptr;
}

DWORD style_of(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w ? w->style : 0;
}

LRESULT copy_text(const std::string& s, WPARAM size, LPARAM buffer)
{
    auto* buf = reinterpret_cast<char*>(buffer);
    if (!buf || int(size) <= 0)
        return 0;
    int n = std::min<int>(int(s.size()), int(size) - 1);
    std::memcpy(buf, s.data(), size_t(n));
    buf[n] = '\0';
    return n;
}

const char* lp_text(LPARAM lParam)
{
    return lParam ? reinterpret_cast<const char*>(lParam) : "";
}

// What every control does with the messages it has no own answer for.
LRESULT control_default(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if ((msg == WM_KEYDOWN && wParam == VK_F1) || (msg == WM_SYSKEYDOWN && wParam == VK_F4))
        return DefWindowProc(hwnd, msg, wParam, lParam);
    // A control that takes the focus takes it on the press, before it acts on it.
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
        QWidget* w = window_widget(hwnd);
        if (w && (w->focusPolicy() & Qt::ClickFocus) && w->isEnabled() && GetFocus() != hwnd)
            SetFocus(hwnd);
    }
    if (replay_control_input(hwnd, msg, wParam, lParam))
        return 0;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Text kept in the Window record and shown by the widget.
void set_window_record_text(HWND hwnd, const char* text)
{
    if (Window* w = live_window(hwnd))
        w->text = text ? text : "";
}

QWidget* place(QWidget* widget, const CREATESTRUCT& cs)
{
    if (cs.style & WS_VISIBLE)
        widget->show();
    if (!(cs.style & WS_TABSTOP) && !qobject_cast<QLineEdit*>(widget) && !qobject_cast<QPlainTextEdit*>(widget))
        widget->setFocusPolicy(Qt::ClickFocus);
    return widget;
}

// Calls back when the watched widget changes size (the parts of composite controls follow).
class ResizeHook : public QObject {
public:
    ResizeHook(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show)
            f_();
        return false;
    }

private:
    std::function<void()> f_;
};

// ---- Static ------------------------------------------------------------------------------
LRESULT static_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* label = widget_as<QLabel>(hwnd);
    switch (msg) {
    case WM_SETTEXT:
        set_window_record_text(hwnd, lp_text(lParam));
        if (label && (style_of(hwnd) & SS_TYPEMASK) != SS_BITMAP && (style_of(hwnd) & SS_TYPEMASK) != SS_ICON)
            label->setText(to_qstring(lp_text(lParam)));
        return TRUE;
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
    case WM_LBUTTONDOWN:
        if (style_of(hwnd) & SS_NOTIFY)
            notify_parent(hwnd, STN_CLICKED);
        return 0;
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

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

bool is_text_static(DWORD style)
{
    const DWORD type = style & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
           type == SS_LEFTNOWORDWRAP;
}

class StaticLabel : public QLabel {
public:
    StaticLabel(HWND hwnd, QWidget* parent) : QLabel(parent), hwnd_(hwnd) {}
    QRect text_bounds() const
    {
        const DWORD style = style_of(hwnd_);
        if (!is_text_static(style) || text().isEmpty())
            return QRect();
        QRect room = contentsRect();
        room.setHeight(1 << 20);
        const int flags = static_text_flags(style) & ~Qt::AlignVCenter;
        return QFontMetrics(font()).boundingRect(room, flags | Qt::AlignTop, text());
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        const DWORD style = style_of(hwnd_);
        if (!is_text_static(style)) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        p.setPen(palette().color(group, foregroundRole()));
        p.setFont(font());
        p.setClipRect(contentsRect());
        p.drawText(contentsRect(), static_text_flags(style), text());
    }

private:
    HWND hwnd_;
};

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
    if (cs.dwExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE) || (cs.style & SS_SUNKEN))
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (type == SS_BLACKFRAME || type == SS_ETCHEDFRAME)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    if (type == SS_BITMAP || type == SS_ICON) {
        HBITMAP bm = nullptr;
        HICON icon = nullptr;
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

} // namespace

QRect static_text_bounds(HWND hwnd)
{
    auto* label = dynamic_cast<StaticLabel*>(window_widget(hwnd));
    return label ? label->text_bounds() : QRect();
}

namespace {

// ---- Button --------------------------------------------------------------------------------
DWORD button_type(HWND hwnd)
{
    return style_of(hwnd) & BS_TYPEMASK;
}

bool is_auto_radio(HWND hwnd)
{
    return button_type(hwnd) == BS_AUTORADIOBUTTON;
}

// A check box or radio button that the program, not the click, sets.
template <class Base>
class ManualButton : public Base {
public:
    ManualButton(bool automatic, QWidget* parent) : Base(parent), automatic_(automatic) {}

protected:
    void nextCheckState() override
    {
        if (automatic_)
            Base::nextCheckState();
    }

private:
    bool automatic_;
};

// An owner-drawn button: its parent draws it, asked with WM_DRAWITEM at every paint.
class OwnerDrawButton : public QPushButton {
public:
    OwnerDrawButton(HWND hwnd, QWidget* parent) : QPushButton(parent), hwnd_(hwnd) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        Window* w = live_window(hwnd_);
        if (!w || !w->child)
            return;
        push_paint_event(hwnd_, e);
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd_, &ps);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = UINT(w->id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (isDown() ? ODS_SELECTED : 0) | (isEnabled() ? 0 : ODS_DISABLED) | (hasFocus() ? ODS_FOCUS : 0);
        dis.hwndItem = hwnd_;
        dis.hDC = dc;
        dis.rcItem = RECT{0, 0, width(), height()};
        SendMessage(w->parent, WM_DRAWITEM, WPARAM(w->id), LPARAM(&dis));
        EndPaint(hwnd_, &ps);
        pop_paint_event();
        if (QImage* surface = window_surface_image(hwnd_)) {
            QPainter p(this);
            p.drawImage(e->rect(), *surface, e->rect());
        }
    }

private:
    HWND hwnd_;
};

// The radio buttons of a group run from a WS_GROUP control to the next one.
std::vector<HWND> radio_group(HWND hwnd)
{
    Window* w = live_window(hwnd);
    Window* p = w ? live_window(w->parent) : nullptr;
    if (!p)
        return {};
    auto& c = p->children;
    auto it = std::find(c.begin(), c.end(), w);
    auto first = it;
    while (first != c.begin() && !((*first)->style & WS_GROUP))
        --first;
    std::vector<HWND> out;
    for (auto k = first; k != c.end(); ++k) {
        if (k != first && ((*k)->style & WS_GROUP))
            break;
        if (live_window(*k) && (*k)->class_name == WC_BUTTON) {
            DWORD t = (*k)->style & BS_TYPEMASK;
            if (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON)
                out.push_back(*k);
        }
    }
    return out;
}

void check_auto_radio(HWND hwnd)
{
    for (HWND r : radio_group(hwnd))
        if (auto* b = widget_as<QAbstractButton>(r))
            if (r != hwnd && is_auto_radio(r))
                b->setChecked(false);
    if (auto* b = widget_as<QAbstractButton>(hwnd))
        b->setChecked(true);
}

LRESULT button_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* b = widget_as<QAbstractButton>(hwnd);
    auto* box = widget_as<QGroupBox>(hwnd);
    switch (msg) {
    case WM_SETTEXT:
        set_window_record_text(hwnd, lp_text(lParam));
        if (b)
            b->setText(to_qstring(lp_text(lParam)));
        if (box)
            box->setTitle(to_qstring(lp_text(lParam)));
        return TRUE;
    case BM_GETCHECK: {
        auto* cb = qobject_cast<QCheckBox*>(b);
        if (cb && cb->checkState() == Qt::PartiallyChecked)
            return BST_INDETERMINATE;
        return b && b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    }
    case BM_SETCHECK:
        if (b && b->isCheckable()) {
            QSignalBlocker block(b);
            if (auto* cb = qobject_cast<QCheckBox*>(b); cb && wParam == BST_INDETERMINATE)
                cb->setCheckState(Qt::PartiallyChecked);
            else
                b->setChecked(wParam == BST_CHECKED);
        }
        return 0;
    case BM_GETSTATE: {
        LRESULT s = SendMessage(hwnd, BM_GETCHECK, 0, 0);
        if (b && b->isDown())
            s |= BST_PUSHED;
        if (b && b->hasFocus())
            s |= BST_FOCUS;
        return s;
    }
    case BM_SETSTATE:
        if (b)
            b->setDown(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        Window* w = live_window(hwnd);
        w->style = (w->style & ~0xFFFFu) | DWORD(wParam & 0xFFFF);
        if (auto* pb = qobject_cast<QPushButton*>(b))
            pb->setDefault((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return 0;
    }
    case BM_CLICK:
        if (b && b->isEnabled())
            b->click();
        return 0;
    case BM_SETIMAGE: {
        LONG_PTR old = b ? LONG_PTR(b->property("velm_image").value<quintptr>()) : 0;
        if (b) {
            QPixmap pm = wParam == IMAGE_ICON ? icon_to_pixmap(HICON(lParam)) : bitmap_to_pixmap(HBITMAP(lParam));
            b->setIcon(QIcon(pm));
            b->setIconSize(pm.size());
            b->setProperty("velm_image", QVariant::fromValue(quintptr(lParam)));
        }
        return old;
    }
    case BM_GETIMAGE:
        return b ? LRESULT(b->property("velm_image").value<quintptr>()) : 0;
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_button(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    DWORD type = DWORD(cs.style) & BS_TYPEMASK;
    QString text = to_qstring(cs.lpszName);
    QWidget* widget = nullptr;
    QAbstractButton* button = nullptr;
    switch (type) {
    case BS_GROUPBOX: {
        auto* g = new QGroupBox(text, parent);
        g->setFocusPolicy(Qt::NoFocus);
        widget = g;
        break;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* c = new ManualButton<QCheckBox>(type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE, parent);
        c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        button = c;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* r = new ManualButton<QRadioButton>(false, parent);
        r->setAutoExclusive(false);
        button = r;
        break;
    }
    default: {
        auto* p = type == BS_OWNERDRAW ? new OwnerDrawButton(hwnd, parent) : new QPushButton(parent);
        p->setAutoDefault(false);
        p->setDefault(type == BS_DEFPUSHBUTTON);
        button = p;
        break;
    }
    }
    if (button) {
        button->setText(text);
        button->setCheckable(type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW);
        QObject::connect(button, &QAbstractButton::clicked, [hwnd]() {
            if (is_auto_radio(hwnd))
                check_auto_radio(hwnd);
            notify_parent(hwnd, BN_CLICKED);
        });
        widget = button;
    }
    attach_widget(hwnd, widget, nullptr);
    return place(widget, cs);
}

// ---- Edit ----------------------------------------------------------------------------------
struct EditData : ControlData {
    int limit = 0;      // 0: the default limit
    bool multi = false;
};

std::string first_line(const std::string& s)
{
    size_t n = s.find_first_of("\r\n");
    return n == std::string::npos ? s : s.substr(0, n);
}

std::string to_crlf(const QString& text)
{
    std::string in = from_qstring(text);
    std::string out;
    out.reserve(in.size() + in.size() / 16);
    for (char c : in) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

QString from_crlf(const char* text)
{
    QString s = to_qstring(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

std::string edit_text(HWND hwnd)
{
    if (auto* line = widget_as<QLineEdit>(hwnd))
        return from_qstring(line->text());
    if (auto* plain = widget_as<QPlainTextEdit>(hwnd))
        return to_crlf(plain->toPlainText());
    return {};
}

void edit_get_sel(HWND hwnd, int* start, int* end)
{
    *start = *end = 0;
    if (auto* line = widget_as<QLineEdit>(hwnd)) {
        if (line->hasSelectedText()) {
            *start = line->selectionStart();
            *end = line->selectionEnd();
        } else {
            *start = *end = line->cursorPosition();
        }
    } else if (auto* plain = widget_as<QPlainTextEdit>(hwnd)) {
        QTextCursor c = plain->textCursor();
        *start = c.selectionStart();
        *end = c.selectionEnd();
    }
}

void edit_set_sel(HWND hwnd, int start, int end)
{
    if (auto* line = widget_as<QLineEdit>(hwnd)) {
        int len = int(line->text().size());
        if (start < 0) {
            line->deselect();
            return;
        }
        if (end < 0 || end > len)
            end = len;
        start = std::min(start, len);
        if (start == end) {
            line->setCursorPosition(start);
            return;
        }
        // The caret ends at 'end', as EM_SETSEL leaves it.
        line->setSelection(start, end - start);
    } else if (auto* plain = widget_as<QPlainTextEdit>(hwnd)) {
        QTextCursor c = plain->textCursor();
        int len = int(plain->toPlainText().size());
        if (start < 0) {
            c.clearSelection();
        } else {
            if (end < 0 || end > len)
                end = len;
            c.setPosition(std::min(start, len));
            c.setPosition(end, QTextCursor::KeepAnchor);
        }
        plain->setTextCursor(c);
    }
}

void edit_replace_sel(HWND hwnd, const char* text)
{
    if (auto* line = widget_as<QLineEdit>(hwnd)) {
        line->insert(to_qstring(first_line(text ? text : "").c_str()));
        return;
    }
    if (auto* plain = widget_as<QPlainTextEdit>(hwnd))
        plain->insertPlainText(from_crlf(text));
}

void edit_set_text(HWND hwnd, const char* text)
{
    if (auto* line = widget_as<QLineEdit>(hwnd)) {
        line->setText(to_qstring(first_line(text ? text : "").c_str()));
        line->setCursorPosition(0);
        line->setModified(false);
        return;
    }
    if (auto* plain = widget_as<QPlainTextEdit>(hwnd))
        plain->setPlainText(from_crlf(text));
}

LRESULT edit_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* line = widget_as<QLineEdit>(hwnd);
    auto* plain = widget_as<QPlainTextEdit>(hwnd);
    switch (msg) {
    case WM_SETTEXT:
        edit_set_text(hwnd, lp_text(lParam));
        return TRUE;
    case WM_GETTEXT:
        return copy_text(edit_text(hwnd), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return LRESULT(edit_text(hwnd).size());
    case EM_LIMITTEXT: {
        auto* d = data_of<EditData>(hwnd);
        d->limit = int(wParam);
        if (line)
            line->setMaxLength(wParam ? int(wParam) : 32767);
        return 0;
    }
    case EM_GETLIMITTEXT: {
        auto* d = data_of<EditData>(hwnd);
        return d && d->limit ? d->limit : (line ? 32767 : 65535);
    }
    case EM_GETSEL: {
        int s, e;
        edit_get_sel(hwnd, &s, &e);
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = DWORD(s);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = DWORD(e);
        return MAKELONG(WORD(s), WORD(e));
    }
    case EM_SETSEL:
        edit_set_sel(hwnd, int(intptr_t(wParam)), int(lParam));
        return 0;
    case EM_REPLACESEL:
        edit_replace_sel(hwnd, lp_text(lParam));
        return 0;
    case EM_GETMODIFY:
        return line ? line->isModified() : plain ? plain->document()->isModified() : 0;
    case EM_SETMODIFY:
        if (line)
            line->setModified(wParam != 0);
        if (plain)
            plain->document()->setModified(wParam != 0);
        return 0;
    case EM_SETREADONLY:
        if (line)
            line->setReadOnly(wParam != 0);
        if (plain)
            plain->setReadOnly(wParam != 0);
        return TRUE;
    case EM_GETLINECOUNT:
        return plain ? plain->document()->blockCount() : 1;
    case EM_CANUNDO:
        return line ? line->isUndoAvailable() : plain ? plain->document()->isUndoAvailable() : 0;
    case EM_UNDO:
    case WM_UNDO:
        if (line)
            line->undo();
        if (plain)
            plain->undo();
        return TRUE;
    case EM_SCROLLCARET:
        if (plain)
            plain->ensureCursorVisible();
        return TRUE;
    case WM_COPY:
        if (line)
            line->copy();
        if (plain)
            plain->copy();
        return 0;
    case WM_CUT:
        if (line && !line->isReadOnly())
            line->cut();
        if (plain && !plain->isReadOnly())
            plain->cut();
        return 0;
    case WM_CLEAR:
        if (line && !line->isReadOnly())
            line->del();
        if (plain && !plain->isReadOnly())
            plain->textCursor().removeSelectedText();
        return 0;
    case WM_PASTE: {
        if ((line && line->isReadOnly()) || (plain && plain->isReadOnly()))
            return 0;
        std::string clip = from_qstring(QGuiApplication::clipboard()->text());
        edit_replace_sel(hwnd, clip.c_str());
        return 0;
    }
    case WM_SETFOCUS:
        notify_parent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notify_parent(hwnd, EN_KILLFOCUS);
        return 0;
    // The clipboard keys go through the clipboard messages, which a subclass may take over;
    // and so a pasted text reaches a single line only through WM_PASTE, first line alone.
    case WM_CHAR:
        switch (wParam) {
        case 3: SendMessage(hwnd, WM_COPY, 0, 0); return 0;
        case 22: SendMessage(hwnd, WM_PASTE, 0, 0); return 0;
        case 24: SendMessage(hwnd, WM_CUT, 0, 0); return 0;
        case 26: SendMessage(hwnd, WM_UNDO, 0, 0); return 0;
        default: return control_default(hwnd, msg, wParam, lParam);
        }
    case WM_KEYDOWN: {
        bool shift = GetKeyState(VK_SHIFT) < 0;
        bool ctrl = GetKeyState(VK_CONTROL) < 0;
        if (wParam == VK_INSERT && (shift || ctrl)) {
            SendMessage(hwnd, shift ? WM_PASTE : WM_COPY, 0, 0);
            return 0;
        }
        if (wParam == VK_DELETE && shift) {
            SendMessage(hwnd, WM_CUT, 0, 0);
            return 0;
        }
        return control_default(hwnd, msg, wParam, lParam);
    }
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_edit(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto data = std::make_unique<EditData>();
    DWORD s = DWORD(cs.style);
    QWidget* widget = nullptr;
    if (s & ES_MULTILINE) {
        auto* plain = new QPlainTextEdit(parent);
        plain->setLineWrapMode((s & WS_HSCROLL) || (s & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                                          : QPlainTextEdit::WidgetWidth);
        plain->setVerticalScrollBarPolicy((s & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        plain->setHorizontalScrollBarPolicy((s & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        plain->setReadOnly(s & ES_READONLY);
        plain->setTabChangesFocus(true);
        plain->setPlainText(from_crlf(cs.lpszName));
        QObject::connect(plain, &QPlainTextEdit::textChanged, [hwnd]() { notify_parent(hwnd, EN_CHANGE); });
        data->multi = true;
        widget = plain;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame((s & WS_BORDER) || (cs.dwExStyle & WS_EX_CLIENTEDGE));
        line->setReadOnly(s & ES_READONLY);
        if (s & ES_PASSWORD)
            line->setEchoMode(QLineEdit::Password);
        if (s & ES_CENTER)
            line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        if (s & ES_RIGHT)
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->setText(to_qstring(first_line(cs.lpszName ? cs.lpszName : "").c_str()));
        line->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(line, &QLineEdit::textChanged, [hwnd, line](const QString& t) {
            // Whatever way a line break came in (a drop, a paste), it goes.
            qsizetype cut = t.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
            if (cut >= 0) {
                QSignalBlocker block(line);
                line->setText(t.left(cut));
            }
            Window* w = live_window(hwnd);
            DWORD st = w ? w->style : 0;
            if (st & (ES_UPPERCASE | ES_LOWERCASE)) {
                QString conv = (st & ES_UPPERCASE) ? line->text().toUpper() : line->text().toLower();
                if (conv != line->text()) {
                    int pos = line->cursorPosition();
                    QSignalBlocker block(line);
                    line->setText(conv);
                    line->setCursorPosition(pos);
                }
            }
            notify_parent(hwnd, EN_CHANGE);
        });
        widget = line;
    }
    widget->setFocusPolicy((s & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    attach_widget(hwnd, widget, nullptr);
    live_window(hwnd)->data = std::move(data);
    if (s & WS_VISIBLE)
        widget->show();
    return widget;
}

// ---- Lists shared by ComboBox and ListBox ------------------------------------------------------
// Sorted lists insert in case-blind order; FINDSTRING matches a prefix, case-blind, from the item
// after 'start' round to the top.
int sorted_position(const QStringList& items, const QString& text)
{
    int i = 0;
    while (i < items.size() && QString::compare(items[i], text, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

LRESULT find_in(const QStringList& items, int start, const char* text, bool exact)
{
    QString t = to_qstring(text);
    int n = int(items.size());
    for (int k = 1; k <= n; ++k) {
        int i = (start + k + n) % n;
        if (start < 0)
            i = k - 1;
        bool hit = exact ? QString::compare(items[i], t, Qt::CaseInsensitive) == 0
                         : items[i].startsWith(t, Qt::CaseInsensitive);
        if (hit)
            return i;
    }
    return -1;
}

// ---- ComboBox -----------------------------------------------------------------------------------
QStringList combo_items(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

LRESULT combo_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* c = widget_as<QComboBox>(hwnd);
    if (!c)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    int count = c->count();
    int index = int(intptr_t(wParam));
    switch (msg) {
    case CB_ADDSTRING: {
        QSignalBlocker block(c);
        QString t = to_qstring(lp_text(lParam));
        int at = (style_of(hwnd) & CBS_SORT) ? sorted_position(combo_items(c), t) : count;
        c->insertItem(at, t);
        if (c->isEditable() && count == 0)
            c->setCurrentIndex(-1);
        return at;
    }
    case CB_INSERTSTRING: {
        QSignalBlocker block(c);
        int at = index < 0 || index > count ? count : index;
        c->insertItem(at, to_qstring(lp_text(lParam)));
        return at;
    }
    case CB_DELETESTRING: {
        if (index < 0 || index >= count)
            return CB_ERR;
        QSignalBlocker block(c);
        c->removeItem(index);
        return c->count();
    }
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL:
        return c->currentIndex();
    case CB_SETCURSEL: {
        QSignalBlocker block(c);
        if (index < 0 || index >= count) {
            c->setCurrentIndex(-1);
            return CB_ERR;
        }
        c->setCurrentIndex(index);
        return index;
    }
    case CB_RESETCONTENT: {
        QSignalBlocker block(c);
        c->clear();
        return 0;
    }
    case CB_GETLBTEXT:
        if (index < 0 || index >= count)
            return CB_ERR;
        std::strcpy(reinterpret_cast<char*>(lParam), from_qstring(c->itemText(index)).c_str());
        return c->itemText(index).size();
    case CB_GETLBTEXTLEN:
        return index < 0 || index >= count ? CB_ERR : c->itemText(index).size();
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return find_in(combo_items(c), index, lp_text(lParam), msg == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        LRESULT i = find_in(combo_items(c), index, lp_text(lParam), false);
        if (i >= 0) {
            QSignalBlocker block(c);
            c->setCurrentIndex(int(i));
        }
        return i;
    }
    case CB_SETITEMDATA:
        if (index < 0 || index >= count)
            return CB_ERR;
        c->setItemData(index, QVariant::fromValue(qlonglong(lParam)));
        return TRUE;
    case CB_GETITEMDATA:
        return index < 0 || index >= count ? CB_ERR : LRESULT(c->itemData(index).toLongLong());
    case CB_SHOWDROPDOWN:
        if (wParam)
            c->showPopup();
        else
            c->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->view() && c->view()->isVisible();
    case CB_LIMITTEXT:
        if (c->lineEdit())
            c->lineEdit()->setMaxLength(wParam ? int(wParam) : 32767);
        return TRUE;
    case WM_SETTEXT:
        if (c->isEditable()) {
            QSignalBlocker block(c);
            c->setEditText(to_qstring(lp_text(lParam)));
            return TRUE;
        }
        return CB_ERR;
    case WM_GETTEXT:
        return copy_text(from_qstring(c->currentText()), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return c->currentText().size();
    case WM_SETFOCUS:
        notify_parent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notify_parent(hwnd, CBN_KILLFOCUS);
        return 0;
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_combo(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* c = new QComboBox(parent);
    DWORD type = DWORD(cs.style) & 0x3;
    c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(std::max(1, (cs.cy > 0 ? cs.cy : 100) / 16));
    QObject::connect(c, &QComboBox::currentIndexChanged, [hwnd](int) { notify_parent(hwnd, CBN_SELCHANGE); });
    QObject::connect(c, &QComboBox::activated, [hwnd](int) { notify_parent(hwnd, CBN_SELENDOK); });
    if (c->isEditable())
        QObject::connect(c, &QComboBox::editTextChanged, [hwnd](const QString&) { notify_parent(hwnd, CBN_EDITCHANGE); });
    if (c->lineEdit())
        c->setFocusProxy(c->lineEdit());
    c->setFocusPolicy((cs.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    attach_widget(hwnd, c, nullptr);
    if (cs.style & WS_VISIBLE)
        c->show();
    return c;
}

// The list's height in the template includes the drop-down list; the box keeps its own height.
void fit_combo_height(HWND hwnd)
{
    if (auto* c = widget_as<QComboBox>(hwnd))
        c->resize(c->width(), c->sizeHint().height());
}

// ---- ListBox -------------------------------------------------------------------------------------
QStringList list_items(QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

LRESULT listbox_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* l = widget_as<QListWidget>(hwnd);
    if (!l)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    int count = l->count();
    int index = int(intptr_t(wParam));
    switch (msg) {
    case LB_ADDSTRING: {
        QSignalBlocker block(l);
        QString t = to_qstring(lp_text(lParam));
        int at = (style_of(hwnd) & LBS_SORT) ? sorted_position(list_items(l), t) : count;
        l->insertItem(at, t);
        return at;
    }
    case LB_INSERTSTRING: {
        QSignalBlocker block(l);
        int at = index < 0 || index > count ? count : index;
        l->insertItem(at, to_qstring(lp_text(lParam)));
        return at;
    }
    case LB_DELETESTRING:
        if (index < 0 || index >= count)
            return LB_ERR;
        delete l->takeItem(index);
        return l->count();
    case LB_RESETCONTENT: {
        QSignalBlocker block(l);
        l->clear();
        return 0;
    }
    case LB_GETCOUNT:
        return count;
    case LB_GETCURSEL:
        return l->currentRow();
    case LB_SETCURSEL: {
        QSignalBlocker block(l);
        if (index < 0 || index >= count) {
            l->setCurrentRow(-1);
            l->clearSelection();
            return index < 0 ? 0 : LB_ERR;
        }
        l->setCurrentRow(index);
        return index;
    }
    case LB_SETSEL: {
        int at = int(lParam);
        QSignalBlocker block(l);
        for (int i = 0; i < count; ++i)
            if (at == -1 || i == at)
                l->item(i)->setSelected(wParam != 0);
        return 0;
    }
    case LB_GETSEL:
        return index >= 0 && index < count ? l->item(index)->isSelected() : LB_ERR;
    case LB_GETSELCOUNT:
        return l->selectedItems().size();
    case LB_GETSELITEMS: {
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        for (int i = 0; i < count && n < index; ++i)
            if (l->item(i)->isSelected())
                out[n++] = i;
        return n;
    }
    case LB_GETTEXT:
        if (index < 0 || index >= count)
            return LB_ERR;
        std::strcpy(reinterpret_cast<char*>(lParam), from_qstring(l->item(index)->text()).c_str());
        return l->item(index)->text().size();
    case LB_GETTEXTLEN:
        return index < 0 || index >= count ? LB_ERR : l->item(index)->text().size();
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return find_in(list_items(l), index, lp_text(lParam), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        LRESULT i = find_in(list_items(l), index, lp_text(lParam), false);
        if (i >= 0) {
            QSignalBlocker block(l);
            l->setCurrentRow(int(i));
        }
        return i;
    }
    case LB_GETTOPINDEX:
        return std::max(0, l->row(l->itemAt(2, 2)));
    case LB_SETTOPINDEX:
        if (index >= 0 && index < count)
            l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
        return 0;
    case LB_SETITEMDATA:
        if (index < 0 || index >= count)
            return LB_ERR;
        l->item(index)->setData(Qt::UserRole, QVariant::fromValue(qlonglong(lParam)));
        return TRUE;
    case LB_GETITEMDATA:
        return index < 0 || index >= count ? LB_ERR : LRESULT(l->item(index)->data(Qt::UserRole).toLongLong());
    case WM_SETFOCUS:
        if (style_of(hwnd) & LBS_NOTIFY)
            notify_parent(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (style_of(hwnd) & LBS_NOTIFY)
            notify_parent(hwnd, LBN_KILLFOCUS);
        return 0;
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_listbox(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* l = new QListWidget(parent);
    DWORD s = DWORD(cs.style);
    if (s & LBS_EXTENDEDSEL)
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (s & LBS_MULTIPLESEL)
        l->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setVerticalScrollBarPolicy((s & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (s & LBS_NOTIFY) {
        QObject::connect(l, &QListWidget::currentRowChanged, [hwnd](int) { notify_parent(hwnd, LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, [hwnd](QListWidgetItem*) { notify_parent(hwnd, LBN_DBLCLK); });
    }
    l->setFocusPolicy((s & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    attach_widget(hwnd, l, nullptr);
    if (s & WS_VISIBLE)
        l->show();
    return l;
}

// ---- Scrollbar -------------------------------------------------------------------------------
// The bar keeps the program's nMin, nMax and nPage; Qt's range is the positions a thumb can take.
struct ScrollData : ControlData {
    SCROLLINFO info{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
    bool vertical = false;
};

void apply_scroll_info(QScrollBar* bar, ScrollData* d)
{
    QSignalBlocker block(bar);
    int page = int(d->info.nPage);
    int top = d->info.nMax - std::max(page - 1, 0);
    bar->setRange(d->info.nMin, std::max(d->info.nMin, top));
    bar->setPageStep(std::max(page, 1));
    bar->setValue(d->info.nPos);
    bar->setSliderPosition(d->info.nPos);
}

void clamp_pos(ScrollData* d)
{
    int page = int(d->info.nPage);
    int top = std::max(d->info.nMin, d->info.nMax - std::max(page - 1, 0));
    d->info.nPos = std::clamp(d->info.nPos, d->info.nMin, top);
}

int set_scroll(QScrollBar* bar, ScrollData* d, const SCROLLINFO* si)
{
    if (si->fMask & SIF_RANGE) {
        d->info.nMin = si->nMin;
        d->info.nMax = si->nMax;
    }
    if (si->fMask & SIF_PAGE)
        d->info.nPage = si->nPage;
    if (si->fMask & SIF_POS)
        d->info.nPos = si->nPos;
    clamp_pos(d);
    apply_scroll_info(bar, d);
    return d->info.nPos;
}

void get_scroll(QScrollBar* bar, ScrollData* d, SCROLLINFO* si)
{
    if (si->fMask & SIF_RANGE) {
        si->nMin = d->info.nMin;
        si->nMax = d->info.nMax;
    }
    if (si->fMask & SIF_PAGE)
        si->nPage = d->info.nPage;
    if (si->fMask & SIF_POS)
        si->nPos = d->info.nPos;
    if (si->fMask & SIF_TRACKPOS)
        si->nTrackPos = bar->sliderPosition();
}

LRESULT scrollbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* bar = widget_as<QScrollBar>(hwnd);
    auto* d = data_of<ScrollData>(hwnd);
    if (!bar || !d)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case SBM_SETPOS: {
        int old = d->info.nPos;
        d->info.nPos = int(wParam);
        clamp_pos(d);
        apply_scroll_info(bar, d);
        return old;
    }
    case SBM_GETPOS:
        return d->info.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
        d->info.nMin = int(wParam);
        d->info.nMax = int(lParam);
        clamp_pos(d);
        apply_scroll_info(bar, d);
        return d->info.nPos;
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = d->info.nMin;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = d->info.nMax;
        return 0;
    case SBM_SETSCROLLINFO:
        return set_scroll(bar, d, reinterpret_cast<const SCROLLINFO*>(lParam));
    case SBM_GETSCROLLINFO:
        get_scroll(bar, d, reinterpret_cast<SCROLLINFO*>(lParam));
        return TRUE;
    case SBM_ENABLE_ARROWS:
        bar->setEnabled(wParam != ESB_DISABLE_BOTH);
        return TRUE;
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

void send_scroll(HWND bar_hwnd, bool vertical, WORD code, int pos)
{
    Window* w = live_window(bar_hwnd);
    if (!w || !w->child)
        return;
    bool own_bar = w->widget && w->widget->property("velm_window_bar").toBool();
    SendMessage(w->parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(pos)),
                own_bar ? 0 : LPARAM(bar_hwnd));
}

WORD slider_action_code(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return SB_ENDSCROLL;
    }
}

QWidget* make_scrollbar(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto data = std::make_unique<ScrollData>();
    data->vertical = (cs.style & SBS_VERT) != 0;
    bool vertical = data->vertical;
    auto* bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    bar->setTracking(false);
    bar->setFocusPolicy(Qt::NoFocus);
    // The bar does not move by itself: every action is reported and the program sets the
    // position. Only the dragged thumb follows the mouse, reported at each move (the bar does
    // not track, so its actions leave the drag out) and at the release.
    QObject::connect(bar, &QAbstractSlider::sliderMoved, [hwnd, vertical](int pos) {
        send_scroll(hwnd, vertical, SB_THUMBTRACK, pos);
    });
    QObject::connect(bar, &QAbstractSlider::actionTriggered, [hwnd, bar, vertical](int action) {
        WORD code = slider_action_code(action);
        if (code == SB_THUMBTRACK)
            return;
        auto* d = data_of<ScrollData>(hwnd);
        if (d)
            bar->setSliderPosition(d->info.nPos);
        send_scroll(hwnd, vertical, code, 0);
        send_scroll(hwnd, vertical, SB_ENDSCROLL, 0);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, [hwnd, bar, vertical]() {
        int pos = bar->sliderPosition();
        send_scroll(hwnd, vertical, SB_THUMBPOSITION, pos);
        send_scroll(hwnd, vertical, SB_ENDSCROLL, 0);
        if (auto* d = data_of<ScrollData>(hwnd))
            apply_scroll_info(bar, d);
    });
    attach_widget(hwnd, bar, nullptr);
    apply_scroll_info(bar, data.get());
    live_window(hwnd)->data = std::move(data);
    if (cs.style & WS_VISIBLE)
        bar->show();
    return bar;
}

// ---- Progress bar --------------------------------------------------------------------------
// A position change repaints only the part of the bar that changed, when the loop next paints,
// as the system's bar does, and at most once a frame: QProgressBar repaints the whole bar at
// once, and a long operation that steps and polls the bar often spends more time painting it
// than working.
class ProgressBar : public QProgressBar {
public:
    explicit ProgressBar(QWidget* parent) : QProgressBar(parent)
    {
        frame_.setSingleShot(true);
        QObject::connect(&frame_, &QTimer::timeout, this, [this] { paint_later(); });
    }
    int position() const { return pos_; }
    // Clamps to the range and marks what the new position changes; answers the old position.
    int move_to(int pos)
    {
        const int old = pos_;
        pos_ = std::clamp(pos, minimum(), maximum());
        if (pos_ != old)
            invalidate(changed_between(old, pos_));
        return old;
    }
    void set_bounds(int low, int high)
    {
        setRange(low, high);
        pos_ = std::clamp(pos_, minimum(), maximum());
        invalidate(rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        since_paint_.start();
        QStylePainter painter(this);
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        option.progress = pos_;
        painter.drawControl(QStyle::CE_ProgressBar, option);
    }

private:
    // The style draws the filled part's end (its rounded corners and outline) within a few
    // pixels of where the fill stops; every column further in looks the same at any position.
    static constexpr int end_reach = 6;
    // A screen shows a new picture about this often; changes within one frame share a paint.
    static constexpr int frame_ms = 16;

    QRect changed_between(int a, int b)
    {
        const int low = minimum(), high = maximum();
        // A bar that starts or ends full or empty is drawn differently as a whole.
        if (high <= low || a == low || a == high || b == low || b == high || orientation() != Qt::Horizontal)
            return rect();
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        const QRect inside = style()->subElementRect(QStyle::SE_ProgressBarContents, &option, this);
        auto end_of = [&](int v) {
            return inside.left() + int((qint64(v) - low) * inside.width() / (qint64(high) - low));
        };
        const int x0 = std::min(end_of(a), end_of(b)) - end_reach;
        const int x1 = std::max(end_of(a), end_of(b)) + end_reach;
        return QRect(x0, 0, x1 - x0 + 1, height());
    }
    void invalidate(const QRect& r)
    {
        pending_ |= r;
        if (frame_.isActive())
            return;
        const qint64 wait = since_paint_.isValid() ? frame_ms - since_paint_.elapsed() : 0;
        if (wait > 0)
            frame_.start(int(wait));
        else
            paint_later();
    }
    void paint_later()
    {
        update(pending_);
        pending_ = QRect();
    }
    int pos_ = 0;
    QRect pending_;
    QElapsedTimer since_paint_;
    QTimer frame_;
};

struct ProgressData : ControlData {
    int step = 10;
};

LRESULT progress_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* p = dynamic_cast<ProgressBar*>(window_widget(hwnd));
    auto* d = data_of<ProgressData>(hwnd);
    if (!p || !d)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    const int old = p->position();
    switch (msg) {
    case PBM_SETRANGE: {
        LRESULT before = MAKELONG(WORD(p->minimum()), WORD(p->maximum()));
        p->set_bounds(int(LOWORD(uintptr_t(lParam))), int(HIWORD(uintptr_t(lParam))));
        return before;
    }
    case PBM_SETRANGE32: {
        LRESULT before = MAKELONG(WORD(p->minimum()), WORD(p->maximum()));
        p->set_bounds(int(intptr_t(wParam)), int(lParam));
        return before;
    }
    case PBM_GETRANGE:
        return wParam ? p->minimum() : p->maximum();
    case PBM_SETPOS:
        return p->move_to(int(intptr_t(wParam)));
    case PBM_DELTAPOS:
        return p->move_to(old + int(intptr_t(wParam)));
    case PBM_SETSTEP: {
        int before = d->step;
        d->step = int(intptr_t(wParam));
        return before;
    }
    case PBM_STEPIT: {
        int next = old + d->step;
        // Past the end the bar starts over from the beginning.
        if (next > p->maximum())
            next = p->minimum() + (next - p->maximum());
        if (next < p->minimum())
            next = p->maximum() - (p->minimum() - next);
        return p->move_to(next);
    }
    case PBM_GETPOS:
        return old;
    case PBM_SETBARCOLOR: {
        QPalette pal = p->palette();
        pal.setColor(QPalette::Highlight, colorref_to_qcolor(COLORREF(lParam)));
        p->setPalette(pal);
        return 0;
    }
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_progress(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* p = new ProgressBar(parent);
    p->set_bounds(0, 100);
    p->setTextVisible(false);
    p->setFocusPolicy(Qt::NoFocus);
    attach_widget(hwnd, p, nullptr);
    live_window(hwnd)->data = std::make_unique<ProgressData>();
    if (cs.style & WS_VISIBLE)
        p->show();
    return p;
}

// ---- Trackbar -------------------------------------------------------------------------------
// The owner hears of every move the user makes: the dragged thumb as TB_THUMBTRACK and, at the
// release, TB_THUMBPOSITION; a click in the groove and the keys by their codes; each move ends
// with TB_ENDTRACK. The program's own TBM_SETPOS is not reported.
struct TrackbarData : ControlData {
    bool pressed = false;    // the left button went down on the trackbar and is still down
};

// The keys move the thumb as their codes say: left and up toward the start, right and down
// toward the end, a page at a time with Page Up and Page Down, to the ends with Home and End.
struct TrackbarKey {
    int vk;
    WORD code;
};
constexpr TrackbarKey trackbar_keys[] = {
    {VK_LEFT, TB_LINEUP},   {VK_UP, TB_LINEUP},   {VK_RIGHT, TB_LINEDOWN}, {VK_DOWN, TB_LINEDOWN},
    {VK_PRIOR, TB_PAGEUP},  {VK_NEXT, TB_PAGEDOWN}, {VK_HOME, TB_TOP},     {VK_END, TB_BOTTOM},
};

const TrackbarKey* trackbar_key(WPARAM vk)
{
    for (const TrackbarKey& k : trackbar_keys)
        if (WPARAM(k.vk) == vk)
            return &k;
    return nullptr;
}

int trackbar_key_target(const QSlider* s, WORD code)
{
    switch (code) {
    case TB_LINEUP: return s->value() - s->singleStep();
    case TB_LINEDOWN: return s->value() + s->singleStep();
    case TB_PAGEUP: return s->value() - s->pageStep();
    case TB_PAGEDOWN: return s->value() + s->pageStep();
    case TB_TOP: return s->minimum();
    default: return s->maximum();
    }
}

// The position travels with the thumb codes only; for the others the owner reads TBM_GETPOS.
void send_track(HWND hwnd, bool vertical, WORD code, int pos)
{
    const bool thumb = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    send_scroll(hwnd, vertical, code, thumb ? pos : 0);
}

// The keys are the trackbar's own, so that they move it as their codes say; TB_ENDTRACK comes
// when the key is let go.
LRESULT trackbar_keys_proc(HWND hwnd, QSlider* s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const TrackbarKey* key = trackbar_key(wParam);
    if (!key)
        return control_default(hwnd, msg, wParam, lParam);
    const bool vertical = s->orientation() == Qt::Vertical;
    if (msg == WM_KEYUP) {
        send_track(hwnd, vertical, TB_ENDTRACK, 0);
        return 0;
    }
    s->setValue(std::clamp(trackbar_key_target(s, key->code), s->minimum(), s->maximum()));
    send_track(hwnd, vertical, key->code, s->value());
    return 0;
}

// The mouse acts through the slider itself; a press that pages in the groove gives no release
// of the thumb, so the end of that move is told here.
LRESULT trackbar_mouse(HWND hwnd, QSlider* s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* d = data_of<TrackbarData>(hwnd);
    const bool thumb_was_down = s->isSliderDown();
    LRESULT r = control_default(hwnd, msg, wParam, lParam);
    if (!d || !live_window(hwnd))
        return r;
    if (msg != WM_LBUTTONUP) {
        d->pressed = true;
        return r;
    }
    if (d->pressed && !thumb_was_down)
        send_track(hwnd, s->orientation() == Qt::Vertical, TB_ENDTRACK, 0);
    d->pressed = false;
    return r;
}

// The slider reports only actionTriggered and sliderReleased, which the program's own settings
// (TBM_SETPOS, TBM_SETRANGE ...) never give: those are not reported.
LRESULT trackbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* s = widget_as<QSlider>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP: return trackbar_keys_proc(hwnd, s, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: return trackbar_mouse(hwnd, s, msg, wParam, lParam);
    case TBM_GETPOS: return s->value();
    case TBM_GETRANGEMIN: return s->minimum();
    case TBM_GETRANGEMAX: return s->maximum();
    case TBM_SETPOS: s->setValue(int(lParam)); return 0;
    case TBM_SETRANGE:
        s->setRange(int(int16_t(LOWORD(uintptr_t(lParam)))), int(int16_t(HIWORD(uintptr_t(lParam)))));
        s->setPageStep(std::max(1, (s->maximum() - s->minimum()) / 5));
        return 0;
    case TBM_SETRANGEMIN: s->setMinimum(int(lParam)); return 0;
    case TBM_SETRANGEMAX: s->setMaximum(int(lParam)); return 0;
    case TBM_SETPAGESIZE: { int o = s->pageStep(); s->setPageStep(int(lParam)); return o; }
    case TBM_GETPAGESIZE: return s->pageStep();
    case TBM_SETLINESIZE: { int o = s->singleStep(); s->setSingleStep(int(lParam)); return o; }
    case TBM_SETTICFREQ: s->setTickInterval(int(wParam)); return 0;
    case TBM_SETTHUMBLENGTH:
    case TBM_SETTIC: return TRUE;
    default: return control_default(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_trackbar(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    bool vertical = cs.style & TBS_VERT;
    auto* s = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    s->setRange(0, 100);
    s->setPageStep(20);
    s->setSingleStep(1);
    if (cs.style & TBS_AUTOTICKS) {
        s->setTickInterval(1);
        s->setTickPosition((cs.style & TBS_BOTH) ? QSlider::TicksBothSides
                           : (cs.style & TBS_TOP) ? QSlider::TicksAbove : QSlider::TicksBelow);
    }
    s->setFocusPolicy((cs.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(s, &QAbstractSlider::actionTriggered, [hwnd, s, vertical](int action) {
        WORD code = slider_action_code(action);
        if (code == SB_ENDSCROLL)
            return;
        // The slider has its new position already; the value follows before the parent hears
        // of it, so TBM_GETPOS in the handler reads the new place.
        {
            QSignalBlocker block(s);
            s->setValue(s->sliderPosition());
        }
        send_track(hwnd, vertical, code == SB_THUMBTRACK ? TB_THUMBTRACK : code, s->sliderPosition());
    });
    QObject::connect(s, &QAbstractSlider::sliderReleased, [hwnd, s, vertical]() {
        send_track(hwnd, vertical, TB_THUMBPOSITION, s->sliderPosition());
        send_track(hwnd, vertical, TB_ENDTRACK, 0);
    });
    attach_widget(hwnd, s, nullptr);
    live_window(hwnd)->data = std::make_unique<TrackbarData>();
    if (cs.style & WS_VISIBLE)
        s->show();
    return s;
}

// ---- Up-down --------------------------------------------------------------------------------
struct UpDownData : ControlData {
    int lower = 100;    // as the control starts: the up arrow moves toward 'upper'
    int upper = 0;
    int pos = 0;
    HWND buddy = nullptr;
};

void updown_show_pos(HWND hwnd, UpDownData* d)
{
    Window* w = live_window(hwnd);
    if (!d->buddy || !(w->style & UDS_SETBUDDYINT))
        return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", d->pos);
    SetWindowText(d->buddy, buf);
}

// The buddy's text is read back first, as the control does before it steps.
bool updown_read_buddy(UpDownData* d)
{
    if (!d->buddy)
        return true;
    char buf[64];
    GetWindowText(d->buddy, buf, sizeof buf);
    char* end = nullptr;
    long v = std::strtol(buf, &end, 10);
    if (end == buf)
        return false;
    d->pos = int(v);
    return true;
}

void updown_step(HWND hwnd, int direction)
{
    auto* d = data_of<UpDownData>(hwnd);
    Window* w = live_window(hwnd);
    if (!d || !w)
        return;
    if (w->style & UDS_SETBUDDYINT)
        updown_read_buddy(d);
    int delta = d->upper >= d->lower ? direction : -direction;
    NMUPDOWN nm{};
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = d->pos;
    nm.iDelta = delta;
    if (notify_parent_nmhdr(hwnd, &nm.hdr))
        return;
    int lo = std::min(d->lower, d->upper);
    int hi = std::max(d->lower, d->upper);
    int next = d->pos + nm.iDelta;
    if (next > hi)
        next = (w->style & UDS_WRAP) ? lo : hi;
    if (next < lo)
        next = (w->style & UDS_WRAP) ? hi : lo;
    d->pos = next;
    updown_show_pos(hwnd, d);
    if (w->child)
        SendMessage(w->parent, (w->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                    MAKEWPARAM(SB_THUMBPOSITION, WORD(int16_t(d->pos))), LPARAM(hwnd));
}

LRESULT updown_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* d = data_of<UpDownData>(hwnd);
    if (!d)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case UDM_SETRANGE:
        d->upper = int(int16_t(LOWORD(uintptr_t(lParam))));
        d->lower = int(int16_t(HIWORD(uintptr_t(lParam))));
        return 0;
    case UDM_SETRANGE32:
        d->lower = int(intptr_t(wParam));
        d->upper = int(lParam);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(WORD(d->upper), WORD(d->lower));
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = d->lower;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = d->upper;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = d->pos;
        int v = msg == UDM_SETPOS ? int(int16_t(LOWORD(uintptr_t(lParam)))) : int(lParam);
        d->pos = std::clamp(v, std::min(d->lower, d->upper), std::max(d->lower, d->upper));
        updown_show_pos(hwnd, d);
        return old;
    }
    case UDM_GETPOS: {
        bool ok = (style_of(hwnd) & UDS_SETBUDDYINT) ? updown_read_buddy(d) : true;
        return MAKELONG(WORD(int16_t(d->pos)), WORD(ok ? 0 : 1));
    }
    case UDM_GETPOS32:
        return d->pos;
    case UDM_SETBUDDY: {
        HWND old = d->buddy;
        d->buddy = HWND(wParam);
        updown_show_pos(hwnd, d);
        return LRESULT(old);
    }
    case UDM_GETBUDDY:
        return LRESULT(d->buddy);
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_updown(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* box = new QWidget(parent);
    bool horizontal = cs.style & UDS_HORZ;
    auto* up = new QToolButton(box);
    auto* down = new QToolButton(box);
    up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    up->setObjectName("up");
    down->setObjectName("down");
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    QObject::connect(up, &QToolButton::clicked, [hwnd]() { updown_step(hwnd, +1); });
    QObject::connect(down, &QToolButton::clicked, [hwnd]() { updown_step(hwnd, -1); });
    box->setFocusPolicy(Qt::NoFocus);
    attach_widget(hwnd, box, nullptr);
    auto layout_buttons = [box, up, down, horizontal]() {
        if (horizontal) {
            up->setGeometry(box->width() / 2, 0, box->width() - box->width() / 2, box->height());
            down->setGeometry(0, 0, box->width() / 2, box->height());
        } else {
            up->setGeometry(0, 0, box->width(), box->height() / 2);
            down->setGeometry(0, box->height() / 2, box->width(), box->height() - box->height() / 2);
        }
    };
    box->installEventFilter(new ResizeHook(box, layout_buttons));
    live_window(hwnd)->data = std::make_unique<UpDownData>();
    if (cs.style & WS_VISIBLE)
        box->show();
    return box;
}

// ---- Header --------------------------------------------------------------------------------
// Drawn and driven here rather than by QHeaderView, which resizes live and cannot refuse a drag:
// the owner hears HDN_BEGINTRACK (and may refuse), HDN_TRACK while the divider moves, and
// HDN_ENDTRACK and HDN_ITEMCHANGED once, after the release.
struct HeaderItem {
    std::string text;
    int width = 50;
    int fmt = HDF_STRING | HDF_LEFT;
    LPARAM lParam = 0;
};

struct HeaderData : ControlData {
    std::vector<HeaderItem> items;
    int tracking = -1;        // the item whose divider is dragged
    int track_width = 0;
    int pressed = -1;
    int press_x = 0;
};

int header_item_left(HeaderData* d, int index)
{
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += d->items[size_t(i)].width;
    return x;
}

class HeaderWidget : public QWidget {
public:
    HeaderWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        auto* d = data_of<HeaderData>(hwnd_);
        if (!d)
            return;
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        int x = 0;
        for (size_t i = 0; i < d->items.size(); ++i) {
            const HeaderItem& it = d->items[i];
            QRect r(x, 0, it.width, height());
            p.setPen(palette().buttonText().color());
            const QRect room = r.adjusted(3, 0, -3, 0);
            const QString text = to_qstring(it.text.c_str());
            int align = (it.fmt & HDF_JUSTIFYMASK) == HDF_CENTER  ? Qt::AlignHCenter
                        : (it.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
            // A heading that does not fit shows its beginning, cut at the right.
            if (p.fontMetrics().horizontalAdvance(text) > room.width())
                align = Qt::AlignLeft;
            p.drawText(room, align | Qt::AlignVCenter, text);
            p.setPen(palette().dark().color());
            p.drawLine(r.right(), 0, r.right(), height());
            x += it.width;
        }
        p.drawLine(0, height() - 1, width(), height() - 1);
    }

private:
    HWND hwnd_;
};

LRESULT header_notify(HWND hwnd, int code, int item, int button, HDITEM* pitem)
{
    NMHEADER nm{};
    nm.hdr.code = code;
    nm.iItem = item;
    nm.iButton = button;
    nm.pitem = pitem;
    return notify_parent_nmhdr(hwnd, &nm.hdr);
}

int header_divider_at(HeaderData* d, int x)
{
    int edge = 0;
    for (size_t i = 0; i < d->items.size(); ++i) {
        edge += d->items[i].width;
        if (std::abs(x - edge) <= 3)
            return int(i);
    }
    return -1;
}

int header_item_at(HeaderData* d, int x)
{
    int left = 0;
    for (size_t i = 0; i < d->items.size(); ++i) {
        if (x >= left && x < left + d->items[i].width)
            return int(i);
        left += d->items[i].width;
    }
    return -1;
}

void header_fill(const HeaderItem& it, HDITEM* out)
{
    if (out->mask & HDI_WIDTH)
        out->cxy = it.width;
    if (out->mask & HDI_FORMAT)
        out->fmt = it.fmt;
    if (out->mask & HDI_LPARAM)
        out->lParam = it.lParam;
    if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0)
        copy_text(it.text, WPARAM(out->cchTextMax), LPARAM(out->pszText));
}

void header_take(HeaderItem& it, const HDITEM* in)
{
    if (in->mask & HDI_WIDTH)
        it.width = std::max(0, in->cxy);
    if (in->mask & HDI_FORMAT)
        it.fmt = in->fmt;
    if (in->mask & HDI_LPARAM)
        it.lParam = in->lParam;
    if (in->mask & HDI_TEXT)
        it.text = in->pszText ? in->pszText : "";
}

LRESULT header_mouse(HWND hwnd, HeaderData* d, UINT msg, int x)
{
    QWidget* w = window_widget(hwnd);
    switch (msg) {
    case WM_LBUTTONDOWN: {
        int div = header_divider_at(d, x);
        if (div >= 0) {
            HDITEM item{};
            item.mask = HDI_WIDTH;
            item.cxy = d->items[size_t(div)].width;
            if (header_notify(hwnd, HDN_BEGINTRACK, div, 0, &item))
                return 0;
            d->tracking = div;
            d->track_width = item.cxy;
            d->press_x = x;
            SetCapture(hwnd);
            return 0;
        }
        d->pressed = header_item_at(d, x);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (d->tracking >= 0) {
            HDITEM item{};
            item.mask = HDI_WIDTH;
            item.cxy = std::max(0, x - header_item_left(d, d->tracking));
            d->track_width = item.cxy;
            header_notify(hwnd, HDN_TRACK, d->tracking, 0, &item);
        } else if (w) {
            w->setCursor(header_divider_at(d, x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (d->tracking >= 0) {
            int i = d->tracking;
            d->tracking = -1;
            ReleaseCapture();
            HDITEM item{};
            item.mask = HDI_WIDTH;
            item.cxy = d->track_width;
            header_notify(hwnd, HDN_ENDTRACK, i, 0, &item);
            SendMessage(hwnd, HDM_SETITEM, WPARAM(i), LPARAM(&item));
            return 0;
        }
        int hit = header_item_at(d, x);
        if (hit >= 0 && hit == d->pressed && (style_of(hwnd) & HDS_BUTTONS))
            header_notify(hwnd, HDN_ITEMCLICK, hit, 0, nullptr);
        d->pressed = -1;
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        int div = header_divider_at(d, x);
        if (div >= 0)
            header_notify(hwnd, HDN_DIVIDERDBLCLICK, div, 0, nullptr);
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT header_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* d = data_of<HeaderData>(hwnd);
    QWidget* w = window_widget(hwnd);
    if (!d || !w)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    int index = int(intptr_t(wParam));
    int count = int(d->items.size());
    switch (msg) {
    case HDM_GETITEMCOUNT:
        return count;
    case HDM_INSERTITEM: {
        HeaderItem it;
        header_take(it, reinterpret_cast<const HDITEM*>(lParam));
        int at = std::clamp(index, 0, count);
        d->items.insert(d->items.begin() + at, it);
        w->update();
        return at;
    }
    case HDM_DELETEITEM:
        if (index < 0 || index >= count)
            return FALSE;
        d->items.erase(d->items.begin() + index);
        w->update();
        return TRUE;
    case HDM_GETITEM:
        if (index < 0 || index >= count)
            return FALSE;
        header_fill(d->items[size_t(index)], reinterpret_cast<HDITEM*>(lParam));
        return TRUE;
    case HDM_SETITEM: {
        if (index < 0 || index >= count)
            return FALSE;
        auto* in = reinterpret_cast<HDITEM*>(lParam);
        if (header_notify(hwnd, HDN_ITEMCHANGING, index, 0, in))
            return FALSE;
        header_take(d->items[size_t(index)], in);
        w->update();
        // Only a new width is news to the owner; a retitled column is not.
        if (in->mask & HDI_WIDTH)
            header_notify(hwnd, HDN_ITEMCHANGED, index, 0, in);
        return TRUE;
    }
    case HDM_LAYOUT: {
        auto* lay = reinterpret_cast<HDLAYOUT*>(lParam);
        int h = QFontMetrics(w->font()).height() + 6;
        if (lay && lay->prc && lay->pwpos) {
            *lay->pwpos = WINDOWPOS{hwnd, nullptr, lay->prc->left, lay->prc->top,
                                    lay->prc->right - lay->prc->left, h, 0};
            lay->prc->top += h;
        }
        return TRUE;
    }
    case HDM_GETITEMRECT: {
        if (index < 0 || index >= count)
            return FALSE;
        auto* r = reinterpret_cast<RECT*>(lParam);
        int left = header_item_left(d, index);
        *r = RECT{left, 0, left + d->items[size_t(index)].width, w->height()};
        return TRUE;
    }
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return header_mouse(hwnd, d, msg, GET_X_LPARAM(lParam));
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_header(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* h = new HeaderWidget(hwnd, parent);
    h->setMouseTracking(true);
    attach_widget(hwnd, h, nullptr);
    live_window(hwnd)->data = std::make_unique<HeaderData>();
    if (cs.style & WS_VISIBLE)
        h->show();
    return h;
}

// ---- Toolbar -------------------------------------------------------------------------------
struct ToolButtonRec {
    int command = 0;
    int image = -1;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = 0;
    DWORD_PTR data = 0;
    QAction* action = nullptr;
};

struct ToolbarData : ControlData {
    std::vector<QPixmap> images;
    std::vector<ToolButtonRec> buttons;
    QSize bitmap{16, 15};
    QSize button{23, 22};
};

QString toolbar_tip(HWND hwnd, int command)
{
    Window* w = live_window(hwnd);
    if (!w || !w->child || !(w->style & TBSTYLE_TOOLTIPS))
        return {};
    TOOLTIPTEXT tt{};
    tt.hdr.hwndFrom = hwnd;
    tt.hdr.idFrom = UINT_PTR(command);
    tt.hdr.code = TTN_NEEDTEXT;
    SendMessage(w->parent, WM_NOTIFY, WPARAM(w->id), LPARAM(&tt));
    if (tt.lpszText && IS_INTRESOURCE(tt.lpszText)) {
        char buf[256];
        LoadString(tt.hinst, UINT(RESOURCE_ID(tt.lpszText)), buf, sizeof buf);
        return to_qstring(buf);
    }
    if (tt.lpszText)
        return to_qstring(tt.lpszText);
    return to_qstring(tt.szText);
}

// Asks the owner for a button's tip when Qt wants to show one.
class TipHook : public QObject {
public:
    TipHook(QObject* parent, HWND hwnd, int command) : QObject(parent), hwnd_(hwnd), command_(command) {}
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() != QEvent::ToolTip)
            return false;
        QString tip = toolbar_tip(hwnd_, command_);
        auto* help = static_cast<QHelpEvent*>(e);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, qobject_cast<QWidget*>(obj));
        return true;
    }

private:
    HWND hwnd_;
    int command_;
};

ToolButtonRec* toolbar_find(ToolbarData* d, int command)
{
    for (auto& b : d->buttons)
        if (b.command == command && !(b.style & TBSTYLE_SEP))
            return &b;
    return nullptr;
}

void toolbar_apply_state(ToolButtonRec& b)
{
    if (!b.action)
        return;
    QSignalBlocker block(b.action);
    b.action->setEnabled((b.state & TBSTATE_ENABLED) && !(b.state & TBSTATE_INDETERMINATE));
    b.action->setVisible(!(b.state & TBSTATE_HIDDEN));
    bool pressed = b.state & (TBSTATE_CHECKED | TBSTATE_PRESSED);
    b.action->setCheckable(pressed || (b.style & TBSTYLE_CHECK));
    b.action->setChecked(pressed);
}

void toolbar_add(HWND hwnd, ToolbarData* d, const TBBUTTON& tb, int at)
{
    auto* bar = widget_as<QToolBar>(hwnd);
    ToolButtonRec rec;
    rec.command = tb.idCommand;
    rec.image = tb.iBitmap;
    rec.state = tb.fsState;
    rec.style = tb.fsStyle;
    rec.data = tb.dwData;
    QAction* before = at >= 0 && at < int(d->buttons.size()) ? d->buttons[size_t(at)].action : nullptr;
    if (tb.fsStyle & TBSTYLE_SEP) {
        rec.action = bar->insertSeparator(before);
    } else {
        rec.action = new QAction(bar);
        if (tb.iBitmap >= 0 && tb.iBitmap < int(d->images.size()))
            rec.action->setIcon(QIcon(d->images[size_t(tb.iBitmap)]));
        int command = tb.idCommand;
        QObject::connect(rec.action, &QAction::triggered, [hwnd, command]() {
            Window* w = live_window(hwnd);
            auto* dd = data_of<ToolbarData>(hwnd);
            if (!w || !dd)
                return;
            // The button's look is the program's to set (TB_CHECKBUTTON), not the click's.
            if (ToolButtonRec* r = toolbar_find(dd, command); r && !(r->style & TBSTYLE_CHECK))
                toolbar_apply_state(*r);
            if (ToolButtonRec* r = toolbar_find(dd, command); r && (r->style & TBSTYLE_CHECK))
                r->state ^= TBSTATE_CHECKED;
            // Posted, as a menu choice is: the command runs from the program's loop, not from
            // inside the toolkit's delivery of the click.
            PostMessage(w->parent, WM_COMMAND, MAKEWPARAM(WORD(command), 0), LPARAM(hwnd));
        });
        bar->insertAction(before, rec.action);
        if (QWidget* button = bar->widgetForAction(rec.action)) {
            button->installEventFilter(new TipHook(button, hwnd, command));
            button->setProperty("velm_command", command);
        }
    }
    toolbar_apply_state(rec);
    if (at < 0 || at > int(d->buttons.size()))
        d->buttons.push_back(rec);
    else
        d->buttons.insert(d->buttons.begin() + at, rec);
}

// The images of a strip, cut from the strip's picture.
std::vector<QPixmap> cut_strip(const QPixmap& strip, QSize image, int count)
{
    std::vector<QPixmap> images;
    if (strip.isNull())
        return images;
    // Every image of the strip is kept, also past the count given.
    int n = std::max(count, strip.width() / std::max(1, image.width()));
    for (int i = 0; i < n; ++i)
        images.push_back(strip.copy(i * image.width(), 0, image.width(), image.height()));
    return images;
}

// A strip of the resources is cut once for each image size: the toolbars are made again
// whenever the active child changes, and icons of the same pixmaps share what the toolkit made
// of them (scaled and greyed pictures, which it keeps in its cache by pixmap).
const std::vector<QPixmap>& resource_strip(HINSTANCE instance, UINT id, QSize image, int count)
{
    static std::map<std::tuple<UINT, int, int, int>, std::vector<QPixmap>> strips;
    const auto key = std::make_tuple(id, image.width(), image.height(), count);
    auto it = strips.find(key);
    if (it != strips.end())
        return it->second;
    HBITMAP bm = LoadBitmap(instance, MAKEINTRESOURCE(int(id)));
    std::vector<QPixmap> images = cut_strip(bitmap_to_pixmap(bm), image, count);
    if (bm)
        DeleteObject(bm);
    return strips.emplace(key, std::move(images)).first->second;
}

void toolbar_add_bitmap(ToolbarData* d, const TBADDBITMAP* add, int count)
{
    // A bitmap of the caller's is cut as it is now; one of the resources is cut once.
    const std::vector<QPixmap> own =
        add->hInst ? std::vector<QPixmap>() : cut_strip(bitmap_to_pixmap(HBITMAP(add->nID)), d->bitmap, count);
    const std::vector<QPixmap>& images = add->hInst ? resource_strip(add->hInst, UINT(add->nID), d->bitmap, count) : own;
    d->images.insert(d->images.end(), images.begin(), images.end());
}

void toolbar_autosize(HWND hwnd)
{
    Window* w = live_window(hwnd);
    auto* bar = widget_as<QToolBar>(hwnd);
    auto* d = data_of<ToolbarData>(hwnd);
    if (!w || !bar || !d)
        return;
    if (w->style & CCS_NOPARENTALIGN) {
        bar->resize(std::max(bar->width(), bar->sizeHint().width()), d->button.height() + 6);
        return;
    }
    QWidget* parent = bar->parentWidget();
    int width = parent ? parent->width() : bar->width();
    bar->setGeometry(0, 0, width, d->button.height() + 6);
}

LRESULT toolbar_state_message(HWND hwnd, ToolbarData* d, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ToolButtonRec* b = toolbar_find(d, int(wParam));
    if (!b)
        return msg == TB_GETSTATE ? -1 : FALSE;
    bool on = LOWORD(uintptr_t(lParam)) != 0;
    auto set_bit = [&](BYTE bit) { b->state = on ? BYTE(b->state | bit) : BYTE(b->state & ~bit); };
    switch (msg) {
    case TB_ENABLEBUTTON: set_bit(TBSTATE_ENABLED); break;
    case TB_CHECKBUTTON: set_bit(TBSTATE_CHECKED); break;
    case TB_PRESSBUTTON: set_bit(TBSTATE_PRESSED); break;
    case TB_HIDEBUTTON: set_bit(TBSTATE_HIDDEN); break;
    case TB_INDETERMINATE: set_bit(TBSTATE_INDETERMINATE); break;
    case TB_SETSTATE: b->state = BYTE(LOWORD(uintptr_t(lParam))); break;
    case TB_GETSTATE: return b->state;
    case TB_ISBUTTONENABLED: return (b->state & TBSTATE_ENABLED) != 0;
    case TB_ISBUTTONCHECKED: return (b->state & TBSTATE_CHECKED) != 0;
    case TB_ISBUTTONPRESSED: return (b->state & TBSTATE_PRESSED) != 0;
    default: return FALSE;
    }
    toolbar_apply_state(*b);
    (void)hwnd;
    return TRUE;
}

LRESULT toolbar_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* d = data_of<ToolbarData>(hwnd);
    auto* bar = widget_as<QToolBar>(hwnd);
    if (!d || !bar)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
    case TB_INDETERMINATE:
    case TB_SETSTATE:
    case TB_GETSTATE:
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
        return toolbar_state_message(hwnd, d, msg, wParam, lParam);
    case TB_BUTTONSTRUCTSIZE:
        return 0;
    case TB_SETBITMAPSIZE:
        d->bitmap = QSize(LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
        bar->setIconSize(d->bitmap);
        return TRUE;
    case TB_SETBUTTONSIZE:
        d->button = QSize(LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
        return TRUE;
    case TB_ADDBITMAP: {
        int first = int(d->images.size());
        toolbar_add_bitmap(d, reinterpret_cast<const TBADDBITMAP*>(lParam), int(wParam));
        return first;
    }
    case TB_ADDBUTTONS: {
        auto* tb = reinterpret_cast<const TBBUTTON*>(lParam);
        for (int i = 0; i < int(wParam); ++i)
            toolbar_add(hwnd, d, tb[i], -1);
        return TRUE;
    }
    case TB_INSERTBUTTON:
        toolbar_add(hwnd, d, *reinterpret_cast<const TBBUTTON*>(lParam), int(intptr_t(wParam)));
        return TRUE;
    case TB_DELETEBUTTON: {
        int i = int(intptr_t(wParam));
        if (i < 0 || i >= int(d->buttons.size()))
            return FALSE;
        delete d->buttons[size_t(i)].action;
        d->buttons.erase(d->buttons.begin() + i);
        return TRUE;
    }
    case TB_BUTTONCOUNT:
        return LRESULT(d->buttons.size());
    case TB_COMMANDTOINDEX:
        for (size_t i = 0; i < d->buttons.size(); ++i)
            if (d->buttons[i].command == int(wParam))
                return LRESULT(i);
        return -1;
    case TB_GETBUTTON: {
        int i = int(intptr_t(wParam));
        if (i < 0 || i >= int(d->buttons.size()))
            return FALSE;
        auto* out = reinterpret_cast<TBBUTTON*>(lParam);
        const ToolButtonRec& r = d->buttons[size_t(i)];
        *out = TBBUTTON{r.image, r.command, r.state, r.style, {}, r.data, 0};
        return TRUE;
    }
    case TB_GETITEMRECT:
    case TB_GETRECT: {
        int i = msg == TB_GETRECT ? int(SendMessage(hwnd, TB_COMMANDTOINDEX, wParam, 0)) : int(intptr_t(wParam));
        if (i < 0 || i >= int(d->buttons.size()))
            return FALSE;
        QRect g = bar->actionGeometry(d->buttons[size_t(i)].action);
        *reinterpret_cast<RECT*>(lParam) = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
        return TRUE;
    }
    case TB_AUTOSIZE:
        toolbar_autosize(hwnd);
        return 0;
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_toolbar(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* bar = new QToolBar(parent);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setIconSize(QSize(16, 15));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The toolkit's bar clears its cursor as the mouse hovers, for a grip this bar does not
    // have; without hovering it keeps the cursor its class gives it.
    bar->setAttribute(Qt::WA_Hover, false);
    attach_widget(hwnd, bar, nullptr);
    live_window(hwnd)->data = std::make_unique<ToolbarData>();
    if (cs.style & WS_VISIBLE)
        bar->show();
    return bar;
}

// ---- Status bar ----------------------------------------------------------------------------
struct StatusData : ControlData {
    std::vector<int> rights{-1};
    std::vector<std::string> texts{std::string()};
};

// A text starting with one tab is centred in its part, with two it is right-aligned.
class StatusWidget : public QFrame {
public:
    StatusWidget(HWND hwnd, QWidget* parent) : QFrame(parent), hwnd_(hwnd) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        auto* d = data_of<StatusData>(hwnd_);
        if (!d)
            return;
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        int left = 0;
        for (size_t i = 0; i < d->rights.size(); ++i) {
            int right = d->rights[i] < 0 ? width() : d->rights[i];
            QRect r(left, 1, right - left - 2, height() - 2);
            p.setPen(palette().dark().color());
            p.drawRect(r.adjusted(0, 0, -1, -1));
            QString t = to_qstring(i < d->texts.size() ? d->texts[i].c_str() : "");
            int align = Qt::AlignLeft;
            if (t.startsWith(QLatin1String("\t\t"))) {
                align = Qt::AlignRight;
                t = t.mid(2);
            } else if (t.startsWith(QLatin1Char('\t'))) {
                align = Qt::AlignHCenter;
                t = t.mid(1);
            }
            // A window the frame holds stays readable while a dialog greys the frame.
            const bool own_disabled = testAttribute(Qt::WA_ForceDisabled);
            p.setPen(palette().color(own_disabled ? QPalette::Disabled : QPalette::Active, QPalette::WindowText));
            p.drawText(r.adjusted(3, 0, -3, 0), align | Qt::AlignVCenter, t);
            left = right;
        }
    }

private:
    HWND hwnd_;
};

void status_place(HWND hwnd)
{
    Window* w = live_window(hwnd);
    QWidget* widget = window_widget(hwnd);
    if (!w || !widget || (w->style & CCS_NOPARENTALIGN))
        return;
    QWidget* parent = widget->parentWidget();
    if (!parent)
        return;
    int h = QFontMetrics(widget->font()).height() + 8;
    widget->setGeometry(0, parent->height() - h, parent->width(), h);
}

LRESULT status_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* d = data_of<StatusData>(hwnd);
    QWidget* widget = window_widget(hwnd);
    if (!d || !widget)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case SB_SETPARTS: {
        int n = std::clamp(int(wParam), 1, 256);
        auto* rights = reinterpret_cast<const int*>(lParam);
        d->rights.assign(rights, rights + n);
        d->texts.resize(size_t(n));
        widget->update();
        return TRUE;
    }
    case SB_GETPARTS: {
        int n = std::min<int>(int(wParam), int(d->rights.size()));
        if (auto* out = reinterpret_cast<int*>(lParam))
            std::copy(d->rights.begin(), d->rights.begin() + n, out);
        return LRESULT(d->rights.size());
    }
    case SB_SETTEXT: {
        size_t part = size_t(wParam & 0xFF);
        if (part == 0xFF)
            part = 0;
        if (part >= d->texts.size())
            return FALSE;
        d->texts[part] = lp_text(lParam);
        widget->update();
        return TRUE;
    }
    case SB_GETTEXT: {
        size_t part = size_t(wParam & 0xFF);
        if (part >= d->texts.size())
            return 0;
        if (lParam)
            std::strcpy(reinterpret_cast<char*>(lParam), d->texts[part].c_str());
        return MAKELONG(WORD(d->texts[part].size()), 0);
    }
    case SB_GETTEXTLENGTH: {
        size_t part = size_t(wParam & 0xFF);
        return part < d->texts.size() ? LRESULT(d->texts[part].size()) : 0;
    }
    case SB_GETRECT: {
        size_t part = size_t(wParam);
        if (part >= d->rights.size())
            return FALSE;
        int left = part == 0 ? 0 : d->rights[part - 1];
        int right = d->rights[part] < 0 ? widget->width() : d->rights[part];
        *reinterpret_cast<RECT*>(lParam) = RECT{left, 0, right, widget->height()};
        return TRUE;
    }
    case WM_SETTEXT:
        d->texts[0] = lp_text(lParam);
        widget->update();
        return TRUE;
    case WM_GETTEXT:
        return copy_text(d->texts[0], wParam, lParam);
    case WM_SIZE:
        status_place(hwnd);
        return 0;
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

QWidget* make_status(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* s = new StatusWidget(hwnd, parent);
    attach_widget(hwnd, s, nullptr);
    auto data = std::make_unique<StatusData>();
    data->texts[0] = cs.lpszName ? cs.lpszName : "";
    live_window(hwnd)->data = std::move(data);
    if (cs.style & WS_VISIBLE)
        s->show();
    return s;
}

// Tool tips are shown by the controls that own them; the class exists so that it can be made.
LRESULT tooltip_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

QWidget* make_tooltip(HWND hwnd, QWidget* parent, const CREATESTRUCT&)
{
    auto* w = new QWidget(parent);
    w->hide();
    attach_widget(hwnd, w, nullptr);
    return w;
}

} // namespace

// ---- Registration and the calls on controls -------------------------------------------------
void register_control_classes()
{
    register_system_class(WC_STATIC, static_proc, 0, make_static);
    register_system_class(WC_BUTTON, button_proc, 0, make_button);
    register_system_class(WC_EDIT, edit_proc, 0, make_edit);
    register_system_class(WC_COMBOBOX, combo_proc, 0, make_combo);
    register_system_class(WC_LISTBOX, listbox_proc, 0, make_listbox);
    register_system_class(WC_SCROLLBAR, scrollbar_proc, 0, make_scrollbar);
    register_system_class(PROGRESS_CLASS, progress_proc, 0, make_progress);
    register_system_class(TRACKBAR_CLASS, trackbar_proc, 0, make_trackbar);
    register_system_class(UPDOWN_CLASS, updown_proc, 0, make_updown);
    register_system_class(WC_HEADER, header_proc, CS_DBLCLKS, make_header);
    register_system_class(TOOLBARCLASSNAME, toolbar_proc, 0, make_toolbar);
    register_system_class(STATUSCLASSNAME, status_proc, 0, make_status);
    register_system_class(TOOLTIPS_CLASS, tooltip_proc, 0, make_tooltip);
}

void InitCommonControls() {}

void fit_control_after_create(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w)
        return;
    if (w->class_name == WC_COMBOBOX)
        fit_combo_height(hwnd);
    if (w->class_name == STATUSCLASSNAME)
        status_place(hwnd);
    if (w->class_name == TOOLBARCLASSNAME && !(w->style & CCS_NOPARENTALIGN))
        toolbar_autosize(hwnd);
}

HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int bitmaps, HINSTANCE instance,
                     UINT_PTR bitmap_id, const TBBUTTON* buttons, int count, int button_dx,
                     int button_dy, int bitmap_dx, int bitmap_dy, UINT struct_size)
{
    HWND bar = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, style | WS_CHILD, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(intptr_t(id)), instance, nullptr);
    if (!bar)
        return nullptr;
    SendMessage(bar, TB_BUTTONSTRUCTSIZE, struct_size, 0);
    if (bitmap_dx > 0 && bitmap_dy > 0)
        SendMessage(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(WORD(bitmap_dx), WORD(bitmap_dy)));
    if (button_dx > 0 && button_dy > 0)
        SendMessage(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(WORD(button_dx), WORD(button_dy)));
    TBADDBITMAP add{instance, bitmap_id};
    SendMessage(bar, TB_ADDBITMAP, WPARAM(bitmaps), LPARAM(&add));
    SendMessage(bar, TB_ADDBUTTONS, WPARAM(count), LPARAM(buttons));
    SendMessage(bar, TB_AUTOSIZE, 0, 0);
    return bar;
}

HWND CreateStatusWindow(LONG style, LPCSTR text, HWND parent, UINT id)
{
    return CreateWindowEx(0, STATUSCLASSNAME, text, DWORD(style) | WS_CHILD, 0, 0, 0, 0, parent,
                          reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
}

// A window's own bar shown or hidden: the client changes size, and the window hears it.
static void set_window_bar_shown(HWND hwnd, QScrollBar* bar, bool show)
{
    if (bar->isVisibleTo(bar->parentWidget()) == show)
        return;
    bar->setVisible(show);
    window_bars_changed(hwnd);
}

// Scroll bars: the control itself (SB_CTL), or a window whose widget has its own bars.
static QScrollBar* window_bar(HWND hwnd, int bar)
{
    if (bar == SB_VERT || bar == SB_HORZ) {
        QWidget* w = window_widget(hwnd);
        auto* b = w ? w->findChild<QScrollBar*>(bar == SB_VERT ? QStringLiteral("velm_vbar") : QStringLiteral("velm_hbar"),
                                                Qt::FindDirectChildrenOnly)
                    : nullptr;
        return b;
    }
    QWidget* w = window_widget(hwnd);
    if (!w)
        return nullptr;
    if (bar == SB_CTL)
        return qobject_cast<QScrollBar*>(w);
    return w->findChild<QScrollBar*>(bar == SB_VERT ? QStringLiteral("velm_vbar") : QStringLiteral("velm_hbar"),
                                     Qt::FindDirectChildrenOnly);
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL)
{
    if (!info)
        return 0;
    if (bar == SB_CTL)
        return int(SendMessage(hwnd, SBM_SETSCROLLINFO, 0, LPARAM(info)));
    QScrollBar* b = window_bar(hwnd, bar);
    if (!b)
        return 0;
    HWND bar_hwnd = widget_window(b);
    int pos = int(SendMessage(bar_hwnd, SBM_SETSCROLLINFO, 0, LPARAM(info)));
    if (!(info->fMask & (SIF_RANGE | SIF_PAGE)))
        return pos;
    // A window's bar shows only while its range is more than a page, unless it is to stay
    // (greyed) with SIF_DISABLENOSCROLL.
    SCROLLINFO now{sizeof now, SIF_ALL, 0, 0, 0, 0, 0};
    SendMessage(bar_hwnd, SBM_GETSCROLLINFO, 0, LPARAM(&now));
    const bool needed = now.nPage ? int(now.nPage) <= now.nMax - now.nMin : now.nMax > now.nMin;
    const bool keep = info->fMask & SIF_DISABLENOSCROLL;
    b->setEnabled(needed);
    set_window_bar_shown(hwnd, b, needed || keep);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    if (!info)
        return FALSE;
    HWND target = bar == SB_CTL ? hwnd : widget_window(window_bar(hwnd, bar));
    if (!target)
        return FALSE;
    return BOOL(SendMessage(target, SBM_GETSCROLLINFO, 0, LPARAM(info)));
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
    SCROLLINFO old{sizeof old, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &old);
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old.nPos;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &si);
    return si.nPos;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw)
{
    SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max)
{
    SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
    BOOL ok = GetScrollInfo(hwnd, bar, &si);
    if (min)
        *min = si.nMin;
    if (max)
        *max = si.nMax;
    return ok;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    bool any = false;
    for (int b : {SB_HORZ, SB_VERT, SB_CTL}) {
        if (bar != b && !(bar == SB_BOTH && b != SB_CTL))
            continue;
        if (QScrollBar* sb = window_bar(hwnd, b)) {
            if (b == SB_CTL)
                sb->setVisible(show != FALSE);
            else
                set_window_bar_shown(hwnd, sb, show != FALSE);
            any = true;
        }
    }
    return any ? TRUE : FALSE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    QScrollBar* sb = window_bar(hwnd, int(bar));
    if (!sb)
        return FALSE;
    sb->setEnabled(arrows != ESB_DISABLE_BOTH);
    return TRUE;
}
