/*
 * Checks the unit tables and the global unit state that set_units and apply_units_change keep. The
 * plain tests pick a selection with select_units and compare the label and factor slots it fills.
 * The UnitsChange fixture builds a small model of two joints and one member, with loads and
 * optional results, then changes one category at a time and checks which stored values are
 * rescaled. The traced numbers show each value is multiplied by its old factor and divided by the
 * new one, so 10 ft at factor 12 becomes 120 at factor 1. All of this state is global, so tests
 * that alter it restore the imperial selection or clear the consistent flag.
 */
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"
#include "model/preferences.h"
#include "tests/model/model_fixture.h"

#include <cstring>
#include <string>
#include <gtest/gtest.h>

namespace {

// Pairs one label slot with one factor slot, since labels and factors are indexed separately. A
// factor_slot of -1 checks the label alone, as for temperature and weight below.
struct label_factor {
    int label_slot;
    const char* label;
    int factor_slot; // -1: no factor
    double factor;
};

// Copies a whole category selection into units_chosen and sets the consistent flag before calling
// set_units, because set_units fills units_labels and units_factors from both. Changing either one
// without that call leaves the slots stale.
void select_units(const int indexes[unit_categories], int consistent)
{
    std::memcpy(units_chosen, indexes, sizeof units_chosen);
    consistent_units = consistent;
    set_units();
}

// Compares each row's label exactly and, when the row has a factor slot, its factor within a
// relative 1e-10, so small and large factors get the same tolerance.
void expect_units(const label_factor* begin, const label_factor* end)
{
    for (const label_factor* c = begin; c != end; ++c) {
        EXPECT_STREQ(units_labels[c->label_slot], c->label) << "label slot " << c->label_slot;
        if (c->factor_slot >= 0)
            EXPECT_NEAR(units_factors[c->factor_slot], c->factor, std::abs(c->factor) * 1e-10)
                << "factor slot " << c->factor_slot;
    }
}

TEST(Units, StandardImperial)
{
    // Temperature and weight are checked by label only. The other rows pin down, for instance, a
    // length factor of 12 and a linear force factor of 1/12 for the imperial preset.
    const label_factor expected[] = {
        {ul_length, "ft", uf_length, 12},
        {ul_section, "in", uf_section, 1},
        {ul_modulus, "ksi", uf_modulus, 1},
        {ul_density, "k/ft^3", uf_density, 0.000578703703704},
        {ul_trans_spring, "k/in", uf_trans_spring, 1},
        {ul_rot_spring, "k-ft/rad", uf_rot_spring, 12},
        {ul_temperature, "F", -1, 0},
        {ul_force, "k", uf_force, 1},
        {ul_linear_force, "k/ft", uf_linear_force, 0.0833333333333},
        {ul_moment, "k-ft", uf_moment, 12},
        {ul_pressure, "ksf", uf_pressure, 0.00694444444444},
        {ul_stress, "ksi", uf_stress, 1},
        {ul_deflection, "in", uf_deflection, 1},
        {ul_weight, "k", -1, 0},
    };
    select_units(standard_imperial_units, 0);
    expect_units(std::begin(expected), std::end(expected));
}

TEST(Units, StandardMetric)
{
    // Metric factors lie on both sides of 1, for example 39.37007874015748 for length and
    // 0.03937007874015748 for section and deflection. These are the factors the conversion tests
    // further down divide by.
    const label_factor expected[] = {
        {ul_length, "m", uf_length, 39.37007874015748},
        {ul_section, "mm", uf_section, 0.03937007874015748},
        {ul_modulus, "MPa", uf_modulus, 0.145038355084},
        {ul_density, "kg/m^3", uf_density, 3.61272981969e-08},
        {ul_trans_spring, "kN/mm", uf_trans_spring, 5.71017146},
        {ul_rot_spring, "kN-m/rad", uf_rot_spring, 8.85078346457},
        {ul_temperature, "C", -1, 0},
        {ul_force, "kN", uf_force, 0.2248099},
        {ul_linear_force, "kN/m", uf_linear_force, 0.00571017146},
        {ul_moment, "kN-m", uf_moment, 8.85078346457},
        {ul_pressure, "kPa", uf_pressure, 0.000145038355084},
        {ul_stress, "MPa", uf_stress, 0.145038355084},
        {ul_deflection, "mm", uf_deflection, 0.03937007874015748},
        {ul_weight, "kg", -1, 0},
    };
    select_units(standard_metric_units, 0);
    expect_units(std::begin(expected), std::end(expected));
}

TEST(Units, ConsistentUnitsAreAllOneAndCon)
{
    // The consistent flag overrides the chosen indexes: every factor slot is 1 and every label
    // slot reads con, whichever preset is selected.
    select_units(standard_metric_units, 1);
    for (int slot = 0; slot < unit_factor_slots; ++slot)
        EXPECT_EQ(units_factors[slot], 1.0) << slot;
    for (int slot = 0; slot < unit_label_slots; ++slot)
        EXPECT_STREQ(units_labels[slot], "con") << slot;
    // Cleared by hand because the flag is global and would otherwise make every later test's
    // factors 1.
    consistent_units = 0;
}

// Spot checks of the tables against the factors as printed, row by row of the lists.
TEST(Units, TableRowsMatchTheirPrintedFactors)
{
    // Each row names a category and an index in its list, then the text that list shows, the
    // shorter label the tables store, and the factor. Text and label can differ, as centimeters
    // against cm or lbs/ft against lb/ft.
    const struct {
        int category, index;
        const char* list_text;
        const char* label;
        double factor;
    } rows[] = {
        {uc_length, 3, "centimeters", "cm", 0.3937007874015748},
        {uc_modulus, 4, "kg/mm^2", "kg/mm^2", 1.42233457468},
        {uc_stress, 4, "Pa", "Pa", 1.45038355084e-07},
        {uc_stress, 5, "kg/mm^2", "kg/mm^2", 1.42233457468},
        {uc_density, 2, "lb/ft^3", "lb/ft^3", 5.78703703704e-07},
        {uc_density, 6, "mt/mm^3", "mt/mm^3", 36127.2981969},
        {uc_density, 8, "kg/cm^3", "kg/cm^3", 0.0361272981969},
        {uc_trans_spring, 7, "mt/mm", "mt/mm", 55.9974242},
        {uc_trans_spring, 4, "N/cm", "N/cm", 0.000571017146},
        {uc_rot_spring, 7, "mt-mm/rad", "mt-mm/rad", 0.0867961811024},
        {uc_force, 3, "N", "N", 0.0002248099},
        {uc_force, 5, "kg", "kg", 0.002204623},
        {uc_linear_force, 2, "lbs/ft", "lb/ft", 8.33333333333e-05},
        {uc_linear_force, 13, "kg/m", "kg/m", 5.59974242e-05},
        {uc_moment, 0, "kip-ft", "k-ft", 12},
        {uc_moment, 10, "mt-m", "mt-m", 86.7961811024},
        {uc_moment, 15, "kg-mm", "kg-mm", 8.67961811024e-05},
        {uc_pressure, 1, "psf", "psf", 6.94444444444e-06},
        {uc_pressure, 7, "mt/m^2", "mt/m^2", 0.00142233457468},
        {uc_pressure, 8, "kg/m^2", "kg/m^2", 1.42233457468e-06},
        {uc_temperature, 1, "Celsius", "C", 1},
    };
    for (const auto& r : rows) {
        const unit_choice& choice = units_name_pool[r.category].choices[r.index];
        EXPECT_STREQ(unit_list_text(r.category, r.index), r.list_text);
        EXPECT_STREQ(choice.label, r.label);
        // The tolerance is relative, 2e-10 of the expected factor, so the 36127 density row and
        // the 1.45e-07 stress row are held equally tight.
        EXPECT_NEAR(choice.factor, r.factor, r.factor * 2e-10) << r.list_text;
    }
    // Choice counts per category, in category order. unit_choice_count must match them, and
    // unit_list_text must run out past them.
    const int counts[unit_categories] = {5, 3, 5, 10, 10, 8, 2, 6, 16, 16, 10, 3, 6};
    for (int c = 0; c < unit_categories; ++c)
        EXPECT_EQ(unit_choice_count(c), counts[c]) << c;
    // Past the end of a list (index 5 of the five length choices) and for category 13, one past
    // the last category, unit_list_text gives nullptr.
    EXPECT_EQ(unit_list_text(uc_length, 5), nullptr);
    EXPECT_EQ(unit_list_text(13, 0), nullptr);
}

TEST(Units, AnIndexOutsideItsListKeepsTheCategory)
{
    // Starts from imperial so the length slot already holds ft and 12.
    select_units(standard_imperial_units, 0);
    // Index 9 lies past the five length choices, so set_units leaves that category's label and
    // factor as they were. The force index 2 in the same call is still applied and gives kN.
    units_chosen[uc_length] = 9;
    units_chosen[uc_force] = 2;
    set_units();
    EXPECT_STREQ(units_labels[ul_length], "ft");
    EXPECT_EQ(units_factors[uf_length], 12);
    EXPECT_STREQ(units_labels[ul_force], "kN");
}

// Each test starts from an empty model with the imperial preset and the model from build_model.
// TearDown restores imperial after the base teardown because the unit tables are shared by all
// tests.
class UnitsChange : public EmptyModelTest {
protected:
    void SetUp() override
    {
        EmptyModelTest::SetUp();
        select_units(standard_imperial_units, 0);
        build_model();
    }
    void TearDown() override
    {
        EmptyModelTest::TearDown();
        select_units(standard_imperial_units, 0);
    }

