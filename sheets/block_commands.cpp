// The block commands of a data-entry sheet: Fill Block, Block Math, Copy, Paste and Sort. Every
// cell they write goes through set_cell_value, so a block validates exactly as typing does; one
// undo snapshot covers a whole operation, and the other windows are refreshed once at its end.

#include "sheets/block_ops.h"

#include "platform/win.h"

#include "model/edit.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/sort.h"
#include "model/ui_calls.h"
#include "model/undo.h"
#include "resources/string_table.h"
#include "sheets/block_dialogs.h"
#include "sheets/cell_text.h"
#include "sheets/grid_view.h"
#include "sheets/grid_window.h"
#include "sheets/paste_table.h"
#include "shell/error_dialog.h"
#include "shell/mdi.h"
#include "shell/startup.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int error_paste_columns = 1052;
constexpr const char* not_applicable_warning =
    "Warning: Block Math was not applicable to one or more of the cells marked!";

struct cell_range {
    int first_row, last_row, first_col, last_col;
};

// The ordered block, or the current cell when none is marked.
cell_range block_or_current_cell(const grid_desc* d)
{
    if (d->block_start_row < 0 || d->block_start_col < 0) {
        const int row = d->top_row + d->cur_row;
        return {row, row, d->cur_col, d->cur_col};
    }
    return {std::min(d->block_start_row, d->block_end_row),
            std::min(std::max(d->block_start_row, d->block_end_row), get_grid_row_count(d) - 1),
            std::min(d->block_start_col, d->block_end_col),
            std::min(std::max(d->block_start_col, d->block_end_col), d->column_count - 1)};
}

// The error of a refused cell or line, shown once over the sheet; true when there was one.
bool show_refusal(HWND window)
{
    if (pending_error == 0)
        return false;
    DialogBoxParam(app_instance, "ERRORDLG", window, error_dlg_proc, 0);
    pending_error = 0;
    return true;
}

// The frame of an operation that writes cells: the other windows are not refreshed per cell,
// one snapshot is taken first, and the sheet and the other windows are refreshed at the end.
class cell_writing {
public:
    explicit cell_writing(HWND window, grid_desc* d) : window_(window), d_(d), saved_(refresh)
    {
        refresh = 0;
        push_undo_state();
        model_saved = 0;
    }
    ~cell_writing()
    {
        refresh = saved_;
        if (refresh)
            refresh_other_windows();
        refresh_sheet_view(window_, d_);
    }
    cell_writing(const cell_writing&) = delete;
    cell_writing& operator=(const cell_writing&) = delete;

private:
    HWND window_;
    grid_desc* d_;
    int saved_;
};

// The results question and the editor closed before a command that changes the model.
bool begin_block_change(HWND window, grid_desc* d)
{
    return clear_results(0) && close_editor_for_action(window, d);
}

// Each cell of the block or the current cell, row by row, until one is refused.
template <typename Write>
void write_block(HWND window, grid_desc* d, Write write)
{
    if (get_grid_row_count(d) == 0)
        return;
    const cell_range r = block_or_current_cell(d);
    for (int row = r.first_row; row <= r.last_row; ++row)
        for (int col = r.first_col; col <= r.last_col; ++col) {
            write(row, col);
            if (show_refusal(window))
                return;
        }
}

bool editor_has_focus(HWND window)
{
    HWND editor = GetDlgItem(window, cell_editor_id);
    HWND focus = GetFocus();
    return editor && focus && (focus == editor || GetParent(focus) == editor);
}

// The clipboard's text up to its first NUL, or false when it has none.
bool take_clipboard_text(HWND window, std::string* text)
{
    if (!OpenClipboard(window))
        return false;
    if (!IsClipboardFormatAvailable(CF_TEXT) || !clear_results(0)) {
        CloseClipboard();
        return false;
    }
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* p = data ? static_cast<const char*>(GlobalLock(static_cast<HGLOBAL>(data))) : nullptr;
    if (p)
        text->assign(p, strnlen(p, GlobalSize(static_cast<HGLOBAL>(data))));
    if (data)
        GlobalUnlock(static_cast<HGLOBAL>(data));
    CloseClipboard();
    return p != nullptr;
}

// The results question, the editor closed and the command's dialog; Cancel makes the editor
// again. True when the command goes on.
bool ask_block_dialog(HWND window, grid_desc* d, const char* name, DLGPROC proc)
{
    if (!begin_block_change(window, d))
        return false;
    if (DialogBoxParam(app_instance, name, window, proc, 0) != 1) {
        create_cell_editor(window);
        return false;
    }
    return true;
}

} // namespace

