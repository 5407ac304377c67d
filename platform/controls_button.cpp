// The button control: push buttons, owner-drawn buttons, check boxes, radio buttons and their
// groups, and group boxes.

#include "platform/controls_internal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <type_traits>

namespace {

// Only the type field of the style counts here, so flags such as WS_GROUP or WS_TABSTOP never
// change which kind a button is.
DWORD button_type(HWND hwnd)
{
    return style_of(hwnd) & BS_TYPEMASK;
}

bool is_auto_radio(HWND hwnd)
{
    return button_type(hwnd) == BS_AUTORADIOBUTTON;
}

// The focus cue: a dotted rectangle whose dots alternate with the pixels between them.
void draw_focus_cue(QWidget* widget, const QRect& r)
{
    // Drawn with its own painter, so a caller must have ended any other painter on the widget
    // first; a widget takes one active painter at a time.
    QPainter p(widget);
    // Width 0 is the one-pixel cosmetic pen, and the {1, 1} dash pattern gives one pixel drawn,
    // one pixel skipped.
    QPen pen(widget->palette().color(QPalette::ButtonText), 0);
    pen.setDashPattern({1, 1});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline of a QRect falls one pixel past its right and bottom edges, so the
    // rectangle is shrunk to keep the cue inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

bool has_program_focus(HWND hwnd)
{
    // A null handle never counts as focused, even when GetFocus returns null.
    return hwnd && GetFocus() == hwnd;
}

// A push button draws the marks of the window system rather than the toolkit's: the focus cue
// inside its face while it has the program's focus, and the default mark (a frame around it)
// while it is the button Enter presses.
class PushButton : public QPushButton {
public:
    PushButton(HWND hwnd, QWidget* parent) : QPushButton(parent), hwnd_(hwnd) {}

protected:
    // The toolkit's own default and focus marks are cleared from the style option so only the
    // marks drawn here appear.
    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.features &= ~QStyleOptionButton::DefaultButton;
        option.state &= ~QStyle::State_HasFocus;
        const bool marked = shows_default_mark(hwnd_);
        // With the default mark the face shrinks by default_frame on every side to leave room for
        // the frame; a 75x23 button gets a 73x21 face at (1, 1).
        if (marked)
            option.rect = rect().adjusted(default_frame, default_frame, -default_frame, -default_frame);
        {
            // The style painter lives in this block so it is gone before draw_focus_cue opens a
            // second painter on the same widget.
            QStylePainter p(this);
            p.drawControl(QStyle::CE_PushButton, option);
            if (marked) {
                p.setPen(QPen(palette().color(QPalette::WindowText), 0));
                p.setBrush(Qt::NoBrush);
                p.drawRect(rect().adjusted(0, 0, -1, -1));
            }
        }
        // The cue is inset from the face rectangle, not the whole widget, so it stays inside the
        // face whether or not the default frame took a pixel.
        if (has_program_focus(hwnd_))
            draw_focus_cue(this, option.rect.adjusted(focus_inset, focus_inset, -focus_inset, -focus_inset));
    }

private:
    // The default mark's frame is one pixel wide; the cue sits inside the face's edges.
    static constexpr int default_frame = 1;
    static constexpr int focus_inset = 3;
    HWND hwnd_;
};

// A check box or radio button that the program, not the click, sets. It shows the focus cue
// around its text while it has the program's focus.
template <class Base>
class ManualButton : public Base {
public:
    // When automatic is false a click still emits clicked, but the check state only changes
    // through BM_SETCHECK or check_auto_radio.
    ManualButton(HWND hwnd, bool automatic, QWidget* parent) : Base(parent), hwnd_(hwnd), automatic_(automatic) {}

protected:
    // The toolkit calls this on a click to advance the state; skipping the base call leaves the
    // state unchanged.
    void nextCheckState() override
    {
        if (automatic_)
            Base::nextCheckState();
    }
    void paintEvent(QPaintEvent* e) override
    {
        Base::paintEvent(e);
        // A button without text gets no cue.
        if (!has_program_focus(hwnd_) || Base::text().isEmpty())
            return;
        QStyleOptionButton option;
        Base::initStyleOption(&option);
        // Chosen at compile time, so each instantiation asks the style for its own kind's focus
        // rectangle.
        const bool radio = std::is_same_v<Base, QRadioButton>;
        const QRect cue = Base::style()->subElementRect(radio ? QStyle::SE_RadioButtonFocusRect
                                                              : QStyle::SE_CheckBoxFocusRect,
                                                        &option, this);
        draw_focus_cue(this, cue);
    }

private:
    HWND hwnd_;
    bool automatic_;
};

// The marks follow the focus and the default button, which move without the toolkit's knowing.
void update_marks(HWND hwnd)
{
    // Repaints the control itself; a push button also has update_default_marks called on its
    // parent.
    if (QWidget* w = window_widget(hwnd))
        w->update();
    if (is_push_button(hwnd))
        update_default_marks(GetParent(hwnd));
}

// An owner-drawn button: its parent draws it, asked with WM_DRAWITEM at every paint.
class OwnerDrawButton : public QPushButton {
public:
    OwnerDrawButton(HWND hwnd, QWidget* parent) : QPushButton(parent), hwnd_(hwnd) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        // Nothing is drawn for a window that is gone or is not a child, since WM_DRAWITEM goes to
        // the parent.
        Window* w = live_window(hwnd_);
        if (!w || !w->child)
            return;
        // The paint event is pushed before BeginPaint and popped only after EndPaint, so the
        // drawing the parent does on the device context in between belongs to this event.
        push_paint_event(hwnd_, e);
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd_, &ps);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = UINT(w->id);
        dis.itemAction = ODA_DRAWENTIRE;
        // Built from the toolkit's own state: pressed gives ODS_SELECTED, disabled gives
        // ODS_DISABLED and widget focus gives ODS_FOCUS; a pressed, focused button sends
        // ODS_SELECTED | ODS_FOCUS.
        dis.itemState = (isDown() ? ODS_SELECTED : 0) | (isEnabled() ? 0 : ODS_DISABLED) | (hasFocus() ? ODS_FOCUS : 0);
        dis.hwndItem = hwnd_;
        dis.hDC = dc;
        dis.rcItem = RECT{0, 0, width(), height()};
        SendMessage(w->parent, WM_DRAWITEM, WPARAM(w->id), LPARAM(&dis));
        EndPaint(hwnd_, &ps);
        pop_paint_event();
        // Only the damaged part of the window's surface image is copied onto the widget.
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
    // A missing window or parent gives an empty group.
    Window* w = live_window(hwnd);
    Window* p = w ? live_window(w->parent) : nullptr;
    if (!p)
        return {};
    auto& c = p->children;
    auto it = std::find(c.begin(), c.end(), w);
    auto first = it;
    // Walks back to the nearest member with WS_GROUP, or to the first child when none has it; the
    // starting control counts if it has WS_GROUP itself.
    while (first != c.begin() && !((*first)->style & WS_GROUP))
        --first;
    std::vector<HWND> out;
    // Runs forward to the next WS_GROUP member; children [A(WS_GROUP), B, C, D(WS_GROUP)] give A,
    // B, C for B or C, while D starts its own group.
    for (auto k = first; k != c.end(); ++k) {
        if (k != first && ((*k)->style & WS_GROUP))
            break;
        // Only live button-class children of a radio type are collected; other controls inside the
        // range are skipped but do not end it.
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
    // Only the other automatic radios are unchecked; plain BS_RADIOBUTTON members keep their
    // state, and the clicked one is then checked.
    for (HWND r : radio_group(hwnd))
        if (auto* b = widget_as<QAbstractButton>(r))
            if (r != hwnd && is_auto_radio(r))
                b->setChecked(false);
    if (auto* b = widget_as<QAbstractButton>(hwnd))
        b->setChecked(true);
}

} // namespace

