#pragma once
// The frame's file commands (New, Open, the recent files, Save, Save As, Page Setup), the save
// question asked before the current model is given up, and the shared printer set-up.

#include "platform/win.h"
#include "shell/page_setup.h"

// 1 when the caller may give up the current model, 0 when it must stop.
int check_for_save(HWND window);
// The Save As dialog and the write; 1 when the model was written.
int save_model_as();
void file_new_command();
void file_open_command();
void file_save_command();
// The frame's command 104: the open entry is stored first, then Save As.
void file_save_as_command();
// index 0 is the most recent file (command 110).
void open_recent_file(int index);
// Reads the model file with the wait cursor shown; a failed read leaves the empty model under
// the untitled name. The model counts as saved afterwards.
void read_model_with_wait_cursor(const char* path);
// After a file was chosen or read: data_folder := the path's folder, when the path holds a
// separator after its first character.
void remember_data_folder(const char* path);
// model_path := data_folder + "untitled.v2e", the path of a model never saved.
void set_untitled_model_path();
// 1 when path ends with "untitled.v2e", without regard to case.
int is_untitled_path(const char* path);
