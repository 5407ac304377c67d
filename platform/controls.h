/*
 * Declares what programs use to talk to the system control classes: the class names, the style
 * bits given at creation, the message numbers, the notification codes and the structures passed by
 * pointer in messages. Messages for each family sit in their own range from 0x1000 up (Static at
 * 0x1000, Button at 0x1010, Edit at 0x1020 and so on), so one number names one message of one
 * family. The older controls report to the parent with WORD codes. Up-down, header and tooltip
 * notifications are negative int codes that go with a structure beginning with NMHDR. A few free
 * functions cover scroll bars and building toolbars and status bars.
 */
#pragma once
// The system control classes: "Static", "Button", "Edit", "ComboBox", "ListBox", "Scrollbar",
// "msctls_progress32", "msctls_trackbar32", "msctls_updown32", "SysHeader32",
// "ToolbarWindow32", "msctls_statusbar32" and "tooltips_class32"; their styles, messages and
// notifications.

#include "platform/window.h"

// ---- Class names ---------------------------------------------------------------------------
inline constexpr const char WC_STATIC[] = "Static";
// Each name is the key that register_control_classes registers a class under, and
// fit_control_after_create compares a window's class_name against it, so one spelling serves both.
inline constexpr const char WC_BUTTON[] = "Button";
inline constexpr const char WC_EDIT[] = "Edit";
inline constexpr const char WC_COMBOBOX[] = "ComboBox";
inline constexpr const char WC_LISTBOX[] = "ListBox";
inline constexpr const char WC_SCROLLBAR[] = "Scrollbar";
inline constexpr const char PROGRESS_CLASS[] = "msctls_progress32";
inline constexpr const char TRACKBAR_CLASS[] = "msctls_trackbar32";
inline constexpr const char UPDOWN_CLASS[] = "msctls_updown32";
inline constexpr const char WC_HEADER[] = "SysHeader32";
inline constexpr const char TOOLBARCLASSNAME[] = "ToolbarWindow32";
inline constexpr const char STATUSCLASSNAME[] = "msctls_statusbar32";
inline constexpr const char TOOLTIPS_CLASS[] = "tooltips_class32";

// Its body is empty; the classes exist once register_control_classes has run.
void InitCommonControls();

// ---- Static ---------------------------------------------------------------------------------
constexpr DWORD SS_LEFT = 0x0000;
// The values 0x00 to 0x0B are one kind held in the low four bits and read with SS_TYPEMASK, not
// flags; SS_CENTER|SS_NOTIFY is 0x21, and 0x21 & SS_TYPEMASK gives 1, a centred text.
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_BLACKRECT = 0x0004;
constexpr DWORD SS_GRAYRECT = 0x0005;
constexpr DWORD SS_WHITERECT = 0x0006;
constexpr DWORD SS_BLACKFRAME = 0x0007;
constexpr DWORD SS_SIMPLE = 0x0008;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0009;
constexpr DWORD SS_BITMAP = 0x000A;
constexpr DWORD SS_ETCHEDFRAME = 0x000B;
constexpr DWORD SS_TYPEMASK = 0x000F;
constexpr DWORD SS_NOPREFIX = 0x0010;
constexpr DWORD SS_NOTIFY = 0x0020;
constexpr DWORD SS_CENTERIMAGE = 0x0040;
constexpr DWORD SS_SUNKEN = 0x0080;

// The IMAGE_ values are WPARAM-typed and name the kind of image; they are separate from the bitmap
// and icon style types.
constexpr UINT STM_SETICON = 0x1000;
constexpr UINT STM_GETICON = 0x1001;
constexpr UINT STM_SETIMAGE = 0x1002;
constexpr UINT STM_GETIMAGE = 0x1003;
constexpr WPARAM IMAGE_BITMAP = 0;
constexpr WPARAM IMAGE_ICON = 1;
constexpr WPARAM IMAGE_CURSOR = 2;
// STN_CLICKED and BN_CLICKED are both 0, so a parent tells a static's click from a button's by the
// id of the control that sent it.
constexpr WORD STN_CLICKED = 0;

