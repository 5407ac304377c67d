#pragma once
// The questions and messages of the model files, the automatic backup and undo. Each one
// returns once the user has answered; they are shown through show_file_prompt.

// The line that tells a failed save left the old file whole.
inline constexpr char file_not_changed_text[] = "The file on disk was not changed.";

// "Can't use a file name of \" %s \" !", caption "File Error".
void tell_untitled_name_refused(const char* name);
// "Unable to open %s !", caption "File Error".
void tell_cannot_open_file(const char* path);
// "Unable to write Automatic Save file!\nAutomatic Save has now been disabled!".
void tell_autosave_write_failed();
// A written file that the reader refused at line (0: it could not be read at all), with
// that line's text; for the backup file when path is null. The old file was kept.
void tell_written_file_refused(const char* path, int line, const char* line_text);
// "Unable to read Automatic Save file!".
void tell_autosave_read_failed();
// Closes the splash window and asks whether to recover the automatic backup; 1 for Yes.
int ask_recover_autosave();
// "No More UNDO Information!".
void tell_no_more_undo();
