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

// Per-edit data kept in the window record; the limit is stored here because the multi-line widget
// does not enforce it.
struct EditData : ControlData {
    int limit = 0;      // 0: the default limit
};

std::string first_line(const std::string& s)
{
    // Cuts at the first CR or LF; "ab\r\ncd" gives "ab", and a string with no break comes back
    // whole.
    size_t n = s.find_first_of("\r\n");
    return n == std::string::npos ? s : s.substr(0, n);
}

std::string to_crlf(const QString& text)
{
    std::string in = from_qstring(text);
    std::string out;
    // The extra sixteenth of the size is headroom for the CRs inserted before line feeds.
    out.reserve(in.size() + in.size() / 16);
    for (char c : in) {
        // A CR goes before each LF; "a\nb" becomes "a\r\nb".
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

QString from_crlf(const char* text)
{
    QString s = to_qstring(text);
    // CRLF pairs are folded before lone CRs; the other order would turn "\r\n" into two breaks.
    // "a\r\nb\rc" becomes "a\nb\nc".
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The two widget kinds behind an edit, each answering in one place what the messages ask of it:
// a single line on a QLineEdit, several lines on a QPlainTextEdit. The messages are answered
// once, for either kind (edit_messages).
struct single_line {
    using widget = QLineEdit;
    static constexpr int default_limit = 32767;

    static std::string text(QLineEdit* line) { return from_qstring(line->text()); }
    static void get_sel(QLineEdit* line, int* start, int* end)
    {
        // With no selection both ends sit at the caret.
        if (line->hasSelectedText()) {
            *start = line->selectionStart();
            *end = line->selectionEnd();
        } else {
            *start = *end = line->cursorPosition();
        }
    }
    static void set_sel(QLineEdit* line, int start, int end)
    {
        int len = int(line->text().size());
        // A negative start drops the selection and leaves the caret where it is.
        if (start < 0) {
            line->deselect();
            return;
        }
        // An end that is negative or past the text means the end of the text; with 5 characters,
        // (2, -1) selects 2 to 5.
        if (end < 0 || end > len)
            end = len;
        start = std::min(start, len);
        // Equal ends only move the caret.
        if (start == end) {
            line->setCursorPosition(start);
            return;
        }
        // The caret ends at 'end', as EM_SETSEL leaves it.
        line->setSelection(start, end - start);
    }
    static void replace_sel(QLineEdit* line, const char* text)
    {
        // Replaces the selection with the first line of the text; a null text inserts nothing.
        line->insert(to_qstring(first_line(text ? text : "").c_str()));
    }
    static void set_text(QLineEdit* line, const char* text)
    {
        line->setText(to_qstring(first_line(text ? text : "").c_str()));
        // The caret goes to the start and the modified flag is cleared, so EM_GETMODIFY reports
        // false until the next edit.
        line->setCursorPosition(0);
        line->setModified(false);
    }
    // A limit of 0 restores the default of 32767.
    static void set_limit(QLineEdit* line, int limit) { line->setMaxLength(limit ? limit : default_limit); }
    static bool modified(QLineEdit* line) { return line->isModified(); }
    static void set_modified(QLineEdit* line, bool on) { line->setModified(on); }
    static int line_count(QLineEdit*) { return 1; }
    static bool can_undo(QLineEdit* line) { return line->isUndoAvailable(); }
    // A single line needs no scrolling to show its caret.
    static void scroll_caret(QLineEdit*) {}
    // With no selection this deletes the character after the caret.
    static void clear(QLineEdit* line) { line->del(); }
};

struct multi_line {
    using widget = QPlainTextEdit;
    static constexpr int default_limit = 65535;

    // Line breaks come back as CRLF, so "a\nb" in the widget is four characters long here.
    static std::string text(QPlainTextEdit* plain) { return to_crlf(plain->toPlainText()); }
    static void get_sel(QPlainTextEdit* plain, int* start, int* end)
    {
        QTextCursor c = plain->textCursor();
        *start = c.selectionStart();
        *end = c.selectionEnd();
    }
    // Positions count each line break as one character, as the widget stores them.
    static void set_sel(QPlainTextEdit* plain, int start, int end)
    {
        QTextCursor c = plain->textCursor();
        int len = int(plain->toPlainText().size());
        if (start < 0) {
            c.clearSelection();
        } else {
            if (end < 0 || end > len)
                end = len;
            c.setPosition(std::min(start, len));
            // The anchor sits at start and the caret at end, so the caret ends where EM_SETSEL
            // leaves it.
            c.setPosition(end, QTextCursor::KeepAnchor);
        }
        plain->setTextCursor(c);
    }
    static void replace_sel(QPlainTextEdit* plain, const char* text) { plain->insertPlainText(from_crlf(text)); }
    static void set_text(QPlainTextEdit* plain, const char* text) { plain->setPlainText(from_crlf(text)); }
    // The widget holds any length; the limit is only kept, for EM_GETLIMITTEXT.
    static void set_limit(QPlainTextEdit*, int) {}
    static bool modified(QPlainTextEdit* plain) { return plain->document()->isModified(); }
    static void set_modified(QPlainTextEdit* plain, bool on) { plain->document()->setModified(on); }
    // Counts the text's lines between breaks, not wrapped rows; an empty edit has one.
    static int line_count(QPlainTextEdit* plain) { return plain->document()->blockCount(); }
    static bool can_undo(QPlainTextEdit* plain) { return plain->document()->isUndoAvailable(); }
    static void scroll_caret(QPlainTextEdit* plain) { plain->ensureCursorVisible(); }
    // Removes nothing when there is no selection.
    static void clear(QPlainTextEdit* plain) { plain->textCursor().removeSelectedText(); }
};

// Ctrl with a letter types the letter's control character (Ctrl+C is 3); these four go to the
// clipboard and undo messages.
constexpr WPARAM ctrl_char(char letter) { return WPARAM(letter - 'A' + 1); }
// Pairs a control character with the message that a typed one is turned into.
struct ctrl_key_message {
    WPARAM ch;
    UINT message;
};
constexpr ctrl_key_message ctrl_key_messages[] = {
    {ctrl_char('C'), WM_COPY}, {ctrl_char('V'), WM_PASTE}, {ctrl_char('X'), WM_CUT}, {ctrl_char('Z'), WM_UNDO},
};

// The clipboard keys go through the clipboard messages, which a subclass may take over; and so a
// pasted text reaches a single line only through WM_PASTE, first line alone.
LRESULT edit_char(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    for (const ctrl_key_message& k : ctrl_key_messages) {
        // A matching character is swallowed: the widget never sees it, only the message it maps
        // to.
        if (k.ch == wParam) {
            SendMessage(hwnd, k.message, 0, 0);
            return 0;
        }
    }
    return control_default(hwnd, msg, wParam, lParam);
}

// Shift+Insert pastes, Ctrl+Insert copies, Shift+Delete cuts.
LRESULT edit_keydown(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // GetKeyState is negative while the key is held.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (wParam == VK_INSERT && (shift || ctrl)) {
        // When both are held, Shift wins, so Shift+Ctrl+Insert pastes.
        SendMessage(hwnd, shift ? WM_PASTE : WM_COPY, 0, 0);
        return 0;
    }
    if (wParam == VK_DELETE && shift) {
        SendMessage(hwnd, WM_CUT, 0, 0);
        return 0;
    }
    return control_default(hwnd, msg, wParam, lParam);
}

template <class Kind>
LRESULT edit_messages(HWND hwnd, typename Kind::widget* w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTEXT:
        // On a single line only the first line of the new text is kept.
        Kind::set_text(w, lp_text(lParam));
        return TRUE;
    case WM_GETTEXT:
        return copy_text(Kind::text(w), wParam, lParam);
    case WM_GETTEXTLENGTH:
        // The length of the text as WM_GETTEXT returns it, CRLF pairs counting two.
        return LRESULT(Kind::text(w).size());
    case EM_LIMITTEXT:
        // The requested value is stored as given, 0 included, so a later EM_GETLIMITTEXT reports
        // the default.
        data_of<EditData>(hwnd)->limit = int(wParam);
        Kind::set_limit(w, int(wParam));
        return 0;
    case EM_GETLIMITTEXT: {
        auto* d = data_of<EditData>(hwnd);
        // Edits without data, or with no limit set, report their kind's default: 32767 for a
        // single line, 65535 for several.
        return d && d->limit ? d->limit : Kind::default_limit;
    }
    case EM_GETSEL: {
        int s, e;
        Kind::get_sel(w, &s, &e);
        // Each optional pointer receives the full position, while the return packs both into
        // 16-bit halves; a selection of 3 to 7 returns 0x00070003.
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = DWORD(s);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = DWORD(e);
        return MAKELONG(WORD(s), WORD(e));
    }
    case EM_SETSEL:
        // wParam goes through intptr_t so a -1 start stays negative and drops the selection.
        Kind::set_sel(w, int(intptr_t(wParam)), int(lParam));
        return 0;
    case EM_REPLACESEL:
        Kind::replace_sel(w, lp_text(lParam));
        return 0;
    case EM_GETMODIFY:
        return Kind::modified(w);
    case EM_SETMODIFY:
        Kind::set_modified(w, wParam != 0);
        return 0;
    case EM_SETREADONLY:
        w->setReadOnly(wParam != 0);
        return TRUE;
    case EM_GETLINECOUNT:
        return Kind::line_count(w);
    case EM_CANUNDO:
        return Kind::can_undo(w);
    case EM_UNDO:
    case WM_UNDO:
        w->undo();
        return TRUE;
    case EM_SCROLLCARET:
        Kind::scroll_caret(w);
        return TRUE;
    case WM_COPY:
        // Copying works even when read-only; cut, clear and paste below do nothing then.
        w->copy();
        return 0;
    case WM_CUT:
        if (!w->isReadOnly())
            w->cut();
        return 0;
    case WM_CLEAR:
        if (!w->isReadOnly())
            Kind::clear(w);
        return 0;
    case WM_PASTE:
        if (!w->isReadOnly())
            Kind::replace_sel(w, from_qstring(QGuiApplication::clipboard()->text()).c_str());
        return 0;
    case WM_SETFOCUS:
        // The parent is told of the focus change; control_default is not called.
        notify_parent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notify_parent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_CHAR:
        return edit_char(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
        return edit_keydown(hwnd, msg, wParam, lParam);
    default:
        return control_default(hwnd, msg, wParam, lParam);
    }
}

} // namespace

// The widget's kind is looked up once, and its adapter answers the message.
LRESULT edit_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A widget of neither kind gets the default handling.
    if (auto* line = widget_as<QLineEdit>(hwnd))
        return edit_messages<single_line>(hwnd, line, msg, wParam, lParam);
    if (auto* plain = widget_as<QPlainTextEdit>(hwnd))
        return edit_messages<multi_line>(hwnd, plain, msg, wParam, lParam);
    return control_default(hwnd, msg, wParam, lParam);
}

