// Samson, Kowal Jack and the merchant: their menus, stories, the bandit quest
// offer and the way into and out of their shops.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "talk_scenes.h"

namespace {

using namespace talk_scenes;

struct ScreenCase {
    const char* name;
    int (*program)();
    const char* fixture;
};

TEST(dialogues, MenusOnTheFirstVisitOfEachState) {
    const ScreenCase cases[] = {
        {"Samson's first menu",
         []() -> int {
             at_samson();
             talk();
             return 0;
         },
         "samson_first_menu.txt"},
        {"Samson's later menu",
         []() -> int {
             pomoc = 0;
             magik = 4;
             at_samson();
             talk();
             return 0;
         },
         "samson_later_menu.txt"},
        {"Kowal Jack's first menu",
         []() -> int {
             at_jack();
             talk();
             return 0;
         },
         "jack_first_menu.txt"},
        {"Kowal Jack's quest offer after the first",
         []() -> int {
             nick = "Wedrowiec_7";
             cow = 0;
             ciul = 1;
             at_jack();
             talk();
             return 0;
         },
         "jack_quest_offer.txt"},
        {"Kowal Jack's second menu",
         []() -> int {
             quest = 1;
             ciul = 3;
             at_jack();
             talk();
             return 0;
         },
         "jack_second_menu.txt"},
        {"the merchant's first dialogue",
         []() -> int {
             at_merchant();
             talk();
             return 0;
         },
         "merchant_first_dialogue.txt"},
        {"the merchant's short dialogue",
         []() -> int {
             kupiec_pomoc = 1;
             kupiec_dialog = 2;
             at_merchant();
             talk();
             return 0;
         },
         "merchant_short_dialogue.txt"},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = cs::run(c.program, "");
        EXPECT_TRUE(r.end_of_input);
        EXPECT_SCREEN(r.screen(), fixture(c.fixture));
        EXPECT_TRUE(long_pauses(r).empty());
    }
}

// Up on the first option and down past the last leave the cursor where it
// is; Enter then acts on the last option.
struct CursorCase {
    const char* name;
    int (*program)();
    int options;
    const char* after;  // the talk state once Enter has acted
};

TEST(dialogues, CursorStopsAtBothEnds) {
    const CursorCase cases[] = {
        {"Samson's first menu",
         []() -> int {
             at_samson();
             talk();
             dump_talk_state();
             return 0;
         },
         3, "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5"},
        {"Samson's later menu",
         []() -> int {
             pomoc = 0;
             magik = 4;
             at_samson();
             talk();
             dump_talk_state();
             return 0;
         },
         2, "talk: samson 4 0 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5"},
        {"Kowal Jack's first menu",
         []() -> int {
             at_jack();
             talk();
             dump_talk_state();
             return 0;
         },
         3, "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,13 9,5 1,5"},
        {"Kowal Jack's quest offer",
         []() -> int {
             cow = 0;
             ciul = 1;
             at_jack();
             while (ciul == 1) jack_quest_offer();
             dump_talk_state();
             return 0;
         },
         2, "talk: samson 1 1 1 | jack 0 1 0 1 0 1 | merchant 1 0 1 | at 9,13 8,5 1,5"},
        {"Kowal Jack's second menu",
         []() -> int {
             quest = 1;
             ciul = 3;
             at_jack();
             talk();
             dump_talk_state();
             return 0;
         },
         2, "talk: samson 1 1 1 | jack 3 1 1 1 1 1 | merchant 1 0 1 | at 9,13 9,5 1,5"},
        {"the merchant's first dialogue",
         []() -> int {
             at_merchant();
             talk();
             dump_talk_state();
             return 0;
         },
         3, "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,13 15,5 5,5"},
        {"the merchant's short dialogue",
         []() -> int {
             kupiec_pomoc = 1;
             kupiec_dialog = 2;
             at_merchant();
             talk();
             dump_talk_state();
             return 0;
         },
         2, "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 2 1 1 | at 9,13 15,5 5,5"},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Codes: the arrows give two each, Enter one.
        const auto r = cs::run(c.program, "{up}" + times(c.options, "{down}") + "{enter}");
        const int enter = 2 + 2 * c.options + 1;
        const std::string first = seen_at_key(r, 1);
        EXPECT_EQ(seen_at_key(r, 3), first);                        // after up
        EXPECT_NE(seen_at_key(r, enter - 2), first);                // on the last option
        EXPECT_EQ(seen_at_key(r, enter), seen_at_key(r, enter - 2));  // one down too many
        ASSERT_EQ(dumps(r).size(), 1u);
        EXPECT_EQ(dumps(r)[0], c.after);
    }
}

// "-Bywaj." leaves its Enter in the key global; when the hero steps on the
// talk cell again the menu waits for a new key instead of acting on it. (The
// idle keeps the menu polling a while before the input ends.)
TEST(dialogues, GoodbyeEnterDoesNotActOnTheNextVisit) {
    const ScreenCase cases[] = {
        {"Samson",
         []() -> int {
             at_samson();
             talk();
             at_samson();
             talk();
             return 0;
         },
         "samson_first_menu.txt"},
        {"the merchant",
         []() -> int {
             at_merchant();
             talk();
             at_merchant();
             talk();
             return 0;
         },
         "merchant_first_dialogue.txt"},
        {"Kowal Jack",
         []() -> int {
             at_jack();
             talk();
             at_jack();
             talk();
             return 0;
         },
         "jack_first_menu.txt"},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = cs::run(c.program, "{down}{down}{enter}{idle 1000}");
        EXPECT_TRUE(r.end_of_input);
        EXPECT_SCREEN(r.screen(), fixture(c.fixture));
        EXPECT_TRUE(long_pauses(r).empty());
    }
}

TEST(dialogues, SamsonsStoryPlaysOnceAndHisLaterMenuFollows) {
    const auto r = cs::run(
        []() -> int {
            nick = "Wedrowiec_7";
            at_samson();
            talk();
            dump_talk_state();
            at_samson();
            talk();
            return 0;
        },
        "{enter}{down}{enter}");
    EXPECT_EQ(long_pauses(r), std::vector<int>(4, 6000));
    EXPECT_SCREEN(screen_during_sleep(r, 6000, 1), fixture("samson_story_1.txt"));
    EXPECT_SCREEN(screen_during_sleep(r, 6000, 4), fixture("samson_story.txt"));
    EXPECT_SCREEN(seen_at_key(r, 2), fixture("samson_later_menu.txt"));
    ASSERT_EQ(dumps(r).size(), 1u);
    EXPECT_EQ(dumps(r)[0], "talk: samson 4 0 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5");
    // The next visit opens the later menu at once.
    EXPECT_SCREEN(r.screen(), fixture("samson_later_menu.txt"));
}

TEST(dialogues, SamsonBeforeThePortal) {
    const auto r = cs::run(
        []() -> int {
            smocza_l = 1;
            a = 25000;
            at_samson();
            talk();
            dump_talk_state();
            return 0;
        },
        "");
    EXPECT_EQ(long_pauses(r), std::vector<int>{5000});
    EXPECT_SCREEN(screen_during_sleep(r, 5000), fixture("samson_before_portal.txt"));
    ASSERT_EQ(dumps(r).size(), 1u);
    EXPECT_EQ(dumps(r)[0], "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5");
}

TEST(dialogues, QuestStoryAtTheFirstOfferOnly) {
    const auto r = cs::run(
        []() -> int {
            nick = "Wedrowiec_7";
            at_jack();
            talk();
            dump_talk_state();
            at_jack();
            talk();
            return 0;
        },
        // Ask, refuse, ask again, accept, goodbye from the second menu.
        "{enter}{down}{enter}{enter}{enter}{down}{enter}");
    EXPECT_EQ(long_pauses(r), (std::vector<int>{3000, 3000, 3000, 1000}));
    EXPECT_SCREEN(screen_during_sleep(r, 3000, 1), fixture("jack_quest_story_1.txt"));
    EXPECT_SCREEN(screen_during_sleep(r, 3000, 2), fixture("jack_quest_story_2.txt"));
    EXPECT_SCREEN(screen_during_sleep(r, 3000, 3), fixture("jack_quest_story.txt"));
    EXPECT_SCREEN(seen_at_key(r, 2), fixture("jack_quest_offer.txt"));
    EXPECT_SCREEN(seen_at_key(r, 5), fixture("jack_first_menu.txt"));  // after refusing
    EXPECT_SCREEN(seen_at_key(r, 6), fixture("jack_quest_offer.txt"));
    EXPECT_SCREEN(seen_at_key(r, 7), fixture("jack_second_menu.txt"));
    ASSERT_EQ(dumps(r).size(), 1u);
    EXPECT_EQ(dumps(r)[0], "talk: samson 1 1 1 | jack 3 1 0 1 1 1 | merchant 1 0 1 | at 9,13 9,5 1,5");
    // Once the quest is taken, every visit opens the second menu.
    EXPECT_SCREEN(r.screen(), fixture("jack_second_menu.txt"));
}

TEST(dialogues, MerchantsLegendWithItsPausesThenTheShortDialogue) {
    const auto r = cs::run(
        []() -> int {
            nick = "Wedrowiec_7";
            at_merchant();
            talk();
            dump_talk_state();
            at_merchant();
            talk();
            return 0;
        },
        "{enter}{down}{enter}");
    EXPECT_EQ(long_pauses(r), (std::vector<int>{3000, 3000, 9000}));
    EXPECT_SCREEN(screen_during_sleep(r, 3000, 1), fixture("merchant_legend_1.txt"));
    EXPECT_SCREEN(screen_during_sleep(r, 3000, 2), fixture("merchant_legend_2.txt"));
    EXPECT_SCREEN(screen_during_sleep(r, 9000), fixture("merchant_legend.txt"));
    EXPECT_SCREEN(seen_at_key(r, 2), fixture("merchant_short_dialogue.txt"));
    ASSERT_EQ(dumps(r).size(), 1u);
    EXPECT_EQ(dumps(r)[0], "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 2 1 1 | at 9,13 15,5 5,5");
    EXPECT_SCREEN(r.screen(), fixture("merchant_short_dialogue.txt"));
}

// Each character opens his shop on its first page and row, and "Wroc" hands
// the pass back to the menu his state selects.
struct HandOffCase {
    const char* name;
    int (*program)();
    std::string keys;
    int shop_key;             // a key code read as the shop opens
    const char* shop;         // the shop as it opens
    int back_key;             // the first key code read after "Wroc"
    const char* back;         // the menu the shop hands back to
    const char* after;        // the talk state once the hero has said goodbye
};

TEST(dialogues, ShopsOpenFromTheMenusAndHandBack) {
    const std::string leave_shop = times(5, "P") + "{enter}";
    const HandOffCase cases[] = {
        {"Samson's first menu",
         []() -> int {
             a = 12345;
             at_samson();
             talk();
             dump_talk_state();
             return 0;
         },
         "{down}{enter}" + leave_shop + "{down}{down}{enter}", 4, "shop_mage_weapons.txt", 10,
         "samson_first_menu.txt",
         "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5"},
        {"Samson's later menu",
         []() -> int {
             a = 12345;
             pomoc = 0;
             magik = 4;
             at_samson();
             talk();
             dump_talk_state();
             return 0;
         },
         "{enter}" + leave_shop + "{down}{enter}", 2, "shop_mage_weapons.txt", 8,
         "samson_later_menu.txt",
         "talk: samson 4 0 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5"},
        {"Kowal Jack's first menu, the shop left on its second page",
         []() -> int {
             a = 12345;
             at_jack();
             talk();
             dump_talk_state();
             return 0;
         },
         "{down}{enter}M" + leave_shop + "{down}{enter}" + leave_shop + "{down}{down}{enter}", 14,
         "shop_blacksmith_armours.txt", 11, "jack_first_menu.txt",
         "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,13 9,5 1,5"},
        {"Kowal Jack's second menu",
         []() -> int {
             a = 12345;
             quest = 1;
             ciul = 3;
             at_jack();
             talk();
             dump_talk_state();
             return 0;
         },
         "{enter}" + leave_shop + "{down}{enter}", 2, "shop_blacksmith_armours.txt", 8,
         "jack_second_menu.txt",
         "talk: samson 1 1 1 | jack 3 1 1 1 1 1 | merchant 1 0 1 | at 9,13 9,5 1,5"},
        {"the merchant's first dialogue",
         []() -> int {
             a = 12345;
             at_merchant();
             talk();
             dump_talk_state();
             return 0;
         },
         "{down}{enter}" + leave_shop + "{down}{enter}", 4, "shop_bow.txt", 10,
         "merchant_first_dialogue_wares.txt",
         "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,13 15,5 5,5"},
        {"the merchant's short dialogue",
         []() -> int {
             a = 12345;
             kupiec_pomoc = 1;
             kupiec_dialog = 2;
             at_merchant();
             talk();
             dump_talk_state();
             return 0;
         },
         "{enter}" + leave_shop + "{down}{enter}", 2, "shop_bow.txt", 8,
         "merchant_short_dialogue.txt",
         "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 2 1 1 | at 9,13 15,5 5,5"},
    };
    for (const HandOffCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = cs::run(c.program, c.keys);
        EXPECT_SCREEN(seen_at_key(r, c.shop_key), fixture(c.shop));
        EXPECT_SCREEN(seen_at_key(r, c.back_key), fixture(c.back));
        ASSERT_EQ(dumps(r).size(), 1u);
        EXPECT_EQ(dumps(r)[0], c.after);
    }
}

}  // namespace
