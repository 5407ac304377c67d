#pragma once
// System services: help, sound, time, screen metrics and the running copy of the program.

#include "platform/types.h"

#include <string>
#include <vector>

// ---- Errors
// The calling thread's last error code, set by the calls that fail for a system reason.
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
DWORD GetLastError();
void SetLastError(DWORD code);

// ---- Help
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_FINDER = 0x000B;
constexpr UINT HELP_WM_HELP = 0x000C;

// Opens the help file `path` (a trailing ">window" names the help window) at the topic the
// command asks for, when the file is installed; the same name with ".html" or ".pdf" in
// place of its extension is preferred, since a viewer here can show it. Without one it says plainly that no help file is
// installed. HELP_WM_HELP looks the calling control's id up in the (control id, context id)
// pairs at `data`, ended by 0, 0. Every call is recorded.
BOOL WinHelp(HWND hwnd, LPCSTR path, UINT command, DWORD_PTR data);

struct HelpCall {
    HWND hwnd;
    std::string path;    // without the window part
    std::string window;  // after '>', or empty
    UINT command;
    DWORD_PTR data;
    DWORD context;       // the topic: data for HELP_CONTEXT, the control's for HELP_WM_HELP
    bool opened;         // a help file was found and handed to a viewer
};
const std::vector<HelpCall>& help_calls();
void clear_help_calls();

// ---- Sound
constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_FILENAME = 0x00020000;
constexpr DWORD SND_RESOURCE = 0x00040004;

// Plays a WAVE sound: with SND_RESOURCE the program's sound NAME (":/sounds/NAME.wav"),
// with SND_FILENAME a file. Never blocks for long and never fails loudly: without a sound
// device, or under test, nothing is heard and FALSE only says that nothing was played.
BOOL PlaySound(LPCSTR name, HINSTANCE module, DWORD flags);

struct SoundCall {
    std::string name;
    DWORD flags;
    bool found;    // the sound exists
    bool played;   // it was handed to a sound device
};
const std::vector<SoundCall>& sound_calls();
void clear_sound_calls();

// ---- Time
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
// The local time, or the test clock of testing.h while one is set.
void GetLocalTime(SYSTEMTIME* time);
// Milliseconds on a steady clock.
DWORD GetTickCount();
void Sleep(DWORD ms);

// ---- Screen metrics
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
// The screen size follows the test override of testing.h while one is set.
int GetSystemMetrics(int index);

// ---- The running copy of the program
// Finds a top-level window by class (and title, unless null): first in this program, then
// the frame another running copy registered. A window of another copy answers IsIconic and
// ShowWindow through remote_window_iconic and remote_window_show.
HWND FindWindow(LPCSTR class_name, LPCSTR window_name);

// Makes the frame findable by later copies, until it is destroyed or the program ends.
// Answers FALSE when another copy holds the registration.
BOOL register_single_instance(HWND frame);
void unregister_single_instance();
// The per-user name of the registration (tests give their own).
void set_single_instance_name(const std::string& name);
std::string single_instance_name();

// For IsIconic and ShowWindow: true when hwnd stands for another copy's frame, with the
// answer of that copy in *result (FALSE when it no longer answers).
bool remote_window_iconic(HWND hwnd, BOOL* result);
bool remote_window_show(HWND hwnd, int command, BOOL* result);
