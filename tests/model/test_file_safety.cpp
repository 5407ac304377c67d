// Saving and reading under the faults of a real file system: long names, leftovers of an
// interrupted save, read-only targets, links, a full disk and things that are not files.
#include "tests/model/test_file_support.h"

#include "model/codes.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> names_in(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string repeat(const std::string& piece, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += piece;
    return out;
}

mode_t mode_of(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

bool is_link(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Runs check as a user without privileges (in a child process when the tests run as root,
// since root may write any file); check returns 0 when all is well, else the number of the
// first failed step. Its files go in a fresh folder the user owns, given as its argument.
int as_plain_user(const std::function<int(const std::string&)>& check)
{
    auto in_own_folder = [&]() {
        char tmpl[] = "/tmp/velm-plain-XXXXXX";
        if (!mkdtemp(tmpl))
            return 100;
        const std::string folder = std::string(tmpl) + "/";
        const int result = check(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return result;
    };
    if (geteuid() != 0)
        return in_own_folder();
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(101);
        _exit(in_own_folder());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 102;
}

const std::string model_bytes_of(const std::string& path) { return velm_test::read_file_bytes(path); }

} // namespace

TEST(TemporaryName, FitsTheFolderAndNeverSplitsACharacter)
{
    const std::string e_acute = "\xc3\xa9";
    struct row {
        std::string base;
        int attempt;
        std::size_t name_max;
        std::string expected; // empty: only the general checks
    };
    const row rows[] = {
        {"model.v2e", 0, 255, "model.v2e.~new"},
        {"model.v2e", 3, 255, "model.v2e~3.~new"},
        {repeat("a", 247), 0, 255, repeat("a", 247) + ".~new"},
        {repeat("a", 248), 0, 255, ""},
        {repeat("a", 255), 9, 255, ""},
        {repeat(e_acute, 127) + "x", 0, 255, ""},
        {repeat("\xe2\x82\xac", 85), 1, 255, ""},
        {repeat("\xe9", 255), 0, 255, ""}, // Latin-1 bytes are cut anywhere
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.base.size());
        const std::string name = temporary_name(r.base, r.attempt, r.name_max);
        if (!r.expected.empty()) {
            EXPECT_EQ(name, r.expected);
        }
        EXPECT_LE(name.size(), r.name_max);
        EXPECT_EQ(name.substr(name.size() - 5), ".~new");
        // What is kept of the name is a whole number of its characters.
        const std::size_t kept = std::min(name.find('~'), r.base.size());
        EXPECT_EQ(fitted_length(r.base.c_str(), r.base.size(), kept), kept);
        EXPECT_EQ(r.base.compare(0, kept, name, 0, kept), 0);
    }
    // Two long names that differ only at their ends get different temporary names, and every
    // attempt of one name is a name of its own.
    const std::string a = repeat("a", 250) + ".v2e", b = repeat("a", 250) + ".V2E";
    EXPECT_NE(temporary_name(a, 0, 255), temporary_name(b, 0, 255));
    EXPECT_NE(temporary_name(a, 0, 255), temporary_name(a, 1, 255));
}

TEST_F(ModelFolder, NamesUpToTheFileSystemsLimitAreSavedAndLeaveNothingBehind)
{
    build_sample_model();
    for (std::size_t length : {std::size_t(250), std::size_t(251), std::size_t(253), std::size_t(255)}) {
        for (const std::string& piece : {std::string("a"), std::string("\xc3\xa9")}) {
            SCOPED_TRACE(std::to_string(length) + " " + piece);
            velm_test::TempFolder here;
            const std::string name = repeat(piece, (length - 4) / piece.size()) + std::string((length - 4) % piece.size(), 'b') + ".v2e";
            ASSERT_EQ(name.size(), length);
            const std::string path = here.file(name);
            velm_test::write_file_bytes(path, "the previous model");
            file_prompt_log.clear();
            ASSERT_EQ(write_model_file(path.c_str(), 0), 1);
            EXPECT_TRUE(file_prompt_log.empty());
            EXPECT_EQ(model_bytes_of(path).substr(0, 6), "5.52\r\n");
            EXPECT_EQ(names_in(here.path()), std::vector<std::string>{name});
        }
    }
}

TEST_F(ModelFolder, LeftoversOfAnInterruptedSaveGoAndOtherThingsOnTheirNamesStay)
{
    build_sample_model();
    const std::string target = file("model.v2e");
    // What a save killed part-way leaves: its temporary file, under the first name and
    // under a later one (taken when the first was held by a folder).
    velm_test::write_file_bytes(target + ".~new", std::string(300000, 'x'));
    velm_test::write_file_bytes(file("model.v2e~1.~new"), "half a model");
    ASSERT_EQ(write_model_file(target.c_str(), 0), 1);
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"model.v2e"}));

    // A folder, a link and a pipe on the temporary names are passed over, never removed.
    ASSERT_EQ(mkdir((target + ".~new").c_str(), 0755), 0);
    velm_test::write_file_bytes(target + ".~new/inside", "keep");
    ASSERT_EQ(symlink("elsewhere", (target + "~1.~new").c_str()), 0);
    ASSERT_EQ(mkfifo((target + "~2.~new").c_str(), 0644), 0);
    velm_test::write_file_bytes(target, "old");
    ASSERT_EQ(write_model_file(target.c_str(), 0), 1);
    EXPECT_EQ(model_bytes_of(target).substr(0, 6), "5.52\r\n");
    EXPECT_EQ(velm_test::read_file_bytes(target + ".~new/inside"), "keep");
    EXPECT_TRUE(is_link(target + "~1.~new"));
    EXPECT_EQ(names_in(folder.path()),
              (std::vector<std::string>{"model.v2e", "model.v2e.~new", "model.v2e~1.~new", "model.v2e~2.~new"}));
    ASSERT_EQ(read_model_file(target.c_str(), 0), 1);
    EXPECT_EQ(joint_count, 3);
}

