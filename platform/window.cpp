// Window records: handles and their lifetime, destruction, the default procedure, the values
// and the text a window keeps, and the tree of windows.

#include "platform/window.h"

#include "platform/internal.h"
#include "platform/resources.h"
#include "platform/window_internal.h"

#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unordered_set>

namespace {

// ---- Handles ------------------------------------------------------------------------------
// A window's record lives at an address that no later record is given, so that a handle kept
// after its window died never names another window: only the set of live records decides what
// a handle still does, and a dead handle is never followed. Records are freed once no procedure
// of theirs runs any more; their memory goes back to the system a page at a time.
class RecordArena {
public:
    Window* make()
    {
        // A record never straddles two pages, so that a page whose records all died holds
        // nothing else.
        if (next_ % kPage + kSlot > kPage) {
            // The page left behind may hold no record any more: its last one died while
            // records were still being placed on it, so no later free gives it back.
            const size_t left = next_ / kPage;
            if (left < live_per_page_.size() && live_per_page_[left] == 0)
                release(left);
            next_ += kPage - next_ % kPage;
        }
        if (!reserve() || next_ + kSlot > reserved_)
            return new Window;    // the range is used up: the heap, never reused while held
        char* at = base_ + next_;
        next_ += kSlot;
        size_t page = size_t(at - base_) / kPage;
        if (page >= live_per_page_.size()) {
            // Pages are opened for use one at a time, as records reach them.
            if (mprotect(base_ + page * kPage, kPage, PROT_READ | PROT_WRITE) != 0) {
                next_ = reserved_;
                return new Window;
            }
            live_per_page_.resize(page + 1, 0);
            ++pages_held_;
        }
        ++live_per_page_[page];
        return new (at) Window;
    }
    void free(Window* w)
    {
        char* at = reinterpret_cast<char*>(w);
        if (!base_ || at < base_ || at >= base_ + reserved_) {
            delete w;
            return;
        }
        w->~Window();
        size_t page = size_t(at - base_) / kPage;
        if (--live_per_page_[page] == 0 && (page + 1) * kPage <= next_)
            release(page);
    }
    // Pages kept from the system that hold no record and will never be given one: the page
    // records are being placed on is not among them.
    size_t empty_pages_held() const
    {
        size_t in_use = 0;
        for (uint16_t live : live_per_page_)
            in_use += live > 0 ? 1 : 0;
        const size_t current = next_ / kPage;
        if (next_ % kPage != 0 && current < live_per_page_.size() && live_per_page_[current] == 0)
            ++in_use;
        return pages_held_ - in_use;
    }

private:
    static constexpr size_t kPage = 4096;
    static constexpr size_t kSlot = (sizeof(Window) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t)
                                    * alignof(std::max_align_t);
    static_assert(kSlot <= kPage);
    // Address space only, and inaccessible until a record needs a page of it: whatever reads a
    // process's memory whole (a debugger's core dump, a leak checker's scan) sees only the pages
    // in use, not the tens of gigabytes reserved.
    static constexpr size_t kReserved = size_t(1) << 36;
    // Where the system allows less (valgrind does), a smaller range, down to this; the heap
    // would hand a freed record's address to a new window, and a stale handle would name it.
    static constexpr size_t kLeast = size_t(1) << 30;
    bool reserve()
    {
        if (base_ || failed_)
            return base_ != nullptr;
        for (size_t size = kReserved; size >= kLeast && !base_; size /= 2) {
            void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (p != MAP_FAILED) {
                base_ = static_cast<char*>(p);
                reserved_ = size;
            }
        }
        failed_ = base_ == nullptr;
        return !failed_;
    }
    // A page is given back once, when it holds no record and none will be placed on it.
    void release(size_t page)
    {
        madvise(base_ + page * kPage, kPage, MADV_DONTNEED);
        --pages_held_;
    }
    char* base_ = nullptr;
    size_t reserved_ = 0;
    size_t pages_held_ = 0;
    bool failed_ = false;
    size_t next_ = 0;
    std::vector<uint16_t> live_per_page_;
};

RecordArena& record_arena()
{
    static RecordArena arena;
    return arena;
}
// Top-level windows in the order they were made.
std::vector<HWND>& top_levels()
{
    static std::vector<HWND> tops;
    return tops;
}
// Dead records waiting until no procedure of theirs runs.
std::vector<Window*>& dead_records()
{
    static std::vector<Window*> dead;
    return dead;
}
size_t g_records = 0;      // records made and not yet freed

} // namespace

