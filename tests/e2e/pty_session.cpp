#include "pty_session.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void set_cloexec(int fd) { ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC); }

Color to_color(const VTermColor& c, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return Color{};
    if (VTERM_COLOR_IS_INDEXED(&c)) return Color::indexed(c.indexed.idx);
    Color rgb;
    rgb.kind = Color::Kind::Rgb;
    rgb.r = c.rgb.red;
    rgb.g = c.rgb.green;
    rgb.b = c.rgb.blue;
    return rgb;
}

// A file under /proc/<pid>/ as text; empty when the process is gone.
// The length of the text up to a UTF-8 sequence that its end cuts short
// (all of it when none is).
size_t complete_utf8_prefix(const std::string& text) {
    const size_t size = text.size();
    for (size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

std::string proc_file(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The fields of /proc/<pid>/stat after the command name; [0] is the state.
std::vector<std::string> stat_fields(pid_t pid) {
    const std::string stat = proc_file(pid, "stat");
    const size_t end_of_name = stat.rfind(')');
    std::vector<std::string> fields;
    if (end_of_name == std::string::npos) return fields;
    std::istringstream rest(stat.substr(end_of_name + 1));
    std::string f;
    while (rest >> f) fields.push_back(f);
    return fields;
}

[[noreturn]] void exec_program(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) entries.emplace_back(*e);
    entries.emplace_back("TERM=xterm-256color");
    for (const std::string& e : env) entries.push_back(e);
    std::vector<char*> envp, args;
    for (std::string& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execve(args[0], args.data(), envp.data());
    _exit(127);
}

// Between fork and exec: signals as a fresh program gets them, no core files.
void reset_process_state() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD, SIGUSR1, SIGUSR2})
        ::signal(sig, SIG_DFL);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
}

volatile sig_atomic_t foreground_asked = 0;
volatile sig_atomic_t background_asked = 0;
void on_foreground_asked(int) { foreground_asked = 1; }
void on_background_asked(int) { background_asked = 1; }

// The modes the session leader puts in force when it takes the terminal
// back: those found before the program started; with a waiting shell, those
// of bash at its prompt, whose line editor reads keys one at a time and
// echoes them itself, so that modes the program puts back after the leader
// took the terminal show.
termios shells_modes(termios found, bool waiting_shell) {
    if (waiting_shell) found.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    return found;
}

