#include "shell/error_dialog.h"

char error_entry_text[error_entry_size];

#include "model/records.h"

#include <cstdio>

// Until the error dialog exists the error is written to the standard error stream.
void show_error_dialog()
{
    if (pending_error == 0)
        return;
    std::fprintf(stderr, "Error code = %d  (%s) (%s)\n", pending_error, error_arg1, error_arg2);
    pending_error = 0;
}
