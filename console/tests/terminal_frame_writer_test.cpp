// The program's output on its way to a terminal, alone: colours, a screen
// held until the program waits and written in one synchronized update, a
// frame that repeats the screen not written, the kept screen drawn again,
// and a signal's end that gets out in time whoever reads.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "frame_writer.h"
#include "terminal_test_util.h"

namespace {

using console::terminal::FrameWriter;
using namespace terminal_test;
using Writes = std::vector<std::string>;

// A frame as a terminal's screen receives it.
std::string framed(const std::string& bytes) { return "\x1b[?2026h" + bytes + "\x1b[?2026l"; }

// A clear in the console's colours.
const std::string kClear = "\x1b[0;37;40m\x1b[H\x1b[2J";

TEST(FrameWriter, MapsConsoleAttributesToAnsiSequencesWithTheirBackground) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0x07, "\x1b[0;37;40m"},    // light grey on black: the console's own colours
        {0x0F, "\x1b[0;97;40m"},    // bright white
        {0x0B, "\x1b[0;96;40m"},    // bright cyan
        {0x0E, "\x1b[0;93;40m"},    // yellow
        {0x00, "\x1b[0;30;40m"},    // black
        {0x01, "\x1b[0;34;40m"},    // blue
        {0x02, "\x1b[0;32;40m"},    // green
        {0x03, "\x1b[0;36;40m"},    // cyan
        {0x04, "\x1b[0;31;40m"},    // red
        {0x05, "\x1b[0;35;40m"},    // magenta
        {0x06, "\x1b[0;33;40m"},    // brown
        {0x08, "\x1b[0;90;40m"},    // dark grey
        {0x09, "\x1b[0;94;40m"},    // light blue
        {0x0A, "\x1b[0;92;40m"},    // light green
        {0x0C, "\x1b[0;91;40m"},    // light red
        {0x0D, "\x1b[0;95;40m"},    // light magenta
        {0x1F, "\x1b[0;97;44m"},    // white on blue
        {0x4E, "\x1b[0;93;41m"},    // yellow on red
        {0x70, "\x1b[0;30;47m"},    // black on grey
        {0x87, "\x1b[0;37;100m"},   // grey on dark grey
        {0xF0, "\x1b[0;30;107m"},   // black on white
    };
    for (const auto& [attr, sgr] : cases)
        EXPECT_EQ(console::terminal::sgr_sequence(attr), sgr) << "attribute " << attr;
}

// Output that is no screen gets every byte, so each colour written shows
// here. A colour reaches the output before the text after it, or when the
// program waits with it not in force (a word's echo takes it); a clear is
// made in the console's grey on the background in force.
TEST(FrameWriter, AColourIsWrittenBeforeTextOrWhenTheProgramWaitsWithoutIt) {
    struct Case {
        const char* name;
        std::function<void(FrameWriter&)> draw;
        Writes written;  // at the wait after it
    };
    const Case cases[] = {
        {"before text", [](FrameWriter& w) { w.set_color(14), w.write("a"); }, {"\x1b[0;93;40ma"}},
        {"at a wait with no text after it", [](FrameWriter& w) { w.set_color(14); }, {"\x1b[0;93;40m"}},
        {"chosen and taken back before any text",
         [](FrameWriter& w) { w.set_color(7), w.write("a"), w.set_color(14), w.set_color(7); },
         {"\x1b[0;37;40ma"}},
        {"chosen before a clear: once, after it",
         [](FrameWriter& w) { w.set_color(14), w.clear_screen(), w.write("a"); },
         {"\x1b[0;37;40m\x1b[H\x1b[2J\x1b[0;93;40ma"}},
        {"a clear with nothing after it", [](FrameWriter& w) { w.set_color(14), w.clear_screen(); },
         {"\x1b[0;37;40m\x1b[H\x1b[2J\x1b[0;93;40m"}},
        {"a clear on another background",
         [](FrameWriter& w) { w.set_color(0x1F), w.clear_screen(), w.write("a"); },
         {"\x1b[0;37;44m\x1b[H\x1b[2J\x1b[0;97;44ma"}},
    };
    for (const Case& c : cases) {
        WriteCounter out;
        FrameWriter w(out.fd());
        w.hold(false);
        c.draw(w);
        EXPECT_TRUE(out.writes().empty()) << c.name << ": nothing before the program waits";
        w.flush();
        EXPECT_EQ(out.writes(), c.written) << c.name;
    }
}

