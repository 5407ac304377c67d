/*
 * Tests how the model's defaults files are written, at shutdown or by the write_* calls, and read
 * back at start-up or by new_model_reset. Each test runs in the ModelFolder fixture's folder. It
 * sets globals, writes a file and compares its exact bytes, which use CRLF line ends. It then
 * clears the globals and reads again to see the values come back. One test feeds files with values
 * out of range, texts too long or lines missing, and checks that reading mends them without
 * prompting. Column widths are kept in grid_col_widths: element 0 of each slot names a table and
 * elements 1 to 40 hold its widths.
 */
#include "tests/model/test_file_support.h"

#include "model/sheet_ids.h"
#include "model/units.h"
#include "model/view_records.h"

#include <functional>

namespace {

// Repeats the start-up order: the arrays are allocated and given their built-in values first, so
// the defaults files read next override only what they hold.
void start_up_again()
{
    allocate_model_arrays();
    read_defaults_files(0);
}

// Searches the slots by the table id in element 0, since reading a widths file fills the slots in
// file order and not by table. Returns the slot's row, so element k is column k's width, or
// nullptr when no slot names the id.
const int* widths_of(int id)
{
    for (int g = 0; g < col_width_groups; ++g)
        if (grid_col_widths[g][0] == id)
            return grid_col_widths[g];
    return nullptr;
}

} // namespace

// No defaults file exists in the fixture's folder, so every value checked here must be a built-in
// one, and nothing may be prompted.
TEST_F(ModelFolder, WithoutDefaultsFilesTheBuiltInValuesHold)
{
    for (int k = 0; k < unit_categories; ++k)
        EXPECT_EQ(units_chosen[k], 0) << k;
    EXPECT_EQ(consistent_units, 0);
    EXPECT_STREQ(model_title, "");
    EXPECT_STREQ(model_designer, "");
    EXPECT_STREQ(model_notes, "");
    EXPECT_EQ(num_sections, 5);
    EXPECT_EQ(result_points, 97);
    EXPECT_EQ(merge_tolerance, 0.12);
    EXPECT_EQ(recent_count, 0);
    EXPECT_EQ(symbol_scale, 1.0);
    EXPECT_EQ(print_title_block, 0);
    EXPECT_EQ(refresh, 1);
    EXPECT_TRUE(file_prompt_log.empty());

    // One expected slot: its index, the table it names and the widths of its leading columns;
    // every later column up to 40 must be 60.
    struct Row {
        int slot, id;
        std::vector<int> widths;
    };
    const Row rows[] = {
        {0, sheet_joints, {100, 80, 80}},
        // The three code columns, and the members' area, inertia and length, hold their
        // longest texts ("CS1.23457e+6", "8.32463e+7").
        {1, sheet_boundaries, {100, 90, 90, 90, 80, 80, 80}},
        {2, sheet_members, {100, 60, 60, 80, 80, 80, 60, 60, 80}},
        {3, sheet_joint_loads, {100, 60, 60, 80, 60}},
        {4, sheet_point_loads, {100, 60, 80, 80}},
        {5, sheet_dist_loads, {100, 60, 80, 80, 80, 80}},
        {6, browser_deflections, {100, 80, 80, 80, 80, 80, 80}},
        {7, browser_reactions, {100, 80, 80, 80, 80, 80, 80}},
        {8, browser_member_forces, {100, 30, 80, 80, 80, 80, 80, 80}},
        {9, browser_member_deflections, {100, 30, 80, 80, 80, 80, 80, 80}},
    };
    // For example, slot 0 names sheet_joints, columns 1 to 3 hold 100, 80 and 80, and columns 4 to
    // 40 hold 60.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(grid_col_widths[r.slot][0], r.id);
        for (int k = 1; k <= 40; ++k)
            EXPECT_EQ(grid_col_widths[r.slot][k], k <= int(r.widths.size()) ? r.widths[k - 1] : 60) << k;
    }
    // Slots 10 and up name no table; their element 0 holds 60 like the widths, and the array
    // reaches at least slot 199, column 40.
    EXPECT_EQ(grid_col_widths[10][0], 60);
    EXPECT_EQ(grid_col_widths[199][40], 60);

    const draw_grid_default_rec& g = draw_grid_defaults;
    EXPECT_EQ(g.plane, 1);
    EXPECT_EQ(g.shown_as, 2);
    // Only the sum is pinned: 30 + 30 + 8 + 11 = 79.
    EXPECT_EQ(g.nx + g.ny + g.nang + g.nrad, 30 + 30 + 8 + 11);
    EXPECT_STREQ(g.incr_text[0], "30@1");
    EXPECT_STREQ(g.incr_text[5], "30@1");
    EXPECT_STREQ(g.incr_text[1], "");
    EXPECT_STREQ(g.angle_text, "8@22.5");
    EXPECT_STREQ(g.radial_text, "10,10@2");
    EXPECT_EQ(plot_opt_defaults[16], 16);
    EXPECT_EQ(plot_opt_defaults[23], 64);
    EXPECT_EQ(plot_opt_defaults[29], 6);
    EXPECT_EQ(plot_opt_defaults[69], 1);
    EXPECT_EQ(plot_opt_defaults[70], 0);
}

