/*
 * Defines the numeric constants that the window layer and the program pass to each other: message
 * ids, style and flag bits, data indexes, command codes and dialog results. Message ids fall in
 * blocks by kind: window state from 0x20, keyboard from 0x200, dialogs, commands, timers,
 * scrolling and menus from 0x240, colour queries from 0x280, mouse from 0x300, MDI from 0x380 and
 * edit commands from 0x3C0, with WM_USER and WM_APP above them all. Many flag groups give their
 * default a value of zero, so such a name can be passed but never found with a bitwise test.
 * Several names share one value, either as plain synonyms or as two meanings of the same bit, so a
 * flag must be read within the set it belongs to.
 */
#pragma once
// Message ids, styles, flags and other constants of the window layer. The values are the
// layer's own, except the private range (WM_APP) and TTN_NEEDTEXT, which the program relies on.

#include "platform/types.h"

// ---- Window messages ----------------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
// Window-state, text, painting and notification messages run without gaps from 0x20 to 0x3A;
// nothing else is defined between WM_NULL and this block.
constexpr UINT WM_CREATE = 0x0020;
constexpr UINT WM_DESTROY = 0x0021;
constexpr UINT WM_MOVE = 0x0022;
constexpr UINT WM_SIZE = 0x0023;
constexpr UINT WM_ACTIVATE = 0x0024;
constexpr UINT WM_SETFOCUS = 0x0025;
constexpr UINT WM_KILLFOCUS = 0x0026;
constexpr UINT WM_ENABLE = 0x0027;
constexpr UINT WM_SETTEXT = 0x0028;
constexpr UINT WM_GETTEXT = 0x0029;
constexpr UINT WM_GETTEXTLENGTH = 0x002A;
constexpr UINT WM_PAINT = 0x002B;
constexpr UINT WM_CLOSE = 0x002C;
constexpr UINT WM_QUIT = 0x002D;
constexpr UINT WM_ERASEBKGND = 0x002E;
constexpr UINT WM_SHOWWINDOW = 0x002F;
constexpr UINT WM_SETCURSOR = 0x0030;
constexpr UINT WM_MOUSEACTIVATE = 0x0031;
constexpr UINT WM_GETMINMAXINFO = 0x0032;
constexpr UINT WM_DRAWITEM = 0x0033;
constexpr UINT WM_SETFONT = 0x0034;
constexpr UINT WM_GETFONT = 0x0035;
constexpr UINT WM_NOTIFY = 0x0036;
constexpr UINT WM_HELP = 0x0037;
constexpr UINT WM_CONTEXTMENU = 0x0038;
constexpr UINT WM_NCDESTROY = 0x0039;
// A dialog asks its focused control which keys it handles itself (wParam: the key).
constexpr UINT WM_GETDLGCODE = 0x003A;
// Each SYS message sits exactly 3 above its plain twin (WM_KEYDOWN 0x200, WM_SYSKEYDOWN 0x203;
// WM_CHAR 0x202, WM_SYSCHAR 0x205), so the six keyboard ids fill 0x200–0x205.
constexpr UINT WM_KEYDOWN = 0x0200;
constexpr UINT WM_KEYUP = 0x0201;
constexpr UINT WM_CHAR = 0x0202;
constexpr UINT WM_SYSKEYDOWN = 0x0203;
constexpr UINT WM_SYSKEYUP = 0x0204;
constexpr UINT WM_SYSCHAR = 0x0205;
constexpr UINT WM_INITDIALOG = 0x0240;
constexpr UINT WM_COMMAND = 0x0241;
constexpr UINT WM_SYSCOMMAND = 0x0242;
constexpr UINT WM_TIMER = 0x0243;
constexpr UINT WM_HSCROLL = 0x0244;
constexpr UINT WM_VSCROLL = 0x0245;
constexpr UINT WM_INITMENU = 0x0246;
constexpr UINT WM_INITMENUPOPUP = 0x0247;
constexpr UINT WM_MENUSELECT = 0x0248;
constexpr UINT WM_CTLCOLORMSGBOX = 0x0280;
constexpr UINT WM_CTLCOLOREDIT = 0x0281;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0282;
constexpr UINT WM_CTLCOLORBTN = 0x0283;
constexpr UINT WM_CTLCOLORDLG = 0x0284;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0285;
constexpr UINT WM_CTLCOLORSTATIC = 0x0286;
// WM_MOUSEFIRST and WM_MOUSELAST bracket 0x300–0x309, so one range test catches every mouse
// message here, the wheel included; a new mouse message must stay inside or move WM_MOUSELAST.
constexpr UINT WM_MOUSEFIRST = 0x0300;
constexpr UINT WM_MOUSEMOVE = 0x0300;
constexpr UINT WM_LBUTTONDOWN = 0x0301;
constexpr UINT WM_LBUTTONUP = 0x0302;
constexpr UINT WM_LBUTTONDBLCLK = 0x0303;
constexpr UINT WM_RBUTTONDOWN = 0x0304;
constexpr UINT WM_RBUTTONUP = 0x0305;
constexpr UINT WM_RBUTTONDBLCLK = 0x0306;
constexpr UINT WM_MBUTTONDOWN = 0x0307;
constexpr UINT WM_MBUTTONUP = 0x0308;
constexpr UINT WM_MOUSEWHEEL = 0x0309;
constexpr UINT WM_MOUSELAST = WM_MOUSEWHEEL;
constexpr UINT WM_MDICREATE = 0x0380;
constexpr UINT WM_MDIDESTROY = 0x0381;
constexpr UINT WM_MDIACTIVATE = 0x0382;
constexpr UINT WM_MDIRESTORE = 0x0383;
constexpr UINT WM_MDINEXT = 0x0384;
constexpr UINT WM_MDIMAXIMIZE = 0x0385;
constexpr UINT WM_MDITILE = 0x0386;
constexpr UINT WM_MDICASCADE = 0x0387;
constexpr UINT WM_MDIICONARRANGE = 0x0388;
constexpr UINT WM_MDIGETACTIVE = 0x0389;
constexpr UINT WM_MDISETMENU = 0x038A;
constexpr UINT WM_CUT = 0x03C0;
constexpr UINT WM_COPY = 0x03C1;
constexpr UINT WM_PASTE = 0x03C2;
constexpr UINT WM_CLEAR = 0x03C3;
constexpr UINT WM_UNDO = 0x03C4;
// WM_USER at 0x800 lies above every message id defined in this file.
constexpr UINT WM_USER = 0x0800;
// Held at 0x8000 because the program relies on this value, unlike the layer's own ids.
constexpr UINT WM_APP = 0x8000;

