/*
 * Finds the program's windows for the driver through Win32 calls, reading the shared frame_hwnd
 * and mdi_client_hwnd handles. find_target answers focus and active directly. Any other name is a
 * class name, matched case-insensitively over an ordered list: the modeless windows, then the MDI
 * children, then the frame, each followed by its child windows. The #N index counts visible
 * matches in that order.
 */
#include "tools/drive/windows.h"

#include "platform/testing.h"
#include "platform/win.h"

#include "shell/frame.h"
#include "shell/startup.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace drive {

std::vector<HWND> mdi_children()
{
    // When the MDI client handle is unset or destroyed, the result is empty.
    return mdi_client_hwnd && IsWindow(mdi_client_hwnd) ? mdi_children_front_to_back(mdi_client_hwnd)
                                                        : std::vector<HWND>{};
}

std::vector<HWND> modeless_windows()
{
    std::vector<HWND> out;
    for (HWND w = FindWindowEx(nullptr, nullptr, nullptr, nullptr); w;
         w = FindWindowEx(nullptr, w, nullptr, nullptr))
        if (w != frame_hwnd)
            out.push_back(w);
    return out;
}

std::string class_name_of(HWND hwnd)
{
    char name[256] = "";
    GetClassName(hwnd, name, sizeof name);
    return name;
}

std::string text_of(HWND hwnd)
{
    std::string text(size_t(GetWindowTextLength(hwnd)) + 1, '\0');
    GetWindowText(hwnd, text.data(), int(text.size()));
    // GetWindowText may copy fewer characters than the reported length, so the string is cut at
    // the first NUL.
    text.resize(std::strlen(text.c_str()));
    return text;
}

namespace {

BOOL collect_child(HWND child, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

void add_with_children(HWND top, std::vector<HWND>& out)
{
    if (!top || !IsWindow(top))
        return;
    // The top window comes before its descendants. A window already listed keeps its first place,
    // so it is counted only once.
    std::vector<HWND> found{top};
    EnumChildWindows(top, collect_child, LPARAM(&found));
    for (HWND w : found)
        if (std::find(out.begin(), out.end(), w) == out.end())
            out.push_back(w);
}

bool same_class(HWND hwnd, const std::string& name)
{
    return QString::fromStdString(class_name_of(hwnd))
               .compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0;
}

} // namespace

HWND find_target(const target_name& target, std::string* error)
{
    // focus and active are special only without #N, so focus#2 is looked up as a class named
    // focus.
    if (target.name == "focus" && target.index == 1) {
        HWND focus = GetFocus();
        return focus ? focus : frame_hwnd;
    }
    if (target.name == "active" && target.index == 1) {
        if (HWND child = active_mdi_child())
            return child;
        *error = "no active MDI child";
        return nullptr;
    }
    std::vector<HWND> order;
    for (HWND w : modeless_windows())
        add_with_children(w, order);
    for (HWND w : mdi_children())
        add_with_children(w, order);
    add_with_children(frame_hwnd, order);
    int seen = 0;
    for (HWND w : order)
        if (IsWindowVisible(w) && same_class(w, target.name) && ++seen == target.index)
            return w;
    *error = "no visible window of class " + target.name +
             (target.index > 1 ? " #" + std::to_string(target.index) : "");
    return nullptr;
}

} // namespace drive
