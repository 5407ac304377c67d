#include "model/units.h"

int units_chosen[unit_categories];
int consistent_units = 0;
double units_factors[unit_factor_slots] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
char units_labels[unit_label_slots][unit_label_size];
int prev_unit_indices[unit_categories];
double prev_unit_factors[unit_factor_slots];
int units_extra_flag = 0;
