#pragma once
// The running program with the portal model open in its model view, whose record is pGP.
#include "tests/shell/shell_fixture.h"

#include "views/plot_params.h"
#include "views/view_windows.h"

namespace shell_test {

class PortalViewTest : public ProgramTest {
protected:
    HWND view = nullptr;

    void SetUp() override
    {
        ProgramTest::SetUp();
        start_with_portal();
        for (HWND child : mdi_children())
            if (class_of(child) == "Model View")
                view = child;
        ASSERT_NE(view, nullptr);
        pGP = view_record(view);
    }
};

} // namespace shell_test
