// vellorstrand in a real terminal: the main menu as a person sees it, and
// leaving the game from it.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "pty_session.h"

namespace {

using e2e::PtySession;
namespace keys = e2e::keys;
using Clock = std::chrono::steady_clock;

// An upper bound on a time is there to catch a hang, and gives this much
// slack: a busy machine may hold back the program and the test alike.
constexpr int kHangMs = 5000;

// The boxed screens start after 10 line breaks, 5 columns in; the box's
// content columns start right after its left bar.
constexpr int kTop = 10;
constexpr int kLeft = 5;

int content_col(int c) { return kLeft + c; }

TEST(VellorstrandE2E, MainMenuIsABoxedScreenAndWyjscieEndsTheGame) {
    PtySession s({VELLORSTRAND_BIN});
    ASSERT_TRUE(s.wait_for_text("MENU GLOWNE")) << s.screen();
    s.wait_stable();

    EXPECT_EQ(s.find("MENU GLOWNE"), std::make_pair(kTop, kLeft + 1 + 28));
    EXPECT_EQ(s.cell(kTop, kLeft).text, "┌");
    EXPECT_EQ(s.cell(kTop, kLeft + 70).text, "┐");
    EXPECT_EQ(s.cell(kTop + 31, kLeft).text, "└");
    EXPECT_EQ(s.cell(kTop + 31, kLeft + 70).text, "┘");
    for (int r = kTop + 1; r <= kTop + 30; ++r) {
        EXPECT_EQ(s.cell(r, kLeft).text, "│") << "row " << r;
        EXPECT_EQ(s.cell(r, kLeft + 70).text, "│") << "row " << r;
    }
    EXPECT_EQ(s.find("> GRAJ"), std::make_pair(kTop + 11, content_col(30)));
    // The console's light grey on black, on a window cleared black from the
    // first screen on.
    const auto grey_on_black = [&](const std::vector<std::pair<int, int>>& cells) {
        for (const auto& [r, c] : cells) {
            EXPECT_EQ(s.cell(r, c).fg, e2e::Color::indexed(7)) << r << "," << c;
            EXPECT_EQ(s.cell(r, c).bg, e2e::Color::indexed(0)) << r << "," << c;
        }
    };
    grey_on_black({{kTop, kLeft}, {kTop + 11, content_col(32)}, {kTop + 20, kLeft + 69}, {0, 0}, {55, 110}});

    s.send(keys::kDown);
    ASSERT_TRUE(s.wait_for_text("> JAK GRAC")) << s.screen();
    EXPECT_EQ(s.find("> JAK GRAC"), std::make_pair(kTop + 13, content_col(28)));
    EXPECT_FALSE(s.find("> GRAJ"));
    grey_on_black({{kTop, kLeft}, {0, 0}, {kTop + 20, 100}, {55, 110}});

    for (int i = 0; i < 3; ++i) s.send(keys::kDown);
    ASSERT_TRUE(s.wait_for_text("> WYJSCIE")) << s.screen();
    EXPECT_EQ(s.find("> WYJSCIE"), std::make_pair(kTop + 19, content_col(29)));

    s.send(keys::kEnter);
    ASSERT_TRUE(s.wait_exit(kHangMs));
    EXPECT_TRUE(s.exit_status().exited);
    EXPECT_EQ(s.exit_status().code, 0);
    EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
    EXPECT_TRUE(s.find("MENU GLOWNE")) << "the menu stays on the screen";
    EXPECT_FALSE(s.alt_screen_used());
}

// The keys a terminal sends for F1, Home and the rest are whole keys the
// menu does not know: none of them moves the marker, and the next arrow
// moves it by one. Each key is read before the screen is looked at.
TEST(VellorstrandE2E, KeysTheMenuDoesNotKnowMoveNothing) {
    PtySession s({VELLORSTRAND_BIN});
    ASSERT_TRUE(s.wait_for_text("> GRAJ")) << s.screen();
    s.wait_stable();
    const std::string menu = s.screen();
    for (const char* key : {keys::kF1, keys::kHome, keys::kEnd, keys::kPageDown, keys::kF5, keys::kDelete,
                            keys::kCtrlLeft, keys::kShiftTab, "\xC3\xA9", "\x1b[200~", "\x1b[<0;5;5M"}) {
        ASSERT_TRUE(s.send_and_wait_read(key)) << e2e::visible(key) << " was not read";
        s.wait_stable(60);
        EXPECT_EQ(s.screen(), menu) << "after " << e2e::visible(key);
    }
    s.send(keys::kDown);
    ASSERT_TRUE(s.wait_for_text("> JAK GRAC")) << s.screen();
}

// The nickname's confirmation reads one key code at a time: an arrow typed
// with the name gives its prefix there (no Enter: the prompt comes again),
// and its second code to the next confirmation, which refuses too.
TEST(VellorstrandE2E, AnArrowTypedAtTheNicknameConfirmationRefusesTwice) {
    PtySession s({VELLORSTRAND_BIN});
    ASSERT_TRUE(s.wait_for_text("> GRAJ")) << s.screen();
    s.send(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("Podaj swoj nickname:")) << s.screen();
    s.send(std::string("bob\r") + keys::kUp);
    ASSERT_TRUE(s.wait_for([&] { return s.find("Podaj swoj nickname:") && !s.find("bob"); })) << s.screen();
    s.send("ala\r");
    ASSERT_TRUE(s.wait_for([&] { return s.find("Podaj swoj nickname:") && !s.find("ala"); })) << s.screen();
    s.send("ola\r");
    ASSERT_TRUE(s.wait_for_text("ola")) << s.screen();
    ASSERT_TRUE(s.wait_for_text("> Zatwierdz")) << s.screen();
    s.send(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("Mag Ognia")) << "on to the classes\n" << s.screen();
    const std::string& out = s.raw_output();
    size_t prompts = 0;
    for (size_t at = out.find("Podaj swoj nickname:"); at != std::string::npos;
         at = out.find("Podaj swoj nickname:", at + 1))
        ++prompts;
    EXPECT_EQ(prompts, 3u);
}

// A help page draws itself again on every key code, and an arrow gives two:
// the page drawn after the first is the page as it stands, and is not
// written; after the second, only the new page is.
TEST(VellorstrandE2E, AnArrowOnAHelpPageWritesOneFrameOrNone) {
    PtySession s({VELLORSTRAND_BIN});
    ASSERT_TRUE(s.wait_for_text("> GRAJ")) << s.screen();
    s.send(keys::kDown);
    s.send(keys::kEnter);
    ASSERT_TRUE(s.wait_for_text("> WROC")) << s.screen();
    s.wait_stable(300);
    if (!s.write_syscalls()) GTEST_SKIP() << "this kernel keeps no /proc/<pid>/io";
    // The page is drawn by the time the program has read the key and waits
    // again; what it wrote reaches the terminal after it.
    const auto frames_after = [&](const char* key) {
        const size_t shown = s.raw_output().size();
        const long long writes = *s.write_syscalls();
        EXPECT_TRUE(s.send_and_wait_read(key)) << e2e::visible(key) << " was not read";
        const long long written_calls = *s.write_syscalls() - writes;
        const auto clears = [&] {
            const std::string written = s.raw_output().substr(shown);
            size_t n = 0;
            for (size_t at = written.find("\x1b[2J"); at != std::string::npos; at = written.find("\x1b[2J", at + 1)) ++n;
            return n;
        };
        s.wait_for([&] { return static_cast<long long>(clears()) >= written_calls; }, kHangMs);
        s.wait_stable(300);
        return std::make_pair(written_calls, clears());
    };
    EXPECT_EQ(frames_after(keys::kLeft), std::make_pair(0LL, size_t{0})) << "WROC was selected already";
    EXPECT_EQ(frames_after(keys::kRight), std::make_pair(1LL, size_t{1}));
    EXPECT_TRUE(s.find("> DALEJ")) << s.screen();
    EXPECT_EQ(frames_after(keys::kRight), std::make_pair(0LL, size_t{0})) << "DALEJ was selected already";
}

// In a window smaller than the largest screen a notice says so; the game
// starts once the window is large enough, or at a key, which goes no further.
TEST(VellorstrandE2E, ASmallWindowGetsANoticeUntilItGrowsOrAKeyIsPressed) {
    e2e::SessionOptions small;
    small.rows = 24;
    small.cols = 80;
    {
        PtySession s({VELLORSTRAND_BIN}, small);
        ASSERT_TRUE(s.wait_for_text("Okno terminala jest za male: potrzeba 108x42, jest 80x24.")) << s.screen();
        EXPECT_TRUE(s.find("Powieksz okno albo nacisnij klawisz, aby grac mimo to."));
        s.resize(30, 100);
        ASSERT_TRUE(s.wait_for_text("potrzeba 108x42, jest 100x30.")) << "the notice follows the size\n" << s.screen();
        s.resize(45, 110);
        ASSERT_TRUE(s.wait_for_text("> GRAJ")) << s.screen();
        EXPECT_FALSE(s.find("Okno terminala"));
        s.resize(50, 115);
        s.wait_stable();
        EXPECT_TRUE(s.find("> GRAJ")) << "drawn again in the new size\n" << s.screen();
    }
    {
        PtySession s({VELLORSTRAND_BIN}, small);
        ASSERT_TRUE(s.wait_for_text("Okno terminala jest za male")) << s.screen();
        s.send(keys::kDown);
        ASSERT_TRUE(s.wait_for_text("> GRAJ")) << s.screen();  // the menu's top is above the window
        s.wait_stable();
        EXPECT_TRUE(s.find("> GRAJ")) << "the key that started the game moved nothing\n" << s.screen();
        EXPECT_FALSE(s.find("Okno terminala"));
        s.send(keys::kDown);
        EXPECT_TRUE(s.wait_for_text("> JAK GRAC")) << s.screen();
    }
}

// Stopped at the size notice and brought back with `fg`, the game draws the
// notice again at once, over what the shell showed meanwhile.
TEST(VellorstrandE2E, TheSizeNoticeIsDrawnAgainAfterCtrlZAndFg) {
    e2e::SessionOptions small;
    small.rows = 24;
    small.cols = 80;
    small.job_control = true;
    PtySession s({VELLORSTRAND_BIN}, small);
    ASSERT_TRUE(s.wait_for_text("Okno terminala jest za male: potrzeba 108x42, jest 80x24.")) << s.screen();
    s.send(keys::kCtrlZ);
    ASSERT_TRUE(s.wait_for([&] { return s.state() == 'T' && s.shell_holds_terminal(); }, kHangMs))
        << "state " << s.state();
    s.show("\x1b[H\x1b[2J$ fg");
    s.foreground_job();
    ASSERT_TRUE(s.wait_for_text("Okno terminala jest za male: potrzeba 108x42, jest 80x24.")) << s.screen();
    EXPECT_TRUE(s.find("Powieksz okno albo nacisnij klawisz, aby grac mimo to."));
    EXPECT_FALSE(s.find("$ fg")) << s.screen();
    s.resize(45, 110);
    ASSERT_TRUE(s.wait_for_text("> GRAJ")) << "and the game starts when the window is large enough\n" << s.screen();
}

// Started after a shell's 30 lines, in a window of exactly the game's size,
// the first screen begins at the window's top row, as in a new console
// window, and nothing scrolls: the box's last row is the window's last.
TEST(VellorstrandE2E, TheFirstScreenStartsAtTheTopOfTheWindowAndNothingScrolls) {
    e2e::SessionOptions exact;
    exact.rows = 42;
    exact.cols = 108;
    for (int i = 1; i <= 30; ++i) exact.shown_before += "line " + std::to_string(i) + "\r\n";
    exact.shown_before += "$ ./play vellorstrand\r\n";
    PtySession s({VELLORSTRAND_BIN}, exact);
    ASSERT_TRUE(s.wait_for_text("> GRAJ")) << s.screen();
    s.wait_stable();
    EXPECT_EQ(s.find("MENU GLOWNE"), std::make_pair(kTop, kLeft + 1 + 28));
    EXPECT_EQ(s.cell(kTop + 31, kLeft).text, "└");
    EXPECT_EQ(s.cell(41, kLeft).text, "└") << "the last row";
    for (int r = 0; r < kTop; ++r) EXPECT_EQ(s.row(r), "") << "row " << r;
    EXPECT_FALSE(s.find("line")) << s.screen();
    for (const auto& [r, c] : {std::pair{0, 0}, std::pair{5, 100}, std::pair{41, 107}})
        EXPECT_EQ(s.cell(r, c).bg, e2e::Color::indexed(0)) << r << "," << c << ": one colour from the first screen";
}

// A new mage, in his house: GRAJ, the nickname, Mag Ognia, the points.
void new_hero(PtySession& s) {
    ASSERT_TRUE(s.wait_for_text("> GRAJ")) << s.screen();
    s.send("\rAla\r\r\rM\rPPMMM\r");
    ASSERT_TRUE(s.wait_for_text("Mikstury zdrowia: 0")) << s.screen();
}

// The screens that draw themselves on every pass, left alone for 3 s, write
// nothing (their frames are the same each time) and hardly wake (counted
// against the time between the two looks, however long the test took); an
// arrow, whose two codes they read in two passes, shows after the second
// pass's pause and not before, as on the console: `pass_ms` is that pause,
// measured from the arrow's write.
void expect_quiet_then_paced(PtySession& s, const char* before, const char* after, int pass_ms) {
    ASSERT_TRUE(s.wait_for_text(before, 15000)) << s.screen();
    s.wait_stable(300);
    const size_t shown = s.raw_output().size();
    const long long writes = s.write_syscalls().value_or(-1);
    const auto still_from = Clock::now();
    const long long wakeups = s.voluntary_switches();
    s.wait_stable(3000, 3100);
    const long long woke = s.voluntary_switches() - wakeups;
    const double still_s = std::chrono::duration<double>(Clock::now() - still_from).count();
    EXPECT_EQ(s.raw_output().size(), shown) << before << ": bytes written while nothing changed";
    EXPECT_EQ(s.write_syscalls().value_or(-1), writes) << before;
    EXPECT_LE(woke, 5 * still_s) << before << ": at most 5 wake-ups a second, " << still_s << " s";
    for (int press = 0; press < 3; ++press) {  // there, back, there: the next step starts from `after`
        const bool there = press % 2 == 0;
        s.wait_stable(150);
        const auto start = Clock::now();
        s.send(there ? keys::kDown : keys::kUp);
        ASSERT_TRUE(s.wait_for_text(there ? after : before, kHangMs)) << s.screen();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        EXPECT_GE(ms, pass_ms) << (there ? after : before) << " came before the second pass's pause was over";
    }
}

TEST(VellorstrandE2E, ScreensDrawnOnEveryPassWriteNothingWhileNothingChangesAndKeepTheirPace) {
    {
        PtySession s({VELLORSTRAND_BIN});
        new_hero(s);
        s.send("s" "ddddwwwwd" "wwwwwwwww" "aaaaw" "aaaaaaa");  // out to the town, to Kowal Jack
        expect_quiet_then_paced(s, "> -Potrzebuje pieniedzy.", "> -Pokaz co masz na sprzedarz.", 50);
        s.send("\r");
        expect_quiet_then_paced(s, "> Zbroja z Czarnego Zelaza", "> Mosiezna zbroja", 50);
    }
    {
        PtySession s({VELLORSTRAND_BIN});
        new_hero(s);
        // Out to the town, and to the first rival.
        ASSERT_TRUE(s.send_in_pieces("s" + std::string(23, 'd') + std::string(18, 'w') + "www" + std::string(9, 'a')));
        expect_quiet_then_paced(s, "> Walcz", "> Wroc", 50);
        s.send(std::string(keys::kUp) + "\r");
        expect_quiet_then_paced(s, "> Zwykly atak", "> Ognista aura", 100);
    }
}

TEST(VellorstrandE2E, SignalsAtTheMenuLeaveTheTerminalAsFound) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        PtySession s({VELLORSTRAND_BIN});
        ASSERT_TRUE(s.wait_for_text("MENU GLOWNE"));
        s.send(keys::kDown);  // the terminal is in the game's mode, and a redraw is done
        ASSERT_TRUE(s.wait_for_text("> JAK GRAC"));
        s.signal(sig);
        ASSERT_TRUE(s.wait_exit(kHangMs));
        EXPECT_EQ(s.exit_status().signal, sig);
        EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
        EXPECT_TRUE(s.pen_foreground().is_default());
    }
}

TEST(VellorstrandE2E, ClosingTheTerminalEndsTheGame) {
    PtySession s({VELLORSTRAND_BIN});
    ASSERT_TRUE(s.wait_for_text("MENU GLOWNE"));
    s.close_input();
    EXPECT_TRUE(s.wait_exit(kHangMs));
}

TEST(VellorstrandE2E, EndOfPipedInputEndsTheGameWithStatusZero) {
    e2e::SessionOptions options;
    options.stdin_pipe = true;
    PtySession s({VELLORSTRAND_BIN}, options);
    ASSERT_TRUE(s.wait_for_text("MENU GLOWNE"));
    s.send(keys::kDown);
    ASSERT_TRUE(s.wait_for_text("> JAK GRAC"));
    s.close_input();
    ASSERT_TRUE(s.wait_exit(kHangMs));
    EXPECT_TRUE(s.exit_status().exited);
    EXPECT_EQ(s.exit_status().code, 0);
}

}  // namespace
