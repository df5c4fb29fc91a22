// The console calls on a real terminal: one Terminal on standard input and
// output for the whole run, given back as it was found on every way out.
#include "console/console.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "terminal_backend.h"

namespace console {
namespace {

using terminal::Terminal;

// A loop that polls kbhit sleeps this long per call when no key comes.
constexpr int kKeyPollMs = 10;

// Never destroyed: static destructors may still write after the exit handler.
Terminal* the_terminal = nullptr;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void restore_at_exit() { the_terminal->leave(); }

void set_action(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // One handler at a time touches the terminal.
    for (int other : kFatalSignals) sigaddset(&sa.sa_mask, other);
    sigaddset(&sa.sa_mask, SIGTSTP);
    sigaddset(&sa.sa_mask, SIGCONT);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

void raise_unblocked(int sig) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

// Restores the terminal, then lets the signal end the program as it would
// have, so that the exit status tells which signal it was.
void on_fatal_signal(int sig) {
    the_terminal->leave_for_signal(true);
    set_action(sig, SIG_DFL);
    raise_unblocked(sig);
    _exit(128 + sig);
}

// Ctrl+Z: give the terminal back, stop, and take it again on `fg`.
void on_stop_signal(int sig) {
    const int saved_errno = errno;
    the_terminal->leave_for_signal(false);
    set_action(sig, SIG_DFL);
    raise_unblocked(sig);
    set_action(sig, on_stop_signal);
    the_terminal->resume();
    errno = saved_errno;
}

void on_continue(int) {
    const int saved_errno = errno;
    the_terminal->resume();
    errno = saved_errno;
}

// A signal the program was started with ignored (nohup, a background job
// without job control) stays ignored.
void handle(int sig, void (*handler)(int)) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
    set_action(sig, handler);
}

Terminal& term() {
    if (!the_terminal) open();
    return *the_terminal;
}

}  // namespace

void open() {
    if (the_terminal) return;
    the_terminal = new Terminal(STDIN_FILENO, STDOUT_FILENO);
    the_terminal->set_end_handler(end_of_input);
    std::cout.rdbuf(the_terminal->output());
    std::cin.rdbuf(the_terminal->input());
    std::atexit(restore_at_exit);
    for (int sig : kFatalSignals) handle(sig, on_fatal_signal);
    handle(SIGTSTP, on_stop_signal);
    handle(SIGCONT, on_continue);
    the_terminal->enter();
}

int getch() {
    Terminal& t = term();
    if (t.wait_key(-1) != Terminal::Wait::Key) return -1;
    return t.pop_key();
}

bool kbhit() { return term().wait_key(kKeyPollMs) == Terminal::Wait::Key; }

void clear() { term().clear_screen(); }

void sleep_ms(int ms) {
    term().flush();
    terminal::sleep_for_ms(ms);
}

void beep(int hz, int ms) {
    term().flush();
    static terminal::TonePlayer player;
    player.play(hz, ms);
}

void set_color(int attr) { term().set_color(attr); }

long long now() { return static_cast<long long>(std::time(nullptr)); }

void end_of_input() { std::exit(0); }

}  // namespace console
