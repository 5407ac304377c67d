// The results browsers without a window: descriptors, listed rows and their lookups, and the
// cell texts of a solved portal frame against the results tables and the solve tool's JSON.

#include "sheets/browser_desc.h"
#include "sheets/browser_text.h"

#include "engine/matrix.h"
#include "engine/solve.h"
#include "model/codes.h"
#include "model/defaults.h"
#include "model/file.h"
#include "model/format.h"
#include "model/results.h"
#include "model/sheet_ids.h"
#include "platform/win.h"
#include "shell/startup.h"
#include "tests/engine/model_builder.h"
#include "tests/sheets/browser_solve.h"
#include "tests/sheets/sheet_model_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <string>

namespace {

using sheet_test::PortalModelTest;

class Browsers : public PortalModelTest {
protected:
    void SetUp() override
    {
        PortalModelTest::SetUp();
        // Copies the fixture folder's path into the shared scratch_folder buffer with no length
        // check, so that path must fit the buffer.
        std::strcpy(scratch_folder, folder.path().c_str());
        // A wide screen lets every default browser width pass the fit check; the descriptor test
        // later drops this to 400 to see a width rejected.
        screen_width = 1280;
        set_grid_width_defaults();
        // The section count is set before set_result_points, because the record stride and the
        // rows per member block follow from it; a test that changes num_sections calls
        // set_result_points again.
        num_sections = 5;
        set_result_points();
        // Any saved width slot whose first int names a browser is cleared, so init_browser falls
        // back to the descriptor defaults; the descriptor test fills slots 5 and 9 to check the
        // saved path.
        for (int g = 0; g < col_width_groups; ++g)
            for (int id : browser_ids)
                if (grid_col_widths[g][0] == id)
                    grid_col_widths[g][0] = 0;
        for (int id : browser_ids)
            init_browser(id, browser_desc_for_id(id));
    }
    // Engine arrays and results are freed and results_present is cleared before the base teardown,
    // so the next test starts with no solved results.
    void TearDown() override
    {
        free_engine_arrays();
        free_results();
        results_present = 0;
        PortalModelTest::TearDown();
    }
    void solve() { sheet_test::solve_for_browsers(); }
    // Renders one cell into a fixed buffer of browser_text_size chars and returns a copy, so
    // callers can compare with std::string.
    static std::string text(int id, int row, int col)
    {
        char out[browser_text_size];
        browser_cell_text(id, row, col, out);
        return out;
    }
    // Starts at -1 so a call that writes nothing shows up; for an unknown id the count is left as
    // it was.
    static int rows(int id)
    {
        int n = -1;
        get_browser_row_count(id, &n);
        return n;
    }
};

TEST_F(Browsers, DescriptorsTitlesColumnsAndDefaultWidths)
{
    // cx is the default window width, and headings holds at most five columns, which is as many as
    // any browser here has.
    struct row { int id; const char* title; const char* menu; int toolbar, columns, cx; const char* headings[5]; };
    const row table[] = {
        {browser_deflections, "Joint Deflections", "BROWSER_POPUP_MENU", 858, 4, 315, {"Joint Label", "X [in]", "Y [in]", "Rotation [rad]"}},
        {browser_reactions, "Joint Reactions", "BROWSER_POPUP_MENU", 858, 4, 315, {"Joint Label", "X [k]", "Y [k]", "MZ [k-ft]"}},
        {browser_member_forces, "Member Section Forces", "MEMBER_BROWSER_POPUP_MENU", 856, 5, 375, {"Member Label", "Sec", "Axial[k]", "Shear[k]", "Moment[k-ft]"}},
        {browser_member_deflections, "Member Section Deflections", "MEMBER_BROWSER_POPUP_MENU", 856, 5, 375, {"Member Label", "Sec", "x [in]", "y [in]", "(n) L/y Ratio"}},
    };
    for (const row& r : table) {
        SCOPED_TRACE(r.id);
        const browser_desc* d = browser_desc_for_id(r.id);
        EXPECT_STREQ(d->title, r.title);
        EXPECT_STREQ(d->window_title, r.title);
        EXPECT_STREQ(d->popup_menu, r.menu);
        EXPECT_EQ(d->toolbar_kind, r.toolbar);
        EXPECT_EQ(d->column_count, r.columns);
        EXPECT_EQ(d->paint_mode, 1);
        EXPECT_EQ(d->window_rect.cx, r.cx);
        EXPECT_EQ(d->window_rect.x, CW_USEDEFAULT);
        // The last column edge sits 25 short of the window width, for example 315 - 25 = 290 for
        // the joint browsers.
        EXPECT_EQ(d->column_edge[r.columns], r.cx - 25);
        for (int c = 0; c < r.columns; ++c)
            EXPECT_STREQ(d->heading_text[c], r.headings[c]) << c;
        EXPECT_EQ(d->column_type[0], browser_text_column);
        EXPECT_EQ(d->column_type[r.columns - 1], browser_value_column);
    }
    // An unknown id has no descriptor, and asking its row count leaves the output untouched.
    EXPECT_EQ(browser_desc_for_id(700), nullptr);
    int untouched = 7;
    get_browser_row_count(700, &untouched);
    EXPECT_EQ(untouched, 7);

    // A window too wide for the screen keeps the default width; the last saved slot wins.
    screen_width = 400;
    // Member forces want 375, which is above 400 - 100 = 300, so the window falls back to
    // CW_USEDEFAULT.
    init_browser(browser_member_forces, browser_desc_for_id(browser_member_forces));
    EXPECT_EQ(browser_desc_for_id(browser_member_forces)->window_rect.cx, CW_USEDEFAULT);
    // Slots 5 and 9 both name the deflection browser; ints from index 1 on are column widths, so
    // slot 9 gives 41, 42, 43, 44 and must win over slot 5's 30s.
    grid_col_widths[5][0] = browser_deflections;
    grid_col_widths[9][0] = browser_deflections;
    for (int k = 1; k < col_width_ints; ++k) {
        grid_col_widths[5][k] = 30;
        grid_col_widths[9][k] = 40 + k;
    }
    init_browser(browser_deflections, browser_desc_for_id(browser_deflections));
    const browser_desc* d = browser_desc_for_id(browser_deflections);
    EXPECT_EQ(d->column_width[0], 41);
    // Edges start at 50 and add each width: 50 + 41 + 42 + 43 + 44 = 220 for the fourth edge.
    EXPECT_EQ(d->column_edge[4], 50 + 41 + 42 + 43 + 44);
    EXPECT_EQ(d->window_rect.cx, 245); // 220 + 25 is below 400 - 100
}

TEST_F(Browsers, HeadingsFollowTheUnits)
{
    // Preset 1 switches lengths to mm and moments to kN-m, and the headings are rebuilt from the
    // new units; the ratio heading has no unit and stays the same.
    standard_units_preset(1, units_chosen);
    set_units();
    for (int id : browser_ids)
        format_browser_headers(id, browser_desc_for_id(id));
    EXPECT_STREQ(browser_desc_for_id(browser_deflections)->heading_text[1], "X [mm]");
    EXPECT_STREQ(browser_desc_for_id(browser_reactions)->heading_text[3], "MZ [kN-m]");
    EXPECT_STREQ(browser_desc_for_id(browser_member_deflections)->heading_text[4], "(n) L/y Ratio");
}

TEST_F(Browsers, RowsCountListedRecordsAndBlocks)
{
    solve();
    EXPECT_EQ(rows(browser_deflections), 4);
    EXPECT_EQ(rows(browser_reactions), 2); // the spring at N4 and the totals (N1 computes no reaction)
    // Three members with five sections each give 15 member rows.
    EXPECT_EQ(rows(browser_member_forces), 15);
    EXPECT_EQ(rows(browser_member_deflections), 15);

    // Row lookups skip unlisted records; the member browsers have their own flags.
    deflect_results[1].listed = 0;
    // Record result_points is the first station of the second member's block; clearing its flag
    // hides that whole block, so 15 rows drop to 10, while member deflections keep their own flags
    // and stay at 15.
    force_results[1 * result_points].listed = 0;
    for (int id : browser_ids)
        count_browser_rows(id);
    EXPECT_EQ(rows(browser_deflections), 3);
    EXPECT_EQ(rows(browser_member_forces), 10);
    EXPECT_EQ(rows(browser_member_deflections), 15);
    // With record 1 unlisted, row 1 maps to record 2.
    EXPECT_EQ(browser_joint_record(browser_deflections, 1), 2);
    int block = -1, section = -1;
    // With the second block hidden, row 5 is the first row of the third block: record 2 *
    // result_points, section 0.
    EXPECT_EQ(browser_member_record(browser_member_forces, 5, &block, &section), 2 * result_points);
    EXPECT_EQ(block, 2 * result_points);
    EXPECT_EQ(section, 0);
    // Row 9 is the fifth section of that block, and sections sit section_step + 1 records apart.
    EXPECT_EQ(browser_member_record(browser_member_forces, 9, &block, &section), 2 * result_points + 4 * (section_step + 1));
    EXPECT_EQ(section, 4);
    // Row 10 is past the ten listed rows, so the lookup returns -1.
    EXPECT_EQ(browser_member_record(browser_member_forces, 10, &block, &section), -1);
    EXPECT_EQ(text(browser_member_forces, 5, 0), "M3");
    EXPECT_EQ(text(browser_member_deflections, 5, 0), "M2");

    // With 10 sections every listed block gives 10 rows.
    num_sections = 10;
    set_result_points();
    solve();
    EXPECT_EQ(rows(browser_member_forces), 30);
    EXPECT_EQ(text(browser_member_forces, 9, 1), "10");
    EXPECT_EQ(text(browser_member_forces, 10, 0), "M2");
}

TEST_F(Browsers, CellTextsOfTheSolvedPortal)
{
    boundary_codes[0].code[1] = 4; // N1: X fixed without a computed reaction, Y with one
    solve();
    // Every value cell against the table it reads.
    for (int r = 0; r < rows(browser_deflections); ++r) {
        const deflect_rec& d = deflect_results[r];
        EXPECT_EQ(text(browser_deflections, r, 0), "N" + std::to_string(d.joint + 1));
        EXPECT_EQ(text(browser_deflections, r, 1), format_result_value(d.dx));
        EXPECT_EQ(text(browser_deflections, r, 2), format_result_value(d.dy));
        EXPECT_EQ(text(browser_deflections, r, 3), format_rotation_value(d.rz));
        EXPECT_EQ(text(browser_deflections, r, 4), "No Val");
    }
    for (int r = 0; r < rows(browser_member_forces); ++r) {
        // Row r is section k of block r / num_sections; with 5 sections, row 7 is block 1, k = 2,
        // record result_points + 2 * (section_step + 1).
        const int k = r % num_sections;
        const int i = (r / num_sections) * result_points + k * (section_step + 1);
        // Only the first row of each block carries the member label; the section column is
        // 1-based.
        EXPECT_EQ(text(browser_member_forces, r, 0), k == 0 ? "M" + std::to_string(r / num_sections + 1) : "");
        EXPECT_EQ(text(browser_member_forces, r, 1), std::to_string(k + 1));
        EXPECT_EQ(text(browser_member_forces, r, 2), format_result_value(force_results[i].axial));
        EXPECT_EQ(text(browser_member_forces, r, 3), format_result_value(force_results[i].shear_y));
        EXPECT_EQ(text(browser_member_forces, r, 4), format_result_value(force_results[i].moment_z));
        EXPECT_EQ(text(browser_member_deflections, r, 2), format_result_value(disp_results[i].dx));
        EXPECT_EQ(text(browser_member_deflections, r, 3), format_result_value(disp_results[i].dy));
        const double ratio = disp_results[i].ly_ratio;
        // A ratio at or above ly_ratio_limit reads "NC" instead of a number.
        EXPECT_EQ(text(browser_member_deflections, r, 4), ratio >= ly_ratio_limit ? "NC" : format_result_value(ratio));
    }
    // N1 now has a reaction row; its X and rotation directions have no computed reaction and read
    // "NC", while Y shows the value.
    EXPECT_EQ(text(browser_reactions, 0, 0), "N1");
    EXPECT_EQ(text(browser_reactions, 0, 1), "NC");
    EXPECT_EQ(text(browser_reactions, 0, 2), format_result_value(react_results[0].fy));
    EXPECT_EQ(text(browser_reactions, 0, 3), "NC");
    EXPECT_EQ(text(browser_reactions, rows(browser_reactions) - 1, 0), "Totals:");
    // An unknown browser id reads "No Val".
    EXPECT_EQ(text(999, 0, 0), "No Val");
}

// A direction Fixed without a computed reaction reads "NC" whether the joint's own entry or the
// ALL entry fixes it; a joint's own entry overrides the ALL entry.
TEST_F(Browsers, FixedDirectionsReadNotCalculatedThroughTheGoverningEntry)
{
    // Model counts are cleared before the builder lays out its own model, so nothing from the
    // portal fixture remains.
    clear_model_counts();
    engine_test::model m;
    engine_test::fixed_through_all_entry(m);
    solve();
    ASSERT_EQ(rows(browser_reactions), 4) << "N1, N2 and N3 with the totals";
    struct row {
        const char* joint;
        bool x_nc, rotation_nc;
    };
    const row expected[] = {
        {"N1", true, true},      // the ALL entry governs
        {"N2", true, true},
        {"N3", false, false},    // its own entry frees X and the rotation
        {"Totals:", false, false},
    };
    // Reaction rows map straight to records, with the totals last.
    for (int r = 0; r < 4; ++r) {
        const row& e = expected[r];
        const react_rec& rec = react_results[r];
        EXPECT_EQ(text(browser_reactions, r, 0), e.joint);
        EXPECT_EQ(text(browser_reactions, r, 1), e.x_nc ? "NC" : format_result_value(rec.fx)) << e.joint;
        EXPECT_EQ(text(browser_reactions, r, 2), format_result_value(rec.fy)) << e.joint;
        EXPECT_EQ(text(browser_reactions, r, 3), e.rotation_nc ? "NC" : format_result_value(rec.mz)) << e.joint;
    }
    EXPECT_NE(react_results[3].fy, 0) << "the Y reactions carry the load";
}

TEST_F(Browsers, MarkersOfReactionsAndRatios)
{
    solve();
    // N1's boundary entry is replaced by the ALL entry, so N1 is supported only through that
    // entry; the other codes are unchanged.
    boundary_codes[0] = boundary_rec{all_joints_entry, {4, 4, 0, 0, 0, 4}, {}}; // N1 supported only by ALL
    react_rec& n1 = react_results[0];
    // With two reaction rows, the totals are row 1, so each value is checked both in a joint row
    // and in the totals row.
    react_rec& totals = react_results[react_count - 1];
    struct row { double value; const char* text; };
    const row table[] = {
        {not_calculated_value, "NC"},
        {1.23399e-10, "NC"},
        {1.23398766e-10, nullptr}, // the band's edges are numbers
        {locked_value, "LOCKED"},
        {1.2344e12, nullptr},
        {2.5, nullptr},
    };
    for (const row& t : table) {
        SCOPED_TRACE(t.value);
        n1.fx = t.value;
        totals.mz = t.value;
        const std::string expected = t.text ? t.text : format_result_value(t.value);
        EXPECT_EQ(text(browser_reactions, 0, 1), expected);
        // The totals row shows markers the same way as a joint row, here in its MZ column.
        EXPECT_EQ(text(browser_reactions, 1, 3), expected);
    }
    // Exactly at the limit the ratio reads "NC"; just below it, the number is shown.
    disp_results[0].ly_ratio = ly_ratio_limit;
    EXPECT_EQ(text(browser_member_deflections, 0, 4), "NC");
    disp_results[0].ly_ratio = 9999.9;
    EXPECT_EQ(text(browser_member_deflections, 0, 4), format_result_value(9999.9));
    // A tiny rotation still goes through the rotation format and is not taken for a marker.
    deflect_results[0].rz = 1e-30;
    EXPECT_EQ(text(browser_deflections, 0, 3), format_rotation_value(1e-30));
    // A label made only of spaces shows as an empty cell.
    sheet_test::set_label(node_label[0], "   ");
    EXPECT_EQ(text(browser_deflections, 0, 0), "");
}

TEST_F(Browsers, LockedAndNotCalculatedSurviveAChangeOfUnits)
{
    solve();
    react_rec& totals = react_results[react_count - 1];
    totals.fy = locked_value;
    totals.mz = not_calculated_value;
    const double fx = totals.fx;
    ASSERT_NE(fx, 0);
    // The current unit indices and factors are saved as the previous ones, so apply_units_change
    // can convert the stored results from them to the new preset.
    std::memcpy(prev_unit_indices, units_chosen, sizeof prev_unit_indices);
    std::memcpy(prev_unit_factors, units_factors, sizeof prev_unit_factors);
    standard_units_preset(1, units_chosen);
    apply_units_change(1);
    // The marker values come through the conversion as text, while fx is rescaled and shown from
    // its new value.
    EXPECT_EQ(text(browser_reactions, 1, 2), "LOCKED");
    EXPECT_EQ(text(browser_reactions, 1, 3), "NC");
    EXPECT_NE(totals.fx, fx);
    EXPECT_EQ(text(browser_reactions, 1, 1), format_result_value(totals.fx));
}

// The solve tool prints the same tables; each browser cell reads its printed value.
TEST_F(Browsers, CellTextsMatchTheSolveTool)
{
    const std::string model = std::string(VELM_FIXTURES) + "/../../examples/portal-frame.v2e";
    std::string out;
    const std::string tool = std::string(VELM_BINARY_DIR) + "/v2e-solve";
    // The tool runs under a 60 second timeout with stderr discarded; if popen fails, out stays
    // empty and the parse gives an empty object.
    if (std::FILE* p = popen(("timeout 60 " + tool + " '" + model + "' 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    // A missing "error" key reads as -1, so an empty or failed run stops the test here with the
    // raw output shown.
    ASSERT_EQ(doc["error"].toInt(-1), 0) << out;

    // The same example file is loaded into the program and solved, and result_points is recomputed
    // after loading, before the solve, as in SetUp.
    ASSERT_TRUE(read_model_file(model.c_str(), 0));
    set_result_points();
    solve();
    // String values in the JSON are markers and are compared as they are; numbers are passed
    // through format_result_value to match the browser's text.
    const auto expected = [](const QJsonValue& v) {
        return v.isString() ? v.toString().toStdString() : std::string(format_result_value(v.toDouble()));
    };
    const QJsonArray defl = doc["deflections"].toArray();
    ASSERT_EQ(rows(browser_deflections), defl.size());
    for (int r = 0; r < rows(browser_deflections); ++r) {
        const QJsonObject o = defl[r].toObject();
        EXPECT_EQ(text(browser_deflections, r, 0), o["joint"].toString().toStdString());
        EXPECT_EQ(text(browser_deflections, r, 1), expected(o["dx"]));
        EXPECT_EQ(text(browser_deflections, r, 2), expected(o["dy"]));
        // Rotations are always numbers in this output and use the rotation format.
        EXPECT_EQ(text(browser_deflections, r, 3), std::string(format_rotation_value(o["rz"].toDouble())));
    }
    const QJsonArray reactions = doc["reactions"].toArray();
    ASSERT_EQ(rows(browser_reactions), reactions.size());
    for (int r = 0; r < rows(browser_reactions); ++r) {
        const QJsonObject o = reactions[r].toObject();
        const char* keys[3] = {"fx", "fy", "mz"};
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(text(browser_reactions, r, c + 1), expected(o[keys[c]])) << r << c;
    }
    const QJsonArray members = doc["members"].toArray();
    // Each JSON member lists every station, but the browser shows num_sections rows per member,
    // taking point k * (section_step + 1).
    ASSERT_EQ(rows(browser_member_forces), members.size() * num_sections);
    for (int r = 0; r < rows(browser_member_forces); ++r) {
        const QJsonObject m = members[r / num_sections].toObject();
        const int k = r % num_sections;
        const QJsonObject p = m["points"].toArray()[k * (section_step + 1)].toObject();
        EXPECT_EQ(text(browser_member_forces, r, 0), k == 0 ? m["member"].toString().toStdString() : "");
        EXPECT_EQ(text(browser_member_forces, r, 2), expected(p["axial"]));
        EXPECT_EQ(text(browser_member_forces, r, 3), expected(p["shear"]));
        EXPECT_EQ(text(browser_member_forces, r, 4), expected(p["moment"]));
        EXPECT_EQ(text(browser_member_deflections, r, 2), expected(p["dx"]));
        EXPECT_EQ(text(browser_member_deflections, r, 3), expected(p["dy"]));
        const QJsonValue ratio = p["ratio"];
        // A numeric ratio at or above the limit reads "NC" in the browser; a string ratio is
        // compared as it is.
        EXPECT_EQ(text(browser_member_deflections, r, 4), !ratio.isString() && ratio.toDouble() >= ly_ratio_limit ? std::string("NC") : expected(ratio));
    }
}

} // namespace

namespace {

// Same fixture as Browsers, grouped under its own name.
class Exclusion : public Browsers {};

// Exclude After keeps the rows up to the current one; Unexclude lists everything again, and
// the member browsers keep separate flags.
TEST_F(Exclusion, ExcludeAfterAndUnexcludeOnEachBrowser)
{
    solve();
    // at is the row excluded after, rows_after is the expected count, and other_id is a browser
    // whose count must not change.
    struct row { int id, at, rows_after, other_id, other_rows; };
    const row table[] = {
        {browser_deflections, 2, 3, browser_reactions, 2},
        {browser_deflections, 3, 4, browser_reactions, 2},
        {browser_reactions, 0, 1, browser_deflections, 4},    // the totals row goes with the others
        {browser_reactions, 1, 2, browser_deflections, 4},    // on the totals row nothing follows
        {browser_member_forces, 5, 10, browser_member_deflections, 15},  // first section row of the second member: two members stay
        {browser_member_forces, 0, 5, browser_member_deflections, 15},
        {browser_member_deflections, 14, 15, browser_member_forces, 15},
    };
    for (const row& t : table) {
        SCOPED_TRACE(t.id * 100 + t.at);
        const int before = rows(t.id);
        // The label at that row is kept so the test can check that Unexclude brings the same row
        // back.
        const std::string kept = text(t.id, t.at, 0);
        // The counts are rebuilt after excluding, since the row count only follows the flags once
        // count_browser_rows runs.
        exclude_after(t.id, t.at);
        count_browser_rows(t.id);
        count_browser_rows(t.other_id);
        EXPECT_EQ(rows(t.id), t.rows_after);
        EXPECT_EQ(rows(t.other_id), t.other_rows);
        // Excluding after row 0 of the reactions keeps only N4, and the totals row is dropped
        // along with the rest.
        if (t.id == browser_reactions && t.at == 0) {
            EXPECT_EQ(text(browser_reactions, 0, 0), "N4");
        }
        unexclude(t.id);
        count_browser_rows(t.id);
        EXPECT_EQ(rows(t.id), before);
        EXPECT_EQ(text(t.id, t.at, 0), kept);
    }

    // Excluding after an unlisted record's neighbour: the row counts listed records only.
    deflect_results[0].listed = 0;
    // Record 0 is unlisted, so row 0 is N2, and excluding after it leaves one row.
    exclude_after(browser_deflections, 0); // row 0 is now joint N2
    count_browser_rows(browser_deflections);
    EXPECT_EQ(rows(browser_deflections), 1);
    EXPECT_EQ(text(browser_deflections, 0, 0), "N2");

    // Unexclude leaves the block of an inactive member unlisted.
    bm_data[1].flags &= ~bmf_active;
    force_results[1 * result_points].listed = 0;
    unexclude(browser_member_forces);
    count_browser_rows(browser_member_forces);
    EXPECT_EQ(rows(browser_member_forces), 10);
    EXPECT_EQ(force_results[1 * result_points].listed, 0);
}

} // namespace

#include "sheets/results_sort.h"

namespace {

class ResultsSort : public Browsers {
protected:
    // results_sort_mode is shared state, so it is put back to mode 1 after each test.
    void TearDown() override
    {
        results_sort_mode = 1;
        Browsers::TearDown();
    }
    // Joins one column's cell texts over every listed row with commas, so a whole order can be
    // compared in one string.
    static std::string column(int id, int col)
    {
        std::string s;
        for (int r = 0; r < rows(id); ++r)
            s += (r ? "," : "") + text(id, r, col);
        return s;
    }
};

// Each mode on a joint browser with ties, reactions with the totals last, member blocks ranked
// by their extreme; input order restores everything.
TEST_F(ResultsSort, ModesOnEachBrowser)
{
    boundary_codes[0].code[1] = 4; // N1 gets a reaction row
    solve();
    // N1..N4 get dx 2, -5, 2, 3. Mode 1 is descending (N4, then N1 and N3 tied, then N2), mode 2
    // is ascending, mode 3 ranks by size with -5 first, and mode 4 is input order.
    const double dx[4] = {2, -5, 2, 3};
    for (int j = 0; j < 4; ++j)
        deflect_results[j].dx = dx[j];
    struct row { int mode; const char* order; };
    const row joints[] = {
        {1, "N4,N1,N3,N2"}, // the tie N1, N3 keeps its order
        {2, "N2,N1,N3,N4"},
        {3, "N2,N4,N1,N3"},
        {4, "N1,N2,N3,N4"},
    };
    for (const row& t : joints) {
        results_sort_mode = t.mode;
        browser_sort(browser_deflections, 1);
        EXPECT_EQ(column(browser_deflections, 0), t.order) << t.mode;
    }

    // Reactions: the totals row is never moved; input order is the build order.
    ASSERT_EQ(column(browser_reactions, 0), "N1,N4,Totals:");
    react_results[0].mz = -1;
    // In descending mode the locked value ranks above N1's -1, so N4 comes first, and the totals
    // stay last whatever their own value.
    react_results[1].mz = locked_value; // a locked direction ranks as its marker value
    react_results[2].mz = 1e20;         // the totals
    results_sort_mode = 1;
    browser_sort(browser_reactions, 3);
    EXPECT_EQ(column(browser_reactions, 0), "N4,N1,Totals:");
    EXPECT_EQ(text(browser_reactions, 0, 3), "LOCKED");
    results_sort_mode = 4;
    browser_sort(browser_reactions, 3);
    EXPECT_EQ(column(browser_reactions, 0), "N1,N4,Totals:");

    // Members: with 5 sections the key runs over stations 0, s, 2s ... of each block.
    const double shear[3][5] = {{-12, 3, 5, 0, 0}, {10, 11, 9, 0, 0}, {1, 1, 1, 1, 1}};
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < 5; ++k)
            force_results[b * result_points + k * (section_step + 1)].shear_y = shear[b][k];
    // A snapshot of the member deflection column shows later that sorting the forces leaves the
    // other browser alone.
    const std::string deflections = column(browser_member_deflections, 2);
    const row members[] = {
        {3, "M1,M2,M3"},
        {1, "M2,M1,M3"},
        {2, "M1,M2,M3"}, // -12 is the smallest; M2 (0) and M3 (1)
        {4, "M1,M2,M3"},
    };
    for (const row& t : members) {
        results_sort_mode = t.mode;
        browser_sort(browser_member_forces, 3);
        std::string labels;
        for (int r = 0; r < rows(browser_member_forces); r += num_sections)
            labels += (r ? "," : "") + text(browser_member_forces, r, 0);
        EXPECT_EQ(labels, t.order) << t.mode;
    }
    results_sort_mode = 2;
    browser_sort(browser_member_forces, 3);
    EXPECT_EQ(text(browser_member_forces, 0, 3), format_result_value(-12)); // whole blocks move together
    EXPECT_EQ(column(browser_member_deflections, 2), deflections);                // the other browser is untouched

    // Listed flags move with their records.
    force_results[0].listed = 0; // M1's block
    results_sort_mode = 1;
    browser_sort(browser_member_forces, 3);
    count_browser_rows(browser_member_forces);
    EXPECT_EQ(rows(browser_member_forces), 10);
    EXPECT_EQ(text(browser_member_forces, 0, 0), "M2");
}

// Kind 0 keeps the larger value and kind 1 the smaller; kind 2 stores the new value's magnitude
// when it exceeds the current magnitude, so 1 against -3 gives 3 while -4 against 3 stays -4; kind
// 3 leaves the value alone.
TEST(KeepExtreme, Kinds)
{
    struct row { int kind; double start, value, result; };
    const row table[] = {
        {0, 1, 2, 2}, {0, 1, -3, 1}, {1, 1, -3, -3}, {1, 1, 2, 1},
        {2, 1, -3, 3}, {2, -4, 3, -4}, {3, 1, 9, 1},
    };
    for (const row& t : table) {
        double e = t.start;
        keep_extreme(t.kind, &e, t.value);
        EXPECT_EQ(e, t.result) << t.kind << " " << t.value;
    }
}

} // namespace

#include "platform/testing.h"
#include "resources/resources.h"
#include "shell/startup.h"

namespace {

// The dialog opens with the last choice checked and the column in its caption; OK takes the
// checked mode, Cancel leaves it.
TEST(ResultsSortDialog, ChoiceCaptionAndCancel)
{
    // click is the radio button pressed, answer the command sent, mode_after the expected sort
    // mode, and result the dialog's return.
    struct row { int start_mode, click, answer, mode_after, result; };
    const row table[] = {
        {1, 980, IDOK, 3, 1},
        {3, 991, IDOK, 2, 1},
        {2, 981, IDOK, 4, 1},
        {4, 990, IDOK, 1, 1},
        {2, 980, IDCANCEL, 2, 0},
    };
    // Program resources are registered so DialogBoxParam can find the RESSORTDLG template.
    register_program_resources();
    // The column heading set here shows up in the caption as "Sort X [in]".
    std::snprintf(sort_column_heading, sizeof sort_column_heading, "%s", "X [in]");
    for (const row& t : table) {
        results_sort_mode = t.start_mode;
        int checked = 0;
        RECT place{};
        // The dialog is asked for at the screen's bottom edge; it should keep its left at 120 and
        // be moved up so its bottom + 1 + 5 equals screen_height.
        sort_dlg_pos = POINT{120, screen_height};
        ModalScript script;
        // While the dialog is shown, the script records its rectangle and which radio is checked,
        // clicks the row's button, then sends OK or Cancel.
        script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            GetWindowRect(shown.hwnd, &place);
            for (int id : {990, 991, 980, 981})
                if (IsDlgButtonChecked(shown.hwnd, id) == BST_CHECKED)
                    checked = id;
            SendMessage(GetDlgItem(shown.hwnd, t.click), BM_CLICK, 0, 0);
            SendMessage(shown.hwnd, WM_COMMAND, t.answer, 0);
            return MODAL_KEEP_OPEN;
        });
        const INT_PTR result = DialogBoxParam(app_instance, "RESSORTDLG", nullptr, results_sort_dlg_proc, 0);
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(modal_log().back().caption, "Sort X [in]");
        // Index 0 is unused because modes start at 1; modes 1 to 4 check 990, 991, 980, 981, and
        // clicking the same buttons picks those modes.
        const int expected_checked[5] = {0, 990, 991, 980, 981};
        EXPECT_EQ(checked, expected_checked[t.start_mode]);
        EXPECT_EQ(result, t.result);
        EXPECT_EQ(results_sort_mode, t.mode_after);
        EXPECT_EQ(place.left, 120);
        EXPECT_EQ(place.bottom + 1 + 5, screen_height); // kept above the bottom of the screen
    }
    // Mode 1 is restored because this plain test has no fixture teardown to reset it.
    results_sort_mode = 1;
}

} // namespace
