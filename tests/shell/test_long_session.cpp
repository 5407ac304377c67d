// A long session leaves nothing behind: dialogs opened and closed again and again, and MDI
// windows of every kind opened and closed, keep the program's window, menu and drawing objects
// as they were, and the toolkit's cache of pictures drawn for them no larger, under no new names.

#include "tests/shell/shell_fixture.h"

#include "resources/command_ids.h"

#include <QApplication>
#include <QWidget>

// The cache's size in use is exported for tests under this name.
#define Q_TEST_QPIXMAPCACHE
#include <QPixmapCache>

#include <dlfcn.h>

#include <ostream>
#include <set>
#include <string>

namespace {

// Every name under which the toolkit's style has cached a picture. The toolkit keeps the name of
// a picture it has dropped until the name is asked for again: a name that never comes back is
// memory lost for good, so a window opened again must draw under the names of the one before.
std::set<std::string>& picture_names()
{
    static std::set<std::string> names;
    return names;
}

} // namespace

// The style's calls reach this definition first; it notes the name and hands the picture on to
// the toolkit's own.
bool QPixmapCache::insert(const QString& key, const QPixmap& pixmap)
{
    using insert_call = bool (*)(const QString&, const QPixmap&);
    static const auto toolkit_insert =
        reinterpret_cast<insert_call>(dlsym(RTLD_NEXT, "_ZN12QPixmapCache6insertERK7QStringRK7QPixmap"));
    picture_names().insert(key.toStdString());
    return toolkit_insert(key, pixmap);
}

namespace shell_test {
namespace {

struct object_counts {
    size_t window_records = 0;
    size_t empty_record_pages = 0;
    size_t widgets = 0;
    size_t menu_records = 0;
    size_t toolkit_menus = 0;
    int gdi_objects = 0;
    int pixmap_cache_kb = 0;
    size_t picture_names = 0;
    bool operator==(const object_counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const object_counts& c)
{
    return out << "{window records " << c.window_records << ", empty pages of window records "
               << c.empty_record_pages << ", widgets " << c.widgets << ", menu records "
               << c.menu_records << ", toolkit menus " << c.toolkit_menus << ", GDI objects " << c.gdi_objects
               << ", picture cache " << c.pixmap_cache_kb << " KB, picture names " << c.picture_names << "}";
}

class LongSession : public ProgramTest {
protected:
    // What exists once the loop has freed what was destroyed: the program's outermost loop frees
    // the widgets of destroyed windows, which a test's pump does not reach.
    object_counts counts()
    {
        pump();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return {window_records_in_use(), empty_window_record_pages(), size_t(QApplication::allWidgets().size()), menu_records_in_use(),
                toolkit_menus_in_use(), live_gdi_object_count(), QPixmapCache::totalUsed(), picture_names().size()};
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

// One window of a kind opened by the command and closed again, as the user closes it.
struct MdiKind {
    const char* name;
    void (*open)();
};

void open_by_command(int command)
{
    SendMessage(frame_hwnd, WM_COMMAND, WPARAM(command), 0);
}

const MdiKind mdi_kinds[] = {
    {"joint sheet", [] { open_by_command(sheet_joints); }},
    {"member forces browser", [] { open_by_command(browser_member_forces); }},
    {"member detail",
     [] {
         push_modal_answer("DialogBox", [](ModalShown& shown) -> INT_PTR {
             SetDlgItemText(shown.hwnd, 203, "M2");
             SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
             return MODAL_KEEP_OPEN;
         }, "DETAILDLG");
         open_by_command(cmd_member_detail);
     }},
    {"model view", [] { open_by_command(cmd_new_view); }},
};

TEST_F(LongSession, MdiWindowsOfEveryKindOpenedAndClosedLeaveTheObjectsAsTheyWere)
{
    // After the first few, a window opened and closed must leave nothing of its own behind.
    constexpr int warm_cycles = 3;
    constexpr int cycles = 50;
    start_with_portal();
    {
        ModalScript solve;
        solve.value("DialogBox", MODAL_KEEP_OPEN);
        SendMessage(frame_hwnd, WM_COMMAND, cmd_solve, 0);
        pump();
        ASSERT_EQ(results_present, 1);
    }
    for (const MdiKind& kind : mdi_kinds) {
        const size_t children = mdi_children().size();
        auto cycle = [&] {
            kind.open();
            pump();
            HWND opened = active_mdi_child();
            ASSERT_EQ(mdi_children().size(), children + 1) << kind.name;
            SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(opened), 0);
            pump();
        };
        for (int i = 0; i < warm_cycles; ++i)
            cycle();
        const object_counts before = counts();
        for (int i = 0; i < cycles; ++i)
            cycle();
        EXPECT_EQ(counts(), before) << kind.name;
        clear_modal_script();
    }
}

// Solving again clears the results, with the user's consent, which closes the result windows,
// and the new solution opens its browser again.
TEST_F(LongSession, SolvingAgainAndAgainLeavesTheObjectsAsTheyWere)
{
    constexpr int warm_cycles = 3;
    constexpr int cycles = 50;
    start_with_portal();
    auto solve_again = [&] {
        ModalScript script;
        if (results_present)
            script.value("DialogBox", IDOK);  // Yes to clearing the results
        script.value("DialogBox", MODAL_KEEP_OPEN);
        send_key(frame_hwnd, VK_F7);
        pump();
        ASSERT_TRUE(script.ok()) << script.report();
        ASSERT_EQ(results_present, 1);
    };
    for (int i = 0; i < warm_cycles; ++i)
        solve_again();
    const object_counts before = counts();
    for (int i = 0; i < cycles; ++i)
        solve_again();
    EXPECT_EQ(counts(), before);
}

} // namespace
} // namespace shell_test
