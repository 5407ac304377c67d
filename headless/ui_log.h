#pragma once
// What the headless user interface showed: every message and question, in order, and the
// answer it gives to the questions (1 = Yes, the default). The model tests read and set them.
#include "model/ui_calls.h"

#include <string>
#include <vector>

struct file_prompt_shown {
    std::string text;
    std::string caption;
    file_prompt_kind kind;
};

extern std::vector<file_prompt_shown> file_prompt_log;
extern int file_prompt_answer;
