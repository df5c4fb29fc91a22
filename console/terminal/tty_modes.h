// The terminal's modes: raw while the program holds it, as found otherwise.
#pragma once

#include <termios.h>

#include <csignal>

namespace console::terminal {

// The program's process group is the terminal's foreground (async-signal-safe).
bool in_foreground(int fd);

class TtyModes {
public:
    explicit TtyModes(int fd) : fd_(fd) {}

    // Raw mode, when fd is a terminal (nothing to do otherwise). False, with
    // errno set, when the terminal refused it; nothing was changed then.
    bool enter();
    bool is_tty() const { return tty_; }
    // Raw mode is in force.
    bool held() const { return held_; }
    // The modes found by enter(). False when they could not be put back (a
    // terminal that has hung up needs nothing, and counts as restored).
    bool leave();

    // Async-signal-safe. restore_now() puts the modes found back now (false
    // when that failed); let_go() forgets that raw mode is in force, for a
    // program in the background whose shell already took the terminal back.
    bool restore_now();
    void let_go() { held_ = 0; }
    // Raw mode again, when the program is in the foreground.
    void resume();
    bool in_foreground() const { return terminal::in_foreground(fd_); }

private:
    const int fd_;
    bool tty_ = false;
    termios saved_{};
    termios raw_{};
    volatile sig_atomic_t held_ = 0;
};

}  // namespace console::terminal
