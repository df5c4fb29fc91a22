// The terminal back end's input: every key's bytes to its codes, however the
// reads cut them; key tests that wait without spinning; word reads with
// editing and typed-ahead text; and the end of input.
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

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<int> codes;
};

// Every key the console knew, in the forms terminals send, and sequences
// that are no console key. Each case is followed by a 'z' (122), which must
// come out whole: a sequence takes its own bytes and no more.
const std::vector<KeyCase> kKeyCases = {
    {"Up", "\x1b[A", {224, 72}},
    {"Down", "\x1b[B", {224, 80}},
    {"Right", "\x1b[C", {224, 77}},
    {"Left", "\x1b[D", {224, 75}},
    {"Up, application mode", "\x1bOA", {224, 72}},
    {"Down, application mode", "\x1bOB", {224, 80}},
    {"Right, application mode", "\x1bOC", {224, 77}},
    {"Left, application mode", "\x1bOD", {224, 75}},
    {"Up with modifier 1 (none)", "\x1b[1;1A", {224, 72}},
    {"Home", "\x1b[H", {224, 71}},
    {"Home, application mode", "\x1bOH", {224, 71}},
    {"Home, VT220", "\x1b[1~", {224, 71}},
    {"Home, rxvt", "\x1b[7~", {224, 71}},
    {"End", "\x1b[F", {224, 79}},
    {"End, application mode", "\x1bOF", {224, 79}},
    {"End, VT220", "\x1b[4~", {224, 79}},
    {"End, rxvt", "\x1b[8~", {224, 79}},
    {"Page Up", "\x1b[5~", {224, 73}},
    {"Page Down", "\x1b[6~", {224, 81}},
    {"Insert", "\x1b[2~", {224, 82}},
    {"Delete", "\x1b[3~", {224, 83}},
    {"F1", "\x1bOP", {0, 59}},
    {"F2", "\x1bOQ", {0, 60}},
    {"F3", "\x1bOR", {0, 61}},
    {"F4", "\x1bOS", {0, 62}},
    {"F1, VT220", "\x1b[11~", {0, 59}},
    {"F2, VT220", "\x1b[12~", {0, 60}},
    {"F3, VT220", "\x1b[13~", {0, 61}},
    {"F4, VT220", "\x1b[14~", {0, 62}},
    {"F1, CSI form", "\x1b[P", {0, 59}},
    {"F4, CSI form", "\x1b[S", {0, 62}},
    {"F1, Linux console", "\x1b[[A", {0, 59}},
    {"F5, Linux console", "\x1b[[E", {0, 63}},
    {"F5", "\x1b[15~", {0, 63}},
    {"F6", "\x1b[17~", {0, 64}},
    {"F7", "\x1b[18~", {0, 65}},
    {"F8", "\x1b[19~", {0, 66}},
    {"F9", "\x1b[20~", {0, 67}},
    {"F10", "\x1b[21~", {0, 68}},
    {"F11", "\x1b[23~", {224, 133}},
    {"F12", "\x1b[24~", {224, 134}},
    {"Ctrl+Up", "\x1b[1;5A", {224, 141}},
    {"Ctrl+Down", "\x1b[1;5B", {224, 145}},
    {"Ctrl+Right", "\x1b[1;5C", {224, 116}},
    {"Ctrl+Left", "\x1b[1;5D", {224, 115}},
    {"Ctrl+Up, rxvt", "\x1bOa", {224, 141}},
    {"Ctrl+Left, rxvt", "\x1bOd", {224, 115}},
    {"keypad Enter", "\x1bOM", {13}},
    {"keypad 0", "\x1bOp", {48}},
    {"keypad 9", "\x1bOy", {57}},
    {"keypad minus", "\x1bOm", {45}},
    {"Enter as CR", "\r", {13}},
    {"Enter as LF", "\n", {13}},
    {"CR LF is one Enter", "\r\n", {13}},
    {"LF LF is two", "\n\n", {13, 13}},
    {"LF after another key is an Enter", "\ra\n", {13, 97, 13}},
    {"a letter", "a", {97}},
    {"capital H is 72 too", "H", {72}},
    {"space", " ", {32}},
    {"Tab", "\t", {9}},
    {"Backspace", "\x7f", {127}},
    {"Ctrl+A", "\x01", {1}},
    {"Ctrl+D", "\x04", {4}},
    {"e acute", "\xC3\xA9", {130}},
    {"e with diaeresis", "\xC3\xAB", {137}},
    {"u with diaeresis", "\xC3\xBC", {129}},
    {"sharp s", "\xC3\x9F", {225}},
    {"n with acute: not in the code page", "\xC5\x84", {'?'}},
    {"n with tilde", "\xC3\xB1", {164}},
    {"full block", "\xE2\x96\x88", {219}},
    {"l with stroke: not in the code page", "\xC5\x82", {'?'}},
    {"euro sign", "\xE2\x82\xAC", {'?'}},
    {"an emoji", "\xF0\x9F\x98\x80", {'?'}},
    {"a byte no character begins with", "\xFF", {'?'}},
    {"a stray continuation byte", "\x80", {'?'}},
    {"an overlong encoding", "\xE0\x80\xAF", {'?'}},
    {"a character cut short by ASCII", "\xC3" "a", {'?', 97}},
    // No console key: nothing at all.
    {"Shift+Tab", "\x1b[Z", {}},
    {"Shift+Up", "\x1b[1;2A", {}},
    {"Alt+Right", "\x1b[1;3C", {}},
    {"Ctrl+Shift+Left", "\x1b[1;6D", {}},
    {"Ctrl+Home", "\x1b[1;5H", {}},
    {"Shift+F1", "\x1b[1;2P", {}},
    {"Shift+F1, application mode", "\x1bO2P", {}},
    {"Ctrl+Delete", "\x1b[3;5~", {}},
    {"Shift+F5", "\x1b[15;2~", {}},
    {"an unknown tilde key", "\x1b[99~", {}},
    {"focus in", "\x1b[I", {}},
    {"focus out", "\x1b[O", {}},
    {"paste start", "\x1b[200~", {}},
    {"paste end", "\x1b[201~", {}},
    {"mouse report, SGR form", "\x1b[<0;10;5M", {}},
    {"mouse release, SGR form", "\x1b[<0;10;5m", {}},
    {"mouse report, old form", "\x1b[M !!", {}},
    {"cursor position report", "\x1b[12;40R", {}},
    {"device attributes", "\x1b[?1;2c", {}},
    {"a key with many parameters", "\x1b[1;2;3A", {}},
    {"a parameter too large", "\x1b[99999999~", {}},
    {"Alt+x", "\x1bx", {}},
    {"Alt+[ followed by a letter", "\x1b[x", {}},
    {"Alt+Enter", "\x1b\r", {}},
    {"Alt+e acute", "\x1b\xC3\xA9", {}},
    {"Alt+Up, rxvt", "\x1b\x1b[A", {}},
    {"an unknown SS3 key", "\x1bOZ", {}},
    {"the Linux console's unknown bracket key", "\x1b[[Z", {}},
};

