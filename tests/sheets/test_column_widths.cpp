// The default widths of the sheets' number columns against the longest texts their formats
// give: a text that fits is painted centred, with blank pixels on both sides; one that does not
// is cut at the right edge of its cell.
#include "tests/sheets/sheet_window_fixture.h"

#include "model/codes.h"
#include "model/edit.h"
#include "model/records.h"
#include "model/sheet_ids.h"

#include <QImage>

#include <string>

namespace sheet_test {
namespace {

using ColumnWidths = SheetWindowTest;

struct width_case {
    const char* name;
    int sheet, col;
    void (*fill)();
    const char* text; // what the cell shows, from the number formats
};

// One member from (0, 0) to (length, 0) with the given area and inertia.
void member_of(double area, double inertia, double length)
{
    add_joint(0, 0, 0, "N");
    add_joint(length, 0, 0, "N");
    add_member(1, 2, 0, area, inertia, 29000, "M");
}

// One joint with a boundary entry whose X, Y and rotation codes are given.
void boundary_of(int x_code, int y_code, int rot_code, double value)
{
    add_joint(0, 0, 0, "N");
    boundary_rec& b = boundary_codes[boundary_count++];
    b = boundary_rec{1, {x_code, y_code, bc_fixed, bc_fixed, bc_fixed, rot_code}, {}};
    for (double& v : b.value)
        v = value;
}

// The first and last inked pixel columns of the first row's cell in column col, as offsets
// from the cell's inner left and right edges (the grid lines excluded); -1 when blank.
struct ink_margins {
    int left = -1, right = -1;
};
ink_margins cell_ink(HWND sheet, const grid_desc* d, int col)
{
    const QImage image = render_window(sheet).convertToFormat(QImage::Format_RGB32);
    RECT outer{};
    GetWindowRect(sheet, &outer);
    POINT origin{0, 0};
    ClientToScreen(sheet, &origin);
    const int x0 = origin.x - outer.left + d->column_edge[col] + 1;
    const int x1 = origin.x - outer.left + d->column_edge[col + 1] - 1; // exclusive
    const int y0 = origin.y - outer.top + d->cells_top + 1;
    const int y1 = y0 + spreadrowht - 2;
    ink_margins m;
    const QRgb background = image.pixel(x0, y0);
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y)
            if (image.pixel(x, y) != background) {
                if (m.left < 0)
                    m.left = x - x0;
                m.right = x1 - 1 - x;
                break;
            }
    return m;
}

} // namespace

TEST_F(ColumnWidths, TheLongestNumberTextsOfMembersAndBoundariesArePaintedWhole)
{
    const width_case cases[] = {
        {"an inertia in mm^4", sheet_members, 4, [] { member_of(10, 83246300, 10); }, "8.32463e+7"},
        {"a small inertia", sheet_members, 4, [] { member_of(10, 0.000123457, 10); }, ".000123457"},
        {"an inertia with a two-digit exponent", sheet_members, 4,
         [] { member_of(10, 8.32463e+12, 10); }, "8.32463e+12"},
        {"an area in mm^2", sheet_members, 3, [] { member_of(83246300, 100, 10); }, "8.32463e+7"},
        {"an area with a two-digit exponent", sheet_members, 3,
         [] { member_of(8.32463e-10, 100, 10); }, "8.32463e-10"},
        {"a length with five places and decimals", sheet_members, 8,
         [] { member_of(10, 100, 12345.678); }, "12345.678"},
        {"a length in the exponent form", sheet_members, 8,
         [] { member_of(10, 100, 83246300); }, "8.32463e+7"},
        {"a length in the exponent form with a two-digit exponent", sheet_members, 8,
         [] { member_of(10, 100, 8.32463e+12); }, "8.32463e+12"},
        {"a compression spring", sheet_boundaries, 1,
         [] { boundary_of(bc_comp_spring, bc_fixed, bc_fixed, 1.23457e+6); }, "CS1.23457e+6"},
        {"a tension spring", sheet_boundaries, 2,
         [] { boundary_of(bc_fixed, bc_tens_spring, bc_fixed, 1.23457e+6); }, "TS1.23457e+6"},
        {"a rotational spring", sheet_boundaries, 3,
         [] { boundary_of(bc_fixed, bc_fixed, bc_spring, 1.23457e+12); }, "S1.23457e+12"},
    };
    for (const width_case& c : cases) {
        SCOPED_TRACE(c.name);
        start("");
        pump();
        c.fill();
        HWND sheet = open_sheet(c.sheet);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(cell(c.sheet, 0, c.col), c.text) << "the row reaches its format";
        const ink_margins m = cell_ink(sheet, grid_desc_for_id(c.sheet), c.col);
        ASSERT_GE(m.left, 0) << "something is painted";
        EXPECT_GE(m.left, 1) << "a blank pixel before the text";
        EXPECT_GE(m.right, 1) << "a blank pixel after the text";
        EXPECT_LE(std::abs(m.left - m.right), 2) << "centred, so nothing is cut";
        stop();
    }
}

} // namespace sheet_test
