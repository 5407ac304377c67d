#pragma once
// The dumps of v2e-drive: what the program shows, as the fields of one JSON object each.

#include "platform/testing.h"

#include <string>

namespace drive {

// One dump word and the function that gives its fields (without the braces). after_end: it
// reads nothing that the program's end frees, so it may follow the end of the program.
struct dump_row {
    const char* what;
    std::string (*fields)();
    bool after_end;
};

// The table the dump words are looked up in; the windows of later issues add their rows.
const dump_row* find_dump(const std::string& what);
// The dump words, for the message of an unknown one.
std::string dump_words();

std::string dump_windows();
std::string dump_detail();
std::string dump_shown();
std::string dump_model();
std::string dump_results();
std::string dump_clipboard();
std::string dump_status();
std::string dump_menus();
// The active sheet or browser: id, title, headings with widths, the painted cell texts of every
// row, the current cell, top row, marked block and lines, and the editor.
std::string dump_table();
// The active model view (else the frontmost one): the views' account of its record and of
// what the last redraw drew.
std::string dump_view();
// The views' text account of a view as JSON fields: one field per line of a single value (an
// array for several, an object for the modes), and the joint, member, member text, load arrow,
// reaction and diagram label lines gathered into one list each.
std::string view_account_fields(const std::string& account);

// Adds what the program's state says about a modal window as it shows: the message id and the
// entry in question of the error dialog. It also keeps the error the analysis ended with.
void observe_modal(ModalShown& shown);
// The error id the last analysis ended with (0 = none) and its first argument.
int last_solve_error(std::string* first_argument);

} // namespace drive
