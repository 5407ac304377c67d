// The toolbar control on a tool bar: its buttons, their images cut from bitmap strips, their
// states and tips; and the tooltip class, which is there to be made.

#include "platform/controls_internal.h"

#include <QAction>
#include <QEvent>
#include <QHelpEvent>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace {

// One record for each button, separators included, in the bar's order. image indexes images, with
// -1 for none.
struct ToolButtonRec {
    int command = 0;
    int image = -1;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = 0;
    DWORD_PTR data = 0;
    QAction* action = nullptr;
};

// A strip added to the images: where it came from and which images it gave.
struct StripRec {
    HINSTANCE instance;
    UINT_PTR id;
    int first;
    int count;
};

// images holds every added strip's images in the order they were added. bitmap is the size each
// strip is cut into. In this file, button serves only for the bar's height in toolbar_autosize.
struct ToolbarData : ControlData {
    std::vector<QPixmap> images;
    std::vector<StripRec> strips;
    std::vector<ToolButtonRec> buttons;
    QSize bitmap{16, 15};
    QSize button{23, 22};
};

// A toolbar asks for its buttons' tips only with TBSTYLE_TOOLTIPS.
QString toolbar_tip(HWND hwnd, int command)
{
    Window* w = live_window(hwnd);
    if (!w || !w->child || !(w->style & TBSTYLE_TOOLTIPS))
        return {};
    return tip_from_parent(hwnd, UINT_PTR(command));
}

// Shows the tip its source gives when Qt wants to show one on the widget, and none for "".
class TipHook : public QObject {
public:
    TipHook(QObject* parent, std::function<QString()> tip) : QObject(parent), tip_(std::move(tip)) {}
    // Every ToolTip event is taken, so the widget's own tooltip never shows. An empty tip hides
    // one already showing.
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() != QEvent::ToolTip)
            return false;
        QString tip = tip_();
        auto* help = static_cast<QHelpEvent*>(e);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, qobject_cast<QWidget*>(obj));
        return true;
    }

private:
    std::function<QString()> tip_;
};

// Separators never match, whatever their command. The first matching button wins.
ToolButtonRec* toolbar_find(ToolbarData* d, int command)
{
    for (auto& b : d->buttons)
        if (b.command == command && !(b.style & TBSTYLE_SEP))
            return &b;
    return nullptr;
}

// Signals are blocked so changing the checked state does not reach the connections. An
// indeterminate button is disabled. A button is checkable when it is pressed, checked or of
// TBSTYLE_CHECK, so a plain button with TBSTATE_PRESSED shows as down.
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
    // The new button goes before the one now at that index; an index out of range appends it.
    QAction* before = at >= 0 && at < int(d->buttons.size()) ? d->buttons[size_t(at)].action : nullptr;
    if (tb.fsStyle & TBSTYLE_SEP) {
        rec.action = bar->insertSeparator(before);
    } else {
        rec.action = new QAction(bar);
        // The image is set only if its index exists at this time; show_button_images sets it again
        // after a strip is replaced.
        if (tb.iBitmap >= 0 && tb.iBitmap < int(d->images.size()))
            rec.action->setIcon(QIcon(d->images[size_t(tb.iBitmap)]));
        int command = tb.idCommand;
        // The record is found by command at click time, so the handler still works after buttons
        // are inserted or deleted.
        QObject::connect(rec.action, &QAction::triggered, [hwnd, command]() {
            Window* w = live_window(hwnd);
            auto* dd = data_of<ToolbarData>(hwnd);
            if (!w || !dd)
                return;
            // The button's look is the program's to set (TB_CHECKBUTTON), not the click's.
            if (ToolButtonRec* r = toolbar_find(dd, command); r && !(r->style & TBSTYLE_CHECK))
                toolbar_apply_state(*r);
            // A check button's record flips its checked bit, matching the toggle Qt has already
            // made on the action.
            if (ToolButtonRec* r = toolbar_find(dd, command); r && (r->style & TBSTYLE_CHECK))
                r->state ^= TBSTATE_CHECKED;
            // Posted, as a menu choice is: the command runs from the program's loop, not from
            // inside the toolkit's delivery of the click.
            PostMessage(w->parent, WM_COMMAND, MAKEWPARAM(WORD(command), 0), LPARAM(hwnd));
        });
        // widgetForAction finds a button only after its action is in the bar, so the tip hook
        // comes after the insert.
        bar->insertAction(before, rec.action);
        if (QWidget* button = bar->widgetForAction(rec.action)) {
            show_tips(button, [hwnd, command] { return toolbar_tip(hwnd, command); });
            button->setProperty("velm_command", command);
        }
    }
    // The state is applied to the action before the record is copied into the list; the copy holds
    // the same action pointer.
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

// The images of a strip: a bitmap of the caller's is cut as it is now; one of the resources is
// cut once.
std::vector<QPixmap> strip_images(ToolbarData* d, HINSTANCE instance, UINT_PTR id, int count)
{
    if (instance)
        return resource_strip(instance, UINT(id), d->bitmap, count);
    return cut_strip(bitmap_to_pixmap(HBITMAP(id)), d->bitmap, count);
}

// The strip's record holds the first index it took and the number of images actually cut, which
// may be more than count.
void toolbar_add_bitmap(ToolbarData* d, const TBADDBITMAP* add, int count)
{
    const std::vector<QPixmap> images = strip_images(d, add->hInst, add->nID, count);
    d->strips.push_back({add->hInst, add->nID, int(d->images.size()), int(images.size())});
    d->images.insert(d->images.end(), images.begin(), images.end());
}

