#pragma once
// Movable memory blocks and the clipboard.

#include "platform/types.h"

#include <cstddef>

struct GlobalMemory;
using HGLOBAL = GlobalMemory*;
using HANDLE = void*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A block of memory; null when the size cannot be had. The contents start zeroed.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
std::size_t GlobalSize(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);

// Clipboard formats.
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_DIB = 8;

// The clipboard is opened by one window at a time; SetClipboardData takes ownership of
// the block or bitmap it is given. CF_TEXT is 8-bit text ended by a zero; text coming
// from other programs with bare line feeds is read with CR LF line ends. A CF_DIB block
// holds a BITMAPINFOHEADER followed by the 32-bit rows, bottom row first.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetOpenClipboardWindow();
