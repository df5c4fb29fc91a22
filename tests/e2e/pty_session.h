// Runs a real program in a pseudo-terminal and shows its output to a real
// terminal emulator (libvterm), so that a test can check what a person would
// see: the cells, their colours, the cursor, and the terminal's settings.
//
//   e2e::PtySession s({"/path/to/game"});          // 80 x 50 by default
//   ASSERT_TRUE(s.wait_for_text("MENU GLOWNE"));
//   s.send(e2e::keys::kDown);
//   ASSERT_TRUE(s.wait_for_text("> JAK GRAC"));
//   EXPECT_EQ(s.cell(10, 5).text, "┌");
//   s.send(e2e::keys::kEnter);
//   ASSERT_TRUE(s.wait_exit());
//   EXPECT_EQ(s.exit_status().code, 0);
//   EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes()));
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace e2e {

// Bytes a keyboard sends.
namespace keys {
inline constexpr const char* kUp = "\x1b[A";
inline constexpr const char* kDown = "\x1b[B";
inline constexpr const char* kRight = "\x1b[C";
inline constexpr const char* kLeft = "\x1b[D";
inline constexpr const char* kEnter = "\r";
inline constexpr const char* kEsc = "\x1b";
inline constexpr const char* kBackspace = "\x7f";
inline constexpr const char* kCtrlC = "\x03";
inline constexpr const char* kCtrlZ = "\x1a";
inline constexpr const char* kCtrlBackslash = "\x1c";
inline constexpr const char* kHome = "\x1b[H";
inline constexpr const char* kEnd = "\x1b[F";
inline constexpr const char* kDelete = "\x1b[3~";
inline constexpr const char* kF1 = "\x1bOP";
inline constexpr const char* kF5 = "\x1b[15~";
inline constexpr const char* kPageDown = "\x1b[6~";
inline constexpr const char* kCtrlLeft = "\x1b[1;5D";
inline constexpr const char* kShiftTab = "\x1b[Z";
}  // namespace keys

struct Color {
    enum class Kind { Default, Indexed, Rgb };
    Kind kind = Kind::Default;
    int index = -1;  // Indexed: 0-7 normal, 8-15 bright (SGR 30-37 and 90-97)
    uint8_t r = 0, g = 0, b = 0;

    static Color indexed(int i) { return Color{Kind::Indexed, i}; }
    bool is_default() const { return kind == Kind::Default; }
    bool operator==(const Color& o) const {
        return kind == o.kind && (kind != Kind::Indexed || index == o.index) &&
               (kind != Kind::Rgb || (r == o.r && g == o.g && b == o.b));
    }
    bool operator!=(const Color& o) const { return !(*this == o); }
    std::string describe() const;
};

// For test failure messages.
inline void PrintTo(const Color& c, std::ostream* os) { *os << c.describe(); }

struct Cell {
    std::string text;  // UTF-8; a blank cell is " "
    Color fg;
    Color bg;
    bool bold = false;
    bool reverse = false;
};

struct ExitStatus {
    bool exited = false;  // ended through exit or a return from main
    int code = -1;        // its status when exited
    int signal = 0;       // the signal that ended it, otherwise 0
};

struct SessionOptions {
    // Large enough for both games' largest screens.
    int rows = 60;
    int cols = 120;
    std::vector<std::string> env;  // extra NAME=value entries
    // Standard input from a pipe that send() writes and close_input() closes;
    // standard output and error stay on the terminal.
    bool stdin_pipe = false;
    // Standard output into a pipe that the test reads (read_output_pipe) and
    // closes (close_output_pipe), as `program | head -c N` does; input and
    // errors stay on the terminal.
    bool stdout_pipe = false;
    // With stdout_pipe: the pipe's reader is `cat` on the terminal, as in
    // `program | cat`: what arrives is written to the terminal (whose own
    // settings then apply to it), and pump() shows it as it comes. The
    // reader never stops, also while the program is stopped.
    bool stdout_pipe_to_terminal = false;
    // The program runs in a process group of its own under a small session
    // leader, as a shell with job control starts it, so that Ctrl+Z stops it.
    // As bash does, the leader puts its own terminal modes back and takes the
    // terminal when the program stops (however it stopped), gives it back and
    // continues the program on foreground_job(), and continues it without
    // the terminal on background_job().
    bool job_control = false;
    // With job_control: the job is a shell that runs the program and waits
    // for it, as `sh -c 'program; echo done'` does (pid() is the program,
    // that shell's child in its group). Ctrl+Z stops the shell at once, and
    // the session leader, as bash, takes the terminal back as soon as it sees
    // the shell stopped, whatever the program is doing then; continued, the
    // shell waits again, and never sees the program stop. While the leader
    // holds the terminal its modes are those of bash at its prompt (its line
    // editor's: no ICANON, no ECHO), not those found at the start.
    bool waiting_shell = false;
    // The program starts in the background of the terminal, in a process
    // group that the session leader never gives the terminal to, and that
    // is orphaned: whoever started it has left, as after
    // `(program </dev/tty &)` in a shell. A waiting shell in its group tells
    // the session leader how the program ended.
    bool orphaned_background = false;
    // The program runs in a session of its own, on the terminal but without
    // it as its controlling terminal (as `setsid` starts it).
    bool no_controlling_terminal = false;
    // The program starts with its standard input, or output, closed.
    bool close_stdin = false;
    bool close_stdout = false;
    // What the terminal showed before the program started (a shell's lines).
    std::string shown_before;
};

bool same_modes(const termios& a, const termios& b);
// From /proc: a process's children, started from any of its threads (a
// shell's jobs), and its state letter (R running, S sleeping, T stopped,
// ...; '?' once it is gone).
std::vector<pid_t> child_processes(pid_t pid);
char process_state(pid_t pid);
// From /proc: a process's state letter and its main thread's signals, blocked
// and pending (bit sig - 1 each).
struct SignalView {
    char state = '?';
    std::uint64_t blocked = 0;
    std::uint64_t pending = 0;
    bool blocks(int sig) const { return blocked >> (sig - 1) & 1; }
    bool waiting(int sig) const { return pending >> (sig - 1) & 1; }
};
SignalView signal_view(pid_t pid);
// Bytes with control bytes escaped, for failure messages.
std::string visible(std::string_view bytes);
std::string describe_modes(const termios& t);

class PtySession {
public:
    explicit PtySession(std::vector<std::string> argv, SessionOptions options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // The program's process id (the program itself, also with job_control).
    pid_t pid() const { return program_; }
    int rows() const { return options_.rows; }
    int cols() const { return options_.cols; }

    // Input: as typed on the terminal (or into the pipe). Gives up, saying so
    // on standard error, once the program has taken nothing for 10 s.
    void send(std::string_view bytes);
    // As send(), but gives up once timeout_ms have passed (a terminal whose
    // buffer stays full takes nothing more); how many bytes were written.
    size_t send_for(std::string_view bytes, int timeout_ms);
    // As send(), then waits until the program has read every one of the
    // bytes and gone back to sleep. A read is stamped before the program
    // sleeps again, so that bytes sent after this return arrive, by the
    // program's stamps, at least as long after these as the test lets pass,
    // however late the program ran. Everything sent before must have been
    // read already. False when that took longer than timeout_ms (or /proc
    // keeps no count of the bytes a process reads).
    bool send_and_wait_read(std::string_view bytes, int timeout_ms = 5000);
    // Keys typed ahead, a walk across a map, say: more of them at once than
    // a game holds (32) would be a paste, whose keys past that are dropped.
    // Sends them in pieces of at most 16 bytes, each with
    // send_and_wait_read. False when a piece was not read within timeout_ms.
    bool send_in_pieces(std::string_view bytes, int timeout_ms = 5000);
    // Ends input: closes the pipe, or hangs the terminal up.
    void close_input();
    void signal(int sig);
    // A new window size: the emulator takes it, and the program is told.
    void resize(int rows, int cols);
    // Output that reaches the screen from elsewhere (a shell, say).
    void show(std::string_view bytes);
    // With stdout_pipe: what has arrived, up to max bytes; closing the pipe.
    std::string read_output_pipe(size_t max);
    void close_output_pipe();
    // With job_control, as a shell's `fg`, `bg` and `kill %1` do, and a
    // `kill -STOP` from another window.
    void foreground_job();
    void background_job();
    void kill_job(int sig);
    void stop_job();
    // With job_control: `sig` to the whole job, as the terminal sends Ctrl+Z
    // or Ctrl+C, but leaving the terminal's output alone (for a key it
    // drops what its reader has not read yet).
    void signal_job(int sig);
    // Fills what the terminal holds for its reader, as output nobody reads
    // does: the program's next write to it waits until pump() reads.
    void fill_unread_output();
    // With job_control, once the program has stopped: the shell has taken
    // the terminal back, its process group in the foreground and its modes
    // (those found before the program started, or with waiting_shell its
    // prompt's) in force.
    bool shell_holds_terminal() const;

    // Output. pump() feeds the emulator what arrives within timeout_ms and
    // tells whether anything did; the waits pump until their condition holds.
    bool pump(int timeout_ms);
    bool wait_for(const std::function<bool()>& condition, int timeout_ms = 5000);
    bool wait_for_text(std::string_view text, int timeout_ms = 5000);
    // Until no output has come for quiet_ms.
    bool wait_stable(int quiet_ms = 150, int timeout_ms = 5000);

    // The screen as shown.
    Cell cell(int row, int col) const;
    std::string row(int r) const;     // without trailing blanks
    std::string screen() const;       // the rows joined by "\n", without trailing blank rows
    std::optional<std::pair<int, int>> find(std::string_view text) const;  // (row, column)
    std::pair<int, int> cursor() const;                                    // (row, column)
    Color pen_foreground() const;  // the colours later text would get
    Color pen_background() const;
    bool cursor_visible() const { return cursor_visible_; }
    bool alt_screen_used() const { return alt_screen_used_; }
    const std::string& raw_output() const { return output_; }

    // The terminal's settings now, and as they were before the program started.
    termios modes() const;
    const termios& initial_modes() const { return initial_; }

    // The process.
    bool wait_exit(int timeout_ms = 5000);
    bool running();
    const ExitStatus& exit_status() const { return status_; }
    // From /proc: write system calls made so far (nullopt where unknown),
    // user + system CPU seconds, peak resident set in KiB, and the state
    // letter (R running, S sleeping, T stopped, ...).
    std::optional<long long> write_syscalls() const;
    // Bytes the program has read through read(2) and its kind, from any
    // descriptor; nullopt where unknown.
    std::optional<long long> bytes_read() const;
    double cpu_seconds() const;
    // Times the program has gone to sleep waiting for something (each wake-up
    // after it is one), from /proc.
    long long voluntary_switches() const;
    long peak_rss_kb() const;
    char state() const;

private:
    static void on_terminal_output(const char* s, size_t len, void* self);
    // With stdout_pipe_to_terminal: moves what the pipe holds onto the
    // terminal, as far as the terminal takes it; true when any moved.
    bool copy_pipe_to_terminal();
    // Feeds the emulator what the terminal holds; true when anything came.
    bool read_terminal();
    void reap(int status);

    SessionOptions options_;
    int master_ = -1;
    int slave_ = -1;     // kept open here to read the settings at any time
    int input_ = -1;     // the pipe's write end with stdin_pipe
    int output_pipe_ = -1;  // the pipe's read end with stdout_pipe
    int cat_ = -1;          // with stdout_pipe_to_terminal: the terminal, as `cat` writes to it
    std::string copying_;   // read from the pipe, not yet taken by the terminal
    pid_t child_ = -1;   // the direct child (the session leader with job_control)
    pid_t program_ = -1;
    pid_t job_ = -1;     // the job's process group, with job_control
    bool reaped_ = false;
    ExitStatus status_;
    termios initial_{};
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    VTermState* state_ = nullptr;
    std::string output_;
    std::string unfed_;  // output not yet given to the emulator: a cut UTF-8 sequence
    long long answered_ = 0;  // bytes the emulator sent back as input
    bool cursor_visible_ = true;
    bool alt_screen_used_ = false;
};

}  // namespace e2e
