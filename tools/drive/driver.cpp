/*
 * Runs a test script against the program, one line at a time, from inside the program's own
 * message loop. script_reader::open reads the whole script once to find the last "dump shown"
 * line, then rewinds it. peek and take let the runner look at a line before committing to it.
 * run_script first runs lines that need no program, then starts the program with start's command
 * line and hands control to runner::idle, which carries out one queued step or one new line per
 * idle turn, honours waits and reports errors deferred from modal answers. When the script runs
 * out, the frame window is destroyed; after the loop returns, only lines that need no program, or
 * dumps marked after_end, may follow. The first failure prints a JSON error object with its line
 * to standard output, sets status 2 and stops the script.
 */
#include "tools/drive/driver.h"

#include "tools/drive/dumps.h"
#include "tools/drive/json.h"
#include "tools/drive/script.h"
#include "tools/drive/windows.h"

#include "platform/testing.h"
#include "platform/win.h"

#include "shell/startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

namespace drive {

namespace {

using words_t = std::vector<std::string>;

class runner;
using word_proc = bool (*)(runner& r, const words_t& words);

// One row per script word: the handler that checks the words and queues steps, and how many words
// may follow it.
struct word_row {
    const char* word;
    word_proc proc;
    // Counts leave out the word itself, so for "click W 10 20 right" the count is 4.
    int min_args;
    int max_args;       // -1: any number
    bool needs_program; // false: may come before start and after the end
};

// Holds the script position, the queue of steps still to send and the first error. One runner
// lives for one run_script call and is reached from the idle hook and from modal answers through
// its address.
class runner {
public:
    runner(script_reader& script, std::string base, bool print_times)
        : script_(script), base_(std::move(base)), print_times_(print_times)
    {
        // wait_until_ and the line timings are all measured against this clock.
        clock_.start();
    }

    // Parses and carries out one line, or queues its steps; false after an error.
    bool run_line(const script_line& line);
    // The idle hook of the message loop.
    bool idle();
    // Lines that come before the program starts; answers start's command line.
    bool run_lines_before_start(std::string* command_line);
    // The lines left once the program has ended.
    void run_lines_after_end();

