// Dumps read in the test's own process: the clipboard's text and picture, and the JSON numbers.

#include "tools/drive/dumps.h"
#include "tools/drive/json.h"

#include "platform/win.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace drive {
namespace {

HWND clipboard_owner = reinterpret_cast<HWND>(0x30);

// EmptyClipboard drops every format left by the previous row. A null text or a zero width leaves
// that format off, so the dump must show null for it.
void put_on_clipboard(const char* text, int picture_width, int picture_height)
{
    ASSERT_TRUE(OpenClipboard(clipboard_owner));
    EmptyClipboard();
    if (text) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
        std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
        GlobalUnlock(block);
        // Once SetClipboardData succeeds the clipboard owns the block, so it is not freed here.
        SetClipboardData(CF_TEXT, block);
    }
    if (picture_width > 0) {
        HDC dc = CreateCompatibleDC(nullptr);
        // Only the bitmap's size is checked by the dump, so a blank bitmap compatible with a
        // memory DC is enough.
        SetClipboardData(CF_BITMAP, CreateCompatibleBitmap(dc, picture_width, picture_height));
        DeleteDC(dc);
    }
    CloseClipboard();
}

TEST(Dumps, TheClipboardGivesItsTextAndThePictureSize)
{
    struct row {
        const char* text;
        int width, height;
        const char* fields;
    };
    const row rows[] = {
        {"1\t2.5\r\nA\t\"B\"", 0, 0, R"("text": "1\u00092.5\u000d\u000aA\u0009\"B\"", "picture": null)"},
        {nullptr, 30, 20, R"("text": null, "picture": [30, 20])"},
        {"x", 7, 3, R"("text": "x", "picture": [7, 3])"},
        {nullptr, 0, 0, R"("text": null, "picture": null)"},
    };
    for (const row& r : rows) {
        put_on_clipboard(r.text, r.width, r.height);
        EXPECT_EQ(dump_clipboard(), r.fields) << (r.text ? r.text : "(no text)");
    }
}

TEST(Dumps, NumbersAreTheShortestThatReadBackAndNullWhenNotFinite)
{
    struct row {
        double value;
        const char* text;
    };
    // 0.1 + 0.2 checks that the shortest text that reads back to the same double is chosen, even
    // when it needs 17 digits. Infinity and NaN have no JSON form and become null.
    const row rows[] = {{0, "0"},          {4.572, "4.572"},  {-1.5, "-1.5"}, {1e-20, "1e-20"},
                        {0.1 + 0.2, "0.30000000000000004"}, {29000, "29000"},
                        {std::numeric_limits<double>::infinity(), "null"},
                        {std::nan(""), "null"}};
    for (const row& r : rows)
        EXPECT_EQ(json_number(r.value), r.text) << r.text;
    EXPECT_EQ(json_fields().text("a", "q\"\\\n").integer("b", -3).boolean("c", true).object(),
              R"({"a": "q\"\\\u000a", "b": -3, "c": true})");
}

TEST(Dumps, TheViewAccountBecomesFieldsAndLists)
{
    struct row {
        const char* account;
        const char* fields;
    };
    const row rows[] = {
        {"scale 18.66\nzoom 1\n", R"("scale": 18.66, "zoom": 1, "joints": [], "members": [], )"
                                 R"("member_texts": [], "load_arrows": [], "reactions": [], "diagram_labels": [])"},
        {"fit_scale inf\nplot_rect 0 0 746 -662\n",
         R"("fit_scale": null, "plot_rect": [0, 0, 746, -662], "joints": [], "members": [], )"
         R"("member_texts": [], "load_arrows": [], "reactions": [], "diagram_labels": [])"},
        {"modes zoom_box 1 draw 0\njoint 2 814.500000 -0.250000 815 0 sel 1\nmember 3 sel 0\n",
         R"("modes": {"zoom_box": 1, "draw": 0}, "joints": [{"joint": 2, "surface": [814.500000, )"
         R"(-0.250000], "pixel": [815, 0], "sel": 1}], "members": [{"member": 3, "sel": 0}], )"
         R"("member_texts": [], "load_arrows": [], "reactions": [], "diagram_labels": [])"},
        {"member_text 5 6 escapement 900 \"say \"hi\"\"\nload_arrow head 1 2 tail 3 4 \"10k\"\n"
         "reaction head 5 6 tail 7 8 \"\"\ndiagram_label 9 10 \"-60.1\"\n",
         R"("joints": [], "members": [], "member_texts": [{"at": [5, 6], "escapement": 900, )"
         R"("text": "say \"hi\""}], "load_arrows": [{"head": [1, 2], "tail": [3, 4], "label": "10k"}], )"
         R"("reactions": [{"head": [5, 6], "tail": [7, 8], "label": ""}], )"
         R"("diagram_labels": [{"at": [9, 10], "text": "-60.1"}])"},
    };
    for (const row& r : rows)
        EXPECT_EQ(view_account_fields(r.account), r.fields) << r.account;
}

TEST(Dumps, EveryWordOfTheTableIsFound)
{
    for (const char* what : {"windows", "shown", "model", "results", "clipboard", "status", "menus", "table", "view"})
        EXPECT_NE(find_dump(what), nullptr) << what;
    // Words are matched case-sensitively, so "Model" is not a table entry.
    EXPECT_EQ(find_dump("Model"), nullptr) << "words are matched as they are written";
    EXPECT_TRUE(find_dump("shown")->after_end);
    EXPECT_FALSE(find_dump("model")->after_end) << "the model's arrays are freed at the end";
}

} // namespace
} // namespace drive
