// The status bar control: parts with their texts, drawn here, kept along the foot of its parent.

#include "platform/controls_internal.h"

#include <QFrame>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// rights holds the right edge of each part, and -1 makes a part reach the widget's right edge.
// There is one text for each part, so WM_SETTEXT and WM_GETTEXT can always use part 0.
struct StatusData : ControlData {
    std::vector<int> rights{-1};
    std::vector<std::string> texts{std::string()};
};

// A text starting with one tab is centred in its part, with two it is right-aligned.
class StatusWidget : public QFrame {
public:
    StatusWidget(HWND hwnd, QWidget* parent) : QFrame(parent), hwnd_(hwnd) { setFocusPolicy(Qt::NoFocus); }

protected:
    // Parts are drawn from left to right, each starting at the previous one's right edge, with a
    // 2-pixel gap and a 1-pixel margin above and below. With rights {100, -1} and a width of 300,
    // the boxes cover x 0..97 and 100..297.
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
            // A part without a text is drawn empty.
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

} // namespace

// A bar with CCS_NOPARENTALIGN is left where it is. Otherwise it spans the parent's width at its
// foot, one font line plus 8 pixels high: with a 13-pixel font the bar is 21 pixels high at y =
// parent height - 21.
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
    // The part count is held to 1..256. Resizing the texts keeps the texts of parts that remain,
    // and new parts start empty.
    case SB_SETPARTS: {
        int n = std::clamp(int(wParam), 1, 256);
        auto* rights = reinterpret_cast<const int*>(lParam);
        d->rights.assign(rights, rights + n);
        d->texts.resize(size_t(n));
        widget->update();
        return TRUE;
    }
    // Copies at most wParam edges, but always returns the full count of parts.
    case SB_GETPARTS: {
        int n = std::min<int>(int(wParam), int(d->rights.size()));
        if (auto* out = reinterpret_cast<int*>(lParam))
            std::copy(d->rights.begin(), d->rights.begin() + n, out);
        return LRESULT(d->rights.size());
    }
    // The part is the low byte of wParam, and 0xFF is written to part 0; a part past the last
    // fails.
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
        // The whole text and its terminator go into the caller's buffer. The low word of the
        // result is the text's length.
        if (lParam)
            std::strcpy(reinterpret_cast<char*>(lParam), d->texts[part].c_str());
        return MAKELONG(WORD(d->texts[part].size()), 0);
    }
    case SB_GETTEXTLENGTH: {
        size_t part = size_t(wParam & 0xFF);
        return part < d->texts.size() ? LRESULT(d->texts[part].size()) : 0;
    }
    case SB_GETRECT: {
        // wParam is used whole here, not masked to its low byte. A part's left edge is the
        // previous part's right edge, and -1 becomes the widget's width.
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

// The widget is attached before the data exists, and paintEvent draws nothing while data_of finds
// none.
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

HWND CreateStatusWindow(LONG style, LPCSTR text, HWND parent, UINT id)
{
    // The bar is made with no size and always as a child; status_place gives it its place along
    // the parent's foot.
    return CreateWindowEx(0, STATUSCLASSNAME, text, DWORD(style) | WS_CHILD, 0, 0, 0, 0, parent,
                          reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
}
