// The MDI client on a QMdiArea, its children, the Window menu's list of them, a maximised
// child's buttons in the frame's menu bar, and the default frame and child procedures.
//
// The active child is the area's current subwindow, which stays set while a panel or a dialog
// has the focus (Qt's "active" subwindow does not). Activation changes reach the children as
// WM_MDIACTIVATE(losing, gaining), first to the one losing, then to the one gaining.

#include "platform/mdi.h"

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/internal.h"
#include "platform/menu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace {

struct MdiData : ControlData {
    HMENU window_menu = nullptr;
    UINT first_id = 0;
    HWND active = nullptr;              // the child last told it gained
    std::vector<HWND> order;            // most recently active first
    std::vector<HWND> unmade;           // in the area, their WM_CREATE not yet over
    bool switching = false;             // the layer is changing the active subwindow
    HWND target = nullptr;              // to this child (nullptr: to none, or its own choice)
    int cascade_slot = 0;
    QPointer<QWidget> buttons;          // a maximised child's buttons in the frame's menu bar
};

// The Window menu lists this many children at most, then "More Windows...".
constexpr int window_menu_children = 9;

QMdiArea* area_of(HWND client)
{
    return qobject_cast<QMdiArea*>(window_widget(client));
}

MdiData* mdi_data(HWND client)
{
    Window* w = live_window(client);
    return w ? dynamic_cast<MdiData*>(w->data.get()) : nullptr;
}

QMdiSubWindow* sub_of(HWND child)
{
    Window* w = live_window(child);
    return w ? qobject_cast<QMdiSubWindow*>(w->outer.data()) : nullptr;
}

HWND child_of(QMdiSubWindow* sub)
{
    return sub ? widget_window(sub->widget()) : nullptr;
}

bool unmade(const MdiData* d, HWND child)
{
    return std::find(d->unmade.begin(), d->unmade.end(), child) != d->unmade.end();
}

void forget_unmade(MdiData* d, HWND child)
{
    d->unmade.erase(std::remove(d->unmade.begin(), d->unmade.end(), child), d->unmade.end());
}

// The active child: the area's current subwindow, but never a child still being made (the
// area counts a new subwindow as the latest activated one as soon as it holds it).
HWND current_child(HWND client)
{
    QMdiArea* area = area_of(client);
    MdiData* d = mdi_data(client);
    if (!area || !d)
        return nullptr;
    HWND current = child_of(area->currentSubWindow());
    if (current && unmade(d, current))
        return live_window(d->active) ? d->active : nullptr;
    return current;
}

std::vector<HWND> children_of(HWND client)
{
    std::vector<HWND> out;
    if (QMdiArea* area = area_of(client))
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            if (HWND h = child_of(sub); h && !h->destroying)    // a dying child is offered nowhere
                out.push_back(h);
    return out;
}

void note_active(MdiData* d, HWND child)
{
    d->active = child;
    auto& o = d->order;
    o.erase(std::remove(o.begin(), o.end(), child), o.end());
    if (child)
        o.insert(o.begin(), child);
}

// The children the Window menu lists: the first nine made, the active one always among them
// (in the ninth place when it comes later).
std::vector<HWND> listed_children(HWND client)
{
    std::vector<HWND> kids = children_of(client);
    MdiData* d = mdi_data(client);
    if (!d || kids.size() <= size_t(window_menu_children))
        return kids;
    const bool active_later = std::find(kids.begin() + window_menu_children, kids.end(), d->active) != kids.end();
    kids.resize(window_menu_children);
    if (active_later)
        kids.back() = d->active;
    return kids;
}

