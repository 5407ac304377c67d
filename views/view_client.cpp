#include "views/view_client.h"

#include "platform/win.h"

#include "model/codes.h"
#include "model/edit.h"
#include "model/format.h"
#include "model/records.h"
#include "model/results.h"
#include "model/undo.h"
#include "model/units.h"
#include "reports/detail_windows.h"
#include "shell/draw_resources.h"
#include "shell/error_dialog.h"
#include "shell/frame.h"
#include "shell/mdi.h"
#include "model/preferences.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "views/drawing_grid.h"
#include "views/edit_tools.h"
#include "views/loads.h"
#include "views/projection.h"
#include "views/results_drawing.h"
#include "views/selection.h"
#include "views/supports_members.h"
#include "views/view_paint.h"
#include "views/view_windows.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

int menu_suppress = 0;

namespace {

constexpr int max_poly_vertices = 1999;

// The drag under way (one at a time, program-wide).
POINT drag_start, drag_now;          // zoom, selection or edit box
POINT line_start, line_end;          // selection line
int poly_x[max_poly_vertices + 2], poly_y[max_poly_vertices + 2]; // 1-based vertices
POINT poly_first, poly_last, poly_rubber;
bool poly_rubber_shown = false;
// The last press closed the polygon on its last vertex: when it was the first click of a double
// click, the double click has nothing left to close.
bool poly_closed_by_press = false;
POINT draw_anchor, draw_end;          // member rubber band
int draw_start_joint = 0;             // 1-based

bool selected(uint8_t sel)
{
    return sel & 0x01;
}

bool locked(uint8_t sel)
{
    return sel & 0x02;
}

double distance(int dx, int dy)
{
    return std::sqrt(double(dx) * dx + double(dy) * dy);
}

bool within_tolerance(int x1, int y1, int x2, int y2)
{
    return int(distance(x2 - x1, y2 - y1)) <= pick_tolerance;
}

bool inside_drawing_rect(POINT q)
{
    const plot_params& p = *pGP;
    return q.x >= p.plot_left && q.x <= p.plot_right && q.y >= p.plot_top && q.y <= p.plot_bottom;
}

void choose_rubber_pens()
{
    const bool black = opt(black_background) == 1;
    draw_rubber_pen = black ? teal_pen : red_pen;
    zoom_rubber_pen = black ? dark_green_pen : magenta_pen;
    select_rubber_pen = black ? orange_pen : blue_pen;
}

// --- rubber bands, drawn and undone with NOTXOR on the window ------------------------------

void rubber_line(HWND surface, HPEN pen, POINT a, POINT b)
{
    if (a.x == b.x && a.y == b.y)
        return;
    HDC dc = GetDC(surface);
    SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
    SelectObject(dc, old);
    ReleaseDC(surface, dc);
}

void rubber_box(HWND surface, HPEN pen, POINT a, POINT b)
{
    HDC dc = GetDC(surface);
    SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, a.x, a.y, b.x, b.y);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    ReleaseDC(surface, dc);
}

HPEN box_pen()
{
    return pGP->zoom_box ? zoom_rubber_pen : select_rubber_pen;
}

// The moving segments of the polygon: from the last vertex, and back to the first point.
void poly_rubber_segments(HWND surface)
{
    rubber_line(surface, select_rubber_pen, poly_last, poly_rubber);
    if (pGP->poly_select_mode > 2)
        rubber_line(surface, select_rubber_pen, poly_first, poly_rubber);
}

void hide_poly_rubber(HWND surface)
{
    if (poly_rubber_shown)
        poly_rubber_segments(surface);
    poly_rubber_shown = false;
}

void show_poly_rubber(HWND surface)
{
    poly_rubber_segments(surface);
    poly_rubber_shown = true;
}

// The fixed edges are undone by painting the picture again.
void drop_polygon_drawing(HWND surface)
{
    poly_rubber_shown = false;
    InvalidateRect(surface, nullptr, FALSE);
    UpdateWindow(surface);
}

bool outside_client(HWND surface, int x, int y)
{
    RECT client{};
    GetClientRect(surface, &client);
    return unsigned(x) >= unsigned(client.right) || unsigned(y) >= unsigned(client.bottom);
}

// --- redraws -----------------------------------------------------------------------------------

void after_model_change()
{
    model_saved = 0;
    if (refresh)
        refresh_other_windows();
}

// --- cursor ------------------------------------------------------------------------------------

