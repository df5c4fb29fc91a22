// The real terminal back end seen from the outside: a small program on the
// console layer runs in a pseudo-terminal and is checked as a person would
// see it, and the terminal is checked after it ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "pty_session.h"

namespace {

using e2e::Color;
using e2e::PtySession;
using e2e::SessionOptions;
namespace keys = e2e::keys;
using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::unique_ptr<PtySession> start_probe(SessionOptions options = {}, std::vector<std::string> args = {}) {
    args.insert(args.begin(), PROBE_BIN);
    auto s = std::make_unique<PtySession>(args, options);
    EXPECT_TRUE(s->wait_for_text(" redraws: 1 ")) << s->screen();
    s->wait_stable(50);
    return s;
}

// The codes on the "keys:" row, as text.
std::string keys_row(const PtySession& s) {
    std::string r = s.row(1);
    const size_t start = r.find("keys:");
    if (start == std::string::npos) return "";
    r = r.substr(start + 5);
    const size_t bar = r.find("│");
    if (bar != std::string::npos) r.erase(bar);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

bool keys_end_with(PtySession& s, const std::string& codes, int timeout_ms = 2000) {
    return s.wait_for(
        [&] {
            const std::string k = keys_row(s);
            return k.size() >= codes.size() && k.compare(k.size() - codes.size(), codes.size(), codes) == 0;
        },
        timeout_ms);
}

bool canonical(const PtySession& s) { return (s.modes().c_lflag & (ICANON | ECHO)) == (ICANON | ECHO); }

void expect_terminal_as_found(const PtySession& s) {
    EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes()))
        << "now " << e2e::describe_modes(s.modes()) << "\nwas " << e2e::describe_modes(s.initial_modes());
    EXPECT_TRUE(s.pen_foreground().is_default()) << s.pen_foreground().describe();
    EXPECT_TRUE(s.pen_background().is_default()) << s.pen_background().describe();
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_FALSE(s.alt_screen_used());
    EXPECT_EQ(s.row(0).find("PROBE") != std::string::npos, true) << "the last screen stays visible";
}

TEST(ConsoleE2E, BoxGlyphsLettersAndColoursRenderAsCells) {
    auto s = start_probe();
    const std::vector<std::tuple<int, int, const char*>> glyphs = {
        {0, 0, "┌"},  {0, 1, "─"},  {0, 75, "┐"}, {1, 0, "│"}, {1, 75, "│"},
        {41, 0, "└"}, {41, 1, "─"}, {41, 75, "┘"}, {40, 75, "│"},
    };
    for (const auto& [r, c, text] : glyphs) EXPECT_EQ(s->cell(r, c).text, text) << r << "," << c;
    EXPECT_EQ(s->find(" PROBE "), std::make_pair(0, 34));
    EXPECT_EQ(s->find("blocks: █▄▀"), std::make_pair(5, 2));
    EXPECT_EQ(s->find("letters: łąż"), std::make_pair(6, 2));
    EXPECT_EQ(s->cell(6, 75).text, "│") << "a Polish letter takes one cell";
    EXPECT_EQ(s->find("corner: ─┐"), std::make_pair(7, 2)) << "a line before a corner stays two glyphs";
    EXPECT_EQ(s->cell(7, 75).text, "│");
    EXPECT_FALSE(s->find("\xEF\xBF\xBD")) << "no replacement characters";

    struct Coloured {
        const char* text;
        Color fg;
        Color bg;
    };
    for (const Coloured& c : {Coloured{"WHITE", Color::indexed(15), Color{}},
                              Coloured{"CYAN", Color::indexed(14), Color{}},
                              Coloured{"YELLOW", Color::indexed(11), Color{}},
                              Coloured{"NORMAL", Color{}, Color{}},
                              Coloured{"BLUE-BG", Color::indexed(15), Color::indexed(4)}}) {
        const auto at = s->find(c.text);
        ASSERT_TRUE(at) << c.text;
        for (int col = at->second; col < at->second + static_cast<int>(std::string(c.text).size()); ++col) {
            EXPECT_EQ(s->cell(at->first, col).fg, c.fg) << c.text << ": " << s->cell(at->first, col).fg.describe();
            EXPECT_EQ(s->cell(at->first, col).bg, c.bg) << c.text << ": " << s->cell(at->first, col).bg.describe();
        }
    }
    EXPECT_TRUE(s->cell(0, 0).fg.is_default()) << "attribute 7 is the terminal's own colour";
    EXPECT_TRUE(s->cursor_visible());
    EXPECT_FALSE(s->alt_screen_used());
}

