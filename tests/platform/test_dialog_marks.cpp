// What a dialog shows of where the keys go: the focus cue (a dotted rectangle) on the control
// with the focus, and the default mark (a dark frame) on the push button that Enter presses,
// read from the dialog as it is drawn.

#include "platform/win.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int mark_field_id = 10;
constexpr int mark_save_id = 11;
constexpr int mark_keep_id = 12;

const DialogItem mark_items[] = {
    {"Edit", "", mark_field_id, WS_TABSTOP | WS_BORDER, 0, 4, 4, 100, 12},
    {"Button", "Keep", mark_keep_id, WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 20, 60, 12},
    {"Button", "Save", mark_save_id, WS_TABSTOP | BS_PUSHBUTTON, 0, 4, 40, 50, 14},
    {"Button", "OK", IDOK, WS_TABSTOP | BS_PUSHBUTTON, 0, 60, 40, 50, 14},
};
const DialogTemplate mark_dialog{"MARKSDLG", 0, "Marks", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 20, 20, 120, 60,
                            nullptr, 0, mark_items, 4};

INT_PTR marks_proc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// Dark enough to be a mark: the marks are drawn in the text colour (black), far from the
// grey faces and the style's lighter outlines.
constexpr int mark_dark_grey = 80;
// A dotted line: this many pixels in a row, dark and light by turns (no text or edge does it).
constexpr int mark_dotted_run = 12;

bool dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < mark_dark_grey;
}

// The control's rectangle in the rendered dialog.
QRect place_of(HWND dialog, int id)
{
    QWidget* shell = window_widget(dialog)->window();
    QWidget* control = window_widget(GetDlgItem(dialog, id));
    return QRect(control->mapTo(shell, QPoint(0, 0)), control->size());
}

// The default mark: a dark frame all round the button's outer edge.
bool has_default_mark(const QImage& image, const QRect& r)
{
    int edge = 0, dark_edge = 0;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y : {r.top(), r.bottom()}) {
            ++edge;
            dark_edge += dark(image, x, y);
        }
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x : {r.left(), r.right()}) {
            ++edge;
            dark_edge += dark(image, x, y);
        }
    return dark_edge == edge;
}

// The focus cue: a row of the area whose pixels go dark and light by turns for a stretch.
bool has_focus_cue(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 1;
        for (int x = area.left() + 1; x <= area.right(); ++x) {
            run = dark(image, x, y) != dark(image, x - 1, y) ? run + 1 : 1;
            if (run >= mark_dotted_run)
                return true;
        }
    }
    return false;
}

class DialogMarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        register_dialog_template(&mark_dialog);
        dialog = CreateDialogIndirectParam(nullptr, &mark_dialog, nullptr, marks_proc, 0);
        ASSERT_NE(dialog, nullptr);
        run_pending_messages();
    }
    void TearDown() override
    {
        DestroyWindow(dialog);
        reset_after_test();
    }
    HWND dialog = nullptr;
};

} // namespace

TEST_F(DialogMarks, TheFocusedControlShowsItsCueAndTheButtonEnterPressesItsMark)
{
    const struct {
        const char* what;
        int focus;
        int default_id;    // DM_SETDEFID's, 0: left as the dialog has it (IDOK)
        int marked;        // the push button with the default mark
    } rows[] = {
        {"the focus in a field: the dialog's default button (IDOK) is marked", mark_field_id, 0, IDOK},
        {"the focus on a push button: it is the one Enter presses", mark_save_id, 0, mark_save_id},
        {"the focus on the default button itself", IDOK, 0, IDOK},
        {"the focus on a check box: the default button again", mark_keep_id, 0, IDOK},
        {"another default button named by the program", mark_field_id, mark_save_id, mark_save_id},
    };
    for (const auto& r : rows) {
        SendMessage(dialog, DM_SETDEFID, r.default_id ? r.default_id : IDOK, 0);
        SetFocus(GetDlgItem(dialog, r.focus));
        run_pending_messages();
        ASSERT_EQ(GetFocus(), GetDlgItem(dialog, r.focus)) << r.what;
        const QImage image = render_window(dialog).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull()) << r.what;
        for (int id : {mark_save_id, IDOK}) {
            const QRect button = place_of(dialog, id);
            EXPECT_EQ(has_default_mark(image, button), id == r.marked) << r.what << ": button " << id;
            // The cue lies inside the face, clear of the frame and of the style's edges.
            const QRect face = button.adjusted(2, 2, -2, -2);
            EXPECT_EQ(has_focus_cue(image, face), id == r.focus) << r.what << ": button " << id;
        }
        // The check box's cue goes round its text, right of the box it checks.
        const QRect keep = place_of(dialog, mark_keep_id);
        const QRect text_side(keep.left() + keep.height(), keep.top(), keep.width() - keep.height(), keep.height());
        EXPECT_EQ(has_focus_cue(image, text_side), r.focus == mark_keep_id) << r.what << ": check box";
    }
}
