// Menus and accelerators. A menu is the layer's own list of items; the Qt menu bar and popups
// are rebuilt from it whenever it changes or opens, so the program's view of a menu (counts,
// positions, states) never depends on what Qt inserts.

#include "platform/menu.h"

#include "platform/internal.h"
#include "platform/testing.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

struct MenuItem {
    UINT flags = 0;
    UINT id = 0;
    std::string text;
    HMENU popup = nullptr;
};

// What a bar's Qt menu bar shows for one item: the item's kind and command or popup, and the
// action that stands for it (none for a separator).
struct BarEntry {
    UINT kind = 0; // MF_POPUP, MF_SEPARATOR or 0
    UINT id = 0;
    HMENU popup = nullptr;
    QPointer<QAction> action;
    QPointer<QMenu> qmenu;
};

struct Menu {
    bool bar = false;
    std::vector<MenuItem> items;
    HWND owner = nullptr;            // the window whose bar this is (or that tracks the popup)
    QPointer<QMenu> qmenu;           // a popup's Qt menu, when one was made
    QPointer<QMenuBar> qbar;         // a bar's Qt menu bar
    QPointer<QWidget> popups;        // the parent of the bar's Qt menus, which goes with the bar
    std::vector<BarEntry> shown;     // a bar's items as its Qt menu bar shows them
};

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

namespace {

// Every menu alive, by handle: a destroyed menu is freed, and a handle found here is alive.
std::unordered_map<Menu*, std::unique_ptr<Menu>>& all_menus()
{
    static std::unordered_map<Menu*, std::unique_ptr<Menu>> m;
    return m;
}
std::vector<std::unique_ptr<AcceleratorTable>>& all_tables()
{
    static std::vector<std::unique_ptr<AcceleratorTable>> t;
    return t;
}
std::map<std::string, const MenuTemplate*>& menu_names()
{
    static std::map<std::string, const MenuTemplate*> m;
    return m;
}
std::map<int, const MenuTemplate*>& menu_numbers()
{
    static std::map<int, const MenuTemplate*> m;
    return m;
}
std::map<std::string, const AcceleratorTemplate*>& accel_names()
{
    static std::map<std::string, const AcceleratorTemplate*> m;
    return m;
}
std::map<int, const AcceleratorTemplate*>& accel_numbers()
{
    static std::map<int, const AcceleratorTemplate*> m;
    return m;
}

Menu* live_menu(HMENU m)
{
    return m && all_menus().count(m) ? m : nullptr;
}

HMENU new_menu(bool bar)
{
    auto menu = std::make_unique<Menu>();
    menu->bar = bar;
    Menu* handle = menu.get();
    all_menus().emplace(handle, std::move(menu));
    return handle;
}

// The Qt menus a rebuild replaces go once the toolkit is done with them (one of them may be
// the menu whose opening asked for the rebuild).
void drop_child_menus(QWidget* parent)
{
    for (QMenu* child : parent->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        child->deleteLater();
}

// The item by command (searched through the popups too) or by position.
MenuItem* find_item(HMENU menu, UINT item, UINT flags, HMENU* holder = nullptr, int* index = nullptr)
{
    Menu* m = live_menu(menu);
    if (!m)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return nullptr;
        if (holder)
            *holder = menu;
        if (index)
            *index = int(item);
        return &m->items[item];
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            if (holder)
                *holder = menu;
            if (index)
                *index = int(i);
            return &it;
        }
        if (it.flags & MF_POPUP)
            if (MenuItem* sub = find_item(it.popup, item, flags, holder, index))
                return sub;
    }
    return nullptr;
}

void parse_level(const MenuTemplate* tpl, int* i, HMENU menu)
{
    while (*i < tpl->item_count) {
        const MenuItemTemplate& it = tpl->items[(*i)++];
        if (it.flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            parse_level(tpl, i, sub);
            AppendMenu(menu, (it.flags & ~MF_END) | MF_POPUP, UINT_PTR(sub), it.text);
        } else if (it.flags & MF_SEPARATOR) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenu(menu, it.flags & ~MF_END, UINT_PTR(it.id), it.text);
        }
        if (it.flags & MF_END)
            return;
    }
}

void rebuild_bar(HMENU menu);
// How a chosen item of a Qt menu reaches the owner: the items of a bar's menus post their
// WM_COMMAND; TrackPopupMenu returns (or posts) the choice of its popup itself, so the items of a
// popup and of its submenus post nothing.
enum class Choice { posted, returned };
void fill_qmenu(QMenu* q, HMENU menu, HWND owner, Choice choice);

