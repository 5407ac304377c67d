#pragma once
// A running program with its sheets driven through the keyboard and the mouse, as a user would.

#include "tests/shell/shell_fixture.h"

#include "sheets/cell_text.h"
#include "sheets/grid_desc.h"
#include "sheets/grid_view.h"
#include "sheets/grid_window.h"

#include <string>

namespace sheet_test {

// Counts the WM_MODEL_CHANGED that reach the one window it is put on.
struct model_changed_spy {
    static inline int count = 0;
    static inline WNDPROC original = nullptr;
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_MODEL_CHANGED)
            ++count;
        return CallWindowProc(original, hwnd, message, wParam, lParam);
    }
};

class SheetWindowTest : public shell_test::ProgramTest {
protected:
    // Opens a sheet and answers its window.
    HWND open_sheet(int id)
    {
        open_grid_window(id, -1, -1, -1, -1);
        pump();
        HWND sheet = FindWindowEx(mdi_client_hwnd, nullptr, "Grid Window",
                                  grid_desc_for_id(id)->window_title);
        return sheet;
    }
    // Keys and text go wherever the focus is, as from the keyboard.
    void key(int vk, UINT modifiers = 0)
    {
        send_key(GetFocus(), vk, modifiers);
        pump();
    }
    void type(const std::string& text)
    {
        for (char c : text) {
            send_text(GetFocus(), std::string(1, c));
            pump();
        }
    }
    // Types a text over the current cell and leaves it with a key.
    void enter(const std::string& text, int leave = VK_TAB)
    {
        type(text);
        key(leave);
    }
    static std::string cell(int id, int row, int col)
    {
        char text[cell_text_size];
        get_cell_text(grid_desc_for_id(id), row, col, text);
        return text;
    }
    static std::string editor_text(HWND sheet)
    {
        return text_of(GetDlgItem(sheet, cell_editor_id));
    }
    static int current_row(int id)
    {
        const grid_desc* d = grid_desc_for_id(id);
        return d->top_row + d->cur_row;
    }
};

} // namespace sheet_test
