// A flood typed ahead never takes the keyboard's signals away: the game keeps
// reading its terminal while it pauses, so the terminal's own buffer never
// fills, and a Ctrl+C (or Ctrl+\) typed behind 20,000 keys still reaches the
// terminal's line discipline, which ends the game at once.
//
// The flood is written while the output is pumped, and each write is bounded
// in time, so that a game that stops reading its terminal fails the test
// instead of hanging it.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <string>

#include "pty_session.h"

namespace {

using e2e::PtySession;
namespace keys = e2e::keys;
using Clock = std::chrono::steady_clock;

// The moment the program was seen to have ended, looking every few
// milliseconds; nothing after timeout_ms.
std::optional<Clock::time_point> ended_at(PtySession& s, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (!s.running()) return Clock::now();
        if (Clock::now() >= deadline) return std::nullopt;
        s.pump(2);
    }
}

// vellorstrand's attribute screen for a new hero, three points left: every
// Enter there is refused with a message that stands for 2 s.
void attribute_screen_with_points_left(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("> GRAJ")) << s.screen();
    s.send("\rAla\r\r\rM\r");  // GRAJ, the nickname, Mag Ognia, Zatwierdz
    ASSERT_TRUE(s.wait_for_text("PUNKTY DO ROZDANIA: 3")) << s.screen();
    s.wait_stable(200);
}

// 20,000 Enters typed ahead (at one refusal of 2 s each, 11 hours of them
// if all were kept), then the key: the game ends by its signal within a
// second of the key being written, and the terminal is as it was found.
void expect_key_ends_the_game_behind_a_flood(const char* name, const char* key, int sig) {
    PtySession s({VELLORSTRAND_BIN});
    attribute_screen_with_points_left(s);

    const std::string flood(20'000, '\r');
    const auto flood_start = Clock::now();
    const size_t written = s.send_for(flood, 10'000);
    const double flood_ms = std::chrono::duration<double, std::milli>(Clock::now() - flood_start).count();
    ASSERT_EQ(written, flood.size()) << "the terminal took no more input after " << written
                                     << " Enters: its buffer stays full\n"
                                     << s.screen();
    ASSERT_TRUE(s.wait_for_text("Musisz rozdac wszystkie", 2000)) << "the Enters are refused\n" << s.screen();

    ASSERT_EQ(s.send_for(key, 5000), 1u) << name << " could not be written";
    const auto typed = Clock::now();
    const auto ended = ended_at(s, 5000);
    ASSERT_TRUE(ended) << "still running 5 s after " << name << "\n" << s.screen();
    const double ms = std::chrono::duration<double, std::milli>(*ended - typed).count();
    std::cout << "[ timing   ] " << name << ": the flood written in " << flood_ms << " ms, the game ended " << ms
              << " ms after the key\n";
    EXPECT_LT(ms, 1000);

    ASSERT_TRUE(s.wait_exit(2000));
    EXPECT_FALSE(s.exit_status().exited);
    EXPECT_EQ(s.exit_status().signal, sig);
    EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes()))
        << "now " << e2e::describe_modes(s.modes()) << "\nwas " << e2e::describe_modes(s.initial_modes());
    EXPECT_TRUE(s.pen_foreground().is_default()) << s.pen_foreground().describe();
    EXPECT_TRUE(s.cursor_visible());
}

TEST(FloodVellorstrandE2E, CtrlCBehind20000EntersEndsTheGameWithinASecond) {
    expect_key_ends_the_game_behind_a_flood("Ctrl+C", keys::kCtrlC, SIGINT);
}

TEST(FloodVellorstrandE2E, CtrlBackslashBehind20000EntersEndsTheGameWithinASecond) {
    expect_key_ends_the_game_behind_a_flood("Ctrl+\\", keys::kCtrlBackslash, SIGQUIT);
}

}  // namespace
