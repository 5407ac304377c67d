#include "resources/resources.h"

void register_program_resources()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    register_menu_resources();
    register_shell_dialogs();
    register_model_dialogs();
}
