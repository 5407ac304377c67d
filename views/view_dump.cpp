/*
 * Builds the dump by appending formatted lines to one string: the view's scale and placement
 * fields from pGP, each joint's exact and rounded surface position with its selection byte, each
 * member's selection byte and the mode fields. It then adds the marks recorded by the last redraw.
 * It only reads pGP and the model globals, so the mark lines describe whatever was last painted,
 * not necessarily the current state.
 */
#include "views/view_dump.h"

#include "model/records.h"
#include "views/loads.h"
#include "views/projection.h"
#include "views/results_drawing.h"
#include "views/supports_members.h"

#include <cstdio>

namespace {

// Each piece passes through a 256-byte buffer, and snprintf cuts anything longer to 255
// characters, such as a long label in a mark line.
void add(std::string& out, const char* format, auto... values)
{
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
}

} // namespace

std::string dump_view_text()
{
    const plot_params& p = *pGP;
    std::string out;
    // zoom is scale over fit_scale, so 2.5 / 0.5 gives 5; a fit_scale of 0 prints 0 rather than
    // dividing.
    add(out, "scale %.9g\nfit_scale %.9g\nzoom %.9g\n", p.scale, p.fit_scale,
        p.fit_scale != 0 ? p.scale / p.fit_scale : 0.0);
    add(out, "screen_x0 %d\nscreen_y0 %d\norigin_px %d\norigin_py %d\n", p.screen_x0, p.screen_y0,
        p.origin_px, p.origin_py);
    add(out, "bitmap_off_x %d\nbitmap_off_y %d\npan_x %.9g\npan_y %.9g\n", p.bitmap_off_x,
        p.bitmap_off_y, p.pan_x, p.pan_y);
    add(out, "plot_rect %d %d %d %d\nvertical_axis %d\n", p.plot_left, p.plot_top, p.plot_right,
        p.plot_bottom, vertical_axis);
    out += "plot_opt";
    for (int v : p.plot_opt)
        add(out, " %d", v);
    out += "\n";
    for (int j = 0; j < joint_count; ++j) {
        // joint_to_screen and the printed number are 1-based, while joint_sel is indexed from 0.
        const screen_point s = joint_to_screen(j + 1);
        add(out, "joint %d %.6f %.6f %d %d sel %d\n", j + 1, s.sx, s.sy, round_px(s.sx),
            round_px(s.sy), int(p.joint_sel[j]));
    }
    for (int m = 0; m < member_count; ++m)
        add(out, "member %d sel %d\n", m + 1, int(p.member_sel[m]));
    add(out,
        "modes zoom_box %d box_select %d line_select %d poly_select %d select_cmd %d "
        "detail %d edit %d edit_box %d draw %d grid_on %d\n",
        p.zoom_box, p.box_select_mode, p.line_select_mode, p.poly_select_mode, p.select_cmd,
        p.detail_mode, p.edit_mode, p.edit_box, p.draw_mode, p.grid_on);
    // What the last redraw put on the picture.
    for (const member_text_mark& t : member_texts_drawn())
        add(out, "member_text %d %d escapement %d \"%s\"\n", t.x, t.y, t.escapement, t.text.c_str());
    for (const load_arrow_mark& a : load_arrows_drawn())
        add(out, "load_arrow head %d %d tail %d %d \"%s\"\n", a.head_x, a.head_y, a.tail_x,
            a.tail_y, a.label.c_str());
    for (const load_arrow_mark& a : reaction_arrows_drawn())
        add(out, "reaction head %d %d tail %d %d \"%s\"\n", a.head_x, a.head_y, a.tail_x,
            a.tail_y, a.label.c_str());
    for (const diagram_label_mark& d : diagram_labels_drawn())
        add(out, "diagram_label %d %d \"%s\"\n", d.x, d.y, d.text.c_str());
    return out;
}