const char* edit_cursor(int mode)
{
    switch (mode) {
    case edit_member_props: return "MODBEAMCURSOR";
    case edit_boundary: return "MODBOUNDCURSOR";
    case edit_joint_load: return "JTLOADCURSOR";
    case edit_dist_load: return "DISTLOADCURSOR";
    case edit_point_load: return "PTLOADCURSOR";
    case edit_delete: return "DELETECURSOR";
    case edit_delete_loads: return "DELETELOADCURSOR";
    default: return nullptr;
    }
}

void set_mode_cursor()
{
    plot_params& p = *pGP;
    const char* name = nullptr;
    if (p.detail_mode) {
        if (results_present)
            name = "DETAILCURSOR";
        else
            p.detail_mode = 0;
    }
    const bool no_drag_mode =
        !p.zoom_box && !p.box_select_mode && !p.line_select_mode && !p.poly_select_mode;
    if (p.edit_mode > edit_none && no_drag_mode && edit_cursor(p.edit_mode))
        name = edit_cursor(p.edit_mode);
    if (p.draw_mode > 0 && no_drag_mode)
        name = "DRAWBEAMCURSOR";
    if (p.box_select_mode > 0 && !p.zoom_box)
        name = p.select_cmd == 5703 ? "UNSELECTBOXCURSOR" : "SELECTBOXCURSOR";
    if (p.poly_select_mode > 0)
        name = p.select_cmd == 5705 ? "UNSELECTPOLYCURSOR" : "SELECTPOLYCURSOR";
    if (p.line_select_mode > 0)
        name = p.select_cmd == 5707 ? "UNSELECTLINECURSOR" : "SELECTLINECURSOR";
    if (p.zoom_box > 0)
        name = "ZOOMCURSOR";
    SetCursor(name ? LoadCursor(app_instance, name) : LoadCursor(nullptr, IDC_ARROW));
}

// --- boxes -------------------------------------------------------------------------------------

struct box {
    int x_min, x_max, y_min, y_max;
};

box ordered_box()
{
    return {std::min(drag_start.x, drag_now.x), std::max(drag_start.x, drag_now.x),
            std::min(drag_start.y, drag_now.y), std::max(drag_start.y, drag_now.y)};
}

void zoom_to_box(HWND surface, const box& b)
{
    plot_params& p = *pGP;
    p.zoom_box = 0;
    SendMessage(context_toolbar_hwnd, TB_PRESSBUTTON, 5614, MAKELONG(FALSE, 0));
    show_status_help(armed_mode_prompt(*pGP));
    const int w = b.x_max - b.x_min, h = b.y_max - b.y_min;
    if (w <= 2 || h <= 2)
        return;
    const int cx = (p.plot_left + p.plot_right) / 2, cy = (p.plot_top + p.plot_bottom) / 2;
    p.pan_x += (cx - b.x_min - w / 2.0) / p.scale;
    p.pan_y += (cy - b.y_min - h / 2.0) / p.scale;
    const double fx = double(w) * w > 1e-7 ? double(p.plot_right - p.plot_left) / w : 1.0;
    const double fy = double(h) * h > 1e-7 ? double(p.plot_bottom - p.plot_top) / h : 1.0;
    p.scale *= std::min(fx, fy);
    fit_view_extents(0, 1.0);
    set_view_scrollbars(surface);
    full_redraw(surface);
}

// Ends a box drag; apply is false for an edit box that only goes back to armed.
void end_box_drag(HWND surface, bool apply)
{
    plot_params& p = *pGP;
    if (p.zoom_box == 2)
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    rubber_box(surface, box_pen(), drag_start, drag_now);
    ReleaseCapture();
    const box b = ordered_box();
    if (p.zoom_box == 2) {
        zoom_to_box(surface, b);
        return;
    }
    if (p.box_select_mode == 2) {
        p.box_select_mode = 1;
        if (b.x_max - b.x_min > 2 && b.y_max - b.y_min > 2) {
            box_select(b.x_max, b.y_max, b.x_min, b.y_min);
            full_redraw(surface);
        }
        return;
    }
    p.edit_box = 1;
    if (!apply)
        return;
    int done = 0;
    click_select(b.x_max, b.y_max, b.x_min, b.y_min, &done);
    full_redraw(surface);
}

bool box_dragging()
{
    const plot_params& p = *pGP;
    return p.zoom_box == 2 || p.box_select_mode == 2 ||
           (p.edit_box == 2 && !p.line_select_mode && !p.poly_select_mode);
}

// --- mouse move --------------------------------------------------------------------------------