    void build_model()
    {
        // Joint 1 at (10, 4) and joint 2 at (20, 0). The member's i_joint and j_joint refer to the
        // joints by these 1-based numbers.
        joint_data[0] = joint_rec{10, 4, 0, 0, new_sel_bits};
        joint_data[1] = joint_rec{20, 0, 0, 0, new_sel_bits};
        joint_count = 2;
        bm_rec m{};
        m.i_joint = 1;
        m.j_joint = 2;
        m.area = 10;
        m.inertia = 100;
        m.modulus = 29000;
        m.length = 10.77;
        bm_data[0] = m;
        member_count = 1;
        // The spring values 5 to 10 are what the spring conversions scale. The tests expect the
        // first three to follow the translational factor and the later ones the rotational factor,
        // with codes 1 and 2 alike.
        boundary_codes[0] = boundary_rec{1, {2, 2, 1, 1, 1, 2}, {5, 6, 7, 8, 9, 10}};
        boundary_count = 1;
        // For load_kind_load, an upper-case direction is a force and a lower-case one a moment.
        // For load_kind_displacement, Y follows the deflection factor and z is a rotation that
        // stays in radians.
        all_node_loads[0] = node_load_rec{1, load_kind_load, 'X', 3};
        all_node_loads[1] = node_load_rec{1, load_kind_load, 'z', 4};
        all_node_loads[2] = node_load_rec{2, load_kind_displacement, 'Y', 0.5};
        all_node_loads[3] = node_load_rec{2, load_kind_displacement, 'z', 0.01};
        node_load_count = 4;
        // Location 5 is a distance. The negative location -50 is a percentage and is kept under a
        // length change. The moment-direction row carries value 6 at location 0.
        all_point_loads[0] = point_load_rec{1, 'Y', 2, 5};
        all_point_loads[1] = point_load_rec{1, 'x', 2, -50};
        all_point_loads[2] = point_load_rec{1, point_moment_dir, 6, 0};
        point_load_count = 3;
        // Each row holds direction, start and end intensity, then start and end position. An end
        // position of 0 stands for the full length, and the T row is a temperature load whose
        // intensities and negative position do not convert.
        all_direct_dist_loads[0] = dist_load_rec{1, 'Y', 1, 2, 2, 0};
        all_direct_dist_loads[1] = dist_load_rec{1, 'T', 1, 2, -10, 4};
        dist_load_count = 2;
    }