// ---- Button --------------------------------------------------------------------------------
constexpr DWORD BS_PUSHBUTTON = 0x0000;
// The button kinds 0 to 9 are one value under BS_TYPEMASK. BS_CENTER is BS_LEFT|BS_RIGHT (0x300),
// so alignment is a two-bit field: test (style & BS_CENTER) == BS_CENTER before BS_LEFT or
// BS_RIGHT alone, since both of those are set in it.
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0008;
constexpr DWORD BS_OWNERDRAW = 0x0009;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_LEFTTEXT = 0x0020;
constexpr DWORD BS_ICON = 0x0040;
constexpr DWORD BS_BITMAP = 0x0080;
constexpr DWORD BS_LEFT = 0x0100;
constexpr DWORD BS_RIGHT = 0x0200;
constexpr DWORD BS_CENTER = 0x0300;
constexpr DWORD BS_MULTILINE = 0x0400;
constexpr DWORD BS_FLAT = 0x0800;

constexpr UINT BM_GETCHECK = 0x1010;
constexpr UINT BM_SETCHECK = 0x1011;
constexpr UINT BM_GETSTATE = 0x1012;
constexpr UINT BM_SETSTATE = 0x1013;
constexpr UINT BM_SETSTYLE = 0x1014;
constexpr UINT BM_CLICK = 0x1015;
constexpr UINT BM_GETIMAGE = 0x1016;
constexpr UINT BM_SETIMAGE = 0x1017;
// Unchecked, checked and indeterminate are three values of one check state, while BST_PUSHED and
// BST_FOCUS are bits of their own that can be ORed onto it: checked and pushed is 1|4 = 5.
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr UINT BST_INDETERMINATE = 2;
constexpr UINT BST_PUSHED = 4;
constexpr UINT BST_FOCUS = 8;
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_DOUBLECLICKED = 5;
constexpr WORD BN_SETFOCUS = 6;
constexpr WORD BN_KILLFOCUS = 7;

// Owner-drawn buttons: WM_DRAWITEM(id, DRAWITEMSTRUCT*) to the parent.
constexpr UINT ODT_BUTTON = 4;
// ODA_ values say why the item is drawn and go in itemAction; ODS_ bits describe it and go in
// itemState, so 0x0011 there is selected and focused.
constexpr UINT ODA_DRAWENTIRE = 1;
constexpr UINT ODA_SELECT = 2;
constexpr UINT ODA_FOCUS = 4;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;
// A button drawn by its owner has CtlType set to ODT_BUTTON; rcItem is the area to paint and hDC
// the surface to paint it on.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    uintptr_t itemData;
};

// ---- Edit -----------------------------------------------------------------------------------
constexpr DWORD ES_LEFT = 0x0000;
// ES_LEFT, ES_CENTER and ES_RIGHT are one value in the low two bits with no mask of their own,
// read as style & 3; the bits from ES_MULTILINE up are independent flags.
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr UINT EM_GETSEL = 0x1020;
constexpr UINT EM_SETSEL = 0x1021;
constexpr UINT EM_GETMODIFY = 0x1022;
constexpr UINT EM_SETMODIFY = 0x1023;
constexpr UINT EM_GETLINECOUNT = 0x1024;
constexpr UINT EM_REPLACESEL = 0x1025;
constexpr UINT EM_GETLINE = 0x1026;
constexpr UINT EM_LIMITTEXT = 0x1027;
// EM_SETLIMITTEXT is the same number as EM_LIMITTEXT, so a switch over messages can carry only one
// of the two as a case label.
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_GETLIMITTEXT = 0x1028;
constexpr UINT EM_CANUNDO = 0x1029;
constexpr UINT EM_UNDO = 0x102A;
constexpr UINT EM_SETREADONLY = 0x102B;
constexpr UINT EM_SCROLLCARET = 0x102C;
constexpr UINT EM_LINEINDEX = 0x102D;
constexpr UINT EM_LINELENGTH = 0x102E;
constexpr UINT EM_LINEFROMCHAR = 0x102F;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;

// ---- ComboBox --------------------------------------------------------------------------------
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;

