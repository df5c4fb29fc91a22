// The fight engine, driven through an arena rival's fight block: the screen of
// each class, every action with its rolls predicted from the virtual clock,
// the exhaustion rule, and how a fight ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/screen_test.h"
#include "fight_scenario.h"

using console::script::Event;
using console::script::Result;
using namespace fight_scenario;

namespace {

// The hero and the opponent a scenario starts from. The run forks from the
// test, so the child sees whatever the test stored here before run().
struct Scenario {
    int klasa = 1;
    int resource = 60;  // focus for mage and archer, stamina for the warrior
    int maximum = 60;
    int damage = 25;  // the class's damage value
    int health = 90;
    int health_max = 90;
    int armour = 0;
    int heal_potions = 0;
    int focus_potions = 0;
    int cursor = 1;
    int rival = 1;
    int rival_hp = -1;  // -1: the rival's own start value
    int gold = 500;
};

Scenario g_setup;

void apply(const Scenario& s) {
    klasa1 = s.klasa;
    if (s.klasa == 2) {
        pk = s.resource;
        pk1 = s.maximum;
        ps = ps1 = 999;  // must stay untouched
        ad = s.damage;
    } else {
        ps = s.resource;
        ps1 = s.maximum;
        pk = pk1 = 999;
        (s.klasa == 1 ? ap : ad) = s.damage;
    }
    hp = s.health;
    hp1 = s.health_max;
    pancerz = s.armour;
    mikstura_leczenia = s.heal_potions;
    mikstura_skupienia = s.focus_potions;
    cios = s.cursor;
    a = s.gold;
    *rival_state(s.rival) = 6;
    if (s.rival_hp >= 0) *rival_hp(s.rival) = s.rival_hp;
}

// The rival's fight block for as long as the fight lasts, as the world pass
// runs it while the hero stands on the rival's cell.
int arena_fight() {
    report_state_at_exit();
    apply(g_setup);
    while (*rival_state(g_setup.rival) == 6) rival_fight(g_setup.rival);
    return 0;
}

Result fight(const Scenario& s, const std::string& keys, long long start = kStartTime) {
    g_setup = s;
    return console::script::run(arena_fight, at_time(start, keys));
}

int resource_of(const State& st, int klasa) { return st.at(klasa == 2 ? "pk" : "ps"); }

// ---------------------------------------------------------------- the screen

struct ScreenCase {
    const char* fixture;
    Scenario setup;
};

TEST(FightScreen, EachClassShowsItsResourceAttacksAndPotions) {
    Scenario mage;
    mage.heal_potions = 2;
    mage.focus_potions = 1;

    Scenario warrior;
    warrior.klasa = 2;
    warrior.resource = 45;
    warrior.maximum = 70;
    warrior.damage = 140;
    warrior.health = warrior.health_max = 130;
    warrior.focus_potions = 3;
    warrior.cursor = 3;
    warrior.rival = 2;

    Scenario archer;
    archer.klasa = 3;
    archer.resource = 5;
    archer.maximum = 65;
    archer.damage = 30;
    archer.health = 7;
    archer.health_max = 110;
    archer.heal_potions = 10;
    archer.cursor = 2;
    archer.rival = 3;
    archer.rival_hp = 400;

    const ScreenCase cases[] = {
        {"fight_mage.txt", mage},
        {"fight_warrior.txt", warrior},
        {"fight_archer.txt", archer},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        g_setup = c.setup;
        // No key: one pass draws the screen and waits.
        const Result r = console::script::run(
            []() -> int {
                apply(g_setup);
                for (;;) rival_fight(g_setup.rival);
            },
            at_time(kStartTime));
        EXPECT_TRUE(r.end_of_input);
        EXPECT_SCREEN(r.screen(), std::string(FIXTURE_DIR "/") + c.fixture);
        EXPECT_EQ(r.sleeps(), std::vector<int>{100});
        EXPECT_EQ(r.clears(), 1);
    }
}

TEST(FightScreen, ArcherSecondAttackNameIsWrittenAsUtf8) {
    Scenario archer;
    archer.klasa = 3;
    g_setup = archer;
    const Result r = console::script::run(
        []() -> int {
            apply(g_setup);
            for (;;) rival_fight(1);
        },
        at_time(kStartTime));
    std::string written;
    for (const Event& e : r.events)
        if (e.kind == Event::Kind::Text) written += e.text;
    EXPECT_NE(written.find("Wyostrzony zmys\xC5\x82 (5...25 Dzieki"), std::string::npos) << written;
    // Every other byte of the screen is plain ASCII.
    const auto is_high = [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; };
    EXPECT_EQ(std::count_if(written.begin(), written.end(), is_high), 2);
}

TEST(FightScreen, CursorClampsAtBothEndsAndMovesOneEntryPerArrow) {
    Scenario s;
    s.cursor = 1;
    // H on the first entry, two downs by arrow, P twice more, P on the last.
    const Result r = fight(s, "H{down}{down}PPP");
    const std::vector<int> expected_cursor = {1, 1, 1, 2, 2, 3, 4, 5};
    for (size_t k = 2; k <= expected_cursor.size(); ++k) {
        const std::string screen = r.screen_at_key(static_cast<int>(k));
        const int marked_row = static_cast<int>(std::count(screen.begin(), screen.begin() + screen.find("> "), '\n'));
        // Entries stand on lines 25, 27, ... 33 of the screen.
        EXPECT_EQ(marked_row, 24 + 2 * (expected_cursor[k - 1] - 1)) << "before key " << k;
    }
    EXPECT_EQ(final_state(r).at("cios"), 5);
    EXPECT_EQ(final_state(r).at("ps"), 60);
}

// ---------------------------------------------------------------- the actions

// The default scenario with some of its values changed.
template <class Change>
Scenario with(Change change) {
    Scenario s;
    change(s);
    return s;
}

// The seconds the actions begin in, and what rand() draws after srand() with
// them: the blow's draw first, the counter-blow's next (a potion's
// counter-blow takes the first).
constexpr long long kSecond238 = kStartTime + 238;
constexpr Rolls kDrawsAtStart = {280491303, 626398474};
constexpr Rolls kDrawsAt238 = {1997161438, 238504035};

// One action and everything it leaves, worked out by hand from the fight
// engine's formulas: the blow (draw mod D) + base - armour / 10, raised to
// the attack's floor; the counter-blow (draw mod damage) + 5 - pancerz / 5,
// not below 0. Rival 1 has 80 hit points, armour 25 and damage 25; rival 5
// 900, 90 and 90.
struct ActionCase {
    const char* name;
    Scenario setup;
    long long start;
    Rolls draws;
    int blow;          // zadane_obrazenia
    int counter;       // obrazenia_rywala
    int health;        // hp afterwards
    int resource;      // focus or stamina afterwards
    int rival_hp;      // the rival's hit points afterwards
    int heal_potions;  // held afterwards
    int focus_potions;
    const char* dealt;   // the lines printed under the fight screen
    const char* potion;  // null after an attack
    const char* answer;
};

TEST(FightActions, AttacksAndPotionsCostDealAndAreAnswered) {
    const ActionCase cases[] = {
        // 280491303 mod 25 = 3: 3 + 5 - 2 = 6; 626398474 mod 25 = 24: 29.
        {"mage plain attack", with([](Scenario&) {}), kStartTime, kDrawsAtStart,
         6, 29, 90 - 29, 60 - 5, 80 - 6, 0, 0,
         "Zadales 6 obrazen.", nullptr, "Otrzymales 29 obrazen."},
        // mod 30 = 3: 3 + 5 - 2 = 6, half of it healed: 100 - 29 + 3.
        {"warrior second attack heals half the blow",
         with([](Scenario& s) {
             s.klasa = 2;
             s.resource = s.maximum = 70;
             s.damage = 30;
             s.health = 100;
             s.health_max = 130;
             s.cursor = 2;
         }),
         kStartTime, kDrawsAtStart, 6, 29, 74, 70 - 20, 74, 0, 0,
         "Zadales 6 obrazen.", nullptr, "Otrzymales 29 obrazen. Uleczyles sie 3."},
        // mod 40 = 23: 23 + 10 - 2 = 31.
        {"archer third attack",
         with([](Scenario& s) {
             s.klasa = 3;
             s.damage = 40;
             s.cursor = 3;
         }),
         kStartTime, kDrawsAtStart, 31, 29, 61, 60 - 15, 80 - 31, 0, 0,
         "Zadales 31 obrazen.", nullptr, "Otrzymales 29 obrazen."},
        // Rival 5: mod 20 = 3: 3 + 5 - 9 = -1, raised to 5; 626398474 mod 90 = 4: 9.
        {"plain attack raised to its floor of 5",
         with([](Scenario& s) {
             s.damage = 20;
             s.health = s.health_max = 200;
             s.rival = 5;
         }),
         kStartTime, kDrawsAtStart, 5, 9, 191, 55, 895, 0, 0,
         "Zadales 5 obrazen.", nullptr, "Otrzymales 9 obrazen."},
        {"second attack raised to its floor of 5",
         with([](Scenario& s) {
             s.damage = 20;
             s.health = s.health_max = 200;
             s.cursor = 2;
             s.rival = 5;
         }),
         kStartTime, kDrawsAtStart, 5, 9, 200 - 9 + 2, 40, 895, 0, 0,
         "Zadales 5 obrazen.", nullptr, "Otrzymales 9 obrazen. Uleczyles sie 2."},
        // 3 + 10 - 9 = 4, raised to 10.
        {"third attack raised to its floor of 10",
         with([](Scenario& s) {
             s.klasa = 2;
             s.damage = 20;
             s.health = s.health_max = 200;
             s.cursor = 3;
             s.rival = 5;
         }),
         kStartTime, kDrawsAtStart, 10, 9, 191, 45, 890, 0, 0,
         "Zadales 10 obrazen.", nullptr, "Otrzymales 9 obrazen."},
        // The armour takes 30 of a counter-blow of 29.
        {"armour takes the whole counter-blow and the heal still comes",
         with([](Scenario& s) {
             s.armour = 150;
             s.cursor = 2;
         }),
         kStartTime, kDrawsAtStart, 6, 0, 90 - 0 + 3, 40, 74, 0, 0,
         "Zadales 6 obrazen.", nullptr, "Otrzymales 0 obrazen. Uleczyles sie 3."},
        // 1997161438 mod 25 = 13: 13 + 5 - 2 = 16; 238504035 mod 25 = 10: 15.
        {"the heal counts before the next pass looks at health: 10 - 15 + 8 leaves 3",
         with([](Scenario& s) {
             s.health = 10;
             s.cursor = 2;
         }),
         kSecond238, kDrawsAt238, 16, 15, 3, 40, 64, 0, 0,
         "Zadales 16 obrazen.", nullptr, "Otrzymales 15 obrazen. Uleczyles sie 8."},
        // The armour takes 10 of 29.
        {"armour takes part of the counter-blow",
         with([](Scenario& s) { s.armour = 50; }), kStartTime, kDrawsAtStart,
         6, 19, 71, 55, 74, 0, 0,
         "Zadales 6 obrazen.", nullptr, "Otrzymales 19 obrazen."},
        // 3 + 10 - 2 = 11.
        {"attack with exactly its cost spends the resource to 0",
         with([](Scenario& s) {
             s.resource = 15;
             s.cursor = 3;
         }),
         kStartTime, kDrawsAtStart, 11, 29, 61, 0, 69, 0, 0,
         "Zadales 11 obrazen.", nullptr, "Otrzymales 29 obrazen."},
        // The counter-blow takes the first draw: 280491303 mod 25 = 3: 8.
        {"health potion, then the counter-blow",
         with([](Scenario& s) {
             s.health = 30;
             s.heal_potions = 2;
             s.cursor = 4;
         }),
         kStartTime, kDrawsAtStart, 0, 8, 30 + 50 - 8, 60, 80, 1, 0,
         "Zadales 0 obrazen.", "Zdrowie + 50 ", "Otrzymales 8 obrazen."},
        {"health potion at the maximum is used up",
         with([](Scenario& s) {
             s.heal_potions = 1;
             s.cursor = 4;
         }),
         kStartTime, kDrawsAtStart, 0, 8, 90 - 8, 60, 80, 0, 0,
         "Zadales 0 obrazen.", "Zdrowie + 50 ", "Otrzymales 8 obrazen."},
        {"focus potion is capped at the maximum",
         with([](Scenario& s) {
             s.resource = 20;
             s.focus_potions = 1;
             s.cursor = 5;
         }),
         kStartTime, kDrawsAtStart, 0, 8, 82, 60, 80, 0, 0,
         "Zadales 0 obrazen.", "Skupienie + 50 ", "Otrzymales 8 obrazen."},
        {"the warrior's focus potion refills stamina",
         with([](Scenario& s) {
             s.klasa = 2;
             s.resource = 10;
             s.maximum = 70;
             s.focus_potions = 2;
             s.cursor = 5;
         }),
         kStartTime, kDrawsAtStart, 0, 8, 82, 60, 80, 0, 1,
         "Zadales 0 obrazen.", "Skupienie + 50 ", "Otrzymales 8 obrazen."},
    };

    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Scenario& s = c.setup;
        // The numbers above rest on the C library's generator.
        ASSERT_EQ(rolls_at(c.start).first, c.draws.first);
        ASSERT_EQ(rolls_at(c.start).second, c.draws.second);
        const Result r = fight(s, "{enter}", c.start);
        ASSERT_EQ(second_of_key(r, c.start, 1), c.start);
        const State st = final_state(r);

        EXPECT_EQ(st.at("zadane_obrazenia"), c.blow);
        EXPECT_EQ(st.at("obrazenia_rywala"), c.counter);
        EXPECT_EQ(st.at("hp"), c.health);
        EXPECT_EQ(resource_of(st, s.klasa), c.resource);
        EXPECT_EQ(resource_of(st, s.klasa == 2 ? 1 : 2), 999);
        EXPECT_EQ(st.at("mikstura_leczenia"), c.heal_potions);
        EXPECT_EQ(st.at("mikstura_skupienia"), c.focus_potions);
        EXPECT_EQ(st.at("hprywal" + std::to_string(s.rival)), c.rival_hp);
        EXPECT_EQ(st.at("rywal" + std::to_string(s.rival)), 6);  // the fight goes on
        EXPECT_EQ(st.at("smierc"), 0);

        // What the action prints under the fight screen, and its two pauses.
        const std::string indent(10, ' ');
        std::string expected = indent + c.dealt + "\n\n";
        if (c.potion) expected += indent + c.potion + "\n\n";
        expected += "\n" + indent + c.answer;
        const std::string action_screen = r.screens().at(1);
        const std::string menu_end = "Punktow skupienia.\n\n\n\n";
        EXPECT_EQ(action_screen.substr(action_screen.find(menu_end) + menu_end.size()), expected);
        EXPECT_EQ(r.sleeps(), (std::vector<int>{100, 1000, 1000, 100}));
    }
}

