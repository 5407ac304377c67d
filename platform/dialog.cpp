// Dialogs from template tables, modal (with the program's own kind of nested loop) and
// modeless; the dialog keys; the dialog-item calls; message boxes.

#include "platform/dialog.h"

#include "platform/controls.h"
#include "platform/internal.h"
#include "platform/testing.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// Per-dialog state. base_x and base_y are replaced in build_dialog by measurements of the
// template's font before any item is placed. modal decides whether EndDialog hands the keyboard
// back to the owner, and name is what scripted answers and the watchdog report.
struct DialogData : ControlData {
    int base_x = 6;     // pixels for 4 horizontal dialog units
    int base_y = 13;    // pixels for 8 vertical dialog units
    bool modal = false;
    std::string name;
};

// Templates are kept as pointers and are not copied. Registering the same name or number again
// replaces the earlier entry.
std::map<std::string, const DialogTemplate*>& named_templates()
{
    static std::map<std::string, const DialogTemplate*> t;
    return t;
}
std::map<int, const DialogTemplate*>& numbered_templates()
{
    static std::map<int, const DialogTemplate*> t;
    return t;
}

// g_modal_depth counts both modal dialog loops and message box loops. g_modal_dialogs holds only
// the dialogs, with the innermost last.
int g_modal_depth = 0;
std::vector<HWND> g_modal_dialogs;

// Returns null for a destroyed window, for a window not marked as a dialog, and for one whose data
// is not DialogData.
DialogData* dialog_data(HWND dlg)
{
    Window* w = live_window(dlg);
    return w && w->is_dialog ? dynamic_cast<DialogData*>(w->data.get()) : nullptr;
}

void base_units(const QFont& font, int* bx, int* by)
{
    QFontMetrics fm(font);
    // The advance of the 52 letters divided by 26 is twice the average width; adding 1 and halving
    // rounds it. Example: an advance of 312 gives 312/26 = 12, then (12+1)/2 = 6 pixels. Both
    // results are at least 1.
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    *bx = std::max(1, (fm.horizontalAdvance(sample) / 26 + 1) / 2);
    *by = std::max(1, fm.height());
}

// Dialog units become pixels with truncating integer division. Example: with base 6×13, x 50 gives
// 50*6/4 = 75 and y 14 gives 14*13/8 = 22.
QRect dialog_rect(DialogData* d, int x, int y, int cx, int cy)
{
    return QRect(x * d->base_x / 4, y * d->base_y / 8, cx * d->base_x / 4, cy * d->base_y / 8);
}

} // namespace

// Owner-drawn buttons count as push buttons here. Enter presses them, they take part in default
// marks and they ask WM_CTLCOLORBTN.
bool is_push_button(HWND h)
{
    Window* w = live_window(h);
    if (!w || w->class_name != WC_BUTTON)
        return false;
    DWORD t = w->style & BS_TYPEMASK;
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW;
}

