#include "shell/toolbars.h"

#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/mdi.h"
#include "shell/startup.h"
#include "model/records.h"
#include "views/view_windows.h"
#include "resources/command_ids.h"

#include <algorithm>
#include <iterator>

TBBUTTON main_toolbar_buttons[main_toolbar_count];
TBBUTTON sheet_toolbar_buttons[sheet_toolbar_count];
TBBUTTON browser_toolbar_buttons[browser_toolbar_count];
TBBUTTON view_toolbar_buttons[view_toolbar_count];
TBBUTTON edit_toolbar_buttons[edit_toolbar_count];
int context_toolbar_kind = 0;

namespace {

// {command, image}; a command of 0 is a separator.
struct button_row {
    int command;
    int image;
};

constexpr button_row sep = {0, 0};

const button_row main_rows[main_toolbar_count] = {
    {100, 0}, {101, 1}, {103, 2}, sep, {130, 3}, sep, {105, 4}, sep, {5005, 32}, {5006, 5},
    sep, {160, 6}, {170, 7}, sep, {180, 10}, {181, 11}, sep, {190, 12}, sep, {196, 20}, sep,
    {182, 21}, sep, {200, 22}, sep, {4204, 25}, {4205, 26}, sep, {140, 23}};
const button_row sheet_rows[sheet_toolbar_count] = {
    {5000, 0}, {5001, 1}, {5002, 2}, sep, {5004, 3}, {5024, 19}, sep, {5008, 4}, {5010, 5},
    sep, {5021, 6}, {5012, 7}, {5014, 8}, sep, {5018, 10}, sep, {5020, 12}};
const button_row browser_rows[browser_toolbar_count] = {
    {5004, 3}, sep, {5021, 6}, {5014, 8}, sep, {5024, 19}, sep, {5025, 18}, {5031, 20}, sep,
    {5020, 12}};
const button_row view_rows[view_toolbar_count] = {
    {5612, 0}, {5613, 1}, {5614, 2}, sep, {5618, 4}, sep, {5617, 3}, {5624, 5}, sep, {5623, 9},
    sep, {5620, 11}, {5626, 12}, {5629, 16}, {3435, 19}, {5621, 13}, {5619, 14}, sep,
    {3434, 10}, sep, {3431, 15}, {3432, 17}, {3433, 18}, sep, {3436, 20}, {3437, 21},
    {3438, 22}, sep, {5020, 8}};
const button_row edit_rows[edit_toolbar_count] = {
    {3601, 0}, {3600, 1}, sep, {3602, 2}, {3603, 3}, {3613, 10}, sep, {3614, 11}, {3605, 12},
    {3606, 13}, sep, {3622, 23}};

template <int N>
void fill(TBBUTTON (&buttons)[N], const button_row (&rows)[N])
{
    for (int i = 0; i < N; ++i) {
        buttons[i] = TBBUTTON{};
        buttons[i].iBitmap = rows[i].image;
        buttons[i].idCommand = rows[i].command;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = rows[i].command == 0 ? BYTE(TBSTYLE_SEP) : BYTE(TBSTYLE_BUTTON);
    }
}

const int view_result_buttons[] = {3434, 3431, 3432, 3433, 3436, 3437, 3438};
// The view's Edit Tools button, shown checked while its tools window is on.
constexpr int edit_tools_button = 5618;

WNDPROC browser_toolbar_proc = nullptr;
HWND view_select_detail_button = nullptr;
HWND view_select_exclude_button = nullptr;

constexpr DWORD context_style = WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN;

WNDPROC button_base_proc;

LRESULT hand_button_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETCURSOR && short(LOWORD(lParam)) == HTCLIENT && hand_cursor) {
        SetCursor(hand_cursor);
        return TRUE;
    }
    return CallWindowProc(button_base_proc, hwnd, message, wParam, lParam);
}

HWND make_bitmap_button(HWND parent, int id, int x, int y, int width, int height, HBITMAP picture)
{
    HWND button = CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_BITMAP, x,
                                 y, width, height, parent, reinterpret_cast<HMENU>(intptr_t(id)),
                                 app_instance, nullptr);
    SendMessage(button, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(picture));
    // The hand cursor belongs to these three buttons alone; a class cursor would give it to
    // every button of the program.
    button_base_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(button, GWL_WNDPROC, LONG_PTR(hand_button_proc)));
    return button;
}