TEST(FightActions, ChoicesThatAreNotAllowedDoNothing) {
    const std::pair<const char*, Scenario> cases[] = {
        {"second attack with 15 focus", with([](Scenario& s) {
             s.resource = 15;
             s.cursor = 2;
         })},
        {"third attack with 10 stamina", with([](Scenario& s) {
             s.klasa = 2;
             s.resource = 10;
             s.cursor = 3;
         })},
        {"plain attack with focus 0 and a focus potion", with([](Scenario& s) {
             s.resource = 0;
             s.focus_potions = 1;
         })},
        {"health potion with none held", with([](Scenario& s) { s.cursor = 4; })},
        {"focus potion with none held", with([](Scenario& s) { s.cursor = 5; })},
    };
    for (const auto& [name, s] : cases) {
        SCOPED_TRACE(name);
        const Result r = fight(s, "{enter}");
        const State st = final_state(r);
        EXPECT_EQ(st.at("hp"), s.health);
        EXPECT_EQ(resource_of(st, s.klasa), s.resource);
        EXPECT_EQ(st.at("hprywal1"), 80);
        EXPECT_EQ(st.at("mikstura_skupienia"), s.focus_potions);
        // The next pass draws the same screen again, with nothing under it.
        ASSERT_EQ(r.screens().size(), 3u);
        EXPECT_EQ(r.screens()[1], without_probe(r.screens()[2]));
        EXPECT_EQ(r.sleeps(), (std::vector<int>{100, 100}));
    }
}