void refresh_window_menu(HWND client)
{
    MdiData* d = mdi_data(client);
    if (!d || !d->window_menu)
        return;
    HMENU menu = d->window_menu;
    // Entries of the children (and the separator before them) are the layer's; the rest is the
    // program's.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
        UINT id = GetMenuItemID(menu, i);
        bool ours = id >= d->first_id && id < d->first_id + 1000;
        bool sep = (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR) && i == GetMenuItemCount(menu) - 1;
        if (ours || sep)
            RemoveMenu(menu, UINT(i), MF_BYPOSITION);
        else
            break;
    }
    std::vector<HWND> kids = children_of(client);
    if (kids.empty())
        return;
    for (size_t n = 0; n < kids.size(); ++n)
        kids[n]->id = int(d->first_id + UINT(n));
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    const std::vector<HWND> listed = listed_children(client);
    for (size_t n = 0; n < listed.size(); ++n) {
        char title[300];
        GetWindowText(listed[n], title, sizeof title);
        char text[320];
        std::snprintf(text, sizeof text, "&%zu %s", n + 1, title);
        UINT flags = MF_STRING | (listed[n] == d->active ? MF_CHECKED : MF_UNCHECKED);
        AppendMenu(menu, flags, d->first_id + UINT(n), text);
    }
    if (kids.size() > listed.size())
        AppendMenu(menu, MF_STRING, d->first_id + UINT(window_menu_children), "&More Windows...");
}

