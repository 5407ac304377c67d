/*
 * Sorts the results arrays shown by the results browsers, in place. browser_sort turns
 * results_sort_mode into a direction and a key kind, then passes the work to the joint, reaction
 * or member sort for the browser id. Each sort fills a sort_work with record numbers and values
 * and lets key_sort permute its index. reorder then rewrites the records in that order.
 * browser_sort_command asks for the mode through the dialog and pushes an undo state before
 * sorting.
 */
#include "sheets/results_sort.h"

#include "platform/win.h"

#include "model/records.h"
#include "model/results.h"
#include "model/sheet_ids.h"
#include "model/sort.h"
#include "model/undo.h"
#include "sheets/browser_desc.h"
#include "sheets/dialog_answers.h"
#include "sheets/grid_view.h"
#include "sheets/grid_window.h"
#include "shell/dialog_place.h"
#include "shell/startup.h"

#include <cstdio>

#include <new>

int results_sort_mode = 1;

namespace {

// The index array and both key arrays of one sort, with room to spare as the other sorts have.
struct sort_work {
    // index starts as 0..n-1 and is permuted by key_sort. keys holds the value keys, and int_keys
    // holds the record numbers used for input order.
    int* index = nullptr;
    double* keys = nullptr;
    int* int_keys = nullptr;
    // Each array has n + 100 entries. A failed allocation goes to alloc_failure with the caller's
    // label.
    sort_work(int n, const char* label)
    {
        index = new (std::nothrow) int[n + 100];
        keys = new (std::nothrow) double[n + 100];
        int_keys = new (std::nothrow) int[n + 100];
        if (!index || !keys || !int_keys)
            alloc_failure(label);
        for (int i = 0; i < n; ++i)
            index[i] = i;
    }
    ~sort_work()
    {
        delete[] index;
        delete[] keys;
        delete[] int_keys;
    }
    // Copying is deleted so the three arrays are freed exactly once, by the destructor.
    sort_work(const sort_work&) = delete;
    sort_work& operator=(const sort_work&) = delete;
    void sort(int n, int key_kind, int direction)
    {
        // Key kind 3 (input order) sorts on the record numbers in int_keys; every other kind sorts
        // on the double keys.
        key_sort(n, keys, int_keys, index, key_kind == 3 ? key_type_int : key_type_double, direction);
    }
};

double positive_for_kind(int key_kind, double v)
{
    // Key kind 2 ranks by size regardless of sign, so -7.5 becomes 7.5. The other kinds keep the
    // sign.
    return key_kind == 2 && v < 0 ? -v : v;
}

// Rewrites the first n groups of size records of table in the order of index.
template <class Rec> void reorder(Rec* table, const int* index, int n, int size, int capacity, const char* label)
{
    // Output group j is input group index[j]. For example, with size 3 and index {2,0,1}, records
    // 6..8 come first, then 0..2, then 3..5. Records past n * size are left untouched.
    Rec* temp = new (std::nothrow) Rec[capacity];
    if (!temp)
        alloc_failure(label);
    for (int j = 0; j < n; ++j)
        for (int k = 0; k < size; ++k)
            temp[j * size + k] = table[index[j] * size + k];
    for (int i = 0; i < n * size; ++i)
        table[i] = temp[i];
    delete[] temp;
}

double deflect_value(const deflect_rec& d, int column)
{
    // Column 1 gives dx, column 2 gives dy, and any other column gives rz.
    return column == 1 ? d.dx : column == 2 ? d.dy : d.rz;
}

double react_value(const react_rec& r, int column)
{
    return column == 1 ? r.fx : column == 2 ? r.fy : r.mz;
}

double member_value(int id, int i, int column)
{
    // Any id other than the member forces reads disp_results. Columns 2 and 3 pick the first two
    // values, and any other column picks the third.
    if (id == browser_member_forces) {
        const force_rec& f = force_results[i];
        return column == 2 ? f.axial : column == 3 ? f.shear_y : f.moment_z;
    }
    const disp_rec& d = disp_results[i];
    return column == 2 ? d.dx : column == 3 ? d.dy : d.ly_ratio;
}

} // namespace

void keep_extreme(int key_kind, double* extreme, double value)
{
    switch (key_kind) {
    case 0:
        if (value > *extreme)
            *extreme = value;
        break;
    case 1:
        if (value < *extreme)
            *extreme = value;
        break;
    case 2:
        // Comparing squares ignores the sign, and the stored extreme is made positive. For
        // example, extreme 3 and value -5 give 25 > 9, so the extreme becomes 5. Any other kind
        // leaves the extreme unchanged.
        if (value * value > *extreme * *extreme)
            *extreme = value < 0 ? -value : value;
        break;
    default: break;
    }
}

void k20_sort(int direction, int column, int key_kind)
{
    if (!deflect_results)
        return;
    // One record per joint; the joint number is the input-order key.
    const int n = joint_count;
    sort_work work(n, "k20_sort");
    for (int i = 0; i < n; ++i) {
        work.int_keys[i] = deflect_results[i].joint;
        work.keys[i] = positive_for_kind(key_kind, deflect_value(deflect_results[i], column));
    }
    work.sort(n, key_kind, direction);
    reorder(deflect_results, work.index, n, 1, n + 5, "deflect_results_temp");
}

void k21_sort(int direction, int column, int key_kind)
{
    if (!react_results || react_count < 1)
        return;
    // The last record holds the totals and is neither keyed nor moved. With react_count 1, nothing
    // is sorted.
    const int n = react_count - 1; // the totals stay last
    sort_work work(n, "k21_sort");
    for (int i = 0; i < n; ++i) {
        work.int_keys[i] = react_results[i].order;
        work.keys[i] = positive_for_kind(key_kind, react_value(react_results[i], column));
    }
    work.sort(n, key_kind, direction);
    reorder(react_results, work.index, n, 1, react_count + 5, "react_results_temp");
}

