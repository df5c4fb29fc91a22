// The terminal back end's output: colours, buffering until the program waits,
// and the terminal handed back as it was found.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <thread>
#include <vector>

#include "terminal.h"
#include "tty_modes.h"
#include "terminal_test_util.h"

namespace {

using console::terminal::Terminal;
using namespace terminal_test;

TEST(TerminalColors, MapsConsoleAttributesToAnsiSequencesWithTheirBackground) {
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

TEST(TerminalOutput, KeepsOutputUntilTheProgramWaitsThenWritesItOnce) {
    Pipe in;
    WriteCounter out;
    Terminal t(in.r, out.fd());
    t.enter();
    std::ostream os(t.output());
    os << "\xDA\xC4\xBF" << std::endl << "x";
    t.set_color(15);
    t.clear_screen();
    os << "\xB3 g\xC5\x82" << std::flush << "\xC4";
    t.set_color(15);  // already in force: nothing more
    EXPECT_TRUE(out.writes().empty()) << "nothing is written before the program waits";

    EXPECT_EQ(t.wait_key(5), Terminal::Wait::Timeout);
    EXPECT_EQ(out.writes(),
              std::vector<std::string>{"┌─┐\nx\x1b[0;97;40m\x1b[0;37;40m\x1b[H\x1b[2J\x1b[0;97;40m│ gł─"})
        << "one write, in order, translated; the clear paints the background in force, and the text after it "
           "has its colour again";
    EXPECT_EQ(t.frame(), "\x1b[0;37;40m\x1b[H\x1b[2J\x1b[0;97;40m│ gł─") << "the screen since the clear is kept";

    t.wait_key(5);
    EXPECT_TRUE(out.writes().empty()) << "a wait with nothing pending writes nothing";
}

// The terminal a signal handler asks to draw its screen again, as the
// console's handler of a resize does.
Terminal* terminal_to_repaint = nullptr;
void repaint_on_signal(int) { terminal_to_repaint->request_repaint(); }

TEST(TerminalOutput, ARepaintDrawsTheKeptScreenAgainWithTheLineBeingTyped) {
    Pty pty;
    Terminal t(pty.slave, pty.slave);
    t.enter();
    std::ostream os(t.output());
    os << "old";
    t.clear_screen();
    os << "top\nname? ";
    t.request_repaint();
    EXPECT_EQ(t.wait_key(5), Terminal::Wait::Timeout);
    const std::string twice =
        "\x1b[?2026h\x1b[0;37;40m\x1b[H\x1b[2Jtop\r\nname? \x1b[?2026l"
        "\x1b[?2026h\x1b[0;37;40m\x1b[H\x1b[2Jtop\r\nname? \x1b[?2026l";
    EXPECT_EQ(read_until_ending(pty.master, twice), twice)
        << "drawn once from the clear (what the clear wiped before anyone saw it is not written), then "
           "again, each in one update";

    // During a word read the repaint is asked for as in the program: by a
    // signal handled on the thread that reads. The other side of the
    // terminal sends it once the typed text is echoed.
    terminal_to_repaint = &t;
    struct sigaction on_signal {}, before {};
    on_signal.sa_handler = repaint_on_signal;
    sigemptyset(&on_signal.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &on_signal, &before), 0);
    const pthread_t reader = pthread_self();
    const std::string repainted = "\x1b[?2026h\x1b[0;37;40m\x1b[H\x1b[2Jtop\r\nname? \x1b[?2026lab";
    std::string echoed, shown_again;
    pty.type("ab");
    std::thread terminal_side([&] {
        echoed = read_until_ending(pty.master, "ab");
        pthread_kill(reader, SIGUSR1);
        shown_again = read_until_ending(pty.master, repainted);
        pty.type("\r");
    });
    std::string line;
    const bool read = t.read_line(line);
    terminal_side.join();
    sigaction(SIGUSR1, &before, nullptr);
    EXPECT_EQ(echoed, "ab");
    EXPECT_EQ(shown_again, repainted);
    EXPECT_TRUE(read);
    EXPECT_EQ(line, "ab");
    EXPECT_EQ(t.frame(), "\x1b[0;37;40m\x1b[H\x1b[2Jtop\nname? ab\r\n") << "the typed line stays on the screen";
}

// What the program writes, as a terminal receives it: each frame inside a
// synchronized update.
std::string framed(const std::string& bytes) { return "\x1b[?2026h" + bytes + "\x1b[?2026l"; }

TEST(TerminalOutput, AScreenClearedAndDrawnAsItStandsIsNotWrittenAgain) {
    Pty pty;
    Terminal t(pty.slave, pty.slave);
    t.enter();
    std::ostream os(t.output());
    const auto draw = [&](bool clear, const char* text, int colour = -1) {
        if (clear) t.clear_screen();
        if (colour >= 0) t.set_color(colour);
        os << text;
        t.flush();
        return read_until_quiet(pty.master, 30);
    };
    const std::string clear = "\x1b[0;37;40m\x1b[H\x1b[2J";
    EXPECT_EQ(draw(true, "menu\n> GRAJ"), framed(clear + "menu\r\n> GRAJ"));
    EXPECT_EQ(draw(true, "menu\n> GRAJ"), "") << "the same cleared frame again";
    EXPECT_EQ(draw(true, "menu\n> GRAJ"), "");
    EXPECT_EQ(draw(true, "menu\n> GRAK"), framed(clear + "menu\r\n> GRAK")) << "one byte differs: all of it";
    EXPECT_EQ(draw(false, "menu\n> GRAK"), framed("menu\r\n> GRAK")) << "without a clear it adds to the screen";
    EXPECT_EQ(draw(true, "menu\n> GRAK"), framed(clear + "menu\r\n> GRAK"))
        << "the screen shows more than this frame";
    const std::string white = "\x1b[0;97;40m";
    EXPECT_EQ(draw(true, "menu\n> GRAK", 15), framed(clear + white + "menu\r\n> GRAK"))
        << "the same text in another colour";
    EXPECT_EQ(draw(true, "menu\n> GRAK", 15), "") << "again, now with that colour in force when it clears";
    t.set_color(15);
    EXPECT_EQ(draw(true, "menu\n> GRAK"), "") << "the colour chosen before the clear";

    t.request_repaint();
    EXPECT_EQ(t.wait_key(5), Terminal::Wait::Timeout);
    EXPECT_EQ(read_until_quiet(pty.master, 30), framed(clear + white + "menu\r\n> GRAK"))
        << "a repaint draws the kept frame, though it was not written the last time";
}

// A key of two codes on a screen that draws itself again after every code:
// both frames are made before the program waits, and only the last can be
// seen, so only it is written; when it is the screen as it stands, nothing is.
TEST(TerminalOutput, OfTwoFramesMadeBeforeAWaitOnlyTheLastIsWritten) {
    Pty pty;
    Terminal t(pty.slave, pty.slave);
    t.enter();
    std::ostream os(t.output());
    const std::string clear = "\x1b[0;37;40m\x1b[H\x1b[2J";
    const auto frames = [&](std::initializer_list<const char*> texts) {
        for (const char* text : texts) {
            t.clear_screen();
            os << text;
        }
        t.flush();
        return read_until_quiet(pty.master, 30);
    };
    EXPECT_EQ(frames({"page 1"}), framed(clear + "page 1"));
    EXPECT_EQ(frames({"page 1", "page 2"}), framed(clear + "page 2"));
    EXPECT_EQ(frames({"page 2", "page 2"}), "") << "both as the screen stands";
    EXPECT_EQ(frames({"page 3", "page 2"}), "") << "the first never seen, the last as it stands";
}

// Output that goes elsewhere than a terminal: with the keys from a terminal
// it goes on to that terminal's screen (`| cat`, `| tee log`) and gets what
// the terminal would; with neither end a terminal it gets every byte.
TEST(TerminalOutput, OutputElsewhereGetsTheScreenWhenTheKeysComeFromATerminal) {
    const std::string clear = "\x1b[0;37;40m\x1b[H\x1b[2J";
    struct Case {
        bool keys_from_terminal;
        std::string drawn;    // "menu", then twice cleared and "menu" again
        std::string repaint;  // after a repaint was asked for
    };
    const Case cases[] = {
        {true, framed(clear + "menu"), framed(clear + "menu")},
        {false, "menu" + clear + "menu" + clear + "menu", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys_from_terminal ? "keys from a terminal" : "keys from a pipe");
        Pty pty;
        Pipe keys, out;
        Terminal t(c.keys_from_terminal ? pty.slave : keys.r, out.w);
        t.enter();
        std::ostream os(t.output());
        os << "menu";
        t.clear_screen();
        os << "menu";
        t.flush();
        t.clear_screen();
        os << "menu";
        t.flush();
        EXPECT_EQ(read_until_quiet(out.r, 30), c.drawn);
        t.request_repaint();
        EXPECT_EQ(t.wait_key(5), Terminal::Wait::Timeout);
        EXPECT_EQ(read_until_quiet(out.r, 30), c.repaint);
    }
}

TEST(TerminalOutput, WritesAtOnceWhenNotHoldingTheTerminal) {
    Pipe in, out;
    Terminal t(in.r, out.w);
    std::ostream os(t.output());
    os << "a\xC4";
    EXPECT_EQ(read_until_quiet(out.r, 20), "a─");
    t.enter();
    os << "b";
    EXPECT_FALSE(readable(out.r));
    t.leave();
    os << "c";
    EXPECT_EQ(read_until_quiet(out.r, 20), "bc");
}

TEST(TerminalModes, RawWhileHeldAndRestoredExactlyAfter) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    const termios before = pty.modes();
    {
        Terminal t(pty.slave, pty.slave);
        t.enter();
        ASSERT_TRUE(t.input_is_tty());
        const termios held = pty.modes();
        EXPECT_FALSE(held.c_lflag & ICANON);
        EXPECT_FALSE(held.c_lflag & ECHO);
        EXPECT_FALSE(held.c_iflag & ICRNL);
        EXPECT_TRUE(held.c_lflag & ISIG) << "Ctrl+C must still interrupt";
        EXPECT_TRUE(held.c_oflag & OPOST) << "a line break still starts a new line";
        EXPECT_EQ(held.c_cc[VMIN], 1);
        EXPECT_EQ(held.c_cc[VTIME], 0);

        std::ostream os(t.output());
        os << "text";
        t.set_color(11);
        t.leave();
        EXPECT_TRUE(same_modes(pty.modes(), before));
        const std::string shown = read_until_quiet(pty.master, 50);
        const std::string first = "\x1b[?2026h\x1b[0;37;40m\x1b[H\x1b[2Jtext\x1b[0;96;40m";
        EXPECT_EQ(shown.substr(0, first.size()), first) << "a window cleared in the console's colours first";
        EXPECT_NE(shown.find("\x1b[0m", 32), std::string::npos) << "colours reset";
        EXPECT_EQ(shown.back(), '\n') << "the prompt starts on a line of its own";
        t.leave();  // twice is harmless
    }
    {
        Terminal t(pty.slave, pty.slave);
        t.enter();
    }  // the destructor hands the terminal back too
    EXPECT_TRUE(same_modes(pty.modes(), before));
}

