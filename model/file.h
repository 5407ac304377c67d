#pragma once
// The model data file (".v2e"), its text reading and writing helpers, the current file and
// the recent-files list. The same reader and writer serve the automatic backup file.

#include "model/file_replace.h"

#include <cstdio>
#include <string>

constexpr double file_version = 5.52;
constexpr double old_view_version = 5.1; // saved views of this version or older are shorter
constexpr char untitled_name[] = "untitled.v2e";

constexpr int model_path_size = 1000;
constexpr int max_recent = 5;
constexpr int recent_path_size = 400;

extern char model_path[model_path_size];
extern char recent_paths[max_recent][recent_path_size];
extern int recent_count;
extern char frame_caption[model_path_size + 64];

// The last error the reader or the writer raised (0 = none) and its first argument; kept
// after the error dialog has cleared pending_error, for callers that run without a window.
extern int last_file_error;
extern char last_file_error_arg1[200];

// Returns 1 when the file was written (a possible-error report 1082 included), else 0; a
// failed save leaves any file that was at the path untouched. A save that fails for lack of
// disk space is told with 1082 and returns 0; any other failure is told as an open failure.
// The new file is read back before it replaces the old one: when the reader refuses it, the
// old file stays, the user is told the line the reader refused, and 0 is returned.
int write_model_file(const char* path, int autosave);
// Whether the model file at path, as this program last read or wrote it, has since been
// changed or replaced by another program (false when it is gone, or was never known here).
bool model_file_changed_elsewhere(const char* path);
// Replaces the model with the file's; returns 1 when it was read, else 0 (empty model).
int read_model_file(const char* path, int autosave);
void set_current_file(const char* path);
// Reads one line into out (CR and LF dropped, cut to out_size - 1 characters); returns 0
// only at the end of the file with nothing read. *too_long is set when the line was cut.
int read_text_line(std::FILE* file, char* out, int out_size, bool* too_long = nullptr);

// ---- helpers shared by the program's text files ----

// A whole text file in memory, read the way the program's files are read: CR LF and LF
// both end a line, numbers skip white space before them. Only a regular file is loaded.
class text_in {
public:
    bool load(const char* path, std::size_t limit = 64u << 20);
    void set(std::string bytes) { data_ = std::move(bytes); pos_ = 0; }
    bool at_end() const { return pos_ >= data_.size(); }
    int get();  // next byte, -1 at the end
    int peek() const { return at_end() ? -1 : static_cast<unsigned char>(data_[pos_]); }
    void skip_space();
    bool read_int(int& v);
    bool read_double(double& v); // also accepts inf and nan: callers check finiteness
    bool read_word(std::string& w);
    void skip_line(); // the rest of the current line, its line end included
    // read_text_line on memory: returns false only at the end with nothing read.
    bool read_line(std::string& out);
    // Where the last number, word or line began (after the white space before it), or where
    // set_mark was called; the line that holds it, counted from 1, and that line's text.
    void set_mark() { mark_ = pos_; }
    int mark_line() const;
    std::string mark_line_text() const;
private:
    // Past the white space and a leading '+', where the mark is put: where a number's text
    // begins.
    const char* number_start();
    const char* end() const { return data_.data() + data_.size(); }
    std::string data_;
    std::size_t pos_ = 0;
    std::size_t mark_ = 0;
};

// Text written as the original platform's text mode writes it: every '\n' becomes CR LF.
class text_out {
public:
    void put(const char* s);
    void put(const std::string& s) { put(s.c_str()); }
    void put_char(char c);
    void put_int(long long v);
    void put_fixed(double v); // "%f"
    void put_g(double v);     // "%g"
    const std::string& bytes() const { return bytes_; }
private:
    std::string bytes_;
};

// Notes up to the 0x02 mark or the end; a bare LF becomes CR LF. Returns false when they
// were cut to max_chars.
bool read_notes_text(text_in& in, std::string& notes, std::size_t max_chars);

std::string format_fixed(double v); // "%f", locale-free
std::string format_g(double v);     // "%g", locale-free
