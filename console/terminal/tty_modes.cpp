#include "tty_modes.h"

#include <unistd.h>

#include <cerrno>

namespace console::terminal {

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

bool in_foreground(int fd) { return ::tcgetpgrp(fd) == ::getpgrp(); }

void TtyModes::resume() {
    if (tty_ && !held_ && in_foreground() && ::tcsetattr(fd_, TCSANOW, &raw_) == 0) held_ = 1;
}

}  // namespace console::terminal
