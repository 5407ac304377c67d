/*
 * Exercises the platform's Win32-style clipboard and movable global memory, which sit on the Qt
 * clipboard. Text goes in as a GlobalAlloc block and is read back by another owner, keeping CRLF
 * line ends inside while other programs see LF. Bitmaps go in as GDI bitmaps and come out either
 * as bitmaps or as 32-bit DIBs, and a DIB put back reads as a bitmap again. Further tests pin down
 * the rules: one owner at a time, nothing without OpenClipboard, and data handed out is freed when
 * the clipboard closes.
 */
#include "platform/clipboard.h"
#include "platform/gdi.h"
#include "platform/testing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Two distinct handle values, used here only to name the clipboard owner.
HWND owner_a = reinterpret_cast<HWND>(0x10);
HWND owner_b = reinterpret_cast<HWND>(0x20);

HGLOBAL text_block(const std::string& text)
{
    // The extra byte holds the terminating null, which read_text relies on when it builds a string
    // from the locked block.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    return memory;
}

std::string read_text()
{
    HGLOBAL memory = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    // A visible placeholder, so a missing text format fails the comparison instead of reading a
    // null block.
    if (!memory)
        return "(none)";
    std::string text(static_cast<const char*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    return text;
}

void put_text(const std::string& text)
{
    // An ASSERT in a void helper returns only from put_text, so the caller carries on after a
    // failed open.
    ASSERT_TRUE(OpenClipboard(owner_a));
    EmptyClipboard();
    EXPECT_NE(SetClipboardData(CF_TEXT, text_block(text)), nullptr);
    CloseClipboard();
}

TEST(Clipboard, TabSeparatedTextRoundTrip)
{
    const std::string table = "1\t2.5\tA\r\n2\t-3\tB\r\n";
    put_text(table);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(owner_b));
    EXPECT_EQ(read_text(), table);
    CloseClipboard();
    // Other programs see plain line feeds.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("1\t2.5\tA\n2\t-3\tB\n"));
}

TEST(Clipboard, TextFromOtherProgramsComesWithCrLf)
{
    QGuiApplication::clipboard()->setText("a\tb\nc\td");
    ASSERT_TRUE(OpenClipboard(owner_a));
    // Text set through Qt with LF line ends reads back here with each LF turned into CRLF, and no
    // line end is added at the end.
    EXPECT_EQ(read_text(), "a\tb\r\nc\td");
    CloseClipboard();
}

TEST(Clipboard, BitmapRoundTripAsBitmapAndAsDib)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 30, 20);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 30, 20}, corner{0, 0, 5, 5};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &corner, red);
    SelectObject(dc, old);

    ASSERT_TRUE(OpenClipboard(owner_a));
    EmptyClipboard();
    // From here the clipboard owns the bitmap, so the test never deletes it.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap); // the clipboard owns it now
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

    ASSERT_TRUE(OpenClipboard(owner_b));
    HBITMAP back = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(back, nullptr);
    BITMAP info;
    ASSERT_TRUE(GetObject(back, sizeof info, &info));
    EXPECT_EQ(info.bmWidth, 30);
    EXPECT_EQ(info.bmHeight, 20);
    HGDIOBJ prev = SelectObject(dc, back);
    // The 5 by 5 red corner ends at 4, 4, and 5, 5 is already white.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
    SelectObject(dc, prev);

    // No DIB was ever put, so the clipboard builds one from the bitmap.
    HGLOBAL dib = static_cast<HGLOBAL>(GetClipboardData(CF_DIB));
    ASSERT_NE(dib, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    EXPECT_EQ(header->biWidth, 30);
    EXPECT_EQ(header->biHeight, 20); // bottom row first
    EXPECT_EQ(header->biBitCount, 32);
    const auto* rows = reinterpret_cast<const unsigned char*>(header + 1);
    // Rows are stored bottom up at four bytes per pixel with no padding at width 30. The top row
    // therefore starts at row 19, byte 19 * 30 * 4 = 2280, with bytes running blue, green, red.
    const unsigned char* top_left = rows + 19 * 30 * 4;
    EXPECT_EQ(top_left[2], 255); // red
    EXPECT_EQ(top_left[0], 0);
    GlobalUnlock(dib);

    // A DIB put back reads as the same bitmap.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, GlobalSize(dib));
    // The copy is made while the clipboard is still open, since EmptyClipboard frees the block it
    // handed out.
    std::memcpy(GlobalLock(copy), GlobalLock(dib), GlobalSize(dib));
    GlobalUnlock(copy);
    GlobalUnlock(dib);
    EmptyClipboard(); // frees what the clipboard handed out, `dib` included
    EXPECT_EQ(GlobalSize(dib), 0u);
    // Putting the DIB back is enough for CF_BITMAP to be offered again.
    EXPECT_EQ(SetClipboardData(CF_DIB, copy), copy);
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(owner_b));
    HBITMAP again = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    ASSERT_NE(again, nullptr);
    prev = SelectObject(dc, again);
    EXPECT_EQ(GetPixel(dc, 4, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 29, 19), RGB(255, 255, 255));
    SelectObject(dc, prev);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    DeleteDC(dc);
    DeleteObject(red);
}

