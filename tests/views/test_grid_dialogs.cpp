// The drawing-grid dialogs through their real windows: the grid a view takes, the limit on
// increments, the default grid file and the saved grids with their descriptions.
#include "tests/views/portal_view_fixture.h"

#include "model/defaults.h"
#include "model/view_records.h"
#include "platform/testing.h"
#include "tests/support/picture.h"
#include "views/drawing_grid.h"
#include "views/grid_dialogs.h"
#include "views/plot_params.h"
#include "views/view_windows.h"

#include <cstring>
#include <string>

namespace shell_test {
namespace {

// Drives the 2D drawing-grid dialog, and the description dialog it opens, through their real
// windows on the fixture's view. The tests check the view's plot_params, the default file
// _dg2ded.def and the saved-grid file _sgrid2d.fil in the test folder, and the in-memory
// draw_grid_defaults, draw_grid_list and draw_grid_count. Files are written as CRLF lines and
// compared byte for byte, then reloaded and compared with memcmp against the record held before
// reloading. The ids name the dialog's controls. Increment fields follow id_first_x and id_first_y
// at consecutive ids, and the files keep five per axis. The tests check popup boxes through
// modal_log(), where entry 0 is the grid dialog itself.
constexpr int id_origin_x = 3700, id_origin_y = 3701, id_first_x = 3711, id_first_y = 3731,
              id_points = 3751, id_lines = 3750, id_saved = 3760, id_retrieve = 3761,
              id_save = 3762, id_delete = 3763, id_as_default = 3765, id_radial = 3771,
              id_rectangular = 3770, id_angle = 3792, id_radial_text = 3793;

// Adds helpers for reading a field's text, listing the saved-grids combo and building paths in the
// test folder.
class GridDialogTest : public PortalViewTest {
protected:
    // Runs DRAWGRIDDLG2D as the edit tools do, with the answer driving it.
    INT_PTR run_grid_dialog(ModalAnswer answer)
    {
        push_modal_answer("DialogBox", std::move(answer), "DRAWGRIDDLG2D");
        // Points pGP at the view's record before the dialog opens; the tests then find what OK
        // stored in view_record(view).
        pGP = view_record(view);
        // The view owns the dialog, and the placement test measures the dialog's position against
        // the view's edit tools strip.
        return DialogBoxParam(app_instance, "DRAWGRIDDLG2D", view, draw_grid_dlg_proc, 0);
    }
    static std::string field(HWND dialog, int id)
    {
        // Text longer than 399 characters is cut.
        char text[400] = "";
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
    static std::vector<std::string> saved_list(HWND dialog)
    {
        std::vector<std::string> out;
        // Reads every combo entry in order. When nothing is saved, the combo holds the single
        // entry "No Saved Grids...".
        const int n = int(SendDlgItemMessage(dialog, id_saved, CB_GETCOUNT, 0, 0));
        for (int k = 0; k < n; ++k) {
            char text[256] = "";
            SendDlgItemMessage(dialog, id_saved, CB_GETLBTEXT, WPARAM(k), LPARAM(text));
            out.push_back(text);
        }
        return out;
    }
    // Plain concatenation, so folder.path() must already end with a separator.
    std::string file(const char* name) const { return folder.path() + name; }
};

TEST_F(GridDialogTest, OkGivesTheViewTheGridTyped)
{
    // A large origin checks the formatting of a three-digit exponent, shown as "2.5e+007".
    view_record(view)->grid_origin_y = 2.5e7;
    ModalScript script;
    const INT_PTR result = run_grid_dialog([](ModalShown& shown) -> INT_PTR {
        HWND d = shown.hwnd;
        EXPECT_EQ(field(d, id_origin_x), "0");
        EXPECT_EQ(field(d, id_origin_y), "2.5e+007") << "exponents of three digits";
        EXPECT_EQ(field(d, id_first_x), "30@1");
        EXPECT_EQ(field(d, id_first_y), "30@1");
        EXPECT_EQ(field(d, id_angle), "8@22.5");
        EXPECT_EQ(field(d, id_radial_text), "10,10@2");
        EXPECT_EQ(IsDlgButtonChecked(d, id_lines), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, id_rectangular), BST_CHECKED);
        EXPECT_EQ(field(d, 3709), "Drawing Grid Origin (ft)");
        EXPECT_EQ(saved_list(d), std::vector<std::string>{"No Saved Grids..."});
        EXPECT_TRUE(set_dialog_control(d, id_origin_x, "-5"));
        // "1e999" overflows, and the view must then store 0.
        EXPECT_TRUE(set_dialog_control(d, id_origin_y, "1e999"));
        EXPECT_TRUE(set_dialog_control(d, id_first_x, "4@2.5"));
        EXPECT_TRUE(set_dialog_control(d, id_first_x + 1, "12/4"));
        EXPECT_TRUE(set_dialog_control(d, id_first_y, "3@4"));
        // Points and lines form one radio group, so checking points clears lines.
        EXPECT_TRUE(set_dialog_control(d, id_points, "1"));
        EXPECT_EQ(IsDlgButtonChecked(d, id_lines), BST_UNCHECKED) << "one group";
        press_dialog_button(d, IDOK);
        return MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(result, IDOK);
    const plot_params& p = *view_record(view);
    EXPECT_EQ(p.grid_origin_x, -5);
    EXPECT_EQ(p.grid_origin_y, 0) << "an overflow reads as no number";
    EXPECT_EQ(p.grid_nx, 8);
    EXPECT_EQ(p.grid_dx[7], 3);
    EXPECT_EQ(p.grid_ny, 3);
    EXPECT_EQ(p.grid_style, 1);
    EXPECT_EQ(p.grid_radial, 0);
    // The default file is written only when the as-default box is checked.
    EXPECT_FALSE(std::filesystem::exists(file("_dg2ded.def"))) << "not asked to be the default";

    // Cancel changes nothing.
    ModalScript cancel;
    EXPECT_EQ(run_grid_dialog([](ModalShown& shown) -> INT_PTR {
        set_dialog_control(shown.hwnd, id_first_x, "2@1");
        press_dialog_button(shown.hwnd, IDCANCEL);
        return MODAL_KEEP_OPEN;
    }), 0);
    // Cancel leaves the 8 increments stored by the first run.
    EXPECT_EQ(view_record(view)->grid_nx, 8);
}

TEST_F(GridDialogTest, X508IncrementsPassAnd509AreRefused)
{
    struct row {
        const char* last_text;
        bool refused;
    };
    // 500 + 2 + 2 + 2 + "2@1" makes 508 increments, which pass; "3@1" makes 509, which is refused.
    for (const row r : {row{"2@1", false}, row{"3@1", true}}) {
        ModalScript script;
        // Only the refused row shows a box, so only that row queues an OK answer for it.
        if (r.refused)
            script.value("MessageBox", IDOK);
        bool open_after_refusal = false;
        const INT_PTR result = run_grid_dialog([&](ModalShown& shown) -> INT_PTR {
            HWND d = shown.hwnd;
            set_dialog_control(d, id_first_x, "500@1");
            for (int t = 1; t < 4; ++t)
                set_dialog_control(d, id_first_x + t, "2@1");
            set_dialog_control(d, id_first_x + 4, r.last_text);
            press_dialog_button(d, IDOK);
            if (!r.refused)
                return MODAL_KEEP_OPEN;
            // After the refusal the dialog must still be open; returning 0 then closes it.
            open_after_refusal = IsWindowVisible(d);
            return 0;
        });
        ASSERT_TRUE(script.ok()) << r.last_text << script.report();
        if (r.refused) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(open_after_refusal);
            // Entry 1 is the error box shown after the grid dialog at entry 0.
            const ModalShown& box = modal_log()[1];
            EXPECT_EQ(box.text, "Too many increments, limit is 500 each way!");
            EXPECT_EQ(box.caption, "Error");
            EXPECT_EQ(box.icon, "error");
            EXPECT_EQ(box.owner, mdi_client_hwnd);
            // The first row already stored 508, and the refused row must leave it unchanged.
            EXPECT_EQ(view_record(view)->grid_nx, 508) << "nothing stored";
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(view_record(view)->grid_nx, 508);
        }
    }
}

TEST_F(GridDialogTest, TheBuiltInGridSavedAsDefaultIsThe23LineFile)
{
    ModalScript script;
    run_grid_dialog([](ModalShown& shown) -> INT_PTR {
        set_dialog_control(shown.hwnd, id_as_default, "1");
        press_dialog_button(shown.hwnd, IDOK);
        return MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(script.ok()) << script.report();
    // The built-in grid written as the default: single-value lines, then "30@1" and four blank
    // lines for each axis, then the angle and radial texts. That makes 23 CRLF lines.
    EXPECT_EQ(velm_test::read_file_bytes(file("_dg2ded.def")),
              "5.520000\r\n0.000000\r\n0.000000\r\n0.000000\r\n1\r\n2\r\n30\r\n30\r\n8\r\n11\r\n0\r\n"
              "30@1\r\n\r\n\r\n\r\n\r\n30@1\r\n\r\n\r\n\r\n\r\n8@22.5\r\n10,10@2\r\n");

    // A changed default is read back as written, and every new view starts from it.
    ModalScript second;
    run_grid_dialog([](ModalShown& shown) -> INT_PTR {
        HWND d = shown.hwnd;
        set_dialog_control(d, id_origin_y, "2.5");
        // Worked case: "5/2" in the third y field adds two increments to the first field's 30,
        // giving ny 32.
        set_dialog_control(d, id_first_y + 2, "5/2");
        set_dialog_control(d, id_radial, "1");
        set_dialog_control(d, id_as_default, "1");
        press_dialog_button(d, IDOK);
        return MODAL_KEEP_OPEN;
    });
    const draw_grid_default_rec written = draw_grid_defaults;
    EXPECT_EQ(written.ny, 32);
    EXPECT_EQ(written.radial, 1);
    const std::string bytes = velm_test::read_file_bytes(file("_dg2ded.def"));
    // The line count stays 23 whatever values are typed.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 23);
    // Zeroing the record first ensures a match can only come from what read_defaults_files reloads
    // from the file.
    draw_grid_defaults = draw_grid_default_rec{};
    read_defaults_files(1);
    EXPECT_EQ(std::memcmp(&draw_grid_defaults, &written, sizeof written), 0);
}

TEST_F(GridDialogTest, ASavedRadialGridIsWrittenReadBackRetrievedAndDeleted)
{
    ModalScript script;
    // The description dialog offers "Drawing Grid 1". A blank "   " must be refused with the
    // dialog left open. "Arch ring" is then typed.
    push_modal_answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.name, "GRIDDESCDLG");
        EXPECT_EQ(field(shown.hwnd, 14200), "Drawing Grid 1");
        set_dialog_control(shown.hwnd, 14200, "   ");
        press_dialog_button(shown.hwnd, IDOK);
        EXPECT_TRUE(IsWindow(shown.hwnd)) << "a blank description is refused";
        set_dialog_control(shown.hwnd, 14200, "Arch ring");
        press_dialog_button(shown.hwnd, IDCANCEL);
        return MODAL_KEEP_OPEN;
    }, "GRIDDESCDLG");
    // One OK answer, for the box that refuses the blank description.
    script.value("MessageBox", IDOK);
    draw_grid_rec saved{};
    run_grid_dialog([&](ModalShown& shown) -> INT_PTR {
        HWND d = shown.hwnd;
        set_dialog_control(d, id_origin_x, "1.5");
        set_dialog_control(d, id_origin_y, "-2");
        set_dialog_control(d, id_radial, "1");
        set_dialog_control(d, id_points, "1");
        set_dialog_control(d, id_angle, "12@30");
        set_dialog_control(d, id_radial_text, "4@2.5");
        press_dialog_button(d, id_save);
        EXPECT_EQ(saved_list(d), std::vector<std::string>{"Arch ring"});
        // Keeps the saved record so it can be compared after reloading from the file.
        saved = draw_grid_list[0];
        press_dialog_button(d, IDCANCEL);
        return MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(script.ok()) << script.report();
    // Entry 2 follows the grid dialog (0) and the description dialog (1).
    EXPECT_EQ(modal_log()[2].text, "Can't have an all blank description!");
    EXPECT_EQ(modal_log()[2].caption, "Error");
    EXPECT_EQ(view_record(view)->grid_radial, 0) << "Save alone leaves the view's grid";
    ASSERT_EQ(draw_grid_count, 1);
    // The file holds the grid count 1, then the name, the two origins typed, and the rest of the
    // record as CRLF lines.
    EXPECT_EQ(velm_test::read_file_bytes(file("_sgrid2d.fil")),
              "5.520000\r\n1\r\nArch ring\r\n1.500000\r\n-2.000000\r\n0.000000\r\n1\r\n1\r\n1\r\n"
              "30@1\r\n\r\n\r\n\r\n\r\n30@1\r\n\r\n\r\n\r\n\r\n12@30\r\n4@2.5\r\n");
    // Zeroing the count makes read_saved_grids refill the list from the file alone.
    draw_grid_count = 0;
    read_saved_grids();
    ASSERT_EQ(draw_grid_count, 1);
    EXPECT_EQ(std::memcmp(&draw_grid_list[0], &saved, sizeof saved), 0);

    // Retrieve fills the fields; OK then gives the view the saved grid.
    ModalScript retrieve;
    run_grid_dialog([](ModalShown& shown) -> INT_PTR {
        HWND d = shown.hwnd;
        // The view is still rectangular here, so the radial check after Retrieve must come from
        // the saved grid.
        EXPECT_EQ(IsDlgButtonChecked(d, id_radial), BST_UNCHECKED);
        press_dialog_button(d, id_retrieve);
        EXPECT_EQ(IsDlgButtonChecked(d, id_radial), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, id_rectangular), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, id_points), BST_CHECKED);
        EXPECT_EQ(field(d, id_origin_x), "1.5");
        EXPECT_EQ(field(d, id_angle), "12@30");
        press_dialog_button(d, IDOK);
        return MODAL_KEEP_OPEN;
    });
    const plot_params& p = *view_record(view);
    EXPECT_EQ(p.grid_radial, 1);
    EXPECT_EQ(p.grid_nang, 12);
    EXPECT_EQ(p.grid_nrad, 4);
    int points = 0;
    for_each_grid_point(p, [&](double, double) { ++points; });
    // 12 angle increments of 30 give 13 angle positions on each of the 4 rings. With one more
    // point, that makes 13 × 4 + 1 = 53.
    EXPECT_EQ(points, 13 * 4 + 1);