namespace {

bool is_radio(HWND h)
{
    Window* w = live_window(h);
    if (!w || w->class_name != WC_BUTTON)
        return false;
    DWORD t = w->style & BS_TYPEMASK;
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

bool is_multiline_edit(HWND h)
{
    Window* w = live_window(h);
    return w && w->class_name == WC_EDIT && (w->style & ES_MULTILINE);
}

// A control is usable when it is visible relative to its parent and enabled; whether it is on
// screen does not matter. Tab stops, group moves and mnemonics skip controls that are not usable.
bool usable(HWND h)
{
    Window* w = live_window(h);
    return w && w->outer && w->outer->isVisibleTo(w->outer->parentWidget()) && w->outer->isEnabled();
}

// WM_CTLCOLOR* kinds, as the controls ask their parents.
UINT ctlcolor_message(HWND control)
{
    // Any class not listed gives 0, and refresh_control_colors then asks nothing. Check boxes,
    // radio buttons and read-only edits ask as static controls.
    Window* w = live_window(control);
    if (!w)
        return 0;
    const std::string& c = w->class_name;
    if (c == WC_STATIC)
        return WM_CTLCOLORSTATIC;
    if (c == WC_BUTTON)
        return is_push_button(control) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
    if (c == WC_EDIT)
        return (w->style & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    if (c == WC_LISTBOX || c == WC_COMBOBOX)
        return WM_CTLCOLORLISTBOX;
    if (c == WC_SCROLLBAR)
        return WM_CTLCOLORSCROLLBAR;
    return 0;
}

const QColor disabled_text_colour(0x80, 0x80, 0x80);

// background_roles_only_window puts the brush on the Window role only, for dialogs and for check
// boxes and radio buttons. Other controls also get it on Base and Button. Text colours change only
// when the handler set them on the DC.
void apply_colors(QWidget* widget, HDC dc, HBRUSH brush, bool background_roles_only_window)
{
    QPalette pal = widget->palette();
    if (dc_colors_set(dc)) {
        // The answer colours an enabled control; a disabled one keeps the grey of disabled text.
        QColor text = colorref_to_qcolor(dc_text_color(dc));
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            pal.setColor(QPalette::Active, role, text);
            pal.setColor(QPalette::Inactive, role, text);
            pal.setColor(QPalette::Disabled, role, disabled_text_colour);
        }
    }
    if (brush) {
        QBrush b = brush_to_qbrush(brush);
        if (b.style() != Qt::NoBrush) {
            pal.setBrush(QPalette::Window, b);
            if (!background_roles_only_window) {
                pal.setBrush(QPalette::Base, b);
                pal.setBrush(QPalette::Button, b);
            } else {
                // A check box or radio button fills itself in its button colour by default:
                // the answered brush is its whole background, its box keeps its own colours.
                if (widget->backgroundRole() != QPalette::Window)
                    widget->setBackgroundRole(QPalette::Window);
            }
            if (!widget->autoFillBackground())
                widget->setAutoFillBackground(true);
        }
    }
    // The colours are asked at every paint, and each change of them schedules a paint of its
    // own: only an answer that differs may change the palette.
    const QPalette& current = widget->palette();
    if (pal != current || pal.resolveMask() != current.resolveMask())
        widget->setPalette(pal);
}

// The dialog asks itself with WM_CTLCOLORDLG, and a null brush leaves its own colours alone. Its
// children are then refreshed one by one from a copy of the list, so a handler that adds or
// removes children cannot disturb the loop.
void refresh_dialog_colors(HWND dlg)
{
    Window* w = live_window(dlg);
    if (!w || !w->widget)
        return;
    HDC dc = create_attribute_dc();
    auto brush = HBRUSH(SendMessage(dlg, WM_CTLCOLORDLG, WPARAM(dc), LPARAM(dlg)));
    if (brush) {
        apply_colors(w->widget, dc, brush, true);
        if (w->outer && w->outer != w->widget)
            apply_colors(w->outer, dc, brush, true);
    }
    delete_attribute_dc(dc);
    for (HWND c : std::vector<HWND>(w->children))
        refresh_control_colors(c);
}

LRESULT dialog_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

HWND build_dialog(const DialogTemplate* tpl, HWND owner, DLGPROC proc, LPARAM init, bool modal)
{
    ensure_system_classes();
    // WS_VISIBLE is stripped so nothing shows while the items are built. run_modal or
    // CreateDialogIndirectParam shows the dialog afterwards. A template without WS_CHILD becomes a
    // popup.
    DWORD style = tpl->style & ~WS_VISIBLE;
    if (!(style & WS_CHILD))
        style |= WS_POPUP;
    // The dialog is owned by the owner's top-level window and not by the child that was passed in.
    HWND owner_top = GetAncestorTopLevel(owner);
    HWND dlg = CreateWindowEx(tpl->ex_style, "#32770", tpl->caption ? tpl->caption : "", style, 0, 0, 10, 10,
                              owner_top, nullptr, nullptr, nullptr);
    if (!dlg)
        return nullptr;
    Window* w = dlg;
    w->is_dialog = true;
    w->dlg_proc = proc;
    auto data = std::make_unique<DialogData>();
    data->modal = modal;
    data->name = tpl->name ? tpl->name : "";
    // The font is set before the base units are measured, so every item rect is scaled by the
    // template's own font.
    QFont font = dialog_face(tpl->font_points);
    w->widget->setFont(font);
    base_units(font, &data->base_x, &data->base_y);
    QRect r = dialog_rect(data.get(), tpl->x, tpl->y, tpl->cx, tpl->cy);
    w->data = std::move(data);
    resize_top_level(w->outer, r.size());
    // The dialog's place: centred over its owner, or at its template's place in the owner.
    if (Window* o = live_window(owner_top); o && o->outer) {
        QRect og = o->outer->frameGeometry();
        // A template at (0, 0) is centred just as DS_CENTER is. Any other place is taken relative
        // to the owner's client area.
        if ((tpl->style & DS_CENTER) || (tpl->x == 0 && tpl->y == 0))
            w->outer->move(og.center() - QPoint(r.width() / 2, r.height() / 2));
        else
            w->outer->move(o->widget->mapToGlobal(QPoint(r.x(), r.y())));
    } else {
        w->outer->move(r.x(), r.y());
    }
    DialogData* d = dialog_data(dlg);
    HWND first_tab = nullptr;
    for (int i = 0; i < tpl->item_count; ++i) {
        const DialogItem& it = tpl->items[i];
        QRect cr = dialog_rect(d, it.x, it.y, it.cx, it.cy);
        // Every item is made a visible child, and its id travels in the menu argument. An item
        // whose creation fails is skipped. The first created item with WS_TABSTOP gets the initial
        // focus, and the last BS_DEFPUSHBUTTON item becomes the default id.
        HWND c = CreateWindowEx(it.ex_style, it.class_name, it.text, it.style | WS_CHILD | WS_VISIBLE,
                                cr.x(), cr.y(), cr.width(), cr.height(), dlg,
                                reinterpret_cast<HMENU>(intptr_t(it.id)), nullptr, nullptr);
        if (!c)
            continue;
        if (!first_tab && (it.style & WS_TABSTOP))
            first_tab = c;
        if (is_push_button(c) && (it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            w->default_id = it.id;
    }
    // TRUE asks for the default focus; FALSE means the procedure set the focus itself.
    if (SendMessage(dlg, WM_INITDIALOG, WPARAM(first_tab), init) && live_window(dlg) && first_tab)
        SetFocus(first_tab);
    if (!live_window(dlg))
        return nullptr;
    // Colours are asked only after WM_INITDIALOG, so brushes the procedure sets up there are in
    // the first answer.
    refresh_dialog_colors(dlg);
    return dlg;
}

// Each child's text, up to 2047 characters, is paired with its id for the scripted answer.
std::vector<std::pair<int, std::string>> control_texts(HWND dlg)
{
    std::vector<std::pair<int, std::string>> out;
    Window* w = live_window(dlg);
    if (!w)
        return out;
    for (HWND c : w->children) {
        char buf[2048];
        GetWindowText(c, buf, sizeof buf);
        out.emplace_back(c->id, buf);
    }
    return out;
}

// The scripted answer of a modal dialog runs inside its loop, once the loop runs.
void answer_dialog_from_script(HWND dlg)
{
    Window* w = live_window(dlg);
    DialogData* d = dialog_data(dlg);
    // Nothing is done if the dialog was ended before the loop ran, for example by its own
    // procedure in an earlier message.
    if (!w || !d || w->dialog_ended)
        return;
    ModalShown shown;
    shown.kind = "DialogBox";
    shown.name = d->name;
    char caption[512];
    GetWindowText(dlg, caption, sizeof caption);
    shown.caption = caption;
    shown.controls = control_texts(dlg);
    shown.hwnd = dlg;
    shown.owner = w->parent;
    shown.cancel_value = IDCANCEL;
    INT_PTR result = 0;
    // When take_modal_answer returns false, the dialog is left to the user. MODAL_KEEP_OPEN also
    // leaves it open.
    if (!take_modal_answer(shown, &result))
        return;
    if (!live_window(dlg) || w->dialog_ended || result == MODAL_KEEP_OPEN)
        return;
    // A script that ended the dialog without pressing anything still makes the procedure see
    // IDCANCEL first. EndDialog then applies the scripted result, unless the procedure already
    // ended the dialog.
    if (!shown.answered)
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDCANCEL)));
    if (live_window(dlg) && !w->dialog_ended)
        EndDialog(dlg, result);
}

// The watchdog delay, set by set_modal_watchdog_ms, is read when each modal loop starts.
int g_watchdog_ms = 5000;

INT_PTR run_modal(HWND dlg, HWND focus_before)
{
    Window* w = live_window(dlg);
    HWND owner = w->parent;
    // The owner is disabled only if it was enabled, and only then is it enabled again at the end,
    // so an owner that was already disabled stays that way.
    bool owner_was_enabled = owner && IsWindowEnabled(owner);
    if (owner_was_enabled)
        EnableWindow(owner, FALSE);
    w->outer->setWindowModality(Qt::ApplicationModal);
    w->outer->show();
    ++g_modal_depth;
    g_modal_dialogs.push_back(dlg);
    // A zero-delay timer tied to the dialog's widget makes the scripted answer run from inside the
    // loop below. It does not run at all if the widget is gone first.
    QTimer::singleShot(0, w->outer, [dlg]() { answer_dialog_from_script(dlg); });
    // Under test a dialog that nobody ends is closed, never waited for.
    QTimer watchdog;
    // The watchdog timer lives on this stack frame, so it stops when the loop returns. If it
    // fires, it records the dialog as unanswered and ends it with IDCANCEL.
    if (modal_test_mode()) {
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [dlg]() {
            Window* dw = live_window(dlg);
            if (!dw || dw->dialog_ended)
                return;
            ModalShown stuck;
            stuck.kind = "DialogBox";
            stuck.name = dialog_data(dlg) ? dialog_data(dlg)->name : "";
            stuck.hwnd = dlg;
            stuck.text = "not ended in time";
            stuck.cancel_value = IDCANCEL;
            record_unanswered_modal(stuck);
            EndDialog(dlg, IDCANCEL);
        });
        watchdog.start(g_watchdog_ms);
    }
    MSG msg;
    auto running = [dlg]() {
        Window* dw = live_window(dlg);
        return dw && !dw->dialog_ended;
    };
    // The loop stops when the dialog is ended or destroyed. IsDialogMessage handles every message
    // of the dialog and its children itself, so only other windows' messages reach the dispatch
    // below.
    while (get_message_while(&msg, running)) {
        if (!IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    --g_modal_depth;
    g_modal_dialogs.pop_back();
    // A dialog destroyed without EndDialog reports IDCANCEL.
    INT_PTR result = live_window(dlg) ? w->dialog_result : IDCANCEL;
    note_modal_end(dlg, result);
    if (owner_was_enabled)
        EnableWindow(owner, TRUE);
    // The dialog is destroyed here. EndDialog only marked it and hid it.
    if (live_window(dlg))
        DestroyWindow(dlg);
    if (HWND o = live_window(owner) ? owner : nullptr)
        if (Window* ow = live_window(o); ow && ow->outer)
            request_activation(ow->outer->window());
    // The focus goes back where it was before the dialog took it.
    if (live_window(focus_before) && !GetFocus())
        SetFocus(focus_before);
    return result;
}

HWND focused_control_of(HWND dlg)
{
    HWND f = GetFocus();
    return f && IsChild(dlg, f) ? f : nullptr;
}

// A disabled button does nothing. A missing button still reaches the procedure, with lParam 0, so
// Enter gives IDOK even in a dialog without an OK button.
void press_button(HWND dlg, int id)
{
    HWND b = GetDlgItem(dlg, id);
    if (b && !IsWindowEnabled(b))
        return;
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), LPARAM(b));
}