bool greyed(const MenuItem& it)
{
    return it.flags & (MF_GRAYED | MF_DISABLED);
}

UINT item_state_flags(const MenuItem& it)
{
    UINT f = it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_DEFAULT);
    return f;
}

void send_menu_select(HWND owner, UINT id_or_index, UINT flags, HMENU menu)
{
    if (live_window(owner))
        SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(WORD(id_or_index), WORD(flags)), LPARAM(menu));
}

// A popup's Qt menu asks the owner (WM_INITMENUPOPUP) before it opens, then shows the items as
// they are then.
QMenu* make_qmenu(HMENU menu, HWND owner, int index_in_parent, QWidget* parent, Choice choice)
{
    auto* q = new QMenu(parent);
    Menu* m = menu;
    m->qmenu = q;
    QObject::connect(q, &QMenu::aboutToShow, [q, menu, owner, index_in_parent, choice]() {
        if (live_window(owner))
            SendMessage(owner, WM_INITMENUPOPUP, WPARAM(menu), MAKELPARAM(WORD(index_in_parent), 0));
        fill_qmenu(q, menu, owner, choice);
    });
    return q;
}

void fill_qmenu(QMenu* q, HMENU menu, HWND owner, Choice choice)
{
    Menu* m = live_menu(menu);
    q->clear();
    drop_child_menus(q);
    if (!m)
        return;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (it.flags & MF_SEPARATOR) {
            q->addSeparator();
            continue;
        }
        QString text = to_qstring(it.text.c_str());
        if (it.flags & MF_POPUP) {
            QMenu* sub = make_qmenu(it.popup, owner, int(i), q, choice);
            sub->setTitle(text);
            QAction* a = q->addMenu(sub);
            a->setEnabled(!greyed(it));
            QObject::connect(a, &QAction::hovered, [owner, i, menu]() { send_menu_select(owner, UINT(i), MF_POPUP, menu); });
            continue;
        }
        QAction* a = q->addAction(text);
        a->setEnabled(!greyed(it));
        a->setCheckable(it.flags & MF_CHECKED);
        a->setChecked(it.flags & MF_CHECKED);
        UINT id = it.id;
        a->setData(int(id));
        QObject::connect(a, &QAction::hovered, [owner, id, menu]() { send_menu_select(owner, id, 0, menu); });
        if (choice == Choice::posted)
            QObject::connect(a, &QAction::triggered, [owner, id]() {
                if (live_window(owner))
                    PostMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
            });
    }
}

UINT item_kind(const MenuItem& it)
{
    return it.flags & (MF_POPUP | MF_SEPARATOR);
}

// Whether the bar's Qt menu bar still has one live action per item, of the same kinds, commands
// and popups: then a change of texts or states is made on those actions.
bool bar_shows_same_items(const Menu* m)
{
    if (m->shown.size() != m->items.size())
        return false;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        const BarEntry& e = m->shown[i];
        const UINT kind = item_kind(it);
        if (e.kind != kind || (kind == 0 && e.id != it.id) || (kind == MF_POPUP && (e.popup != it.popup || !e.qmenu)) ||
            (kind != MF_SEPARATOR && !e.action))
            return false;
    }
    return true;
}

// An entry of the bar takes its item's text and state. A popup's Qt menu is enabled or greyed
// itself, so that enabling the bar (which enables the menus in it) leaves a greyed one greyed.
void show_bar_item(const MenuItem& it, BarEntry& e)
{
    if (!e.action)
        return;
    const QString text = to_qstring(it.text.c_str());
    if (e.action->text() != text) {
        e.action->setText(text);
        if (e.qmenu)
            e.qmenu->setTitle(text);
    }
    if (e.qmenu)
        e.qmenu->setEnabled(!greyed(it));
    e.action->setEnabled(!greyed(it));
}

