#include "tools/drive/dumps.h"

namespace drive {

namespace {

const dump_row dump_table[] = {
    {"windows", dump_windows, false},
    {"shown", dump_shown, true},
    {"model", dump_model, false},
    {"results", dump_results, false},
    {"clipboard", dump_clipboard, true},
    {"status", dump_status, false},
    {"menus", dump_menus, false},
    {"detail", dump_detail, false},
};

} // namespace

const dump_row* find_dump(const std::string& what)
{
    for (const dump_row& row : dump_table)
        if (what == row.what)
            return &row;
    return nullptr;
}

std::string dump_words()
{
    std::string words;
    for (const dump_row& row : dump_table)
        words += std::string(words.empty() ? "" : ", ") + row.what;
    return words;
}

} // namespace drive
