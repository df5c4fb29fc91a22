// Terminal modes and output: what the program writes is kept until it waits,
// so that a cleared and redrawn screen reaches the terminal in one write, and
// what the screen shows since the last clear is kept to draw it again.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "terminal_backend.h"

namespace console::terminal {
namespace {

// Past this much pending output a program that never waits still shows it.
constexpr size_t kMaxPending = 256 * 1024;
// A screen is a few kilobytes; a program that writes on and on without
// clearing keeps only the last part of what it wrote for a repaint.
constexpr size_t kMaxFrame = 1024 * 1024;

// How long a signal handler may spend writing to a terminal nobody reads.
constexpr int kHandlerWriteMs = 300;

// The console's own colours: light grey on black.
constexpr int kConsoleColours = 7;

const char kResetColors[] = "\x1b[0m";
const char kBeginUpdate[] = "\x1b[?2026h";
const char kEndUpdate[] = "\x1b[?2026l";
const char kHomeAndErase[] = "\x1b[H\x1b[2J";
const char kRestoreHint[] =
    "\nNie udalo sie przywrocic ustawien terminala: wpisz  stty sane  i nacisnij Enter.\n";

// Blocking, for the program's own output.
void write_fully(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, -1);
        } else {
            return;
        }
    }
}

long long monotonic_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Async-signal-safe: writes what it can before deadline_ms and gives up
// then, so that a terminal nobody reads cannot hold a signal handler.
void write_until(int fd, const char* data, size_t size, long long deadline_ms) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const long long left = deadline_ms - monotonic_ms();
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || left <= 0) break;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
    }
    if (flags >= 0 && !(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags);
}

bool foreground(int fd) { return ::tcgetpgrp(fd) == ::getpgrp(); }

bool starts_with_clear(const std::string& s) {
    // A clear is the colours, then home and erase.
    const size_t sgr_end = s.find('m');
    return s.rfind("\x1b[", 0) == 0 && sgr_end < 24 &&
           s.compare(sgr_end + 1, sizeof kHomeAndErase - 1, kHomeAndErase) == 0;
}

// Windows console colour numbers have blue in bit 0 and red in bit 2; ANSI
// colour numbers the other way round.
int ansi_color(int console_color) {
    return (console_color & 2) | ((console_color & 1) << 2) | ((console_color & 4) >> 2);
}

}  // namespace

std::string sgr_sequence(int attr) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x0F;
    return "\x1b[0;" + std::to_string((fg & 8 ? 90 : 30) + ansi_color(fg & 7)) + ";" +
           std::to_string((bg & 8 ? 100 : 40) + ansi_color(bg & 7)) + "m";
}

class Terminal::Critical {
public:
    explicit Critical(Terminal& t) : t_(t) {
        t_.busy_ = 1;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        // A stop signal wrote out the pending output while the program was
        // not looking: it is on the screen, and must not reach it twice.
        if (t_.handler_wrote_) {
            t_.commit_to_frame(t_.pending_, t_.pending_clear_);
            t_.pending_.clear();
            t_.pending_clear_ = std::string::npos;
            t_.handler_wrote_ = 0;
        }
    }
    ~Critical() {
        t_.pending_data_ = t_.pending_.data();
        t_.pending_size_ = t_.pending_.size();
        std::atomic_signal_fence(std::memory_order_seq_cst);
        t_.busy_ = 0;
    }

private:
    Terminal& t_;
};

OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        const char ch = traits_type::to_char_type(c);
        terminal_.write(std::string_view(&ch, 1));
    }
    return traits_type::not_eof(c);
}

std::streamsize OutputBuffer::xsputn(const char* s, std::streamsize n) {
    terminal_.write(std::string_view(s, static_cast<size_t>(n)));
    return n;
}

Terminal::Terminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wake_read_ = fds[0];
        wake_write_ = fds[1];
    }
}

Terminal::~Terminal() {
    leave();
    for (int fd : {wake_read_, wake_write_})
        if (fd >= 0) ::close(fd);
}

bool Terminal::enter() {
    if (active_) return true;
    in_tty_ = ::isatty(in_fd_) && ::tcgetattr(in_fd_, &saved_) == 0;
    out_tty_ = ::isatty(out_fd_);
    if (in_tty_) {
        raw_ = saved_;
        raw_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
        raw_.c_lflag |= ISIG;
        raw_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
        raw_.c_cc[VMIN] = 1;
        raw_.c_cc[VTIME] = 0;
        // tcsetattr succeeds when any of the changes took: check them all.
        termios now{};
        errno = 0;
        if (::tcsetattr(in_fd_, TCSANOW, &raw_) != 0 || ::tcgetattr(in_fd_, &now) != 0 ||
            now.c_lflag != raw_.c_lflag || now.c_iflag != raw_.c_iflag ||
            now.c_cc[VMIN] != raw_.c_cc[VMIN] || now.c_cc[VTIME] != raw_.c_cc[VTIME]) {
            const int error = errno ? errno : EINVAL;
            ::tcsetattr(in_fd_, TCSANOW, &saved_);
            errno = error;
            return false;
        }
        have_tty_ = 1;
    }
    read_window_size();
    active_ = 1;
    return true;
}

bool Terminal::leave() {
    if (!active_) return true;
    flush();
    std::string tail;
    if (color_touched_) tail += kResetColors;
    if (out_tty_ && !at_line_start_) tail += "\r\n";
    write_raw(tail);
    // A signal from here on finds the terminal given back, and only ends
    // the program.
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    bool restored = true;
    if (have_tty_) restored = ::tcsetattr(in_fd_, TCSANOW, &saved_) == 0;
    const bool gone = !restored && errno == EIO;  // a terminal that hung up needs nothing
    have_tty_ = 0;
    active_ = 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (!restored && !gone) write_fully(STDERR_FILENO, kRestoreHint, sizeof kRestoreHint - 1);
    return restored;
}

