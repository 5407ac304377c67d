#pragma once
// Windows, classes, procedures, the message queue and loop, timers, focus and capture.

#include "platform/messages.h"

// ---- Classes and windows -------------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR class_name, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR class_name, WNDCLASS* wc);
LONG_PTR GetClassLongPtr(HWND hwnd, int index);
LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG_PTR GetClassLong(HWND hwnd, int index) { return GetClassLongPtr(hwnd, index); }
inline LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value) { return SetClassLongPtr(hwnd, index, value); }
int GetClassName(HWND hwnd, LPSTR buffer, int size);

// The window exists and its WM_CREATE has run when this returns (nullptr when WM_CREATE
// answered -1). For a child, hMenu carries the control id.
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu,
                    HINSTANCE instance, LPVOID param);
inline HWND CreateWindow(LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                         int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                         LPVOID param)
{
    return CreateWindowEx(0, class_name, window_name, style, x, y, width, height, parent, menu,
                          instance, param);
}
// Synchronous: WM_KILLFOCUS to a focused descendant, WM_DESTROY to the window and then to its
// descendants. The handle stays safe to pass anywhere afterwards; IsWindow says FALSE.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls a procedure read with GetWindowLongPtr(GWL_WNDPROC); 0 without a call on a dead handle.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
inline LONG_PTR GetWindowLong(HWND hwnd, int index) { return GetWindowLongPtr(hwnd, index); }
inline LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) { return SetWindowLongPtr(hwnd, index, value); }

// ---- Text ----------------------------------------------------------------------------------
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);
BOOL SetWindowText(HWND hwnd, LPCSTR text);

// ---- Tree ----------------------------------------------------------------------------------
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND new_parent);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);
HWND GetAncestorTopLevel(HWND hwnd);
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND hwnd, UINT relation);
// Every descendant, depth first, from a snapshot taken first; windows destroyed by the callback
// are skipped. Stops when the callback answers 0.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
// A child of parent (nullptr: a top-level window) after child_after, by class and window name
// (either may be nullptr).
HWND FindWindowEx(HWND parent, HWND child_after, LPCSTR class_name, LPCSTR window_name);

// ---- Geometry and state --------------------------------------------------------------------
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);    // screen coordinates, outer rectangle
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL BringWindowToTop(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);

// ---- Painting ------------------------------------------------------------------------------
// The update region collects what is invalid until WM_PAINT's BeginPaint takes it; erase asks
// for WM_ERASEBKGND first. Validating cancels the paint of what it covers.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN region);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Sends WM_PAINT now when the update region is not empty; otherwise does nothing.
BOOL UpdateWindow(HWND hwnd);
// Moves the client's pixels; the uncovered part becomes invalid. Without a scroll rectangle the
// child windows move too.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
// The same under flags SW_SCROLLCHILDREN, SW_INVALIDATE, SW_ERASE; the uncovered part is given
// in update and update_rect (either may be null). Answers the kind of that region, or ERROR.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   RECT* update_rect, UINT flags);

// ---- Messages ------------------------------------------------------------------------------
// A direct call of the window's procedure chain; 0 for a dead handle.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queued; delivered by the next GetMessage/PeekMessage, in whichever loop runs (also the
// nested loop of a modal dialog). A null hwnd posts a thread message.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exit_code);
// 1 for a message, 0 for WM_QUIT. Runs Qt's event processing while the queue is empty.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max);
// Runs Qt's pending events (input, paint, timers) without waiting, then looks at the queue.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL WaitMessage();
// The exit code given to PostQuitMessage (the wParam of WM_QUIT).
int quit_exit_code();

// ---- Timers --------------------------------------------------------------------------------
// WM_TIMER (wParam = id) is posted; never more than one is waiting per timer.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- Focus, capture, keyboard --------------------------------------------------------------
// The focus is the layer's own state: WM_KILLFOCUS goes to the old window and WM_SETFOCUS to
// the new one, synchronously, before this returns.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// The high bit is set while the key is down, as it was for the message being handled.
SHORT GetKeyState(int virtual_key);
SHORT GetAsyncKeyState(int virtual_key);
BOOL GetCursorPos(POINT* point);

// ---- Rectangles ----------------------------------------------------------------------------
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL CopyRect(RECT* out, const RECT* in);
