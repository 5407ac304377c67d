// The record of the modal windows: what each showed, whether it was answered and what it
// returned.

#include "tools/drive/dumps.h"
#include "tools/drive/json.h"

#include "model/records.h"
#include "shell/error_dialog.h"
#include "shell/solve_dialog.h"

namespace drive {

namespace {

// The error the last analysis ended with (0 = none) and its first argument.
int solve_error = 0;
std::string solve_error_arg;

std::string id_texts(const std::vector<std::pair<int, std::string>>& pairs)
{
    std::vector<std::string> out;
    for (const auto& [id, text] : pairs)
        out.push_back(json_fields().integer("id", id).text("text", text).object());
    return json_array(out);
}

std::string shown_entry(const ModalShown& shown)
{
    std::vector<std::string> buttons;
    for (const std::string& b : shown.buttons)
        buttons.push_back(json_text(b.c_str()));
    json_fields entry;
    entry.text("kind", shown.kind)
        .text("name", shown.name)
        .text("caption", shown.caption)
        .text("text", shown.text)
        .text("icon", shown.icon)
        .raw("buttons", json_array(buttons))
        .raw("controls", id_texts(shown.controls));
    if (!shown.items.empty())
        entry.raw("items", id_texts(shown.items));
    for (const auto& [name, value] : shown.details) {
        if (name == "message_id")
            entry.raw(name.c_str(), value);
        else
            entry.text(name.c_str(), value);
    }
    if (!shown.reply.empty())
        entry.text("reply", shown.reply);
    return entry.boolean("answered", shown.answered).integer("result", shown.result).object();
}

} // namespace

void observe_modal(ModalShown& shown)
{
    if (shown.kind != "DialogBox")
        return;
    if (shown.name == "SOLVEDLG") {
        solve_error = 0;
        solve_error_arg.clear();
    }
    if (shown.name != "ERRORDLG")
        return;
    // The analysis shows its error while its dialog is still open.
    if (solve_dialog) {
        solve_error = pending_error;
        solve_error_arg = error_arg1;
    }
    shown.details.emplace_back("message_id", std::to_string(pending_error));
    shown.details.emplace_back("entry", error_entry_text);
}

int last_solve_error(std::string* first_argument)
{
    *first_argument = solve_error_arg;
    return solve_error;
}

std::string dump_shown()
{
    const std::vector<ModalShown>& log = modal_log();
    std::vector<std::string> entries;
    for (const ModalShown& shown : log)
        entries.push_back(shown_entry(shown));
    // What is reported once is not reported again.
    forget_modal_log();
    return json_fields().raw("shown", json_array(entries)).fields();
}

} // namespace drive
