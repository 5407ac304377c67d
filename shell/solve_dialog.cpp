#include "shell/solve_dialog.h"

int reopen_browser_list[reopen_browser_slots] = {720};
int reopen_browser_count = 1;

#include "model/records.h"
#include "model/results.h"

int autosave_suspended = 0;

// Without the confirmation box the results are cleared without asking.
int clear_results(int)
{
    if (results_present) {
        free_results();
        results_present = 0;
    }
    return 1;
}
