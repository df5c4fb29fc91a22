#include "frame_writer.h"

#include <poll.h>
#include <sys/syscall.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "screen_text.h"
#include "tty_modes.h"

namespace console::terminal {
namespace {

// Past this much held output a program that never waits still shows it.
constexpr size_t kMaxHeld = 256 * 1024;

// The console's own colours: light grey on black.
constexpr int kConsoleColours = 7;

// How long the end of a frame may wait for a reader before what the
// terminal holds is dropped.
constexpr long long kTailMs = 50;
const char kBeginUpdate[] = "\x1b[?2026h";
const char kEndUpdate[] = "\x1b[?2026l";
const char kHomeAndErase[] = "\x1b[H\x1b[2J";

bool starts_with_clear(const std::string& s) {
    // A clear is the colours, then home and erase.
    if (s.rfind("\x1b[", 0) != 0) return false;
    const size_t sgr_end = escape_end(s, 0);
    return s[sgr_end - 1] == 'm' && s.compare(sgr_end, sizeof kHomeAndErase - 1, kHomeAndErase) == 0;
}

// Windows console colour numbers have blue in bit 0 and red in bit 2; ANSI
// colour numbers the other way round.
int ansi_color(int console_color) {
    return (console_color & 2) | ((console_color & 1) << 2) | ((console_color & 4) >> 2);
}

}  // namespace

long long monotonic_ms() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

pid_t current_thread() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

bool write_until(int fd, const char* data, size_t size, long long deadline_ms, int owner) {
    const bool bounded = deadline_ms != kNoDeadline;
    // With a deadline the descriptor is asked first, so that no write blocks
    // past it; without one, only after it said it would block.
    bool ask = bounded;
    while (size > 0) {
        if (ask) {
            const long long left = bounded ? deadline_ms - monotonic_ms() : -1;
            if (bounded && left <= 0) return false;
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0 && bounded) return false;
        }
        if (owner >= 0 && !in_foreground(owner)) return false;
        const ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            return false;
        }
        ask = bounded || (n < 0 && errno != EINTR);
    }
    return true;
}

std::string sgr_sequence(int attr) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x0F;
    return "\x1b[0;" + std::to_string((fg & 8 ? 90 : 30) + ansi_color(fg & 7)) + ";" +
           std::to_string((bg & 8 ? 100 : 40) + ansi_color(bg & 7)) + "m";
}

class FrameWriter::Critical {
public:
    explicit Critical(FrameWriter& w) : w_(w) {
        w_.busy_ = 1;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        // A stop signal wrote out what was held while the program was not
        // looking: it is on the screen, and must not reach it twice.
        if (w_.handler_wrote_) {
            w_.record_.take();
            w_.handler_wrote_ = 0;
        }
    }
    ~Critical() {
        w_.held_data_ = w_.record_.batch().data();
        w_.held_size_ = w_.record_.batch().size();
        std::atomic_signal_fence(std::memory_order_seq_cst);
        w_.busy_ = 0;
    }

private:
    FrameWriter& w_;
};

FrameWriter::Buffer::int_type FrameWriter::Buffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        const char ch = traits_type::to_char_type(c);
        writer_.write(std::string_view(&ch, 1));
    }
    return traits_type::not_eof(c);
}

std::streamsize FrameWriter::Buffer::xsputn(const char* s, std::streamsize n) {
    writer_.write(std::string_view(s, static_cast<size_t>(n)));
    return n;
}

FrameWriter::FrameWriter(int fd) : fd_(fd), tty_(::isatty(fd)), screen_(tty_) {}

FrameWriter::~FrameWriter() {
    if (signal_fd_ >= 0) ::close(signal_fd_);
}

void FrameWriter::hold(bool on_screen) {
    holding_ = true;
    writer_thread_ = current_thread();
    screen_ = tty_ || on_screen;
    if (signal_fd_ < 0) signal_fd_ = open_for_signals(fd_);
}

void FrameWriter::write(std::string_view bytes) {
    if (bytes.empty()) return;
    // On a screen, text before any colour was chosen is in the console's
    // own colours.
    if (color_ < 0 && screen_) color_ = kConsoleColours;
    {
        Critical c(*this);
        if (color_ >= 0 && pen_ != color_) put_color();
        translator_.feed(bytes, record_.batch());
    }
    if (!holding_ || record_.batch().size() > kMaxHeld) flush();
}

// The colour reaches the output when it matters: before the next text, or
// when the program waits with it not in force. A colour chosen just before a
// clear is not written before the clear too.
void FrameWriter::set_color(int attr) {
    color_ = attr;
    if (!holding_) flush();
}

