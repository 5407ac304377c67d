// The expanded detail window: one diagram of a member drawn large, a cursor line the trackbar
// moves with its value and place read out, and the chooser of the diagram shown.

#include "reports/detail_windows.h"

#include "platform/win.h"

#include "model/codes.h"
#include "model/format.h"
#include "model/records.h"
#include "model/units.h"
#include "reports/detail_internal.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/startup.h"

#include <algorithm>
#include <cstdio>

namespace {

// Ids of the child controls; WM_CTLCOLORSTATIC tells the value and location fields apart by these
// ids, and the trackbar's WM_HSCROLL is matched by its handle.
constexpr int id_kind_combo = 150;
constexpr int id_trackbar = 151;
constexpr int id_abs_max = 152;
constexpr int id_value_field = 153;
constexpr int id_location_field = 154;
// Passed both to page_command and to detail_window_key, so this window's Help command and Help key
// open the same context.
constexpr int expand_help_context = 111;
// Used as the picture size for printing and as the copy size handed to page_command.
constexpr int expand_print_w = 740, expand_print_h = 400;

// The combo is filled in this order and its selection plus detail_axial gives the kind, while
// load_expand_diagram reads this array at kind - 1, so the order must follow the kind values.
const char* const kind_names[4] = {"Axial Force", "Shear Force", "Moment", "Deflection"};

// Axial and shear share the force unit; moment has its own, and every other kind falls to the
// deflection unit.
const char* kind_unit(int kind)
{
    switch (kind) {
    case detail_axial:
    case detail_shear: return units_labels[ul_force];
    case detail_moment: return units_labels[ul_moment];
    default: return units_labels[ul_deflection];
    }
}

// Maps station p to a pixel column: the grid starts at x = 100 and p takes its share of grid_w,
// rounded by adding 0.4999. With grid_w 600 and 21 stations, p = 5 gives 100 + 150 = 250.
// station_count() is at least 2, so the divisor is never zero.
int cursor_x(int p) { return 100 + int(p * double(grid_w) / (station_count() - 1) + 0.4999); }

void draw_cursor_line(HDC dc, int p)
{
    // NOTXOR drawing makes a second draw of the same line restore the pixels under it, which is
    // how the old cursor is erased without a repaint.
    const int old_rop = SetROP2(dc, R2_NOTXORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, pen);
    line(dc, cursor_x(p), 35, cursor_x(p), 250);
    SelectObject(dc, old);
    DeleteObject(pen);
    SetROP2(dc, old_rop);
}

// Joins the two parts with one space; text longer than the buffer is cut short by snprintf.
void set_field(HWND window, int id, const char* first, const char* second)
{
    char text[300];
    std::snprintf(text, sizeof text, "%s %s", first, second);
    SetDlgItemText(window, id, text);
}

// Clamps p to a valid station, then erases the old line by drawing it again (only when one is
// shown) and draws the new one. The erase relies on cursor_shown and track_pos matching what is on
// screen. The location is length * p / (count - 1): a length of 10 with 21 stations and p = 5
// reads 2.5.
void move_expand_cursor(HWND window, expand_rec* e, int p)
{
    p = std::clamp(p, 0, station_count() - 1);
    if (HWND surface = detail_surface(window)) {
        HDC dc = GetDC(surface);
        if (e->cursor_shown)
            draw_cursor_line(dc, e->track_pos);
        draw_cursor_line(dc, p);
        ReleaseDC(surface, dc);
    }
    set_field(window, id_location_field,
              format_input_value(e->length * p / (station_count() - 1)), units_labels[ul_length]);
    set_field(window, id_value_field, format_input_value(e->values[p]), e->unit);
    e->cursor_shown = 1;
    e->track_pos = p;
}

// Clears the whole page bitmap and redraws the diagram at the same (100, 40) offset the surface's
// WM_CREATE uses. The surface is then invalidated so WM_PAINT copies the new bitmap; erase is
// handed to InvalidateRect.
void redraw_expand(HWND window, expand_rec* e, bool erase)
{
    if (e->mem_dc) {
        PatBlt(e->mem_dc, 0, 0, e->bmp_w, e->bmp_h, WHITENESS);
        draw_expand_diagram(e, e->mem_dc, 100, 40);
    }
    if (HWND surface = detail_surface(window))
        InvalidateRect(surface, nullptr, erase);
}

// load_expand_diagram reads the shared detail_member and detail_kind, so they must be set before
// it is called.
void reload_expand(HWND window, expand_rec* e, int member, int kind, bool erase)
{
    detail_member = member;
    detail_kind = kind;
    load_expand_diagram(window);
    redraw_expand(window, e, erase);
}

void print_expand_page(HWND window)
{
    // The print callback draws the same diagram with the page offset added to the screen offset of
    // (100, 40).
    print_detail_picture(window, expand_print_w, expand_print_h, "Expanded Detail Diagram",
                         [](HWND w, HDC dc, int x_off, int y_off) {
                             draw_expand_diagram(expand_record(w), dc, x_off + 100, y_off + 40);
                         });
}

void expand_command(HWND window, int id)
{
    expand_rec* e = expand_record(window);
    // page_command takes the page commands shared with the detail window and returns true when it
    // handled the id; only the ids it leaves reach the switch.
    if (page_command(window, id, {print_expand_page, expand_help_context, e->mem_dc, expand_print_w, expand_print_h}))
        return;
    switch (id) {
    case cmd_next:
    case cmd_prev:
        // Steps to the neighbouring member in the chosen direction and keeps the current kind.
        reload_expand(window, e, next_detail_member(e->member, id == cmd_next ? 1 : -1), e->kind,
                      false);
        return;
    case id_kind_combo: {
        const int selection = int(SendDlgItemMessage(window, id_kind_combo, CB_GETCURSEL, 0, 0));
        // A negative selection (nothing chosen) or a kind already shown is ignored, so no reload
        // happens.
        if (selection < 0 || selection > 3 || selection + detail_axial == e->kind)
            return;
        reload_expand(window, e, e->member, selection + detail_axial, false);
        return;
    }
    case id_abs_max:
        // The thumb is set here, and the cursor is moved by a direct call rather than through a
        // trackbar notification.
        SendDlgItemMessage(window, id_trackbar, TBM_SETPOS, TRUE, e->absmax_index);
        move_expand_cursor(window, e, e->absmax_index);
        return;
    default: return;
    }
}

void trackbar_moved(HWND window, expand_rec* e, WPARAM wParam)
{
    int p = 0;
    switch (LOWORD(wParam)) {
    case TB_THUMBTRACK:
    // While dragging, the position comes in the high word; it is read as a short and clamped later
    // by move_expand_cursor.
    case TB_THUMBPOSITION: p = short(HIWORD(wParam)); break;
    case TB_LINEUP:
    case TB_LINEDOWN:
    case TB_PAGEUP:
    case TB_PAGEDOWN:
    case TB_TOP:
    // Keyboard and page steps carry no position, so the current one is asked of the control. Codes
    // such as the end of tracking fall to the default and change nothing.
    case TB_BOTTOM: p = int(SendDlgItemMessage(window, id_trackbar, TBM_GETPOS, 0, 0)); break;
    default: return;
    }
    move_expand_cursor(window, e, p);
}

HWND make_expand_control(HWND window, DWORD ex_style, const char* cls, const char* text,
                         DWORD style, int x, int y, int w, int h, int id)
{
    // The id travels as the menu handle, as child windows take it; every control is also set to
    // the dialog font.
    HWND control = CreateWindowEx(ex_style, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                  window, reinterpret_cast<HMENU>(INT_PTR(id)), app_instance,
                                  nullptr);
    SendMessage(control, WM_SETFONT, WPARAM(font_dialog), 0);
    return control;
}

void create_expand_window(HWND window)
{
    // The record is attached first because the surface's WM_CREATE finds it through this window's
    // user data. load_expand_diagram runs before the surface exists, so the values are ready when
    // the surface first draws.
    attach_new_record<expand_rec>(window, "expand detail parameters");
    create_expand_controls(window);
    load_expand_diagram(window);
    RECT client{};
    GetClientRect(window, &client);
    CreateWindowEx(WS_EX_CLIENTEDGE, "Detail Expand Client", nullptr, WS_CHILD | WS_VISIBLE, 6, 80,
                   std::max(0, int(client.right) - 12), 300, window,
                   reinterpret_cast<HMENU>(INT_PTR(detail_surface_id)), app_instance, nullptr);
}

void focus_close_button(HWND window)
{
    HWND close = GetDlgItem(window, cmd_close);
    // Focus moves to Close only if it is not there already, so no needless focus messages are
    // sent.
    if (close && GetFocus() != close)
        SetFocus(close);
}

} // namespace

