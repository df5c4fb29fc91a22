// The house, the mage tower, the blacksmith and the arena hall: drawing,
// walking, the bed, the wardrobe's hand-back, the exits, and Samson's words
// while the gold is missing.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/screen_test.h"
#include "world_scenario.h"

namespace {

using namespace world_scenario;

struct Interior {
    const char* fixture;
    Spot start;
};

const Interior kInteriors[] = {
    {FIXTURE_DIR "/house_first.txt", {Place::House, 8, 4}},
    {FIXTURE_DIR "/tower_start.txt", {Place::Tower, 9, 13}},
    {FIXTURE_DIR "/smithy_start.txt", {Place::Smithy, 15, 5}},
    {FIXTURE_DIR "/hall_start.txt", {Place::Hall, 10, 6}},
};

TEST(interiors, TheWorldBeginsInsideTheHouse) {
    // A new mage from the main menu: "GRAJ", a nickname, "Mag Ognia",
    // "Zatwierdz", and the three points into WIARA.
    const auto result = console::script::run(vellorstrand_main,
                                             "\rAla\n\r\r{right}\r{down}{down}{right}{right}{right}\r");
    EXPECT_TRUE(result.end_of_input);
    EXPECT_SCREEN(result.screen(), FIXTURE_DIR "/house_first.txt");
    // The hero stands on the house door: the town is never drawn.
    EXPECT_EQ(result.transcript().find("\u2588"), std::string::npos);
}

TEST(interiors, EachInteriorOnItsStartCell) {
    for (const Interior& interior : kInteriors) {
        SCOPED_TRACE(interior.fixture);
        EXPECT_SCREEN(run_world(interior.start, "").screen(), interior.fixture);
    }
}

TEST(interiors, AnyKeyRedrawsOncePerKeyCode) {
    // Capital, Enter, an arrow (two codes), a space: five codes, five more
    // drawings of the same picture.
    for (const Interior& interior : kInteriors) {
        SCOPED_TRACE(interior.fixture);
        const auto result = run_world(interior.start, "W\r{up} ");
        EXPECT_EQ(result.keys().size(), 5u);
        int drawings = 0;
        for (const std::string& screen : result.screens()) {
            if (screen.empty()) continue;  // the house clears before drawing
            ++drawings;
            EXPECT_SCREEN(screen, interior.fixture);
        }
        EXPECT_EQ(drawings, 6);
    }
}

TEST(interiors, WalkingStopsAtFurnitureAndTheBorderAndLeavesByTheExits) {
    expect_walks({
        // house
        {"house: column 11 keeps 'd' in", {Place::House, 11, 2}, "d", {Place::House, 11, 2}},
        {"house: row 0 keeps 'w' in", {Place::House, 4, 0}, "w", {Place::House, 4, 0}},
        {"house: the wardrobe blocks", {Place::House, 8, 1}, "w", {Place::House, 8, 1}},
        {"house: the bed blocks", {Place::House, 0, 1}, "d", {Place::House, 0, 1}},
        {"house: the low shelf blocks", {Place::House, 3, 4}, "s", {Place::House, 3, 4}},
        {"house: exit", {Place::House, 8, 4}, "s", {Place::Town, 7, 26}},
        {"house: exit's right cell", {Place::House, 9, 4}, "s", {Place::Town, 7, 26}},
        {"house: back in on the start cell", {Place::House, 9, 4}, "sw", {Place::House, 8, 4}},
        // mage tower
        {"tower: column 0 keeps 'a' in", {Place::Tower, 0, 5}, "a", {Place::Tower, 0, 5}},
        {"tower: row 14 keeps 's' in", {Place::Tower, 3, 14}, "s", {Place::Tower, 3, 14}},
        {"tower: Samson blocks", {Place::Tower, 9, 5}, "s", {Place::Tower, 9, 5}},
        {"tower: the line before Samson blocks", {Place::Tower, 8, 8}, "w", {Place::Tower, 8, 8}},
        {"tower: a corner block blocks", {Place::Tower, 5, 2}, "a", {Place::Tower, 5, 2}},
        {"tower: the post beside the portal blocks", {Place::Tower, 8, 1}, "w", {Place::Tower, 8, 1}},
        {"tower: exit", {Place::Tower, 9, 13}, "s", {Place::Town, 49, 25}},
        {"tower: exit's right cell", {Place::Tower, 10, 13}, "s", {Place::Town, 49, 25}},
        {"tower: back in on the start cell", {Place::Tower, 10, 13}, "sw", {Place::Tower, 9, 13}},
        // blacksmith
        {"smithy: row 0 keeps 'w' in", {Place::Smithy, 0, 0}, "w", {Place::Smithy, 0, 0}},
        {"smithy: column 22 keeps 'd' in", {Place::Smithy, 22, 6}, "d", {Place::Smithy, 22, 6}},
        {"smithy: the furnace blocks", {Place::Smithy, 19, 1}, "d", {Place::Smithy, 19, 1}},
        {"smithy: a shelf blocks", {Place::Smithy, 4, 2}, "w", {Place::Smithy, 4, 2}},
        {"smithy: the bar blocks", {Place::Smithy, 7, 6}, "a", {Place::Smithy, 7, 6}},
        {"smithy: Kowal Jack blocks", {Place::Smithy, 4, 4}, "s", {Place::Smithy, 4, 4}},
        {"smithy: exit", {Place::Smithy, 15, 5}, "s", {Place::Town, 8, 13}},
        {"smithy: exit's right cell", {Place::Smithy, 16, 5}, "s", {Place::Town, 8, 13}},
        {"smithy: back in on the start cell", {Place::Smithy, 16, 5}, "sw", {Place::Smithy, 15, 5}},
        // arena hall
        {"hall: row 7 keeps 's' in", {Place::Hall, 5, 7}, "s", {Place::Hall, 5, 7}},
        {"hall: the top wall blocks", {Place::Hall, 3, 2}, "w", {Place::Hall, 3, 2}},
        {"hall: an alcove wall blocks", {Place::Hall, 3, 5}, "a", {Place::Hall, 3, 5}},
        {"hall: the right wall blocks", {Place::Hall, 18, 2}, "d", {Place::Hall, 18, 2}},
        {"hall: exit", {Place::Hall, 10, 6}, "s", {Place::Town, 30, 9}},
        {"hall: exit's last cell", {Place::Hall, 12, 6}, "s", {Place::Town, 30, 9}},
        {"hall: back in on the start cell", {Place::Hall, 12, 6}, "sw", {Place::Hall, 10, 6}},
    });
}

// From the bed's cell and the curse set: the countdown, then the house.
void cursed() { smierc = 1; }

TEST(interiors, TheBedCountsDownNinetyOneSecondsAndLiftsTheCurse) {
    // The 's' is typed at once: it waits out the whole countdown.
    const auto result = run_world({Place::House, 3, 1}, "as", cursed);
    EXPECT_EQ(result.sleeps(), std::vector<int>(91, 1000));

    std::vector<std::string> countdown;
    const auto screens = result.screens();
    size_t after_countdown = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        if (screens[i].find("Zzzzzzz") == std::string::npos) continue;
        countdown.push_back(screens[i]);
        after_countdown = i + 1;
    }
    ASSERT_EQ(countdown.size(), 91u);
    EXPECT_SCREEN(countdown.front(), FIXTURE_DIR "/house_bed_first.txt");
    EXPECT_SCREEN(countdown.back(), FIXTURE_DIR "/house_bed_last.txt");
    // Screen i shows 90 - i seconds left, as minutes and seconds.
    const std::pair<int, const char*> left[] = {
        {0, "Pozostalo: 1 min 30 s"},  {1, "Pozostalo: 1 min 29 s"}, {29, "Pozostalo: 1 min 1 s"},
        {30, "Pozostalo: 1 min 0 s"},  {31, "Pozostalo: 0 min 59 s"}, {81, "Pozostalo: 0 min 9 s"},
        {89, "Pozostalo: 0 min 1 s"},  {90, "Pozostalo: 0 min 0 s"},
    };
    const auto last_line = [](const std::string& screen) {
        return screen.substr(screen.rfind('\n') + 1);
    };
    for (const auto& [i, text] : left) {
        SCOPED_TRACE(i);
        EXPECT_EQ(last_line(countdown[i]), std::string(20, ' ') + text);
    }
    // Each of the 91 screens shows a time of its own.
    std::set<std::string> shown;
    for (const std::string& screen : countdown) shown.insert(last_line(screen));
    EXPECT_EQ(shown.size(), 91u);
    // The hero wakes on (3,1), in full health although he went to bed cursed;
    // the key typed during the countdown is read only then.
    ASSERT_LT(after_countdown, screens.size());
    EXPECT_SCREEN(screens[after_countdown], FIXTURE_DIR "/house_after_bed.txt");
    EXPECT_EQ(result.keys(), (std::vector<int>{'a', 's'}));
    EXPECT_EQ(hero_on(result.screen()), (Spot{Place::House, 3, 2}));
}

