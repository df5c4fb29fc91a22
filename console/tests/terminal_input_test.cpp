// The terminal back end's input: keys, key tests that wait without spinning,
// word reads with editing and typed-ahead text, and the end of input.
#include <gtest/gtest.h>

#include <iostream>
#include <thread>
#include <vector>

#include "console/console.h"
#include "terminal_backend.h"
#include "terminal_test_util.h"

namespace {

using console::terminal::Terminal;
using namespace terminal_test;
using Wait = Terminal::Wait;

int ends_seen = 0;
void count_end() { ++ends_seen; }

std::vector<int> keys_until_timeout(Terminal& t, int wait_ms = 60) {
    std::vector<int> keys;
    while (t.wait_key(wait_ms) == Wait::Key) keys.push_back(t.pop_key());
    return keys;
}

class TerminalOnPipe : public ::testing::Test {
protected:
    TerminalOnPipe() : t(in.r, out.w) {
        ends_seen = 0;
        t.set_end_handler(count_end);
        t.enter();
    }
    Pipe in, out;
    Terminal t;
};

TEST_F(TerminalOnPipe, DecodesKeysIncludingAnArrowSplitAcrossReads) {
    write_all(in.w, "a\x1b");
    ASSERT_EQ(t.wait_key(1000), Wait::Key);  // reads both bytes; the Esc waits for more
    std::vector<int> keys{t.pop_key()};
    write_all(in.w, "[Ab\r\n\x1bOD");      // the rest of the arrow, in a read of its own
    while (keys.size() < 7 && t.wait_key(1000) == Wait::Key) keys.push_back(t.pop_key());
    EXPECT_EQ(keys, (std::vector<int>{'a', 224, 72, 'b', 13, 224, 75}));
}

TEST_F(TerminalOnPipe, ALoneEscIsAKeyAfterAShortPauseAndKeepsTheNextKey) {
    write_all(in.w, "\x1b");
    const auto start = Clock::now();
    ASSERT_EQ(t.wait_key(-1), Wait::Key);
    const long long waited = ms_since(start);
    EXPECT_EQ(t.pop_key(), 27);
    EXPECT_GE(waited, Terminal::kEscTimeoutMs - 1);
    EXPECT_LT(waited, 500);
    write_all(in.w, "a");
    ASSERT_EQ(t.wait_key(100), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'a');
}

TEST_F(TerminalOnPipe, KeyTestWaitsBrieflyAndAnswersAtOnceWhenAKeyArrives) {
    auto start = Clock::now();
    EXPECT_EQ(t.wait_key(10), Wait::Timeout);
    const long long idle = ms_since(start);
    EXPECT_GE(idle, 10);
    EXPECT_LT(idle, 200);

    std::thread typist([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        write_all(in.w, "k");
    });
    start = Clock::now();
    EXPECT_EQ(t.wait_key(2000), Wait::Key);
    const long long answered = ms_since(start);
    typist.join();
    EXPECT_GE(answered, 40);
    EXPECT_LT(answered, 500);
    EXPECT_EQ(t.pop_key(), 'k');

    write_all(in.w, "xy");
    ASSERT_EQ(t.wait_key(1000), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'x');
    start = Clock::now();
    EXPECT_EQ(t.wait_key(1000), Wait::Key) << "a key already read answers without waiting";
    EXPECT_LT(ms_since(start), 5);
    EXPECT_EQ(t.pop_key(), 'y');
}

TEST_F(TerminalOnPipe, KeysBeforeTheEndOfInputAreReadThenTheEndIsReported) {
    write_all(in.w, "ab\x1b");
    in.close_write();
    EXPECT_EQ(keys_until_timeout(t), (std::vector<int>{'a', 'b', 27}));
    EXPECT_EQ(ends_seen, 1);
    EXPECT_EQ(t.wait_key(-1), Wait::End) << "never blocks once input has ended";
    EXPECT_EQ(t.wait_key(10), Wait::End);
}

TEST_F(TerminalOnPipe, LinesEndAtCrLfOrCrLfAndTheLastMayLackItsEnd) {
    write_all(in.w, "one two\r\nthree\rfour\n\nlast");
    in.close_write();
    std::vector<std::string> lines;
    std::string line;
    while (t.read_line(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three", "four", "", "last"}));
    EXPECT_EQ(ends_seen, 0) << "a failed line read is the stream's end, not the program's";
    EXPECT_EQ(t.wait_key(-1), Wait::End) << "a key read that can never be answered";
    EXPECT_EQ(ends_seen, 1);
}

TEST_F(TerminalOnPipe, WordsStayForLaterWordReadsAndKeyReadsNeverSeeThem) {
    std::istream cin(t.input());
    write_all(in.w, "wfirst second\rz");
    ASSERT_EQ(t.wait_key(100), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'w');
    std::string word;
    cin >> word;
    EXPECT_EQ(word, "first");
    ASSERT_EQ(t.wait_key(100), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'z');
    cin >> word;
    EXPECT_EQ(word, "second");
}

TEST_F(TerminalOnPipe, ALineTakesKeysDecodedButNotYetRead) {
    std::istream cin(t.input());
    // An arrow whose first code the program read, then a word, then Enter
    // given as CR LF: neither the arrow's second code nor the LF leak.
    write_all(in.w, "\x1b[Bname\r");
    ASSERT_EQ(t.wait_key(100), Wait::Key);
    EXPECT_EQ(t.pop_key(), 224);
    std::string word;
    cin >> word;
    EXPECT_EQ(word, "name");
    write_all(in.w, "\nq");
    ASSERT_EQ(t.wait_key(100), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'q');

    write_all(in.w, "\r\nx\r");
    ASSERT_EQ(t.wait_key(100), Wait::Key);
    EXPECT_EQ(t.pop_key(), 13);
    std::string line;
    ASSERT_TRUE(t.read_line(line));
    EXPECT_EQ(line, "x") << "the LF of a CR LF already read as Enter is no empty line";
}

class TerminalOnPty : public ::testing::Test {
protected:
    TerminalOnPty() : t(pty.slave, pty.slave) {
        ends_seen = 0;
        t.set_end_handler(count_end);
        t.enter();
    }
    Pty pty;
    Terminal t;
};

TEST_F(TerminalOnPty, TypedAheadWordsAreEchoedEditableAndKeptForLaterReads) {
    std::istream cin(t.input());
    pty.type("bob alx\x7fice\rq");
    std::string first, second;
    cin >> first;
    EXPECT_EQ(first, "bob");
    const std::string echo = read_until_quiet(pty.master, 50);
    EXPECT_EQ(echo.substr(0, 16), "bob alx\b \bice\r\r\n") << "echoed, with the erased letter rubbed out";
    ASSERT_EQ(t.wait_key(100), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'q');
    cin >> second;
    EXPECT_EQ(second, "alice");
    EXPECT_FALSE(pty.modes().c_lflag & ICANON);
    EXPECT_FALSE(pty.modes().c_lflag & ECHO);
}

TEST_F(TerminalOnPty, TypedAheadLineIsFinishedByWhatIsTypedAfter) {
    pty.type("ab\x1b[Dc");  // an arrow among typed-ahead letters is dropped
    std::string line;
    std::thread reader([&] { t.read_line(line); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pty.type("\x7f" "d\r");
    reader.join();
    EXPECT_EQ(line, "abd");
    EXPECT_FALSE(pty.modes().c_lflag & ICANON);
}

TEST_F(TerminalOnPty, AWordReadSwitchesToLineModeWithEchoForOneLine) {
    const termios raw = pty.modes();
    std::istream cin(t.input());
    std::string word;
    std::thread reader([&] { cin >> word; });
    ASSERT_TRUE(pty.wait_canonical());
    const termios line = pty.modes();
    EXPECT_TRUE(line.c_lflag & ECHO);
    EXPECT_TRUE(line.c_iflag & ICRNL) << "Enter ends the line";
    pty.type("carx\x7fol\r");
    reader.join();
    EXPECT_EQ(word, "carol");
    EXPECT_NE(read_until_quiet(pty.master, 50).find("carx\b \bol"), std::string::npos)
        << "the terminal echoed and rubbed out";
    EXPECT_TRUE(same_modes(pty.modes(), raw)) << "back to raw mode after the line";
}

TEST_F(TerminalOnPty, CtrlDOnAnEmptyLineGivesUpTheLineButKeysStillCome) {
    std::string line;
    bool ok = true;
    std::thread reader([&] { ok = t.read_line(line); });
    ASSERT_TRUE(pty.wait_canonical());
    pty.type("\x04");
    reader.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(ends_seen, 0);
    EXPECT_FALSE(pty.modes().c_lflag & ICANON) << "back to raw mode";
    pty.type("x");
    ASSERT_EQ(t.wait_key(1000), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'x');
    std::thread again([&] { ok = t.read_line(line); });
    ASSERT_TRUE(pty.wait_canonical());
    pty.type("y\r");
    again.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(line, "y") << "the terminal gives lines again when asked";
}

TEST_F(TerminalOnPty, AHungUpTerminalEndsLineAndKeyReads) {
    std::string line;
    bool ok = true;
    std::thread reader([&] { ok = t.read_line(line); });
    ASSERT_TRUE(pty.wait_canonical());
    pty.close_master();
    reader.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(ends_seen, 0);
    EXPECT_EQ(t.wait_key(-1), Wait::End);
    EXPECT_EQ(ends_seen, 1);
}

// The console calls themselves, in a child whose standard input ends.
TEST(ConsoleEndOfInput, EveryReadThatCanNeverBeAnsweredEndsTheProgramWithStatusZero) {
    const auto key_read = [] {
        console::open();
        console::getch();
    };
    const auto key_test = [] {
        console::open();
        for (int i = 0; i < 1000; ++i) console::kbhit();
    };
    // The word read fails as a stream at its end does; the key read after it
    // ends the program.
    const auto word_read = [] {
        console::open();
        std::string word;
        if (std::cin >> word) std::exit(3);
        console::getch();
    };
    const auto program_ends_it = [] {
        console::open();
        std::string word;
        if (std::cin >> word) std::exit(3);
        console::end_of_input();
    };
    for (const auto& [name, body] : {std::pair<const char*, void (*)()>{"getch", key_read},
                                     {"kbhit", key_test},
                                     {"cin, then getch", word_read},
                                     {"cin, then end_of_input", program_ends_it}}) {
        const auto start = Clock::now();
        const ChildResult r = run_child("", body);
        EXPECT_TRUE(r.exited) << name;
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_LT(ms_since(start), 1000) << name;
    }
}

TEST(ConsoleEndOfInput, KeysAndWordsBeforeTheEndAreStillDelivered) {
    const ChildResult r = run_child("x\x1b[Cname\n", [] {
        console::open();
        std::cout << console::getch() << ' ' << console::getch() << ' ' << console::getch();
        std::string word;
        std::cin >> word;
        std::cout << " [" << word << "] \xC4";
        console::getch();
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "120 224 77 [name] ─") << "output written before the end is not lost";
}

TEST(ConsoleExit, OutputIsWrittenAndColoursResetWhenMainReturns) {
    const ChildResult r = run_child("", [] {
        console::open();
        console::set_color(14);
        std::cout << "bye";
    });
    EXPECT_EQ(r.status, 42);
    EXPECT_EQ(r.out, "\x1b[0;93mbye\x1b[0m");
}

}  // namespace