constexpr UINT CB_GETEDITSEL = 0x1040;
constexpr UINT CB_LIMITTEXT = 0x1041;
constexpr UINT CB_SETEDITSEL = 0x1042;
constexpr UINT CB_ADDSTRING = 0x1043;
constexpr UINT CB_DELETESTRING = 0x1044;
constexpr UINT CB_GETCOUNT = 0x1045;
constexpr UINT CB_GETCURSEL = 0x1046;
constexpr UINT CB_GETLBTEXT = 0x1047;
constexpr UINT CB_GETLBTEXTLEN = 0x1048;
constexpr UINT CB_INSERTSTRING = 0x1049;
constexpr UINT CB_RESETCONTENT = 0x104A;
constexpr UINT CB_FINDSTRING = 0x104B;
constexpr UINT CB_FINDSTRINGEXACT = 0x104C;
constexpr UINT CB_SELECTSTRING = 0x104D;
constexpr UINT CB_SETCURSEL = 0x104E;
constexpr UINT CB_SHOWDROPDOWN = 0x104F;
constexpr UINT CB_GETITEMDATA = 0x1050;
constexpr UINT CB_SETITEMDATA = 0x1051;
constexpr UINT CB_GETDROPPEDSTATE = 0x1052;
// The error answers are negative, so they cannot be mistaken for an item index, which is 0 or
// more.
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;

// ---- ListBox --------------------------------------------------------------------------------
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOREDRAW = 0x0004;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
// LBS_STANDARD also carries the window styles WS_VSCROLL and WS_BORDER, so it sets bits beyond the
// list box's own.
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

constexpr UINT LB_ADDSTRING = 0x1060;
constexpr UINT LB_INSERTSTRING = 0x1061;
constexpr UINT LB_DELETESTRING = 0x1062;
constexpr UINT LB_RESETCONTENT = 0x1063;
constexpr UINT LB_SETSEL = 0x1064;
constexpr UINT LB_SETCURSEL = 0x1065;
constexpr UINT LB_GETSEL = 0x1066;
constexpr UINT LB_GETCURSEL = 0x1067;
constexpr UINT LB_GETTEXT = 0x1068;
constexpr UINT LB_GETTEXTLEN = 0x1069;
constexpr UINT LB_GETCOUNT = 0x106A;
constexpr UINT LB_SELECTSTRING = 0x106B;
constexpr UINT LB_GETTOPINDEX = 0x106C;
constexpr UINT LB_FINDSTRING = 0x106D;
constexpr UINT LB_FINDSTRINGEXACT = 0x106E;
constexpr UINT LB_GETSELCOUNT = 0x106F;
constexpr UINT LB_GETSELITEMS = 0x1070;
constexpr UINT LB_SETTOPINDEX = 0x1071;
constexpr UINT LB_GETITEMDATA = 0x1072;
constexpr UINT LB_SETITEMDATA = 0x1073;
// As with the combo box, the negative answers stay apart from real indices and counts.
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// ---- Scrollbar -------------------------------------------------------------------------------
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;
constexpr UINT SBM_SETPOS = 0x1080;
constexpr UINT SBM_GETPOS = 0x1081;
constexpr UINT SBM_SETRANGE = 0x1082;
constexpr UINT SBM_GETRANGE = 0x1083;
constexpr UINT SBM_SETRANGEREDRAW = 0x1084;
constexpr UINT SBM_SETSCROLLINFO = 0x1085;
constexpr UINT SBM_GETSCROLLINFO = 0x1086;
constexpr UINT SBM_ENABLE_ARROWS = 0x1087;

// SB_CTL: the scroll bar control itself; SB_HORZ / SB_VERT: a window's own bars (WS_HSCROLL,
// WS_VSCROLL). The bar does not move by itself: the program sets the position.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
constexpr UINT ESB_ENABLE_BOTH = 0;
constexpr UINT ESB_DISABLE_BOTH = 3;

// ---- Progress bar ----------------------------------------------------------------------------
constexpr DWORD PBS_SMOOTH = 0x01;
constexpr UINT PBM_SETRANGE = 0x10A0;     // lParam = MAKELPARAM(min, max); answers the old range
constexpr UINT PBM_SETPOS = 0x10A1;
constexpr UINT PBM_DELTAPOS = 0x10A2;
constexpr UINT PBM_SETSTEP = 0x10A3;
constexpr UINT PBM_STEPIT = 0x10A4;       // wraps to the minimum past the maximum
// MAKELPARAM packs two 16-bit halves, so PBM_SETRANGE cannot hold a bound such as 70000;
// PBM_SETRANGE32 exists for ranges of that size.
constexpr UINT PBM_SETRANGE32 = 0x10A5;
constexpr UINT PBM_GETRANGE = 0x10A6;
constexpr UINT PBM_GETPOS = 0x10A7;
constexpr UINT PBM_SETBARCOLOR = 0x10A8;

