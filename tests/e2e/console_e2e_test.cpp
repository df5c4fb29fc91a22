// The real terminal back end seen from the outside: a small program on the
// console layer runs in a pseudo-terminal and is checked as a person would
// see it, and the terminal is checked after it ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "probe.h"
#include "pty_session.h"

namespace {

using e2e::Color;
using e2e::PtySession;
using e2e::SessionOptions;
namespace keys = e2e::keys;
using Clock = std::chrono::steady_clock;

// An upper bound on a time is there to catch a hang, and gives this much
// slack: a busy machine may hold back the program and the test alike.
constexpr int kHangMs = 5000;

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

bool keys_end_with(PtySession& s, const std::string& codes, int timeout_ms = kHangMs) {
    return s.wait_for(
        [&] {
            const std::string k = keys_row(s);
            return k.size() >= codes.size() && k.compare(k.size() - codes.size(), codes.size(), codes) == 0;
        },
        timeout_ms);
}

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
    EXPECT_EQ(s->find("blocks: █▄▀"), std::make_pair(6, 2));
    EXPECT_EQ(s->find("letters: łąż"), std::make_pair(7, 2));
    EXPECT_EQ(s->cell(7, 75).text, "│") << "a Polish letter takes one cell";
    EXPECT_EQ(s->find("corner: ─┐"), std::make_pair(8, 2)) << "a line before a corner stays two glyphs";
    EXPECT_EQ(s->cell(8, 75).text, "│");
    EXPECT_FALSE(s->find("\xEF\xBF\xBD")) << "no replacement characters";

    // The console's colours, on its black background, in a terminal of any theme.
    const Color black = Color::indexed(0);
    struct Coloured {
        const char* text;
        Color fg;
        Color bg;
    };
    for (const Coloured& c : {Coloured{"WHITE", Color::indexed(15), black},
                              Coloured{"CYAN", Color::indexed(14), black},
                              Coloured{"YELLOW", Color::indexed(11), black},
                              Coloured{"NORMAL", Color::indexed(7), black},
                              Coloured{"BLUE-BG", Color::indexed(15), Color::indexed(4)}}) {
        const auto at = s->find(c.text);
        ASSERT_TRUE(at) << c.text;
        for (int col = at->second; col < at->second + static_cast<int>(std::string(c.text).size()); ++col) {
            EXPECT_EQ(s->cell(at->first, col).fg, c.fg) << c.text << ": " << s->cell(at->first, col).fg.describe();
            EXPECT_EQ(s->cell(at->first, col).bg, c.bg) << c.text << ": " << s->cell(at->first, col).bg.describe();
        }
    }
    EXPECT_EQ(s->cell(0, 0).fg, Color::indexed(7)) << "attribute 7 is light grey";
    EXPECT_EQ(s->cell(0, 0).bg, black);

    s->send("z");  // the next screen starts with a clear
    ASSERT_TRUE(s->wait_for_text(" redraws: 2 "));
    for (const auto& [r, c] : {std::pair{0, 0}, std::pair{20, 100}, std::pair{55, 5}})
        EXPECT_EQ(s->cell(r, c).bg, black) << r << "," << c << ": a clear fills the window black";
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
        {"\x1b[A", "224 72"},   {"\x1b[B", "224 80"},   {"\x1b[C", "224 77"},  {"\x1b[D", "224 75"},
        {"\x1bOA", "224 72"},   {"\x1bOD", "224 75"},   {"a", "97"},           {"H", "72"},
        {"\x1b", "27"},         {"x", "27 120"},        {"\x7f", "127"},       {keys::kHome, "224 71"},
        {keys::kF1, "0 59"},    {keys::kF5, "0 63"},    {keys::kDelete, "224 83"},
        {keys::kCtrlLeft, "224 115"},                   {"\xC3\xA9", "130"},  {"\xC5\x82", "63"},
        // No console key: nothing comes before the k.
        {"\x1b[Zk", "63 107"},  {"\x1b[1;2Ak", "107 107"}, {"\x1bxk", "107 107 107"},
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
    ASSERT_TRUE(s->wait_exit(kHangMs));
    EXPECT_TRUE(s->exit_status().exited);
    EXPECT_EQ(s->exit_status().code, 0);
    expect_terminal_as_found(*s);
    EXPECT_EQ(s->cursor(), std::make_pair(42, 0)) << "the prompt comes on a fresh line below the screen";
}

TEST(ConsoleE2E, ExitFromInsideTheProgramRestoresTheTerminal) {
    auto s = start_probe();
    s->send("e");
    ASSERT_TRUE(s->wait_exit(kHangMs));
    EXPECT_EQ(s->exit_status().code, 3);
    EXPECT_TRUE(s->find("bye")) << "pending output is written on the way out";
    expect_terminal_as_found(*s);
}