// A mnemonic (&X) of a control: a button is clicked, a label passes the focus on.
bool dialog_mnemonic(HWND dlg, int ch)
{
    // The first usable child in child order whose marked letter matches wins. "&&" is a literal
    // ampersand and is skipped, so in "Save &&Exit &Now" the letter is N. The match ignores case.
    Window* w = live_window(dlg);
    if (!w)
        return false;
    for (size_t i = 0; i < w->children.size(); ++i) {
        HWND c = w->children[i];
        char text[256];
        GetWindowText(c, text, sizeof text);
        const char* amp = std::strchr(text, '&');
        while (amp && amp[1] == '&')
            amp = std::strchr(amp + 2, '&');
        if (!amp || std::toupper(static_cast<unsigned char>(amp[1])) != std::toupper(ch) || !usable(c))
            continue;
        // A label moves the focus to the next tab stop after it and does not take the focus
        // itself. A matching child of any class other than static or button is passed over.
        if (c->class_name == WC_STATIC) {
            if (HWND next = GetNextDlgTabItem(dlg, c, FALSE))
                SetFocus(next);
            return true;
        }
        if (c->class_name == WC_BUTTON) {
            SetFocus(c);
            SendMessage(c, BM_CLICK, 0, 0);
            return true;
        }
    }
    return false;
}