TEST(FrameWriter, AScreenClearedAndDrawnAsItStandsIsNotWrittenAgain) {
    WriteCounter out;
    FrameWriter w(out.fd());
    w.hold(true);
    const auto draw = [&](bool clear, const char* text, int colour = -1) {
        if (clear) w.clear_screen();
        if (colour >= 0) w.set_color(colour);
        w.write(text);
        w.flush();
        return out.writes();
    };
    EXPECT_EQ(draw(true, "menu\n> GRAJ"), Writes{framed(kClear + "menu\n> GRAJ")}) << "in one write";
    EXPECT_EQ(draw(true, "menu\n> GRAJ"), Writes{}) << "the same cleared frame again";
    EXPECT_EQ(draw(true, "menu\n> GRAJ"), Writes{});
    EXPECT_EQ(draw(true, "menu\n> GRAK"), Writes{framed(kClear + "menu\n> GRAK")}) << "one byte differs: all of it";
    EXPECT_EQ(draw(false, "menu\n> GRAK"), Writes{framed("menu\n> GRAK")}) << "without a clear it adds to the screen";
    EXPECT_EQ(draw(true, "menu\n> GRAK"), Writes{framed(kClear + "menu\n> GRAK")})
        << "the screen shows more than this frame";
    const std::string white = "\x1b[0;97;40m";
    EXPECT_EQ(draw(true, "menu\n> GRAK", 15), Writes{framed(kClear + white + "menu\n> GRAK")})
        << "the same text in another colour";
    EXPECT_EQ(draw(true, "menu\n> GRAK", 15), Writes{}) << "again, now with that colour in force when it clears";
    w.set_color(15);
    EXPECT_EQ(draw(true, "menu\n> GRAK"), Writes{}) << "the colour chosen before the clear";

    w.repaint();
    EXPECT_EQ(out.writes(), Writes{framed(kClear + white + "menu\n> GRAK")})
        << "a repaint draws the kept frame, though it was not written the last time";
}

// A key of two codes on a screen that draws itself again after every code:
// both frames are made before the program waits, and only the last can be
// seen, so only it is written; when it is the screen as it stands, nothing is.
TEST(FrameWriter, OfTwoFramesMadeBeforeAWaitOnlyTheLastIsWritten) {
    WriteCounter out;
    FrameWriter w(out.fd());
    w.hold(true);
    const auto frames = [&](std::initializer_list<const char*> texts) {
        for (const char* text : texts) {
            w.clear_screen();
            w.write(text);
        }
        w.flush();
        return out.writes();
    };
    EXPECT_EQ(frames({"page 1"}), Writes{framed(kClear + "page 1")});
    EXPECT_EQ(frames({"page 1", "page 2"}), Writes{framed(kClear + "page 2")});
    EXPECT_EQ(frames({"page 2", "page 2"}), Writes{}) << "both as the screen stands";
    EXPECT_EQ(frames({"page 3", "page 2"}), Writes{}) << "the first never seen, the last as it stands";
}

// Text written on and on, never cleared and never ending a line, outgrows
// what the writer keeps of a screen (1 MiB): a repaint still draws its end,
// the glyphs whole, not an empty screen.
TEST(FrameWriter, ARepaintAfterEndlessTextWithoutAClearOrALineDrawsItsEnd) {
    char path[] = "/tmp/frame_writer_outXXXXXX";
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::unlink(path);
    FrameWriter w(fd);
    w.hold(true);
    // Six times 192 KiB on the screen: the last write is the one that
    // outgrows the bound.
    const std::string chunk(64 * 1024, '\xC4');  // "─", three bytes each on the screen
    for (int i = 0; i < 6; ++i) {
        w.write(chunk);
        if (i == 5) w.write("end");
        w.flush();
    }
    const off_t before_repaint = ::lseek(fd, 0, SEEK_CUR);
    w.repaint();
    const off_t after_repaint = ::lseek(fd, 0, SEEK_CUR);

    std::string repainted(static_cast<size_t>(after_repaint - before_repaint), '\0');
    ASSERT_EQ(::pread(fd, repainted.data(), repainted.size(), before_repaint), static_cast<ssize_t>(repainted.size()));
    ::close(fd);
    const std::string begin = "\x1b[?2026h" + kClear;
    const std::string end = "end\x1b[?2026l";
    ASSERT_EQ(repainted.compare(0, begin.size(), begin), 0) << "a clear, then what was kept";
    ASSERT_EQ(repainted.compare(repainted.size() - end.size(), end.size(), end), 0);
    const std::string glyphs = repainted.substr(begin.size(), repainted.size() - begin.size() - end.size());
    const size_t lines = glyphs.size() / 3;
    EXPECT_GE(glyphs.size(), 256u * 1024) << "at least a quarter of the bound";
    EXPECT_LE(glyphs.size(), 1024u * 1024) << "within the bound";
    std::string whole;
    for (size_t i = 0; i < lines; ++i) whole += "─";
    EXPECT_EQ(glyphs, whole) << "nothing but whole glyphs";
}

