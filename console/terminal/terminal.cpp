#include "terminal.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "signals.h"

namespace console::terminal {
namespace {

// How long a signal handler may spend writing to a terminal nobody reads.
constexpr int kHandlerWriteMs = 300;

const char kRestoreHint[] =
    "\nNie udalo sie przywrocic ustawien terminala: wpisz  stty sane  i nacisnij Enter.\n";

// Two descriptors on one terminal device.
bool same_terminal(int a, int b) {
    struct stat sa {}, sb {};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode) &&
           sa.st_rdev == sb.st_rdev;
}

}  // namespace

LineBuffer::int_type LineBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    std::string line;
    if (!terminal_.read_line(line)) return traits_type::eof();
    line_ = line + '\n';
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(*gptr());
}

Terminal::Terminal(int in_fd, int out_fd)
    : in_fd_(in_fd), out_fd_(out_fd), modes_(in_fd), out_(out_fd), source_(in_fd, steady_now) {
    source_.on_wake([this] { woken(); });
}

Terminal::~Terminal() {
    leave();
    if (keys_fd_ >= 0) ::close(keys_fd_);
}

bool Terminal::enter() {
    if (active_) return true;
    // Before the signals are held, so that the stop can come: the terminal
    // is the shell's until then.
    modes_.wait_for_foreground();
    // Still in the background, nothing will bring this job to the
    // foreground: it is orphaned (the shell that started it is gone), or
    // SIGTTOU is ignored. With every signal held below the kernel would let
    // it change the modes under the shell; it touches nothing.
    started_in_background_ = ::isatty(in_fd_) && !modes_.in_foreground();
    if (started_in_background_) return false;
    {
        // Everything a handler reads is in place before the first one runs.
        const SignalsHeld held;
        if (!modes_.enter()) return false;
        // Where the output goes elsewhere (a pipe), the colours are still put
        // right on the terminal the keys come from.
        if (keys_fd_ < 0 && modes_.is_tty() && !same_terminal(in_fd_, out_fd_)) keys_fd_ = open_for_signals(in_fd_);
        // Keys from a terminal: the output is that terminal's screen wherever
        // it goes on the way.
        out_.hold(modes_.is_tty());
        active_ = 1;
    }
    read_window_size();
    // The first screen begins at the top of a cleared window, in the
    // console's colours, as in a new console window.
    if (out_.on_screen()) out_.clear_screen();
    return true;
}

bool Terminal::leave() {
    if (!active_) return true;
    out_.finish();
    // The last tone is heard to its end, but a device that stalled holds
    // nothing up.
    tones_.play_out();
    if (out_.colors_touched() && keys_fd_ >= 0)
        write_until(keys_fd_, kResetColors, sizeof kResetColors - 1, monotonic_ms() + kHandlerWriteMs);
    bool restored = true;
    {
        // A signal from here on finds the terminal given back, and only ends
        // the program.
        const SignalsHeld held;
        restored = modes_.leave();
        active_ = 0;
    }
    if (!restored) (void)!::write(STDERR_FILENO, kRestoreHint, sizeof kRestoreHint - 1);
    return restored;
}

bool Terminal::in_background() const {
    return modes_.is_tty() ? !modes_.in_foreground() : out_.to_terminal() && !in_foreground(out_fd_);
}

bool Terminal::holds_terminal() const { return (!modes_.is_tty() || modes_.held()) && !in_background(); }

void Terminal::leave_for_signal(bool final) {
    if (!active_) return;
    const int saved_errno = errno;
    if (holds_terminal()) {
        const long long deadline = monotonic_ms() + kHandlerWriteMs;
        out_.finish_for_signal(final, deadline);
        // A shell may take the terminal back while this runs (the one above
        // a waiting `sh -c 'game'`, as soon as that `sh` stops): from then on
        // its screen and its settings are in force, and stay.
        if (out_.colors_touched() && keys_fd_ >= 0)
            write_until(keys_fd_, kResetColors, sizeof kResetColors - 1, deadline, in_fd_);
        if (modes_.held() && modes_.in_foreground() && !modes_.restore_now())
            write_until(STDERR_FILENO, kRestoreHint, sizeof kRestoreHint - 1, deadline);
    }
    // In the background the terminal was given back when the program
    // stopped; the shell's settings are in force, and stay.
    modes_.let_go();
    if (final) active_ = 0;
    errno = saved_errno;
}

void Terminal::resume() {
    if (!active_) return;
    modes_.take_again();
    request_repaint();
}

void Terminal::request_repaint() { source_.wake(); }

void Terminal::read_window_size() {
    winsize w{};
    if ((::ioctl(out_fd_, TIOCGWINSZ, &w) == 0 || ::ioctl(in_fd_, TIOCGWINSZ, &w) == 0) && w.ws_col > 0)
        window_ = Size{w.ws_col, w.ws_row};
    else
        window_ = Size{};
}

void Terminal::woken() {
    const Size before = window_;
    read_window_size();
    if (window_watched_) {
        window_changed_ = true;
        // A new size is the notice's to show (or the game's first screen):
        // the notice as it stands would show the old size for a frame.
        if (window_.columns != before.columns || window_.rows != before.rows) return;
    }
    repaint();
}

void Terminal::repaint() {
    if (!active_ || !out_.on_screen() || !holds_terminal()) return;
    out_.repaint();
    echo_.redraw();
}

Terminal::Wait Terminal::wait_key(int timeout_ms) {
    const Wait w = timeout_ms < 0 ? input_.wait_code() : input_.look(std::chrono::milliseconds(timeout_ms));
    if (w == Wait::End && end_handler_) end_handler_();
    return w;
}

void Terminal::beep(int hz, int ms) {
    // Handing the tone over never waits for the device: the wait is the
    // tone's length, and it shows what was written.
    tones_.start(hz, ms);
    input_.hold(std::chrono::milliseconds(ms));
}

bool Terminal::read_line(std::string& line) {
    line.clear();
    // A failed line read fails the stream; only a key read that can never
    // be answered ends the program.
    return input_.read_word(line, modes_.is_tty() ? &echo_ : nullptr);
}

Terminal::Wait Terminal::wait_key_or_window_change() {
    window_watched_ = true;
    window_changed_ = false;
    const Wait w = input_.wait_code([this] { return window_changed_; });
    window_watched_ = false;
    if (w == Wait::Key) input_.take_whole_key();
    return w;
}

}  // namespace console::terminal