void Terminal::leave_for_signal(bool final) {
    if (!active_) return;
    const int saved_errno = errno;
    const bool held = in_tty_ ? have_tty_ : (!out_tty_ || foreground(out_fd_));
    if (held && (!in_tty_ || foreground(in_fd_))) {
        const long long deadline = monotonic_ms() + kHandlerWriteMs;
        if (!busy_ && !handler_wrote_ && pending_size_ > 0) {
            write_until(out_fd_, pending_data_, pending_size_, deadline);
            handler_wrote_ = 1;
        }
        // A frame cut short by the signal must not leave the terminal holding
        // back what it shows.
        if (out_tty_) write_until(out_fd_, kEndUpdate, sizeof kEndUpdate - 1, deadline);
        if (color_touched_) write_until(out_fd_, kResetColors, sizeof kResetColors - 1, deadline);
        if (final && out_tty_) write_until(out_fd_, "\r\n", 2, deadline);
        if (have_tty_ && ::tcsetattr(in_fd_, TCSANOW, &saved_) != 0 && errno != EIO)
            write_until(STDERR_FILENO, kRestoreHint, sizeof kRestoreHint - 1, deadline);
    }
    // In the background the terminal was given back when the program
    // stopped; the shell's settings are in force, and stay.
    have_tty_ = 0;
    if (final) active_ = 0;
    errno = saved_errno;
}

void Terminal::resume() {
    if (!active_) return;
    if (in_tty_ && !have_tty_ && foreground(in_fd_) && ::tcsetattr(in_fd_, TCSANOW, &raw_) == 0)
        have_tty_ = 1;
    request_repaint();
}

void Terminal::request_repaint() {
    const int saved_errno = errno;
    repaint_ = 1;
    if (wake_write_ >= 0) (void)!::write(wake_write_, "r", 1);
    errno = saved_errno;
}

void Terminal::read_window_size() {
    winsize w{};
    if ((::ioctl(out_fd_, TIOCGWINSZ, &w) == 0 || ::ioctl(in_fd_, TIOCGWINSZ, &w) == 0) && w.ws_col > 0)
        window_ = Size{w.ws_col, w.ws_row};
    else
        window_ = Size{};
}

void Terminal::take_repaint_request() {
    repaint_ = 0;
    char drain[64];
    while (wake_read_ >= 0 && ::read(wake_read_, drain, sizeof drain) > 0) {}
}

void Terminal::repaint_if_asked() {
    if (!repaint_) return;
    take_repaint_request();
    read_window_size();
    const bool held = in_tty_ ? have_tty_ : foreground(out_fd_);
    if (!active_ || !out_tty_ || !held) return;
    flush();
    std::string screen;
    if (!starts_with_clear(frame_)) screen = sgr_sequence(kConsoleColours) + kHomeAndErase;
    write_frame(screen + frame_);
    if (editing_) redraw_line();
}

void Terminal::write(std::string_view bytes) {
    // On a terminal, text before any colour was chosen is in the console's
    // own colours.
    if (color_ < 0 && out_tty_ && !bytes.empty()) set_color(kConsoleColours);
    {
        Critical c(*this);
        translator_.feed(bytes, pending_);
    }
    if (!active_ || pending_.size() > kMaxPending) flush();
}

void Terminal::set_color(int attr) {
    if (attr == color_) return;
    color_ = attr;
    color_touched_ = 1;
    write(sgr_sequence(attr));
}

// The console cleared with the colours in force: the screen takes their
// background, and a frame written after a clear starts from its colours.
void Terminal::clear_screen() {
    {
        Critical c(*this);
        translator_.finish(pending_);
        pending_clear_ = pending_.size();
        if (color_ < 0) color_ = kConsoleColours;
        pending_ += sgr_sequence(color_) + kHomeAndErase;
        color_touched_ = 1;
    }
    if (!active_) flush();
}

void Terminal::commit_to_frame(const std::string& written, std::size_t clear_at) {
    if (clear_at != std::string::npos)
        frame_.assign(written, clear_at, std::string::npos);
    else
        frame_ += written;
    if (frame_.size() > kMaxFrame) {
        // Only the end of so long a frame is on the screen anyway.
        const size_t cut = frame_.find('\n', frame_.size() - kMaxFrame / 2);
        frame_ = sgr_sequence(color_ < 0 ? kConsoleColours : color_) + kHomeAndErase +
                 (cut == std::string::npos ? std::string() : frame_.substr(cut + 1));
    }
}

void Terminal::flush() {
    Critical c(*this);
    translator_.finish(pending_);
    if (pending_.empty()) return;
    // A screen cleared and drawn again exactly as it stands: the terminal
    // already shows what it would leave.
    const bool shown = out_tty_ && pending_clear_ == 0 && pending_ == frame_;
    if (!shown) {
        commit_to_frame(pending_, pending_clear_);
        write_frame(pending_);
        wrote_since_look_ = true;
    }
    pending_.clear();
    pending_clear_ = std::string::npos;
}

void Terminal::write_frame(std::string_view bytes) {
    if (!out_tty_) return write_raw(bytes);
    std::string framed;
    framed.reserve(bytes.size() + sizeof kBeginUpdate + sizeof kEndUpdate);
    framed.append(kBeginUpdate).append(bytes).append(kEndUpdate);
    write_fully(out_fd_, framed.data(), framed.size());
    at_line_start_ = bytes.back() == '\n';
}

void Terminal::write_raw(std::string_view bytes) {
    if (bytes.empty()) return;
    write_fully(out_fd_, bytes.data(), bytes.size());
    at_line_start_ = bytes.back() == '\n';
}

}  // namespace console::terminal
