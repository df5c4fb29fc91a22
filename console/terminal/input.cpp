// Keys and lines from one input stream. Bytes are read into one queue and
// decoded into keys only when a key is asked for, so that a line read can
// still take the bytes typed ahead as the start of its line.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "terminal_backend.h"

namespace console::terminal {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kArrowPrefix = 224;
constexpr int kEnter = 13;
constexpr unsigned char kEsc = 0x1b;

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The final byte of the sequence an arrow key sends, from its key code.
char arrow_letter(int code) {
    switch (code) {
        case 72: return 'A';
        case 80: return 'B';
        case 77: return 'C';
        case 75: return 'D';
        default: return 0;
    }
}

// Milliseconds left until deadline, rounded up so that a wait never ends early.
int ms_until(Clock::time_point deadline) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// The line as it is edited on a terminal in raw mode: bytes typed ahead come
// first and can be erased like the rest.
class LineEditor {
public:
    LineEditor(const termios& settings, bool have_settings) {
        if (have_settings) {
            erase_ = settings.c_cc[VERASE];
            kill_ = settings.c_cc[VKILL];
            word_erase_ = settings.c_cc[VWERASE];
        }
    }

    // Returns true when the byte ends the line.
    bool feed(unsigned char b, std::string& line, std::string& echo) {
        switch (escape_) {
            case Escape::None: break;
            case Escape::Started:
                escape_ = Escape::None;
                if (b == '[') {
                    escape_ = Escape::Csi;
                    return false;
                }
                if (b == 'O') {
                    escape_ = Escape::Ss3;
                    return false;
                }
                break;  // Esc alone: the byte counts on its own
            case Escape::Csi:
                if (b >= 0x40 && b <= 0x7E) escape_ = Escape::None;
                return false;
            case Escape::Ss3:
                escape_ = Escape::None;
                return false;
        }
        if (b == kEsc) {
            escape_ = Escape::Started;
        } else if (b == '\r' || b == '\n') {
            echo += "\r\n";
            return true;
        } else if (b == 0x7F || b == 0x08 || (erase_ && b == erase_)) {
            erase_char(line, echo);
        } else if (kill_ && b == kill_) {
            while (!line.empty()) erase_char(line, echo);
        } else if (word_erase_ && b == word_erase_) {
            while (!line.empty() && line.back() == ' ') erase_char(line, echo);
            while (!line.empty() && line.back() != ' ') erase_char(line, echo);
        } else if (b >= 0x20) {
            line += static_cast<char>(b);
            echo += static_cast<char>(b);
        }
        return false;
    }

private:
    enum class Escape { None, Started, Csi, Ss3 };

    static void erase_char(std::string& line, std::string& echo) {
        if (line.empty()) return;
        while (line.size() > 1 && is_continuation(static_cast<unsigned char>(line.back())))
            line.pop_back();
        line.pop_back();
        echo += "\b \b";
    }

    Escape escape_ = Escape::None;
    cc_t erase_ = 0;
    cc_t kill_ = 0;
    cc_t word_erase_ = 0;
};

}  // namespace

LineBuffer::int_type LineBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    std::string line;
    if (!terminal_.read_line(line)) return traits_type::eof();
    line_ = line + '\n';
    setg(line_.data(), line_.data(), line_.data() + line_.size());
    return traits_type::to_int_type(*gptr());
}

void Terminal::input_ended() {
    input_ended_ = true;
    if (end_handler_) end_handler_();
}

