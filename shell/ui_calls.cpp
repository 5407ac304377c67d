// The program's side of the calls that the model and the analysis make to the windows, for
// those that no window file defines under its own name (model/ui_calls.h names them all).
#include "model/ui_calls.h"

#include "model/sort.h"
#include "platform/win.h"
#include "shell/frame.h"
#include "shell/panels.h"
#include "shell/startup.h"

#include <cstdio>

namespace {

HCURSOR cursor_before_wait = nullptr;
int wait_depth = 0;

} // namespace

int show_file_prompt(const char* text, const char* caption, file_prompt_kind kind)
{
    // Before the frame exists (start-up, the shell's tests) there is nobody to ask: the message
    // goes to the standard error stream and a question takes Yes.
    if (frame_hwnd == nullptr || !IsWindow(frame_hwnd)) {
        std::fprintf(stderr, "%s%s%s\n", caption, *caption ? ": " : "", text);
        return 1;
    }
    static const UINT flags[] = {MB_ICONERROR, MB_ICONINFORMATION, MB_ICONWARNING | MB_YESNO,
                                 MB_ICONWARNING};
    const int answer = MessageBox(mdi_client_hwnd, text, caption, flags[kind]);
    return kind == prompt_warning_yes_no ? (answer == IDYES ? 1 : 0) : 1;
}

void show_sort_not_available()
{
    MessageBox(nullptr, sort_not_available_text, "", MB_ICONWARNING);
}

void show_wait_cursor()
{
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (wait_depth++ == 0)
        cursor_before_wait = previous;
}

void restore_cursor()
{
    if (wait_depth > 0 && --wait_depth == 0)
        SetCursor(cursor_before_wait);
}

void show_memory_error(const char* text)
{
    MessageBox(frame_hwnd, text, "Memory Error", MB_ICONERROR);
}

int close_frame_window()
{
    if (frame_hwnd == nullptr || !IsWindow(frame_hwnd))
        return 0;
    destroy_all_mdi_children();
    // The frame's WM_DESTROY runs the shutdown clean-up.
    DestroyWindow(frame_hwnd);
    return 1;
}

void place_panels_from_frame()
{
    if (frame_hwnd == nullptr)
        return;
    RECT frame{};
    GetWindowRect(frame_hwnd, &frame);
    place_panels_from_frame(frame.right, frame.top);
}