// Writes each piece in a read of its own (the terminal takes what has
// arrived before the next piece comes), then collects codes up to the 'z'.
std::vector<int> keys_of_pieces(Terminal& t, int in, const std::vector<std::string>& pieces) {
    std::vector<int> keys;
    for (const std::string& piece : pieces) {
        write_all(in, piece);
        while (t.wait_key(0) == Wait::Key) keys.push_back(t.pop_key());
    }
    while ((keys.empty() || keys.back() != 'z') && t.wait_key(500) == Wait::Key) keys.push_back(t.pop_key());
    return keys;
}

TEST_F(TerminalOnPipe, EveryKeysBytesGiveItsCodesHoweverTheReadsCutThem) {
    for (const KeyCase& c : kKeyCases) {
        std::vector<int> expected = c.codes;
        expected.push_back('z');
        const std::string bytes = c.bytes + "z";
        EXPECT_EQ(keys_of_pieces(t, in.w, {bytes}), expected) << c.name << ", in one read";
        for (size_t cut = 1; cut < bytes.size(); ++cut)
            EXPECT_EQ(keys_of_pieces(t, in.w, {bytes.substr(0, cut), bytes.substr(cut)}), expected)
                << c.name << ", cut after byte " << cut;
        std::vector<std::string> bytewise;
        for (char b : bytes) bytewise.emplace_back(1, b);
        EXPECT_EQ(keys_of_pieces(t, in.w, bytewise), expected) << c.name << ", a read per byte";
    }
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

// As the console did: a key read that took an arrow's first code leaves the
// second for the next key read, and a word read in between does not take it.
TEST_F(TerminalOnPipe, TheSecondCodeOfAKeyWaitsForTheNextKeyReadAcrossAWordRead) {
    std::istream cin(t.input());
    write_all(in.w, "\x1b[Bname\r");
    ASSERT_EQ(t.wait_key(100), Wait::Key);
    EXPECT_EQ(t.pop_key(), 224);
    std::string word;
    cin >> word;
    EXPECT_EQ(word, "name");
    write_all(in.w, "\nq");
    EXPECT_EQ(keys_until_timeout(t), (std::vector<int>{80, 'q'})) << "the LF of the CR LF is no key";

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

TEST_F(TerminalOnPty, TypedAheadWordsAreEditableAndKeptForLaterReadsInRawMode) {
    const termios raw = pty.modes();
    std::istream cin(t.input());
    pty.type("bob alx\x7fice\rq");
    std::string first, second;
    cin >> first;
    EXPECT_EQ(first, "bob");
    EXPECT_NE(read_until_quiet(pty.master, 50).find("bob al"), std::string::npos) << "echoed";
    ASSERT_EQ(t.wait_key(100), Wait::Key);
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
    ASSERT_EQ(t.wait_key(1000), Wait::Key);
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
    EXPECT_EQ(r.out, "\x1b[0;93;40mbye\x1b[0m");
}

}  // namespace
