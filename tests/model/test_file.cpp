/*
 * Tests the saving and reading of model files: that a round trip keeps every record and every
 * byte, that the disk layout is as expected, and that a refused file leaves an empty model.
 * Further tests cover counts mended or refused, the load capacity, failed saves that keep the old
 * file, the list of recent files, line reading, and number formatting and parsing. The model lives
 * in global arrays and counts that each test fills, either through build_sample_model or by
 * reading a fixture. Then it calls write_model_file or read_model_file, which return 1 on success
 * and 0 on failure, and inspects the globals afterwards.
 */
#include "tests/model/test_file_support.h"
#include "model/units.h"

#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <vector>

namespace {

// Every stored field of the model, for comparing two models.
std::string model_image()
{
    // Each text is followed by a '|', so text that moves from one field to the next still changes
    // the image.
    std::string out = undo_snapshot_bytes();
    out += model_title;
    out += '|';
    out += model_designer;
    out += '|';
    out += model_notes;
    out += '|' + std::to_string(consistent_units);
    // Only the first saved_sel_count descriptions are taken, so entries left over beyond the count
    // cannot make two equal models differ.
    for (int k = 0; k < saved_sel_count; ++k)
        out += std::string("|") + saved_sel_desc[k];
    for (int k = 0; k < saved_view_count; ++k) {
        out += std::string("|") + saved_view_desc[k];
        // The view record is appended as its raw bytes, so a change in any of its members changes
        // the image.
        out.append(reinterpret_cast<const char*>(&saved_views[k]), sizeof(saved_view_rec));
    }
    return out;
}

} // namespace

// The first image is taken after one write and read, not from the built model, so the test checks
// that a model read back is written and read the same way again.
TEST_F(ModelFolder, RoundTripGivesTheSameRecordsAndTheSameBytes)
{
    build_sample_model();
    ASSERT_EQ(write_model_file(file("a.v2e").c_str(), 0), 1);
    ASSERT_EQ(read_model_file(file("a.v2e").c_str(), 0), 1);
    const std::string first = model_image();
    ASSERT_EQ(write_model_file(file("b.v2e").c_str(), 0), 1);
    ASSERT_EQ(read_model_file(file("b.v2e").c_str(), 0), 1);
    EXPECT_EQ(model_image(), first);
    // Both files are written from models that have been read, so equal bytes show that writing a
    // read model is stable.
    EXPECT_EQ(velm_test::read_file_bytes(file("a.v2e")), velm_test::read_file_bytes(file("b.v2e")));

    EXPECT_EQ(joint_count, 3);
    EXPECT_EQ(member_count, 2);
    EXPECT_EQ(boundary_count, 2);
    // Labels come back padded with blanks to their fixed width.
    EXPECT_EQ(std::string(node_label[2].text), "J3                  ");
    EXPECT_EQ(joint_data[2].y, -96.25);
    EXPECT_EQ(joint_data[1].sel_bits, 0xfffe);
    EXPECT_EQ(boundary_codes[1].joint, all_joints_entry);
    EXPECT_EQ(boundary_codes[0].code[5], bc_spring);
    EXPECT_EQ(boundary_codes[0].value[5], 250.75);
    EXPECT_EQ(boundary_codes[0].code[2], bc_fixed);
    EXPECT_EQ(int(bm_data[1].releases), release_moment_i | release_moment_j);
    // The file holds six decimals, so a value needing more places than that is the edge case here.
    EXPECT_EQ(double(bm_data[0].area), 0.000008); // six decimals kept
    EXPECT_EQ(double(bm_data[0].inertia), 1234.567892);
    EXPECT_NEAR(double(bm_data[0].length), 120.5, 1e-12); // the cache is computed on reading
    EXPECT_EQ(all_node_loads[1].kind, load_kind_displacement);
    EXPECT_EQ(all_node_loads[1].value, -0.001);
    EXPECT_EQ(all_point_loads[0].location, -50);
    EXPECT_EQ(all_direct_dist_loads[0].w_end, -2.5);
    EXPECT_STREQ(model_notes, "Line one\r\nLine two");
    EXPECT_EQ(num_sections, 7);
    // With 7 sections: (7 - 1) * ((100 - 7) / 6) + 7 = 6 * 15 + 7 = 97 result points, using
    // integer division.
    EXPECT_EQ(result_points, (7 - 1) * ((100 - 7) / 6) + 7);
    EXPECT_EQ(units_chosen[uc_length], 2);
    EXPECT_EQ(units_chosen[uc_force], 2);
    EXPECT_EQ(saved_sel_count, 1);
    // Selection descriptions come back padded to 200 characters.
    EXPECT_EQ(std::strlen(saved_sel_desc[0]), 200u);
    EXPECT_EQ(saved_view_count, 1);
    EXPECT_STREQ(saved_view_desc[0], "Close up");
    EXPECT_EQ(saved_views[0].ints[15], 115);
    EXPECT_EQ(saved_views[0].reals[32], 5);
    EXPECT_EQ(saved_views[0].view_len_factor, 39.370079);
    EXPECT_EQ(saved_views[0].plot_opt[104], 4);
    // Reading a file marks the model as saved and the matrix as not current.
    EXPECT_EQ(model_saved, 1);
    EXPECT_EQ(matrix_current, 0);
}

