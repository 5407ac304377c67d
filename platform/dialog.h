#pragma once
// Dialogs built from templates held as tables in code, modal and modeless; message boxes.

#include "platform/window.h"

#include <vector>

// One control of a template. Positions and sizes are in dialog units.
struct DialogItem {
    LPCSTR class_name;     // "Button", "Edit", "Static", "ComboBox", "ListBox", "Scrollbar",
                           // "msctls_progress32", ... or a registered class
    LPCSTR text;           // window text; for SS_BITMAP / SS_ICON statics the image's name
    int id;
    DWORD style;           // WS_CHILD | WS_VISIBLE are added
    DWORD ex_style;
    short x;
    short y;
    short cx;
    short cy;
};

// A dialog template. resources/ holds the program's templates as tables of these and registers
// them at start-up; DialogBoxParam and CreateDialogParam find them by name or by number.
struct DialogTemplate {
    LPCSTR name;           // the template's resource name (nullptr when only numbered)
    int number;            // its resource number (0 when only named)
    LPCSTR caption;
    DWORD style;           // WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME ...
    DWORD ex_style;
    short x;
    short y;
    short cx;
    short cy;
    LPCSTR font_name;      // nullptr: the layer's dialog font
    int font_points;
    const DialogItem* items;
    int item_count;
};

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_LOCALEDIT = 0x0004;
constexpr DWORD DS_SETFONT = 0x0008;
constexpr DWORD DS_MODALFRAME = 0x0010;
constexpr DWORD DS_NOIDLEMSG = 0x0020;
constexpr DWORD DS_SETFOREGROUND = 0x0040;
constexpr DWORD DS_3DLOOK = 0x0080;
constexpr DWORD DS_CENTER = 0x0100;
constexpr DWORD DS_CONTEXTHELP = 0x0200;

// DM_GETDEFID answers carry this in the high word.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x5344;

// WM_GETDLGCODE answers: the control takes every key itself, before the dialog's keys.
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;

void register_dialog_template(const DialogTemplate* tpl);
// By name, or by number when name is a MAKEINTRESOURCE value; nullptr when unknown.
const DialogTemplate* find_dialog_template(LPCSTR name);
// Every registered template, each once, in no particular order.
std::vector<const DialogTemplate*> registered_dialog_templates();

// Modal: WM_INITDIALOG (wParam = the first tab-stop control, lParam = init), then a nested loop of
// the program's own kind (posted messages, timers and painting go on; no accelerators) until
// EndDialog. The owner's top-level window is disabled meanwhile, and input to every other window
// of the program waits (the dialog is application-modal). Returns the EndDialog value, or -1 when
// the template is unknown. EndDialog inside WM_INITDIALOG ends it before it shows. The focus goes
// back afterwards to the window that had it.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR tpl, HWND owner, DLGPROC proc, LPARAM init);
inline INT_PTR DialogBox(HINSTANCE instance, LPCSTR tpl, HWND owner, DLGPROC proc)
{
    return DialogBoxParam(instance, tpl, owner, proc, 0);
}
// From a template given directly rather than by name.
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tpl, HWND owner,
                               DLGPROC proc, LPARAM init);
// Modeless: an owned top-level that stays above its owner. Visible when the template has
// WS_VISIBLE.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR tpl, HWND owner, DLGPROC proc, LPARAM init);
inline HWND CreateDialog(HINSTANCE instance, LPCSTR tpl, HWND owner, DLGPROC proc)
{
    return CreateDialogParam(instance, tpl, owner, proc, 0);
}
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tpl, HWND owner,
                               DLGPROC proc, LPARAM init);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Tab / Shift+Tab, Enter (the default push button, else IDOK), Esc (IDCANCEL) and arrows in
// radio groups, for a message aimed at the dialog or one of its controls. TRUE when used.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);

// Modal, with the same kind of loop as a dialog; the owner may be nullptr, the caption empty
// ("Error" when nullptr). "\n" breaks lines.
// Returns the button's id (IDOK, IDCANCEL, IDYES, IDNO ...). Esc answers IDCANCEL where there is a
// Cancel button and IDOK on a lone OK box; a Yes/No box ignores it.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL MessageBeep(UINT type);
