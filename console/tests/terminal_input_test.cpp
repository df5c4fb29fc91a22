// The terminal back end's input: every key's bytes to its codes, however the
// reads cut them; key tests that wait without spinning; word reads with
// editing and typed-ahead text; and the end of input.
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <thread>
#include <vector>

#include "console/console.h"
#include "key_cases.h"
#include "terminal.h"
#include "terminal_test_util.h"

namespace {

using console::terminal::Terminal;
using namespace terminal_test;
using Wait = Terminal::Wait;

int ends_seen = 0;
void count_end() { ++ends_seen; }

std::vector<int> keys_until_timeout(Terminal& t, int wait_ms = 100) {
    std::vector<int> keys;
    while (t.wait_key(wait_ms) == Wait::Key) keys.push_back(t.pop_key());
    return keys;
}

// A test that still runs after kHangMs finds its input ended: a read that
// waits for keys that never come returns, and the test fails.
class TerminalOnPipe : public ::testing::Test {
protected:
    TerminalOnPipe() : t(in.r, out.w) {
        ends_seen = 0;
        t.set_end_handler(count_end);
        t.enter();
    }
    void TearDown() override { EXPECT_FALSE(watchdog.fired()) << "still running after " << kHangMs << " ms"; }
    Pipe in, out;
    Terminal t;
    Watchdog watchdog{kHangMs, [this] { hang_up(in.w); }};
};

// Each key's bytes written at once reach the program as its codes: the
// terminal hands the input core what it reads as it arrives. (How keys are
// decided when their bytes come apart is the input core's, tested there with
// the times given.)
TEST_F(TerminalOnPipe, EveryKeyWrittenAtOnceGivesItsCodes) {
    for (const auto& c : key_cases::kKeyCases) {
        write_all(in.w, c.bytes + "z");
        std::vector<int> keys;
        while ((keys.empty() || keys.back() != 'z') && t.wait_key(2000) == Wait::Key) keys.push_back(t.pop_key());
        std::vector<int> expected = c.codes;
        expected.push_back('z');
        EXPECT_EQ(keys, expected) << c.name;
    }
}

TEST_F(TerminalOnPipe, ALoneEscIsAKeyOnceNothingFollowedItFor25Ms) {
    const auto start = Clock::now();
    write_all(in.w, "\x1b");
    ASSERT_EQ(t.wait_key(-1), Wait::Key);
    const long long waited = ms_since(start);
    EXPECT_EQ(t.pop_key(), 27);
    EXPECT_GE(waited, 24);
    write_all(in.w, "a");
    ASSERT_EQ(t.wait_key(2000), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'a');
}

TEST_F(TerminalOnPipe, KeyTestWaitsBrieflyAndAnswersWhenAKeyArrives) {
    auto start = Clock::now();
    EXPECT_EQ(t.wait_key(10), Wait::Timeout);
    EXPECT_GE(ms_since(start), 10);

    start = Clock::now();
    std::thread typist([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        write_all(in.w, "k");
    });
    EXPECT_EQ(t.wait_key(10'000), Wait::Key) << "a key ends a long look";
    const long long answered = ms_since(start);
    typist.join();
    EXPECT_GE(answered, 50);
    EXPECT_LT(answered, 5000) << "the look ended at the key, not at its time";
    EXPECT_EQ(t.pop_key(), 'k');

    write_all(in.w, "xy");
    ASSERT_EQ(t.wait_key(2000), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'x');
    EXPECT_EQ(t.wait_key(0), Wait::Key) << "a key already read answers without waiting";
    EXPECT_EQ(t.pop_key(), 'y');
}

// The terminal is read during a pause: keys typed then are read afterwards,
// by when they came, and the pause lasts its time. Each key is typed once
// the pause has read the one before, so that an Esc and a key typed 150 ms
// after it arrive apart however late either thread runs; the pause is long,
// so that the reads are seen while it lasts.
TEST_F(TerminalOnPipe, KeysTypedDuringAPauseWaitAndAreReadByWhenTheyCame) {
    const pid_t sleeper = thread_id();
    std::atomic<bool> pause_over{false};
    bool read_in_pause[2] = {false, false};
    const auto start = Clock::now();
    std::thread typist([&] {
        write_all(in.w, "\x1b");
        read_in_pause[0] = wait_read(in.r, sleeper) && !pause_over;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        write_all(in.w, "P");
        read_in_pause[1] = wait_read(in.r, sleeper) && !pause_over;
    });
    t.sleep(3000);
    pause_over = true;
    EXPECT_GE(ms_since(start), 3000) << "the keys did not cut the pause short";
    typist.join();
    EXPECT_TRUE(read_in_pause[0]) << "the Esc was read during the pause";
    EXPECT_TRUE(read_in_pause[1]) << "the P was read during the pause";
    EXPECT_EQ(keys_until_timeout(t), (std::vector<int>{27, 'P'})) << "Esc and a key 150 ms later are two keys";
}

TEST_F(TerminalOnPipe, AToneTakesItsTimeAndKeysTypedDuringItWait) {
    const auto start = Clock::now();
    std::thread typist([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        write_all(in.w, "\x1b[B");
    });
    t.beep(440, 200);
    EXPECT_GE(ms_since(start), 200);
    typist.join();
    EXPECT_EQ(keys_until_timeout(t), (std::vector<int>{224, 80}));
}

// A flood that comes while the program pauses is read all the while: the
// first keys up to the bound are kept, in order, and the rest is dropped, so
// that the writer never waits for long (on a terminal, a Ctrl+C behind it
// gets in). Keys typed afterwards come as usual.
void expect_flood_dropped(Terminal& t, int fd, size_t flood_bytes) {
    // The writer gives up well within the test's own bound.
    const int give_up_ms = kHangMs / 2;
    std::atomic<size_t> written{0};
    std::thread typist([&] { written = write_within(fd, std::string(flood_bytes, 'w'), give_up_ms); });
    const auto start = Clock::now();
    t.sleep(3000);
    const long long slept = ms_since(start);
    EXPECT_EQ(written.load(), flood_bytes) << "the writer still waits after the pause";
    typist.join();
    ASSERT_EQ(written.load(), flood_bytes) << "the writer gave up after " << give_up_ms << " ms: the flood was not read";
    EXPECT_GE(slept, 3000);
    EXPECT_EQ(t.input_held(), console::InputCore::kMaxHeld);
    const std::vector<int> kept = keys_until_timeout(t);
    EXPECT_EQ(kept, std::vector<int>(console::InputCore::kMaxHeld, 'w'));
    write_all(fd, "abc");
    EXPECT_EQ(keys_until_timeout(t), (std::vector<int>{'a', 'b', 'c'})) << "the keys after the flood";
}

TEST_F(TerminalOnPipe, AFloodDuringAPauseIsReadAndWhatPassesTheBoundIsDropped) {
    expect_flood_dropped(t, in.w, 2'000'000);
}

// While the program takes keys, what waits is read no faster than it takes
// them: a paste into a word read, 60 lines of 1000 letters, is kept whole.
TEST_F(TerminalOnPipe, APasteIntoWordReadsIsKeptWhole) {
    std::string paste;
    for (int i = 0; i < 60; ++i) paste += std::string(999, static_cast<char>('a' + i % 26)) + "!\r";
    std::atomic<bool> reading{true};
    std::thread screen([&] {
        while (reading) read_until_quiet(out.r, 10);
    });
    std::thread typist([&] { write_within(in.w, paste); });
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < 60 && t.read_line(line)) lines.push_back(line);
    typist.join();
    reading = false;
    screen.join();
    ASSERT_EQ(lines.size(), 60u);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(lines[i], std::string(999, static_cast<char>('a' + i % 26)) + "!") << "line " << i;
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

TEST_F(TerminalOnPipe, PipedLinesAreEditedLikeTypedOnesAndKeepNoControlBytes) {
    write_all(in.w, "ab\x7f" "c\x1b[D\x1b[Dx\x01\x1b[Z\ty\r" "\x1bq\r" "Zo\xC3\xAB\r");
    in.close_write();
    std::vector<std::string> lines;
    std::string line;
    while (t.read_line(line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"xyac", "", "Zo\xFF\xC3\xAB"})) << "Alt+q is no key";
}

TEST_F(TerminalOnPipe, WordsStayForLaterWordReadsAndKeyReadsNeverSeeThem) {
    std::istream cin(t.input());
    write_all(in.w, "wfirst second\rz");
    ASSERT_EQ(t.wait_key(2000), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'w');
    std::string word;
    cin >> word;
    EXPECT_EQ(word, "first");
    ASSERT_EQ(t.wait_key(2000), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'z');
    cin >> word;
    EXPECT_EQ(word, "second");
}

// As the console did: a key read that took an arrow's first code leaves the
// second for the next key read, and a word read in between does not take it.
TEST_F(TerminalOnPipe, TheSecondCodeOfAKeyWaitsForTheNextKeyReadAcrossAWordRead) {
    std::istream cin(t.input());
    write_all(in.w, "\x1b[Bname\r\nq");
    ASSERT_EQ(t.wait_key(2000), Wait::Key);
    EXPECT_EQ(t.pop_key(), 224);
    std::string word;
    cin >> word;
    EXPECT_EQ(word, "name");
    EXPECT_EQ(keys_until_timeout(t), (std::vector<int>{80, 'q'})) << "the LF of the CR LF is no key";

    write_all(in.w, "\r\nx\r");
    ASSERT_EQ(t.wait_key(2000), Wait::Key);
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
    void TearDown() override { EXPECT_FALSE(watchdog.fired()) << "still running after " << kHangMs << " ms"; }
    Pty pty;
    Terminal t;
    Watchdog watchdog{kHangMs, [this] { hang_up(pty.master); }};
};

TEST_F(TerminalOnPty, AFloodDuringAPauseIsReadAndWhatPassesTheBoundIsDropped) {
    expect_flood_dropped(t, pty.master, 500'000);
}

TEST_F(TerminalOnPty, TypedAheadWordsAreEditableAndKeptForLaterReadsInRawMode) {
    const termios raw = pty.modes();
    std::istream cin(t.input());
    pty.type("bob alx\x7fice\rq");
    std::string first, second;
    cin >> first;
    EXPECT_EQ(first, "bob");
    EXPECT_NE(read_until_containing(pty.master, "bob al").find("bob al"), std::string::npos) << "echoed";
    ASSERT_EQ(t.wait_key(2000), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'q');
    cin >> second;
    EXPECT_EQ(second, "alice");
    EXPECT_TRUE(same_modes(pty.modes(), raw)) << "a word read needs no other mode";
}

TEST_F(TerminalOnPty, ALineIsFinishedByWhatIsTypedWhileItWaits) {
    pty.type("ab\x1b[Dc");
    std::string line;
    std::thread reader([&] { t.read_line(line); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pty.type("\x1b[F\x7f" "d\r");
    reader.join();
    EXPECT_EQ(line, "acd") << "the arrow moved the cursor; End and Backspace took the b";
    EXPECT_FALSE(pty.modes().c_lflag & ICANON);
}

TEST_F(TerminalOnPty, CtrlDOnAnEmptyLineGivesUpTheLineButKeysStillCome) {
    std::string line;
    bool ok = true;
    std::thread reader([&] { ok = t.read_line(line); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    pty.type("\x04");
    reader.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(ends_seen, 0);
    pty.type("x");
    ASSERT_EQ(t.wait_key(5000), Wait::Key);
    EXPECT_EQ(t.pop_key(), 'x');

    pty.type("y\x04z\r");
    ASSERT_TRUE(t.read_line(line)) << "Ctrl+D on a line that holds something does nothing";
    EXPECT_EQ(line, "yz");
}

TEST_F(TerminalOnPty, AHungUpTerminalEndsLineAndKeyReads) {
    std::string line;
    bool ok = true;
    std::thread reader([&] { ok = t.read_line(line); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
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
        EXPECT_LT(ms_since(start), 5000) << name << ": ended, not waiting";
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
    EXPECT_EQ(r.out, "\x1b[0;93;40mbye\x1b[0m");
}

}  // namespace