TEST_F(ModelFolder, ShutdownWritesWhatTheNextStartReads)
{
    // Two files opened in turn make a recent list of two, newest first, which shutdown writes as a
    // count line and then the paths.
    set_current_file(file("first.v2e").c_str());
    set_current_file(file("second.v2e").c_str());
    {
        // Column 1 and column 40, the last one, are changed so the round trip covers both ends of
        // the row.
        int* row = grid_col_widths[2]; // 580
        row[1] = 75;
        row[40] = 33;
    }
    symbol_scale = 2.5;
    text_scale = 0.75;
    print_title_block = 1;
    start_open_global = 1;
    tool_apply_all[apply_point_load_tool] = 1;
    delete_by_criteria = 1;
    // An undo slot file is made so the test can see shutdown delete it.
    velm_test::write_file_bytes(undo_slot_path(3), "x");
    shutdown_cleanup();
    EXPECT_FALSE(velm_test::file_exists(undo_slot_path(3)));
    EXPECT_EQ(velm_test::read_file_bytes(file("filesed.def")),
              "2\r\n" + file("second.v2e") + "\r\n" + file("first.v2e") + "\r\n");
    // The header line comes first, then the two scales with six decimals and the flags as
    // integers, twelve lines in all.
    EXPECT_EQ(velm_test::read_file_bytes(file("_mem2ded.def")),
              "5.520000\r\n2.500000\r\n0.750000\r\n1\r\n1\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n1\r\n");
    const std::string widths = velm_test::read_file_bytes(file("_gw2de.def"));
    // The header line, the group count 10, then the first group: its table id followed by its
    // widths.
    EXPECT_EQ(widths.substr(0, 30), "5.520000\r\n10\r\n550\r\n100\r\n80\r\n80");

    // Next run.
    symbol_scale = 1;
    print_title_block = 0;
    start_up_again();
    // The list keeps its written order, with the newest path at index 0.
    ASSERT_EQ(recent_count, 2);
    EXPECT_EQ(std::string(recent_paths[0]), file("second.v2e"));
    EXPECT_EQ(symbol_scale, 2.5);
    EXPECT_EQ(text_scale, 0.75);
    EXPECT_EQ(print_title_block, 1);
    EXPECT_EQ(start_open_global, 1);
    EXPECT_EQ(tool_apply_all[apply_point_load_tool], 1);
    EXPECT_EQ(tool_apply_all[apply_member_tool], 0);
    EXPECT_EQ(delete_by_criteria, 1);
    // The file's groups fill the slots in file order.
    EXPECT_EQ(grid_col_widths[1][0], sheet_members);
    // The group is looked up by id, because its slot differs from the one it had before shutdown.
    ASSERT_NE(widths_of(sheet_members), nullptr);
    EXPECT_EQ(widths_of(sheet_members)[1], 75);
    EXPECT_EQ(widths_of(sheet_members)[40], 33);
    EXPECT_EQ(widths_of(sheet_boundaries)[1], 100);
    EXPECT_EQ(widths_of(browser_member_deflections)[2], 30);
}

// set_saved_column_widths stores widths during the run; the file shutdown writes must carry them
// into the next start.
TEST_F(ModelFolder, WidthsSetDuringTheRunAreWrittenAtShutdown)
{
    const int members[3] = {120, 45, 7};
    // The width 7 is written as it is but raised to 20 on reading; columns past the third keep
    // their defaults.
    set_saved_column_widths(sheet_members, members, 3);
    // A table without a slot of its own takes one that no table uses.
    for (int k = 0; k < col_width_ints; ++k)
        grid_col_widths[5][k] = 60; // the slot of 635 no longer names it
    const int loads[2] = {91, 92};
    set_saved_column_widths(sheet_dist_loads, loads, 2);
    shutdown_cleanup();
    start_up_again();
    ASSERT_NE(widths_of(sheet_members), nullptr);
    EXPECT_EQ(widths_of(sheet_members)[1], 120);
    EXPECT_EQ(widths_of(sheet_members)[2], 45);
    EXPECT_EQ(widths_of(sheet_members)[3], 20) << "read back no narrower than 20";
    EXPECT_EQ(widths_of(sheet_members)[4], 80) << "the default of the inertia column";
    ASSERT_NE(widths_of(sheet_dist_loads), nullptr);
    EXPECT_EQ(widths_of(sheet_dist_loads)[1], 91);
    EXPECT_EQ(widths_of(sheet_dist_loads)[2], 92);
}

