#include "shell/solve_dialog.h"

int reopen_browser_list[reopen_browser_slots] = {720};
int reopen_browser_count = 1;
