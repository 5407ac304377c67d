#include "model/units.h"

int units_chosen[unit_categories];
int consistent_units = 0;
double units_factors[unit_factor_slots] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
char units_labels[unit_label_slots][unit_label_size];
int prev_unit_indices[unit_categories];
double prev_unit_factors[unit_factor_slots];
int units_extra_flag = 0;

#include "model/records.h"
#include "shell/mdi.h"

// The unit tables are not built yet: consistent units give factors of 1, other choices
// keep the factors in force.
void set_units()
{
    if (consistent_units != 1)
        return;
    for (double& f : units_factors)
        f = 1.0;
}

void apply_units_change(int)
{
    set_units();
    matrix_current = 0;
    model_saved = 0;
    refresh_all_windows(1);
}
