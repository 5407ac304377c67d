// A long session of a student who types, pastes hostile texts, fills blocks, inserts and
// deletes lines and whole tables, relabels, undoes and redoes and saves, in random order from a
// fixed seed, through the real sheets: every file it saves must open again, and no save may be
// refused by the writer's own read-back.

#include "tests/sheets/sheet_window_fixture.h"

#include "model/edit.h"
#include "model/undo.h"
#include "resources/command_ids.h"
#include "sheets/block_dialogs.h"
#include "tests/model/model_check.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace sheet_test {
namespace {

// What a student types, and what arrives from other programs: labels that exist and that do
// not, numbers fit and unfit, codes, and texts holding control characters, quotes and tabs.
const std::vector<std::string> typed_texts = {
    "N1", "N2", "N3", "N4", "n5", "M1", "M2", "M3", "A7", "Z9", "ALL", "all", " ", "",
    "0", "12", "-3.5", "1e999", "nan", "%50", "%150", "7", "0.001", "-1e-9",
    "F", "R", "S50", "S1e40", "Fixed", "Reaction", "P", "p", "PIN", "x", "y", "X", "Y", "M",
    "L", "D", "z", "Slave", "Story 2",
    "A\tB", "N\x0b" "1", "N\f2", "N1\r", "\x01\x02\xff", "Be\x1b[1m", "N\x7f",
    std::string(250, 'W'), "\"N8\"", "\"\"", "N 9",
};

const std::vector<std::string> pasted_texts = {
    "N7\t1\t2\r\nN8\t3\t4\r\n",
    "\"N7\"\t\"1\"\t2\t\r\n\"N8\"\t3\t\"4\"\t\r\n",
    "N7\t\"1\r\n5\"\t2\r\n",
    "\"N\r\n7\"\t1\t2\r\n",
    "N1\nN2\t3\t4\t5\n",
    "A\x0b" "B\t1\n",
    "C\fD\t2\t3",
    "5\n6\n7\n8\n9\n",
    "\t\t\t\t\t\t\t\t\n",
    "\"unclosed\t1\r\n",
    "S10\tF\tR\r\n",
    "M1\tY\t-5\t%50\r\nM2\tx\t3\t2\r\n",
    "N2\tL\tM\t4\r\nN3\tD\tX\t0.01\r\n",
    "X\x01\tY\x02\n",
    std::string(5000, '3'),
};

const int sheets[] = {sheet_joints,      sheet_boundaries,  sheet_members,
                      sheet_joint_loads, sheet_point_loads, sheet_dist_loads};

enum action {
    type_cell, paste_text, fill_block, insert_line_key, repeat_line_key, delete_line_key,
    delete_all_lines, undo_step, redo_step, save_as, relabel, action_count
};
// Of every hundred steps in a sheet, how many first go to another sheet.
constexpr int switch_percent = 12;
// Of every hundred steps, how many take each action.
constexpr std::array<int, action_count> weights = {40, 12, 7, 8, 3, 6, 3, 8, 3, 6, 4};

class RandomSession : public SheetWindowTest {
protected:
    std::mt19937 rng{20260};
    std::vector<std::string> saved;
    std::vector<std::string> refused_saves;
    int save_number = 0;

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    const std::string& one_of(const std::vector<std::string>& texts)
    {
        return texts[std::size_t(below(int(texts.size())))];
    }
    action next_action()
    {
        int roll = below(100);
        for (int a = 0; a < action_count; ++a) {
            if (roll < weights[a])
                return action(a);
            roll -= weights[a];
        }
        return type_cell;
    }

    // The step's windows: a dialog the step means to answer first, then any question or
    // refusal closes as its Cancel or OK.
    void answer_the_rest()
    {
        for (int k = 0; k < 12; ++k)
            push_modal_answer("", [](ModalShown& shown) { return shown.cancel_value; });
    }

    static grid_desc* sheet_desc(HWND sheet)
    {
        return grid_desc_for_id(int(GetWindowLongPtr(sheet, GWL_USERDATA)));
    }

    HWND active_sheet()
    {
        HWND active = active_mdi_child();
        return active && class_of(active) == "Grid Window" ? active : nullptr;
    }

    // A sheet to work in: one of the six, opened or brought to the front (a sheet of what does
    // not exist yet is refused with a message; the one in front stays then).
    HWND some_sheet()
    {
        // A student stays a while in one sheet.
        if (HWND sheet = active_sheet(); sheet && below(100) >= switch_percent) {
            SetFocus(sheet);
            pump();
            return sheet;
        }
        open_grid_window(sheets[below(6)], -1, -1, -1, -1);
        pump();
        HWND sheet = active_sheet();
        if (sheet)
            SetFocus(sheet);
        pump();
        return sheet;
    }

    void move_about(HWND sheet)
    {
        static const int moves[] = {VK_DOWN, VK_UP, VK_RIGHT, VK_LEFT, VK_HOME, VK_END, VK_NEXT};
        for (int k = below(4); k > 0; --k)
            send_key(sheet, moves[below(7)]);
        pump();
    }