    // idle carries out one step per call and drains every step before it reads the next line, so a
    // line's messages reach the program with loop turns between them.
    void queue(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void fail(const std::string& text, int line);
    void fail(const std::string& text) { fail(text, line_); }
    // An error found later, inside a modal window's answer: reported at the next idle.
    void defer_error(const std::string& text, int line)
    {
        // Only the first deferred error is kept; any later one is dropped.
        if (deferred_.empty()) {
            deferred_ = text;
            deferred_line_ = line;
        }
    }
    void wait(int ms)
    {
        // idle does nothing while the clock is short of wait_until_. The empty single-shot timer
        // gives the loop an event to handle at the deadline.
        wait_until_ = clock_.elapsed() + ms;
        QTimer::singleShot(ms, QCoreApplication::instance(), [] {});
    }
    std::string path(const std::string& p) const
    {
        // Absolute paths and the empty string pass unchanged; with base "/s", "out/a.png" becomes
        // "/s/out/a.png".
        return p.empty() || p[0] == '/' ? p : base_ + "/" + p;
    }
    // A command line that names a file beside the script's folder names it there; any other
    // is handed on as it stands.
    std::string start_argument(const std::string& arg) const
    {
        std::error_code error;
        // The error_code overload makes a path that cannot be checked count as absent instead of
        // throwing, so the argument is then handed on unchanged.
        return std::filesystem::exists(path(arg), error) ? path(arg) : arg;
    }
    int line() const { return line_; }
    int status() const { return status_; }
    // With print_times, a line's wall and processor time from its start to the loop's next
    // idle turn go to the standard error stream: time_line starts the clock, line_timed stops it.
    void time_line(int number);
    void line_timed();

    // The message of a word that could not be carried out.
    std::string error_;

private:
    void end_now();

    script_reader& script_;
    std::string base_;
    int line_ = 0;
    std::deque<std::function<void()>> steps_;
    QElapsedTimer clock_;
    qint64 wait_until_ = 0;
    std::string deferred_;
    int deferred_line_ = 0;
    int status_ = 0;
    bool ending_ = false;
    bool print_times_ = false;
    // 0 means no line is being timed; script line numbers start at 1.
    int timed_line_ = 0;
    qint64 timed_wall_ns_ = 0;
    double timed_cpu_ms_ = 0;
};

// CPU time of the whole process, in milliseconds: 2 s and 500000 ns give 2000.5.
double process_cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// ---- Words -------------------------------------------------------------------------------
bool bad(runner& r, const std::string& text)
{
    // Lets a handler write "return bad(...)"; run_line then passes error_ to fail.
    r.error_ = text;
    return false;
}

bool read_number(runner& r, const std::string& word, const char* what, long long* v)
{
    if (parse_int(word, v))
        return true;
    return bad(r, std::string(what) + " is not a number: " + word);
}

// The window is looked up when the line is read, not when its steps run; on null, error_ says why.
HWND target_window(runner& r, const std::string& word)
{
    target_name target;
    if (!parse_target(word, &target, &r.error_))
        return nullptr;
    return find_target(target, &r.error_);
}

bool word_command(runner& r, const words_t& w)
{
    long long id = 0;
    if (!read_number(r, w[1], "command id", &id))
        return false;
    // A menu command's identifier travels in the low word of wParam, so only 0 to 0xffff can be
    // sent.
    if (id < 0 || id > 0xffff)
        return bad(r, "command id out of range: " + w[1]);
    // Posted, not sent: the step returns at once, and the command is handled on a later loop turn.
    r.queue([id] { PostMessage(frame_hwnd, WM_COMMAND, WPARAM(id), 0); });
    return true;
}

bool word_keys(runner& r, const words_t& w)
{
    std::vector<key_stroke> keys;
    if (!parse_keys(w[1], &keys, &r.error_))
        return false;
    for (const key_stroke& key : keys)
        r.queue([key] {
            // Focus is looked up as each key is sent, so a key that opens a dialog sends the keys
            // after it to the dialog. With no focus, the frame gets the key.
            HWND focus = GetFocus() ? GetFocus() : frame_hwnd;
            if (!key.text.empty())
                send_text(focus, key.text);
            else
                send_key(focus, key.virtual_key, key.modifiers);
        });
    return true;
}

struct mouse_options {
    bool right = false, shift = false, ctrl = false, dbl = false;
    UINT keys() const { return (shift ? MK_SHIFT : 0) | (ctrl ? MK_CONTROL : 0); }
    // Down and move messages carry the pressed button as well as the modifiers; up messages carry
    // only the modifiers, because the button has been let go.
    UINT held() const { return keys() | (right ? MK_RBUTTON : MK_LBUTTON); }
    UINT down() const { return right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN; }
    UINT up() const { return right ? WM_RBUTTONUP : WM_LBUTTONUP; }
};

// Options start at word first, come in any order, and repeats are harmless; "double" is accepted
// only where allow_double is set.
bool read_mouse_options(runner& r, const words_t& w, size_t first, bool allow_double, mouse_options* o)
{
    for (size_t k = first; k < w.size(); ++k) {
        if (w[k] == "right")
            o->right = true;
        else if (w[k] == "shift")
            o->shift = true;
        else if (w[k] == "ctrl")
            o->ctrl = true;
        else if (w[k] == "double" && allow_double)
            o->dbl = true;
        else
            return bad(r, "unknown mouse option: " + w[k]);
    }
    return true;
}

bool read_point(runner& r, const words_t& w, size_t at, long long* x, long long* y)
{
    // The word counts checked in run_line make sure w[at] and w[at + 1] exist.
    return read_number(r, w[at], "x", x) && read_number(r, w[at + 1], "y", y);
}

bool word_click(runner& r, const words_t& w)
{
    HWND hwnd = target_window(r, w[1]);
    long long x = 0, y = 0;
    mouse_options o;
    if (!hwnd || !read_point(r, w, 2, &x, &y) || !read_mouse_options(r, w, 4, true, &o))
        return false;
    const int px = int(x), py = int(y);
    // Down and up are separate steps, so the target handles each one on its own loop turn.
    r.queue([=] { send_mouse(hwnd, o.down(), px, py, o.held()); });
    r.queue([=] { send_mouse(hwnd, o.up(), px, py, o.keys()); });
    if (o.dbl) {
        // A double click goes down, up, double-click, up: the second press arrives as the
        // double-click message.
        const UINT dbl = o.right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
        r.queue([=] { send_mouse(hwnd, dbl, px, py, o.held()); });
        r.queue([=] { send_mouse(hwnd, o.up(), px, py, o.keys()); });
    }
    return true;
}

bool word_drag(runner& r, const words_t& w)
{
    HWND hwnd = target_window(r, w[1]);
    long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    mouse_options o;
    if (!hwnd || !read_point(r, w, 2, &x1, &y1) || !read_point(r, w, 4, &x2, &y2) ||
        !read_mouse_options(r, w, 6, false, &o))
        return false;
    r.queue([=] { send_mouse(hwnd, o.down(), int(x1), int(y1), o.held()); });
    // The button is held over each point of drag_path, so the target sees moves between the two
    // ends and not a jump.
    for (const auto& [x, y] : drag_path(int(x1), int(y1), int(x2), int(y2)))
        r.queue([=, x = x, y = y] { send_mouse(hwnd, WM_MOUSEMOVE, x, y, o.held()); });
    r.queue([=] { send_mouse(hwnd, o.up(), int(x2), int(y2), o.keys()); });
    return true;
}

bool word_move(runner& r, const words_t& w)
{
    HWND hwnd = target_window(r, w[1]);
    long long x = 0, y = 0;
    if (!hwnd || !read_point(r, w, 2, &x, &y))
        return false;
    // A plain move: no button or key is reported as held.
    r.queue([=] { send_mouse(hwnd, WM_MOUSEMOVE, int(x), int(y), 0); });
    return true;
}

bool word_wheel(runner& r, const words_t& w)
{
    HWND hwnd = target_window(r, w[1]);
    long long delta = 0, x = 0, y = 0;
    if (!hwnd || !read_number(r, w[2], "delta", &delta) || !read_point(r, w, 3, &x, &y))
        return false;
    r.queue([=] { send_wheel(hwnd, int(delta), int(x), int(y)); });
    return true;
}

// ---- answer ------------------------------------------------------------------------------
struct named_value {
    const char* name;
    int value;
};

const named_value message_buttons[] = {{"OK", IDOK},       {"Cancel", IDCANCEL}, {"Yes", IDYES},
                                       {"No", IDNO},       {"Retry", IDRETRY},   {"Abort", IDABORT},
                                       {"Ignore", IDIGNORE}};

// A straight search in table order; the first name that matches gives the value.
bool find_named(const named_value* table, size_t count, const std::string& name, int* value)
{
    for (size_t k = 0; k < count; ++k)
        if (name == table[k].name) {
            *value = table[k].value;
            return true;
        }
    return false;
}

// A dialog answer's step: a control set to a value, or a button pressed (set is false).
struct dialog_action {
    bool set;
    int id;
    std::string value;
};

bool read_dialog_actions(runner& r, const words_t& w, std::vector<dialog_action>* actions)
{
    // Words from w[3] on. "answer dialog NAME 101=3 OK" gives a set of control 101 to "3", then a
    // press of IDOK.
    for (size_t k = 3; k < w.size(); ++k) {
        const std::string& word = w[k];
        long long id = 0;
        const size_t equals = word.find('=');
        if (equals != std::string::npos) {
            // Only the part before '=' must be a number; the text after it may be empty.
            if (!read_number(r, word.substr(0, equals), "control id", &id))
                return false;
            actions->push_back({true, int(id), word.substr(equals + 1)});
            continue;
        }
        if (word == "OK")
            id = IDOK;
        else if (word == "Cancel")
            id = IDCANCEL;
        else if (!read_number(r, word, "button", &id))
            return false;
        actions->push_back({false, int(id), ""});
    }
    // The answer itself returns MODAL_KEEP_OPEN, so at least one action has to be a press.
    for (const dialog_action& a : *actions)
        if (!a.set)
            return true;
    return bad(r, "a dialog answer ends with a button to press");
}

bool answer_dialog(runner& r, const words_t& w)
{
    std::vector<dialog_action> actions;
    if (!read_dialog_actions(r, w, &actions))
        return false;
    // "*" is handed to push_modal_answer as an empty name.
    const std::string name = w[2] == "*" ? "" : w[2];
    // The line and the runner's address are copied now, because the answer runs later, when the
    // dialog is shown, and by then line_ has moved on.
    const int line = r.line();
    runner* owner = &r;
    push_modal_answer("DialogBox", [actions, line, owner](ModalShown& shown) -> INT_PTR {
        for (const dialog_action& a : actions) {
            // A press may close the dialog, so it is checked again before each action.
            if (!IsWindow(shown.hwnd) || !IsWindowVisible(shown.hwnd)) {
                owner->defer_error("the dialog " + shown.name + " ended before all its answer was given", line);
                return MODAL_KEEP_OPEN;
            }
            if (!a.set) {
                press_dialog_button(shown.hwnd, a.id);
                continue;
            }
            if (!set_dialog_control(shown.hwnd, a.id, a.value)) {
                owner->defer_error("the dialog " + shown.name + " has no control " + std::to_string(a.id) +
                                       " that takes \"" + a.value + "\"", line);
                // A control that cannot be set defers the error and returns shown.cancel_value
                // instead.
                return shown.cancel_value;
            }
        }
        return MODAL_KEEP_OPEN;
    }, name);
    return true;
}

bool answer_file(runner& r, const std::string& kind, const std::string& word)
{
    // The common file dialogs return FALSE when cancelled.
    if (word == "Cancel") {
        push_modal_value(kind, FALSE);
        return true;
    }
    // The path is resolved against the script folder now; the answer puts it in shown.reply and
    // returns TRUE.
    const std::string path = r.path(word);
    push_modal_answer(kind, [path](ModalShown& shown) -> INT_PTR {
        shown.reply = path;
        return TRUE;
    });
    return true;
}

bool answer_ok_cancel(runner& r, const std::string& kind, const std::string& word)
{
    if (word != "OK" && word != "Cancel")
        return bad(r, "answer OK or Cancel, not " + word);
    // TRUE for OK and FALSE for Cancel, as the print and page setup dialogs return them.
    push_modal_value(kind, word == "OK" ? TRUE : FALSE);
    return true;
}

bool word_answer(runner& r, const words_t& w)
{
    const std::string& kind = w[1];
    // Words after the kind: "answer message OK" gives 1.
    const size_t args = w.size() - 2;
    if (kind == "dialog")
        return args >= 2 ? answer_dialog(r, w) : bad(r, "answer dialog NAME [ID=TEXT ...] BUTTON");
    if (args != 1)
        return bad(r, "answer " + kind + " takes one word");
    if (kind == "message") {
        int id = 0;
        if (!find_named(message_buttons, std::size(message_buttons), w[2], &id))
            return bad(r, "no message box button " + w[2]);
        const std::string button = w[2];
        const int line = r.line();
        runner* owner = &r;
        // The answer checks that the box really shows the named button and returns that button's
        // id. If it does not, it defers an error and returns shown.cancel_value.
        push_modal_answer("MessageBox", [id, button, line, owner](ModalShown& shown) -> INT_PTR {
            for (const std::string& shown_button : shown.buttons)
                if (shown_button == button)
                    return id;
            owner->defer_error("the message box \"" + shown.caption + "\" has no button " + button, line);
            return shown.cancel_value;
        });
        return true;
    }
    if (kind == "popup") {
        long long id = 0;
        if (!read_number(r, w[2], "popup command", &id))
            return false;
        // The number is given back as the popup's chosen command, with no check against the menu's
        // items.
        push_modal_value("PopupMenu", INT_PTR(id));
        return true;
    }
    if (kind == "open")
        return answer_file(r, "GetOpenFileName", w[2]);
    if (kind == "save")
        return answer_file(r, "GetSaveFileName", w[2]);
    if (kind == "print")
        return answer_ok_cancel(r, "PrintDlg", w[2]);
    if (kind == "pagesetup")
        return answer_ok_cancel(r, "PageSetupDlg", w[2]);
    return bad(r, "unknown answer kind: " + kind);
}

// ---- The rest ----------------------------------------------------------------------------
bool word_pdf(runner& r, const words_t& w)
{
    // Takes effect when the line is read, not as a queued step, which is why pdf may come before
    // start.
    set_print_destination(r.path(w[1]));
    return true;
}

bool word_wait(runner& r, const words_t& w)
{
    long long ms = 0;
    if (!read_number(r, w[1], "wait", &ms))
        return false;
    if (ms < 0)
        return bad(r, "a wait is never negative");
    runner* owner = &r;
    // Queued, so the wait begins only after the steps queued before it have run.
    r.queue([owner, ms] { owner->wait(int(ms)); });
    return true;
}

bool word_snapshot(runner& r, const words_t& w)
{
    HWND hwnd = target_window(r, w[1]);
    if (!hwnd)
        return false;
    const std::string file = r.path(w[2]);
    runner* owner = &r;
    r.queue([owner, hwnd, file] {
        // Runs when the step comes up. fail here reports line_, which is still the line that
        // queued the step, because steps drain before the next line is read.
        const QImage picture = render_window(hwnd);
        if (picture.isNull() || !picture.save(QString::fromLocal8Bit(file.c_str()), "PNG"))
            owner->fail("the snapshot could not be written to " + file);
    });
    return true;
}

bool word_dump(runner& r, const words_t& w)
{
    const dump_row* row = find_dump(w[1]);
    if (!row)
        return bad(r, "unknown dump " + w[1] + " (" + dump_words() + ")");
    const int line = r.line();
    const std::string what = w[1];
    r.queue([row, line, what] {
        json_fields head;
        head.text("dump", what).integer("line", line);
        const std::string fields = row->fields();
        // One JSON object per line: the head's fields, then ", " and the dump's own fields when
        // there are any.
        std::printf("{%s%s%s}\n", head.fields().c_str(), fields.empty() ? "" : ", ", fields.c_str());
        // Flushed so that anything reading the output as a pipe gets each object as soon as it is
        // printed.
        std::fflush(stdout);
    });
    return true;
}

bool word_quit(runner& r, const words_t&)
{
    // The same close request that a window's system menu sends, posted to the frame.
    r.queue([] { PostMessage(frame_hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); });
    return true;
}

bool word_start(runner& r, const words_t&)
{
    // run_lines_before_start takes the first start. Any start that reaches run_line comes after
    // the program has started or ended, and fails.
    return bad(r, "start must come first");
}

// answer and pdf only prepare what happens later, so they need no program; every other word does.
const word_row word_table[] = {
    {"start", word_start, 0, 1, true},
    {"command", word_command, 1, 1, true},
    {"keys", word_keys, 1, 1, true},
    {"click", word_click, 3, 7, true},
    {"drag", word_drag, 5, 8, true},
    {"move", word_move, 3, 3, true},
    {"wheel", word_wheel, 4, 4, true},
    {"answer", word_answer, 2, -1, false},
    {"pdf", word_pdf, 1, 1, false},
    {"wait", word_wait, 1, 1, true},
    {"snapshot", word_snapshot, 2, 2, true},
    {"dump", word_dump, 1, 1, true},
    {"quit", word_quit, 0, 0, true},
};

// An exact, case-sensitive match, searched in table order.
const word_row* find_word(const std::string& word)
{
    for (const word_row& row : word_table)
        if (word == row.word)
            return &row;
    return nullptr;
}

bool split_line(const script_line& line, words_t* words, std::string* error)
{
    if (!split_words(line.text, words, error))
        return false;
    if (words->empty()) {
        *error = "an empty line";
        return false;
    }
    return true;
}

// ---- The runner ----------------------------------------------------------------------------
void runner::fail(const std::string& text, int line)
{
    // Only the first failure is reported and sets status 2. Clearing the steps and stopping the
    // script means nothing queued or still unread runs after it.
    if (status_ != 0)
        return;
    std::printf("%s\n", json_fields().text("error", text).integer("line", line).object().c_str());
    std::fflush(stdout);
    status_ = 2;
    steps_.clear();
    script_.stop();
}

bool runner::run_line(const script_line& line)
{
    // Set first, so every failure below reports this line.
    line_ = line.number;
    words_t words;
    std::string error;
    if (!split_line(line, &words, &error)) {
        fail(error);
        return false;
    }
    const word_row* row = find_word(words[0]);
    if (!row) {
        fail("unknown word: " + words[0]);
        return false;
    }
    const int args = int(words.size()) - 1;
    // A max_args of -1 leaves the count without an upper bound.
    if (args < row->min_args || (row->max_args >= 0 && args > row->max_args)) {
        fail("wrong number of words after " + words[0]);
        return false;
    }
    // Cleared so that a message left from an earlier line is not reported; a handler that fails
    // without a message gets the general text.
    error_.clear();
    if (!row->proc(*this, words)) {
        fail(error_.empty() ? "the line could not be carried out" : error_);
        return false;
    }
    return true;
}

void runner::time_line(int number)
{
    // Ends any line still being timed before this one starts. Without print_times, timed_line_
    // stays 0 and nothing is printed.
    line_timed();
    if (!print_times_)
        return;
    timed_line_ = number;
    timed_wall_ns_ = clock_.nsecsElapsed();
    timed_cpu_ms_ = process_cpu_ms();
}

void runner::line_timed()
{
    if (timed_line_ == 0)
        return;
    // Wall time comes from the runner's clock. CPU time is the whole process's, so it includes the
    // program's own work, e.g. 1500000 ns prints as 1.500.
    std::fprintf(stderr, "{\"line\": %d, \"wall_ms\": %.3f, \"cpu_ms\": %.3f}\n", timed_line_,
                 double(clock_.nsecsElapsed() - timed_wall_ns_) / 1e6, process_cpu_ms() - timed_cpu_ms_);
    // Reset so each line is printed once.
    timed_line_ = 0;
}

void runner::end_now()
{
    close_splash_window();
    // IsWindow keeps this from touching a frame that is already gone.
    if (frame_hwnd && IsWindow(frame_hwnd))
        DestroyWindow(frame_hwnd);
}

bool runner::idle()
{
    // false: nothing was done on this turn.
    if (clock_.elapsed() < wait_until_)
        return false;
    // Reported before any further step, so a failed answer stops the rest of the script. fail
    // ignores the repeats on later turns.
    if (!deferred_.empty() && status_ == 0)
        fail(deferred_, deferred_line_);
    // One step per turn; every step queued by a line runs before the next line is read.
    if (!steps_.empty()) {
        std::function<void()> step = std::move(steps_.front());
        steps_.pop_front();
        step();
        return true;
    }
    script_line line;
    if (script_.peek(&line)) {
        // The record of the modal windows shown is kept only while a later line reports it.
        if (line.number > script_.last_shown_report())
            forget_modal_log();
        // Timing starts before the line is taken and run, so the parsing counts too.
        time_line(line.number);
        script_.take();
        run_line(line);
        return true;
    }
    // A read error that ended the script early fails it; reaching the end of the script does not.
    if (script_.failed() && status_ == 0)
        fail("the rest of the script could not be read");
    // ending_ makes end_now run once; later turns do nothing.
    if (ending_)
        return false;
    line_timed();
    ending_ = true;
    end_now();
    return true;
}

bool runner::run_lines_before_start(std::string* command_line)
{
    script_line line;
    // Runs answer and pdf lines until start or the first word that needs the program. If the
    // script has neither, the loop ends and the program starts with an empty command line.
    while (script_.peek(&line)) {
        words_t words;
        std::string error;
        if (!split_line(line, &words, &error)) {
            // line_ is set here because this error is found before run_line, which would set it.
            line_ = line.number;
            fail(error);
            return false;
        }
        if (words[0] == "start") {
            line_ = line.number;
            if (words.size() > 2) {
                fail("wrong number of words after start");
                return false;
            }
            *command_line = words.size() == 2 ? start_argument(words[1]) : "";
            script_.take();
            return true;
        }
        const word_row* row = find_word(words[0]);
        // The line is left untaken, so idle reads it after the program starts; an unknown word
        // fails there.
        if (!row || row->needs_program)
            return true;
        script_.take();
        // answer and pdf queue no steps, so nothing is left to drain before the program starts.
        if (!run_line(line))
            return false;
    }
    return true;
}

void runner::run_lines_after_end()
{
    script_line line;
    // Runs until the first failure, or until no steps and no lines are left.
    while (status_ == 0 && (!steps_.empty() || script_.peek(&line))) {
        if (!steps_.empty()) {
            // Steps of a line queued before the end, other than dumps that read only what
            // outlives the program, cannot be carried out any more.
            fail("the program has ended");
            return;
        }
        // Taken before it is checked, so a failing line is not read again.
        script_.take();
        words_t words;
        std::string error;
        line_ = line.number;
        if (!split_line(line, &words, &error)) {
            fail(error);
            return;
        }
        const word_row* row = find_word(words[0]);
        // Allowed are words that need no program, and "dump NAME" where that dump is marked
        // after_end.
        const bool allowed = (row && !row->needs_program) ||
                             (words[0] == "dump" && words.size() == 2 && find_dump(words[1]) &&
                              find_dump(words[1])->after_end);
        if (!allowed) {
            fail(row ? "the program has ended" : "unknown word: " + words[0]);
            return;
        }
        if (!run_line(line))
            return;
        // With the idle hook gone, an allowed dump's steps are carried out here at once.
        while (!steps_.empty()) {
            std::function<void()> step = std::move(steps_.front());
            steps_.pop_front();
            step();
        }
    }
}

// Picks out the dialog box named SOLVEDLG for set_modal_runs_itself; no other kind or name
// matches.
bool self_ending(const ModalShown& shown)
{
    return shown.kind == "DialogBox" && shown.name == "SOLVEDLG";
}

} // namespace

bool script_reader::open(const std::string& path)
{
    if (path == "-") {
        // Standard input cannot be rewound, so it is read whole into held_ and read twice from
        // there.
        held_ << std::cin.rdbuf();
        in_ = &held_;
    } else {
        file_.open(path, std::ios::binary);
        if (!file_)
            return false;
        in_ = &file_;
    }
    // Read once ahead for the last line that reports the windows shown.
    script_line line;
    // After this pass, last_shown_report_ is the number of the last line whose words are exactly
    // "dump shown".
    while (read(&line)) {
        words_t words;
        std::string error;
        if (split_words(line.text, &words, &error) && words == words_t{"dump", "shown"})
            last_shown_report_ = line.number;
    }
    if (in_->bad())
        return false;
    in_->clear();
    in_->seekg(0);
    number_ = 0;
    return bool(*in_);
}

bool script_reader::peek(script_line* line)
{
    // After stop, peek reports no more lines.
    if (stopped_)
        return false;
    // One line is held in ahead_, so repeated peeks return the same line until it is taken.
    if (!ahead_) {
        script_line next;
        if (!read(&next))
            return false;
        ahead_ = std::move(next);
    }
    *line = *ahead_;
    return true;
}

bool script_reader::read(script_line* line)
{
    std::string text;
    while (std::getline(*in_, text)) {
        // Every physical line is counted, blank and comment lines too, so reported numbers match
        // the file.
        ++number_;
        // Drops the carriage return of CRLF line ends.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const size_t first = text.find_first_not_of(" \t");
        // A blank line, or one whose first non-space character is '#', is skipped. Other lines
        // keep their leading spaces.
        if (first == std::string::npos || text[first] == '#')
            continue;
        *line = {number_, std::move(text)};
        return true;
    }
    return false;
}

int run_script(script_reader& script, const std::string& base_folder, bool print_times)
{
    runner r(script, base_folder, print_times);
    std::string command_line;
    // A failure before start ends the run with status 2 before anything starts.
    if (!r.run_lines_before_start(&command_line))
        return r.status();
    // line() is start's number when start is present. Otherwise it is the last line run before, or
    // 0 when none ran, and 0 times nothing.
    r.time_line(r.line());
    // Set before the program starts, so modal windows shown during start-up are handled too.
    set_modal_observer(observe_modal);
    set_modal_runs_itself(self_ending);
    // If the program fails to start, the hooks are undone in the reverse order of setting them
    // before ending.
    if (!start_program(nullptr, command_line.c_str())) {
        r.fail("the program did not start", r.line());
        set_modal_runs_itself(nullptr);
        set_modal_observer(nullptr);
        close_splash_window();
        end_program();
        return r.status();
    }
    // The hook holds r by reference and is cleared as soon as the loop returns, so it is never
    // called after r is gone.
    set_idle_hook([&r] { return r.idle(); });
    run_message_loop();
    set_idle_hook(nullptr);
    // Lines that follow the program's end: only those that need no program, or dumps marked
    // after_end.
    r.run_lines_after_end();
    // Not an error of any line, but a script that answers a window that never came is
    // usually wrong about what the program does.
    if (const size_t unused = pending_modal_answers())
        std::fprintf(stderr, "v2e-drive: %zu answer%s never used\n", unused, unused == 1 ? " was" : "s were");
    // Undoes the setup in reverse order, as the failed-start path does.
    set_modal_runs_itself(nullptr);
    set_modal_observer(nullptr);
    close_splash_window();
    end_program();
    return r.status();
}

} // namespace drive
