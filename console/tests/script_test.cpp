// The scripted console, exercised through small programs that use the console
// calls and std::cin / std::cout the way the games do.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/screen_test.h"
#include "console/script.h"
#include "input_core.h"

namespace {

namespace cs = console::script;
using Kind = cs::Event::Kind;
using console::InputCore;
constexpr size_t kMaxHeld = InputCore::kMaxHeld;  // the bound both back ends share

// Takes everything before the last '/' in __FILE__, so fixture paths such as
// screens/script_box.txt resolve beside this source file. With no '/' at all, find_last_of gives
// npos and substr(0, npos) returns the whole name.
std::string source_dir() {
    const std::string file = __FILE__;
    return file.substr(0, file.find_last_of('/'));
}

// Keeps only KeyRead events, in event order, and returns their virtual-clock times in
// milliseconds; sleeps, tones, line reads and other events are skipped.
std::vector<long long> key_times(const cs::Result& r) {
    std::vector<long long> times;
    for (const auto& e : r.events)
        if (e.kind == Kind::KeyRead) times.push_back(e.at_ms);
    return times;
}

// Never returns by itself. The tests expect the run to stop it once the script is used up, with
// exited set, status 0 and end_of_input set. The int return type only matches the program type
// cs::run takes.
int read_keys_forever() {
    for (;;) console::getch();
}

// Reads a key whenever one is waiting, the way the games' animation loops do.
int poll_keys_forever() {
    // Every kbhit is a look on the virtual clock, so this loop lets time pass while nothing is
    // waiting, and a trailing idle keeps it running.
    for (;;)
        if (console::kbhit()) console::getch();
}

// Each case pairs a script with the key codes getch hands back. Extended keys come as two codes:
// 224 or 0, then a scan code, so "{up}" gives 224, 72. An Esc followed by more bytes within 24 ms
// is read as a sequence or as Alt with a key, which gives no key at all. An idle of 25 ms or more
// leaves the Esc as a lone 27, and the bytes after it become plain keys.
TEST(script_keys, BytesAndTokensDecodeToKeyCodes) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"plain bytes", "aZ 7", {'a', 'Z', ' ', '7'}},
        {"a character beyond ASCII is one code page byte", "\xC3\xB1", {0xA4}},
        {"a byte no character begins with", "\xa5", {'?'}},
        {"CR is Enter", "\r", {13}},
        {"LF is Enter", "\n", {13}},
        {"CR LF is one Enter", "\r\nx", {13, 'x'}},
        {"two LFs are two Enters", "\n\n", {13, 13}},
        {"two CRs are two Enters", "\r\r", {13, 13}},
        {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {224, 72, 224, 80, 224, 77, 224, 75}},
        {"SS3 arrows", "\x1bOA\x1bOD", {224, 72, 224, 75}},
        {"named arrows", "{up}{down}{left}{right}", {224, 72, 224, 80, 224, 75, 224, 77}},
        {"named Enter", "{enter}", {13}},
        {"CR then named Enter", "\r{enter}", {13, 13}},
        {"named Esc stays lone before [A", "{esc}[A", {27, '[', 'A'}},
        {"Esc at the end", "\x1b", {27}},
        {"Esc, a pause, a letter", "\x1b{idle 25}x", {27, 'x'}},
        {"Esc and a letter 5 ms apart are still Alt with it", "\x1b{idle 5}x", {}},
        {"Esc and a letter at once are Alt with it: no key", "\x1bxy", {'y'}},
        {"Alt with an arrow is no key", "\x1b\x1b[Ay", {'y'}},
        {"a sequence of no key", "\x1b[xy", {'y'}},
        {"F1 and Home as the terminal reads them", "\x1bOP\x1b[H", {0, 59, 224, 71}},
        {"an idle of 25 ms splits an escape sequence", "\x1b{idle 25}[A", {27, '[', 'A'}},
        {"a shorter idle does not", "\x1b{idle 24}[A", {224, 72}},
        {"a terminal's string gives nothing", "a\x1b]0;title\x07" "b", {'a', 'b'}},
        {"escaped brace", "a{{b", {'a', '{', 'b'}},
        {"lone closing brace", "}", {'}'}},
        {"idle only delays", "{idle 10}a{idle 0}b", {'a', 'b'}},
        {"empty script", "", {}},
    };
    // Each case is a separate run, and read_keys_forever is still in getch when the script runs
    // out. So every case must end through end of input with status 0 and never be reported hung.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = cs::run(read_keys_forever, c.script);
        EXPECT_EQ(r.keys(), c.keys);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.end_of_input);
        EXPECT_FALSE(r.hung);
    }
}