void create_expand_controls(HWND window)
{
    struct button {
        const char* text;
        int id, x, y, w, h;
    };
    // Six buttons run along the top row; Abs Max sits below the surface, left of the trackbar.
    const button buttons[] = {{"Close", cmd_close, 6, 4, 60, 24},
                              {"Next", cmd_next, 80, 4, 50, 24},
                              {"Prev", cmd_prev, 130, 4, 50, 24},
                              {"Print", cmd_print_button, 190, 4, 60, 24},
                              {"Page Setup", cmd_detail_page_setup, 260, 4, 100, 24},
                              {"Help", cmd_detail_help, 370, 4, 60, 24},
                              {"Abs Max", id_abs_max, 21, 388, 60, 24}};
    for (const button& b : buttons)
        make_detail_button(window, b.text, b.id, b.x, b.y, b.w, b.h);
    HWND combo = make_expand_control(window, WS_EX_CLIENTEDGE, "ComboBox", nullptr,
                                     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 40, 160, 300,
                                     id_kind_combo);
    for (const char* name : kind_names)
        SendMessage(combo, CB_ADDSTRING, 0, LPARAM(name));
    // The combo starts on the shared kind, clamped to the four kinds so the index stays within
    // 0..3.
    SendMessage(combo, CB_SETCURSEL, WPARAM(std::clamp<int>(detail_kind, detail_axial, detail_deflection) - detail_axial), 0);
    // The captions get id -1 because nothing looks them up.
    make_expand_control(window, 0, "Static", "Value: ", SS_RIGHT, 200, 44, 60, 20, -1);
    make_expand_control(window, 0, "Static", "Location: ", SS_RIGHT, 380, 44, 80, 20, -1);
    make_expand_control(window, WS_EX_CLIENTEDGE, "Static", "", 0, 270, 44, 90, 18,
                        id_value_field);
    make_expand_control(window, WS_EX_CLIENTEDGE, "Static", "", 0, 470, 44, 90, 18,
                        id_location_field);
    HWND track = make_expand_control(window, WS_EX_CLIENTEDGE, "msctls_trackbar32", nullptr,
                                     TBS_AUTOTICKS | TBS_TOP | TBS_FIXEDLENGTH, 97, 385, 623, 30,
                                     id_trackbar);
    // The range 0..station_count() - 1 makes each thumb position a station index.
    SendMessage(track, TBM_SETRANGE, TRUE, MAKELONG(0, station_count() - 1));
    SendMessage(track, TBM_SETTHUMBLENGTH, 15, 0);
}

