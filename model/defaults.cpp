#include "model/defaults.h"

void read_defaults_files(int)
{
}

void read_saved_grids()
{
}

void shutdown_cleanup()
{
}