TEST(ConsoleE2E, SignalsEndTheProgramAndLeaveTheTerminalAsFound) {
    struct Case {
        const char* name;
        int sig;
        const char* typed;  // sent through the terminal (nullptr: kill(), or the command)
        bool in_word_read;
        const char* command = nullptr;  // a probe command that raises the signal
    };
    const Case cases[] = {
        {"Ctrl+C", SIGINT, keys::kCtrlC, false},
        {"Ctrl+\\", SIGQUIT, keys::kCtrlBackslash, false},
        {"SIGTERM", SIGTERM, nullptr, false},
        {"SIGHUP", SIGHUP, nullptr, false},
        {"Ctrl+C in a word read", SIGINT, keys::kCtrlC, true},
        {"SIGTERM in a word read", SIGTERM, nullptr, true},
        {"SIGPIPE", SIGPIPE, nullptr, false},
        {"SIGALRM", SIGALRM, nullptr, false},
        {"SIGUSR1", SIGUSR1, nullptr, false},
        {"SIGUSR2", SIGUSR2, nullptr, false},
        {"SIGXCPU", SIGXCPU, nullptr, false},
        {"SIGXFSZ", SIGXFSZ, nullptr, false},
        {"SIGVTALRM", SIGVTALRM, nullptr, false},
        {"SIGPROF", SIGPROF, nullptr, false},
        {"SIGSEGV sent", SIGSEGV, nullptr, false},
        {"SIGBUS", SIGBUS, nullptr, false},
        {"SIGFPE", SIGFPE, nullptr, false},
        {"SIGILL", SIGILL, nullptr, false},
        {"SIGABRT", SIGABRT, nullptr, false},
        {"a write through a null pointer", SIGSEGV, nullptr, false, "c"},
        {"a stack overflow, handled on a stack of its own", SIGSEGV, nullptr, false, "o"},
        {"a breakpoint instruction: the program does not run on", SIGTRAP, nullptr, false, "t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = start_probe();
        if (c.in_word_read) {
            s->send("w");
            ASSERT_TRUE(s->wait_for_text("word?"));
            s->send("half");
            ASSERT_TRUE(s->wait_for_text("word? half"));
        }
        if (c.command)
            s->send(c.command);
        else if (c.typed)
            s->send(c.typed);
        else
            s->signal(c.sig);
        ASSERT_TRUE(s->wait_exit(kHangMs));
        EXPECT_FALSE(s->exit_status().exited);
        EXPECT_EQ(s->exit_status().signal, c.sig);
        expect_terminal_as_found(*s);
    }
}

// Nobody reads the terminal, so the program's writes block; a signal still
// ends it, with the terminal's settings restored, and what the terminal
// finally shows ends the frame and resets the colours: what it held for
// nobody is dropped to make room.
TEST(ConsoleE2E, SignalsEndTheProgramWhenTheTerminalIsNotReadAndTheTerminalGetsItsEnd) {
    const int signals[] = {SIGTERM, SIGINT,  SIGHUP, SIGQUIT, SIGPIPE,   SIGALRM, SIGUSR1, SIGUSR2,
                           SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP, SIGIO,   SIGPWR,
                           SIGSTKFLT, SIGSEGV, SIGBUS, SIGFPE,  SIGILL,  SIGABRT, SIGRTMIN + 3};
    for (int sig : signals) {
        SCOPED_TRACE(sig);
        auto s = start_probe();
        for (int i = 0; i < 60; ++i) s->send("z");  // 60 screens of 3 kB, more than the terminal holds
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(s->running());
        const auto start = Clock::now();
        s->signal(sig);
        while (s->running() && ms_since(start) < kHangMs) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(s->running()) << "ended, without its output read";
        ASSERT_TRUE(s->wait_exit());
        EXPECT_EQ(s->exit_status().signal, sig);
        EXPECT_TRUE(e2e::same_modes(s->modes(), s->initial_modes())) << e2e::describe_modes(s->modes());
        const std::string end = "\x1b[?2026l\x1b[0m\r\r\n";  // the terminal writes LF as CR LF
        const std::string& out = s->raw_output();
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), end.size())), end)
            << e2e::visible(out.substr(out.size() - std::min<size_t>(out.size(), 60)));
        EXPECT_TRUE(s->pen_foreground().is_default()) << s->pen_foreground().describe();
    }
}

// The probe started as a shell with job control starts it, then stopped with
// Ctrl+Z: the shell holds the terminal.
std::unique_ptr<PtySession> stopped_probe() {
    SessionOptions options;
    options.job_control = true;
    auto s = start_probe(options);
    s->send(keys::kCtrlZ);
    EXPECT_TRUE(s->wait_for([&] { return s->state() == 'T' && s->shell_holds_terminal(); }, kHangMs))
        << "state " << s->state();
    return s;
}

TEST(ConsoleE2E, CtrlZStopsWithTheTerminalGivenBackAndFgTakesItAgainAndRedraws) {
    auto s = stopped_probe();
    ASSERT_EQ(s->state(), 'T');
    EXPECT_TRUE(e2e::same_modes(s->modes(), s->initial_modes())) << e2e::describe_modes(s->modes());
    EXPECT_TRUE(s->wait_for([&] { return s->pen_foreground().is_default(); }, kHangMs))
        << "the colours reset before the stop: " << s->pen_foreground().describe();

    s->show("\x1b[H\x1b[2J$ fg");  // the shell's own screen while the program is stopped
    s->foreground_job();
    ASSERT_TRUE(s->wait_for([&] { return !(s->modes().c_lflag & ICANON); }, kHangMs)) << "raw again";
    EXPECT_FALSE(s->modes().c_lflag & ECHO);
    ASSERT_TRUE(s->wait_for_text(" PROBE ")) << "drawn again at once\n" << s->screen();
    s->wait_stable(50);
    EXPECT_EQ(s->find(" PROBE "), std::make_pair(0, 34));
    EXPECT_EQ(s->find("corner: ─┐"), std::make_pair(8, 2));
    EXPECT_EQ(s->pen_foreground(), Color::indexed(11)) << "the colour in force is back";
    EXPECT_TRUE(keys_row(*s).empty()) << "no key was read while stopped: " << keys_row(*s);
    s->send("a");
    EXPECT_TRUE(keys_end_with(*s, "97"));
    s->send(keys::kEnter);
    ASSERT_TRUE(s->wait_exit(kHangMs));
    EXPECT_EQ(s->exit_status().code, 0);
    expect_terminal_as_found(*s);
}

