// A long session of a student who types, pastes hostile texts, fills blocks, inserts and
// deletes lines and whole tables, relabels, solves, changes the units, merges, types the
// model's title and notes, undoes and redoes (from a sheet, or from a model view by its keys,
// the Edit menu, the toolbar or its popup menu), saves and opens again what it saved, in
// random order from a fixed seed, through the real sheets and dialogs: every file it saves
// must open again, no save may be refused by the writer's own read-back, and the undo ring
// keeps its position and counts within its slots.

#include "tests/sheets/sheet_window_fixture.h"

#include "model/edit.h"
#include "model/undo.h"
#include "model/units.h"
#include "resources/command_ids.h"
#include "platform/testing.h"
#include "sheets/block_dialogs.h"
#include "shell/startup.h"
#include "tests/model/model_check.h"
#include "tests/sheets/view_undo_roads.h"
#include "views/merge_dialog.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <iterator>
#include <random>
#include <string>
#include <utility>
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
    delete_all_lines, undo_step, redo_step, save_as, relabel, solve_step, units_step, merge_step,
    texts_step, open_step, action_count
};
// Of every hundred steps in a sheet, how many first go to another sheet.
constexpr int switch_percent = 12;
// Of every hundred steps, how many take each action.
constexpr std::array<int, action_count> weights = {36, 12, 7, 8, 3, 5, 2, 8, 3, 5, 3, 3, 2, 1, 1, 1};
static_assert([] {
    int sum = 0;
    for (int w : weights)
        sum += w;
    return sum;
}() == 100);

// The Units Selection dialog's preset buttons, its consistent-units box and the box that
// converts the model's values (off: the values stay as numbers in the new units).
constexpr int units_imperial = 3160, units_metric = 3161, units_consistent = 3165,
              units_convert = 3163;
// The Global Parameters dialog's text fields.
constexpr int global_title = 900, global_designer = 902, global_notes = 904;
// The Model Merge dialog's option boxes.
constexpr int merge_boxes[] = {7756, 7757, 7758};

class RandomSession : public SheetWindowTest {
protected:
    std::mt19937 rng{20260};
    std::vector<std::string> saved;
    std::vector<std::string> refused_saves;
    std::vector<std::string> refused_opens;
    std::string first_model;
    int save_number = 0;
    // How often the roads beyond the sheets did their work, so that the session is seen to
    // reach them: solves that left results, changes of units, merges that ran, titles stored.
    int solved = 0, units_changed = 0, merged = 0, titles_stored = 0;
    // Undos and Redos from a model view that moved the ring, those made while results were
    // present and not cleared, and those of them that changed something all the same.
    int view_undos = 0, view_undos_declined = 0;
    std::vector<std::string> moved_on_refusal;

    bool shown_since_step(const char* caption) const
    {
        for (const ModalShown& shown : modal_log())
            if (shown.caption == caption)
                return true;
        return false;
    }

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
    // refusal closes as its Cancel or OK; the question whether to clear the results is
    // mostly answered Yes, so that a solve does not freeze the model for the rest of the
    // session.
    void answer_the_rest()
    {
        const INT_PTR clear_them = below(5) != 0;
        for (int k = 0; k < 3; ++k)
            push_modal_value("DialogBox", clear_them, "RESULTSWARNDLG");
        for (int k = 0; k < 12; ++k)
            push_modal_answer("", [](ModalShown& shown) { return shown.cancel_value; });
    }

    // The next dialog of that name gets these texts in its fields, then OK.
    static void answer_with_texts(const char* name, std::vector<std::pair<int, std::string>> texts)
    {
        push_modal_answer("DialogBox", [texts](ModalShown& shown) -> INT_PTR {
            for (const auto& [id, text] : texts)
                SetDlgItemText(shown.hwnd, id, text.c_str());
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        }, name);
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
        answer_with_texts("BLKFILLDLG", {{fill_field_id, text}});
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
        const bool joints = below(2);
        answer_with_texts(joints ? "JOINTRELABELDLG" : "MEMBERRELABELDLG", {{390, prefix}});
        answer_the_rest();
        SendMessage(frame_hwnd, WM_COMMAND, joints ? cmd_relabel_joints : cmd_relabel_members, 0);
        pump();
    }

