#pragma once
// Menus, popup menus and accelerator tables. Menus and accelerators are tables in code that
// resources/ registers by name.

#include "platform/window.h"

// One entry of a menu table, in order. A popup's items follow it; the last item of each level
// carries MF_END (as does the last popup of the bar).
struct MenuItemTemplate {
    UINT flags;        // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, MF_END ...
    int id;            // command id (0 for popups and separators)
    LPCSTR text;       // "&File", "&Save\tCtrl+S"
};
struct MenuTemplate {
    LPCSTR name;
    int number;
    const MenuItemTemplate* items;
    int item_count;
};

struct ACCEL {
    BYTE fVirt;        // FVIRTKEY with FCONTROL/FSHIFT/FALT; without FVIRTKEY, key is a character
    WORD key;
    WORD cmd;
};
struct AcceleratorTemplate {
    LPCSTR name;
    int number;
    const ACCEL* entries;
    int count;
};

void register_menu_template(const MenuTemplate* tpl);
void register_accelerator_template(const AcceleratorTemplate* tpl);

HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuIndirect(const MenuTemplate* tpl);
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
HMENU GetSubMenu(HMENU menu, int position);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);     // -1 (as UINT) for a popup
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id_or_popup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_popup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_popup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);   // destroys a popup with it
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);   // keeps the popup
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);    // previous state, or -1
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);    // previous state, or -1
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL DrawMenuBar(HWND hwnd);
// Modal. With TPM_RETURNCMD it answers the chosen command id (0 when none) and sends nothing;
// otherwise the choice goes to owner as WM_COMMAND. WM_INITMENUPOPUP is sent to owner first.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect);

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// For WM_KEYDOWN/WM_SYSKEYDOWN (virtual-key entries, exact modifiers) and WM_CHAR (character
// entries): sends WM_COMMAND(MAKEWPARAM(cmd, 1), 0) to hwnd and answers TRUE. An entry whose
// item in hwnd's menu is greyed is skipped.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);