// Every button's icon is set again from its image index, and an index past the images clears it.
void show_button_images(ToolbarData* d)
{
    for (ToolButtonRec& b : d->buttons)
        if (b.action && !(b.style & TBSTYLE_SEP))
            b.action->setIcon(b.image >= 0 && b.image < int(d->images.size()) ? QIcon(d->images[size_t(b.image)])
                                                                              : QIcon());
}

// Replaces the first strip added from the old instance and id, in place. Strips after it move by
// the change in size: with A at 0 (10 images) and B at 10 (5 images), replacing A with 8 images
// moves B to 8.
bool toolbar_replace_bitmap(ToolbarData* d, const TBREPLACEBITMAP& r)
{
    auto old = std::find_if(d->strips.begin(), d->strips.end(), [&](const StripRec& s) {
        return s.instance == r.hInstOld && s.id == r.nIDOld;
    });
    if (old == d->strips.end())
        return false;
    const std::vector<QPixmap> images = strip_images(d, r.hInstNew, r.nIDNew, r.nButtons);
    const auto at = d->images.begin() + old->first;
    d->images.erase(at, at + old->count);
    d->images.insert(d->images.begin() + old->first, images.begin(), images.end());
    const int shift = int(images.size()) - old->count;
    for (auto later = old + 1; later != d->strips.end(); ++later)
        later->first += shift;
    *old = {r.hInstNew, r.nIDNew, old->first, int(images.size())};
    show_button_images(d);
    return true;
}

} // namespace

// Asks the owner with TTN_NEEDTEXT, idFrom being the command. The answer may be a resource id in
// lpszText, loaded from hinst up to the buffer's 255 characters, a string pointer, or text written
// into szText. tt starts zeroed, so an unanswered ask gives an empty tip.
QString tip_from_parent(HWND control, UINT_PTR id)
{
    Window* w = live_window(control);
    if (!w || !w->child)
        return {};
    TOOLTIPTEXT tt{};
    tt.hdr.hwndFrom = control;
    tt.hdr.idFrom = id;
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

// The hook is the widget's child and is deleted with it.
void show_tips(QWidget* widget, std::function<QString()> tip)
{
    widget->installEventFilter(new TipHook(widget, std::move(tip)));
}

// The height is the button height plus 6, so 28 for the default 22. With CCS_NOPARENTALIGN the bar
// keeps at least its current width; otherwise it spans the parent's width at its top.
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
namespace {

// An unknown command gives -1 for TB_GETSTATE and FALSE for the others. The low word of lParam is
// the on/off flag, or the whole new state for TB_SETSTATE. Setters fall through to apply the
// state; queries return first.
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

} // namespace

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
    // The structure size is not used.
    case TB_BUTTONSTRUCTSIZE:
        return 0;
    // Only strips added later are cut at the new size; images already cut are not changed.
    case TB_SETBITMAPSIZE:
        d->bitmap = QSize(LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
        bar->setIconSize(d->bitmap);
        return TRUE;
    case TB_SETBUTTONSIZE:
        d->button = QSize(LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
        return TRUE;
    // Returns the index of the first image the strip added.
    case TB_ADDBITMAP: {
        int first = int(d->images.size());
        toolbar_add_bitmap(d, reinterpret_cast<const TBADDBITMAP*>(lParam), int(wParam));
        return first;
    }
    case TB_REPLACEBITMAP:
        // FALSE when lParam is null or no strip matches the old instance and id.
        return lParam && toolbar_replace_bitmap(d, *reinterpret_cast<const TBREPLACEBITMAP*>(lParam));
    case TB_ADDBUTTONS: {
        auto* tb = reinterpret_cast<const TBBUTTON*>(lParam);
        for (int i = 0; i < int(wParam); ++i)
            toolbar_add(hwnd, d, tb[i], -1);
        return TRUE;
    }
    case TB_INSERTBUTTON:
        toolbar_add(hwnd, d, *reinterpret_cast<const TBBUTTON*>(lParam), int(intptr_t(wParam)));
        return TRUE;
    // wParam is a position that counts separators. Deleting the action also takes it off the bar.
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
    // Unlike toolbar_find, this index counts separators, and they match too.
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
        // TB_GETRECT takes a command and turns it into an index; TB_GETITEMRECT takes the index.
        // The right and bottom edges are exclusive.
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
    case WM_NOTIFY:
        // A control put on the bar has its tip from the bar's owner, as the bar's own buttons do.
        if (lParam && reinterpret_cast<const NMHDR*>(lParam)->code == TTN_NEEDTEXT)
            if (Window* w = live_window(hwnd); w && w->child)
                return SendMessage(w->parent, WM_NOTIFY, wParam, lParam);
        return control_default(hwnd, msg, wParam, lParam);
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
    // Matches ToolbarData's default bitmap size.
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

HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int bitmaps, HINSTANCE instance,
                     UINT_PTR bitmap_id, const TBBUTTON* buttons, int count, int button_dx,
                     int button_dy, int bitmap_dx, int bitmap_dy, UINT struct_size)
{
    HWND bar = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, style | WS_CHILD, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(intptr_t(id)), instance, nullptr);
    if (!bar)
        return nullptr;
    // The sizes are set before the bitmap is added, because the strip is cut at the bitmap size.
    // The bitmap is added before the buttons, so their images exist when they are added; autosize
    // comes last. A size of zero or less keeps the default.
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

// Tool tips are shown by the controls that own them; the class exists so that it can be made.
LRESULT tooltip_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A hidden widget with no data stands as the window, so creating the class succeeds.
QWidget* make_tooltip(HWND hwnd, QWidget* parent, const CREATESTRUCT&)
{
    auto* w = new QWidget(parent);
    w->hide();
    attach_widget(hwnd, w, nullptr);
    return w;
}
