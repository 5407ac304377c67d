/*
 * Relabels joints or members as a prefix plus a running number, and rounds joint coordinates. It
 * also keeps each Model View's unselected joints and members by label across a model reload.
 * save_view_unselect_lists stores, per view, the label and selection byte of every unselected
 * item, keyed by the view's joint selection table. restore_view_unselect_lists marks everything
 * selected again and puts each saved byte back on every item whose label matches. The save must
 * come before the restore, which empties the store.
 */
#include "shell/relabel.h"

#include "model/edit.h"
#include "model/entry_rules.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <vector>

namespace {

constexpr int prefix_cut = 12;

struct unselect_entry {
    char label[label_width + 1];
    unsigned char sel;
};

struct unselect_lists {
    std::vector<unselect_entry> joints;
    std::vector<unselect_entry> members;
};

// The lists of each view, by the view's joint selection table, from the save to the restore.
std::map<const unsigned char*, unselect_lists>& saved_lists()
{
    static std::map<const unsigned char*, unselect_lists> lists;
    return lists;
}

void save_unselected(const unsigned char* sel, const label_rec* labels, int count, int table_size,
                     std::vector<unselect_entry>& out, const char* list_name)
{
    out.clear();
    try {
        // An allocation failure is reported to alloc_failure under the list's name.
        out.reserve(std::size_t(count));
    } catch (const std::bad_alloc&) {
        alloc_failure(list_name);
    }
    // Never reads past the view's table size, even if count is larger.
    for (int i = 0; i < count && i < table_size; ++i) {
        if (sel[i] & sel_selected)
            continue;
        unselect_entry entry{};
        // Copies the full label_width + 1 bytes, including the terminator, so the later strcmp
        // compares whole labels.
        std::memcpy(entry.label, labels[i].text, sizeof entry.label);
        entry.sel = sel[i];
        out.push_back(entry);
    }
}

void restore_unselected(unsigned char* sel, const label_rec* labels, int count, int table_size,
                        const std::vector<unselect_entry>& saved)
{
    // Every item, including new ones, starts out selected. Only items whose labels match a saved
    // entry get their old byte back, and duplicate labels all receive it.
    std::memset(sel, sel_selected, std::size_t(table_size));
    for (const unselect_entry& entry : saved)
        for (int i = 0; i < count && i < table_size; ++i)
            if (std::strcmp(labels[i].text, entry.label) == 0)
                sel[i] = entry.sel;
}

void save_unselect_lists_enum_proc(unsigned char* joint_sel, unsigned char* member_sel, const void*)
{
    unselect_lists& lists = saved_lists()[joint_sel];
    save_unselected(joint_sel, node_label, joint_count, max_joints, lists.joints,
                    "joint_unselect_list");
    save_unselected(member_sel, beam_label, member_count, max_members, lists.members,
                    "member_unselect_list");
}

void restore_unselect_lists_enum_proc(unsigned char* joint_sel, unsigned char* member_sel,
                                      const void*)
{
    auto found = saved_lists().find(joint_sel);
    // A view that had nothing saved gets an empty list, so all of its items end up selected.
    static const unselect_lists none;
    const unselect_lists& lists = found == saved_lists().end() ? none : found->second;
    restore_unselected(joint_sel, node_label, joint_count, max_joints, lists.joints);
    restore_unselected(member_sel, beam_label, member_count, max_members, lists.members);
}

} // namespace

std::string relabel_prefix(const char* typed)
{
    std::string prefix;
    const std::size_t n = std::strlen(typed);
    // Only the first 12 bytes typed are examined, and blanks among them are dropped. For example,
    // "my joints 12345" becomes "MYJOINTS12".
    for (std::size_t i = 0; i < n && i < prefix_cut; ++i) {
        const auto c = static_cast<unsigned char>(typed[i]);
        // A blank or a control character would split the label in the model file.
        if (c == ' ' || is_control_byte(c))
            continue;
        prefix += char(std::toupper(c));
    }
    return prefix;
}

void relabel_items(label_rec* labels, int count, const std::string& prefix)
{
    for (int i = 0; i < count; ++i) {
        char text[64];
        // The number counts from 1: prefix "J" gives "J1", "J2", and so on.
        std::snprintf(text, sizeof text, "%s%d", prefix.c_str(), i + 1);
        // "%-20.20s" pads with blanks or cuts to exactly 20 characters, which are then bounded by
        // the label's own size.
        std::snprintf(labels[i].text, sizeof labels[i].text, "%-20.20s", text);
    }
}

void round_joint_coordinates(int decimals)
{
    // Any value other than 1 or 2 rounds to 3 decimals.
    const char* format = decimals == 1 ? "%40.1f" : decimals == 2 ? "%40.2f" : "%40.3f";
    // Large enough for any double written with these formats.
    char text[400];
    for (int i = 0; i < joint_count; ++i)
        for (double* value : {&joint_data[i].x, &joint_data[i].y, &joint_data[i].z}) {
            std::snprintf(text, sizeof text, format, *value);
            *value = std::strtod(text, nullptr);
        }
}

void save_view_unselect_lists()
{
    saved_lists().clear();
    for_each_view_selection(save_unselect_lists_enum_proc, nullptr);
}

void restore_view_unselect_lists()
{
    for_each_view_selection(restore_unselect_lists_enum_proc, nullptr);
    saved_lists().clear();
}
