/*
 * Starts and ends the program. start_program sets the instance handle, constants and resources,
 * and refuses to go on when a frame of its class already exists. It then reads the program folder,
 * checks the screen, creates the drawing resources, shows the splash, registers the window classes
 * from a table, creates the maximised frame, builds the sheet and browser descriptors and posts
 * the opening of a model. run_message_loop routes each message through the MDI keys, the frame's
 * accelerators and the modeless panels. pump_messages is the inner loop used during the analysis;
 * it reads solve_running and solve_dialog to keep keys from starting commands. WinMain calls
 * end_program after either outcome of start-up.
 */
#include "shell/startup.h"

#include "platform/win.h"

#include "model/autosave.h"
#include "model/defaults.h"
#include "model/records.h"
#include "model/sheet_ids.h"
#include "model/text_copy.h"
#include "reports/detail_windows.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "sheets/browser_desc.h"
#include "sheets/grid_desc.h"
#include "sheets/windows.h"
#include "shell/command_line.h"
#include "shell/draw_resources.h"
#include "shell/file_commands.h"
#include "shell/frame.h"
#include "shell/panels.h"
#include "model/preferences.h"
#include "shell/solve_dialog.h"
#include "shell/status_area.h"
#include "shell/toolbars.h"
#include "views/legends.h"
#include "views/edit_tools.h"
#include "views/view_windows.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <cstring>
#include <iterator>

char app_title[app_title_size];
char display_version[20];
char help_path[1000];

HINSTANCE app_instance = nullptr;
HWND frame_hwnd = nullptr;
HWND mdi_client_hwnd = nullptr;
HWND splash_hwnd = nullptr;
HACCEL frame_accel = nullptr;
HWND edit_dialog_hwnd = nullptr;
// Placeholders until check_screen_size reads the real screen.
int screen_width = 800;
int screen_height = 600;
int frame_create_width = 800;