// Stopped by another window's `kill -STOP`, the program gives nothing back:
// the shell puts its own modes back when it sees the job stop; `fg` has the
// program take its modes again and draw its screen at once, and an arrow then
// acts at once.
TEST(ConsoleE2E, AStopFromElsewhereThenFgTakesTheTerminalAgainAndRedraws) {
    SessionOptions options;
    options.job_control = true;
    auto s = start_probe(options);
    s->stop_job();
    ASSERT_TRUE(s->wait_for([&] { return s->state() == 'T'; }, kHangMs)) << "state " << s->state();
    ASSERT_TRUE(s->wait_for([&] { return s->shell_holds_terminal(); }, kHangMs))
        << "the shell's modes: " << e2e::describe_modes(s->modes());
    s->show("\x1b[H\x1b[2J$ fg");
    s->foreground_job();
    ASSERT_TRUE(s->wait_for([&] { return !(s->modes().c_lflag & ICANON); }, kHangMs)) << "raw again";
    EXPECT_FALSE(s->modes().c_lflag & ECHO);
    ASSERT_TRUE(s->wait_for_text(" PROBE ")) << "drawn again at once\n" << s->screen();
    EXPECT_FALSE(s->find("$ fg"));
    s->send(keys::kUp);
    EXPECT_TRUE(keys_end_with(*s, "224 72")) << "the arrow whole: " << keys_row(*s);
}

// Continued in the background (`bg`), the program leaves the shell's terminal
// alone: it stops again, as a job that wants its terminal does, and `fg`
// then has it draw its screen at once, with no key pressed.
TEST(ConsoleE2E, CtrlZThenBgThenFgDrawsTheScreenAtOnce) {
    auto s = stopped_probe();
    ASSERT_EQ(s->state(), 'T');
    s->background_job();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(s->wait_for([&] { return s->state() == 'T'; }, kHangMs)) << "stopped again: " << s->state();
    EXPECT_TRUE(e2e::same_modes(s->modes(), s->initial_modes())) << e2e::describe_modes(s->modes());
    s->show("\x1b[H\x1b[2J$ bg\r\n$ fg");
    s->foreground_job();
    ASSERT_TRUE(s->wait_for_text(" PROBE ")) << "drawn again without a key\n" << s->screen();
    ASSERT_TRUE(s->wait_for([&] { return !(s->modes().c_lflag & ICANON); }, kHangMs)) << "raw again";
    EXPECT_FALSE(s->find("$ fg")) << s->screen();
    EXPECT_TRUE(keys_row(*s).empty()) << "no key was read: " << keys_row(*s);
    s->send("a");
    EXPECT_TRUE(keys_end_with(*s, "97"));
}

// Both games under a real interactive bash, with job control, and what each
// shows on its first screen, a key that acts there and what the key brings.
struct GameUnderBash {
    const char* game;
    const char* shown;
    const char* key;
    const char* result;
};
const GameUnderBash kGamesUnderBash[] = {
    {VELLORSTRAND_BIN, "> GRAJ", keys::kDown, "> JAK GRAC"},
    {KROSMADEL_BIN, "START OPCJE AUTORZY WYJSCIE", "\r\r", "Podaj nazwe postaci"},
};

std::unique_ptr<PtySession> start_bash() {
    SessionOptions options;
    options.env = {"PS1=$ ", "HISTFILE=/dev/null"};
    auto s = std::make_unique<PtySession>(std::vector<std::string>{"/bin/bash", "--norc", "--noprofile", "-i"},
                                          options);
    EXPECT_TRUE(s->wait_for_text("$")) << s->screen();
    return s;
}

// Every process of the shell's one job (`programs` of them) is in `state`.
bool job_is(const PtySession& shell, std::size_t programs, char state) {
    const std::vector<pid_t> job = e2e::child_processes(shell.pid());
    return job.size() == programs &&
           std::all_of(job.begin(), job.end(), [&](pid_t p) { return e2e::process_state(p) == state; });
}

// `fg` brings the game back at once, drawn on the screen the shell left, and
// its keys act; Ctrl+C ends the job, and the shell then ends.
void expect_fg_brings_the_game_back(PtySession& s, const GameUnderBash& c) {
    s.wait_stable(50);
    s.show("\x1b[H\x1b[2J");  // the shell's lines out of the way
    s.send("fg\r");
    ASSERT_TRUE(s.wait_for_text(c.shown)) << "drawn at once\n" << s.screen();
    s.send(c.key);
    EXPECT_TRUE(s.wait_for_text(c.result)) << s.screen();
    s.send(keys::kCtrlC);
    EXPECT_TRUE(s.wait_for([&] { return e2e::child_processes(s.pid()).empty(); }, kHangMs)) << s.screen();
    s.send("exit\r");
    EXPECT_TRUE(s.wait_exit(kHangMs)) << s.screen();
}

