#pragma once
// The questions and messages of the model files, the automatic backup and undo. Each one
// returns once the user has answered. Until the message boxes exist they are recorded in
// file_prompt_log and answered with file_prompt_answer (1 = Yes).
#include <string>
#include <vector>

enum file_prompt_kind { prompt_error, prompt_information, prompt_warning_yes_no };

struct file_prompt_shown {
    std::string text;
    std::string caption;
    file_prompt_kind kind;
};

extern std::vector<file_prompt_shown> file_prompt_log;
extern int file_prompt_answer;

// "Can't use a file name of \" %s \" !", caption "File Error".
void tell_untitled_name_refused(const char* name);
// "Unable to open %s !", caption "File Error".
void tell_cannot_open_file(const char* path);
// "Unable to write Automatic Save file!\nAutomatic Save has now been disabled!".
void tell_autosave_write_failed();
// "Unable to read Automatic Save file!".
void tell_autosave_read_failed();
// Closes the splash window, repaints the MDI client and asks whether to recover the
// automatic backup; 1 for Yes.
int ask_recover_autosave();
// "No More UNDO Information!".
void tell_no_more_undo();
