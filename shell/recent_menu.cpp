#include "shell/recent_menu.h"

// Without a frame window there is no menu or title bar to update.
void update_recent_files_menu()
{
}

void update_frame_caption()
{
}
