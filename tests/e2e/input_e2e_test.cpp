// What is typed and pasted, as the real games take it in a real terminal:
// a paste on a screen that acts on each key at once holds the keyboard's
// signals back no longer than a moment, and of it no more acts than the keys
// the game holds; a paste into a typed word is kept whole, and its echo costs
// no more than the line; and Alt+] typed by hand is a key, so what is typed
// after it is typed.
//
// Every write and every wait is bounded in time, so that a game that stops
// reading its terminal fails a test instead of hanging it. A bound from
// above on a time catches the fault, with slack for a busy machine; keys
// that must arrive apart are sent once the game has read the ones before.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"

namespace {

using e2e::PtySession;
namespace keys = e2e::keys;
using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string repeated_to(std::string_view unit, size_t bytes) {
    std::string out;
    while (out.size() + unit.size() <= bytes) out += unit;
    return out;
}

std::string letters(size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += static_cast<char>('a' + i % 26);
    return out;
}

// The screen's text from (row, column) on, row after row, each row as wide
// as the window (so that a line the window wraps reads as one), without the
// blanks at its end.
std::string text_from(const PtySession& s, int row, int column) {
    std::string out;
    for (int r = row; r < s.rows(); ++r)
        for (int c = r == row ? column : 0; c < s.cols(); ++c) out += s.cell(r, c).text;
    return out.substr(0, out.find_last_not_of(' ') + 1);
}

// ---- the screens ----

void krosmadel_title(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("START OPCJE AUTORZY WYJSCIE")) << s.screen();
    s.wait_stable();
}

void krosmadel_name_prompt(PtySession& s) {
    krosmadel_title(s);
    if (::testing::Test::HasFatalFailure()) return;
    s.send("\r\r");
    ASSERT_TRUE(s.wait_for_text("Podaj nazwe postaci:")) << s.screen();
    s.wait_stable();
}

// The first room of the maze, its status bar drawn.
void krosmadel_maze(PtySession& s) {
    krosmadel_name_prompt(s);
    if (::testing::Test::HasFatalFailure()) return;
    s.send("gracz\r");
    ASSERT_TRUE(s.wait_for_text("Apteczki:", 10000)) << s.screen();
}

// A new hero in his house: GRAJ, the nickname and its confirmation, the
// mage, the card's Zatwierdz, and the three free points.
void vellorstrand_house(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("> GRAJ")) << s.screen();
    s.send("\rAla\r\r\rM\rMMM\r");
    ASSERT_TRUE(s.wait_for_text("Mikstury zdrowia: 0", 10000)) << s.screen();
}

// ---- a paste where each key acts at once ----

// The moment the program was seen to have ended, looking every millisecond;
// it is left unreaped, so that its counters can still be read.
std::optional<Clock::time_point> ended_at(PtySession& s, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        const char state = e2e::process_state(s.pid());
        if (state == 'Z' || state == '?') return Clock::now();
        s.pump(1);
    }
    return std::nullopt;
}

struct PasteCase {
    const char* screen;
    const char* program;
    void (*reach)(PtySession&);
    // Keys that only draw the screen again there, or walk between screens
    // that do the same: whichever of them are dropped, what is left can
    // neither end the game nor begin a word read.
    std::string unit;
};

// The megabyte, then Ctrl+C: the game ends by it within a second of the
// paste's last byte. The paste's cost is bounded as it is behind a pause,
// where the game reads on and drops what passes the 32 keys it holds:
//
// - the game's processor time, from the paste's first byte to its end, at
//   most half a second: reading and decoding a megabyte, and acting on the
//   keys it held between its reads (the old way, acting on every key of it,
//   took a second and more on each of these screens);
// - its write system calls (each a frame) at most 256, one for every 4 KiB
//   of the paste: the game writes a frame only when it has acted on all it
//   held and waits for more (the old way, a frame every few hundred keys,
//   wrote over a thousand at the title and six thousand in the maze).
TEST(InputE2E, CtrlCBehindAMegabytePasteActsAtOnceAndLittleOfThePasteActs) {
    constexpr size_t kPasteBytes = 1 << 20;
    constexpr double kMostCpuSeconds = 0.5;
    constexpr long long kMostWrites = kPasteBytes / 4096;
    // In the maze, the first row's four rooms are plain, the start room at
    // the maze's left edge and a wall right of the fourth: Left and Right
    // walk among them and no further, each a new room drawn.
    const std::string right_and_left =
        repeated_to(keys::kRight, 18) + repeated_to(keys::kLeft, 18);
    const PasteCase cases[] = {
        {"krosmadel's title, letters", KROSMADEL_BIN, krosmadel_title, letters(26)},
        {"krosmadel's maze, Right and Left", KROSMADEL_BIN, krosmadel_maze, right_and_left},
        {"vellorstrand's house, the four arrows", VELLORSTRAND_BIN, vellorstrand_house,
         std::string(keys::kUp) + keys::kDown + keys::kLeft + keys::kRight},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.screen);
        PtySession s({c.program});
        c.reach(s);
        if (HasFatalFailure()) return;
        s.wait_stable(300);
        if (!s.write_syscalls()) GTEST_SKIP() << "this kernel keeps no /proc/<pid>/io";

        const std::string paste = repeated_to(c.unit, kPasteBytes);
        const long long writes_before = *s.write_syscalls();
        const double cpu_before = s.cpu_seconds();
        const auto start = Clock::now();
        const size_t written = s.send_for(paste, 30'000);
        const auto pasted = Clock::now();
        ASSERT_EQ(written, paste.size()) << "the terminal took no more after " << written << " bytes\n" << s.screen();
        ASSERT_EQ(s.send_for(keys::kCtrlC, 5000), 1u) << "Ctrl+C could not be written";

        const auto ended = ended_at(s, pasted + std::chrono::seconds(30));
        ASSERT_TRUE(ended) << "still running 30 s after the paste\n" << s.screen();
        const long long writes = *s.write_syscalls() - writes_before;
        const double cpu = s.cpu_seconds() - cpu_before;
        ASSERT_TRUE(s.wait_exit(5000));
        const double end_ms = ms_between(pasted, *ended);
        std::cout << "[ figures  ] " << c.screen << ": the paste taken in " << ms_between(start, pasted)
                  << " ms, the game ended " << end_ms << " ms after it; " << writes << " writes, " << cpu
                  << " s of processor time\n";
        EXPECT_LT(end_ms, 1000);
        EXPECT_LE(cpu, kMostCpuSeconds) << "the paste acted all the while";
        EXPECT_LE(writes, kMostWrites) << "the paste acted all the while";
        EXPECT_FALSE(s.exit_status().exited);
        EXPECT_EQ(s.exit_status().signal, SIGINT);
        EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
    }
}