// new_model_reset reads the global defaults file, so what is written here becomes the title,
// designer, notes and section count of each new model.
TEST_F(ModelFolder, GlobalParametersAreTheDefaultsOfEveryNewModel)
{
    std::strcpy(model_title, "Homework 3");
    std::strcpy(model_designer, "A. Student");
    std::strcpy(model_notes, "First line\r\nSecond line");
    num_sections = 9;
    // A return of 1 means the file was written.
    ASSERT_EQ(write_global_defaults(), 1);
    EXPECT_EQ(velm_test::read_file_bytes(file("_glob2de.def")),
              "5.520000\r\nHomework 3\r\nA. Student\r\nFirst line\r\r\nSecond line\x02\r\n9\r\n");
    // The designer is left as it is while the title, notes and section count are cleared, so
    // new_model_reset must set all of them from the file.
    model_title[0] = model_notes[0] = '\0';
    num_sections = 5;
    new_model_reset();
    EXPECT_STREQ(model_title, "Homework 3");
    EXPECT_STREQ(model_designer, "A. Student");
    EXPECT_STREQ(model_notes, "First line\r\nSecond line");
    EXPECT_EQ(num_sections, 9);
    // Result points follow the section count: (100 - 9) / 8 = 11 in integer division, and 8 * 11 +
    // 9 = 97.
    EXPECT_EQ(result_points, 8 * ((100 - 9) / 8) + 9);
}

TEST_F(ModelFolder, UnitDefaultsRoundTrip)
{
    // One chosen unit per category; the file holds these, then units_extra_flag and
    // consistent_units, one per line.
    const int chosen[unit_categories] = {2, 2, 2, 7, 3, 2, 1, 2, 4, 4, 5, 2, 2};
    std::memcpy(units_chosen, chosen, sizeof chosen);
    consistent_units = 1;
    units_extra_flag = 0;
    ASSERT_EQ(write_unit_defaults(), 1);
    EXPECT_EQ(velm_test::read_file_bytes(file("_un2ded.def")),
              "5.520000\r\n2\r\n2\r\n2\r\n7\r\n3\r\n2\r\n1\r\n2\r\n4\r\n4\r\n5\r\n2\r\n2\r\n0\r\n1\r\n");
    // The globals are cleared so only the file read at start-up can restore them.
    std::memset(units_chosen, 0, sizeof units_chosen);
    consistent_units = 0;
    start_up_again();
    for (int k = 0; k < unit_categories; ++k)
        EXPECT_EQ(units_chosen[k], chosen[k]) << k;
    EXPECT_EQ(consistent_units, 1);
    EXPECT_EQ(units_factors[uf_length], 1.0);
}

