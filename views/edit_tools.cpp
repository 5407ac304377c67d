#include "views/edit_tools.h"

void reset_tool_settings()
{
}
