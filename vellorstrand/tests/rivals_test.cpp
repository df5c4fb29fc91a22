// The arena rivals: talk screens, the way into the fight and back, and the
// beaten screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_test.h"
#include "fight_scenario.h"
#include "world_scenario.h"

using console::script::Result;
using namespace fight_scenario;
using namespace world_scenario;

namespace {

struct RivalRow {
    int n;
    int column;  // its first rival cell
    int row;
    int step_column;  // the floor cell beside it
    int step_row;
};

const RivalRow kRows[] = {
    {1, 1, 3, 2, 3}, {2, 1, 6, 2, 6}, {3, 20, 6, 19, 6}, {4, 20, 3, 19, 3}, {5, 9, 1, 9, 2},
};


// What the child starts from; set by the test before each run.
RivalRow g_row;
int g_state = 1;
int g_rival_hp = -1;

// The rival's three blocks, as the world pass hands them the passes while
// the hero stands on the rival's cell.
int visit_rival() {
    report_state_at_exit();
    klasa1 = 1;
    ap = 25;
    hp = hp1 = ps = ps1 = 500;
    ax = g_row.column;
    ay = g_row.row;
    *rival_state(g_row.n) = g_state;
    if (g_rival_hp >= 0) *rival_hp(g_row.n) = g_rival_hp;
    while (ax == g_row.column && ay == g_row.row) {
        const int state = *rival_state(g_row.n);
        if (state == 1)
            rival_talk(g_row.n);
        else if (state == 6)
            rival_fight(g_row.n);
        else if (state == 0)
            rival_beaten(g_row.n);
    }
    return 0;
}

Result visit(const RivalRow& row, const std::string& keys, int state = 1, int rival_hp = -1) {
    g_row = row;
    g_state = state;
    g_rival_hp = rival_hp;
    return console::script::run(visit_rival, at_time(kStartTime, keys));
}

TEST(RivalTalk, EachRivalShowsItsNameDescriptionValuesAndReward) {
    for (const RivalRow& row : kRows) {
        SCOPED_TRACE("rival " + std::to_string(row.n));
        // Rival 2 carries the wounds of a fight the hero lost: 200 down to 150.
        const Result r = visit(row, "", 1, row.n == 2 ? 150 : -1);
        EXPECT_TRUE(r.end_of_input);
        EXPECT_SCREEN(without_probe(r.screen()),
                      FIXTURE_DIR "/rival_talk_" + std::to_string(row.n) + ".txt");
        EXPECT_EQ(r.sleeps(), std::vector<int>{50});
    }
}

TEST(RivalTalk, CursorClampsAndOtherKeysChangeNothing) {
    // Up on Walcz, a stray key, down by arrow to Wroc, P on Wroc, lower-case h.
    const Result r = visit(kRows[0], "Hx{down}Ph");
    for (int key = 1; key <= 4; ++key)
        EXPECT_SCREEN(r.screen_at_key(key), FIXTURE_DIR "/rival_talk_1.txt") << "key " << key;
    for (int key = 5; key <= 6; ++key)
        EXPECT_SCREEN(r.screen_at_key(key), FIXTURE_DIR "/rival_talk_1_wroc.txt") << "key " << key;
    EXPECT_SCREEN(without_probe(r.screen()), FIXTURE_DIR "/rival_talk_1_wroc.txt");
    const State st = final_state(r);
    EXPECT_EQ(st.at("arenka"), 2);
    EXPECT_EQ(st.at("rywal1"), 1);
    EXPECT_EQ(st.at("ax"), 1);
    EXPECT_EQ(st.at("ay"), 3);
}

TEST(RivalTalk, WrocStepsTheHeroOffAndTheNextTalkOpensOnWalcz) {
    for (const RivalRow& row : kRows) {
        SCOPED_TRACE("rival " + std::to_string(row.n));
        const Result r = visit(row, "P{enter}");
        EXPECT_FALSE(r.end_of_input);
        const State st = final_state(r);
        EXPECT_EQ(st.at("ax"), row.step_column);
        EXPECT_EQ(st.at("ay"), row.step_row);
        EXPECT_EQ(st.at("rywal" + std::to_string(row.n)), 1);
        EXPECT_EQ(st.at("arenka"), 1);
        EXPECT_EQ(without_probe(r.screen()), "");  // cleared for the hall
    }
}

TEST(RivalTalk, WalczStartsTheFightOnTheNextPass) {
    const Result r = visit(kRows[0], "{enter}");
    const auto screens = r.screens();
    // talk screen, cleared by Enter, then the fight screen drawn at once
    ASSERT_EQ(screens.size(), 4u);
    EXPECT_SCREEN(screens[1], FIXTURE_DIR "/rival_talk_1.txt");
    EXPECT_EQ(screens[2], "");
    EXPECT_EQ(without_probe(screens[3]).substr(0, 64),
              std::string(10, '\n') + std::string(10, ' ') + "Moje statystyki:          Statystyki rywala:");
    EXPECT_EQ(final_state(r).at("rywal1"), 6);
    EXPECT_EQ(r.sleeps(), (std::vector<int>{50, 100}));
}

TEST(RivalTalk, AWinLeavesTheRivalBeatenForEveryLaterVisit) {
    // Walcz, a killing blow against a rival with 1 point left, and the win.
    Result r = visit(kRows[3], "{enter}{enter}", 1, 1);
    State st = final_state(r);
    EXPECT_EQ(st.at("rywal4"), 0);
    EXPECT_EQ(st.at("a"), 500 + 8000);
    EXPECT_EQ(st.at("ax"), 19);
    EXPECT_EQ(st.at("ay"), 3);

    for (int visits = 0; visits < 2; ++visits) {
        r = visit(kRows[3], "", 0);
        EXPECT_FALSE(r.end_of_input);  // no key is read
        ASSERT_EQ(r.screens().size(), 3u);
        EXPECT_SCREEN(r.screens()[1], FIXTURE_DIR "/rival_beaten.txt");
        EXPECT_EQ(r.sleeps(), std::vector<int>{1000});
        st = final_state(r);
        EXPECT_EQ(st.at("rywal4"), 0);
        EXPECT_EQ(st.at("ax"), 19);
        EXPECT_EQ(st.at("ay"), 3);
    }
}

TEST(RivalBeaten, EveryBeatenRivalStepsTheHeroOffBesideItsCell) {
    for (const RivalRow& row : kRows) {
        SCOPED_TRACE("rival " + std::to_string(row.n));
        const Result r = visit(row, "", 0);
        EXPECT_SCREEN(r.screens().at(1), FIXTURE_DIR "/rival_beaten.txt");
        const State st = final_state(r);
        EXPECT_EQ(st.at("ax"), row.step_column);
        EXPECT_EQ(st.at("ay"), row.step_row);
        EXPECT_EQ(st.at("a"), 500);
    }
}

// ---------------------------------------------------------------- in the hall

struct RivalCell {
    int rival;
    Spot from;  // the floor cell the hero steps from
    const char* key;
    Spot step_off;
};

TEST(RivalsInTheHall, EveryRivalCellOpensItsTalkScreenAndWrocLeadsBackToTheHall) {
    const RivalCell cells[] = {
        {1, {Place::Hall, 2, 3}, "a", {Place::Hall, 2, 3}},
        {1, {Place::Hall, 2, 4}, "a", {Place::Hall, 2, 3}},
        {2, {Place::Hall, 2, 6}, "a", {Place::Hall, 2, 6}},
        {2, {Place::Hall, 2, 7}, "a", {Place::Hall, 2, 6}},
        {3, {Place::Hall, 19, 6}, "d", {Place::Hall, 19, 6}},
        {3, {Place::Hall, 19, 7}, "d", {Place::Hall, 19, 6}},
        {4, {Place::Hall, 19, 3}, "d", {Place::Hall, 19, 3}},
        {4, {Place::Hall, 19, 4}, "d", {Place::Hall, 19, 3}},
        {5, {Place::Hall, 9, 2}, "w", {Place::Hall, 9, 2}},
        {5, {Place::Hall, 10, 2}, "w", {Place::Hall, 9, 2}},
        {5, {Place::Hall, 11, 2}, "w", {Place::Hall, 9, 2}},
        {5, {Place::Hall, 12, 2}, "w", {Place::Hall, 9, 2}},
    };
    for (const RivalCell& c : cells) {
        SCOPED_TRACE(::testing::Message() << "rival " << c.rival << " from " << c.from);
        // Step on, the stats read, down to Wroc and take it. Rival 2 still
        // carries the wounds of a fight the hero lost.
        const Result r = run_world(c.from, std::string(c.key) + "P{enter}", [] { hprywal2 = 150; });
        EXPECT_TRUE(r.end_of_input);
        EXPECT_SCREEN(r.screen_at_key(2), FIXTURE_DIR "/rival_talk_" + std::to_string(c.rival) + ".txt");
        EXPECT_EQ(hero_on(r.screen()), c.step_off) << r.screen();
    }
}

TEST(RivalsInTheHall, AWonFightReturnsToTheHallWithTheRewardCountedAndTheRivalStaysBeaten) {
    // Walcz, a killing blow against a rival with 1 point left; later a
    // second step onto its cell.
    const Result r = run_world({Place::Hall, 2, 3}, "a{enter}{enter}a", [] { hprywal1 = 1; });
    EXPECT_TRUE(r.end_of_input);
    const auto screens = r.screens();
    // The hall after the win: the hero beside the alcove, 1000 gold and 200
    // experience counted, which is a level.
    const std::string& after_win = screens.at(screens.size() - 4);
    EXPECT_EQ(hero_on(after_win), (Spot{Place::Hall, 2, 3})) << after_win;
    EXPECT_EQ(status_line(after_win),
              "$: 1500   PZ: 70/70   PS: 60/60   LV: 2  75/495    Pancerz: 0    Obrazenia magiczne: 40");
    // The later step shows the beaten screen and puts him back.
    EXPECT_SCREEN(screens.at(screens.size() - 2), FIXTURE_DIR "/rival_beaten.txt");
    EXPECT_EQ(hero_on(r.screen()), (Spot{Place::Hall, 2, 3}));
}

}  // namespace
