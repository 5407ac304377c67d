/*
 * Applies the view's select, unselect, invert and lock commands to every joint's and member's
 * selection byte, and arms the box, line and polygon modes. It also stores and restores selection
 * states in the sel_bits words of the joint and member records. Every walk goes through
 * each_selection_item, which visits joints first and then members, passing each item's byte and
 * word together. Deleting a state closes the gap both in the description list and in every item's
 * bits. The last function turns the view's selection into listed flags on the result rows.
 */
#include "views/selection_states.h"

#include "model/entry_rules.h"
#include "model/records.h"
#include "model/results.h"
#include "model/text_copy.h"
#include "views/plot_params.h"

#include <cstdio>
#include <string>

namespace {

// Bits of a selection byte; an item with locked set is left out of the select, invert and listed
// tests.
constexpr uint8_t selected = 0x01, locked = 0x02;

// change(selection byte, sel_bits) answers the new sel_bits (the member records are packed, so
// their words are handed over by value).
template <typename Change>
void each_selection_item(Change change)
{
    // The word the callback returns is written back to the record, so a callback must return the
    // old word to leave it unchanged.
    plot_params& p = *pGP;
    for (int j = 0; j < joint_count; ++j)
        joint_data[j].sel_bits = change(p.joint_sel[j], joint_data[j].sel_bits);
    for (int m = 0; m < member_count; ++m)
        bm_data[m].sel_bits = change(p.member_sel[m], bm_data[m].sel_bits);
}

template <typename Change>
void each_selection_byte(Change change)
{
    // Wraps a byte-only change so that every sel_bits word is returned untouched.
    each_selection_item([&](uint8_t& sel, int32_t bits) {
        change(sel);
        return bits;
    });
}

void clear_selection_modes()
{
    plot_params& p = *pGP;
    p.box_select_mode = p.line_select_mode = p.poly_select_mode = 0;
    p.select_cmd = 0;
}

bool item_listed(uint8_t sel)
{
    // Listed means selected and not locked.
    return (sel & selected) && !(sel & locked);
}

} // namespace

void select_all_items()
{
    clear_selection_modes();
    each_selection_byte([](uint8_t& sel) {
        // Locked items are not selected by Select All.
        if (!(sel & (selected | locked)))
            sel |= selected;
    });
}

void unselect_all_items()
{
    clear_selection_modes();
    each_selection_byte([](uint8_t& sel) { sel &= uint8_t(~selected); });
}

void invert_selection()
{
    clear_selection_modes();
    each_selection_byte([](uint8_t& sel) {
        // Locked items keep their state.
        if (!(sel & locked))
            sel ^= selected;
    });
}

void toggle_selection_lock()
{
    clear_selection_modes();
    plot_params& p = *pGP;
    // While locked, one call unlocks every item. Otherwise every item that is neither selected nor
    // locked gets locked, so the selected ones stay free.
    if (p.sel_lock == 1) {
        each_selection_byte([](uint8_t& sel) { sel &= uint8_t(~locked); });
        p.sel_lock = 0;
        return;
    }
    each_selection_byte([](uint8_t& sel) {
        if (!(sel & (selected | locked)))
            sel |= locked;
    });
    p.sel_lock = 1;
}

int arm_selection_command(int cmd)
{
    plot_params& p = *pGP;
    // Repeating the armed command disarms everything and answers 1.
    if (p.select_cmd == cmd) {
        p.box_select_mode = p.line_select_mode = p.poly_select_mode = 0;
        p.select_cmd = 0;
        return 1;
    }
    p.box_select_mode = p.line_select_mode = p.poly_select_mode = 0;
    // Any command outside 5702 to 5705 arms line mode, for example 5707.
    if (cmd == 5702 || cmd == 5703)
        p.box_select_mode = 1;
    else if (cmd == 5704 || cmd == 5705)
        p.poly_select_mode = 1;
    else
        p.line_select_mode = 1;
    p.select_cmd = cmd;
    return 0;
}

