#include "model/file_prompts.h"

#include "model/ui_calls.h"

#include <string>

namespace {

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