bool dialog_key(HWND dlg, MSG* msg)
{
    int vk = int(msg->wParam);
    HWND focus = focused_control_of(dlg);
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    // Alt with a digit or letter key is treated as a mnemonic. Any other Alt key is left to the
    // control.
    if (msg->message == WM_SYSKEYDOWN) {
        if (vk >= '0' && vk <= 'Z')
            return dialog_mnemonic(dlg, vk);
        return false;
    }
    // A control that answers DLGC_WANTALLKEYS gets every key, including Tab, Enter and Esc.
    if (focus && (SendMessage(focus, WM_GETDLGCODE, msg->wParam, LPARAM(msg)) & DLGC_WANTALLKEYS))
        return false;
    switch (vk) {
    case VK_TAB: {
        if (ctrl)
            return false;
        HWND next = GetNextDlgTabItem(dlg, focus, shift ? TRUE : FALSE);
        if (next) {
            SetFocus(next);
            // An edit reached by Tab has all its text selected.
            if (live_window(next) && next->class_name == WC_EDIT)
                SendMessage(next, EM_SETSEL, 0, -1);
        }
        return true;
    }
    case VK_RETURN: {
        // Enter goes to a multiline edit only if it has ES_WANTRETURN. A focused push button is
        // pressed itself. Otherwise the default id is pressed, or IDOK when the dialog answers
        // DM_GETDEFID without DC_HASDEFID.
        if (focus && is_multiline_edit(focus) && (focus->style & ES_WANTRETURN))
            return false;
        if (focus && is_push_button(focus)) {
            press_button(dlg, focus->id);
            return true;
        }
        LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
        int id = HIWORD(uintptr_t(def)) == DC_HASDEFID ? LOWORD(uintptr_t(def)) : IDOK;
        press_button(dlg, id);
        return true;
    }
    // Esc always sends IDCANCEL, even when the dialog has no Cancel button.
    case VK_ESCAPE:
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dlg, IDCANCEL)));
        return true;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT: {
        // The arrows move only between radio buttons, wrapping round inside their group. An
        // automatic radio button that is reached is also clicked, which checks it.
        if (!focus || !is_radio(focus))
            return false;
        HWND next = GetNextDlgGroupItem(dlg, focus, (vk == VK_UP || vk == VK_LEFT) ? TRUE : FALSE);
        if (next && next != focus) {
            SetFocus(next);
            if ((next->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessage(next, BM_CLICK, 0, 0);
        }
        return true;
    }
    default:
        return false;
    }
}

