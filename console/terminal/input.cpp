// Keys and lines from one input stream. Bytes are read into one queue and
// decoded into keys only when a key is asked for; key reads and word reads
// take keys from the same queue, so a word read starts with whatever was
// typed ahead.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/console.h"
#include "terminal_backend.h"

namespace console::terminal {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until deadline, rounded up so that a wait never ends early.
int ms_until(Clock::time_point deadline) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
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

void Terminal::input_ended() {
    input_ended_ = true;
    if (end_handler_) end_handler_();
}

// Waits up to timeout_ms for input or a request to repaint.
Terminal::Fill Terminal::fill(int timeout_ms) {
    if (input_ended_) return Fill::End;
    pollfd p[2] = {{in_fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    const int ready = ::poll(p, wake_read_ >= 0 ? 2 : 1, timeout_ms);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return Fill::Nothing;
    if (ready < 0 || (p[0].revents & POLLNVAL)) {
        input_ended_ = true;
        return Fill::End;
    }
    if (p[0].revents == 0) return Fill::Nothing;  // only the wake-up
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

bool Terminal::decode_ready() {
    while (!decoder_.has_key() && !bytes_.empty()) {
        decoder_.feed(bytes_.front());
        bytes_.pop_front();
    }
    if (!decoder_.mid_sequence()) {
        esc_waiting_ = false;
    } else if (!esc_waiting_) {
        esc_waiting_ = true;
        esc_deadline_ = Clock::now() + std::chrono::milliseconds(kEscTimeoutMs);
    }
    return decoder_.has_key();
}

Terminal::Wait Terminal::wait_input(int timeout_ms, bool with_pending_codes, bool return_on_repaint) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
    bool flushed = false;
    for (;;) {
        if (repaint_ && return_on_repaint) return Wait::Timeout;
        repaint_if_asked();
        if (with_pending_codes && !pending_codes_.empty()) return Wait::Key;
        if (decode_ready()) return Wait::Key;
        if (esc_waiting_ && (input_ended_ || Clock::now() >= esc_deadline_)) {
            // Nothing followed in time: a lone Esc, or a sequence cut short.
            decoder_.flush_pending();
            esc_waiting_ = false;
            continue;
        }
        if (input_ended_) return Wait::End;
        int wait = timeout_ms < 0 ? -1 : ms_until(deadline);
        if (esc_waiting_) wait = wait < 0 ? ms_until(esc_deadline_) : std::min(wait, ms_until(esc_deadline_));
        if (wait != 0 && !flushed) {
            flush();
            flushed = true;
        }
        if (fill(wait) != Fill::Nothing || timeout_ms < 0) continue;
        const auto now = Clock::now();
        if (now >= deadline && !(esc_waiting_ && now >= esc_deadline_) && !repaint_) return Wait::Timeout;
    }
}

Terminal::Wait Terminal::wait_key(int timeout_ms) {
    if (timeout_ms >= 0 && watched_input_)
        timeout_ms = 0;  // a quiet pause has just watched for keys
    else if (timeout_ms > 0 && quiet_)
        timeout_ms = std::max(timeout_ms, kQuietWaitMs);
    watched_input_ = false;
    const Wait w = wait_input(timeout_ms, true);
    if (w == Wait::End) input_ended();
    if (w == Wait::Key) quiet_ = false;
    if (w == Wait::Timeout) {
        flush();
        quiet_ = !wrote_since_look_;
        wrote_since_look_ = false;
    }
    return w;
}

// A key of two codes hands its second to the next key read, as the console
// did: a word read in between does not take it.
int Terminal::pop_key() {
    wrote_since_look_ = false;  // taking a key is a look too
    if (!pending_codes_.empty()) {
        const int code = pending_codes_.front();
        pending_codes_.pop_front();
        return code;
    }
    const Key k = decoder_.pop();
    for (int i = 1; i < k.count; ++i) pending_codes_.push_back(k.codes[i]);
    return k.codes[0];
}

void Terminal::sleep(int ms) {
    flush();
    // A pause after output shows it for its time. A pause when nothing has
    // reached the screen since the program last looked for a key cannot be
    // seen: a key ends it (one already waiting, at once), and while nothing
    // changes it may last a quiet look's time.
    const bool unseen = !wrote_since_look_ && !input_ended_;
    if (unseen && (!pending_codes_.empty() || decoder_.has_key() || !bytes_.empty())) {
        watched_input_ = true;
        return;
    }
    const int length = unseen && quiet_ ? std::max(ms, kQuietWaitMs) : std::max(ms, 0);
    const auto deadline = Clock::now() + std::chrono::milliseconds(length);
    for (;;) {
        repaint_if_asked();
        const int left = ms_until(deadline);
        if (left <= 0) break;
        pollfd p[2] = {{wake_read_, POLLIN, 0}, {in_fd_, POLLIN, 0}};
        if (wake_read_ < 0) p[0].fd = -1;
        ::poll(p, unseen ? 2 : 1, left);
        if (unseen && p[1].revents) break;  // a key: the next look takes it
    }
    watched_input_ = unseen;
}

void Terminal::redraw_line() {
    echo_.start(column_after(frame_, window_.columns), window_.columns);
    write_raw(echo_.update(editing_->cells(), editing_->cursor()));
}

bool Terminal::read_line(std::string& line) {
    line.clear();
    flush();
    quiet_ = false;
    LineEditor editor;
    const bool echo = in_tty_;
    if (echo) {
        editing_ = &editor;
        echo_.start(column_after(frame_, window_.columns), window_.columns);
    }
    bool ok = false;
    for (;;) {
        if (wait_input(-1, false) == Wait::End) {
            ok = !editor.empty();  // a last line without its end
            break;
        }
        const LineEditor::Result r = editor.feed(decoder_.pop());
        if (r == LineEditor::Result::EndOfFile) break;  // keys still come
        if (echo) write_raw(echo_.update(editor.cells(), editor.cursor()));
        if (r == LineEditor::Result::Done) {
            ok = true;
            break;
        }
    }
    if (echo && ok) {
        write_raw(echo_.finish());
        std::string shown;
        for (const std::string& cell : editor.cells()) shown += cell;
        frame_ += shown + "\r\n";  // the line stays on the screen
    }
    editing_ = nullptr;
    if (ok) line = editor.stored();
    // A failed line read fails the stream; only a key read that can never
    // be answered ends the program.
    return ok;
}

bool Terminal::wait_for_size(Size needed, void (*show)(Terminal&, Size needed, Size now)) {
    read_window_size();
    const auto fits = [&] {
        return window_.columns == 0 || (window_.columns >= needed.columns && window_.rows >= needed.rows);
    };
    if (!out_tty_ || fits()) return true;
    show(*this, needed, window_);
    bool grown = false;
    for (;;) {
        const Wait w = wait_input(-1, true, true);
        if (w == Wait::Key) {
            pop_key();
            pending_codes_.clear();  // the whole key is taken
            break;
        }
        if (w == Wait::End) break;  // the game's first key read ends it
        // The window changed, or the program came back to the foreground.
        take_repaint_request();
        read_window_size();
        if ((grown = fits())) break;
        show(*this, needed, window_);
    }
    // The game starts on a clean window, as it would have without the notice.
    clear_screen();
    return grown;
}

}  // namespace console::terminal
