#include "tests/model/test_file_support.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool backup_exists() { return velm_test::file_exists(autosave_path()); }

} // namespace

TEST_F(ModelFolder, BackupIsWrittenOnlyAfterTheIntervalHasPassed)
{
    build_sample_model();
    autosave_interval = 900;
    struct Step {
        uint32_t ticks;
        bool suspended;
        bool written;
        uint32_t last_second;
    };
    const Step steps[] = {
        {1800, false, false, 0},   // 900 s: not more than the interval
        {1802, true, false, 0},    // due, but a solve is running
        {1802, false, true, 901},
        {3602, false, false, 901}, // 900 s after the last one
        {3604, false, true, 1802},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ticks);
        std::remove(autosave_path().c_str());
        timer_ticks = s.ticks;
        autosave_suspended = s.suspended ? 1 : 0;
        autosave_tick();
        EXPECT_EQ(backup_exists(), s.written);
        EXPECT_EQ(autosave_last_second, s.last_second);
    }
    // The backup has the model file's format and does not become the current file.
    EXPECT_EQ(velm_test::read_file_bytes(autosave_path()).substr(0, 20), "5.52\r\nSample frame\r\n");
    EXPECT_EQ(recent_count, 0);
    EXPECT_TRUE(file_prompt_log.empty());

    // Before a solve the clock starts again from 0, so a backup is due at once.
    std::remove(autosave_path().c_str());
    autosave_last_second = 0;
    autosave_tick();
    EXPECT_TRUE(backup_exists());
}

TEST_F(ModelFolder, BackupOffWritesNothing)
{
    autosave_interval = 0;
    timer_ticks = 100000;
    autosave_tick();
    EXPECT_FALSE(backup_exists());
}

TEST_F(ModelFolder, BackupThatCannotBeWrittenSwitchesItselfOff)
{
    std::snprintf(save_folder, sizeof save_folder, "%sno-such-folder/", folder.path().c_str());
    timer_ticks = 2000;
    autosave_tick();
    EXPECT_EQ(autosave_interval, 0);
    ASSERT_EQ(file_prompt_log.size(), 1u);
    EXPECT_EQ(file_prompt_log[0].text,
              "Unable to write Automatic Save file!\nAutomatic Save has now been disabled!");
    EXPECT_EQ(file_prompt_log[0].caption, "Autosave File Error");
}

TEST_F(ModelFolder, BackupIsRecoveredOnYesAndKept)
{
    build_sample_model();
    timer_ticks = 2000;
    autosave_tick();
    ASSERT_TRUE(backup_exists());
    new_model_reset();
    const std::string untitled = model_path;

    file_prompt_answer = 1;
    EXPECT_EQ(recover_autosave(), 1);
    ASSERT_EQ(file_prompt_log.size(), 1u);
    EXPECT_EQ(file_prompt_log[0].text, "An automatic save file for VELM-2D has been detected.\n"
                                       "Would you like to recover the data in this file?");
    EXPECT_EQ(file_prompt_log[0].caption, "Recover Autosave Data");
    EXPECT_EQ(joint_count, 3);
    EXPECT_STREQ(model_title, "Sample frame");
    // Recovered work exists nowhere else: unsaved, and its backup stays.
    EXPECT_EQ(model_saved, 0);
    EXPECT_TRUE(backup_exists());
    EXPECT_EQ(std::string(model_path), untitled);
}

TEST_F(ModelFolder, BackupIsDeletedOnNo)
{
    build_sample_model();
    timer_ticks = 2000;
    autosave_tick();
    new_model_reset();
    file_prompt_answer = 0;
    EXPECT_EQ(recover_autosave(), 0);
    EXPECT_FALSE(backup_exists());
    EXPECT_EQ(joint_count, 0);
    // Without a backup nothing is asked.
    file_prompt_log.clear();
    EXPECT_EQ(recover_autosave(), 0);
    EXPECT_TRUE(file_prompt_log.empty());
}

TEST_F(ModelFolder, RefusedBackupIsKeptAndNotCountedAsRead)
{
    velm_test::write_file_bytes(autosave_path(), "5.52\r\nbroken");
    file_prompt_answer = 1;
    EXPECT_EQ(recover_autosave(), 0);
    EXPECT_EQ(last_file_error, 1104);
    EXPECT_EQ(joint_count, 0);
    EXPECT_TRUE(backup_exists());
}

TEST_F(ModelFolder, ShutdownMovesTheBackupToItsBakName)
{
    velm_test::write_file_bytes(autosave_bak_path(), "older run");
    build_sample_model();
    timer_ticks = 2000;
    autosave_tick();
    const std::string backup = velm_test::read_file_bytes(autosave_path());
    shutdown_cleanup();
    EXPECT_FALSE(backup_exists());
    EXPECT_EQ(velm_test::read_file_bytes(autosave_bak_path()), backup);
    EXPECT_EQ(autosave_bak_path(), folder.path() + "__edauto.bak");
}

// A named pipe (or a folder) under the backup's name is no backup: the exit neither waits on
// it nor moves it over the bak file. The exit runs in a child, so that a wait cannot hold
// the test beyond its bound.
TEST_F(ModelFolder, ShutdownPassesOverABackupThatIsNotARegularFile)
{
    velm_test::write_file_bytes(autosave_bak_path(), "older run");
    ASSERT_EQ(mkfifo(autosave_path().c_str(), 0644), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        shutdown_cleanup();
        _exit(0);
    }
    int status = -1;
    for (int waited_ms = 0; waited_ms < 20000; waited_ms += 10) {
        if (waitpid(child, &status, WNOHANG) == child)
            break;
        usleep(10000);
    }
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        std::remove(autosave_path().c_str()); // the fixture's own exit must not wait either
        FAIL() << "the exit waited on the pipe";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat st {};
    ASSERT_EQ(lstat(autosave_path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe stays where it was";
    EXPECT_EQ(velm_test::read_file_bytes(autosave_bak_path()), "older run");
    std::remove(autosave_path().c_str());
}