TEST(FightActions, SecondAttackMayHealAboveTheMaximumAndAPotionCapsItAgain) {
    Scenario s;
    s.damage = 20;
    s.armour = 475;  // takes 95: the counter-blow of rival 5 is at most 94
    s.cursor = 2;
    s.heal_potions = 1;
    s.rival = 5;
    // The second attack at the start second: 280491303 mod 20 = 3, 3 + 5 - 9
    // raised to 5, of which 2 are healed, and the armour takes the whole
    // counter-blow: 90 + 2. Then down twice to the health potion and drink it.
    const Result r = fight(s, "{enter}PP{enter}", kStartTime);
    EXPECT_SCREEN(r.screen_at_key(2), FIXTURE_DIR "/fight_heal_above_maximum.txt");
    const State st = final_state(r);
    EXPECT_EQ(st.at("hp"), 90);
    EXPECT_EQ(st.at("mikstura_leczenia"), 0);
}

// ---------------------------------------------------------------- exhaustion

struct ExhaustionCase {
    const char* name;
    int resource;
    int focus_potions;
    int cursor;
    const char* keys;
    bool dies;
    int cursor_after;
    size_t keys_read;  // the death comes at the key itself: nothing is read after it
};

TEST(FightExhaustion, WithNoResourceAndNoFocusPotionAnyKeyButAPushPastTheEndKills) {
    const ExhaustionCase cases[] = {
        {"H on the first entry", 0, 0, 1, "H", false, 1, 1},
        {"P on the last entry", 0, 0, 5, "P", false, 5, 1},
        {"lower-case h", 0, 0, 1, "h", true, 1, 1},
        {"a move that stays in the menu", 0, 0, 3, "H", true, 2, 1},
        {"an arrow dies on its prefix byte", 0, 0, 1, "{up}", true, 1, 1},
        {"Enter on the health potion", 0, 0, 4, "{enter}", true, 4, 1},
        {"the cursed hero's one plain attack, then any key", 5, 0, 1, "{enter}x", true, 1, 2},
        {"a focus potion keeps him alive", 0, 1, 1, "x", false, 1, 1},
    };
    for (const ExhaustionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.resource = c.resource;
        s.focus_potions = c.focus_potions;
        s.cursor = c.cursor;
        s.heal_potions = 1;
        s.health = s.health_max = 200;
        s.gold = 1000;
        const Result r = fight(s, c.keys);
        const State st = final_state(r);
        EXPECT_EQ(st.at("rywal1"), c.dies ? 1 : 6);
        EXPECT_EQ(st.at("smierc"), c.dies ? 1 : 0);
        EXPECT_EQ(st.at("a"), c.dies ? 900 : 1000);
        EXPECT_EQ(st.at("cios"), c.cursor_after);
        EXPECT_EQ(r.keys().size(), c.keys_read);
        if (c.dies) {
            EXPECT_FALSE(r.end_of_input);
            EXPECT_SCREEN(without_probe(r.screen()), FIXTURE_DIR "/fight_death.txt");
        } else {
            EXPECT_TRUE(r.end_of_input);
        }
    }
}

