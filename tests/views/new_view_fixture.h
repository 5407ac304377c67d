#pragma once
// The running program with a new model's view (drawing grid on), its drawing surface and the
// surface pixels of model points.

#include "tests/shell/shell_fixture.h"

#include "views/plot_params.h"
#include "views/projection.h"
#include "views/view_windows.h"

namespace shell_test {

class NewModelViewTest : public ProgramTest {
protected:
    HWND view = nullptr;
    HWND surface = nullptr;

    void SetUp() override
    {
        ProgramTest::SetUp();
        start("");
        pump();
        for (HWND child : mdi_children())
            if (class_of(child) == "Model View")
                view = child;
        ASSERT_NE(view, nullptr);
        surface = view_surface(view);
        pGP = view_record(view);
        ASSERT_EQ(pGP->grid_on, 1) << "a new model's view shows its drawing grid";
    }
    plot_params& record() { return *view_record(view); }
    // The client pixel of a model point.
    POINT at(double x, double y)
    {
        pGP = view_record(view);
        const screen_point s = point_to_screen(x, y, 0);
        return POINT{round_px(s.sx) - pGP->bitmap_off_x, round_px(s.sy) - pGP->bitmap_off_y};
    }
};

} // namespace shell_test
