#pragma once
// The texts of an error raised by its string-table id: the message with its two arguments, its
// hint and the code the user is shown. Plain data: the tools use it without windows.
#include <cstdio>
#include <string>

// The code shown to the user for message N: 1001 + (N - 1000) / 2 below 2000,
// 2001 + (N - 2000) / 2 from 2000 on.
int error_code_for_message(int message_id);
// Message N of the string table with its two %s arguments (each cut to 199 characters);
// empty when the table has no entry.
std::string error_message_text(int message_id, const char* arg1, const char* arg2);
// The message, its hint and "Error code = %d " as two lines, for a program without windows.
void print_error_message(std::FILE* out, int message_id, const char* arg1, const char* arg2);