void mouse_move(HWND surface, WPARAM keys, int x, int y)
{
    plot_params& p = *pGP;
    set_mode_cursor();
    if (active_mdi_child() != GetParent(surface))
        return;
    show_cursor_coords(x, y);
    const POINT mouse{x, y};
    if (p.draw_mode == 2) {
        rubber_line(surface, draw_rubber_pen, draw_anchor, draw_end);
        draw_end = mouse;
        if (outside_client(surface, x, y)) {
            ReleaseCapture();
            p.draw_mode = 1;
        } else {
            rubber_line(surface, draw_rubber_pen, draw_anchor, draw_end);
        }
        return;
    }
    if (p.poly_select_mode < 2) {
        if (p.line_select_mode == 2) {
            rubber_line(surface, select_rubber_pen, line_start, line_end);
            line_end = mouse;
            if (outside_client(surface, x, y)) {
                ReleaseCapture();
                p.line_select_mode = 1;
            } else {
                rubber_line(surface, select_rubber_pen, line_start, line_end);
            }
        }
        if (!box_dragging())
            return;
        if (!(keys & MK_LBUTTON)) {
            end_box_drag(surface, false);
            return;
        }
        rubber_box(surface, box_pen(), drag_start, drag_now);
        drag_now = mouse;
        if (outside_client(surface, x, y)) {
            ReleaseCapture();
            if (p.zoom_box == 2)
                p.zoom_box = 1;
            if (p.box_select_mode == 2)
                p.box_select_mode = 1;
            if (p.edit_box == 2)
                p.edit_box = 1;
            return;
        }
        rubber_box(surface, box_pen(), drag_start, drag_now);
        return;
    }
    hide_poly_rubber(surface);
    poly_rubber = mouse;
    if (outside_client(surface, x, y)) {
        ReleaseCapture();
        p.poly_select_mode = 1;
        drop_polygon_drawing(surface);
        return;
    }
    show_poly_rubber(surface);
}

// --- picking -------------------------------------------------------------------------------------

pick_result pick_joint(int x, int y)
{
    plot_params& p = *pGP;
    for (int j = 0; j < joint_count; ++j) {
        uint8_t& sel = p.joint_sel[j];
        if (locked(sel))
            continue;
        const POINT q = joint_client_point(j);
        if (!inside_drawing_rect(q) || !within_tolerance(q.x, q.y, x, y))
            continue;
        if (p.edit_mode == edit_none) {
            sel ^= 0x01;
            return {j, picked_joint, selected(sel) ? 0 : 1};
        }
        if (selected(sel))
            return {j, picked_joint, 0};
    }
    return {-1, picked_nothing, 0};
}

pick_result pick_member(int x, int y)
{
    plot_params& p = *pGP;
    const bool mode = p.detail_mode || p.edit_mode;
    for (int m = 0; m < member_count; ++m) {
        uint8_t& sel = p.member_sel[m];
        const bm_rec& b = bm_data[m];
        if (!(b.flags & bmf_active) || locked(sel) || (mode && !selected(sel)))
            continue;
        if (b.i_joint < 1 || b.i_joint > joint_count || b.j_joint < 1 || b.j_joint > joint_count)
            continue;
        const screen_point i = joint_to_screen(b.i_joint);
        const screen_point j = joint_to_screen(b.j_joint);
        const clipped_segment s = clip_segment(i.sx - p.bitmap_off_x, i.sy - p.bitmap_off_y,
                                               j.sx - p.bitmap_off_x, j.sy - p.bitmap_off_y);
        if (s.off || !near_segment(s.x1, s.y1, s.x2, s.y2, x, y))
            continue;
        if (!mode)
            sel ^= 0x01;
        return {m, picked_member, selected(sel) ? 0 : 1};
    }
    return {-1, picked_nothing, 0};
}

// --- the edits of a click -----------------------------------------------------------------------

bool room_for_load()
{
    return total_load_count() < load_capacity;
}

