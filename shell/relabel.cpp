#include "shell/relabel.h"

// Without Model Views there are no selections to keep.
void save_view_unselect_lists()
{
}

void restore_view_unselect_lists()
{
}