LRESULT dialog_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = live_window(hwnd);
    if (!w)
        return 0;
    // The dialog procedure sees every message first. If it destroys the dialog, its return value
    // is passed on and no default handling runs.
    INT_PTR r = w->dlg_proc ? w->dlg_proc(hwnd, msg, wParam, lParam) : 0;
    if (!live_window(hwnd))
        return r;
    switch (msg) {
    // These answer with the procedure's own value.
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return r;
    default:
        break;
    }
    // For other messages a non-zero return means "handled", and the answer is the window's
    // msg_result. A zero return falls to DefDlgProc.
    if (r)
        return w->msg_result;
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

} // namespace

// ---- Registration --------------------------------------------------------------------------
void register_dialog_class()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = dialog_window_proc;
    wc.lpszClassName = "#32770";
    RegisterClass(&wc);
}

int modal_depth()
{
    return g_modal_depth;
}

// Gives the innermost running modal dialog, or null if that dialog is already destroyed.
HWND current_modal_dialog()
{
    return g_modal_dialogs.empty() ? nullptr : live_window(g_modal_dialogs.back());
}

void set_modal_watchdog_ms(int ms)
{
    g_watchdog_ms = ms;
}

void register_dialog_template(const DialogTemplate* tpl)
{
    if (!tpl)
        return;
    // One template may be found both by name and by number. A number of 0 is not registered.
    if (tpl->name)
        named_templates()[tpl->name] = tpl;
    if (tpl->number)
        numbered_templates()[tpl->number] = tpl;
}

std::vector<const DialogTemplate*> registered_dialog_templates()
{
    std::vector<const DialogTemplate*> out;
    for (const auto& [name, tpl] : named_templates())
        out.push_back(tpl);
    // A template registered under both a name and a number is listed once. Named templates come
    // first, in name order.
    for (const auto& [number, tpl] : numbered_templates())
        if (std::find(out.begin(), out.end(), tpl) == out.end())
            out.push_back(tpl);
    return out;
}

const DialogTemplate* find_dialog_template(LPCSTR name)
{
    if (!name)
        return nullptr;
    // A small integer passed as a pointer selects a numbered template; any other value is looked
    // up as a name.
    if (IS_INTRESOURCE(name)) {
        auto it = numbered_templates().find(RESOURCE_ID(name));
        return it == numbered_templates().end() ? nullptr : it->second;
    }
    auto it = named_templates().find(name);
    return it == named_templates().end() ? nullptr : it->second;
}

// ---- Dialog calls ---------------------------------------------------------------------------
INT_PTR DialogBoxIndirectParam(HINSTANCE, const DialogTemplate* tpl, HWND owner, DLGPROC proc, LPARAM init)
{
    if (!tpl)
        return -1;
    // The focus is recorded before the build, because WM_INITDIALOG may move it. The focus goes
    // back there after the loop.
    HWND focus_before = GetFocus();
    HWND dlg = build_dialog(tpl, owner, proc, init, true);
    if (!dlg)
        return -1;
    // A missing template or a failed build gives -1. That includes an unknown name from
    // DialogBoxParam and a dialog destroyed in WM_INITDIALOG.
    Window* w = dlg;
    // Ended inside WM_INITDIALOG: the dialog never shows.
    if (w->dialog_ended) {
        INT_PTR r = w->dialog_result;
        DestroyWindow(dlg);
        return r;
    }
    return run_modal(dlg, focus_before);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR tpl, HWND owner, DLGPROC proc, LPARAM init)
{
    return DialogBoxIndirectParam(instance, find_dialog_template(tpl), owner, proc, init);
}

