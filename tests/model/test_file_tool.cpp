#include "tests/model/test_file_support.h"

#include <cstdio>

namespace {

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
    struct Case {
        std::string in;
        std::string json;
        bool written;
    };
    const Case cases[] = {
        {velm_test::fixture_path("portal.v2e"),
         "{\"error\": 0, \"error_arg1\": \"\", \"joints\": 4, \"members\": 3, \"boundaries\": 2, \"loads\": [1, 1, 1]}\n",
         true},
        {velm_test::fixture_path("refuse_version_5_53.v2e"),
         "{\"error\": 1056, \"error_arg1\": \"5.53\", \"joints\": 0, \"members\": 0, \"boundaries\": 0, \"loads\": [0, 0, 0]}\n",
         false},
        {velm_test::fixture_path("refuse_enx.v2e"),
         "{\"error\": 1104, \"error_arg1\": \"\", \"joints\": 0, \"members\": 0, \"boundaries\": 0, \"loads\": [0, 0, 0]}\n",
         false},
        {folder.file("missing.v2e"),
         "{\"error\": 0, \"error_arg1\": \"\", \"joints\": 0, \"members\": 0, \"boundaries\": 0, \"loads\": [0, 0, 0]}\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const std::string out = folder.file("out.v2e");
        std::remove(out.c_str());
        EXPECT_EQ(run(tool + " '" + c.in + "' '" + out + "'"), c.json);
        EXPECT_EQ(velm_test::file_exists(out), c.written);
        if (c.written) {
            EXPECT_EQ(velm_test::read_file_bytes(out), velm_test::read_file_bytes(c.in));
        }
    }
}

TEST(ExampleModels, AreReadAndResavedUnchanged)
{
    velm_test::TempFolder folder;
    std::snprintf(program_folder, sizeof program_folder, "%s", folder.path().c_str());
    set_preference_defaults(0);
    allocate_model_arrays();
    read_defaults_files(0);
    for (const char* name : {"portal-frame.v2e", "propped-cantilever.v2e"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(VELM_FIXTURES) + "/../../examples/" + name;
        ASSERT_EQ(read_model_file(path.c_str(), 0), 1);
        EXPECT_GT(member_count, 0);
        ASSERT_EQ(write_model_file(folder.file(name).c_str(), 0), 1);
        EXPECT_EQ(velm_test::read_file_bytes(folder.file(name)), velm_test::read_file_bytes(path));
    }
    shutdown_cleanup();
}