void rebuild_bar(HMENU menu)
{
    Menu* m = live_menu(menu);
    if (!m || !m->qbar)
        return;
    if (bar_shows_same_items(m)) {
        for (size_t i = 0; i < m->items.size(); ++i)
            show_bar_item(m->items[i], m->shown[i]);
        return;
    }
    QMenuBar* bar = m->qbar;
    QWidget* popups = m->popups ? m->popups.data() : bar;
    bar->clear();
    drop_child_menus(popups);
    m->shown.clear();
    HWND owner = m->owner;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        BarEntry e{item_kind(it), it.id, it.popup, nullptr, nullptr};
        QString text = to_qstring(it.text.c_str());
        if (it.flags & MF_SEPARATOR) {
            m->shown.push_back(e);
            continue;
        }
        if (it.flags & MF_POPUP) {
            QMenu* sub = make_qmenu(it.popup, owner, int(i), popups, Choice::posted);
            sub->setTitle(text);
            e.qmenu = sub;
            e.action = bar->addMenu(sub);
            QObject::connect(sub, &QMenu::aboutToHide, [owner]() { send_menu_select(owner, 0, 0xFFFF, nullptr); });
        } else {
            e.action = bar->addAction(text);
            UINT id = it.id;
            QObject::connect(e.action, &QAction::triggered, [owner, id]() {
                if (live_window(owner))
                    PostMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
            });
        }
        show_bar_item(it, e);
        m->shown.push_back(e);
    }
}

void menu_changed(HMENU menu)
{
    // A bar shows its changes at once; popups are rebuilt when they open.
    Menu* m = live_menu(menu);
    if (m && m->bar)
        rebuild_bar(menu);
}

std::vector<std::pair<int, std::string>> popup_items(HMENU menu)
{
    std::vector<std::pair<int, std::string>> out;
    Menu* m = live_menu(menu);
    if (!m)
        return out;
    for (const MenuItem& it : m->items) {
        if (it.flags & MF_SEPARATOR)
            continue;
        if (it.flags & MF_POPUP) {
            for (auto& sub : popup_items(it.popup))
                out.push_back(sub);
            continue;
        }
        out.emplace_back(int(it.id), it.text);
    }
    return out;
}

} // namespace

// ---- Window menu bars -------------------------------------------------------------------------
void attach_menu_bar(HWND hwnd, HMENU menu)
{
    Window* w = live_window(hwnd);
    if (!w || w->child || !w->outer)
        return;
    auto* layout = qobject_cast<QVBoxLayout*>(w->outer->layout());
    Menu* old = live_menu(w->menu);
    if (old && old->qbar) {
        delete old->qbar.data();
        old->owner = nullptr;
        old->shown.clear();
    }
    w->menu = menu;
    Menu* m = live_menu(menu);
    if (!m || !layout)
        return;
    m->bar = true;
    m->owner = hwnd;
    auto* bar = new QMenuBar(w->outer);
    bar->setNativeMenuBar(false);
    layout->setMenuBar(bar);
    m->qbar = bar;
    // The bar's menus are not its children: a disabled window's bar is disabled, and the toolkit
    // would disable every menu under it as well, each one's change laying the bar out again,
    // and enable them all again after.
    auto* popups = new QWidget(w->outer);
    popups->hide();
    m->popups = popups;
    QObject::connect(bar, &QObject::destroyed, [held = QPointer<QWidget>(popups)] { delete held.data(); });
    rebuild_bar(menu);
}

void enable_menu_bar(HWND hwnd, bool enable)
{
    Window* w = live_window(hwnd);
    Menu* m = w ? live_menu(w->menu) : nullptr;
    if (!m || !m->qbar)
        return;
    m->qbar->setEnabled(enable);
    // Qt enables a popup's entry with its parent bar; the entries keep their own states here.
    if (enable)
        rebuild_bar(w->menu);
}

bool menu_item_greyed(HMENU menu, int command)
{
    MenuItem* it = find_item(menu, UINT(command), MF_BYCOMMAND);
    return it && greyed(*it);
}

// ---- Templates --------------------------------------------------------------------------------
void register_menu_template(const MenuTemplate* tpl)
{
    if (!tpl)
        return;
    if (tpl->name)
        menu_names()[tpl->name] = tpl;
    if (tpl->number)
        menu_numbers()[tpl->number] = tpl;
}

void register_accelerator_template(const AcceleratorTemplate* tpl)
{
    if (!tpl)
        return;
    if (tpl->name)
        accel_names()[tpl->name] = tpl;
    if (tpl->number)
        accel_numbers()[tpl->number] = tpl;
}

template <class T>
static const T* find_named(LPCSTR name, std::map<std::string, const T*>& names, std::map<int, const T*>& numbers)
{
    if (!name)
        return nullptr;
    if (IS_INTRESOURCE(name)) {
        auto it = numbers.find(RESOURCE_ID(name));
        return it == numbers.end() ? nullptr : it->second;
    }
    auto it = names.find(name);
    return it == names.end() ? nullptr : it->second;
}

