// The writer reads every file back before it replaces the old one, and a file changed by
// another program since this one last read or wrote it is told apart.
#include "tests/model/test_file_support.h"

#include <filesystem>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The sample model's file, line by line (see build_sample_model): 1 version, 2 title,
// 3 designer, 4-5 notes (their CR LF is written CR CR LF), 6 counts, 7 units, 8-10 the joints
// J1 to J3, 11-14 two boundary entries of two lines, 15-16 the members, 17-19 the load counts,
// 20-21 joint loads, 22 the point load, 23 the distributed load.
struct planted {
    const char* name;
    std::function<void()> plant;
    int line;
    const char* line_start; // how the refused line begins in the written file
};

const planted planted_cases[] = {
    {"member end past the joints", [] { bm_data[0].i_joint = 99; }, 15, "Beam1 "},
    {"label holding a TAB", [] { node_label[1].text[1] = '\t', node_label[1].text[2] = 'X'; }, 9,
     "J\tX "},
    {"label holding a form feed", [] { beam_label[1].text[2] = '\f'; }, 16, "Be\f"},
    {"point load direction", [] { all_point_loads[0].dir = 1000; }, 22, "1 1000 "},
    {"distributed load direction", [] { all_direct_dist_loads[0].dir = 'z'; }, 23, "2 122 "},
    {"joint load on no joint", [] { all_node_loads[1].joint = 4; }, 21, "4 68 122 "},
    {"boundary code", [] { boundary_codes[0].code[1] = 3; }, 11, "1 4 3 2"},
};

// Every field of the model the file stores, to see that a refused save leaves it alone.
std::string stored_model()
{
    std::string out = undo_snapshot_bytes();
    out += std::string(model_title) + '|' + model_designer + '|' + model_notes;
    return out;
}

} // namespace

TEST_F(ModelFolder, ASaveThatWouldNotReadBackKeepsTheOldFileAndNamesTheLine)
{
    const std::string target = file("frame.v2e");
    for (const planted& c : planted_cases) {
        SCOPED_TRACE(c.name);
        new_model_reset();
        build_sample_model();
        ASSERT_EQ(write_model_file(target.c_str(), 0), 1) << "the sample saves as it is";
        const std::string old_file = velm_test::read_file_bytes(target);
        c.plant();
        model_saved = 0;
        const std::string before = stored_model();
        std::snprintf(model_path, sizeof model_path, "%s", file("elsewhere.v2e").c_str());
        file_prompt_log.clear();

        EXPECT_EQ(write_model_file(target.c_str(), 0), 0);
        EXPECT_EQ(velm_test::read_file_bytes(target), old_file) << "the old file is kept";
        EXPECT_FALSE(velm_test::file_exists(target + ".~new"));
        EXPECT_EQ(stored_model(), before) << "the model in memory is left as it is";
        EXPECT_EQ(model_saved, 0);
        EXPECT_STREQ(model_path, file("elsewhere.v2e").c_str()) << "the file did not become current";
        ASSERT_EQ(file_prompt_log.size(), 1u);
        const std::string text = file_prompt_log[0].text;
        EXPECT_EQ(file_prompt_log[0].caption, "File Error");
        EXPECT_EQ(file_prompt_log[0].kind, prompt_error);
        EXPECT_EQ(text.rfind("Unable to save " + target + " !\n", 0), 0u) << text;
        const std::string line_says = "at line " + std::to_string(c.line) + ":\n";
        const std::size_t at = text.find(line_says);
        ASSERT_NE(at, std::string::npos) << text;
        // The line is shown with its control characters as '?'.
        std::string shown = c.line_start;
        for (char& ch : shown)
            if (ch == '\t' || ch == '\f')
                ch = '?';
        EXPECT_EQ(text.substr(at + line_says.size(), shown.size()), shown) << text;
        EXPECT_NE(text.find("The file on disk was not changed."), std::string::npos) << text;
    }
}

TEST_F(ModelFolder, ABackupThatWouldNotReadBackIsNotWrittenAndTheBackupStops)
{
    build_sample_model();
    autosave_interval = 900;
    const std::string backup = autosave_path();
    velm_test::write_file_bytes(backup, "an older backup");
    bm_data[1].j_joint = 0;
    EXPECT_EQ(write_model_file(backup.c_str(), 1), 0);
    EXPECT_EQ(velm_test::read_file_bytes(backup), "an older backup");
    EXPECT_EQ(autosave_interval, 0);
    ASSERT_EQ(file_prompt_log.size(), 1u);
    EXPECT_EQ(file_prompt_log[0].caption, "Autosave File Error");
    const std::string text = file_prompt_log[0].text;
    const std::string head = "Unable to write Automatic Save file!\n"
                             "The new file could not be read back at line 16:\n"
                             "Beam2                19 2 0 2080 ";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::string tail = " 65535\nAutomatic Save has now been disabled!";
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(ModelFolder, AFileChangedByAnotherProgramIsToldApart)
{
    const std::string path = file("frame.v2e");
    build_sample_model();
    ASSERT_EQ(write_model_file(path.c_str(), 0), 1);
    EXPECT_FALSE(model_file_changed_elsewhere(path.c_str())) << "as this program wrote it";

    // Another program writes the same number of bytes: only the time tells.
    std::string bytes = velm_test::read_file_bytes(path);
    bytes[bytes.find("Sample")] = 's';
    velm_test::write_file_bytes(path, bytes);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec += 7;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_TRUE(model_file_changed_elsewhere(path.c_str()));
    EXPECT_FALSE(model_file_changed_elsewhere(file("other.v2e").c_str())) << "a path never known";

    ASSERT_EQ(read_model_file(path.c_str(), 0), 1);
    EXPECT_FALSE(model_file_changed_elsewhere(path.c_str())) << "as this program read it";

    // Replaced under the same name by another file.
    const std::string other = file("replacement.v2e");
    velm_test::write_file_bytes(other, velm_test::read_file_bytes(path));
    std::filesystem::rename(other, path);
    EXPECT_TRUE(model_file_changed_elsewhere(path.c_str()));

    // Gone: nothing would be overwritten.
    std::filesystem::remove(path);
    EXPECT_FALSE(model_file_changed_elsewhere(path.c_str()));
}
