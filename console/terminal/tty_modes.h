// The terminal's modes: raw while the program holds it, as found otherwise.
#pragma once

#include <termios.h>

#include <csignal>

namespace console::terminal {

// The program's process group is the terminal's foreground, or the terminal
// is not the program's controlling terminal, so that no shell shares it by
// job control (async-signal-safe).
bool in_foreground(int fd);

// A descriptor of its own (not 0, 1 or 2) on the terminal or pipe `fd` is,
// opened without blocking: signal handlers write through it, with a
// deadline, and never change the file status that the program and the shell
// share. -1 for anything else (a file's writes do not block), or when it
// cannot be opened again.
int open_for_signals(int fd);

class TtyModes {
public:
    explicit TtyModes(int fd) : fd_(fd) {}

    // Started in the background (`game &`), the program stops with its job,
    // as a job that wants its terminal does, and returns once `fg` has
    // brought it to the foreground. At once where no job control applies,
    // and where nothing would stop it (an orphaned job, SIGTTOU ignored or
    // blocked): it may be in the background still.
    void wait_for_foreground() const;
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
    // Raw mode again, in the foreground: set again whenever the modes in
    // force differ (a shell puts its own back while a job is stopped, also
    // when the job did not stop itself).
    void take_again();
    bool in_foreground() const { return terminal::in_foreground(fd_); }

private:
    const int fd_;
    bool tty_ = false;
    termios saved_{};
    termios raw_{};
    volatile sig_atomic_t held_ = 0;
};

}  // namespace console::terminal
