/*
 * Records each file, autosave and undo message rather than showing a box. show_prompt prints the
 * caption and text to stderr, appends them to file_prompt_log and answers the yes/no kind with
 * file_prompt_answer, every other kind with 1. with_arg builds a message by putting one argument
 * into its format.
 */
#include "shell/file_prompts.h"

#include <cstdio>

std::vector<file_prompt_shown> file_prompt_log;
int file_prompt_answer = 1;

namespace {

int show_prompt(std::string text, const char* caption, file_prompt_kind kind)
{
    // An empty caption drops the ": " separator, so the undo message prints as its bare text.
    std::fprintf(stderr, "%s%s%s\n", caption, *caption ? ": " : "", text.c_str());
    file_prompt_log.push_back({std::move(text), caption, kind});
    // Only ask_recover_autosave uses the yes/no kind; the tell_ functions discard the 1 they get.
    return kind == prompt_warning_yes_no ? file_prompt_answer : 1;
}

std::string with_arg(const char* format, const char* arg)
{
    std::string text = format;
    // Only the first %s is replaced, as plain text, so a % in arg is never read as a format:
    // "Unable to open %s !" with "a.v2e" gives "Unable to open a.v2e !".
    std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, arg);
    return text;
}

} // namespace

void tell_untitled_name_refused(const char* name)
{
    show_prompt(with_arg("Can't use a file name of \" %s \" !", name), "File Error", prompt_error);
}

void tell_cannot_open_file(const char* path)
{
    show_prompt(with_arg("Unable to open %s !", path), "File Error", prompt_error);
}

void tell_autosave_write_failed()
{
    show_prompt("Unable to write Automatic Save file!\nAutomatic Save has now been disabled!",
                "Autosave File Error", prompt_error);
}

void tell_autosave_read_failed()
{
    show_prompt("Unable to read Automatic Save file!", "Autosave File Error", prompt_error);
}

int ask_recover_autosave()
{
    return show_prompt("An automatic save file for VELM-2D has been detected.\n"
                       "Would you like to recover the data in this file?",
                       "Recover Autosave Data", prompt_warning_yes_no);
}

void tell_no_more_undo()
{
    show_prompt("No More UNDO Information!", "", prompt_information);
}
