#include "fd_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace console::terminal {
namespace {

constexpr std::size_t kReadSize = 4096;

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

FdInput::FdInput(int fd) : fd_(fd) {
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

void FdInput::take_wake() {
    char drain[64];
    while (wake_read_ >= 0 && ::read(wake_read_, drain, sizeof drain) > 0) {}
    if (!woken_) return;
    woken_ = 0;
    if (on_wake_) on_wake_();
}

void FdInput::ended(InputCore& core) {
    ended_ = true;
    core.end(now());
}

bool FdInput::read_waiting(InputCore& core) {
    for (;;) {
        if (ended_) return true;
        const std::size_t room = std::min(core.room(), kReadSize);
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (p.revents & POLLNVAL)) {
            ended(core);
            return true;
        }
        if (ready == 0) return true;
        if (room == 0) {
            backlog_ = true;
            return false;
        }
        char buf[kReadSize];
        const ssize_t n = ::read(fd_, buf, room);
        if (n > 0) {
            const Time stamp = backlog_ ? last_stamp_ : now();
            backlog_ = false;
            last_stamp_ = stamp;
            core.arrive(std::string_view(buf, static_cast<std::size_t>(n)), stamp);
            if (static_cast<std::size_t>(n) < room) return true;
            continue;  // there may be more
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        // End of file, or EIO from a terminal that has gone away.
        ended(core);
        return true;
    }
}

bool FdInput::take_waiting(InputCore& core) {
    take_wake();
    return read_waiting(core);
}

void FdInput::wait(InputCore& core, Time until) {
    const bool want_input = !ended_ && core.room() > 0;
    pollfd p[2] = {{want_input ? fd_ : -1, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    const int ready = ::poll(p, 2, poll_timeout(now(), until));
    if (ready <= 0) return;
    if (p[1].revents) take_wake();
    if (p[0].revents) read_waiting(core);
}

}  // namespace console::terminal
