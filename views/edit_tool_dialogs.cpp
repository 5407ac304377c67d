// The dialogs of the graphic-editing tools.
#include "views/edit_tool_dialogs.h"

#include "platform/win.h"

#include "model/defaults.h"
#include "model/edit.h"
#include "model/entry_rules.h"
#include "model/format.h"
#include "model/records.h"
#include "model/ui_calls.h"
#include "model/undo.h"
#include "model/units.h"
#include "shell/dialog_place.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "shell/status_area.h"
#include "views/edit_tools.h"
#include "views/plot_params.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Controls shared by the tools.
constexpr int id_apply = IDOK, id_close = IDCANCEL, id_help = 5020;
constexpr int id_keep_open = 4190, id_apply_all = 4191, id_by_clicking = 4192;
constexpr int id_apply_group = 4193;
// The member tools.
constexpr int id_area = 3812, id_area_unit = 3813, id_use_area = 3814;
constexpr int id_inertia = 3815, id_inertia_unit = 3816, id_use_inertia = 3817;
constexpr int id_modulus = 3818, id_modulus_unit = 3819, id_use_modulus = 3820;
constexpr int id_i_fixed = 3801, id_i_pinned = 3803, id_j_fixed = 3810, id_j_pinned = 3811;
constexpr int id_use_i_end = 3851, id_use_j_end = 3852;
// The boundary tool: combo, spring value, unit text and Use? box of X, Y and rotation.
constexpr int boundary_ids[3][4] = {{4100, 4101, 4102, 4103}, {4110, 4111, 4112, 4113},
                                    {4150, 4151, 4152, 4153}};
constexpr int id_free = 4160, id_fix = 4161, id_pin = 4162, id_roll = 4163;
// The load tools.
constexpr int id_load_kind = 3870, id_displacement_kind = 3871, id_direction = 3872;
constexpr int id_magnitude = 3873, id_magnitude_unit = 3874, id_location = 3876,
              id_location_unit = 3877;
constexpr int id_w_start = 3942, id_w_end = 3943, id_x_start = 3944, id_x_end = 3945;
constexpr int id_w_start_unit = 3946;
// The delete tool.
constexpr int id_by_criteria = 4194, id_items_by_click = 4195, id_loads_by_click = 4197;
// One check box for each delete criterion, in the order of delete_tool.criteria. delete_init and
// delete_apply pair them by index.
constexpr int delete_box_ids[delete_criteria] = {7750, 7751, 7752, 7753, 4196};


// These values index tool_table and are stored in each modeless dialog's user data, so their order
// must match the table rows.
enum tool_kind { tool_member, tool_boundary, tool_joint_load, tool_point_load, tool_dist_load,
                 tool_delete };

// One row for each modeless tool: the command that opens it, its template, whether the main frame
// owns it instead of the tools strip, the context given to WinHelp, and what Close resets.
struct tool_desc {
    int command;
    const char* tpl;
    bool frame_owner;
    int help_context;
    int apply_slot;       // in tool_apply_all; -1 for the delete tool
    bool clears_box_mode; // Close also ends the box clicks
};

// tool_kind_of finds a row by its command, and the row's position is the kind that tool_init
// receives.
const tool_desc tool_table[] = {
    {3603, "MODBEAMDLG2D", false, 201, apply_member_tool, false},
    {3613, "MODBOUNDDLG2D", true, 205, apply_boundary_tool, true},
    {3614, "JOINTLOADDLG", true, 206, apply_joint_load_tool, true},
    {3606, "POINTLOADDLG", false, 207, apply_point_load_tool, false},
    {3605, "NOPATDISTLOADDLG", false, 208, apply_dist_load_tool, false},
    {3622, "DELETEDLG_BAS", true, 214, -1, false},
};

// Each tool remembers its own keep-open choice. Any kind past the five named ones falls to the
// delete tool's.
int* keep_open_of(int kind)
{
    switch (kind) {
    case tool_member: return &member_tool.keep_open;
    case tool_boundary: return &boundary_tool.keep_open;
    case tool_joint_load: return &joint_load_tool.keep_open;
    case tool_point_load: return &point_load_tool.keep_open;
    case tool_dist_load: return &dist_load_tool.keep_open;
    default: return &delete_tool.keep_open;
    }
}