// Ends as a process whose wait status is `status` ended: by the same signal,
// or with the same exit status.
[[noreturn]] void end_as(int status) {
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        ::signal(sig, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, sig);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        ::kill(::getpid(), sig);
        _exit(128 + sig);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

// What `sh -c 'program; echo done'` does with the program: starts it in the
// shell's own process group, writes its pid to report_fd, and waits for it
// to end (not for it to stop); its wait status. Its stop signals stop the
// shell too.
int run_and_wait(const std::vector<std::string>& argv, const std::vector<std::string>& env, int report_fd) {
    const pid_t program = ::fork();
    if (program < 0) _exit(127);
    if (program == 0) exec_program(argv, env);
    (void)!::write(report_fd, &program, sizeof program);
    ::close(report_fd);
    int status = 0;
    while (::waitpid(program, &status, 0) < 0)
        if (errno != EINTR) _exit(127);
    return status;
}

// Blocks until one byte comes through `fd` (or its writers are gone).
void wait_for_go(int fd) {
    char c;
    while (::read(fd, &c, 1) < 0 && errno == EINTR) {}
    ::close(fd);
}

// With job control: the session leader puts the program (or, with
// `waiting_shell`, a shell that runs it and waits for it) into a process
// group of its own in the foreground, reports the group's pid, and ends as
// the job does. As bash, it takes the terminal and puts its own terminal
// modes back when the job stops (however it stopped), gives it back and
// continues the job when asked with SIGUSR1 (`fg`), and continues it in the
// background with SIGUSR2 (`bg`).
[[noreturn]] void run_as_session_leader(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                        bool waiting_shell, int report_fd) {
    int go[2];
    if (::pipe(go) != 0) _exit(127);
    const pid_t program = ::fork();
    if (program == 0) {
        ::close(go[1]);
        ::setpgid(0, 0);
        wait_for_go(go[0]);
        if (waiting_shell) end_as(run_and_wait(argv, env, report_fd));
        exec_program(argv, env);
    }
    ::close(go[0]);
    ::setpgid(program, program);
    ::signal(SIGTTOU, SIG_IGN);
    termios found{};
    ::tcgetattr(STDIN_FILENO, &found);
    const termios shell_modes = shells_modes(found, waiting_shell);
    struct sigaction ask {};
    ask.sa_handler = on_foreground_asked;
    sigemptyset(&ask.sa_mask);
    ::sigaction(SIGUSR1, &ask, nullptr);
    ask.sa_handler = on_background_asked;
    ::sigaction(SIGUSR2, &ask, nullptr);
    ::tcsetpgrp(STDIN_FILENO, program);
    (void)!::write(report_fd, &program, sizeof program);
    ::close(report_fd);
    ::close(go[1]);
    for (;;) {
        if (foreground_asked) {
            foreground_asked = 0;
            ::tcsetpgrp(STDIN_FILENO, program);
            ::killpg(program, SIGCONT);
        }
        if (background_asked) {
            background_asked = 0;
            ::killpg(program, SIGCONT);
        }
        int status = 0;
        const pid_t r = ::waitpid(program, &status, WUNTRACED | WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ::usleep(2000);  // a request to continue is seen within this
            continue;
        }
        if (r < 0) _exit(127);
        if (WIFSTOPPED(status)) {
            // The terminal first, and the modes at once: the job's output
            // may wait for a reader the test holds back.
            ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
            ::tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
            continue;
        }
        end_as(status);
    }
}

// The program in the background of the terminal, orphaned: an intermediate
// process starts a process group of its own, starts a waiting shell in it
// and leaves; once it is gone the shell starts the program, and tells this
// session leader, which keeps the terminal in the foreground throughout, how
// the program ended.
[[noreturn]] void run_orphaned(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                               int report_fd) {
    int go[2], ended[2];
    if (::pipe(go) != 0 || ::pipe(ended) != 0) _exit(127);
    const pid_t starter = ::fork();
    if (starter == 0) {
        ::setpgid(0, 0);
        if (::fork() == 0) {
            ::close(go[1]);
            ::close(ended[0]);
            wait_for_go(go[0]);
            const int status = run_and_wait(argv, env, report_fd);
            (void)!::write(ended[1], &status, sizeof status);
            _exit(0);
        }
        _exit(0);
    }
    ::close(go[0]);
    ::close(ended[1]);
    ::close(report_fd);
    int status = 0;
    while (::waitpid(starter, &status, 0) < 0 && errno == EINTR) {}
    ::close(go[1]);  // the starter is gone: its group has nobody in this session outside it
    ssize_t got;
    while ((got = ::read(ended[0], &status, sizeof status)) < 0 && errno == EINTR) {}
    if (got != static_cast<ssize_t>(sizeof status)) _exit(127);
    end_as(status);
}

}  // namespace

std::string Color::describe() const {
    switch (kind) {
        case Kind::Default: return "default";
        case Kind::Indexed: return "index " + std::to_string(index);
        case Kind::Rgb: return "rgb(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ")";
    }
    return "?";
}

bool same_modes(const termios& a, const termios& b) {
    for (int i = 0; i < NCCS; ++i)
        if (a.c_cc[i] != b.c_cc[i]) return false;
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag;
}

