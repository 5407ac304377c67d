/*
 * Runs a view's Drawing Grid dialog and the small dialog that names a grid being saved. On
 * opening, the fields are filled from pGP's grid and the saved-grid list. OK checks the increment
 * count, stores the grid into the view and, when asked, makes it the default. Retrieve, Save and
 * Delete keep the combo box items index-aligned with draw_grid_list, with a placeholder when the
 * list is empty. Save runs the description dialog modally and then reads the name it left in
 * grid_description; both dialogs are placed from the window kept in grid_dialog_anchor.
 */
#include "views/grid_dialogs.h"

#include "platform/win.h"

#include "model/defaults.h"
#include "model/format.h"
#include "model/records.h"
#include "model/text_copy.h"
#include "model/units.h"
#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "views/drawing_grid.h"
#include "views/plot_params.h"
#include "views/view_windows.h"

#include <cstdio>
#include <cstring>
#include <string>

// The description dialog writes its proposed name here, then the accepted text, and save_grid
// reads it once that dialog returns.
char grid_description[200];

namespace {

// id_first_x and id_first_y each start five consecutive increment fields.
constexpr int id_origin_x = 3700, id_origin_y = 3701, id_x_axis = 3706, id_y_axis = 3707,
              id_origin_group = 3709, id_first_x = 3711, id_first_y = 3731, id_lines = 3750,
              id_points = 3751, id_saved = 3760, id_retrieve = 3761, id_save = 3762,
              id_delete = 3763, id_as_default = 3765, id_rectangular = 3770, id_radial = 3771,
              id_angle_label = 3790, id_radial_label = 3791, id_angle_text = 3792,
              id_radial_text = 3793, id_help = 5020, id_description = 14200;
constexpr int draw_grid_help_context = 210;
constexpr const char no_saved_grids[] = "No Saved Grids...";
// What the fields give: the read limits of the increment, radial-grid and origin texts.
constexpr int increment_read = 90, radial_read = 300, origin_read = 190, description_read = 190;

// COLORREF keeps red in the low byte, so 0xFF0000 is blue and 0x800000 navy.
constexpr COLORREF black = 0x000000, navy = 0x800000, blue = 0xFF0000, grey = 0x808080;

// The View Edit Tools window that opened the dialog: both dialogs are placed from it.
HWND grid_dialog_anchor = nullptr;

void place_from(HWND dialog, HWND anchor, int offset)
{
    // Without an anchor the dialog keeps its own position; otherwise its top-left goes offset
    // pixels from the anchor's, with its size unchanged.
    if (!anchor)
        return;
    RECT a{}, r{};
    GetWindowRect(anchor, &a);
    GetWindowRect(dialog, &r);
    MoveWindow(dialog, a.left + offset, a.top + offset, r.right - r.left, r.bottom - r.top,
               TRUE);
}

double read_number(HWND dialog, int id)
{
    char text[origin_read] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    double v = 0;
    read_c_number(text, &v);
    return v;
}

void set_unit_title(HWND dialog, int id, const char* format)
{
    char text[100];
    // The %s in format becomes the current length unit label.
    std::snprintf(text, sizeof text, format, units_labels[ul_length]);
    SetDlgItemText(dialog, id, text);
}

bool checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void repaint_choice(HWND dialog)
{
    // Invalidating these controls makes them ask for their colours again, so the colours from
    // control_colour follow the radio buttons.
    for (int id : {id_x_axis, id_y_axis, id_angle_label, id_radial_label, id_rectangular,
                   id_radial})
        InvalidateRect(GetDlgItem(dialog, id), nullptr, TRUE);
}

// Fills the fields from a grid (the view's or a saved one).
void show_grid(HWND dialog, const draw_grid_rec& g)
{
    set_dialog_number(dialog, id_origin_x, g.origin_x);
    set_dialog_number(dialog, id_origin_y, g.origin_y);
    // shown_as 1 ticks Points and 2 ticks Lines; incr_text holds five X increments, then five Y
    // increments.
    CheckDlgButton(dialog, id_points, g.shown_as == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, id_lines, g.shown_as == 2 ? BST_CHECKED : BST_UNCHECKED);
    for (int t = 0; t < 5; ++t) {
        SetDlgItemText(dialog, id_first_x + t, g.incr_text[t]);
        SetDlgItemText(dialog, id_first_y + t, g.incr_text[5 + t]);
    }
    CheckDlgButton(dialog, id_radial, g.radial ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, id_rectangular, g.radial ? BST_UNCHECKED : BST_CHECKED);
    SetDlgItemText(dialog, id_angle_text, g.angle_text);
    SetDlgItemText(dialog, id_radial_text, g.radial_text);
    repaint_choice(dialog);
}

// The grid as the fields hold it, each text cut at its read limit.
draw_grid_rec read_grid(HWND dialog)
{
    draw_grid_rec g{};
    // Plane 1 and a zero third origin are fixed, and unless Lines is ticked the grid is shown as
    // points.
    g.plane = 1;
    g.shown_as = checked(dialog, id_lines) ? 2 : 1;
    g.origin_x = read_number(dialog, id_origin_x);
    g.origin_y = read_number(dialog, id_origin_y);
    g.origin_3 = 0;
    for (int t = 0; t < 5; ++t) {
        GetDlgItemText(dialog, id_first_x + t, g.incr_text[t], increment_read);
        GetDlgItemText(dialog, id_first_y + t, g.incr_text[5 + t], increment_read);
    }
    g.radial = checked(dialog, id_radial) ? 1 : 0;
    GetDlgItemText(dialog, id_angle_text, g.angle_text, radial_read);
    GetDlgItemText(dialog, id_radial_text, g.radial_text, radial_read);
    return g;
}

void fill_saved_list(HWND dialog)
{
    SendDlgItemMessage(dialog, id_saved, CB_RESETCONTENT, 0, 0);
    // The placeholder keeps an item 0 in the list even when no grid is saved.
    if (draw_grid_count == 0)
        SendDlgItemMessage(dialog, id_saved, CB_ADDSTRING, 0, LPARAM(no_saved_grids));
    for (int k = 0; k < draw_grid_count; ++k)
        SendDlgItemMessage(dialog, id_saved, CB_ADDSTRING, 0, LPARAM(draw_grid_list[k].name));
    SendDlgItemMessage(dialog, id_saved, CB_SETCURSEL, 0, 0);
}

void init_dialog(HWND dialog)
{
    // A dialog's owner is always a top-level window, so the tools strip is found from the view.
    HWND view = active_mdi_child();
    grid_dialog_anchor = view ? GetDlgItem(view, view_edit_tools_id) : nullptr;
    place_from(dialog, grid_dialog_anchor, 20);
    set_unit_title(dialog, id_origin_group, "Drawing Grid Origin (%s)");
    set_unit_title(dialog, id_x_axis, "X Axis (%s)");
    set_unit_title(dialog, id_y_axis, "Y Axis (%s)");
    set_unit_title(dialog, id_radial_label, "Radial Increments (%s)");
    show_grid(dialog, view_grid_record(*pGP));
    fill_saved_list(dialog);
    // Focus goes to OK, which is why WM_INITDIALOG answers FALSE.
    SetFocus(GetDlgItem(dialog, IDOK));
}

void grid_ok(HWND dialog)
{
    const draw_grid_rec g = read_grid(dialog);
    // An oversized grid leaves the dialog open and the view's grid unchanged.
    if (oversized_grid_group(g)) {
        MessageBox(mdi_client_hwnd, "Too many increments, limit is 500 each way!", "Error",
                   MB_ICONERROR);
        return;
    }
    store_view_grid(*pGP, g);
    if (checked(dialog, id_as_default)) {
        take_view_grid_as_default(*pGP);
        write_draw_grid_defaults();
    }
    EndDialog(dialog, IDOK);
}

int selected_grid(HWND dialog)
{
    const LRESULT k = SendDlgItemMessage(dialog, id_saved, CB_GETCURSEL, 0, 0);
    // CB_ERR and the placeholder both give -1: with a zero count, index 0 fails the bound.
    return k >= 0 && k < draw_grid_count ? int(k) : -1;
}

void retrieve_grid(HWND dialog)
{
    // With no saved grid the list shows only its placeholder: nothing to retrieve.
    const int k = selected_grid(dialog);
    if (k >= 0)
        show_grid(dialog, draw_grid_list[k]);
}

void save_grid(HWND dialog)
{
    // Saving is refused once count + 1 exceeds draw_grid_slots - 1; with 10 slots, a count of 9 is
    // refused and 8 is allowed.
    if (draw_grid_count + 1 > draw_grid_slots - 1) {
        MessageBox(dialog,
                   "You can't save any new grid settings without first\n"
                   "deleting some currently saved ones!",
                   "", MB_ICONERROR);
        return;
    }
    // The modal description dialog gets the anchor as its lParam and has set grid_description by
    // the time this call returns.
    DialogBoxParam(app_instance, "GRIDDESCDLG", dialog, draw_grid_desc_dlg_proc,
                   LPARAM(grid_dialog_anchor));
    draw_grid_rec g = read_grid(dialog);
    copy_text(g.name, sizeof g.name, grid_description);
    // If add_saved_grid refuses the grid, the list and the saved file stay as they were.
    if (!add_saved_grid(g))
        return;
    // A count of 1 means the list held only the placeholder, which is removed before the new name
    // goes in.
    if (draw_grid_count == 1)
        SendDlgItemMessage(dialog, id_saved, CB_DELETESTRING, 0, 0);
    SendDlgItemMessage(dialog, id_saved, CB_ADDSTRING, 0, LPARAM(g.name));
    write_saved_grids();
    SendDlgItemMessage(dialog, id_saved, CB_SETCURSEL, 0, 0);
}

void delete_grid(HWND dialog)
{
    const int k = selected_grid(dialog);
    if (draw_grid_count < 1 || k < 0)
        return;
    const std::string question = std::string("You've requested that this saved grid setting be "
                                             "deleted:\n\n ") +
                                 draw_grid_list[k].name + " \n\n" + std::string(40, ' ') +
                                 "Are You Sure?";
    if (MessageBox(dialog, question.c_str(), "Delete Grid", MB_YESNO) != IDYES)
        return;
    delete_saved_grid(k);
    // The combo item is removed at the same index as the deleted record, keeping both aligned, and
    // the placeholder returns once none is left.
    SendDlgItemMessage(dialog, id_saved, CB_DELETESTRING, WPARAM(k), 0);
    if (draw_grid_count == 0)
        SendDlgItemMessage(dialog, id_saved, CB_ADDSTRING, 0, LPARAM(no_saved_grids));
    write_saved_grids();
    SendDlgItemMessage(dialog, id_saved, CB_SETCURSEL, 0, 0);
}

INT_PTR grid_command(HWND dialog, int id)
{
    switch (id) {
    case IDOK: grid_ok(dialog); return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    case id_retrieve: retrieve_grid(dialog); return TRUE;
    case id_save: save_grid(dialog); return TRUE;
    case id_delete: delete_grid(dialog); return TRUE;
    case id_rectangular:
    // A radio click only triggers a repaint, so the labels recolour for the new choice.
    case id_radial: repaint_choice(dialog); return TRUE;
    case id_help: WinHelp(dialog, help_path, HELP_CONTEXT, draw_grid_help_context); return TRUE;
    default: return FALSE;
    }
}

// The text colour of a control: the chosen kind of grid in blue, the other one's labels grey.
COLORREF control_colour(HWND dialog, int id)
{
    const bool radial = checked(dialog, id_radial);
    // The origin group and ids 450 to 459 are always blue. With Radial ticked, the radial button
    // is blue, the rectangular one grey, the axis titles grey and the radial labels black;
    // otherwise the reverse, with the axis titles black.
    if (id == id_origin_group || (id >= 450 && id <= 459))
        return blue;
    if (id == id_radial)
        return radial ? blue : grey;
    if (id == id_rectangular)
        return radial ? grey : blue;
    if (id == id_x_axis || id == id_y_axis)
        return radial ? grey : black;
    if (id == id_angle_label || id == id_radial_label)
        return radial ? black : grey;
    return black;
}

void desc_init(HWND dialog, HWND anchor)
{
    place_from(dialog, anchor, 50);
    char text[64];
    // N is one past the current count, so the first save proposes "Drawing Grid 1".
    std::snprintf(text, sizeof text, "Drawing Grid %d", draw_grid_count + 1);
    SetDlgItemText(dialog, id_description, text);
    // The description of an earlier save never names this one.
    copy_text(grid_description, sizeof grid_description, text);
}

bool all_blank(const char* text)
{
    // Only spaces and tabs count as blank, and an empty text is blank too.
    for (const char* c = text; *c; ++c)
        if (*c != ' ' && *c != '\t')
            return false;
    return true;
}

void desc_end(HWND dialog)
{
    char text[description_read] = "";
    GetDlgItemText(dialog, id_description, text, sizeof text);
    // A blank description keeps the dialog open and leaves grid_description as it was.
    if (all_blank(text)) {
        MessageBox(dialog, "Can't have an all blank description!", "Error", MB_ICONERROR);
        return;
    }
    copy_text(grid_description, sizeof grid_description, text);
    EndDialog(dialog, IDOK);
}

} // namespace

INT_PTR draw_grid_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: init_dialog(dialog); return FALSE;
    case WM_COMMAND: return grid_command(dialog, LOWORD(wParam));
    case WM_HELP: show_control_help(lParam); return TRUE;
    // Edit fields get navy text on white. Every other control gets its text colour from
    // control_colour on a light grey background.
    case WM_CTLCOLOREDIT: return answer_ctlcolor(wParam, navy, 0xFFFFFF, white_brush);
    default:
        if (is_ctlcolor_message(message))
            return answer_ctlcolor(wParam, control_colour(dialog, GetDlgCtrlID(HWND(lParam))),
                                   0xC0C0C0, light_grey_brush);
        return FALSE;
    }
}

INT_PTR draw_grid_desc_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // lParam is the anchor window that save_grid passes through DialogBoxParam.
    case WM_INITDIALOG: desc_init(dialog, HWND(lParam)); return FALSE;
    case WM_COMMAND:
        // Cancel ends through desc_end just as OK does, so it also needs a non-blank description
        // and keeps the typed text.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            desc_end(dialog);
            return TRUE;
        }
        return FALSE;
    default:
        if (is_ctlcolor_message(message))
            return grey_dialog_colours(wParam, black);
        return FALSE;
    }
}