void load_expand_diagram(HWND window)
{
    expand_rec* e = expand_record(window);
    if (!e)
        return;
    // Taken before the caption changes: its Window menu rebuild reaches the other windows.
    const int member = detail_member;
    // An out-of-range shared kind is clamped, so kind - 1 always indexes the four names and
    // arrays.
    const int kind = std::clamp<int>(detail_kind, detail_axial, detail_deflection);
    std::snprintf(e->unit, sizeof e->unit, "%s", kind_unit(kind));
    std::snprintf(e->kind_name, sizeof e->kind_name, "%s", kind_names[kind - 1]);
    char label[label_width + 1];
    member_label_text(member, label, sizeof label);
    char caption[600];
    std::snprintf(caption, sizeof caption, "%s (%s) for Member %s", e->kind_name, e->unit, label);
    SetWindowText(window, caption);
    // The cursor is reset as hidden at station 0, so the next move does not XOR-erase a line that
    // the redrawn bitmap has already replaced.
    e->track_pos = 0;
    e->cursor_shown = 0;
    e->member = member;
    e->kind = kind;
    SendDlgItemMessage(window, id_trackbar, TBM_SETPOS, TRUE, 0);
    // Zeroed first, so the length stays 0 if member_length leaves it unwritten.
    e->length = 0;
    member_length(e->member, &e->length);
    // Static, so the four result arrays live outside the stack and are shared by every call; only
    // the chosen kind is copied out.
    static double arrays[4][detail_station_slots];
    fetch_member_section_results(e->member, arrays[0], arrays[1], arrays[2], arrays[3]);
    const int points = station_count();
    std::copy(arrays[kind - 1], arrays[kind - 1] + points, e->values);
    const extremes x = find_extremes(e->values, points);
    // The larger magnitude wins, and ties go to the minimum: min -8 and max 5 give 64 >= 25, so
    // Abs Max jumps to the minimum's station.
    if (squared(x.min) >= squared(x.max)) {
        e->absmax_index = x.imin;
        e->other_index = x.imax;
    } else {
        e->absmax_index = x.imax;
        e->other_index = x.imin;
    }
    char location[80];
    // Matches the cursor reset to station 0 and shows location zero.
    std::snprintf(location, sizeof location, "0. %s", units_labels[ul_length]);
    SetDlgItemText(window, id_location_field, location);
    set_field(window, id_value_field, format_input_value(e->values[0]), e->unit);
}

