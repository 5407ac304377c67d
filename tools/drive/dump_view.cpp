// The dump of a model view: the views' own text account of the view record (placement, zoom,
// options, joint pixels, selections, modes) and of what its last redraw drew, as JSON fields.

#include "tools/drive/dumps.h"
#include "tools/drive/json.h"
#include "tools/drive/windows.h"

#include "shell/frame.h"
#include "views/plot_params.h"
#include "views/view_dump.h"
#include "views/view_windows.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace drive {

namespace {

// One line of the account: its first word, the words after it up to a quoted text, and that
// text (from the first quote to the last one, as it stands).
struct account_line {
    std::string key;
    std::vector<std::string> words;
    std::string quoted;
    bool has_quoted = false;
};

account_line split_line(const std::string& line)
{
    account_line out;
    std::string head = line;
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    if (open != std::string::npos && close > open) {
        out.quoted = line.substr(open + 1, close - open - 1);
        out.has_quoted = true;
        head = line.substr(0, open);
    }
    std::istringstream in(head);
    in >> out.key;
    for (std::string w; in >> w;)
        out.words.push_back(w);
    return out;
}

// A number word as JSON: the account's numbers as they stand, null for one that is not finite.
std::string number_word(const std::string& w)
{
    char* end = nullptr;
    const double v = std::strtod(w.c_str(), &end);
    if (w.empty() || *end != '\0' || !std::isfinite(v))
        return "null";
    return w;
}

std::string numbers(const std::vector<std::string>& words, size_t from, size_t count)
{
    std::vector<std::string> values;
    for (size_t k = from; k < from + count && k < words.size(); ++k)
        values.push_back(number_word(words[k]));
    return json_array(values);
}

std::string word_at(const std::vector<std::string>& words, size_t k)
{
    return k < words.size() ? number_word(words[k]) : "null";
}

// "name value name value ..." as an object.
std::string pairs(const std::vector<std::string>& words)
{
    json_fields out;
    for (size_t k = 0; k + 1 < words.size(); k += 2)
        out.raw(words[k].c_str(), number_word(words[k + 1]));
    return out.object();
}

// The lists the account's repeated lines are gathered into.
struct view_lists {
    std::vector<std::string> joints, members, member_texts, load_arrows, reactions, diagram_labels;
};

// A line of a list kind into its list; false for a line of a single field.
bool gather(const account_line& l, view_lists& lists)
{
    const std::vector<std::string>& w = l.words;
    const std::string text = json_text(l.quoted.c_str());
    if (l.key == "joint") { // n sx sy px py sel s
        lists.joints.push_back(json_fields()
                                   .raw("joint", word_at(w, 0))
                                   .raw("surface", numbers(w, 1, 2))
                                   .raw("pixel", numbers(w, 3, 2))
                                   .raw("sel", word_at(w, 6))
                                   .object());
    } else if (l.key == "member") { // n sel s
        lists.members.push_back(
            json_fields().raw("member", word_at(w, 0)).raw("sel", word_at(w, 2)).object());
    } else if (l.key == "member_text") { // x y escapement e "text"
        lists.member_texts.push_back(json_fields()
                                         .raw("at", numbers(w, 0, 2))
                                         .raw("escapement", word_at(w, 3))
                                         .raw("text", text)
                                         .object());
    } else if (l.key == "load_arrow" || l.key == "reaction") { // head x y tail x y "label"
        const std::string arrow = json_fields()
                                      .raw("head", numbers(w, 1, 2))
                                      .raw("tail", numbers(w, 4, 2))
                                      .raw("label", text)
                                      .object();
        (l.key == "reaction" ? lists.reactions : lists.load_arrows).push_back(arrow);
    } else if (l.key == "diagram_label") { // x y "text"
        lists.diagram_labels.push_back(
            json_fields().raw("at", numbers(w, 0, 2)).raw("text", text).object());
    } else {
        return false;
    }
    return true;
}

} // namespace

std::string view_account_fields(const std::string& account)
{
    json_fields out;
    view_lists lists;
    std::istringstream in(account);
    for (std::string line; std::getline(in, line);) {
        const account_line l = split_line(line);
        if (l.key.empty() || gather(l, lists))
            continue;
        if (l.key == "modes")
            out.raw("modes", pairs(l.words));
        else if (l.words.size() == 1)
            out.raw(l.key.c_str(), number_word(l.words[0]));
        else
            out.raw(l.key.c_str(), numbers(l.words, 0, l.words.size()));
    }
    return out.raw("joints", json_array(lists.joints))
        .raw("members", json_array(lists.members))
        .raw("member_texts", json_array(lists.member_texts))
        .raw("load_arrows", json_array(lists.load_arrows))
        .raw("reactions", json_array(lists.reactions))
        .raw("diagram_labels", json_array(lists.diagram_labels))
        .fields();
}

namespace {

// The active MDI child when it is a model view, else the frontmost model view.
HWND dumped_view()
{
    HWND active = active_mdi_child();
    if (active && class_name_of(active) == "Model View")
        return active;
    for (HWND child : mdi_children())
        if (class_name_of(child) == "Model View")
            return child;
    return nullptr;
}

} // namespace

std::string dump_view()
{
    HWND view = dumped_view();
    plot_params* record = view ? view_record(view) : nullptr;
    if (!record)
        return json_fields().raw("view", "null").fields();
    plot_params* kept = pGP;
    pGP = record;
    const std::string account = dump_view_text();
    pGP = kept;
    return json_fields()
               .text("view", text_of(view))
               .boolean("active", view == active_mdi_child())
               .fields() +
           ", " + view_account_fields(account);
}

} // namespace drive