// In a pipeline (`game | cat`), continued in the background the game stops
// again with the rest of its job, as the terminal would stop them all: a
// shell takes a job for stopped only when all of it is, and only then does
// its `fg` continue it.
TEST(ConsoleE2E, InAPipelineUnderBashCtrlZBgAndFgBringTheGameBack) {
    for (const GameUnderBash& c : kGamesUnderBash) {
        SCOPED_TRACE(c.game);
        auto s = start_bash();
        s->send(std::string("'") + c.game + "' | cat\r");
        ASSERT_TRUE(s->wait_for_text(c.shown)) << s->screen();
        s->send(keys::kCtrlZ);
        ASSERT_TRUE(s->wait_for([&] { return job_is(*s, 2, 'T'); }, kHangMs)) << s->screen();
        ASSERT_TRUE(s->wait_for_text("Stopped")) << s->screen();
        s->send("bg\r");
        ASSERT_TRUE(s->wait_for_text("& ")) << s->screen();
        EXPECT_TRUE(s->wait_for([&] { return job_is(*s, 2, 'T'); }, kHangMs))
            << "the whole job stopped again, as the shell must see it\n" << s->screen();
        expect_fg_brings_the_game_back(*s, c);
    }
}

// Started in the background (`game &`), the game leaves the shell's terminal
// alone: it stops at once, drawing nothing and taking no settings, until
// `fg`.
TEST(ConsoleE2E, StartedInTheBackgroundUnderBashTheGameWaitsStoppedForFg) {
    for (const GameUnderBash& c : kGamesUnderBash) {
        SCOPED_TRACE(c.game);
        auto s = start_bash();
        s->send(std::string("'") + c.game + "' &\r");
        ASSERT_TRUE(s->wait_for([&] { return job_is(*s, 1, 'T'); }, kHangMs))
            << "stopped at once\n" << s->screen();
        s->send("echo typed\r");  // the shell has its terminal, as it was
        ASSERT_TRUE(s->wait_for([&] {
            for (int r = 0; r < s->rows(); ++r)
                if (s->row(r) == "typed") return true;
            return false;
        })) << s->screen();
        EXPECT_FALSE(s->find(c.shown)) << "nothing drawn from the background\n" << s->screen();
        expect_fg_brings_the_game_back(*s, c);
    }
}

// A terminal that is not the program's controlling terminal (the program
// was started with setsid) is given back on every end as any other.
TEST(ConsoleE2E, ATerminalThatIsNotTheControllingOneIsRestoredToo) {
    SessionOptions options;
    options.no_controlling_terminal = true;
    for (int sig : {SIGTERM, SIGINT, SIGSEGV}) {
        SCOPED_TRACE(sig);
        auto s = start_probe(options);
        ASSERT_FALSE(s->modes().c_lflag & ICANON) << "the program holds it";
        s->signal(sig);
        ASSERT_TRUE(s->wait_exit(kHangMs));
        EXPECT_EQ(s->exit_status().signal, sig);
        expect_terminal_as_found(*s);
    }
}

// Started with its standard input closed (and its output too), each game
// finds its input ended and ends with status 0 at once; no descriptor the
// console opens takes a standard one's place.
TEST(ConsoleE2E, ClosedStandardDescriptorsEndEachGameAtOnce) {
    for (const char* game : {VELLORSTRAND_BIN, KROSMADEL_BIN}) {
        for (const bool output_too : {false, true}) {
            SCOPED_TRACE(std::string(game) + (output_too ? " <&- >&-" : " <&-"));
            SessionOptions options;
            options.close_stdin = true;
            options.close_stdout = output_too;
            PtySession s({game}, options);
            ASSERT_TRUE(s.wait_exit(kHangMs));
            EXPECT_TRUE(s.exit_status().exited);
            EXPECT_EQ(s.exit_status().code, 0);
            EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
        }
    }
}

// A job stopped with Ctrl+Z and killed while the shell holds the terminal
// (kill %1) ends, and leaves the shell's terminal alone.
TEST(ConsoleE2E, AStoppedJobKilledInTheBackgroundEnds) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        auto s = stopped_probe();
        ASSERT_EQ(s->state(), 'T');
        s->kill_job(sig);
        ASSERT_TRUE(s->wait_exit(kHangMs)) << "state " << s->state();
        EXPECT_EQ(s->exit_status().signal, sig);
        EXPECT_TRUE(e2e::same_modes(s->modes(), s->initial_modes())) << e2e::describe_modes(s->modes());
    }
}

