/*
 * Checks and unpacks the one command-line argument that names a model file. A leading double quote
 * is dropped, and the path then ends at the next quote or at the end of the text.
 */
#include "shell/command_line.h"

#include "model/text_copy.h"

#include <cstdio>
#include <cstring>

int command_line_usable(const char* text)
{
    if (text == nullptr)
        return 0;
    const std::size_t length = std::strlen(text);
    return length >= 1 && length <= command_line_limit;
}

void command_line_path(const char* text, char* path)
{
    char buffer[command_line_buffer];
    copy_text(buffer, sizeof buffer, text ? text : "");
    if (buffer[0] != '"') {
        std::memcpy(path, buffer, sizeof buffer);
        return;
    }
    // A quoted text such as "a b.mod" with its quotes gives the path a b.mod.
    const char* start = buffer + 1;
    const char* end = std::strchr(start, '"');
    const std::size_t length = end ? std::size_t(end - start) : std::strlen(start);
    std::memcpy(path, start, length);
    path[length] = '\0';
}
