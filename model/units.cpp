/*
 * Keeps the chosen unit of each category, the conversion factors and the labels that follow from
 * those choices, and converts the stored model and its results when the choice changes. Each
 * factor counts how many base units one chosen unit holds; the base units are inches, kips and
 * ksi. accept_units_selection (or the undo reload) first copies the old indices and factors into
 * prev_unit_indices and prev_unit_factors and then calls apply_units_change. That call runs
 * set_units to fill units_factors and units_labels, and only after that divides old factors by new
 * ones to scale joints, members, boundaries, loads and results.
 */
#include "model/units.h"

#include "model/records.h"
#include "model/results.h"
#include "model/text_copy.h"
#include "model/ui_calls.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

int units_chosen[unit_categories];
// 1 while consistent units are in force: set_units then makes every factor 1 and every label
// "con", whatever units_chosen holds.
int consistent_units = 0;
// Starts at 1 in every slot, so a factor that set_units never sets converts nothing by accident.
double units_factors[unit_factor_slots] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
char units_labels[unit_label_slots][unit_label_size];
// The indices and factors in force before the last change; conversion_ratio compares them with the
// current ones. An index of -1 forces that category to convert.
int prev_unit_indices[unit_categories];
double prev_unit_factors[unit_factor_slots];
// Cleared by each accept_units_selection.
int units_extra_flag = 0;

