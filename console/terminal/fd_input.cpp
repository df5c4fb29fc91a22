#include "fd_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace console::terminal {
namespace {

// Milliseconds until `until`, rounded up so that a wait never ends early.
int poll_timeout(Time now, Time until) {
    if (until == kNever) return -1;
    if (until <= now) return 0;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    return static_cast<int>(std::min<long long>(left, 1 << 30));
}

}  // namespace

Time steady_now() {
    return std::chrono::duration_cast<Time>(std::chrono::steady_clock::now().time_since_epoch());
}

FdInput::FdInput(int fd, std::function<Time()> clock) : fd_(fd), clock_(std::move(clock)) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wake_read_ = fds[0];
        wake_write_ = fds[1];
    }
}

FdInput::~FdInput() {
    for (int fd : {wake_read_, wake_write_})
        if (fd >= 0) ::close(fd);
}

void FdInput::wake() {
    const int saved_errno = errno;
    woken_ = 1;
    if (wake_write_ >= 0) (void)!::write(wake_write_, "w", 1);
    errno = saved_errno;
}

void FdInput::drain_wake() {
    char drain[64];
    while (wake_read_ >= 0 && ::read(wake_read_, drain, sizeof drain) > 0) {}
}

void FdInput::take_wake() {
    // The pipe is only there to end a wait; the flag says whether a wake-up
    // came, and a catch-up that finds none costs no system call.
    if (!woken_) return;
    drain_wake();
    woken_ = 0;
    if (on_wake_) on_wake_();
}

void FdInput::ended(InputCore& core) {
    ended_ = true;
    core.end(now());
}

void FdInput::hand_over(InputCore& core, bool overflow) {
    if (unread_ == read_) return;
    const std::size_t n = overflow ? read_ - unread_ : std::min(core.room(), read_ - unread_);
    if (n == 0) return;
    core.arrive(std::string_view(buffer_ + unread_, n), buffer_stamp_);
    unread_ += n;
}

bool FdInput::read_waiting(InputCore& core, bool overflow) {
    std::size_t taken = 0;
    for (;;) {
        hand_over(core, overflow);
        if (unread_ < read_) return false;  // read, but no room for it yet
        if (ended_) return true;
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (p.revents & POLLNVAL)) {
            ended(core);
            return true;
        }
        if (ready == 0) {
            backlog_ = false;
            return true;
        }
        if (overflow ? taken >= kMostTakenAtOnce : core.room() == 0) {
            backlog_ = true;
            return false;
        }
        const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
        if (n > 0) {
            // Bytes that waited behind others arrived with them; the others,
            // by now.
            if (!backlog_) buffer_stamp_ = now();
            unread_ = 0;
            read_ = static_cast<std::size_t>(n);
            backlog_ = read_ == sizeof buffer_;  // more may wait behind a full read
            taken += read_;
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // End of file, or EIO from a terminal that has gone away.
        ended(core);
        return true;
    }
}

bool FdInput::take_waiting(InputCore& core, Take take) {
    take_wake();
    return read_waiting(core, take == Take::All);
}

void FdInput::wait(InputCore& core, Time until) {
    // The terminal is read whether or not there is room: with none, what
    // waits is read and dropped, so that the terminal's buffer never fills
    // and a Ctrl+C typed behind a flood reaches it.
    const bool overflow = core.room() == 0;
    const bool unread = unread_ < read_;
    pollfd p[2] = {{ended_ ? -1 : fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    const int ready = ::poll(p, 2, unread ? 0 : poll_timeout(now(), until));
    if (ready > 0 && p[1].revents) {
        drain_wake();
        take_wake();
    }
    if (unread || (ready > 0 && p[0].revents)) read_waiting(core, overflow);
}

}  // namespace console::terminal