TEST_F(ModelFolder, DefaultsFilesOutsideTheirLimitsAreMended)
{
    // One bad file: its name, its whole content, and the checks to run once start-up has read it.
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void()> check;
    };
    const std::string head = "5.520000\r\n";
    // The group count says three groups, but the file holds one full group of forty widths with a
    // 12 in column 2, then a second group with only one width.
    std::string widths = head + "3\r\n550\r\n";
    for (int k = 0; k < 40; ++k)
        widths += k == 1 ? "12\r\n" : "90\r\n";
    widths += "570\r\n44\r\n"; // announces three groups, holds one and a bit
    // Seven paths are announced, more than the list keeps.
    std::string recent = "7\n";
    for (int k = 1; k <= 7; ++k)
        recent += "/models/p" + std::to_string(k) + ".v2e\n";
    // The first global cases show a count of 12 lowered to 10, a count of 1 raised to 5, and -4
    // giving 5 in a file with bare \n line ends.
    const Case cases[] = {
        {"_glob2de.def", head + "T\r\nD\r\nN\x02\r\n12\r\n", [] { EXPECT_EQ(num_sections, 10); }},
        {"_glob2de.def", head + "T\r\nD\r\nN\x02\r\n1\r\n", [] { EXPECT_EQ(num_sections, 5); }},
        {"_glob2de.def", head + "T\nD\nN\x02\n-4\n", [] {
             EXPECT_EQ(num_sections, 5);
             EXPECT_STREQ(model_title, "T");
             EXPECT_STREQ(model_designer, "D");
         }},
        {"_glob2de.def", head + std::string(300, 't') + "\r\n", [] {
             // The 300-character title is cut to 199 characters; no count line follows, so
             // num_sections keeps 5.
             EXPECT_EQ(std::strlen(model_title), 199u);
             EXPECT_EQ(num_sections, 5);
         }},
        {"_gw2de.def", widths, [] {
             EXPECT_EQ(grid_col_widths[0][1], 90);
             // The 12 is raised to 20, the narrowest width that is read back.
             EXPECT_EQ(grid_col_widths[0][2], 20);
             // The second group fills slot 1 with its one width; its other columns keep that
             // table's defaults, and the third group is never found.
             EXPECT_EQ(grid_col_widths[1][0], sheet_boundaries);
             EXPECT_EQ(grid_col_widths[1][1], 44);
             EXPECT_EQ(grid_col_widths[1][2], 90) << "the default of the second code column";
         }},
        {"_gw2de.def", head + "100000\r\n550\r\n", [] { EXPECT_EQ(grid_col_widths[0][1], 100); }},
        // Widths no screen can show are held to the widest a column can be; their sum over
        // forty columns must still fit an int.
        {"_gw2de.def", head + "1\r\n550\r\n2147483647\r\n2000000000\r\n-2147483648\r\n12000\r\n",
         [] {
             EXPECT_EQ(grid_col_widths[0][0], sheet_joints);
             // Worked cases: 2147483647 and 2000000000 become 10000, -2147483648 becomes 20, and
             // 12000 becomes 10000.
             EXPECT_EQ(grid_col_widths[0][1], 10000);
             EXPECT_EQ(grid_col_widths[0][2], 10000);
             EXPECT_EQ(grid_col_widths[0][3], 20);
             EXPECT_EQ(grid_col_widths[0][4], 10000);
         }},
        {"filesed.def", recent, [] {
             // Only the first five paths of the seven are kept.
             EXPECT_EQ(recent_count, 5);
             EXPECT_STREQ(recent_paths[4], "/models/p5.v2e");
         }},
        // A NUL in a line, or an empty line, names no file: no empty menu entry.
        {"filesed.def", std::string("3\r\n/a\0b.v2e\r\n\r\n/ok.v2e\r\n", 24), [] {
             EXPECT_EQ(recent_count, 1);
             EXPECT_STREQ(recent_paths[0], "/ok.v2e");
         }},
        {"filesed.def", "2\r\n" + std::string(450, 'x') + "\r\n/ok.v2e\r\n", [] {
             // The 450-character path is dropped whole rather than cut short, and the next path
             // becomes entry 0.
             EXPECT_EQ(recent_count, 1);
             EXPECT_STREQ(recent_paths[0], "/ok.v2e");
         }},
        {"_mem2ded.def", head + "0\r\n0.01\r\n3\r\n1\r\n", [] {
             // A symbol scale of 0 gives 1.0, a text scale of 0.01 is raised to 0.1, and a flag of
             // 3 gives 0.
             EXPECT_EQ(symbol_scale, 1.0);
             EXPECT_EQ(text_scale, 0.1);
             EXPECT_EQ(print_title_block, 0);
             EXPECT_EQ(start_open_global, 1);
         }},
        {"_mem2ded.def", head + "50\r\n-2\r\n", [] {
             // 50 is lowered to 10.0, and -2 is raised to 0.1.
             EXPECT_EQ(symbol_scale, 10.0);
             EXPECT_EQ(text_scale, 0.1);
         }},
        {"_un2ded.def", head + "9\r\n1\r\n", [] {
             // The length choice 9 is out of range and gives 0, while the section choice 1 is
             // kept.
             EXPECT_EQ(units_chosen[uc_length], 0);
             EXPECT_EQ(units_chosen[uc_section], 1);
         }},
    };
    // Each case's file is written alone and removed after its check, so the next case starts from
    // the built-in values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (": " + c.bytes.substr(0, 40)));
        velm_test::write_file_bytes(file(c.name), c.bytes);
        start_up_again();
        c.check();
        std::remove(file(c.name).c_str());
    }
    // No case may have asked the user anything.
    EXPECT_TRUE(file_prompt_log.empty());
}