namespace {

// Base constants; every metric factor is derived from them.
constexpr double meter = 1000.0 / 25.4; // inches
// Every metric unit is derived from meter and the force constants, so each pair of units keeps the
// same exact ratio in every category.
constexpr double cm = meter / 100;
constexpr double mm = meter / 1000;
constexpr double foot = 12.0;
constexpr double kn = 0.2248099;    // kips
constexpr double newton = kn / 1000;
constexpr double mt = 2.204623;     // kips
constexpr double kg = 0.002204623;  // kips
constexpr double lb = 0.001;
constexpr double mpa = 0.145038355084;   // ksi
constexpr double kg_mm2 = 1.42233457468; // ksi

// Each list gives a unit's dialog text, its short label and its factor. The position in the list
// is the index that units_chosen stores and that the metric preset names.
constexpr unit_choice length_units[] = {
    {"feet", "ft", foot},
    {"inches", "in", 1},
    {"meters", "m", meter},
    {"centimeters", "cm", cm},
    {"millimeters", "mm", mm},
};

// Section dimension and deflection share these.
constexpr unit_choice small_length_units[] = {
    {"inches", "in", 1},
    {"centimeters", "cm", cm},
    {"millimeters", "mm", mm},
};

constexpr unit_choice modulus_units[] = {
    {"ksi", "ksi", 1},
    {"psi", "psi", 0.001},
    {"MPa", "MPa", mpa},
    {"kPa", "kPa", mpa / 1000},
    {"kg/mm^2", "kg/mm^2", kg_mm2},
};

constexpr unit_choice stress_units[] = {
    {"ksi", "ksi", 1},
    {"psi", "psi", 0.001},
    {"MPa", "MPa", mpa},
    {"kPa", "kPa", mpa / 1000},
    {"Pa", "Pa", mpa / 1000000},
    {"kg/mm^2", "kg/mm^2", kg_mm2},
};

constexpr unit_choice density_units[] = {
    {"k/ft^3", "k/ft^3", 1 / (foot * foot * foot)},
    {"k/in^3", "k/in^3", 1},
    {"lb/ft^3", "lb/ft^3", lb / (foot * foot * foot)},
    {"lb/in^3", "lb/in^3", lb},
    {"mt/m^3", "mt/m^3", mt / (meter * meter * meter)},
    {"mt/cm^3", "mt/cm^3", mt / (cm * cm * cm)},
    {"mt/mm^3", "mt/mm^3", mt / (mm * mm * mm)},
    {"kg/m^3", "kg/m^3", kg / (meter * meter * meter)},
    {"kg/cm^3", "kg/cm^3", kg / (cm * cm * cm)},
    {"kg/mm^3", "kg/mm^3", kg / (mm * mm * mm)},
};

constexpr unit_choice trans_spring_units[] = {
    {"k/in", "k/in", 1},
    {"lb/in", "lb/in", lb},
    {"kN/cm", "kN/cm", kn / cm},
    {"kN/mm", "kN/mm", kn / mm},
    {"N/cm", "N/cm", newton / cm},
    {"N/mm", "N/mm", newton / mm},
    {"mt/cm", "mt/cm", mt / cm},
    {"mt/mm", "mt/mm", mt / mm},
    {"kg/cm", "kg/cm", kg / cm},
    {"kg/mm", "kg/mm", kg / mm},
};

constexpr unit_choice rot_spring_units[] = {
    {"k-ft/rad", "k-ft/rad", foot},
    {"k-in/rad", "k-in/rad", 1},
    {"kN-m/rad", "kN-m/rad", kn * meter},
    {"kN-cm/rad", "kN-cm/rad", kn * cm},
    {"kN-mm/rad", "kN-mm/rad", kn * mm},
    {"mt-m/rad", "mt-m/rad", mt * meter},
    {"mt-cm/rad", "mt-cm/rad", mt * cm},
    {"mt-mm/rad", "mt-mm/rad", mt * mm},
};

constexpr unit_choice temperature_units[] = {
    {"Fahrenheit", "F", 1},
    {"Celsius", "C", 1},
};

constexpr unit_choice force_units[] = {
    {"kips", "k", 1},
    {"lbs", "lb", lb},
    {"kN", "kN", kn},
    {"N", "N", newton},
    {"mt", "mt", mt},
    {"kg", "kg", kg},
};

constexpr unit_choice linear_force_units[] = {
    {"kips/ft", "k/ft", 1 / foot},
    {"kips/in", "k/in", 1},
    {"lbs/ft", "lb/ft", lb / foot},
    {"lbs/in", "lb/in", lb},
    {"kN/m", "kN/m", kn / meter},
    {"kN/cm", "kN/cm", kn / cm},
    {"kN/mm", "kN/mm", kn / mm},
    {"N/m", "N/m", newton / meter},
    {"N/cm", "N/cm", newton / cm},
    {"N/mm", "N/mm", newton / mm},
    {"mt/m", "mt/m", mt / meter},
    {"mt/cm", "mt/cm", mt / cm},
    {"mt/mm", "mt/mm", mt / mm},
    {"kg/m", "kg/m", kg / meter},
    {"kg/cm", "kg/cm", kg / cm},
    {"kg/mm", "kg/mm", kg / mm},
};

constexpr unit_choice moment_units[] = {
    {"kip-ft", "k-ft", foot},
    {"kip-in", "k-in", 1},
    {"lb-ft", "lb-ft", lb * foot},
    {"lb-in", "lb-in", lb},
    {"kN-m", "kN-m", kn * meter},
    {"kN-cm", "kN-cm", kn * cm},
    {"kN-mm", "kN-mm", kn * mm},
    {"N-m", "N-m", newton * meter},
    {"N-cm", "N-cm", newton * cm},
    {"N-mm", "N-mm", newton * mm},
    {"mt-m", "mt-m", mt * meter},
    {"mt-cm", "mt-cm", mt * cm},
    {"mt-mm", "mt-mm", mt * mm},
    {"kg-m", "kg-m", kg * meter},
    {"kg-cm", "kg-cm", kg * cm},
    {"kg-mm", "kg-mm", kg * mm},
};

constexpr unit_choice pressure_units[] = {
    {"ksf", "ksf", 1 / (foot * foot)},
    {"psf", "psf", lb / (foot * foot)},
    {"ksi", "ksi", 1},
    {"psi", "psi", 0.001},
    {"MPa", "MPa", mpa},
    {"kPa", "kPa", mpa / 1000},
    {"Pa", "Pa", mpa / 1000000},
    {"mt/m^2", "mt/m^2", kg_mm2 / 1000},
    {"kg/m^2", "kg/m^2", kg_mm2 / 1000000},
    {"kg/mm^2", "kg/mm^2", kg_mm2},
};

// Builds a category record whose choice count N is taken from the array itself, so a list can grow
// without a hand-kept count.
template <std::size_t N>
constexpr unit_category category(const unit_choice (&list)[N], int label_slot, int factor_slot)
{
    return {list, static_cast<int>(N), label_slot, factor_slot};
}

} // namespace