std::unordered_set<Window*>& live_set()
{
    static std::unordered_set<Window*> live;
    return live;
}

void free_dead_records()
{
    auto& dead = dead_records();
    size_t kept = 0;
    for (size_t i = 0; i < dead.size(); ++i) {
        Window* w = dead[i];
        if (w->busy > 0) {
            dead[kept++] = w;
            continue;
        }
        record_arena().free(w);
        --g_records;
    }
    dead.resize(kept);
}

namespace {

// ---- Destruction ---------------------------------------------------------------------------
void collect_descendants(HWND hwnd, std::vector<HWND>& out)
{
    Window* w = live_window(hwnd);
    if (!w)
        return;
    for (HWND c : w->children) {
        out.push_back(c);
        collect_descendants(c, out);
    }
}

// A window's own scroll bars (WS_VSCROLL, WS_HSCROLL) are records of their own that are not
// among its children; they belong to the window and die with it.
void collect_window_bars(HWND hwnd, std::vector<HWND>& out)
{
    QWidget* widget = window_widget(hwnd);
    if (!widget)
        return;
    for (const char* name : {"velm_vbar", "velm_hbar"})
        if (auto* bar = widget->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            if (HWND b = widget_window(bar); live_window(b))
                out.push_back(b);
}

void mark_dead(HWND hwnd)
{
    Window* w = hwnd;
    if (!w->alive)
        return;
    w->alive = false;
    live_set().erase(w);
    if (!w->child) {
        auto& t = top_levels();
        t.erase(std::remove(t.begin(), t.end(), hwnd), t.end());
    }
    dead_records().push_back(w);
    kill_timers_of(hwnd);
    if (g_focus == hwnd)
        g_focus = nullptr;
    if (g_capture == hwnd)
        g_capture = nullptr;
}

} // namespace

bool is_descendant_or_self(HWND ancestor, HWND hwnd)
{
    for (Window* w = live_window(hwnd); w; w = w->child ? live_window(w->parent) : nullptr)
        if (w == ancestor)
            return true;
    return false;
}

void unlink_from_parent(Window* w)
{
    Window* p = w->child ? live_window(w->parent) : nullptr;
    if (!p)
        return;
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w), c.end());
}

// ---- Internal contract ---------------------------------------------------------------------
Window* live_window(HWND hwnd)
{
    if (!hwnd || !live_set().count(hwnd))
        return nullptr;
    return hwnd->alive ? hwnd : nullptr;
}

QWidget* window_widget(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w ? w->widget.data() : nullptr;
}

HWND widget_window(QWidget* widget)
{
    if (!widget)
        return nullptr;
    QVariant v = widget->property("velm_hwnd");
    if (!v.isValid())
        return nullptr;
    return live_window(reinterpret_cast<HWND>(v.value<quintptr>()));
}

HWND widget_owner_window(QWidget* widget)
{
    // A Qt window of its own (a message box, a file dialog, a drop-down list) parented to one
    // of ours is not ours: its input stays with Qt.
    for (QWidget* p = widget; p; p = p->parentWidget()) {
        if (HWND h = widget_window(p))
            return h;
        if (p->isWindow())
            return nullptr;
    }
    return nullptr;
}

QString to_qstring(const char* text)
{
    return text ? QString::fromLatin1(text) : QString();
}

QString to_qstring(const char* text, int length)
{
    return text ? QString::fromLatin1(text, length) : QString();
}

std::string from_qstring(const QString& text)
{
    QByteArray b = text.toLatin1();
    return std::string(b.constData(), size_t(b.size()));
}