// Applies the edit mode to the picked item; false when the row ignores the click.
bool edit_picked(HWND surface, const pick_result& hit)
{
    const int mode = pGP->edit_mode;
    const bool member = hit.kind == picked_member;
    switch (mode) {
    case edit_member_props:
        if (!member)
            return false;
        push_undo_state();
        apply_props_to_member(hit.index + 1);
        return true;
    case edit_dist_load:
        if (!member)
            return false;
        push_undo_state();
        if (room_for_load())
            all_direct_dist_loads[dist_load_count++] =
                dist_load_rec{hit.index + 1,          dist_load_tool.dir,     dist_load_tool.w_start,
                              dist_load_tool.w_end,   dist_load_tool.x_start, dist_load_tool.x_end};
        return true;
    case edit_point_load: {
        if (!member)
            return false;
        push_undo_state();
        double length = 0;
        member_length(hit.index, &length);
        if (point_load_tool.location > length) {
            MessageBox(surface, "Load location exceeds length for this member!", "",
                       MB_ICONERROR);
            return true;
        }
        if (room_for_load())
            all_point_loads[point_load_count++] = point_load_rec{
                hit.index + 1, point_load_tool.dir, point_load_tool.value, point_load_tool.location};
        return true;
    }
    case edit_delete:
        push_undo_state();
        if (member)
            delete_member(hit.index + 1);
        else
            delete_joint(hit.index + 1);
        return true;
    case edit_delete_loads:
        push_undo_state();
        delete_displayed_loads(hit.kind, hit.index);
        return true;
    default: return false;
    }
}

void click_pick(HWND surface, int x, int y)
{
    const pick_result hit = pick_item(x, y);
    if (hit.index < 0)
        return;
    bool edited = false;
    if (pGP->edit_mode)
        edited = edit_picked(surface, hit);
    if (hit.kind == picked_member && pGP->detail_mode && results_present) {
        open_beam_detail(hit.index);
        return;
    }
    if (edited)
        after_model_change();
    // A selection flip redraws the whole picture: the item's ghost lies under other drawings.
    full_redraw(surface);
}

// --- member drawing -----------------------------------------------------------------------------

// The joint made at a grid point, drawn into the picture; false when the model is full.
bool joint_at_grid_point(const snap_point& s)
{
    const int before = joint_count;
    add_joint(s.x, s.y, s.z, pGP->joint_prefix);
    if (joint_count == before)
        return false;
    draw_grid_and_joints(pGP->mem_dc, joint_count - 1);
    return true;
}

void draw_member_click(HWND surface, int x, int y)
{
    plot_params& p = *pGP;
    const POINT mouse{x, y};
    if (p.draw_mode == 1) {
        draw_anchor = POINT{0, 0};
        const snap_point s = snap_draw_point(x, y);
        if (s.index < 0)
            return;
        draw_anchor = POINT{s.sx, s.sy};
        SetCapture(surface);
        if (s.kind == snapped_grid_point) {
            push_undo_state();
            if (!joint_at_grid_point(s))
                return;
            after_model_change();
            HDC dc = GetDC(surface);
            draw_joint(dc, s.index, draw_anchor.x, draw_anchor.y);
            ReleaseDC(surface, dc);
        }
        draw_end = mouse;
        rubber_line(surface, draw_rubber_pen, draw_anchor, draw_end);
        draw_start_joint = s.index + 1;
        p.draw_mode = 2;
        return;
    }
    rubber_line(surface, draw_rubber_pen, draw_anchor, draw_end);
    const snap_point s = snap_draw_point(x, y);
    if (s.index >= 0 && (s.kind != snapped_grid_point || joint_at_grid_point(s))) {
        push_undo_state();
        add_member(draw_start_joint, s.index + 1, p.new_releases, p.new_area, p.new_inertia,
                   p.new_modulus, p.member_prefix);
        matrix_current = 0;
        after_model_change();
        if (opt(member_mode) > 1 || opt(member_display_opt) > 1)
            draw_view(p.mem_dc, 0, 0, bitmap_side - 1, bitmap_side - 1);
        else
            draw_members(p.mem_dc, member_count - 1);
        InvalidateRect(surface, nullptr, FALSE);
        UpdateWindow(surface);
        draw_anchor = POINT{s.sx, s.sy};
        draw_start_joint = s.index + 1;
    }
    draw_end = mouse;
    rubber_line(surface, draw_rubber_pen, draw_anchor, draw_end);
}

// --- polygon ---------------------------------------------------------------------------------

void close_polygon(HWND surface)
{
    plot_params& p = *pGP;
    ReleaseCapture();
    drop_polygon_drawing(surface);
    const int n = p.poly_select_mode - 1;
    p.poly_select_mode = 1;
    polygon_select(p.select_cmd, poly_x + 1, poly_y + 1, n);
    full_redraw(surface);
}