TEST_F(ModelFolder, WrittenFileHasTheDiskLayout)
{
    build_sample_model();
    ASSERT_EQ(write_model_file(file("a.v2e").c_str(), 0), 1);
    const std::string bytes = velm_test::read_file_bytes(file("a.v2e"));
    // Version, title, designer and notes each take a line, and the notes end with byte 0x02. The
    // notes' in-memory CR LF is written as CR CR LF. Then come the counts of joints, members and
    // boundaries and the number of sections (3 2 2 7), ten unit choices, and the first joint
    // record with its label padded.
    const std::string head = "5.52\r\nSample frame\r\nTest Designer\r\nLine one\r\r\nLine two\x02\r\n"
                             "3 2 2 7\r\n0 2 0 0 0 0 2 0 0 0\r\n"
                             "J1                   0.000000 0.000000 65535\r\n";
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    EXPECT_NE(bytes.find("\r\n1 4 4 2\r\n0.000000 0.000000 250.750000\r\n-99 0 0 0\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nBeam2                19 2 3 2080 0.000008 1234.567892 29000.000000 65535\r\n"),
              std::string::npos);
    // The three load counts (2 node, 1 point, 1 distributed) come first, then the records in that
    // order, then the saved selection count with the description width (1 200).
    EXPECT_NE(bytes.find("\r\n2\r\n1\r\n1\r\n2 76 88 12.500000\r\n3 68 122 -0.001000\r\n1 127 7.250000 -50.000000\r\n"
                         "2 89 -1.500000 -2.500000 0.000000 0.000000\r\n1 200\r\nLeft half"),
              std::string::npos);
    EXPECT_NE(bytes.find("\r\n1 200\r\nClose up\r\n100 101 102 103 104 105 106 107 108 109 110 111 112 113 114 115\r\n"
                         "-3.000000 -2.750000"),
              std::string::npos);
    // The file ends with END and no line end after it.
    EXPECT_TRUE(bytes.ends_with("\r\n3\r\n4\r\nEND"));
    // The first LF found directly follows a CR, so the first line end is written as CR LF and not
    // as a bare LF.
    EXPECT_EQ(bytes.find('\n', 0), bytes.find("\r\n", 0) + 1);
}