// ---- Trackbar -------------------------------------------------------------------------------
constexpr DWORD TBS_AUTOTICKS = 0x0001;
// TBS_HORZ and TBS_BOTTOM are 0, and TBS_LEFT shares its bit with TBS_TOP, so that bit means ticks
// on top for a horizontal bar and on the left for a vertical one; read it together with TBS_VERT,
// as in TBS_VERT|TBS_LEFT = 6.
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTTOM = 0x0000;
constexpr DWORD TBS_LEFT = 0x0004;
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;
constexpr DWORD TBS_ENABLESELRANGE = 0x0020;
constexpr DWORD TBS_FIXEDLENGTH = 0x0040;
constexpr DWORD TBS_NOTHUMB = 0x0080;
constexpr UINT TBM_GETPOS = 0x10C0;
constexpr UINT TBM_GETRANGEMIN = 0x10C1;
constexpr UINT TBM_GETRANGEMAX = 0x10C2;
constexpr UINT TBM_SETTIC = 0x10C3;
constexpr UINT TBM_SETPOS = 0x10C4;       // wParam = redraw; sends no notification
// Here the low half is the minimum; UDM_SETRANGE packs the same two numbers the other way round,
// max first.
constexpr UINT TBM_SETRANGE = 0x10C5;     // lParam = MAKELPARAM(min, max)
constexpr UINT TBM_SETRANGEMIN = 0x10C6;
constexpr UINT TBM_SETRANGEMAX = 0x10C7;
constexpr UINT TBM_SETPAGESIZE = 0x10C8;
constexpr UINT TBM_GETPAGESIZE = 0x10C9;
constexpr UINT TBM_SETLINESIZE = 0x10CA;
constexpr UINT TBM_SETTHUMBLENGTH = 0x10CB;
constexpr UINT TBM_SETTICFREQ = 0x10CC;
// WM_HSCROLL / WM_VSCROLL codes from a trackbar (LOWORD wParam; HIWORD the position for the
// thumb codes; lParam the trackbar).
constexpr WORD TB_LINEUP = 0;
constexpr WORD TB_LINEDOWN = 1;
constexpr WORD TB_PAGEUP = 2;
constexpr WORD TB_PAGEDOWN = 3;
constexpr WORD TB_THUMBPOSITION = 4;
constexpr WORD TB_THUMBTRACK = 5;
constexpr WORD TB_TOP = 6;
constexpr WORD TB_BOTTOM = 7;
constexpr WORD TB_ENDTRACK = 8;

// ---- Up-down -------------------------------------------------------------------------------
constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
// The order is the reverse of TBM_SETRANGE: for a 0 to 100 up-down the low half holds 100 and the
// high half 0.
constexpr UINT UDM_SETRANGE = 0x10E0;     // lParam = MAKELPARAM(max, min)
constexpr UINT UDM_GETRANGE = 0x10E1;
constexpr UINT UDM_SETPOS = 0x10E2;       // lParam = MAKELPARAM(pos, 0)
constexpr UINT UDM_GETPOS = 0x10E3;       // HIWORD nonzero when the buddy's text is no number
constexpr UINT UDM_SETBUDDY = 0x10E4;
constexpr UINT UDM_GETBUDDY = 0x10E5;
constexpr UINT UDM_SETRANGE32 = 0x10E6;
constexpr UINT UDM_GETRANGE32 = 0x10E7;
constexpr UINT UDM_SETPOS32 = 0x10E8;
constexpr UINT UDM_GETPOS32 = 0x10E9;
constexpr int UDN_DELTAPOS = -722;
// NMHDR comes first, so the parent can read the code through an NMHDR pointer and only then treat
// it as an NMUPDOWN.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};

// ---- Header ---------------------------------------------------------------------------------
constexpr DWORD HDS_HORZ = 0x0000;
constexpr DWORD HDS_BUTTONS = 0x0002;
constexpr DWORD HDS_HIDDEN = 0x0008;
constexpr DWORD HDS_FULLDRAG = 0x0080;

constexpr UINT HDI_WIDTH = 0x0001;
// Width and height share one mask bit because cxy holds whichever of the two the header runs
// along.
constexpr UINT HDI_HEIGHT = HDI_WIDTH;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr UINT HDI_BITMAP = 0x0010;
constexpr UINT HDI_ORDER = 0x0080;

