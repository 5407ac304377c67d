// The edit control: a single line on a line edit, several lines on a plain text edit, with the
// selection, clipboard and undo messages and the keys that reach them.

#include "platform/controls_internal.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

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

} // namespace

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
