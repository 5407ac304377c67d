// The model as its file stores it, with the model's state flags, and the results tables.

#include "tools/drive/dumps.h"
#include "tools/drive/json.h"

#include "engine/results_json.h"
#include "model/records.h"
#include "model/units.h"
#include "model/view_records.h"

namespace drive {

namespace {

// Floating-point values go through json_number and integer values through std::to_string; the
// caller supplies the count.
template <typename T>
std::string numbers(const T* values, int count)
{
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k) {
        if constexpr (std::is_floating_point_v<T>)
            out.push_back(json_number(values[k]));
        else
            out.push_back(std::to_string(values[k]));
    }
    return json_array(out);
}

// node_label and joint_data are indexed together, one entry per joint up to joint_count.
std::string joints()
{
    std::vector<std::string> out;
    for (int k = 0; k < joint_count; ++k)
        out.push_back(json_fields()
                          .text("label", label_text(node_label[k]))
                          .number("x", joint_data[k].x)
                          .number("y", joint_data[k].y)
                          .integer("sel", joint_data[k].sel_bits)
                          .object());
    return json_array(out);
}

std::string boundaries()
{
    std::vector<std::string> out;
    for (int k = 0; k < boundary_count; ++k) {
        const boundary_rec& b = boundary_codes[k];
        // Only code and value slots 0, 1 and 5 are dumped; the other slots are left out.
        const int codes[] = {b.code[0], b.code[1], b.code[5]};
        const double values[] = {b.value[0], b.value[1], b.value[5]};
        out.push_back(json_fields()
                          .integer("joint", b.joint)
                          .raw("codes", numbers(codes, 3))
                          .raw("values", numbers(values, 3))
                          .object());
    }
    return json_array(out);
}

// Members are dumped in storage order; i and j hold joint numbers as the records store them.
std::string members()
{
    std::vector<std::string> out;
    for (int k = 0; k < member_count; ++k) {
        const bm_rec& m = bm_data[k];
        out.push_back(json_fields()
                          .text("label", label_text(beam_label[k]))
                          .integer("flags", m.flags)
                          .integer("i", m.i_joint)
                          .integer("j", m.j_joint)
                          .integer("releases", m.releases)
                          .number("area", m.area)
                          .number("inertia", m.inertia)
                          .number("modulus", m.modulus)
                          .integer("sel", m.sel_bits)
                          .object());
    }
    return json_array(out);
}

// Builds the three load tables in one pass each; every array's length equals the count that
// dump_model also reports under counts.
std::string loads()
{
    std::vector<std::string> joint_loads, point_loads, dist_loads;
    for (int k = 0; k < node_load_count; ++k) {
        const node_load_rec& l = all_node_loads[k];
        joint_loads.push_back(json_fields()
                                  .integer("joint", l.joint)
                                  .integer("kind", l.kind)
                                  .integer("dir", l.dir)
                                  .number("value", l.value)
                                  .object());
    }
    for (int k = 0; k < point_load_count; ++k) {
        const point_load_rec& l = all_point_loads[k];
        point_loads.push_back(json_fields()
                                  .integer("member", l.member)
                                  .integer("dir", l.dir)
                                  .number("value", l.value)
                                  .number("location", l.location)
                                  .object());
    }
    for (int k = 0; k < dist_load_count; ++k) {
        const dist_load_rec& l = all_direct_dist_loads[k];
        dist_loads.push_back(json_fields()
                                 .integer("member", l.member)
                                 .integer("dir", l.dir)
                                 .number("w_start", l.w_start)
                                 .number("w_end", l.w_end)
                                 .number("x_start", l.x_start)
                                 .number("x_end", l.x_end)
                                 .object());
    }
    return json_fields()
        .raw("joint_loads", json_array(joint_loads))
        .raw("point_loads", json_array(point_loads))
        .raw("dist_loads", json_array(dist_loads))
        .fields();
}

// Saved selections give only their descriptions. Each saved view gives its description with its
// ints and reals at their full array sizes, and its plot options up to plot_opt_count.
std::string saved_states()
{
    std::vector<std::string> selections, views;
    for (int k = 0; k < saved_sel_count; ++k)
        selections.push_back(json_text(saved_sel_desc[k]));
    for (int k = 0; k < saved_view_count; ++k) {
        const saved_view_rec& v = saved_views[k];
        views.push_back(json_fields()
                            .text("description", saved_view_desc[k])
                            .raw("ints", numbers(v.ints, int(std::size(v.ints))))
                            .raw("reals", numbers(v.reals, int(std::size(v.reals))))
                            .number("len_factor", v.view_len_factor)
                            .raw("plot_opt", numbers(v.plot_opt, plot_opt_count))
                            .object());
    }
    return json_fields()
        .raw("saved_selections", json_array(selections))
        .raw("saved_views", json_array(views))
        .fields();
}

// The labels cover the whole units_labels table, while chosen has unit_categories entries.
std::string units()
{
    std::vector<std::string> labels;
    for (const auto& label : units_labels)
        labels.push_back(json_text(label));
    return json_fields()
        .integer("consistent_units", consistent_units)
        .raw("chosen", numbers(units_chosen, unit_categories))
        .raw("labels", json_array(labels))
        .fields();
}

} // namespace

// The counts are gathered into an object of their own, which becomes the counts field.
std::string dump_model()
{
    const json_fields counts = json_fields()
                                   .integer("joints", joint_count)
                                   .integer("members", member_count)
                                   .integer("boundaries", boundary_count)
                                   .integer("joint_loads", node_load_count)
                                   .integer("point_loads", point_load_count)
                                   .integer("dist_loads", dist_load_count);
    // units(), loads() and saved_states() answer bare fields, so they are wrapped in braces here;
    // joints(), boundaries() and members() already answer arrays.
    return json_fields()
        .text("title", model_title)
        .text("designer", model_designer)
        .text("notes", model_notes)
        .raw("counts", counts.object())
        .integer("sections", num_sections)
        .raw("units", "{" + units() + "}")
        .raw("joints", joints())
        .raw("boundaries", boundaries())
        .raw("members", members())
        .raw("loads", "{" + loads() + "}")
        .raw("saved", "{" + saved_states() + "}")
        .integer("model_saved", model_saved)
        .integer("matrix_current", matrix_current)
        .integer("results_present", results_present)
        .fields();
}

// The error is the one observe_modal recorded when the analysis showed its error dialog, or 0 when
// the last analysis showed none.
std::string dump_results()
{
    std::string argument;
    const int error = last_solve_error(&argument);
    return results_json_fields(error, argument.c_str());
}

} // namespace drive