void fill_block_command(HWND window, grid_desc* d)
{
    if (!ask_block_dialog(window, d, "BLKFILLDLG", block_fill_dlg_proc))
        return;
    cell_writing writing(window, d);
    write_block(window, d,
                [d](int row, int col) { set_cell_value(d, row, col, nullptr, fill_text); });
}

void block_math_command(HWND window, grid_desc* d)
{
    if (!ask_block_dialog(window, d, "BLKMATHDLG", block_math_dlg_proc))
        return;
    cell_writing writing(window, d);
    int not_applicable = 0;
    write_block(window, d, [d, &not_applicable](int row, int col) {
        block_math_cell(d, row, col, math_operand, math_operation, &not_applicable);
    });
    if (not_applicable)
        MessageBox(mdi_client_hwnd, not_applicable_warning, "Warning", MB_ICONEXCLAMATION);
}

void copy_cells_command(HWND window, grid_desc* d)
{
    if (editor_has_focus(window)) {
        SendMessage(GetFocus(), WM_COPY, 0, 0);
        return;
    }
    if (get_grid_row_count(d) == 0 || !OpenClipboard(window))
        return;
    EmptyClipboard();
    const cell_range r = block_or_current_cell(d);
    std::vector<std::string> texts;
    std::size_t size = 1002;
    for (int row = r.first_row; row <= r.last_row; ++row)
        for (int col = r.first_col; col <= r.last_col; ++col) {
            char text[cell_text_size];
            get_cell_text(d, row, col, text);
            texts.emplace_back(text);
            size += texts.back().size() + 2;
        }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    char* out = memory ? static_cast<char*>(GlobalLock(memory)) : nullptr;
    if (!out) {
        if (memory)
            GlobalFree(memory);
        CloseClipboard();
        MessageBox(mdi_client_hwnd, "Unable to Allocate Clipboard Memory!", "Error", MB_ICONSTOP);
        return;
    }
    const int columns = r.last_col - r.first_col + 1;
    std::size_t at = 0;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        std::memcpy(out + at, texts[k].data(), texts[k].size());
        at += texts[k].size();
        if ((k + 1) % std::size_t(columns) != 0) {
            out[at++] = '\t';
        } else {
            out[at++] = '\r';
            out[at++] = '\n';
        }
    }
    out[at] = '\0';
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

void paste_cells_command(HWND window, grid_desc* d)
{
    std::string text;
    if (!take_clipboard_text(window, &text))
        return;
    if (!close_editor_for_action(window, d))
        return;
    // The table the text stands for: as many rows as it has lines, each line its own fields.
    const paste_table table = read_paste_table(text, cell_text_size - 1);
    const int first_row = get_grid_row_count(d) == 0 ? 0 : d->top_row + d->cur_row;
    const int first_col = d->cur_col;
    if (first_col + table.widest() > d->column_count) {
        pending_error = error_paste_columns;
        show_refusal(window);
        create_cell_editor(window);
        return;
    }
    if (table.rows.empty()) {
        create_cell_editor(window);
        return;
    }
    cell_writing writing(window, d);
    for (std::size_t line = 0; line < table.rows.size(); ++line) {
        const int row = first_row + static_cast<int>(line);
        const int rows = get_grid_row_count(d);
        if (row >= rows) {
            insert_line(0, d->sheet_id, rows == 0 ? 0 : rows - 1, rows);
            if (show_refusal(window))
                return;
        }
        int col = first_col;
        for (const std::string& field : table.rows[line]) {
            set_cell_value(d, row, col++, nullptr, field.c_str());
            if (show_refusal(window))
                return;
        }
    }
}

void sort_sheet_command(HWND window, grid_desc* d)
{
    if (!begin_block_change(window, d))
        return;
    grid_unmark_block(window, d);
    RECT place{};
    GetWindowRect(window, &place);
    find_dlg_pos = POINT{place.left + 100, place.top + 60};
    const char* heading = d->heading_text[d->cur_col];
    if (DialogBoxParam(app_instance, "SORTDLG", window, sort_dlg_proc, LPARAM(heading)) == 1) {
        push_undo_state();
        if (input_sort(d->sheet_id, d->cur_col)) {
            // The marked lines named rows that have moved.
            d->marked_start = d->marked_end = -1;
            set_marked_line_buttons(d);
            if (refresh)
                refresh_other_windows();
        }
    }
    d->top_row = d->cur_row = 0;
    refresh_sheet_view(window, d);
}
