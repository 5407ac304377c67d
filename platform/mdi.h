#pragma once
// The multiple-document interface: the "MDICLIENT" class inside a frame, its children, and the
// frame's and children's default procedures.

#include "platform/window.h"

// Passed as the lpCreateParams of the "MDICLIENT" window.
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu;      // the popup that lists the children (may be nullptr)
    UINT idFirstChild;      // the command id of the first child in that list
};

// lParam of WM_MDICREATE.
struct MDICREATESTRUCT {
    LPCSTR szClass;
    LPCSTR szTitle;
    HINSTANCE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;
};

// The child is created, activated and visible. CW_USEDEFAULT places it at the next cascade slot.
HWND CreateMDIWindow(LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                     int width, int height, HWND mdi_client, HINSTANCE instance, LPARAM lParam);

// Ids of the Window-menu entries (idFirstChild + n) activate a child; WM_CLOSE destroys the frame.
LRESULT DefFrameProc(HWND frame, HWND mdi_client, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes the active child, Ctrl+F6 / Ctrl+Tab (with Shift: backwards) activate the next.
BOOL TranslateMDISysAccel(HWND mdi_client, const MSG* msg);

UINT ArrangeIconicWindows(HWND mdi_client);
WORD CascadeWindows(HWND parent, UINT how, const RECT* rect, UINT count, const HWND* kids);
WORD TileWindows(HWND parent, UINT how, const RECT* rect, UINT count, const HWND* kids);