// ---- a paste into a typed word ----

// Pasted at krosmadel's name prompt, then Enter: the line is echoed as it
// ends up, and the name is what it holds. The echo is drawn when the game
// waits, from the first cell that changed: however the paste edits the
// line, it writes at most the line drawn whole 64 times (256 KiB for these
// lines of 4000 cells at most; drawn again for each edit, as before, 2000
// edits of the line's first cell wrote 16 MB).
TEST(InputE2E, APasteIntoTheNameIsKeptWholeAndItsEchoCostsNoMoreThanTheLine) {
    constexpr size_t kMostEchoBytes = 256 * 1024;
    struct Case {
        const char* what;
        std::vector<std::string> pastes;  // each read by the game before the next
        std::string name;
    };
    std::string edits;
    for (int i = 0; i < 2000; ++i) edits += std::string(keys::kHome) + keys::kDelete + "x";
    const Case cases[] = {
        {"3000 letters", {letters(3000)}, letters(3000)},
        {"4000 letters, then 2000 times Home, Delete and x", {letters(4000), edits}, "x" + letters(4000).substr(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PtySession s({KROSMADEL_BIN});
        krosmadel_name_prompt(s);
        if (HasFatalFailure()) return;
        const auto prompt = s.find("Podaj nazwe postaci:");
        ASSERT_TRUE(prompt);

        const size_t shown_before = s.raw_output().size();
        for (const std::string& paste : c.pastes)
            ASSERT_TRUE(s.send_and_wait_read(paste, 30'000)) << "the paste was not read";
        s.wait_stable(300);
        const size_t echo_bytes = s.raw_output().size() - shown_before;
        std::cout << "[ figures  ] " << c.what << ": " << echo_bytes << " bytes of echo\n";
        EXPECT_LE(echo_bytes, kMostEchoBytes);
        EXPECT_EQ(text_from(s, prompt->first, prompt->second), "Podaj nazwe postaci: " + c.name)
            << "the line as it stands";

        s.send(keys::kEnter);
        ASSERT_TRUE(s.wait_for_text("wchodzi do labiryntu..")) << s.screen();
        EXPECT_EQ(text_from(s, 1, 0), " " + c.name + " wchodzi do labiryntu..");
    }
}

// ---- Alt+] ----

// Alt+] sends what opens a terminal string. Typed by hand, nothing follows
// it within the 25 ms of a sequence: it is a key of no console code, as Alt
// with any key, and a name typed after it, a key every 100 to 240 ms, is the
// name. (Taken for a string, the name and its Enter would be the string's as
// long as the typing went on.)
TEST(InputE2E, AltBracketTypedByHandIsAKeyAndANameTypedAfterItIsTheName) {
    PtySession s({KROSMADEL_BIN});
    krosmadel_name_prompt(s);
    if (HasFatalFailure()) return;
    const auto type_after = [&](std::string_view key, int ms) {
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) s.pump(1);
        ASSERT_TRUE(s.send_and_wait_read(key)) << e2e::visible(key) << " was not read";
    };
    ASSERT_TRUE(s.send_and_wait_read("\x1b]"));
    const std::string name = "Aleksander";
    for (size_t i = 0; i < name.size(); ++i) {
        type_after(name.substr(i, 1), 100 + static_cast<int>(i) * 140 / static_cast<int>(name.size() - 1));
        if (HasFatalFailure()) return;
    }
    type_after(keys::kEnter, 240);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(s.wait_for_text("wchodzi do labiryntu..")) << s.screen();
    EXPECT_EQ(s.row(1), " Aleksander wchodzi do labiryntu..");
}

}  // namespace
