#pragma once
// A running program for one test: a fresh program folder as the current directory, its own
// single-instance name, every modal window answered from a script, and the frame torn down
// again at the end.

#include "platform/win.h"
#include "platform/testing.h"

#include "model/file.h"
#include "model/records.h"
#include "shell/draw_resources.h"
#include "shell/frame.h"
#include "shell/mdi.h"
#include "shell/panels.h"
#include "shell/startup.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace shell_test {

inline const char* const program_classes[] = {
    "VELMMainWin",  "View Select", "Status Area",     "Grid Window",        "Browser Window",
    "Model View",   "View Client", "View Edit Tools", "View Axes",          "Member Legend",
    "Plot Info Legend", "Beam Detail", "Beam Detail Client", "Detail Expand",
    "Detail Expand Client", "Initial"};

inline std::string instance_name()
{
    return "velm2de-shell-test-" + std::to_string(getpid());
}

// Records the WM_COMMAND ids that reach a window, then lets its own procedure act unless
// swallow is set.
struct command_spy {
    static inline std::vector<int> commands;
    static inline WNDPROC original = nullptr;
    static inline bool swallow = false;
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND) {
            commands.push_back(LOWORD(wParam));
            if (swallow)
                return 0;
        }
        return CallWindowProc(original, hwnd, message, wParam, lParam);
    }
    static void attach(HWND hwnd, bool swallow_commands)
    {
        commands.clear();
        swallow = swallow_commands;
        original = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWL_WNDPROC, LONG_PTR(proc)));
    }
};

class ProgramTest : public ::testing::Test {
protected:
    velm_test::TempFolder folder;
    std::filesystem::path previous_folder;

    void SetUp() override
    {
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
        set_single_instance_name(instance_name());
        set_modal_test_mode(true);
        clear_modal_script();
        clear_help_calls();
        clear_sound_calls();
        set_screen_size_override(1024, 768);
    }

    void TearDown() override
    {
        stop();
        set_screen_size_override(0, 0);
        reset_after_test();
        std::filesystem::current_path(previous_folder);
    }

    // Start-up up to the message loop, then the messages it posted.
    // A failed start ends the test at once (the fixture's checks stop it).
    void start(const char* command_line = "")
    {
        if (start_program(nullptr, command_line) != 1 || frame_hwnd == nullptr)
            throw std::runtime_error("the program did not start");
    }

    void pump() { run_pending_messages(frame_hwnd, frame_accel, mdi_client_hwnd); }

    // Starts with a copy of the portal model (4 joints, 3 members) named on the command line.
    std::string start_with_portal()
    {
        const std::string path = folder.path() + "portal.v2e";
        std::filesystem::copy_file(velm_test::fixture_path("portal.v2e"), path);
        start(path.c_str());
        pump();
        return path;
    }

    void stop()
    {
        close_splash_window();
        if (frame_hwnd && IsWindow(frame_hwnd)) {
            model_saved = 1;
            DestroyWindow(frame_hwnd);
        }
        if (frame_hwnd)
            pump();
        // The frame's end posted the quit message; the next start's loops must not see it.
        discard_pending_messages();
        if (font_dialog)
            end_program();
        if (data_entry_panel_hwnd && IsWindow(data_entry_panel_hwnd))
            DestroyWindow(data_entry_panel_hwnd);
        // A program that was closed with unsaved changes must not leave them to the next start.
        model_saved = 1;
        frame_hwnd = mdi_client_hwnd = splash_hwnd = nullptr;
        data_entry_panel_hwnd = results_panel_hwnd = edit_dialog_hwnd = nullptr;
        frame_accel = nullptr;
        program_closing = 0;
        for (const char* name : program_classes)
            UnregisterClass(name, nullptr);
        unregister_single_instance();
    }

    static std::vector<HWND> mdi_children()
    {
        std::vector<HWND> children;
        for (HWND child = GetWindow(mdi_client_hwnd, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            children.push_back(child);
        return children;
    }

    static std::string class_of(HWND hwnd)
    {
        char name[64] = "";
        GetClassName(hwnd, name, sizeof name);
        return name;
    }

    static std::string text_of(HWND hwnd)
    {
        char text[1200] = "";
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    static std::string status_text(int part)
    {
        char text[300] = "";
        SendMessage(status_bar_hwnd, SB_GETTEXT, WPARAM(part), LPARAM(text));
        return text;
    }
};

} // namespace shell_test
