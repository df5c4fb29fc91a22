// The forest's two opponents: greetings shown once, the fights' outcomes,
// the empty cave and camp, and the camp's own pacing.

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

struct Foe {
    const char* name;
    int* state;
    int* hit_points;
    int column;  // one of its trigger cells
    int row;
    int step_column;  // where a win or the empty cave or camp puts the hero
    int step_row;
    int gold;
    int experience;
    const char* greeting_fixture;
};

const Foe kOgre = {"ogre", &ogr, &hpogr, 47, 2, 49, 3, 4000, 700, "ogre_greeting.txt"};
const Foe kBandits = {"bandits", &bandyci, &hpbandyci, 16, 23, 16, 22, 2000, 500,
                      "bandit_greeting.txt"};

// What the child starts from; set by the test before each run.
const Foe* g_foe = &kOgre;
int g_klasa = 1;
int g_hero_hp = 500;
int g_hero_damage = 25;
int g_state = 1;
int g_hit_points = -1;
int g_greeting = 1;

// The foe's two blocks while the hero stands on its cell.
void stay_on_cell() {
    const bool ogre = g_foe == &kOgre;
    while (lx == g_foe->column && ly == g_foe->row) {
        if (*g_foe->state == 1)
            ogre ? ogre_fight() : bandit_fight();
        else
            ogre ? empty_cave() : empty_camp();
    }
}

int visit_foe() {
    report_state_at_exit();
    klasa1 = g_klasa;
    ap = ad = g_hero_damage;
    hp = hp1 = g_hero_hp;
    ps = ps1 = pk = pk1 = 60;
    a = 1000;
    lx = g_foe->column;
    ly = g_foe->row;
    *g_foe->state = g_state;
    if (g_hit_points >= 0) *g_foe->hit_points = g_hit_points;
    ogrito = banditos = g_greeting;
    stay_on_cell();
    return 0;
}

Result visit(const Foe& foe, const std::string& keys, int state = 1, int hit_points = -1,
             int greeting = 0) {
    g_foe = &foe;
    g_state = state;
    g_hit_points = hit_points;
    g_greeting = greeting;
    return console::script::run(visit_foe, at_time(kStartTime, keys));
}

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ForestFights, TheGreetingComesFirstAndTheFightScreenFollowsWithoutAKey) {
    for (const Foe* foe : {&kOgre, &kBandits}) {
        SCOPED_TRACE(foe->name);
        g_klasa = 2;
        const Result r = visit(*foe, "", 1, -1, 1);
        const auto screens = r.screens();
        ASSERT_EQ(screens.size(), 4u);
        EXPECT_SCREEN(screens[1], std::string(FIXTURE_DIR "/") + foe->greeting_fixture);
        EXPECT_EQ(screens[2], "");
        EXPECT_EQ(without_probe(screens[3]).find(std::string(10, '\n') + std::string(10, ' ') +
                                                 "Moje statystyki:"),
                  0u);
        EXPECT_EQ(r.sleeps().at(0), 3000);
        const State st = final_state(r);
        EXPECT_EQ(st.at("ogrito"), foe == &kOgre ? 0 : 1);
        EXPECT_EQ(st.at("banditos"), foe == &kOgre ? 1 : 0);
    }
}

TEST(ForestFights, TheOgreGreetsOnceAndAfterADeathWaitsWithTheWoundsItTook) {
    g_foe = &kOgre;
    const Result r = console::script::run(
        []() -> int {
            report_state_at_exit();
            klasa1 = 1;
            ap = 25;
            ps = ps1 = 60;
            hp = hp1 = 1;
            a = 1000;
            lx = 44, ly = 2;
            g_foe = &kOgre;
            // First visit: the greeting, one attack, and the counter-blow kills.
            while (lx == 44 && ly == 2) ogre_fight();
            if (lx != 1 || ly != 5) return 1;
            // The hero wakes restored and walks back to another cave cell.
            hp = hp1 = 200;
            lx = 51, ly = 2;
            while (lx == 51 && ly == 2) ogre_fight();
            return 0;
        },
        at_time(kStartTime, "{enter}"));
    EXPECT_TRUE(r.end_of_input);
    EXPECT_EQ(occurrences(r.transcript(), "Urgh!"), 1);
    EXPECT_EQ(r.sleeps(), (std::vector<int>{3000, 100, 1000, 1000, 1000, 100}));
    const State st = final_state(r);
    EXPECT_EQ(st.at("ogr"), 1);
    // The attack began after the greeting's 3 s and the fight screen's 100 ms,
    // in the start second + 3, whose first draw is 1513833229: mod 25 = 4,
    // and 4 + 5 - 60 / 10 is raised to 5.
    EXPECT_EQ(st.at("zadane_obrazenia"), 5);
    EXPECT_EQ(st.at("hpogr"), 395);
    // The second visit's screen shows the ogre's remaining hit points.
    EXPECT_NE(r.screen().find("PZ:395\n"), std::string::npos);
}

