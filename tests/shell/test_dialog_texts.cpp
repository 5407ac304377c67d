// Every dialog template of the program, rendered in the fonts used here: no static's text
// runs outside its rectangle, so nothing is cut off or hidden under the next control. The
// machine's own default face (a wide monospaced one on a machine with few fonts) changes nothing.

#include "tests/shell/shell_fixture.h"

#include <QApplication>
#include <QFont>

#include <string>
#include <vector>

namespace shell_test {
namespace {

INT_PTR plain_dialog_proc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class DialogTexts : public ProgramTest {
protected:
    void every_static_holds_its_text();
};

void DialogTexts::every_static_holds_its_text()
{
    const std::vector<const DialogTemplate*> templates = registered_dialog_templates();
    ASSERT_GT(templates.size(), 10u);
    int statics = 0;
    for (const DialogTemplate* tpl : templates) {
        const std::string name = tpl->name ? tpl->name : std::to_string(tpl->number);
        HWND dialog = CreateDialogIndirectParam(app_instance, tpl, frame_hwnd, plain_dialog_proc, 0);
        ASSERT_TRUE(dialog) << name;
        for (int i = 0; i < tpl->item_count; ++i) {
            const DialogItem& item = tpl->items[i];
            if (std::string(item.class_name) != "Static" || !item.text || !*item.text)
                continue;
            HWND control = nullptr;
            for (HWND c = GetWindow(dialog, GW_CHILD); c && !control; c = GetWindow(c, GW_HWNDNEXT))
                if (class_of(c) == "Static" && text_of(c) == item.text)
                    control = c;
            ASSERT_TRUE(control) << name << ": " << item.text;
            const RECT needed = static_text_extent(control);
            if (needed.right == needed.left)
                continue; // a picture
            ++statics;
            RECT room{};
            GetClientRect(control, &room);
            EXPECT_TRUE(needed.left >= 0 && needed.top >= 0 && needed.right <= room.right &&
                        needed.bottom <= room.bottom)
                << name << ": \"" << item.text << "\" needs " << needed.right << " x " << needed.bottom
                << " in " << room.right << " x " << room.bottom;
        }
        DestroyWindow(dialog);
    }
    EXPECT_GE(statics, 19) << "the templates' text statics";
}

TEST_F(DialogTexts, EveryStaticOfEveryTemplateHoldsItsText)
{
    start("");
    pump();
    const QFont machine_font = QApplication::font();
    for (const char* machine_face : {"", "Liberation Mono"}) {
        if (*machine_face)
            QApplication::setFont(QFont(QString::fromLatin1(machine_face), 10));
        SCOPED_TRACE(*machine_face ? machine_face : "the machine's default face");
        every_static_holds_its_text();
    }
    QApplication::setFont(machine_font);
}

} // namespace
} // namespace shell_test
