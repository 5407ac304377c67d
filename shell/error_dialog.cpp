#include "shell/error_dialog.h"

char error_entry_text[error_entry_size];