// Justification is the low two bits under HDF_JUSTIFYMASK, and HDF_LEFT is 0, so a left-aligned
// item is found by (fmt & HDF_JUSTIFYMASK) == HDF_LEFT; testing fmt & HDF_LEFT is always 0.
constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr int HDF_OWNERDRAW = 0x0100;
constexpr int HDF_STRING = 0x0200;
constexpr int HDF_BITMAP = 0x0400;

// The HDI_ bits in mask name which of the fields that follow a call uses; fmt takes HDF_ values
// and iOrder goes with HDI_ORDER.
struct HDITEM {
    UINT mask;
    int cxy;
    LPSTR pszText;
    HBITMAP hbm;
    int cchTextMax;
    int fmt;
    LPARAM lParam;
    int iImage;
    int iOrder;
};

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
// Pairs a rectangle with a WINDOWPOS, the two pointers an HDM_LAYOUT call works with.
struct HDLAYOUT {
    RECT* prc;
    WINDOWPOS* pwpos;
};

// Starts with NMHDR like NMUPDOWN, so any header notification can be read first through its
// header; pitem points to an HDITEM.
struct NMHEADER {
    NMHDR hdr;
    int iItem;
    int iButton;    // 0 left, 1 right, 2 middle
    HDITEM* pitem;
};

constexpr UINT HDM_GETITEMCOUNT = 0x1100;
constexpr UINT HDM_INSERTITEM = 0x1101;    // wParam = index, lParam = HDITEM*; answers the index
constexpr UINT HDM_DELETEITEM = 0x1102;
constexpr UINT HDM_GETITEM = 0x1103;
constexpr UINT HDM_SETITEM = 0x1104;       // sends HDN_ITEMCHANGING / HDN_ITEMCHANGED
constexpr UINT HDM_LAYOUT = 0x1105;
constexpr UINT HDM_HITTEST = 0x1106;
constexpr UINT HDM_GETITEMRECT = 0x1107;

// Header notifications (WM_NOTIFY, lParam = NMHEADER*).
constexpr int HDN_ITEMCHANGING = -300;
constexpr int HDN_ITEMCHANGED = -301;
constexpr int HDN_ITEMCLICK = -302;
constexpr int HDN_ITEMDBLCLICK = -303;
constexpr int HDN_DIVIDERDBLCLICK = -305;
constexpr int HDN_BEGINTRACK = -306;       // answer TRUE to refuse the drag
constexpr int HDN_ENDTRACK = -307;
constexpr int HDN_TRACK = -308;

// ---- Tool tips ------------------------------------------------------------------------------
constexpr int TTN_FIRST = -520;
// TTN_FIRST, TTN_NEEDTEXT and TTN_GETDISPINFO are one number under three names, so a switch can
// use only one of them.
constexpr int TTN_NEEDTEXT = -520;
constexpr int TTN_GETDISPINFO = TTN_NEEDTEXT;
constexpr int TTN_SHOW = -521;
constexpr int TTN_POP = -522;
constexpr UINT TTF_IDISHWND = 0x0001;
constexpr DWORD TTS_ALWAYSTIP = 0x01;

// ---- Toolbar -------------------------------------------------------------------------------
constexpr DWORD TBSTYLE_BUTTON = 0x0000;
constexpr DWORD TBSTYLE_SEP = 0x0001;
constexpr DWORD TBSTYLE_CHECK = 0x0002;
constexpr DWORD TBSTYLE_GROUP = 0x0004;
constexpr DWORD TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_ALTDRAG = 0x0400;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
// CCS_BOTTOM (3) is CCS_TOP|CCS_NOMOVEY, so style & CCS_TOP also holds for a bottom bar; compare
// (style & 3) instead. fit_control_after_create autosizes a toolbar only when CCS_NOPARENTALIGN is
// absent.
constexpr DWORD CCS_TOP = 0x0001;
constexpr DWORD CCS_NOMOVEY = 0x0002;
constexpr DWORD CCS_BOTTOM = 0x0003;
constexpr DWORD CCS_NORESIZE = 0x0004;
constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
constexpr DWORD CCS_ADJUSTABLE = 0x0020;
constexpr DWORD CCS_NODIVIDER = 0x0040;
constexpr DWORD SBARS_SIZEGRIP = 0x0100;

// These bits are ORed into the BYTE fsState, so a button that is enabled and checked has 0x05.
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr BYTE TBSTATE_WRAP = 0x20;

