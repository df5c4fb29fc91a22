// The portal in the mage tower and the two end screens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_test.h"
#include "ending.h"
#include "fight_scenario.h"
#include "world_scenario.h"

using console::script::Result;
using namespace fight_scenario;
using namespace world_scenario;

namespace {

// The scenario program is a plain function that takes no arguments, so the portal column reaches
// it through this global, set before each run.
int g_portal_column = 9;

TEST(Ending, TheEndScreensShowTwentySecondsReadNoKeyAndEndWithStatusZero) {
    // Keys typed during the end screens are never read.
    const Result r = console::script::run(
        []() -> int {
            game = 8;
            return vellorstrand_main();
        },
        "x{enter}{down}");
    // The end screens finish with status 0 by themselves; the three typed keys stay unread, so the
    // input is not exhausted and no key is recorded.
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.end_of_input);
    EXPECT_TRUE(r.keys().empty());
    // Two sleeps of 10000 ms make the twenty seconds of virtual time, and screens[1] and
    // screens[2] are the two end screens.
    EXPECT_EQ(r.sleeps(), (std::vector<int>{10000, 10000}));
    EXPECT_EQ(r.virtual_ms(), 20000);
    const auto screens = r.screens();
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_SCREEN(screens[1], FIXTURE_DIR "/ending_koniec.txt");
    EXPECT_SCREEN(screens[2], FIXTURE_DIR "/ending_credits.txt");
    EXPECT_EQ(screens[3], "");  // the program ends on a cleared screen
}

TEST(Ending, TheClosedPortalTurnsTheHeroBackBelowTheLeftPortalCell) {
    // Both portal cells are tried: row 0 carries the tower's '7' letter at columns 9 and 10, and
    // either way the hero lands on (9, 1).
    for (int column : {9, 10}) {
        SCOPED_TRACE(column);
        g_portal_column = column;
        const Result r = console::script::run(
            []() -> int {
                // Registered first, so that the state is printed when the program returns 0 and
                // final_state can read it back.
                report_state_at_exit();
                game = 7;
                smocza_l = 1;
                // One short: the portal opens only with more than 24999 gold.
                a = 24999;
                mx = g_portal_column;
                my = 0;
                closed_portal();
                return 0;
            },
            "");
        const auto screens = r.screens();
        ASSERT_EQ(screens.size(), 3u);
        EXPECT_SCREEN(screens[1], FIXTURE_DIR "/ending_closed_portal.txt");
        // The last screen is cleared; only the probe's printed state remains on it, and
        // without_probe cuts that off.
        EXPECT_EQ(without_probe(screens[2]), "");
        EXPECT_EQ(r.sleeps(), std::vector<int>{1000});
        const State st = final_state(r);
        EXPECT_EQ(st.at("mx"), 9);
        EXPECT_EQ(st.at("my"), 1);
        // Nothing is taken from the hero and the world goes on.
        EXPECT_EQ(st.at("a"), 24999);
        EXPECT_EQ(st.at("smocza_l"), 1);
        EXPECT_EQ(st.at("game"), 7);
    }
}

TEST(Ending, ThePortalOpeningHandsOverToTheEndScreensWithoutWriting) {
    const Result r = console::script::run(
        []() -> int {
            report_state_at_exit();
            game = 7;
            portal_opening();
            return 0;
        },
        "");
    // portal_opening only sets game to 8; the end screens come from vellorstrand_main running with
    // game 8, as the first test shows.
    EXPECT_EQ(without_probe(r.transcript()), "");
    EXPECT_TRUE(r.sleeps().empty());
    EXPECT_EQ(final_state(r).at("game"), 8);
}

// ---------------------------------------------------------------- in the tower

TEST(PortalInTheTower, WithTheScaleAndTheGoldTheGameEndsAfterTheEndScreens) {
    // Keys typed after the step are never read.
    const Result r = run_world({Place::Tower, 10, 1}, "wwsd", [] {
        smocza_l = 1;
        a = 25000;
    });
    // The single 'w' moves the hero from (10, 1) onto the portal cell; with the scale and 25000
    // gold the game ends there, and "wsd" is never read.
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.end_of_input);
    EXPECT_EQ(r.keys(), std::vector<int>{'w'});
    const auto screens = r.screens();
    ASSERT_GE(screens.size(), 4u);
    EXPECT_SCREEN(screens[screens.size() - 3], FIXTURE_DIR "/ending_koniec.txt");
    EXPECT_SCREEN(screens[screens.size() - 2], FIXTURE_DIR "/ending_credits.txt");
    EXPECT_EQ(screens.back(), "");
    const std::vector<int> sleeps = r.sleeps();
    EXPECT_EQ(sleeps, (std::vector<int>{10000, 10000}));
}

TEST(PortalInTheTower, AClosedPortalTurnsTheHeroBackAndTheTowerIsDrawnAgain) {
    struct Case {
        const char* name;
        int column;
        void (*extra)();
    };
    // Without the scale, any amount of gold leaves the portal closed, because the opening also
    // needs smocza_l equal to 1.
    const Case cases[] = {
        {"the scale and 24999 gold", 10, [] {
             smocza_l = 1;
             a = 24999;
         }},
        {"gold but no scale", 9, [] { a = 1000000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run_world({Place::Tower, c.column, 1}, "w", c.extra);
        EXPECT_TRUE(r.end_of_input);
        const auto screens = r.screens();
        ASSERT_GE(screens.size(), 3u);
        // The closed-portal screen is next to last; the last is the tower drawn again with the
        // hero on (9, 1), and the input runs out while the walk waits for a key.
        EXPECT_SCREEN(screens[screens.size() - 2], FIXTURE_DIR "/ending_closed_portal.txt");
        EXPECT_EQ(hero_on(r.screen()), (Spot{Place::Tower, 9, 1})) << r.screen();
    }
}

}  // namespace
