// The signal handlers in a program with a thread besides the main one (as
// the tone player's, which blocks no signal that ends a program): a signal
// for the program is the main thread's, wherever the kernel delivers it, and
// a failed write of the other thread's own ends nothing. Each case runs in a
// child process of its own.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "signals.h"
#include "terminal.h"
#include "terminal_test_util.h"

namespace {

using console::terminal::Terminal;
using namespace terminal_test;

// A byte from the other side of `p`, or false once timeout_ms have passed.
bool receive(const Pipe& p, int timeout_ms) {
    char c = 0;
    return readable(p.r, timeout_ms) && ::read(p.r, &c, 1) == 1;
}

// The program as the console sets it up: handlers on a terminal of its own,
// and a thread besides the main one that blocks no signal, waiting. Returns
// once that thread waits: a sanitizer sets up a thread's signals at its
// first wait, and a signal that comes before is lost.
void start_program(Terminal& t, int sig) {
    ::signal(sig, SIG_DFL);
    console::terminal::handle_signals(t);
    if (!t.enter()) _exit(1);
    std::atomic<bool> waiting{false};
    std::thread([&waiting] {
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
        ::poll(nullptr, 0, 0);
        waiting = true;
        for (;;) ::poll(nullptr, 0, 10);
    }).detach();
    while (!waiting) std::this_thread::yield();
}

// Forks the program on `pty`'s terminal, its handlers for `sig` in place,
// and runs `body` in it; a body that returns exits with 7.
pid_t fork_program(Pty& pty, int sig, const std::function<void(Terminal&)>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        Terminal t(pty.slave, pty.slave);
        start_program(t, sig);
        body(t);
        _exit(7);
    }
    return pid;
}

// While the main thread holds every signal (as it does while it takes or
// gives back the terminal), a signal that ends the program comes to the
// other thread, which does not block it; it waits for the main thread all
// the same, and ends the program once the main thread lets it in.
TEST(TerminalSignalThreads, ASignalTheOtherThreadGetsWaitsForTheMainThread) {
    for (int sig : {SIGTERM, SIGHUP, SIGRTMIN + 1}) {
        SCOPED_TRACE(strsignal(sig));
        Pty pty;
        Pipe ready, go;
        const pid_t pid = fork_program(pty, sig, [&](Terminal&) {
            sigset_t all, old;
            sigfillset(&all);
            pthread_sigmask(SIG_BLOCK, &all, &old);
            (void)!::write(ready.w, "r", 1);
            if (!receive(go, kHangMs)) _exit(3);
            pthread_sigmask(SIG_SETMASK, &old, nullptr);
            _exit(4);  // the signal was lost
        });
        ASSERT_TRUE(receive(ready, kHangMs)) << "the child never got ready";
        ::kill(pid, sig);
        // Handled by the other thread, the signal would end the program at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int status = 0;
        const pid_t early = ::waitpid(pid, &status, WNOHANG);
        EXPECT_EQ(early, 0) << "ended while the main thread held the signal";
        if (early == pid) continue;
        (void)!::write(go.w, "g", 1);
        const std::optional<int> ended = wait_child(pid);
        ASSERT_TRUE(ended) << "the child never ended";
        ASSERT_TRUE(WIFSIGNALED(*ended)) << "status " << *ended;
        EXPECT_EQ(WTERMSIG(*ended), sig);
    }
}

// A write of the other thread's to a pipe nobody reads (a command the sound
// library started, which has ended) fails, and the program goes on.
TEST(TerminalSignalThreads, AFailedWriteOfTheOtherThreadEndsNothing) {
    Pty pty;
    const pid_t pid = fork_program(pty, SIGPIPE, [](Terminal&) {
        Pipe nobody;
        nobody.close_read();
        std::atomic<int> error{0};
        std::thread([&] {
            sigset_t none;
            sigemptyset(&none);
            pthread_sigmask(SIG_SETMASK, &none, nullptr);
            if (::write(nobody.w, "x", 1) < 0) error = errno;
        }).join();
        _exit(error == EPIPE ? 0 : 5);
    });
    const std::optional<int> status = wait_child(pid);
    ASSERT_TRUE(status) << "the child never ended";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
    EXPECT_EQ(WEXITSTATUS(*status), 0) << "the write did not fail with EPIPE";
}

// The other thread aborts (a fault of its own): the program ends by that
// signal with the terminal given back, but the handler, which runs on that
// thread, leaves the main thread's held output alone, since it cannot tell
// whether the main thread is in the middle of changing it.
TEST(TerminalSignalThreads, AnAbortOnTheOtherThreadGivesTheTerminalBackAndLeavesTheHeldOutput) {
    Pty pty;
    const termios found = pty.modes();
    const pid_t pid = fork_program(pty, SIGABRT, [](Terminal& t) {
        t.write("HELD");
        std::thread([] { std::abort(); }).join();
    });
    const std::optional<int> status = wait_child(pid);
    ASSERT_TRUE(status) << "the child never ended";
    ASSERT_TRUE(WIFSIGNALED(*status)) << "status " << *status;
    EXPECT_EQ(WTERMSIG(*status), SIGABRT);
    EXPECT_TRUE(same_modes(pty.modes(), found)) << "the terminal's modes were not given back";
    const std::string shown = read_until_quiet(pty.master);
    EXPECT_EQ(shown.find("HELD"), std::string::npos) << "shown: " << shown.size() << " bytes";
    EXPECT_NE(shown.find("\x1b[0m"), std::string::npos) << "the colours were not reset";
}

}  // namespace