TEST(ForestFights, AWinPaysAndStepsTheHeroOffAndOnlyTheOgreGivesTheScale) {
    for (const Foe* foe : {&kOgre, &kBandits}) {
        SCOPED_TRACE(foe->name);
        for (int klasa : {1, 2, 3}) {
            SCOPED_TRACE(klasa);
            g_klasa = klasa;
            const Result r = visit(*foe, "{enter}", 1, 1);
            EXPECT_SCREEN(r.screens().at(2), FIXTURE_DIR "/fight_won.txt");
            const State st = final_state(r);
            EXPECT_EQ(foe == &kOgre ? st.at("ogr") : st.at("bandyci"), 0);
            EXPECT_EQ(st.at("a"), 1000 + foe->gold);
            EXPECT_EQ(st.at("doswiadczenie"), foe->experience);
            EXPECT_EQ(st.at("smocza_l"), foe == &kOgre ? 1 : 0);
            EXPECT_EQ(st.at("lx"), foe->step_column);
            EXPECT_EQ(st.at("ly"), foe->step_row);
        }
    }
}

// One plain attack of an archer with damage 40 in the start second, whose
// draws are 280491303 and 626398474: each foe's armour takes its tenth from
// the blow (280491303 mod 40 = 23, 23 + 5 - armour / 10) and its damage
// shapes the counter-blow (626398474 mod damage + 5).
TEST(ForestFights, EachFoesArmourAndDamageShapeTheBlowsExchanged) {
    struct Case {
        const Foe* foe;
        const char* hit_points;
        int blow;
        int counter;
        int hit_points_left;
    };
    const Case cases[] = {
        // Ogre: hit points 400, armour 60, damage 70 (626398474 mod 70 = 44).
        {&kOgre, "hpogr", 22, 49, 378},
        // Bandits: 200, 20, 50 (mod 50 = 24).
        {&kBandits, "hpbandyci", 26, 29, 174},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.foe->name);
        g_klasa = 3;
        g_hero_damage = 40;
        const Result r = visit(*c.foe, "{enter}");
        g_hero_damage = 25;
        EXPECT_EQ(second_of_key(r, kStartTime, 1), kStartTime);
        const State st = final_state(r);
        EXPECT_EQ(st.at("zadane_obrazenia"), c.blow);
        EXPECT_EQ(st.at("obrazenia_rywala"), c.counter);
        EXPECT_EQ(st.at("hp"), 500 - c.counter);
        EXPECT_EQ(st.at(c.hit_points), c.hit_points_left);
        EXPECT_EQ(c.foe == &kOgre ? st.at("ogr") : st.at("bandyci"), 1);  // the fight goes on
    }
}

TEST(ForestFights, ADeathSendsTheHeroHomeAndLeavesTheOpponentReady) {
    for (const Foe* foe : {&kOgre, &kBandits}) {
        SCOPED_TRACE(foe->name);
        g_klasa = 3;
        g_hero_hp = 1;
        const Result r = visit(*foe, "{enter}");
        g_hero_hp = 500;
        EXPECT_SCREEN(without_probe(r.screen()), FIXTURE_DIR "/fight_death.txt");
        const State st = final_state(r);
        EXPECT_EQ(foe == &kOgre ? st.at("ogr") : st.at("bandyci"), 1);
        // 280491303 mod 25 = 3: against the ogre 3 + 5 - 6, raised to 5, against
        // the bandits 3 + 5 - 2 = 6.
        EXPECT_EQ(foe == &kOgre ? st.at("hpogr") : st.at("hpbandyci"), foe == &kOgre ? 395 : 194);
        EXPECT_EQ(st.at("a"), 900);
        EXPECT_EQ(st.at("smierc"), 1);
        EXPECT_EQ(st.at("smocza_l"), 0);
        EXPECT_EQ(st.at("lx"), 1);
        EXPECT_EQ(st.at("ly"), 5);
        EXPECT_EQ(st.at("wspolx"), 7);
        EXPECT_EQ(st.at("wspoly"), 25);
        EXPECT_EQ(st.at("px"), 0);
        EXPECT_EQ(st.at("py"), 0);
        EXPECT_EQ(st.at("ax"), 10);  // the arena hall is not touched
        EXPECT_EQ(st.at("ay"), 6);
    }
}