expand_rec* expand_record(HWND window)
{
    // Returns nullptr for any window not of the expanded class, including a null handle.
    return record_of_class<expand_rec>(window, "Detail Expand");
}

LRESULT detail_expand_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CREATE comes before any record exists, so it is handled ahead of the record lookup.
    if (message == WM_CREATE) {
        create_expand_window(hwnd);
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    }
    expand_rec* e = reinterpret_cast<expand_rec*>(GetWindowLongPtr(hwnd, GWL_USERDATA));
    // Messages before the record is attached or after it is released get only default handling.
    if (!e)
        return DefMDIChildProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY: release_record(hwnd, e); break;
    case WM_SIZE:
        // The surface takes the client width the window has once it is placed; nothing moves
        // on later sizes.
        if (wParam != SIZE_MINIMIZED && !e->surface_placed)
            if (HWND surface = detail_surface(hwnd)) {
                // The surface is placed once, using the width from the first non-minimized size.
                MoveWindow(surface, 6, 80, std::max(0, int(LOWORD(lParam)) - 12), 300, TRUE);
                e->surface_placed = 1;
            }
        break;
    case WM_MDIACTIVATE: detail_window_activation(hwnd, lParam); break;
    case WM_COMMAND: detail_window_command(hwnd, wParam, expand_command); return 0;
    case WM_HSCROLL:
        // Only scrolls from this window's own trackbar move the cursor.
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(hwnd, id_trackbar))
            trackbar_moved(hwnd, e, wParam);
        return 0;
    case WM_CTLCOLORSTATIC: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        // The two read-out fields are coloured apart from the captions, which get the grey
        // background.
        if (id == id_value_field || id == id_location_field)
            return answer_ctlcolor(wParam, dark_red, RGB(255, 255, 255), white_brush);
        return answer_ctlcolor(wParam, black, 0xC0C0C0, light_grey_brush);
    }
    // After a model change the same member and kind are reloaded and the background is erased.
    case WM_MODEL_CHANGED: reload_expand(hwnd, e, e->member, e->kind, true); return 0;
    case WM_CONTEXTMENU: popup_detail_menu(hwnd, lParam, expand_command); return 0;
    case WM_SETFOCUS:
        // Focus handed back from one of the window's own controls (the chooser's list closing)
        // stays where the control puts it.
        if (!IsChild(hwnd, reinterpret_cast<HWND>(wParam)))
            focus_close_button(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        // Only a click that activates the window moves the focus: a click on a control of
        // the active window gives the focus to that control.
        if (active_mdi_child() != hwnd)
            focus_close_button(hwnd);
        break;
    case WM_KEYDOWN:
        if (detail_window_key(hwnd, wParam, expand_help_context))
            return 0;
        break;
    default: break;
    }
    return DefMDIChildProc(hwnd, message, wParam, lParam);
}

LRESULT detail_expand_client_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The surface shares its parent's record; before the record exists or after it is released,
    // messages get default handling.
    expand_rec* e = reinterpret_cast<expand_rec*>(GetWindowLongPtr(GetParent(hwnd), GWL_USERDATA));
    if (!e)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        // If the bitmap cannot be made, mem_dc stays unset and painting skips the copy.
        if (make_page_bitmap(hwnd, e)) {
            PatBlt(e->mem_dc, 0, 0, e->bmp_w, e->bmp_h, WHITENESS);
            draw_expand_diagram(e, e->mem_dc, 100, 40);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (e->cursor_shown)
            draw_cursor_line(dc, e->track_pos);
        // Only the dirty rectangle is copied, taken from the same coordinates in the bitmap.
        if (e->mem_dc)
            BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                   ps.rcPaint.bottom - ps.rcPaint.top, e->mem_dc, ps.rcPaint.left,
                   ps.rcPaint.top, SRCCOPY);
        // The cursor is drawn again over the copied bitmap so a shown cursor survives the repaint.
        if (e->cursor_shown)
            draw_cursor_line(dc, e->track_pos);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
