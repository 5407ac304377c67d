#pragma once
// The red error dialog that shows the pending error (message N with its hint N + 1 from the
// string table), and the run-time field protocol of the dialogs and windows whose fields are
// created in code.

#include "platform/types.h"

// The text the user typed when the pending error concerns an entry; empty when none.
constexpr int error_entry_size = 2000;
extern char error_entry_text[error_entry_size];

// The code shown to the user for message N: 1001 + (N - 1000) / 2 below 2000,
// 2001 + (N - 2000) / 2 from 2000 on.
int error_code_for_message(int message_id);

// Shows the pending error (message pending_error, hint pending_error + 1, with error_arg1
// and error_arg2) in ERRORDLG, owner the MDI client, and clears pending_error; nothing when no
// error is pending.
void show_error_dialog();