TEST(FightExhaustion, WithAFocusPotionTheAttacksAreRefusedAndThePotionAllowed) {
    Scenario s;
    s.resource = 0;
    s.focus_potions = 1;
    s.cursor = 5;
    // Enter on the potion, then up to the plain attack and use it.
    const Result r = fight(s, "{enter}HHHH{enter}", kStartTime);
    const State st = final_state(r);
    EXPECT_EQ(st.at("mikstura_skupienia"), 0);
    EXPECT_EQ(st.at("ps"), 45);  // 50 from the potion, 5 for the attack
    EXPECT_EQ(st.at("rywal1"), 6);
    EXPECT_EQ(st.at("smierc"), 0);
}

// ---------------------------------------------------------------- the end of a fight

struct WinCase {
    int rival;
    int klasa;
    int gold;
    int experience;
    int step_column;
    int step_row;
};

TEST(FightEnd, AWinPaysTheRowsRewardAndStepsTheHeroOffWhateverHisClass) {
    const WinCase cases[] = {
        {1, 1, 1000, 200, 2, 3},  {2, 2, 2000, 400, 2, 6},     {3, 3, 4000, 700, 19, 6},
        {4, 1, 8000, 1000, 19, 3}, {5, 2, 16000, 1500, 9, 2},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE("rival " + std::to_string(c.rival));
        Scenario s;
        s.klasa = c.klasa;
        s.rival = c.rival;
        s.rival_hp = 1;
        s.health = s.health_max = 500;
        const Result r = fight(s, "{enter}");
        EXPECT_FALSE(r.end_of_input);  // the win needs no key
        const State st = final_state(r);
        EXPECT_EQ(st.at("rywal" + std::to_string(c.rival)), 0);
        EXPECT_EQ(st.at("a"), 500 + c.gold);
        EXPECT_EQ(st.at("doswiadczenie"), c.experience);
        EXPECT_EQ(st.at("ax"), c.step_column);
        EXPECT_EQ(st.at("ay"), c.step_row);
        EXPECT_EQ(st.at("smierc"), 0);
        EXPECT_EQ(st.at("smocza_l"), 0);
        const auto screens = r.screens();
        // fight screen with the action, the win screen, then a cleared screen
        ASSERT_EQ(screens.size(), 4u);
        EXPECT_SCREEN(screens[2], FIXTURE_DIR "/fight_won.txt");
        EXPECT_EQ(without_probe(screens[3]), "");
        EXPECT_EQ(r.sleeps(), (std::vector<int>{100, 1000, 1000, 1000}));
    }
}