// "More Windows...": every child in a list, the active one chosen; OK (or a double click)
// activates the one chosen.
constexpr int select_window_list = 100;
const DialogItem select_window_items[] = {
    {"ListBox", "", select_window_list, WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 7, 7, 196, 80},
    {"Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 58, 93, 40, 14},
    {"Button", "Cancel", IDCANCEL, WS_TABSTOP, 0, 112, 93, 40, 14},
};
const DialogTemplate select_window_template{
    "MDISELECTWINDOW", 0, "Select Window", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0,
    210, 114, nullptr, 0, select_window_items, int(std::size(select_window_items))};

INT_PTR select_window_proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND list = GetDlgItem(dialog, select_window_list);
    switch (msg) {
    case WM_INITDIALOG: {
        const HWND client = HWND(lParam);
        const std::vector<HWND> kids = children_of(client);
        for (size_t n = 0; n < kids.size(); ++n) {
            char title[300];
            GetWindowText(kids[n], title, sizeof title);
            SendMessage(list, LB_ADDSTRING, 0, LPARAM(title));
            if (kids[n] == current_child(client))
                SendMessage(list, LB_SETCURSEL, WPARAM(n), 0);
        }
        SetFocus(list);
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == select_window_list && HIWORD(wParam) == LBN_DBLCLK))
            EndDialog(dialog, SendMessage(list, LB_GETCURSEL, 0, 0) + 1);
        else if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

void activate_child(HWND client, HWND child);

// A child chosen in the Window menu (or in its list of all windows) is activated, and a minimised
// one is restored: as the maximised child when the child active before was maximised.
void choose_child(HWND client, HWND child)
{
    const HWND before = current_child(client);
    const bool maximised = before && before != child && IsZoomed(before);
    activate_child(client, child);
    if (current_child(client) == child && IsIconic(child))
        SendMessage(client, maximised ? WM_MDIMAXIMIZE : WM_MDIRESTORE, WPARAM(child), 0);
}

void choose_from_all_windows(HWND client)
{
    const INT_PTR chosen = DialogBoxIndirectParam(nullptr, &select_window_template, GetAncestorTopLevel(client),
                                                  select_window_proc, LPARAM(client));
    const std::vector<HWND> kids = children_of(client);
    if (chosen >= 1 && size_t(chosen) <= kids.size())
        choose_child(client, kids[size_t(chosen - 1)]);
}

// ---- A maximised child's buttons in the frame's menu bar -------------------------------------
// A child maximised in a frame with a menu bar has no title bar: its minimise, restore and close
// buttons sit at the right end of the frame's menu bar (its corner, which holds no menu entry,
// so the entries keep their positions) and go through the child's procedure as WM_SYSCOMMAND.

QMenuBar* frame_menu_bar(QMdiArea* area)
{
    QWidget* top = area ? area->window() : nullptr;
    return top && top != area && top->layout() ? qobject_cast<QMenuBar*>(top->layout()->menuBar()) : nullptr;
}

QWidget* make_maximised_buttons(HWND client, QMenuBar* bar)
{
    struct Button {
        WPARAM command;
        QStyle::StandardPixmap picture;
        const char* tip;
    };
    static const Button buttons[] = {{SC_MINIMIZE, QStyle::SP_TitleBarMinButton, "Minimize"},
                                     {SC_RESTORE, QStyle::SP_TitleBarNormalButton, "Restore"},
                                     {SC_CLOSE, QStyle::SP_TitleBarCloseButton, "Close"}};
    auto* box = new QWidget(bar);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // As high as a line of the bar's text, so that the bar keeps its height.
    const int side = bar->fontMetrics().height();
    for (const Button& b : buttons) {
        auto* button = new QToolButton(box);
        button->setFixedSize(side + 2, side);
        button->setIconSize(QSize(side - 4, side - 4));
        button->setIcon(box->style()->standardIcon(b.picture, nullptr, box));
        button->setToolTip(QLatin1String(b.tip));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setProperty("velm_syscommand", QVariant::fromValue(quint64(b.command)));
        const WPARAM command = b.command;
        QObject::connect(button, &QToolButton::clicked, box, [client, command] {
            if (HWND child = current_child(client))
                SendMessage(child, WM_SYSCOMMAND, command, 0);
        });
        row->addWidget(button);
    }
    return box;
}

// Shown while the active child is maximised, hidden otherwise.
void show_maximised_buttons(HWND client)
{
    QMdiArea* area = area_of(client);
    MdiData* d = mdi_data(client);
    QMenuBar* bar = frame_menu_bar(area);
    if (!d || !bar)
        return;
    if (!d->buttons || d->buttons->parentWidget() != bar)
        d->buttons = make_maximised_buttons(client, bar);
    if (bar->cornerWidget(Qt::TopRightCorner) != d->buttons)
        bar->setCornerWidget(d->buttons, Qt::TopRightCorner);
    QMdiSubWindow* sub = sub_of(current_child(client));
    const bool shown = sub && sub->isMaximized() && !sub->isHidden();
    if (d->buttons->isVisible() != shown) {
        d->buttons->setVisible(shown);
        bar->updateGeometry();
    }
}

// Sends WM_MDIACTIVATE to the child losing and then to the one gaining, once per change.
void announce_activation(HWND client, HWND gaining)
{
    MdiData* d = mdi_data(client);
    if (!d || d->active == gaining)
        return;
    HWND losing = d->active;
    note_active(d, gaining);
    if (live_window(losing))
        SendMessage(losing, WM_MDIACTIVATE, WPARAM(losing), LPARAM(gaining));
    if (live_window(gaining) && d->active == gaining)
        SendMessage(gaining, WM_MDIACTIVATE, WPARAM(losing), LPARAM(gaining));
    refresh_window_menu(client);
    show_maximised_buttons(client);
}

// The activated child gets the focus, unless the focus is in another top-level window (a panel
// or a dialog), which keeps it.
void focus_activated(HWND client, HWND child)
{
    HWND focus = GetFocus();
    if (focus && (focus == child || IsChild(child, focus)))
        return;
    if (focus && GetAncestorTopLevel(focus) != GetAncestorTopLevel(client))
        return;
    SetFocus(child);
}

// The children hear of the switch as soon as the area has made the child current, before the
// area moves the focus into it; a child that takes the focus meanwhile (its WM_SETFOCUS) starts
// no second activation, and one still being made is activated once its WM_CREATE is over.
void activate_child(HWND client, HWND child)
{
    QMdiArea* area = area_of(client);
    QMdiSubWindow* sub = sub_of(child);
    MdiData* d = mdi_data(client);
    if (!area || !sub || !d || d->switching || unmade(d, child))
        return;
    d->switching = true;
    d->target = child;
    if (sub->isHidden())
        sub->show();
    area->setActiveSubWindow(sub);
    d->switching = false;
    d->target = nullptr;
    announce_activation(client, child);
    if (live_window(child) && d->active == child)
        focus_activated(client, child);
}

HWND next_child(HWND client, HWND from, bool previous)
{
    std::vector<HWND> kids = children_of(client);
    if (kids.empty())
        return nullptr;
    auto it = std::find(kids.begin(), kids.end(), from);
    if (it == kids.end())
        return kids.front();
    size_t i = size_t(it - kids.begin());
    size_t n = kids.size();
    return kids[previous ? (i + n - 1) % n : (i + 1) % n];
}

// Arranges the children that are neither minimised nor (when asked) disabled: side by side
// (MDITILE_VERTICAL) or stacked (MDITILE_HORIZONTAL), in a grid when there are many.
void tile(HWND client, UINT how)
{
    QMdiArea* area = area_of(client);
    if (!area)
        return;
    std::vector<QMdiSubWindow*> subs;
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::StackingOrder)) {
        if (s->isMinimized() || s->isHidden())
            continue;
        if ((how & MDITILE_SKIPDISABLED) && !s->isEnabled())
            continue;
        subs.push_back(s);
    }
    std::reverse(subs.begin(), subs.end());    // the active child first
    if (subs.empty())
        return;
    QSize size = area->viewport()->size();
    int n = int(subs.size());
    bool stacked = how & MDITILE_HORIZONTAL;
    int lines = 1;
    while (lines * lines < n)
        ++lines;
    if (n <= 3)
        lines = 1;
    int per_line = (n + lines - 1) / lines;
    for (int i = 0; i < n; ++i) {
        int line = i / per_line;
        int in_line = i % per_line;
        int count_in_line = line == lines - 1 ? n - per_line * (lines - 1) : per_line;
        QRect r;
        if (stacked) {
            int w = size.width() / lines;
            int h = size.height() / count_in_line;
            r = QRect(line * w, in_line * h, w, h);
        } else {
            int w = size.width() / count_in_line;
            int h = size.height() / lines;
            r = QRect(in_line * w, line * h, w, h);
        }
        subs[size_t(i)]->showNormal();
        subs[size_t(i)]->setGeometry(r);
    }
}