// Each script holds one bad token: an unknown name, an idle with no number, a non-digit or
// negative count, or a trailing space. Others are a capitalised name, an unclosed brace, or empty
// braces. The test expects run to throw std::invalid_argument for each one.
TEST(script_keys, MalformedTokensAreRejectedBeforeRunning) {
    for (const char* script : {"{foo}", "{idle}", "{idle x}", "{idle -5}", "{idle 5 }",
                               "a{Enter}", "{up", "{}"}) {
        EXPECT_THROW(cs::run(read_keys_forever, script), std::invalid_argument) << script;
    }
}

// One formatted cin read of two words, then one getch, so the scripts show how line input and key
// input share one stream in order. The '|' separators make the exact words and the key code
// visible on the screen, for example 120 for 'x'.
int two_words_then_a_key() {
    std::string first, second;
    std::cin >> first >> second;
    const int key = console::getch();
    std::cout << first << '|' << second << '|' << key;
    return 0;
}

// lines() holds each line the word read took, without its terminator. The expected screen starts
// with those lines as echoed, then the program's own output.
TEST(script_lines, WordReadsShareTheStreamWithKeys) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> lines;
        std::string screen;
    };
    const Case cases[] = {
        // The second word comes from the line already read; the key after it
        // is the next one in the script, not the rest of that line.
        // Each line typed stays on the screen, as a terminal shows it.
        {"two words on one line", "bob alice\nx", {"bob alice"}, "bob alice\nbob|alice|120"},
        {"rest of the line is not keys", "bob alice extra\nx", {"bob alice extra"},
         "bob alice extra\nbob|alice|120"},
        {"CR LF ends a line once", "bob\r\nalice\nx", {"bob", "alice"}, "bob\nalice\nbob|alice|120"},
        {"CR ends a line", "bob\ralice\rx", {"bob", "alice"}, "bob\nalice\nbob|alice|120"},
        {"tokens inside lines", "{idle 300}bob{enter}alice{idle 200}\n{up}",
         {"bob", "alice"}, "bob\nalice\nbob|alice|224"},
        {"blank line before the words", "\nbob alice\nx", {"", "bob alice"},
         "\nbob alice\nbob|alice|120"},
        // Lines are edited as on a terminal, and keep no control byte.
        {"edited with Backspace and arrows", "bx\x7fob alce{left}{left}i\x01\nx", {"bob alice"},
         "bob alice\nbob|alice|120"},
        {"letters beyond ASCII come back as typed", "Zo\xC3\xAB Jos\xC3\xA9\nx",
         {"Zo\xFF\xC3\xAB Jos\xFF\xC3\xA9"}, "Zoë José\nZoë|José|120"},
        {"a title pasted into a line leaves nothing", "A\x1b]0;PWNED\x07" "B C\nx", {"AB C"}, "AB C\nAB|C|120"},
    };
    // The program returns after its single key, before the script runs out. So every case ends
    // with end_of_input false, and exactly one key is recorded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = cs::run(two_words_then_a_key, c.script);
        EXPECT_EQ(r.lines(), c.lines);
        EXPECT_EQ(r.screen(), c.screen);
        EXPECT_EQ(r.keys().size(), 1u);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.end_of_input);
    }
}

// The Esc is followed by a 30 ms idle, which is past the 25 ms split. So getch returns a lone 27,
// and "bob\n" goes whole to the word read rather than into an escape sequence.
TEST(script_lines, KeyReadsTakeOnlyTheirOwnBytesBeforeAWordRead) {
    const auto r = cs::run(
        []() -> int {
            const int key = console::getch();
            std::string word;
            std::cin >> word;
            std::cout << key << '|' << word;
            return 0;
        },
        "\x1b{idle 30}bob\n");
    EXPECT_EQ(r.keys(), (std::vector<int>{27}));
    EXPECT_EQ(r.lines(), (std::vector<std::string>{"bob"}));
    EXPECT_EQ(r.screen(), "bob\n27|bob");
}

TEST(script_lines, LineReadWaitsOutIdles) {
    // Trace: the first line ends at the {enter} after the 300 ms idle. The second waits out the
    // 200 ms idle before its "\n", so LineRead events fall at 300 and 500.
    const auto r = cs::run(two_words_then_a_key, "{idle 300}bob{enter}alice{idle 200}\n{up}");
    std::vector<long long> line_times;
    for (const auto& e : r.events)
        if (e.kind == Kind::LineRead) line_times.push_back(e.at_ms);
    EXPECT_EQ(line_times, (std::vector<long long>{300, 500}));

    // However long the wait inside a read, the program is still reading.
    cs::Options options;
    // The 500 ms idle inside the first line is longer than the 100 ms no-read limit. The wait
    // happens inside a word read, though, so the run is not counted as hung.
    options.input = "bob{idle 500}\nalice\nx";
    options.max_virtual_ms_without_read = 100;
    const auto slow = cs::run(two_words_then_a_key, options);
    EXPECT_FALSE(slow.hung);
    EXPECT_EQ(slow.screen(), "bob\nalice\nbob|alice|120");
}