TEST(FightEnd, BothSidesFallingInOneActionIsAWin) {
    Scenario s;
    s.health = 1;  // any counter-blow kills: it is at least 5
    s.rival_hp = 1;
    s.gold = 100;
    const Result r = fight(s, "{enter}");
    const State st = final_state(r);
    EXPECT_LE(st.at("hp"), 0);
    EXPECT_GT(st.at("obrazenia_rywala"), 0);  // the killing blow was answered
    EXPECT_EQ(st.at("rywal1"), 0);
    EXPECT_EQ(st.at("a"), 1100);
    EXPECT_EQ(st.at("smierc"), 0);
    EXPECT_SCREEN(r.screens().at(2), FIXTURE_DIR "/fight_won.txt");
}

TEST(FightEnd, ADeathCostsATenthOfTheGoldCursesAndWakesTheHeroInHisHouse) {
    Scenario s;
    s.rival = 2;
    s.health = 1;
    s.cursor = 1;
    s.heal_potions = 3;
    s.gold = 1000;
    g_setup = s;
    const Result r = console::script::run(
        []() -> int {
            report_state_at_exit();
            apply(g_setup);
            doswiadczenie = 77;
            level = 2;
            wspolx = 31, wspoly = 8;  // on the arena door
            ax = 1, ay = 6;           // on rival 2's cell
            px = 5, py = 3;
            lx = 20, ly = 10;
            while (rywal2 == 6) rival_fight(2);
            return 0;
        },
        at_time(kStartTime, "{enter}"));
    const State st = final_state(r);
    EXPECT_EQ(st.at("rywal2"), 1);
    EXPECT_EQ(st.at("smierc"), 1);
    EXPECT_EQ(st.at("a"), 900);
    EXPECT_EQ(st.at("wspolx"), 7);
    EXPECT_EQ(st.at("wspoly"), 25);
    EXPECT_EQ(st.at("px"), 0);
    EXPECT_EQ(st.at("py"), 0);
    EXPECT_EQ(st.at("ax"), 10);
    EXPECT_EQ(st.at("ay"), 6);
    // Nothing else changes: the rival keeps its wounds (280491303 mod 25 = 3,
    // 3 + 5 - 4 raised to 5), the hero his things.
    EXPECT_EQ(st.at("zadane_obrazenia"), 5);
    EXPECT_EQ(st.at("hprywal2"), 195);
    EXPECT_EQ(st.at("lx"), 20);
    EXPECT_EQ(st.at("ly"), 10);
    EXPECT_EQ(st.at("mikstura_leczenia"), 3);
    EXPECT_EQ(st.at("doswiadczenie"), 77);
    EXPECT_EQ(st.at("level"), 2);
    EXPECT_EQ(st.at("cios"), 1);
    // The death screen stays: nothing clears it.
    EXPECT_SCREEN(without_probe(r.screen()), FIXTURE_DIR "/fight_death.txt");
    EXPECT_EQ(r.sleeps(), (std::vector<int>{100, 1000, 1000, 1000}));
}