TEST(interiors, TheBedIsReachedAroundItsFootAfterALostFight) {
    // A lost fight leaves the hero on (0,0), left of the bed.
    expect_walks({{"house: from (0,0) to the bed", {Place::House, 0, 0}, "ssddw", {Place::House, 3, 1}}});
}

TEST(interiors, TheWardrobeHandsTheHeroBackBelowIt) {
    // From beside the wardrobe cell; Enter leaves the attribute screen.
    expect_walks({
        {"wardrobe from the right", {Place::House, 8, 1}, "a\r", {Place::House, 7, 2}},
        {"wardrobe from below", {Place::House, 7, 2}, "w\r", {Place::House, 7, 2}},
    });
}

void scale_and_gold(int gold) {
    smocza_l = 1;
    a = gold;
}

TEST(interiors, SamsonSendsTheHeroBackWhileTheGoldIsMissing) {
    for (void (*state)() : {+[] { scale_and_gold(24999); }, +[] { scale_and_gold(0); }}) {
        const auto result = run_world({Place::Tower, 9, 9}, "w", state);
        // The tower, the screen the key cleared, Samson's words, the tower.
        const auto screens = result.screens();
        ASSERT_EQ(screens.size(), 4u);
        EXPECT_SCREEN(screens[2], FIXTURE_DIR "/tower_samson_missing_gold.txt");
        EXPECT_EQ(result.sleeps(), std::vector<int>{5000});
        EXPECT_EQ(hero_on(result.screen()), (Spot{Place::Tower, 9, 9}));
    }
}

}  // namespace