// Destroys a bitmap button that is there; answers whether one was.
bool destroy_button(HWND* button)
{
    const bool there = *button && IsWindow(*button);
    if (there)
        DestroyWindow(*button);
    *button = nullptr;
    return there;
}

// What a context toolbar kind shows: its button table and the strip its images come from.
struct toolbar_look {
    const TBBUTTON* buttons;
    int count;
    UINT_PTR strip;
    int images;
};

bool known_kind(int kind)
{
    for (int k : {toolbar_none, toolbar_view, toolbar_sheet, toolbar_load_sheet,
                  toolbar_member_browser, toolbar_joint_browser})
        if (k == kind)
            return true;
    return false;
}

toolbar_look look_of(int kind)
{
    switch (kind) {
    case toolbar_view:
        return {view_toolbar_buttons, view_toolbar_count, 835, 29};
    case toolbar_sheet:
    case toolbar_load_sheet:
        return {sheet_toolbar_buttons, sheet_toolbar_count, 831, 17};
    case toolbar_member_browser:
    case toolbar_joint_browser:
        return {browser_toolbar_buttons, browser_toolbar_count, 832, 11};
    default:
        return {nullptr, 0, 0, 0};
    }
}

HWND context_detail_button = nullptr;
// The toolbar that context_toolbar_kind and the button above describe.
HWND kind_shown_on = nullptr;

// The state a button of the kind's table shows now.
BYTE wanted_state(int kind, const TBBUTTON& button)
{
    if (kind != toolbar_view)
        return button.fsState;
    const int id = button.idCommand;
    if (id == edit_tools_button && pGP && pGP->edit_toolbar_on)
        return BYTE(button.fsState | TBSTATE_CHECKED);
    if (!results_present && std::find(std::begin(view_result_buttons), std::end(view_result_buttons), id) !=
                                std::end(view_result_buttons))
        return BYTE(TBSTATE_INDETERMINATE);
    return button.fsState;
}

// The buttons of the kind, their images and states, on the toolbar that is there: a table the
// toolbar already shows stays, and a button keeps a state it already has.
void show_buttons(HWND bar, int from, int to)
{
    const toolbar_look was = look_of(from), look = look_of(to);
    if (was.buttons != look.buttons) {
        for (int i = int(SendMessage(bar, TB_BUTTONCOUNT, 0, 0)) - 1; i >= 0; --i)
            SendMessage(bar, TB_DELETEBUTTON, WPARAM(i), 0);
        TBREPLACEBITMAP strip{app_instance, was.strip, app_instance, look.strip, look.images};
        SendMessage(bar, TB_REPLACEBITMAP, 0, LPARAM(&strip));
        if (look.count > 0)
            SendMessage(bar, TB_ADDBUTTONS, WPARAM(look.count), LPARAM(look.buttons));
    }
    for (int i = 0; i < look.count; ++i) {
        const TBBUTTON& button = look.buttons[i];
        if (button.fsStyle & TBSTYLE_SEP)
            continue;
        const BYTE state = wanted_state(to, button);
        if (SendMessage(bar, TB_GETSTATE, WPARAM(button.idCommand), 0) != state)
            SendMessage(bar, TB_SETSTATE, WPARAM(button.idCommand), MAKELONG(state, 0));
    }
}