int dialog_kind(HWND dialog)
{
    // Reads back the kind that tool_init stored. This is how the one shared procedure tells the
    // six dialogs apart.
    return int(GetWindowLongPtr(dialog, GWL_USERDATA));
}

// --- texts of the fields ------------------------------------------------------------------

std::string field_text(HWND dialog, int id)
{
    char text[190];
    // Text longer than the buffer is cut short; GetDlgItemText null-terminates within the given
    // size.
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

double field_number(HWND dialog, int id)
{
    double value = 0;
    read_c_number(field_text(dialog, id).c_str(), &value);
    return value;
}

void set_number(HWND dialog, int id, double value, bool zero_empty)
{
    char text[64] = "";
    // With zero_empty, an exact zero leaves the field empty, as the load magnitudes use. Any other
    // value is written in the 'g' form with 6 digits.
    if (!(zero_empty && value == 0))
        format_c_number(text, sizeof text, value, 'g', 6);
    SetDlgItemText(dialog, id, text);
}

void set_unit_text(HWND dialog, int id, const char* format, const char* a, const char* b = "",
                   const char* c = "")
{
    char text[200];
    // All three labels go to every format. printf ignores the ones the format does not use, so a
    // single "%s" works with the defaulted empty labels.
    std::snprintf(text, sizeof text, format, a, b, c);
    SetDlgItemText(dialog, id, text);
}

bool checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void check(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

void fill_combo(HWND dialog, int id, std::initializer_list<const char*> items, int chosen)
{
    SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
    for (const char* item : items)
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, LPARAM(item));
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, WPARAM(chosen), 0);
}

int combo_choice(HWND dialog, int id)
{
    // Gives CB_ERR (-1) when nothing is chosen, so callers check the range before they index with
    // it.
    return int(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0));
}

// The position of code in codes, or 0.
template <int N>
int code_index(const int (&codes)[N], int code)
{
    // With codes {0, 1, 3}, code 3 gives index 2 and an unlisted code 7 gives 0, so the combo then
    // shows its first entry.
    for (int i = 0; i < N; ++i)
        if (codes[i] == code)
            return i;
    return 0;
}

// The code of a combo's choice, or fallback when nothing is chosen.
template <int N>
int chosen_code(HWND dialog, const int (&codes)[N], int fallback)
{
    // This always reads the direction combo, so it suits only the load tools. With
    // point_load_codes, choice 4 gives 127; no choice (-1) gives fallback.
    const int i = combo_choice(dialog, id_direction);
    return i >= 0 && i < N ? codes[i] : fallback;
}