TEST_F(ModelFolder, ATargetTheUserMayNotWriteIsRefusedAndKeptAsItWas)
{
    build_sample_model();
    const int failed_step = as_plain_user([](const std::string& here) {
        const std::string target = here + "locked.v2e";
        velm_test::write_file_bytes(target, "read only");
        chmod(target.c_str(), 0444);
        file_prompt_log.clear();
        recent_count = 0;
        if (write_model_file(target.c_str(), 0) != 0)
            return 1;
        if (file_prompt_log.size() != 1 || file_prompt_log[0].text != "Unable to open " + target + " !" ||
            file_prompt_log[0].caption != "File Error")
            return 2;
        if (velm_test::read_file_bytes(target) != "read only" || mode_of(target) != 0444 || recent_count != 0)
            return 3;
        // A folder the user may not write: the same refusal, and no temporary file.
        const std::string closed = here + "closed/";
        mkdir(closed.c_str(), 0755);
        velm_test::write_file_bytes(closed + "model.v2e", "closed");
        chmod(closed.c_str(), 0555);
        file_prompt_log.clear();
        const int written = write_model_file((closed + "model.v2e").c_str(), 0);
        chmod(closed.c_str(), 0755);
        if (written != 0 || file_prompt_log.size() != 1 || names_in(closed) != std::vector<std::string>{"model.v2e"})
            return 4;
        return 0;
    });
    EXPECT_EQ(failed_step, 0);
}

