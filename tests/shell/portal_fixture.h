#pragma once
// A running program that opened the portal frame of the fixtures: joints N1 to N4, members M1
// to M3 with loads on them; results are cleared without the question.

#include "tests/shell/shell_fixture.h"

#include "model/preferences.h"

namespace shell_test {

class PortalTest : public ProgramTest {
protected:
    void start_with_portal()
    {
        const std::string path = folder.path() + "portal.v2e";
        std::filesystem::copy_file(velm_test::fixture_path("portal.v2e"), path);
        start(path.c_str());
        pump();
        ASSERT_EQ(joint_count, 4);
        ASSERT_EQ(member_count, 3);
        warn_clear_results = 0;
    }
};

} // namespace shell_test
