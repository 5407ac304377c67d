// A dialog that waits for the user paints once and then costs nothing until something changes:
// the dialogs whose controls are coloured by their procedure, each left open a while.

#include "tests/shell/shell_fixture.h"

#include "platform/internal.h"
#include "resources/command_ids.h"

#include <QApplication>
#include <QWidget>

namespace shell_test {
namespace {

// Counts the paints of the widgets of one top-level window.
class DialogPaintCounter : public QObject {
public:
    explicit DialogPaintCounter(QWidget* top) : top_(top) { qApp->installEventFilter(this); }
    ~DialogPaintCounter() override { qApp->removeEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            if (auto* widget = qobject_cast<QWidget*>(obj); widget && widget->window() == top_)
                ++paints;
        return false;
    }

private:
    QWidget* top_;
};

struct WaitingCase {
    const char* template_name;
    int command;
    bool solved;          // the dialog asks about results, which must exist
    bool in_joint_sheet;  // the command is the joint sheet's
};

const WaitingCase waiting_cases[] = {
    {"RESULTSWARNDLG", cmd_clear_results, true, false},
    {"UNITS_DIALOG_2D", cmd_units, false, false},
    {"GRIDOPEN", cmd_select_sheets, false, false},
    {"PRINTDATA_DIALOG", cmd_print_data, false, true},
    {"PAGESETUPDLG", cmd_page_setup, false, false},
};

class WaitingDialogs : public ProgramTest {};

TEST_F(WaitingDialogs, PaintOnceAndThenNoMoreWhileTheUserThinks)
{
    // Time for the dialog to show and paint for the first time.
    constexpr int settle_ms = 200;
    // Long enough for a dialog that repaints itself to do so many times over.
    constexpr int wait_ms = 300;
    start_with_portal();
    for (const WaitingCase& c : waiting_cases) {
        if (c.solved) {
            ModalScript solve;
            solve.value("DialogBox", MODAL_KEEP_OPEN);
            SendMessage(frame_hwnd, WM_COMMAND, cmd_solve, 0);
            pump();
            ASSERT_EQ(results_present, 1);
        }
        if (c.in_joint_sheet) {
            SendMessage(frame_hwnd, WM_COMMAND, sheet_joints, 0);
            pump();
        }
        int paints = -1;
        std::string shown_name;
        {
            ModalScript script;
            script.answer("DialogBox", [&](ModalShown& shown) -> INT_PTR {
                shown_name = shown.name;
                run_messages_for(settle_ms);
                DialogPaintCounter counter(window_widget(shown.hwnd)->window());
                run_messages_for(wait_ms);
                paints = counter.paints;
                return shown.cancel_value;
            });
            SendMessage(frame_hwnd, WM_COMMAND, WPARAM(c.command), 0);
            pump();
            EXPECT_TRUE(script.ok()) << c.template_name << ": " << script.report();
        }
        EXPECT_EQ(shown_name, c.template_name);
        EXPECT_EQ(paints, 0) << c.template_name;
    }
}

} // namespace
} // namespace shell_test
