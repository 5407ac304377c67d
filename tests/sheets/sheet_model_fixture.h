/*
 * Writes the portal frame straight into the global model arrays and the counts that bound them,
 * and provides a gtest fixture for it. Before each test the fixture points program_folder at a
 * fresh temporary folder, sets default preferences and standard units, allocates the arrays if
 * needed and rebuilds the portal. After each test it clears the counts and any pending error, so
 * no test sees another's model or message.
 */
#pragma once
// A small portal frame in the model arrays, in the built-in imperial units: joints N1 (0, 0),
// N2 (0, 10), N3 (20, 10), N4 (20, 0); members M1 N1-N2, M2 N2-N3, M3 N3-N4 (M2 is 20 long);
// boundary entries for N1 (fixed) and N4 (spring S50 in X); one load of each kind.

#include "model/edit.h"
#include "model/records.h"
#include "model/units.h"
#include "shell/error_dialog.h"
#include "model/preferences.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace sheet_test {

inline void set_label(label_rec& label, const char* text)
{
    // "%-20s" pads the label with blanks to 20 characters, and the copy is cut to fit the label
    // field.
    std::snprintf(label.text, sizeof label.text, "%-20s", text);
}

inline void build_portal()
{
    clear_model_counts();
    const double xy[4][2] = {{0, 0}, {0, 10}, {20, 10}, {20, 0}};
    for (int j = 0; j < 4; ++j) {
        joint_data[j] = joint_rec{xy[j][0], xy[j][1], 0, 0, new_sel_bits};
        char label[8];
        std::snprintf(label, sizeof label, "N%d", j + 1);
        set_label(node_label[j], label);
    }
    joint_count = 4;
    for (int m = 0; m < 3; ++m) {
        bm_rec& b = bm_data[m];
        b = bm_rec{};
        b.flags = new_member_flags;
        b.i_joint = m + 1;
        b.j_joint = m + 2;
        b.area = 10;
        b.inertia = 100;
        b.modulus = 29000;
        b.length = m == 1 ? 20 : 10;
        b.sel_bits = new_sel_bits;
        char label[8];
        std::snprintf(label, sizeof label, "M%d", m + 1);
        set_label(beam_label[m], label);
    }
    member_count = 3;
    // Codes are indexed by degree of freedom; the second entry's 50 sits in the first slot of its
    // value array, next to code 2.
    boundary_codes[0] = boundary_rec{1, {1, 1, 0, 0, 0, 1}, {}};
    boundary_codes[1] = boundary_rec{4, {2, 0, 0, 0, 0, 0}, {50, 0, 0, 0, 0, 0}};
    boundary_count = 2;
    all_node_loads[0] = node_load_rec{2, 'L', 'X', 5};
    node_load_count = 1;
    all_point_loads[0] = point_load_rec{2, 'Y', -10, -50};
    point_load_count = 1;
    all_direct_dist_loads[0] = dist_load_rec{2, 'y', -1, -1, 0, 0};
    dist_load_count = 1;
    // The portal starts flagged as saved and with a current matrix.
    model_saved = 1;
    matrix_current = 1;
}

class PortalModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // program_folder points into this fixture's temporary folder, which exists for as long as
        // the test runs.
        std::strcpy(program_folder, folder.path().c_str());
        set_preference_defaults(2);
        // The arrays are allocated on the first test only and reused after that.
        if (!joint_data)
            allocate_model_arrays();
        // Chooses the first unit preset and turns off consistent units before set_units applies
        // them.
        standard_units_preset(0, units_chosen);
        consistent_units = 0;
        set_units();
        build_portal();
        pending_error = 0;
        error_entry_text[0] = '\0';
    }
    void TearDown() override
    {
        clear_model_counts();
        // Clearing the counts and the error state keeps them from carrying into the next test.
        pending_error = 0;
        error_entry_text[0] = '\0';
    }
    velm_test::TempFolder folder;
};

} // namespace sheet_test