void cascade(HWND client, UINT how)
{
    QMdiArea* area = area_of(client);
    if (!area)
        return;
    std::vector<QMdiSubWindow*> subs;
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::StackingOrder)) {
        if (s->isMinimized() || s->isHidden())
            continue;
        if ((how & MDITILE_SKIPDISABLED) && !s->isEnabled())
            continue;
        subs.push_back(s);
    }
    QSize size = area->viewport()->size();
    const int step = 24;
    int w = size.width() * 3 / 4;
    int h = size.height() * 3 / 4;
    int slot = 0;
    for (QMdiSubWindow* s : subs) {
        s->showNormal();
        s->setGeometry(slot * step, slot * step, w, h);
        s->raise();
        ++slot;
        if ((slot + 1) * step + h > size.height())
            slot = 0;
    }
}

void arrange_icons(HWND client)
{
    QMdiArea* area = area_of(client);
    if (!area)
        return;
    QSize size = area->viewport()->size();
    int x = 0;
    int y = size.height();
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!s->isMinimized())
            continue;
        QSize m = s->size();
        if (x + m.width() > size.width()) {
            x = 0;
            y -= m.height();
        }
        s->move(x, y - m.height());
        x += m.width();
    }
}

LRESULT mdi_client_proc(HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    QMdiArea* area = area_of(client);
    MdiData* d = mdi_data(client);
    if (!area || !d)
        return DefWindowProc(client, msg, wParam, lParam);
    switch (msg) {
    case WM_MDICREATE: {
        auto* mcs = reinterpret_cast<MDICREATESTRUCT*>(lParam);
        if (!mcs)
            return 0;
        return LRESULT(CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, mcs->style | WS_CHILD,
                                      mcs->x, mcs->y, mcs->cx, mcs->cy, client, nullptr, mcs->hOwner, mcs));
    }
    case WM_MDIDESTROY:
        DestroyWindow(HWND(wParam));
        return 0;
    case WM_MDIACTIVATE:
        activate_child(client, HWND(wParam));
        return 0;
    case WM_MDIGETACTIVE: {
        HWND active = current_child(client);
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = active && IsZoomed(active);
        return LRESULT(active);
    }
    case WM_MDINEXT: {
        HWND from = wParam ? HWND(wParam) : current_child(client);
        if (HWND to = next_child(client, from, lParam != 0); to && to != from)
            activate_child(client, to);
        return 0;
    }
    case WM_MDIRESTORE:
        if (QMdiSubWindow* s = sub_of(HWND(wParam))) {
            const HWND kept = focus_inside(HWND(wParam));
            s->showNormal();
            keep_focus(kept);
        }
        return 0;
    case WM_MDIMAXIMIZE:
        if (QMdiSubWindow* s = sub_of(HWND(wParam))) {
            const HWND kept = focus_inside(HWND(wParam));
            s->showMaximized();
            keep_focus(kept);
        }
        return 0;
    case WM_MDITILE:
        tile(client, UINT(wParam));
        return TRUE;
    case WM_MDICASCADE:
        cascade(client, UINT(wParam));
        return TRUE;
    case WM_MDIICONARRANGE:
        arrange_icons(client);
        return 0;
    case WM_MDISETMENU: {
        HMENU old = d->window_menu;
        if (lParam)
            d->window_menu = HMENU(lParam);
        refresh_window_menu(client);
        return LRESULT(old);
    }
    default:
        return DefWindowProc(client, msg, wParam, lParam);
    }
}

