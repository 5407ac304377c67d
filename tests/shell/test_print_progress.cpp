// Printing services: page set-up and the print dialog that the next print opens with, the
// printing progress window whose Cancel aborts the job while the other windows wait, the text
// helpers of printed pages, and the About box.

#include "tests/shell/shell_fixture.h"

#include "shell/page_setup.h"
#include "model/preferences.h"
#include "shell/print_progress.h"
#include "shell/text_helpers.h"
#include "resources/command_ids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace shell_test {
namespace {

struct time_case {
    WORD year, month, day, hour, minute;
    const char* time_text;
    const char* date_text;
};

// Each case checks that format_date_time writes the time on a 12-hour clock with AM or PM and the
// date with the month spelled out. Hour 0 shows as "12:05 AM" and hour 12 as "12:30 PM". Minutes
// below ten get a leading zero, as in "9:07", while the hour and the day do not.
TEST(TextHelpers, DateAndTimeTexts)
{
    const time_case cases[] = {
        {2002, 3, 3, 9, 7, "9:07 AM", "March 3, 2002"},
        {2024, 1, 15, 0, 5, "12:05 AM", "January 15, 2024"},
        {1999, 12, 31, 12, 30, "12:30 PM", "December 31, 1999"},
        {2010, 7, 4, 23, 59, "11:59 PM", "July 4, 2010"},
    };
    for (const time_case& c : cases) {
        SYSTEMTIME t{};
        t.wYear = c.year, t.wMonth = c.month, t.wDay = c.day, t.wHour = c.hour, t.wMinute = c.minute;
        char time_text[time_text_size], date_text[date_text_size];
        format_date_time(t, time_text, date_text);
        EXPECT_STREQ(time_text, c.time_text);
        EXPECT_STREQ(date_text, c.date_text);
    }
}

struct blank_case {
    const char* text;
    int length, all_blank, first;
};

TEST(TextHelpers, FirstNonBlank)
{
    // The cases give the text, its expected length, the all-blank flag and the first non-blank
    // index. An empty or all-space text reports all_blank 1 and first 0. " \t" reports first 1 and
    // all_blank 0, so a tab counts as non-blank here.
    const blank_case cases[] = {
        {"", 0, 1, 0}, {"   ", 3, 1, 0}, {"  x ", 4, 0, 2}, {"ab", 2, 0, 0}, {" \t", 2, 0, 1}};
    for (const blank_case& c : cases) {
        // Both outputs start at -1 so that an output the helper leaves unwritten fails the
        // comparison instead of passing by chance.
        int all_blank = -1, first = -1;
        EXPECT_EQ(find_first_nonblank(c.text, &all_blank, &first), c.length) << '"' << c.text << '"';
        EXPECT_EQ(all_blank, c.all_blank) << '"' << c.text << '"';
        EXPECT_EQ(first, c.first) << '"' << c.text << '"';
    }
}

// A white memory picture to draw texts in and compare.
struct text_canvas {
    // The members are built in declaration order, so dc and bitmap exist before the SelectObject
    // call that initialises old uses them. The bitmap comes from the screen, because the device
    // context argument is null, and is 400 by 30 pixels.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 400, 30);
    HGDIOBJ old = SelectObject(dc, bitmap);
    text_canvas()
    {
        RECT all{0, 0, 400, 30};
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }
    ~text_canvas()
    {
        // Putting the old bitmap back first matters, because a bitmap still selected into a device
        // context cannot be deleted.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    int width(const char* text) const
    {
        SIZE size{};
        GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
        return size.cx;
    }
    // Compares every one of the 400 × 30 pixels of the two pictures and stops at the first
    // difference.
    bool same_as(const text_canvas& other) const
    {
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 400; ++x)
                if (GetPixel(dc, x, y) != GetPixel(other.dc, x, y))
                    return false;
        return true;
    }
    // Draws at y 5, the same baseline y that the tests pass to the helpers, so that expected and
    // drawn pictures line up.
    void text(int x, const char* s) const { TextOut(dc, x, 5, s, int(std::strlen(s))); }
};

TEST(TextHelpers, ClippedTextsLoseTheirEndAndShowDots)
{
    text_canvas drawn, expected;
    // The box fits "ABC" followed by the dots, with one pixel spare. The expected picture shows
    // that the helper keeps the longest start of the text that still fits with the dots after it.
    const int box = drawn.width("ABC") + drawn.width("...") + 1;
    draw_text_left_clipped(drawn.dc, "ABCDEFGH", 10, 10 + box, 5);
    expected.text(10, "ABC");
    expected.text(10 + expected.width("ABC"), "...");
    EXPECT_TRUE(drawn.same_as(expected));
    text_canvas undotted;
    undotted.text(10, "ABC");
    // This guards the comparison itself: if the dots were drawn invisibly, the first check could
    // not tell "ABC..." from "ABC".
    EXPECT_FALSE(drawn.same_as(undotted)) << "the pictures tell texts apart";

    text_canvas whole, whole_expected;
    const int room = whole.width("ABCD") + 20;
    // The trailing blanks take no room. With room = width("ABCD") + 20, centring puts the text at
    // x = 20 / 2 = 10, which is where the expected picture draws it.
    draw_text_centered_clipped(whole.dc, "ABCD   ", 0, room, 5);
    whole_expected.text(10, "ABCD");
    EXPECT_TRUE(whole.same_as(whole_expected)) << "a text that fits is drawn whole, without dots";

    text_canvas cut, cut_expected;
    // The spare 4 pixels are split evenly, so the clipped "AB..." is centred and starts at x = 4 /
    // 2 = 2.
    const int narrow = cut.width("AB") + cut.width("...") + 4;
    draw_text_centered_clipped(cut.dc, "ABCDEFGH", 0, narrow, 5);
    cut_expected.text(2, "AB");
    cut_expected.text(2 + cut_expected.width("AB"), "...");
    EXPECT_TRUE(cut.same_as(cut_expected));

    text_canvas tiny, blank;
    // The width is two pixels less than the dots alone, so not even "..." fits and the picture
    // must stay all white.
    draw_text_centered_clipped(tiny.dc, "ABCDEFGH", 0, tiny.width("...") - 2, 5);
    EXPECT_TRUE(tiny.same_as(blank)) << "nothing where even the dots do not fit";

    text_canvas centred, centred_expected;
    draw_text_centered(centred.dc, "Page 1", 100, 300, 5);
    // Centring between 100 and 300 gives x = 100 + (200 − w) / 2, with integer division, where w
    // is the width of "Page 1".
    centred_expected.text(100 + (200 - centred_expected.width("Page 1")) / 2, "Page 1");
    EXPECT_TRUE(centred.same_as(centred_expected));
}

class Printing : public ProgramTest {
protected:
    void TearDown() override
    {
        // A scripted modal left unanswered would mean the test did not run the path it meant to
        // run.
        EXPECT_TRUE(unanswered_modals().empty()) << "a modal window went unanswered";
        close_printing_dialog();
        // Puts back portrait orientation and margins of 500 thousandths of an inch. The first test
        // reads this starting state as the text "0.500", so every test begins from the same
        // set-up.
        print_landscape = 0;
        for (int& m : print_margins)
            m = 500;
        ProgramTest::TearDown();
    }
    // The next print road's printer dialog, answered with a PDF file as it starts.
    HDC next_print_dc(int force_portrait, const std::string& pdf)
    {
        PRINTDLG pd;
        // Fills pd the way the print commands do and checks its flags. The dialog is then answered
        // by script with the PDF path as the output file. The caller owns the returned device
        // context and must delete it. The device mode handle is freed here.
        init_print_dialog(&pd, force_portrait);
        EXPECT_EQ(pd.Flags, PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE | PD_RETURNDC |
                                PD_NOPAGENUMS | PD_NOSELECTION);
        ModalScript script;
        script.answer("PrintDlg", [pdf](ModalShown& shown) -> INT_PTR {
            shown.reply = pdf;
            return TRUE;
        });
        EXPECT_TRUE(PrintDlg(&pd));
        EXPECT_TRUE(script.ok()) << script.report();
        GlobalFree(pd.hDevMode);
        return pd.hDC;
    }
    // The page counts as landscape when its printable width in pixels is greater than its height.
    static bool landscape(HDC dc) { return GetDeviceCaps(dc, HORZRES) > GetDeviceCaps(dc, VERTRES); }
};

TEST_F(Printing, PageSetupChangesOrientationAndMarginsThatTheNextPrintUses)
{
    start("");
    pump();
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.name, "PAGESETUPDLG");
        HWND dialog = shown.hwnd;
        // Paper and printer are disabled in Page Setup. Only orientation and margins can change
        // there.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 14201))) << "paper";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 14203))) << "printer";
        EXPECT_EQ(IsDlgButtonChecked(dialog, 14204), BST_CHECKED);
        char text[40] = "";
        GetDlgItemText(dialog, 14206, text, sizeof text);
        // The margin fields show thousandths of an inch as inches with three decimals, so the
        // default 500 reads "0.500".
        EXPECT_STREQ(text, "0.500");
        // Clicking 14205 is what leaves print_landscape at 1 after OK. The four margin texts below
        // become 1000, 750 and 1250, while "two" is not a number and keeps the old 500.
        SendDlgItemMessage(dialog, 14205, BM_CLICK, 0, 0);
        SetDlgItemText(dialog, 14206, "1");
        SetDlgItemText(dialog, 14207, "0.75");
        SetDlgItemText(dialog, 14208, "1.25");
        SetDlgItemText(dialog, 14209, "two"); // no number: the margin stays
        SendDlgItemMessage(dialog, IDOK, BM_CLICK, 0, 0);
        return MODAL_KEEP_OPEN;
    });
    SendMessage(frame_hwnd, WM_COMMAND, cmd_page_setup, 0);
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    // The recorded owner of the Page Setup dialog is null.
    EXPECT_EQ(modal_log()[0].owner, nullptr);
    EXPECT_EQ(print_landscape, 1);
    const int margins[4] = {1000, 750, 1250, 500};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(print_margins[i], margins[i]) << i;

    HDC dc = next_print_dc(0, folder.path() + "next.pdf");
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(landscape(dc));
    const RECT pixels = print_margin_pixels(dc);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    // Margins become pixels from the printer's resolution. At a resolution of dpi pixels per inch,
    // 1000 is dpi pixels, 750 is dpi × 3 / 4 and 1250 is dpi × 5 / 4. At 600 dpi these are 600,
    // 450 and 750 pixels.
    EXPECT_EQ(pixels.left, dpi);
    EXPECT_EQ(pixels.top, dpi * 3 / 4);
    EXPECT_EQ(pixels.right, dpi * 5 / 4);
    // Every print road takes its margins from here: a margin goes to the nearest pixel, also
    // when that is the one above (a fraction of a half or more, leaving out the exact halves).
    int rounded_up = 0;
    // Keeps the chosen margins so that they can be put back after the loop overwrites all four
    // sides.
    int chosen[4];
    std::copy(std::begin(print_margins), std::end(print_margins), chosen);
    for (int m : {1, 2, 3, 7, 11, 333, 1001, 1999}) {
        // For example, at 600 dpi m = 1 gives 0.6 pixels. That counts as rounded up and is
        // expected as 1, so plain truncation would fail.
        const double exact = m / 1000.0 * dpi;
        const double fraction = exact - std::floor(exact);
        // Fractions within 0.01 of one half are skipped, and the test makes no claim about them.
        if (std::fabs(fraction - 0.5) < 0.01)
            continue;
        rounded_up += fraction > 0.5;
        // All four sides take the same margin, so left, right and top can each be checked against
        // the rounded value.
        for (int& side : print_margins)
            side = m;
        const RECT r = print_margin_pixels(dc);
        const int nearest = int(std::lround(exact));
        EXPECT_EQ(r.left, nearest) << m;
        // The top margin uses the vertical resolution, which may differ from the horizontal one.
        EXPECT_EQ(r.top, int(std::lround(m / 1000.0 * GetDeviceCaps(dc, LOGPIXELSY)))) << m;
        EXPECT_EQ(r.right, nearest) << m;
    }
    // Without at least one case that rounds up, a version that truncates would pass the loop.
    EXPECT_GT(rounded_up, 0) << "a margin whose pixels round up";
    std::copy(chosen, chosen + 4, print_margins);
    DeleteDC(dc);
    // With force_portrait set, the print comes out portrait even though print_landscape is still
    // 1.
    HDC portrait = next_print_dc(1, folder.path() + "portrait.pdf");
    ASSERT_NE(portrait, nullptr);
    EXPECT_FALSE(landscape(portrait)) << "a road that forces portrait";
    DeleteDC(portrait);

    ModalScript cancel;
    cancel.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        // Page Setup opens with the saved orientation, so 14205 is checked again. The script then
        // changes orientation and a margin and presses Cancel.
        EXPECT_EQ(IsDlgButtonChecked(shown.hwnd, 14205), BST_CHECKED);
        SendDlgItemMessage(shown.hwnd, 14204, BM_CLICK, 0, 0);
        SetDlgItemText(shown.hwnd, 14206, "3");
        SendDlgItemMessage(shown.hwnd, IDCANCEL, BM_CLICK, 0, 0);
        return MODAL_KEEP_OPEN;
    });
    SendMessage(frame_hwnd, WM_COMMAND, cmd_page_setup, 0);
    pump();
    ASSERT_TRUE(cancel.ok()) << cancel.report();
    EXPECT_EQ(print_landscape, 1) << "Cancel changes nothing";
    EXPECT_EQ(print_margins[0], 1000);
}

