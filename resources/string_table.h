#pragma once
// The program's string table: messages (id N, always even) with their hints (N + 1), and
// the help texts of commands and controls under the command or control id.

// The text of id, or nullptr when the table has no entry.
const char* string_text(int id);
// Copies the text of id into buffer (cut to size - 1 characters) and returns its length;
// 0, with an empty buffer, when the table has no entry.
int load_string(int id, char* buffer, int size);
