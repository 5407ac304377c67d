// A long session leaves nothing behind: dialogs opened and closed again and again, and model
// views opened and closed, keep the program's window, menu and drawing objects as they were.

#include "tests/shell/shell_fixture.h"

#include "resources/command_ids.h"

#include <QApplication>
#include <QWidget>

#include <ostream>

namespace shell_test {
namespace {

struct object_counts {
    size_t window_records = 0;
    size_t widgets = 0;
    size_t menu_records = 0;
    size_t toolkit_menus = 0;
    int gdi_objects = 0;
    bool operator==(const object_counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const object_counts& c)
{
    return out << "{window records " << c.window_records << ", widgets " << c.widgets << ", menu records "
               << c.menu_records << ", toolkit menus " << c.toolkit_menus << ", GDI objects " << c.gdi_objects
               << "}";
}

class LongSession : public ProgramTest {
protected:
    // What exists once the loop has freed what was destroyed: the program's outermost loop frees
    // the widgets of destroyed windows, which a test's pump does not reach.
    object_counts counts()
    {
        pump();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return {window_records_in_use(), size_t(QApplication::allWidgets().size()), menu_records_in_use(),
                toolkit_menus_in_use(), live_gdi_object_count()};
    }

    // The frame's command opens its dialog, which is cancelled, times times.
    void cancel_dialogs(int command, int times)
    {
        for (int i = 0; i < times; ++i) {
            clear_modal_script();
            push_modal_answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
                SendMessage(shown.hwnd, WM_COMMAND, IDCANCEL, 0);
                return MODAL_KEEP_OPEN;
            });
            SendMessage(frame_hwnd, WM_COMMAND, WPARAM(command), 0);
            pump();
            ASSERT_EQ(modal_log().size(), 1u) << "command " << command << ", round " << i;
        }
    }
};

TEST_F(LongSession, FiveHundredDialogsLeaveTheWindowAndMenuObjectsAsTheyWere)
{
    start_with_portal();
    // The first of each kind makes what lives as long as the program (fonts, pictures).
    cancel_dialogs(cmd_global, 2);
    cancel_dialogs(cmd_units, 2);
    const object_counts before = counts();
    for (int round = 0; round < 250; ++round) {
        cancel_dialogs(cmd_global, 1);
        cancel_dialogs(cmd_units, 1);
    }
    EXPECT_EQ(counts(), before);
}

TEST_F(LongSession, ModelViewsOpenedAndClosedLeaveTheObjectsAsTheyWere)
{
    start_with_portal();
    auto open_and_close_view = [] {
        SendMessage(frame_hwnd, WM_COMMAND, cmd_new_view, 0);
        HWND view = active_mdi_child();
        ASSERT_TRUE(view != nullptr);
        SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(view), 0);
    };
    open_and_close_view();
    const object_counts before = counts();
    for (int i = 0; i < 100; ++i) {
        open_and_close_view();
        pump();
    }
    EXPECT_EQ(counts(), before);
}

} // namespace
} // namespace shell_test
