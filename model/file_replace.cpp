/*
 * Replaces a file's contents by writing a temporary file beside the target and renaming it over
 * the target, so the target holds either its old or its new bytes. replace_file_contents follows
 * links, checks the existing target, takes a fresh temporary from create_temporary (named by
 * temporary_name), and writes it with write_all. It then flushes and closes the temporary, runs
 * the caller's check, renames, and flushes the folder. Once the temporary exists, any failure
 * unlinks it before returning.
 */
#include "model/file_replace.h"

#include "model/codes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char temp_tail[] = ".~new";
// Temporary names are numbered 0 to 9; temporary_name keeps room for a "~" and two digits.
constexpr int temp_attempts = 10;
// A chain of more symbolic links than this is reported as a loop.
constexpr int max_link_hops = 40;

// "." when there is no slash, "/" for a path such as "/a", else everything before the last slash.
std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Avoids "//name" when the folder is the root.
std::string in_folder(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Eight lower-case hex digits of a 32-bit hash, so a shortened temporary name still depends on the
// whole base name.
std::string hash_text(const std::string& text)
{
    std::uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    char out[9];
    std::snprintf(out, sizeof out, "%08x", h);
    return out;
}

bool no_space(int error) { return error == ENOSPC || error == EDQUOT; }

file_write_result failed(file_write_status status, int error)
{
    file_write_result r;
    r.status = status;
    r.os_error = error;
    return r;
}

file_write_result write_failed(int error)
{
    return failed(no_space(error) ? file_write_status::no_space : file_write_status::write_error, error);
}

// Creates a new temporary file for target in its folder, removing any leftover regular file
// under one of the target's temporary names on the way; a name held by anything else (a
// folder, a link, a pipe) is passed over. Returns the descriptor, -1 with errno set.
int create_temporary(const std::string& target, std::string& temp_out)
{
    const std::string folder = folder_of(target);
    const std::string base = name_of(target);
    long name_max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (name_max <= 0)
        name_max = 255;
    int fd = -1, first_error = 0;
    for (int attempt = 0; attempt < temp_attempts; ++attempt) {
        const std::string temp = in_folder(folder, temporary_name(base, attempt, std::size_t(name_max)));
        struct stat st {};
        // A regular leftover is unlinked and its name reused; a name held by anything else, or one
        // that cannot be unlinked, is skipped.
        if (::lstat(temp.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode) || ::unlink(temp.c_str()) != 0)
                continue;
        } else if (errno != ENOENT) {
            if (!first_error)
                first_error = errno;
            continue;
        }
        if (fd >= 0)
            continue; // later names are only cleared of leftovers
        // O_EXCL with O_NOFOLLOW makes open fail rather than reuse or follow anything that
        // appeared at the name after lstat.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            temp_out = temp;
        else if (!first_error)
            first_error = errno;
        if (fd < 0 && errno != EEXIST)
            break; // the folder itself refuses: no other name does better
    }
    // With no error recorded, every name was taken, so EEXIST is reported.
    if (fd < 0)
        errno = first_error ? first_error : EEXIST;
    return fd;
}

void flush_folder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // not every file system can; the rename itself has been made
    ::close(fd);
}

} // namespace

std::string temporary_name(const std::string& base, int attempt, std::size_t name_max)
{
    const std::string number = attempt > 0 ? "~" + std::to_string(attempt) : "";
    const std::size_t room = sizeof temp_tail - 1 + 3; // the tail and "~" with two digits
    if (base.size() + room <= name_max)
        return base + number + temp_tail;
    const std::string hash = "~" + hash_text(base);
    const std::size_t keep = name_max > room + hash.size() ? name_max - room - hash.size() : 0;
    return base.substr(0, fitted_length(base.c_str(), base.size(), keep)) + hash + number + temp_tail;
}

std::string follow_links(const std::string& path)
{
    std::string at = path;
    for (int hop = 0; hop < max_link_hops; ++hop) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        // Room for the link's size plus one byte, or 4096 when lstat reports no size; a reading
        // that fills the whole buffer is taken as cut, and the link is left unfollowed.
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return at;
        target.resize(static_cast<std::size_t>(n));
        // A relative link target is taken from the link's folder, e.g. "/d/a" pointing to "b"
        // gives "/d/b".
        at = target[0] == '/' ? target : in_folder(folder_of(at), target);
    }
    errno = ELOOP;
    return {};
}

bool write_all(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns zero counts as an I/O error, so the loop cannot spin forever.
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

int open_regular_file(const char* path)
{
    // O_NONBLOCK keeps a named pipe with no writer from blocking the open, and the fstat then
    // refuses it as not a regular file.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

file_write_result replace_file_contents(const std::string& path, const std::string& bytes,
                                        const written_file_check& check)
{
    // Renaming over the file the link points to leaves the link itself in place.
    const std::string target = follow_links(path);
    if (target.empty())
        return failed(file_write_status::cannot_open, errno);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return failed(file_write_status::cannot_open, EISDIR);
    // The rename needs write permission only on the folder, so a read-only target must be refused
    // here.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return failed(file_write_status::cannot_open, errno);
    // errno still holds the value stat set, so only a missing target lets a new file be made.
    if (!exists && errno != ENOENT)
        return failed(file_write_status::cannot_open, errno);

    std::string temp;
    const int fd = create_temporary(target, temp);
    if (fd < 0)
        return failed(no_space(errno) ? file_write_status::no_space : file_write_status::cannot_open, errno);
    if (exists) {
        // The owner where the user may set it, else the group where the user belongs to it;
        // then the permissions, which a change of owner may have cleared of set-id bits.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    }
    file_write_result result;
    result.status = file_write_status::written;
    struct stat written {};
    if (!write_all(fd, bytes) || ::fsync(fd) != 0 || ::fstat(fd, &written) != 0)
        result = write_failed(errno);
    // close can report a write error that was held back, but it only replaces the result when
    // nothing failed before.
    if (::close(fd) != 0 && result.ok())
        result = write_failed(errno);
    // The check reads the closed, flushed temporary before the rename, so a refusal leaves the
    // target unchanged.
    if (result.ok() && check && !check(temp))
        result = failed(file_write_status::check_failed, 0);
    if (result.ok() && ::rename(temp.c_str(), target.c_str()) != 0)
        result = write_failed(errno);
    if (!result.ok()) {
        ::unlink(temp.c_str());
        return result;
    }
    // Makes the rename itself lasting; a failure here is ignored because the new contents are
    // already in place.
    flush_folder(folder_of(target));
    result.length = static_cast<long>(written.st_size);
    return result;
}