HMENU LoadMenuIndirect(const MenuTemplate* tpl)
{
    if (!tpl)
        return nullptr;
    HMENU menu = CreateMenu();
    int i = 0;
    while (i < tpl->item_count)
        parse_level(tpl, &i, menu);
    return menu;
}

HMENU LoadMenu(HINSTANCE, LPCSTR name)
{
    return LoadMenuIndirect(find_named(name, menu_names(), menu_numbers()));
}

// ---- Menu calls -------------------------------------------------------------------------------
HMENU CreateMenu()
{
    return new_menu(true);
}

HMENU CreatePopupMenu()
{
    return new_menu(false);
}

BOOL DestroyMenu(HMENU menu)
{
    Menu* m = live_menu(menu);
    if (!m)
        return FALSE;
    for (MenuItem& it : m->items)
        if (it.flags & MF_POPUP)
            DestroyMenu(it.popup);
    if (m->qbar)
        m->qbar->deleteLater();
    if (m->qmenu)
        m->qmenu->deleteLater();
    all_menus().erase(m);
    return TRUE;
}

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    if (!live_window(hwnd))
        return FALSE;
    attach_menu_bar(hwnd, menu);
    return TRUE;
}

HMENU GetMenu(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w && !w->child ? live_menu(w->menu) : nullptr;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    Menu* m = live_menu(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return nullptr;
    const MenuItem& it = m->items[size_t(position)];
    return (it.flags & MF_POPUP) ? it.popup : nullptr;
}

HMENU GetSystemMenu(HWND, BOOL)
{
    return nullptr;
}

int GetMenuItemCount(HMENU menu)
{
    Menu* m = live_menu(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    Menu* m = live_menu(menu);
    if (!m || position < 0 || size_t(position) >= m->items.size())
        return UINT(-1);
    const MenuItem& it = m->items[size_t(position)];
    if (it.flags & MF_POPUP)
        return UINT(-1);
    return (it.flags & MF_SEPARATOR) ? 0 : it.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    MenuItem* it = find_item(menu, item, flags);
    if (!it)
        return UINT(-1);
    UINT state = item_state_flags(*it);
    if (it->flags & MF_POPUP)
        state |= UINT(GetMenuItemCount(it->popup)) << 8;
    return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags)
{
    MenuItem* it = find_item(menu, item, flags);
    if (!it)
        return 0;
    if (!buffer || size <= 0)
        return int(it->text.size());
    int n = std::min<int>(int(it->text.size()), size - 1);
    std::memcpy(buffer, it->text.data(), size_t(n));
    buffer[n] = '\0';
    return n;
}

static MenuItem make_item(UINT flags, UINT_PTR id_or_popup, LPCSTR text)
{
    MenuItem it;
    it.flags = flags & ~(MF_BYPOSITION | MF_END);
    if (flags & MF_POPUP)
        it.popup = HMENU(id_or_popup);
    else
        it.id = UINT(id_or_popup);
    if (!(flags & MF_SEPARATOR) && text && !(flags & (MF_BITMAP | MF_OWNERDRAW)))
        it.text = text;
    return it;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id_or_popup, LPCSTR text)
{
    Menu* m = live_menu(menu);
    if (!m)
        return FALSE;
    m->items.push_back(make_item(flags, id_or_popup, text));
    menu_changed(menu);
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_popup, LPCSTR text)
{
    HMENU holder = menu;
    int index = -1;
    if (flags & MF_BYPOSITION) {
        Menu* m = live_menu(menu);
        if (!m)
            return FALSE;
        index = position >= m->items.size() || int(position) < 0 ? int(m->items.size()) : int(position);
    } else if (!find_item(menu, position, MF_BYCOMMAND, &holder, &index)) {
        holder = menu;
        index = GetMenuItemCount(menu);
    }
    Menu* h = live_menu(holder);
    if (!h)
        return FALSE;
    h->items.insert(h->items.begin() + index, make_item(flags, id_or_popup, text));
    menu_changed(holder);
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_popup, LPCSTR text)
{
    HMENU holder = nullptr;
    MenuItem* it = find_item(menu, position, flags, &holder);
    if (!it)
        return FALSE;
    if ((it->flags & MF_POPUP) && !(flags & MF_POPUP))
        DestroyMenu(it->popup);
    *it = make_item(flags, id_or_popup, text);
    menu_changed(holder);
    return TRUE;
}

static BOOL take_out(HMENU menu, UINT position, UINT flags, bool destroy)
{
    HMENU holder = nullptr;
    int index = -1;
    if (!find_item(menu, position, flags, &holder, &index))
        return FALSE;
    Menu* h = live_menu(holder);
    MenuItem it = h->items[size_t(index)];
    h->items.erase(h->items.begin() + index);
    if (destroy && (it.flags & MF_POPUP))
        DestroyMenu(it.popup);
    menu_changed(holder);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return take_out(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return take_out(menu, position, flags, false);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    HMENU holder = nullptr;
    MenuItem* it = find_item(menu, item, flags, &holder);
    if (!it)
        return DWORD(-1);
    DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    menu_changed(holder);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    HMENU holder = nullptr;
    MenuItem* it = find_item(menu, item, flags, &holder);
    if (!it)
        return -1;
    BOOL old = BOOL(it->flags & (MF_GRAYED | MF_DISABLED));
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    menu_changed(holder);
    return old;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    bool any = false;
    for (UINT i = first; i <= last; ++i)
        if (find_item(menu, i, flags)) {
            CheckMenuItem(menu, i, flags | (i == check ? MF_CHECKED : MF_UNCHECKED));
            any = true;
        }
    return any ? TRUE : FALSE;
}

BOOL DrawMenuBar(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w)
        return FALSE;
    rebuild_bar(w->menu);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    Menu* m = live_menu(menu);
    if (!m)
        return FALSE;
    if (live_window(owner))
        SendMessage(owner, WM_INITMENUPOPUP, WPARAM(menu), 0);
    ModalShown shown;
    shown.kind = "PopupMenu";
    shown.owner = owner;
    shown.flags = flags;
    shown.items = popup_items(menu);
    shown.cancel_value = 0;
    INT_PTR chosen = 0;
    // A test may answer MODAL_KEEP_OPEN to have the menu run for real (and close it itself).
    const bool answered = take_modal_answer(shown, &chosen);
    if (!answered || chosen == MODAL_KEEP_OPEN) {
        QMenu q;
        fill_qmenu(&q, menu, owner, Choice::returned);
        QAction* a = nullptr;
        {
            ToolkitLoop loop;
            a = q.exec(QPoint(x, y));
        }
        chosen = a && a->data().isValid() ? a->data().toInt() : 0;
        shown.result = chosen;
        note_modal_result(shown);
    }
    // A greyed item gives no command.
    if (chosen && menu_item_greyed(menu, int(chosen)))
        chosen = 0;
    if (live_window(owner))
        send_menu_select(owner, 0, 0xFFFF, nullptr);
    if (flags & TPM_RETURNCMD)
        return BOOL(chosen);
    if (chosen && live_window(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(chosen), 0), 0);
    return chosen ? TRUE : FALSE;
}

size_t menu_records_in_use()
{
    return all_menus().size();
}

size_t toolkit_menus_in_use()
{
    size_t n = 0;
    for (QWidget* w : QApplication::allWidgets())
        n += qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w);
    return n;
}

// ---- Accelerators ------------------------------------------------------------------------------
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    all_tables().push_back(std::make_unique<AcceleratorTable>());
    all_tables().back()->entries.assign(entries, entries + count);
    return all_tables().back().get();
}

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name)
{
    const AcceleratorTemplate* tpl = find_named(name, accel_names(), accel_numbers());
    return tpl ? CreateAcceleratorTable(tpl->entries, tpl->count) : nullptr;
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    auto& t = all_tables();
    auto it = std::find_if(t.begin(), t.end(), [&](auto& p) { return p.get() == table; });
    if (it == t.end())
        return FALSE;
    t.erase(it);
    return TRUE;
}

static bool accel_matches(const ACCEL& a, const MSG* msg)
{
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool alt = GetKeyState(VK_MENU) < 0;
    bool key_msg = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool char_msg = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (a.fVirt & FVIRTKEY) {
        if (!key_msg || msg->wParam != a.key)
            return false;
        return ctrl == bool(a.fVirt & FCONTROL) && shift == bool(a.fVirt & FSHIFT) && alt == bool(a.fVirt & FALT);
    }
    // A character entry matches the character whatever Shift does; Alt must agree.
    return char_msg && msg->wParam == a.key && alt == bool(a.fVirt & FALT);
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg)
{
    if (!table || !msg || !live_window(hwnd))
        return 0;
    auto& t = all_tables();
    if (std::none_of(t.begin(), t.end(), [&](auto& p) { return p.get() == table; }))
        return 0;
    for (const ACCEL& a : table->entries) {
        if (!accel_matches(a, msg))
            continue;
        if (HMENU bar = GetMenu(hwnd); bar && menu_item_greyed(bar, a.cmd))
            return 0;
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
