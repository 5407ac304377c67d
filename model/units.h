#pragma once
// Unit categories, their chosen units, labels and conversion factors (the size of one
// display unit in kips and inches).

constexpr int unit_categories = 13;
constexpr int unit_factor_slots = 12;
constexpr int unit_label_slots = 14;
constexpr int unit_label_size = 10;

// How many choices each category's list has, in category order.
constexpr int unit_choice_count[unit_categories] = {5, 3, 5, 10, 10, 8, 2, 6, 16, 16, 10, 3, 6};
// The categories that model files and undo snapshots store: length, section dimension,
// modulus, translational spring, rotational spring, force, linear force, moment, deflection.
constexpr int stored_unit_category_count = 9;
constexpr int stored_unit_category[stored_unit_category_count] = {0, 1, 2, 4, 5, 7, 8, 9, 11};

extern int units_chosen[unit_categories];
extern int consistent_units;
extern double units_factors[unit_factor_slots];
extern char units_labels[unit_label_slots][unit_label_size];
extern int prev_unit_indices[unit_categories];
extern double prev_unit_factors[unit_factor_slots];
extern int units_extra_flag;

// Derives units_labels and units_factors from units_chosen and consistent_units.
void set_units();
// set_units, marks the model changed, converts the stored values of every category whose
// prev_unit_indices entry differs when convert is 1, and refreshes every window.
void apply_units_change(int convert);
