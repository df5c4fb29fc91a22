// The terminal back end's output: colours, buffering until the program waits,
// and the terminal handed back as it was found.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <iterator>
#include <thread>
#include <vector>

#include "size_notice.h"
#include "terminal.h"
#include "terminal_test_util.h"

namespace {

using console::terminal::Terminal;
using namespace terminal_test;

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
    EXPECT_EQ(out.writes(), std::vector<std::string>{"┌─┐\nx\x1b[0;37;40m\x1b[H\x1b[2J\x1b[0;97;40m│ gł─"})
        << "one write, in order, translated; the clear paints the background in force, and the colour chosen "
           "before it is written once, before the text after it";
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
    bool read = false;
    {
        // A line that never ends is ended by the terminal hanging up.
        Watchdog watchdog(kHangMs, [&] { hang_up(pty.master); });
        read = t.read_line(line);
        EXPECT_FALSE(watchdog.fired()) << "the line was still read after " << kHangMs << " ms";
    }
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

// At the notice of a small window a new size is drawn once: the notice for
// it, or, once the window is large enough, the cleared window the game
// starts on; never the notice for the old size again first. A wake-up at
// the same size (a continue after `fg`) draws the notice again. The other
// side of the terminal changes its size, then tells the program's thread,
// as the kernel does, by the signal whose handler asks for a repaint.
TEST(TerminalOutput, AResizeAtTheSizeNoticeDrawsOnlyTheNoticeForTheNewSize) {
    const std::string clear = "\x1b[0;37;40m\x1b[H\x1b[2J";
    const auto notice = [&](const char* size) {
        return framed(clear + "Okno terminala jest za male: potrzeba 108x42, jest " + size +
                      ".\r\nPowieksz okno albo nacisnij klawisz, aby grac mimo to.");
    };
    struct Step {
        const char* what;
        unsigned short columns, rows;
        std::string drawn;
    };
    const Step steps[] = {
        {"a window still too small", 100, 30, notice("100x30")},
        {"the same size, as after fg", 100, 30, notice("100x30")},
        {"a window large enough", 120, 50, framed(clear)},
    };
    Pty pty;
    const auto set_size = [&](unsigned short columns, unsigned short rows) {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = rows;
        ::ioctl(pty.master, TIOCSWINSZ, &size);
    };
    set_size(80, 24);
    Terminal t(pty.slave, pty.slave);
    t.enter();
    terminal_to_repaint = &t;
    struct sigaction on_signal {}, before {};
    on_signal.sa_handler = repaint_on_signal;
    sigemptyset(&on_signal.sa_mask);
    ASSERT_EQ(sigaction(SIGWINCH, &on_signal, &before), 0);
    const pthread_t program = pthread_self();

    std::string first;
    std::vector<std::string> written;
    std::thread terminal_side([&] {
        first = read_until_ending(pty.master, notice("80x24"));
        for (const Step& step : steps) {
            set_size(step.columns, step.rows);
            pthread_kill(program, SIGWINCH);
            written.push_back(read_until_ending(pty.master, step.drawn));
        }
    });
    bool grown = false;
    {
        Watchdog watchdog(kHangMs, [&] { hang_up(pty.master); });
        grown = console::terminal::wait_for_size(t, {108, 42});
        t.flush();  // the cleared window the game starts on
        EXPECT_FALSE(watchdog.fired()) << "still waiting after " << kHangMs << " ms";
    }
    terminal_side.join();
    sigaction(SIGWINCH, &before, nullptr);
    EXPECT_TRUE(grown);
    EXPECT_EQ(first, notice("80x24"));
    ASSERT_EQ(written.size(), std::size(steps));
    for (size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], steps[i].drawn) << steps[i].what;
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
        EXPECT_FALSE(pty.modes().c_lflag & ICANON) << "raw (the modes themselves: TtyModes)";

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

// The tests' pseudo-terminal is not their controlling terminal, as a
// terminal a program started with setsid is not: a signal's end gives it
// back all the same.
TEST_F(TerminalHeld, ATerminalThatIsNotTheControllingOneIsGivenBackOnASignalsEnd) {
    ASSERT_FALSE(pty.modes().c_lflag & ICANON);
    EXPECT_FALSE(t.in_background());
    t.leave_for_signal(true);
    EXPECT_TRUE(same_modes(pty.modes(), before));
}

// Ctrl+Z gives the terminal back: until `fg` takes it again it is the
// shell's, and a repaint asked for meanwhile draws nothing on it.
TEST_F(TerminalHeld, AfterAStopGaveTheTerminalBackNothingIsDrawnUntilItIsTakenAgain) {
    std::ostream os(t.output());
    t.clear_screen();
    os << "menu";
    t.flush();
    read_until_quiet(pty.master, 30);
    const termios raw = pty.modes();

    t.leave_for_signal(false);
    EXPECT_EQ(read_until_quiet(pty.master, 30), "\x1b[?2026l\x1b[0m") << "the update ended, the colours reset";
    EXPECT_TRUE(same_modes(pty.modes(), before));
    t.request_repaint();
    EXPECT_EQ(t.wait_key(5), Terminal::Wait::Timeout);
    EXPECT_EQ(read_until_quiet(pty.master, 30), "");
    EXPECT_TRUE(same_modes(pty.modes(), before));

    t.resume();
    EXPECT_TRUE(same_modes(pty.modes(), raw));
    EXPECT_EQ(t.wait_key(5), Terminal::Wait::Timeout);
    EXPECT_EQ(read_until_quiet(pty.master, 30), "\x1b[?2026h\x1b[0;37;40m\x1b[H\x1b[2Jmenu\x1b[?2026l");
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
