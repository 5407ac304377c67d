#include "resources/resources.h"

#include "platform/win.h"

#include <iterator>

namespace {

// The report's print monitor, modeless while a report prints; its texts are filled in by the
// report's print job.
const DialogItem print_monitor_items[] = {
    {"Static", "", 14003, SS_BITMAP, 0, 34, 6, 32, 32},
    {"Static", "Printer Name", 14000, SS_CENTER, 0, 4, 42, 92, 10},
    {"Static", "xxx DPI x yyy DPI", 14001, SS_CENTER, 0, 4, 54, 92, 10},
    {"Static", "Page #", 14002, SS_CENTER, 0, 4, 66, 92, 10},
    {"Button", "&Cancel", 2, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 25, 80, 50, 14},
};
const DialogTemplate print_monitor_dialog = {
    "PRINTMONITORDLG", 0, "Printing", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 100, 100,
    "Helv", 8, print_monitor_items, int(std::size(print_monitor_items))};

} // namespace

void register_report_print_dialogs()
{
    register_dialog_template(&print_monitor_dialog);
}