// idCommand is the id a click sends to the parent in WM_COMMAND; iBitmap picks an image from the
// strip added for the toolbar.
struct TBBUTTON {
    int iBitmap;       // image index in the strip
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[6];
    DWORD_PTR dwData;
    INT_PTR iString;
};

struct TBADDBITMAP {
    HINSTANCE hInst;   // nullptr: nID is an HBITMAP
    UINT_PTR nID;
};

constexpr UINT TB_ENABLEBUTTON = 0x1120;   // wParam = command id, lParam = MAKELONG(enable, 0)
constexpr UINT TB_CHECKBUTTON = 0x1121;
constexpr UINT TB_PRESSBUTTON = 0x1122;
constexpr UINT TB_HIDEBUTTON = 0x1123;
constexpr UINT TB_INDETERMINATE = 0x1124;
constexpr UINT TB_ISBUTTONENABLED = 0x1125;
constexpr UINT TB_ISBUTTONCHECKED = 0x1126;
constexpr UINT TB_ISBUTTONPRESSED = 0x1127;
constexpr UINT TB_SETSTATE = 0x1128;
constexpr UINT TB_GETSTATE = 0x1129;
constexpr UINT TB_ADDBITMAP = 0x112A;
constexpr UINT TB_ADDBUTTONS = 0x112B;     // wParam = count, lParam = TBBUTTON*
constexpr UINT TB_INSERTBUTTON = 0x112C;
constexpr UINT TB_DELETEBUTTON = 0x112D;
constexpr UINT TB_GETBUTTON = 0x112E;
constexpr UINT TB_BUTTONCOUNT = 0x112F;
constexpr UINT TB_COMMANDTOINDEX = 0x1130;
constexpr UINT TB_BUTTONSTRUCTSIZE = 0x1131;
constexpr UINT TB_SETBUTTONSIZE = 0x1132;
constexpr UINT TB_SETBITMAPSIZE = 0x1133;
constexpr UINT TB_AUTOSIZE = 0x1134;
constexpr UINT TB_GETTOOLTIPS = 0x1135;
constexpr UINT TB_GETITEMRECT = 0x1136;
constexpr UINT TB_GETRECT = 0x1137;
constexpr UINT TB_REPLACEBITMAP = 0x1138;  // lParam = TBREPLACEBITMAP*

// The strip added as (hInstOld, nIDOld) gives way to nButtons images of (hInstNew, nIDNew);
// the buttons keep their image numbers and show the new images.
struct TBREPLACEBITMAP {
    HINSTANCE hInstOld;
    UINT_PTR nIDOld;
    HINSTANCE hInstNew;
    UINT_PTR nIDNew;
    int nButtons;
};

// Builds a toolbar of 'count' buttons whose images are cut from the strip 'bitmap_id' of
// 'bitmaps' images of bitmap_dx x bitmap_dy pixels (instance nullptr: bitmap_id is an HBITMAP).
// Clicks send WM_COMMAND(id) to parent; TBSTYLE_TOOLTIPS asks parent with TTN_NEEDTEXT.
HWND CreateToolbarEx(HWND parent, DWORD style, UINT id, int bitmaps, HINSTANCE instance,
                     UINT_PTR bitmap_id, const TBBUTTON* buttons, int count, int button_dx,
                     int button_dy, int bitmap_dx, int bitmap_dy, UINT struct_size);

// ---- Status bar ------------------------------------------------------------------------------
constexpr UINT SB_SETTEXT = 0x1140;        // wParam = part | flags, lParam = text
constexpr UINT SB_GETTEXT = 0x1141;
constexpr UINT SB_GETTEXTLENGTH = 0x1142;
constexpr UINT SB_SETPARTS = 0x1143;       // wParam = count, lParam = int* right edges (-1: to the end)
constexpr UINT SB_GETPARTS = 0x1144;
constexpr UINT SB_SIMPLE = 0x1145;
constexpr UINT SB_GETRECT = 0x1146;
// These flags go into the same wParam as the part number of SB_SETTEXT, so part numbers must stay
// below 0x100 to keep clear of them: part 2 without borders is 0x102.
constexpr WPARAM SBT_NOBORDERS = 0x0100;
constexpr WPARAM SBT_POPOUT = 0x0200;
HWND CreateStatusWindow(LONG style, LPCSTR text, HWND parent, UINT id);