    void type_into_cell(HWND sheet)
    {
        move_about(sheet);
        const std::string& text = one_of(typed_texts);
        if (get_grid_row_count(sheet_desc(sheet)) == 0) {
            type("1"); // a key on an empty sheet makes its first line
            return;
        }
        key(VK_F2);
        HWND editor = GetDlgItem(sheet, cell_editor_id);
        if (!editor || GetFocus() != editor)
            return;
        if (class_of(editor) == "Edit") {
            SetWindowText(editor, text.c_str());
        } else {
            SendMessage(editor, CB_SETCURSEL, WPARAM(below(5)), 0);
        }
        static const int leave[] = {VK_TAB, VK_RETURN, VK_DOWN, VK_UP};
        key(leave[below(4)]);
        SetFocus(sheet);
        pump();
    }

    void paste(HWND sheet)
    {
        move_about(sheet);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(one_of(pasted_texts).c_str()));
        SendMessage(sheet, WM_COMMAND, cmd_paste, 0);
        pump();
    }

    void fill(HWND sheet)
    {
        grid_desc* d = sheet_desc(sheet);
        const int rows = get_grid_row_count(d);
        if (rows == 0)
            return;
        d->block_start_row = below(rows);
        d->block_end_row = below(rows);
        d->block_start_col = below(d->column_count);
        d->block_end_col = below(d->column_count);
        const std::string text = one_of(typed_texts);
        push_modal_answer("DialogBox", [text](ModalShown& shown) -> INT_PTR {
            SetDlgItemText(shown.hwnd, fill_field_id, text.c_str());
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        }, "BLKFILLDLG");
        answer_the_rest();
        SendMessage(sheet, WM_COMMAND, cmd_fill_block, 0);
        pump();
    }

    void save_to_new_file()
    {
        const std::string path =
            folder.path() + "session-" + std::to_string(++save_number) + ".v2e";
        push_modal_answer("GetSaveFileName", [path](ModalShown& shown) -> INT_PTR {
            shown.reply = path;
            return TRUE;
        });
        push_modal_value("MessageBox", IDYES); // create the new file
        answer_the_rest();
        SendMessage(frame_hwnd, WM_COMMAND, cmd_file_save_as, 0);
        pump();
        for (const ModalShown& shown : modal_log())
            if (shown.kind == "MessageBox" && shown.text.rfind("Unable to save", 0) == 0)
                refused_saves.push_back(shown.text);
        if (velm_test::file_exists(path))
            saved.push_back(path);
    }

    void relabel_table()
    {
        const std::string prefix = one_of(typed_texts);
        push_modal_answer("DialogBox", [prefix](ModalShown& shown) -> INT_PTR {
            SetDlgItemText(shown.hwnd, 390, prefix.c_str());
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        });
        answer_the_rest();
        SendMessage(frame_hwnd, WM_COMMAND, below(2) ? cmd_relabel_joints : cmd_relabel_members, 0);
        pump();
    }

    void run_step(action a)
    {
        clear_modal_script();
        if (a == save_as) {
            save_to_new_file();
            return;
        }
        if (a == relabel) {
            relabel_table();
            return;
        }
        answer_the_rest();
        if (a == undo_step || a == redo_step) {
            send_key(GetFocus() ? GetFocus() : frame_hwnd, a == undo_step ? 'Z' : 'Y', MK_CONTROL);
            pump();
            return;
        }
        HWND sheet = some_sheet();
        if (!sheet)
            return;
        switch (a) {
        case type_cell: type_into_cell(sheet); break;
        case paste_text: paste(sheet); break;
        case fill_block: clear_modal_script(); fill(sheet); break;
        case insert_line_key: key(VK_F3); break;
        case repeat_line_key: key(VK_F8); break;
        case delete_line_key: key(VK_F4); break;
        case delete_all_lines:
            SendMessage(sheet, WM_COMMAND, cmd_mark_all_lines, 0);
            SendMessage(sheet, WM_COMMAND, cmd_delete_marked_lines, 0);
            pump();
            break;
        default: break;
        }
    }
};

TEST_F(RandomSession, EveryFileSavedOnTheWayOpensAgain)
{
    constexpr int steps = 2000;
    start_with_portal();
    // The sheets alone: a model view redraws its whole picture at every change.
    for (HWND child : mdi_children())
        SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(child), 0);
    pump();
    for (int step = 0; step < steps; ++step) {
        // Between steps, as the program's outermost loop does, the widgets of the windows
        // destroyed go (the test's pump never frees them).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const action a = next_action();
        run_step(a);
        ASSERT_EQ(model_check::problems_text(), "") << "after step " << step << ", action " << a;
    }
    clear_modal_script();
    EXPECT_TRUE(refused_saves.empty()) << refused_saves.size() << " saves refused, the first:\n"
                                       << (refused_saves.empty() ? "" : refused_saves[0]);
    ASSERT_GT(saved.size(), 50u) << "the session saves often";
    for (const std::string& path : saved) {
        SCOPED_TRACE(path);
        EXPECT_EQ(read_model_file(path.c_str(), 0), 1);
        EXPECT_EQ(last_file_error, 0);
    }
}

} // namespace
} // namespace sheet_test