// The client's keys are the program's: Ctrl+Tab and Ctrl+F6 go through TranslateMDISysAccel,
// never through the area's own switching.
class MdiArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            return false;
        return QMdiArea::eventFilter(object, event);
    }
};

QWidget* make_mdi_client(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* area = new MdiArea(parent);
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (!(cs.dwExStyle & WS_EX_CLIENTEDGE))
        area->setFrameShape(QFrame::NoFrame);
    attach_widget(hwnd, area, nullptr);
    auto data = std::make_unique<MdiData>();
    if (auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs.lpCreateParams)) {
        data->window_menu = ccs->hWindowMenu;
        data->first_id = ccs->idFirstChild;
    }
    live_window(hwnd)->data = std::move(data);
    live_window(hwnd)->mdi_client = true;
    if (frame_menu_bar(area))
        area->window()->setAttribute(Qt::WA_CanHostQMdiSubWindowTitleBar);
    // Qt changes the current subwindow itself on clicks and keys; the children hear of it.
    QObject::connect(area, &QMdiArea::subWindowActivated, [hwnd, area](QMdiSubWindow*) {
        MdiData* d = mdi_data(hwnd);
        HWND current = child_of(area->currentSubWindow());
        if (!d || !current || unmade(d, current) || (d->switching && current != d->target))
            return;
        announce_activation(hwnd, current);
    });
    if (cs.style & WS_VISIBLE)
        area->show();
    return area;
}

// The frame of an MDI child: Qt moves and resizes it with the mouse; its buttons and its system
// menu become WM_SYSCOMMAND to the child, whose default procedure carries them out, and its
// moves and state changes reach the child as WM_MOVE and WM_SIZE.
class ChildFrame : public QMdiSubWindow {
public:
    explicit ChildFrame(HWND child) : child_(child) { adopt_system_menu(); }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        pressed_ = e->button() == Qt::LeftButton ? button_at(e->position().toPoint()) : QStyle::SC_None;
        QMdiSubWindow::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QStyle::SubControl pressed = std::exchange(pressed_, QStyle::SC_None);
        const WPARAM command = e->button() == Qt::LeftButton && button_at(e->position().toPoint()) == pressed
                                   ? button_command(pressed)
                                   : 0;
        if (!command) {
            QMdiSubWindow::mouseReleaseEvent(e);
            return;
        }
        // The frame forgets the press without acting on it; the child's procedure acts.
        QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-1, -1), e->scenePosition(),
                         e->globalPosition(), e->button(), e->buttons(), e->modifiers());
        QMdiSubWindow::mouseReleaseEvent(&away);
        system_command(command);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        const QStyle::SubControl at = button_at(e->position().toPoint());
        if (e->button() != Qt::LeftButton || (at != QStyle::SC_TitleBarLabel && at != QStyle::SC_TitleBarSysMenu)) {
            QMdiSubWindow::mouseDoubleClickEvent(e);
            return;
        }
        WPARAM command = at == QStyle::SC_TitleBarSysMenu ? SC_CLOSE
                         : (isMinimized() || isMaximized()) ? SC_RESTORE : SC_MAXIMIZE;
        system_command(command);
    }
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        system_command(SC_CLOSE);
    }
    void moveEvent(QMoveEvent* e) override
    {
        QMdiSubWindow::moveEvent(e);
        give_back_uncovered();
        Window* w = live_window(child_);
        if (!w || !w->created || !w->widget)
            return;
        QPoint client = w->widget->mapTo(this, QPoint(0, 0)) + pos();
        SendMessage(child_, WM_MOVE, 0, MAKELPARAM(WORD(int16_t(client.x())), WORD(int16_t(client.y()))));
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QMdiSubWindow::resizeEvent(e);
        give_back_uncovered();
    }
    void changeEvent(QEvent* e) override
    {
        QMdiSubWindow::changeEvent(e);
        if (e->type() != QEvent::WindowStateChange)
            return;
        Window* w = live_window(child_);
        if (w)
            show_maximised_buttons(w->parent);
        if (isMinimized() && w && w->created)
            SendMessage(child_, WM_SIZE, SIZE_MINIMIZED, 0);
    }

