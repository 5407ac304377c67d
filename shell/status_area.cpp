#include "shell/status_area.h"

// The picture lives in the frame's status area; with no frame there is nothing to show.
void set_status_picture(int)
{
}