void attach_widget(HWND hwnd, QWidget* widget, QWidget* outer)
{
    Window* w = hwnd;
    w->widget = widget;
    w->outer = outer ? outer : widget;
    widget->setProperty("velm_hwnd", QVariant::fromValue(quintptr(hwnd)));
    if (w->outer != widget)
        w->outer->setProperty("velm_hwnd", QVariant::fromValue(quintptr(hwnd)));
    // A widget Qt deletes behind the layer's back leaves a dead window, without messages.
    QObject::connect(widget, &QObject::destroyed, [hwnd]() {
        if (live_window(hwnd)) {
            unlink_from_parent(hwnd);
            mark_dead(hwnd);
        }
    });
}

static LRESULT run_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = live_window(hwnd);
    if (!w || !w->proc)
        return 0;
    ++w->busy;
    LRESULT r = w->proc(hwnd, msg, wParam, lParam);
    --w->busy;
    return r;
}

LRESULT call_window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE)
        return tell_client_size(hwnd, wParam, lParam, run_window_proc);
    return run_window_proc(hwnd, msg, wParam, lParam);
}

void notify_parent(HWND control, WORD code)
{
    Window* w = live_window(control);
    if (!w || !w->child)
        return;
    SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(WORD(w->id), code), LPARAM(control));
}

LRESULT notify_parent_nmhdr(HWND control, NMHDR* hdr)
{
    Window* w = live_window(control);
    if (!w || !w->child)
        return 0;
    hdr->hwndFrom = control;
    hdr->idFrom = UINT_PTR(w->id);
    return SendMessage(w->parent, WM_NOTIFY, WPARAM(w->id), LPARAM(hdr));
}

// ---- Making and destroying ------------------------------------------------------------------
HWND new_window_record(WindowClass* cls, DWORD ex_style, DWORD style, HWND parent,
                       HMENU menu, HINSTANCE instance, LPCSTR name)
{
    Window* w = record_arena().make();
    ++g_records;
    live_set().insert(w);
    w->cls = cls;
    w->class_name = cls->name;
    w->proc = cls->wc.lpfnWndProc;
    w->style = style;
    w->ex_style = ex_style;
    w->child = (style & WS_CHILD) != 0;
    w->parent = parent;
    w->instance = instance;
    w->text = name ? name : "";
    if (w->child)
        w->id = int(reinterpret_cast<intptr_t>(menu));
    else
        w->menu = menu;
    if (w->child) {
        if (Window* p = live_window(parent))
            p->children.push_back(w);
    } else {
        top_levels().push_back(w);
    }
    return w;
}

BOOL DestroyWindow(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w || w->destroying)
        return FALSE;
    w->destroying = true;
    // Windows it owns (dialogs, panels) go first, as they cannot outlive it.
    std::vector<HWND> owned;
    for (HWND other : top_levels())
        if (other->parent == hwnd && other != w)
            owned.push_back(other);
    for (HWND o : owned)
        DestroyWindow(o);
    if (g_focus && is_descendant_or_self(w, g_focus)) {
        HWND f = g_focus;
        g_focus = nullptr;
        call_window_proc(f, WM_KILLFOCUS, 0, 0);
    }
    if (g_capture && is_descendant_or_self(w, g_capture))
        ReleaseCapture();
    if (w->mdi_child) {
        mdi_child_destroying(hwnd);
        forget_drawn_palettes();
    }
    call_window_proc(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> kids;
    collect_descendants(hwnd, kids);
    for (HWND c : kids) {
        if (Window* cw = live_window(c)) {
            cw->destroying = true;
            call_window_proc(c, WM_DESTROY, 0, 0);
        }
    }
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        call_window_proc(*it, WM_NCDESTROY, 0, 0);
    call_window_proc(hwnd, WM_NCDESTROY, 0, 0);
    std::vector<HWND> bars;
    collect_window_bars(hwnd, bars);
    for (HWND c : kids)
        collect_window_bars(c, bars);
    for (HWND c : kids)
        mark_dead(c);
    for (HWND b : bars)
        mark_dead(b);
    unlink_from_parent(w);
    mark_dead(hwnd);
    QWidget* outer = w->outer;
    const QRect place = place_in_parent(w);
    if (outer) {
        outer->hide();
        give_back_to_parent(w, place);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(outer); sub && sub->mdiArea())
            sub->mdiArea()->removeSubWindow(sub);
        outer->deleteLater();
    }
    free_dead_records();
    return TRUE;
}

