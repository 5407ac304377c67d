#pragma once
// Replacing a file's whole contents the safe way, and opening a file for reading only when
// it is a regular file. A save writes a temporary file beside the target, flushes it to the
// disk and renames it over the target, so the target is never left half written.

#include <functional>
#include <string>

enum class file_write_status {
    written,
    cannot_open, // the target or its folder cannot be written, or is not a regular file
    no_space,    // the disk or the user's quota is full
    write_error, // any other failure of a write, a flush, the close or the rename
    check_failed // the written file did not pass the caller's check
};

struct file_write_result {
    file_write_status status = file_write_status::cannot_open;
    int os_error = 0; // the errno of the failing call, 0 when none
    long length = -1; // the length of the written file on disk, -1 when not written
    bool ok() const { return status == file_write_status::written; }
};

// Writes bytes in place of path's contents. A symbolic link is followed and stays a link;
// an existing target keeps its permissions, and its owner and group where the user may set
// them. An existing target that is not a regular file or that the user may not write is
// refused. A leftover temporary file of an interrupted save of the same target is removed.
// On any failure the target is left as it was and no temporary file remains.
// check, when given, reads the written temporary file (by its path) before it replaces the
// target; false keeps the target as it was.
using written_file_check = std::function<bool(const std::string& temp_path)>;
file_write_result replace_file_contents(const std::string& path, const std::string& bytes,
                                        const written_file_check& check = nullptr);

// The name (no folder) of the attempt-th candidate temporary file for a target named base in
// a folder whose names may hold name_max bytes: base + ".~new" while it fits, otherwise a
// shortened base (never cut inside a UTF-8 character) with a hash of the whole name.
std::string temporary_name(const std::string& base, int attempt, std::size_t name_max);

// The file a path names after every symbolic link along its last part has been followed
// (the path itself when it is no link). Empty when the links loop.
std::string follow_links(const std::string& path);

// Writes all of bytes to fd, again after an interrupted or short write; false (errno set) on
// failure.
bool write_all(int fd, const std::string& bytes);

// Opens path for reading without waiting (a named pipe with no writer does not block);
// returns the descriptor, or -1 when it cannot be opened or is not a regular file.
int open_regular_file(const char* path);