void bm_res_sort(int id, int direction, int column, int key_kind)
{
    // Returns for any other browser id, or when the chosen results array is missing.
    if ((id == browser_member_forces && !force_results) || (id == browser_member_deflections && !disp_results) ||
        (id != browser_member_forces && id != browser_member_deflections))
        return;
    const int n = member_count;
    sort_work work(n, "bm_res_sort");
    for (int b = 0; b < n; ++b) {
        // Each member owns result_points consecutive records starting at b * result_points. Its
        // key starts from the first point and takes in every (section_step + 1)-th point after it.
        // For example, result_points 11 and section_step 4 use points 0, 5 and 10.
        const int start = b * result_points;
        work.int_keys[b] = id == browser_member_forces ? force_results[start].member : disp_results[start].member;
        double key = member_value(id, start, column);
        for (int s = section_step + 1; s < result_points; s += section_step + 1)
            keep_extreme(key_kind, &key, member_value(id, start + s, column));
        work.keys[b] = positive_for_kind(key_kind, key);
    }
    work.sort(n, key_kind, direction);
    // Whole blocks of result_points records move together, so the temporary array holds them all.
    const int capacity = member_count * result_points + 5;
    if (id == browser_member_forces)
        reorder(force_results, work.index, n, result_points, capacity, "force_results_temp");
    else
        reorder(disp_results, work.index, n, result_points, capacity, "disp_results_temp");
}

void browser_sort(int id, int column)
{
    // Modes 2 and 4 sort ascending and the others descending. key_kind is mode - 1, so mode 4
    // gives key kind 3, which sorts ascending by record number.
    const int direction = results_sort_mode == 2 || results_sort_mode == 4 ? sort_low_to_high : sort_high_to_low;
    const int key_kind = results_sort_mode - 1;
    // The previous cursor is restored after any sort, or after none for an unknown id.
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    switch (id) {
    case browser_deflections: k20_sort(direction, column, key_kind); break;
    case browser_reactions: k21_sort(direction, column, key_kind); break;
    case browser_member_forces:
    case browser_member_deflections: bm_res_sort(id, direction, column, key_kind); break;
    default: break;
    }
    SetCursor(old);
}

char sort_column_heading[50];
POINT sort_dlg_pos;

namespace {

struct sort_button {
    int id;
    int mode;
};
// Pairs each radio button id with the sort mode it stands for.
const sort_button sort_buttons[] = {{990, 1}, {991, 2}, {980, 3}, {981, 4}};

// At sort_dlg_pos with its size, kept 5 pixels above the bottom of the screen.
void place_sort_dialog(HWND dialog)
{
    RECT r{};
    GetWindowRect(dialog, &r);
    // If the dialog would reach within 5 pixels of the screen bottom, it moves up. For example,
    // screen 768, height 300 and y 500 give 800 > 763, so y becomes 463.
    const int height = r.bottom - r.top + 1;
    int y = sort_dlg_pos.y;
    if (y + height > screen_height - 5)
        y = screen_height - height - 5;
    MoveWindow(dialog, sort_dlg_pos.x, y, r.right - r.left, r.bottom - r.top, TRUE);
}

} // namespace

INT_PTR results_sort_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        place_sort_dialog(dialog);
        char caption[100];
        std::snprintf(caption, sizeof caption, "Sort %s", sort_column_heading);
        SetWindowText(dialog, caption);
        for (const sort_button& b : sort_buttons)
            CheckDlgButton(dialog, b.id, b.mode == results_sort_mode ? BST_CHECKED : BST_UNCHECKED);
        SetFocus(GetDlgItem(dialog, IDOK));
        // Returns FALSE because the focus was set to OK here.
        return FALSE;
    }
    case WM_COMMAND:
        // The lambda reads the choice: mode 1 unless the button of mode 2, 3 or 4 is checked.
        return ok_or_cancel(dialog, wParam, [dialog] {
            results_sort_mode = 1;
            for (const sort_button& b : sort_buttons)
                if (b.mode > 1 && IsDlgButtonChecked(dialog, b.id) == BST_CHECKED)
                    results_sort_mode = b.mode;
        });
    default: return grey_colours_answer(message, wParam, 0x000000);
    }
}

void browser_sort_command(HWND window, browser_desc* d)
{
    if (d == nullptr)
        return;
    // Only value columns can be sorted; any other column type gets the refusal message.
    if (d->column_type[d->cur_col] != browser_value_column) {
        MessageBox(mdi_client_hwnd, "Sorry, you can't sort based on the information in this column!", "",
                   MB_ICONINFORMATION);
        return;
    }
    browser_unmark_block(window, d, 1);
    RECT place{};
    GetWindowRect(window, &place);
    // The dialog opens 100 pixels right of and 60 below the window's top-left corner. The heading
    // is cut to 49 characters.
    sort_dlg_pos = POINT{place.left + 100, place.top + 60};
    std::snprintf(sort_column_heading, sizeof sort_column_heading, "%s", d->heading_text[d->cur_col]);
    // The undo state is taken only on OK and before the records move. The view resets to the first
    // row in either case.
    if (DialogBoxParam(app_instance, "RESSORTDLG", window, results_sort_dlg_proc, 0) == 1) {
        push_undo_state();
        browser_sort(d->sheet_id, d->cur_col);
    }
    d->top_row = 0;
    d->cur_row = 0;
    InvalidateRect(window, nullptr, FALSE);
    browser_invalidate_cell(window);
}
