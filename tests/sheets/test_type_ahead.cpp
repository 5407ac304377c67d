// Typing faster than the sheet reads the keys: a burst of keys waits in the queue while the
// first character hands the focus to the editor and each movement makes a new one, and every
// key of it must still end in the cell it was typed into.

#include "tests/sheets/sheet_window_fixture.h"

#include "model/sheet_ids.h"

#include <cstring>

namespace sheet_test {
namespace {

// Posts a burst as the keyboard gives it: characters as they stand, {Down}, {Tab}, {Enter},
// {F3} and {End} for those keys. All of it is in the toolkit's queue before the program reads its first key.
void post_burst(const std::string& burst)
{
    const struct {
        const char* name;
        int vk;
    } names[] = {{"{Down}", VK_DOWN}, {"{Tab}", VK_TAB}, {"{Enter}", VK_RETURN}, {"{F3}", VK_F3}, {"{End}", VK_END}};
    for (size_t at = 0; at < burst.size();) {
        bool named = false;
        for (const auto& n : names) {
            if (burst.compare(at, std::strlen(n.name), n.name) == 0) {
                post_key(GetFocus(), n.vk);
                at += std::strlen(n.name);
                named = true;
                break;
            }
        }
        if (!named)
            post_text(GetFocus(), burst.substr(at++, 1));
    }
}

struct typed_cell {
    int row;
    int col;
    const char* text;    // as the sheet shows the typed value: as typed, with no trailing zeros
};

struct burst_case {
    const char* what;
    int sheet;
    const char* burst;
    std::vector<typed_cell> cells;
    const char* refused = nullptr;        // the entry the burst makes the error dialog show
    const char* while_refused = nullptr;  // typed while the error dialog is up, closing it first
};

const burst_case burst_cases[] = {
    {"joint_x_down_the_column", sheet_joints, "{Tab}12{Down}34{Down}56{Down}78{Down}",
     {{0, 1, "12"}, {1, 1, "34"}, {2, 1, "56"}, {3, 1, "78"}}},
    {"new_member_line_across", sheet_members, "{End}{F3}MX{Tab}N1{Tab}N4{Tab}15{Tab}300{Tab}29000{Tab}",
     {{3, 0, "MX"}, {3, 1, "N1"}, {3, 2, "N4"}, {3, 3, "15"}, {3, 4, "300"}, {3, 5, "29000"}}},
    {"joint_load_magnitude", sheet_joint_loads, "{Tab}{Tab}{Tab}-12.5{Down}", {{0, 3, "-12.5"}}},
    {"distributed_load_across", sheet_dist_loads, "{Tab}{Tab}-2.25{Tab}-3.5{Tab}1.5{Tab}10{Tab}",
     {{0, 2, "-2.25"}, {0, 3, "-3.5"}, {0, 4, "1.5"}, {0, 5, "10"}}},
    {"after_a_refused_entry", sheet_members, "{Tab}N9{Tab}", {{0, 1, "N3"}, {0, 3, "12"}},
     "The entry in question is: N9", "{Enter}N3{Tab}{Tab}12{Tab}"},
};

class TypeAhead : public SheetWindowTest, public ::testing::WithParamInterface<burst_case> {};

TEST_P(TypeAhead, EveryKeyOfABurstEndsInItsCell)
{
    const burst_case& c = GetParam();
    start_with_portal();
    HWND sheet = open_sheet(c.sheet);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(GetFocus(), sheet);
    ModalScript script;
    if (c.refused)
        script.answer("DialogBox", [&c](ModalShown&) {
            post_burst(c.while_refused);
            return MODAL_KEEP_OPEN;
        });
    post_burst(c.burst);
    pump();
    for (const typed_cell& t : c.cells)
        EXPECT_EQ(cell(c.sheet, t.row, t.col), t.text) << "row " << t.row << " column " << t.col;
    EXPECT_TRUE(script.ok()) << script.report();
    if (c.refused) {
        ASSERT_EQ(modal_log().size(), 1u);
        EXPECT_EQ(modal_log()[0].name, "ERRORDLG");
        bool entry = false;
        for (const auto& control : modal_log()[0].controls)
            entry = entry || control.second == c.refused;
        EXPECT_TRUE(entry);
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, TypeAhead, ::testing::ValuesIn(burst_cases),
                         [](const ::testing::TestParamInfo<burst_case>& info) {
                             return std::string(info.param.what);
                         });

} // namespace
} // namespace sheet_test
