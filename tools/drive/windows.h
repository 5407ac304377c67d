#pragma once
// The program's windows as the driver sees them: the MDI children front to back, the modeless
// windows, and the window a script's target names.

#include "platform/types.h"
#include "tools/drive/script.h"

#include <string>
#include <vector>

namespace drive {

// The frame's MDI children, front to back.
std::vector<HWND> mdi_children();
// The top-level windows other than the frame (the panels, the tool and progress windows, the
// splash), in the order they were made.
std::vector<HWND> modeless_windows();
// The window named by a target: focus (else the frame), active (the active MDI child), or the
// N-th topmost visible window of a class: the modeless windows first, then the MDI children
// front to back, then the frame, each with its child windows. nullptr with *error when none.
HWND find_target(const target_name& target, std::string* error);

std::string class_name_of(HWND hwnd);
std::string text_of(HWND hwnd);

} // namespace drive