    // The solve runs its own dialog to the end; its refusals (no supports, an unstable frame)
    // are closed as the rest. The results it leaves are cleared by the next change's question.
    void solve_model()
    {
        push_modal_value("DialogBox", MODAL_KEEP_OPEN, "SOLVEDLG");
        answer_the_rest();
        SendMessage(frame_hwnd, WM_COMMAND, cmd_solve, 0);
        pump();
        solved += results_present;
        // A look at the picture, and an Undo or a Redo there whose question is declined.
        if (results_present && below(2) == 0) {
            clear_modal_script();
            push_modal_value("DialogBox", 0, "RESULTSWARNDLG"); // No
            answer_the_rest();
            undo_from_a_view(below(2) == 0 ? cmd_undo : cmd_redo);
        }
    }

    // A preset or consistent units, the values converted or kept as numbers.
    void units()
    {
        static const int buttons[] = {units_imperial, units_metric, units_consistent};
        const int button = buttons[below(3)];
        const bool keep_numbers = below(3) == 0;
        push_modal_answer("DialogBox", [button, keep_numbers](ModalShown& shown) -> INT_PTR {
            press_dialog_button(shown.hwnd, button);
            if (keep_numbers && IsDlgButtonChecked(shown.hwnd, units_convert) == BST_CHECKED)
                press_dialog_button(shown.hwnd, units_convert);
            SendMessage(shown.hwnd, WM_COMMAND, IDOK, 0);
            return MODAL_KEEP_OPEN;
        }, "UNITS_DIALOG_2D");
        answer_the_rest();
        const std::string before(units_labels[ul_length]);
        SendMessage(frame_hwnd, WM_COMMAND, cmd_units, 0);
        pump();
        units_changed += before != units_labels[ul_length];
    }

    // The Model Merge dialog of a view's edit tools, with its options at random and no view
    // open: every joint and member takes part.
    void merge_joints_and_members()
    {
        answer_the_rest();
        HWND dialog = CreateDialogParam(app_instance, "MERGE_DLG", frame_hwnd, merge_dlg_proc, 0);
        ASSERT_NE(dialog, nullptr);
        for (const int box : merge_boxes)
            CheckDlgButton(dialog, box, below(2) ? BST_CHECKED : BST_UNCHECKED);
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
        pump();
        merged += shown_since_step("Model Merge Results");
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        pump();
    }

