// The drawing surface's input: its window messages, the modes and their cursors, the rubber
// bands of drags, the edits of a click, member drawing and polygon selection.

#include "views/view_client.h"
#include "views/view_client_internal.h"

#include "platform/win.h"

#include "model/codes.h"
#include "model/edit.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/undo.h"
#include "reports/detail_windows.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/mdi.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "views/edit_tools.h"
#include "views/projection.h"
#include "views/selection.h"
#include "views/supports_members.h"
#include "views/view_paint.h"
#include "views/view_windows.h"

#include <algorithm>

// cancel_view_modes clears this first, then sets it to 1 for each edit, detail, selection or draw
// mode it ends; ending a zoom box resets it to 0, though a later branch in the same call can set
// it back to 1.
int menu_suppress = 0;

namespace {

// The polygon arrays are indexed from 1, so index 0 is unused. polygon_click stops storing once
// poly_select_mode exceeds this value, so the highest index it ever writes is 1999.
constexpr int max_poly_vertices = 1999;

// The drag under way (one at a time, program-wide).
POINT drag_start, drag_now;          // zoom, selection or edit box
// Set on the press, moved on each mouse move, and handed to line_select on the release.
POINT line_start, line_end;          // selection line
// Vertex k is stored at index k. While a polygon is under way, poly_select_mode minus 1 is the
// number of vertices stored: after three clicks the mode is 4.
int poly_x[max_poly_vertices + 2], poly_y[max_poly_vertices + 2]; // 1-based vertices
// poly_first is the first click, poly_last is the last fixed vertex, and poly_rubber is the mouse
// point that the moving segments end at.
POINT poly_first, poly_last, poly_rubber;
// The moving segments are drawn with NOTXOR, so erasing them when they are not on screen would
// draw them instead. This flag makes sure each hide matches exactly one show.
bool poly_rubber_shown = false;
// The last press closed the polygon on its last vertex: when it was the first click of a double
// click, the double click has nothing left to close.
bool poly_closed_by_press = false;
// draw_anchor is the snapped screen point of the start joint and draw_end is the mouse; together
// they bound the band that is drawn and erased in pairs.
POINT draw_anchor, draw_end;          // member rubber band
int draw_start_joint = 0;             // 1-based

// Runs on every message, so a change of background colour takes effect on the next band. Each band
// keeps the pen it was drawn with, because erasing it needs the same pen.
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
    // With NOTXOR, drawing the same line a second time restores the pixels. Each band is therefore
    // erased by calling this again with the same pen and ends.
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

// The null brush leaves the inside alone, so only the outline is inverted and a second call
// restores it.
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

// Picks the pen by zoom_box. Whoever erases a box must call this before clearing zoom_box, or the
// erase uses the other pen and leaves marks.
HPEN box_pen()
{
    return pGP->zoom_box ? zoom_rubber_pen : select_rubber_pen;
}

// The moving segments of the polygon: from the last vertex, and back to the first point.
void poly_rubber_segments(HWND surface)
{
    // The closing segment is only added once two vertices exist (mode above 2). With one vertex
    // poly_first equals poly_last, so both segments would coincide and the second NOTXOR draw
    // would cancel the first.
    rubber_line(surface, select_rubber_pen, poly_last, poly_rubber);
    if (pGP->poly_select_mode > 2)
        rubber_line(surface, select_rubber_pen, poly_first, poly_rubber);
}

// Clears the flag even when nothing was shown, so the next show starts from an erased state.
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
    // The fixed edges were also drawn with NOTXOR. Repainting without erasing, then updating at
    // once, restores the picture before any new band is drawn over it.
    poly_rubber_shown = false;
    InvalidateRect(surface, nullptr, FALSE);
    UpdateWindow(surface);
}

// The coordinates come from GET_X_LPARAM and can be negative while the mouse is captured. The
// unsigned cast turns a negative value into a huge one, so x = -3 fails just like x past the right
// edge, with one test per axis.
bool outside_client(HWND surface, int x, int y)
{
    RECT client{};
    GetClientRect(surface, &client);
    return unsigned(x) >= unsigned(client.right) || unsigned(y) >= unsigned(client.bottom);
}

// --- cursor ------------------------------------------------------------------------------------