// Two stops close together, the second while the first is handled: the
// program stops once. `kill %1` then ends it by SIGTERM with the terminal as
// found, and `fg` has it take the terminal and read keys again. The stops
// come as Ctrl+Z typed twice (in one write, or a moment apart), or as two
// stop signals while the terminal is not read, where handling the first
// takes longest (it waits for the terminal to take the end of the frame, up
// to 50 ms). Each is tried a few times: the second stop comes at another
// moment of the first one's handling each time.
TEST(ConsoleE2E, AStopThatComesWhileAStopIsHandledStopsTheProgramOnce) {
    const auto pause_us = [](int us) {
        const auto until = Clock::now() + std::chrono::microseconds(us);
        while (Clock::now() < until) {}
    };
    struct Stops {
        const char* name;
        std::function<void(PtySession&)> send;
        long long typed = 0;  // bytes of it the probe reads as keys
    };
    const Stops stops[] = {
        {"Ctrl+Z twice in one write", [](PtySession& s) { s.send("\x1a\x1a"); }},
        // As two Ctrl+Z 200 us apart, but sent as the terminal sends them, to
        // the job's group: two Ctrl+Z written apart reach the terminal's line
        // discipline whenever the kernel gets to them, which on a busy machine
        // may be after the test's `fg`, and there a second stop is right.
        {"two stops 200 us apart",
         [&](PtySession& s) {
             ::killpg(s.pid(), SIGTSTP);
             pause_us(200);
             ::killpg(s.pid(), SIGTSTP);
         }},
        {"two stop signals 10 ms apart, the terminal not read",
         [&](PtySession& s) {
             // Screens apart, each written on its own: more than the terminal holds.
             for (int i = 0; i < 60; ++i) {
                 s.send("z");
                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
             }
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
             ::kill(s.pid(), SIGTSTP);
             pause_us(10000);
             ::kill(s.pid(), SIGTSTP);
         },
         60},
    };
    for (const Stops& how : stops) {
        for (const bool killed : {true, false}) {
            for (int run = 1; run <= 4; ++run) {
                SCOPED_TRACE(std::string(how.name) + (killed ? ", then kill %1" : ", then fg") + ", run " +
                             std::to_string(run));
                SessionOptions options;
                options.job_control = true;
                auto s = start_probe(options);
                const long long read_before = s->bytes_read().value_or(0);
                how.send(*s);
                ASSERT_TRUE(s->wait_for([&] { return s->state() == 'T'; }, kHangMs)) << "state " << s->state();
                ASSERT_TRUE(s->wait_for([&] { return s->shell_holds_terminal(); }, kHangMs))
                    << "the shell holds the terminal";
                if (killed) {
                    s->kill_job(SIGTERM);
                    ASSERT_TRUE(s->wait_exit(kHangMs)) << "state " << s->state();
                    EXPECT_EQ(s->exit_status().signal, SIGTERM);
                    EXPECT_TRUE(e2e::same_modes(s->modes(), s->initial_modes())) << e2e::describe_modes(s->modes());
                    EXPECT_TRUE(s->pen_foreground().is_default()) << s->pen_foreground().describe();
                } else {
                    s->foreground_job();
                    // What was typed before the stop is read first: the keys
                    // the probe holds, the rest dropped, as behind a pause.
                    ASSERT_TRUE(s->wait_for([&] {
                        const std::optional<long long> read = s->bytes_read();
                        return (!read || *read >= read_before + how.typed) && s->state() == 'S';
                    }, kHangMs)) << "what was typed before the stop was not read";
                    s->send("a");
                    ASSERT_TRUE(keys_end_with(*s, "97")) << "state " << s->state();
                    EXPECT_FALSE(s->modes().c_lflag & ICANON) << "raw again";
                }
            }
        }
    }
}