// ---- Key and mouse flags -----------------------------------------------------------------
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;
// HIWORD gives an unsigned 16-bit value and the SHORT cast makes it signed: a high word of 0xFF88
// becomes -120, one WHEEL_DELTA step in the negative direction.
inline SHORT GET_WHEEL_DELTA_WPARAM(WPARAM w) { return SHORT(HIWORD(w)); }

// Virtual keys. Letters and digits are their upper-case ASCII codes.
constexpr int VK_LBUTTON = 0x90;
constexpr int VK_RBUTTON = 0x91;
constexpr int VK_CANCEL = 0x92;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x93;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x94;
constexpr int VK_CONTROL = 0x95;
constexpr int VK_MENU = 0x96;
constexpr int VK_PAUSE = 0x97;
constexpr int VK_CAPITAL = 0x98;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x99;
constexpr int VK_NEXT = 0x9A;
constexpr int VK_END = 0x9B;
constexpr int VK_HOME = 0x9C;
constexpr int VK_LEFT = 0x9D;
constexpr int VK_UP = 0x9E;
constexpr int VK_RIGHT = 0x9F;
constexpr int VK_DOWN = 0xA0;
constexpr int VK_INSERT = 0xA1;
constexpr int VK_DELETE = 0xA2;
constexpr int VK_NUMPAD0 = 0xB0;
constexpr int VK_MULTIPLY = 0xA4;
constexpr int VK_ADD = 0xA5;
constexpr int VK_SUBTRACT = 0xA6;
constexpr int VK_DECIMAL = 0xA7;
constexpr int VK_DIVIDE = 0xA8;
// F1–F12 are contiguous from 0xC0, so VK_F1 + n - 1 is Fn: F5 is 0xC0 + 4 = 0xC4.
constexpr int VK_F1 = 0xC0;
constexpr int VK_F2 = 0xC1;
constexpr int VK_F3 = 0xC2;
constexpr int VK_F4 = 0xC3;
constexpr int VK_F5 = 0xC4;
constexpr int VK_F6 = 0xC5;
constexpr int VK_F7 = 0xC6;
constexpr int VK_F8 = 0xC7;
constexpr int VK_F9 = 0xC8;
constexpr int VK_F10 = 0xC9;
constexpr int VK_F11 = 0xCA;
constexpr int VK_F12 = 0xCB;