    void make_results()
    {
        // Must run first, because result_points sizes the force and displacement arrays below.
        set_result_points();
        react_count = 2;
        react_results = new react_rec[2]{};
        // The row holds a force of 10 and moments of 1 and 30, next to the not_calculated_value
        // and locked_value markers, which the tests expect to pass through every conversion
        // unchanged. The second row is the totals row.
        react_results[0] = react_rec{1, 0, 1, 0, 10, not_calculated_value, locked_value, 1, 2, 30};
        react_results[1] = react_rec{totals_row_joint, 0, 1, 0, 10, 0, 0, 0, 0, 30};
        deflect_results = new deflect_rec[joint_count]{};
        // Only row 1 is filled. Its 2 is a translation, the locked marker stays, and 0.003 is a
        // rotation.
        deflect_results[1] = deflect_rec{1, 1, -1, 2, locked_value, 0, 0, 0, 0.003};
        int n = member_count * result_points;
        force_results = new force_rec[n]{};
        disp_results = new disp_rec[n]{};
        for (int i = 0; i < n; ++i) {
            force_results[i] = force_rec{0, 1, 0, 1, 2, 0, 0, 0, 12};
            // Every result point gets the same values, so the first and last points can both be
            // checked. 500 and ly_ratio_limit are span ratios, which have no unit.
            disp_results[i] = disp_rec{0, 1, 0, 0.1, 0.2, 0, 0.001, 500, ly_ratio_limit};
        }
        // Without this flag apply_units_change leaves the result arrays alone, as
        // ResultsStayWhenNotPresent shows.
        results_present = 1;
    }

