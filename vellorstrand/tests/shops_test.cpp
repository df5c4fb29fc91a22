// The three shops: their pages, cursors, purchases and messages.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "talk_scenes.h"

namespace {

using namespace talk_scenes;

void open_blacksmith() {
    at_jack();
    ciul = 4;
}
void open_mage() {
    at_samson();
    magik = 3;
}
void open_bow() {
    at_merchant();
    kupiec_dialog = 3;
}
// The blacksmith counts as open at either 4 or 5, the other two shops at one value each. The loops
// below stop as soon as none of the three holds.
bool shop_open() { return ciul == 4 || ciul == 5 || magik == 3 || kupiec_dialog == 3; }

// One purchase scenario: the starting gold and armour, the flags set to 1 as items already held,
// the keys that reach and buy an item, and what must follow. That is the single message with its
// pause in ms, its indent and the gold printed under it, and the dump_equipment line after
// leaving. fixture stays null where the line check alone suffices.
struct PurchaseCase {
    const char* name;
    void (*open)();
    int gold;
    // purchase_program writes 1 through each pointer before the shop opens, so the shop sees those
    // items as held.
    std::vector<int*> owned;
    int armour;
    std::string keys;     // from row 1 of the first page to the Enter that buys
    const char* message;  // the one message shown
    int message_ms;
    int indent;        // of the message line
    // This can differ from both the start and the end: in the mage trade-in case, 2500 held shows
    // 3500 here but ends at 0.
    int shown_gold;    // on the message screen
    const char* gear;  // after leaving the shop
    const char* fixture = nullptr;  // the whole message screen, where it shows more
};

// The case the forked run plays; set in the test before each run.
const PurchaseCase* current = nullptr;

// Runs in the forked child, reading its case through current. It stages gold, flags and pancerz,
// opens the shop, and drives talk_pass until the shop closes or talk_pass returns false. It then
// dumps the gear, so the parent can compare the last dump line.
int purchase_program() {
    a = current->gold;
    for (int* flag : current->owned) *flag = 1;
    pancerz = current->armour;
    // Opening comes after the staging, so the first shop screen is drawn with the case's gold and
    // held items.
    current->open();
    // The body is empty on purpose: each talk_pass call does the work, and the loop only decides
    // when to stop.
    while (shop_open() && talk_pass()) {
    }
    dump_equipment();
    return 0;
}

// Any row reaches "Wroc" with five downs: the cursor stops there.
const std::string kLeave = times(5, "{down}") + "{enter}";

// Plays the case's keys followed by kLeave. It then checks for exactly one long pause of the
// case's length, that the screen shown during that pause holds the message block, and that the
// last dump matches the expected gear.
void check_purchase(const PurchaseCase& c) {
    SCOPED_TRACE(c.name);
    // current must point at the case before cs::run, since the child reads the case only through
    // it.
    current = &c;
    const auto r = cs::run(purchase_program, c.keys + kLeave);
    ASSERT_TRUE(r.exited);
    // One message, however the purchase ends: the gold test is decided once.
    EXPECT_EQ(long_pauses(r), std::vector<int>{c.message_ms});
    const std::string message = screen_during_sleep(r, c.message_ms);
    // For the refused armour, indent 10 and gold 1999 give "\n" plus ten spaces, "Masz za malo
    // pieniedzy.", a blank line and "          $: 1999".
    const std::string lines = "\n" + std::string(c.indent, ' ') + c.message +
                              "\n\n          $: " + std::to_string(c.shown_gold);
    EXPECT_NE(message.find(lines), std::string::npos) << message;
    // Only some cases compare the whole screen; the rest rely on the substring check above.
    if (c.fixture) {
        EXPECT_SCREEN(message, fixture(c.fixture));
    }
    // The ASSERT stops the case before back() is called on an empty vector.
    ASSERT_FALSE(dumps(r).empty());
    EXPECT_EQ(dumps(r).back(), c.gear);
}

const char kOwned[] = "Juz masz ten przedmiot.";
const char kPoor[] = "Masz za malo pieniedzy.";

// The armour and weapon messages differ only in the exclamation mark, so each case names its own.
// In "trade-in pays for the whole price", 3000 gold with zzcz held buys row 2 and still ends at
// $3000, with pancerz dropping from 65 to 35. With 9000 and zzcz held, row 4 is refused.
TEST(blacksmith_shop, Purchases) {
    const char bought_armour[] = "Gratulacje! Masz nowy przedmiot.";
    const char bought_weapon[] = "Gratulacje masz nowy przedmiot.";
    const PurchaseCase cases[] = {
        {"too little gold", open_blacksmith, 1999, {}, 0, "{down}{down}{enter}", kPoor, 2000, 10, 1999,
         "gear: $1999 pancerz 0 zbroje 0000 bronie 000 kije 000 luki 000 mikstury 0/0",
         "shop_blacksmith_armour_refused.txt"},
        {"exact gold", open_blacksmith, 2000, {}, 0, "{down}{down}{enter}", bought_armour, 2000, 10, 0,
         "gear: $0 pancerz 20 zbroje 0010 bronie 000 kije 000 luki 000 mikstury 0/0",
         "shop_blacksmith_armour_bought.txt"},
        {"already owned", open_blacksmith, 9000, {&zzcz}, 65, "{enter}", kOwned, 2000, 10, 9000,
         "gear: $9000 pancerz 65 zbroje 1000 bronie 000 kije 000 luki 000 mikstury 0/0"},
        {"trade-in pays for the whole price", open_blacksmith, 3000, {&zzcz}, 65, "{down}{enter}",
         bought_armour, 2000, 10, 3000,
         "gear: $3000 pancerz 35 zbroje 0100 bronie 000 kije 000 luki 000 mikstury 0/0"},
        {"the trade-in credit does not pass the gold test", open_blacksmith, 9000, {&zzcz}, 65,
         "{down}{down}{down}{enter}", kPoor, 2000, 10, 9000,
         "gear: $9000 pancerz 65 zbroje 1000 bronie 000 kije 000 luki 000 mikstury 0/0"},
        {"a weaker armour lowers the armour value", open_blacksmith, 2000, {&zzsl}, 100,
         "{down}{down}{enter}", bought_armour, 2000, 10, 5000,
         "gear: $5000 pancerz 20 zbroje 0010 bronie 000 kije 000 luki 000 mikstury 0/0",
         "shop_blacksmith_armour_traded.txt"},
        {"weapon, exact gold", open_blacksmith, 2000, {}, 0, "{right}{down}{enter}", bought_weapon,
         2000, 10, 0, "gear: $0 pancerz 0 zbroje 0000 bronie 010 kije 000 luki 000 mikstury 0/0",
         "shop_blacksmith_weapon_bought.txt"},
        {"weapon trade-in", open_blacksmith, 3500, {&lk}, 0, "{right}{down}{down}{enter}",
         bought_weapon, 2000, 10, 1000,
         "gear: $1000 pancerz 0 zbroje 0000 bronie 001 kije 000 luki 000 mikstury 0/0"},
        {"weapon: the credit does not pass the gold test", open_blacksmith, 2000, {&wb}, 0,
         "{right}{down}{down}{enter}", kPoor, 2000, 10, 2000,
         "gear: $2000 pancerz 0 zbroje 0000 bronie 100 kije 000 luki 000 mikstury 0/0"},
        {"weapon already owned", open_blacksmith, 9000, {&mm}, 0, "{right}{down}{down}{enter}", kOwned,
         2000, 10, 9000,
         "gear: $9000 pancerz 0 zbroje 0000 bronie 001 kije 000 luki 000 mikstury 0/0"},
        {"a weapon keeps the armour", open_blacksmith, 5000, {&zzus}, 20, "{right}{enter}",
         bought_weapon, 2000, 10, 0,
         "gear: $0 pancerz 20 zbroje 0010 bronie 100 kije 000 luki 000 mikstury 0/0"},
    };
    for (const PurchaseCase& c : cases) check_purchase(c);
}

// The traded case shows 3500, which is 2500 plus a credit of 1000, yet ends at $0. The focus
// potion case shows the old 1000 and ends at 600, the same 400 the healing potion costs at exact
// gold.
TEST(mage_shop, Purchases) {
    const char bought[] = "Gratulacje masz nowy przedmiot.";
    const PurchaseCase cases[] = {
        {"the trade-in credit counts, and the message shows it", open_mage, 2500, {&kw}, 0,
         "{down}{enter}", bought, 1000, 10, 3500,
         "gear: $0 pancerz 0 zbroje 0000 bronie 000 kije 010 luki 000 mikstury 0/0",
         "shop_mage_weapon_traded.txt"},
        {"too little even with the credit", open_mage, 2000, {&kw}, 0, "{down}{down}{enter}", kPoor,
         1000, 10, 2000,
         "gear: $2000 pancerz 0 zbroje 0000 bronie 000 kije 100 luki 000 mikstury 0/0"},
        {"exact gold", open_mage, 2000, {}, 0, "{enter}", bought, 1000, 10, 2000,
         "gear: $0 pancerz 0 zbroje 0000 bronie 000 kije 100 luki 000 mikstury 0/0"},
        {"already owned", open_mage, 9000, {&km}, 0, "{down}{enter}", kOwned, 1000, 10, 9000,
         "gear: $9000 pancerz 0 zbroje 0000 bronie 000 kije 010 luki 000 mikstury 0/0"},
        {"potion, exact gold", open_mage, 400, {}, 0, "{right}{enter}", bought, 1000, 10, 400,
         "gear: $0 pancerz 0 zbroje 0000 bronie 000 kije 000 luki 000 mikstury 1/0"},
        {"potion, too little gold", open_mage, 399, {}, 0, "{right}{enter}", kPoor, 1000, 10, 399,
         "gear: $399 pancerz 0 zbroje 0000 bronie 000 kije 000 luki 000 mikstury 0/0"},
        {"focus potion: its message shows the old gold and counts", open_mage, 1000, {}, 0,
         "{right}{down}{enter}", bought, 1000, 10, 1000,
         "gear: $600 pancerz 0 zbroje 0000 bronie 000 kije 000 luki 000 mikstury 0/1",
         "shop_mage_potion_bought.txt"},
    };
    for (const PurchaseCase& c : cases) check_purchase(c);
}

// The bow shop's message line is indented 12 rather than 10, and each of its pauses is 1000 ms.
TEST(bow_shop, Purchases) {
    const char bought[] = "Gratulacje! Masz nowy przedmiot.";
    const PurchaseCase cases[] = {
        {"exact gold", open_bow, 2500, {}, 0, "{enter}", bought, 1000, 12, 0,
         "gear: $0 pancerz 0 zbroje 0000 bronie 000 kije 000 luki 100 mikstury 0/0"},
        {"too little gold", open_bow, 2499, {}, 0, "{enter}", kPoor, 1000, 12, 2499,
         "gear: $2499 pancerz 0 zbroje 0000 bronie 000 kije 000 luki 000 mikstury 0/0"},
        {"the trade-in credit does not pass the gold test", open_bow, 3000, {&kl}, 0, "{down}{enter}",
         kPoor, 1000, 12, 3000,
         "gear: $3000 pancerz 0 zbroje 0000 bronie 000 kije 000 luki 100 mikstury 0/0"},
        {"trade-in", open_bow, 3500, {&le}, 0, "{down}{enter}", bought, 1000, 12, 2500,
         "gear: $2500 pancerz 0 zbroje 0000 bronie 000 kije 000 luki 010 mikstury 0/0",
         "shop_bow_traded.txt"},
        {"already owned", open_bow, 9000, {&dl}, 0, "{down}{enter}", kOwned, 1000, 12, 9000,
         "gear: $9000 pancerz 0 zbroje 0000 bronie 000 kije 000 luki 010 mikstury 0/0"},
    };
    for (const PurchaseCase& c : cases) check_purchase(c);
}

// Expects four messages of 1000 ms. Two healing potions take 7 to 9 and one focus potion is
// bought, which is 3 × 400 out of 1300. The fourth Enter meets only 100 gold, so the counts end at
// 9/1 with $100.
TEST(mage_shop, PotionsHaveNoLimit) {
    const auto r = cs::run(
        []() -> int {
            a = 1300;
            mikstura_leczenia = 7;
            open_mage();
            while (shop_open() && talk_pass()) {
            }
            dump_equipment();
            return 0;
        },
        "{right}{enter}{enter}{down}{enter}{enter}" + kLeave);
    EXPECT_EQ(long_pauses(r), std::vector<int>(4, 1000));
    ASSERT_FALSE(dumps(r).empty());
    EXPECT_EQ(dumps(r).back(),
              "gear: $100 pancerz 0 zbroje 0000 bronie 000 kije 000 luki 000 mikstury 9/1");
}

// Cursor moves, one key code each ('H', 'P', 'K', 'M' act like the arrows).
// Each step gives the screen expected once the key has been handled.
struct Step {
    char key;
    const char* fixture;
};

// The shop the forked run opens; set in the test before each run.
void (*opening)() = nullptr;

// Fixed gold and potion counts keep the figures the same on every browse fixture. talk() is called
// once directly, since no purchase or leaving is scripted.
int browse_program() {
    a = 12345;
    mikstura_leczenia = 2;
    mikstura_skupienia = 11;
    opening();
    talk();
    return 0;
}

// Step i-1's fixture is compared with the screen seen at key i+1, which is the screen left after
// that step's key was handled. The first step is checked at key 2, and the last step's fixture is
// never compared: its key only produces the screen that checks the step before it.
void check_steps(void (*open)(), const std::vector<Step>& steps) {
    std::string script;
    for (const Step& s : steps) script += s.key;
    opening = open;
    const auto r = cs::run(browse_program, script);
    // Every scripted key must have been read, or the indices passed to seen_at_key would point at
    // the wrong screens.
    ASSERT_EQ(r.keys().size(), steps.size());
    for (size_t i = 1; i < steps.size(); ++i) {
        SCOPED_TRACE("after key " + std::to_string(i) + " '" + steps[i - 1].key + "'");
        EXPECT_SCREEN(seen_at_key(r, static_cast<int>(i) + 1), fixture(steps[i - 1].fixture));
    }
}

// Down stops on the back row after four steps on armours and three on weapons. Right from armours
// reaches weapons and stays there, and x leaves the weapons page unchanged.
TEST(blacksmith_shop, PagesAndRowsStopAtTheirEnds) {
    check_steps(open_blacksmith, {
            {'H', "shop_blacksmith_armours.txt"},
            {'P', "shop_blacksmith_armours_row2.txt"},
            {'P', "shop_blacksmith_armours_row3.txt"},
            {'P', "shop_blacksmith_armours_row4.txt"},
            {'P', "shop_blacksmith_armours_back.txt"},
            {'P', "shop_blacksmith_armours_back.txt"},
            {'K', "shop_blacksmith_armours.txt"},
            {'P', "shop_blacksmith_armours_row2.txt"},
            {'M', "shop_blacksmith_weapons.txt"},
            {'P', "shop_blacksmith_weapons_row2.txt"},
            {'P', "shop_blacksmith_weapons_row3.txt"},
            {'P', "shop_blacksmith_weapons_back.txt"},
            {'P', "shop_blacksmith_weapons_back.txt"},
            {'M', "shop_blacksmith_weapons.txt"},
            {'x', "shop_blacksmith_weapons.txt"},
            {'K', "shop_blacksmith_armours.txt"},
            {13, "shop_blacksmith_armours.txt"},
        });
}

// Left on the weapons' back row stays there, and right keeps the back row on the potions. Left
// from the potions' back row lands on weapons row 3, and up stops at the first potion.
TEST(mage_shop, RowIsKeptAcrossPagesWithinThePage) {
    check_steps(open_mage, {
            {'H', "shop_mage_weapons.txt"},
            {'P', "shop_mage_weapons_row2.txt"},
            {'P', "shop_mage_weapons_row3.txt"},
            {'P', "shop_mage_weapons_back.txt"},
            {'P', "shop_mage_weapons_back.txt"},
            {'K', "shop_mage_weapons_back.txt"},
            {'M', "shop_mage_potions_back.txt"},
            {'M', "shop_mage_potions_back.txt"},
            {'P', "shop_mage_potions_back.txt"},
            {'K', "shop_mage_weapons_row3.txt"},
            {'M', "shop_mage_potions_back.txt"},
            {'H', "shop_mage_potions_row2.txt"},
            {'H', "shop_mage_potions.txt"},
            {'H', "shop_mage_potions.txt"},
            {'K', "shop_mage_weapons.txt"},
            {'x', "shop_mage_weapons.txt"},
        });
}

// The bow shop has one page, so left and right leave the back row in place. Each key still
// redraws, and the screen is compared again after every one.
TEST(bow_shop, RowsStopAtTheirEndsAndAnyKeyRedraws) {
    check_steps(open_bow, {
            {'H', "shop_bow.txt"},
            {'P', "shop_bow_row2.txt"},
            {'P', "shop_bow_row3.txt"},
            {'P', "shop_bow_back.txt"},
            {'P', "shop_bow_back.txt"},
            {'K', "shop_bow_back.txt"},
            {'M', "shop_bow_back.txt"},
            {'x', "shop_bow_back.txt"},
            {'H', "shop_bow_row3.txt"},
        });
}

// With 15595 gold and dl held, Enter on row 2 gives "Juz masz ten przedmiot." Row 3 then costs
// 5000 less 1750, which is 3250, leaving 12345.
TEST(bow_shop, CursorReturnsToTheFirstBowAfterAPurchaseOnly) {
    // "Juz masz" on row 2, then a purchase on row 3 (5000, less the credit
    // of 1750 for the bow held) that leaves 12345 gold.
    const auto bought = cs::run(
        []() -> int {
            a = 15595;
            dl = 1;
            open_bow();
            talk();
            return 0;
        },
        "P\rxP\rx");
    EXPECT_EQ(long_pauses(bought), std::vector<int>(2, 1000));
    // The screen read at key 3 equals the one at key 2, so after the refusal the cursor stays on
    // row 2.
    EXPECT_EQ(seen_at_key(bought, 3), seen_at_key(bought, 2));
    // After the purchase, the screen read at key 6 shows the cursor back on the first bow.
    EXPECT_SCREEN(seen_at_key(bought, 6), fixture("shop_bow.txt"));
    // Each message is cleared away after its pause.
    for (size_t i = 0; i + 1 < bought.events.size(); ++i) {
        if (bought.events[i].kind == Kind::Sleep) {
            EXPECT_EQ(bought.events[i + 1].kind, Kind::Clear);
        }
    }

    // 100 gold cannot buy row 2's bow, so the run expects a single refusal pause.
    const auto refused = cs::run(
        []() -> int {
            a = 100;
            open_bow();
            talk();
            return 0;
        },
        "P\rx");
    EXPECT_EQ(long_pauses(refused), std::vector<int>{1000});
    // After the refusal the screen matches the one before Enter, so the cursor stays on row 2.
    EXPECT_EQ(seen_at_key(refused, 3), seen_at_key(refused, 2));
}

}  // namespace
