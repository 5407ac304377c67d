/*
 * Declares the templates as namespace-scope constants and registers all six by address. The global
 * dialog and both panels carry no items. The relabel pair is built from one constexpr helper, and
 * the round-off dialog is a fixed three-way radio choice.
 */
#include "resources/resources.h"

#include "platform/win.h"

#include <array>
#include <iterator>

// The model-wide dialogs of the frame (global parameters, relabelling, rounding off) and the
// two button panels.

namespace {

constexpr DWORD modal_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// The panels also get WS_EX_TOOLWINDOW in their templates, which gives a small caption and no
// taskbar button. WS_VISIBLE shows them once they are created, as they are modeless.
constexpr DWORD panel_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

// The fields of the global parameters are made in code when the dialog opens; its procedure
// sizes it to them.
const DialogTemplate global_dialog = {"GLOBALDLG", 0, "Global Parameters", modal_style, 0, 0, 0,
                                      300, 160, nullptr, 0, nullptr, 0};

// The two relabel dialogs differ only in what they name.
constexpr std::array<DialogItem, 5> relabel_items(const char* purpose, const char* question)
{
    // The return type fixes the count at five items, and both dialogs read the prefix from edit
    // 390. The two text pointers are string literals, so they outlive the templates.
    return {{
        {"Static", purpose, -1, SS_LEFT, 0, 10, 8, 300, 10},
        {"Static", question, -1, SS_LEFT, 0, 10, 22, 300, 10},
        {"Edit", "", 390, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 10, 36, 100, 13},
        {"Button", "&Ok", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 95, 58, 50, 14},
        {"Button", "&Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 175, 58, 50, 14},
    }};
}

constexpr auto joint_relabel_items =
    relabel_items("This dialog will sequentially relabel all the joints.",
                  "Please enter the prefix to be used for the new joint labels:");
// data() points into joint_relabel_items, a namespace-scope constexpr object, so it stays valid
// while the template is in use. The count comes from size(), which is 5.
const DialogTemplate joint_relabel_dialog = {
    "JOINTRELABELDLG", 0, "Relabel Joints", modal_style, 0, 0, 0, 320, 80, nullptr, 0,
    joint_relabel_items.data(), int(joint_relabel_items.size())};

constexpr auto member_relabel_items =
    relabel_items("This dialog will sequentially relabel all the members.",
                  "Please enter the prefix to be used for the new member labels:");
const DialogTemplate member_relabel_dialog = {
    "MEMBERRELABELDLG", 0, "Relabel Members", modal_style, 0, 0, 0, 320, 80, nullptr, 0,
    member_relabel_items.data(), int(member_relabel_items.size())};

// 5042 opens the radio group and the WS_GROUP on Ok closes it, so only one of three, two or one
// decimal places can be checked. The template checks none of them.
const DialogItem round_items[] = {
    {"Static", "Round off ALL joint coordinates as specified:", -1, SS_LEFT, 0, 10, 8, 180, 10},
    {"Button", "Round off to THREE (3) decimal places", 5042,
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 20, 24, 170, 12},
    {"Button", "Round off to TWO (2) decimal places", 5043, BS_AUTORADIOBUTTON, 0, 20, 38, 170, 12},
    {"Button", "Round off to ONE (1) decimal place", 5044, BS_AUTORADIOBUTTON, 0, 20, 52, 170, 12},
    {"Button", "&Ok", 1, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0, 15, 72, 50, 14},
    {"Button", "&Cancel", 2, BS_PUSHBUTTON | WS_TABSTOP, 0, 75, 72, 50, 14},
    {"Button", "&Help", 5020, BS_PUSHBUTTON | WS_TABSTOP, 0, 135, 72, 50, 14},
};
// Ok, Cancel and Help sit 60 apart from x 15, each 50 wide, on a dialog 200 across.
const DialogTemplate round_dialog = {"ROUNDCOORDDLG", 0, "Round Off Joint Coordinates",
                                     modal_style, 0, 0, 0, 200, 94, nullptr, 0, round_items,
                                     int(std::size(round_items))};

// The panels make their buttons when they open and size themselves to them.
const DialogTemplate data_entry_panel = {"SPREADSHEETDLG", 0, "Data Entry", panel_style,
                                         WS_EX_TOOLWINDOW, 0, 0, 80, 80, nullptr, 0, nullptr, 0};
const DialogTemplate results_panel = {"BROWSERDLG", 0, "Results", panel_style, WS_EX_TOOLWINDOW,
                                      0, 0, 80, 60, nullptr, 0, nullptr, 0};

} // namespace

void register_model_dialogs()
{
    for (const DialogTemplate* tpl : {&global_dialog, &joint_relabel_dialog, &member_relabel_dialog,
                                      &round_dialog, &data_entry_panel, &results_panel})
        register_dialog_template(tpl);
}
