// vellorstrand in a real terminal: the main menu as a person sees it, and
// leaving the game from it.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "pty_session.h"

namespace {

using e2e::PtySession;
namespace keys = e2e::keys;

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
    EXPECT_TRUE(s.cell(kTop, kLeft).fg.is_default());

    s.send(keys::kDown);
    ASSERT_TRUE(s.wait_for_text("> JAK GRAC")) << s.screen();
    EXPECT_EQ(s.find("> JAK GRAC"), std::make_pair(kTop + 13, content_col(28)));
    EXPECT_FALSE(s.find("> GRAJ"));

    for (int i = 0; i < 3; ++i) s.send(keys::kDown);
    ASSERT_TRUE(s.wait_for_text("> WYJSCIE")) << s.screen();
    EXPECT_EQ(s.find("> WYJSCIE"), std::make_pair(kTop + 19, content_col(29)));

    s.send(keys::kEnter);
    ASSERT_TRUE(s.wait_exit(2000));
    EXPECT_TRUE(s.exit_status().exited);
    EXPECT_EQ(s.exit_status().code, 0);
    EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
    EXPECT_TRUE(s.find("MENU GLOWNE")) << "the menu stays on the screen";
    EXPECT_FALSE(s.alt_screen_used());
}

TEST(VellorstrandE2E, SignalsAtTheMenuLeaveTheTerminalAsFound) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        PtySession s({VELLORSTRAND_BIN});
        ASSERT_TRUE(s.wait_for_text("MENU GLOWNE"));
        s.send(keys::kDown);  // the terminal is in the game's mode, and a redraw is done
        ASSERT_TRUE(s.wait_for_text("> JAK GRAC"));
        s.signal(sig);
        ASSERT_TRUE(s.wait_exit(2000));
        EXPECT_EQ(s.exit_status().signal, sig);
        EXPECT_TRUE(e2e::same_modes(s.modes(), s.initial_modes())) << e2e::describe_modes(s.modes());
        EXPECT_TRUE(s.pen_foreground().is_default());
    }
}

TEST(VellorstrandE2E, ClosingTheTerminalEndsTheGame) {
    PtySession s({VELLORSTRAND_BIN});
    ASSERT_TRUE(s.wait_for_text("MENU GLOWNE"));
    s.close_input();
    EXPECT_TRUE(s.wait_exit(1000));
}

TEST(VellorstrandE2E, EndOfPipedInputEndsTheGameWithStatusZero) {
    e2e::SessionOptions options;
    options.stdin_pipe = true;
    PtySession s({VELLORSTRAND_BIN}, options);
    ASSERT_TRUE(s.wait_for_text("MENU GLOWNE"));
    s.send(keys::kDown);
    ASSERT_TRUE(s.wait_for_text("> JAK GRAC"));
    s.close_input();
    ASSERT_TRUE(s.wait_exit(1000));
    EXPECT_TRUE(s.exit_status().exited);
    EXPECT_EQ(s.exit_status().code, 0);
}

}  // namespace