// Line breaks in one-line texts, and 0x02 in the notes, would shift every later field. Here they
// are dropped on writing, while the notes keep their CR LF.
TEST_F(ModelFolder, TextsThatWouldBreakTheFileAreWrittenWithoutTheirBreaks)
{
    build_sample_model();
    std::strcpy(model_title, "Two\r\nlines");
    std::strcpy(model_notes, "Ends\x02 here\r\nnot");
    std::strcpy(saved_sel_desc[0], "Short");
    std::strcpy(saved_view_desc[0], "View\nname");
    ASSERT_EQ(write_model_file(file("a.v2e").c_str(), 0), 1);
    ASSERT_EQ(read_model_file(file("a.v2e").c_str(), 0), 1);
    EXPECT_STREQ(model_title, "Twolines");
    EXPECT_STREQ(model_notes, "Ends here\r\nnot");
    EXPECT_EQ(std::string(saved_sel_desc[0]), "Short" + std::string(195, ' '));
    EXPECT_STREQ(saved_view_desc[0], "Viewname");
    // A joint count of 3 shows that the records after the texts were still read in line.
    EXPECT_EQ(joint_count, 3);
}

// The CR LF fixture and the LF-only fixture must both be saved as exactly the CR LF file, so the
// reader accepts either line end and the writer always writes CR LF.
TEST_F(ModelFolder, FixtureResavesByteForByteFromCrLfAndLfFiles)
{
    const std::string original = velm_test::read_file_bytes(fixture("portal.v2e"));
    for (const char* name : {"portal.v2e", "lf_only.v2e"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(read_model_file(fixture(name).c_str(), 0), 1);
        EXPECT_EQ(joint_count, 4);
        EXPECT_STREQ(model_notes, "Two bays later.\r\nSecond line of notes.");
        ASSERT_EQ(write_model_file(file("again.v2e").c_str(), 0), 1);
        EXPECT_EQ(velm_test::read_file_bytes(file("again.v2e")), original);
    }
}

// A version 5.1 file reads with ints[14] and view_len_factor at their defaults, while ints[13],
// ints[15], reals[32] and plot_opt keep the values read from the file.
TEST_F(ModelFolder, OldVersionViewsTakeTheViewDefaults)
{
    ASSERT_EQ(read_model_file(fixture("old_views_5_1.v2e").c_str(), 0), 1);
    ASSERT_EQ(saved_view_count, 1);
    const saved_view_rec& v = saved_views[0];
    EXPECT_EQ(v.ints[13], 14);
    EXPECT_EQ(v.ints[14], reaction_decimals_default);
    EXPECT_EQ(v.ints[15], 15);
    EXPECT_EQ(v.view_len_factor, view_len_factor_default);
    EXPECT_EQ(v.reals[32], 16);
    EXPECT_EQ(v.plot_opt[0], 0);
    EXPECT_EQ(v.plot_opt[104], 104 % 7);
}

// Version refusals carry the file's version and the program's version as arguments. Every other
// refused file gives the other code with empty arguments.
TEST_F(ModelFolder, RefusedFilesLeaveTheEmptyModel)
{
    struct Case {
        const char* fixture;
        int error;
        const char* arg1;
        const char* arg2;
    };
    const Case cases[] = {
        {"refuse_version_5_53.v2e", 1056, "5.53", "5.52"},
        {"refuse_51_joints.v2e", 1104, "", ""},
        {"refuse_load_total_10001.v2e", 1104, "", ""},
        {"refuse_negative_load_count.v2e", 1104, "", ""},
        {"refuse_member_joint_0.v2e", 1104, "", ""},
        {"refuse_member_joint_99.v2e", 1104, "", ""},
        {"refuse_long_label.v2e", 1104, "", ""},
        {"refuse_truncated.v2e", 1104, "", ""},
        {"refuse_enx.v2e", 1104, "", ""},
        {"refuse_nan_coordinate.v2e", 1104, "", ""},
        {"refuse_unit_index.v2e", 1104, "", ""},
        {"refuse_boundary_code.v2e", 1104, "", ""},
        {"refuse_load_kind.v2e", 1104, "", ""},
        {"refuse_boundary_joint.v2e", 1104, "", ""},
        {"refuse_load_member.v2e", 1104, "", ""},
        // A direction no point load (1000) or distributed load ('z') can have.
        {"refuse_point_load_dir.v2e", 1104, "", ""},
        {"refuse_dist_load_dir.v2e", 1104, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The portal model is loaded first, so a refused file has to clear real data and cannot
        // pass simply by leaving an already empty model alone.
        ASSERT_EQ(read_model_file(fixture("portal.v2e").c_str(), 0), 1);
        ASSERT_EQ(joint_count, 4);
        EXPECT_EQ(read_model_file(fixture(c.fixture).c_str(), 0), 0);
        EXPECT_EQ(last_file_error, c.error);
        EXPECT_STREQ(last_file_error_arg1, c.arg1);
        EXPECT_STREQ(error_arg2, c.arg2);
        EXPECT_EQ(pending_error, 0); // the error dialog has shown it
        EXPECT_EQ(joint_count + member_count + boundary_count + total_load_count(), 0);
        EXPECT_EQ(saved_view_count + saved_sel_count, 0);
        EXPECT_STREQ(model_title, "");
        EXPECT_EQ(units_chosen[uc_section], 0);
        // Five sections is the value an empty model starts with.
        EXPECT_EQ(num_sections, 5);
        // A later save must not write the empty model over the refused file's name.
        EXPECT_EQ(std::string(model_path), std::string(data_folder) + "untitled.v2e");
    }
}

TEST_F(ModelFolder, CountsOutsideTheirRangeAreMendedWhereTheyCanBe)
{
    const std::string portal = velm_test::read_file_bytes(fixture("portal.v2e"));
    struct Case {
        const char* counts;
        int read;
        int sections;
    };
    // A section count of 12 is cut to 10 and 2 is kept as it is, while 1, 0 and -3 fall back to 5.
    // A negative joint count in the portal file refuses the whole read.
    const Case cases[] = {{"4 3 2 12", 1, 10}, {"4 3 2 2", 1, 2}, {"4 3 2 1", 1, 5},
                          {"4 3 2 0", 1, 5},   {"4 3 2 -3", 1, 5}, {"-4 3 2 5", 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts);
        std::string text = portal;
        text.replace(text.find("4 3 2 5"), 7, c.counts);
        velm_test::write_file_bytes(file("counts.v2e"), text);
        EXPECT_EQ(read_model_file(file("counts.v2e").c_str(), 0), c.read);
        EXPECT_EQ(num_sections, c.sections);
        // Traces: 10 sections give 9 * (90 / 9) + 10 = 100, 2 give 1 * 98 + 2 = 100, and 5 give 4
        // * (95 / 4) + 5 = 4 * 23 + 5 = 97.
        EXPECT_EQ(result_points, (c.sections - 1) * ((100 - c.sections) / (c.sections - 1)) + c.sections);
    }
    // A negative count reads as none.
    velm_test::write_file_bytes(file("none.v2e"),
                                "5.52\r\nT\r\nD\r\n\x02\r\n-2 0 -1 5\r\n0 0 0 0 0 0 0 0 0 0\r\n0\r\n0\r\n0\r\n"
                                "0 200\r\n0 200\r\nEND");
    // Unlike the portal case, no joint records follow the negative count here, and this file
    // reads.
    EXPECT_EQ(read_model_file(file("none.v2e").c_str(), 0), 1);
    EXPECT_EQ(joint_count, 0);
}

TEST_F(ModelFolder, LoadTotalIsHeldToTheCapacity)
{
    const std::string portal = velm_test::read_file_bytes(fixture("portal.v2e"));
    for (int total : {10000, 10001}) {
        SCOPED_TRACE(total);
        // Loads are split into 5000 node loads, then total - 5001 point loads, then one
        // distributed load, so the three counts add up to total.
        const int point = total - 5000 - 1;
        std::string text = portal;
        const std::size_t at = text.find("\r\n1\r\n1\r\n1\r\n");
        std::string loads = "\r\n5000\r\n" + std::to_string(point) + "\r\n1\r\n";
        for (int k = 0; k < 5000; ++k)
            loads += "2 76 88 1.000000\r\n";
        for (int k = 0; k < point; ++k)
            loads += "1 89 -1.000000 3.000000\r\n";
        loads += "2 89 -1.000000 -1.000000 0.000000 0.000000";
        const std::size_t end = text.find("\r\n1 200");
        text.replace(at, end - at, loads);
        velm_test::write_file_bytes(file("many.v2e"), text);
        const bool fits = total <= load_capacity;
        EXPECT_EQ(read_model_file(file("many.v2e").c_str(), 0), fits ? 1 : 0);
        EXPECT_EQ(total_load_count(), fits ? total : 0);
        // A load total above the capacity refuses the file with the general read error and leaves
        // no loads.
        EXPECT_EQ(last_file_error, fits ? 0 : 1104);
    }
}

TEST_F(ModelFolder, EmptyTitleLinesKeepTheDefaults)
{
    std::strcpy(model_title, "Default title");
    // Saving the defaults with this title means an empty title line in the file falls back to it.
    ASSERT_EQ(write_global_defaults(), 1);
    velm_test::write_file_bytes(file("blank.v2e"), "5.52\r\n\r\nSomeone\r\n\x02\r\n0 0 0 5\r\n0 0 0 0 0 0 0 0 0 0\r\n"
                                                   "0\r\n0\r\n0\r\n0 200\r\n0 200\r\n   END");
    ASSERT_EQ(read_model_file(file("blank.v2e").c_str(), 0), 1);
    EXPECT_STREQ(model_title, "Default title");
    EXPECT_STREQ(model_designer, "Someone");
}

TEST_F(ModelFolder, UntitledNamesAreRefused)
{
    // The name is refused whenever the path ends in untitled.v2e in any letter case, even as the
    // tail of a longer name such as myuntitled.v2e. One prompt is shown and no file is written.
    for (const char* name : {"untitled.v2e", "UNTITLED.V2E", "sub/Untitled.v2e", "myuntitled.v2e"}) {
        SCOPED_TRACE(name);
        file_prompt_log.clear();
        EXPECT_EQ(write_model_file(file(name).c_str(), 0), 0);
        ASSERT_EQ(file_prompt_log.size(), 1u);
        EXPECT_EQ(file_prompt_log[0].text, "Can't use a file name of \" untitled.v2e \" !");
        EXPECT_EQ(file_prompt_log[0].caption, "File Error");
        EXPECT_FALSE(velm_test::file_exists(file(name)));
    }
}

TEST_F(ModelFolder, FailedSavesKeepTheOldFileAndAreNotSaved)
{
    build_sample_model();
    // A folder that does not exist.
    const std::string lost = file("no-such-folder/model.v2e");
    EXPECT_EQ(write_model_file(lost.c_str(), 0), 0);
    ASSERT_EQ(file_prompt_log.size(), 1u);
    EXPECT_EQ(file_prompt_log[0].text, "Unable to open " + lost + " !");
    EXPECT_EQ(recent_count, 0);
    EXPECT_NE(std::string(model_path), lost);

    // A device that fills up part-way through the file.
    const std::string target = file("model.v2e");
    velm_test::write_file_bytes(target, "the previous model");
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // SIGXFSZ is ignored so that going past the size limit makes the write fail instead of
    // terminating the test process. Both the limit and the handler are restored before anything is
    // checked.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    const int written = write_model_file(target.c_str(), 0);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(written, 0);
    // The old contents survive and no .~new file is left behind, so a failed save never leaves a
    // half-written model under the target name.
    EXPECT_EQ(velm_test::read_file_bytes(target), "the previous model");
    EXPECT_FALSE(velm_test::file_exists(target + ".~new"));
    EXPECT_EQ(recent_count, 0);

    // With room the save replaces the old file.
    EXPECT_EQ(write_model_file(target.c_str(), 0), 1);
    EXPECT_EQ(velm_test::read_file_bytes(target).substr(0, 6), "5.52\r\n");
    EXPECT_STREQ(model_path, target.c_str());
    // Only a successful save sets the current path and adds the file to the recent list.
    EXPECT_EQ(recent_count, 1);
}

TEST_F(ModelFolder, MissingFileIsToldAndLeavesTheEmptyModel)
{
    build_sample_model();
    const std::string missing = file("missing.v2e");
    EXPECT_EQ(read_model_file(missing.c_str(), 0), 0);
    ASSERT_EQ(file_prompt_log.size(), 1u);
    EXPECT_EQ(file_prompt_log[0].text, "Unable to open " + missing + " !");
    // The sample model built before is cleared even though the file could not be opened.
    EXPECT_EQ(joint_count, 0);
}

TEST_F(ModelFolder, RecentFilesListKeepsFiveMostRecentFirst)
{
    for (int k = 1; k <= 6; ++k)
        set_current_file(file("m" + std::to_string(k) + ".v2e").c_str());
    // Six files were opened and only five are kept, so m1 has dropped off the end.
    ASSERT_EQ(recent_count, 5);
    EXPECT_EQ(std::string(recent_paths[0]), file("m6.v2e"));
    EXPECT_EQ(std::string(recent_paths[4]), file("m2.v2e"));

    // Already listed in other letter case: moves to the top in its new spelling.
    set_current_file(file("M4.V2E").c_str());
    EXPECT_EQ(recent_count, 5);
    const std::vector<std::string> expected = {file("M4.V2E"), file("m6.v2e"), file("m5.v2e"),
                                               file("m3.v2e"), file("m2.v2e")};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(std::string(recent_paths[k]), expected[k]) << k;
    EXPECT_EQ(std::string(frame_caption), "VELM-2D Educational - [" + file("M4.V2E") + "]");

    // A path too long for an entry becomes the current file without being listed.
    const std::string long_path = "/" + std::string(420, 'p') + ".v2e";
    // The path becomes the current file, but the list is left unchanged.
    set_current_file(long_path.c_str());
    EXPECT_EQ(std::string(model_path), long_path);
    EXPECT_EQ(std::string(recent_paths[0]), file("M4.V2E"));
}

TEST_F(ModelFolder, ReadTextLineTakesCrLfAndLfAlike)
{
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"abc\r\ndef\r\n", {"abc", "def"}},
        {"abc\ndef", {"abc", "def"}},
        {"\r\n\r\nx", {"", "", "x"}},
        {"", {}},
        {"0123456789ABC\n", {"0123456789"}}, // cut to the buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        velm_test::write_file_bytes(file("lines.txt"), c.bytes);
        std::FILE* f = std::fopen(file("lines.txt").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::vector<std::string> got;
        char line[11];
        // A last line without a line end is still returned, but a line end at the very end of the
        // file adds no empty line.
        while (read_text_line(f, line, sizeof line))
            got.push_back(line);
        std::fclose(f);
        EXPECT_EQ(got, c.lines);
    }
}

TEST(NumberTexts, FixedAndGeneralMatchPrintf)
{
    struct Case {
        double v;
        const char* fixed;
        const char* general;
    };
    // Fixed format behaves like printf %f and general format like %g, so 0.0000005 is written as
    // 0.000000 in fixed form and keeps its value only in general form.
    const Case cases[] = {{5.52, "5.520000", "5.52"},         {0.0000083, "0.000008", "8.3e-06"},
                          {-96.25, "-96.250000", "-96.25"},   {1e20, "100000000000000000000.000000", "1e+20"},
                          {5.1, "5.100000", "5.1"},           {0.0000005, "0.000000", "5e-07"}};
    for (const Case& c : cases) {
        EXPECT_EQ(format_fixed(c.v), c.fixed);
        EXPECT_EQ(format_g(c.v), c.general);
    }
}

TEST_F(ModelFolder, EverySavedSelectionDescriptionReadsBack)
{
    build_sample_model();
    saved_sel_count = 3;
    const char* names[3] = {"Left half", "Right half", "Roof"};
    for (int k = 0; k < 3; ++k)
        std::snprintf(saved_sel_desc[k], saved_sel_desc_size, "%-200s", names[k]);
    ASSERT_EQ(write_model_file(file("a.v2e").c_str(), 0), 1);
    ASSERT_EQ(read_model_file(file("a.v2e").c_str(), 0), 1);
    ASSERT_EQ(saved_sel_count, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(std::string(saved_sel_desc[k]), names[k] + std::string(200 - std::strlen(names[k]), ' '));
    // The view count and description show that the three selection records were read without
    // swallowing the view block.
    EXPECT_EQ(saved_view_count, 1);
    EXPECT_STREQ(saved_view_desc[0], "Close up");
}

TEST_F(ModelFolder, EverySavedViewReadsBack)
{
    build_sample_model();
    saved_view_count = 2;
    // The second view is a copy of the first with two fields changed, so a mix-up between the two
    // records would show.
    saved_views[1] = saved_views[0];
    saved_views[1].ints[0] = 7;
    saved_views[1].plot_opt[104] = 3;
    std::strcpy(saved_view_desc[1], "Far away");
    ASSERT_EQ(write_model_file(file("a.v2e").c_str(), 0), 1);
    ASSERT_EQ(read_model_file(file("a.v2e").c_str(), 0), 1);
    ASSERT_EQ(saved_view_count, 2);
    EXPECT_STREQ(saved_view_desc[0], "Close up");
    EXPECT_STREQ(saved_view_desc[1], "Far away");
    EXPECT_EQ(saved_views[1].ints[0], 7);
    EXPECT_EQ(saved_views[1].plot_opt[104], 3);
    EXPECT_EQ(saved_views[0].plot_opt[104], 4);
}

TEST_F(ModelFolder, RefusedVersionIsShownWithTheProgramsExponent)
{
    std::string text = velm_test::read_file_bytes(fixture("portal.v2e"));
    // Four bytes are replaced by three, making the version 1e7.
    text.replace(0, 4, "1e7");
    velm_test::write_file_bytes(file("future.v2e"), text);
    EXPECT_EQ(read_model_file(file("future.v2e").c_str(), 0), 0);
    EXPECT_EQ(last_file_error, 1056);
    // The refused version is written with a three-digit exponent (1e+007), whereas the C library's
    // %g would write 1e+07.
    EXPECT_STREQ(last_file_error_arg1, "1e+007");
    EXPECT_STREQ(error_arg2, "5.52");
}

// Numbers of the files read the short exact way or the full way: either must give the value
// and the end that the C library's conversion gives, for every length of digits.
TEST(TextIn, ReadsEveryDecimalAsTheLibraryConversionDoes)
{
    // The texts cover the lengths around 15 and 16 significant digits, integer parts beyond that,
    // leading zeros, exponents and a leading or trailing dot.
    const char* const texts[] = {
        "0.000000", "-0.000000", "12.500000", "+7.25", "123456789012345", "1234567890123456",
        "0.123456789012345", "0.1234567890123456", "1000000000000000015.000000",
        "3333333333333333374.5", "-99999999999999999999999999.000001", "00000000000000000000001.5",
        "1e5", "2.5E-3", ".5", "5.",
    };
    for (const char* text : texts) {
        text_in in;
        // The blank after each number lets peek show where reading stopped.
        in.set(std::string(text) + " ");
        double v = 0;
        ASSERT_TRUE(in.read_double(v)) << text;
        char* end = nullptr;
        const double expected = std::strtod(text, &end);
        EXPECT_EQ(v, expected) << text;
        EXPECT_EQ(in.peek(), ' ') << text << ": the whole number is read";
    }
}