TEST_F(ModelFolder, TheNewFileKeepsThePermissionsOwnerAndGroupOfTheOld)
{
    build_sample_model();
    struct row {
        mode_t mode;
    };
    for (const row r : {row{0600}, row{0640}, row{0664}, row{0755}}) {
        SCOPED_TRACE(r.mode);
        const std::string target = file("kept.v2e");
        velm_test::write_file_bytes(target, "old");
        ASSERT_EQ(chmod(target.c_str(), r.mode), 0);
        ASSERT_EQ(write_model_file(target.c_str(), 0), 1);
        EXPECT_EQ(mode_of(target), r.mode);
        EXPECT_EQ(model_bytes_of(target).substr(0, 6), "5.52\r\n");
    }
    // A new file takes what the umask gives, as any new file does.
    const mode_t mask = umask(022);
    ASSERT_EQ(write_model_file(file("new.v2e").c_str(), 0), 1);
    umask(mask);
    EXPECT_EQ(mode_of(file("new.v2e")), 0644u);
    if (geteuid() == 0) {
        const std::string target = file("owned.v2e");
        velm_test::write_file_bytes(target, "old");
        ASSERT_EQ(chown(target.c_str(), 4321, 5432), 0);
        ASSERT_EQ(write_model_file(target.c_str(), 0), 1);
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 5432u);
    }
}

TEST_F(ModelFolder, SavingThroughALinkWritesItsTargetAndKeepsTheLink)
{
    build_sample_model();
    ASSERT_EQ(mkdir(file("real").c_str(), 0755), 0);
    velm_test::write_file_bytes(file("real/model.v2e"), "old");
    struct row {
        const char* link;
        const char* points_to;
        const char* written; // the file that must hold the model
    };
    const row rows[] = {
        {"relative.v2e", "real/model.v2e", "real/model.v2e"},
        {"absolute.v2e", nullptr, "real/model.v2e"},
        {"chain.v2e", "relative.v2e", "real/model.v2e"},
        {"real/up.v2e", "../top.v2e", "top.v2e"}, // dangling: the save makes the target
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.link);
        const std::string to = r.points_to ? r.points_to : file("real/model.v2e");
        ASSERT_EQ(symlink(to.c_str(), file(r.link).c_str()), 0);
        velm_test::write_file_bytes(file("real/model.v2e"), "old");
        ASSERT_EQ(write_model_file(file(r.link).c_str(), 0), 1);
        EXPECT_TRUE(is_link(file(r.link)));
        EXPECT_EQ(model_bytes_of(file(r.written)).substr(0, 6), "5.52\r\n");
        EXPECT_STREQ(model_path, file(r.link).c_str());
    }
    EXPECT_TRUE(is_link(file("relative.v2e")));
    // Links in a loop name no file.
    ASSERT_EQ(symlink("loop-b.v2e", file("loop-a.v2e").c_str()), 0);
    ASSERT_EQ(symlink("loop-a.v2e", file("loop-b.v2e").c_str()), 0);
    file_prompt_log.clear();
    EXPECT_EQ(write_model_file(file("loop-a.v2e").c_str(), 0), 0);
    ASSERT_EQ(file_prompt_log.size(), 1u);
    EXPECT_EQ(file_prompt_log[0].text, "Unable to open " + file("loop-a.v2e") + " !");
}

TEST_F(ModelFolder, AFullDiskIsToldAsPossibleWriteErrorAndKeepsTheOldFile)
{
    build_sample_model();
    const std::string disk = file("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8k") != 0)
        GTEST_SKIP() << "no small file system can be mounted here: " << std::strerror(errno);
    const std::string target = disk + "/model.v2e";
    velm_test::write_file_bytes(target, "the previous model");
    // Fill what is left.
    {
        const int fd = open((disk + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(1024, 'f');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);
    }
    pending_error = 0;
    last_file_error = 0;
    file_prompt_log.clear();
    testing::internal::CaptureStderr();
    const int written = write_model_file(target.c_str(), 0);
    const std::string told = testing::internal::GetCapturedStderr();
    const std::string after = velm_test::read_file_bytes(target);
    const std::vector<std::string> names = names_in(disk);
    umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(last_file_error, 1082);
    EXPECT_EQ(std::string(last_file_error_arg1), target);
    // The message and its hint as ever, and the line that says the old file is whole.
    EXPECT_EQ(told, "Possible error writing " + target +
                        "!  Not enough disk space? Check the file, it MAY be OK. \n"
                        "Error code = 1042 \nThe file on disk was not changed.\n");
    EXPECT_TRUE(file_prompt_log.empty()); // not the open failure
    EXPECT_EQ(after, "the previous model");
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "model.v2e"}));
    EXPECT_EQ(recent_count, 0);
}