// The extras of a kind: the member browsers' Detail Report button and its forwarding, and the
// View Select strip's buttons of a view with results. Answers whether a window went.
bool show_extras(HWND bar, int kind)
{
    bool destroyed = false;
    const bool forwarding = browser_toolbar_proc != nullptr;
    if (kind == toolbar_member_browser && !forwarding) {
        browser_toolbar_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(bar, GWL_WNDPROC, LONG_PTR(browser_toolbar_subclass_proc)));
    } else if (kind != toolbar_member_browser && forwarding) {
        SetWindowLongPtr(bar, GWL_WNDPROC, LONG_PTR(browser_toolbar_proc));
        browser_toolbar_proc = nullptr;
    }
    if (kind != toolbar_member_browser)
        destroyed |= destroy_button(&context_detail_button);
    else if (!context_detail_button || !IsWindow(context_detail_button))
        context_detail_button = make_bitmap_button(bar, cmd_member_detail, 300, 3, 200, 22, bitmap_detail_report);
    const bool strip = kind == toolbar_view && results_present;
    if (!strip) {
        destroyed |= destroy_button(&view_select_detail_button);
        destroyed |= destroy_button(&view_select_exclude_button);
    } else if (!view_select_detail_button || !IsWindow(view_select_detail_button)) {
        destroy_button(&view_select_exclude_button);
        view_select_detail_button =
            make_bitmap_button(view_select_hwnd, 202, 3, 50, 22, 60, bitmap_detail_graph);
        view_select_exclude_button =
            make_bitmap_button(view_select_hwnd, 5033, 3, 120, 22, 60, bitmap_exclude_graph);
    }
    return destroyed;
}

HWND make_context_toolbar(int kind)
{
    const toolbar_look look = look_of(kind);
    return CreateToolbarEx(frame_hwnd, context_style, UINT(kind), look.images, app_instance,
                           look.strip, look.buttons, look.count, 18, 17, 18, 17, sizeof(TBBUTTON));
}

} // namespace

void init_toolbar_buttons()
{
    fill(main_toolbar_buttons, main_rows);
    // Select Results waits for a solve: shown grey, not enabled.
    main_toolbar_buttons[21].fsState = TBSTATE_INDETERMINATE;
    fill(sheet_toolbar_buttons, sheet_rows);
    fill(browser_toolbar_buttons, browser_rows);
    fill(view_toolbar_buttons, view_rows);
    fill(edit_toolbar_buttons, edit_rows);
}

void create_main_toolbar(HWND frame)
{
    main_toolbar_hwnd = CreateToolbarEx(frame, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, 815, 29,
                                        app_instance, 817, main_toolbar_buttons, main_toolbar_count,
                                        18, 17, 18, 17, sizeof(TBBUTTON));
    SetClassLong(main_toolbar_hwnd, GCL_HCURSOR, LONG_PTR(hand_cursor));
}

// The context toolbar stays from one kind to the next and changes only in what the kinds show
// differently: a new bar every time would be laid out and painted anew, and its going would
// leave the frame to be painted at once under it.
void set_child_toolbar(int kind)
{
    if (windows_refreshing == 1 || frame_hwnd == nullptr)
        return;
    HWND bar = context_toolbar_hwnd && IsWindow(context_toolbar_hwnd) ? context_toolbar_hwnd : nullptr;
    bool destroyed = false;
    const bool described = bar == kind_shown_on && GetDlgCtrlID(bar) == context_toolbar_kind;
    if (bar && (!described || !known_kind(context_toolbar_kind))) {
        DestroyWindow(bar);
        bar = nullptr;
        destroyed = true;
    }
    if (!bar) {
        browser_toolbar_proc = nullptr;
        context_detail_button = nullptr;
        context_toolbar_kind = toolbar_none;
        bar = make_context_toolbar(toolbar_none);
    }
    show_buttons(bar, context_toolbar_kind, kind);
    SetWindowLongPtr(bar, GWL_ID, LONG_PTR(kind));
    destroyed |= show_extras(bar, kind);
    if (destroyed)
        UpdateWindow(frame_hwnd);
    context_toolbar_hwnd = kind_shown_on = bar;
    context_toolbar_kind = kind;
    SetClassLong(bar, GCL_HCURSOR, LONG_PTR(hand_cursor));
    MoveWindow(bar, 0, toolbar_height - 4, screen_width, toolbar_height, TRUE);
}

LRESULT browser_toolbar_subclass_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == cmd_member_detail) {
        if (HWND active = active_mdi_child())
            SendMessage(active, WM_COMMAND, cmd_detail_report, lParam);
        return 0;
    }
    return CallWindowProc(browser_toolbar_proc, hwnd, message, wParam, lParam);
}
