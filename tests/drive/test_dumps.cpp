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

void put_on_clipboard(const char* text, int picture_width, int picture_height)
{
    ASSERT_TRUE(OpenClipboard(clipboard_owner));
    EmptyClipboard();
    if (text) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
        std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
        GlobalUnlock(block);
        SetClipboardData(CF_TEXT, block);
    }
    if (picture_width > 0) {
        HDC dc = CreateCompatibleDC(nullptr);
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
    const row rows[] = {{0, "0"},          {4.572, "4.572"},  {-1.5, "-1.5"}, {1e-20, "1e-20"},
                        {0.1 + 0.2, "0.30000000000000004"}, {29000, "29000"},
                        {std::numeric_limits<double>::infinity(), "null"},
                        {std::nan(""), "null"}};
    for (const row& r : rows)
        EXPECT_EQ(json_number(r.value), r.text) << r.text;
    EXPECT_EQ(json_fields().text("a", "q\"\\\n").integer("b", -3).boolean("c", true).object(),
              R"({"a": "q\"\\\u000a", "b": -3, "c": true})");
}

TEST(Dumps, EveryWordOfTheTableIsFound)
{
    for (const char* what : {"windows", "shown", "model", "results", "clipboard", "status", "menus"})
        EXPECT_NE(find_dump(what), nullptr) << what;
    EXPECT_EQ(find_dump("Model"), nullptr) << "words are matched as they are written";
    EXPECT_TRUE(find_dump("shown")->after_end);
    EXPECT_FALSE(find_dump("model")->after_end) << "the model's arrays are freed at the end";
}

} // namespace
} // namespace drive
