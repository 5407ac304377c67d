#include "shell/mdi.h"

// Without an MDI client there are no children to refresh.
void refresh_all_windows(int)
{
}

void refresh_other_windows()
{
}

void reopen_default_view()
{
}