std::string visible(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string describe_modes(const termios& t) {
    std::ostringstream s;
    s << std::hex << "iflag=" << t.c_iflag << " oflag=" << t.c_oflag << " cflag=" << t.c_cflag
      << " lflag=" << t.c_lflag << std::dec << " vmin=" << int(t.c_cc[VMIN]) << " vtime=" << int(t.c_cc[VTIME]);
    return s.str();
}

PtySession::PtySession(std::vector<std::string> argv, SessionOptions options) : options_(std::move(options)) {
    if (argv.empty()) throw std::invalid_argument("PtySession: no program");
    ::signal(SIGPIPE, SIG_IGN);  // a program that has ended stops reading its pipe
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options_.rows);
    size.ws_col = static_cast<unsigned short>(options_.cols);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    set_cloexec(master_);
    set_cloexec(slave_);
    ::tcgetattr(slave_, &initial_);

    int input_pipe[2] = {-1, -1};
    int output_pipe[2] = {-1, -1};
    int report[2] = {-1, -1};
    if (options_.stdin_pipe && ::pipe2(input_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (options_.stdout_pipe && ::pipe2(output_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if ((options_.job_control || options_.orphaned_background) && ::pipe2(report, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");

    // forkpty, but keeping the descriptors: the slave stays open here to read
    // the terminal's settings, also after the program has ended.
    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("fork");
    if (child_ == 0) {
        reset_process_state();
        ::close(master_);
        if (options_.no_controlling_terminal) {
            // A session of its own: the terminal is only its descriptors.
            ::setsid();
            for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) ::dup2(slave_, fd);
        } else if (::login_tty(::dup(slave_)) != 0) {
            _exit(127);
        }
        if (options_.stdin_pipe) ::dup2(input_pipe[0], STDIN_FILENO);
        if (options_.stdout_pipe) ::dup2(output_pipe[1], STDOUT_FILENO);
        if (options_.close_stdin) ::close(STDIN_FILENO);
        if (options_.close_stdout) ::close(STDOUT_FILENO);
        if (options_.job_control || options_.orphaned_background) {
            ::close(report[0]);
            if (options_.orphaned_background) run_orphaned(argv, options_.env, report[1]);
            run_as_session_leader(argv, options_.env, options_.waiting_shell, report[1]);
        }
        exec_program(argv, options_.env);
    }
    program_ = child_;
    job_ = child_;
    if (options_.stdin_pipe) {
        ::close(input_pipe[0]);
        input_ = input_pipe[1];
        ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);  // send() waits with a bound
    }
    if (options_.stdout_pipe) {
        ::close(output_pipe[1]);
        output_pipe_ = output_pipe[0];
        ::fcntl(output_pipe_, F_SETFL, ::fcntl(output_pipe_, F_GETFL) | O_NONBLOCK);
    }
    if (options_.job_control || options_.orphaned_background) {
        // The job's group first, then the program when a shell starts it.
        ::close(report[1]);
        const auto read_pid = [&](pid_t& pid) {
            pid_t got = -1;
            if (::read(report[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) pid = got;
        };
        if (options_.job_control) read_pid(job_);
        program_ = job_;
        if (options_.waiting_shell || options_.orphaned_background) read_pid(program_);
        ::close(report[0]);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (options_.stdout_pipe && options_.stdout_pipe_to_terminal) {
        // A description of its own, so that not blocking here leaves the
        // program's alone.
        cat_ = ::open(::ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (cat_ < 0) throw std::runtime_error(std::string("open the terminal: ") + std::strerror(errno));
    }

    vt_ = vterm_new(options_.rows, options_.cols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &PtySession::on_terminal_output, this);
    state_ = vterm_obtain_state(vt_);
    screen_ = vterm_obtain_screen(vt_);
    static VTermScreenCallbacks callbacks{};
    callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* self) {
        auto* s = static_cast<PtySession*>(self);
        if (prop == VTERM_PROP_ALTSCREEN && value->boolean) s->alt_screen_used_ = true;
        if (prop == VTERM_PROP_CURSORVISIBLE) s->cursor_visible_ = value->boolean;
        return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    if (!options_.shown_before.empty()) {
        vterm_input_write(vt_, options_.shown_before.data(), options_.shown_before.size());
        vterm_screen_flush_damage(screen_);
    }
}

PtySession::~PtySession() {
    if (!reaped_ && child_ > 0) {
        ::kill(program_, SIGKILL);
        if (options_.job_control && job_ > 0) ::killpg(job_, SIGKILL);  // a waiting shell, stopped or not
        ::kill(child_, SIGKILL);
        int status;
        ::waitpid(child_, &status, 0);
    }
    for (int fd : {master_, slave_, input_, output_pipe_, cat_})
        if (fd >= 0) ::close(fd);
    if (vt_) vterm_free(vt_);
}

void PtySession::on_terminal_output(const char* s, size_t len, void* self) {
    // The emulator's answers to the program's queries go back as input.
    auto* session = static_cast<PtySession*>(self);
    if (session->master_ >= 0 && ::write(session->master_, s, len) > 0) session->answered_ += static_cast<long long>(len);
}

void PtySession::send(std::string_view bytes) {
    // A program that stopped reading holds the test no longer than this.
    constexpr int kStallMs = 10'000;
    constexpr int kTryMs = 100;
    auto taken = Clock::now();  // when the program last took any
    while (!bytes.empty()) {
        const auto start = Clock::now();
        const size_t written = send_for(bytes, kTryMs);
        bytes.remove_prefix(written);
        if (written > 0) {
            taken = Clock::now();
        } else if (ms_since(start) < kTryMs) {
            return;  // the input is closed, or the program gone
        } else if (ms_since(taken) >= kStallMs) {
            std::fprintf(stderr, "PtySession::send: the program took nothing for %d ms; %zu bytes not sent\n",
                         kStallMs, bytes.size());
            return;
        }
    }
}

size_t PtySession::send_for(std::string_view bytes, int timeout_ms) {
    const int fd = options_.stdin_pipe ? input_ : master_;
    const auto start = Clock::now();
    size_t written = 0;
    while (written < bytes.size() && fd >= 0) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (ms_since(start) >= timeout_ms) break;
            pump(1);  // the terminal's buffer is full: the program may be waiting for its output to be read
        } else {
            break;
        }
    }
    return written;
}

bool PtySession::send_and_wait_read(std::string_view bytes, int timeout_ms) {
    const std::optional<long long> before = bytes_read();
    if (!before) return false;
    const long long answered = answered_;
    send(bytes);
    // Read counts as soon as the read returns, so the program may still be
    // about to stamp it; once it is seen asleep after that, it has.
    return wait_for(
        [&] {
            const std::optional<long long> now = bytes_read();
            const long long expected = *before + static_cast<long long>(bytes.size()) + (answered_ - answered);
            return now && *now >= expected && state() == 'S';
        },
        timeout_ms);
}

bool PtySession::send_in_pieces(std::string_view bytes, int timeout_ms) {
    constexpr size_t kPiece = 16;
    for (size_t at = 0; at < bytes.size(); at += kPiece)
        if (!send_and_wait_read(bytes.substr(at, kPiece), timeout_ms)) return false;
    return true;
}

void PtySession::close_input() {
    int& fd = options_.stdin_pipe ? input_ : master_;
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void PtySession::signal(int sig) { ::kill(program_, sig); }

void PtySession::resize(int rows, int cols) {
    options_.rows = rows;
    options_.cols = cols;
    vterm_set_size(vt_, rows, cols);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel tells the foreground with SIGWINCH
}

void PtySession::show(std::string_view bytes) {
    pump(0);  // the program's own output first
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

std::string PtySession::read_output_pipe(size_t max) {
    std::string got;
    char buf[4096];
    while (output_pipe_ >= 0 && got.size() < max) {
        const ssize_t n = ::read(output_pipe_, buf, std::min(sizeof buf, max - got.size()));
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

void PtySession::close_output_pipe() {
    if (output_pipe_ >= 0) ::close(output_pipe_);
    output_pipe_ = -1;
}

void PtySession::foreground_job() { ::kill(child_, SIGUSR1); }

void PtySession::background_job() { ::kill(child_, SIGUSR2); }

void PtySession::stop_job() { signal_job(SIGSTOP); }

void PtySession::signal_job(int sig) { ::killpg(job_, sig); }

bool PtySession::shell_holds_terminal() const {
    return master_ >= 0 && ::tcgetpgrp(master_) != job_ &&
           same_modes(modes(), shells_modes(initial_, options_.waiting_shell));
}

void PtySession::kill_job(int sig) {
    signal_job(sig);
    signal_job(SIGCONT);
}

void PtySession::fill_unread_output() {
    const int fd = ::open(::ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(std::string("open the terminal: ") + std::strerror(errno));
    // NUL bytes: a terminal shows nothing for them once they are read. A
    // terminal with no room for a large write may still take a small one,
    // and the kernel moves what is written on to the reader's side in the
    // background, making room again: full is when a moment later not even
    // one byte goes in.
    const std::string nothing(4096, '\0');
    for (bool wrote = true; wrote;) {
        wrote = false;
        for (const size_t size : {nothing.size(), size_t{1}})
            while (::write(fd, nothing.data(), size) > 0) wrote = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
}

bool PtySession::pump(int timeout_ms) {
    if (master_ < 0) {
        // Hung up: nothing can arrive; the wait still takes its time.
        ::poll(nullptr, 0, timeout_ms);
        return false;
    }
    const bool copying = cat_ >= 0 && output_pipe_ >= 0;
    pollfd p[2] = {{master_, POLLIN, 0}, {output_pipe_, POLLIN, 0}};
    if (::poll(p, copying ? 2 : 1, timeout_ms) <= 0) return false;
    bool got = false;
    for (;;) {
        const bool copied = copying && copy_pipe_to_terminal();
        const bool read = read_terminal();
        got = got || read;
        if (!copied && !read) break;
    }
    if (got) vterm_screen_flush_damage(screen_);
    return got;
}

bool PtySession::copy_pipe_to_terminal() {
    bool moved = false;
    char buf[65536];
    if (copying_.empty() && output_pipe_ >= 0) {
        const ssize_t n = ::read(output_pipe_, buf, sizeof buf);
        if (n > 0) {
            copying_.assign(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            close_output_pipe();  // every writer is gone
        }
    }
    while (!copying_.empty()) {
        const ssize_t n = ::write(cat_, copying_.data(), copying_.size());
        if (n <= 0) break;  // the terminal is full until its output is read
        copying_.erase(0, static_cast<size_t>(n));
        moved = true;
    }
    return moved;
}

bool PtySession::read_terminal() {
    bool got = false;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) break;
        output_.append(buf, static_cast<size_t>(n));
        // libvterm shows a UTF-8 sequence cut between two writes as a
        // replacement character, so a cut one waits for the rest of its bytes.
        unfed_.append(buf, static_cast<size_t>(n));
        const size_t whole = complete_utf8_prefix(unfed_);
        vterm_input_write(vt_, unfed_.data(), whole);
        unfed_.erase(0, whole);
        got = true;
    }
    return got;
}

bool PtySession::wait_for(const std::function<bool()>& condition, int timeout_ms) {
    const auto start = Clock::now();
    for (;;) {
        if (condition()) return true;
        const long long left = timeout_ms - ms_since(start);
        if (left <= 0) return false;
        pump(static_cast<int>(std::min<long long>(left, 20)));
    }
}

bool PtySession::wait_for_text(std::string_view text, int timeout_ms) {
    return wait_for([&] { return find(text).has_value(); }, timeout_ms);
}

bool PtySession::wait_stable(int quiet_ms, int timeout_ms) {
    const auto start = Clock::now();
    auto last = Clock::now();
    while (ms_since(start) < timeout_ms) {
        if (pump(10)) last = Clock::now();
        else if (ms_since(last) >= quiet_ms) return true;
    }
    return false;
}

Cell PtySession::cell(int row, int col) const {
    VTermScreenCell c{};
    Cell out;
    if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &c)) return out;
    char text[4 * VTERM_MAX_CHARS_PER_CELL];
    const size_t size = vterm_screen_get_text(screen_, text, sizeof text, VTermRect{row, row + 1, col, col + 1});
    out.text.assign(text, size);
    if (out.text.empty()) out.text = " ";
    out.fg = to_color(c.fg, true);
    out.bg = to_color(c.bg, false);
    out.bold = c.attrs.bold;
    out.reverse = c.attrs.reverse;
    return out;
}

std::string PtySession::row(int r) const {
    std::string text;
    for (int c = 0; c < options_.cols; ++c) text += cell(r, c).text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string PtySession::screen() const {
    std::vector<std::string> rows;
    for (int r = 0; r < options_.rows; ++r) rows.push_back(row(r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string text;
    for (size_t i = 0; i < rows.size(); ++i) text += (i ? "\n" : "") + rows[i];
    return text;
}

std::optional<std::pair<int, int>> PtySession::find(std::string_view text) const {
    for (int r = 0; r < options_.rows; ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < options_.cols; ++c) cells.push_back(cell(r, c).text);
        for (int c = 0; c < options_.cols; ++c) {
            std::string joined;
            for (int k = c; k < options_.cols && joined.size() < text.size(); ++k) joined += cells[k];
            if (joined.compare(0, text.size(), text) == 0 && joined.size() >= text.size()) return std::make_pair(r, c);
        }
    }
    return std::nullopt;
}

std::pair<int, int> PtySession::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(state_, &pos);
    return {pos.row, pos.col};
}

Color PtySession::pen_foreground() const {
    VTermValue v{};
    vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &v);
    return to_color(v.color, true);
}

Color PtySession::pen_background() const {
    VTermValue v{};
    vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &v);
    return to_color(v.color, false);
}

termios PtySession::modes() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
}

void PtySession::reap(int status) {
    reaped_ = true;
    status_.exited = WIFEXITED(status);
    status_.code = status_.exited ? WEXITSTATUS(status) : -1;
    status_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

bool PtySession::running() {
    if (reaped_) return false;
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) == child_) reap(status);
    return !reaped_;
}

bool PtySession::wait_exit(int timeout_ms) {
    const auto start = Clock::now();
    while (running()) {
        if (ms_since(start) >= timeout_ms) return false;
        pump(5);
    }
    while (pump(30)) {}  // the last of the output
    return true;
}

namespace {

// A counter of /proc/PID/io ("syscw:", "rchar:", ...), where the kernel keeps them.
std::optional<long long> io_counter(pid_t pid, const std::string& name) {
    std::istringstream io(proc_file(pid, "io"));
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == name) return value;
    return std::nullopt;
}

}  // namespace

std::optional<long long> PtySession::write_syscalls() const { return io_counter(program_, "syscw:"); }

std::optional<long long> PtySession::bytes_read() const { return io_counter(program_, "rchar:"); }

double PtySession::cpu_seconds() const {
    const std::vector<std::string> f = stat_fields(program_);
    // utime and stime are fields 14 and 15 of the whole line, 12 and 13 here.
    if (f.size() < 14) return 0;
    return (std::stod(f[11]) + std::stod(f[12])) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long long PtySession::voluntary_switches() const {
    std::istringstream status(proc_file(program_, "status"));
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stoll(line.substr(24));
    return 0;
}

long PtySession::peak_rss_kb() const {
    std::istringstream status(proc_file(program_, "status"));
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

char PtySession::state() const { return process_state(program_); }

std::vector<pid_t> child_processes(pid_t pid) {
    // Each thread's children are its own: a command a program's other thread
    // started is listed under that thread.
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::vector<pid_t> children;
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return children;
    while (const dirent* task = ::readdir(dir)) {
        if (task->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + task->d_name + "/children");
        for (pid_t child; in >> child;) children.push_back(child);
    }
    ::closedir(dir);
    return children;
}

char process_state(pid_t pid) {
    const std::vector<std::string> f = stat_fields(pid);
    return f.empty() ? '?' : f[0][0];
}

SignalView signal_view(pid_t pid) {
    std::istringstream status(proc_file(pid, "status"));
    SignalView view;
    std::string line;
    const auto mask = [&](const char* name, std::uint64_t& into) {
        const std::size_t n = std::strlen(name);
        if (line.compare(0, n, name) == 0) into |= std::stoull(line.substr(n), nullptr, 16);
    };
    while (std::getline(status, line)) {
        if (line.rfind("State:", 0) == 0) {
            const std::size_t at = line.find_first_not_of(" \t", 6);
            if (at != std::string::npos) view.state = line[at];
        }
        mask("SigBlk:", view.blocked);
        mask("SigPnd:", view.pending);
        mask("ShdPnd:", view.pending);
    }
    return view;
}

}  // namespace e2e
