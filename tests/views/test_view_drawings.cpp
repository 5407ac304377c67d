// The Model View's display commands show the loads, the member texts and, after a solve, the
// reactions, the force diagrams and the deflected shape in the window's picture.
#include "tests/shell/shell_fixture.h"

#include "model/results.h"
#include "platform/testing.h"
#include "views/loads.h"
#include "views/plot_params.h"
#include "views/results_drawing.h"
#include "views/supports_members.h"
#include "views/view_client.h"
#include "views/view_colours.h"
#include "views/view_dump.h"
#include "views/view_windows.h"
#include "resources/command_ids.h"

#include <cmath>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace shell_test {
namespace {

// A fixture that opens the portal model, finds its Model View, and solves it with F7 while the
// script keeps the dialog open. The children are searched again after the solve, and pGP is
// pointed at that view's record so that later reads go to the window now shown.
class ViewDrawingsTest : public ProgramTest {
protected:
    HWND view = nullptr;
    HWND surface = nullptr;
    void open_solved_portal()
    {
        start_with_portal();
        for (HWND child : mdi_children())
            if (class_of(child) == "Model View")
                view = child;
        ASSERT_NE(view, nullptr);
        surface = view_surface(view);
        ModalScript script;
        script.answer("DialogBox", [](ModalShown&) -> INT_PTR { return MODAL_KEEP_OPEN; });
        send_key(frame_hwnd, VK_F7);
        pump();
        ASSERT_EQ(results_present, 1);
        for (HWND child : mdi_children())
            if (class_of(child) == "Model View")
                view = child;
        surface = view_surface(view);
        pGP = view_record(view);
    }
    void command(int id)
    {
        SendMessage(view, WM_COMMAND, WPARAM(id), 0);
        pump();
        // Refreshes pGP from the view's record after each command so that drawing code reads this
        // view's options.
        pGP = view_record(view);
    }
    int pixels_of(COLORREF c)
    {
        const QImage image = render_window(surface).convertToFormat(QImage::Format_RGB32);
        // COLORREF keeps red in its low byte and blue in bits 16 to 23, so the bytes are swapped
        // into qRgb order. For example, RGB(255, 0, 0) is 0x0000FF as a COLORREF and 0xFF0000 as a
        // QRgb.
        const QRgb want = qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff) & 0xffffff;
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xffffff) == want;
        return n;
    }
};

} // namespace

// Each display command is sent twice, and the second must undo the first. For example, the magenta
// count rises by more than 50 and then returns exactly to the starting count.
TEST_F(ViewDrawingsTest, DisplayCommandsShowAndHideTheDrawings)
{
    open_solved_portal();
    if (HasFatalFailure())
        return;
    const int magenta = pixels_of(RGB(255, 0, 255));
    command(3434); // deflected shape
    EXPECT_EQ(view_record(view)->plot_opt[show_deflected], 1);
    EXPECT_GT(pixels_of(RGB(255, 0, 255)), magenta + 50) << "the deflected shape";
    command(3434);
    EXPECT_EQ(pixels_of(RGB(255, 0, 255)), magenta);

    command(3433); // moment diagram
    EXPECT_EQ(view_record(view)->plot_opt[diagram], 6);
    EXPECT_FALSE(diagram_labels_drawn().empty()) << "the extreme values";
    command(3433);
    EXPECT_TRUE(diagram_labels_drawn().empty());

    command(3437); // Y reactions
    EXPECT_FALSE(reaction_arrows_drawn().empty());
    command(3437);
    EXPECT_TRUE(reaction_arrows_drawn().empty());

    // Loads are switched on first so that the first 5623 turns them off and the second turns them
    // back on.
    view_record(view)->plot_opt[show_loads] = 1;
    command(5623);
    EXPECT_TRUE(load_arrows_drawn().empty()) << "loads switched off";
    command(5623);
    EXPECT_EQ(view_record(view)->plot_opt[show_loads], 1);

    command(3435); // section values along the members
    ASSERT_EQ(member_texts_drawn().size(), size_t(member_count));
    EXPECT_EQ(member_texts_drawn()[0].text.rfind("A=", 0), 0u);
    // A third 3433 turns the moment diagram on again, so its labels are present when the view text
    // is dumped.
    command(3433);
    const std::string dump = dump_view_text();
    for (const char* line : {"member_text ", "load_arrow head ", "diagram_label "})
        EXPECT_NE(dump.find(line), std::string::npos) << line << " in\n" << dump;
}

TEST_F(ViewDrawingsTest, APrintedViewCarriesTheLoadAndDiagramValues)
{
    open_solved_portal();
    if (HasFatalFailure())
        return;
    view_record(view)->plot_opt[show_loads] = 1;
    view_record(view)->plot_opt[show_load_values] = 1;
    command(3433); // moment diagram with its extreme values
    view_record(view)->plot_opt[diagram_values] = 1;
    // The screen's load labels are captured before printing so that the printed text can be
    // compared with what the screen drew.
    const std::vector<load_arrow_mark> screen_loads = load_arrows_drawn();
    ASSERT_FALSE(screen_loads.empty()) << "the portal carries loads";
    const std::string pdf = folder.path() + "drawings.pdf";
    ModalScript script;
    script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
        SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
        return MODAL_KEEP_OPEN;
    });
    script.answer("PrintDlg", [pdf](ModalShown& shown) -> INT_PTR {
        shown.reply = pdf;
        return TRUE;
    });
    command(cmd_file_print);
    ASSERT_TRUE(script.ok()) << script.report();
    const std::string text = folder.path() + "drawings.txt";
    // pdftotext must succeed, with exit status 0, before the words are read. Each non-empty load
    // label and each diagram label must then appear in the printed text.
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + text + "'").c_str()), 0);
    std::ifstream in(text);
    const std::string words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& m : screen_loads)
        if (!m.label.empty())
            EXPECT_NE(words.find(m.label), std::string::npos) << m.label << " in " << words;
    for (const auto& d : diagram_labels_drawn())
        EXPECT_NE(words.find(d.text), std::string::npos) << d.text << " in " << words;
}

} // namespace shell_test