private:
    // What a frame moved or made smaller no longer covers shows the other children under it
    // again: each of them, and each window inside them, paints that part anew. Qt left the frame's
    // old pixels on the windows inside them, and what they are asked to paint while Qt is still
    // placing the frame is lost, so they are asked once the loop turns again.
    void give_back_uncovered()
    {
        const QRect before = std::exchange(place_, geometry());
        QWidget* area = parentWidget();
        const QRegion uncovered = QRegion(before) - QRegion(place_);
        if (!area || !isVisible() || uncovered.isEmpty())
            return;
        if (uncovered_.isEmpty())
            QTimer::singleShot(0, this, [this] { repaint_uncovered(std::exchange(uncovered_, QRegion())); });
        uncovered_ += uncovered;
    }
    void repaint_uncovered(const QRegion& uncovered)
    {
        QWidget* area = parentWidget();
        if (!area)
            return;
        for (QMdiSubWindow* sibling : area->findChildren<QMdiSubWindow*>(Qt::FindDirectChildrenOnly)) {
            if (sibling == this || !sibling->isVisible() || !uncovered.intersects(sibling->geometry()))
                continue;
            sibling->update(uncovered.translated(-sibling->pos()));
            for (QWidget* inside : sibling->findChildren<QWidget*>())
                if (inside->isVisible())
                    inside->update(uncovered.translated(-inside->mapTo(area, QPoint(0, 0))) & inside->rect());
        }
    }

    // The title bar as Qt's frame lays it out: inside the border, one title-bar height tall.
    QStyleOptionTitleBar title_bar() const
    {
        QStyleOptionTitleBar o;
        o.initFrom(this);
        o.subControls = QStyle::SC_All;
        o.titleBarFlags = windowFlags();
        o.titleBarState = windowState();
        o.text = windowTitle();
        const int border = (windowFlags() & Qt::FramelessWindowHint) || isMaximized() ? 0 : 4;
        const int height = style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, this);
        o.rect = QRect(border, border, width() - 2 * border, height);
        return o;
    }
    QStyle::SubControl button_at(const QPoint& p) const
    {
        QStyleOptionTitleBar o = title_bar();
        if (!o.rect.contains(p))
            return QStyle::SC_None;
        return style()->hitTestComplexControl(QStyle::CC_TitleBar, &o, p, this);
    }
    WPARAM button_command(QStyle::SubControl c) const
    {
        switch (c) {
        case QStyle::SC_TitleBarMinButton: return SC_MINIMIZE;
        case QStyle::SC_TitleBarMaxButton: return SC_MAXIMIZE;
        case QStyle::SC_TitleBarNormalButton: return SC_RESTORE;
        case QStyle::SC_TitleBarCloseButton: return SC_CLOSE;
        default: return 0;
        }
    }
    // The system menu holds what an MDI child's does: Qt's Restore, Move, Size, Minimize,
    // Maximize and Close (the commands going through the child's procedure), then Next; Qt's
    // own additions go.
    void adopt_system_menu()
    {
        QMenu* menu = systemMenu();
        if (!menu)
            return;
        struct Entry {
            const char* text;
            WPARAM command;
        };
        const Entry rerouted[] = {{"&Restore", SC_RESTORE}, {"Mi&nimize", SC_MINIMIZE},
                                  {"Ma&ximize", SC_MAXIMIZE}, {"&Close", SC_CLOSE}};
        for (QAction* a : menu->actions()) {
            const QString text = a->text();
            if (text == QLatin1String("Stay on &Top")) {
                menu->removeAction(a);
                continue;
            }
            for (const Entry& r : rerouted) {
                if (text != QLatin1String(r.text))
                    continue;
                QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
                const WPARAM command = r.command;
                QObject::connect(a, &QAction::triggered, this, [this, command]() { system_command(command); });
                if (command == SC_CLOSE)
                    a->setText(QStringLiteral("&Close\tCtrl+F4"));
            }
        }
        menu->addSeparator();
        menu->addAction(QStringLiteral("Nex&t\tCtrl+F6"), this, [this]() { system_command(SC_NEXTWINDOW); });
    }
    void system_command(WPARAM command)
    {
        if (live_window(child_))
            SendMessage(child_, WM_SYSCOMMAND, command, 0);
    }

    HWND child_;
    QStyle::SubControl pressed_ = QStyle::SC_None;
    QRect place_;        // in the client, as the last move or resize left it
    QRegion uncovered_;  // left uncovered since, to be painted by what is under it
};

} // namespace