namespace {

// FindWindow looks for this class name to detect a running copy.
constexpr const char frame_class[] = "VELMMainWin";
constexpr const char splash_class[] = "Initial";

// The command line handed to the frame by WM_OPEN_FILE; it must outlive the posted message.
char start_command_line[command_line_buffer];

// A table row describes one window class for register_window_classes; program_icon chooses whether
// the class gets the loaded program icon, and menu is the class menu's resource name.
struct class_row {
    const char* name;
    WNDPROC proc;
    UINT style;
    const char* cursor;   // nullptr: the arrow; "" none
    int background;       // a stock brush, or -1 for a solid 0xC0C0C0 brush
    bool program_icon;
    const char* menu;
};

// Default handling for every message.
LRESULT status_area_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Registered in this order. Registration stops at the first failure, so the rows after it stay
// unregistered. clear_results_enum_proc matches the names Model View, Browser Window, Beam Detail
// and Detail Expand.
const class_row window_classes[] = {
    {frame_class, frame_wnd_proc, CS_HREDRAW | CS_VREDRAW, nullptr, GRAY_BRUSH, true, main_menu_name},
    {"View Select", view_select_wnd_proc, 0, nullptr, LTGRAY_BRUSH, false, nullptr},
    {"Status Area", status_area_wnd_proc, 0, nullptr, LTGRAY_BRUSH, false, nullptr},
    {"Grid Window", grid_wnd_proc, CS_DBLCLKS, "GRIDCURSOR", -1, true, nullptr},
    {"Browser Window", browser_wnd_proc, CS_DBLCLKS, "GRIDCURSOR", -1, true, nullptr},
    {"Model View", model_view_wnd_proc, 0, nullptr, LTGRAY_BRUSH, true, nullptr},
    {"View Client", view_client_wnd_proc, CS_DBLCLKS, "", WHITE_BRUSH, false, nullptr},
    {"View Edit Tools", view_edit_tools_wnd_proc, 0, nullptr, LTGRAY_BRUSH, false, nullptr},
    {"View Axes", view_axes_wnd_proc, 0, nullptr, WHITE_BRUSH, false, nullptr},
    {"Member Legend", member_legend_wnd_proc, 0, nullptr, WHITE_BRUSH, false, nullptr},
    {"Plot Info Legend", plot_info_legend_wnd_proc, 0, nullptr, WHITE_BRUSH, false, nullptr},
    {"Beam Detail", beam_detail_wnd_proc, 0, nullptr, LTGRAY_BRUSH, true, nullptr},
    {"Beam Detail Client", beam_detail_client_wnd_proc, 0, nullptr, WHITE_BRUSH, false, nullptr},
    {"Detail Expand", detail_expand_wnd_proc, 0, nullptr, LTGRAY_BRUSH, true, nullptr},
    {"Detail Expand Client", detail_expand_client_wnd_proc, 0, nullptr, WHITE_BRUSH, false, nullptr},
};

// Loaded in start_program before the splash and the class registration, both of which read it.
HICON program_icon = nullptr;

// The running copy's frame is usually another process's: asked through the single-instance
// service when it is.
bool running_copy_iconic(HWND running)
{
    BOOL iconic = FALSE;
    if (remote_window_iconic(running, &iconic))
        return iconic != FALSE;
    return IsIconic(running) != FALSE;
}

// Falls back to a local ShowWindow when the service call fails.
void restore_running_copy(HWND running)
{
    BOOL shown = FALSE;
    if (!remote_window_show(running, SW_RESTORE, &shown))
        ShowWindow(running, SW_RESTORE);
}

// With a usable file on the command line, a minimised copy is restored and the user is told to
// open the file from inside it; the file is not passed on. Without a file, a minimised copy is
// only restored, while one already showing draws a beep and a message.
void single_instance_refusal(HWND running, const char* command_line)
{
    if (command_line_usable(command_line)) {
        if (running_copy_iconic(running))
            restore_running_copy(running);
        MessageBox(nullptr,
                   " Since VELM-2D is already running, please open this V2E data file\n from "
                   "within the VELM-2D program by clicking FILE and then OPEN.",
                   "File Open Error", MB_ICONERROR);
        return;
    }
    if (running_copy_iconic(running)) {
        restore_running_copy(running);
        return;
    }
    MessageBeep(MB_ICONERROR);
    MessageBox(nullptr, " VELM-2D is already running on this system!", "", MB_ICONERROR);
}

// Uses the current working directory, or "." when it cannot be read, always with a trailing slash,
// cut to folder_size. Example: "/work" gives "/work/" and the help path "/work/velm2de.hlp".
void read_program_folder()
{
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    std::snprintf(program_folder, folder_size, "%s/", error ? "." : folder.c_str());
    const std::string help = std::string(program_folder) + "velm2de.hlp";
    copy_text(help_path, sizeof help_path, help.c_str());
}

// Only warns, and start-up goes on. Both sides must reach the minimum: 1024 x 576 warns because
// the height is below 600.
void check_screen_size()
{
    screen_width = GetSystemMetrics(SM_CXSCREEN);
    screen_height = GetSystemMetrics(SM_CYSCREEN);
    if (screen_width >= 800 && screen_height >= 600)
        return;
    char text[400];
    std::snprintf(text, sizeof text,
                  "%s is designed for a MINIMUM screen resolution of 800x600!\nCurrently your "
                  "resolution is %dx%d so certain program\nfeatures may not be usable.",
                  app_title, screen_width, screen_height);
    MessageBox(nullptr, text, "", MB_ICONWARNING);
}

// Sized to bitmap_entry, centred across and 40 pixels below centre: an 800 x 600 screen and a 400
// x 300 picture give (200, 190). The null background brush leaves all drawing to WM_PAINT. A
// refused class makes start_program end.
bool show_splash_window()
{
    BITMAP picture{};
    GetObject(bitmap_entry, sizeof picture, &picture);
    WNDCLASS wc{};
    wc.lpfnWndProc = splash_wnd_proc;
    wc.hInstance = app_instance;
    wc.hIcon = program_icon;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = splash_class;
    if (!RegisterClass(&wc))
        return false;
    const int x = (screen_width - picture.bmWidth) / 2;
    const int y = (screen_height - picture.bmHeight) / 2 + 40;
    splash_hwnd = CreateWindowEx(WS_EX_TOPMOST, splash_class, nullptr, WS_POPUP | WS_VISIBLE, x, y,
                                 picture.bmWidth, picture.bmHeight, nullptr, nullptr, app_instance,
                                 nullptr);
    ShowWindow(splash_hwnd, SW_SHOW);
    UpdateWindow(splash_hwnd);
    return true;
}

// PD_RETURNDEFAULT fetches the default printer's setup without showing a dialog. Both returned
// handles are freed after the copy. When there is no printer the call fails and saved_devmode is
// left as it was.
void fetch_default_printer()
{
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDEFAULT;
    if (!PrintDlg(&pd))
        return;
    if (const void* setup = GlobalLock(pd.hDevMode)) {
        std::memcpy(&saved_devmode, setup, sizeof saved_devmode);
        GlobalUnlock(pd.hDevMode);
    }
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}

// The frame is always shown maximised, whatever its start place. It is registered with the
// single-instance service only after it exists.
void create_frame_window()
{
    const frame_place place = frame_start_place(screen_width, screen_height);
    frame_create_width = place.width;
    frame_hwnd = CreateWindowEx(0, frame_class, app_title, WS_OVERLAPPEDWINDOW, place.x, place.y,
                                place.width, place.height,
                                nullptr, LoadMenu(app_instance, main_menu_name), app_instance,
                                nullptr);
    ShowWindow(frame_hwnd, SW_SHOWMAXIMIZED);
    UpdateWindow(frame_hwnd);
    register_single_instance(frame_hwnd);
}

// The six data sheets and four result browsers each get their descriptor once, before any of their
// windows can open.
void build_descriptors()
{
    for (int id : {sheet_joints, sheet_members, sheet_boundaries, sheet_joint_loads, sheet_point_loads, sheet_dist_loads})
        init_sheet_desc(id, grid_desc_for_id(id));
    for (int id : {browser_deflections, browser_reactions, browser_member_forces, browser_member_deflections})
        init_browser(id, browser_desc_for_id(id));
}

// A recovered backup takes precedence over a file on the command line. The file name is copied
// into a static buffer because the posted message carries only a pointer. Without either, File New
// is posted. All of these run after start_program returns, inside the message loop.
void open_start_model(const char* command_line)
{
    if (recover_autosave())
        return;
    if (command_line_usable(command_line)) {
        copy_text(start_command_line, sizeof start_command_line, command_line);
        PostMessage(frame_hwnd, WM_OPEN_FILE, 0, LPARAM(start_command_line));
        return;
    }
    PostMessage(frame_hwnd, WM_COMMAND, cmd_file_new, 0);
}

} // namespace

