// The screen watcher's timing of a wait, on pictures that change at known times after the input.

#include "tools/perfshell/screen_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct WaitCase {
    const char* what;
    std::vector<double> changes_at; // ms after the first picture, each a new picture
    bool with_input;
    double timeout_ms;
    bool settled;
    double wall_ms; // the last change the wait ends on (0: none)
};

// A picture that is the number of changes_at passed since the source was first asked.
struct ChangingPicture {
    std::vector<double> changes_at;
    double start = -1;
    std::uint64_t operator()()
    {
        const double now = perfshell::now_ms();
        if (start < 0)
            start = now;
        std::uint64_t shown = 0;
        for (double at : changes_at)
            shown += now - start >= at ? 1 : 0;
        return shown;
    }
};

} // namespace

TEST(ScreenWatch, TimesAWaitToTheLastChangeBeforeTheScreenStaysStill)
{
    constexpr double quiet = 100;
    const WaitCase cases[] = {
        {"two changes, then still", {30, 60}, true, 5000, true, 60},
        {"nothing shown for longer than the quiet time, then one change", {250}, true, 5000, true, 250},
        {"a still screen waited for without an input", {}, false, 5000, true, 0},
        {"an input that never changes the screen", {}, true, 400, false, 0},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChangingPicture picture{c.changes_at};
        const std::vector<std::string> input = c.with_input ? std::vector<std::string>{"true"} : std::vector<std::string>{};
        const perfshell::wait_result r =
            perfshell::time_wait([&picture] { return picture(); }, int(getpid()), input, quiet, c.timeout_ms);
        EXPECT_EQ(r.settled, c.settled);
        if (!c.settled)
            continue;
        EXPECT_EQ(r.changes, int(c.changes_at.size()));
        // Seen at the first picture taken after the change, and the input's start counts from
        // a little after the source's first picture.
        EXPECT_GE(r.wall_ms, c.wall_ms - 20);
        EXPECT_LT(r.wall_ms, c.wall_ms + quiet);
    }
}

TEST(ScreenWatch, HashesTheRowsPixelsAndNotTheirPadding)
{
    // Two rows of 11 bytes, 16 bytes apart: the padding differs, the pixels do not.
    unsigned char a[32] = {}, b[32] = {};
    for (int i = 0; i < 11; ++i)
        a[i] = b[i] = a[16 + i] = b[16 + i] = static_cast<unsigned char>(i + 1);
    for (int i = 11; i < 16; ++i) {
        a[i] = 0xaa;
        b[i] = 0x55;
    }
    EXPECT_EQ(perfshell::picture_hash(a, 2, 11, 16), perfshell::picture_hash(b, 2, 11, 16));
    // A pixel changed in the last, short word of a row is seen.
    b[26] = 0;
    EXPECT_NE(perfshell::picture_hash(a, 2, 11, 16), perfshell::picture_hash(b, 2, 11, 16));
}