bool keep_for_restore(QWidget* outer, const QRect& place)
{
    auto* frame = dynamic_cast<ChildFrame*>(outer);
    if (!frame || !frame->isMaximized())
        return false;
    // The frame keeps the place it had when it was maximised as the one it is restored to.
    const bool updates = frame->updatesEnabled();
    frame->setUpdatesEnabled(false);
    frame->showNormal();
    frame->setGeometry(place);
    frame->showMaximized();
    frame->setUpdatesEnabled(updates);
    return true;
}

QMdiSubWindow* make_mdi_frame(HWND child)
{
    auto* frame = new ChildFrame(child);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    return frame;
}

void register_mdi_class()
{
    register_system_class("MDICLIENT", mdi_client_proc, 0, make_mdi_client);
}

HWND mdi_active_child(HWND mdi_client)
{
    return current_child(mdi_client);
}

// A new child's place: CW_USEDEFAULT at the next cascade slot.
void place_new_mdi_child(HWND child, int x, int y, int cx, int cy)
{
    Window* w = live_window(child);
    HWND client = w ? w->parent : nullptr;
    QMdiArea* area = area_of(client);
    MdiData* d = mdi_data(client);
    QMdiSubWindow* sub = sub_of(child);
    if (!area || !d || !sub)
        return;
    d->unmade.push_back(child);
    QSize size = area->viewport()->size();
    const int step = 24;
    if (cx == CW_USEDEFAULT || cx <= 0) {
        cx = std::max(size.width() * 3 / 4, 100);
        cy = std::max(size.height() * 3 / 4, 80);
    }
    if (x == CW_USEDEFAULT) {
        if ((d->cascade_slot + 1) * step + cy > size.height() && d->cascade_slot > 0)
            d->cascade_slot = 0;
        x = d->cascade_slot * step;
        y = d->cascade_slot * step;
        ++d->cascade_slot;
    }
    sub->setGeometry(x, y == CW_USEDEFAULT ? 0 : y, cx, cy == CW_USEDEFAULT ? cx * 3 / 4 : cy);
}

// A new child, made and placed: shown where it is and made active.
void mdi_child_created(HWND child)
{
    Window* w = live_window(child);
    HWND client = w ? w->parent : nullptr;
    QMdiSubWindow* sub = sub_of(child);
    MdiData* d = mdi_data(client);
    if (!area_of(client) || !d || !sub)
        return;
    forget_unmade(d, child);
    d->switching = true;
    d->target = child;
    if (w->style & WS_MAXIMIZE)
        sub->showMaximized();
    else if (w->style & WS_MINIMIZE)
        sub->showMinimized();
    else
        sub->show();
    d->switching = false;
    d->target = nullptr;
    activate_child(client, child);
}

// The active child dying: the next one (in activation order) becomes active at once, and the
// dying child hears whom it loses to (NULL when none is left).
void mdi_child_destroying(HWND child)
{
    Window* w = live_window(child);
    HWND client = w ? w->parent : nullptr;
    MdiData* d = mdi_data(client);
    QMdiArea* area = area_of(client);
    if (!d || !area)
        return;
    forget_unmade(d, child);
    auto& o = d->order;
    o.erase(std::remove(o.begin(), o.end(), child), o.end());
    if (d->active != child && child_of(area->currentSubWindow()) != child) {
        refresh_window_menu(client);
        return;
    }
    HWND next = nullptr;
    for (HWND h : o)
        if (live_window(h) && h != child && sub_of(h) && !sub_of(h)->isHidden()) {
            next = h;
            break;
        }
    d->active = child;
    d->switching = true;
    d->target = next;
    if (QMdiSubWindow* s = sub_of(child))
        s->hide();
    if (next)
        area->setActiveSubWindow(sub_of(next));
    d->switching = false;
    d->target = nullptr;
    announce_activation(client, next);
    // The dying child stays in the client, hidden, until its WM_DESTROY has run: it still has
    // its place there (a sheet stores it); the Window menu no longer lists it.
    refresh_window_menu(client);
}