TEST(ForestFights, TheEmptyCaveAndCampStepTheHeroOff) {
    for (const Foe* foe : {&kOgre, &kBandits}) {
        SCOPED_TRACE(foe->name);
        const Result r = visit(*foe, "", 0);
        EXPECT_FALSE(r.end_of_input);
        ASSERT_EQ(r.screens().size(), 3u);
        // The cave and the camp show the same screen.
        EXPECT_SCREEN(r.screens()[1], FIXTURE_DIR "/ogre_empty_cave.txt");
        EXPECT_EQ(r.sleeps(), std::vector<int>{1000});
        const State st = final_state(r);
        EXPECT_EQ(st.at("lx"), foe->step_column);
        EXPECT_EQ(st.at("ly"), foe->step_row);
        EXPECT_EQ(st.at("a"), 1000);
    }
}

TEST(ForestFights, TheCampPausesAfterEveryPassAndTheMagesFightThereHasNoOtherPause) {
    struct PaceCase {
        int klasa;
        std::vector<int> sleeps;
    };
    // A stray key, then a pass that finds none: the script has run out.
    const PaceCase cases[] = {
        {1, {100}},
        {2, {100, 100, 100}},
        {3, {100, 100, 100}},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.klasa);
        g_klasa = c.klasa;
        EXPECT_EQ(visit(kBandits, "x").sleeps(), c.sleeps);
        EXPECT_EQ(visit(kOgre, "x").sleeps(), (std::vector<int>{100, 100}));
    }
    // The win and death screens are followed by the camp's pause too.
    g_klasa = 1;
    EXPECT_EQ(visit(kBandits, "{enter}", 1, 1).sleeps(), (std::vector<int>{1000, 1000, 100, 1000, 100}));
    g_hero_hp = 1;
    EXPECT_EQ(visit(kBandits, "{enter}").sleeps(), (std::vector<int>{1000, 1000, 100, 1000, 100}));
    g_hero_hp = 500;
}

// ---------------------------------------------------------------- in the forest

TEST(ThroughTheForest, TheOgresDefeatShowsTheForestWithTheRewardAndTheScale) {
    // Up into the cave mouth, then a killing blow against an ogre with 1
    // point left.
    const Result r = run_world({Place::Forest, 47, 3}, "w{enter}", [] {
        hpogr = 1;
        report_state_at_exit();
    });
    EXPECT_TRUE(r.end_of_input);
    EXPECT_EQ(hero_on(without_probe(r.screen())), (Spot{Place::Forest, 49, 3}));
    EXPECT_EQ(status_line(without_probe(r.screen())),
              "$: 4500   PZ: 70/70   PS: 60/60   LV: 2  575/495    Pancerz: 0    Obrazenia magiczne: 40");
    const State st = final_state(r);
    EXPECT_EQ(st.at("smocza_l"), 1);
    EXPECT_EQ(st.at("ogr"), 0);
}

TEST(ThroughTheForest, ACursedHeroBeatenAtTheCampWakesInHisHouse) {
    // Cursed with vitality 1: health and focus 5, one plain attack and the
    // counter-blow kills.
    const Result r = run_world({Place::Forest, 16, 22}, "s{enter}", [] {
        smierc = 1;
        witalnosc = 1;
        report_state_at_exit();
    });
    EXPECT_TRUE(r.end_of_input);
    EXPECT_EQ(hero_on(without_probe(r.screen())), (Spot{Place::House, 0, 0}));
    EXPECT_EQ(status_line(without_probe(r.screen())),
              "$: 450   PZ: 5/50   PS: 5/60   LV: 1  0/125    Pancerz: 0    Obrazenia magiczne: 40");
    const State st = final_state(r);
    EXPECT_EQ(st.at("bandyci"), 1);
    EXPECT_EQ(st.at("banditos"), 0);
    EXPECT_EQ(st.at("lx"), 1);
    EXPECT_EQ(st.at("ly"), 5);
}

}  // namespace
