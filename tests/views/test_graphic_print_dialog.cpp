// PRNDLG through its real window: the two scales, the orientation through Page Setup, the
// title block settings and the two ways out.
#include "tests/shell/shell_fixture.h"

#include "model/defaults.h"
#include "model/preferences.h"
#include "platform/testing.h"
#include "views/print_options.h"
#include "views/view_print.h"

#include <string>

namespace shell_test {
namespace {

// Drives the PRNDLG graphic print dialog through its real window and checks the print globals it
// reads and writes. Each test queues an answer callback, which run() pushes before calling
// DialogBoxParam. The callback types into controls and presses buttons, then returns
// MODAL_KEEP_OPEN so the result comes from the dialog's own buttons. Nested dialogs (Page Setup,
// the report dialog) get their own answers, pushed under their template names. SetUp opens the
// portal first. TearDown puts both scales back to 1.0 and clears landscape and the title block, so
// each test starts from those values.
class GraphicPrintDialog : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start_with_portal();
    }
    void TearDown() override
    {
        symbol_scale = text_scale = 1.0;
        print_landscape = 0;
        print_title_block = 0;
        ProgramTest::TearDown();
    }
    INT_PTR run(ModalAnswer answer)
    {
        // The answer must be queued before DialogBoxParam runs, because the dialog takes it when
        // it shows. The dialog is owned by the MDI client and gets 0 as its parameter.
        push_modal_answer("DialogBox", std::move(answer), "PRNDLG");
        return DialogBoxParam(app_instance, "PRNDLG", mdi_client_hwnd, graphic_print_dlg_proc, 0);
    }
};

TEST_F(GraphicPrintDialog, ScalesAreClampedOnContinue)
{
    struct row {
        const char* typed;
        double scale;
    };
    // The text typed into both scale fields, with the value it must store. Values below 0.1 clamp
    // up ("0.05" and "-3" give 0.1), and values above 10 clamp down ("25" gives 10). "0", "abc",
    // "nan", "inf" and the overflowing "1e999" all fall back to 1.0. " 3x" keeps its leading
    // number, 3.
    const row rows[] = {{"0", 1.0},     {"0.05", 0.1}, {"25", 10.0}, {"-3", 0.1},
                        {"abc", 1.0},   {"nan", 1.0},  {"inf", 1.0}, {"2.5", 2.5},
                        {"0.1", 0.1},   {"10", 10.0},  {"1e999", 1.0}, {" 3x", 3.0}};
    for (const row& r : rows) {
        // A fresh script for each row, so script.ok() judges only that row's modal calls.
        ModalScript script;
        const INT_PTR result = run([&](ModalShown& shown) -> INT_PTR {
            set_dialog_control(shown.hwnd, 3404, r.typed);
            set_dialog_control(shown.hwnd, 3407, r.typed);
            press_dialog_button(shown.hwnd, IDOK);
            return MODAL_KEEP_OPEN;
        });
        ASSERT_TRUE(script.ok()) << script.report();
        EXPECT_EQ(result, IDOK) << r.typed;
        EXPECT_EQ(symbol_scale, r.scale) << "symbol scale typed as " << r.typed;
        EXPECT_EQ(text_scale, r.scale) << "text scale typed as " << r.typed;
        // The parser is checked on the same text, so the stored scales and graphic_print_scale
        // must agree row by row.
        EXPECT_EQ(graphic_print_scale(r.typed), r.scale) << r.typed;
    }
}

