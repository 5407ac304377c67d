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
