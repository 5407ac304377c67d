/*
 * Turns a string-table format into an error's text, filling up to two %s with arguments cut to 199
 * characters (a third %s is dropped) and %% with %. It also derives the user's error code from the
 * id, and prints both with the hint stored at the next id.
 */
#include "resources/error_messages.h"

#include "resources/string_table.h"

namespace {

std::string cut_argument(const char* arg)
{
    std::string text = arg ? arg : "";
    if (text.size() > 199)
        text.resize(199);
    return text;
}

} // namespace

int error_code_for_message(int message_id)
{
    // 1004 gives 1001 + 4 / 2 = 1003, and 1005 gives the same, so each message shares its code
    // with the id after it.
    if (message_id < 2000)
        return 1001 + (message_id - 1000) / 2;
    return 2001 + (message_id - 2000) / 2;
}

std::string error_message_text(int message_id, const char* arg1, const char* arg2)
{
    const char* format = string_text(message_id);
    if (format == nullptr)
        return {};
    const std::string args[2] = {cut_argument(arg1), cut_argument(arg2)};
    std::string text;
    int next = 0;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next < 2)
                text += args[next++];
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            text += '%';
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

void print_error_message(std::FILE* out, int message_id, const char* arg1, const char* arg2)
{
    const char* hint = string_text(message_id + 1);
    std::fprintf(out, "%s %s\nError code = %d \n", error_message_text(message_id, arg1, arg2).c_str(),
                 hint ? hint : "", error_code_for_message(message_id));
}