// The reader copies what it was handed before it closes the clipboard; what is handed out is the
// clipboard's and goes when it closes, so that reading it again and again takes nothing.
TEST(Clipboard, WhatWasHandedOutGoesWhenTheClipboardCloses)
{
    ASSERT_TRUE(OpenClipboard(owner_a));
    EmptyClipboard();
    EXPECT_NE(SetClipboardData(CF_TEXT, text_block("a\tb")), nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_NE(SetClipboardData(CF_BITMAP, CreateCompatibleBitmap(dc, 8, 4)), nullptr);
    DeleteDC(dc);
    CloseClipboard();
    // The baseline is taken after closing, so each round must end at this count.
    const int objects = live_gdi_object_count();
    const struct {
        UINT format;
        bool gdi_object;
    } rows[] = {{CF_TEXT, false}, {CF_DIB, false}, {CF_BITMAP, true}};
    // CF_DIB was never set and is built from the bitmap on each request. Three rounds per format
    // show that nothing builds up.
    for (const auto& r : rows) {
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(OpenClipboard(owner_b));
            HANDLE data = GetClipboardData(r.format);
            ASSERT_NE(data, nullptr) << r.format;
            // Memory blocks are measured by their size and bitmaps by GDI objects alive above the
            // baseline. Both must fall to 0 once the clipboard closes.
            const auto held = [&] {
                return r.gdi_object ? std::size_t(live_gdi_object_count() - objects)
                                    : GlobalSize(static_cast<HGLOBAL>(data));
            };
            EXPECT_GT(held(), 0u) << r.format << " while open";
            CloseClipboard();
            EXPECT_EQ(held(), 0u) << r.format << " after closing";
            EXPECT_EQ(live_gdi_object_count(), objects) << r.format;
        }
    }
    // Empties the clipboard so later tests start without these formats.
    ASSERT_TRUE(OpenClipboard(owner_a));
    EmptyClipboard();
    CloseClipboard();
}

TEST(Clipboard, OneOwnerAtATimeAndNothingWithoutOpening)
{
    ASSERT_TRUE(OpenClipboard(owner_a));
    // Reopening by the same owner succeeds, but another owner fails until the clipboard is closed.
    EXPECT_TRUE(OpenClipboard(owner_a));
    EXPECT_FALSE(OpenClipboard(owner_b));
    EXPECT_EQ(GetOpenClipboardWindow(), owner_a);
    CloseClipboard();
    // After closing, a second close, emptying, setting and getting all fail.
    EXPECT_FALSE(CloseClipboard());
    EXPECT_FALSE(EmptyClipboard());
    HGLOBAL block = text_block("x");
    // A failed SetClipboardData leaves the block with the caller, hence the GlobalFree.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    GlobalFree(block);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
}

TEST(Clipboard, MovableMemory)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(GlobalSize(memory), 16u);
    auto* p = static_cast<unsigned char*>(GlobalLock(memory));
    // A new block reads as zero bytes.
    EXPECT_EQ(p[15], 0);
    // FALSE here means the lock count is back to zero, as in Win32, not a failure.
    EXPECT_FALSE(GlobalUnlock(memory));
    // GlobalFree returns nullptr on success. The freed handle no longer locks, and a size no
    // allocator can meet gives nullptr.
    EXPECT_EQ(GlobalFree(memory), nullptr);
    EXPECT_EQ(GlobalLock(memory), nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, ~std::size_t(0)), nullptr);
}

} // namespace