// A terminal held by the program, and its modes from before.
class TerminalHeld : public ::testing::Test {
protected:
    TerminalHeld() { t.enter(); }
    Pty pty;
    const termios before = pty.modes();
    Terminal t{pty.slave, pty.slave};
};

// A shell puts its own modes back while a job is stopped, also when the job
// did not stop itself (kill -STOP): on continuing, the program's are set
// again.
TEST_F(TerminalHeld, ModesChangedWhileStoppedAreTakenAgainOnContinuing) {
    const termios raw = pty.modes();
    ASSERT_FALSE(raw.c_lflag & ICANON);
    ::tcsetattr(pty.slave, TCSANOW, &before);  // the shell, while the program is stopped
    t.resume();
    EXPECT_TRUE(same_modes(pty.modes(), raw));
    t.leave();
    EXPECT_TRUE(same_modes(pty.modes(), before));
}

// The tests' pseudo-terminal is not their controlling terminal, as a
// terminal a program started with setsid is not: a signal's end gives it
// back all the same.
TEST_F(TerminalHeld, ATerminalThatIsNotTheControllingOneIsGivenBackOnASignalsEnd) {
    ASSERT_FALSE(pty.modes().c_lflag & ICANON);
    EXPECT_FALSE(t.in_background());
    t.leave_for_signal(true);
    EXPECT_TRUE(same_modes(pty.modes(), before));
}

// Signal handlers write through a descriptor of their own that does not
// block; the one the program and the shell share keeps its file status.
TEST(TerminalModes, HandlersWriteThroughADescriptorOfTheirOwn) {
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

TEST(TerminalModes, LeavesInputThatIsNotATerminalAlone) {
    Pipe in, out;
    Terminal t(in.r, out.w);
    t.enter();
    EXPECT_FALSE(t.input_is_tty());
    std::ostream os(t.output());
    os << "done\n";
    t.leave();
    EXPECT_EQ(read_until_quiet(out.r, 20), "done\n") << "no colour reset or line break added";
}

}  // namespace
