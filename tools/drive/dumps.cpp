/*
 * Keeps the driver's dump words in one fixed table, each word tied to its field function and its
 * after-end flag. find_dump and dump_words both walk that table in the same order.
 */
#include "tools/drive/dumps.h"

namespace drive {

namespace {

const dump_row dump_rows[] = {
    {"windows", dump_windows, false},
    {"shown", dump_shown, true},
    {"model", dump_model, false},
    {"results", dump_results, false},
    {"clipboard", dump_clipboard, true},
    {"status", dump_status, false},
    {"menus", dump_menus, false},
    {"table", dump_table, false},
    {"view", dump_view, false},
    {"detail", dump_detail, false},
};

} // namespace

const dump_row* find_dump(const std::string& what)
{
    for (const dump_row& row : dump_rows)
        if (what == row.what)
            return &row;
    return nullptr;
}

std::string dump_words()
{
    std::string words;
    // Joins the words in table order with a comma before all but the first, giving "windows,
    // shown, model" and so on.
    for (const dump_row& row : dump_rows)
        words += std::string(words.empty() ? "" : ", ") + row.what;
    return words;
}

} // namespace drive