    void change_units(int category, int index, int convert)
    {
        // The old indexes and factors are saved before the index changes, because
        // apply_units_change converts each stored value by the ratio of prev_unit_factors to the
        // new factors.
        std::memcpy(prev_unit_indices, units_chosen, sizeof units_chosen);
        std::memcpy(prev_unit_factors, units_factors, sizeof units_factors);
        units_chosen[category] = index;
        apply_units_change(convert);
    }
};

TEST_F(UnitsChange, WithoutConversionOnlyTheUnitsChange)
{
    // Both flags are set first so the test can show that a units change clears them even without
    // conversion.
    model_saved = 1;
    matrix_current = 1;
    change_units(uc_length, 2, 0);
    EXPECT_STREQ(units_labels[ul_length], "m");
    EXPECT_EQ(joint_data[0].x, 10);
    EXPECT_EQ(model_saved, 0);
    EXPECT_EQ(matrix_current, 0);
}

TEST_F(UnitsChange, LengthConvertsCoordinatesLengthsAndPositiveLocations)
{
    // Feet to metres: factor 12 over 39.37007874015748 is 0.3048, so x of 10 becomes 3.048 and y
    // of 4 becomes 1.2192. A negative location is a percentage and 0 means the full length, so
    // neither moves.
    change_units(uc_length, 2, 1);
    EXPECT_NEAR(joint_data[0].x, 3.048, 1e-12);
    EXPECT_NEAR(joint_data[0].y, 1.2192, 1e-12);
    EXPECT_NEAR(bm_data[0].length, 10.77 * 0.3048, 1e-12);
    EXPECT_NEAR(all_point_loads[0].location, 1.524, 1e-12);
    EXPECT_EQ(all_point_loads[1].location, -50) << "percent locations stay";
    EXPECT_EQ(all_point_loads[2].location, 0);
    EXPECT_NEAR(all_direct_dist_loads[0].x_start, 0.6096, 1e-12);
    EXPECT_EQ(all_direct_dist_loads[0].x_end, 0) << "the full length stays";
    EXPECT_EQ(all_direct_dist_loads[1].x_start, -10);
    EXPECT_EQ(+bm_data[0].area, 10) << "other categories stay";
    EXPECT_EQ(all_node_loads[0].value, 3);
}

TEST_F(UnitsChange, SectionModulusAndSprings)
{
    // Section index 1 scales per power of length. Going from factor 1 to 0.3937007874015748
    // multiplies an area by 2.54 squared (6.4516) and an inertia by 2.54 to the fourth
    // (41.62314256).
    change_units(uc_section, 1, 1);
    EXPECT_NEAR(bm_data[0].area, 10 * 6.4516, 1e-9);
    EXPECT_NEAR(bm_data[0].inertia, 100 * 41.62314256, 1e-7);
    change_units(uc_modulus, 2, 1);
    EXPECT_NEAR(bm_data[0].modulus, 29000 / 0.145038355084, 1e-6);
    // Spring values are divided by the new factor over the old one, 55.9974242 over 1 here. A
    // translational change leaves the rotational value 10 alone.
    change_units(uc_trans_spring, 7, 1);
    EXPECT_STREQ(units_labels[ul_trans_spring], "mt/mm");
    EXPECT_NEAR(units_factors[uf_trans_spring], 55.9974242, 1e-9);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(boundary_codes[0].value[k], (5 + k) / 55.9974242, 1e-12) << k;
    EXPECT_EQ(boundary_codes[0].value[5], 10);
    // Rotational index 1 multiplies by 12, the old factor 12 over the new one, so 10 becomes 120
    // and 8 becomes 96.
    change_units(uc_rot_spring, 1, 1);
    EXPECT_NEAR(boundary_codes[0].value[5], 120, 1e-12);
    EXPECT_NEAR(boundary_codes[0].value[3], 96, 1e-12);
}

TEST_F(UnitsChange, LoadsByKindAndDirection)
{
    // Force index 2 has factor 0.2248099, so force values are divided by it. Moments,
    // displacements and the moment-direction point load keep their values.
    change_units(uc_force, 2, 1);
    EXPECT_NEAR(all_node_loads[0].value, 3 / 0.2248099, 1e-9);
    EXPECT_EQ(all_node_loads[1].value, 4) << "a moment";
    EXPECT_EQ(all_node_loads[2].value, 0.5) << "a displacement";
    EXPECT_NEAR(all_point_loads[0].value, 2 / 0.2248099, 1e-9);
    EXPECT_NEAR(all_point_loads[1].value, 2 / 0.2248099, 1e-9);
    EXPECT_EQ(all_point_loads[2].value, 6);

    // Moment index 1 multiplies by 12, so 4 becomes 48 and the point moment 6 becomes 72.
    change_units(uc_moment, 1, 1);
    EXPECT_NEAR(all_node_loads[1].value, 48, 1e-12);
    EXPECT_NEAR(all_point_loads[2].value, 72, 1e-12);

    // Linear force goes from 1/12 to 1, dividing by 12, except on the temperature load.
    change_units(uc_linear_force, 1, 1);
    EXPECT_NEAR(all_direct_dist_loads[0].w_start, 1.0 / 12, 1e-12);
    EXPECT_NEAR(all_direct_dist_loads[0].w_end, 2.0 / 12, 1e-12);
    EXPECT_EQ(all_direct_dist_loads[1].w_start, 1) << "a temperature load";

    // Deflection index 2 takes the factor from 1 to 0.03937007874015748, so the 0.5 translation
    // becomes 12.7.
    change_units(uc_deflection, 2, 1);
    EXPECT_NEAR(all_node_loads[2].value, 12.7, 1e-12);
    EXPECT_EQ(all_node_loads[3].value, 0.01) << "enforced rotations stay in radians";
}

TEST_F(UnitsChange, ResultsConvertButMarkersStay)
{
    make_results();
    // The reaction markers and the moment 30 must survive a force change, while the totals row
    // converts like a joint row.
    change_units(uc_force, 2, 1);
    const double r = 1 / 0.2248099;
    EXPECT_NEAR(react_results[0].fx, 10 * r, 1e-9);
    EXPECT_EQ(react_results[0].fy, not_calculated_value);
    EXPECT_EQ(react_results[0].fz, locked_value);
    EXPECT_EQ(react_results[0].mz, 30) << "moments are another category";
    EXPECT_NEAR(react_results[1].fx, 10 * r, 1e-9) << "the totals row";
    int last = member_count * result_points - 1;
    EXPECT_NEAR(force_results[last].axial, r, 1e-9);
    EXPECT_NEAR(force_results[last].shear_y, 2 * r, 1e-9);
    EXPECT_EQ(force_results[last].moment_z, 12);

    // The same moment ratio of 12 takes 30 to 360 and 1 to 12 in the reactions, and 12 to 144 in
    // the member forces.
    change_units(uc_moment, 1, 1);
    EXPECT_NEAR(react_results[0].mz, 360, 1e-9);
    EXPECT_NEAR(react_results[0].mx, 12, 1e-12);
    EXPECT_NEAR(force_results[0].moment_z, 144, 1e-9);

    // Deflection ratio 25.4: 2 becomes 50.8, and 0.1 and 0.2 become 2.54 and 5.08. Markers,
    // rotations and ratios keep their values.
    change_units(uc_deflection, 2, 1);
    EXPECT_NEAR(deflect_results[1].dx, 50.8, 1e-9);
    EXPECT_EQ(deflect_results[1].dy, locked_value);
    EXPECT_EQ(deflect_results[1].rz, 0.003) << "rotations stay in radians";
    EXPECT_NEAR(disp_results[last].dx, 2.54, 1e-9);
    EXPECT_NEAR(disp_results[last].dy, 5.08, 1e-9);
    EXPECT_EQ(disp_results[last].rot_x, 0.001);
    EXPECT_EQ(disp_results[last].ly_ratio, 500) << "ratios have no unit";
    EXPECT_EQ(disp_results[last].lz_ratio, ly_ratio_limit);
}

TEST_F(UnitsChange, ResultsStayWhenNotPresent)
{
    make_results();
    // The results are built and then flagged absent, so the arrays exist but the conversion must
    // not touch them.
    results_present = 0;
    change_units(uc_force, 2, 1);
    EXPECT_EQ(react_results[0].fx, 10);
    EXPECT_EQ(force_results[0].axial, 1);
}

TEST_F(UnitsChange, IntoAndOutOfConsistentUnits)
{
    int selections[unit_categories];
    // Passes the current selection, so only the consistent flag changes.
    std::memcpy(selections, units_chosen, sizeof selections);
    // With conversion on, entering consistent units sets every factor to 1. So 10 ft at factor 12
    // becomes 120 and the moment 4 at 12 becomes 48, while a force at factor 1 stays.
    accept_units_selection(selections, 1, 1);
    EXPECT_EQ(consistent_units, 1);
    EXPECT_STREQ(units_labels[ul_force], "con");
    EXPECT_NEAR(joint_data[0].x, 120, 1e-12) << "feet to inches";
    EXPECT_NEAR(all_node_loads[1].value, 48, 1e-12) << "kip-ft to kip-in";
    EXPECT_EQ(all_node_loads[0].value, 3);

    // Leaving consistent units restores the ft label but converts nothing, so x keeps 120.
    accept_units_selection(selections, 0, 1);
    EXPECT_EQ(consistent_units, 0);
    EXPECT_STREQ(units_labels[ul_length], "ft");
    EXPECT_NEAR(joint_data[0].x, 120, 1e-12) << "leaving consistent units converts nothing";
}

TEST_F(UnitsChange, SelectionOfTheMetricPresetLeavesUnlistedCategoriesAtZero)
{
    int preset[unit_categories];
    // The metric preset lists density 7 and force 2. Yet after accept_units_selection, the four
    // categories that unit_category_listed rejects read index 0.
    standard_units_preset(1, preset);
    EXPECT_EQ(preset[uc_density], 7);
    EXPECT_EQ(preset[uc_force], 2);
    accept_units_selection(preset, 0, 0);
    EXPECT_EQ(units_chosen[uc_length], 2);
    EXPECT_EQ(units_chosen[uc_trans_spring], 3);
    for (int c : {uc_density, uc_temperature, uc_pressure, uc_stress}) {
        EXPECT_EQ(units_chosen[c], 0) << c;
        EXPECT_FALSE(unit_category_listed(c));
    }
    // accept_units_selection saves the previous indexes and factors itself, here the imperial
    // length index 0 and factor 12, even with conversion off. The next change converts from them.
    EXPECT_EQ(prev_unit_indices[uc_length], 0);
    EXPECT_EQ(prev_unit_factors[uf_length], 12);
    EXPECT_EQ(joint_data[0].x, 10);
    EXPECT_EQ(units_extra_flag, 0);

    // Back to imperial with conversion: the x of 10, now taken as metres, becomes 10 over 0.3048.
    standard_units_preset(0, preset);
    accept_units_selection(preset, 0, 1);
    EXPECT_STREQ(units_labels[ul_length], "ft");
    EXPECT_NEAR(joint_data[0].x, 10 / 0.3048, 1e-12) << "the 10 m kept by the first change, in feet";
}

TEST_F(UnitsChange, UnsetOldFactorsConvertNothing)
{
    // With all old factors zero, the length change leaves x at 10 instead of scaling it.
    std::memcpy(prev_unit_indices, units_chosen, sizeof units_chosen);
    std::memset(prev_unit_factors, 0, sizeof prev_unit_factors);
    units_chosen[uc_length] = 2;
    apply_units_change(1);
    EXPECT_EQ(joint_data[0].x, 10);
}

} // namespace
