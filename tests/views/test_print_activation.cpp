// Printing one of two views of a model only disables that view for the time of the print and
// enables it again: it stays the active view, its tool dialog stays open, and the next
// toolbar command still goes to it, once the frame is active again after the progress box.

#include "tests/views/portal_view_fixture.h"

#include "resources/command_ids.h"
#include "views/edit_tools.h"

#include <QCoreApplication>
#include <QWidget>

namespace shell_test {
namespace {

// The view's commands used here, as the toolbar and the view's menu give them.
constexpr int view_modify_boundaries = 3613;
constexpr int view_zoom_in = 5612;

class PrintActivation : public PortalViewTest {
protected:
    void TearDown() override
    {
        if (edit_dialog_hwnd)
            DestroyWindow(edit_dialog_hwnd);
        PortalViewTest::TearDown();
    }
    // The frame's picture to PDF through the print option and print dialogs.
    void print_to_pdf(const std::string& pdf)
    {
        ModalScript script;
        script.answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
            EXPECT_EQ(shown.name, "PRNDLG");
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        });
        script.answer("PrintDlg", [pdf](ModalShown& shown) -> INT_PTR {
            shown.reply = pdf;
            return TRUE;
        });
        SendMessage(frame_hwnd, WM_COMMAND, cmd_file_print, 0);
        pump();
        EXPECT_TRUE(script.ok()) << script.report();
        EXPECT_TRUE(std::filesystem::exists(pdf));
    }
};

} // namespace

TEST_F(PrintActivation, ThePrintedViewStaysActiveWithItsToolDialog)
{
    // The newer of two views is printed: the older comes first in the frame's tab order.
    SendMessage(frame_hwnd, WM_COMMAND, cmd_new_view, 0);
    pump();
    HWND printed = active_mdi_child();
    HWND other = view;
    ASSERT_NE(printed, other);
    ASSERT_EQ(class_of(printed), "Model View");
    SetFocus(GetDlgItem(printed, view_surface_id));
    SendMessage(frame_hwnd, WM_COMMAND, view_modify_boundaries, 0);
    pump();
    const HWND tool = edit_dialog_hwnd;
    ASSERT_NE(tool, nullptr);

    print_to_pdf(folder.path() + "view.pdf");
    // The window manager activates the frame again once the progress box has gone.
    window_widget(frame_hwnd)->window()->activateWindow();
    QCoreApplication::processEvents();
    pump();

    EXPECT_EQ(active_mdi_child(), printed);
    EXPECT_TRUE(IsWindow(tool)) << "the tool dialog is closed only when its view loses the activation";
    EXPECT_EQ(edit_dialog_hwnd, tool);
    const double printed_scale = view_record(printed)->scale, other_scale = view_record(other)->scale;
    SendMessage(frame_hwnd, WM_COMMAND, view_zoom_in, 0);
    pump();
    EXPECT_GT(view_record(printed)->scale, printed_scale) << "the next toolbar command goes to the printed view";
    EXPECT_EQ(view_record(other)->scale, other_scale);
}

} // namespace shell_test
