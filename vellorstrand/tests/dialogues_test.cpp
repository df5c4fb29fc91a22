// Samson, Kowal Jack and the merchant: their menus, stories, the bandit quest
// offer and the way into and out of their shops.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loop.h"
#include "talk_scenes.h"
#include "town.h"

namespace {

using namespace talk_scenes;

// A meeting: the state in which the hero steps on a talk cell, and the cell.
struct Meeting {
    void (*state)();
    void (*cell)();
};

const Meeting kSamsonFirst{[] {}, at_samson};
const Meeting kSamsonLater{[] {
                               pomoc = 0;
                               magik = 4;
                           },
                           at_samson};
const Meeting kSamsonWithScaleAndGold{[] {
                                          smocza_l = 1;
                                          a = 25000;
                                      },
                                      at_samson};
const Meeting kSamsonWithScaleShortOfGold{[] {
                                              smocza_l = 1;
                                              a = 24999;
                                          },
                                          at_samson};
const Meeting kJackFirst{[] {}, at_jack};
const Meeting kJackOfferAgain{[] {
                                  cow = 0;
                                  ciul = 1;
                              },
                              at_jack};
const Meeting kJackSecond{[] {
                              quest = 1;
                              ciul = 3;
                          },
                          at_jack};
const Meeting kMerchantFirst{[] {}, at_merchant};
const Meeting kMerchantShort{[] {
                                 kupiec_pomoc = 1;
                                 kupiec_dialog = 2;
                             },
                             at_merchant};

// The meeting the forked run plays; set in the test before each run.
const Meeting* meeting = nullptr;

// Talks until the hero is back on the floor, dumps the talk state, and steps
// on the same talk cell again.
int meet_twice() {
    nick = "Wedrowiec_7";
    a = 12345;
    meeting->state();
    meeting->cell();
    talk();
    dump_talk_state();
    meeting->cell();
    talk();
    return 0;
}

cs::Result meet(const Meeting& m, const std::string& keys) {
    meeting = &m;
    return cs::run(meet_twice, keys);
}

struct ScreenCase {
    const char* name;
    const Meeting& meeting;
    const char* fixture;
};

TEST(dialogues, MenusOnTheFirstVisitOfEachState) {
    const ScreenCase cases[] = {
        {"Samson's first menu", kSamsonFirst, "samson_first_menu.txt"},
        {"Samson's later menu", kSamsonLater, "samson_later_menu.txt"},
        {"Kowal Jack's first menu", kJackFirst, "jack_first_menu.txt"},
        {"Kowal Jack's quest offer after the first", kJackOfferAgain, "jack_quest_offer.txt"},
        {"Kowal Jack's second menu", kJackSecond, "jack_second_menu.txt"},
        {"the merchant's first dialogue", kMerchantFirst, "merchant_first_dialogue.txt"},
        {"the merchant's short dialogue", kMerchantShort, "merchant_short_dialogue.txt"},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = meet(c.meeting, "");
        EXPECT_TRUE(r.end_of_input);
        EXPECT_SCREEN(r.screen(), fixture(c.fixture));
        EXPECT_TRUE(long_pauses(r).empty());
    }
}

// Up on the first option and down past the last leave the cursor where it
// is; Enter then acts on the last option.
struct CursorCase {
    const char* name;
    const Meeting& meeting;
    int options;
    const char* then;   // keys after that Enter, to leave the character
    const char* after;  // the talk state once the hero has left him
};

TEST(dialogues, CursorStopsAtBothEnds) {
    const CursorCase cases[] = {
        {"Samson's first menu", kSamsonFirst, 3, "",
         "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5"},
        {"Samson's later menu", kSamsonLater, 2, "",
         "talk: samson 4 0 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5"},
        {"Kowal Jack's first menu", kJackFirst, 3, "",
         "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,13 9,5 1,5"},
        {"Kowal Jack's quest offer (refused: the first menu follows)", kJackOfferAgain, 2,
         "{down}{down}{enter}",
         "talk: samson 1 1 1 | jack 0 1 0 1 0 1 | merchant 1 0 1 | at 9,13 9,5 1,5"},
        {"Kowal Jack's second menu", kJackSecond, 2, "",
         "talk: samson 1 1 1 | jack 3 1 1 1 1 1 | merchant 1 0 1 | at 9,13 9,5 1,5"},
        {"the merchant's first dialogue", kMerchantFirst, 3, "",
         "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,13 15,5 5,5"},
        {"the merchant's short dialogue", kMerchantShort, 2, "",
         "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 2 1 1 | at 9,13 15,5 5,5"},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = meet(c.meeting, "{up}" + times(c.options, "{down}") + "{enter}" + c.then);
        // Codes: the arrows give two each, Enter one.
        const int enter = 2 + 2 * c.options + 1;
        const std::string first = seen_at_key(r, 1);
        EXPECT_EQ(seen_at_key(r, 3), first);                          // after up
        EXPECT_NE(seen_at_key(r, enter - 2), first);                  // on the last option
        EXPECT_EQ(seen_at_key(r, enter), seen_at_key(r, enter - 2));  // one down too many
        ASSERT_FALSE(dumps(r).empty());
        EXPECT_EQ(dumps(r)[0], c.after);
    }
}

// "-Bywaj." leaves its Enter in the key global; when the hero steps on the
// talk cell again the menu waits for a new key instead of acting on it. (The
// idle keeps the menu polling a while before the input ends.)
TEST(dialogues, GoodbyeEnterDoesNotActOnTheNextVisit) {
    const ScreenCase cases[] = {
        {"Samson", kSamsonFirst, "samson_first_menu.txt"},
        {"the merchant", kMerchantFirst, "merchant_first_dialogue.txt"},
        {"Kowal Jack", kJackFirst, "jack_first_menu.txt"},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = meet(c.meeting, "{down}{down}{enter}{idle 1000}");
        EXPECT_TRUE(r.end_of_input);
        EXPECT_SCREEN(r.screen(), fixture(c.fixture));
        EXPECT_TRUE(long_pauses(r).empty());
    }
}

TEST(dialogues, SamsonsStoryPlaysOnceAndHisLaterMenuFollows) {
    const auto r = meet(kSamsonFirst, "{enter}{down}{enter}");
    EXPECT_EQ(long_pauses(r), std::vector<int>(4, 6000));
    EXPECT_SCREEN(screen_during_sleep(r, 6000, 1), fixture("samson_story_1.txt"));
    EXPECT_SCREEN(screen_during_sleep(r, 6000, 4), fixture("samson_story.txt"));
    EXPECT_SCREEN(seen_at_key(r, 2), fixture("samson_later_menu.txt"));
    ASSERT_EQ(dumps(r).size(), 1u);
    EXPECT_EQ(dumps(r)[0], "talk: samson 4 0 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5");
    // The next visit opens the later menu at once.
    EXPECT_SCREEN(r.screen(), fixture("samson_later_menu.txt"));
}

TEST(dialogues, SamsonBeforeThePortalAtEveryVisit) {
    const auto r = meet(kSamsonWithScaleAndGold, "");
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(long_pauses(r), std::vector<int>(2, 5000));
    EXPECT_SCREEN(screen_during_sleep(r, 5000, 1), fixture("samson_before_portal.txt"));
    EXPECT_SCREEN(screen_during_sleep(r, 5000, 2), fixture("samson_before_portal.txt"));
    ASSERT_EQ(dumps(r).size(), 1u);
    EXPECT_EQ(dumps(r)[0], "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5");
}

// The scale with 24999 gold: no menu and not the words before the portal,
// but the gold still missing, and the hero back on the floor below.
TEST(dialogues, SamsonAsksForMoreGoldAtEveryVisit) {
    const auto r = meet(kSamsonWithScaleShortOfGold, "");
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(long_pauses(r), std::vector<int>(2, 5000));
    EXPECT_SCREEN(screen_during_sleep(r, 5000, 1), fixture("tower_samson_missing_gold.txt"));
    EXPECT_SCREEN(screen_during_sleep(r, 5000, 2), fixture("tower_samson_missing_gold.txt"));
    ASSERT_EQ(dumps(r).size(), 1u);
    EXPECT_EQ(dumps(r)[0], "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5");
}

TEST(dialogues, QuestStoryAtTheFirstOfferOnly) {
    // Ask, refuse, ask again, accept, goodbye from the second menu.
    const auto r = meet(kJackFirst, "{enter}{down}{enter}{enter}{enter}{down}{enter}");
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
    const auto r = meet(kMerchantFirst, "{enter}{down}{enter}");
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
    const Meeting& meeting;
    std::string keys;
    int shop_key;       // a key code read as the shop opens
    const char* shop;   // the shop as it opens
    int back_key;       // the first key code read after "Wroc"
    const char* back;   // the menu the shop hands back to
    const char* after;  // the talk state once the hero has said goodbye
};

TEST(dialogues, ShopsOpenFromTheMenusAndHandBack) {
    const std::string leave_shop = times(5, "P") + "{enter}";
    const HandOffCase cases[] = {
        {"Samson's first menu", kSamsonFirst, "{down}{enter}" + leave_shop + "{down}{down}{enter}", 4,
         "shop_mage_weapons.txt", 10, "samson_first_menu.txt",
         "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5"},
        {"Samson's later menu", kSamsonLater, "{enter}" + leave_shop + "{down}{enter}", 2,
         "shop_mage_weapons.txt", 8, "samson_later_menu.txt",
         "talk: samson 4 0 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,9 15,5 1,5"},
        {"Kowal Jack's first menu, reopened after leaving it on its second page", kJackFirst,
         "{down}{enter}M" + leave_shop + "{down}{enter}" + leave_shop + "{down}{down}{enter}", 14,
         "shop_blacksmith_armours.txt", 11, "jack_first_menu.txt",
         "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,13 9,5 1,5"},
        {"Kowal Jack's second menu", kJackSecond, "{enter}" + leave_shop + "{down}{enter}", 2,
         "shop_blacksmith_armours.txt", 8, "jack_second_menu.txt",
         "talk: samson 1 1 1 | jack 3 1 1 1 1 1 | merchant 1 0 1 | at 9,13 9,5 1,5"},
        {"the merchant's first dialogue", kMerchantFirst, "{down}{enter}" + leave_shop + "{down}{enter}",
         4, "shop_bow.txt", 10, "merchant_first_dialogue_wares.txt",
         "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 1 0 1 | at 9,13 15,5 5,5"},
        {"the merchant's short dialogue", kMerchantShort, "{enter}" + leave_shop + "{down}{enter}", 2,
         "shop_bow.txt", 8, "merchant_short_dialogue.txt",
         "talk: samson 1 1 1 | jack 0 1 1 1 0 1 | merchant 2 1 1 | at 9,13 15,5 5,5"},
    };
    for (const HandOffCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = meet(c.meeting, c.keys);
        EXPECT_SCREEN(seen_at_key(r, c.shop_key), fixture(c.shop));
        EXPECT_SCREEN(seen_at_key(r, c.back_key), fixture(c.back));
        ASSERT_FALSE(dumps(r).empty());
        EXPECT_EQ(dumps(r)[0], c.after);
    }
}

// Through the world: a step onto a talk cell, purchases in the character's
// shop, goodbye, and the place drawn again with what was bought counted.
struct WorldCase {
    const char* name;
    int (*program)();
    std::string keys;
    const char* before;
    const char* after;
};

TEST(dialogues, ThroughTheWorldPurchasesCountFromTheNextDrawing) {
    const WorldCase cases[] = {
        {"a warrior at Kowal Jack's",
         []() -> int {
             klasa1 = 2;
             a = 4000;
             wspolx = 8;  // on the smithy's door
             wspoly = 12;
             kx = 9;  // beside the talk cell
             ky = 5;
             game = 7;
             return vellorstrand_main();
         },
         "a{down}{enter}" "{down}{down}{enter}" "M{down}{enter}" "{down}{down}{enter}"
         "{down}{down}{enter}",
         "jack_smithy_before.txt", "jack_smithy_after.txt"},
        {"a mage at Samson's",
         []() -> int {
             klasa1 = 1;
             a = 2400;
             wspolx = 49;  // on the tower's door
             wspoly = 24;
             mx = 9;  // below the talk cell
             my = 9;
             game = 7;
             return vellorstrand_main();
         },
         "w{down}{enter}" "{enter}" "M{enter}" "PPPPP{enter}" "{down}{down}{enter}",
         "samson_tower_before.txt", "samson_tower_after.txt"},
        {"an archer at the merchant's",
         []() -> int {
             klasa1 = 3;
             a = 2500;
             wspolx = 61;  // on the forest gate
             wspoly = 28;
             lx = 5;  // below the talk cell
             ly = 5;
             game = 7;
             return vellorstrand_main();
         },
         "w{down}{enter}" "{enter}" "PPPPP{enter}" "{down}{enter}",
         "merchant_forest_before.txt", "merchant_forest_after.txt"},
    };
    for (const WorldCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = cs::run(c.program, c.keys);
        EXPECT_SCREEN(seen_at_key(r, 1), fixture(c.before));
        EXPECT_SCREEN(r.screen(), fixture(c.after));
    }
}

}  // namespace
