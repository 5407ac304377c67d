/*
 * Sets up a test fixture that points the program folder at a fresh temporary folder and resets the
 * global model state before each test: preferences, model arrays, defaults files, the file prompt
 * log and answer, the recent-file count, error codes and autosave counters. TearDown calls
 * shutdown_cleanup afterwards. The program folder is set before the defaults files are read. A
 * separate builder fills the global model with a small sample for file tests. Tests reach files
 * through helpers that resolve names inside the temporary folder or the fixtures folder.
 */
#pragma once
// A model set up in a temporary program folder, and a small sample model.
#include "headless/ui_log.h"
#include "model/autosave.h"
#include "model/defaults.h"
#include "model/file.h"
#include "model/file_prompts.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/undo.h"
#include "model/units.h"
#include "model/view_records.h"
#include "tests/support/test_support.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

class ModelFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // snprintf bounds the copy by the size of the fixed program_folder buffer, so a long path
        // is cut short rather than written past the end.
        std::snprintf(program_folder, sizeof program_folder, "%s", folder.path().c_str());
        set_preference_defaults(0);
        allocate_model_arrays();
        read_defaults_files(0);
        new_model_reset();
        // Each test starts with an empty prompt log and the same prompt answer, so checks on
        // prompts see only what that test caused.
        file_prompt_log.clear();
        file_prompt_answer = 1;
        recent_count = 0;
        last_file_error = 0;
        pending_error = 0;
        autosave_suspended = 0;
        timer_ticks = 0;
        autosave_last_second = 0;
        // The file name is appended straight after the folder path with no separator added, so the
        // path from TempFolder is expected to end in one.
        std::snprintf(model_path, sizeof model_path, "%suntitled.v2e", folder.path().c_str());
    }
    void TearDown() override { shutdown_cleanup(); }

    std::string file(const std::string& name) const { return folder.file(name); }
    std::string fixture(const std::string& name) const { return velm_test::fixture_path(name); }

    velm_test::TempFolder folder;
};

// Fills all label_width characters with spaces, copies the text over the front and terminates at
// index label_width. The buffer must therefore hold label_width + 1 bytes, and the text must be no
// longer than label_width. For example, "J1" becomes J1 followed by label_width - 2 spaces.
inline void set_label(label_rec& label, const char* text)
{
    std::memset(label.text, ' ', label_width);
    std::memcpy(label.text, text, std::strlen(text));
    label.text[label_width] = '\0';
}

// Three joints, two members, a support, the ALL entry, loads of every kind, notes of two
// lines, a saved selection state and a saved view.
inline void build_sample_model()
{
    joint_count = 3;
    const double xy[3][2] = {{0, 0}, {120.5, 0}, {120.5, -96.25}};
    for (int i = 0; i < 3; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "J%d", i + 1);
        set_label(node_label[i], name);
        // The third joint sits 96.25 below the second, so the two members form a corner at J2.
        joint_data[i] = joint_rec{xy[i][0], xy[i][1], 0, 0, 0xffff - i};
    }
    member_count = 2;
    for (int i = 0; i < 2; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "Beam%d", i + 1);
        set_label(beam_label[i], name);
        // Member i joins joint i+1 to joint i+2, so Beam1 runs J1 to J2 and Beam2 runs J2 to J3.
        // Only Beam2 gets 0x820 in its fourth field.
        bm_data[i] = bm_rec{new_member_flags, i + 1, i + 2, i == 1 ? 0x820 : 0, 0.0000083, 1234.5678915,
                            29000, 0, 0xffff};
    }
    boundary_count = 2;
    // The first entry holds joint 1 with a spring value of 250.75 in its sixth direction. The
    // second is the all_joints_entry, the ALL entry.
    boundary_codes[0] = boundary_rec{1, {bc_reaction, bc_reaction, 1, 1, 1, bc_spring}, {0, 0, 0, 0, 0, 250.75}};
    boundary_codes[1] = boundary_rec{all_joints_entry, {bc_free, bc_free, 1, 1, 1, bc_free}, {}};
    node_load_count = 2;
    all_node_loads[0] = node_load_rec{2, load_kind_load, 'X', 12.5};
    all_node_loads[1] = node_load_rec{3, load_kind_displacement, 'z', -0.001};
    point_load_count = 1;
    all_point_loads[0] = point_load_rec{1, point_moment_dir, 7.25, -50};
    dist_load_count = 1;
    all_direct_dist_loads[0] = dist_load_rec{2, 'Y', -1.5, -2.5, 0, 0};
    std::strcpy(model_title, "Sample frame");
    std::strcpy(model_designer, "Test Designer");
    std::strcpy(model_notes, "Line one\r\nLine two");
    num_sections = 7;
    set_result_points();
    units_chosen[uc_length] = 2;
    units_chosen[uc_force] = 2;
    saved_sel_count = 1;
    // %-200s left-justifies "Left half" and pads it with spaces to 200 characters, truncated to
    // saved_sel_desc_size.
    std::snprintf(saved_sel_desc[0], saved_sel_desc_size, "%-200s", "Left half");
    saved_view_count = 1;
    std::strcpy(saved_view_desc[0], "Close up");
    saved_view_rec& v = saved_views[0];
    // The view fields get distinct values, ints 100 to 115 and reals -3 to 5 in steps of 0.25, so
    // any swapped or dropped field shows up after a save and read.
    for (int i = 0; i < 16; ++i)
        v.ints[i] = 100 + i;
    for (int i = 0; i < 33; ++i)
        v.reals[i] = i * 0.25 - 3;
    v.view_len_factor = 39.370079;
    // Plot options cycle through 0 to 4.
    for (int i = 0; i < plot_opt_count; ++i)
        v.plot_opt[i] = i % 5;
}
