/*
 * Lays out and paints the row-and-column view shared by data-entry sheets (grid_desc) and results
 * browsers (browser_desc). Templates on the descriptor type pick the row height, header height,
 * fonts and stripe colour, and are instantiated for both types. The header control and the
 * vertical scroll bar are child windows built from the descriptor's column_edge, first_col,
 * top_row and page_rows. Hit testing, invalidation, row scrolling and column shifting all read
 * those same fields, so code that changes them repaints through these helpers. Find turns a typed
 * joint or member label into the first row that shows it in a given sheet or browser.
 */
#include "sheets/grid_view.h"

#include "platform/win.h"

#include "model/codes.h"
#include "model/records.h"
#include "model/results.h"
#include "model/text_copy.h"
#include "resources/command_ids.h"
#include "sheets/browser_text.h"
#include "sheets/cell_text.h"
#include "sheets/find_dialog.h"
#include "sheets/grid_window.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "model/preferences.h"
#include "shell/startup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

// The column-resize guide. It is drawn by inversion, so a second inversion of the same rectangle
// erases it; it must keep its place between drawing and erasing.
RECT tracking_line{};
int shift_marking = 0;
// After a Find it holds the key form of the typed label.
char find_text[191] = "";
POINT find_dlg_pos{};

namespace {

template <class D> constexpr bool is_browser = std::is_same_v<D, browser_desc>;

constexpr COLORREF black = 0x000000;
constexpr COLORREF grey_text = 0x808080;
constexpr COLORREF white = 0xFFFFFF;
// COLORREF stores blue in the high byte, so 0xFF0000 is blue.
constexpr COLORREF blue_text = 0xFF0000;

template <class D> HFONT cell_font() { return is_browser<D> ? font_browser_cell : font_sheet_cell; }
template <class D> HFONT head_font() { return is_browser<D> ? font_browser_head : font_sheet_head; }
template <class D> HBRUSH odd_row_brush() { return is_browser<D> ? light_cyan_brush : light_yellow_brush; }

RECT client_of(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

// Empty or inverted rectangles are skipped, which lets callers pass clipped bounds without
// checking them first.
void fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush)
{
    if (right <= left || bottom <= top)
        return;
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
}

// One-pixel lines as thin fills: the painter draws hundreds of them per page.
void hline(HDC dc, int x0, int x1, int y, HBRUSH brush)
{
    fill(dc, x0, y, x1, y + 1, brush);
}

void vline(HDC dc, int x, int y0, int y1, HBRUSH brush)
{
    fill(dc, x, y0, x + 1, y1, brush);
}

HBRUSH black_brush() { return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }

void framed(HDC dc, const RECT& r, HBRUSH inside)
{
    FillRect(dc, &r, inside);
    HBRUSH frame = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FrameRect(dc, &r, frame);
}

struct ordered {
    int lo, hi;
};

ordered order(int a, int b)
{
    return a <= b ? ordered{a, b} : ordered{b, a};
}

// The header starts one pixel right of the first visible column's edge and spans to the last edge.
// With edges 50, 110, 170, 230 and first_col 1, it sits at x 111 and is 120 wide.
template <class D> void place_header(HWND window, D* desc)
{
    HWND header = GetDlgItem(window, grid_header_id);
    if (header == nullptr)
        return;
    RECT client = client_of(window);
    WINDOWPOS pos{};
    HDLAYOUT layout{&client, &pos};
    SendMessage(header, HDM_LAYOUT, 0, LPARAM(&layout));
    MoveWindow(header, desc->column_edge[desc->first_col] + 1, desc->header_top,
               desc->column_edge[desc->column_count] - desc->column_edge[desc->first_col],
               table_header_height<D>(), TRUE);
}

void insert_header_item(HWND header, int position, const char* text, int width)
{
    HDITEM item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
    item.pszText = const_cast<char*>(text);
    item.cxy = width;
    item.fmt = HDF_STRING | HDF_CENTER;
    SendMessage(header, HDM_INSERTITEM, WPARAM(position), LPARAM(&item));
}

void invert_tracking_line(HWND window)
{
    HDC dc = GetDC(window);
    InvertRect(dc, &tracking_line);
    ReleaseDC(window, dc);
}

// x is the right edge of the column being resized: the first visible edge, plus the widths of the
// header items before iItem, plus the tracked item's new width. The line runs from cells_top to
// the client bottom.
template <class D> void set_tracking_line(HWND window, HWND header, const D* desc, const NMHEADER* nm)
{
    const int width = nm->pitem ? nm->pitem->cxy : 0;
    const int x = desc->column_edge[desc->first_col] + header_total_width(header, nm->iItem) + width;
    tracking_line = RECT{x, desc->cells_top, x + 1, client_of(window).bottom};
}

// Edges are rebuilt from first_col onwards; column_edge[first_col] itself stays put. A failed item
// query leaves that column's width and next edge as they were.
template <class D> void copy_header_widths(HWND header, D* desc)
{
    for (int i = desc->first_col; i < desc->column_count; ++i) {
        HDITEM item{};
        item.mask = HDI_WIDTH;
        if (!SendMessage(header, HDM_GETITEM, WPARAM(i - desc->first_col), LPARAM(&item)))
            continue;
        desc->column_width[i] = item.cxy;
        desc->column_edge[i + 1] = desc->column_edge[i] + item.cxy;
    }
}

// The two block corners may come in either order; a negative start row means no block.
template <class D> bool inside_block(const D* d, int row, int col)
{
    if (d->block_start_row < 0)
        return false;
    const ordered r = order(d->block_start_row, d->block_end_row);
    const ordered c = order(d->block_start_col, d->block_end_col);
    return row >= r.lo && row <= r.hi && col >= c.lo && col <= c.hi;
}

template <class D> bool marked_line(const D* d, int row)
{
    if (d->marked_start < 0)
        return false;
    const ordered m = order(d->marked_start, d->marked_end);
    return row >= m.lo && row <= m.hi;
}

template <class D> void paint_no_rows(HDC dc, const D* d)
{
    const int h = table_row_height<D>(), t = d->cells_top;
    const int e = d->column_edge[d->column_count];
    // The grey covers the whole page plus the partly visible row. The boxed message is sized to
    // its widest line, and sheets get a second line inviting a key or click.
    fill(dc, 0, t, e + 1, t + (d->page_rows + 1) * h + 1, light_grey_brush);
    SelectObject(dc, head_font<D>());
    SetTextColor(dc, blue_text);
    static const char* const sheet_lines[] = {" No data available for this spreadsheet! ",
                                              " Press a key or click the mouse to start... "};
    static const char* const browser_lines[] = {" No Results Available Here! "};
    const char* const* lines = is_browser<D> ? browser_lines : sheet_lines;
    const int line_count = is_browser<D> ? 1 : 2;
    int w = 0;
    for (int k = 0; k < line_count; ++k) {
        SIZE size{};
        GetTextExtentPoint32(dc, lines[k], int(std::strlen(lines[k])), &size);
        w = std::max<int>(w, size.cx);
    }
    const int x = d->row_head_width;
    SelectObject(dc, blue_pen);
    SelectObject(dc, white_brush);
    Rectangle(dc, x + 15, t + 15, x + 25 + w, t + 60);
    for (int k = 0; k < line_count; ++k)
        TextOut(dc, x + 20, t + (line_count == 1 ? 30 : 20 + 20 * k), lines[k],
                int(std::strlen(lines[k])));
}

// Centred in r, or left-aligned and cut at the right when it is wider. A text that cannot be
// wider (its length times the font's widest character fits) is centred without measuring it,
// and one that was measured is placed by its size: text layout is the costly part of a page.
void draw_cell_text(HDC dc, RECT r, const char* text, const TEXTMETRIC& tm)
{
    const int length = int(std::strlen(text));
    const int width = r.right - r.left;
    const int top = r.top + (r.bottom - r.top - tm.tmHeight) / 2;
    // The quick test uses the widest character: with tmMaxCharWidth 8 and a cell 60 wide, a
    // 7-character text (56) is centred unmeasured. A 10-character text is measured, then centred
    // if it fits or drawn left-aligned and clipped if not.
    if (length * tm.tmMaxCharWidth <= width) {
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        TextOut(dc, r.left + width / 2, top, text, length);
        // Alignment goes back to left and top because the other TextOut calls place text by its
        // left edge.
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        return;
    }
    SIZE size{};
    GetTextExtentPoint32(dc, text, length, &size);
    if (size.cx > width)
        DrawText(dc, text, length, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    else
        TextOut(dc, r.left + (width - size.cx) / 2, top, text, length);
}

template <class D>
void paint_cell_text(HDC dc, const D* d, int mode, int row, int col, int y, HFONT font,
                     const TEXTMETRIC& tm)
{
    char text[cell_text_size];
    table_cell_text(d, row, col, text);
    // Trailing spaces are removed, but at least one character is kept, so a single space stays.
    for (std::size_t n = std::strlen(text); n > 1 && text[n - 1] == ' '; --n)
        text[n - 1] = '\0';
    COLORREF colour = black;
    if (d->column_type[col] == column_computed)
        colour = grey_text;
    if (inside_block(d, row, col))
        colour = white;
    // Only mode 1 shows the current cell. That cell is drawn white in the bold font and laid out
    // with the bold font's own metrics, since its widest character differs from tm's.
    const bool current = mode == 1 && row == d->top_row + d->cur_row && col == d->cur_col;
    if (current)
        colour = white;
    SelectObject(dc, current ? font_browser_bold : font);
    SetTextColor(dc, colour);
    RECT r{d->column_edge[col] + 2, y + 1, d->column_edge[col + 1] - 1, y + table_row_height<D>() - 1};
    if (current) {
        TEXTMETRIC bold{};
        GetTextMetrics(dc, &bold);
        draw_cell_text(dc, r, text, bold);
    } else {
        draw_cell_text(dc, r, text, tm);
    }
    if (current)
        SelectObject(dc, font);
}

template <class D> void paint_row_heads(HDC dc, const D* d, int row_count)
{
    const int h = table_row_height<D>(), t = d->cells_top, w = d->row_head_width;
    SelectObject(dc, head_font<D>());
    SetTextColor(dc, black);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // Rows are numbered from 1 (absolute row 0 shows "1"). The loop includes the partly visible
    // row page_rows and stops at the last table row.
    for (int k = 1; k <= d->page_rows + 1 && d->top_row + k <= row_count; ++k) {
        const RECT r{0, t + (k - 1) * h + 1, w - 1, t + k * h - 1};
        // Marked lines get a framed yellow head. Other heads get a raised edge: white on the top
        // and left, grey on the bottom and right.
        if (marked_line(d, d->top_row + k - 1)) {
            framed(dc, r, yellow_brush);
        } else {
            FillRect(dc, &r, light_grey_brush);
            vline(dc, r.left, r.top, r.bottom, white_brush);
            hline(dc, r.left, r.right, r.top, white_brush);
            vline(dc, r.right - 1, r.top, r.bottom, grey_brush);
            hline(dc, r.left, r.right, r.bottom - 1, grey_brush);
        }
        hline(dc, 0, w, t + k * h, black_brush());
        char number[16];
        std::snprintf(number, sizeof number, "%d", d->top_row + k);
        draw_cell_text(dc, r, number, tm);
    }
}

} // namespace

template <class D> int table_row_height()
{
    return is_browser<D> ? browserowht : spreadrowht;
}

template <class D> int table_header_height()
{
    return is_browser<D> ? browser_header_height : grid_header_height;
}

void table_cell_text(const grid_desc* desc, int row, int col, char* out)
{
    get_cell_text(desc, row, col, out);
}

// Overloads chosen by descriptor type, so paint_cell_text needs no branch for the source of the
// text.
void table_cell_text(const browser_desc* desc, int row, int col, char* out)
{
    browser_cell_text(desc->sheet_id, row, col, out);
}

template <class D> void create_grid_header(HWND window, D* desc, int row_count)
{
    if (HWND old = GetDlgItem(window, grid_header_id))
        DestroyWindow(old);
    HWND header = CreateWindowEx(0, WC_HEADER, nullptr, WS_CHILD | WS_VISIBLE | HDS_BUTTONS, 0, 0,
                                 0, 0, window, reinterpret_cast<HMENU>(grid_header_id),
                                 app_instance, nullptr);
    SendMessage(header, WM_SETFONT, WPARAM(head_font<D>()), 0);
    for (int i = desc->first_col; i < desc->column_count; ++i)
        insert_header_item(header, i - desc->first_col, desc->heading_text[i],
                           desc->column_edge[i + 1] - desc->column_edge[i]);
    place_header(window, desc);
    ShowWindow(header, SW_SHOW);
    // Only whole rows count: a client bottom of 400, cells_top 30 and row height 20 give page_rows
    // 18. The partly visible row beyond them is painted but not counted.
    desc->page_rows = (client_of(window).bottom - desc->cells_top) / table_row_height<D>();
    create_vscroll(window, desc, row_count);
}

template <class D> void create_vscroll(HWND window, D* desc, int row_count)
{
    // No bar is needed when the page holds every row.
    if (desc->page_rows >= row_count) {
        desc->vscroll_on = 0;
        return;
    }
    desc->vscroll_on = 1;
    SCROLLINFO& si = desc->scroll_info;
    // Range 0..row_count-1, page page_rows and position top_row: 50 rows with page_rows 18 give a
    // thumb for 18 of 50 rows.
    si = SCROLLINFO{sizeof(SCROLLINFO), SIF_ALL, 0, row_count - 1, UINT(std::max(desc->page_rows, 0)),
                    desc->top_row, 0};
    const RECT client = client_of(window);
    // The bar sits right after the last column, but never beyond the client's right edge minus its
    // own width.
    desc->vscroll_x = std::min<int>(desc->column_edge[desc->column_count] + 1,
                                    client.right - scroll_bar_width);
    if (HWND old = GetDlgItem(window, grid_vscroll_id))
        DestroyWindow(old);
    HWND bar = CreateWindowEx(0, WC_SCROLLBAR, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT,
                              desc->vscroll_x, desc->cells_top, scroll_bar_width,
                              client.bottom - desc->cells_top, window,
                              reinterpret_cast<HMENU>(grid_vscroll_id), app_instance, nullptr);
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
}

template <class D> void remake_vscroll(HWND window, D* desc, int row_count)
{
    // Clearing vscroll_on first matters, because create_vscroll returns early without resetting it
    // when the bar is not needed.
    if (HWND old = GetDlgItem(window, grid_vscroll_id))
        DestroyWindow(old);
    desc->vscroll_on = 0;
    create_vscroll(window, desc, row_count);
}

template <class D> int grid_hit_test(HWND window, int x, int y, int* row, int* col, const D* d)
{
    constexpr int none = -3;
    const int h = table_row_height<D>(), t = d->cells_top, page = d->page_rows;
    int r = none;
    // The checks run in order and later ones win. Below the rows, y gives page or page + 1; y
    // inside the header band gives -1; y more than one row above cells_top gives -2.
    if (y > t + page * h)
        r = page;
    if (y > t + (page + 1) * h)
        r = page + 1;
    if (y < t)
        r = -1;
    if (y < t - h)
        r = -2;
    // A point exactly on a row line matches no row: with t 30 and h 20, y 55 is row 1, but y 50
    // gives none and the test returns 0.
    for (int i = 0; r == none && i <= page; ++i)
        if (t + i * h < y && y < t + (i + 1) * h)
            r = i;
    const RECT client = client_of(window);
    int right = d->vscroll_on ? d->vscroll_x : client.right;
    // Cells end at the scroll bar or the client edge, whichever comes first, and never beyond the
    // last column edge.
    right = std::min(right, d->column_edge[d->column_count]);
    int c = none;
    if (x > right)
        c = d->column_count;
    // Horizontally, -1 is the row-number column, -2 lies left of the window and column_count lies
    // right of the cells. A point exactly on a column edge matches no column.
    if (x >= 0 && x < d->row_head_width)
        c = -1;
    if (x < 0)
        c = -2;
    for (int k = d->first_col; c == none && k < d->column_count; ++k)
        if (d->column_edge[k] < right && d->column_edge[k] < x && x < d->column_edge[k + 1])
            c = k;
    *row = r;
    *col = c;
    return r != none && c != none;
}

template <class D> void invalidate_cell(HWND window, int screen_row, int col, const D* d)
{
    if (col < 0 || col >= d->column_count)
        return;
    const int h = table_row_height<D>();
    const RECT r{d->column_edge[col], d->cells_top + screen_row * h, d->column_edge[col + 1],
                 d->cells_top + (screen_row + 1) * h};
    InvalidateRect(window, &r, FALSE);
}

template <class D> void invalidate_row_head(HWND window, int screen_row, const D* d)
{
    const int h = table_row_height<D>();
    // Invalidates the whole screen row, from x 0 to the last column edge, not only its head.
    const RECT r{0, d->cells_top + screen_row * h, d->column_edge[d->column_count],
                 d->cells_top + (screen_row + 1) * h};
    InvalidateRect(window, &r, FALSE);
}

template <class D> void invalidate_rows_from(HWND window, int y, const D* d)
{
    RECT r = client_of(window);
    r.top = y;
    InvalidateRect(window, &r, FALSE);
    // The scroll bar follows top_row here, so callers that change top_row repaint through this
    // function.
    if (d->vscroll_on)
        SetScrollPos(GetDlgItem(window, grid_vscroll_id), SB_CTL, d->top_row, TRUE);
}

namespace {

// Moves the pixels of the row area by dy and repaints only the strip left uncovered. The bar is
// set to top_row as it is at the call, so callers change top_row first.
template <class D> void scroll_rows(HWND window, const D* d, int dy, int rows_moved)
{
    const RECT client = client_of(window);
    const int h = table_row_height<D>();
    const int right = d->vscroll_on ? std::min<int>(client.right, d->vscroll_x) : client.right;
    const RECT area{0, d->cells_top, right, d->cells_top + rows_moved * h};
    RECT uncovered{};
    HDC dc = GetDC(window);
    ScrollDC(dc, 0, dy, &area, &area, nullptr, &uncovered);
    ReleaseDC(window, dc);
    // When rows move up, everything below the moved area is repainted as well, including the
    // partly visible bottom row.
    if (dy < 0)
        uncovered.bottom = client.bottom;
    // If ScrollDC reports nothing uncovered, one row at the entering edge is repainted instead.
    if (IsRectEmpty(&uncovered))
        uncovered = dy < 0 ? RECT{0, area.bottom - h, right, client.bottom}
                           : RECT{0, area.top, right, area.top + h};
    InvalidateRect(window, &uncovered, FALSE);
    UpdateWindow(window);
    if (d->vscroll_on)
        SetScrollPos(GetDlgItem(window, grid_vscroll_id), SB_CTL, d->top_row, TRUE);
}

} // namespace

template <class D> void scroll_rows_up(HWND window, const D* d)
{
    scroll_rows(window, d, -table_row_height<D>(), d->page_rows);
}

template <class D> void scroll_rows_down(HWND window, const D* d)
{
    scroll_rows(window, d, table_row_height<D>(), d->page_rows + 1);
}

template <class D> void hscroll_columns(HWND window, D* d, int row_count, int* changed)
{
    *changed = 0;
    const int old_first = d->first_col;
    const int limit = client_of(window).right - scroll_bar_width - 1;
    auto shift = [d](int by) {
        for (int i = 0; i <= d->column_count; ++i)
            d->column_edge[i] += by;
    };
    // Shifts whole columns until cur_col is in view, trying left first and right only if no left
    // shift happened. With a row-number column of 50, widths of 60, edges 50..290 and a client 200
    // wide, the limit is 184. For cur_col 3, columns 0 and 1 scroll out, first_col becomes 2, and
    // column 3 spans 110..170.
    while (d->column_edge[d->cur_col] < d->row_head_width && d->first_col >= 1) {
        --d->first_col;
        shift(d->column_width[d->first_col]);
    }
    if (d->first_col == old_first)
        while (d->column_edge[d->cur_col] + d->column_width[d->cur_col] > limit &&
               d->first_col < d->cur_col) {
            shift(-d->column_width[d->first_col]);
            ++d->first_col;
        }
    if (d->first_col == old_first)
        return;
    *changed = 1;
    invalidate_rows_from(window, d->cells_top, d);
    HWND header = GetDlgItem(window, grid_header_id);
    // The header follows the shift: one item is deleted from the front per column scrolled out,
    // and the columns scrolled back in are inserted at position 0 from right to left.
    for (int i = old_first; i < d->first_col; ++i)
        SendMessage(header, HDM_DELETEITEM, 0, 0);
    for (int i = old_first - 1; i >= d->first_col; --i)
        insert_header_item(header, 0, d->heading_text[i], d->column_width[i]);
    place_header(window, d);
    RECT above = client_of(window);
    above.bottom = d->cells_top;
    InvalidateRect(window, &above, FALSE);
    // The bar is rebuilt because vscroll_x depends on the new last edge.
    remake_vscroll(window, d, row_count);
}

// Sums the widths of header items 0..n-1; an item that cannot be read adds 0.
int header_total_width(HWND header, int n)
{
    int total = 0;
    for (int i = 0; i < n; ++i) {
        HDITEM item{};
        item.mask = HDI_WIDTH;
        if (SendMessage(header, HDM_GETITEM, WPARAM(i), LPARAM(&item)))
            total += item.cxy;
    }
    return total;
}

template <class D> LRESULT header_notify(HWND window, const NMHEADER* nm, D* d, int row_count)
{
    HWND header = nm->hdr.hwndFrom;
    switch (nm->hdr.code) {
    case HDN_BEGINTRACK:
        // A nonzero return refuses the track, so only a left-button drag resizes a column.
        if (nm->iButton != 0)
            return 1;
        set_tracking_line(window, header, d, nm);
        invert_tracking_line(window);
        return 0;
    case HDN_TRACK:
        invert_tracking_line(window);
        set_tracking_line(window, header, d, nm);
        invert_tracking_line(window);
        return 0;
    case HDN_ENDTRACK:
        invert_tracking_line(window);
        return 0;
    case HDN_ITEMCHANGED: {
        // A refused commit keeps the editor closed, but the widths follow the header anyway so
        // that header and cells never disagree.
        bool editor_kept = true;
        if constexpr (is_browser<D>)
            destroy_cell_editor(window, d);
        else
            editor_kept = close_cell_editor(window, d);
        HDITEM item{};
        item.mask = HDI_WIDTH;
        SendMessage(header, HDM_GETITEM, WPARAM(nm->iItem), LPARAM(&item));
        // A width below min_column_width is written back to the header, and the widths and edges
        // are not copied on this notification.
        if (item.cxy < min_column_width) {
            item.cxy = min_column_width;
            SendMessage(header, HDM_SETITEM, WPARAM(nm->iItem), LPARAM(&item));
            return 0;
        }
        copy_header_widths(header, d);
        place_header(window, d);
        const int col = d->first_col + nm->iItem;
        RECT r = client_of(window);
        // Everything from the resized column's left edge rightward is repainted, or from the
        // row-number column when the first visible item changed.
        r.left = nm->iItem == 0 ? d->row_head_width : d->column_edge[std::min(col, d->column_count)];
        r.top = d->cells_top;
        InvalidateRect(window, &r, FALSE);
        if constexpr (is_browser<D>)
            browser_invalidate_cell(window);
        else if (editor_kept)
            create_cell_editor(window);
        remake_vscroll(window, d, row_count);
        return 0;
    }
    default:
        return 0;
    }
}

template <class D> int destroy_cell_editor(HWND window, D* d)
{
    const int h = table_row_height<D>();
    // Results columns have no editor; the current cell is only repainted, and 1 is returned.
    if (d->column_type[d->cur_col] >= results_column_kind) {
        invalidate_cell(window, d->cur_row, d->cur_col, d);
        UpdateWindow(window);
        return 1;
    }
    // Returns 0 when no editor is open, 1 once it is gone.
    if (d->editor_open == 0)
        return 0;
    HWND editor = GetDlgItem(window, cell_editor_id);
    // Focus moves to the window before the editor is destroyed, so it is never left on a destroyed
    // control.
    if (editor && GetFocus() == editor)
        SetFocus(window);
    d->editor_open = 0;
    if (editor)
        DestroyWindow(editor);
    if (d->column_type[d->cur_col] == column_code)
        if (HWND button = GetDlgItem(window, cell_button_id))
            DestroyWindow(button);
    // A choice cell is repainted together with a strip half a row deeper than the cell.
    if (d->column_type[d->cur_col] == column_choice) {
        const RECT r{d->column_edge[d->cur_col], d->cells_top + d->cur_row * h,
                     d->column_edge[d->cur_col + 1], d->cells_top + (d->cur_row + 1) * h + h / 2};
        InvalidateRect(window, &r, FALSE);
    }
    UpdateWindow(window);
    // The scroll bar is repainted when the current column reaches under it.
    if (d->vscroll_on && d->column_edge[d->cur_col + 1] >= d->vscroll_x)
        InvalidateRect(GetDlgItem(window, grid_vscroll_id), nullptr, TRUE);
    return 1;
}

namespace {

// Repaints at once the visible part of a block of rows r and columns c (absolute, ordered).
template <class D> void repaint_block_area(HWND window, const D* d, ordered r, ordered c)
{
    const int h = table_row_height<D>();
    // Only the rows in view are repainted: a block over rows 3..40, with top_row 10 and page_rows
    // 18, repaints screen rows for rows 10..28.
    const int first = std::max(r.lo, d->top_row), last = std::min(r.hi, d->top_row + d->page_rows);
    if (first <= last && c.lo >= 0 && c.hi < d->column_count) {
        const RECT area{d->column_edge[c.lo], d->cells_top + (first - d->top_row) * h,
                        d->column_edge[c.hi + 1], d->cells_top + (last - d->top_row + 1) * h};
        InvalidateRect(window, &area, FALSE);
        UpdateWindow(window);
    }
}

} // namespace

void grid_unmark_block(HWND window, grid_desc* d)
{
    if (d->block_start_row < 0)
        return;
    const ordered r = order(d->block_start_row, d->block_end_row);
    const ordered c = order(d->block_start_col, d->block_end_col);
    // The corners are cleared before the repaint, so the area is redrawn without the block colour.
    d->block_start_row = d->block_start_col = d->block_end_row = d->block_end_col = -1;
    shift_marking = 0;
    repaint_block_area(window, d, r, c);
    if (context_toolbar_hwnd)
        SendMessage(context_toolbar_hwnd, TB_SETSTATE, cmd_unmark_block, MAKELONG(TBSTATE_INDETERMINATE, 0));
}

void browser_unmark_block(HWND window, browser_desc* d, int repaint)
{
    const int start_row = d->block_start_row, end_row = d->block_end_row;
    const int start_col = d->block_start_col, end_col = d->block_end_col;
    d->block_start_row = d->block_start_col = d->block_end_row = d->block_end_col = -1;
    shift_marking = 0;
    // The toolbar's copy button is set to indeterminate even when no block was marked or repaint
    // is 0.
    if (start_row >= 0 && repaint)
        repaint_block_area(window, d, order(start_row, end_row), order(start_col, end_col));
    if (main_toolbar_hwnd)
        SendMessage(main_toolbar_hwnd, TB_SETSTATE, cmd_copy, MAKELONG(TBSTATE_INDETERMINATE, 0));
}

int browser_invalidate_cell(HWND window)
{
    const browser_desc* d = nullptr;
    // Only the active MDI child is repainted. Its browser id is read from the window's user data,
    // and nothing is done when the browser has no rows or its current column is not a results
    // column.
    if (window != active_mdi_child())
        return 0;
    d = browser_desc_for_id(int(GetWindowLongPtr(window, GWL_USERDATA)));
    if (d == nullptr || d->row_count < 1 || d->column_type[d->cur_col] < results_column_kind)
        return 0;
    invalidate_cell(window, d->cur_row, d->cur_col, d);
    UpdateWindow(window);
    return 1;
}

template <class D>
void paint_grid(HDC dc, const RECT* paint, const D* d, int mode, int row_count)
{
    const int h = table_row_height<D>(), t = d->cells_top;
    const int e = d->column_edge[d->column_count];
    const RECT p = *paint;
    SetBkMode(dc, TRANSPARENT);
    // An empty table shows only the no-data message, with none of the grid.
    if (row_count <= 0) {
        paint_no_rows(dc, d);
        return;
    }
    // Everything right of the last column edge is grey, and so is everything below the last row
    // when that row is on the page.
    if (e + 1 < p.right)
        fill(dc, std::max<int>(p.left, e + 1), p.top, p.right, p.bottom, light_grey_brush);
    const bool last_on_page = d->top_row + d->page_rows >= row_count;
    // With top_row 40, 45 rows, t 30 and h 20, the rows end at y 130, and grey fills below that.
    const int rows_bottom = std::max(t, t + (row_count - d->top_row) * h);
    if (last_on_page)
        fill(dc, p.left, std::max<int>(p.top, rows_bottom), std::min<int>(p.right, e + 1), p.bottom,
             light_grey_brush);
    RECT c{std::max<int>(p.left, d->row_head_width), std::max<int>(p.top, t), std::min<int>(p.right, e),
           p.bottom};
    if (last_on_page)
        c.bottom = std::min<int>(c.bottom, rows_bottom);
    if (c.right > c.left && c.bottom > c.top) {
        const int first_x = d->column_edge[d->first_col];
        // The whole cell area takes the stripe colour first. Rows with an even absolute index are
        // then painted white; marked lines take yellow instead; a block paints magenta over
        // either; and the current cell gets a blue frame in mode 1.
        fill(dc, std::max<int>(c.left, first_x), c.top, c.right, c.bottom, odd_row_brush<D>());
        for (int i = 0; i <= d->page_rows; ++i) {
            const int a = d->top_row + i, y = t + i * h;
            if (a >= row_count)
                break;
            if (y + h < c.top || y > c.bottom)
                continue;
            for (int j = d->first_col; j < d->column_count; ++j) {
                if (d->column_edge[j + 1] < c.left || d->column_edge[j] > c.right)
                    continue;
                const RECT inner{d->column_edge[j] + 1, y + 1, d->column_edge[j + 1], y + h};
                if (marked_line(d, a))
                    FillRect(dc, &inner, yellow_brush);
                else if (a % 2 == 0)
                    FillRect(dc, &inner, white_brush);
                if (inside_block(d, a, j))
                    FillRect(dc, &inner, magenta_brush);
                if (mode == 1 && a == d->top_row + d->cur_row && j == d->cur_col)
                    framed(dc, inner, blue_brush);
            }
        }
        // Grid lines come after the fills and before the texts, so the fills never cover them.
        const int left = std::max<int>(c.left, first_x);
        if (t >= c.top && t < c.bottom)
            hline(dc, left, c.right, t, black_brush());
        for (int i = 0; i <= d->page_rows && d->top_row + i < row_count; ++i) {
            const int y = t + (i + 1) * h;
            if (y >= c.top && y <= c.bottom)
                hline(dc, left, c.right, y, black_brush());
        }
        for (int j = d->first_col; j <= d->column_count; ++j) {
            const int x = d->column_edge[j];
            if (x >= c.left && x <= c.right)
                vline(dc, x, c.top, c.bottom, black_brush());
        }
        const HFONT font = cell_font<D>();
        SelectObject(dc, font);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        for (int i = 0; i <= d->page_rows; ++i) {
            const int a = d->top_row + i, y = t + i * h;
            if (a >= row_count)
                break;
            if (y + h < c.top || y > c.bottom)
                continue;
            for (int j = d->first_col; j < d->column_count; ++j)
                if (d->column_edge[j + 1] >= c.left && d->column_edge[j] <= c.right)
                    paint_cell_text(dc, d, mode, a, j, y, font, tm);
        }
    }
    // Row heads are painted last and only when the painted area reaches the row-number column.
    if (p.left < d->row_head_width)
        paint_row_heads(dc, d, row_count);
}

// Explicit instantiations for both descriptor types, so the templates defined here can be used
// from other files. destroy_cell_editor is instantiated for sheets only.
#define VELM_TABLE_VIEW(D)                                                                       \
    template int table_row_height<D>();                                                         \
    template int table_header_height<D>();                                                      \
    template void create_grid_header<D>(HWND, D*, int);                                         \
    template void create_vscroll<D>(HWND, D*, int);                                             \
    template void remake_vscroll<D>(HWND, D*, int);                                             \
    template int grid_hit_test<D>(HWND, int, int, int*, int*, const D*);                        \
    template void invalidate_cell<D>(HWND, int, int, const D*);                                 \
    template void invalidate_row_head<D>(HWND, int, const D*);                                  \
    template void invalidate_rows_from<D>(HWND, int, const D*);                                 \
    template void scroll_rows_up<D>(HWND, const D*);                                            \
    template void scroll_rows_down<D>(HWND, const D*);                                          \
    template void hscroll_columns<D>(HWND, D*, int, int*);                                      \
    template LRESULT header_notify<D>(HWND, const NMHEADER*, D*, int);                          \
    template void paint_grid<D>(HDC, const RECT*, const D*, int, int);
VELM_TABLE_VIEW(grid_desc)
VELM_TABLE_VIEW(browser_desc)
template int destroy_cell_editor<grid_desc>(HWND, grid_desc*);

// ---- Find ----------------------------------------------------------------------------------

namespace {

// The kind is also the dialog's lParam: 1 looks up a joint label, 2 a member label, and 0 means
// Find is refused.
int find_kind_of(int table)
{
    switch (table) {
    case sheet_joints: case sheet_boundaries: case sheet_joint_loads: case browser_deflections: case browser_reactions: return 1;
    case sheet_members: case sheet_point_loads: case sheet_dist_loads: case browser_member_forces: case browser_member_deflections: return 2;
    default: return 0;
    }
}

// The browsers list only the listed records; a member block occupies num_sections rows.
int results_row_for(int table, int n)
{
    int position = 0;
    switch (table) {
    case browser_deflections:
        for (int i = 0; deflect_results && i < joint_count; ++i) {
            if (!deflect_results[i].listed)
                continue;
            if (deflect_results[i].joint == n)
                return position;
            ++position;
        }
        return -1;
    case browser_reactions:
        for (int i = 0; react_results && i < react_count; ++i) {
            if (!react_results[i].listed)
                continue;
            if (react_results[i].joint == n + 1)
                return position;
            ++position;
        }
        return -1;
    case browser_member_forces:
    case browser_member_deflections:
        for (int m = 0; m < member_count; ++m) {
            const int first = m * result_points;
            const bool listed = table == browser_member_forces ? force_results && force_results[first].listed
                                             : disp_results && disp_results[first].listed;
            if (!listed)
                continue;
            const int member = table == browser_member_forces ? force_results[first].member : disp_results[first].member;
            if (member == n)
                return position;
            position += num_sections;
        }
        return -1;
    default: return -1;
    }
}

// The first record whose joint or member field (1-based) is number; -1 when none.
template <class Rec, class Field> int first_record(const Rec* records, int count, Field field, int number)
{
    for (int i = 0; records && i < count; ++i)
        if (records[i].*field == number)
            return i;
    return -1;
}

int first_row_for(int table, int n)
{
    switch (table) {
    case sheet_joints:
    // Joints and members list one row per record, so the label's index is the row. The load and
    // boundary sheets search for their first record whose 1-based joint or member field is n + 1.
    case sheet_members: return n;
    case sheet_boundaries: return first_record(boundary_codes, boundary_count, &boundary_rec::joint, n + 1);
    case sheet_joint_loads: return first_record(all_node_loads, node_load_count, &node_load_rec::joint, n + 1);
    case sheet_point_loads: return first_record(all_point_loads, point_load_count, &point_load_rec::member, n + 1);
    case sheet_dist_loads:
        return first_record(all_direct_dist_loads, dist_load_count, &dist_load_rec::member, n + 1);
    default: return results_row_for(table, n);
    }
}

} // namespace

int grid_find(HWND window, int table_id, int* row)
{
    const int kind = find_kind_of(table_id);
    if (kind == 0) {
        MessageBox(mdi_client_hwnd, "Sorry, Find is not available here.", "", MB_ICONINFORMATION);
        return 0;
    }
    *row = 0;
    RECT place{};
    GetWindowRect(window, &place);
    // The dialog opens 100 pixels right of and 60 below the window's corner.
    find_dlg_pos = POINT{place.left + 100, place.top + 60};
    if (DialogBoxParam(app_instance, "FINDDLG", window, find_dlg_proc, kind) != 1)
        return 0;
    char key[label_width + 1];
    label_key_from_text(find_text, key);
    int index = -1;
    // A failed lookup must not leave an error behind for show_operation_error, so pending_error is
    // restored after find_label.
    const int saved_error = pending_error;
    if (kind == 1)
        find_label(key, node_label, joint_count, 0, &index);
    else
        find_label(key, beam_label, member_count, 0, &index);
    pending_error = saved_error;
    // find_text keeps the key form, so the next Find starts from it.
    copy_text(find_text, sizeof find_text, key);
    if (index < 0) {
        MessageBox(window, "Invalid Label!", "Error", MB_ICONERROR);
        return 0;
    }
    *row = -1;
    const int found = first_row_for(table_id, index);
    if (found >= 0) {
        *row = found;
        return 1;
    }
    // Trailing spaces of the key are removed for the message only.
    for (std::size_t n = std::strlen(key); n > 0 && key[n - 1] == ' '; --n)
        key[n - 1] = '\0';
    char message[300];
    if (table_id >= 700)
        std::snprintf(message, sizeof message, "Couldn't find %s, perhaps it's excluded?", key);
    else
        std::snprintf(message, sizeof message, "Couldn't find %s!", key);
    MessageBox(window, message, "", MB_ICONWARNING);
    *row = 0;
    return 0;
}

grid_rect table_window_rect(HWND window)
{
    RECT outer{};
    GetWindowRect(window, &outer);
    POINT corner{outer.left, outer.top};
    ScreenToClient(GetParent(window), &corner);
    // The window's outer rectangle, with its corner in the parent's client coordinates, plus its
    // width and height.
    return grid_rect{int(corner.x), int(corner.y), int(outer.right - outer.left), int(outer.bottom - outer.top)};
}
