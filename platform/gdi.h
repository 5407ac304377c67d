/*
 * Declares the drawing interface: device contexts for a window, a memory image or a printer; the
 * pens, brushes, fonts, bitmaps, palettes and regions they draw with; and the calls that set a
 * context's state, map its coordinates and draw. The integer codes are the arguments and results
 * these calls exchange. Several groups reuse the same small numbers, so a code means something
 * only next to the call it belongs to. A context is obtained first, objects are made and chosen
 * into it with SelectObject, and drawing calls then use whatever the context currently holds.
 */
#pragma once
// Drawing: device contexts over a window, an image or a printer, and the objects drawn with.

#include "platform/types.h"

#include <cstddef>

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
// Same value as NULL_BRUSH, so GetStockObject returns the same stock object for either name.
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Pen styles.
constexpr int PS_SOLID = 0;
// Style argument of CreatePen and lopnStyle of LOGPEN. The codes are sequential, not bit flags, so
// two styles cannot be ORed together.
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// Hatch styles.
constexpr int HS_HORIZONTAL = 0;
// Hatch argument of CreateHatchBrush. When a LOGBRUSH has lbStyle BS_HATCHED, one of these goes in
// lbHatch.
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Background modes.
constexpr int TRANSPARENT = 1;
// Values for SetBkMode, as returned by GetBkMode.
constexpr int OPAQUE = 2;

// Binary raster operations of the pen.
constexpr int R2_BLACK = 1;
// Sixteen sequential codes, 1 to 16, for SetROP2 and GetROP2. They are indexes, not masks: OR-ing
// R2_BLACK (1) and R2_NOTMERGEPEN (2) gives 3, which is R2_MASKNOTPEN.
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Ternary raster operations of the block transfers (our own codes).
constexpr DWORD SRCCOPY = 0x0001;
// The rop argument of PatBlt, BitBlt and StretchBlt takes one of these sequential codes as a
// whole. SRCCOPY | SRCPAINT yields 3, which is SRCAND, so codes must never be combined.
constexpr DWORD SRCPAINT = 0x0002;
constexpr DWORD SRCAND = 0x0003;
constexpr DWORD SRCINVERT = 0x0004;
constexpr DWORD NOTSRCCOPY = 0x0005;
constexpr DWORD DSTINVERT = 0x0006;
constexpr DWORD PATCOPY = 0x0007;
constexpr DWORD PATINVERT = 0x0008;
constexpr DWORD BLACKNESS = 0x0009;
constexpr DWORD WHITENESS = 0x000A;

// Text alignment.
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
// Horizontal and vertical choices are ORed into one value. TA_LEFT and TA_TOP are zero, so either
// is what you get when no flag for that axis is set.
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_RIGHT = 2;
// TA_CENTER (6) contains TA_RIGHT's bit (2), so (align & TA_RIGHT) is also non-zero for centred
// text. Test the horizontal part as (align & TA_CENTER) == TA_RIGHT instead.
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_BOTTOM = 8;
// TA_BASELINE (24) contains TA_BOTTOM's bit (8), so compare (align & TA_BASELINE) with the wanted
// value rather than testing a single bit. For example, TA_CENTER | TA_BASELINE is 30.
constexpr UINT TA_BASELINE = 24;

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
// DT_TOP and DT_LEFT are zero, so they apply whenever no other alignment bit is given. A test such
// as (format & DT_LEFT) is never true.
constexpr UINT DT_LEFT = 0x0000;
// The remaining formats are separate bits and may be ORed, e.g. DT_CENTER | DT_VCENTER |
// DT_SINGLELINE is 0x0025.
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// Mapping modes.
constexpr int MM_TEXT = 1;
// Arguments of SetMapMode, as returned by GetMapMode.
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
// Arguments of SetPolyFillMode, which sets how Polygon fills.
constexpr int WINDING = 2;

// Region kinds returned by the clipping calls.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
// The CombineRgn modes overlap numerically with the region kinds above: RGN_AND and NULLREGION are
// both 1. CombineRgn's result must therefore be compared only with ERROR to COMPLEXREGION.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// GetDeviceCaps indexes.
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;
// Bits tested in GetDeviceCaps(hdc, RASTERCAPS). A result of 0x0901 means RC_BITBLT, RC_PALETTE
// and RC_STRETCHBLT are all set.
constexpr int RC_BITBLT = 1;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_STRETCHBLT = 0x0800;