HWND CreateDialogIndirectParam(HINSTANCE, const DialogTemplate* tpl, HWND owner, DLGPROC proc, LPARAM init)
{
    if (!tpl)
        return nullptr;
    HWND dlg = build_dialog(tpl, owner, proc, init, false);
    // A modeless dialog runs no loop of its own. It is shown only if its template has WS_VISIBLE
    // and it was not ended during WM_INITDIALOG.
    if (dlg && (tpl->style & WS_VISIBLE) && !dlg->dialog_ended)
        dlg->outer->show();
    return dlg;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR tpl, HWND owner, DLGPROC proc, LPARAM init)
{
    return CreateDialogIndirectParam(instance, find_dialog_template(tpl), owner, proc, init);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    Window* w = live_window(dialog);
    if (!w || !w->is_dialog)
        return FALSE;
    // EndDialog only marks and hides the dialog. A modal loop then destroys it, while a modeless
    // dialog stays alive, hidden.
    w->dialog_ended = true;
    w->dialog_result = result;
    if (w->outer) {
        // The owner of a modal dialog is active again as the dialog ends.
        DialogData* d = dialog_data(dialog);
        Window* owner = d && d->modal ? live_window(w->parent) : nullptr;
        if (owner && owner->outer)
            pass_keyboard_to_owner(w->outer, owner->outer);
        w->outer->hide();
    }
    // The loop is woken so that its running condition is checked again without waiting for the
    // next message.
    wake_message_loop();
    return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = live_window(dialog);
    if (!w)
        return 0;
    switch (msg) {
    case WM_CLOSE:
        // The close box asks the procedure to cancel; it never closes the window itself.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case DM_GETDEFID:
        // The default id is always reported with DC_HASDEFID, even when it is 0.
        return MAKELONG(WORD(w->default_id), DC_HASDEFID);
    // The old default button gets a plain push-button style and the new one the default style, and
    // each push button of the dialog is repainted. This happens only when those buttons exist and
    // are push buttons.
    case DM_SETDEFID: {
        HWND old = GetDlgItem(dialog, w->default_id);
        w->default_id = int(wParam);
        update_default_marks(dialog);
        if (old && is_push_button(old))
            SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (HWND b = GetDlgItem(dialog, w->default_id); b && is_push_button(b))
            SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    // Commands the procedure leaves unhandled do nothing. That includes the IDCANCEL sent for the
    // close box, so such a dialog stays open.
    case WM_COMMAND:
    case WM_INITDIALOG:
        return 0;
    default:
        return DefWindowProc(dialog, msg, wParam, lParam);
    }
}

bool shows_default_mark(HWND button)
{
    Window* b = live_window(button);
    if (!b || !is_push_button(button))
        return false;
    Window* dlg = live_window(b->parent);
    // A button outside a dialog shows the mark only through its own style.
    if (!dlg || !dlg->is_dialog)
        return (b->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    // A focused push button takes the mark. With the focus elsewhere, the mark goes to the button
    // whose id DM_GETDEFID reports.
    if (HWND focus = focused_control_of(dlg); focus && is_push_button(focus))
        return focus == button;
    const LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    return HIWORD(uintptr_t(def)) == DC_HASDEFID && LOWORD(uintptr_t(def)) == b->id;
}

void update_default_marks(HWND dialog)
{
    Window* w = live_window(dialog);
    if (!w || !w->is_dialog)
        return;
    for (HWND c : w->children)
        if (is_push_button(c))
            if (QWidget* widget = window_widget(c))
                widget->update();
}

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg || !live_window(dialog) || !live_window(msg->hwnd))
        return FALSE;
    // FALSE only for messages that do not belong to this dialog or its children. Keys that
    // dialog_key handles are consumed, and every other message is translated and dispatched here.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && dialog_key(dialog, msg))
        return TRUE;
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    Window* w = live_window(dialog);
    if (!w)
        return nullptr;
    std::vector<HWND> stops;
    // Tab stops follow child order and include only usable WS_TABSTOP children.
    for (HWND c : w->children)
        if ((c->style & WS_TABSTOP) && usable(c))
            stops.push_back(c);
    if (stops.empty())
        return nullptr;
    auto it = std::find(stops.begin(), stops.end(), control);
    // A control that is not a stop, or is null, starts from the first stop going forward or the
    // last going back.
    if (it == stops.end())
        return previous ? stops.back() : stops.front();
    size_t i = size_t(it - stops.begin());
    size_t n = stops.size();
    // Moves wrap round both ends. Example: with 3 stops, going back from index 0 gives (0+3-1)%3 =
    // 2.
    return stops[previous ? (i + n - 1) % n : (i + 1) % n];
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    Window* w = live_window(dialog);
    if (!w)
        return nullptr;
    auto& c = w->children;
    auto it = std::find(c.begin(), c.end(), control);
    if (it == c.end())
        return nullptr;
    auto first = it;
    // The group runs from the nearest WS_GROUP child at or before the control (or the first child)
    // up to, but not including, the next WS_GROUP child after it.
    while (first != c.begin() && !((*first)->style & WS_GROUP))
        --first;
    auto last = it + 1;
    while (last != c.end() && !((*last)->style & WS_GROUP))
        ++last;
    std::vector<HWND> group;
    for (auto k = first; k != last; ++k)
        if (usable(*k))
            group.push_back(*k);
    auto at = std::find(group.begin(), group.end(), control);
    // An unusable control, or one alone in a group where nothing is usable, gets itself back.
    if (group.empty() || at == group.end())
        return control;
    size_t i = size_t(at - group.begin());
    size_t n = group.size();
    return group[previous ? (i + n - 1) % n : (i + 1) % n];
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    DialogData* d = dialog_data(dialog);
    if (!d || !rect)
        return FALSE;
    // Uses the same truncating scale as dialog_rect, with right and bottom scaled as coordinates.
    rect->left = rect->left * d->base_x / 4;
    rect->right = rect->right * d->base_x / 4;
    rect->top = rect->top * d->base_y / 8;
    rect->bottom = rect->bottom * d->base_y / 8;
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    int bx = 0, by = 0;
    // Measures the shared dialog font and not any particular dialog's template font.
    base_units(dialog_font(), &bx, &by);
    return MAKELONG(WORD(bx), WORD(by));
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND c = GetDlgItem(dialog, id);
    if (!buffer || size <= 0)
        return 0;
    // The buffer is emptied even when no control has the id.
    buffer[0] = '\0';
    return c ? UINT(GetWindowText(c, buffer, size)) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed)
{
    if (translated)
        *translated = FALSE;
    char buf[64];
    if (!GetDlgItem(dialog, id))
        return 0;
    GetDlgItemText(dialog, id, buf, sizeof buf);
    const char* p = buf;
    // Only spaces are skipped, before and after the digits. A sign is accepted only when is_signed
    // is set, so "+5" read as unsigned fails.
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (is_signed && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return 0;
    unsigned long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        v = v * 10 + unsigned(*p++ - '0');
        // Anything past 32 bits fails with 0 and translated FALSE.
        if (v > 0xFFFFFFFFull)
            return 0;
    }
    while (*p == ' ')
        ++p;
    if (*p)
        return 0;
    // Signed values may run from -2147483648 to 2147483647. Example: "-12" gives 4294967284 as a
    // UINT, with translated TRUE, while "12x" gives 0 with FALSE.
    if (is_signed && v > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return 0;
    if (translated)
        *translated = TRUE;
    return negative ? UINT(-int64_t(v)) : UINT(v);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed)
{
    char buf[32];
    // The signed form prints the bits as an int, so 0xFFFFFFFF appears as "-1".
    if (is_signed)
        std::snprintf(buf, sizeof buf, "%d", int(value));
    else
        std::snprintf(buf, sizeof buf, "%u", value);
    return SetDlgItemText(dialog, id, buf);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? UINT(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id)
{
    // Each id in the range that exists is set checked or unchecked, and ids with no control are
    // skipped. The result is TRUE even if nothing was found.
    for (int id = first_id; id <= last_id; ++id)
        if (HWND c = GetDlgItem(dialog, id))
            SendMessage(c, BM_SETCHECK, id == check_id ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

// ---- Control colours ------------------------------------------------------------------------
void refresh_control_colors(HWND control)
{
    Window* w = live_window(control);
    UINT kind = ctlcolor_message(control);
    // Only child controls of a known kind that have a widget ask their parent.
    if (!w || !kind || !w->child || !w->widget)
        return;
    HDC dc = create_attribute_dc();
    auto brush = HBRUSH(SendMessage(w->parent, kind, WPARAM(dc), LPARAM(control)));
    // The colours are applied only when the parent gave a brush or set colours. Check boxes and
    // radio buttons get the brush on their Window role only.
    if (brush || dc_colors_set(dc))
        apply_colors(w->widget, dc, brush, kind == WM_CTLCOLORSTATIC && w->class_name == WC_BUTTON && !is_push_button(control));
    delete_attribute_dc(dc);
}

// ---- Message boxes --------------------------------------------------------------------------
namespace {

struct BoxButton {
    const char* label;
    int id;
    QMessageBox::StandardButton qt;
};

// Any type not listed shows a lone OK button.
std::vector<BoxButton> box_buttons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{"OK", IDOK, QMessageBox::Ok}, {"Cancel", IDCANCEL, QMessageBox::Cancel}};
    case MB_YESNO: return {{"Yes", IDYES, QMessageBox::Yes}, {"No", IDNO, QMessageBox::No}};
    case MB_YESNOCANCEL:
        return {{"Yes", IDYES, QMessageBox::Yes}, {"No", IDNO, QMessageBox::No}, {"Cancel", IDCANCEL, QMessageBox::Cancel}};
    case MB_RETRYCANCEL: return {{"Retry", IDRETRY, QMessageBox::Retry}, {"Cancel", IDCANCEL, QMessageBox::Cancel}};
    case MB_ABORTRETRYIGNORE:
        return {{"Abort", IDABORT, QMessageBox::Abort}, {"Retry", IDRETRY, QMessageBox::Retry}, {"Ignore", IDIGNORE, QMessageBox::Ignore}};
    default: return {{"OK", IDOK, QMessageBox::Ok}};
    }
}

// These names go into the record of the box for scripted answers, and none is given when no icon
// bit is set.
const char* box_icon(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return "error";
    case MB_ICONWARNING: return "warning";
    case MB_ICONQUESTION: return "question";
    case MB_ICONINFORMATION: return "information";
    default: return "";
    }
}

// What Esc answers: Cancel where there is one, OK on a lone OK box, nothing on Yes/No.
int box_escape(const std::vector<BoxButton>& buttons)
{
    for (const BoxButton& b : buttons)
        if (b.id == IDCANCEL)
            return IDCANCEL;
    // Example: Yes/No gives 0, since it has no Cancel and two buttons.
    return buttons.size() == 1 ? buttons[0].id : 0;
}

// Its owner is active again as a message box goes, however the box is closed.
class MessageBoxWindow : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    void setVisible(bool visible) override
    {
        // Only a real change from shown to hidden hands the keyboard back, so hiding a box that is
        // already hidden does nothing.
        if (!visible && isVisible())
            pass_keyboard_to_owner(this, parentWidget());
        QMessageBox::setVisible(visible);
    }
};

