#include "shell/error_dialog.h"

char error_entry_text[error_entry_size];

int error_code_for_message(int message_id)
{
    if (message_id < 2000)
        return 1001 + (message_id - 1000) / 2;
    return 2001 + (message_id - 2000) / 2;
}