// Fonts.
constexpr int LF_FACESIZE = 32;
// Values for lfWeight and CreateFont's weight argument. FW_DONTCARE is 0 and the named weights run
// from 100 to 900.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE OUT_TT_ONLY_PRECIS = 7;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;

// Describes a font for CreateFontIndirect. CreateFont takes the same fields as separate arguments
// in the same order, with the face name last.
struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // A fixed array of LF_FACESIZE (32) chars, so a longer face name has to be cut to fit.
    char lfFaceName[LF_FACESIZE];
};
using LOGFONTA = LOGFONT;

// Filled in by GetTextMetrics for the font currently selected into the context.
struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    char tmFirstChar;
    char tmLastChar;
    char tmDefaultChar;
    char tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// Input of CreatePenIndirect. The same style, width and colour reach CreatePen as plain arguments.
struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

// Input of CreateBrushIndirect. lbStyle takes a BS_* code.
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Pointer-sized, so it can hold an HS_* index as well as a pointer-sized value.
    uintptr_t lbHatch;
};
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
// An alias of BS_NULL, so code that compares lbStyle sees the two as one style.
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;

// Bitmaps and device-independent bitmaps.
struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

// bmiColors is declared with a single entry. A colour table with more entries has to be allocated
// past the end of the struct, with bmiHeader first.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// BI_RGB goes in biCompression. The DIB_* codes are the usage argument of CreateDIBSection and
// SetDIBitsToDevice.
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// Filled in by BeginPaint and passed back to EndPaint, which takes it as const and so reads it
// without changing it.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// Device contexts.
HDC CreateCompatibleDC(HDC hdc);
// Contexts come in pairs: CreateCompatibleDC with DeleteDC, GetDC with ReleaseDC, and BeginPaint
// with EndPaint.
BOOL DeleteDC(HDC hdc);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);
int GetDeviceCaps(HDC hdc, int index);
BOOL GdiFlush();
DWORD GdiSetBatchLimit(DWORD limit);

// Objects.
HGDIOBJ GetStockObject(int which);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeout, DWORD charset, DWORD out_precision,
                 DWORD clip_precision, DWORD quality, DWORD pitch_and_family, const char* face);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, void* section,
                         DWORD offset);
// Returns an HGDIOBJ that the caller can hold on to.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC hdc, UINT kind);
int GetObject(HGDIOBJ object, int size, void* out);
// Kind codes for GetCurrentObject. They are not contiguous (1, 2, 6, 7), so they cannot be used as
// a dense index.
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;

// Palettes: the layer paints in 32 bits, so these only keep the calls' shape.
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL background);
UINT RealizePalette(HDC hdc);

// State.
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int rop);
int GetROP2(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int SetStretchBltMode(HDC hdc, int mode);
// Arguments of SetStretchBltMode, which affects how StretchBlt scales.
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// Coordinates.
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* old);
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* old);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old);
BOOL GetWindowExtEx(HDC hdc, SIZE* size);
BOOL GetViewportExtEx(HDC hdc, SIZE* size);
// The points are not const, so both conversions overwrite count entries in place rather than
// returning new ones.
BOOL LPtoDP(HDC hdc, POINT* points, int count);
BOOL DPtoLP(HDC hdc, POINT* points, int count);

// Lines and shapes.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
// All 32 bits set. It sits with SetPixel and GetPixel, which return COLORREF.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Text.
BOOL TextOut(HDC hdc, int x, int y, const char* text, int length);
BOOL GetTextExtentPoint32(HDC hdc, const char* text, int length, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
int DrawText(HDC hdc, const char* text, int length, RECT* rect, UINT format);
// One string of PolyTextOut at its reference point; uiFlags, rcl and pdx are not used (0).
struct POLYTEXT {
    int x;
    int y;
    UINT n;
    const char* lpstr;
    UINT uiFlags;
    RECT rcl;
    int* pdx;
};
// The strings in turn, each as TextOut would draw it, in the DC's font, colours and alignment.
BOOL PolyTextOut(HDC hdc, const POLYTEXT* texts, int count);

// Block transfers and scrolling.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
// Source and destination are separate contexts, so copying from a memory image needs a context
// created with CreateCompatibleDC and a bitmap selected into it.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth,
                int sheight, DWORD rop);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy,
                      UINT start_line, UINT lines, const void* bits, const BITMAPINFO* info,
                      UINT usage);
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
              RECT* update_rect);

// Regions and clipping.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// dst receives the combination of a and b according to an RGN_* mode, and the result is one of
// ERROR to COMPLEXREGION.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
int SelectClipRgn(HDC hdc, HRGN region);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, RECT* rect);
