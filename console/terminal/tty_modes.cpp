#include "tty_modes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace console::terminal {
namespace {

bool same_modes(const termios& a, const termios& b) {
    for (int i = 0; i < NCCS; ++i)
        if (a.c_cc[i] != b.c_cc[i]) return false;
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag;
}

}  // namespace

void TtyModes::wait_for_foreground() const {
    // A change of the settings made from the background, while SIGTTOU may
    // stop the program, has the kernel stop the whole job, and made again
    // once the job is continued (again and again, until it is continued in
    // the foreground). The settings in force, set again, change nothing.
    // Where SIGTTOU is ignored or blocked, the terminal is not the program's
    // controlling terminal or the job is orphaned, it returns at once.
    termios now{};
    if (!::isatty(fd_) || ::tcgetattr(fd_, &now) != 0) return;
    while (::tcsetattr(fd_, TCSANOW, &now) != 0 && errno == EINTR) {}
}

bool TtyModes::enter() {
    tty_ = ::isatty(fd_) && ::tcgetattr(fd_, &saved_) == 0;
    if (!tty_) return true;
    raw_ = saved_;
    raw_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    raw_.c_lflag |= ISIG;
    raw_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
    // tcsetattr succeeds when any of the changes took: check them all.
    termios now{};
    errno = 0;
    if (::tcsetattr(fd_, TCSANOW, &raw_) != 0 || ::tcgetattr(fd_, &now) != 0 || now.c_lflag != raw_.c_lflag ||
        now.c_iflag != raw_.c_iflag || now.c_cc[VMIN] != raw_.c_cc[VMIN] || now.c_cc[VTIME] != raw_.c_cc[VTIME]) {
        const int error = errno ? errno : EINVAL;
        ::tcsetattr(fd_, TCSANOW, &saved_);
        errno = error;
        return false;
    }
    held_ = 1;
    return true;
}

bool TtyModes::leave() {
    if (!held_) return true;
    const bool restored = restore_now();
    held_ = 0;
    return restored;
}

bool TtyModes::restore_now() {
    if (::tcsetattr(fd_, TCSANOW, &saved_) == 0) return true;
    return errno == EIO;  // a terminal that hung up needs nothing
}

bool in_foreground(int fd) {
    const int saved_errno = errno;
    const pid_t group = ::tcgetpgrp(fd);
    const bool foreground = group == ::getpgrp() || (group < 0 && errno == ENOTTY);
    errno = saved_errno;
    return foreground;
}

int open_for_signals(int fd) {
    // A pipe opened again is the same pipe; a file opened again would be
    // written from its start, and writes to a file do not block anyway.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(::isatty(fd) || S_ISFIFO(st.st_mode))) return -1;
    char path[32];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    int own = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own < 0 && ::isatty(fd)) {
        char name[256];
        if (::ttyname_r(fd, name, sizeof name) != 0) return -1;
        own = ::open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (own >= 0 && own <= STDERR_FILENO) {
        const int moved = ::fcntl(own, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(own);
        own = moved;
    }
    return own;
}

void TtyModes::take_again() {
    if (!tty_ || !in_foreground()) return;
    const int saved_errno = errno;
    termios now{};
    if (::tcgetattr(fd_, &now) == 0 && (same_modes(now, raw_) || ::tcsetattr(fd_, TCSANOW, &raw_) == 0)) held_ = 1;
    errno = saved_errno;
}

}  // namespace console::terminal