void FrameWriter::put_color() {
    translator_.feed(sgr_sequence(color_), record_.batch());
    pen_ = color_;
    color_touched_ = 1;
}

// The console cleared with the colours in force: the screen takes their
// background. The clear's own foreground is always the console's, and the
// frame after it puts the program's colour in force again, so that a screen
// cleared and drawn again as it stands is written as the same bytes whatever
// colour was in force before the clear.
void FrameWriter::clear_screen() {
    {
        Critical c(*this);
        translator_.finish(record_.batch());
        record_.mark_clear();
        if (color_ < 0) color_ = kConsoleColours;
        pen_ = (color_ & 0xF0) | kConsoleColours;
        record_.batch() += sgr_sequence(pen_) + kHomeAndErase;
        color_touched_ = 1;
    }
    if (!holding_) flush();
}

bool FrameWriter::flush() {
    Critical c(*this);
    translator_.finish(record_.batch());
    // The program's colour is in force when it waits (for a word's echo, say),
    // also after a clear with no text behind it.
    if (pen_ != color_) put_color();
    if (record_.batch().empty()) return false;
    if (screen_ && record_.batch_repeats_screen()) {
        // The terminal already shows what this would leave.
        record_.drop();
        return false;
    }
    // A screen gets what can be seen; anything else every byte.
    write_frame(screen_ ? record_.batch_from_last_clear() : std::string_view(record_.batch()));
    record_.take();
    record_.keep_at_most(FrameRecord::kMostShown, sgr_sequence(color_ < 0 ? kConsoleColours : color_) + kHomeAndErase);
    return true;
}

void FrameWriter::write_frame(std::string_view bytes) {
    if (bytes.empty()) return;
    if (!screen_) return write_raw(bytes);
    std::string framed;
    framed.reserve(bytes.size() + sizeof kBeginUpdate + sizeof kEndUpdate);
    framed.append(kBeginUpdate).append(bytes).append(kEndUpdate);
    write_until(fd_, framed.data(), framed.size(), kNoDeadline);
    at_line_start_ = bytes.back() == '\n';
}

void FrameWriter::write_raw(std::string_view bytes) {
    if (bytes.empty()) return;
    write_until(fd_, bytes.data(), bytes.size(), kNoDeadline);
    at_line_start_ = bytes.back() == '\n';
}

void FrameWriter::repaint() {
    flush();
    std::string screen;
    if (!starts_with_clear(frame())) screen = sgr_sequence(kConsoleColours) + kHomeAndErase;
    write_frame(screen + frame());
}

void FrameWriter::finish() {
    if (!holding_) return;
    flush();
    std::string tail;
    if (color_touched_) tail += kResetColors;
    if (screen_ && !at_line_start_) tail += "\r\n";
    write_raw(tail);
    holding_ = false;
}

void FrameWriter::finish_for_signal(bool final, long long deadline_ms) {
    const int fd = signal_fd_ >= 0 ? signal_fd_ : fd_;
    // Looked at again before each write: the held batch may wait long for a
    // reader, and a shell take the terminal back meanwhile.
    const int owner = tty_ ? fd_ : -1;
    // What ends a frame, the colours and the line, built without allocating.
    char end[sizeof kEndUpdate + sizeof kResetColors + 2];
    size_t length = 0;
    const auto add = [&](const char* text, size_t size) {
        for (size_t i = 0; i < size; ++i) end[length++] = text[i];
    };
    if (screen_) add(kEndUpdate, sizeof kEndUpdate - 1);
    if (color_touched_) add(kResetColors, sizeof kResetColors - 1);
    if (final && screen_) add("\r\n", 2);

    const long long now = monotonic_ms();
    const long long for_held = now + (deadline_ms - now) * 2 / 3;
    bool taken = true;
    if (!busy_ && !handler_wrote_ && held_size_ > 0 && current_thread() == writer_thread_) {
        taken = write_until(fd, held_data_, held_size_, for_held, owner);
        handler_wrote_ = 1;
    }
    if (taken) taken = write_until(fd, end, length, std::min(deadline_ms, monotonic_ms() + kTailMs), owner);
    if (taken || !tty_ || !in_foreground(fd)) return;
    // Nobody reads the terminal: what it holds for them is dropped, so that
    // the end of the frame and the colours reach it.
    ::tcflush(fd, TCOFLUSH);
    write_until(fd, end, length, deadline_ms, owner);
}

}  // namespace console::terminal
