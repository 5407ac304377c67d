/*
 * Builds each message about model files, the automatic backup and undo, and shows it with a
 * caption and a prompt kind through show_file_prompt. Messages that carry a name or path put it in
 * place of the first "%s" of their format through with_arg. tell_written_file_refused adds up to
 * 80 characters of the refused line, with control characters shown as '?'. It picks its wording,
 * last line and caption by whether a path was given or the backup file is meant.
 */
#include "model/file_prompts.h"

#include "model/entry_rules.h"
#include "model/ui_calls.h"

#include <string>

namespace {

// Only the first "%s" is replaced, and a format without one comes back unchanged; e.g.
// with_arg("Unable to open %s !", "a.v2e") gives "Unable to open a.v2e !".
std::string with_arg(const char* format, const char* arg)
{
    std::string text = format;
    std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, arg);
    return text;
}

} // namespace

void tell_untitled_name_refused(const char* name)
{
    show_file_prompt(with_arg("Can't use a file name of \" %s \" !", name).c_str(), "File Error",
                     prompt_error);
}

void tell_cannot_open_file(const char* path)
{
    show_file_prompt(with_arg("Unable to open %s !", path).c_str(), "File Error", prompt_error);
}

void tell_autosave_write_failed()
{
    show_file_prompt("Unable to write Automatic Save file!\nAutomatic Save has now been disabled!",
                     "Autosave File Error", prompt_error);
}

namespace {

// Enough of a refused line to find it in the file; its control characters shown as '?'.
constexpr std::size_t shown_line_chars = 80;

// Copies at most 80 characters and appends "..." only when the whole text is longer, so a line of
// exactly 80 characters shows no dots.
std::string shown_line(const char* text)
{
    std::string shown;
    for (const char* p = text; *p && shown.size() < shown_line_chars; ++p)
        shown += is_control_byte(static_cast<unsigned char>(*p)) ? '?' : *p;
    if (std::string(text).size() > shown_line_chars)
        shown += "...";
    return shown;
}

} // namespace

void tell_written_file_refused(const char* path, int line, const char* line_text)
{
    std::string text = path ? with_arg("Unable to save %s !\n", path)
                            : std::string("Unable to write Automatic Save file!\n");
    // A line of 0 or below means no line is known, so the message only says that the file could
    // not be read back.
    if (line > 0)
        text += "The new file could not be read back at line " + std::to_string(line) + ":\n" +
                shown_line(line_text ? line_text : "") + "\n";
    else
        text += "The new file could not be read back.\n";
    // The last sentence and the caption both follow path: a null path means the backup file, whose
    // saving is then reported as disabled.
    text += path ? file_not_changed_text : "Automatic Save has now been disabled!";
    show_file_prompt(text.c_str(), path ? "File Error" : "Autosave File Error", prompt_error);
}

void tell_autosave_read_failed()
{
    show_file_prompt("Unable to read Automatic Save file!", "Autosave File Error", prompt_error);
}

int ask_recover_autosave()
{
    close_splash_window();
    return show_file_prompt("An automatic save file for VELM-2D has been detected.\n"
                            "Would you like to recover the data in this file?",
                            "Recover Autosave Data", prompt_warning_yes_no);
}

void tell_no_more_undo()
{
    show_file_prompt("No More UNDO Information!", "", prompt_information);
}