const char* edit_cursor(int mode)
{
    // These are cursor resource names. A null result, for modes without a cursor, leaves
    // set_mode_cursor with its earlier choice.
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

// Each later test overrides the earlier ones. From highest to lowest priority: zoom box, line
// selection, polygon, box selection, member drawing, edit mode, detail, and finally the arrow.
void set_mode_cursor()
{
    plot_params& p = *pGP;
    const char* name = nullptr;
    // Detail mode is switched off here if no results are present, so it cannot stay armed without
    // something to show.
    if (p.detail_mode) {
        if (results_present)
            name = "DETAILCURSOR";
        else
            p.detail_mode = 0;
    }
    // Edit and draw cursors show only while no zoom or selection drag mode is armed, because those
    // modes take the clicks first in left_button_down.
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

// A drag can run in any direction. For example, a start of (50,80) and a current point of (10,20)
// give x from 10 to 50 and y from 20 to 80.
box ordered_box()
{
    return {std::min(drag_start.x, drag_now.x), std::max(drag_start.x, drag_now.x),
            std::min(drag_start.y, drag_now.y), std::max(drag_start.y, drag_now.y)};
}

// Zoom mode ends, and its toolbar button is released, before the size test, so even a box too
// small to use still ends zoom mode.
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
    // Pans by the gap between the plot centre and the box centre, converted to world units by
    // dividing by scale, which brings the box centre to the middle of the plot.
    p.pan_x += (cx - b.x_min - w / 2.0) / p.scale;
    p.pan_y += (cy - b.y_min - h / 2.0) / p.scale;
    const double fx = double(w) * w > 1e-7 ? double(p.plot_right - p.plot_left) / w : 1.0;
    const double fy = double(h) * h > 1e-7 ? double(p.plot_bottom - p.plot_top) / h : 1.0;
    // Takes the smaller of the two ratios so the whole box fits. With a 800 x 600 plot and a 200 x
    // 100 box, fx is 4 and fy is 6, so the view zooms by 4.
    zoom_scale(std::min(fx, fy));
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
    // A selection box returns to armed mode (1) and selects only if it is wider and taller than 2
    // pixels. The box corners are passed as maxima first.
    if (p.box_select_mode == 2) {
        p.box_select_mode = 1;
        if (b.x_max - b.x_min > 2 && b.y_max - b.y_min > 2) {
            box_select(b.x_max, b.y_max, b.x_min, b.y_min);
            full_redraw(surface);
        }
        return;
    }
    // Anything left is an edit box, which goes back to armed (1). When apply is false the button
    // was found released during a move, and no selection is made.
    p.edit_box = 1;
    if (!apply)
        return;
    int done = 0;
    click_select(b.x_max, b.y_max, b.x_min, b.y_min, &done);
    full_redraw(surface);
}

// An edit box counts as a drag only when neither line nor polygon selection is armed, which is the
// same test left_button_down uses to start one.
bool box_dragging()
{
    const plot_params& p = *pGP;
    return p.zoom_box == 2 || p.box_select_mode == 2 ||
           (p.edit_box == 2 && !p.line_select_mode && !p.poly_select_mode);
}

// --- mouse move --------------------------------------------------------------------------------

void mouse_move(HWND surface, WPARAM keys, int x, int y)
{
    // Moves over a surface that is not in the active MDI child update only the cursor.
    plot_params& p = *pGP;
    set_mode_cursor();
    if (active_mdi_child() != GetParent(surface))
        return;
    show_cursor_coords(x, y);
    const POINT mouse{x, y};
    // Member drawing: the old band is erased before the end moves. Leaving the client area ends
    // the band and returns to mode 1, with the band left erased.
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
    // poly_select_mode below 2 means no polygon is under way, so line and box drags are handled
    // here.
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
        // The button was released somewhere the release never reached this window, so the drag
        // ends without being applied.
        if (!(keys & MK_LBUTTON)) {
            end_box_drag(surface, false);
            return;
        }
        rubber_box(surface, box_pen(), drag_start, drag_now);
        drag_now = mouse;
        // Leaving the client area drops the drag back to armed. The band was erased just above and
        // is not drawn again.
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
    // A polygon is under way. Leaving the client area discards every vertex: the mode goes back to
    // 1 and the picture is repainted.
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

// --- the edits of a click -----------------------------------------------------------------------

// Applies the edit mode to the picked item; false when the row ignores the click.
bool edit_picked(HWND surface, const pick_result& hit)
{
    // pick_item gives 0-based indices while the model routines take 1-based numbers, hence the +1.
    // The undo state is pushed before each change so that it holds the model as it was.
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
        // A point load placed past the member's end is refused with a message, and nothing is
        // added.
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
    // A negative index means nothing was hit, so the click does nothing.
    const pick_result hit = pick_item(x, y);
    if (hit.index < 0)
        return;
    bool edited = false;
    if (pGP->edit_mode)
        edited = edit_picked(surface, hit);
    // In detail mode with results present, a member click opens its detail window and returns
    // without a redraw.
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
    // add_joint gives no result of its own. An unchanged joint_count shows that no joint was
    // added, and the new joint is drawn at 0-based index joint_count - 1.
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
    // First click: with nothing to snap to, the mode stays 1. Otherwise the mouse is captured, a
    // joint is made if the click snapped to a grid point, and mode 2 starts a band from the
    // snapped point.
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
    // Later clicks: the band is erased, and a member is added from the start joint to the snapped
    // joint. A grid point must first become a joint, and when that fails no member is added.
    rubber_line(surface, draw_rubber_pen, draw_anchor, draw_end);
    const snap_point s = snap_draw_point(x, y);
    if (s.index >= 0 && (s.kind != snapped_grid_point || joint_at_grid_point(s))) {
        push_undo_state();
        add_member(draw_start_joint, s.index + 1, p.new_releases, p.new_area, p.new_inertia,
                   p.new_modulus, p.member_prefix);
        matrix_current = 0;
        after_model_change();
        // The whole picture is redrawn when the member_mode or member_display_opt option is above
        // 1; otherwise only the new member, 0-based member_count - 1, is drawn.
        if (opt(member_mode) > 1 || opt(member_display_opt) > 1)
            draw_view(p.mem_dc, 0, 0, bitmap_side - 1, bitmap_side - 1);
        else
            draw_members(p.mem_dc, member_count - 1);
        InvalidateRect(surface, nullptr, FALSE);
        UpdateWindow(surface);
        // The end joint becomes the next start, so successive clicks draw a connected run of
        // members. A click that snaps to nothing keeps the old anchor.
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
    // The vertex count is the mode minus 1, taken before the mode returns to armed. The arrays are
    // passed from index 1.
    const int n = p.poly_select_mode - 1;
    p.poly_select_mode = 1;
    polygon_select(p.select_cmd, poly_x + 1, poly_y + 1, n);
    full_redraw(surface);
}

void polygon_click(HWND surface, int x, int y)
{
    plot_params& p = *pGP;
    const POINT mouse{x, y};
    // The first click captures the mouse and then falls through, so it is also stored as vertex 1.
    if (p.poly_select_mode == 1) {
        SetCapture(surface);
        poly_first = mouse;
        poly_last = mouse;
        poly_rubber = mouse;
        poly_rubber_shown = false;
    } else if (p.poly_select_mode > 3 && mouse.x == poly_last.x && mouse.y == poly_last.y) {
        close_polygon(surface);
        // Marks the press as having closed the polygon, so the double click message that follows
        // does not try to close it again.
        poly_closed_by_press = true;
        return;
    }
    if (p.poly_select_mode > max_poly_vertices)
        return;
    hide_poly_rubber(surface);
    // Fixes the edge from the previous vertex with the same NOTXOR drawing; drop_polygon_drawing
    // later removes it by repainting.
    if (p.poly_select_mode > 1)
        rubber_line(surface, select_rubber_pen, poly_last, mouse);
    poly_last = mouse;
    poly_rubber = mouse;
    poly_x[p.poly_select_mode] = x;
    poly_y[p.poly_select_mode] = y;
    ++p.poly_select_mode;
    // Every vertex added is checked against all the stored ones. A crossing ends all view modes
    // through cancel_view_modes.
    if (!polygon_is_simple(poly_x + 1, poly_y + 1, p.poly_select_mode - 1)) {
        MessageBox(surface, "Invalid Polygon! Lines can't cross.", "Error", MB_ICONERROR);
        cancel_view_modes(surface);
    }
}

// --- button messages ---------------------------------------------------------------------------

void polygon_double_click(HWND surface)
{
    // For a double click, the second press arrives as WM_LBUTTONDBLCLK rather than a press, so the
    // polygon is closed here unless the first press already closed it.
    if (pGP->poly_select_mode && !poly_closed_by_press)
        close_polygon(surface);
    poly_closed_by_press = false;
}

void left_button_down(HWND surface, int x, int y)
{
    plot_params& p = *pGP;
    const POINT mouse{x, y};
    poly_closed_by_press = false;
    // Box drags take priority: the press captures the mouse and moves the armed mode (1) to
    // dragging (2). The band starts empty because both corners are the same point.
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
    // A line selection starts on the press and selects on the release in left_button_up.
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
    // The line ends at the release point even if the mouse never moved. The band is erased before
    // selection redraws the picture.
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

} // namespace

// --- redraws -----------------------------------------------------------------------------------

void after_model_change()
{
    // Marks the model as unsaved, and refreshes the other windows only when refresh is set.
    model_saved = 0;
    if (refresh)
        refresh_other_windows();
}

// Checked before a distributed or point load is added; a false result leaves the click without a
// new load.
bool room_for_load()
{
    return total_load_count() < load_capacity;
}

void cancel_view_modes(HWND surface)
{
    // The right click steps back one level. Edit mode ends only if no drag mode is armed, so with
    // both armed the first right click ends the drag mode and a second ends edit mode.
    plot_params& p = *pGP;
    menu_suppress = 0;
    const bool drag_modes =
        p.zoom_box || p.box_select_mode || p.line_select_mode || p.poly_select_mode;
    // Computed before any mode is cleared, so the prompt is refreshed whenever this call ended
    // something.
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
        // Each drag in progress removes its own band: a polygon by repainting, a line or box by
        // drawing it again with its pen.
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
    // The else branch means one right click either ends draw mode (1) or only ends the current run
    // of members (2 back to 1), never both.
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

// Every message starts out as handled. A right click still cancels the modes but is reported as
// unhandled, as are other messages, so the caller passes them on.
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
        // Any positive wheel delta scrolls up one line and any other value scrolls down one,
        // whatever the size of the delta.
        scroll_view(surface, SB_VERT, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN,
                    0);
        return 0;
    case WM_HSCROLL: scroll_bar_moved(surface, SB_HORZ, LOWORD(wParam)); return 0;
    case WM_VSCROLL: scroll_bar_moved(surface, SB_VERT, LOWORD(wParam)); return 0;
    default: *handled = false; return 0;
    }
}
