// The terminal back end's signal handlers, in a child process of their own:
// one handler at a time gives the terminal back.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "signals.h"
#include "terminal.h"
#include "terminal_test_util.h"

namespace {

using console::terminal::Terminal;
using namespace terminal_test;

// A signal that ends the program while the handler of another one is giving
// the terminal back waits for it, real-time signals too: the program ends by
// the first. The handler is slow here, as on a terminal nobody reads (it
// waits for the terminal to take the held screen until its deadline), so the
// second signal comes while it runs however late the child gets to run.
TEST(TerminalSignals, ASignalThatEndsTheProgramWaitsForTheHandlerRunning) {
    struct Case {
        int first;
        int second;  // a higher number: of two pending, the kernel hands over the lower first
    };
    const Case cases[] = {
        {SIGTERM, SIGRTMIN},
        {SIGINT, SIGRTMIN + 3},
        {SIGHUP, SIGRTMAX},
        {SIGHUP, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        Pipe ready;
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // As a program started in the foreground has them: run in the
            // background of a shell without job control, the tests start with
            // SIGINT ignored, and the console leaves an ignored signal be.
            ::signal(c.first, SIG_DFL);
            ::signal(c.second, SIG_DFL);
            Pty pty;
            Terminal t(pty.slave, pty.slave);
            console::terminal::handle_signals(t);
            if (!t.enter()) _exit(1);
            // Nobody reads the terminal: fill what it holds, then hold a screen.
            const int fill = ::open(::ptsname(pty.master), O_WRONLY | O_NONBLOCK | O_NOCTTY);
            const std::string chunk(4096, 'f');
            while (::write(fill, chunk.data(), chunk.size()) > 0) {}
            t.write(std::string(2000, 'x'));
            wait_to_be_ended(ready.w);
        }
        ready.close_write();
        ASSERT_TRUE(readable(ready.r, kHangMs)) << "the child did not get ready";
        char r = 0;
        ASSERT_EQ(::read(ready.r, &r, 1), 1) << "the child ended before it got ready";
        ::kill(pid, c.first);
        ::kill(pid, c.second);
        // Longer than the child's own wait, so that a child no signal ended says so.
        const std::optional<int> status = wait_child(pid, 2 * kHangMs);
        ASSERT_TRUE(status) << "the child was still running " << 2 * kHangMs << " ms after the signals";
        ASSERT_FALSE(WIFEXITED(*status) && WEXITSTATUS(*status) == kNotEnded)
            << "no signal ended the child within " << kHangMs << " ms";
        ASSERT_TRUE(WIFSIGNALED(*status)) << "status " << *status;
        EXPECT_EQ(WTERMSIG(*status), c.first);
    }
}

}  // namespace
