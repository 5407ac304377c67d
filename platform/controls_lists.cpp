// The combo box and list box controls, on a combo box and a list widget, with the sorted
// insertion and the string search the two share.

#include "platform/controls_internal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>
#include <cstring>

namespace {

// Sorted lists insert in case-blind order; FINDSTRING matches a prefix, case-blind, from the item
// after 'start' round to the top.
int sorted_position(const QStringList& items, const QString& text)
{
    // The scan stops at the first item that sorts after text, so a new item goes after its equals;
    // with "apple" and "Banana", "banana" goes at 2.
    int i = 0;
    while (i < items.size() && QString::compare(items[i], text, Qt::CaseInsensitive) <= 0)
        ++i;
    return i;
}

// Each item is tested once, and start itself comes last; with 3 items and start 1 the order is 2,
// 0, 1. A negative start searches from 0 to n - 1. An empty list skips the loop and gives -1, so
// no modulo by zero happens. exact compares whole strings; otherwise text is a prefix.
LRESULT find_in(const QStringList& items, int start, const char* text, bool exact)
{
    QString t = to_qstring(text);
    int n = int(items.size());
    for (int k = 1; k <= n; ++k) {
        // Adding n keeps the sum non-negative before the modulo when start is -1.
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

// Copies the box's item texts, in order, for sorted_position and find_in.
QStringList combo_items(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

// Answers combo box messages directly from the QComboBox, which holds every item; messages without
// their own case go to control_default.
LRESULT combo_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* c = widget_as<QComboBox>(hwnd);
    if (!c)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    int count = c->count();
    int index = int(intptr_t(wParam));
    switch (msg) {
    case CB_ADDSTRING: {
        // Signals are blocked so the insertion, and any current index Qt sets along with it, sends
        // no CBN_SELCHANGE.
        QSignalBlocker block(c);
        QString t = to_qstring(lp_text(lParam));
        int at = (style_of(hwnd) & CBS_SORT) ? sorted_position(combo_items(c), t) : count;
        c->insertItem(at, t);
        // Qt makes the first item added to an empty box current; an editable box is set back to no
        // selection so its edit field stays empty.
        if (c->isEditable() && count == 0)
            c->setCurrentIndex(-1);
        return at;
    }
    case CB_INSERTSTRING: {
        QSignalBlocker block(c);
        // A negative or past-the-end index appends; unlike CB_ADDSTRING this never sorts, even
        // with CBS_SORT.
        int at = index < 0 || index > count ? count : index;
        c->insertItem(at, to_qstring(lp_text(lParam)));
        return at;
    }
    case CB_DELETESTRING: {
        if (index < 0 || index >= count)
            return CB_ERR;
        QSignalBlocker block(c);
        c->removeItem(index);
        // Answers the number of items left.
        return c->count();
    }
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL:
        return c->currentIndex();
    case CB_SETCURSEL: {
        QSignalBlocker block(c);
        // An out-of-range index, -1 included, clears the selection and answers CB_ERR; with
        // signals blocked, the parent is not told.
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
        // wParam is the index to search after, or -1 to search from the top.
        return find_in(combo_items(c), index, lp_text(lParam), msg == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        // Selects the first prefix match after wParam, wrapping round; with no match the selection
        // is left alone and -1 is answered.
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
        // Stored as a qlonglong in the item's data and read back the same way by CB_GETITEMDATA.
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
        // The box counts as dropped down while its popup list view is visible.
        return c->view() && c->view()->isVisible();
    case CB_LIMITTEXT:
        // Only an editable box has a line edit; a limit of 0 means 32767 characters.
        if (c->lineEdit())
            c->lineEdit()->setMaxLength(wParam ? int(wParam) : 32767);
        return TRUE;
    case WM_SETTEXT:
        // A drop-down list box has no edit text to set, so it answers CB_ERR.
        if (c->isEditable()) {
            QSignalBlocker block(c);
            c->setEditText(to_qstring(lp_text(lParam)));
            return TRUE;
        }
        return CB_ERR;
    case WM_GETTEXT:
        // Copies the current text, cut to the caller's buffer of wParam characters.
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

// Builds the QComboBox from the style, wires its signals to CBN_ notifications for the parent, and
// attaches it to the window.
QWidget* make_combo(HWND hwnd, QWidget* parent, const CREATESTRUCT& cs)
{
    auto* c = new QComboBox(parent);
    // The low two style bits give the box type: CBS_DROPDOWN and CBS_SIMPLE get an edit field, and
    // the drop-down list does not.
    DWORD type = DWORD(cs.style) & 0x3;
    c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
    // NoInsert stops Enter in the edit field from adding the typed text as an item.
    c->setInsertPolicy(QComboBox::NoInsert);
    // The template's height covers the drop-down list too, so it sets the visible rows at 16
    // pixels each: cy 150 gives 9, a cy of 0 or less counts as 100 and gives 6, and the least is
    // 1.
    c->setMaxVisibleItems(std::max(1, (cs.cy > 0 ? cs.cy : 100) / 16));
    // Every index change made in combo_proc runs with signals blocked, so a change made there is
    // not reported here.
    QObject::connect(c, &QComboBox::currentIndexChanged, [hwnd](int) { notify_parent(hwnd, CBN_SELCHANGE); });
    // activated fires when the user picks an item, even the one already current.
    QObject::connect(c, &QComboBox::activated, [hwnd](int) { notify_parent(hwnd, CBN_SELENDOK); });
    if (c->isEditable())
        QObject::connect(c, &QComboBox::editTextChanged, [hwnd](const QString&) { notify_parent(hwnd, CBN_EDITCHANGE); });
    // Focus given to the box passes to its edit field, where typing lands.
    if (c->lineEdit())
        c->setFocusProxy(c->lineEdit());
    // Without WS_TABSTOP the box takes focus only by a click.
    c->setFocusPolicy((cs.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    attach_widget(hwnd, c, nullptr);
    if (cs.style & WS_VISIBLE)
        c->show();
    return c;
}

// The list's height in the template includes the drop-down list; the box keeps its own height.
void fit_combo_height(HWND hwnd)
{
    // The width is kept, and only the height changes, to the toolkit's preferred height.
    if (auto* c = widget_as<QComboBox>(hwnd))
        c->resize(c->width(), c->sizeHint().height());
}
namespace {

// Copies the list's texts, in order, for sorted_position and find_in.
QStringList list_items(QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

} // namespace

// Answers list box messages from the QListWidget: the current row serves as the single selection,
// and each item's selected flag serves the multiple-selection messages.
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
        // With LBS_SORT the string goes after its case-blind equals; otherwise it is appended.
        int at = (style_of(hwnd) & LBS_SORT) ? sorted_position(list_items(l), t) : count;
        l->insertItem(at, t);
        return at;
    }
    case LB_INSERTSTRING: {
        QSignalBlocker block(l);
        // A negative or past-the-end index appends, and the string is never sorted in.
        int at = index < 0 || index > count ? count : index;
        l->insertItem(at, to_qstring(lp_text(lParam)));
        return at;
    }
    case LB_DELETESTRING:
        if (index < 0 || index >= count)
            return LB_ERR;
        // takeItem hands the removed item back, so it is deleted here; the answer is the number of
        // items left.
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
            // Both cases clear the selection; -1 asks for just that and answers 0, while an index
            // past the end answers LB_ERR.
            return index < 0 ? 0 : LB_ERR;
        }
        l->setCurrentRow(index);
        return index;
    }
    case LB_SETSEL: {
        // lParam names the item, with -1 for every item; a nonzero wParam selects and zero
        // deselects.
        int at = int(lParam);
        QSignalBlocker block(l);
        for (int i = 0; i < count; ++i)
            if (at == -1 || i == at)
                l->item(i)->setSelected(wParam != 0);
        return 0;
    }
    case LB_GETSEL:
        // Answers 1 or 0 from the item's selected flag.
        return index >= 0 && index < count ? l->item(index)->isSelected() : LB_ERR;
    case LB_GETSELCOUNT:
        return l->selectedItems().size();
    case LB_GETSELITEMS: {
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // wParam is the size of the caller's array; at most that many selected indices are
        // written, in ascending order, and the number written is answered.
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
        // Moves the current row to the first prefix match after wParam; with no match nothing
        // changes and -1 is answered.
        LRESULT i = find_in(list_items(l), index, lp_text(lParam), false);
        if (i >= 0) {
            QSignalBlocker block(l);
            l->setCurrentRow(int(i));
        }
        return i;
    }
    case LB_GETTOPINDEX:
        // The top index is the row of the item at point (2, 2) in the view; with no item there,
        // row gives -1, which becomes 0.
        return std::max(0, l->row(l->itemAt(2, 2)));
    case LB_SETTOPINDEX:
        // Scrolls so the item sits at the top; an out-of-range index does nothing, and the answer
        // is 0 either way.
        if (index >= 0 && index < count)
            l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
        return 0;
    case LB_SETITEMDATA:
        if (index < 0 || index >= count)
            return LB_ERR;
        // Stored under Qt::UserRole as a qlonglong, where LB_GETITEMDATA reads it back.
        l->item(index)->setData(Qt::UserRole, QVariant::fromValue(qlonglong(lParam)));
        return TRUE;
    case LB_GETITEMDATA:
        return index < 0 || index >= count ? LB_ERR : LRESULT(l->item(index)->data(Qt::UserRole).toLongLong());
    case WM_SETFOCUS:
        // Focus changes are reported only with LBS_NOTIFY.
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
    // LBS_EXTENDEDSEL wins when both selection styles are set; with neither, one item at a time.
    if (s & LBS_EXTENDEDSEL)
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (s & LBS_MULTIPLESEL)
        l->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        l->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without WS_VSCROLL the list never shows a vertical scroll bar.
    l->setVerticalScrollBarPolicy((s & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (s & LBS_NOTIFY) {
        // Without LBS_NOTIFY these are never connected, so the parent hears of no selection change
        // or double click.
        QObject::connect(l, &QListWidget::currentRowChanged, [hwnd](int) { notify_parent(hwnd, LBN_SELCHANGE); });
        QObject::connect(l, &QListWidget::itemDoubleClicked, [hwnd](QListWidgetItem*) { notify_parent(hwnd, LBN_DBLCLK); });
    }
    l->setFocusPolicy((s & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    attach_widget(hwnd, l, nullptr);
    if (s & WS_VISIBLE)
        l->show();
    return l;
}
