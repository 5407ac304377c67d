#include "shell/file_commands.h"

#include "model/file.h"
#include "model/records.h"
#include "model/text_copy.h"
#include "sheets/grid_window.h"
#include "shell/error_dialog.h"
#include "shell/frame.h"
#include "shell/global_dialog.h"
#include "shell/mdi.h"
#include "model/preferences.h"
#include "shell/solve_dialog.h"
#include "shell/startup.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char file_filter[] = "VELM-2D Educational Data Files\0*.v2e\0";
// The file dialogs' path buffer, its terminator included.
constexpr int dialog_path_size = 999;

// The file-name part of model_path, as the file dialogs propose it.
void proposed_name(char* buffer, int size)
{
    const char* slash = std::strrchr(model_path, '/');
    copy_text(buffer, size, slash ? slash + 1 : model_path);
}

OPENFILENAME file_dialog_record(char* path, const char* title, DWORD flags)
{
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = frame_hwnd;
    ofn.hInstance = app_instance;
    ofn.lpstrFilter = file_filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = dialog_path_size;
    ofn.lpstrInitialDir = data_folder;
    ofn.lpstrTitle = title;
    ofn.Flags = flags;
    ofn.lpstrDefExt = "v2e";
    return ofn;
}

// A chosen path that the file dialog could not hand back (it does not fit its buffer) is
// said so, rather than taken for a Cancel.
bool tell_if_path_too_long()
{
    if (CommDlgExtendedError() != FNERR_BUFFERTOOSMALL)
        return false;
    char text[160];
    std::snprintf(text, sizeof text,
                  "The path of the chosen file is too long!\nThis program can use paths of up to %d "
                  "characters.",
                  dialog_path_size - 1);
    MessageBox(frame_hwnd, text, "File Error", MB_ICONERROR);
    return true;
}

bool class_is(HWND window, const char* name)
{
    char class_name[64] = "";
    GetClassName(window, class_name, sizeof class_name);
    return std::strcmp(class_name, name) == 0;
}

// Stores the run-time field that has the focus in the active child and commits an open cell
// editor of the active sheet; 0 when that raised an error, and the focus goes back to window.
int store_focused_field(HWND window)
{
    pending_error = 0;
    HWND active = active_mdi_child();
    if (active && focused_field_id > 0)
        if (HWND field = GetDlgItem(active, focused_field_id))
            store_global_field(field);
    // A sheet's cell editor commits when it loses the focus; a refusal was shown there, and
    // the typed text stays in the editor (while closing, the error stays pending instead).
    if (pending_error == 0 && active && class_is(active, "Grid Window") &&
        !commit_sheet_editor(active))
        return 0;
    if (pending_error == 0)
        return 1;
    SetFocus(window);
    return 0;
}

void read_chosen_file(const char* path)
{
    if (!clear_results(0))
        return;
    destroy_all_mdi_children();
    UpdateWindow(frame_hwnd);
    read_model_with_wait_cursor(path);
}

// Another program has changed the file since this one read or wrote it: the user decides
// whether Save overwrites that change (No keeps the file and the model unsaved).
bool overwrite_changed_file(const char* path)
{
    if (!model_file_changed_elsewhere(path))
        return true;
    const std::string question = std::string("WARNING: ") + path +
                                 " has been changed by another program since it was opened!\n"
                                 "Do you want to overwrite it?";
    return MessageBox(frame_hwnd, question.c_str(), "Warning",
                      MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

int write_current_model()
{
    if (is_untitled_path(model_path))
        return save_model_as();
    if (!overwrite_changed_file(model_path))
        return 0;
    if (!write_model_file(model_path, 0))
        return 0;
    model_saved = 1;
    return 1;
}

} // namespace

void set_untitled_model_path()
{
    const std::string path = std::string(data_folder) + untitled_name;
    copy_text(model_path, model_path_size, path.c_str());
}

void read_model_with_wait_cursor(const char* path)
{
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const int read = read_model_file(path, 0);
    SetCursor(previous);
    if (!read) {
        // A failed read leaves the empty model, which must not be saved over the old file.
        set_untitled_model_path();
        set_frame_caption();
    }
    remember_data_folder(path);
    model_saved = 1;
}

int is_untitled_path(const char* path)
{
    const std::size_t length = std::strlen(path);
    const std::size_t name = std::strlen(untitled_name);
    if (length < name)
        return 0;
    for (std::size_t i = 0; i < name; ++i)
        if (std::tolower(static_cast<unsigned char>(path[length - name + i])) != untitled_name[i])
            return 0;
    return 1;
}

void remember_data_folder(const char* path)
{
    const char* last = std::strrchr(path, '/');
    if (last == nullptr || last == path)
        return;
    std::snprintf(data_folder, folder_size, "%.*s", int(last - path + 1), path);
}

int check_for_save(HWND window)
{
    if (!store_focused_field(window))
        return 0;
    if (model_saved == 1)
        return 1;
    char question[model_path_size + 40];
    std::snprintf(question, sizeof question, "Save changes to [%s] ?", model_path);
    switch (MessageBox(mdi_client_hwnd, question, "Check for Save", MB_ICONQUESTION | MB_YESNOCANCEL)) {
    case IDYES:
        // A save that was cancelled or failed keeps the caller from dropping the changes.
        return write_current_model();
    case IDNO:
        return 1;
    default:
        return 0;
    }
}

int save_model_as()
{
    for (;;) {
        char path[1000];
        proposed_name(path, sizeof path);
        OPENFILENAME ofn = file_dialog_record(path, "Save VELM-2D Educational Data File",
                                              OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_CREATEPROMPT);
        if (!GetSaveFileName(&ofn)) {
            if (tell_if_path_too_long())
                continue;
            return 0;
        }
        if ((ofn.Flags & OFN_EXTENSIONDIFFERENT) &&
            MessageBox(frame_hwnd,
                       "WARNING: You've used an extension other than .V2E!\nAre you sure you want "
                       "to do this?",
                       "Warning", MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) == IDNO)
            continue;
        if (is_untitled_path(path)) {
            char text[100];
            std::snprintf(text, sizeof text, "Can't use a file name of \" %s \" !", untitled_name);
            MessageBox(frame_hwnd, text, "File Error", MB_ICONERROR);
            continue;
        }
        if (!write_model_file(path, 0))
            return 0;
        model_saved = 1;
        remember_data_folder(path);
        return 1;
    }
}

void file_new_command()
{
    if (!check_for_save(frame_hwnd) || !clear_results(0))
        return;
    new_model_reset();
    destroy_all_mdi_children();
    set_untitled_model_path();
    set_frame_caption();
    model_saved = 1;
    open_new_model_view();
}

void file_open_command()
{
    if (!check_for_save(frame_hwnd))
        return;
    char path[1000];
    proposed_name(path, sizeof path);
    OPENFILENAME ofn = file_dialog_record(path, "Open VELM-2D Educational Data File", OFN_HIDEREADONLY);
    if (!GetOpenFileName(&ofn)) {
        tell_if_path_too_long();
        return;
    }
    read_chosen_file(path);
}

void open_recent_file(int index)
{
    if (index < 0 || index >= recent_count)
        return;
    if (!check_for_save(frame_hwnd))
        return;
    char path[recent_path_size];
    copy_text(path, sizeof path, recent_paths[index]);
    read_chosen_file(path);
}

void file_save_command()
{
    if (!store_focused_field(frame_hwnd))
        return;
    write_current_model();
}

void file_save_as_command()
{
    if (!store_focused_field(frame_hwnd))
        return;
    save_model_as();
}