// Each axis is handled on its own. 1024 x 768 gives (112, 84, 800, 600). 640 x 480 gives x = -80
// and y = -60, so both become 0 with size 640 x 480.
frame_place frame_start_place(int screen_w, int screen_h)
{
    frame_place place{(screen_w - 800) / 2, (screen_h - 600) / 2, 800, 600};
    if (place.x < 0) {
        place.x = 0;
        place.width = screen_w;
    }
    if (place.y < 0) {
        place.y = 0;
        place.height = screen_h;
    }
    return place;
}

void init_program_constants()
{
    std::strcpy(app_title, "VELM-2D Educational");
    std::strcpy(display_version, "1.0");
}

// A null cursor gives the arrow, an empty one leaves the class without a cursor, and any other
// name loads a cursor resource from the program. A failed registration ends the loop without
// reporting it.
void register_window_classes()
{
    for (const class_row& row : window_classes) {
        WNDCLASS wc{};
        wc.style = row.style;
        wc.lpfnWndProc = row.proc;
        wc.hInstance = app_instance;
        wc.hIcon = row.program_icon ? program_icon : nullptr;
        if (row.cursor == nullptr)
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        else if (row.cursor[0] != '\0')
            wc.hCursor = LoadCursor(app_instance, row.cursor);
        wc.hbrBackground = row.background < 0 ? light_grey_brush
                                              : static_cast<HBRUSH>(GetStockObject(row.background));
        wc.lpszMenuName = row.menu;
        wc.lpszClassName = row.name;
        if (!RegisterClass(&wc))
            return;
    }
}

// splash_hwnd is cleared so a second call does nothing; UpdateWindow repaints the MDI client where
// the splash was.
void close_splash_window()
{
    if (splash_hwnd == nullptr)
        return;
    DestroyWindow(splash_hwnd);
    UpdateWindow(mdi_client_hwnd);
    splash_hwnd = nullptr;
}

