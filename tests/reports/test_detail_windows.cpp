// The member detail window on solved beams: its diagrams against the results tables, stepping
// through the members, copy, print and the links to the expanded diagram.
#include "tests/engine/model_builder.h"
#include "tests/shell/shell_fixture.h"

#include "engine/solve.h"
#include "model/codes.h"
#include "model/format.h"
#include "model/preferences.h"
#include "model/records.h"
#include "model/results.h"
#include "model/units.h"
#include "platform/testing.h"
#include "tests/platform/slider_thumb.h"
#include "reports/detail_windows.h"
#include "shell/solve_dialog.h"
#include "views/view_colours.h"
#include "resources/command_ids.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace shell_test {
namespace {

using engine_test::model;

// A beam of length 100 along X.
void beam(model& m)
{
    // Joint 1 at the origin and joint 2 100 along X, joined by member 1; each station position
    // computed below uses this length of 100.
    m.joint(0, 0);
    m.joint(100, 0);
    m.member(1, 2, 10, 50, 1000);
}

void simply_supported(model& m)
{
    beam(m);
    m.support(1, 4, 4, 0);
    m.support(2, 0, 4, 0);
    // A uniform load of -2 along Y, the same at both ends of member 1.
    m.dist_load(1, 'Y', -2, -2);
}

void cantilever(model& m)
{
    beam(m);
    m.support(1, 4, 4, 4);
    // A single joint load of -10 along Y on joint 2, the member's far end.
    m.joint_load(2, 'L', 'Y', -10);
}

// Three members in a row, the loads on each.
void three_spans(model& m)
{
    // Four joints 100 apart carry three members; member b gets a uniform load of -2b, so -2, -4
    // and -6, which gives each member's page different values.
    m.joint(0, 0);
    m.joint(100, 0);
    m.joint(200, 0);
    m.joint(300, 0);
    for (int j = 1; j <= 3; ++j)
        m.member(j, j + 1, 10, 50, 1000);
    for (int j = 1; j <= 4; ++j)
        m.support(j, 4, 4, 0);
    for (int b = 1; b <= 3; ++b)
        m.dist_load(b, 'Y', -2.0 * b, -2.0 * b);
}

std::string caption_of(HWND hwnd)
{
    char text[200] = "";
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// The extreme labels of one station array as the page must show them.
struct expected_labels {
    std::string max, min;
};

expected_labels labels_of(const std::vector<double>& v, double length)
{
    // Strict comparisons keep the first station of a repeated extreme, e.g. for {3, 5, 5} the
    // maximum is at index 1.
    int imax = 0, imin = 0;
    for (int i = 1; i < int(v.size()); ++i) {
        if (v[std::size_t(i)] > v[std::size_t(imax)])
            imax = i;
        if (v[std::size_t(i)] < v[std::size_t(imin)])
            imin = i;
    }
    auto text = [&](const char* which, int i) {
        // Station i of n lies at length*i/(n-1); with 97 stations on a length of 100, station 48
        // is at 50.
        std::string at = format_result_value(length * i / (int(v.size()) - 1));
        std::string value = format_result_value(v[std::size_t(i)]);
        return std::string(which) + ": " + value + " at " + at + " " + units_labels[ul_length];
    };
    expected_labels e;
    const double max = v[std::size_t(imax)], min = v[std::size_t(imin)];
    // A value whose square is below 1e-16, smaller than 1e-8 in magnitude, gets no label, so an
    // all-zero axial array gives neither Max nor Min.
    if (max * max >= 1e-16)
        e.max = text("Max", imax);
    // A flat array, where min equals max, gets only a Max label, never both.
    if (min * min >= 1e-16 && min != max)
        e.min = text("Min", imin);
    return e;
}

// Station arrays of member index m read straight from the tables, block found by member.
std::vector<double> column(int m, int kind)
{
    // Blocks of result_points records are matched by the member stored in each block's first
    // record, not by position, so the values still come from the right block after the blocks are
    // reordered; kinds 0 to 2 read axial, shear and moment and any other kind the Y deflection; a
    // member in no block yields an empty vector.
    std::vector<double> v;
    for (int b = 0; b < member_count; ++b) {
        const force_rec* f = force_results + b * result_points;
        const disp_rec* d = disp_results + b * result_points;
        if (f[0].member != m)
            continue;
        for (int i = 0; i < result_points; ++i)
            v.push_back(kind == 0 ? f[i].axial
                        : kind == 1 ? f[i].shear_y
                        : kind == 2 ? f[i].moment_z
                                    : d[i].dy);
    }
    return v;
}

class DetailTest : public ProgramTest {
protected:
    // The detail window opened last; record(), surface() and command() all act on it, so after a
    // second open_detail they no longer reach the first window.
    HWND window = nullptr;

    void solved(const std::function<void(model&)>& build)
    {
        start("");
        pump();
        warn_clear_results = 0;
        model m;
        build(m);
        // The model is solved in place; a pending error or a missing force table stops the test
        // before any window opens.
        solve_model();
        ASSERT_EQ(pending_error, 0);
        ASSERT_NE(force_results, nullptr);
        results_present = 1;
    }
    HWND open_detail(int member)
    {
        // The window takes the member to show from this global when it is created.
        detail_member = member;
        window = CreateWindowEx(WS_EX_MDICHILD, "Beam Detail", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT,
                                detail_size_cx, detail_size_cy, mdi_client_hwnd, nullptr,
                                app_instance, nullptr);
        pump();
        return window;
    }
    detail_rec& record() { return *detail_record(window); }
    HWND surface() { return GetDlgItem(window, detail_surface_id); }
    void command(int id, int code = 0)
    {
        // The notification code goes in the high word; code 1 marks the command as coming from an
        // accelerator, which the close test relies on.
        SendMessage(window, WM_COMMAND, MAKEWPARAM(id, code), 0);
        pump();
    }
    std::string print_to_text(const char* name)
    {
        const std::string pdf = folder.path() + name + ".pdf";
        ModalScript script;
        script.answer("PrintDlg", [pdf](ModalShown& shown) -> INT_PTR {
            shown.reply = pdf;
            return TRUE;
        });
        // Command 4224 is the window's print; the scripted printer dialog names the PDF, which
        // pdftotext turns into text in reading order, giving "" when the conversion fails.
        command(4224);
        EXPECT_TRUE(script.ok()) << script.report();
        const std::string txt = folder.path() + name + ".txt";
        if (std::system(("pdftotext -raw '" + pdf + "' '" + txt + "'").c_str()) != 0)
            return "";
        std::ifstream in(txt);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

struct beam_case {
    const char* name;
    void (*build)(model&);
    // Where the extremes must lie, as stations (-1: no label).
    int moment_max_at, moment_min_at, deflection_min_at;
};

// Runs the diagram test once for each beam_case listed below, named by the case.
class DetailBeams : public DetailTest, public ::testing::WithParamInterface<beam_case> {};

TEST_P(DetailBeams, TheDiagramsShowTheMembersResultsAndTheirExtremes)
{
    const beam_case& c = GetParam();
    solved(c.build);
    ASSERT_NE(open_detail(0), nullptr);
    EXPECT_EQ(caption_of(window), "Detail Report for M1");
    detail_rec& d = record();
    ASSERT_NE(d.mem_dc, nullptr);
    for (int k = 0; k < 4; ++k) {
        // For each kind the window's station values must equal the table's exactly, and its Max
        // and Min texts must match labels_of for the length 100.
        const std::vector<double> expected = column(0, k);
        ASSERT_EQ(int(expected.size()), result_points);
        for (int i = 0; i < result_points; ++i)
            ASSERT_EQ(d.values[k][i], expected[std::size_t(i)]) << "kind " << k << " at " << i;
        const expected_labels labels = labels_of(expected, 100);
        EXPECT_EQ(d.max_text[k], labels.max) << "kind " << k;
        EXPECT_EQ(d.min_text[k], labels.min) << "kind " << k;
    }
    const double last = 100.0 * 96 / 96;
    // Station s of 96 intervals lies at 100*s/96, e.g. station 48 at 50; the spaces around it keep
    // the match from landing inside a longer number.
    auto at = [&](int station) {
        return std::string(" at ") + format_result_value(100.0 * station / 96) + " ";
    };
    (void)last;
    // A negative expected station means no label: the moment's Max text must then be empty.
    if (c.moment_max_at >= 0)
        EXPECT_NE(std::string(d.max_text[2]).find(at(c.moment_max_at)), std::string::npos)
            << d.max_text[2];
    else
        EXPECT_STREQ(d.max_text[2], "") << "no positive moment, no Max label";
    if (c.moment_min_at >= 0)
        EXPECT_NE(std::string(d.min_text[2]).find(at(c.moment_min_at)), std::string::npos)
            << d.min_text[2];
    EXPECT_NE(std::string(d.min_text[3]).find(at(c.deflection_min_at)), std::string::npos)
        << d.min_text[3];
    EXPECT_STREQ(d.max_text[0], "") << "no axial force";
    EXPECT_STREQ(d.min_text[0], "");

    // Axial and shear share one scale: the larger span of the two fills the band.
    double scale = 0;
    // Three arrays are scaled together into a band of 89, shear passed twice; the axial array is
    // all zero, so shear alone sets the span. The span is the maximum when all values are
    // positive, minus the minimum when all are negative, and max minus min otherwise, e.g. values
    // from -100 to 100 give 200 and a scale of 89/200.
    diagram_scale(3, d.values[0], d.values[1], d.values[1], 89, &scale);
    const std::vector<double> v = column(0, 1);
    const double hi = *std::max_element(v.begin(), v.end());
    const double lo = *std::min_element(v.begin(), v.end());
    const double span = lo > 0 ? hi : hi < 0 ? -lo : hi - lo;
    EXPECT_DOUBLE_EQ(scale, 89 / span);
    // The page height must raise the scrolling height above 600, and the tops of the first and
    // fifth rows lie 560 pixels apart.
    EXPECT_GT(d.content_h, 600) << "the page height raised the scrolling height";
    EXPECT_EQ(d.row_y[4] - d.row_y[0], 560);
}

INSTANTIATE_TEST_SUITE_P(
    Beams, DetailBeams,
    ::testing::Values(beam_case{"SimplySupported", simply_supported, 48, -1, 48},
                      beam_case{"Cantilever", cantilever, -1, 0, 96}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetailScale, SpansOfOneSignAndFlatArrays)
{
    // diagram_scale reads result_points as the array length, so it is set to 3 here and put back
    // to 97 at the end, which the other tests need; EXPECT checks do not return early, so the
    // reset always runs.
    result_points = 3;
    struct scale_case {
        double a[3], b[3];
        double expected;
    };
    // The third case has spans of 4 and 10, so 89/10 wins; a flat pair gives a scale of 1 instead
    // of a division by zero.
    const scale_case cases[] = {
        {{1, 2, 3}, {0, 0, 0}, 89 / 3.0},     // all positive: the maximum alone
        {{-1, -4, -2}, {0, 0, 0}, 89 / 4.0},  // all negative: minus the minimum
        {{-1, 3, 0}, {-5, 5, 0}, 89 / 10.0},  // the larger span wins
        {{0, 0, 0}, {0, 0, 0}, 1.0},          // flat: 1
    };
    for (const scale_case& c : cases) {
        double scale = 0;
        diagram_scale(2, c.a, c.b, nullptr, 89, &scale);
        EXPECT_DOUBLE_EQ(scale, c.expected);
    }
    result_points = 97;
}

TEST_F(DetailTest, NextAndPrevWrapAndPassOverInactiveMembers)
{
    solved(three_spans);
    open_detail(0);
    // Command 392 is Prev and 391 Next; both wrap around the member list and update detail_member
    // along with the page.
    command(392);
    EXPECT_EQ(record().member, 2) << "Prev on the first member goes to the last";
    EXPECT_EQ(caption_of(window), "Detail Report for M3");
    EXPECT_EQ(detail_member, 2);
    EXPECT_EQ(record().values[2][48], column(2, 2)[48]) << "the page is the new member's";
    command(391);
    EXPECT_EQ(record().member, 0) << "Next on the last goes to the first";
    // Clearing bmf_active on member index 1 makes Next from 0 go to 2 and Prev from 2 back to 0;
    // setting it again makes Next from 0 stop at 1.
    bm_data[1].flags &= uint8_t(~bmf_active);
    command(391);
    EXPECT_EQ(record().member, 2) << "an inactive member is passed over";
    command(392);
    EXPECT_EQ(record().member, 0);
    bm_data[1].flags |= bmf_active;
    command(391);
    EXPECT_EQ(record().member, 1);
}

TEST_F(DetailTest, ThePageFollowsItsMemberWhenTheBlocksAreReordered)
{
    solved(three_spans);
    open_detail(1);
    const std::vector<double> moments = column(1, 2);
    // Blocks reordered as a sort of the browsers leaves them: member 1's block comes last.
    const int p = result_points;
    // Rotating by two blocks leaves the order 2, 0, 1, so member 1's block moves from the middle
    // to the end; both tables are rotated alike so forces and displacements stay paired.
    std::rotate(force_results, force_results + 2 * p, force_results + 3 * p);
    std::rotate(disp_results, disp_results + 2 * p, disp_results + 3 * p);
    ASSERT_NE(force_results[p].member, 1);
    // The model-changed message makes the window reread its member's results, which must still
    // equal the moments read before the rotation.
    SendMessage(window, WM_MODEL_CHANGED, 0, 0);
    pump();
    for (int i = 0; i < p; ++i)
        ASSERT_EQ(record().values[2][i], moments[std::size_t(i)]) << i;
    EXPECT_EQ(record().values[3][48], column(1, 3)[48]);
}

TEST_F(DetailTest, AZeroLengthMemberShowsItsOwnPageAndNoDiagrams)
{
    solved(simply_supported);
    open_detail(0);
    // Moving joint 2 onto joint 1 gives the member zero length without solving again.
    joint_data[1].x = joint_data[0].x;
    joint_data[1].y = joint_data[0].y;
    SendMessage(window, WM_MODEL_CHANGED, 0, 0);
    pump();
    // row_y[0] of 0 means no diagram rows are laid out; the printout must then say Zero Length
    // Member and carry no Max label.
    EXPECT_EQ(record().row_y[0], 0) << "no diagram to click";
    const std::string text = print_to_text("zero");
    EXPECT_NE(text.find("Zero Length Member"), std::string::npos) << text;
    EXPECT_EQ(text.find("Max:"), std::string::npos) << text;
}

TEST_F(DetailTest, CopyPutsThePageOnTheClipboard)
{
    solved(simply_supported);
    open_detail(0);
    ASSERT_EQ(active_mdi_child(), window);
    // The frame's Copy (toolbar, Ctrl+C) goes to the active detail window.
    SendMessage(frame_hwnd, WM_COMMAND, cmd_copy, 0);
    // The frame's copy is routed to the active detail window.
    pump();
    ASSERT_TRUE(OpenClipboard(window));
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    CloseClipboard();
    // The bitmap holds the whole page, 575 wide and content_h tall, not only the part shown in the
    // window.
    EXPECT_EQ(info.bmWidth, 575);
    EXPECT_EQ(info.bmHeight, record().content_h);
}

TEST_F(DetailTest, PrintingGivesThePageWithTheMemberAndItsExtremes)
{
    solved(cantilever);
    open_detail(0);
    // The printed text must carry the member heading and the same extreme labels the window
    // computed.
    const std::string text = print_to_text("detail");
    for (const std::string& expected :
         {std::string("Member:"), std::string("M1"), std::string("J Joint:"),
          std::string(record().min_text[2]), std::string(record().min_text[3]),
          std::string(record().max_text[1])})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
    // After printing the window must be enabled again and the printing flag back at 0.
    EXPECT_TRUE(IsWindowEnabled(window)) << "enabled again after the print";
    EXPECT_EQ(printing, 0);

    {
        ModalScript script;
        // A printer dialog returning FALSE prints nothing and must raise no other modal.
        script.value("PrintDlg", FALSE);
        command(4224);
        EXPECT_TRUE(script.ok()) << script.report() << "Cancel prints nothing";
    }
    ModalScript script;
    script.answer("PrintDlg", [this](ModalShown& shown) -> INT_PTR {
        // A path in a folder that does not exist makes StartDoc fail; the window reports it in a
        // message box reading " StartDoc Error ", spaces included, and must still end enabled with
        // printing cleared.
        shown.reply = folder.path() + "missing/folder/detail.pdf";
        return TRUE;
    });
    std::string message;
    script.answer("MessageBox", [&](ModalShown& shown) -> INT_PTR {
        message = shown.text;
        return IDOK;
    });
    command(4224);
    EXPECT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(message, " StartDoc Error ");
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(printing, 0);
}

TEST_F(DetailTest, AClickOnADiagramOpensItsExpandedDiagram)
{
    solved(simply_supported);
    open_detail(0);
    const detail_rec& d = record();
    // A point 100 pixels into the first column and 50 below the top of row 3, the deflection row,
    // in page coordinates.
    const int x = d.col_x[0] + 100;
    const int y = d.row_y[3] + 50;
    // scroll_y is 0 or negative, so adding it turns a page y into a window y; the point must fall
    // inside the client height for the click to reach the row.
    const int visible_y = y + d.scroll_y;
    ASSERT_LT(visible_y, d.client_h) << "the D box is within the window";
    SendMessage(surface(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, visible_y));
    pump();
    EXPECT_EQ(detail_kind, detail_deflection);
    EXPECT_EQ(detail_member, 0);
    int expanded = 0;
    for (HWND child : mdi_children())
        expanded += class_of(child) == "Detail Expand";
    EXPECT_EQ(expanded, 1);
    // A click at col_x[1] + 5, beside the diagrams, must leave the count of expanded windows at
    // one.
    SendMessage(surface(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(d.col_x[1] + 5, visible_y));
    pump();
    expanded = 0;
    for (HWND child : mdi_children())
        expanded += class_of(child) == "Detail Expand";
    EXPECT_EQ(expanded, 1) << "beside the diagrams a click opens nothing";
}

TEST_F(DetailTest, CloseComesFromTheButtonOrMenuAndClearingTheResults)
{
    solved(simply_supported);
    open_detail(0);
    // Command 4222 sent as from an accelerator, code 1, must not close the window.
    command(4222, 1);
    EXPECT_TRUE(IsWindow(window)) << "not from an accelerator";
    {
        ModalScript script;
        // The context menu is answered with 4222, the Close button's command, which closes the
        // window.
        script.value("PopupMenu", 4222);
        SendMessage(window, WM_CONTEXTMENU, WPARAM(window), MAKELPARAM(50, 50));
        pump();
        EXPECT_TRUE(script.ok()) << script.report();
    }
    EXPECT_FALSE(IsWindow(window)) << "the popup menu's Close";

    open_detail(0);
    command(4222);
    EXPECT_FALSE(IsWindow(window)) << "the button";

    open_detail(0);
    // Clearing the results must destroy an open detail window.
    clear_results(0);
    pump();
    EXPECT_FALSE(IsWindow(window)) << "clearing the results closes the detail";
}

TEST_F(DetailTest, TheSurfaceScrollsWithinThePage)
{
    solved(simply_supported);
    open_detail(0);
    detail_rec& d = record();
    // scroll_y is 0 at the top and -(content_h - client_h) at the bottom; Page Down moves by at
    // most a window height and never past the end, End pressed five times stays at the end, and Up
    // moves back a tenth of the range, e.g. 40 for a range of 400.
    ASSERT_LT(d.client_h, d.content_h - 1) << "the page is taller than the window";
    SendMessage(window, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(d.scroll_y, -std::min(d.client_h, d.content_h - d.client_h));
    for (int i = 0; i < 5; ++i)
        SendMessage(window, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(d.scroll_y, -(d.content_h - d.client_h)) << "stops at the page's end";
    SendMessage(window, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(d.scroll_y, -(d.content_h - d.client_h) + (d.content_h - d.client_h) / 10);
    // A thumb track to position 0 scrolls back to the top.
    SendMessage(surface(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(d.scroll_y, 0);
    // A window tall enough for the page hides the bar and scrolls back.
    SendMessage(window, WM_KEYDOWN, VK_NEXT, 0);
    // A window taller than the page by 200 hides the bar and resets the offset to 0.
    MoveWindow(window, 0, 0, detail_size_cx, d.content_h + 200, TRUE);
    pump();
    EXPECT_EQ(d.scroll_y, 0);
}

// The page scrolls by the keys wherever the focus is when the window opens or is clicked, and
// by the wheel over the page; a focused button takes no arrow to another button.
TEST_F(DetailTest, ThePageScrollsByKeysAndTheWheelFromWhereTheFocusStarts)
{
    solved(simply_supported);
    open_detail(0);
    // A child opened over a maximised one is maximised too, and keeps that through a move.
    ShowWindow(window, SW_RESTORE);
    // The window is restored first, since an MDI child opened over a maximised one is maximised
    // too; a height of 300 leaves the page much taller than the window.
    MoveWindow(window, 0, 0, detail_size_cx, 300, TRUE);
    pump();
    detail_rec& d = record();
    const int room = d.content_h - d.client_h;
    ASSERT_GT(room, d.client_h / 2) << "the page is taller than the window";
    // page is one window height capped by the range, line_step a tenth of the range; e.g. with
    // client_h 250 and a range of 400, Page Down gives -250, two Downs from the top -80, and one
    // Up -40.
    const int page = std::min(d.client_h, room);
    const int line_step = room / 10;
    // The focus must start on the window or its surface, where keys scroll, and not on a button.
    ASSERT_TRUE(GetFocus() == window || GetFocus() == surface())
        << "the focus starts where the keys scroll, not on a button: " << GetDlgCtrlID(GetFocus());
    struct key_step {
        int key;
        int scroll_y; // after the key
    };
    const key_step steps[] = {
        {VK_NEXT, -page},
        {VK_HOME, 0},
        {VK_DOWN, -line_step},
        {VK_DOWN, -2 * line_step},
        {VK_UP, -line_step},
        {VK_END, -std::min(line_step + page, room)},
        {VK_PRIOR, -std::max(0, std::min(line_step + page, room) - page)},
    };
    for (const key_step& s : steps) {
        // Each key goes to whatever holds the focus, as the keyboard's would.
        send_key(GetFocus(), s.key);
        pump();
        EXPECT_EQ(d.scroll_y, s.scroll_y) << "key " << s.key;
    }
    send_key(GetFocus(), VK_HOME);
    pump();
    ASSERT_EQ(d.scroll_y, 0);
    // A wheel delta of -120, one notch towards the user, scrolls down by one line_step; +120
    // scrolls back.
    send_wheel(surface(), -120, 50, 50);
    pump();
    EXPECT_EQ(d.scroll_y, -line_step) << "the wheel down scrolls one line";
    send_wheel(surface(), 120, 50, 50);
    pump();
    EXPECT_EQ(d.scroll_y, 0) << "the wheel up scrolls back";

    // A button given the focus keeps it against the arrows.
    HWND next = GetDlgItem(window, 391);
    // The Next button, control 391, takes the focus; the arrows must neither move it to another
    // button nor press it, so the member stays 0.
    SetFocus(next);
    pump();
    for (int key : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}) {
        send_key(next, key);
        pump();
        EXPECT_EQ(GetFocus(), next) << "key " << key;
    }
    EXPECT_EQ(record().member, 0) << "no arrow pressed a button";
    // A click on the page, beside the diagrams, gives the keys back to the page.
    send_mouse(surface(), WM_LBUTTONDOWN, 3, 3);
    // A click at 3,3 on the surface, beside the diagrams, gives the keys back to the page, so Page
    // Down scrolls again.
    send_mouse(surface(), WM_LBUTTONUP, 3, 3);
    pump();
    send_key(GetFocus(), VK_NEXT);
    pump();
    EXPECT_EQ(d.scroll_y, -page);
}

std::string member_caption_label(int m)
{
    // Labels are stored padded with spaces, and the trailing ones are cut for the caption; an
    // all-space label gives npos + 1, which wraps to 0, so an empty string.
    std::string label = beam_label[m].text;
    return label.substr(0, label.find_last_not_of(' ') + 1);
}

// What the two windows do in turn; after each step both must show their own member.
struct two_window_step {
    // Names the step in failure messages.
    const char* name;
    // Gets the older and the newer window, in that order.
    std::function<void(HWND older, HWND newer)> act;
};

void relabel_members()
{
    for (int m = 0; m < member_count; ++m)
        std::snprintf(beam_label[m].text, sizeof beam_label[m].text, "B%-19d", 11 + m);
    refresh_all_windows(0);
}

void to_metric()
{
    int metric[unit_categories];
    // Fills the unit choices from standard preset 1 and accepts them, the unit change the
    // two-window tests make.
    standard_units_preset(1, metric);
    accept_units_selection(metric, 1, 1);
}

TEST_F(DetailTest, TwoWindowsEachDrawTheirOwnMemberWhateverTheOtherDoes)
{
    solved(three_spans);
    HWND older = open_detail(0);
    // With two windows open, window and record() reach only the newer, so each is read through
    // detail_record(w).
    HWND newer = open_detail(2);
    ASSERT_NE(older, newer);
    auto next_in = [](HWND w) { SendMessage(w, WM_COMMAND, 391, 0); };
    // Starting on members 0 and 2: Next in the older goes to 1, Prev back to 0, Next in the newer
    // wraps from 2 to 0, and the last step takes the older to 1, the members checked at the end.
    const two_window_step steps[] = {
        {"Next in the older", [&](HWND o, HWND) { next_in(o); }},
        {"Prev in the older", [&](HWND o, HWND) { SendMessage(o, WM_COMMAND, 392, 0); }},
        {"Next in the newer", [&](HWND, HWND n) { next_in(n); }},
        {"a change of units", [](HWND, HWND) { to_metric(); }},
        {"a relabel", [](HWND, HWND) { relabel_members(); }},
        {"Next in the older after the relabel", [&](HWND o, HWND) { next_in(o); }},
    };
    for (const two_window_step& s : steps) {
        s.act(older, newer);
        pump();
        for (HWND w : {older, newer}) {
            const detail_rec& d = *detail_record(w);
            const int m = d.member;
            EXPECT_EQ(caption_of(w), "Detail Report for " + member_caption_label(m)) << s.name;
            double length = 0;
            // Each member's own length positions its expected labels.
            member_length(m, &length);
            for (int k = 0; k < 4; ++k) {
                const std::vector<double> expected = column(m, k);
                EXPECT_EQ(d.values[k][48], expected[48]) << s.name << ", member " << m << ", kind " << k;
                const expected_labels labels = labels_of(expected, length);
                EXPECT_EQ(d.max_text[k], labels.max) << s.name << ", member " << m << ", kind " << k;
                EXPECT_EQ(d.min_text[k], labels.min) << s.name << ", member " << m << ", kind " << k;
            }
        }
    }
    EXPECT_EQ(detail_record(older)->member, 1);
    EXPECT_EQ(detail_record(newer)->member, 0);
}

// --- the expanded diagram ---------------------------------------------------------------

std::string field_text(HWND window, int id)
{
    char text[300] = "";
    GetDlgItemText(window, id, text, sizeof text);
    return text;
}

// A value and its unit with one space between, as the read-out fields show them.
std::string both(const char* a, const char* b) { return std::string(a) + " " + b; }

class ExpandTest : public DetailTest {
protected:
    HWND expand = nullptr;

    HWND open_expand(int member, int kind)
    {
        // The window takes its member and kind from these globals when created.
        detail_member = member;
        detail_kind = kind;
        expand = CreateWindowEx(WS_EX_MDICHILD, "Detail Expand", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT,
                                expand_size_cx, expand_size_cy, mdi_client_hwnd, nullptr,
                                app_instance, nullptr);
        pump();
        return expand;
    }
    expand_rec& rec() { return *expand_record(expand); }
    void send(int id, int code = 0)
    {
        SendMessage(expand, WM_COMMAND, MAKEWPARAM(id, code), 0);
        pump();
    }
    void track_to(int p)
    {
        // A thumb position message for position p, with the trackbar, control 151, as lParam so
        // the window can tell which control moved.
        SendMessage(expand, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, p),
                    LPARAM(GetDlgItem(expand, 151)));
        pump();
    }
};

struct axis_case {
    const char* name;
    std::vector<double> values;
    double top_label, bottom_label;
};

TEST_F(ExpandTest, TheValueAxisKeepsThreeDigitsOfItsStep)
{
    solved(simply_supported);
    open_expand(0, detail_moment);
    // Each case gives four station values and the expected top and last of eleven axis labels, ten
    // steps apart; e.g. top 13.51 and step 1.93 put the bottom at 13.51 - 19.3 = -5.79, and all
    // zeros run from 0 to -10.
    const axis_case cases[] = {
        {"mixed", {0, 12.5, 3, -3.2}, 13.51, 13.51 - 10 * 1.93},
        {"zeros", {0, 0, 0, 0}, 0, -10},
        {"negative", {-1, -4, -2, -3}, 0, -10 * 0.49},
        {"small", {0, 0.0123, 0.001, 0}, 0.0135, 0.0135 - 10 * 0.0015},
    };
    expand_rec& e = rec();
    const int kept_points = result_points;
    // draw_expand_diagram reads result_points as the array length, so it is set to 4 for these
    // cases and put back after.
    result_points = 4;
    HDC dc = CreateCompatibleDC(nullptr);
    // A 900 by 400 bitmap in a memory DC gives the drawing a target off the screen; the old bitmap
    // is selected back before the objects are deleted.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 900, 400);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (const axis_case& c : cases) {
        std::copy(c.values.begin(), c.values.end(), e.values);
        draw_expand_diagram(&e, dc, 100, 40);
        EXPECT_EQ(std::string(e.value_labels[0]), format_input_value(c.top_label)) << c.name;
        EXPECT_EQ(std::string(e.value_labels[10]), format_input_value(c.bottom_label)) << c.name;
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    result_points = kept_points;
}

TEST_F(ExpandTest, EachKindShowsItsValuesAndTheCursorReadsThemOut)
{
    solved(simply_supported);
    open_expand(0, detail_axial);
    const char* names[4] = {"Axial Force", "Shear Force", "Moment", "Deflection"};
    const char* units[4] = {units_labels[ul_force], units_labels[ul_force],
                            units_labels[ul_moment], units_labels[ul_deflection]};
    for (int kind = detail_axial; kind <= detail_deflection; ++kind) {
        // The chooser's index is kind - 1; CB_SETCURSEL sends no notification, so CBN_SELCHANGE is
        // sent as a user's choice would send it.
        SendDlgItemMessage(expand, 150, CB_SETCURSEL, kind - 1, 0);
        send(150, CBN_SELCHANGE);
        expand_rec& e = rec();
        ASSERT_EQ(e.kind, kind);
        EXPECT_EQ(caption_of(expand),
                  std::string(names[kind - 1]) + " (" + units[kind - 1] + ") for Member M1");
        const std::vector<double> v = column(0, kind - 1);
        for (int i = 0; i < result_points; ++i)
            ASSERT_EQ(e.values[i], v[std::size_t(i)]) << kind << " at " << i;
        // Before the cursor moves, the location reads 0 and the value field the first station's
        // value.
        EXPECT_EQ(field_text(expand, 154), std::string("0. ") + units_labels[ul_length]);
        EXPECT_EQ(field_text(expand, 153), both(format_input_value(v[0]), units[kind - 1]));
        // Stations 0, 48 and 96 lie at 0, 50 and 100 along the member.
        for (int p : {0, 48, 96}) {
            track_to(p);
            EXPECT_EQ(e.track_pos, p);
            EXPECT_EQ(e.cursor_shown, 1);
            EXPECT_EQ(field_text(expand, 153), both(format_input_value(v[std::size_t(p)]), units[kind - 1]));
            EXPECT_EQ(field_text(expand, 154),
                      both(format_input_value(100.0 * p / 96), units_labels[ul_length]));
        }
        EXPECT_EQ(std::string(e.value_title), std::string(names[kind - 1]) + " (" + units[kind - 1] + ")");
    }
}

// The cursor line on the surface: every column of the picture as it was drawn, but for the
// line at station p, which runs from y 35 to y 250 and is drawn by NOT XOR with blue.
int cursor_column(int p) { return 100 + int(p * 600.0 / 96 + 0.4999); }

// Each channel of a NOT XOR drawing is NOT (pen XOR screen).
QRgb not_xor(QRgb pen, QRgb under)
{
    // Each channel is 255 minus pen XOR screen, e.g. a blue pen over white gives blue, and over
    // black gives (255, 255, 0).
    return qRgb(255 - (qRed(pen) ^ qRed(under)), 255 - (qGreen(pen) ^ qGreen(under)),
                255 - (qBlue(pen) ^ qBlue(under)));
}

// What differs from the picture drawn, as a text naming the first pixel that is wrong.
std::string cursor_faults(const QImage& shown, const QImage& picture, int p)
{
    // cursor_column puts station p at 100 + p*600/96 rounded, so 48 at x 400 and 96 at 700; in the
    // top-left 740 by 300 that column from y 35 to 249 must be NOT XOR of blue with the picture
    // and every other pixel the picture unchanged, with alpha masked off and the column's pixel at
    // y 250 not checked.
    const int line = cursor_column(p);
    for (int y = 0; y < std::min(shown.height(), 300); ++y)
        for (int x = 0; x < std::min(shown.width(), 740); ++x) {
            const QRgb under = picture.pixel(x, y) & 0xffffff;
            const bool on_line = x == line && y >= 35 && y < 250;
            if (x == line && y == 250)
                continue;
            const QRgb want = on_line ? not_xor(qRgb(0, 0, 255), under) & 0xffffff : under;
            if ((shown.pixel(x, y) & 0xffffff) != want)
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " of the line at " +
                       std::to_string(line);
        }
    return "";
}

class ExpandCursorTest : public ExpandTest {
protected:
    HWND track() { return GetDlgItem(expand, 151); }
    int station() { return int(SendMessage(track(), TBM_GETPOS, 0, 0)); }
    QImage shown()
    {
        // Rendered as RGB32 so pixels compare as plain 32-bit values.
        return render_window(GetDlgItem(expand, detail_surface_id)).convertToFormat(QImage::Format_RGB32);
    }
    // The diagram of a kind (1 axial ... 4 deflection) chosen as the user does; the cursor is
    // hidden until it is first moved, so the surface shows the picture alone.
    void choose(int kind)
    {
        SendDlgItemMessage(expand, 150, CB_SETCURSEL, kind - 1, 0);
        send(150, CBN_SELCHANGE);
        ASSERT_EQ(rec().kind, kind);
        // The values and unit of the chosen kind are kept for the read-out checks, and the picture
        // is taken now, while the cursor is still hidden.
        values = column(0, kind - 1);
        ASSERT_EQ(values.size(), 97u);
        const int units[4] = {ul_force, ul_force, ul_moment, ul_deflection};
        unit = units_labels[units[kind - 1]];
        picture = shown();
        // The picture must reach past x 700, station 96's column, and below y 250, the line's
        // lower end.
        ASSERT_GT(picture.width(), cursor_column(96));
        ASSERT_GT(picture.height(), 250);
    }
    void expect_value_at(int p, const std::string& how)
    {
        // The value field must show the station's value with its unit, and the location field its
        // position over 96 intervals.
        EXPECT_EQ(field_text(expand, 153), both(format_input_value(values[std::size_t(p)]), unit.c_str()))
            << how;
        EXPECT_EQ(field_text(expand, 154), both(format_input_value(100.0 * p / 96), units_labels[ul_length]))
            << how;
    }
    // The trackbar, the read-outs and the cursor line at station p, against the member's results.
    void expect_cursor_at(int p, const std::string& how)
    {
        EXPECT_EQ(station(), p) << how;
        expect_value_at(p, how);
        // cursor_faults names the first wrong pixel, which ends up in the failure message.
        EXPECT_EQ(cursor_faults(shown(), picture, p), "") << how;
    }
    std::vector<double> values;
    std::string unit;
    QImage picture;
};

TEST_F(ExpandCursorTest, TheKeysMoveTheCursorAndItsReadOuts)
{
    solved(cantilever);
    open_expand(0, detail_moment);
    struct Case {
        const char* keys;
        std::vector<int> vks;
        int station;    // a page is a fifth of the 96 stations, 19
    };
    // The cases run in sequence, each starting where the one before left the trackbar.
    const std::vector<int> ten_rights(10, VK_RIGHT), ten_lefts(10, VK_LEFT);
    auto then = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // With a page of 19 stations: two Page Downs reach 38 and ten Rights 48; Down gives 49, two
    // Ups 47; End and two Page Ups give 58, ten Lefts 48; Left at 0 and Right at 96 stay put.
    const Case cases[] = {
        {"End", {VK_END}, 96},
        {"Home", {VK_HOME}, 0},
        {"Page Down twice, then ten Rights", then({VK_NEXT, VK_NEXT}, ten_rights), 48},
        {"Down", {VK_DOWN}, 49},
        {"Up twice", {VK_UP, VK_UP}, 47},
        {"End, Page Up twice, then ten Lefts", then({VK_END, VK_PRIOR, VK_PRIOR}, ten_lefts), 48},
        {"Left at the start", {VK_HOME, VK_LEFT}, 0},
        {"Right at the end", {VK_END, VK_RIGHT}, 96},
    };
    for (int kind : {1, 2, 3, 4}) {
        choose(kind);
        // A click on the thumb gives the trackbar the keys, and leaves it where it was.
        const QPoint grip = slider_thumb(track()).center();
        // A press and release on the thumb's centre gives the trackbar the focus without moving it
        // off station 0.
        send_mouse(track(), WM_LBUTTONDOWN, grip.x(), grip.y());
        send_mouse(track(), WM_LBUTTONUP, grip.x(), grip.y());
        pump();
        ASSERT_EQ(GetFocus(), track()) << "kind " << kind;
        expect_cursor_at(0, "kind " + std::to_string(kind) + ", a click on the thumb");
        for (const Case& c : cases) {
            for (int vk : c.vks)
                send_key(track(), vk);
            pump();
            expect_cursor_at(c.station, "kind " + std::to_string(kind) + ", " + c.keys);
        }
    }
}

TEST_F(ExpandCursorTest, DraggingTheThumbMovesTheCursorAndItsReadOuts)
{
    solved(cantilever);
    open_expand(0, detail_moment);
    for (int kind : {3, 4}) {
        choose(kind);
        const std::string name = "kind " + std::to_string(kind) + ", ";
        const QPoint grip = slider_thumb(track()).center();
        send_mouse(track(), WM_LBUTTONDOWN, grip.x(), grip.y());
        pump();
        // Nudged a pixel at a time until the thumb stands on the middle station; the read-outs
        // follow every station it passes (those of loading stay until it leaves station 0).
        int x = grip.x();
        // Moves right one pixel at a time until station 48, bounded by 623 pixels so a thumb that
        // never arrives ends the loop; every station above 0 passed on the way must show its
        // read-outs.
        while (station() < 48 && x < grip.x() + 623) {
            send_mouse(track(), WM_MOUSEMOVE, ++x, grip.y(), MK_LBUTTON);
            pump();
            if (station() > 0)
                expect_value_at(station(), name + "dragged to " + std::to_string(station()));
        }
        expect_cursor_at(48, name + "dragged to the middle");
        // 700 pixels right of the grip overshoots the track and must clamp to 96; 100 pixels left
        // of it must clamp to 0.
        send_mouse(track(), WM_MOUSEMOVE, grip.x() + 700, grip.y(), MK_LBUTTON);
        pump();
        expect_cursor_at(96, name + "dragged past the end");
        send_mouse(track(), WM_MOUSEMOVE, grip.x() - 100, grip.y(), MK_LBUTTON);
        pump();
        expect_cursor_at(0, name + "dragged back past the start");
        // Returning to the x that reached station 48 and letting go must leave the cursor and
        // track_pos there.
        send_mouse(track(), WM_MOUSEMOVE, x, grip.y(), MK_LBUTTON);
        send_mouse(track(), WM_LBUTTONUP, x, grip.y());
        pump();
        expect_cursor_at(48, name + "let go in the middle");
        EXPECT_EQ(rec().track_pos, 48) << name;
        // A repaint of part of the surface, across the line, and of all of it keeps the line.
        HWND surface = GetDlgItem(expand, detail_surface_id);
        // A 40-pixel band from y 100 to 140 centred on the line; NOT XOR drawn twice over a pixel
        // restores it, so a repaint that drew the line again over itself would erase it, which the
        // pixel check catches.
        const RECT across{cursor_column(48) - 20, 100, cursor_column(48) + 20, 140};
        InvalidateRect(surface, &across, TRUE);
        pump();
        expect_cursor_at(48, name + "a part repainted");
        InvalidateRect(surface, nullptr, TRUE);
        pump();
        expect_cursor_at(48, name + "all repainted");
    }
}

TEST_F(ExpandTest, AbsMaxGoesToTheLargerExtremeAndTheMinimumOnATie)
{
    solved(simply_supported);
    struct tie_case {
        int kind, station;
    };
    // Moment peaks at midspan; the shear is +-100 at the ends, a tie won by the minimum.
    for (const tie_case c : {tie_case{3, 48}, tie_case{2, 96}, tie_case{4, 48}}) {
        // Command 152 moves the cursor to the larger extreme: moment and deflection to station 48,
        // and shear, whose ends tie, to the minimum at station 96.
        open_expand(0, c.kind);
        send(152);
        EXPECT_EQ(rec().track_pos, c.station) << c.kind;
        EXPECT_EQ(SendDlgItemMessage(expand, 151, TBM_GETPOS, 0, 0), c.station) << c.kind;
        // Each window is destroyed before the next opens, so expand and rec() reach only the new
        // one.
        SendMessage(mdi_client_hwnd, WM_MDIDESTROY, WPARAM(expand), 0);
        pump();
    }
}

TEST_F(ExpandTest, NextAndPrevKeepTheKindAndTheUnitsFollowAChange)
{
    solved(three_spans);
    // Member index 2 with kind 3; Next wraps to member 0 with the same kind and a caption for M1,
    // and Prev returns to 2 with the chooser still on index 2.
    open_expand(2, 3);
    send(391);
    EXPECT_EQ(rec().member, 0) << "Next on the last member wraps";
    EXPECT_EQ(rec().kind, 3);
    EXPECT_EQ(caption_of(expand), std::string("Moment (") + units_labels[ul_moment] +
                                      ") for Member M1");
    EXPECT_EQ(rec().values[48], column(0, 2)[48]);
    send(392);
    EXPECT_EQ(rec().member, 2);
    EXPECT_EQ(SendDlgItemMessage(expand, 150, CB_GETCURSEL, 0, 0), 2) << "the chooser keeps it";

    const std::string before = rec().location_title;
    // The unit change must retitle the location axis with the new length unit and replace the
    // values with the converted results.
    int metric[unit_categories];
    standard_units_preset(1, metric);
    accept_units_selection(metric, 1, 1);
    pump();
    EXPECT_EQ(std::string(rec().location_title),
              std::string("Member Location (") + units_labels[ul_length] + ")");
    EXPECT_NE(std::string(rec().location_title), before) << "metric length unit";
    EXPECT_EQ(rec().values[48], column(2, 2)[48]) << "the converted results";
}

// The extreme labels of a diagram as it must show them: the larger magnitude first, the
// minimum on a tie.
std::vector<std::string> extreme_texts(const std::vector<double>& v)
{
    // The minimum comes first when its square is at least the maximum's, so a tie such as -100 and
    // 100 lists -100 first.
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    const bool min_first = *lo * *lo >= *hi * *hi;
    const double first = min_first ? *lo : *hi, second = min_first ? *hi : *lo;
    return {format_input_value(first), format_input_value(second)};
}

TEST_F(ExpandTest, TwoWindowsEachDrawTheirOwnDiagramWhateverTheOtherDoes)
{
    solved(three_spans);
    // The older shows member 0 and the newer member 2 with kind 2; after Next in the older and
    // Prev in the newer both show member 1, each keeping its own kind.
    HWND older = open_expand(0, detail_moment);
    HWND newer = open_expand(2, 2);
    const two_window_step steps[] = {
        {"Next in the older", [](HWND o, HWND) { SendMessage(o, WM_COMMAND, 391, 0); }},
        {"Prev in the newer", [](HWND, HWND n) { SendMessage(n, WM_COMMAND, 392, 0); }},
        {"a change of units", [](HWND, HWND) { to_metric(); }},
        {"a relabel", [](HWND, HWND) { relabel_members(); }},
    };
    for (const two_window_step& s : steps) {
        s.act(older, newer);
        pump();
        for (HWND w : {older, newer}) {
            const expand_rec& e = *expand_record(w);
            const std::vector<double> v = column(e.member, e.kind - 1);
            EXPECT_EQ(e.values[48], v[48]) << s.name << ", member " << e.member;
            const std::vector<std::string> extremes = extreme_texts(v);
            EXPECT_EQ(std::string(e.extreme_labels[0]), extremes[0]) << s.name << ", member " << e.member;
            EXPECT_EQ(std::string(e.extreme_labels[1]), extremes[1]) << s.name << ", member " << e.member;
            EXPECT_NE(caption_of(w).find("for Member " + member_caption_label(e.member)),
                      std::string::npos)
                << s.name << ": " << caption_of(w);
        }
    }
    EXPECT_EQ(expand_record(older)->member, 1);
    EXPECT_EQ(expand_record(older)->kind, 3);
    EXPECT_EQ(expand_record(newer)->member, 1);
    EXPECT_EQ(expand_record(newer)->kind, 2);
}

TEST_F(ExpandTest, CopyAndPrintGiveTheDiagramWithoutTheCursor)
{
    solved(cantilever);
    open_expand(0, detail_moment);
    // Command 152 puts the cursor on the extreme so it is on screen during the copy and the print;
    // command 130 must still put the 740 by 400 diagram on the clipboard, and cursor_shown must
    // stay 1 afterwards.
    send(152);
    send(130);
    ASSERT_TRUE(OpenClipboard(expand));
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    CloseClipboard();
    EXPECT_EQ(info.bmWidth, 740);
    EXPECT_EQ(info.bmHeight, 400);

    const std::string pdf = folder.path() + "expand.pdf";
    {
        ModalScript script;
        script.answer("PrintDlg", [pdf](ModalShown& shown) -> INT_PTR {
            shown.reply = pdf;
            return TRUE;
        });
        send(4224);
        EXPECT_TRUE(script.ok()) << script.report();
    }
    const std::string txt = folder.path() + "expand.txt";
    // The PDF must convert; a failing pdftotext stops the test here rather than comparing empty
    // text.
    ASSERT_EQ(std::system(("pdftotext -raw '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& expected :
         {std::string("Member M1"), std::string(rec().location_title),
          std::string(rec().extreme_labels[0])})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
    EXPECT_TRUE(IsWindowEnabled(expand));
    EXPECT_EQ(rec().cursor_shown, 1) << "the cursor stays on the screen";
}

TEST_F(ExpandTest, FocusGoesToCloseUnlessOneOfItsControlsHandsItBack)
{
    solved(simply_supported);
    open_expand(0, 2);
    HWND combo = GetDlgItem(expand, 150);
    SetFocus(combo);
    pump();
    ASSERT_EQ(GetFocus(), combo);
    // WM_SETFOCUS naming the combo as the window that lost the focus must leave the focus on the
    // combo, as must a mouse activation; a WM_SETFOCUS naming no window sends the focus to control
    // 4222.
    SendMessage(expand, WM_SETFOCUS, WPARAM(combo), 0);
    EXPECT_EQ(GetFocus(), combo) << "the chooser keeps the focus it was given";
    SendMessage(expand, WM_MOUSEACTIVATE, WPARAM(frame_hwnd), 0);
    EXPECT_EQ(GetFocus(), combo) << "a click inside the active window";
    SendMessage(expand, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(expand, 4222));
}

TEST_F(ExpandTest, ClearingTheResultsClosesTheExpandedWindow)
{
    solved(simply_supported);
    open_expand(0, 2);
    {
        ModalScript script;
        script.value("MessageBox", IDOK);
        // F1 on the window makes a help call whose context must be 111; the message box that comes
        // with it is answered with OK.
        SendMessage(expand, WM_KEYDOWN, VK_F1, 0);
        pump();
    }
    ASSERT_FALSE(help_calls().empty());
    EXPECT_EQ(help_calls().back().context, 111u);
    // clear_results(0) must destroy the expanded window as well.
    clear_results(0);
    pump();
    EXPECT_FALSE(IsWindow(expand));
}

} // namespace
} // namespace shell_test
