// The input core on its own: bytes with the times they arrived in, keys and
// codes out, whenever the program looks. Times are given, not measured, so
// nothing here depends on how fast the machine is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input_core.h"
#include "key_cases.h"

namespace {

using console::InputCore;
using console::Time;
using key_cases::kKeyCases;
using std::chrono::milliseconds;

// Bytes that arrive together, at a moment in milliseconds.
struct Piece {
    std::string bytes;
    double at_ms;
};

Time at(double ms) { return Time(static_cast<long long>(ms * 1000)); }

// The codes key reads get when the pieces arrive in order. The program looks
// just before each piece comes and takes every code decided by then, and
// once more at `look_ms`, long after the last; a piece is handed over as a
// catch-up hands it, as much at a time as there is room for, the program
// taking the codes as they come.
std::vector<int> codes_of(const std::vector<Piece>& pieces, double look_ms = 10'000) {
    InputCore core;
    std::vector<int> codes;
    const auto take = [&] {
        while (core.code_waiting()) codes.push_back(core.take_code());
    };
    const auto look = [&](Time now) {
        core.settle(now);
        take();
    };
    for (const Piece& p : pieces) {
        look(at(p.at_ms) - Time(1));
        for (size_t from = 0; from < p.bytes.size();) {
            const size_t n = std::min(core.room(), p.bytes.size() - from);
            core.arrive(p.bytes.substr(from, n), at(p.at_ms));
            from += n;
            take();
        }
    }
    look(at(look_ms));
    return codes;
}

std::vector<int> with_z(std::vector<int> codes) {
    codes.push_back('z');
    return codes;
}

TEST(InputCore, EveryKeyArrivingTogetherGivesItsCodesAndNoMore) {
    for (const auto& c : kKeyCases)
        EXPECT_EQ(codes_of({{c.bytes + "z", 0}}), with_z(c.codes)) << c.name;
}

// A terminal may hand a key's bytes over in pieces: pieces less than 25 ms
// apart are one key, however late the program looks at them.
TEST(InputCore, AKeyCutAnywhereIsOneKeyWhileItsPiecesComeWithin25Ms) {
    for (const auto& c : kKeyCases) {
        const std::string bytes = c.bytes + "z";
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            for (double gap : {0.0, 1.0, 24.9}) {
                EXPECT_EQ(codes_of({{bytes.substr(0, cut), 100}, {bytes.substr(cut), 100 + gap}}), with_z(c.codes))
                    << c.name << ", cut after byte " << cut << ", " << gap << " ms apart";
                EXPECT_EQ(codes_of({{bytes.substr(0, cut), 100}, {bytes.substr(cut), 100 + gap}}, 100 + gap),
                          with_z(c.codes))
                    << c.name << ", cut after byte " << cut << ", looked at as the rest came";
            }
        }
        // A byte at a time, each 20 ms after the one before: 20 ms per byte
        // makes a long sequence last far longer than 25 ms, and it is still one.
        std::vector<Piece> bytewise;
        for (size_t i = 0; i < bytes.size(); ++i) bytewise.push_back({bytes.substr(i, 1), 20.0 * static_cast<double>(i)});
        EXPECT_EQ(codes_of(bytewise), with_z(c.codes)) << c.name << ", a byte every 20 ms";
    }
}