    // The sheets alone: a model view redraws its whole picture at every change.
    void close_every_window()
    {
        for (HWND child : mdi_children())
            SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(child), 0);
        pump();
    }

    // The first model or one saved on the way, through the Open dialog, the changes not
    // saved; every file the session saved must open.
    void open_a_file()
    {
        const std::string path =
            saved.empty() || below(3) == 0 ? first_model : saved[std::size_t(below(int(saved.size())))];
        push_modal_value("MessageBox", IDNO); // save the changes?
        push_modal_answer("GetOpenFileName", [path](ModalShown& shown) -> INT_PTR {
            shown.reply = path;
            return TRUE;
        });
        answer_the_rest();
        SendMessage(frame_hwnd, WM_COMMAND, cmd_file_open, 0);
        pump();
        if (std::string(model_path) != path || last_file_error != 0)
            refused_opens.push_back(path);
        close_every_window();
    }

    // An Undo or a Redo with a model view in front, by one of the view's roads; the view is
    // closed again after it (it redraws its whole picture at every change).
    void undo_from_a_view(int command)
    {
        SendMessage(frame_hwnd, WM_COMMAND, cmd_new_view, 0);
        pump();
        HWND view = active_mdi_child();
        if (!view || class_of(view) != "Model View")
            return;
        SetFocus(view);
        pump();
        const int ring_before[] = {undo_pos, undo_count, redo_count};
        const std::string model_before = undo_snapshot_bytes();
        ASSERT_TRUE(send_by_view_road(view_road(below(view_road_count)), view, command));
        pump();
        const int ring_after[] = {undo_pos, undo_count, redo_count};
        const bool moved = !std::equal(std::begin(ring_before), std::end(ring_before), ring_after);
        view_undos += moved;
        // Results still there: the question was declined (or the command could not act), and
        // then neither the ring nor the model may have changed.
        if (results_present) {
            ++view_undos_declined;
            if (moved || undo_snapshot_bytes() != model_before)
                moved_on_refusal.push_back(std::string(command == cmd_undo ? "Undo" : "Redo") +
                                           " at position " + std::to_string(ring_before[0]));
        }
        if (IsWindow(view))
            SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(view), 0);
        pump();
    }

    // The title, the designer and the notes typed or pasted into the Global Parameters dialog.
    void type_model_texts()
    {
        const std::string title = one_of(typed_texts), designer = one_of(pasted_texts),
                          notes = one_of(pasted_texts) + one_of(typed_texts);
        answer_with_texts("GLOBALDLG",
                          {{global_title, title}, {global_designer, designer}, {global_notes, notes}});
        answer_the_rest();
        SendMessage(frame_hwnd, WM_COMMAND, cmd_global, 0);
        pump();
        titles_stored += !title.empty() && model_title[0] != '\0';
    }

    void run_step(action a)
    {
        clear_modal_script();
        if (a == save_as) {
            save_to_new_file();
            return;
        }
        switch (a) {
        case relabel: relabel_table(); return;
        case solve_step: solve_model(); return;
        case units_step: units(); return;
        case merge_step: merge_joints_and_members(); return;
        case texts_step: type_model_texts(); return;
        case open_step: open_a_file(); return;
        default: break;
        }
        answer_the_rest();
        if (a == undo_step || a == redo_step) {
            if (below(2) == 0) {
                undo_from_a_view(a == undo_step ? cmd_undo : cmd_redo);
                return;
            }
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
    constexpr int steps = 3000;
    first_model = start_with_portal();
    close_every_window();
    for (int step = 0; step < steps; ++step) {
        // Between steps, as the program's outermost loop does, the widgets of the windows
        // destroyed go (the test's pump never frees them).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const action a = next_action();
        run_step(a);
        ASSERT_EQ(model_check::problems_text(), "") << "after step " << step << ", action " << a;
        ASSERT_TRUE(undo_pos >= 0 && undo_pos < undo_levels && undo_count >= 0 &&
                    undo_count <= undo_levels && redo_count >= 0 && redo_count <= undo_levels)
            << "after step " << step << ", action " << a << ": position " << undo_pos << ", "
            << undo_count << " undo and " << redo_count << " redo levels";
    }
    clear_modal_script();
    EXPECT_TRUE(refused_opens.empty()) << refused_opens.size() << " files did not open again, the first: "
                                       << (refused_opens.empty() ? "" : refused_opens[0]);
    EXPECT_TRUE(refused_saves.empty()) << refused_saves.size() << " saves refused, the first:\n"
                                       << (refused_saves.empty() ? "" : refused_saves[0]);
    ASSERT_GT(saved.size(), 50u) << "the session saves often";
    EXPECT_GT(solved, 0);
    EXPECT_GT(units_changed, 0);
    EXPECT_GT(merged, 0);
    EXPECT_GT(titles_stored, 0);
    EXPECT_GT(view_undos, 0);
    EXPECT_GT(view_undos_declined, 0);
    EXPECT_TRUE(moved_on_refusal.empty())
        << moved_on_refusal.size() << " declined Undos or Redos from a view changed the ring or the "
        << "model, the first: " << (moved_on_refusal.empty() ? "" : moved_on_refusal[0]);
    for (const std::string& path : saved) {
        SCOPED_TRACE(path);
        EXPECT_EQ(read_model_file(path.c_str(), 0), 1);
        EXPECT_EQ(last_file_error, 0);
    }
}

} // namespace
} // namespace sheet_test