TEST(ConsoleE2E, TerminalIsRawWhileTheProgramRuns) {
    auto s = start_probe();
    const termios t = s->modes();
    EXPECT_FALSE(t.c_lflag & ICANON);
    EXPECT_FALSE(t.c_lflag & ECHO);
    EXPECT_FALSE(t.c_iflag & ICRNL) << "Enter arrives as CR";
    EXPECT_TRUE(t.c_lflag & ISIG) << "Ctrl+C still interrupts";
    EXPECT_EQ(t.c_cc[VMIN], 1);
}

TEST(ConsoleE2E, KeysArriveAsTheirCodes) {
    auto s = start_probe();
    struct Case {
        const char* bytes;
        const char* codes;  // the end of the keys row afterwards
    };
    const Case cases[] = {
        {"\x1b[A", "224 72"}, {"\x1b[B", "224 80"}, {"\x1b[C", "224 77"}, {"\x1b[D", "224 75"},
        {"\x1bOA", "224 72"}, {"\x1bOD", "224 75"}, {"a", "97"},          {"H", "72"},
        {"\x1b", "27"},       {"x", "27 120"},     {"\x1b[Z", "27 91 90"}, {"\x7f", "127"},
    };
    for (const Case& c : cases) {
        s->send(c.bytes);
        EXPECT_TRUE(keys_end_with(*s, c.codes)) << "sent " << c.codes << ", row: " << keys_row(*s);
        s->wait_stable(60);
    }
}

TEST(ConsoleE2E, EnterEndsWithStatusZeroAndTheTerminalAsFound) {
    auto s = start_probe();
    s->send(keys::kEnter);
    ASSERT_TRUE(s->wait_exit(2000));
    EXPECT_TRUE(s->exit_status().exited);
    EXPECT_EQ(s->exit_status().code, 0);
    expect_terminal_as_found(*s);
    EXPECT_EQ(s->cursor(), std::make_pair(42, 0)) << "the prompt comes on a fresh line below the screen";
}

TEST(ConsoleE2E, ExitFromInsideTheProgramRestoresTheTerminal) {
    auto s = start_probe();
    s->send("e");
    ASSERT_TRUE(s->wait_exit(2000));
    EXPECT_EQ(s->exit_status().code, 3);
    EXPECT_TRUE(s->find("bye")) << "pending output is written on the way out";
    expect_terminal_as_found(*s);
}

