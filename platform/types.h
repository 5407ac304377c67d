/*
 * Gives the window layer its basic scalar types as fixed-width aliases, and its handles as typed
 * pointers to the layer's own structures. The file also holds plain structures for messages,
 * window creation, class registration, notifications and sizing, and constexpr helpers that pack
 * and unpack colours, 16-bit words and resource ids. Callers write values into these structures
 * and read them back field by field.
 */
#pragma once
// Basic types of the window layer. Handles are pointers to the layer's own objects.

#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using COLORREF = uint32_t;
using ATOM = uint16_t;

// BOOL is a plain int, so a BOOL equals TRUE only when it is exactly 1; test a returned BOOL for
// nonzero rather than comparing it with TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Each handle kind points to its own incomplete structure, so an HWND cannot be passed where an
// HMENU is wanted. All the GDI handles share GdiObject*, so an HPEN and an HBRUSH convert into
// each other without a cast.
struct Window;
struct DeviceContext;
struct GdiObject;
struct Menu;
struct AcceleratorTable;
struct CursorObject;
struct IconObject;
struct ModuleObject;

using HWND = Window*;
using HDC = DeviceContext*;
using HGDIOBJ = GdiObject*;
using HPEN = GdiObject*;
using HBRUSH = GdiObject*;
using HFONT = GdiObject*;
using HBITMAP = GdiObject*;
using HPALETTE = GdiObject*;
using HRGN = GdiObject*;
using HMENU = Menu*;
using HACCEL = AcceleratorTable*;
using HCURSOR = CursorObject*;
using HICON = IconObject*;
using HINSTANCE = ModuleObject*;

struct POINT { LONG x; LONG y; };
struct SIZE { LONG cx; LONG cy; };
struct RECT { LONG left; LONG top; LONG right; LONG bottom; };

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

constexpr COLORREF RGB(int r, int g, int b)
{
    // Each channel is cut to its low 8 bits before shifting, so RGB(256, 0, 0) is black. Red takes
    // the low byte: RGB(1, 2, 3) is 0x030201.
    return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }

// Both take uintptr_t so a WPARAM or LPARAM goes in directly; any bits above 31 are ignored.
constexpr WORD LOWORD(uintptr_t v) { return WORD(v & 0xffff); }
constexpr WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xffff); }
constexpr LONG MAKELONG(WORD lo, WORD hi) { return LONG(DWORD(lo) | (DWORD(hi) << 16)); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return WPARAM(DWORD(lo) | (DWORD(hi) << 16)); }
// The value passes through the signed LONG, so a high word with its top bit set gives a negative
// LPARAM: MAKELPARAM(0, 0x8000) is below zero.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return LPARAM(MAKELONG(lo, hi)); }
// Signed mouse coordinates out of an lParam.
constexpr int GET_X_LPARAM(LPARAM lp) { return int(int16_t(LOWORD(uintptr_t(lp)))); }
// The int16_t cast brings back negative coordinates: a low word of 0xfffb gives -5, where LOWORD
// alone gives 65531.
constexpr int GET_Y_LPARAM(LPARAM lp) { return int(int16_t(HIWORD(uintptr_t(lp)))); }

// ---- Strings, resources ----------------------------------------------------------------
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using DWORD_PTR = uintptr_t;
using SHORT = int16_t;

// A resource named by number travels in a string pointer, as the resource calls expect.
inline LPCSTR MAKEINTRESOURCE(int id) { return reinterpret_cast<LPCSTR>(uintptr_t(WORD(id))); }
// True for any pointer value below 0x10000, which covers every MAKEINTRESOURCE result because its
// id is cut to a WORD.
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<uintptr_t>(p) >> 16) == 0; }
// Meaningful only when IS_INTRESOURCE holds; MAKEINTRESOURCE(-1) comes back as 65535, not -1.
inline int RESOURCE_ID(LPCSTR p) { return int(reinterpret_cast<uintptr_t>(p)); }

// ---- Messages ---------------------------------------------------------------------------
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
    uint64_t native;    // the layer's own tag for input that Qt still has to act on
};

struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // The order is height, width, y, x, the reverse of position then size, so fill this structure
    // by field name.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    int code;
};

// The tool-tip text request: the receiver fills szText, or lpszText (a string or a
// MAKEINTRESOURCE id looked up in hinst's string table).
struct TOOLTIPTEXT {
    NMHDR hdr;
    LPSTR lpszText;
    // Holds at most 79 characters and its terminator.
    char szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
using NMTTDISPINFO = TOOLTIPTEXT;

struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HWND hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};

struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