HWND CreateMDIWindow(LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                     int width, int height, HWND mdi_client, HINSTANCE instance, LPARAM lParam)
{
    MDICREATESTRUCT mcs{class_name, window_name, instance, x, y, width, height, style, lParam};
    return CreateWindowEx(WS_EX_MDICHILD, class_name, window_name, style | WS_CHILD, x, y, width,
                          height, mdi_client, nullptr, instance, &mcs);
}

LRESULT DefFrameProc(HWND frame, HWND mdi_client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND: {
        MdiData* d = mdi_data(mdi_client);
        UINT id = LOWORD(wParam);
        if (d && d->first_id && id >= d->first_id) {
            const std::vector<HWND> listed = listed_children(mdi_client);
            const size_t i = id - d->first_id;
            if (i < listed.size())
                choose_child(mdi_client, listed[i]);
            else if (i == size_t(window_menu_children) && children_of(mdi_client).size() > listed.size())
                choose_from_all_windows(mdi_client);
        }
        return 0;
    }
    case WM_SIZE:
        if (live_window(mdi_client))
            MoveWindow(mdi_client, 0, 0, LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (live_window(mdi_client))
            SetFocus(mdi_client);
        return 0;
    default:
        return DefWindowProc(frame, msg, wParam, lParam);
    }
}

LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = live_window(child);
    if (!w)
        return 0;
    switch (msg) {
    case WM_CLOSE:
        SendMessage(w->parent, WM_MDIDESTROY, WPARAM(child), 0);
        return 0;
    case WM_SETFOCUS:
        if (mdi_active_child(w->parent) != child)
            activate_child(w->parent, child);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW: SendMessage(w->parent, WM_MDINEXT, WPARAM(child), 0); return 0;
        case SC_PREVWINDOW: SendMessage(w->parent, WM_MDINEXT, WPARAM(child), 1); return 0;
        case SC_MAXIMIZE: SendMessage(w->parent, WM_MDIMAXIMIZE, WPARAM(child), 0); return 0;
        case SC_RESTORE: SendMessage(w->parent, WM_MDIRESTORE, WPARAM(child), 0); return 0;
        default: return DefWindowProc(child, msg, wParam, lParam);
        }
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(child, msg, wParam, lParam);
        refresh_window_menu(w->parent);
        return r;
    }
    default:
        return DefWindowProc(child, msg, wParam, lParam);
    }
}

BOOL TranslateMDISysAccel(HWND mdi_client, const MSG* msg)
{
    if (!msg || !live_window(mdi_client))
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return FALSE;
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return FALSE;
    HWND active = mdi_active_child(mdi_client);
    if (!active)
        return FALSE;
    switch (msg->wParam) {
    case VK_F4:
        SendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    case VK_F6:
    case VK_TAB:
        SendMessage(mdi_client, WM_MDINEXT, WPARAM(active), GetKeyState(VK_SHIFT) < 0 ? 1 : 0);
        return TRUE;
    default:
        return FALSE;
    }
}

UINT ArrangeIconicWindows(HWND mdi_client)
{
    SendMessage(mdi_client, WM_MDIICONARRANGE, 0, 0);
    return 0;
}

WORD CascadeWindows(HWND parent, UINT how, const RECT*, UINT, const HWND*)
{
    SendMessage(parent, WM_MDICASCADE, how, 0);
    return WORD(children_of(parent).size());
}

WORD TileWindows(HWND parent, UINT how, const RECT*, UINT, const HWND*)
{
    SendMessage(parent, WM_MDITILE, how, 0);
    return WORD(children_of(parent).size());
}