TEST_F(ModelFolder, WhatIsNotARegularFileIsRefusedAtOnce)
{
    build_sample_model();
    ASSERT_EQ(write_model_file(file("model.v2e").c_str(), 0), 1);
    ASSERT_EQ(mkfifo(file("pipe.v2e").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(file("folder.v2e").c_str(), 0755), 0);
    ASSERT_EQ(symlink("pipe.v2e", file("to-pipe.v2e").c_str()), 0);
    for (const std::string& path : {file("pipe.v2e"), file("folder.v2e"), file("to-pipe.v2e"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        build_sample_model();
        file_prompt_log.clear();
        last_file_error = 0;
        EXPECT_EQ(read_model_file(path.c_str(), 0), 0);
        ASSERT_EQ(file_prompt_log.size(), 1u);
        EXPECT_EQ(file_prompt_log[0].text, "Unable to open " + path + " !");
        EXPECT_EQ(file_prompt_log[0].caption, "File Error");
        EXPECT_EQ(last_file_error, 0); // not 1104
        EXPECT_EQ(joint_count, 0);
        // Nor is anything saved over one.
        build_sample_model();
        file_prompt_log.clear();
        EXPECT_EQ(write_model_file(path.c_str(), 0), 0);
        ASSERT_EQ(file_prompt_log.size(), 1u);
        EXPECT_EQ(file_prompt_log[0].text, "Unable to open " + path + " !");
    }
    struct stat st {};
    ASSERT_EQ(lstat(file("pipe.v2e").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(is_link(file("to-pipe.v2e")));
    // The program's other text files are read the same way.
    text_in in;
    EXPECT_FALSE(in.load(file("pipe.v2e").c_str()));
    EXPECT_TRUE(in.load(file("model.v2e").c_str()));
}

TEST(TextsNotAscii, AreShortenedOnlyBetweenCharacters)
{
    struct row {
        std::string text;
        std::size_t max;
        std::size_t fitted;
    };
    const row rows[] = {
        {"abcdef", 4, 4},
        {"abc", 10, 3},
        {"ab\xc3\xa9", 3, 2},           // 2-byte character across the cut
        {"ab\xc3\xa9", 4, 4},
        {"a\xe2\x82\xac", 2, 1},        // 3-byte character, cut after its first byte
        {"a\xe2\x82\xac", 3, 1},        // ... after its second
        {"a\xf0\x9f\x98\x80z", 4, 1},   // 4-byte character, cut after its third byte
        {"a\xf0\x9f\x98\x80z", 5, 5},
        {"\xe9\xe9\xe9\xe9", 2, 2},     // Latin-1: every byte a character
        {"\xe9\xa9\xe9", 2, 2},         // Latin-1 that only starts like UTF-8
        {"\xc3\xa9\xa9", 2, 2},         // after a whole character, a stray byte
        {"\xa9\xa9\xa9\xa9\xa9", 3, 3}, // continuation bytes with no lead
        {"\xf8\x80\x80\x80", 2, 2},     // no UTF-8 lead byte
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.text) + " to " + std::to_string(r.max));
        EXPECT_EQ(fitted_length(r.text.c_str(), r.text.size(), r.max), r.fitted);
        char out[16];
        copy_fitted(out, r.max + 1, r.text.c_str());
        EXPECT_EQ(std::string(out), r.text.substr(0, r.fitted));
    }
}

TEST(TextsNotAscii, ALabelHoldsTwentyBytes)
{
    const std::string e_acute = "\xc3\xa9";
    struct row {
        std::string text;
        bool fits;
    };
    const row rows[] = {
        {repeat("A", 20), true},
        {repeat("A", 21), false},
        {repeat(e_acute, 10), true},           // 10 characters, 20 bytes
        {"A" + repeat(e_acute, 10), false},    // 11 characters, 21 bytes
        {repeat("\xe9", 20), true},            // Latin-1
        {repeat("\xe9", 21), false},
        {"  " + repeat("B", 20) + "   ", true}, // blanks are not part of a label
    };
    for (const row& r : rows)
        EXPECT_EQ(label_fits(r.text.c_str()), r.fits) << testing::PrintToString(r.text);

    // The label normalisation keeps whole characters of a text that is too long.
    char text[label_width + 8];
    std::snprintf(text, sizeof text, "%s", ("A" + repeat(e_acute, 12)).c_str());
    int index = 0;
    find_label(text, static_cast<const label_rec*>(nullptr), 0, 1, &index);
    EXPECT_EQ(std::string(text), "A" + repeat(e_acute, 9) + " ");
}

TEST_F(ModelFolder, LatinOneAndUtf8TextsReadBackByteForByte)
{
    struct row {
        const char* name;
        std::string label;
        std::string title;
        std::string notes;
    };
    const std::string e_acute = "\xc3\xa9", euro = "\xe2\x82\xac";
    const row rows[] = {
        {"utf8", repeat(e_acute, 10), "Portique " + repeat(euro, 63), "Charge r" + e_acute + "partie\r\n" + repeat(euro, 660)},
        {"latin1", repeat("\xe9", 20), "Portique \xe0 " + repeat("\xe9", 188), "Charge r\xe9partie\r\n" + repeat("\xfc", 1970)},
        {"mixed", "\xe9" + euro + "\xf0\x9f\x98\x80", "\xa9" + e_acute, "\xff\xfe" + euro},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_LE(r.label.size(), std::size_t(label_width));
        ASSERT_LE(r.title.size(), std::size_t(title_size - 1));
        ASSERT_LE(r.notes.size(), std::size_t(notes_size - 1));
        new_model_reset();
        build_sample_model();
        set_label(node_label[1], r.label.c_str());
        set_label(beam_label[0], r.label.c_str());
        std::snprintf(model_title, sizeof model_title, "%s", r.title.c_str());
        std::snprintf(model_designer, sizeof model_designer, "%s", r.title.c_str());
        std::snprintf(model_notes, sizeof model_notes, "%s", r.notes.c_str());
        const std::string path = file(std::string(r.name) + ".v2e");
        ASSERT_EQ(write_model_file(path.c_str(), 0), 1);
        const std::string first = velm_test::read_file_bytes(path);
        ASSERT_EQ(read_model_file(path.c_str(), 0), 1);
        EXPECT_EQ(std::string(node_label[1].text, label_width), std::string(beam_label[0].text, label_width));
        EXPECT_EQ(std::string(node_label[1].text).substr(0, r.label.size()), r.label);
        EXPECT_EQ(std::string(model_title), r.title);
        EXPECT_EQ(std::string(model_designer), r.title);
        EXPECT_EQ(std::string(model_notes), r.notes);
        ASSERT_EQ(write_model_file(path.c_str(), 0), 1);
        EXPECT_EQ(velm_test::read_file_bytes(path), first);
    }
    // A label one byte too long is refused, whatever an editor counts as its characters.
    const std::string file_text = velm_test::read_file_bytes(file("utf8.v2e"));
    std::string longer = file_text;
    const std::size_t at = longer.find(repeat(e_acute, 10));
    ASSERT_NE(at, std::string::npos);
    longer.insert(at, "A");
    velm_test::write_file_bytes(file("long.v2e"), longer);
    EXPECT_EQ(read_model_file(file("long.v2e").c_str(), 0), 0);
    EXPECT_EQ(last_file_error, 1104);
}