// WM_CREATE starts the optional sound asynchronously, so creation does not wait for it. A click on
// the tracked splash goes through close_splash_window so splash_hwnd is cleared; any other window
// of this class is destroyed directly.
LRESULT splash_wnd_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        InvalidateRect(hwnd, nullptr, TRUE);
        if (startsound)
            PlaySound("STARTWAV", app_instance, SND_RESOURCE | SND_ASYNC);
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        BITMAP picture{};
        GetObject(bitmap_entry, sizeof picture, &picture);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, bitmap_entry);
        BitBlt(dc, 0, 0, picture.bmWidth, picture.bmHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (hwnd == splash_hwnd) {
            close_splash_window();
            return 0;
        }
        DestroyWindow(hwnd);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Returns as soon as the queue is empty. A WM_QUIT taken here is posted again so GetMessage in
// run_message_loop still ends the program. While solve_running is set, accelerators are skipped
// and only the solution dialog gets dialog-key handling. Other messages are still translated and
// dispatched.
int pump_messages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The main loop must still see the quit request.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // While the analysis runs no key may start another command; Esc and Enter reach the
        // solution dialog, whose Cancel they are.
        if (solve_running && solve_dialog && IsDialogMessage(solve_dialog, &msg))
            continue;
        if (!solve_running && TranslateMDISysAccel(mdi_client_hwnd, &msg))
            continue;
        if (!solve_running && TranslateAccelerator(frame_hwnd, frame_accel, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return 0;
}

HINSTANCE program_module()
{
    // The window layer only compares module handles, and a null one means "no module" to
    // some calls (a toolbar then takes its strip id for a bitmap handle).
    static char module_tag;
    // The address of a function-local static is unique to the program and never null.
    return reinterpret_cast<HINSTANCE>(&module_tag);
}

// A null instance is replaced by program_module. The single-instance check comes before anything
// visible, the drawing resources and icon before the splash, the classes before the frame, and the
// frame before its children and panels. open_start_model comes last because it posts to the frame.
// Returning 0 makes WinMain call end_program and exit.
int start_program(HINSTANCE instance, const char* command_line)
{
    app_instance = instance ? instance : program_module();
    init_program_constants();
    register_program_resources();
    if (HWND running = FindWindow(frame_class, nullptr)) {
        single_instance_refusal(running, command_line);
        return 0;
    }
    read_program_folder();
    check_screen_size();
    copy_text(model_path, model_path_size, untitled_name);
    InitCommonControls();
    create_pens_brushes();
    create_fonts();
    load_bitmaps();
    GdiFlush();
    // A batch limit of 1 makes each GDI call draw at once instead of being queued.
    GdiSetBatchLimit(1);
    set_preference_defaults(0);
    program_icon = LoadIcon(app_instance, "VELM3DICON");
    if (!show_splash_window())
        return 0;
    set_untitled_model_path();
    init_toolbar_buttons();
    fetch_default_printer();
    register_window_classes();
    create_frame_window();
    layout_frame_children(frame_hwnd);
    allocate_model_arrays();
    read_defaults_files(0);
    init_tool_settings();
    build_descriptors();
    create_data_entry_panel();
    SetFocus(frame_hwnd);
    open_start_model(command_line);
    return 1;
}

// GetMessage answers 0 on WM_QUIT and -1 on error; both end the loop. The modeless handles are
// read again for each message because the panels open and close during the run.
int run_message_loop()
{
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) == 1) {
        if (TranslateMDISysAccel(mdi_client_hwnd, &msg))
            continue;
        if (TranslateAccelerator(frame_hwnd, frame_accel, &msg))
            continue;
        const HWND modeless[] = {edit_dialog_hwnd, data_entry_panel_hwnd, results_panel_hwnd};
        bool taken = false;
        for (HWND panel : modeless)
            if (panel && IsDialogMessage(panel, &msg)) {
                taken = true;
                break;
            }
        if (taken)
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return quit_exit_code();
}

// The splash picture is deleted and its handle cleared before the other drawing resources are
// released.
void end_program()
{
    if (bitmap_entry) {
        DeleteObject(bitmap_entry);
        bitmap_entry = nullptr;
    }
    delete_pens_brushes();
    delete_fonts();
    delete_bitmaps();
}

// end_program runs after a failed start-up as well as after the loop.
int WinMain(HINSTANCE instance, HINSTANCE, char* command_line, int)
{
    if (!start_program(instance, command_line)) {
        end_program();
        return 0;
    }
    const int code = run_message_loop();
    end_program();
    return code;
}