// Counts how many looks find nothing before each key, then prints "count:key;". The screen then
// shows how many looks each arrival took under the terminal's wait rules.
int count_polls_per_key() {
    for (;;) {
        int polls = 0;
        while (!console::kbhit()) ++polls;
        std::cout << polls << ':' << console::getch() << ';';
    }
}

// The wait rules of the terminal, on the virtual clock: a look waits 10 ms;
// once a look found nothing and nothing was drawn since, looks last up to
// 250 ms; a key ends a look when it comes.
TEST(script_clock, KbhitSaysNoDuringAnIdleAndTimePasses) {
    const auto r = cs::run(count_polls_per_key, "{idle 250}a{idle 30}b");
    // For 'a': one 10 ms look finds nothing, then a longer look is ended at 250 ms when 'a'
    // arrives, hence "1:97;". The clock stops at 280, when 'b' is read and the script ends.
    EXPECT_EQ(r.screen(), "1:97;2:98;");
    EXPECT_EQ(key_times(r), (std::vector<long long>{250, 280}));
    EXPECT_TRUE(r.end_of_input);
    EXPECT_EQ(r.virtual_ms(), 280);
}

TEST(script_clock, GetchWaitsOutIdlesAndSleepsCountTowardsThem) {
    // Consecutive idles add up: 'a' is read at 1500, and 'b' at 1500 + 500 + 250 = 2250.
    const auto jumps = cs::run(read_keys_forever, "{idle 1500}a{idle 500}{idle 250}b");
    EXPECT_EQ(key_times(jumps), (std::vector<long long>{1500, 2250}));

    // Trace: the 100 ms sleep leaves 150 ms of the first idle, so getch returns 'a' at 250. The
    // next idle ends at 550, inside the 400 ms sleep, so 'b' is already waiting when getch is
    // called at 650.
    const auto slept = cs::run(
        []() -> int {
            console::sleep_ms(100);
            console::getch();  // the idle has 150 ms left
            console::sleep_ms(400);
            console::getch();  // the idle ended during the sleep
            return 0;
        },
        "{idle 250}a{idle 300}b");
    EXPECT_EQ(key_times(slept), (std::vector<long long>{250, 650}));
}

// An idle is a gap between arrivals, as a keyboard's: keys typed while the
// program pauses wait for it, and the pause takes its time whatever comes.
TEST(script_clock, IdlesAreGapsBetweenArrivalsAndPausesAreNeverCutShort) {
    // Trace: "\r" is read at 0. 'P' arrives at 200, Esc at 300 and 'q' at 450, all during the 1000
    // ms sleep, so all three are read at 1000. Esc and 'q' still count as two keys, because they
    // arrived 150 ms apart.
    const auto r = cs::run(
        []() -> int {
            console::getch();
            console::sleep_ms(1000);
            for (;;) console::getch();
        },
        "\r{idle 200}P{idle 100}\x1b{idle 150}q");
    EXPECT_EQ(r.keys(), (std::vector<int>{13, 'P', 27, 'q'})) << "Esc and a key 150 ms apart are two keys";
    EXPECT_EQ(key_times(r), (std::vector<long long>{0, 1000, 1000, 1000}));
}