TEST(FightEnd, TheDeathTakesATenthOfTheGoldRoundedDown) {
    const std::pair<int, int> cases[] = {{9, 9}, {15, 14}, {1000, 900}, {0, 0}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        Scenario s;
        s.resource = 0;
        s.gold = before;
        EXPECT_EQ(final_state(fight(s, "x")).at("a"), after);
    }
}

}  // namespace

// ---------------------------------------------------------------- a whole game

namespace {

// A new mage from the main menu to the arena's first rival: the first map
// drawing computes his damage value, and every fight rolls against it.
TEST(FightStart, ANewGamesFirstFightRollsAgainstTheDamageItsMapsComputed) {
    const std::string menu_to_house = "{enter}Adam\n{enter}{enter}M{enter}MMM{enter}";
    const std::string house_to_arena = "s" + std::string(23, 'd') + std::string(18, 'w');
    const std::string hall_to_rival = "www" + std::string(9, 'a');
    const std::string keys = menu_to_house + house_to_arena + hall_to_rival + "{enter}{enter}";
    const Result r = console::script::run(
        []() -> int {
            report_state_at_exit();
            return vellorstrand_main();
        },
        at_time(kStartTime, keys));
    ASSERT_TRUE(r.end_of_input) << r.screen();
    const int attack_key = static_cast<int>(r.keys().size());
    EXPECT_SCREEN(r.screen_at_key(attack_key), FIXTURE_DIR "/fight_first_rival.txt");
    // Only the talk screen's 50 ms and the fight screen's 100 ms pass before
    // the attack key, so the attack begins in the start second: 280491303 mod 25 = 3, and
    // 3 + 5 - 25 / 10 = 6 of rival 1's 80 hit points.
    ASSERT_EQ(second_of_key(r, kStartTime, attack_key), kStartTime);
    const State st = final_state(r);
    EXPECT_EQ(st.at("zadane_obrazenia"), 6);
    EXPECT_EQ(st.at("hprywal1"), 74);
    EXPECT_EQ(st.at("ps"), 55);
}

}  // namespace
