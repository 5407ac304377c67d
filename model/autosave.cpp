#include "model/autosave.h"

#include "model/file.h"
#include "model/file_prompts.h"
#include "model/preferences.h"
#include "model/records.h"

#include <cstdio>
#include <unistd.h>

uint32_t timer_ticks = 0;
uint32_t autosave_last_second = 0;
int autosave_suspended = 0;

std::string autosave_path()
{
    return std::string(save_folder) + "__edauto.tmp";
}

std::string autosave_bak_path()
{
    return std::string(save_folder) + "__edauto.bak";
}

void autosave_tick()
{
    if (autosave_suspended || autosave_interval == 0)
        return;
    const uint32_t now = timer_ticks / 2;
    if (now < autosave_last_second || now - autosave_last_second <= static_cast<uint32_t>(autosave_interval))
        return;
    write_model_file(autosave_path().c_str(), 1);
    autosave_last_second = now;
}

int recover_autosave()
{
    const std::string path = autosave_path();
    const int fd = open_regular_file(path.c_str());
    if (fd < 0)
        return 0;
    ::close(fd);
    if (!ask_recover_autosave()) {
        std::remove(path.c_str());
        return 0;
    }
    // The recovered work exists nowhere else: it stays unsaved, and the backup stays
    // until the next backup replaces it or the exit moves it to the bak name.
    if (!read_model_file(path.c_str(), 1))
        return 0;
    model_saved = 0;
    return 1;
}