void polygon_click(HWND surface, int x, int y)
{
    plot_params& p = *pGP;
    const POINT mouse{x, y};
    if (p.poly_select_mode == 1) {
        SetCapture(surface);
        poly_first = mouse;
        poly_last = mouse;
        poly_rubber = mouse;
        poly_rubber_shown = false;
    } else if (p.poly_select_mode > 3 && mouse.x == poly_last.x && mouse.y == poly_last.y) {
        close_polygon(surface);
        poly_closed_by_press = true;
        return;
    }
    if (p.poly_select_mode > max_poly_vertices)
        return;
    hide_poly_rubber(surface);
    if (p.poly_select_mode > 1)
        rubber_line(surface, select_rubber_pen, poly_last, mouse);
    poly_last = mouse;
    poly_rubber = mouse;
    poly_x[p.poly_select_mode] = x;
    poly_y[p.poly_select_mode] = y;
    ++p.poly_select_mode;
    if (!polygon_is_simple(poly_x + 1, poly_y + 1, p.poly_select_mode - 1)) {
        MessageBox(surface, "Invalid Polygon! Lines can't cross.", "Error", MB_ICONERROR);
        cancel_view_modes(surface);
    }
}

// --- button messages ---------------------------------------------------------------------------

void polygon_double_click(HWND surface)
{
    if (pGP->poly_select_mode && !poly_closed_by_press)
        close_polygon(surface);
    poly_closed_by_press = false;
}

void left_button_down(HWND surface, int x, int y)
{
    plot_params& p = *pGP;
    const POINT mouse{x, y};
    poly_closed_by_press = false;
    if (p.zoom_box || p.box_select_mode ||
        (p.edit_box && !p.line_select_mode && !p.poly_select_mode)) {
        SetCapture(surface);
        drag_start = drag_now = mouse;
        if (p.zoom_box)
            p.zoom_box = 2;
        else if (p.box_select_mode)
            p.box_select_mode = 2;
        else
            p.edit_box = 2;
        return;
    }
    if (p.poly_select_mode) {
        polygon_click(surface, x, y);
        return;
    }
    if (p.line_select_mode) {
        SetCapture(surface);
        line_start = line_end = mouse;
        p.line_select_mode = 2;
        return;
    }
    if (p.draw_mode) {
        draw_member_click(surface, x, y);
        return;
    }
    click_pick(surface, x, y);
}

void left_button_up(HWND surface, int x, int y)
{
    plot_params& p = *pGP;
    if (p.line_select_mode == 2) {
        rubber_line(surface, select_rubber_pen, line_start, line_end);
        line_end = POINT{x, y};
        ReleaseCapture();
        p.line_select_mode = 1;
        line_select(p.select_cmd, line_start.x, line_start.y, line_end.x, line_end.y);
        full_redraw(surface);
        return;
    }
    if (box_dragging())
        end_box_drag(surface, true);
}

void scroll_key(HWND surface, WPARAM key)
{
    switch (key) {
    case VK_LEFT: scroll_view(surface, SB_HORZ, SB_LINELEFT, 0); break;
    case VK_RIGHT:
    case VK_TAB: scroll_view(surface, SB_HORZ, SB_LINERIGHT, 0); break;
    case VK_UP: scroll_view(surface, SB_VERT, SB_LINEUP, 0); break;
    case VK_DOWN: scroll_view(surface, SB_VERT, SB_LINEDOWN, 0); break;
    case VK_PRIOR: scroll_view(surface, SB_VERT, SB_PAGEUP, 0); break;
    case VK_NEXT: scroll_view(surface, SB_VERT, SB_PAGEDOWN, 0); break;
    case VK_ESCAPE: cancel_view_modes(surface); break;
    default: break;
    }
}

// The dragged thumb's place is read from the bar: the message's 16 bits cannot hold the
// positions of a zoomed picture, whose range grows with the scale.
void scroll_bar_moved(HWND surface, int bar, int request)
{
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    if (request == SB_THUMBTRACK)
        GetScrollInfo(surface, bar, &si);
    scroll_view(surface, bar, request, si.nTrackPos);
}

// Whether a scroll of d pixels along the bar leaves the picture too near an edge of the surface.
bool needs_recentring(HWND surface, int bar)
{
    const plot_params& p = *pGP;
    RECT client{};
    GetClientRect(surface, &client);
    const int offset = bar == SB_HORZ ? p.bitmap_off_x : p.bitmap_off_y;
    const int extent = bar == SB_HORZ ? client.right : client.bottom;
    return offset < 50 || offset + extent > bitmap_side - 50;
}