void place_tool_dialog(HWND dialog)
{
    HWND child = active_mdi_child();
    // Without an active MDI child, the dialog keeps the position its template gives it.
    if (!child)
        return;
    RECT r{};
    GetWindowRect(child, &r);
    // The offset is in screen coordinates from the child's top-left corner. Size, Z-order and
    // activation stay as they are.
    SetWindowPos(dialog, nullptr, r.left + 40, r.top + 40, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR tool_colours(WPARAM dc, LPARAM control)
{
    const int id = GetDlgCtrlID(reinterpret_cast<HWND>(control));
    COLORREF text = 0x000000;
    // COLORREF is 0x00BBGGRR, so the apply-group control's text is red and controls 450 to 459 are
    // blue. grey_dialog_colours supplies the rest.
    if (id == id_apply_group)
        text = 0x0000FF;
    else if (id >= 450 && id <= 459)
        text = 0xFF0000;
    return grey_dialog_colours(dc, text);
}

// What Apply does after the entries were taken: with "all selected" the edit of every selected
// item at once, else the click mode armed (box: the clicks also take a drag box).
struct apply_road {
    int slot;           // in tool_apply_all
    const char* status; // shown when the clicks are armed
    int mode;           // edit_mode of the clicks
    bool box;
};

template <typename Edit>
void apply_or_arm(HWND dialog, const apply_road& road, Edit to_selected)
{
    // Apply-all records the choice for the next opening. It cancels any armed click mode so a
    // later click does not repeat the edit. It then edits the selection, marks the model unsaved
    // and redraws.
    if (checked(dialog, id_apply_all)) {
        tool_apply_all[road.slot] = 1;
        pGP->edit_mode = edit_none;
        if (road.box)
            pGP->edit_box = 0;
        to_selected();
        model_saved = 0;
        refresh_after_edit();
        return;
    }
    // Click mode changes nothing yet: the edits happen as the user clicks items under road.mode,
    // and the status bar says what to click.
    tool_apply_all[road.slot] = 0;
    set_status_text(0, road.status);
    pGP->edit_mode = road.mode;
    if (road.box)
        pGP->edit_box = 1;
}

// --- the member tools -----------------------------------------------------------------------

void show_end_radios(HWND dialog, int releases)
{
    // CheckRadioButton checks one radio in each id range and clears the rest. The release_end_i or
    // release_end_j bit picks that end's pinned radio.
    CheckRadioButton(dialog, id_i_fixed, id_i_pinned,
                     releases & release_end_i ? id_i_pinned : id_i_fixed);
    CheckRadioButton(dialog, id_j_fixed, id_j_pinned,
                     releases & release_end_j ? id_j_pinned : id_j_fixed);
}

int chosen_releases(HWND dialog)
{
    // Both ends fixed gives 0; each pinned end adds its release_pinned bit.
    return (checked(dialog, id_i_pinned) ? release_pinned_i : 0) |
           (checked(dialog, id_j_pinned) ? release_pinned_j : 0);
}

void show_property_units(HWND dialog)
{
    // Area takes the section unit squared and inertia the same unit to the fourth: a label "in"
    // shows as "in^2" and "in^4".
    set_unit_text(dialog, id_area_unit, "%s^2", units_labels[ul_section]);
    set_unit_text(dialog, id_inertia_unit, "%s^4", units_labels[ul_section]);
    set_unit_text(dialog, id_modulus_unit, "%s", units_labels[ul_modulus]);
}

void draw_beam_init(HWND dialog)
{
    place_tool_dialog(dialog);
    // Nonpositive remembered properties become 1.0 in the record itself, so the change stays even
    // if the dialog is cancelled.
    for (double* value : {&pGP->new_area, &pGP->new_inertia, &pGP->new_modulus})
        if (*value <= 0)
            *value = 1.0;
    set_number(dialog, id_area, pGP->new_area, false);
    set_number(dialog, id_inertia, pGP->new_inertia, false);
    set_number(dialog, id_modulus, pGP->new_modulus, false);
    show_property_units(dialog);
    show_end_radios(dialog, pGP->new_releases);
}

void draw_beam_ok(HWND dialog)
{
    // Each entry goes through positive_property. The results are copied into member_tool as well,
    // so the modify tool opens with them.
    matrix_current = 0;
    plot_params& p = *pGP;
    p.new_area = positive_property(field_text(dialog, id_area).c_str());
    p.new_inertia = positive_property(field_text(dialog, id_inertia).c_str());
    p.new_modulus = positive_property(field_text(dialog, id_modulus).c_str());
    p.new_releases = chosen_releases(dialog);
    member_tool.area = p.new_area;
    member_tool.inertia = p.new_inertia;
    member_tool.modulus = p.new_modulus;
    member_tool.releases = p.new_releases;
    EndDialog(dialog, IDOK);
}

void mod_beam_init(HWND dialog)
{
    const member_tool_rec& t = member_tool;
    const std::pair<int, double> values[] = {
        {id_area, t.area}, {id_inertia, t.inertia}, {id_modulus, t.modulus}};
    for (const auto& [id, value] : values) {
        // An unset (zero) property shows as "1." instead of 0.
        if (value == 0)
            SetDlgItemText(dialog, id, "1.");
        else
            set_number(dialog, id, value, false);
    }
    show_property_units(dialog);
    show_end_radios(dialog, t.releases);
    check(dialog, id_use_area, t.use_area);
    check(dialog, id_use_inertia, t.use_inertia);
    check(dialog, id_use_modulus, t.use_modulus);
    // Both end boxes show the one use_releases flag, and tool_command keeps them checked together.
    check(dialog, id_use_i_end, t.use_releases);
    check(dialog, id_use_j_end, t.use_releases);
}

bool mod_beam_apply(HWND dialog)
{
    matrix_current = 0;
    // The undo state is pushed before any entry is read, so it holds the model as it was before
    // this Apply.
    push_undo_state();
    member_tool_rec& t = member_tool;
    t.use_area = checked(dialog, id_use_area);
    t.use_inertia = checked(dialog, id_use_inertia);
    t.use_modulus = checked(dialog, id_use_modulus);
    // Only the I-end box is read, because its J-end partner mirrors it.
    t.use_releases = checked(dialog, id_use_i_end);
    // Unchecked properties keep their remembered values in member_tool.
    if (t.use_area)
        t.area = positive_property(field_text(dialog, id_area).c_str());
    if (t.use_inertia)
        t.inertia = positive_property(field_text(dialog, id_inertia).c_str());
    if (t.use_modulus)
        t.modulus = positive_property(field_text(dialog, id_modulus).c_str());
    if (t.use_releases)
        t.releases = chosen_releases(dialog);
    // With no Use? box checked, the warning shows and false keeps the dialog open; tool_command
    // then skips the keep-open step.
    if (!t.use_area && !t.use_inertia && !t.use_modulus && !t.use_releases) {
        no_use_boxes_msg();
        return false;
    }
    // Member clicks take no drag box, so edit_box is left as it is.
    apply_or_arm(dialog,
                 {apply_member_tool, "Click individual members to apply new properties", edit_member_props, false},
                 [] { apply_member_tool_to_selected(); });
    return true;
}

// --- the boundary tool ----------------------------------------------------------------------

constexpr int boundary_choice_codes[] = {0, 1, 3};

void set_boundary_choices(HWND dialog, int x, int y, int rotation)
{
    // Takes combo indexes, not codes. It also checks every Use? box, so a preset applies to all
    // three rows.
    const int choice[3] = {x, y, rotation};
    for (int d = 0; d < 3; ++d) {
        SendDlgItemMessage(dialog, boundary_ids[d][0], CB_SETCURSEL, WPARAM(choice[d]), 0);
        check(dialog, boundary_ids[d][3], true);
    }
}

void boundary_init(HWND dialog)
{
    for (int d = 0; d < 3; ++d) {
        // Rows d = 0, 1 and 2 are X, Y and rotation. The stored code maps back to its entry
        // through boundary_choice_codes.
        fill_combo(dialog, boundary_ids[d][0], {"Free", "Fixed", "Spring"},
                   code_index(boundary_choice_codes, boundary_tool.choice[d]));
        set_number(dialog, boundary_ids[d][1], boundary_tool.spring[d], false);
        // A nonpositive spring shows as an empty field.
        if (boundary_tool.spring[d] <= 0)
            SetDlgItemText(dialog, boundary_ids[d][1], "");
        check(dialog, boundary_ids[d][3], boundary_tool.use[d]);
    }
    set_unit_text(dialog, boundary_ids[0][2], "%s", units_labels[ul_trans_spring]);
    set_unit_text(dialog, boundary_ids[1][2], "%s", units_labels[ul_trans_spring]);
    set_unit_text(dialog, boundary_ids[2][2], "%s", units_labels[ul_rot_spring]);
    const std::pair<int, HBITMAP> pictures[] = {{id_free, bitmap_free_support},
                                                {id_fix, bitmap_fix_support},
                                                {id_pin, bitmap_pin_support},
                                                {id_roll, bitmap_roll_support}};
    // The four preset buttons show bitmaps instead of text.
    for (const auto& [id, picture] : pictures)
        SendDlgItemMessage(dialog, id, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(picture));
}

void boundary_preset(HWND dialog, int id)
{
    switch (id) {
    case id_free: set_boundary_choices(dialog, 0, 0, 0); break;
    case id_fix: set_boundary_choices(dialog, 1, 1, 1); break;
    case id_pin: set_boundary_choices(dialog, 1, 1, 0); break;
    default:
        // vertical_axis 1 fixes only X and 2 fixes only Y; any other value leaves both free.
        // Rotation stays free in every case.
        set_boundary_choices(dialog, vertical_axis == 1, vertical_axis == 2, 0);
        break;
    }
}

bool boundary_apply(HWND dialog)
{
    push_undo_state();
    matrix_current = 0;
    bool any = false;
    // Unchecked rows keep their stored choice and spring value.
    for (int d = 0; d < 3; ++d) {
        boundary_tool.use[d] = checked(dialog, boundary_ids[d][3]);
        if (!boundary_tool.use[d])
            continue;
        any = true;
        const int i = combo_choice(dialog, boundary_ids[d][0]);
        // Combo index 2 (Spring) is stored as code 3. No choice stores 0.
        boundary_tool.choice[d] = i >= 0 && i < 3 ? boundary_choice_codes[i] : 0;
        const double value = field_number(dialog, boundary_ids[d][1]);
        // A negative spring entry is stored as 0.
        boundary_tool.spring[d] = value < 0 ? 0 : value;
    }
    if (!any) {
        no_use_boxes_msg();
        return false;
    }
    opt(show_boundaries) = 1;
    apply_or_arm(dialog,
                 {apply_boundary_tool, "Click individual locations to apply boundary conditions",
                  edit_boundary, true},
                 [] {
                     // The edit raises table_full when it could not store every condition; the
                     // error dialog then shows once for the whole selection.
                     int table_full = 0;
                     apply_boundary_tool_to_selected(&table_full);
                     if (table_full) {
                         pending_error = error_table_full;
                         show_error_dialog();
                     }
                 });
    return true;
}

// --- the joint-load tool --------------------------------------------------------------------

constexpr int joint_load_codes[] = {'X', 'Y', 'z'};

void joint_load_init(HWND dialog)
{
    // 'D' picks the displacement radio and any other kind picks the load radio. The unit text
    // lists force and moment units for loads and deflection units and radians for displacements.
    CheckRadioButton(dialog, id_load_kind, id_displacement_kind,
                     joint_load_tool.kind == 'D' ? id_displacement_kind : id_load_kind);
    fill_combo(dialog, id_direction, {"X", "Y", "Moment"},
               code_index(joint_load_codes, joint_load_tool.dir));
    set_number(dialog, id_magnitude, joint_load_tool.value, true);
    set_unit_text(dialog, id_magnitude_unit, "L:%s,%s  D:%s,rad", units_labels[ul_force],
                  units_labels[ul_moment], units_labels[ul_deflection]);
}

bool joint_load_apply(HWND dialog)
{
    push_undo_state();
    joint_load_tool.kind = checked(dialog, id_displacement_kind) ? 'D' : 'L';
    // No direction chosen gives 'X'.
    joint_load_tool.dir = chosen_code(dialog, joint_load_codes, 'X');
    joint_load_tool.value = field_number(dialog, id_magnitude);
    opt(show_loads) = 1;
    opt(show_joint_loads) = 1;
    apply_or_arm(dialog,
                 {apply_joint_load_tool, "Click individual joints to apply joint loads", edit_joint_load, true},
                 [] { apply_joint_load_to_selected(); });
    return true;
}

// --- the member load tools ------------------------------------------------------------------

constexpr int point_load_codes[] = {'X', 'Y', 'x', 'y', 127};
// Combo entries map to these codes by position, in the same order as the lists the init functions
// build.
constexpr int dist_load_codes[] = {'X', 'Y', 'x', 'y', 'L', 'V'};

void set_location(HWND dialog, int id, double location, bool zero_empty)
{
    char text[64];
    format_load_location(location, text, sizeof text);
    // Without zero_empty, the zero text from format_load_location is replaced by "0".
    if (location == 0 && !zero_empty)
        std::snprintf(text, sizeof text, "0");
    SetDlgItemText(dialog, id, text);
}

// The location of a field; false (error_percentage shown) for a percentage outside 0..100.
bool read_location(HWND dialog, int id, bool entry_text, double* location)
{
    const std::string text = field_text(dialog, id);
    if (parse_load_location(text.c_str(), location))
        return true;
    pending_error = error_percentage;
    // The point-load tool copies the bad text into error_entry_text for the error dialog. The
    // distributed-load tool reads two fields and leaves it unset.
    if (entry_text)
        std::snprintf(error_entry_text, sizeof error_entry_text, "%s", text.c_str());
    show_error_dialog();
    return false;
}

void point_load_init(HWND dialog)
{
    fill_combo(dialog, id_direction, {"X", "Y", "x", "y", "Moment"},
               code_index(point_load_codes, point_load_tool.dir));
    set_number(dialog, id_magnitude, point_load_tool.value, true);
    set_unit_text(dialog, id_magnitude_unit, "%s,%s", units_labels[ul_force],
                  units_labels[ul_moment]);
    set_location(dialog, id_location, point_load_tool.location, true);
    set_unit_text(dialog, id_location_unit, "%s", units_labels[ul_length]);
}

void member_skipped(int member, void*)
{
    // beam_label text is a fixed-width field. The copy takes all but its last byte, c_str() cuts
    // at the first null, and the loop trims trailing spaces: "M7   " becomes "M7".
    std::string label(beam_label[member].text, sizeof beam_label[member].text - 1);
    label = label.c_str();
    while (!label.empty() && label.back() == ' ')
        label.pop_back();
    char text[120];
    std::snprintf(text, sizeof text, "Load location exceeds length for member %s, member skipped",
                  label.c_str());
    // apply_point_load_to_selected calls this once for each member it skips, so each gets its own
    // message.
    MessageBox(mdi_client_hwnd, text, "", MB_ICONINFORMATION);
}

bool point_load_apply(HWND dialog)
{
    push_undo_state();
    // No direction chosen gives 'y'.
    point_load_tool.dir = chosen_code(dialog, point_load_codes, 'y');
    point_load_tool.value = field_number(dialog, id_magnitude);
    double location = 0;
    // A bad location returns before the location is stored, but dir and value are already set.
    if (!read_location(dialog, id_location, true, &location))
        return false;
    point_load_tool.location = location;
    opt(show_loads) = 1;
    opt(show_point_loads) = 1;
    apply_or_arm(dialog,
                 {apply_point_load_tool, "Click individual members to apply point loads",
                  edit_point_load, false},
                 [] { apply_point_load_to_selected(member_skipped, nullptr); });
    return true;
}

// While set, the end magnitude follows what is typed as the start magnitude.
bool end_follows_start = false;

void dist_load_init(HWND dialog)
{
    const dist_load_tool_rec& t = dist_load_tool;
    // The link starts only when the stored start and end magnitudes are equal. It is set before
    // the fields are filled, because filling the start field can raise a change that copies its
    // text to the end field; the end field is written with its own value next.
    end_follows_start = t.w_start == t.w_end;
    fill_combo(dialog, id_direction, {"X", "Y", "x", "y", "L", "V"},
               code_index(dist_load_codes, t.dir));
    set_number(dialog, id_w_start, t.w_start, false);
    set_number(dialog, id_w_end, t.w_end, false);
    set_location(dialog, id_x_start, t.x_start, false);
    set_location(dialog, id_x_end, t.x_end, false);
    // Ids 3946 to 3949. The two magnitudes get the linear-force and temperature labels, and the
    // two locations get the length label, with the extra argument unused.
    for (int k = 0; k < 4; ++k)
        set_unit_text(dialog, id_w_start_unit + k, k < 2 ? "%s, %s" : "%s",
                      k < 2 ? units_labels[ul_linear_force] : units_labels[ul_length],
                      units_labels[ul_temperature]);
}

void dist_load_edit_changed(HWND dialog, int id)
{
    if (!end_follows_start)
        return;
    // Typing in the start field copies its text to the end field. A change that copy raises on the
    // end field finds equal numbers, so the link holds. Only an end entry with a different number
    // breaks it, until the next init.
    if (id == id_w_start)
        SetDlgItemText(dialog, id_w_end, field_text(dialog, id_w_start).c_str());
    else if (id == id_w_end && field_number(dialog, id_w_end) != field_number(dialog, id_w_start))
        end_follows_start = false;
}

bool dist_load_apply(HWND dialog)
{
    push_undo_state();
    dist_load_tool_rec& t = dist_load_tool;
    // No direction chosen keeps the previous direction.
    t.dir = chosen_code(dialog, dist_load_codes, t.dir);
    t.w_start = field_number(dialog, id_w_start);
    t.w_end = field_number(dialog, id_w_end);
    double x_start = 0, x_end = 0;
    // Both locations must parse before either is stored, but direction and magnitudes are already
    // set.
    if (!read_location(dialog, id_x_start, false, &x_start) ||
        !read_location(dialog, id_x_end, false, &x_end))
        return false;
    t.x_start = x_start;
    t.x_end = x_end;
    opt(show_loads) = 1;
    opt(show_dist_loads) = 1;
    apply_or_arm(dialog,
                 {apply_dist_load_tool, "Click individual members to apply distributed loads",
                  edit_dist_load, false},
                 [] { apply_dist_load_to_selected(); });
    return true;
}

// --- the delete tool ------------------------------------------------------------------------

void delete_init(HWND dialog)
{
    for (int k = 0; k < delete_criteria; ++k)
        check(dialog, delete_box_ids[k], delete_tool.criteria[k]);
    // The mode radio follows delete_by_criteria first, then loads_by_click.
    const int mode = delete_by_criteria ? id_by_criteria
                     : delete_tool.loads_by_click ? id_loads_by_click
                                                  : id_items_by_click;
    for (int id : {id_by_criteria, id_items_by_click, id_loads_by_click})
        check(dialog, id, id == mode);
}

bool delete_apply(HWND dialog)
{
    matrix_current = 0;
    bool any = false;
    // Criteria are read and stored even when a click mode is chosen.
    for (int k = 0; k < delete_criteria; ++k) {
        delete_tool.criteria[k] = checked(dialog, delete_box_ids[k]);
        any = any || delete_tool.criteria[k];
    }
    // By criteria: an immediate deletion under a wait cursor, with an undo state before it and a
    // redraw after, and with any click mode cancelled.
    if (checked(dialog, id_by_criteria)) {
        if (!any) {
            no_use_boxes_msg();
            return false;
        }
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        push_undo_state();
        delete_by_criteria = 1;
        delete_tool.loads_by_click = 0;
        pGP->edit_mode = edit_none;
        delete_by_tool_criteria();
        model_saved = 0;
        refresh_after_edit();
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    } else {
        const bool loads = checked(dialog, id_loads_by_click);
        delete_by_criteria = 0;
        delete_tool.loads_by_click = loads;
        set_status_text(0, loads ? "Click on items to delete the displayed loads applied to them"
                                 : "Click on individual items to delete them");
        pGP->edit_mode = loads ? edit_delete_loads : edit_delete;
    }
    return true;
}

// --- the shared frame of the modeless tools -------------------------------------------------

void tool_init(HWND dialog, int kind)
{
    // The kind is stored first, because filling edit fields during the per-tool init can raise
    // change commands that tool_command routes by this kind.
    SetWindowLongPtr(dialog, GWL_USERDATA, LONG_PTR(kind));
    place_tool_dialog(dialog);
    check(dialog, id_keep_open, *keep_open_of(kind));
    const int slot = tool_table[kind].apply_slot;
    // The delete tool has slot -1 and no apply-all radios.
    if (slot >= 0)
        CheckRadioButton(dialog, id_apply_all, id_by_clicking,
                         tool_apply_all[slot] ? id_apply_all : id_by_clicking);
    switch (kind) {
    case tool_member: mod_beam_init(dialog); break;
    case tool_boundary: boundary_init(dialog); break;
    case tool_joint_load: joint_load_init(dialog); break;
    case tool_point_load: point_load_init(dialog); break;
    case tool_dist_load: dist_load_init(dialog); break;
    default: delete_init(dialog); break;
    }
}

bool tool_apply(HWND dialog, int kind)
{
    // Without a current view record nothing is applied and the dialog stays open.
    if (!pGP)
        return false;
    switch (kind) {
    case tool_member: return mod_beam_apply(dialog);
    case tool_boundary: return boundary_apply(dialog);
    case tool_joint_load: return joint_load_apply(dialog);
    case tool_point_load: return point_load_apply(dialog);
    case tool_dist_load: return dist_load_apply(dialog);
    default: return delete_apply(dialog);
    }
}

void tool_close(HWND dialog, int kind)
{
    // Close cancels any armed click mode. The boundary and joint-load tools also drop the drag-box
    // mode their Apply may have set.
    if (pGP) {
        pGP->edit_mode = edit_none;
        if (tool_table[kind].clears_box_mode)
            pGP->edit_box = 0;
    }
    DestroyWindow(dialog);
}

INT_PTR tool_command(HWND dialog, int id, int code)
{
    const int kind = dialog_kind(dialog);
    switch (id) {
    case id_apply:
        // A failed Apply leaves the dialog open and the keep-open box unread. After a successful
        // one the box is remembered. With it cleared the dialog closes, but any armed click mode
        // stays in force.
        if (!tool_apply(dialog, kind))
            return TRUE;
        *keep_open_of(kind) = checked(dialog, id_keep_open);
        if (!*keep_open_of(kind))
            DestroyWindow(dialog);
        return TRUE;
    case id_close: tool_close(dialog, kind); return TRUE;
    case id_help: WinHelp(dialog, help_path, HELP_CONTEXT, DWORD(tool_table[kind].help_context)); return TRUE;
    default: break;
    }
    // The two end Use? boxes act as one.
    if (kind == tool_member && (id == id_use_i_end || id == id_use_j_end)) {
        const bool on = checked(dialog, id);
        check(dialog, id == id_use_i_end ? id_use_j_end : id_use_i_end, on);
        return TRUE;
    }
    // id_free to id_roll are consecutive, so this range covers exactly the four preset buttons.
    if (kind == tool_boundary && id >= id_free && id <= id_roll) {
        boundary_preset(dialog, id);
        return TRUE;
    }
    if (kind == tool_delete &&
        (id == id_by_criteria || id == id_items_by_click || id == id_loads_by_click)) {
        // The three modes form one choice, though the criteria boxes stand between them.
        for (int mode : {id_by_criteria, id_items_by_click, id_loads_by_click})
            check(dialog, mode, mode == id);
        return TRUE;
    }
    // Only EN_CHANGE from the two magnitude edits drives the start-to-end link.
    if (kind == tool_dist_load && code == EN_CHANGE && (id == id_w_start || id == id_w_end)) {
        dist_load_edit_changed(dialog, id);
        return TRUE;
    }
    // FALSE hands other commands to the dialog manager's default handling.
    return FALSE;
}

int tool_kind_of(int command)
{
    // An unlisted command gives -1.
    for (int k = 0; k < int(std::size(tool_table)); ++k)
        if (tool_table[k].command == command)
            return k;
    return -1;
}

} // namespace

HWND open_tool_dialog(HWND tools, int id)
{
    const int kind = tool_kind_of(id);
    if (kind < 0)
        return nullptr;
    // The boundary, joint-load and delete tools are owned by the main frame, the others by the
    // tools strip. The kind travels as the creation parameter to tool_init.
    HWND owner = tool_table[kind].frame_owner ? frame_hwnd : tools;
    // run_tool_command destroys any earlier tool before calling here, so this shared handle names
    // at most one open tool.
    edit_dialog_hwnd =
        CreateDialogParam(app_instance, tool_table[kind].tpl, owner, tool_dlg_proc, LPARAM(kind));
    return edit_dialog_hwnd;
}

INT_PTR run_draw_member_dialog(HWND tools)
{
    // Modal: it returns IDOK when draw_beam_ok ends it and 0 on Cancel.
    return DialogBoxParam(app_instance, "DRAWBEAMDLG", tools, draw_beam_dlg_proc, 0);
}

INT_PTR draw_beam_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: draw_beam_init(dialog); return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: draw_beam_ok(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case id_help: WinHelp(dialog, help_path, HELP_CONTEXT, 200); return TRUE;
        default: return FALSE;
        }
    case WM_HELP: show_control_help(lParam); return TRUE;
    default:
        // WM_CTLCOLOR messages get the tools' text colours.
        if (is_ctlcolor_message(message))
            return tool_colours(wParam, lParam);
        return FALSE;
    }
}

INT_PTR tool_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // lParam is the kind that open_tool_dialog passed.
    case WM_INITDIALOG: tool_init(dialog, int(lParam)); return TRUE;
    // LOWORD is the control id and HIWORD the notification code.
    case WM_COMMAND: return tool_command(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_HELP: show_control_help(lParam); return TRUE;
    case WM_DESTROY:
        // The shared handle is cleared only while it still names this dialog, so destroying an
        // older dialog cannot forget a newer one.
        if (edit_dialog_hwnd == dialog)
            edit_dialog_hwnd = nullptr;
        return FALSE;
    default:
        if (is_ctlcolor_message(message))
            return tool_colours(wParam, lParam);
        return FALSE;
    }
}