// A signal's end on a terminal nobody reads: the held screen waits for a
// reader no longer than the deadline allows, then what the terminal holds is
// dropped so that the end of the update, the colours and the line get out.
// On a terminal that is read, the held screen goes before them.
TEST(FrameWriter, ASignalsFinishGetsItsEndOutWithinTheDeadline) {
    for (const bool read : {true, false}) {
        SCOPED_TRACE(read ? "a terminal that is read" : "a terminal nobody reads");
        Pty pty;
        termios raw = pty.modes();
        ::cfmakeraw(&raw);
        ::tcsetattr(pty.slave, TCSANOW, &raw);
        FrameWriter w(pty.slave);
        w.hold(true);
        if (!read) {
            const int fill = ::open(::ptsname(pty.master), O_WRONLY | O_NONBLOCK | O_NOCTTY);
            const std::string chunk(4096, 'f');
            while (::write(fill, chunk.data(), chunk.size()) > 0) {}
            ::close(fill);
        }
        w.clear_screen();
        w.write(std::string(2000, 'x'));

        const long long start = console::terminal::monotonic_ms();
        w.finish_for_signal(true, start + 300);
        const long long took = console::terminal::monotonic_ms() - start;
        EXPECT_LT(took, 3000) << "a deadline of 300 ms";
        const std::string got = read_until_quiet(pty.master, 50);
        const std::string tail = "\x1b[?2026l\x1b[0m\r\n";
        if (read) {
            EXPECT_EQ(got, kClear + std::string(2000, 'x') + tail);
        } else {
            ASSERT_GE(got.size(), tail.size());
            EXPECT_EQ(got.substr(got.size() - tail.size()), tail);
        }
    }
}

// A signal's finish once another job has the terminal (a shell took it back
// while the handler ran): it writes nothing there, and drops nothing the
// shell wrote, also when nobody reads. In a child whose controlling terminal
// the pseudo-terminal is, with another process group in its foreground and
// SIGTTOU held, as in a handler.
TEST(FrameWriter, ASignalsFinishLeavesATerminalAnotherJobHasAlone) {
    for (const bool read : {true, false}) {
        SCOPED_TRACE(read ? "a terminal that is read" : "a terminal nobody reads");
        Pty pty;
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::setsid() < 0 || ::ioctl(pty.slave, TIOCSCTTY, 0) != 0) _exit(10);
            const pid_t shell = ::fork();
            if (shell == 0) {
                ::pause();
                _exit(0);
            }
            ::setpgid(shell, shell);
            std::signal(SIGTTOU, SIG_IGN);
            if (::tcsetpgrp(pty.slave, shell) != 0) _exit(11);
            std::signal(SIGTTOU, SIG_DFL);
            sigset_t ttou;
            sigemptyset(&ttou);
            sigaddset(&ttou, SIGTTOU);
            pthread_sigmask(SIG_BLOCK, &ttou, nullptr);

            FrameWriter w(pty.slave);
            w.hold(true);
            w.clear_screen();
            w.write(std::string(2000, 'x'));
            std::string shells;  // what the shell wrote, not read yet
            if (!read) {
                const int fill = ::open(::ptsname(pty.master), O_WRONLY | O_NONBLOCK | O_NOCTTY);
                const std::string chunk(4096, 'f');
                ssize_t n;
                while ((n = ::write(fill, chunk.data(), chunk.size())) > 0) shells.append(chunk, 0, static_cast<size_t>(n));
                ::close(fill);
            }
            w.finish_for_signal(true, console::terminal::monotonic_ms() + 300);
            const std::string got = read_until_quiet(pty.master, 50);
            ::kill(shell, SIGKILL);
            _exit(got == shells ? 0 : got.find('x') != std::string::npos ? 12 : 13);
        }
        int status = 0;
        const auto start = Clock::now();
        pid_t reaped = 0;
        while ((reaped = ::waitpid(pid, &status, WNOHANG)) == 0 && ms_since(start) < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (reaped != pid) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            FAIL() << "the child did not end within 5 s";
        }
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no session, 11: no other group, 12: the held screen was written, "
                                             "13: the shell's output changed";
    }
}

}  // namespace