LRESULT button_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Both lookups are tried, so the text message below can serve either a button or a group box.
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
        // Only a tristate check box can report BST_INDETERMINATE; a push button, not being
        // checkable, always reports BST_UNCHECKED.
        if (cb && cb->checkState() == Qt::PartiallyChecked)
            return BST_INDETERMINATE;
        return b && b->isCheckable() && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    }
    case BM_SETCHECK:
        if (b && b->isCheckable()) {
            // Signals are blocked so a check set by the program emits none of the toggle signals.
            QSignalBlocker block(b);
            // Any wParam other than BST_CHECKED or BST_INDETERMINATE unchecks; BST_INDETERMINATE
            // on a radio button unchecks it too.
            if (auto* cb = qobject_cast<QCheckBox*>(b); cb && wParam == BST_INDETERMINATE)
                cb->setCheckState(Qt::PartiallyChecked);
            else
                b->setChecked(wParam == BST_CHECKED);
        }
        return 0;
    case BM_GETSTATE: {
        // The check bits come through SendMessage, so a subclass's answer to BM_GETCHECK is the
        // one combined with the pushed and focus bits.
        LRESULT s = SendMessage(hwnd, BM_GETCHECK, 0, 0);
        if (b && b->isDown())
            s |= BST_PUSHED;
        if (b && b->hasFocus())
            s |= BST_FOCUS;
        return s;
    }
    case BM_SETSTATE:
        // Changes only the pressed look; no click or notification follows.
        if (b)
            b->setDown(wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        Window* w = live_window(hwnd);
        // Only the low word is replaced, keeping the WS_ flags; a style of 0x50010000 given
        // BS_DEFPUSHBUTTON becomes 0x50010001.
        w->style = (w->style & ~0xFFFFu) | DWORD(wParam & 0xFFFF);
        if (auto* pb = qobject_cast<QPushButton*>(b))
            pb->setDefault((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        update_marks(hwnd);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The marks are refreshed before the default handling runs.
        update_marks(hwnd);
        return control_default(hwnd, msg, wParam, lParam);
    case BM_CLICK:
        // A disabled button ignores BM_CLICK; otherwise click emits clicked, and the handler made
        // in make_button sends BN_CLICKED.
        if (b && b->isEnabled())
            b->click();
        return 0;
    case BM_SETIMAGE: {
        // The handle last set is kept in a widget property so BM_SETIMAGE can return it as the old
        // image and BM_GETIMAGE can report it; 0 when none was set.
        LONG_PTR old = b ? LONG_PTR(b->property("velm_image").value<quintptr>()) : 0;
        if (b) {
            // Any image type other than IMAGE_ICON is read as a bitmap, and the icon size follows
            // the picture so it shows at its own size.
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
    // A group box is not an abstract button, so it skips the text, checkable and click setup
    // below.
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
        // Only BS_AUTOCHECKBOX and BS_AUTO3STATE change state on a click, and only the two 3-state
        // kinds are tristate.
        auto* c = new ManualButton<QCheckBox>(hwnd, type == BS_AUTOCHECKBOX || type == BS_AUTO3STATE, parent);
        c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        button = c;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        // Radios never change state by themselves and are not auto-exclusive, so the toolkit
        // unchecks no siblings; the clicked handler does that through check_auto_radio.
        auto* r = new ManualButton<QRadioButton>(hwnd, false, parent);
        r->setAutoExclusive(false);
        button = r;
        break;
    }
    default: {
        auto* p = type == BS_OWNERDRAW ? static_cast<QPushButton*>(new OwnerDrawButton(hwnd, parent))
                                       : new PushButton(hwnd, parent);
        // The push-button branch takes every type not named above, owner-drawn included.
        p->setAutoDefault(false);
        // A push button has the tip its parent gives for its id, and none when it gives none
        // (a picture button says in its tip what it does).
        show_tips(p, [hwnd] {
            // The tip is looked up by the control's id each time it is shown, and is empty once
            // the window is gone.
            Window* w = live_window(hwnd);
            return w ? tip_from_parent(hwnd, UINT_PTR(w->id)) : QString();
        });
        p->setDefault(type == BS_DEFPUSHBUTTON);
        button = p;
        break;
    }
    }
    if (button) {
        button->setText(text);
        // Only the three push kinds are left uncheckable.
        button->setCheckable(type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW);
        QObject::connect(button, &QAbstractButton::clicked, [hwnd]() {
            // The type is read from the style at click time, so a BM_SETSTYLE change applies; the
            // group is updated before the parent hears BN_CLICKED.
            if (is_auto_radio(hwnd))
                check_auto_radio(hwnd);
            notify_parent(hwnd, BN_CLICKED);
        });
        widget = button;
    }
    attach_widget(hwnd, widget, nullptr);
    return place(widget, cs);
}