// Pieces 25 ms or more apart are apart (250 ms inside a terminal string):
// what came first means what it means alone, and what follows is read afresh.
TEST(InputCore, PiecesAQuarterOfATenthOfASecondApartAreReadApart) {
    struct Case {
        const char* name;
        Piece first, second;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"Esc, then [A: the Esc key and two letters", {"\x1b", 0}, {"[A", 25}, {27, '[', 'A'}},
        {"Esc, then a key 150 ms later", {"\x1b", 0}, {"x", 150}, {27, 'x'}},
        {"Esc pressed twice, then [A", {"\x1b\x1b", 0}, {"[A", 30}, {27, 27, '[', 'A'}},
        {"a CSI cut after its bracket is no key", {"\x1b[", 0}, {"A", 40}, {'A'}},
        {"Ctrl+Up cut in its parameters is no key", {"\x1b[1;5", 0}, {"A", 40}, {'A'}},
        {"F5 cut before its tilde", {"\x1b[1", 0}, {"5~", 40}, {'5', '~'}},
        {"an SS3 cut short is no key", {"\x1bO", 0}, {"P", 40}, {'P'}},
        {"the Linux console's F1 cut short", {"\x1b[[", 0}, {"A", 40}, {'A'}},
        {"a mouse report cut short", {"\x1b[M ", 0}, {"!!", 40}, {'!', '!'}},
        {"a letter cut short", {"\xC3", 0}, {"\xA9", 40}, {'?', '?'}},
        {"a title's pieces 40 ms apart are one string", {"\x1b]0;ti", 0}, {"tle\x07", 40}, {}},
        {"a title cut by a pause of 260 ms is dropped", {"\x1b]0;ti", 0}, {"tle\x07", 260}, {'t', 'l', 'e', 7}},
        {"Alt+] typed by hand, a key 25 ms later", {"\x1b]", 0}, {"x", 25}, {'x'}},
        {"Alt+] typed by hand, a key 260 ms later", {"\x1b]", 0}, {"x", 260}, {'x'}},
        {"Alt+P typed by hand, a key 100 ms later", {"\x1bP", 0}, {"x", 100}, {'x'}},
        {"a title whose body comes 24 ms after its opening", {"\x1b]", 0}, {"0;title\x07" "x", 24}, {'x'}},
        {"CR, then LF: two Enters", {"\r", 0}, {"\n", 25}, {13, 13}},
        {"CR, then LF within the gap: one", {"\r", 0}, {"\n", 24}, {13}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes_of({c.first, c.second}), c.codes) << c.name;
}

// Every key cut anywhere, its pieces 25 ms apart or more (250 ms inside a
// terminal string), reads as its first piece alone (the input paused there)
// and then its second read afresh.
TEST(InputCore, AKeyCutAnywhereWithAPauseReadsAsItsTwoPiecesApart) {
    for (const auto& c : kKeyCases) {
        const std::string bytes = c.bytes + "z";
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            const std::string head = bytes.substr(0, cut), tail = bytes.substr(cut);
            std::vector<int> apart = codes_of({{head, 0}});
            const std::vector<int> rest = codes_of({{tail, 0}});
            apart.insert(apart.end(), rest.begin(), rest.end());
            console::KeyDecoder d;
            for (unsigned char b : head) d.feed(b);
            const std::vector<double> gaps = d.in_string() ? std::vector<double>{260, 400} : std::vector<double>{25, 150};
            for (double gap : gaps)
                EXPECT_EQ(codes_of({{head, 0}, {tail, gap}}), apart)
                    << c.name << ", cut after byte " << cut << ", " << gap << " ms apart";
        }
    }
}

// The program was busy while a sequence's rest arrived: the rest counts from
// when it came, not from when the program took it.
TEST(InputCore, ASequenceWhoseRestCameWhileTheProgramWasBusyIsWhole) {
    InputCore core;
    core.arrive("\x1b", at(0));
    core.arrive("[1;5", at(10));
    core.arrive("C", at(30));
    core.settle(at(300));
    ASSERT_TRUE(core.code_waiting());
    EXPECT_EQ(core.take_code(), 224);
    EXPECT_EQ(core.take_code(), 116) << "Ctrl+Right";
    EXPECT_FALSE(core.code_waiting());
}