// The printer is chosen in the print dialogs only: the Printer button of Page Setup, pressed or
// reached by its letter, chooses nothing, opens nothing and leaves the dialog as it was.
TEST_F(Printing, PageSetupPrinterButtonChoosesNothing)
{
    start("");
    pump();
    const size_t shown_before = modal_log().size();
    ModalScript script;
    script.answer("DialogBox", [this](ModalShown& shown) -> INT_PTR {
        HWND dialog = shown.hwnd;
        char printer[200] = "";
        GetDlgItemText(dialog, 14202, printer, sizeof printer);
        // The script checks 14205 and moves the focus into the margin field before trying the
        // Printer button. This lets it confirm that neither the checked button nor the focus
        // moves.
        SendDlgItemMessage(dialog, 14205, BM_CLICK, 0, 0);
        SetFocus(GetDlgItem(dialog, 14206));
        struct press { const char* how; void (*send)(HWND); };
        const press presses[] = {
            {"click", [](HWND d) { SendMessage(d, WM_COMMAND, MAKEWPARAM(14203, BN_CLICKED),
                                               LPARAM(GetDlgItem(d, 14203))); }},
            {"letter", [](HWND) { send_key(GetFocus(), 'P', KEY_ALT); }},
        };
        for (const press& p : presses) {
            SCOPED_TRACE(p.how);
            p.send(dialog);
            pump();
            EXPECT_TRUE(IsWindow(dialog));
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 14206));
            char now[200] = "";
            GetDlgItemText(dialog, 14202, now, sizeof now);
            EXPECT_STREQ(now, printer);
            EXPECT_EQ(IsDlgButtonChecked(dialog, 14205), BST_CHECKED);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 14203)));
        }
        // Cancel discards the orientation clicked above, which is why print_landscape is still 0
        // afterwards.
        SendDlgItemMessage(dialog, IDCANCEL, BM_CLICK, 0, 0);
        return MODAL_KEEP_OPEN;
    });
    SendMessage(frame_hwnd, WM_COMMAND, cmd_page_setup, 0);
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    // Only the Page Setup dialog was added to the log, so no printer dialog or message box was
    // opened.
    EXPECT_EQ(modal_log().size(), shown_before + 1) << "no other window was shown";
    EXPECT_EQ(print_landscape, 0);
}