size_t window_records_in_use()
{
    return g_records;
}

size_t empty_window_record_pages()
{
    return record_arena().empty_pages_held();
}

BOOL IsWindow(HWND hwnd)
{
    return live_window(hwnd) ? TRUE : FALSE;
}

// ---- Procedures ----------------------------------------------------------------------------
static LRESULT default_text(Window* w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTEXT: {
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        QString t = to_qstring(w->text.c_str());
        if (w->mdi_child && w->widget)
            w->widget->setWindowTitle(t);
        else if (!w->child && w->outer)
            w->outer->setWindowTitle(caption_text(w->text));
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<char*>(lParam);
        int size = int(wParam);
        if (!buf || size <= 0)
            return 0;
        int n = std::min<int>(int(w->text.size()), size - 1);
        std::memcpy(buf, w->text.data(), size_t(n));
        buf[n] = '\0';
        return n;
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    default:
        return 0;
    }
}

void send_help(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w)
        return;
    HELPINFO hi{};
    hi.cbSize = sizeof hi;
    hi.iContextType = HELPINFO_WINDOW;
    hi.iCtrlId = w->child ? w->id : 0;
    hi.hItemHandle = hwnd;
    QPoint p = QCursor::pos();
    hi.MousePos = POINT{p.x(), p.y()};
    SendMessage(hwnd, WM_HELP, 0, LPARAM(&hi));
}

