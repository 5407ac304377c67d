/*
 * Builds the text of one results-browser cell from the results arrays. browser_cell_text presets
 * "No Val", then hands joint browsers (deflections, reactions) to joint_text and member browsers
 * (member forces, member deflections) to member_text. These find the row's record through
 * browser_joint_record or browser_member_record and overwrite the text only for a column they
 * know. Trailing blanks are trimmed at the end, and every write is bounded by browser_text_size.
 */
#include "sheets/browser_text.h"

#include "model/codes.h"
#include "model/format.h"
#include "model/records.h"
#include "model/results.h"
#include "model/sheet_ids.h"
#include "sheets/browser_desc.h"

#include <cstdio>
#include <cstring>

namespace {

void put(char* text, const char* value)
{
    // The value goes through "%s", so a '%' inside it is copied rather than read as a format, and
    // the result is cut to browser_text_size.
    std::snprintf(text, browser_text_size, "%s", value);
}

void put_label(char* text, const label_rec* labels, int index, int count)
{
    // Label fields are fixed-width, so "%.*s" stops at the field size even without a terminator;
    // an index outside 0..count-1 gives empty text.
    if (index >= 0 && index < count)
        std::snprintf(text, browser_text_size, "%.*s", int(sizeof labels[index].text), labels[index].text);
    else
        text[0] = '\0';
}

// A reaction component: "NC" inside the not-calculated band, "LOCKED" for a locked direction,
// "NC" for a direction the joint's governing boundary entry fixes without a computed reaction.
void reaction_text(const react_rec& r, int column, double v, char* text)
{
    // Later writes win: a locked value turns into "LOCKED", and the fixed-without-reaction check
    // runs last, so its "NC" overrides both.
    put(text, is_not_calculated(v) ? "NC" : format_result_value(v));
    if (is_locked(v))
        put(text, "LOCKED");
    // Maps columns 1, 2, 3 to boundary code slots 0, 1, 5; for example the mz column (3) checks
    // slot 5. Column 0 never reaches here.
    static const int code_slot[4] = {-1, 0, 1, 5};
    if (fixed_without_reaction(r.joint, code_slot[column]))
        put(text, "NC");
}

void joint_text(int id, int row, int column, char* text)
{
    const int i = browser_joint_record(id, row);
    // A row past the listed records leaves the preset "No Val".
    if (i < 0)
        return;
    if (id == browser_deflections) {
        const deflect_rec& d = deflect_results[i];
        switch (column) {
        // The deflection record's joint is used directly as the label index, while the reaction
        // record's joint is shifted down by one below.
        case 0: put_label(text, node_label, d.joint, joint_count); break;
        case 1: put(text, format_result_value(d.dx)); break;
        case 2: put(text, format_result_value(d.dy)); break;
        case 3: put(text, format_rotation_value(d.rz)); break;
        default: break;
        }
        return;
    }
    const react_rec& r = react_results[i];
    switch (column) {
    case 0:
        // The totals row carries totals_row_joint in place of a joint number and gets the
        // "Totals:" caption.
        if (r.joint == totals_row_joint)
            put(text, "Totals:");
        else
            put_label(text, node_label, r.joint - 1, joint_count);
        break;
    case 1: reaction_text(r, column, r.fx, text); break;
    case 2: reaction_text(r, column, r.fy, text); break;
    case 3: reaction_text(r, column, r.mz, text); break;
    default: break;
    }
}

void member_text(int id, int row, int column, char* text)
{
    int block = 0;
    int section = 0;
    const int i = browser_member_record(id, row, &block, &section);
    if (i < 0)
        return;
    if (column == 0) {
        const int member = id == browser_member_forces ? force_results[block].member : disp_results[block].member;
        // The member label appears only on the first section row of a block; the other rows of
        // that member leave column 0 empty.
        if (section == 0)
            put_label(text, beam_label, member, member_count);
        else
            text[0] = '\0';
        return;
    }
    if (column == 1) {
        // Sections are counted from 0 but shown from 1: section 0 reads "1".
        std::snprintf(text, browser_text_size, "%d", section + 1);
        return;
    }
    if (id == browser_member_forces) {
        const force_rec& f = force_results[i];
        switch (column) {
        case 2: put(text, format_result_value(f.axial)); break;
        case 3: put(text, format_result_value(f.shear_y)); break;
        case 4: put(text, format_result_value(f.moment_z)); break;
        default: break;
        }
        return;
    }
    const disp_rec& d = disp_results[i];
    switch (column) {
    case 2: put(text, format_result_value(d.dx)); break;
    case 3: put(text, format_result_value(d.dy)); break;
    // A ratio at or above ly_ratio_limit is shown as "NC" rather than as a number.
    case 4: put(text, d.ly_ratio >= ly_ratio_limit ? "NC" : format_result_value(d.ly_ratio)); break;
    default: break;
    }
}

} // namespace

void browser_cell_text(int id, int row, int column, char* text)
{
    // Preset so that an unknown id, an unlisted row or an unhandled column keeps "No Val".
    put(text, "No Val");
    if (id == browser_deflections || id == browser_reactions)
        joint_text(id, row, column, text);
    else if (id == browser_member_forces || id == browser_member_deflections)
        member_text(id, row, column, text);
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        text[--n] = '\0';
}