void recentre(HWND surface)
{
    plot_params& p = *pGP;
    RECT client{};
    GetClientRect(surface, &client);
    p.bitmap_off_x = (bitmap_side - client.right) / 2;
    p.bitmap_off_y = (bitmap_side - client.bottom) / 2;
    fit_view_extents(0, 1.0);
    full_redraw(surface);
}

void hide_overlays(HWND surface)
{
    for (int id : {view_axes_id, view_member_legend_id, view_plot_info_id})
        if (HWND overlay = GetDlgItem(surface, id))
            ShowWindow(overlay, SW_HIDE);
}

} // namespace

POINT joint_client_point(int joint)
{
    const screen_point s = joint_to_screen(joint + 1);
    return POINT{round_px(s.sx) - pGP->bitmap_off_x, round_px(s.sy) - pGP->bitmap_off_y};
}

pick_result pick_item(int x, int y)
{
    if (pGP->detail_mode == 0) {
        const pick_result joint = pick_joint(x, y);
        if (joint.index >= 0)
            return joint;
    }
    return pick_member(x, y);
}

int near_segment(int x1, int y1, int x2, int y2, int px, int py)
{
    if (within_tolerance(x1, y1, px, py))
        return 1;
    const int dx = x2 - x1, dy = y2 - y1;
    const int n = std::max(std::abs(dx), std::abs(dy));
    const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
    int x = x1, y = y1, ex = 0, ey = 0;
    for (int k = 0; k < n; ++k) {
        ex += std::abs(dx);
        ey += std::abs(dy);
        if (ex > n) {
            ex -= n;
            x += sx;
        }
        if (ey > n) {
            ey -= n;
            y += sy;
        }
        if (within_tolerance(x, y, px, py))
            return 1;
    }
    return 0;
}

void box_select(int x_max, int y_max, int x_min, int y_min)
{
    plot_params& p = *pGP;
    std::unique_ptr<unsigned char[]> inside(new (std::nothrow)
                                                unsigned char[std::size_t(joint_count + 100)]());
    if (!inside)
        alloc_failure("node_inside");
    const bool select = p.select_cmd == 5702;
    for (int j = 0; j < joint_count; ++j) {
        const POINT q = joint_client_point(j);
        if (q.x < x_min || q.x > x_max || q.y < y_min || q.y > y_max)
            continue;
        inside[j] = 1;
        if (locked(p.joint_sel[j]))
            continue;
        if (select)
            p.joint_sel[j] |= 0x01;
        else
            p.joint_sel[j] &= uint8_t(~0x01);
    }
    for (int m = 0; m < member_count; ++m) {
        const bm_rec& b = bm_data[m];
        if (b.i_joint < 1 || b.i_joint > joint_count || b.j_joint < 1 || b.j_joint > joint_count)
            continue;
        if (!inside[b.i_joint - 1] || !inside[b.j_joint - 1] || locked(p.member_sel[m]))
            continue;
        if (select)
            p.member_sel[m] |= 0x01;
        else
            p.member_sel[m] &= uint8_t(~0x01);
    }
}

void click_select(int x_max, int y_max, int x_min, int y_min, int* done)
{
    plot_params& p = *pGP;
    *done = 0;
    push_undo_state();
    std::unique_ptr<unsigned char[]> inside(new (std::nothrow)
                                                unsigned char[std::size_t(joint_count + 100)]());
    if (!inside)
        alloc_failure("jt_inside in click_select");
    const bool click = x_max - x_min <= pick_tolerance && y_max - y_min <= pick_tolerance;
    if (click) {
        x_min = x_max = (x_min + x_max) / 2;
        y_min = y_max = (y_min + y_max) / 2;
    }
    const int w = pick_tolerance;
    auto in_box = [&](POINT q) {
        return q.x >= x_min - w && q.x <= x_max + w && q.y >= y_min - w && q.y <= y_max + w;
    };
    for (int j = 0; j < joint_count; ++j)
        if (selected(p.joint_sel[j]) && in_box(joint_client_point(j)))
            inside[j] = 1;
    bool applied = false;
    bool table_full = false;
    for (int j = 0; j < joint_count; ++j) {
        if (!inside[j])
            continue;
        if (p.edit_mode == edit_boundary) {
            if (apply_boundary_to_joint(j + 1))
                applied = true;
            else
                table_full = true;
        } else if (p.edit_mode == edit_joint_load) {
            if (room_for_load())
                all_node_loads[node_load_count++] = node_load_rec{
                    j + 1, joint_load_tool.kind, joint_load_tool.dir, joint_load_tool.value};
            applied = true;
        }
        if (click)
            break;
    }
    if (p.edit_mode == edit_boundary && !applied && !table_full && p.grid_on && grid_has_points(p)) {
        for_each_grid_point(p, [&](double x, double y) {
            const screen_point s = point_to_screen(x, y, 0);
            const POINT q{round_px(s.sx) - p.bitmap_off_x, round_px(s.sy) - p.bitmap_off_y};
            if (!inside_drawing_rect(q) || !in_box(q))
                return;
            const int before = joint_count;
            add_joint(x, y, 0, jointprefix);
            if (joint_count == before)
                return;
            if (!apply_boundary_to_joint(joint_count))
                table_full = true;
        });
    }
    if (p.edit_mode == edit_boundary)
        matrix_current = 0;
    if (table_full) {
        pending_error = error_table_full;
        show_error_dialog();
    }
    after_model_change();
}