// Indexed by the uc_ category constants. Section dimension and deflection both point at
// small_length_units. Temperature has factor slot -1, so it only sets a label and never converts.
const unit_category units_name_pool[unit_categories] = {
    category(length_units, ul_length, uf_length),
    category(small_length_units, ul_section, uf_section),
    category(modulus_units, ul_modulus, uf_modulus),
    category(density_units, ul_density, uf_density),
    category(trans_spring_units, ul_trans_spring, uf_trans_spring),
    category(rot_spring_units, ul_rot_spring, uf_rot_spring),
    category(temperature_units, ul_temperature, -1),
    category(force_units, ul_force, uf_force),
    category(linear_force_units, ul_linear_force, uf_linear_force),
    category(moment_units, ul_moment, uf_moment),
    category(pressure_units, ul_pressure, uf_pressure),
    category(small_length_units, ul_deflection, uf_deflection),
    category(stress_units, ul_stress, uf_stress),
};

// The weight label for each density choice, in the same order as density_units; for example index
// 7 (kg/m^3) gives "kg". The static_assert keeps the two lists the same length.
const char* const density_weight_labels[] = {"k", "k", "lb", "lb", "mt", "mt", "mt", "kg", "kg", "kg"};
static_assert(std::size(density_weight_labels) == std::size(density_units));

const int standard_imperial_units[unit_categories] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Indices into each category's list; for example length 2 is meters and density 7 is kg/m^3.
const int standard_metric_units[unit_categories] = {2, 2, 2, 7, 3, 2, 1, 2, 4, 4, 5, 2, 2};

void standard_units_preset(int metric, int indexes_out[unit_categories])
{
    // Copies all unit_categories entries. The sizes of the two arrays are equal, so either array's
    // size fits.
    std::memcpy(indexes_out, metric ? standard_metric_units : standard_imperial_units,
                sizeof standard_metric_units);
}

int unit_choice_count(int category)
{
    // An out-of-range category counts 0 choices. unit_list_text and snapshot_fits therefore reject
    // every index for it.
    if (category < 0 || category >= unit_categories)
        return 0;
    return units_name_pool[category].count;
}

const char* unit_list_text(int category, int index)
{
    if (index < 0 || index >= unit_choice_count(category))
        return nullptr;
    return units_name_pool[category].choices[index].list_text;
}

bool unit_category_listed(int category)
{
    // Density, temperature, pressure and stress are not offered for selection.
    // accept_units_selection stores index 0, their first choice, for them.
    return category != uc_density && category != uc_temperature && category != uc_pressure &&
           category != uc_stress && category >= 0 && category < unit_categories;
}

namespace {

void set_label(int slot, const char* text)
{
    // copy_text cuts the label to unit_label_size - 1 characters and always terminates it.
    copy_text(units_labels[slot], unit_label_size, text);
}

} // namespace

void set_units()
{
    // The return skips the per-category loop, so units_chosen is left as it was and comes back
    // into force when consistent units are turned off.
    if (consistent_units == 1) {
        for (double& f : units_factors)
            f = 1.0;
        for (int slot = 0; slot < unit_label_slots; ++slot)
            set_label(slot, "con");
        return;
    }
    for (int c = 0; c < unit_categories; ++c) {
        const unit_category& cat = units_name_pool[c];
        int index = units_chosen[c];
        // An index outside the list leaves that category's previous label and factor in place.
        if (index < 0 || index >= cat.count)
            continue;
        set_label(cat.label_slot, cat.choices[index].label);
        if (cat.factor_slot >= 0)
            units_factors[cat.factor_slot] = cat.choices[index].factor;
        // Density also names the weight unit, so the weight label follows the density choice.
        if (c == uc_density)
            set_label(ul_weight, density_weight_labels[index]);
    }
}

