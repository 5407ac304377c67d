#pragma once
// The button tables of the five toolbars, the main toolbar and the context toolbar that
// follows the kind of the active MDI child.

#include "platform/win.h"

constexpr int main_toolbar_count = 29;
constexpr int sheet_toolbar_count = 17;
constexpr int browser_toolbar_count = 11;
constexpr int view_toolbar_count = 29;
constexpr int edit_toolbar_count = 12;

extern TBBUTTON main_toolbar_buttons[main_toolbar_count];
extern TBBUTTON sheet_toolbar_buttons[sheet_toolbar_count];
extern TBBUTTON browser_toolbar_buttons[browser_toolbar_count];
extern TBBUTTON view_toolbar_buttons[view_toolbar_count];
extern TBBUTTON edit_toolbar_buttons[edit_toolbar_count];

// Context toolbar kinds, also the ids of the toolbars they make.
constexpr int toolbar_none = 840;
constexpr int toolbar_view = 841;
constexpr int toolbar_sheet = 850;
constexpr int toolbar_load_sheet = 852;
constexpr int toolbar_member_browser = 856;
constexpr int toolbar_joint_browser = 858;

// The kind of the context toolbar now shown.
extern int context_toolbar_kind;

void init_toolbar_buttons();
void create_main_toolbar(HWND frame);
// Replaces the context toolbar by the one of the given kind (nothing while the windows are
// being refreshed).
void set_child_toolbar(int kind);
LRESULT browser_toolbar_subclass_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
