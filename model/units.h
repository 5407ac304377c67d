#pragma once
// Unit categories, their chosen units, labels and conversion factors (the size of one
// display unit in kips and inches).

constexpr int unit_categories = 13;
constexpr int unit_factor_slots = 12;
constexpr int unit_label_slots = 14;
constexpr int unit_label_size = 10;

extern int units_chosen[unit_categories];
extern int consistent_units;
extern double units_factors[unit_factor_slots];
extern char units_labels[unit_label_slots][unit_label_size];
extern int prev_unit_indices[unit_categories];
extern double prev_unit_factors[unit_factor_slots];
extern int units_extra_flag;

// Categories, in the order of units_chosen.
enum unit_category_id {
    uc_length, uc_section, uc_modulus, uc_density, uc_trans_spring, uc_rot_spring,
    uc_temperature, uc_force, uc_linear_force, uc_moment, uc_pressure, uc_deflection, uc_stress
};
// Factor slots of units_factors.
enum unit_factor_slot {
    uf_length, uf_section, uf_modulus, uf_density, uf_trans_spring, uf_rot_spring,
    uf_force, uf_linear_force, uf_moment, uf_pressure, uf_stress, uf_deflection
};
// Label slots of units_labels.
enum unit_label_slot {
    ul_length, ul_section, ul_modulus, ul_density, ul_trans_spring, ul_rot_spring,
    ul_temperature, ul_force, ul_linear_force, ul_moment, ul_pressure, ul_stress,
    ul_deflection, ul_weight
};

// One choice of a category's list: the dialog's text, the stored label and the size of the
// unit in kips and inches (kips per square inch for modulus, pressure and stress).
struct unit_choice {
    const char* list_text;
    const char* label;
    double factor;
};

struct unit_category {
    const unit_choice* choices;
    int count;
    int label_slot;  // in units_labels
    int factor_slot; // in units_factors; -1 for temperature
};

// The fixed lists of choices, indexed by category; set_units copies its labels from here.
extern const unit_category units_name_pool[unit_categories];
// The weight label (force part of the density unit) of each density choice.
extern const char* const density_weight_labels[];

// Preset unit indexes of the Units Selection dialog, in category order.
extern const int standard_imperial_units[unit_categories];
extern const int standard_metric_units[unit_categories];

// The dialog's Standard Imperial (metric 0) and Standard Metric (metric 1) buttons.
void standard_units_preset(int metric, int indexes_out[unit_categories]);

// Derives units_labels and units_factors from units_chosen and consistent_units.
void set_units();
// set_units, marks the model changed and the matrix stale and, with convert 1, converts the
// stored values and results of every category whose index differs from prev_unit_indices
// (from prev_unit_factors to units_factors); then refreshes every window.
void apply_units_change(int convert);

// Number of choices of a category and the text shown for one of them (nullptr outside).
int unit_choice_count(int category);
const char* unit_list_text(int category, int index);
// Whether the Units Selection dialog has a list for the category.
bool unit_category_listed(int category);

// What the Units Selection dialog's OK does with its state, after its undo snapshot and before
// it writes the units defaults file: remembers the old indexes and factors, takes selections
// (list indexes by category; categories without a list are taken as 0) and the consistent
// flag, applies the change (converting when convert is 1) and clears units_extra_flag.
void accept_units_selection(const int selections[unit_categories], int consistent, int convert);

// The categories that model files and undo snapshots store: length, section dimension,
// modulus, translational spring, rotational spring, force, linear force, moment, deflection.
constexpr int stored_unit_category_count = 9;
constexpr int stored_unit_category[stored_unit_category_count] = {
    uc_length, uc_section, uc_modulus, uc_trans_spring, uc_rot_spring, uc_force, uc_linear_force, uc_moment,
    uc_deflection};