TEST_F(Printing, ThePrintDialogStartsFromTheSavedSetUpWhileItsPrinterExists)
{
    start("");
    pump();
    // The saved set-up is global state that outlives this test, so it is copied here and restored
    // at the end.
    const DEVMODE kept = saved_devmode;
    // Copies the DEVMODE that init_print_dialog put into the global handle and then frees the
    // handle. When no handle was made, the result is all zeros.
    auto prepared = [](int force_portrait) {
        PRINTDLG pd;
        init_print_dialog(&pd, force_portrait);
        DEVMODE setup{};
        if (pd.hDevMode) {
            std::memcpy(&setup, GlobalLock(pd.hDevMode), sizeof setup);
            GlobalUnlock(pd.hDevMode);
            GlobalFree(pd.hDevMode);
        }
        return setup;
    };
    std::snprintf(saved_devmode.dmDeviceName, CCHDEVICENAME, "%s", PDF_PRINTER_NAME);
    saved_devmode.dmPaperSize = DMPAPER_A4;
    saved_devmode.dmCopies = 3;
    // The saved set-up supplies the device, paper and copies. The orientation comes from
    // print_landscape, and the matching dmFields bits must be set for the printer to use those
    // values.
    print_landscape = 1;
    DEVMODE setup = prepared(0);
    EXPECT_STREQ(setup.dmDeviceName, PDF_PRINTER_NAME);
    EXPECT_EQ(setup.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(setup.dmCopies, 3);
    EXPECT_EQ(setup.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_TRUE(setup.dmFields & DM_PAPERSIZE);
    EXPECT_TRUE(setup.dmFields & DM_COPIES);
    EXPECT_TRUE(setup.dmFields & DM_ORIENTATION);
    // Forcing portrait overrides print_landscape in the prepared device mode.
    EXPECT_EQ(prepared(1).dmOrientation, DMORIENT_PORTRAIT);

    // A printer that has gone: the job goes to the default printer.
    std::snprintf(saved_devmode.dmDeviceName, CCHDEVICENAME, "%s", "A printer that has gone");
    const std::string pdf = folder.path() + "gone.pdf";
    HDC dc = next_print_dc(0, pdf);
    ASSERT_NE(dc, nullptr);
    // The dialog still returns a working device context, and its output goes to the file named in
    // the scripted answer.
    EXPECT_EQ(std::string(printer_output_file(dc)), pdf);
    DeleteDC(dc);
    saved_devmode = kept;
}

TEST_F(Printing, CancelInTheProgressWindowAbortsTheJobWhileTheProgramWaits)
{
    const std::string model = start_with_portal();
    const std::string pdf = folder.path() + "job.pdf";
    HDC dc = next_print_dc(0, pdf);
    ASSERT_NE(dc, nullptr);
    // Installs the program's abort procedure, which GDI calls while the job spools.
    SetAbortProc(dc, print_abort_proc);
    ASSERT_NE(open_printing_dialog(frame_hwnd), nullptr);
    EXPECT_EQ(print_abort, 0);
    // Opening the progress window disables the frame and the data entry panel, so the progress
    // window is the only one that takes input.
    EXPECT_FALSE(IsWindowEnabled(frame_hwnd)) << "the other windows take no input";
    ASSERT_NE(data_entry_panel_hwnd, nullptr);
    EXPECT_FALSE(IsWindowEnabled(data_entry_panel_hwnd));
    char caption[40] = "";
    GetWindowText(print_monitor_hwnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Printing");
    DOCINFO info{sizeof info, "Frame Graphic", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &info), 0);
    // print_error is cleared before the pages, so that an error left over from earlier cannot stop
    // this job.
    print_error = 0;
    ASSERT_GT(StartPage(dc), 0);
    TextOut(dc, 100, 100, "page", 4);
    ASSERT_GT(EndPage(dc), 0);

    // While the page spools, New and Exit wait, and the close request is the job's Cancel.
    PostMessage(frame_hwnd, WM_COMMAND, cmd_file_new, 0);
    PostMessage(frame_hwnd, WM_CLOSE, 0, 0);
    // The two posted messages are only handled when the abort procedure runs its message loop.
    // Returning false together with print_abort set to 1 shows that the close request became the
    // job's Cancel. The frame still exists and the model path is unchanged, which shows that New
    // did nothing either.
    EXPECT_FALSE(print_abort_proc(dc, 0));
    EXPECT_EQ(print_abort, 1);
    EXPECT_TRUE(IsWindow(frame_hwnd));
    EXPECT_EQ(std::string(model_path), model);

    print_abort = 0;
    // The click is posted, not sent, so it is only handled inside the abort procedure that GDI
    // calls from StartPage. Because the job is aborted there, StartPage reports failure.
    PostMessage(GetDlgItem(print_monitor_hwnd, IDCANCEL), BM_CLICK, 0, 0);
    EXPECT_LE(StartPage(dc), 0) << "the abort procedure stopped the job";
    EXPECT_EQ(print_abort, 1);
    AbortDoc(dc);
    DeleteDC(dc);
    close_printing_dialog();
    EXPECT_EQ(print_monitor_hwnd, nullptr);
    EXPECT_TRUE(IsWindowEnabled(frame_hwnd));
    EXPECT_TRUE(IsWindowEnabled(data_entry_panel_hwnd));
    // An aborted job leaves no PDF file behind.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(Printing, AboutBoxShowsTheVersionAndTheAuthor)
{
    start("");
    pump();
    clear_sound_calls();
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        EXPECT_EQ(shown.name, "ABOUTDLG");
        // The dialog is checked while it is shown: it has a square picture control with a bitmap,
        // and it is closed with IDCANCEL.
        EXPECT_EQ(shown.caption, "About This Program");
        HWND picture = GetDlgItem(shown.hwnd, 14014);
        RECT r{};
        GetWindowRect(picture, &r);
        EXPECT_EQ(r.right - r.left, r.bottom - r.top) << "a square picture";
        EXPECT_NE(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
        SendMessage(shown.hwnd, WM_COMMAND, IDCANCEL, 0);
        return MODAL_KEEP_OPEN;
    });
    SendMessage(frame_hwnd, WM_COMMAND, cmd_about, 0);
    pump();
    ASSERT_TRUE(script.ok()) << script.report();
    std::string version, author, limits;
    // The texts are read from the controls logged when the dialog was shown. The limits line is
    // found by its "Limited" prefix, not by an id.
    for (const auto& [id, text] : modal_log()[0].controls) {
        if (id == 14010)
            version = text;
        if (id == 420)
            author = text;
        if (text.find("Limited") == 0)
            limits = text;
    }
    EXPECT_EQ(version, "VELM-2D Educational Version 1.0");
    EXPECT_EQ(author.rfind("Primary Author: ", 0), 0u);
    // Only the prefix and the length of the author line are checked, 14 characters after "Primary
    // Author: ".
    EXPECT_EQ(author.size(), std::strlen("Primary Author: ") + 14);
    EXPECT_EQ(limits, "Limited to 50 joints, 50 members.");
    ASSERT_FALSE(sound_calls().empty());
    // Opening the About box plays NOTIFYWAV as the last sound.
    EXPECT_EQ(sound_calls().back().name, "NOTIFYWAV");
}

} // namespace
} // namespace shell_test