Terminal::Fill Terminal::fill(int timeout_ms) {
    if (input_ended_) return Fill::End;
    pollfd p{in_fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeout_ms);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return Fill::Nothing;
    if (ready < 0 || (p.revents & POLLNVAL)) {
        input_ended_ = true;
        return Fill::End;
    }
    char buf[4096];
    const ssize_t n = ::read(in_fd_, buf, sizeof buf);
    if (n > 0) {
        bytes_.insert(bytes_.end(), buf, buf + n);
        return Fill::Data;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return Fill::Nothing;
    // End of file, or EIO from a terminal that has gone away.
    input_ended_ = true;
    return Fill::End;
}

void Terminal::drain() {
    while (fill(0) == Fill::Data) {}
}

bool Terminal::take_byte(unsigned char& byte) {
    while (!bytes_.empty()) {
        byte = bytes_.front();
        bytes_.pop_front();
        const bool swallow = swallow_lf_ && byte == '\n';
        swallow_lf_ = false;
        if (!swallow) return true;
    }
    return false;
}

void Terminal::decode_buffered() {
    unsigned char b;
    while (!decoder_.has_key() && take_byte(b)) {
        if (!decoder_.mid_sequence()) sequence_bytes_.clear();
        sequence_bytes_ += static_cast<char>(b);
        decoder_.feed(b);
        after_cr_ = b == '\r';
        if (!decoder_.mid_sequence()) sequence_bytes_.clear();
    }
    if (!decoder_.mid_sequence()) {
        esc_waiting_ = false;
    } else if (!esc_waiting_) {
        esc_waiting_ = true;
        esc_deadline_ = Clock::now() + std::chrono::milliseconds(kEscTimeoutMs);
    }
}

Terminal::Wait Terminal::wait_key(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    bool flushed = false;
    for (;;) {
        decode_buffered();
        if (decoder_.has_key()) return Wait::Key;
        if (esc_waiting_ && (input_ended_ || Clock::now() >= esc_deadline_)) {
            // Nothing followed the Esc in time: it was the Esc key.
            decoder_.flush_pending();
            sequence_bytes_.clear();
            esc_waiting_ = false;
            continue;
        }
        if (input_ended_) {
            input_ended();
            return Wait::End;
        }
        int wait = timeout_ms < 0 ? -1 : ms_until(deadline);
        if (esc_waiting_) wait = wait < 0 ? ms_until(esc_deadline_) : std::min(wait, ms_until(esc_deadline_));
        if (wait != 0 && !flushed) {
            flush();
            flushed = true;
        }
        if (fill(wait) != Fill::Nothing || timeout_ms < 0) continue;
        const auto now = Clock::now();
        if (now >= deadline && !(esc_waiting_ && now >= esc_deadline_)) return Wait::Timeout;
    }
}

int Terminal::pop_key() {
    const int key = decoder_.pop();
    last_key_was_prefix_ = key == kArrowPrefix;
    return key;
}

// Keys decoded but not read go back to the front of the byte queue, as the
// bytes that make them, so that a line read sees everything typed ahead.
void Terminal::requeue_keys() {
    std::string back;
    bool drop_arrow = last_key_was_prefix_;
    while (decoder_.has_key()) {
        const int key = decoder_.pop();
        if (std::exchange(drop_arrow, false) && arrow_letter(key))
            continue;  // the second half of an arrow whose first half was read
        if (key == kArrowPrefix && decoder_.has_key()) {
            const int code = decoder_.pop();
            if (arrow_letter(code)) {
                back += "\x1b[";
                back += arrow_letter(code);
                continue;
            }
            back += static_cast<char>(key);
            back += static_cast<char>(code);
            continue;
        }
        back += key == kEnter ? '\r' : static_cast<char>(key);
    }
    back += sequence_bytes_;
    if (back.empty() && after_cr_) swallow_lf_ = true;
    sequence_bytes_.clear();
    decoder_ = KeyDecoder{};
    esc_waiting_ = false;
    after_cr_ = false;
    last_key_was_prefix_ = false;
    bytes_.insert(bytes_.begin(), back.begin(), back.end());
}

bool Terminal::read_line(std::string& line) {
    line.clear();
    flush();
    requeue_keys();
    bool ok;
    if (!in_tty_) {
        ok = read_line_from_bytes(line);
    } else {
        drain();  // what the terminal holds already was typed ahead too
        ok = bytes_.empty() && !input_ended_ ? read_line_canonical(line) : edit_line(line);
    }
    // A failed line read fails the stream; only a key read that can never
    // be answered ends the program.
    return ok;
}

bool Terminal::read_line_from_bytes(std::string& line) {
    for (;;) {
        unsigned char b;
        while (take_byte(b)) {
            if (b == '\r' || b == '\n') {
                swallow_lf_ = b == '\r';
                return true;
            }
            line += static_cast<char>(b);
        }
        if (fill(-1) == Fill::End) return !line.empty();  // a last line without its end
    }
}

// Nothing typed ahead: the terminal's own line editing does the work.
bool Terminal::read_line_canonical(std::string& line) {
    set_mode(kLine);
    bool ok = false;
    char buf[4096];
    for (;;) {
        pollfd p{in_fd_, POLLIN, 0};
        if (::poll(&p, 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        const ssize_t n = ::read(in_fd_, buf, sizeof buf);
        if (n > 0) {
            line.append(buf, static_cast<size_t>(n));
            if (line.back() == '\n') {
                line.pop_back();
                ok = true;
                break;
            }
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // Nothing read: the end-of-file key (Ctrl+D) on an empty line, which
        // gives up this read while keys still come, or a terminal that hung up.
        pollfd h{in_fd_, POLLIN, 0};
        if (n < 0 || (::poll(&h, 1, 0) > 0 && (h.revents & POLLHUP))) input_ended_ = true;
        break;
    }
    set_mode(kRaw);
    return ok;
}

// Typed ahead: the line is edited here, in raw mode, starting with those bytes.
bool Terminal::edit_line(std::string& line) {
    LineEditor editor(saved_, in_tty_);
    std::string echo;
    for (;;) {
        unsigned char b;
        if (!take_byte(b)) {
            write_raw(echo);
            echo.clear();
            if (fill(-1) == Fill::End) return false;
            continue;
        }
        if (editor.feed(b, line, echo)) {
            swallow_lf_ = b == '\r';
            write_raw(echo);
            return true;
        }
    }
}

}  // namespace console::terminal