// As the terminal's: keys that come while the program waits (a pause, a
// tone) with no room for them, or while it takes keys, are dropped past the
// bound of keys held, so that a flood stops acting soon after it stops; what
// comes while it reads a word waits for it.
TEST(script_bound, AFloodDuringAPauseKeepsTheFirstKeysAndDropsTheRest) {
    // Each key is followed by a 2000 ms pause, so keys arriving in the meantime pile up unread.
    const auto refuse_each_enter = []() -> int {
        for (;;) {
            console::getch();
            console::sleep_ms(2000);
        }
    };
    // The first Enter at 0 is read at once. The 20'000 Enters arriving at 10 ms come during the
    // first pause, so only kMaxHeld of them are kept. The 'q' comes 100 s later, after those have
    // all been taken.
    const auto r = cs::run(refuse_each_enter, "\r{idle 10}" + std::string(20'000, '\r') + "{idle 100000}q");
    std::vector<int> expected(1 + kMaxHeld, 13);
    expected.push_back('q');
    EXPECT_EQ(r.keys(), expected);
    EXPECT_TRUE(r.end_of_input);

    // The first tone runs from 0 to 500 and the second from 500 to 1000. The a's arrive at 100,
    // during the first tone, and fill the bound. The b's arrive at 600, during the second tone,
    // while the held a's still fill it, so every b is dropped.
    const auto during_tones = cs::run(
        []() -> int {
            console::beep(440, 500);
            console::beep(880, 500);
            for (;;) console::getch();
        },
        "{idle 100}" + std::string(100, 'a') + "{idle 500}" + std::string(100, 'b'));
    EXPECT_EQ(during_tones.keys(), std::vector<int>(kMaxHeld, 'a')) << "the b's came when there was no room";
}

TEST(script_bound, APasteWhereTheProgramTakesKeysKeepsTheBoundAndOneIntoAWordReadWaitsForIt) {
    // Even a program that reads keys without pause keeps only kMaxHeld of 5000 keys that arrive in
    // one instant. The 'y' 10 ms later is still taken.
    const auto r = cs::run(read_keys_forever, "{idle 10}" + std::string(5000, 'x') + "{idle 10}y");
    std::vector<int> expected(kMaxHeld, 'x');
    expected.push_back('y');
    EXPECT_EQ(r.keys(), expected);

    // Builds a 3000-letter word cycling through a to z, far longer than the bound. The test
    // expects lines() to hold it whole, so the bound of keys held does not cut a word read.
    std::string word;
    for (int i = 0; i < 3000; ++i) word += static_cast<char>('a' + i % 26);
    const auto pasted = cs::run(
        []() -> int {
            std::string w;
            std::cin >> w;
            std::cout << w.size() << ' ' << w.substr(2990);
            console::getch();
            return 0;
        },
        "{idle 10}" + word + "\r");
    EXPECT_EQ(pasted.lines(), std::vector<std::string>{word}) << "a paste into a word read is kept whole";
}

// A script's keys at time 0 are typed in step with the program: they wait
// for it however long it pauses or takes keys (a whole game typed ahead,
// say); once they are taken, what comes is read as the terminal reads it.
TEST(script_bound, KeysTypedBeforeTheProgramStartsWaitForItHoweverMany) {
    // The 100 Enters at time 0 wait for the program through 100 pauses of 2000 ms, ending at
    // 200000 ms. The x's arrive at 300000, while the program sits in getch after its last pause.
    // From then on the bound applies, so only kMaxHeld of them are kept.
    const auto r = cs::run(
        []() -> int {
            for (;;) {
                console::getch();
                console::sleep_ms(2000);
            }
        },
        std::string(100, '\r') + "{idle 300000}" + std::string(100, 'x'));
    // The x's come while the program waits for a key: the bound's worth of
    // them is what it holds then.
    std::vector<int> expected(100, 13);
    expected.insert(expected.end(), kMaxHeld, 'x');
    EXPECT_EQ(r.keys(), expected);

    // The same 5000 keys at time 0, read by a program with no pauses, are all taken, and so is the
    // 'y' after them.
    const auto taken_at_once = cs::run(read_keys_forever, std::string(5000, 'x') + "{idle 10}y");
    std::vector<int> all(5000, 'x');
    all.push_back('y');
    EXPECT_EQ(taken_at_once.keys(), all) << "by a program that takes each key at once";
}

TEST(script_clock, TrailingIdleKeepsTheProgramRunningBeforeEndOfInput) {
    // 'a' is read at once, then kbhit keeps looking through the 300 ms trailing idle. End of input
    // is reached only at 300 ms of virtual time.
    const auto r = cs::run(poll_keys_forever, "a{idle 300}");
    EXPECT_EQ(r.keys(), (std::vector<int>{'a'}));
    EXPECT_TRUE(r.end_of_input);
    EXPECT_EQ(r.virtual_ms(), 300);
}

// Sleeps and tones both move the clock by their length: 100 + 250 + 50 + 10 = 410. Each one starts
// where the previous ended: 0, 100, 350, 400.
TEST(script_clock, SleepsAndTonesAreRecordedAndAdvanceTheClock) {
    const auto r = cs::run(
        []() -> int {
            console::sleep_ms(100);
            console::beep(440, 250);
            console::sleep_ms(50);
            console::beep(880, 10);
            return 0;
        },
        "");
    EXPECT_EQ(r.sleeps(), (std::vector<int>{100, 50}));
    EXPECT_EQ(r.tones(), (std::vector<std::pair<int, int>>{{440, 250}, {880, 10}}));
    EXPECT_EQ(r.virtual_ms(), 410);
    std::vector<long long> starts;
    for (const auto& e : r.events)
        if (e.kind == Kind::Sleep || e.kind == Kind::Beep) starts.push_back(e.at_ms);
    EXPECT_EQ(starts, (std::vector<long long>{0, 100, 350, 400}));
    // The program returns before any read, so the empty script is never found used up.
    EXPECT_FALSE(r.end_of_input);
}

// console::now() is read at 0, 1500 and 2100 ms of virtual time. With whole seconds counted, 2100
// ms gives the start time plus 2.
int print_now_while_sleeping() {
    std::cout << console::now();
    console::sleep_ms(1500);
    std::cout << ' ' << console::now();
    console::sleep_ms(600);
    std::cout << ' ' << console::now();
    return 0;
}

TEST(script_clock, NowCountsWholeVirtualSecondsFromTheStartTime) {
    cs::Options options;
    options.start_time = 1000;
    EXPECT_EQ(cs::run(print_now_while_sleeping, options).screen(), "1000 1001 1002");
    // A run given only a script string uses a default start time, so the same program prints
    // 1700000000 and the two seconds after it.
    EXPECT_EQ(cs::run(print_now_while_sleeping, "").screen(),
              "1700000000 1700000001 1700000002");
}

int two_screens() {
    std::cout << "menu A";
    console::getch();
    console::clear();
    std::cout << "second";
    console::getch();
    std::cout << " more";
    console::getch();
    return 0;
}

// screen_at_key(n) is the screen as it stood when the n-th key was read, counting from 1. The
// program reads only three keys, so asking for a fourth throws std::out_of_range. screens() has
// one entry per screen that a clear ends plus the last one, and transcript() marks each clear as
// "{clear}".
TEST(script_screens, ScreensFollowClearsAndKeyReads) {
    const auto r = cs::run(two_screens, "xyz");
    EXPECT_EQ(r.screen_at_key(1), "menu A");
    EXPECT_EQ(r.screen_at_key(2), "second");
    EXPECT_EQ(r.screen_at_key(3), "second more");
    EXPECT_THROW(r.screen_at_key(4), std::out_of_range);
    EXPECT_EQ(r.screen(), "second more");
    EXPECT_EQ(r.screens(), (std::vector<std::string>{"menu A", "second more"}));
    EXPECT_EQ(r.transcript(), "menu A{clear}second more");
    EXPECT_EQ(r.clears(), 1);
}

// A word typed stays on the screen as the terminal shows it: recorded apart
// from what the program wrote, so a test can leave it out.
TEST(script_screens, TypedWordsAreShownAsTheTerminalShowsThem) {
    // The word's echo ends its line on the screen, so the program's next write starts on a new
    // line.
    const auto r = cs::run(
        []() -> int {
            std::cout << "name? ";
            std::string word;
            std::cin >> word;
            std::cout << "hello " << word;
            console::clear();
            std::cout << "next";
            return 0;
        },
        "Zo\xC3\xAB\r");
    EXPECT_EQ(r.screens(), (std::vector<std::string>{"name? Zoë\nhello Zoë", "next"}));
    // screens(false) leaves the echoed text out and keeps only what the program wrote.
    EXPECT_EQ(r.screens(false), (std::vector<std::string>{"name? hello Zoë", "next"}));
    std::vector<std::string> echoed;
    for (const auto& e : r.events)
        if (e.kind == Kind::Echo) echoed.push_back(e.text);
    // The Echo event holds the bytes in the same form lines() gives them, plus the "\n" that ended
    // the line.
    EXPECT_EQ(echoed, std::vector<std::string>{"Zo\xFF\xC3\xAB\n"});
}

TEST(script_screens, CodePageBytesBecomeGlyphsAcrossWrites) {
    const auto r = cs::run(
        []() -> int {
            std::cout << "\xDA\xC4\xC4\xBF\n\xB3";
            std::cout << '\xC5';  // the two bytes of a Polish letter, written apart
            std::cout << "\x82 \xB3\n\xC0\xC4\xC4\xD9\n";
            return 0;
        },
        "");
    // The expected screen is compared with the fixture file through EXPECT_SCREEN.
    EXPECT_SCREEN(r.screen(), source_dir() + "/screens/script_box.txt");
}

// The colour set before clear() stays in force after it: "B" is drawn with 14 until set_color(7).
int colours() {
    console::set_color(14);
    std::cout << "A";
    console::clear();
    std::cout << "B";
    console::set_color(7);
    std::cout << "C";
    console::getch();
    console::set_color(11);
    std::cout << "D";
    console::getch();
    console::clear();
    console::set_color(12);
    std::cout << "E";
    console::getch();
    return 0;
}

TEST(script_screens, ColouredScreensShowAttributesInline) {
    const auto r = cs::run(colours, "kkk");
    // A coloured screen marks each attribute as {cN} ahead of the text drawn with it. "A" does not
    // appear because the clear removed it, but its colour 14 still leads "B". screen_at_key gives
    // the same screen without the marks.
    EXPECT_EQ(r.colored_screen_at_key(1), "{c14}B{c7}C");
    EXPECT_EQ(r.colored_screen_at_key(2), "{c14}B{c7}C{c11}D");
    EXPECT_EQ(r.screen_at_key(2), "BCD");
    EXPECT_EQ(r.colored_screen(), "{c12}E");
}

// Each case breaks one limit. The first polls 'a' without reading it, past 1000 polls. The second
// sleeps with no read, past 60000 virtual ms. The third polls through an endless idle, past the
// same 60000 ms. Each run must end with a Hang event and status 86, keep the screen drawn before
// it, and stop the clock within 1000 ms of the limit.
TEST(script_run, ProgramsThatStopReadingAreReportedHung) {
    struct Case {
        const char* name;
        int (*program)();
        std::string script;
        long long max_polls;
        long long max_virtual_ms;
    };
    const Case cases[] = {
        {"polls while a key waits",
         []() -> int {
             std::cout << "x";
             for (;;) console::kbhit();
         },
         "a", 1000, 30LL * 60 * 1000},
        {"sleeps forever",
         []() -> int {
             std::cout << "x";
             for (;;) console::sleep_ms(1000);
         },
         "a", 2'000'000, 60'000},
        {"polls through an endless idle",
         []() -> int {
             std::cout << "x";
             for (;;) console::kbhit();
         },
         "{idle 100000000}a", 2'000'000, 60'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cs::Options options;
        options.input = c.script;
        options.max_idle_polls = c.max_polls;
        options.max_virtual_ms_without_read = c.max_virtual_ms;
        const auto r = cs::run(c.program, options);
        EXPECT_TRUE(r.hung);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 86);
        EXPECT_FALSE(r.end_of_input);
        ASSERT_FALSE(r.events.empty());
        EXPECT_EQ(r.events.back().kind, Kind::Hang);
        EXPECT_EQ(r.screen(), "x");
        EXPECT_LE(r.virtual_ms(), c.max_virtual_ms + 1000);
    }
}

// The program sleeps 50 ms between looks and reads the keys when they come. With default Options,
// a 600000 ms idle between its two keys is expected not to be counted as a hang.
TEST(script_run, PollingThroughALongIdleIsNotAHang) {
    const auto r = cs::run(
        []() -> int {
            for (;;) {
                if (console::kbhit()) console::getch();
                console::sleep_ms(50);
            }
        },
        "a{idle 600000}b");
    EXPECT_FALSE(r.hung);
    EXPECT_TRUE(r.end_of_input);
    EXPECT_EQ(r.keys(), (std::vector<int>{'a', 'b'}));
    EXPECT_GE(r.virtual_ms(), 600000);
}

TEST(script_run, CrashIsReportedWithEverythingBeforeIt) {
    // After the abort, the run still reports everything the program did before it: the key it
    // read, the tone, and both writes, including " crash" written just before the abort.
    const auto aborted = cs::run(
        []() -> int {
            std::cout << "before";
            console::getch();
            console::beep(100, 5);
            std::cout << " crash";
            std::abort();
        },
        "kq");
    EXPECT_FALSE(aborted.exited);
    EXPECT_EQ(aborted.signal, SIGABRT);
    EXPECT_EQ(aborted.keys(), (std::vector<int>{'k'}));
    EXPECT_EQ(aborted.tones().size(), 1u);
    EXPECT_EQ(aborted.screen(), "before crash");
    EXPECT_FALSE(aborted.end_of_input);

    // A write through a null pointer ends the run with SIGSEGV. The output written just before it
    // is kept.
    const auto faulted = cs::run(
        []() -> int {
            std::cout << "before";
            volatile int* nowhere = nullptr;
            *nowhere = 1;
            return 0;
        },
        "");
    EXPECT_EQ(faulted.screen(), "before");
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizer reports the fault and exits with an error status.
    EXPECT_TRUE(faulted.exited);
    EXPECT_NE(faulted.status, 0);
#else
    EXPECT_FALSE(faulted.exited);
    EXPECT_EQ(faulted.signal, SIGSEGV);
#endif
}

// The timeout leaves the child seconds to get as far as the loop: on a busy
// machine under ThreadSanitizer, 300 ms did not always see it write.
TEST(script_run, LoopWithoutConsoleCallsIsKilledAtTheTimeout) {
    // The loop never calls the console, so only the real-time limit can stop it. The run is then
    // killed with SIGKILL and reports timed_out.
    cs::Options options;
    options.real_timeout_ms = 2000;
    const auto r = cs::run(
        []() -> int {
            std::cout << "spinning";
            volatile unsigned long spins = 0;
            for (;;) spins = spins + 1;
        },
        options);
    EXPECT_TRUE(r.timed_out);
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_EQ(r.screen(), "spinning");
}

// A failed word read is the stream's end; the program decides to stop.
int echo_words_forever() {
    std::string word;
    for (;;) {
        // When the word read fails, the program calls console::end_of_input() to stop itself; the
        // test expects the run then to end with status 0 and an EndOfInput event.
        if (!(std::cin >> word)) console::end_of_input();
        std::cout << word << ';';
    }
}

TEST(script_run, EndOfInputEndsTheProgramWithStatusZero) {
    // Wherever the script runs out, at getch, at kbhit or at a word read, the run ends with status
    // 0 and its last event is EndOfInput. A final "thr" with no Enter is still taken as a word and
    // echoed.
    struct Case {
        const char* name;
        int (*program)();
        std::string script;
        std::string screen;
    };
    const Case cases[] = {
        {"at getch",
         []() -> int {
             for (;;) std::cout << console::getch() << ';';
         },
         "ab", "97;98;"},
        {"at kbhit",
         []() -> int {
             for (;;)
                 if (console::kbhit()) std::cout << console::getch() << ';';
         },
         "ab", "97;98;"},
        {"at a word read", echo_words_forever, "one two\nthree\n", "one two\none;two;three\nthree;"},
        {"at a line without its Enter, which is still a word", echo_words_forever, "one two\nthr",
         "one two\none;two;thr\nthr;"},
        {"at a key read after a failed word read",
         []() -> int {
             // Once the word read fails, a later getch also meets end of input, so "failed;" is
             // drawn before the run ends.
             std::string word;
             while (std::cin >> word) std::cout << word << ';';
             std::cout << "failed;";
             for (;;) console::getch();
         },
         "one\n", "one\none;failed;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = cs::run(c.program, c.script);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.end_of_input);
        ASSERT_FALSE(r.events.empty());
        EXPECT_EQ(r.events.back().kind, Kind::EndOfInput);
        EXPECT_EQ(r.screen(), c.screen);
    }
}

TEST(script_run, ExitStatusComesFromTheProgram) {
    // The program returns 7 and leaves the script unread, so the status is 7 and end_of_input
    // stays false.
    const auto returned = cs::run(
        []() -> int {
            console::open();
            std::cout << "ok";
            return 7;
        },
        "unread");
    EXPECT_TRUE(returned.exited);
    EXPECT_EQ(returned.status, 7);
    EXPECT_FALSE(returned.end_of_input);
    EXPECT_EQ(returned.screen(), "ok");

    // A std::exit status is reported the same way as a returned one.
    const auto exited = cs::run([]() -> int { std::exit(3); }, "");
    EXPECT_TRUE(exited.exited);
    EXPECT_EQ(exited.status, 3);
}

// Only the programs passed to cs::run change this counter.
int runs_so_far = 0;

// Both runs print "1" and the test's own counter is still 0 afterwards, so an increment made
// inside a run never reaches the test process or the next run.
TEST(script_run, EveryRunStartsFromTheInitialState) {
    const auto count_run = []() -> int {
        std::cout << ++runs_so_far;
        return 0;
    };
    EXPECT_EQ(cs::run(count_run, "").screen(), "1");
    EXPECT_EQ(cs::run(count_run, "").screen(), "1");
    EXPECT_EQ(runs_so_far, 0);
}

TEST(script_files, MissingFileThrowsNamingIt) {
    // read_file is expected to throw std::runtime_error for a missing file, with the path in its
    // message.
    try {
        cs::read_file("/nonexistent/screen.txt");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/screen.txt"), std::string::npos);
    }
}

// Sets WRITE_SCREENS (or unsets it, for nullptr) while it lives, and puts back
// what the test run had.
class WriteScreens {
public:
    // Saves the current value before changing it, so the destructor can put it back. A nullptr
    // value unsets the variable.
    explicit WriteScreens(const char* value) {
        if (const char* old = std::getenv("WRITE_SCREENS")) saved_ = old;
        if (value)
            setenv("WRITE_SCREENS", value, 1);
        else
            unsetenv("WRITE_SCREENS");
    }
    ~WriteScreens() {
        if (saved_)
            setenv("WRITE_SCREENS", saved_->c_str(), 1);
        else
            unsetenv("WRITE_SCREENS");
    }
    // Copying is deleted so that only one object puts the saved value back.
    WriteScreens(const WriteScreens&) = delete;
    WriteScreens& operator=(const WriteScreens&) = delete;

private:
    // Empty when WRITE_SCREENS was unset at construction, in which case the destructor unsets it
    // again.
    std::optional<std::string> saved_;
};

// The path lies under the test temporary directory with the process id appended. Any stale
// "<path>.actual" is removed first. A null text removes the fixture itself, so the test starts
// with no fixture file.
std::string scratch_fixture(const std::string& name, const char* text) {
    const std::string path = ::testing::TempDir() + name + "_" + std::to_string(getpid());
    std::remove((path + ".actual").c_str());
    if (text) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fputs(text, f);
            std::fclose(f);
        }
    } else {
        std::remove(path.c_str());
    }
    return path;
}

// Tells whether a file exists by trying to open it for reading.
bool exists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

TEST(script_files, SameScreenNamesTheFirstDifferentLine) {
    const WriteScreens unset(nullptr);
    const std::string path = scratch_fixture("same_screen", "one\ntwo \nthree\n");
    EXPECT_TRUE(cs::SameScreen("one\ntwo \nthree\n", path));

    const auto differs = cs::SameScreen("one\ntwo\nthree\n", path);
    ASSERT_FALSE(differs);
    const std::string message = differs.message();
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    EXPECT_NE(message.find("\"two \""), std::string::npos) << message;
    EXPECT_NE(message.find("\"two\""), std::string::npos) << message;
    EXPECT_NE(message.find("WRITE_SCREENS=1 writes the actual screen to " + path + ".actual"),
              std::string::npos)
        << message;

    const auto shorter = cs::SameScreen("one\ntwo \n", path);
    ASSERT_FALSE(shorter);
    EXPECT_NE(std::string(shorter.message()).find("line 3"), std::string::npos);

    // A missing fixture fails the comparison, and with WRITE_SCREENS unset no .actual file is
    // written for either path.
    EXPECT_FALSE(cs::SameScreen("x", path + ".missing"));
    // Without WRITE_SCREENS nothing is written.
    EXPECT_FALSE(exists(path + ".actual"));
    EXPECT_FALSE(exists(path + ".missing.actual"));
    EXPECT_EQ(cs::read_file(path), "one\ntwo \nthree\n");
    std::remove(path.c_str());
}

TEST(script_files, WriteScreensLeavesTheActualScreenBesideTheFixtureAndStillFails) {
    // With WRITE_SCREENS=1, a mismatch writes the actual screen to "<fixture>.actual" and still
    // fails, naming the first differing line. The fixture itself is left untouched.
    const WriteScreens on("1");
    const std::string path = scratch_fixture("write_screens", "old\nscreen\n");
    const std::string actual_path = path + ".actual";

    const auto differs = cs::SameScreen("new\nscreen\n", path);
    EXPECT_FALSE(differs);
    const std::string message = differs.message();
    EXPECT_NE(message.find("wrote the actual screen to " + actual_path), std::string::npos) << message;
    EXPECT_NE(message.find("line 1"), std::string::npos) << message;
    EXPECT_EQ(cs::read_file(path), "old\nscreen\n") << "the fixture is never written";
    EXPECT_EQ(cs::read_file(actual_path), "new\nscreen\n");

    // A second run with another screen replaces NAME.actual.
    EXPECT_FALSE(cs::SameScreen("newer\n", path));
    EXPECT_EQ(cs::read_file(actual_path), "newer\n");
    EXPECT_EQ(cs::read_file(path), "old\nscreen\n");

    // A matching screen passes and takes away what an earlier run left.
    EXPECT_TRUE(cs::SameScreen("old\nscreen\n", path));
    EXPECT_FALSE(exists(actual_path));
    EXPECT_EQ(cs::read_file(path), "old\nscreen\n");

    // A missing fixture fails too and stays missing; the screen is beside it.
    const std::string missing = scratch_fixture("write_screens_missing", nullptr);
    // With the fixture missing, the comparison fails and the screen is written beside where the
    // fixture would be. The fixture is not created.
    const auto absent = cs::SameScreen("first\n", missing);
    EXPECT_FALSE(absent);
    EXPECT_NE(std::string(absent.message()).find("wrote the actual screen to " + missing + ".actual"),
              std::string::npos)
        << absent.message();
    EXPECT_FALSE(exists(missing));
    EXPECT_EQ(cs::read_file(missing + ".actual"), "first\n");

    // Only "1" turns it on.
    const std::string untouched = scratch_fixture("write_screens_other_value", "a\n");
    {
        // A value other than "1", here "yes", writes nothing, and the mismatch still fails.
        const WriteScreens other("yes");
        EXPECT_FALSE(cs::SameScreen("b\n", untouched));
    }
    EXPECT_FALSE(exists(untouched + ".actual"));

    // Removes every file these checks made, so later runs in the same process find none of them.
    for (const std::string& p : {path, actual_path, missing + ".actual", untouched})
        std::remove(p.c_str());
}

}  // namespace