int run_message_box(HWND owner, const ModalShown& shown, const std::vector<BoxButton>& buttons, UINT type)
{
    // The box is parented to the owner's top-level window, or has no parent when there is no live
    // owner.
    Window* o = live_window(GetAncestorTopLevel(owner));
    MessageBoxWindow box(o && o->outer ? o->outer->window() : nullptr);
    box.setWindowTitle(caption_text(shown.caption));
    box.setWindowFlags((box.windowFlags() & Qt::WindowType_Mask) | title_bar_flags(WS_CAPTION | WS_SYSMENU));
    box.setText(to_qstring(shown.text.c_str()));
    box.setTextFormat(Qt::PlainText);
    box.setFont(dialog_font());
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    // Maps each added Qt button back to its id, so a click can be reported as that id.
    std::map<QAbstractButton*, int> ids;
    for (const BoxButton& b : buttons)
        ids[box.addButton(b.qt)] = b.id;
    // MB_DEFBUTTON2 or MB_DEFBUTTON3 picks the second or third button. An index past the last
    // button leaves Qt's own default.
    size_t def = (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : 0;
    if (def < buttons.size())
        box.setDefaultButton(buttons[def].qt);
    int esc = box_escape(buttons);
    for (auto& [button, id] : ids)
        if (id == esc)
            box.setEscapeButton(button);
    int result = 0;
    // The click writes its id into result by reference, and the loop below watches that value.
    QObject::connect(&box, &QMessageBox::buttonClicked, [&](QAbstractButton* b) { result = ids[b]; });
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ++g_modal_depth;
    MSG msg;
    // The loop runs until a button is clicked or the box is hidden by other means.
    while (get_message_while(&msg, [&]() { return result == 0 && box.isVisible(); })) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    --g_modal_depth;
    // A box closed without a click answers its escape id. If there is none, as on Yes/No, it
    // answers with the first button.
    if (!result)
        result = esc ? esc : buttons[0].id;
    return result;
}

} // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    ensure_system_classes();
    std::vector<BoxButton> buttons = box_buttons(type);
    ModalShown shown;
    shown.kind = "MessageBox";
    // A null caption is shown as "Error", and null text as empty.
    shown.caption = caption ? caption : "Error";
    shown.text = text ? text : "";
    shown.icon = box_icon(type);
    for (const BoxButton& b : buttons)
        shown.buttons.push_back(b.label);
    shown.flags = type;
    shown.owner = owner;
    int esc = box_escape(buttons);
    // The cancel value reported to scripts is the escape id, IDNO for a Yes/No box, or else the
    // first button.
    shown.cancel_value = esc ? esc : (type & MB_TYPEMASK) == MB_YESNO ? IDNO : buttons[0].id;
    INT_PTR result = 0;
    // A scripted answer returns at once, and the box is never shown.
    if (take_modal_answer(shown, &result))
        return int(result);
    int r = run_message_box(owner, shown, buttons, type);
    shown.result = r;
    note_modal_result(shown);
    return r;
}

BOOL MessageBeep(UINT)
{
    // The type is ignored, so every call gives the same beep.
    QApplication::beep();
    return TRUE;
}
