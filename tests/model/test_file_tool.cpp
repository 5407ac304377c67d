/*
 * Runs the built v2e-resave command-line tool on fixtures and on inputs it must refuse, and
 * compares its one-line JSON report and the file it leaves behind. It then reads the two example
 * models and writes them back with read_model_file and write_model_file, expecting identical
 * bytes. Each tool test is skipped when the tool binary is absent. The tool runs through a shell
 * with a 60-second timeout and with standard error discarded, so only standard output is compared.
 */
#include "tests/model/test_file_support.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Gathers the command's standard output through popen. If popen fails the result is empty, and the
// expectations then report a mismatch. timeout ends a tool that hangs.
std::string run(const std::string& command)
{
    std::string out;
    if (std::FILE* p = popen(("timeout 60 " + command + " 2>/dev/null").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    return out;
}

} // namespace

TEST(ResaveTool, ReportsWhatItReadAndWritesAcceptedFilesAgain)
{
    const std::string tool = std::string(VELM_BINARY_DIR) + "/v2e-resave";
    if (!velm_test::file_exists(tool))
        GTEST_SKIP() << "v2e-resave is not built here";
    velm_test::TempFolder folder;
    // Creates a named pipe with no writer. Opening it for reading would block unless the tool
    // checks the file kind first.
    mkfifo(folder.file("pipe.v2e").c_str(), 0644);
    struct Case {
        std::string in;
        std::string out;
        std::string json;
        bool written;
    };
    const std::string out = folder.file("out.v2e");
    const std::string lost = folder.file("no-such-folder/out.v2e");
    // These are the counts the tool reports for portal.v2e. A file that is refused or cannot be
    // opened reports all zeros.
    const std::string counts_portal = "\"joints\": 4, \"members\": 3, \"boundaries\": 2, \"loads\": [1, 1, 1]}\n";
    const std::string counts_empty = "\"joints\": 0, \"members\": 0, \"boundaries\": 0, \"loads\": [0, 0, 0]}\n";
    // Each case gives the input, the output path, the exact expected standard output and whether
    // the output file should exist afterwards. Reading can succeed while writing fails, as with
    // the missing folder, which reports error 0 and a message. Refused files report a numeric
    // error, with the version text as error_arg1 in the version case.
    const Case cases[] = {
        {velm_test::fixture_path("portal.v2e"), out,
         "{\"read\": true, \"written\": true, \"error\": 0, \"error_arg1\": \"\", \"message\": \"\", " + counts_portal,
         true},
        {velm_test::fixture_path("portal.v2e"), lost,
         "{\"read\": true, \"written\": false, \"error\": 0, \"error_arg1\": \"\", \"message\": \"Unable to open " + lost +
             " !\", " + counts_portal,
         false},
        {velm_test::fixture_path("refuse_version_5_53.v2e"), out,
         "{\"read\": false, \"written\": false, \"error\": 1056, \"error_arg1\": \"5.53\", \"message\": \"\", " + counts_empty,
         false},
        {velm_test::fixture_path("refuse_enx.v2e"), out,
         "{\"read\": false, \"written\": false, \"error\": 1104, \"error_arg1\": \"\", \"message\": \"\", " + counts_empty,
         false},
        {folder.file("missing.v2e"), out,
         "{\"read\": false, \"written\": false, \"error\": 0, \"error_arg1\": \"\", \"message\": \"Unable to open " +
             folder.file("missing.v2e") + " !\", " + counts_empty,
         false},
        // A named pipe with no writer is refused at once instead of waited on.
        {folder.file("pipe.v2e"), out,
         "{\"read\": false, \"written\": false, \"error\": 0, \"error_arg1\": \"\", \"message\": \"Unable to open " +
             folder.file("pipe.v2e") + " !\", " + counts_empty,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in + " to " + c.out);
        // Removes output left by the previous case, so file_exists reflects only this run.
        std::remove(c.out.c_str());
        EXPECT_EQ(run(tool + " '" + c.in + "' '" + c.out + "'"), c.json);
        EXPECT_EQ(velm_test::file_exists(c.out), c.written);
        if (c.written) {
            // A file that was read and written again must match its input byte for byte.
            EXPECT_EQ(velm_test::read_file_bytes(c.out), velm_test::read_file_bytes(c.in));
        }
    }
}

TEST(ResaveTool, AWriteThatFailsForLackOfSpaceSaysSoWithItsError)
{
    const std::string tool = std::string(VELM_BINARY_DIR) + "/v2e-resave";
    if (!velm_test::file_exists(tool))
        GTEST_SKIP() << "v2e-resave is not built here";
    velm_test::TempFolder folder;
    const std::string disk = folder.file("disk");
    // The mount needs privilege; when it fails the test is skipped. The 4 KiB tmpfs is then filled
    // by a 4096-byte file so that the tool's write runs out of space.
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
    velm_test::write_file_bytes(disk + "/filler", std::string(4096, 'f'));
    const std::string out = disk + "/out.v2e";
    const std::string json = run(tool + " '" + velm_test::fixture_path("portal.v2e") + "' '" + out + "'");
    // Checked before unmounting, because after the lazy MNT_DETACH the path shows the folder
    // beneath the mount instead of the mount's contents.
    const bool left = velm_test::file_exists(out);
    umount2(disk.c_str(), MNT_DETACH);
    // The read succeeds, the write reports error 1082 with the output path as error_arg1, and no
    // partial file is left.
    EXPECT_EQ(json, "{\"read\": true, \"written\": false, \"error\": 1082, \"error_arg1\": \"" + out +
                        "\", \"message\": \"\", \"joints\": 4, \"members\": 3, \"boundaries\": 2, \"loads\": [1, 1, 1]}\n");
    EXPECT_FALSE(left);
}

TEST(ResaveTool, WritesTheFurtherDoubleOfAnOldSavedViewAsTheProgramDoesAfterAFreshStart)
{
    const std::string tool = std::string(VELM_BINARY_DIR) + "/v2e-resave";
    if (!velm_test::file_exists(tool))
        GTEST_SKIP() << "v2e-resave is not built here";
    velm_test::TempFolder folder;
    const std::string out = folder.file("out.v2e");
    run(tool + " '" + velm_test::fixture_path("old_views_5_1.v2e") + "' '" + out + "'");
    std::vector<std::string> lines;
    std::istringstream text(velm_test::read_file_bytes(out));
    // Lines are split on newlines and cut at any carriage return, so CRLF line ends compare as
    // plain text.
    for (std::string line; std::getline(text, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    // The one saved view ends the file: its further double, its plot options, then END. A
    // version 5.1 view has no further double and takes the view default, the length factor of
    // the fresh start's units, feet: 12 inches to the foot.
    ASSERT_GT(lines.size(), std::size_t(plot_opt_count + 2));
    EXPECT_EQ(lines.back(), "END");
    EXPECT_EQ(lines[lines.size() - plot_opt_count - 2], "12.000000");
}

TEST(ExampleModels, AreReadAndResavedUnchanged)
{
    velm_test::TempFolder folder;
    // This test is not a fixture, so it sets up the same globals as ModelFolder by hand before
    // reading.
    std::snprintf(program_folder, sizeof program_folder, "%s", folder.path().c_str());
    set_preference_defaults(0);
    allocate_model_arrays();
    read_defaults_files(0);
    for (const char* name : {"portal-frame.v2e", "propped-cantilever.v2e"}) {
        SCOPED_TRACE(name);
        // The examples folder lies two levels above the fixtures folder.
        const std::string path = std::string(VELM_FIXTURES) + "/../../examples/" + name;
        // Both read_model_file and write_model_file return 1 on success.
        ASSERT_EQ(read_model_file(path.c_str(), 0), 1);
        EXPECT_GT(member_count, 0);
        ASSERT_EQ(write_model_file(folder.file(name).c_str(), 0), 1);
        EXPECT_EQ(velm_test::read_file_bytes(folder.file(name)), velm_test::read_file_bytes(path));
    }
    shutdown_cleanup();
}