// A look that comes late finds the rest of a terminal string waiting: the
// string goes on, however long the look took, since the terminal may have
// sent it at once; only a look that found nothing for a quarter of a second
// ends it. The keys after the string come out as typed.
TEST(InputCore, AStringsRestFoundWaitingByALateLookIsNeverReadAsKeys) {
    for (const double late_ms : {30.0, 260.0, 2000.0}) {
        InputCore core;
        core.arrive("\x1b]0;a long ti", at(0));
        core.arrive("tle\x1b\\x", at(late_ms));
        core.settle(at(late_ms + 1000));
        std::vector<int> codes;
        while (core.code_waiting()) codes.push_back(core.take_code());
        EXPECT_EQ(codes, std::vector<int>{'x'}) << "the rest found " << late_ms << " ms later";
    }
    InputCore core;
    core.arrive("\x1b]0;ti", at(0));
    core.settle(at(250));
    core.arrive("tle\x07", at(251));
    std::vector<int> codes;
    while (core.code_waiting()) codes.push_back(core.take_code());
    EXPECT_EQ(codes, (std::vector<int>{'t', 'l', 'e', 7})) << "a look found nothing for 250 ms: the string ended";
}

TEST(InputCore, ALoneEscIsDecided25MsAfterItArrivedAndNotBefore) {
    InputCore core;
    EXPECT_EQ(core.next_decision(), console::kNever);
    core.arrive("a\x1b", at(100));
    EXPECT_EQ(core.next_decision(), at(125));
    ASSERT_TRUE(core.code_waiting());
    EXPECT_EQ(core.take_code(), 'a');
    core.settle(at(124.9));
    EXPECT_FALSE(core.code_waiting()) << "the rest of a sequence may still come";
    core.settle(at(125));
    ASSERT_TRUE(core.code_waiting());
    EXPECT_EQ(core.take_code(), 27);
    EXPECT_EQ(core.next_decision(), console::kNever);
}