TEST_F(GraphicPrintDialog, TheDialogShowsAndStoresTheSettings)
{
    // Non-default values prove the fields are filled from these globals rather than from defaults.
    symbol_scale = 2.5;
    text_scale = 0.5;
    print_landscape = 1;
    print_title_block = 1;
    std::snprintf(print_comment, sizeof print_comment, "old comment");
    ModalScript script;
    const INT_PTR result = run([](ModalShown& shown) -> INT_PTR {
        HWND d = shown.hwnd;
        char text[64] = "";
        GetDlgItemText(d, 3404, text, sizeof text);
        EXPECT_STREQ(text, "2.5");
        GetDlgItemText(d, 3407, text, sizeof text);
        EXPECT_STREQ(text, "0.5");
        GetDlgItemText(d, 3403, text, sizeof text);
        EXPECT_STREQ(text, "") << "the comment starts empty";
        EXPECT_EQ(IsDlgButtonChecked(d, 3401), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 3400), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 3402), BST_CHECKED);
        // Setting 3400 (portrait) must clear landscape, and unchecking 3402 turns the title block
        // off. Both are checked after OK.
        set_dialog_control(d, 3400, "1");
        set_dialog_control(d, 3402, "0");
        set_dialog_control(d, 3403, "Trial layout");
        press_dialog_button(d, IDOK);
        return MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(print_landscape, 0);
    EXPECT_EQ(print_title_block, 0);
    EXPECT_STREQ(print_comment, "Trial layout");

    // Cancel Print keeps everything typed away from the settings.
    ModalScript cancel;
    // Cancel ends with 0, and symbol_scale keeps its earlier 2.5 even though "7" was typed.
    EXPECT_EQ(run([](ModalShown& shown) -> INT_PTR {
        set_dialog_control(shown.hwnd, 3404, "7");
        press_dialog_button(shown.hwnd, IDCANCEL);
        return MODAL_KEEP_OPEN;
    }), 0);
    EXPECT_EQ(symbol_scale, 2.5);
}

TEST_F(GraphicPrintDialog, LandscapeChosenInPageSetupIsCheckedOnReturn)
{
    ModalScript script;
    // Answers the Page Setup dialog that button 3405 opens. It must show portrait (14204) checked,
    // then picks landscape (14205) and types a first margin of 0.75.
    push_modal_answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.name, "PAGESETUPDLG");
        EXPECT_EQ(IsDlgButtonChecked(shown.hwnd, 14204), BST_CHECKED) << "portrait as chosen";
        set_dialog_control(shown.hwnd, 14205, "1");
        set_dialog_control(shown.hwnd, 14206, "0.75");
        press_dialog_button(shown.hwnd, IDOK);
        return MODAL_KEEP_OPEN;
    }, "PAGESETUPDLG");
    bool landscape_checked = false, portrait_cleared = false;
    run([&](ModalShown& shown) -> INT_PTR {
        press_dialog_button(shown.hwnd, 3405);
        landscape_checked = IsDlgButtonChecked(shown.hwnd, 3401) == BST_CHECKED;
        portrait_cleared = IsDlgButtonChecked(shown.hwnd, 3400) == BST_UNCHECKED;
        press_dialog_button(shown.hwnd, IDCANCEL);
        return MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_TRUE(landscape_checked);
    EXPECT_TRUE(portrait_cleared);
    EXPECT_EQ(print_landscape, 1) << "Page Setup's orientation stays even when the print is cancelled";
    // The 0.75 typed in Page Setup is stored as 750, so margins are kept as the typed value times
    // 1000.
    EXPECT_EQ(print_margins[0], 750);
}

TEST_F(GraphicPrintDialog, AReportInsteadCancelsTheGraphicPrint)
{
    ModalScript script;
    // An answer for the report dialog is queued only when its template exists. Either way, button
    // 3406 must end PRNDLG with 0.
    const bool report_dialog_exists = find_dialog_template("REPORT_DIALOG") != nullptr;
    HWND prndlg = nullptr;
    if (report_dialog_exists)
        push_modal_answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
            // The report dialog must be owned by PRNDLG itself, not by the MDI client.
            EXPECT_EQ(shown.owner, prndlg);
            return 0;
        }, "REPORT_DIALOG");
    const INT_PTR result = run([&](ModalShown& shown) -> INT_PTR {
        prndlg = shown.hwnd;
        set_dialog_control(shown.hwnd, 3404, "4");
        press_dialog_button(shown.hwnd, 3406);
        return MODAL_KEEP_OPEN;
    });
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(symbol_scale, 1.0) << "nothing typed is taken";
}

TEST_F(GraphicPrintDialog, HelpOpensItsTopic)
{
    ModalScript script;
    clear_help_calls();
    run([](ModalShown& shown) -> INT_PTR {
        // Returning 0 instead of MODAL_KEEP_OPEN ends the dialog once help is pressed.
        press_dialog_button(shown.hwnd, 5020);
        return 0;
    });
    ASSERT_EQ(help_calls().size(), 1u);
    // Exactly one help call, with the dialog's context 9320.
    EXPECT_EQ(help_calls()[0].context, 9320u);
}

} // namespace
} // namespace shell_test