TEST(ConsoleE2E, SignalsEndTheProgramAndLeaveTheTerminalAsFound) {
    struct Case {
        const char* name;
        int sig;
        const char* typed;  // sent through the terminal; otherwise kill()
        bool in_word_read;
    };
    const Case cases[] = {
        {"Ctrl+C", SIGINT, keys::kCtrlC, false},
        {"Ctrl+\\", SIGQUIT, keys::kCtrlBackslash, false},
        {"SIGTERM", SIGTERM, nullptr, false},
        {"SIGHUP", SIGHUP, nullptr, false},
        {"Ctrl+C in a word read", SIGINT, keys::kCtrlC, true},
        {"SIGTERM in a word read", SIGTERM, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = start_probe();
        if (c.in_word_read) {
            s->send("w");
            ASSERT_TRUE(s->wait_for([&] { return canonical(*s); }, 2000));
            s->send("half");
            s->wait_stable(50);
        }
        if (c.typed)
            s->send(c.typed);
        else
            s->signal(c.sig);
        ASSERT_TRUE(s->wait_exit(2000));
        EXPECT_FALSE(s->exit_status().exited);
        EXPECT_EQ(s->exit_status().signal, c.sig);
        expect_terminal_as_found(*s);
    }
}

TEST(ConsoleE2E, CtrlZStopsWithTheTerminalGivenBackAndContinuingTakesItAgain) {
    SessionOptions options;
    options.job_control = true;
    auto s = start_probe(options);
    s->send(keys::kCtrlZ);
    ASSERT_TRUE(s->wait_for([&] { return s->state() == 'T'; }, 2000)) << "state " << s->state();
    s->wait_stable(50);
    EXPECT_TRUE(e2e::same_modes(s->modes(), s->initial_modes())) << e2e::describe_modes(s->modes());
    EXPECT_TRUE(s->pen_foreground().is_default());

    s->signal(SIGCONT);
    ASSERT_TRUE(s->wait_for([&] { return !(s->modes().c_lflag & ICANON); }, 2000)) << "raw again";
    EXPECT_FALSE(s->modes().c_lflag & ECHO);
    s->wait_stable(50);
    EXPECT_EQ(s->pen_foreground(), Color::indexed(11)) << "the colour in force is back";
    s->send("a");
    EXPECT_TRUE(keys_end_with(*s, "97"));
    s->send(keys::kEnter);
    ASSERT_TRUE(s->wait_exit(2000));
    EXPECT_EQ(s->exit_status().code, 0);
    expect_terminal_as_found(*s);
}

TEST(ConsoleE2E, ClosingTheTerminalEndsTheProgramWithinASecond) {
    for (const bool poll : {false, true}) {
        auto s = start_probe({}, poll ? std::vector<std::string>{"--poll"} : std::vector<std::string>{});
        const auto start = Clock::now();
        s->close_input();
        EXPECT_TRUE(s->wait_exit(1000)) << (poll ? "polling" : "blocking");
        EXPECT_LT(ms_since(start), 1000);
    }
}

TEST(ConsoleE2E, PipedInputGivesKeysWithoutTouchingTheTerminalAndItsEndEndsTheProgram) {
    for (const bool poll : {false, true}) {
        SCOPED_TRACE(poll ? "polling" : "blocking");
        SessionOptions options;
        options.stdin_pipe = true;
        auto s = start_probe(options, poll ? std::vector<std::string>{"--poll"} : std::vector<std::string>{});
        EXPECT_TRUE(e2e::same_modes(s->modes(), s->initial_modes())) << "no terminal settings changed";
        s->send("ab\x1b[B");
        EXPECT_TRUE(keys_end_with(*s, "97 98 224 80"));
        const auto start = Clock::now();
        s->close_input();
        ASSERT_TRUE(s->wait_exit(1000));
        EXPECT_LT(ms_since(start), 1000);
        EXPECT_EQ(s->exit_status().code, 0);
        EXPECT_TRUE(e2e::same_modes(s->modes(), s->initial_modes()));
    }
}

TEST(ConsoleE2E, AWordReadEchoesAndEditsInLineModeAndTheRestOfTheLineWaits) {
    auto s = start_probe();
    s->send("w");
    ASSERT_TRUE(s->wait_for([&] { return canonical(*s); }, 2000)) << "line mode with echo for the read";
    s->send("helo");
    s->send(keys::kBackspace);
    s->send(keys::kBackspace);
    // The echo of "helo" may show before the two erasures arrive: wait for both.
    EXPECT_TRUE(s->wait_for([&] { return s->find("word? he") && !s->find("word? hel"); }))
        << "erased letters are rubbed out\n" << s->screen();
    s->send("llo there\r");
    ASSERT_TRUE(s->wait_for_text(" word: [hello]")) << s->screen();
    ASSERT_TRUE(s->wait_for([&] { return !(s->modes().c_lflag & ICANON); }, 2000)) << "raw again";
    EXPECT_FALSE(s->modes().c_lflag & ECHO);

    s->send("w");
    EXPECT_TRUE(s->wait_for_text(" word: [there]")) << "the second word was already typed";
    s->send("x");
    EXPECT_TRUE(keys_end_with(*s, "119 119 120")) << "key reads never see the line's words";
}

// Output reaches the harness in pieces of whatever size the terminal hands
// over, so a glyph's bytes may come in two reads; it is still one cell.
TEST(ConsoleE2E, AGlyphSplitBetweenTwoReadsIsOneCell) {
    auto s = start_probe();
    s->send("w");
    ASSERT_TRUE(s->wait_for([&] { return canonical(*s); }, 2000));
    s->send("Q\xE2\x96");  // the echo's first piece ends inside the glyph
    ASSERT_TRUE(s->wait_for([&] { return s->raw_output().find("Q\xE2\x96") != std::string::npos; }));
    s->send("\x88Z");
    ASSERT_TRUE(s->wait_for_text("Z")) << s->screen();
    EXPECT_TRUE(s->find("Q\u2588Z")) << s->screen();
}

TEST(ConsoleE2E, WordsTypedAheadStartTheLineAndCanBeErased) {
    auto s = start_probe();
    s->send("wab\x7f" "c d\rx");
    EXPECT_TRUE(s->wait_for_text(" word: [ac]")) << s->screen();
    EXPECT_TRUE(keys_end_with(*s, "119 120"));
    s->send("w");
    EXPECT_TRUE(s->wait_for_text(" word: [d]"));
    EXPECT_FALSE(s->modes().c_lflag & ICANON);
}

TEST(ConsoleE2E, PipedWordReadsTakeLinesAndEndWithTheInput) {
    SessionOptions options;
    options.stdin_pipe = true;
    auto s = start_probe(options);
    s->send("wfoo bar\n");
    EXPECT_TRUE(s->wait_for_text(" word: [foo]"));
    s->send("w");
    EXPECT_TRUE(s->wait_for_text(" word: [bar]"));
    s->send("w");
    ASSERT_TRUE(s->wait_for_text("word?"));
    s->close_input();
    ASSERT_TRUE(s->wait_exit(1000));
    EXPECT_EQ(s->exit_status().code, 0);
}

TEST(ConsoleE2E, EachRedrawnScreenReachesTheTerminalInOneWrite) {
    for (const bool poll : {false, true}) {
        SCOPED_TRACE(poll ? "polling" : "blocking");
        auto s = start_probe({}, poll ? std::vector<std::string>{"--poll"} : std::vector<std::string>{});
        if (!s->write_syscalls()) GTEST_SKIP() << "this kernel keeps no /proc/<pid>/io";
        for (int redraw = 2; redraw <= 4; ++redraw) {
            const long long before = *s->write_syscalls();
            s->send("z");
            ASSERT_TRUE(s->wait_for_text(" redraws: " + std::to_string(redraw) + " "));
            s->wait_stable(80);
            EXPECT_EQ(*s->write_syscalls() - before, 1) << "redraw " << redraw;
        }
    }
}

TEST(ConsoleE2E, PollingForKeysIdlesCheaplyAndAnswersQuickly) {
    auto s = start_probe({}, {"--poll"});
    const double before = s->cpu_seconds();
    s->wait_stable(1000, 3000);
    const double idle_cpu = s->cpu_seconds() - before;
    EXPECT_LT(idle_cpu, 0.05) << "CPU seconds spent in one idle second";

    std::vector<long long> latencies;
    for (int redraw = 2; redraw <= 6; ++redraw) {
        const auto start = Clock::now();
        s->send("k");
        ASSERT_TRUE(s->wait_for_text(" redraws: " + std::to_string(redraw) + " "));
        latencies.push_back(ms_since(start));
    }
    std::sort(latencies.begin(), latencies.end());
    EXPECT_LT(latencies[latencies.size() / 2], 100) << "median key-to-screen milliseconds";
}

TEST(ConsoleE2E, OutputBeforeASleepIsVisibleDuringIt) {
    auto s = start_probe();
    const auto start = Clock::now();
    s->send("s");
    ASSERT_TRUE(s->wait_for_text("sleeping", 2000));
    EXPECT_LT(ms_since(start), 300) << "shown before the 400 ms sleep ends";
    ASSERT_TRUE(s->wait_for_text(" note: awake", 2000));
    EXPECT_GE(ms_since(start), 400);
}

TEST(ConsoleE2E, AToneTakesItsTimeAndPrintsNothingWithoutASoundDevice) {
    auto s = start_probe();
    const auto start = Clock::now();
    s->send("b");
    ASSERT_TRUE(s->wait_for_text("beeping", 2000));
    ASSERT_TRUE(s->wait_for_text(" note: beeped", 3000));
    const long long took = ms_since(start);
    EXPECT_GE(took, 300);
    EXPECT_LT(took, 1500);
    EXPECT_EQ(s->raw_output().find("ALSA"), std::string::npos) << "no sound library messages on the screen";
}

}  // namespace