TEST_F(ModelFolder, DrawingGridDefaultsRoundTrip)
{
    draw_grid_default_rec& g = draw_grid_defaults;
    g.origin_x = 1.5;
    g.origin_y = -2.25;
    g.shown_as = 1;
    g.nx = 4;
    g.ny = 3;
    g.nang = 6;
    g.nrad = 5;
    g.radial = 1;
    std::strcpy(g.incr_text[0], "4@2.5");
    std::strcpy(g.incr_text[5], "12/3");
    std::strcpy(g.incr_text[9], "1,2");
    std::strcpy(g.angle_text, "6@15");
    std::strcpy(g.radial_text, "5@1");
    // Fields that are not set here keep their built-in values and are written as well.
    ASSERT_EQ(write_draw_grid_defaults(), 1);
    const draw_grid_default_rec written = g;
    // The header, the two origins, a third value of zero, five integers and the radial flag, then
    // one increment text per line; the empty texts are written as empty lines.
    const std::string head = "5.520000\r\n1.500000\r\n-2.250000\r\n0.000000\r\n1\r\n1\r\n4\r\n3\r\n6\r\n5\r\n1\r\n"
                             "4@2.5\r\n\r\n\r\n\r\n\r\n12/3\r\n";
    EXPECT_EQ(velm_test::read_file_bytes(file("_dg2ded.def")).substr(0, head.size()), head);
    // The whole record, compared byte for byte, must come back as it was written.
    new_model_reset();
    EXPECT_EQ(std::memcmp(&g, &written, sizeof g), 0);

    // A file that ends early keeps the built-in values for the rest.
    velm_test::write_file_bytes(file("_dg2ded.def"), "5.52\n3\n4\n0\n1\n7\n");
    // new_model_reset goes back to the built-in values before it reads: nx is 30 again even though
    // the record held 4 before the short file was read.
    new_model_reset();
    EXPECT_EQ(g.origin_x, 3);
    EXPECT_EQ(g.origin_y, 4);
    EXPECT_EQ(g.shown_as, 2);
    EXPECT_EQ(g.nx, 30);
    EXPECT_STREQ(g.radial_text, "10,10@2");
}

TEST_F(ModelFolder, SavedGridsRoundTrip)
{
    // Both records are set in full before the write, so the byte comparison after reading covers
    // every field.
    draw_grid_count = 2;
    for (int k = 0; k < 2; ++k) {
        draw_grid_rec& g = draw_grid_list[k];
        // Value-initialising the record zeroes every field, which the memcmp comparison after
        // reading relies on.
        g = draw_grid_rec{};
        std::snprintf(g.name, sizeof g.name, "Grid %d", k + 1);
        g.plane = 1;
        g.shown_as = 1 + k;
        g.radial = k;
        g.origin_x = k * 10.0;
        g.origin_y = -k * 0.5;
        std::snprintf(g.incr_text[4], sizeof g.incr_text[4], "%d@2", k + 3);
        std::strcpy(g.angle_text, "8@22.5");
        std::strcpy(g.radial_text, "3@1");
    }
    ASSERT_EQ(write_saved_grids(), 1);
    draw_grid_rec first = draw_grid_list[0], second = draw_grid_list[1];
    start_up_again(); // the allocation reads the saved grids
    ASSERT_EQ(draw_grid_count, 2);
    EXPECT_EQ(std::memcmp(&draw_grid_list[0], &first, sizeof first), 0);
    EXPECT_EQ(std::memcmp(&draw_grid_list[1], &second, sizeof second), 0);

    // Long texts are cut to their fields; at most 199 grids are read.
    std::string many = "5.520000\r\n250\r\n";
    for (int k = 0; k < 250; ++k) {
        many += (k == 0 ? std::string(300, 'n') : "g" + std::to_string(k)) + "\r\n1.0\r\n2.0\r\n0.0\r\n1\r\n2\r\n0\r\n";
        for (int t = 0; t < 10; ++t)
            many += (t == 0 ? std::string(150, '1') : "") + "\r\n";
        many += std::string(400, 'a') + "\r\n5@1\r\n";
    }
    velm_test::write_file_bytes(file("_sgrid2d.fil"), many);
    read_saved_grids();
    // Only 199 grids are read, and each text is cut to its field: 199, 99 and 299 characters.
    EXPECT_EQ(draw_grid_count, 199);
    EXPECT_EQ(std::strlen(draw_grid_list[0].name), 199u);
    EXPECT_EQ(std::strlen(draw_grid_list[0].incr_text[0]), 99u);
    EXPECT_EQ(std::strlen(draw_grid_list[0].angle_text), 299u);
    EXPECT_STREQ(draw_grid_list[198].name, "g198");
    EXPECT_STREQ(draw_grid_list[198].radial_text, "5@1");
}
