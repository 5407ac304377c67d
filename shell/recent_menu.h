#pragma once
// The frame's File menu items of the recent files and its caption, kept in step with
// recent_paths / recent_count and model_path (model/file.h).

// Rebuilds the items 110 .. 110 + recent_count - 1 ("&%d %s") and the separator 109
// before Exit (108); none of them when the list is empty.
void update_recent_files_menu();
// Shows frame_caption in the frame's title bar.
void update_frame_caption();