    // Delete asks first; No keeps the grid, Yes removes it and writes the count 0.
    ModalScript deleting;
    // The first delete is answered No and must keep the grid; the second is answered Yes.
    deleting.value("MessageBox", IDNO).value("MessageBox", IDYES);
    run_grid_dialog([](ModalShown& shown) -> INT_PTR {
        HWND d = shown.hwnd;
        press_dialog_button(d, id_delete);
        EXPECT_EQ(draw_grid_count, 1);
        press_dialog_button(d, id_delete);
        EXPECT_EQ(saved_list(d), std::vector<std::string>{"No Saved Grids..."});
        press_dialog_button(d, id_retrieve); // nothing to retrieve
        press_dialog_button(d, IDCANCEL);
        return MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(deleting.ok()) << deleting.report();
    // The confirmation wraps the name in spaces and pads the question with 40 spaces.
    EXPECT_EQ(modal_log()[1].text, "You've requested that this saved grid setting be deleted:\n\n"
                                   " Arch ring \n\n" + std::string(40, ' ') + "Are You Sure?");
    EXPECT_EQ(modal_log()[1].caption, "Delete Grid");
    EXPECT_EQ(draw_grid_count, 0);
    // After the last grid is deleted, the file is rewritten with only the header line and a count
    // of 0.
    EXPECT_EQ(velm_test::read_file_bytes(file("_sgrid2d.fil")), "5.520000\r\n0\r\n");
}

TEST_F(GridDialogTest, BothDialogsArePlacedFromTheEditToolsStrip)
{
    show_view_edit_tools(view, true);
    HWND tools = GetDlgItem(view, view_edit_tools_id);
    ASSERT_NE(tools, nullptr);
    RECT strip{};
    GetWindowRect(tools, &strip);
    RECT grid{}, description{};
    ModalScript script;
    push_modal_answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
        GetWindowRect(shown.hwnd, &description);
        press_dialog_button(shown.hwnd, IDOK);
        return MODAL_KEEP_OPEN;
    }, "GRIDDESCDLG");
    run_grid_dialog([&](ModalShown& shown) -> INT_PTR {
        GetWindowRect(shown.hwnd, &grid);
        press_dialog_button(shown.hwnd, id_save);
        // Returns 0 after the save to close the grid dialog.
        return 0;
    });
    ASSERT_TRUE(script.ok()) << script.report();
    // The grid dialog sits 20 pixels right of and below the strip's top-left corner, and the
    // description dialog sits 50.
    EXPECT_EQ(grid.left, strip.left + 20);
    EXPECT_EQ(grid.top, strip.top + 20);
    EXPECT_EQ(description.left, strip.left + 50);
    EXPECT_EQ(description.top, strip.top + 50);
    ASSERT_EQ(draw_grid_count, 1);
    // Pressing OK on the description dialog saves the offered name unchanged.
    EXPECT_STREQ(draw_grid_list[0].name, "Drawing Grid 1") << "the offered description";
}

TEST_F(GridDialogTest, TheChosenKindOfGridIsBlueAndTheOtherGrey)
{
    const QRgb blue = qRgb(0, 0, 255), grey = qRgb(128, 128, 128), black = qRgb(0, 0, 0),
               light = qRgb(192, 192, 192), white = qRgb(255, 255, 255);
    // The ink of a control's text: blue or black when its text has them, else grey (a group
    // box's frame is grey whatever the text is).
    auto ink = [&](HWND d, int id) {
        const QImage image = render_window(GetDlgItem(d, id));
        // Counts the pixels closest to blue and to black against the other listed colours. More
        // than 20 of either decides the ink, and anything else counts as grey.
        const int b = velm_test::pixels_nearest(image, blue, {grey, black, light, white});
        const int k = velm_test::pixels_nearest(image, black, {blue, grey, light, white});
        return b > 20 ? "blue" : k > 20 ? "black" : "grey";
    };
    struct row {
        int id;
        const char* rectangular;
        const char* radial;
    };
    // Rows pair each control with its ink while rectangular and while radial. Heading 3709 stays
    // blue either way.
    const row rows[] = {{id_rectangular, "blue", "grey"}, {id_radial, "grey", "blue"},
                        {3706, "black", "grey"},          {3790, "grey", "black"},
                        {3791, "grey", "black"},          {3709, "blue", "blue"}};
    ModalScript script;
    run_grid_dialog([&](ModalShown& shown) -> INT_PTR {
        HWND d = shown.hwnd;
        for (const row& r : rows)
            EXPECT_STREQ(ink(d, r.id), r.rectangular) << r.id;
        // Choosing radial must swap which controls are inked and which are grey.
        press_dialog_button(d, id_radial);
        for (const row& r : rows)
            EXPECT_STREQ(ink(d, r.id), r.radial) << r.id;
        return 0;
    });
    ASSERT_TRUE(script.ok()) << script.report();
}

TEST_F(GridDialogTest, HelpOpensItsTopic)
{
    ModalScript script;
    clear_help_calls();
    run_grid_dialog([](ModalShown& shown) -> INT_PTR {
        press_dialog_button(shown.hwnd, 5020);
        return 0;
    });
    ASSERT_EQ(help_calls().size(), 1u);
    EXPECT_EQ(help_calls()[0].command, UINT(HELP_CONTEXT));
    // Help must be a HELP_CONTEXT call with topic 210.
    EXPECT_EQ(help_calls()[0].context, 210u);
}

TEST_F(GridDialogTest, NoSaveBeyond199Grids)
{
    // Fills 199 named entries, the count at which saving is refused.
    for (int k = 0; k < 199; ++k) {
        draw_grid_list[k] = draw_grid_rec{};
        std::snprintf(draw_grid_list[k].name, sizeof draw_grid_list[k].name, "G%d", k);
    }
    draw_grid_count = 199;
    ModalScript script;
    script.value("MessageBox", IDOK);
    run_grid_dialog([](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(saved_list(shown.hwnd).size(), 199u);
        press_dialog_button(shown.hwnd, id_save);
        return 0;
    });
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(modal_log()[1].text, "You can't save any new grid settings without first\n"
                                   "deleting some currently saved ones!");
    EXPECT_EQ(draw_grid_count, 199);
    // The refused save must not create the saved-grid file.
    EXPECT_FALSE(std::filesystem::exists(file("_sgrid2d.fil")));
}

} // namespace
} // namespace shell_test