void show_cursor_coords(int x, int y)
{
    const plot_params& p = *pGP;
    double best = -1, bx = 0, by = 0;
    auto consider = [&](POINT q, double wx, double wy) {
        if (!inside_drawing_rect(q))
            return;
        const double d = double(q.x - x) * (q.x - x) + double(q.y - y) * (q.y - y);
        if (best < 0 || d < best) {
            best = d;
            bx = wx;
            by = wy;
        }
    };
    for (int j = 0; j < joint_count; ++j)
        if (selected(p.joint_sel[j]))
            consider(joint_client_point(j), joint_data[j].x, joint_data[j].y);
    if (p.grid_on && grid_has_points(p))
        for_each_grid_point(p, [&](double gx, double gy) {
            const screen_point s = point_to_screen(gx, gy, 0);
            consider(POINT{round_px(s.sx) - p.bitmap_off_x, round_px(s.sy) - p.bitmap_off_y}, gx,
                     gy);
        });
    if (bx * bx < 1e-6)
        bx = 0;
    if (by * by < 1e-6)
        by = 0;
    char text[200];
    std::snprintf(text, sizeof text, "\t%g, %g (%s)", bx, by, units_labels[ul_length]);
    set_status_text(2, text);
    if (!results_present || opt(show_deflected) != 1 || !deflect_results)
        return;
    const double factor = units_factors[uf_length] != 0 ? p.defl_mag * units_factors[uf_deflection] / units_factors[uf_length]
                                                : p.defl_mag;
    best = -1;
    double ddx = 0, ddy = 0;
    for (int r = 0; r < joint_count; ++r) {
        const deflect_rec& d = deflect_results[r];
        const int j = d.joint;
        if (j < 0 || j >= joint_count || !selected(p.joint_sel[j]))
            continue;
        const screen_point s = point_to_screen(joint_data[j].x + d.dx * factor,
                                               joint_data[j].y + d.dy * factor, 0);
        const POINT q{round_px(s.sx) - p.bitmap_off_x, round_px(s.sy) - p.bitmap_off_y};
        if (!inside_drawing_rect(q))
            continue;
        const double dist = double(q.x - x) * (q.x - x) + double(q.y - y) * (q.y - y);
        if (best < 0 || dist < best) {
            best = dist;
            ddx = d.dx;
            ddy = d.dy;
        }
    }
    if (ddx * ddx < 1e-6)
        ddx = 0;
    if (ddy * ddy < 1e-6)
        ddy = 0;
    char first[64];
    std::snprintf(first, sizeof first, "%s", format_result_value(ddx));
    std::snprintf(text, sizeof text, "\t%s, %s (%s)", first, format_result_value(ddy),
                  units_labels[ul_deflection]);
    set_status_text(1, text);
}