int save_selection_state(const char* description)
{
    if (saved_sel_count >= max_saved_sel)
        return 0;
    const int k = saved_sel_count;
    // The model file holds a description on one line.
    std::string typed = description ? description : "";
    // Control bytes are removed from a copy, so the caller's text is left untouched.
    drop_control_bytes(typed.data());
    // Pads with blanks, or cuts, to exactly 200 characters.
    std::snprintf(saved_sel_desc[k], saved_sel_desc_size, "%-200.200s", typed.c_str());
    // For k = 3 the pair is bit 3 and bit 19. The pair is cleared first, so stale bits in that
    // slot do not survive.
    const uint32_t unselected_bit = 1u << k, locked_bit = 1u << (16 + k);
    each_selection_item([&](uint8_t& sel, int32_t bits) {
        uint32_t b = uint32_t(bits) & ~(unselected_bit | locked_bit);
        if (!(sel & selected)) {
            b |= unselected_bit;
            // A lock is recorded only for unselected items.
            if (sel & locked)
                b |= locked_bit;
        }
        return int32_t(b);
    });
    ++saved_sel_count;
    model_saved = 0;
    return 1;
}

int retrieve_selection_state(int k)
{
    if (k < 0 || k >= saved_sel_count)
        return 0;
    plot_params& p = *pGP;
    const int before = p.sel_lock;
    p.sel_lock = 0;
    // Every item starts selected; a set bit k unselects it, and a set bit 16 + k locks it and
    // turns sel_lock on.
    each_selection_item([&](uint8_t& sel, int32_t bits) {
        sel = selected;
        if (uint32_t(bits) & (1u << k))
            sel &= uint8_t(~selected);
        if (uint32_t(bits) & (1u << (16 + k))) {
            sel |= locked;
            p.sel_lock = 1;
        }
        return bits;
    });
    return p.sel_lock != before ? 1 : 0;
}

// Each 16-bit half loses bit k, and its higher bits move down one. Example: k = 2 and half 0b10111
// (bits 0, 1, 2, 4); the low bits 0b11 stay and bit 4 becomes bit 3, giving 0b1011.
int32_t sel_bits_without_state(int32_t bits, int k)
{
    auto drop = [k](uint32_t group) {
        const uint32_t below = (1u << k) - 1;
        // The mask leaves bit 15, the slot freed at the top, clear.
        return ((group & below) | ((group >> 1) & ~below)) & 0x7fffu;
    };
    const uint32_t b = uint32_t(bits);
    return int32_t(drop(b & 0xffffu) | (drop(b >> 16) << 16));
}

void delete_selection_state(int k)
{
    if (k < 0 || k >= saved_sel_count)
        return;
    // Descriptions above k move down one slot, and the freed last slot is emptied.
    for (int s = k; s + 1 < saved_sel_count; ++s)
        copy_text(saved_sel_desc[s], saved_sel_desc_size, saved_sel_desc[s + 1]);
    --saved_sel_count;
    saved_sel_desc[saved_sel_count][0] = '\0';
    each_selection_item([k](uint8_t&, int32_t bits) { return sel_bits_without_state(bits, k); });
    model_saved = 0;
}

void exclude_unselected_results()
{
    if (!results_present)
        return;
    const plot_params& p = *pGP;
    // Deflection rows hold a 0-based joint index, while reaction rows hold a 1-based one, hence
    // the minus one below. Indices out of range are never listed.
    auto joint_listed = [&](int j) { return j >= 0 && j < joint_count && item_listed(p.joint_sel[j]); };
    if (deflect_results)
        for (int i = 0; i < joint_count; ++i)
            deflect_results[i].listed = joint_listed(deflect_results[i].joint) ? 1 : 0;
    if (react_results && react_count > 0) {
        bool every_row = true;
        // The last reaction row is the totals row, listed only when every other row is.
        for (int i = 0; i + 1 < react_count; ++i) {
            react_rec& r = react_results[i];
            r.listed = joint_listed(r.joint - 1) ? 1 : 0;
            every_row = every_row && r.listed == 1;
        }
        react_results[react_count - 1].listed = every_row ? 1 : 0;
    }
    // A member is listed only when it is also active and flagged as having results.
    auto member_listed = [&](int m) {
        return m >= 0 && m < member_count && item_listed(p.member_sel[m]) &&
               (bm_data[m].flags & bmf_active) && (bm_data[m].flags & bmf_results);
    };
    // Each member has result_points consecutive rows, and only the first row of each block gets
    // the flag.
    for (int start = 0; start < member_count * result_points; start += result_points) {
        if (force_results)
            force_results[start].listed = member_listed(force_results[start].member) ? 1 : 0;
        if (disp_results)
            disp_results[start].listed = member_listed(disp_results[start].member) ? 1 : 0;
    }
}