namespace {

// Ratio old / new of a category, or 0 when the category is not to be converted.
double conversion_ratio(int category)
{
    int slot = units_name_pool[category].factor_slot;
    // An unchanged index returns 0 (no conversion), unless a prior step set the old index to -1.
    if (slot < 0 || prev_unit_indices[category] == units_chosen[category])
        return 0;
    double old_factor = prev_unit_factors[slot], new_factor = units_factors[slot];
    // A factor that was never set must not turn the model into zeros or infinities.
    if (!(old_factor > 0) || !(new_factor > 0) || !std::isfinite(old_factor) || !std::isfinite(new_factor))
        return 0;
    // Feet to meters: 12 / 39.37 ≈ 0.3048, so a joint at x = 10 ft becomes x ≈ 3.048 m. Feet to
    // consistent units gives 12 / 1 = 12.
    return old_factor / new_factor;
}

// Scales the named components of count results records; components that carry a marker
// (not calculated, locked) keep it. Without results in memory nothing is touched.
template <typename Rec, typename... Fields>
void scale_results(Rec* records, int count, double r, Fields... fields)
{
    if (!results_present || !records)
        return;
    for (int i = 0; i < count; ++i) {
        // Each member pointer names one double field of Rec; the same scale applies to every
        // listed field of each record.
        for (double Rec::*field : {fields...}) {
            double& v = records[i].*field;
            if (!is_not_calculated(v) && !is_locked(v))
                v *= r;
        }
    }
}

int member_result_records()
{
    // Member results hold result_points records for each member, laid out member after member.
    return member_count * result_points;
}

// Joint loads of one kind: the X and Y ones, or the ones about z.
void scale_joint_loads(int kind, bool about_z, double r)
{
    for (int i = 0; i < node_load_count; ++i) {
        node_load_rec& n = all_node_loads[i];
        // Only direction 'z' counts as rotational and only 'X' or 'Y' as translational; joint
        // loads in any other direction are never scaled here.
        bool rotational = n.dir == 'z', translational = n.dir == 'X' || n.dir == 'Y';
        if (n.kind == kind && (about_z ? rotational : translational))
            n.value *= r;
    }
}

void scale_point_loads(bool moments, double r)
{
    for (int i = 0; i < point_load_count; ++i)
        if ((all_point_loads[i].dir == point_moment_dir) == moments)
            all_point_loads[i].value *= r;
}

void convert_length(double r)
{
    for (int i = 0; i < joint_count; ++i) {
        joint_data[i].x *= r;
        joint_data[i].y *= r;
        // z is set to 0 rather than scaled.
        joint_data[i].z = 0;
    }
    for (int i = 0; i < member_count; ++i)
        bm_data[i].length *= r;
    for (int i = 0; i < point_load_count; ++i)
        if (all_point_loads[i].location > 0)
            all_point_loads[i].location *= r;
    for (int i = 0; i < dist_load_count; ++i) {
        dist_load_rec& d = all_direct_dist_loads[i];
        if (d.x_start > 0)
            d.x_start *= r;
        if (d.x_end > 0)
            d.x_end *= r;
    }
}

void convert_section(double r)
{
    for (int i = 0; i < member_count; ++i) {
        // Area goes with the square of the length ratio and inertia with its fourth power. Inches
        // to cm is a ratio of 2.54, so 1 in² becomes 6.4516 cm².
        bm_data[i].area *= r * r;
        bm_data[i].inertia *= r * r * r * r;
    }
}

void convert_modulus(double r)
{
    for (int i = 0; i < member_count; ++i)
        bm_data[i].modulus *= r;
}

void convert_springs(int first, double r)
{
    // Each boundary has six spring values: slots 0–2 are translational and 3–5 rotational, chosen
    // by first.
    for (int i = 0; i < boundary_count; ++i)
        for (int k = first; k < first + 3; ++k)
            boundary_codes[i].value[k] *= r;
}

void convert_force(double r)
{
    // Only joint loads of kind load_kind_load are forces; enforced displacements convert with
    // deflection.
    scale_joint_loads(load_kind_load, false, r);
    scale_point_loads(false, r);
    scale_results(react_results, react_count, r, &react_rec::fx, &react_rec::fy, &react_rec::fz);
    scale_results(force_results, member_result_records(), r, &force_rec::axial, &force_rec::shear_y,
                  &force_rec::shear_z);
}

void convert_linear_force(double r)
{
    for (int i = 0; i < dist_load_count; ++i) {
        dist_load_rec& d = all_direct_dist_loads[i];
        // Loads in direction 'T' are skipped and keep their values.
        if (d.dir == 'T')
            continue;
        d.w_start *= r;
        d.w_end *= r;
    }
}

void convert_moment(double r)
{
    scale_joint_loads(load_kind_load, true, r);
    scale_point_loads(true, r);
    scale_results(react_results, react_count, r, &react_rec::mx, &react_rec::my, &react_rec::mz);
    scale_results(force_results, member_result_records(), r, &force_rec::torque, &force_rec::moment_y,
                  &force_rec::moment_z);
}

// Enforced rotations and computed rotations stay in radians.
void convert_deflection(double r)
{
    scale_joint_loads(load_kind_displacement, false, r);
    // Joint deflections convert only dx and dy; member displacements also convert dz.
    scale_results(deflect_results, joint_count, r, &deflect_rec::dx, &deflect_rec::dy);
    scale_results(disp_results, member_result_records(), r, &disp_rec::dx, &disp_rec::dy, &disp_rec::dz);
}

void convert_stored_values()
{
    // Without all model arrays allocated, nothing converts, not even results.
    if (!joint_data || !bm_data || !boundary_codes || !all_node_loads || !all_point_loads ||
        !all_direct_dist_loads)
        return;
    if (double r = conversion_ratio(uc_length))
        convert_length(r);
    if (double r = conversion_ratio(uc_section))
        convert_section(r);
    if (double r = conversion_ratio(uc_modulus))
        convert_modulus(r);
    double trans = conversion_ratio(uc_trans_spring);
    double rot = conversion_ratio(uc_rot_spring);
    if (trans)
        convert_springs(0, trans);
    if (rot)
        convert_springs(3, rot);
    // The boundary tool is passed 1 for a category that did not change, so its other spring value
    // stays as it was.
    if (trans || rot)
        scale_boundary_tool_springs(trans ? trans : 1, rot ? rot : 1);
    if (double r = conversion_ratio(uc_force))
        convert_force(r);
    if (double r = conversion_ratio(uc_linear_force))
        convert_linear_force(r);
    if (double r = conversion_ratio(uc_moment))
        convert_moment(r);
    // Density, stress, pressure and temperature have no conversion step, so their stored values
    // keep their numbers under a new unit.
    if (double r = conversion_ratio(uc_deflection))
        convert_deflection(r);
}

} // namespace

void apply_units_change(int convert)
{
    // set_units has to run before conversion, since conversion_ratio reads the new units_factors.
    set_units();
    // Any unit change marks the solved matrix stale and the model unsaved.
    matrix_current = 0;
    model_saved = 0;
    if (convert == 1)
        convert_stored_values();
    // 1 rebuilds the unit-labelled headings before the windows repaint.
    refresh_all_windows(1);
}

void accept_units_selection(const int selections[unit_categories], int consistent, int convert)
{
    // Saved before units_chosen is overwritten; conversion divides these old factors by the new
    // ones.
    std::memcpy(prev_unit_indices, units_chosen, sizeof units_chosen);
    std::memcpy(prev_unit_factors, units_factors, sizeof units_factors);
    for (int c = 0; c < unit_categories; ++c)
        units_chosen[c] = unit_category_listed(c) ? selections[c] : 0;
    consistent_units = consistent ? 1 : 0;
    // Entering consistent units marks every old index -1, so each category with a factor slot
    // converts, its new factor being 1.
    if (consistent_units)
        for (int& prev : prev_unit_indices)
            prev = -1;
    // Any nonzero convert is passed on as 1; 0 only relabels the values.
    apply_units_change(convert ? 1 : 0);
    units_extra_flag = 0;
}