// The parent may choose the cursor first; then the class's cursor shows over the client area.
// A window whose class has none keeps the cursor SetCursor gave it. A parent asked on behalf of
// a child (wParam names the window under the mouse) leaves it to the child's own class.
static LRESULT default_set_cursor(Window* w, HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (w->child && live_window(w->parent) && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    w = live_window(hwnd);
    if (!w || HWND(wParam) != hwnd || short(LOWORD(lParam)) != HTCLIENT || !w->cls || !w->cls->wc.hCursor)
        return FALSE;
    SetCursor(w->cls->wc.hCursor);
    return TRUE;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = live_window(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return default_text(w, msg, wParam, lParam);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        default: return 0;
        }
    case WM_SETFONT:
        w->font = HFONT(wParam);
        if (w->widget && w->font)
            w->widget->setFont(font_to_qfont(w->font));
        return 0;
    case WM_GETFONT:
        return LRESULT(w->font);
    case WM_KEYDOWN:
        if (wParam == VK_F1)
            send_help(hwnd);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window the key was typed in.
        if (wParam == VK_F4 && GetKeyState(VK_CONTROL) >= 0)
            SendMessage(GetAncestorTopLevel(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_ERASEBKGND:
        return erase_window_background(hwnd, HDC(wParam)) ? 1 : 0;
    case WM_PAINT:
        default_paint(hwnd);
        return 0;
    case WM_SETCURSOR:
        return default_set_cursor(w, hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        SendMessage(hwnd, WM_CONTEXTMENU, WPARAM(hwnd), point_lparam(p.x, p.y));
        return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
    case WM_HELP:
        if (w->child && !w->mdi_child)
            return SendMessage(w->parent, msg, wParam, lParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return 0;
    default:
        return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc || !live_window(hwnd))
        return 0;
    return proc(hwnd, msg, wParam, lParam);
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    Window* w = live_window(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC: return LONG_PTR(w->proc);
    case GWL_USERDATA: return w->user_data;
    case GWL_ID: return w->id;
    case GWL_HINSTANCE: return LONG_PTR(w->instance);
    case GWL_HWNDPARENT: return LONG_PTR(w->parent);
    case GWL_EXSTYLE: return LONG_PTR(w->ex_style);
    case GWL_STYLE: {
        DWORD s = w->style & ~(WS_VISIBLE | WS_DISABLED);
        if (w->outer && w->outer->isVisible())
            s |= WS_VISIBLE;
        if (w->outer && !own_enabled(w))
            s |= WS_DISABLED;
        return LONG_PTR(s);
    }
    case DWL_MSGRESULT: return w->is_dialog ? w->msg_result : 0;
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    Window* w = live_window(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_USERDATA: w->user_data = value; break;
    case GWL_ID: w->id = int(value); break;
    case GWL_STYLE: w->style = DWORD(value); break;
    case GWL_EXSTYLE: w->ex_style = DWORD(value); break;
    case DWL_MSGRESULT:
        if (w->is_dialog)
            w->msg_result = value;
        break;
    default: return 0;
    }
    return old;
}

// ---- Text -----------------------------------------------------------------------------------
int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = '\0';
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    return BOOL(SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : "")));
}

// ---- Tree -----------------------------------------------------------------------------------
HWND GetParent(HWND hwnd)
{
    Window* w = live_window(hwnd);
    if (!w)
        return nullptr;
    if (w->child || (w->style & WS_POPUP) || w->is_dialog)
        return live_window(w->parent);
    return nullptr;
}

HWND SetParent(HWND child, HWND new_parent)
{
    Window* w = live_window(child);
    Window* p = live_window(new_parent);
    if (!w || !p || !w->child || w->mdi_child)
        return nullptr;
    HWND old = w->parent;
    unlink_from_parent(w);
    w->parent = p;
    p->children.push_back(w);
    QRect g = w->outer->geometry();
    w->outer->setParent(parent_client_widget(p));
    w->outer->setGeometry(g);
    if (w->style & WS_VISIBLE)
        w->outer->show();
    return old;
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* p = live_window(parent);
    Window* w = live_window(hwnd);
    if (!p || !w || p == w)
        return FALSE;
    return is_descendant_or_self(p, w) ? TRUE : FALSE;
}

HWND GetDlgItem(HWND parent, int id)
{
    Window* p = live_window(parent);
    if (!p)
        return nullptr;
    for (HWND c : p->children)
        if (live_window(c) && c->id == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    Window* w = live_window(hwnd);
    return w && w->child ? w->id : 0;
}

HWND GetAncestorTopLevel(HWND hwnd)
{
    Window* w = live_window(hwnd);
    while (w && w->child)
        w = live_window(w->parent);
    return w;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    Window* w = live_window(hwnd);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return w->child ? nullptr : live_window(w->parent);
    Window* p = w->child ? live_window(w->parent) : nullptr;
    if (!p)
        return nullptr;
    auto& c = p->children;
    auto it = std::find(c.begin(), c.end(), w);
    switch (relation) {
    case GW_HWNDFIRST: return c.front();
    case GW_HWNDLAST: return c.back();
    case GW_HWNDNEXT: return it + 1 < c.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it > c.begin() ? *(it - 1) : nullptr;
    default: return nullptr;
    }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc || !live_window(parent))
        return FALSE;
    std::vector<HWND> snapshot;
    collect_descendants(parent, snapshot);
    for (HWND c : snapshot) {
        if (!live_window(c))
            continue;
        if (!proc(c, lParam))
            return FALSE;
    }
    return TRUE;
}

HWND FindWindowEx(HWND parent, HWND child_after, LPCSTR class_name, LPCSTR window_name)
{
    std::vector<HWND> candidates;
    if (Window* p = live_window(parent)) {
        candidates = p->children;
    } else {
        candidates = top_levels();
    }
    bool started = child_after == nullptr;
    for (HWND c : candidates) {
        if (!started) {
            started = c == child_after;
            continue;
        }
        Window* w = live_window(c);
        if (!w)
            continue;
        if (class_name && lower(class_name) != lower(w->class_name.c_str()))
            continue;
        if (window_name) {
            char buf[1024];
            GetWindowText(c, buf, sizeof buf);
            if (std::strcmp(buf, window_name) != 0)
                continue;
        }
        return c;
    }
    return nullptr;
}