TEST(InputCore, TerminalStringsGiveNothingAndWhatFollowsComesOutWhole) {
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<int> codes;
    };
    const std::string title_5000 = "\x1b]0;" + std::string(5000, 'a') + "\x07";
    const std::string title_100k = "\x1b]0;" + std::string(100'000, 'a') + "\x07";
    const std::string dcs_100k = "\x1bP" + std::string(100'000, 'q') + "\x1b\\";
    const std::string csi_200 = "\x1b[" + std::string(198, '1') + "m";
    const std::string csi_100k = "\x1b[" + std::string(100'000, ';') + "A";
    // A long string as a terminal hands it over: pieces of 4 KiB, each within
    // the gap of the one before.
    std::vector<Piece> title_in_pieces;
    const std::string title = title_100k + "z";
    for (size_t from = 0; from < title.size(); from += 4096)
        title_in_pieces.push_back({title.substr(from, 4096), static_cast<double>(from / 4096) * 20});
    const Case cases[] = {
        {"a title pasted into a word", {{"A\x1b]0;PWNED\x07" "B", 0}}, {'A', 'B'}},
        {"a title ended by ST, then an arrow", {{"\x1b]2;x\x1b\\\x1b[A", 0}}, {224, 72}},
        {"a DCS string, then a letter", {{"\x1bP1$r0m\x1b\\q", 0}}, {'q'}},
        {"a string that an Esc cuts short: the Esc begins a key", {{"\x1b]0;x\x1b[Bq", 0}}, {224, 80, 'q'}},
        {"a string in two pieces within the gap", {{"\x1b]0;ab", 0}, {"cd\x07q", 20}}, {'q'}},
        {"an unfinished string is dropped when the input pauses", {{"\x1b]0;never ended", 0}, {"q", 300}}, {'q'}},
        {"a string stalled for 200 ms is still one", {{"\x1b]0;ab", 0}, {"cd\x07q", 200}}, {'q'}},
        {"Alt+] typed by hand, then a word a key every 100 to 240 ms",
         {{"\x1b]", 0}, {"a", 100}, {"b", 340}, {"c", 480}, {"\r", 720}},
         {'a', 'b', 'c', 13}},
        {"an unfinished string is dropped at the end of input", {{"\x1b_abc", 0}}, {}},
        {"a title of 5000 bytes", {{"A" + title_5000 + "z", 0}}, {'A', 'z'}},
        {"a title of 100 KB", {{title_100k + "z", 0}}, {'z'}},
        {"a title of 100 KB in pieces of 4 KiB 20 ms apart", title_in_pieces, {'z'}},
        {"a DCS string of 100 KB", {{dcs_100k + "z", 0}}, {'z'}},
        {"a control sequence of 200 bytes", {{csi_200 + "z", 0}}, {'z'}},
        {"a control sequence of 100 KB", {{csi_100k + "z", 0}}, {'z'}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes_of(c.pieces), c.codes) << c.name;
}

// As the console did: a key read that took an arrow's first code leaves the
// second for the next key read; a word read in between does not see it.
TEST(InputCore, TheSecondCodeOfAKeyWaitsForTheNextKeyReadAndWordReadsTakeWholeKeys) {
    InputCore core;
    core.arrive("\x1b[Bab", at(0));
    EXPECT_EQ(core.take_code(), 224);
    EXPECT_TRUE(core.second_code_waiting());
    ASSERT_TRUE(core.key_waiting());
    const console::Key a = core.take_key();
    EXPECT_EQ(a.text, U'a');
    EXPECT_EQ(core.take_code(), 80);
    EXPECT_EQ(core.take_code(), 'b');
    EXPECT_FALSE(core.code_waiting());
    EXPECT_FALSE(core.key_waiting());
}

TEST(InputCore, TheEndOfInputDecidesWhatIsHeldAndThenNothingMoreComes) {
    InputCore core;
    core.arrive("k\x1b", at(0));
    EXPECT_FALSE(core.out_of_codes());
    core.end(at(1));
    EXPECT_TRUE(core.has_ended());
    EXPECT_EQ(core.room(), 0u) << "nothing more is taken in";
    EXPECT_EQ(core.take_code(), 'k');
    EXPECT_FALSE(core.out_of_codes());
    EXPECT_EQ(core.take_code(), 27) << "an Esc at the end is the Esc key at once";
    EXPECT_TRUE(core.out_of_codes());
    EXPECT_TRUE(core.out_of_keys());
    core.arrive("late", at(2));
    EXPECT_FALSE(core.code_waiting()) << "what comes after the end is not input";
}

// Whoever reads input while the program takes keys hands over no more than
// room() bytes: whatever those bytes are, no key is dropped, and what is
// held stays within its bound.
TEST(InputCore, BytesWithinTheRoomGiveEveryKeyAndStayWithinTheBound) {
    const std::string fills[] = {"x", "\x1b[A", "\x1b\x1b", "\xC3", "\x1b", "\r\n", "\x1b[1;5D", "\x1b]0;t\x07" "a"};
    for (const std::string& fill : fills) {
        const std::string name = "fill " + std::to_string(&fill - fills);
        InputCore core;
        console::KeyDecoder unbounded;  // the same bytes, with the same pauses
        Time now(0);
        size_t most = 0, taken = 0, given = 0;
        for (int round = 0; round < 3000; ++round) {
            std::string bytes;
            while (bytes.size() + fill.size() <= core.room()) bytes += fill;
            if (bytes.empty()) bytes = fill.substr(0, core.room());
            if (round % 3 == 1) unbounded.pause();  // as arrive() after the 30 ms below
            core.arrive(bytes, now);
            for (unsigned char b : bytes) unbounded.feed(b);
            now += milliseconds(round % 3 == 0 ? 30 : 1);
            core.settle(now);
            if (round % 3 == 0) unbounded.pause();
            most = std::max(most, core.held());
            if (round % 2 == 0)
                while (core.key_waiting()) core.take_key(), ++taken;
        }
        while (core.key_waiting()) core.take_key(), ++taken;
        while (unbounded.has_key()) unbounded.pop(), ++given;
        EXPECT_LE(most, InputCore::kMaxHeld) << name;
        if (fill.size() == 1) {
            EXPECT_GE(most, InputCore::kMaxHeld - 2) << name << ": the bound is reached";
        }
        EXPECT_EQ(taken, given) << name << ": no key was dropped";
    }
}

// A flood while the program pauses: bytes arrive whatever the room, the first
// kMaxHeld keys are kept in order and the rest dropped; keys taken make room
// for keys that come later.
TEST(InputCore, AFloodKeepsTheFirstKeysUpToTheBoundAndDropsTheRest) {
    InputCore core;
    std::string flood;
    for (int i = 0; i < 20'000; ++i) flood += static_cast<char>('a' + i % 26);
    // As a terminal reads a flood during a pause: 4 KiB at a time, 1 ms apart.
    for (size_t from = 0; from < flood.size(); from += 4096)
        core.arrive(flood.substr(from, 4096), at(static_cast<double>(from / 4096)));
    core.settle(at(2000));
    EXPECT_EQ(core.held(), InputCore::kMaxHeld);
    EXPECT_EQ(core.room(), 0u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(core.take_code(), 'a' + static_cast<int>(i)) << "kept in order";
    EXPECT_EQ(core.held(), InputCore::kMaxHeld - 5);

    core.arrive("\r\r\r\r\r\r\r\r\r\r", at(2100));  // ten Enters: five fit
    std::vector<int> codes;
    while (core.code_waiting()) codes.push_back(core.take_code());
    std::vector<int> expected;
    for (size_t i = 5; i < InputCore::kMaxHeld; ++i) expected.push_back('a' + static_cast<int>(i % 26));
    for (int i = 0; i < 5; ++i) expected.push_back(13);
    EXPECT_EQ(codes, expected);

    core.arrive("q", at(2200));
    ASSERT_TRUE(core.code_waiting()) << "an empty core takes keys again";
    EXPECT_EQ(core.take_code(), 'q');
}

// A key of two codes whose first code was taken holds its second: it counts
// against the bound, and it is not what is dropped.
TEST(InputCore, ASecondCodeWaitingCountsAgainstTheBoundAndIsKept) {
    InputCore core;
    core.arrive("\x1b[B", at(0));
    EXPECT_EQ(core.take_code(), 224);
    core.arrive(std::string(100, 'x'), at(1));
    EXPECT_EQ(core.held(), InputCore::kMaxHeld);
    EXPECT_EQ(core.take_code(), 80);
    for (size_t i = 1; i < InputCore::kMaxHeld; ++i) EXPECT_EQ(core.take_code(), 'x');
    EXPECT_FALSE(core.code_waiting());
}

// What the bound cuts is decoded all the same: a sequence or a string begun
// in what is dropped is still one when its rest comes, and none of its
// bytes turns into keys.
TEST(InputCore, ASequenceOrStringCutAtTheBoundStaysOne) {
    struct Case {
        const char* name;
        std::string beyond;  // arrives when the core is full
        std::string rest;    // arrives 10 ms later, when there is room again
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"an arrow whose head is dropped: its tail is still the arrow", "\x1b[", "B", {224, 80}},
        {"a title begun beyond the bound", "\x1b]0;" + std::string(5000, 't'), "itle\x07q", {'q'}},
        {"a DCS string and its ST cut between Esc and backslash", "\x1bPdata\x1b", "\\q", {'q'}},
        {"a long control sequence", "\x1b[" + std::string(300, '9'), ";5Aq", {'q'}},
        {"a letter cut in two", "\xC5", "\x82", {'?'}},
        {"keys beyond the bound, then a key", "xyz\x1b[A", "q", {'q'}},
    };
    for (const Case& c : cases) {
        InputCore core;
        core.arrive(std::string(InputCore::kMaxHeld, 'k'), at(0));
        core.arrive(c.beyond, at(1));
        for (size_t i = 0; i < InputCore::kMaxHeld; ++i) ASSERT_EQ(core.take_code(), 'k') << c.name;
        core.arrive(c.rest, at(11));
        core.settle(at(100));
        std::vector<int> codes;
        while (core.code_waiting()) codes.push_back(core.take_code());
        EXPECT_EQ(codes, c.codes) << c.name;
    }
}

}  // namespace
