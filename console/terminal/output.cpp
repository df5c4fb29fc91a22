// Terminal modes and output: what the program writes is kept until it waits,
// so that a cleared and redrawn screen reaches the terminal in one write.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "terminal_backend.h"

namespace console::terminal {
namespace {

// Past this much pending output a program that never waits still shows it.
constexpr size_t kMaxPending = 256 * 1024;

const char kResetColors[] = "\x1b[0m";
const char kClearScreen[] = "\x1b[H\x1b[2J";

// Async-signal-safe. Gives up when the descriptor fails for good, or stays
// unwritable for a second (a terminal nobody reads any more).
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
            if (::poll(&p, 1, 1000) <= 0) return;
        } else {
            return;
        }
    }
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
    std::string s = "\x1b[0";
    if (fg != 7) s += ";" + std::to_string((fg & 8 ? 90 : 30) + ansi_color(fg & 7));
    if (bg != 0) s += ";" + std::to_string((bg & 8 ? 100 : 40) + ansi_color(bg & 7));
    return s + "m";
}

class Terminal::Critical {
public:
    explicit Critical(Terminal& t) : t_(t) {
        t_.busy_ = 1;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        // A stop signal wrote out the pending output while the program was
        // not looking: it must not reach the terminal twice.
        if (t_.handler_wrote_) {
            t_.pending_.clear();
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

Terminal::Terminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {}

Terminal::~Terminal() { leave(); }

void Terminal::enter() {
    if (active_) return;
    in_tty_ = ::isatty(in_fd_) && ::tcgetattr(in_fd_, &saved_) == 0;
    out_tty_ = ::isatty(out_fd_);
    if (in_tty_) {
        raw_ = saved_;
        raw_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
        raw_.c_lflag |= ISIG;
        raw_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
        raw_.c_cc[VMIN] = 1;
        raw_.c_cc[VTIME] = 0;
        line_ = saved_;
        line_.c_lflag |= ICANON | ECHO | ISIG;
        line_.c_iflag |= ICRNL;
        line_.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
    }
    active_ = 1;
    set_mode(kRaw);
}

void Terminal::set_mode(Mode mode) {
    mode_ = mode;
    if (in_tty_) ::tcsetattr(in_fd_, TCSANOW, mode == kLine ? &line_ : mode == kRaw ? &raw_ : &saved_);
}

void Terminal::leave() {
    if (!active_) return;
    flush();
    std::string tail;
    if (color_touched_) tail += kResetColors;
    if (out_tty_ && !at_line_start_) tail += "\r\n";
    write_raw(tail);
    active_ = 0;
    set_mode(kNone);
}

void Terminal::leave_for_signal(bool final) {
    if (!active_) return;
    if (!busy_ && !handler_wrote_ && pending_size_ > 0) {
        write_fully(out_fd_, pending_data_, pending_size_);
        handler_wrote_ = 1;
    }
    if (color_touched_) write_fully(out_fd_, kResetColors, sizeof kResetColors - 1);
    if (final && out_tty_) write_fully(out_fd_, "\r\n", 2);
    if (in_tty_) ::tcsetattr(in_fd_, TCSANOW, &saved_);
    if (final) active_ = 0;
}

void Terminal::resume() {
    if (!active_) return;
    if (in_tty_ && ::tcgetpgrp(in_fd_) == ::getpgrp())
        ::tcsetattr(in_fd_, TCSANOW, mode_ == kLine ? &line_ : &raw_);
    if (color_touched_ && !busy_) write_fully(out_fd_, color_sequence_, color_sequence_size_);
}

void Terminal::write(std::string_view bytes) {
    {
        Critical c(*this);
        translator_.feed(bytes, pending_);
    }
    if (!active_ || pending_.size() > kMaxPending) flush();
}

void Terminal::set_color(int attr) {
    if (attr == color_) return;
    color_ = attr;
    const std::string s = sgr_sequence(attr);
    // Kept for a signal handler that puts the colour back after a stop.
    color_sequence_size_ = 0;
    std::memcpy(color_sequence_, s.data(), s.size());
    color_sequence_size_ = s.size();
    color_touched_ = 1;
    write(s);
}

void Terminal::clear_screen() { write(kClearScreen); }

void Terminal::flush() {
    Critical c(*this);
    translator_.finish(pending_);
    if (pending_.empty()) return;
    write_fully(out_fd_, pending_.data(), pending_.size());
    at_line_start_ = pending_.back() == '\n';
    pending_.clear();
}

void Terminal::write_raw(std::string_view bytes) {
    if (bytes.empty()) return;
    write_fully(out_fd_, bytes.data(), bytes.size());
    at_line_start_ = bytes.back() == '\n';
}

}  // namespace console::terminal
