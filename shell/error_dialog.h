#pragma once
// The text the user typed when the pending error concerns an entry; empty when none.
constexpr int error_entry_size = 2000;
extern char error_entry_text[error_entry_size];

// Shows the pending error (message pending_error, hint pending_error + 1, with error_arg1
// and error_arg2) and clears pending_error; nothing when no error is pending.
void show_error_dialog();