// ---- Window styles ----------------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_TABSTOP and WS_MAXIMIZEBOX share bit 0x00080000, so testing that bit alone cannot tell which
// one was meant.
constexpr DWORD WS_TABSTOP = 0x00080000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00080000;
// WS_GROUP and WS_MINIMIZEBOX share bit 0x00040000 in the same way.
constexpr DWORD WS_GROUP = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00040000;
constexpr DWORD WS_THICKFRAME = 0x00010000;
constexpr DWORD WS_SYSMENU = 0x00020000;
constexpr DWORD WS_HSCROLL = 0x00200000;
constexpr DWORD WS_VSCROLL = 0x00100000;
constexpr DWORD WS_DLGFRAME = 0x00800000;
constexpr DWORD WS_BORDER = 0x00400000;
// WS_CAPTION is two bits (0x00C00000); a caption test must compare (style & WS_CAPTION) ==
// WS_CAPTION, because a bare border already makes the masked value non-zero.
constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
constexpr DWORD WS_MAXIMIZE = 0x20000000;
constexpr DWORD WS_CLIPCHILDREN = 0x04000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x02000000;
constexpr DWORD WS_DISABLED = 0x10000000;
constexpr DWORD WS_VISIBLE = 0x08000000;
constexpr DWORD WS_MINIMIZE = 0x01000000;
constexpr DWORD WS_CHILD = 0x80000000;
constexpr DWORD WS_POPUP = 0x40000000;
// Evaluates to 0x00CF0000; since the minimize and maximize box bits equal WS_GROUP and WS_TABSTOP,
// this style carries those bits too.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000002;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000004;
constexpr DWORD WS_EX_MDICHILD = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000010;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000020;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000040;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000080;
constexpr DWORD WS_EX_STATICEDGE = 0x00000100;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0004;
constexpr UINT CS_OWNDC = 0x0008;
constexpr UINT CS_NOCLOSE = 0x0010;

// The most negative int, -2147483648, well outside any ordinary coordinate or size.
constexpr int CW_USEDEFAULT = int(0x80000000u);

// ---- Window data and class data indexes -------------------------------------------------
constexpr int GWL_WNDPROC = -1;
constexpr int GWL_HINSTANCE = -2;
constexpr int GWL_HWNDPARENT = -3;
constexpr int GWL_ID = -4;
constexpr int GWL_STYLE = -5;
constexpr int GWL_EXSTYLE = -6;
constexpr int GWL_USERDATA = -7;
constexpr int GWLP_WNDPROC = GWL_WNDPROC;
constexpr int GWLP_HINSTANCE = GWL_HINSTANCE;
constexpr int GWLP_ID = GWL_ID;
constexpr int GWLP_USERDATA = GWL_USERDATA;
constexpr int DWL_MSGRESULT = 0;
constexpr int DWLP_MSGRESULT = DWL_MSGRESULT;

// Class indexes reuse the window indexes' numbers (-1 is GWL_WNDPROC but GCL_MENUNAME), so an
// index means something only together with whether it addresses window or class data.
constexpr int GCL_MENUNAME = -1;
constexpr int GCL_HBRBACKGROUND = -2;
constexpr int GCL_HCURSOR = -3;
constexpr int GCL_HICON = -4;
constexpr int GCL_WNDPROC = -5;
constexpr int GCL_STYLE = -6;
constexpr int GCLP_HBRBACKGROUND = GCL_HBRBACKGROUND;
constexpr int GCLP_HCURSOR = GCL_HCURSOR;
constexpr int GCLP_HICON = GCL_HICON;