// Waits for `condition` without reading the terminal: output nobody reads
// stays unread meanwhile.
bool wait_unread(const std::function<bool()>& condition, int timeout_ms = kHangMs) {
    const auto start = Clock::now();
    while (!condition()) {
        if (ms_since(start) >= timeout_ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Under a shell that waits for the program (`sh -c 'game; echo done'`),
// Ctrl+Z stops that shell at once, and the shell above it takes the terminal
// back while the program's stop handler is still at work: here the handler
// waits to write the output it held to a terminal nobody reads. The handler
// leaves the terminal to that shell, and `fg` brings the program back drawn,
// raw and taking keys, also when `fg` comes before the handler is done. A
// try counts only when the shell took the terminal while the handler was
// still waiting (on a busy machine the handler may be through first).
TEST(ConsoleE2E, AShellThatTakesTheTerminalWhileTheStopIsHandledThenFgBringsTheProgramBack) {
    for (const bool fg_while_handled : {false, true}) {
        SCOPED_TRACE(fg_while_handled ? "fg while the stop is handled" : "fg once the program stopped");
        bool ordered = false;
        for (int attempt = 1; attempt <= 5 && !ordered; ++attempt) {
            SessionOptions options;
            options.job_control = true;
            options.waiting_shell = true;
            auto s = start_probe(options);
            s->send("h");
            ASSERT_TRUE(s->wait_for_text("holding")) << s->screen();
            s->fill_unread_output();
            s->signal_job(SIGTSTP);  // Ctrl+Z, but the output stays unread
            ASSERT_TRUE(wait_unread([&] { return s->shell_holds_terminal(); }))
                << "the waiting shell stopped, and the shell above took the terminal";
            // Asleep inside the handler: its writes are not through.
            const auto handler_waits = [](const e2e::SignalView& v) { return v.state == 'S' && v.blocks(SIGTSTP); };
            if (!handler_waits(e2e::signal_view(s->pid()))) continue;
            if (fg_while_handled) {
                s->foreground_job();
                bool continued = false;
                wait_unread([&] {
                    const e2e::SignalView v = e2e::signal_view(s->pid());
                    continued = handler_waits(v) && v.waiting(SIGCONT);
                    return continued || !handler_waits(v);
                });
                if (!continued) continue;
            } else {
                ASSERT_TRUE(wait_unread([&] { return s->state() == 'T'; })) << "stopped: " << s->state();
                EXPECT_TRUE(s->shell_holds_terminal()) << e2e::describe_modes(s->modes());
                s->show("\x1b[H\x1b[2J$ fg");
                s->foreground_job();
            }
            ordered = true;
            // The screen after the one the key h drew, once the program's work is done.
            ASSERT_TRUE(s->wait_for_text(" redraws: 2 ", kSleepMs + kHangMs)) << "drawn\n" << s->screen();
            EXPECT_FALSE(s->find("$ fg")) << s->screen();
            ASSERT_TRUE(s->wait_for([&] { return !(s->modes().c_lflag & ICANON); }, kHangMs)) << "raw again";
            EXPECT_FALSE(s->modes().c_lflag & ECHO);
            s->send(keys::kUp);
            EXPECT_TRUE(keys_end_with(*s, "224 72")) << "the arrow acts: " << keys_row(*s);
        }
        EXPECT_TRUE(ordered) << "in 5 tries the shell never took the terminal while the handler waited";
    }
}

// Ctrl+Z and `fg` under a real bash, the game run by a shell that waits for
// it, 20 times: each time bash reports the job stopped, and `fg` brings the
// game back drawn again, a key acting. Then the game ends: by Ctrl+C, which
// ends the waiting shell too (it gets the same signal), or from its menu,
// and the waiting shell goes on to print "done".
TEST(ConsoleE2E, UnderAShellThatWaitsForTheGameCtrlZAndFgBringItBackEveryTime) {
    struct Case {
        const char* game;
        const char* shown;
        const char* there;  // a key, and what shows it acted; then back
        std::function<bool(const PtySession&)> is_there;
        const char* back;
        std::function<bool(const PtySession&)> is_back;
        const char* quit;  // from where `back` leaves it; nullptr: Ctrl+C
    };
    const auto cyan_at = [](int col) {
        return [col](const PtySession& s) { return s.cell(10, col).fg == Color::indexed(14); };
    };
    const auto shows = [](const char* text) { return [text](const PtySession& s) { return s.find(text).has_value(); }; };
    const Case cases[] = {
        {VELLORSTRAND_BIN, "MENU GLOWNE", keys::kDown, shows("> JAK GRAC"), keys::kUp, shows("> GRAJ"), nullptr},
        // The title's items on row 10: START from column 27, OPCJE from 33.
        {KROSMADEL_BIN, "START OPCJE AUTORZY WYJSCIE", keys::kRight, cyan_at(33), keys::kLeft, cyan_at(27),
         "\x1b[D\r\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        auto s = start_bash();
        s->send(std::string("sh -c \"'") + c.game + "'; echo done\"\r");
        ASSERT_TRUE(s->wait_for_text(c.shown)) << s->screen();
        const std::vector<pid_t> shell = e2e::child_processes(s->pid());
        ASSERT_EQ(shell.size(), 1u);
        const std::vector<pid_t> game = e2e::child_processes(shell[0]);
        ASSERT_EQ(game.size(), 1u) << "sh waits for the game";
        for (int round = 1; round <= 20; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            s->send(keys::kCtrlZ);
            ASSERT_TRUE(s->wait_for_text("Stopped")) << s->screen();
            ASSERT_TRUE(s->wait_for([&] { return job_is(*s, 1, 'T') && e2e::process_state(game[0]) == 'T'; }))
                << "sh " << e2e::process_state(shell[0]) << ", the game " << e2e::process_state(game[0]);
            s->wait_stable(20);
            s->show("\x1b[H\x1b[2J");  // the shell's lines out of the way
            s->send("fg\r");
            ASSERT_TRUE(s->wait_for_text(c.shown)) << "drawn again\n" << s->screen();
            const bool odd = round % 2 == 1;
            s->send(odd ? c.there : c.back);
            ASSERT_TRUE(s->wait_for([&] { return odd ? c.is_there(*s) : c.is_back(*s); })) << s->screen();
        }
        s->send(c.quit ? c.quit : keys::kCtrlC);
        ASSERT_TRUE(s->wait_for([&] { return e2e::child_processes(s->pid()).empty(); }, kHangMs)) << s->screen();
        s->send("echo typed\r");
        const auto row_is = [&](const char* text) {
            for (int r = 0; r < s->rows(); ++r)
                if (s->row(r) == text) return true;
            return false;
        };
        ASSERT_TRUE(s->wait_for([&] { return row_is("typed"); })) << "the shell takes lines again\n" << s->screen();
        EXPECT_EQ(row_is("done"), c.quit != nullptr) << s->screen();
    }
}

// Started in the background of its terminal where nothing stops it (an
// orphaned job: whoever started it has left, as after `(game </dev/tty &)`),
// a game leaves the terminal as it is, writes nothing but a message on
// standard error, and ends at once, no key pressed, with status 1.
TEST(ConsoleE2E, StartedInAnOrphanedBackgroundJobAGameEndsAtOnceAndTouchesNothing) {
    for (const char* game : {VELLORSTRAND_BIN, KROSMADEL_BIN}) {
        SCOPED_TRACE(game);
        SessionOptions options;
        options.orphaned_background = true;
        PtySession s({game}, options);
        ASSERT_TRUE(s.wait_exit(kHangMs)) << "still running, state " << s.state() << "\n" << s.screen();
        EXPECT_TRUE(s.exit_status().exited);
        EXPECT_EQ(s.exit_status().code, 1);
        EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
        EXPECT_EQ(s.raw_output(), "Gre trzeba uruchomic na pierwszym planie terminala.\r\n")
            << e2e::visible(s.raw_output().substr(0, 200));
    }
}

TEST(ConsoleE2E, AResizedWindowIsDrawnAgainAtOnceAlsoDuringAWordRead) {
    auto s = start_probe();
    s->show("\x1b[H\x1b[2J");  // as if the terminal had lost the screen in the resize
    s->resize(55, 100);
    ASSERT_TRUE(s->wait_for_text(" PROBE ")) << s->screen();
    s->wait_stable(50);
    EXPECT_EQ(s->find("corner: ─┐"), std::make_pair(8, 2));
    EXPECT_EQ(s->find(" redraws: 1 "), std::make_pair(4, 1)) << "the same screen, not a new one";

    s->send("w");
    ASSERT_TRUE(s->wait_for_text("word?"));
    s->send("Zo\xC3\xABy\x1b[D");
    ASSERT_TRUE(s->wait_for_text("word? Zoëy"));
    s->resize(58, 110);
    s->wait_stable(100);
    ASSERT_TRUE(s->wait_for_text("word? Zoëy")) << s->screen();
    EXPECT_TRUE(s->find(" PROBE ")) << s->screen();
    const auto at = s->find("word? Zoëy");
    EXPECT_EQ(s->cursor(), std::make_pair(at->first, at->second + 9)) << "the cursor where it was, on the y";
    s->send("\r");
    ASSERT_TRUE(s->wait_for_text(" word: [Zoëy]")) << s->screen();
}

TEST(ConsoleE2E, ClosingTheTerminalEndsTheProgram) {
    for (const bool poll : {false, true}) {
        auto s = start_probe({}, poll ? std::vector<std::string>{"--poll"} : std::vector<std::string>{});
        s->close_input();
        EXPECT_TRUE(s->wait_exit(kHangMs)) << (poll ? "polling" : "blocking");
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
        s->close_input();
        ASSERT_TRUE(s->wait_exit(kHangMs));
        EXPECT_EQ(s->exit_status().code, 0);
        EXPECT_TRUE(e2e::same_modes(s->modes(), s->initial_modes()));
    }
}

TEST(ConsoleE2E, AWordReadEchoesAndEditsAndTheRestOfTheLineWaits) {
    auto s = start_probe();
    s->send("w");
    ASSERT_TRUE(s->wait_for_text("word?"));
    EXPECT_FALSE(s->modes().c_lflag & ICANON) << "the line is edited by the program, in raw mode";
    s->send("helo there\r");
    ASSERT_TRUE(s->wait_for_text(" word: [helo]")) << s->screen();
    s->send("w");
    EXPECT_TRUE(s->wait_for_text(" word: [there]")) << "the second word was already typed";
    s->send("x");
    EXPECT_TRUE(keys_end_with(*s, "119 119 120")) << "key reads never see the line's words";
}

// What a person types at a word prompt, what the line shows before Enter,
// and what the word read hands the program (shown back by the program, and
// counted in bytes: no control byte is ever kept).
TEST(ConsoleE2E, TheLineEditorKeepsWhatIsTypedAndEditedAndNothingElse) {
    struct Case {
        const char* name;
        std::string typed;
        std::string echo;    // the prompt's row before Enter, after "word? "
        int cursor;          // the cursor's column on that row
        std::string word;    // shown back on the word row (not checked when empty)
        std::string stored;  // the stored row
    };
    const std::string a130(130, 'a');
    const std::vector<Case> cases = {
        {"letters", "hello", "hello", 11, "hello", "5 bytes, 0 control"},
        {"Backspace", "helx\x7flo", "hello", 11, "hello", "5 bytes, 0 control"},
        {"Ctrl+H erases too", "helx\blo", "hello", 11, "hello", "5 bytes, 0 control"},
        {"a typo fixed with Left and Backspace", "Zoxë\x1b[D\x7f", "Zoë", 8, "Zoë", "5 bytes, 0 control"},
        {"Left twice then a letter", "hllo\x1b[D\x1b[D\x1b[Dex", "hexllo", 9, "hexllo", "6 bytes, 0 control"},
        {"Right after Left", "abc\x1b[D\x1b[D\x1b[C!", "ab!c", 9, "ab!c", "4 bytes, 0 control"},
        {"Home and End", "bc\x1b[Ha\x1b[Fd", "abcd", 10, "abcd", "4 bytes, 0 control"},
        {"Home and End, other forms", "bc\x1b[1~a\x1bOFd", "abcd", 10, "abcd", "4 bytes, 0 control"},
        {"Delete", "abxc\x1b[D\x1b[D\x1b[3~", "abc", 8, "abc", "3 bytes, 0 control"},
        {"Backspace at the start does nothing", "\x7f\x1b[Hab\x1b[H\x7f", "ab", 6, "ab", "2 bytes, 0 control"},
        {"Right at the end does nothing", "ab\x1b[C\x1b[Cc", "abc", 9, "abc", "3 bytes, 0 control"},
        {"letters beyond ASCII", "Jos\xC3\xA9-\xC5\x82\xC3\xB8\xC3\x9F", "José-łøß", 14, "José-łøß",
         "16 bytes, 0 control"},
        {"a character no cell can show", "a\xE4\xB8\xAD" "b", "a?b", 9, "a?b", "3 bytes, 0 control"},
        {"control bytes do nothing", "a\x01\x02\tb\x0b\x0c\x0e\x18\x1f", "ab", 8, "ab", "2 bytes, 0 control"},
        {"keys of no use here do nothing", "a\x1bOP\x1b[5~\x1b[2~\x1b[A\x1b[1;5Db", "ab", 8, "ab", "2 bytes, 0 control"},
        {"sequences of no key do nothing", "a\x1b[200~\x1b[Z\x1b[<0;3;4M\x1bxb", "ab", 8, "ab", "2 bytes, 0 control"},
        {"the end-of-file key on a line that holds something does nothing", "ab\x04" "c", "abc", 9, "abc",
         "3 bytes, 0 control"},
        // The window is 120 columns wide: the line wraps, and Home goes back
        // to its first row.
        {"a line longer than the window", a130 + "\x1b[Hb", "b" + a130.substr(0, 113), 7, "",
         "131 bytes, 0 control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = start_probe();
        s->send("w");
        ASSERT_TRUE(s->wait_for_text("word?"));
        const int row = s->find("word?")->first;
        s->send(c.typed);
        const std::string echo = "word? " + c.echo;
        EXPECT_TRUE(s->wait_for([&] { return s->row(row) == echo && s->cursor() == std::make_pair(row, c.cursor); }))
            << "the row: " << s->row(row) << "\nthe cursor at column " << s->cursor().second << " of row "
            << s->cursor().first;
        s->send("\r");
        ASSERT_TRUE(s->wait_for_text(" redraws: 2 ")) << s->screen();
        if (!c.word.empty()) {
            EXPECT_EQ(s->row(2).substr(0, s->row(2).find("]") + 1), "│ word: [" + c.word + "]");
        }
        EXPECT_TRUE(s->find(" stored: " + c.stored)) << s->row(3);
    }
}

TEST(ConsoleE2E, EscClearsTheLineAndCtrlDOnAnEmptyOneGivesTheReadUp) {
    auto s = start_probe();
    s->send("w");
    ASSERT_TRUE(s->wait_for_text("word?"));
    const int row = s->find("word?")->first;
    s->send("mistake");
    ASSERT_TRUE(s->wait_for_text("word? mistake"));
    s->send(keys::kEsc);
    ASSERT_TRUE(s->wait_for([&] { return s->row(row) == "word?"; })) << s->row(row);
    EXPECT_EQ(s->cursor(), std::make_pair(row, 6));
    s->send("ok\r");
    ASSERT_TRUE(s->wait_for_text(" word: [ok]")) << s->screen();

    s->send("w");
    ASSERT_TRUE(s->wait_for_text("word?"));
    s->send("\x04");  // the read is given up: the word stays as it was
    ASSERT_TRUE(s->wait_for_text(" redraws: 3 ")) << s->screen();
    EXPECT_TRUE(s->find(" word: [ok]"));
    s->send("x");
    EXPECT_TRUE(keys_end_with(*s, "119 119 120")) << "keys still come";
}

// A line cut at 4095 bytes, as a terminal's own line mode cuts it.
TEST(ConsoleE2E, ALineKeepsAtMost4095Bytes) {
    auto s = start_probe();
    s->send("w");
    ASSERT_TRUE(s->wait_for_text("word?"));
    s->send(std::string(5000, 'k') + "\r");
    ASSERT_TRUE(s->wait_for_text(" stored: 4095 bytes, 0 control", 10000)) << s->screen();
}

// Output reaches the harness in pieces of whatever size the terminal hands
// over, so a glyph's bytes may come in two reads; it is still one cell. The
// probe writes the glyph's last byte only at a key that the test sends once
// it has read the first two, so the reads are apart however late either
// runs, and the screen then stands until the next key.
TEST(ConsoleE2E, AGlyphSplitBetweenTwoReadsIsOneCell) {
    auto s = start_probe();
    s->send("g");
    ASSERT_TRUE(s->wait_for([&] { return s->raw_output().find("Q\xE2\x96") != std::string::npos; }))
        << e2e::visible(s->raw_output().substr(s->raw_output().size() - std::min<size_t>(s->raw_output().size(), 60)));
    s->send("n");
    ASSERT_TRUE(s->wait_for_text("Q\u2588Z")) << s->screen();
    EXPECT_FALSE(s->find("\xEF\xBF\xBD")) << "no replacement character\n" << s->screen();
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
    ASSERT_TRUE(s->wait_exit(kHangMs));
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

// A program that polls kbhit costs next to no CPU while no key comes, and
// each key is answered. (That a look ends at a key rather than at its time
// is the input loop's, tested on given times.)
TEST(ConsoleE2E, PollingForKeysIdlesCheaplyAndAnswersEveryKey) {
    auto s = start_probe({}, {"--poll"});
    const double before = s->cpu_seconds();
    const auto idle_from = Clock::now();
    s->wait_stable(1000, 3000);
    const double idle_cpu = s->cpu_seconds() - before;
    const double idle_s = static_cast<double>(ms_since(idle_from)) / 1000;
    EXPECT_LT(idle_cpu, 0.05 * idle_s) << "CPU seconds spent idle in " << idle_s << " s";

    for (int redraw = 2; redraw <= 6; ++redraw) {
        s->send("k");
        ASSERT_TRUE(s->wait_for_text(" redraws: " + std::to_string(redraw) + " ", kHangMs)) << s->screen();
    }
}

// The sleep is long, so that "sleeping" shown later than a second before its
// end was held back by it, however busy the machine.
TEST(ConsoleE2E, OutputBeforeASleepIsVisibleDuringIt) {
    auto s = start_probe();
    const auto start = Clock::now();
    s->send("s");
    ASSERT_TRUE(s->wait_for_text("sleeping", kSleepMs + kHangMs));
    EXPECT_LT(ms_since(start), kSleepMs - 1000) << "shown before the sleep of " << kSleepMs << " ms ends";
    ASSERT_TRUE(s->wait_for_text(" note: awake", kSleepMs + kHangMs));
    EXPECT_GE(ms_since(start), kSleepMs) << "the sleep was cut short";
}

TEST(ConsoleE2E, AToneTakesItsTimeAndPrintsNothingWithoutASoundDevice) {
    auto s = start_probe();
    const auto start = Clock::now();
    s->send("b");
    ASSERT_TRUE(s->wait_for_text("beeping", kHangMs));
    ASSERT_TRUE(s->wait_for_text(" note: beeped", 300 + kHangMs));
    EXPECT_GE(ms_since(start), 300);
    EXPECT_EQ(s->raw_output().find("ALSA"), std::string::npos) << "no sound library messages on the screen";
}

}  // namespace