QWidget* make_edit(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    // The data is installed in the window record only after attach_widget.
    auto data = std::make_unique<EditData>();
    DWORD s = DWORD(cs.style);
    QWidget* widget = nullptr;
    if (s & ES_MULTILINE) {
        auto* plain = new QPlainTextEdit(parent);
        // Either horizontal-scroll style turns wrapping off; otherwise lines wrap at the widget's
        // width.
        plain->setLineWrapMode((s & WS_HSCROLL) || (s & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                                          : QPlainTextEdit::WidgetWidth);
        // Each scroll bar is always shown or always hidden, by its style bit.
        plain->setVerticalScrollBarPolicy((s & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        plain->setHorizontalScrollBarPolicy((s & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        plain->setReadOnly(s & ES_READONLY);
        // Tab moves the focus instead of typing a tab character.
        plain->setTabChangesFocus(true);
        plain->setPlainText(from_crlf(cs.lpszName));
        // textChanged also fires for programmatic changes, so WM_SETTEXT and EM_REPLACESEL send
        // EN_CHANGE too.
        QObject::connect(plain, &QPlainTextEdit::textChanged, [hwnd]() { notify_parent(hwnd, EN_CHANGE); });
        widget = plain;
    } else {
        auto* line = new QLineEdit(parent);
        // The frame shows with either a border style or a client edge.
        line->setFrame((s & WS_BORDER) || (cs.dwExStyle & WS_EX_CLIENTEDGE));
        line->setReadOnly(s & ES_READONLY);
        if (s & ES_PASSWORD)
            line->setEchoMode(QLineEdit::Password);
        if (s & ES_CENTER)
            line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // Checked after ES_CENTER, so right alignment wins when both are set.
        if (s & ES_RIGHT)
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->setText(to_qstring(first_line(cs.lpszName ? cs.lpszName : "").c_str()));
        line->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(line, &QLineEdit::textChanged, [hwnd, line](const QString& t) {
            // Whatever way a line break came in (a drop, a paste), it goes.
            qsizetype cut = t.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
            // The text is set back with signals blocked so this handler does not run again for its
            // own change.
            if (cut >= 0) {
                QSignalBlocker block(line);
                line->setText(t.left(cut));
            }
            Window* w = live_window(hwnd);
            // The case style is read at each change, so a later style change applies to the next
            // edit.
            DWORD st = w ? w->style : 0;
            if (st & (ES_UPPERCASE | ES_LOWERCASE)) {
                QString conv = (st & ES_UPPERCASE) ? line->text().toUpper() : line->text().toLower();
                // setText moves the caret to the end, so the caret position from before the change
                // is restored afterwards.
                if (conv != line->text()) {
                    int pos = line->cursorPosition();
                    QSignalBlocker block(line);
                    line->setText(conv);
                    line->setCursorPosition(pos);
                }
            }
            // One EN_CHANGE goes out per change, after any trimming and case conversion.
            notify_parent(hwnd, EN_CHANGE);
        });
        widget = line;
    }
    // WS_TABSTOP gives Tab and click focus; without it only a click focuses the edit.
    widget->setFocusPolicy((s & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    attach_widget(hwnd, widget, nullptr);
    live_window(hwnd)->data = std::move(data);
    // The widget is shown only when created with WS_VISIBLE.
    if (s & WS_VISIBLE)
        widget->show();
    return widget;
}