void cancel_view_modes(HWND surface)
{
    plot_params& p = *pGP;
    menu_suppress = 0;
    const bool drag_modes =
        p.zoom_box || p.box_select_mode || p.line_select_mode || p.poly_select_mode;
    const bool prompted = drag_modes || p.edit_mode || p.detail_mode || p.draw_mode;
    auto arrow = [] { SetCursor(LoadCursor(nullptr, IDC_ARROW)); };
    if (p.edit_mode && !drag_modes) {
        ReleaseCapture();
        arrow();
        p.edit_mode = edit_none;
        p.edit_box = 0;
        menu_suppress = 1;
    }
    if (p.zoom_box) {
        ReleaseCapture();
        arrow();
        p.zoom_box = 0;
        SendMessage(context_toolbar_hwnd, TB_PRESSBUTTON, 5614, MAKELONG(FALSE, 0));
        menu_suppress = 0;
    }
    if (p.detail_mode) {
        arrow();
        p.detail_mode = 0;
        menu_suppress = 1;
    }
    if (p.box_select_mode || p.line_select_mode || p.poly_select_mode) {
        ReleaseCapture();
        arrow();
        if (p.poly_select_mode)
            drop_polygon_drawing(surface);
        else if (p.line_select_mode == 2)
            rubber_line(surface, select_rubber_pen, line_start, line_end);
        else if (p.box_select_mode == 2)
            rubber_box(surface, select_rubber_pen, drag_start, drag_now);
        p.box_select_mode = p.line_select_mode = p.poly_select_mode = 0;
        p.select_cmd = 0;
        menu_suppress = 1;
    }
    if (p.draw_mode == 1) {
        ReleaseCapture();
        arrow();
        p.draw_mode = 0;
        if (p.edit_toolbar_hwnd)
            SendMessage(p.edit_toolbar_hwnd, TB_PRESSBUTTON, 3602, MAKELONG(FALSE, 0));
        set_status_text(0, "");
        menu_suppress = 1;
    } else if (p.draw_mode == 2) {
        rubber_line(surface, draw_rubber_pen, draw_anchor, draw_end);
        ReleaseCapture();
        p.draw_mode = 1;
        menu_suppress = 1;
    }
    // The prompts of the modes that ended go; that of a mode still armed is shown.
    if (prompted)
        show_status_help(armed_mode_prompt(*pGP));
}

void scroll_view(HWND surface, int bar, int request, int track)
{
    plot_params& p = *pGP;
    const bool horizontal = bar == SB_HORZ;
    double& pan = horizontal ? p.pan_x : p.pan_y;
    const double extent = horizontal ? p.ext_xmax - p.ext_xmin : p.ext_ymax - p.ext_ymin;
    const int page = horizontal ? p.plot_right - p.plot_left : p.plot_bottom - p.plot_top;
    if (p.scale == 0)
        return;
    const int r = round_px(extent * p.scale);
    const double pw = page / p.scale, rw = r / p.scale;
    const double old = pan * p.scale;
    switch (request) {
    case SB_LINEUP: pan = std::min(pan + pw / 10, rw / 2); break;
    case SB_LINEDOWN: pan = std::max(pan - pw / 10, -rw / 2); break;
    case SB_PAGEUP: pan = std::min(pan + pw, rw / 2); break;
    case SB_PAGEDOWN: pan = std::max(pan - pw, -rw / 2); break;
    case SB_THUMBTRACK: pan = r != 0 ? rw / 2 - rw * track / r : 0; break;
    case SB_THUMBPOSITION: place_view_overlays(surface); return;
    default: return;
    }
    SetScrollPos(surface, bar, trunc_px(r / 2 - pan * p.scale), TRUE);
    const int d = round_px(pan * p.scale - old);
    if (d == 0)
        return;
    int& offset = horizontal ? p.bitmap_off_x : p.bitmap_off_y;
    offset -= d;
    if (needs_recentring(surface, bar)) {
        recentre(surface);
        return;
    }
    if (double(d) * d < double(page) * page) {
        hide_overlays(surface);
        ScrollWindow(surface, horizontal ? d : 0, horizontal ? 0 : d, nullptr, nullptr);
        place_view_overlays(surface);
    } else {
        InvalidateRect(surface, nullptr, FALSE);
    }
}

LRESULT view_client_input(HWND surface, UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = true;
    choose_rubber_pens();
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_MOUSEMOVE: mouse_move(surface, wParam, x, y); return 0;
    case WM_LBUTTONDOWN: left_button_down(surface, x, y); return 0;
    case WM_LBUTTONUP: left_button_up(surface, x, y); return 0;
    case WM_LBUTTONDBLCLK: polygon_double_click(surface); return 0;
    case WM_RBUTTONDOWN:
        cancel_view_modes(surface);
        *handled = false;
        return 0;
    case WM_KEYDOWN: scroll_key(surface, wParam); return 0;
    case WM_MOUSEWHEEL:
        scroll_view(surface, SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN,
                    0);
        return 0;
    case WM_HSCROLL: scroll_bar_moved(surface, SB_HORZ, LOWORD(wParam)); return 0;
    case WM_VSCROLL: scroll_bar_moved(surface, SB_VERT, LOWORD(wParam)); return 0;
    default: *handled = false; return 0;
    }
}