// ---- ShowWindow, SetWindowPos, PeekMessage, RedrawWindow -------------------------------
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
// HWND_TOP is the null handle, so a null insert-after window means the same as HWND_TOP; the other
// three are fixed integers cast to handles and are compared by value.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(intptr_t(1));
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(intptr_t(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(intptr_t(-2));

// PM_NOREMOVE is 0, the default when PM_REMOVE is absent; PM_NOYIELD is a separate bit that can be
// ORed with either.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// WM_SIZE types.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_SYSCOMMAND codes (the low four bits are free for the layer's use).
constexpr WPARAM SC_SIZE = 0x7010;
constexpr WPARAM SC_MOVE = 0x7020;
constexpr WPARAM SC_MINIMIZE = 0x7030;
constexpr WPARAM SC_MAXIMIZE = 0x7040;
constexpr WPARAM SC_NEXTWINDOW = 0x7050;
constexpr WPARAM SC_PREVWINDOW = 0x7060;
constexpr WPARAM SC_CLOSE = 0x7070;
constexpr WPARAM SC_RESTORE = 0x7080;

// Hit-test codes (the low word of WM_SETCURSOR's lParam).
constexpr int HTERROR = -2;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;

// WM_MOUSEACTIVATE answers.
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_NOACTIVATE = 2;

// ---- Scroll bars and scroll messages ------------------------------------------------------
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

// Each vertical code shares its value with its horizontal twin (SB_LINEUP and SB_LINELEFT are both
// 0), so one switch handles both scroll bars, and two twins cannot both be case labels in the same
// switch.
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_LEFT = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_RIGHT = 7;
constexpr WORD SB_ENDSCROLL = 8;

// ScrollWindowEx flags.
constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
// Evaluates to 0x17 and leaves out SIF_DISABLENOSCROLL (0x08), which has to be added by hand.
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// ---- Dialog results and command ids ------------------------------------------------------
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
// Negative, so it never equals any of the results 1–9 above.
constexpr int IDC_STATIC = -1;

// ---- Message boxes -----------------------------------------------------------------------
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000005;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000002;
constexpr UINT MB_RETRYCANCEL = 0x00000004;
// A style splits into buttons, icon and default button by mask: MB_YESNO | MB_ICONQUESTION |
// MB_DEFBUTTON2 is 0x132, giving 0x2, 0x30 and 0x100.
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
// 0x30 sets both the MB_ICONHAND and MB_ICONEXCLAMATION bits, so icons must be compared after
// masking with MB_ICONMASK, never tested as single bits.
constexpr UINT MB_ICONQUESTION = 0x00000030;
constexpr UINT MB_ICONEXCLAMATION = 0x00000020;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00004000;
constexpr UINT MB_TOPMOST = 0x00008000;

// ---- Menus ------------------------------------------------------------------------------
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000002;
// MFS_GRAYED and MFS_DISABLED both equal MF_GRAYED | MF_DISABLED, 0x3, so they cannot be told
// apart.
constexpr UINT MF_DISABLED = 0x00000001;
constexpr UINT MF_BITMAP = 0x00000040;
constexpr UINT MF_CHECKED = 0x00000004;
constexpr UINT MF_POPUP = 0x00000008;
constexpr UINT MF_MENUBARBREAK = 0x00000080;
constexpr UINT MF_MENUBREAK = 0x00000100;
constexpr UINT MF_HILITE = 0x00000200;
constexpr UINT MF_OWNERDRAW = 0x00000400;
constexpr UINT MF_BYPOSITION = 0x00000020;
constexpr UINT MF_SEPARATOR = 0x00000010;
constexpr UINT MF_DEFAULT = 0x00000800;
constexpr UINT MF_SYSMENU = 0x00001000;
// MF_HELP and MF_RIGHTJUSTIFY are one bit under two names.
constexpr UINT MF_HELP = 0x00002000;
constexpr UINT MF_RIGHTJUSTIFY = 0x00002000;
constexpr UINT MF_MOUSESELECT = 0x00004000;
// 0x8000 is above every other MF_ bit here, so it can share a MenuItemTemplate's flags field with
// them.
constexpr UINT MF_END = 0x00008000;     // last item of a level in a menu table
constexpr UINT MFS_GRAYED = MF_GRAYED | MF_DISABLED;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_ENABLED = MF_ENABLED;

// The zero values are the defaults of three separate groups: button (bit 0x1), horizontal
// alignment (0x2, 0x4) and vertical alignment (0x8, 0x10); take one value from each.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0001;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0002;
constexpr UINT TPM_RIGHTALIGN = 0x0004;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0008;
constexpr UINT TPM_BOTTOMALIGN = 0x0010;
constexpr UINT TPM_NONOTIFY = 0x0020;
constexpr UINT TPM_RETURNCMD = 0x0040;

// Accelerator flags.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

// ---- MDI ----------------------------------------------------------------------------------
constexpr UINT MDITILE_VERTICAL = 0x0000;
constexpr UINT MDITILE_HORIZONTAL = 0x0001;
constexpr UINT MDITILE_SKIPDISABLED = 0x0002;
constexpr UINT MDIS_ALLCHILDSTYLES = 0x0001;

// ---- Help ---------------------------------------------------------------------------------
constexpr int HELPINFO_WINDOW = 1;
constexpr int HELPINFO_MENUITEM = 2;

// ---- Timers -------------------------------------------------------------------------------
constexpr UINT USER_TIMER_MINIMUM = 10;
