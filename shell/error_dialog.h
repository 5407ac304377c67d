#pragma once
// The text the user typed when the pending error concerns an entry; empty when none.
constexpr int error_entry_size = 2000;
extern char error_entry_text[error_entry_size];
