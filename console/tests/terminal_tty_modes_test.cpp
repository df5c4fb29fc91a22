// The terminal's modes alone: raw while the program holds the terminal, put
// back exactly as found, set again after a shell changed them, and left to
// the shell once it has the terminal back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "terminal_test_util.h"
#include "tty_modes.h"

namespace {

using console::terminal::TtyModes;
using namespace terminal_test;

TEST(TtyModes, RawWhileHeldAndRestoredExactlyAfter) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    const termios before = pty.modes();
    TtyModes modes(pty.slave);
    ASSERT_TRUE(modes.enter());
    EXPECT_TRUE(modes.is_tty());
    EXPECT_TRUE(modes.held());
    const termios held = pty.modes();
    EXPECT_FALSE(held.c_lflag & ICANON);
    EXPECT_FALSE(held.c_lflag & ECHO);
    EXPECT_FALSE(held.c_iflag & ICRNL);
    EXPECT_TRUE(held.c_lflag & ISIG) << "Ctrl+C must still interrupt";
    EXPECT_TRUE(held.c_oflag & OPOST) << "a line break still starts a new line";
    EXPECT_EQ(held.c_cc[VMIN], 1);
    EXPECT_EQ(held.c_cc[VTIME], 0);

    EXPECT_TRUE(modes.leave());
    EXPECT_FALSE(modes.held());
    EXPECT_TRUE(same_modes(pty.modes(), before));
    ::tcsetattr(pty.slave, TCSANOW, &held);
    EXPECT_TRUE(modes.leave()) << "twice is harmless";
    EXPECT_TRUE(same_modes(pty.modes(), held)) << "and changes nothing the second time";
}

TEST(TtyModes, InputThatIsNoTerminalIsLeftAlone) {
    Pipe pipe;
    TtyModes modes(pipe.r);
    EXPECT_TRUE(modes.enter());
    EXPECT_FALSE(modes.is_tty());
    EXPECT_FALSE(modes.held());
    EXPECT_TRUE(modes.leave());
}

// A shell puts its own modes back while a job is stopped, also when the job
// did not stop itself (kill -STOP): on continuing, the program's are set
// again, and then given back as found at the start.
TEST(TtyModes, TakenAgainAfterTheModesChanged) {
    Pty pty;
    const termios before = pty.modes();
    TtyModes modes(pty.slave);
    ASSERT_TRUE(modes.enter());
    const termios raw = pty.modes();
    termios shells = before;
    shells.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
    ::tcsetattr(pty.slave, TCSANOW, &shells);
    modes.take_again();
    EXPECT_TRUE(same_modes(pty.modes(), raw));

    modes.let_go();  // stopped: the shell has the terminal
    ::tcsetattr(pty.slave, TCSANOW, &shells);
    modes.take_again();
    EXPECT_TRUE(modes.held());
    EXPECT_TRUE(same_modes(pty.modes(), raw));
    EXPECT_TRUE(modes.leave());
    EXPECT_TRUE(same_modes(pty.modes(), before)) << "the modes found at the start, not the shell's";
}

// Given back by a signal: the modes found at the start now, and a program
// whose shell took the terminal back leaves the shell's modes alone.
TEST(TtyModes, RestoredNowForASignalAndLeftToTheShellAfterALetGo) {
    Pty pty;
    const termios before = pty.modes();
    TtyModes modes(pty.slave);
    ASSERT_TRUE(modes.enter());
    EXPECT_TRUE(modes.restore_now());
    EXPECT_TRUE(same_modes(pty.modes(), before));

    ASSERT_TRUE(modes.enter());
    modes.let_go();
    EXPECT_FALSE(modes.held());
    termios shells = before;
    shells.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
    ::tcsetattr(pty.slave, TCSANOW, &shells);
    EXPECT_TRUE(modes.leave());
    EXPECT_TRUE(same_modes(pty.modes(), shells));
}

// Whether another job has the terminal: in a session of its own whose
// controlling terminal is the pseudo-terminal, a child asks while its group
// is the foreground and while another is.
TEST(TtyModes, TheForegroundIsTheTerminalsOrNoJobsAtAll) {
    Pty pty;
    Pipe pipe;
    EXPECT_TRUE(console::terminal::in_foreground(pty.slave)) << "no controlling terminal: nobody shares it";
    EXPECT_TRUE(console::terminal::in_foreground(pipe.r));

    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setsid() < 0 || ::ioctl(pty.slave, TIOCSCTTY, 0) != 0) _exit(10);
        if (!TtyModes(pty.slave).in_foreground()) _exit(11);
        const pid_t other = ::fork();
        if (other == 0) wait_to_be_ended();
        ::setpgid(other, other);
        std::signal(SIGTTOU, SIG_IGN);
        if (::tcsetpgrp(pty.slave, other) != 0) _exit(12);
        const bool foreground = console::terminal::in_foreground(pty.slave);
        ::kill(other, SIGKILL);
        _exit(foreground ? 13 : 0);
    }
    const std::optional<int> status = wait_child(pid);
    ASSERT_TRUE(status) << "the child was still running after " << kHangMs << " ms";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0) << "10: no session, 11: not in the foreground, 12: no other group, "
                                          "13: in the foreground behind another group";
}

// Signal handlers write through a descriptor of their own that does not
// block; the one the program and the shell share keeps its file status.
TEST(TtyModes, HandlersWriteThroughADescriptorOfTheirOwn) {
    Pty pty;
    Pipe pipe;
    const int shared_flags = ::fcntl(pty.slave, F_GETFL);
    for (const int fd : {pty.slave, pipe.w}) {
        const int own = console::terminal::open_for_signals(fd);
        ASSERT_GE(own, 3);
        EXPECT_TRUE(::fcntl(own, F_GETFL) & O_NONBLOCK);
        EXPECT_TRUE(::fcntl(own, F_GETFD) & FD_CLOEXEC);
        ::close(own);
    }
    EXPECT_EQ(::fcntl(pty.slave, F_GETFL), shared_flags);
    char file[] = "/tmp/console_fileXXXXXX";
    const int f = ::mkstemp(file);
    EXPECT_EQ(console::terminal::open_for_signals(f), -1) << "a file would be written again from its start";
    ::close(f);
    ::unlink(file);
}

}  // namespace
